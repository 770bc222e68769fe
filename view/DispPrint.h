#pragma once
// The view-and-print screen: one stored document of any kind, opened by its
// number, paged through and printed. Header values, amounts and remarks may
// be changed for the print; nothing on this screen writes to the database.
// This file holds its frame: load, activation with the hand-over of DocNo,
// 印刷, 取消, 終了, the kind menu, the page buttons, the row moves and the
// remark frame.
#include "common/DocumentDateBoxes.h"
#include "common/DocumentGrid.h"
#include "common/LineBuffer.h"
#include "common/PartyBoxes.h"
#include "platform/forms/Form.h"

#include <memory>

class PrinterFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class ViewPrintSource;
namespace Ui {
class DispPrint;
}

class DispPrint : public vb::Form {
    Q_OBJECT
public:
    DispPrint();
    ~DispPrint() override;

    // The page of the line grid shown, 1 to 10 (lblPage).
    int PageShown() const;
    // The lines of the document on screen, as loaded and edited here.
    const LineBuffer& Lines() const { return lineBuffer_; }
    // The era letters of the two era dates: the era of the loaded date, or
    // of the day a new document is proposed on.
    QString IssueEraLetter() const { return issueEraLetter_; }
    QString ValidEraLetter() const { return validEraLetter_; }
    // The era frame is shown (和暦), not the western one.
    bool EraDatesShown() const;
    // The printer frame in PrinterPlace.
    PrinterFrame* Printers() const { return printerFrame; }

    // ---- commands ---------------------------------------------------------
    // 印刷: prints the stored document of the number shown, with the header
    // values, amount and remarks of the screen.
    void cmdPrint_Click();
    // 取消: back to choosing a number, the next free one proposed.
    void cmdCancel_Click();
    // 終了（Esc）: clears the screen and hides it, when confirmed.
    void cmdEsc_Click();
    void cmdAtoPage_Click();
    void cmdMaePage_Click();
    void cmdBikou_Click();
    void cmdBack_Click();
    // The kind menu: the search screen for another kind, when confirmed.
    void Quarvel_Click();
    void Keiyaku_Click();
    void Uke_Click();
    void Nohin_Click();
    void Seikyu_Click();
    void Shiharai_Click();

    // The four date texts from the date boxes of both frames; they are kept
    // in IssueDate, IssueDateEra, ValidDate and ValidDateEra too.
    void ReadDates();
    // The date checks of Enter in a day box (Index 0 the era frame, 1 the
    // western one).
    bool CheckIssueDate(int Index, int KeyCode);
    bool CheckKigenDate(int Index, int KeyCode);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    friend class ViewPrintSource;
    friend class ScreenPrintSource;

    // ---- frame ------------------------------------------------------------
    void ShowKindSwitch(const QString& kind);
    // The first three characters of the caption: the kind, 請書印 for 請書.
    QString CaptionStem() const;
    void TurnToPage(int page);
    void NumberRows();
    void NextLineRow();
    void PrevLineRow();
    void PrevRemarkRow(int row);
    void cmdPrint_GotFocus();
    void cmdCancel_GotFocus();
    void cmdAtoPage_GotFocus();
    void cmdMaePage_GotFocus();
    void Command1_Click();
    void Command2_Click();
    void CmbPrinter_Click();
    // Runs the print itself; false when its pages did not go out.
    bool PrintStoredDocument();

    // ---- loading a document -----------------------------------------------
    void txtQvarNo_GotFocus();
    void txtQvarNo_KeyPress(int& KeyAscii);
    void txtQvarNo_LostFocus();
    // Loads the number in the number box; the row numbers follow.
    void LoadNumberShown(bool setPageRow);
    void LoadByNumber();
    void ClearScreen();
    void ClearLineBuffer();
    void FillScreen();
    PartyBoxes Party() const;
    void NewDocumentDefaults();
    // Today and a month later as the document's dates, in both frames.
    void ShowTodaysDates();
    // The next free number of the kind into the number box and NextDocNo.
    void ProposeNextNumber();
    // The total shown in lblTotal from the buffer's lines, by the one tax
    // rule of the class in lblTAX and the rate in txtTax.
    void ShowTotal();
    int TaxClassShown() const;

    // ---- header fields ------------------------------------------------------
    void WireHeader();
    void ShowDates();
    void ShowEraLetters(const QString& issueLetter, const QString& validLetter);
    DocumentDateBoxes DateBoxArrays() const;
    void DateBox_KeyPress(DateBox box, int Index, int& KeyAscii);
    void DateBox_LostFocus(DateBox box, int Index);
    void txtDateY_KeyPress(int Index, int& KeyAscii);
    void txtDateY_GotFocus(int Index);
    void txtDateY_LostFocus(int Index);
    void txtDateM_KeyPress(int Index, int& KeyAscii);
    void txtDateM_GotFocus(int Index);
    void txtDateM_LostFocus(int Index);
    void txtDateD_KeyPress(int Index, int& KeyAscii);
    void txtDateD_GotFocus(int Index);
    void txtDateD_LostFocus(int Index);
    void txtKigenY_KeyPress(int Index, int& KeyAscii);
    void txtKigenY_GotFocus(int Index);
    void txtKigenY_LostFocus(int Index);
    void txtKigenM_KeyPress(int Index, int& KeyAscii);
    void txtKigenM_GotFocus(int Index);
    void txtKigenM_LostFocus(int Index);
    void txtKigenD_KeyPress(int Index, int& KeyAscii);
    void txtKigenD_GotFocus(int Index);
    void txtKigenD_LostFocus(int Index);
    void optREKI_Click(int Index);
    void optREKI_GotFocus(int Index);
    void txtTax_GotFocus();
    // No rate within 0 to 100 in the rate box (an empty box too): told, and
    // the box back to the last rate it took.
    bool RateRefused();
    void txtTax_KeyPress(int& KeyAscii);
    void txtTax_KeyUp(int& KeyCode, int Shift);
    void txtTax_LostFocus();
    void txtTokuNo_GotFocus();
    void txtKenNO_GotFocus();
    void txtKenNM_GotFocus();
    void txtKenNM_KeyPress(int& KeyAscii);

    // ---- line and remark grid ------------------------------------------------
    void WireGrid();
    void ShowLinePage();
    // The grid's cell arrays but the units.
    DocumentGrid LineGrid() const;
    void UnlockLines();
    void PaintRowColors(int row);
    void GridKeyDown(int row, int& KeyCode, int Shift);
    void NextRemarkRow(int row);
    // The buffer line a line row shows (its row-number cell), 0 for none.
    int LineOfRow(int row) const;
    // The remark slot (0 to 4) of a remark row, -1 for none.
    int RemarkSlotOf(int row) const;
    // An edited quantity, price or amount of a line row: the amount, the
    // subtotal of its group and the total follow.
    void AmountFollows(int row, bool fromQuantityOrPrice);
    void CheckCodeRequired(int row, const QString& tested);
    void txtTekCD_GotFocus(int Index);
    void txtTekiyo_GotFocus(int Index);
    void NumberCell_GotFocus(int Index);
    void txtKingaku_GotFocus(int Index);
    void txtMsgNO_GotFocus(int Index);
    void txtMsgNO_KeyPress(int Index, int& KeyAscii);
    void Cell_Click(int Index);
    void Cell_KeyDown(int Index, int& KeyCode, int Shift);
    void txtTekiyo_KeyPress(int Index, int& KeyAscii);
    void txtSuryo_KeyPress(int Index, int& KeyAscii);
    void txtTanka_KeyPress(int Index, int& KeyAscii);
    void txtKingaku_KeyPress(int Index, int& KeyAscii);
    // The text of row Index into the line buffer (line rows) or the remarks.
    void StoreRowText(int Index);
    void txtSuryo_KeyUp(int Index, int& KeyCode, int Shift);
    void txtTanka_KeyUp(int Index, int& KeyCode, int Shift);
    void txtKingaku_KeyUp(int Index, int& KeyCode, int Shift);
    void txtTekiyo_LostFocus(int Index);
    void txtSuryo_LostFocus(int Index);
    void txtTanka_LostFocus(int Index);
    void txtKingaku_LostFocus(int Index);
    void Cell_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void txtTekCD_MouseUp(int Index, int Button, int Shift, float X, float Y);

    LineBuffer lineBuffer_;
    QString issueEraLetter_;
    QString validEraLetter_;
    // The user typed into the rate box since the document was shown.
    bool rateEdited_ = false;
    // The user changed a value the print takes from the screen (a header
    // box, a date, a cell, a remark) since the screen was emptied.
    bool edited_ = false;
    // The rate the box held when it last got the focus, or took since.
    QString rateOnFocus_;
    // The cells of a line row whose text the user changed since it got the
    // focus (quantity, price, amount): only those recompute an amount.
    QWidget* editedCell_ = nullptr;
    QString SavedAmountText;
    bool printing_ = false;
    PrinterFrame* printerFrame = nullptr;

    std::unique_ptr<Ui::DispPrint> controls_;
    Ui::DispPrint& ui;
    vb::ControlArray<QLineEdit> txtMsgNO;
    vb::ControlArray<QLineEdit> txtTekCD;
    vb::ControlArray<QLineEdit> txtTekiyo;
    vb::ControlArray<QLineEdit> txtSuryo;
    vb::ControlArray<QLabel> lblTani;
    vb::ControlArray<QLineEdit> txtTanka;
    vb::ControlArray<QLineEdit> txtKingaku;
    vb::ControlArray<QLineEdit> txtShokei;
    vb::ControlArray<QGroupBox> frmDate;
    vb::ControlArray<QRadioButton> optREKI;
    vb::ControlArray<QRadioButton> OptOnchuSama;
    vb::ControlArray<QLabel> lblNengo;
    vb::ControlArray<QLineEdit> txtDateY;
    vb::ControlArray<QLineEdit> txtDateM;
    vb::ControlArray<QLineEdit> txtDateD;
    vb::ControlArray<QLineEdit> txtKigenY;
    vb::ControlArray<QLineEdit> txtKigenM;
    vb::ControlArray<QLineEdit> txtKigenD;
};
