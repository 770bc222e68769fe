// The entry screen's text cells and remark rows: item texts and remark texts
// within their widths, the five remarks by number, as free remarks (999) or
// from the remark pick list, the moves between remark rows, 備考入力終了 and
// the print offer once the fifth remark is picked.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/DisplayFormats.h"
#include "common/DocumentTexts.h"
#include "common/GridRows.h"
#include "common/LinePages.h"
#include "common/Module1.h"
#include "common/TextWidth.h"
#include "common/TypedNumber.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "entry/Quarvelsho.h"
#include "masters/inpBikou.h"
#include "platform/conv/Conversions.h"
#include "ui_Quarvelsho.h"

using namespace vb;
using namespace gridrows;
using namespace linepages;

namespace {

// The widths of a text in display bytes: an item text, a remark text on
// Enter and on leaving its cell.
constexpr int ItemTextWidth = 40;
constexpr int RemarkEnterWidth = 86;
constexpr int RemarkLeaveWidth = 88;

const QString TextHint = QStringLiteral("摘要を入力して下さい。");
const QString RemarkHint = QStringLiteral("備考の変更は、コード欄を空白に上書きしてからEnterキーを押して下さい。");
const QString RemarkTitle = QStringLiteral("備考画面");

// A number in full-width digits, as the width messages write it.
QString WideDigits(int number)
{
    QString digits = QString::number(number);
    for (QChar& c : digits)
        c = QChar(c.unicode() - u'0' + u'０');
    return digits;
}

// Enter refuses a text wider than `width` bytes: the same message for item
// and remark texts.
QString TooWideOnEnter(int width)
{
    const QString n = WideDigits(width / 2);
    return QStringLiteral("摘要が長過ぎます。") + CrLf + CrLf + QStringLiteral("全角のみはでは") + n
           + QStringLiteral("文字以内、") + CrLf + CrLf + QStringLiteral("全角/半角混合では、全角相当の") + n
           + QStringLiteral("文字以内にして下さい。") + CrLf + CrLf
           + QStringLiteral("(１半角文字を全角文字の０.５文字と換算して、全角相当の文字数を求めます)") + CrLf + CrLf;
}

// Leaving a cell refuses a text wider than `width` bytes.
QString TooWideOnLeaving(const QString& what, int width)
{
    return what + QStringLiteral("が長過ぎます。") + CrLf + CrLf + QStringLiteral("全角で") + WideDigits(width / 2)
           + QStringLiteral("文字以内にして下さい。");
}

bool Focusable(const QWidget* control)
{
    return control->isEnabled() && control->isVisible();
}

} // namespace

void Quarvelsho::WireTexts()
{
    OnClick(txtTekiyo, &Quarvelsho::txtTekiyo_Click);
    OnGotFocus(txtTekiyo, &Quarvelsho::txtTekiyo_GotFocus);
    OnKeyDown(txtTekiyo, &Quarvelsho::txtTekiyo_KeyDown);
    OnKeyPress(txtTekiyo, &Quarvelsho::txtTekiyo_KeyPress);
    OnKeyUp(txtTekiyo, &Quarvelsho::txtTekiyo_KeyUp);
    OnChange(txtTekiyo, &Quarvelsho::txtTekiyo_Change);
    OnMouseUp(txtTekiyo, &Quarvelsho::txtTekiyo_MouseUp);
    OnLostFocus(txtTekiyo, &Quarvelsho::txtTekiyo_LostFocus);
    OnClick(ui.CmdReturn, &Quarvelsho::CmdReturn_Click);
    for (int j = 0; j <= LastRemarkRow; ++j) {
        IMEMode(txtTekiyo(j), vbIMEHiragana);
        if (j < RowsPerPage)
            MaxLength(txtTekiyo(j), ItemTextWidth);
    }
    // 備考入力終了 shows once the remark input reaches its end.
    Visible(ui.CmdReturn, false);
}

int Quarvelsho::RemarkSlotOf(int row) const
{
    const int remark = int(TypedNumber(Text(txtMsgNO(row))));
    return remark >= 1 && remark <= LastRemarkRow - FirstRemarkRow + 1 ? remark - 1 : row - FirstRemarkRow;
}

void Quarvelsho::StoreRowText(int Index)
{
    const QString text = Text(txtTekiyo(Index));
    if (Index < RowsPerPage) {
        const int line = LineOf(page_, Index);
        if (lineBuffer_.Text(line, ColText) == text)
            return;
        lineBuffer_.SetCell(line, ColText, text);
    } else {
        QString& remark = BikouText[size_t(RemarkSlotOf(Index))];
        if (remark == text)
            return;
        remark = text;
    }
    ++Update_Count;
}

// ---- The text cells -----------------------------------------------------------------

void Quarvelsho::txtTekCD_GotFocusEvent(int Index)
{
    if (ActiveControl() == txtTekCD(Index))
        txtTekCD_GotFocus(Index);
}

void Quarvelsho::txtTekiyo_Click(int Index)
{
    PageRow = Index + 1;
}

void Quarvelsho::txtTekiyo_GotFocus(int Index)
{
    QLineEdit* cell = txtTekiyo(Index);
    // The focus went on before this event ran: the cell it reached has its own.
    if (ActiveControl() != cell)
        return;
    txtTekCD_GotFocus(Index);
    DoEvents();
    if (ActiveControl() != cell) {
        // The row's focus logic sent the focus on (a pick list, 印刷): this
        // cell was only passed through, and leaving it checks nothing.
        passedTextCell_ = Index;
        return;
    }
    PaintRowColors(Index);
    if (WholeNumber(TypedNumber(Text(txtTekCD(Index))), Rounding::DropFraction) == SubtotalItemCode) {
        // A subtotal line's text is not edited.
        passedTextCell_ = Index;
        SetFocus(txtTekCD(Index));
        return;
    }
    SelectAll(cell);
    Caption(ui.lblMemo, Index >= FirstRemarkRow ? RemarkHint : TextHint);
}

void Quarvelsho::txtTekiyo_KeyDown(int Index, int& KeyCode, int Shift)
{
    GridKeyDown(Index, KeyCode, Shift);
}

void Quarvelsho::txtTekiyo_KeyUp(int Index, int& KeyCode, int Shift)
{
    (void)KeyCode;
    (void)Shift;
    StoreRowText(Index);
    DoEvents();
}

void Quarvelsho::txtTekiyo_Change(int Index)
{
    // Composed text raises no key release: every change of the text reaches
    // the line or the remark.
    StoreRowText(Index);
}

void Quarvelsho::txtTekiyo_MouseUp(int Index, int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    if (WholeNumber(TypedNumber(Text(txtTekCD(Index))), Rounding::DropFraction) == SubtotalItemCode)
        Text(txtTekiyo(Index), QStringLiteral("小計"));
    else
        StoreRowText(Index);
}

void Quarvelsho::txtTekiyo_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    ++Update_Count;
    KeyAscii = 0;
    QLineEdit* cell = txtTekiyo(Index);
    const int width = Index < RowsPerPage ? ItemTextWidth : RemarkEnterWidth;
    if (TextByteWidth(Text(cell)) > width) {
        MsgBox(TooWideOnEnter(width), vbCritical + vbOKOnly, QStringLiteral("摘要エラー"));
        SetFocus(cell);
        txtTekiyo_GotFocus(Index);
        return;
    }
    PageRow = Index + 1;
    if (Index < RowsPerPage) {
        SetFocus(txtSuryo(Index));
    } else if (Index == LastRemarkRow) {
        Visible(ui.CmdReturn, true);
        SetFocus(ui.CmdReturn);
    } else if (Focusable(txtTekCD(Index + 1))) {
        SetFocus(txtTekCD(Index + 1));
    }
}

void Quarvelsho::txtTekiyo_LostFocus(int Index)
{
    if (passedTextCell_ == Index) {
        passedTextCell_ = -1;
        return;
    }
    QLineEdit* cell = txtTekiyo(Index);
    const QString text = Text(cell);
    const auto refuse = [&](const QString& what, int width) {
        MsgBox(TooWideOnLeaving(what, width), vbCritical + vbOKOnly, QStringLiteral("長さエラー"));
        if (Focusable(cell)) {
            SetFocus(cell);
            SelectAll(cell);
        }
    };
    if (Index >= FirstRemarkRow) {
        if (TextByteWidth(text) > RemarkLeaveWidth)
            refuse(QStringLiteral("備考"), RemarkLeaveWidth);
        return;
    }
    if (TypedNumber(Text(txtTekCD(Index))) == 0 && !text.isEmpty()) {
        MsgBox(CodeRequired, vbCritical + vbOKOnly, CodeRequiredTitle);
        if (Focusable(txtTekCD(Index)))
            SetFocus(txtTekCD(Index));
        return;
    }
    if (TextByteWidth(text) > ItemTextWidth)
        refuse(QStringLiteral("摘要"), ItemTextWidth);
}

// ---- The remark rows -----------------------------------------------------------------

void Quarvelsho::EnterRemarkCode(int row, int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    const int slot = RemarkSlotOf(row);
    QLineEdit* codeCell = txtTekCD(row);
    QLineEdit* textCell = txtTekiyo(row);
    const double typed = TypedNumber(Text(codeCell));
    if (TypedNumber(FocusCodeText) != 0 && TypedNumber(FocusCodeText) == typed) {
        // The number has not changed since the cell got the focus: the
        // remark keeps its text.
        SetFocus(textCell);
        SelectAll(textCell);
        return;
    }
    Text(textCell, QString());
    const QString code = Text(codeCell);
    if (Trim(code).isEmpty()) {
        PickRemark(row, slot);
        return;
    }
    if (!IsNumeric(code)) {
        MsgBox(QStringLiteral("備考NOの入力値が不正です"), vbCritical + vbOKOnly, RemarkTitle);
        SetFocus(codeCell);
        return;
    }
    try {
        int found = -1;
        for (long i = 0; i <= caches_.BikouListCount; ++i) {
            if (double(caches_.BikouCodeList.at(size_t(i))) == typed) {
                found = int(i);
                break;
            }
        }
        if (found < 0 && typed == FreeEntryCode) {
            // A free remark: its text is typed next.
            BikouNo[size_t(slot)] = FreeEntryCode;
            BikouText[size_t(slot)] = Text(textCell);
            SetFocus(textCell);
            return;
        }
        if (found < 0) {
            MsgBox(QStringLiteral("入力した備考は登録されていません"), vbCritical + vbOKOnly, RemarkTitle);
            Text(textCell, QString());
            Text(codeCell, QString());
            SetFocus(codeCell);
            return;
        }
        Text(codeCell, FormatCode(Variant(typed)));
        Text(textCell, caches_.BikouTextList.at(size_t(found)));
        BikouNo[size_t(slot)] = WholeNumber(TypedNumber(Text(codeCell)), Rounding::DropFraction);
        BikouText[size_t(slot)] = Text(textCell);
        // A registered number goes on to its text; 0 leaves the row empty.
        if (caches_.BikouCodeList.at(size_t(found)) >= 0 && Text(codeCell) >= QLatin1String("000"))
            SetFocus(textCell);
        else
            SetFocus(codeCell);
    } catch (const RuntimeError&) {
        // A failed look-up ends the entry quietly.
    }
}

void Quarvelsho::PickRemark(int row, int slot)
{
    QLineEdit* codeCell = txtTekCD(row);
    QLineEdit* textCell = txtTekiyo(row);
    BikouRowIndex = row;
    Forms::Get<inpBikou>()->Pick(this);
    if (ReturnCode == QLatin1String("CANCEL")) {
        DoEvents();
        if (Focusable(txtTekCD(int(BikouRowIndex))))
            SetFocus(txtTekCD(int(BikouRowIndex)));
        return;
    }
    Visible(ui.CmdReturn, true);
    if (BikouNo[size_t(slot)] == 0) {
        // Nothing chosen: one blank keeps the list from opening again when
        // the cell gets the focus.
        Text(codeCell, QStringLiteral(" "));
        if (ui.cmdPrint->isEnabled() && ReturnCode == QLatin1String("RETURN")) {
            SetFocus(ui.cmdPrint);
        } else {
            DoEvents();
            SetFocus(codeCell);
            DoEvents();
        }
        return;
    }
    Text(codeCell, FormatCode(Variant(BikouNo[size_t(slot)])));
    Text(textCell, BikouText[size_t(slot)]);
    DoEvents();
    if (row == LastRemarkRow) {
        if (MsgBox(QStringLiteral("備考欄のすべての行に入力がなされました。") + CrLf + CrLf
                       + QStringLiteral("印刷を行いますか？"),
                   vbYesNo, QStringLiteral("備考５行入力すみ"))
            == vbYes) {
            ReturnCode = QStringLiteral("RETURN");
            for (int j = FirstRemarkRow + 1; j <= LastRemarkRow; ++j)
                BackColor(txtMsgNO(j), RowColor);
            // The print itself (cmdPrint_Click) joins here once 印刷 is built.
            if (ui.cmdPrint->isEnabled())
                SetFocus(ui.cmdPrint);
            return;
        }
        DoEvents();
    }
    // A remark registered through the list's 新規登録 is known to the next
    // typed number.
    try {
        caches_.GetBikou(DbPath);
    } catch (const RuntimeError& e) {
        MsgBox(FailureMessage(QStringLiteral("マスタデータを読み込めませんでした。"), e), vbCritical,
               DbErrorTitle);
    }
    DoEvents();
    TakePickedText(textCell);
}

void Quarvelsho::TakePickedText(QLineEdit* cell)
{
    SetFocus(cell);
    // The cell's own focus handling, which selects the text the user
    // reaches, runs first; the caret then goes after the picked text.
    DoEvents();
    if (ActiveControl() == cell)
        SelStart(cell, int(Text(cell).size()));
}

void Quarvelsho::NextRemarkRow(int row)
{
    const int slot = RemarkSlotOf(row);
    if (slot >= LastRemarkRow - FirstRemarkRow || row >= LastRemarkRow)
        return;
    BikouNo[size_t(slot)] = WholeNumber(TypedNumber(Text(txtTekCD(row))), Rounding::DropFraction);
    BikouText[size_t(slot)] = Text(txtTekiyo(row));
    SetFocus(txtTekCD(row + 1));
}

void Quarvelsho::PrevRemarkRow(int row)
{
    const int slot = RemarkSlotOf(row);
    if (slot <= 0 || row <= FirstRemarkRow)
        return;
    BikouNo[size_t(slot)] = WholeNumber(TypedNumber(Text(txtTekCD(row))), Rounding::DropFraction);
    BikouText[size_t(slot)] = Text(txtTekiyo(row));
    SetFocus(txtTekCD(row - 1));
}

void Quarvelsho::CmdReturn_Click()
{
    // The first empty code cell of the page's lines, then of the first remark row.
    for (int i = 0; i <= FirstRemarkRow; ++i) {
        if (Trim(Text(txtTekCD(i))).isEmpty()) {
            if (Focusable(txtTekCD(i)))
                SetFocus(txtTekCD(i));
            return;
        }
    }
}
