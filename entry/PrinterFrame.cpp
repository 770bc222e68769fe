/*
 * Builds the printer picker in code and carries a choice from the combo to the label, the stored
 * setting and the current printer. FillPrinterFrame shows the stored name first; Command2_Click
 * then opens the inner frame, and both a pick and Command1_Click go through CmbPrinter_Click.
 * ChosenPrinterName keeps the last non-blank choice between these calls.
 */
#include "entry/PrinterFrame.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/conv/Conversions.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/printer/Printer.h"
#include "print/PrinterSetting.h"

namespace {

// The widget's parts, in twips: the name and the button above, the frame
// below them.
constexpr double FrameWidth = 3900, FrameHeight = 1100;
constexpr double FrameTop = 700;

template <class T>
T* Control(QWidget* parent, const QString& name)
{
    T* control = new T(parent);
    control->setObjectName(name);
    return control;
}

} // namespace

// Members are initialised in the order the header declares them, so Frame3 must stay declared
// before the three controls that take it as parent.
PrinterFrame::PrinterFrame(const QString& captionName, QWidget* parent)
    : QWidget(parent),
      Frame3(Control<QGroupBox>(this, QStringLiteral("Frame3"))),
      CmbPrinter(Control<QComboBox>(Frame3, QStringLiteral("CmbPrinter"))),
      Caption(Control<QLabel>(Frame3, captionName)),
      Command1(Control<QPushButton>(Frame3, QStringLiteral("Command1"))),
      Command2(Control<QPushButton>(this, QStringLiteral("Command2"))),
      Label22(Control<QLabel>(this, QStringLiteral("Label22")))
{
    setObjectName(QStringLiteral("PrinterFrame"));
    Frame3->setTitle(QStringLiteral("プリンタ変更"));
    Caption->setText(QStringLiteral("出力先プリンタ"));
    CmbPrinter->setEditable(true);
    // Without this, Enter in the editable combo would add the typed text to the list of printers.
    CmbPrinter->setInsertPolicy(QComboBox::NoInsert);
    CmbPrinter->setEditText(QStringLiteral("Combo1"));
    Command1->setText(QStringLiteral("ＯＫ"));
    Command2->setText(QStringLiteral("プリンタの変更"));
    QFont small = Label22->font();
    small.setPointSizeF(9);
    Label22->setFont(small);

    vb::Move(Label22, 0, 0, FrameWidth, 255);
    vb::Move(Command2, 0, 285, 1800, 375);
    vb::Move(Frame3, 0, FrameTop, FrameWidth, FrameHeight);
    vb::Move(Caption, 120, 270, 1500, 255);
    vb::Move(CmbPrinter, 120, 560, 2700, 330);
    vb::Move(Command1, 2940, 530, 840, 390);
    // The height is 700 + 1100 = 1800 twips, so room for Frame3 is counted even while it is
    // hidden.
    vb::Move(this, 0, 0, FrameWidth, FrameTop + FrameHeight);
    setTabOrder(CmbPrinter, Command1);
    // The combo, its caption and Command1 hide with their parent; Command2 and Label22 belong to
    // the widget itself and stay in view.
    Frame3->hide();
}

PrinterFrame::~PrinterFrame() = default;

PrinterFrame* PrinterFrame::PlaceIn(QWidget* place, const QString& captionName)
{
    auto* frame = new PrinterFrame(captionName, place);
    // A widget takes one layout, so `place` must come without one.
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return frame;
}

void PrinterFrame::FillPrinterFrame()
{
    vb::Text(CmbPrinter, GetPrinterSetting(vb::Printer().DeviceName()));
    vb::Caption(Label22, vb::Text(CmbPrinter));
    for (const vb::PrinterItem& printer : vb::Printers())
        vb::AddItem(CmbPrinter, printer.DeviceName());
}

void PrinterFrame::Command2_Click()
{
    ShowFrame3(true);
}

void PrinterFrame::CmbPrinter_Click()
{
    const QString text = vb::Text(CmbPrinter);
    if (!vb::Trim(text).isEmpty()) {
        ChosenPrinterName = text;
        vb::Caption(Label22, ChosenPrinterName);
    }
    // With "A" chosen earlier and the combo now blank, the setting becomes empty, while the label
    // keeps "A" and "A" is selected again below.
    SavePrinterSetting(vb::Trim(text));
    vb::DoEvents();
    SelectPrinter(ChosenPrinterName);
    vb::DoEvents();
}

void PrinterFrame::Command1_Click()
{
    // Typing a name is not a pick from the list, so the text is taken here before the frame
    // closes.
    CmbPrinter_Click();
    ShowFrame3(false);
}

void PrinterFrame::ShowFrame3(bool visible)
{
    vb::Visible(Frame3, visible);
}
