// The entry screen's quantity, unit, unit price and amount cells: the keys
// they take, where Enter leads, the amount following quantity and price with
// the group and the totals, and the checks made when a cell is left.
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "common/DisplayFormats.h"
#include "common/DocumentTexts.h"
#include "common/LineAmount.h"
#include "common/LinePages.h"
#include "common/Module1.h"
#include "common/TypedNumber.h"
#include "entry/Quarvelsho.h"
#include "masters/UnitList.h"
#include "platform/conv/Conversions.h"
#include "ui_Quarvelsho.h"

using namespace vb;
using namespace linepages;

namespace {

// The unit of a coded line whose unit was left empty.
const QString NoUnit = QStringLiteral("空白");

// The room a line edit leaves its text: its width less frame and margins.
constexpr int CellTextInset = 10;

// Shows the figure of a number cell whole: a figure wider than the cell
// takes a smaller font (never one below 4 points), so that no sign or
// leading digit is ever out of view.
void FitFigure(QLineEdit* cell, const QFont& normal)
{
    // Starting from the normal font on each call lets a cell get its full size back once its
    // figure is short enough again.
    QFont font = normal;
    const int room = cell->width() - CellTextInset;
    const QString text = cell->text();
    // A cell of no more than the inset's width, such as one not laid out yet, keeps the normal
    // font, as there is nothing to fit into.
    if (room > 0 && QFontMetrics(normal).horizontalAdvance(text) > room) {
        double size = normal.pointSizeF();
        // The normal size is already known to be too wide, so the first half point comes off
        // before anything is measured. From 9 points the sizes tried are 8.5, 8.0 and so on,
        // ending at 4.0 even if the figure is still too wide.
        do {
            size -= 0.5;
            font.setPointSizeF(size);
        } while (size > 4.0 && QFontMetrics(font).horizontalAdvance(text) > room);
    }
    if (cell->font() != font)
        cell->setFont(font);
}

} // namespace

// Connects the cells of each row to their handlers. It must run once, after the cells have their
// final font: the font found here is kept as the normal one, and a second run would connect the
// lambdas again.
void Quarvelsho::WireCells()
{
    for (const auto* cells : {&txtSuryo, &txtTanka, &txtKingaku}) {
        for (int row = 0; row < RowsPerPage; ++row) {
            QLineEdit* cell = (*cells)(row);
            const QFont normal = cell->font();
            // textChanged also fires for text set by the program, so recomputed and reformatted
            // figures are fitted as well as typed ones.
            connect(cell, &QLineEdit::textChanged, cell, [cell, normal] { FitFigure(cell, normal); });
        }
    }
    // A unit is taken whenever the user changes it, however (keys, a paste
    // with the mouse or the context menu, an input method); one too long is
    // refused first.
    for (int row = 0; row < RowsPerPage; ++row) {
        // The unit boxes must be editable, as a combo box that is not has no line edit to connect
        // to.
        QLineEdit* edit = CmbTani(row)->lineEdit();
        RefuseLongUnits(edit);
        // textEdited stays silent when the program sets the text. Code that writes a unit into the
        // box itself therefore has to store it in the line buffer too, as PresetUnit does.
        connect(edit, &QLineEdit::textEdited, this, [this, row] { TakeUnit(row); });
    }
    OnClick(txtSuryo, &Quarvelsho::txtSuryo_Click);
    OnClick(txtTanka, &Quarvelsho::txtTanka_Click);
    OnClick(txtKingaku, &Quarvelsho::txtKingaku_Click);
    OnGotFocus(txtSuryo, &Quarvelsho::txtSuryo_GotFocus);
    OnGotFocus(CmbTani, &Quarvelsho::CmbTani_GotFocus);
    OnGotFocus(txtTanka, &Quarvelsho::txtTanka_GotFocus);
    OnGotFocus(txtKingaku, &Quarvelsho::txtKingaku_GotFocus);
    OnKeyDown(txtSuryo, &Quarvelsho::NumberCell_KeyDown);
    OnKeyDown(txtTanka, &Quarvelsho::NumberCell_KeyDown);
    OnKeyDown(txtKingaku, &Quarvelsho::NumberCell_KeyDown);
    OnKeyDown(CmbTani, &Quarvelsho::CmbTani_KeyDown);
    OnKeyPress(txtSuryo, &Quarvelsho::txtSuryo_KeyPress);
    OnKeyPress(CmbTani, &Quarvelsho::CmbTani_KeyPress);
    OnKeyPress(txtTanka, &Quarvelsho::txtTanka_KeyPress);
    OnKeyPress(txtKingaku, &Quarvelsho::txtKingaku_KeyPress);
    OnKeyUp(txtSuryo, &Quarvelsho::txtSuryo_KeyUp);
    OnKeyUp(txtTanka, &Quarvelsho::txtTanka_KeyUp);
    OnKeyUp(txtKingaku, &Quarvelsho::txtKingaku_KeyUp);
    OnKeyUp(CmbTani, &Quarvelsho::CmbTani_KeyUp);
    OnClick(CmbTani, &Quarvelsho::CmbTani_Click);
    OnLostFocus(txtSuryo, &Quarvelsho::txtSuryo_LostFocus);
    OnLostFocus(CmbTani, &Quarvelsho::CmbTani_LostFocus);
    OnLostFocus(txtTanka, &Quarvelsho::txtTanka_LostFocus);
    OnLostFocus(txtKingaku, &Quarvelsho::txtKingaku_LostFocus);
    OnMouseUp(txtSuryo, &Quarvelsho::txtSuryo_MouseUp);
    OnMouseUp(txtTanka, &Quarvelsho::txtTanka_MouseUp);
    OnMouseUp(txtKingaku, &Quarvelsho::txtKingaku_MouseUp);
}

// ---- Shared steps ------------------------------------------------------------------

void Quarvelsho::NoteCellEdit(const QWidget* cell)
{
    const QString text = Text(cell);
    // A cell that was not the one being followed only supplies the text to compare with later;
    // nothing is counted yet.
    if (cell != editedCell_) {
        editedCell_ = cell;
        editedText_ = text;
        return;
    }
    // Released keys that leave the text alone, such as Tab or an arrow, are not counted. Going
    // from "12" to "123" adds one to the count, and the next key is compared with "123".
    if (text != editedText_) {
        editedText_ = text;
        ++Update_Count;
    }
}

// Tells whether the row could take this amount, by trying out the total and the tax on it. The tax
// result is thrown away: the call is made only for the overflow error it may raise. Errors other
// than overflow go on to the caller.
bool Quarvelsho::AmountFits(int row, double amount)
{
    if (!AmountInRange(amount))
        return false;
    const int line = LineOfRow(row);
    try {
        const Currency total = lineBuffer_.TotalWith(line, Currency::FromDouble(amount));
        ApplyTax(total, TaxClassShown(), TaxRateShown());
    } catch (const RuntimeError& e) {
        if (e.number() != rterr::Overflow)
            throw;
        return false;
    }
    return true;
}

// With recompute the amount is worked out from the quantity, price and unit now in the cells;
// without it the figure in the amount cell counts, so an amount typed by hand stands.
double Quarvelsho::ShownAmount(int row, bool recompute) const
{
    return recompute ? LineAmount(Text(txtSuryo(row)), Text(txtTanka(row)), Text(CmbTani(row)))
                     : CellValue(Text(txtKingaku(row)));
}

// The quantity and price must be in range on their own too, since both are also stored in the line
// buffer as numbers.
bool Quarvelsho::LineFits(int row, bool recompute)
{
    return AmountInRange(CellValue(Text(txtSuryo(row)))) && AmountInRange(CellValue(Text(txtTanka(row))))
        && AmountFits(row, ShownAmount(row, recompute));
}

// Brings the amount cell, the line buffer, the group's subtotal and the totals into step with the
// row. The check comes before the first write, so a result of false means that nothing here has
// been changed.
bool Quarvelsho::AmountFollows(int row, bool recompute)
{
    const int line = LineOfRow(row);
    // A line, a group or a total beyond the money type's range is not taken.
    if (!LineFits(row, recompute))
        return false;
    const double amount = ShownAmount(row, recompute);
    if (recompute)
        Text(txtKingaku(row), FormatAmount(amount));
    // The value is read back from the cell, so the buffer holds the amount as it is shown and not
    // the raw computed figure.
    lineBuffer_.SetCell(line, ColAmount, CellValue(Text(txtKingaku(row))));
    DoEvents();
    SumSubtotalGroup(lineBuffer_.Group(line));
    ShowTotals(TaxClassShown());
    return true;
}

// Applies an edit or takes it back. "before" is the cell's text ahead of the edit and must be
// fetched before NoteCellEdit runs. If the edit does not fit, the user is told, the old text
// returns and the row is worked out again from it.
void Quarvelsho::CellFollows(int row, QLineEdit* cell, const QString& before, bool recompute)
{
    if (AmountFollows(row, recompute))
        return;
    MsgBox(QStringLiteral("入力された数量、単価または金額では、金額・小計・合計が扱える範囲を超えます。") + QStringLiteral("\r\n\r\n")
               + QStringLiteral("数量、単価または金額を修正して下さい。"),
           vbCritical + vbOKOnly, QStringLiteral("過大金額エラー"));
    // The cell goes back to what it held before; the line, its group and
    // the totals stay as they were.
    Text(cell, before);
    // The restored text becomes the one to compare with; otherwise the next key released would
    // count the restoring as an edit by the user.
    editedCell_ = cell;
    editedText_ = before;
    if (!AmountFollows(row, recompute)) {
        // Not even that fits any more (the tax changed since): no amount.
        Text(txtKingaku(row), QString());
        // Passing false here keeps the amount blank; true would work it out again from the
        // quantity and price that have just failed.
        AmountFollows(row, false);
    }
    cell->end(false);
}

// Call this before NoteCellEdit, which overwrites the remembered text. For a cell that is not
// being followed no earlier text is known, so it gets its present text and putting that back
// changes nothing.
QString Quarvelsho::TextBeforeEdit(const QWidget* cell) const
{
    return cell == editedCell_ ? editedText_ : Text(cell);
}

// A filled cell needs an item code in its line. If the code cell reads as zero, the user is told
// and sent back to it; an empty cell passes.
void Quarvelsho::CheckLineHasCode(int row, bool cellFilled)
{
    if (TypedNumber(Text(txtTekCD(row))) != 0 || !cellFilled)
        return;
    MsgBox(CodeRequired, vbCritical + vbOKOnly, CodeRequiredTitle);
    SetFocus(txtTekCD(row));
}

// Proposes a unit for a coded line that has none: the unit of the nearest coded line above, or
// else the second entry of the list. A unit already there is never replaced.
void Quarvelsho::PresetUnit(int row)
{
    QComboBox* unit = CmbTani(row);
    if (!Trim(Text(unit)).isEmpty() || TypedNumber(Text(txtTekCD(row))) <= 0)
        return;
    const int line = LineOfRow(row);
    QString proposed;
    for (int above = line - 1; above >= 1; --above) {
        if (lineBuffer_.HasCode(above) && lineBuffer_.Code(above) != SubtotalItemCode) {
            proposed = Trim(lineBuffer_.Text(above, ColUnit));
            break;
        }
    }
    if (!proposed.isEmpty()) {
        // The list entry is chosen before the text is written, because choosing one sets the box's
        // text and would replace the proposed unit.
        if (ListCount(unit) >= 1)
            ListIndex(unit, 0);
        Text(unit, RightAlignUnit(proposed));
    } else if (ListCount(unit) >= 2) {
        ListIndex(unit, 1);
    }
    // The box shows the unit padded for alignment, while the buffer holds it without blanks;
    // comparisons elsewhere trim both sides to match.
    lineBuffer_.SetCell(line, ColUnit, Trim(Text(unit)));
    DoEvents();
}

// ---- Clicks and focus ------------------------------------------------------------------

void Quarvelsho::txtSuryo_Click(int Index)
{
    // Index counts the rows from 0 and PageRow from 1, so the top row gives 1.
    PageRow = Index + 1;
}

void Quarvelsho::txtTanka_Click(int Index)
{
    PageRow = Index + 1;
}

void Quarvelsho::txtKingaku_Click(int Index)
{
    PageRow = Index + 1;
}

void Quarvelsho::txtSuryo_GotFocus(int Index)
{
    PaintRowColors(Index);
    // The text on entry is remembered here, so that the first key released can already be compared
    // with it and a refused edit can be undone.
    editedCell_ = txtSuryo(Index);
    editedText_ = Text(txtSuryo(Index));
    if (WholeNumber(TypedNumber(Text(txtTekCD(Index))), Rounding::DropFraction) != SubtotalItemCode) {
        SelectAll(txtSuryo(Index));
        Caption(ui.lblMemo, QStringLiteral("数量を入力して下さい。"));
    }
}

void Quarvelsho::CmbTani_GotFocus(int Index)
{
    PageRow = Index + 1;
    PaintRowColors(Index);
    const long code = WholeNumber(TypedNumber(Text(txtTekCD(Index))), Rounding::DropFraction);
    if (code != SubtotalItemCode) {
        // A free entry line gets no proposed unit; its unit is left to the user.
        if (code != FreeEntryCode)
            PresetUnit(Index);
        SelectAll(CmbTani(Index));
        Caption(ui.lblMemo, QStringLiteral("単位を入力又は選択して下さい。"));
    }
    // This has to follow PresetUnit: a proposed unit then belongs to the starting text and is not
    // counted as an edit by the user.
    editedCell_ = CmbTani(Index);
    editedText_ = Text(CmbTani(Index));
}

void Quarvelsho::txtTanka_GotFocus(int Index)
{
    PaintRowColors(Index);
    DoEvents();
    editedCell_ = txtTanka(Index);
    editedText_ = Text(txtTanka(Index));
    if (WholeNumber(TypedNumber(Text(txtTekCD(Index))), Rounding::DropFraction) != SubtotalItemCode) {
        SelectAll(txtTanka(Index));
        Caption(ui.lblMemo, QStringLiteral("単価を入力して下さい。"));
    } else {
        Caption(ui.lblMemo, QStringLiteral("小計行の場合、単価は入力できません。"));
    }
}

void Quarvelsho::txtKingaku_GotFocus(int Index)
{
    // Kept apart from editedText_, which moves on with each edit, so that txtKingaku_MouseUp can
    // put back the amount found on entry.
    SavedAmountText = Text(txtKingaku(Index));
    PaintRowColors(Index);
    editedCell_ = txtKingaku(Index);
    editedText_ = SavedAmountText;
    SelectAll(txtKingaku(Index));
    Caption(ui.lblMemo, QStringLiteral("金額を変更できます。"));
}

// ---- Keys ------------------------------------------------------------------------------

void Quarvelsho::NumberCell_KeyDown(int Index, int& KeyCode, int Shift)
{
    // Only the up and down arrows move through the grid; other keys are left to the cell.
    if (KeyCode == vbKeyUp || KeyCode == vbKeyDown)
        GridKeyDown(Index, KeyCode, Shift);
}

void Quarvelsho::CmbTani_KeyDown(int Index, int& KeyCode, int Shift)
{
    (void)Shift;
    // Stores the unit as it stands before the arrow key has its effect; the unit it leads to is
    // taken when the key is released.
    if (KeyCode == vbKeyUp || KeyCode == vbKeyDown)
        CmbTani_Click(Index);
}

void Quarvelsho::txtSuryo_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        // Setting the key to 0 uses it up, so Enter only moves the focus. The path along a row is
        // quantity, unit, price, amount, then the code cell of the next row.
        KeyAscii = 0;
        SetFocus(CmbTani(Index));
        PageRow = Index + 1;
        return;
    }
    if (!NumberKeyAccepted(NumberCell::Quantity, KeyAscii, Text(txtSuryo(Index)), Text(txtTanka(Index)))) {
        KeyAscii = 0;
        Beep();
    }
}

void Quarvelsho::CmbTani_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        SetFocus(txtTanka(Index));
    }
}

void Quarvelsho::txtTanka_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        SetFocus(txtKingaku(Index));
        PageRow = Index + 1;
        return;
    }
    if (!NumberKeyAccepted(NumberCell::UnitPrice, KeyAscii, Text(txtSuryo(Index)), Text(txtTanka(Index)))) {
        KeyAscii = 0;
        Beep();
    }
}

void Quarvelsho::txtKingaku_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        // On the last row Enter turns to the next page. On the last row of the last page it is
        // used up and the focus stays.
        if (Index < RowsPerPage - 1) {
            SetFocus(txtTekCD(Index + 1));
            PageRow = Index + 1;
        } else if (page_ < Pages) {
            cmdAtoPage_Click();
        }
        return;
    }
    if (!NumberKeyAccepted(NumberCell::Amount, KeyAscii, Text(txtSuryo(Index)), Text(txtTanka(Index)))) {
        KeyAscii = 0;
        Beep();
    }
}

void Quarvelsho::txtSuryo_KeyUp(int Index, int& KeyCode, int Shift)
{
    (void)KeyCode;
    (void)Shift;
    // The order matters: the old text is fetched, then the edit is noted, which overwrites that
    // text, and only then is the amount brought up to date.
    const QString before = TextBeforeEdit(txtSuryo(Index));
    NoteCellEdit(txtSuryo(Index));
    CellFollows(Index, txtSuryo(Index), before, true);
}

void Quarvelsho::txtTanka_KeyUp(int Index, int& KeyCode, int Shift)
{
    (void)KeyCode;
    (void)Shift;
    const QString before = TextBeforeEdit(txtTanka(Index));
    NoteCellEdit(txtTanka(Index));
    CellFollows(Index, txtTanka(Index), before, true);
}

void Quarvelsho::txtKingaku_KeyUp(int Index, int& KeyCode, int Shift)
{
    (void)KeyCode;
    (void)Shift;
    const QString before = TextBeforeEdit(txtKingaku(Index));
    NoteCellEdit(txtKingaku(Index));
    // False lets the typed amount stand; true would replace it at once with the figure from
    // quantity and price.
    CellFollows(Index, txtKingaku(Index), before, false);
}

void Quarvelsho::CmbTani_KeyUp(int Index, int& KeyCode, int Shift)
{
    (void)KeyCode;
    (void)Shift;
    // A unit picked from the list with the keys does not raise textEdited, so it is taken here.
    // For a typed unit this is a second call, which finds the text unchanged and counts nothing.
    TakeUnit(Index);
    DoEvents();
    PaintRowColors(Index);
}

void Quarvelsho::TakeUnit(int Index)
{
    NoteCellEdit(CmbTani(Index));
    lineBuffer_.SetCell(LineOfRow(Index), ColUnit, Trim(Text(CmbTani(Index))));
}

void Quarvelsho::CmbTani_Click(int Index)
{
    const int line = LineOfRow(Index);
    const QString unit = Trim(Text(CmbTani(Index)));
    // The comparison is with the buffer, so it must come before the unit is stored. Choosing the
    // same unit again, or one that differs only in padding, is not counted.
    if (unit != Trim(lineBuffer_.Text(line, ColUnit)))
        ++Update_Count;
    lineBuffer_.SetCell(line, ColUnit, unit);
    PageRow = Index + 1;
    DoEvents();
}

// ---- Leaving a cell -------------------------------------------------------------------

void Quarvelsho::txtSuryo_LostFocus(int Index)
{
    const int line = LineOfRow(Index);
    // A text put in without a key (pasted with the mouse) is checked here.
    if (line > 0 && !LineFits(Index, true))
        CellFollows(Index, txtSuryo(Index), TextBeforeEdit(txtSuryo(Index)), true);
    if (line > 0) {
        lineBuffer_.SetCell(line, ColQuantity, CellValue(Text(txtSuryo(Index))));
        DoEvents();
        const QString quantity = Text(txtSuryo(Index));
        // An empty quantity stays empty instead of turning into a formatted zero.
        Text(txtSuryo(Index), quantity.isEmpty() ? QString() : FormatQuantity(CellValue(quantity)));
        Text(txtKingaku(Index), FormatAmount(CellValue(Text(txtKingaku(Index)))));
    }
    CheckLineHasCode(Index, !Text(txtSuryo(Index)).isEmpty());
}

void Quarvelsho::txtTanka_LostFocus(int Index)
{
    const int line = LineOfRow(Index);
    if (line > 0 && !LineFits(Index, true))
        CellFollows(Index, txtTanka(Index), TextBeforeEdit(txtTanka(Index)), true);
    if (line > 0) {
        const QString price = Text(txtTanka(Index));
        lineBuffer_.SetCell(line, ColPrice, CellValue(price));
        DoEvents();
        // The typed text decides the format: a price with a decimal point, such as 120.5, gets the
        // decimal format, and one without, such as 120, the format used for amounts.
        if (!price.isEmpty())
            Text(txtTanka(Index), price.contains(QLatin1Char('.')) ? FormatDecimalPrice(CellValue(price))
                                                                   : FormatAmount(CellValue(price)));
        Text(txtKingaku(Index), FormatAmount(CellValue(Text(txtKingaku(Index)))));
        const double amount = LineAmount(Text(txtSuryo(Index)), Text(txtTanka(Index)), Text(CmbTani(Index)));
        if (AmountTooSmall(amount) && Text(txtKingaku(Index)).isEmpty()) {
            // The tiny amount is shown with its decimals while the message is up, so the user can
            // see what is meant. Afterwards the normal format returns and the focus goes to the
            // quantity.
            Text(txtKingaku(Index), FormatDecimalPrice(amount));
            DoEvents();
            MsgBox(QStringLiteral("入力された、数量と単価では金額が０．５円より小さくなり、表示が空白になります。") + QStringLiteral("\r\n\r\n")
                       + QStringLiteral("数量または単価を修正して下さい。"),
                   vbCritical + vbOKOnly, QStringLiteral("過小金額エラー"));
            Text(txtKingaku(Index), FormatAmount(amount));
            SetFocus(txtSuryo(Index));
        }
    }
    // Coming last, this check sends the focus on to the code cell if the code is missing, even
    // when the quantity was to get it.
    CheckLineHasCode(Index, !Text(txtTanka(Index)).isEmpty());
}

void Quarvelsho::txtKingaku_LostFocus(int Index)
{
    const int line = LineOfRow(Index);
    // The amount is checked as typed, without recomputing, since it may differ on purpose from
    // quantity times price.
    if (line > 0 && !LineFits(Index, false))
        CellFollows(Index, txtKingaku(Index), TextBeforeEdit(txtKingaku(Index)), false);
    if (line > 0) {
        lineBuffer_.SetCell(line, ColAmount, CellValue(Text(txtKingaku(Index))));
        Text(txtKingaku(Index), FormatAmount(CellValue(Text(txtKingaku(Index)))));
    }
    CheckLineHasCode(Index, !Text(txtKingaku(Index)).isEmpty());
    DoEvents();
}

void Quarvelsho::CmbTani_LostFocus(int Index)
{
    QComboBox* unit = CmbTani(Index);
    const QString text = Text(unit);
    // A unit of up to three characters is padded to the right edge; one of four or more, or
    // nothing but blanks, is left as it is.
    if (!Trim(text).isEmpty() && text.size() < 4)
        Text(unit, RightAlignUnit(text));
    if (text.isEmpty() && TypedNumber(Text(txtTekCD(Index))) > 0) {
        // The two leading blanks are for display only; the buffer gets the bare text.
        Text(unit, QStringLiteral("  ") + NoUnit);
        lineBuffer_.SetCell(LineOfRow(Index), ColUnit, NoUnit);
        DoEvents();
    }
    CheckLineHasCode(Index, !Trim(Text(unit)).isEmpty());
}

// ---- Clicks into a subtotal line ------------------------------------------------------

void Quarvelsho::txtSuryo_MouseUp(int Index, int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    // A click into a subtotal line empties the quantity, which such a line does not use. The code
    // is compared without its fraction, as in the focus handlers.
    if (WholeNumber(TypedNumber(Text(txtTekCD(Index))), Rounding::DropFraction) == SubtotalItemCode)
        Text(txtSuryo(Index), QString());
}

void Quarvelsho::txtTanka_MouseUp(int Index, int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    if (WholeNumber(TypedNumber(Text(txtTekCD(Index))), Rounding::DropFraction) == SubtotalItemCode)
        Text(txtTanka(Index), QString());
}

void Quarvelsho::txtKingaku_MouseUp(int Index, int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    // Unlike quantity and price, the amount of a subtotal line is not emptied: the click puts back
    // the text saved when the cell got the focus.
    if (WholeNumber(TypedNumber(Text(txtTekCD(Index))), Rounding::DropFraction) == SubtotalItemCode)
        Text(txtKingaku(Index), SavedAmountText);
}
