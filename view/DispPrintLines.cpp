// The view screen's line and remark grid: a page of 20 lines of the line
// buffer, the current row's mark, the arrow keys, the cells' keys and focus,
// the amounts that follow an edited quantity, price or amount, and the five
// remark rows whose texts the print prints. Nothing here is stored.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/DisplayFormats.h"
#include "common/DocumentGrid.h"
#include "common/DocumentTexts.h"
#include "common/GridRows.h"
#include "common/LineAmount.h"
#include "common/Module1.h"
#include "common/TypedNumber.h"
#include "platform/conv/Conversions.h"
#include "ui_DispPrint.h"
#include "view/DispPrint.h"

using namespace vb;
using namespace gridrows;

namespace {

// Shown when the focus enters a locked cell. The focus handlers test the lock before they mark the
// row, so a locked cell changes neither PageRow nor the row colours.
const QString LockedHint = QStringLiteral("明細テキストは入力不可。");
const QString RemarkCodeHint = QStringLiteral("↑前行・↓次行で移動し、備考の１から５まで設定できます。");
const QString RemarkTextHint = QStringLiteral("前行・次行で移動し、備考の１から５まで設定できます。");
const QString SubtotalText = QStringLiteral("小計");

bool IsDigit(int KeyAscii)
{
    return KeyAscii >= '0' && KeyAscii <= '9';
}

// A character the number cells take: the digits and Backspace always, the
// others given; anything else is dropped with a beep.
void FilterNumberKey(int& KeyAscii, const QString& others)
{
    // Return is not among the keys let through, so callers must deal with it before they call
    // this; otherwise it would be dropped with a beep.
    if (KeyAscii == vbKeyBack || IsDigit(KeyAscii) || others.contains(QChar(KeyAscii)))
        return;
    KeyAscii = 0;
    Beep();
}

// A number as the text LineAmount reads, without losing digits.
QString NumberText(double value)
{
    // Fifteen significant digits are as many as a double keeps for any decimal number. The default
    // of six would turn 1234567.25 into 1.23457e+06 and change the amount computed from it.
    return QString::number(value, 'g', 15);
}

} // namespace

// Connects the cell arrays to their handlers, which receive the row index. The number, code and
// text arrays run through the line rows and on into the remark rows, so a handler that treats the
// two differently compares its index with LineRows.
void DispPrint::WireGrid()
{
    OnGotFocus(txtMsgNO, &DispPrint::txtMsgNO_GotFocus);
    OnGotFocus(txtTekCD, &DispPrint::txtTekCD_GotFocus);
    OnGotFocus(txtTekiyo, &DispPrint::txtTekiyo_GotFocus);
    OnGotFocus(txtSuryo, &DispPrint::NumberCell_GotFocus);
    OnGotFocus(txtTanka, &DispPrint::NumberCell_GotFocus);
    OnGotFocus(txtKingaku, &DispPrint::txtKingaku_GotFocus);
    OnClick(txtTekCD, &DispPrint::Cell_Click);
    OnClick(txtTekiyo, &DispPrint::Cell_Click);
    OnClick(txtSuryo, &DispPrint::Cell_Click);
    OnClick(txtTanka, &DispPrint::Cell_Click);
    OnClick(txtKingaku, &DispPrint::Cell_Click);
    OnKeyDown(txtTekCD, &DispPrint::Cell_KeyDown);
    OnKeyDown(txtTekiyo, &DispPrint::Cell_KeyDown);
    OnKeyDown(txtSuryo, &DispPrint::Cell_KeyDown);
    OnKeyDown(txtTanka, &DispPrint::Cell_KeyDown);
    OnKeyDown(txtKingaku, &DispPrint::Cell_KeyDown);
    OnKeyPress(txtMsgNO, &DispPrint::txtMsgNO_KeyPress);
    OnKeyPress(txtTekiyo, &DispPrint::txtTekiyo_KeyPress);
    OnKeyPress(txtSuryo, &DispPrint::txtSuryo_KeyPress);
    OnKeyPress(txtTanka, &DispPrint::txtTanka_KeyPress);
    OnKeyPress(txtKingaku, &DispPrint::txtKingaku_KeyPress);
    OnKeyUp(txtSuryo, &DispPrint::txtSuryo_KeyUp);
    OnKeyUp(txtTanka, &DispPrint::txtTanka_KeyUp);
    OnKeyUp(txtKingaku, &DispPrint::txtKingaku_KeyUp);
    OnLostFocus(txtTekiyo, &DispPrint::txtTekiyo_LostFocus);
    OnLostFocus(txtSuryo, &DispPrint::txtSuryo_LostFocus);
    OnLostFocus(txtTanka, &DispPrint::txtTanka_LostFocus);
    OnLostFocus(txtKingaku, &DispPrint::txtKingaku_LostFocus);
    OnMouseUp(txtTekCD, &DispPrint::txtTekCD_MouseUp);
    OnMouseUp(txtTekiyo, &DispPrint::Cell_MouseUp);
    OnMouseUp(txtSuryo, &DispPrint::Cell_MouseUp);
    OnMouseUp(txtTanka, &DispPrint::Cell_MouseUp);
    OnMouseUp(txtKingaku, &DispPrint::Cell_MouseUp);

    // A text typed (by keys, the input method or a paste) goes into the
    // line buffer or the remarks at once.
    for (QLineEdit* cell : txtTekiyo.Items()) {
        // The index is looked up once and captured by value, so the handler still knows its row
        // after the loop has ended.
        const int index = txtTekiyo.IndexOf(cell);
        connect(cell, &QLineEdit::textEdited, this, [this, index] { StoreRowText(index); });
    }
    // Only a quantity, price or amount the user typed makes an amount anew.
    for (const auto* cells : {&txtSuryo, &txtTanka, &txtKingaku})
        for (QLineEdit* cell : cells->Items())
            connect(cell, &QLineEdit::textEdited, this, [this, cell] { editedCell_ = cell; });
    // Cells for numbers switch the input method off so that digits arrive as plain key characters,
    // while the text cells start in hiragana. The limit of 40 characters is set for the line rows;
    // the remark loop below sets none.
    for (int j = 0; j < LineRows; ++j) {
        IMEMode(txtMsgNO(j), vbIMEDisable);
        IMEMode(txtTekCD(j), vbIMEDisable);
        IMEMode(txtTekiyo(j), vbIMEHiragana);
        MaxLength(txtTekiyo(j), 40);
        for (QLineEdit* cell : {txtSuryo(j), txtTanka(j), txtKingaku(j)})
            IMEMode(cell, vbIMEDisable);
    }
    for (int k = 0; k < RemarkRows; ++k) {
        IMEMode(txtMsgNO(FirstRemarkRow + k), vbIMEDisable);
        IMEMode(txtTekCD(FirstRemarkRow + k), vbIMEDisable);
        IMEMode(txtTekiyo(FirstRemarkRow + k), vbIMEHiragana);
    }
    // A paste from the context menu would bypass txtMsgNO_KeyPress, and a changed number would
    // make LineOfRow point the row at another line of the buffer.
    for (QLineEdit* cell : txtMsgNO.Items())
        cell->setContextMenuPolicy(Qt::NoContextMenu);
}

// ---- Rows and pages ---------------------------------------------------------------------

int DispPrint::LineOfRow(int row) const
{
    // The row's own number cell decides which line is edited, not the page. A number outside 1 to
    // MaxLines gives 0, which callers take as no line and then store nothing.
    const long line = WholeNumber(Text(txtMsgNO(row)), Rounding::HalfToEven);
    return line >= 1 && line <= LineBuffer::MaxLines ? int(line) : 0;
}

// Turns the number shown in a remark row into an index of BikouNo and BikouText: 1 gives slot 0
// and 5 gives slot 4. Other numbers give -1, which must be tested before indexing.
int DispPrint::RemarkSlotOf(int row) const
{
    const long number = WholeNumber(Text(txtMsgNO(row)), Rounding::HalfToEven);
    return number >= 1 && number <= RemarkRows ? int(number) - 1 : -1;
}

// Redraws the line rows from the line buffer for the page now shown. Cell contents not yet in the
// buffer are overwritten, which is why edits are stored as they are typed.
void DispPrint::ShowLinePage()
{
    const int page = PageShown();
    for (int j = 0; j < LineRows; ++j) {
        const int line = linepages::LineOf(page, j);
        // The first row past the buffer's last line ends the loop; that row and those below it
        // keep what they show.
        if (line > LineBuffer::MaxLines)
            break;
        const LineCells cells = lineBuffer_.Shown(line);
        ShowLineRow(LineGrid(), j, cells);
        Caption(lblTani(j), RightAlignUnit(cells.unit));
        // A cell that locked itself for a subtotal line is open again for
        // an ordinary line turned into its row.
        const bool subtotal = lineBuffer_.Code(line) == SubtotalItemCode;
        // A subtotal row is not locked here. NumberCell_GotFocus locks its quantity or price cell
        // when the focus enters, and these two are the cells that need opening again.
        if (!subtotal) {
            Locked(txtSuryo(j), false);
            Locked(txtTanka(j), false);
        }
    }
}

// The arrays are matched by position, and quantity, price and amount share one type, so swapping
// them would still compile and put values into the wrong columns.
DocumentGrid DispPrint::LineGrid() const
{
    return {txtMsgNO, txtTekCD, txtTekiyo, txtSuryo, txtTanka, txtKingaku, txtShokei};
}

// Runs before a document is loaded, so that locks left by subtotal rows of the document shown
// before do not stay on the new lines. The remark rows are not touched.
void DispPrint::UnlockLines()
{
    for (int j = 0; j < LineRows; ++j) {
        for (QLineEdit* cell : {txtMsgNO(j), txtTekCD(j), txtTekiyo(j), txtSuryo(j), txtTanka(j), txtKingaku(j)}) {
            Locked(cell, false);
            cell->setEnabled(true);
        }
        lblTani(j)->setEnabled(true);
    }
}

// Repaints all rows, lines and remarks alike, so the row marked before need not be remembered. A
// code cell holding a single space is emptied on the way, except in the current row.
void DispPrint::PaintRowColors(int row)
{
    for (int i = 0; i <= linepages::LastRemarkRow; ++i) {
        if (i == row) {
            BackColor(txtMsgNO(i), CurrentRowColor);
        } else {
            BackColor(txtMsgNO(i), RowColor);
            if (Text(txtTekCD(i)) == QLatin1String(" "))
                Text(txtTekCD(i), QString());
        }
    }
    DoEvents();
}

// Moves between rows with the arrow keys. Line rows and remark rows are separate ranges: Up in row
// 0 turns back a page and lands on the bottom row, so the move goes on to the preceding line, and
// Down in the last line row turns the page forward instead of entering the remarks. On the first
// and last page these two moves do nothing.
void DispPrint::GridKeyDown(int row, int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyUp) {
        if (row == 0) {
            if (PageShown() != 1) {
                cmdMaePage_Click();
                SetFocus(txtTekCD(LineRows - 1));
            }
        } else if (row < LineRows) {
            PrevLineRow();
        } else {
            PrevRemarkRow(row);
        }
    } else if (KeyCode == vbKeyDown) {
        if (row < LineRows - 1) {
            NextLineRow();
        } else if (row == LineRows - 1) {
            if (PageShown() != linepages::Pages)
                cmdAtoPage_Click();
        } else {
            NextRemarkRow(row);
        }
    }
}

// Stores the code and text of the remark being left, then moves down. A row showing 2 fills slot 1
// and passes the focus to the row below. The fifth remark, the last row and a row without a valid
// number return before anything is stored.
void DispPrint::NextRemarkRow(int row)
{
    const int slot = RemarkSlotOf(row);
    if (slot < 0 || slot == RemarkRows - 1 || row >= linepages::LastRemarkRow)
        return;
    BikouNo[slot] = WholeNumber(Text(txtTekCD(row)), Rounding::HalfToEven);
    BikouText[slot] = Text(txtTekiyo(row));
    SetFocus(txtTekCD(row + 1));
}

// ---- Focus ------------------------------------------------------------------------------

void DispPrint::txtMsgNO_GotFocus(int Index)
{
    if (Locked(txtMsgNO(Index)))
        Caption(ui.lblMemo, LockedHint);
}

void DispPrint::txtMsgNO_KeyPress(int Index, int& KeyAscii)
{
    // The row-number cells tell which line a row shows: nothing is typed there.
    (void)Index;
    KeyAscii = 0;
}

void DispPrint::txtTekCD_GotFocus(int Index)
{
    // Taken before the lock test and before the focus may move on, because txtTekCD_MouseUp needs
    // the code as it was when the mouse button went down.
    SavedCodeText = Text(txtTekCD(Index));
    if (Locked(txtTekCD(Index))) {
        Caption(ui.lblMemo, LockedHint);
        return;
    }
    // PageRow counts from 1 while Index counts from 0, so the top row is 1.
    PageRow = Index + 1;
    PaintRowColors(Index);
    if (Index < LineRows) {
        // A subtotal has no quantity or price to enter, so the focus passes on to its amount.
        // While GoToBikou is set the focus stays in the code cell.
        if (!GoToBikou && WholeNumber(Text(txtTekCD(Index)), Rounding::HalfToEven) == SubtotalItemCode)
            SetFocus(txtKingaku(Index));
    } else {
        Caption(ui.lblMemo, RemarkCodeHint);
    }
}

void DispPrint::txtTekiyo_GotFocus(int Index)
{
    if (Locked(txtTekiyo(Index))) {
        Caption(ui.lblMemo, LockedHint);
        return;
    }
    PaintRowColors(Index);
    // The text of a subtotal line is fixed, so the focus goes back to the code cell, whose own
    // handler may send it on to the amount.
    if (WholeNumber(Text(txtTekCD(Index)), Rounding::HalfToEven) == SubtotalItemCode)
        SetFocus(txtTekCD(Index));
    else if (Index >= LineRows)
        Caption(ui.lblMemo, RemarkTextHint);
}

void DispPrint::NumberCell_GotFocus(int Index)
{
    // Nothing has been typed in this visit yet. Without the reset, merely passing through the cell
    // could compute the amount anew and replace the stored one.
    editedCell_ = nullptr;
    // Quantity and price share this handler and it receives just the row, so the active control
    // tells which of the two was entered. A control that is no line edit gives null, which matches
    // neither cell.
    auto* cell = qobject_cast<QLineEdit*>(ActiveControl());
    if (cell != txtSuryo(Index) && cell != txtTanka(Index))
        return;
    if (Locked(cell)) {
        Caption(ui.lblMemo, LockedHint);
        return;
    }
    PaintRowColors(Index);
    // The lock takes effect from this visit on; on the next one the test above shows the hint and
    // returns. ShowLinePage opens the cell again when the row shows an ordinary line.
    if (WholeNumber(Text(txtTekCD(Index)), Rounding::HalfToEven) == SubtotalItemCode)
        Locked(cell, true);
}

void DispPrint::txtKingaku_GotFocus(int Index)
{
    editedCell_ = nullptr;
    // Kept before the lock test and before any typing, for Cell_MouseUp to write back.
    SavedAmountText = Text(txtKingaku(Index));
    if (Locked(txtKingaku(Index))) {
        Caption(ui.lblMemo, LockedHint);
        return;
    }
    PaintRowColors(Index);
}

void DispPrint::Cell_Click(int Index)
{
    // Among the focus handlers here, that of the code cell alone sets PageRow, so a click into
    // another cell of the row has to record it.
    PageRow = Index + 1;
}

void DispPrint::Cell_KeyDown(int Index, int& KeyCode, int Shift)
{
    GridKeyDown(Index, KeyCode, Shift);
}

// ---- Typed characters -------------------------------------------------------------------

void DispPrint::txtTekiyo_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    PageRow = Index + 1;
    KeyAscii = 0;
    // Return goes from a line's text to its quantity, from a remark to the code of the next
    // remark, and from the last remark to the back button.
    if (Index < LineRows)
        SetFocus(txtSuryo(Index));
    else if (Index < linepages::LastRemarkRow)
        SetFocus(txtTekCD(Index + 1));
    else
        SetFocus(ui.cmdBack);
}

void DispPrint::txtSuryo_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        PageRow = Index + 1;
        return;
    }
    // A quantity may have decimals, so the point is let through here; the price and amount cells
    // take the comma alone.
    FilterNumberKey(KeyAscii, QStringLiteral(",."));
}

void DispPrint::txtTanka_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        SetFocus(txtKingaku(Index));
        PageRow = Index + 1;
        return;
    }
    FilterNumberKey(KeyAscii, QStringLiteral(","));
}

void DispPrint::txtKingaku_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        // Below the last line row there is no further line on this page, so Return turns the page
        // instead of moving down.
        if (Index == LineRows - 1) {
            cmdAtoPage_Click();
        } else {
            SetFocus(txtTekCD(Index + 1));
            // The row below, counted from 1: Return in the row with index 3 moves to index 4,
            // which is PageRow 5.
            PageRow = Index + 2;
        }
        return;
    }
    FilterNumberKey(KeyAscii, QStringLiteral(","));
}

// ---- Released keys: the amounts follow the cells ------------------------------------------

void DispPrint::AmountFollows(int row, bool fromQuantityOrPrice)
{
    // Carries an edit through in a fixed order: the typed value into the buffer, the amount into
    // its cell, the cell's amount into the buffer, then the group's subtotal and the total. Each
    // step reads what the one before it wrote.
    const int line = LineOfRow(row);
    if (line == 0)
        return;
    try {
        if (fromQuantityOrPrice) {
            // The value typed, and the other of the two from the buffer,
            // which keeps every decimal the cell may not show.
            if (editedCell_ == txtSuryo(row))
                lineBuffer_.SetCell(line, ColQuantity, CellValue(Text(txtSuryo(row))));
            else
                lineBuffer_.SetCell(line, ColPrice, CellValue(Text(txtTanka(row))));
            const double amount = LineAmount(NumberText(lineBuffer_.Value(line, ColQuantity)),
                                             NumberText(lineBuffer_.Value(line, ColPrice)),
                                             lineBuffer_.Text(line, ColUnit));
            // An amount out of range leaves the cell empty and beeps. The test for zero keeps a
            // zero amount silent even where its text is empty.
            const QString shown = AmountInRange(amount) ? FormatAmount(amount) : QString();
            if (shown.isEmpty() && amount != 0)
                Beep();
            Text(txtKingaku(row), shown);
        }
        // Read back from the cell so that a computed and a typed amount take the same path. The
        // buffer thus holds the amount as shown, and a typed amount stands whatever the quantity
        // and price are.
        const double amount = CellValue(Text(txtKingaku(row)));
        lineBuffer_.SetCell(line, ColAmount, AmountInRange(amount) ? amount : 0.0);
        // The subtotal line may lie on another page. Its cell is written only when its page is
        // shown; otherwise the sum waits in the buffer until ShowLinePage draws that page.
        if (const std::optional<int> subtotal = lineBuffer_.SumGroup(lineBuffer_.Group(line))) {
            if (linepages::OnPage(*subtotal, PageShown()))
                Text(txtKingaku(linepages::RowOf(*subtotal)), FormatAmount(lineBuffer_.Cell(*subtotal, ColAmount)));
            DoEvents();
        }
    } catch (const RuntimeError&) {
        // A sum beyond the range of money: the amount is not taken.
        Beep();
        // The typed quantity or price may already be in the buffer and stays there; the amount
        // alone is set to zero.
        lineBuffer_.SetCell(line, ColAmount, 0.0);
    }
    // Reached after success and failure alike, so the total shown matches what the buffer now
    // holds.
    ShowTotal();
}

void DispPrint::txtSuryo_KeyUp(int Index, int& KeyCode, int Shift)
{
    (void)KeyCode;
    (void)Shift;
    // Keys that edit nothing also arrive here, such as the release of the Tab that brought the
    // focus in. They leave editedCell_ null, and the stored amount stays.
    if (editedCell_ == txtSuryo(Index))
        AmountFollows(Index, true);
}

void DispPrint::txtTanka_KeyUp(int Index, int& KeyCode, int Shift)
{
    (void)KeyCode;
    (void)Shift;
    if (editedCell_ == txtTanka(Index))
        AmountFollows(Index, true);
}

void DispPrint::txtKingaku_KeyUp(int Index, int& KeyCode, int Shift)
{
    (void)KeyCode;
    (void)Shift;
    // False means the amount itself was typed: quantity and price are neither read nor changed.
    if (editedCell_ == txtKingaku(Index))
        AmountFollows(Index, false);
}

void DispPrint::StoreRowText(int Index)
{
    // A line's text goes into the buffer and a remark's into its slot. A row whose number cell
    // names no line or slot stores nothing. The remark's code is not stored here but in
    // NextRemarkRow.
    if (Index < LineRows) {
        if (const int line = LineOfRow(Index))
            lineBuffer_.SetCell(line, ColText, Text(txtTekiyo(Index)));
    } else if (const int slot = RemarkSlotOf(Index); slot >= 0) {
        BikouText[slot] = Text(txtTekiyo(Index));
    }
}

// ---- Leaving a cell -----------------------------------------------------------------------

void DispPrint::CheckCodeRequired(int row, const QString& tested)
{
    // An empty cell may be left without a code, so that the user can pass through an unused row.
    // Once the cell has content and the code reads as 0, the message appears and the focus goes to
    // the code cell.
    if (WholeNumber(Text(txtTekCD(row)), Rounding::HalfToEven) != 0 || tested.isEmpty())
        return;
    MsgBox(CodeRequired, vbCritical, CodeRequiredTitle);
    SetFocus(txtTekCD(row));
}

void DispPrint::txtTekiyo_LostFocus(int Index)
{
    // Remark rows are exempt: a remark may be free text without a code.
    if (Index < LineRows)
        CheckCodeRequired(Index, Text(txtTekiyo(Index)));
}

void DispPrint::txtSuryo_LostFocus(int Index)
{
    // A paste by mouse releases no key, so the edit is carried through here as well. It has to
    // come before the cell is reformatted below, so that the buffer takes the value as typed and
    // not as the format shows it.
    if (editedCell_ == txtSuryo(Index))
        AmountFollows(Index, true);
    // An edited quantity is shown in its format; one only passed through
    // keeps its text and the buffer its value.
    if (editedCell_ == txtSuryo(Index) && LineOfRow(Index) != 0) {
        Text(txtSuryo(Index), QuantityCellText(CellValue(Text(txtSuryo(Index)))));
        Text(txtKingaku(Index), FormatAmount(CellValue(Text(txtKingaku(Index)))));
    }
    CheckCodeRequired(Index, Text(txtSuryo(Index)));
}

void DispPrint::txtTanka_LostFocus(int Index)
{
    // Same order as for the quantity: the typed price enters the buffer first, and then the cell
    // is rewritten in the price format.
    if (editedCell_ == txtTanka(Index))
        AmountFollows(Index, true);
    if (editedCell_ == txtTanka(Index) && LineOfRow(Index) != 0) {
        Text(txtTanka(Index), PriceCellText(CellValue(Text(txtTanka(Index)))));
        Text(txtKingaku(Index), FormatAmount(CellValue(Text(txtKingaku(Index)))));
    }
    CheckCodeRequired(Index, Text(txtTanka(Index)));
}

void DispPrint::txtKingaku_LostFocus(int Index)
{
    if (editedCell_ == txtKingaku(Index))
        AmountFollows(Index, false);
    // An amount cell that was not edited is left alone, so its text stays as it was drawn.
    if (editedCell_ == txtKingaku(Index) && LineOfRow(Index) != 0)
        Text(txtKingaku(Index), FormatAmount(CellValue(Text(txtKingaku(Index)))));
    CheckCodeRequired(Index, Text(txtKingaku(Index)));
}

// ---- The mouse on a subtotal line -----------------------------------------------------------

void DispPrint::Cell_MouseUp(int Index, int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    // The text cells of the remark rows share this handler, but remarks have no quantity, price or
    // amount, so they are turned away before those cells are indexed.
    if (Index >= LineRows || WholeNumber(Text(txtTekCD(Index)), Rounding::HalfToEven) != SubtotalItemCode)
        return;
    // These writes change the cells alone: QLineEdit reports textEdited for the user's edits only,
    // so neither the line buffer nor editedCell_ follows them.
    Text(txtSuryo(Index), QString());
    Text(txtTanka(Index), QString());
    Text(txtKingaku(Index), SavedAmountText);
    Text(txtTekiyo(Index), SubtotalText);
}

void DispPrint::txtTekCD_MouseUp(int Index, int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    // Compares the code remembered when the cell took the focus, not the present text, so the
    // subtotal code is put back even if the cell has changed since.
    if (WholeNumber(SavedCodeText, Rounding::HalfToEven) == SubtotalItemCode)
        Text(txtTekCD(Index), QString::number(SubtotalItemCode));
}
