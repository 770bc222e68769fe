#pragma once
// The printer frame of the printing screens: the chosen printer's name, the
// button that opens the frame, and the frame in which the user picks another
// printer, which is stored and made current at once.
//
// A screen owns one PrinterFrame, placed into a container of its layout by
// PlaceIn. The frame's event procedures are the screen's: it wires them to
// the frame's controls and lets them call the frame's procedures, e.g.
//
//   printerFrame = PrinterFrame::PlaceIn(ui.PrinterPlace, QStringLiteral("Label4"));
//   OnClick(printerFrame->Command2, &Quarvelsho::Command2_Click);
//   OnClick(printerFrame->CmbPrinter, &Quarvelsho::CmbPrinter_Click);
//   OnClick(printerFrame->Command1, &Quarvelsho::Command1_Click);
//   void Quarvelsho::Command1_Click() { printerFrame->Command1_Click(); }
//
// and calls FillPrinterFrame from its Form_Load.
#include <QString>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class PrinterFrame : public QWidget {
    Q_OBJECT
public:
    // `captionName`: the object name of the combo's caption label ("Label4"
    // on the entry screen, "Label7" on the view screen).
    explicit PrinterFrame(const QString& captionName, QWidget* parent = nullptr);
    ~PrinterFrame() override;
    // A frame that fills `place`, the empty container of the screen's layout
    // kept for it; `place` owns it.
    static PrinterFrame* PlaceIn(QWidget* place, const QString& captionName);

    // The screen's load step: the combo's text and Label22 become the stored
    // printer name (default the current printer's), and the combo lists every
    // installed printer in order. No printer is made current.
    void FillPrinterFrame();
    // "プリンタの変更": opens the frame.
    void Command2_Click();
    // An entry picked from the list (and "ＯＫ"): a non-blank text becomes
    // the chosen printer and shows in Label22; the trimmed text is stored,
    // blank or not; the chosen printer is made current when it is installed.
    void CmbPrinter_Click();
    // "ＯＫ": CmbPrinter_Click, then the frame closes.
    void Command1_Click();

    // The printer chosen on this screen; empty until the first choice.
    QString ChosenPrinterName;

    // The controls, by the screen's names.
    QGroupBox* Frame3;      // "プリンタ変更", hidden until Command2
    QComboBox* CmbPrinter;  // the installed printers; its text can be typed
    QLabel* Caption;        // "出力先プリンタ" (Label4 / Label7)
    QPushButton* Command1;  // "ＯＫ"
    QPushButton* Command2;  // "プリンタの変更"
    QLabel* Label22;        // the chosen printer's name

private:
    void ShowFrame3(bool visible);
};
