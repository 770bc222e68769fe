// The entry screen's code cells: a line numbered, grouped and filled from
// the item cache as its code is entered, the item pick list for a blank
// code, free text (999) and subtotal lines (998), and the focus logic of a
// row.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/DisplayFormats.h"
#include "common/GridRows.h"
#include "common/LinePages.h"
#include "common/Module1.h"
#include "common/ReservedCodes.h"
#include "common/TypedNumber.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "entry/Quarvelsho.h"
#include "masters/inpTekiyo.h"
#include "platform/conv/Conversions.h"
#include "ui_Quarvelsho.h"

using namespace vb;
using namespace gridrows;
using namespace linepages;

namespace {

const QString CodeHint = QStringLiteral("摘要Noを必ず入力して下さい。F1キーで選択画面へ　　｢999｣は自由入力。｢998｣は小計を表示。");
const QString RemarkHint = QStringLiteral("備考の変更は、コード欄を空白に上書きしてからEnterキーを押して下さい。");

} // namespace

void Quarvelsho::WireItemCodes()
{
    OnKeyDown(txtTekCD, &Quarvelsho::txtTekCD_KeyDown);
    OnKeyPress(txtTekCD, &Quarvelsho::txtTekCD_KeyPress);
    OnLostFocus(txtTekCD, &Quarvelsho::txtTekCD_LostFocus);
    OnMouseUp(txtTekCD, &Quarvelsho::txtTekCD_MouseUp);
    OnClick(txtTekCD, &Quarvelsho::txtTekCD_Click);
    WireTexts();
    WireLineOperations();
}

QString Quarvelsho::KanaText() const
{
    return Text(ui.txtKana);
}

void Quarvelsho::EmptyTokuNo()
{
    Text(ui.txtTokuNo, QString());
}

void Quarvelsho::EmptyKenNO()
{
    Text(ui.txtKenNO, QString());
}

ItemCacheLists Quarvelsho::ItemCache() const
{
    return {caches_.TekiyoCodeList, caches_.TekiyoTextList, caches_.TekiyoUnitList, caches_.TekiyoPriceList,
            caches_.TekiyoListCount};
}

void Quarvelsho::FocusTextCell(int row, bool selectWhole)
{
    SetFocus(txtTekiyo(row));
    if (selectWhole)
        SelectAll(txtTekiyo(row));
    else
        SelStart(txtTekiyo(row), int(Text(txtTekiyo(row)).size()));
}

// ---- The code cells ------------------------------------------------------------------

void Quarvelsho::txtTekCD_GotFocus(int Index)
{
    QLineEdit* cell = txtTekCD(Index);
    FocusCodeText = Text(cell);
    RemarkRowActive = Index >= FirstRemarkRow;
    if (Index == 0) {
        Value(optREKI(UseWesternYear ? 1 : 0), true);
        EraSaveEnabled = true;
    }
    PaintRowColors(Index);
    Caption(ui.lblMemo, RemarkRowActive ? RemarkHint : QStringLiteral("コード欄を入力して下さい。"));
    if (ReturnCode == QLatin1String("RETURN")) {
        // Remark input has ended: the form waits for the print.
        for (int j = FirstRemarkRow + 1; j <= LastRemarkRow; ++j)
            BackColor(txtMsgNO(j), RowColor);
        if (ui.cmdPrint->isEnabled())
            SetFocus(ui.cmdPrint);
        return;
    }
    if (ReturnCode == QLatin1String("CANCEL"))
        return;
    if (Index <= FirstRemarkRow)
        CodeCellIndex = Index;
    Caption(ui.lblMemo, CodeHint);
    SavedCodeText = Text(cell);
    if (Index < RowsPerPage)
        PageRow = Index + 1;
    PaintRowColors(Index);
    SelectAll(cell);
    if (Index >= FirstRemarkRow) {
        // An empty remark number opens the remark pick list; one blank left
        // by a list closed without a choice does not.
        if (TypedNumber(Text(cell)) <= 0 && Text(cell) != QLatin1String(" ")) {
            int enter = vbKeyReturn;
            txtTekCD_KeyPress(Index, enter);
        }
        Caption(ui.lblMemo, RemarkHint);
        return;
    }
    if (GoToBikou)
        return;
    const double code = TypedNumber(Text(cell));
    if (long(code) == SubtotalItemCode) {
        // A subtotal line's code is not edited in place.
        Caption(ui.lblMemo, QStringLiteral("摘要No｢998｣の小計を取消しする場合は、削除を行った後に追加してください。"));
        SetFocus(txtKingaku(Index));
        return;
    }
    Caption(ui.lblMemo, CodeHint);
    // A cell without a code starts its Enter handling at once: an empty one
    // opens the item pick list; one blank left by a cancelled list does not.
    if (code <= 0 && Text(cell) != QLatin1String(" ")) {
        int enter = vbKeyReturn;
        txtTekCD_KeyPress(Index, enter);
    }
}

void Quarvelsho::txtTekCD_KeyDown(int Index, int& KeyCode, int Shift)
{
    if (KeyCode == vbKeyUp || KeyCode == vbKeyDown) {
        GridKeyDown(Index, KeyCode, Shift);
        return;
    }
    if (KeyCode != vbKeyF1)
        return;
    // F1: the pick list, the code held so far coming back when nothing is chosen.
    FocusCodeText = Text(txtTekCD(Index));
    Text(txtTekCD(Index), QString());
    int enter = vbKeyReturn;
    txtTekCD_KeyPress(Index, enter);
    DoEvents();
    FocusCodeText.clear();
}

void Quarvelsho::txtTekCD_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn)
        ++Update_Count;
    if (Index >= FirstRemarkRow) {
        EnterRemarkCode(Index, KeyAscii);
        if (ReturnCode == QLatin1String("RETURN") && ui.cmdPrint->isEnabled())
            SetFocus(ui.cmdPrint);
        return;
    }
    ReturnCode = QString::number(Index);
    CodeCellIndex = Index;
    if (KeyAscii != vbKeyReturn)
        return;
    ui.txtQvarNo->setEnabled(false);
    KeyAscii = 0;
    const CodeEntry entry = EnterItemCode(Index);
    const int line = LineOfRow(Index);
    if (line + 1 <= MaxLines)
        SumSubtotalGroup(lineBuffer_.Group(line) + 1);
    if (TypedNumber(Text(txtTekCD(Index))) == 0) {
        Text(txtShokei(Index), QString());
        lineBuffer_.SetCell(line, ColGroup, QString());
        DoEvents();
        return;
    }
    if (entry == CodeEntry::Refused)
        return;
    if (entry == CodeEntry::Picked) {
        TakePickedText(txtTekiyo(Index));
        return;
    }
    FocusTextCell(Index, true);
    DoEvents();
    SetFocus(txtTekiyo(Index));
    // A subtotal line's text sends the focus back to its code cell, and on
    // to the amount only while the remarks are not asked for: once 備考へ
    // has been used, Enter on the code of a subtotal line would leave the
    // focus where it was, every time. The amount cell takes it, as without
    // 備考へ, so that Enter goes on to the next line.
    if (TypedNumber(Text(txtTekCD(Index))) == SubtotalItemCode && GoToBikou) {
        DoEvents();
        SetFocus(txtKingaku(Index));
    }
}

Quarvelsho::CodeEntry Quarvelsho::EnterItemCode(int row)
{
    const int line = LineOf(page_, row);
    Text(txtMsgNO(row), QString::number(line));
    lineBuffer_.SetCell(line, ColNumber, double(line));
    DoEvents();
    PageRow = row + 1;
    QLineEdit* codeCell = txtTekCD(row);
    if (CodeUnchanged(FocusCodeText, Text(codeCell))) {
        // The line keeps its text, unit and price.
        FocusTextCell(row, true);
        return CodeEntry::Taken;
    }
    AssignSubtotalGroup(row);
    const ItemCodeText typed = ReadItemCode(Text(codeCell));
    if (typed.kind == ItemCodeText::Blank)
        return PickItem(row, line);
    if (typed.kind == ItemCodeText::Invalid) {
        MsgBox(QStringLiteral("摘要ｺｰﾄﾞの入力値が不正です"), vbCritical + vbOKOnly, QStringLiteral("摘要ｺｰﾄﾞエラー"));
        SetFocus(codeCell);
        return CodeEntry::Refused;
    }
    try {
        const ItemCacheLists cache = ItemCache();
        const int index = FindCachedItem(cache, typed.value);
        if (index < 0 && typed.value != FreeEntryCode) {
            MsgBox(QStringLiteral("入力した摘要ｺｰﾄﾞは登録されていません"), vbCritical + vbOKOnly,
                   QStringLiteral("摘要ｺｰﾄﾞ未登録"));
            // The line keeps what it held, and the cells show it again.
            const LineCells kept = lineBuffer_.Shown(line);
            Text(txtTekiyo(row), kept.text);
            Text(codeCell, kept.code);
            SetFocus(codeCell);
            return CodeEntry::Refused;
        }
        if (index < 0) {
            // A free-text line: the text is typed next.
            lineBuffer_.UseLine(line);
            SetFocus(txtTekiyo(row));
            EnterFreeText(lineBuffer_, line, Text(txtTekiyo(row)));
            DoEvents();
            return CodeEntry::Taken;
        }
        lineBuffer_.UseLine(line);
        if (typed.value == SubtotalItemCode && CheckSubtotalPlace(row, lineBuffer_.Group(line))) {
            SetFocus(codeCell);
            return CodeEntry::Refused;
        }
        const ItemCells cells = EnterItem(lineBuffer_, line, CachedItemAt(cache, index));
        Text(codeCell, cells.code);
        Text(txtTekiyo(row), cells.text);
        Text(CmbTani(row), cells.unit);
        DoEvents();
        Text(txtTanka(row), cells.price);
        DoEvents();
        if (typed.value == SubtotalItemCode) {
            EnterSubtotalLine(row);
        } else if (typed.value == 0) {
            SetFocus(codeCell);
            return CodeEntry::Refused;
        } else {
            FocusTextCell(row, false);
        }
    } catch (const RuntimeError&) {
        // A failed look-up ends the entry quietly.
    }
    return CodeEntry::Taken;
}

Quarvelsho::CodeEntry Quarvelsho::PickItem(int row, int line)
{
    QLineEdit* codeCell = txtTekCD(row);
    Forms::Get<inpTekiyo>()->Pick(this);
    if (SelTekiyoCode == 0) {
        // Nothing chosen: the earlier code comes back, or one blank keeps
        // the list from opening again when the cell gets the focus.
        if (!Trim(FocusCodeText).isEmpty()) {
            Text(codeCell, Trim(FocusCodeText));
            FocusCodeText.clear();
        } else {
            Text(codeCell, QStringLiteral(" "));
        }
        if (GoToBikou) {
            int remark = FirstRemarkRow;
            for (int j = FirstRemarkRow; j <= LastRemarkRow; ++j) {
                if (Trim(Text(txtTekCD(j))).isEmpty()) {
                    remark = j;
                    break;
                }
            }
            SetFocus(txtTekCD(remark));
        } else {
            SetFocus(codeCell);
        }
        return CodeEntry::Taken;
    }

    const long code = SelTekiyoCode;
    Text(codeCell, FormatCode(Variant(code)));
    Text(txtTekiyo(row), SelTekiyoText);
    DoEvents();
    if (code != FreeEntryCode) {
        // An item registered from the list is known at once.
        try {
            caches_.GetTekiyo(DbPath);
        } catch (const RuntimeError& e) {
            MsgBox(FailureMessage(QStringLiteral("マスタデータを読み込めませんでした。"), e), vbCritical,
                   DbErrorTitle);
        }
    } else {
        FocusTextCell(row, true);
        DoEvents();
    }
    DoEvents();
    const ItemCacheLists cache = ItemCache();
    const int index = FindCachedItem(cache, code);
    if (index > 0) {
        const CachedItem item = CachedItemAt(cache, index);
        Text(CmbTani(row), item.unit);
        Text(txtTanka(row), PriceCellText(Variant(item.price)));
    }
    if (code > 0)
        lineBuffer_.UseLine(line);
    if (code == SubtotalItemCode && CheckSubtotalPlace(row, lineBuffer_.Group(line))) {
        SetFocus(codeCell);
        return CodeEntry::Refused;
    }
    lineBuffer_.SetCell(line, ColCode, double(code));
    lineBuffer_.SetCell(line, ColText, Text(txtTekiyo(row)));
    lineBuffer_.SetCell(line, ColUnit, Trim(Text(CmbTani(row))));
    lineBuffer_.SetCell(line, ColPrice, CellValue(Text(txtTanka(row))));
    DoEvents();
    if (code == FreeEntryCode) {
        FocusTextCell(row, true);
    } else if (code == SubtotalItemCode) {
        EnterSubtotalLine(row);
    } else {
        return CodeEntry::Picked;
    }
    return CodeEntry::Taken;
}

void Quarvelsho::txtTekCD_LostFocus(int Index)
{
    (void)Index;
    if (ReturnCode == QLatin1String("RETURN") && ui.cmdPrint->isEnabled())
        SetFocus(ui.cmdPrint);
}

void Quarvelsho::txtTekCD_MouseUp(int Index, int Button, int Shift, float X, float Y)
{
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    if (WholeNumber(TypedNumber(SavedCodeText), Rounding::DropFraction) == SubtotalItemCode)
        Text(txtTekCD(Index), QStringLiteral("998"));
}

void Quarvelsho::txtTekCD_Click(int Index)
{
    PageRow = Index + 1;
}
