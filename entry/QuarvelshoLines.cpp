// The entry screen's line grid: the line buffer shown a page at a time in
// the 20 line rows, the current-row mark, the row and page moves, and
// locking the grid after a save.
#include "entry/Quarvelsho.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/DisplayFormats.h"
#include "common/DocumentGrid.h"
#include "common/DocumentTexts.h"
#include "common/LinePages.h"
#include "common/Module1.h"
#include "common/GridRows.h"
#include "platform/conv/Conversions.h"
#include "ui_Quarvelsho.h"

using namespace vb;
using namespace gridrows;
using namespace linepages;

// Shows the line buffer in the grid one page at a time and moves the focus, the current-row mark
// and the page number over it. The row buttons and the arrow keys share the same handlers, which
// ask the linepages functions for a step and then either focus a code cell or turn the page.
// Turning a page changes page_, refills the rows from the buffer and rewrites the row numbers,
// which the line operations later read back. PageRow counts rows from 1, while currentRow_ and the
// cell indexes count from 0, with -1 for no current row.
void Quarvelsho::WireLines()
{
    OnClick(ui.cmdAtoGyo, &Quarvelsho::cmdAtoGyo_Click);
    OnClick(ui.cmdMaeGyo, &Quarvelsho::cmdMaeGyo_Click);
    OnClick(ui.cmdAtoPage, &Quarvelsho::cmdAtoPage_Click);
    OnClick(ui.cmdMaePage, &Quarvelsho::cmdMaePage_Click);
    OnGotFocus(ui.cmdAtoGyo, &Quarvelsho::cmdAtoGyo_GotFocus);
    OnGotFocus(ui.cmdMaeGyo, &Quarvelsho::cmdMaeGyo_GotFocus);
    OnGotFocus(ui.cmdAtoPage, &Quarvelsho::cmdAtoPage_GotFocus);
    OnGotFocus(ui.cmdMaePage, &Quarvelsho::cmdMaePage_GotFocus);
    WireItemCodes();
    WireCells();
}

// ---- The buffer and the page shown ------------------------------------------------

void Quarvelsho::ClearLineBuffer()
{
    // The buffer is emptied before the cells: a Change event from an emptied text cell ends in
    // StoreRowText, which counts an update only when cell and buffer differ.
    lineBuffer_.Clear();
    totals_ = TaxedTotal();
    DoEvents();
    for (int j = 0; j < RowsPerPage; ++j) {
        ClearLineRow(LineGrid(), j);
        Text(CmbTani(j), QString());
    }
    // A mark on a remark row stays, since only the line rows were emptied.
    if (currentRow_ < FirstRemarkRow)
        currentRow_ = -1;
    DoEvents();
}

void Quarvelsho::ShowLinePage()
{
    for (int j = 0; j < RowsPerPage; ++j) {
        const LineCells cells = lineBuffer_.Shown(LineOf(page_, j));
        ShowLineRow(LineGrid(), j, cells);
        Text(CmbTani(j), RightAlignUnit(cells.unit));
    }
}

// Sets the number and caption only; the rows keep their contents until ShowLinePage runs.
void Quarvelsho::ShowPage(int page)
{
    // A cleared screen shows its page right-aligned in three characters.
    page_ = page;
    Caption(ui.lblPage, QStringLiteral("%1").arg(page, 3));
}

void Quarvelsho::TurnToPage(int page)
{
    // page_ must change before the rows are refilled: StoreRowText files a changed text under
    // page_, so the new page's texts would otherwise land in the old page's lines.
    page_ = page;
    Caption(ui.lblPage, QString::number(page));
    ShowLinePage();
    WriteRowNumbers();
    PageRow = 1;
}

DocumentGrid Quarvelsho::LineGrid() const
{
    return {txtMsgNO, txtTekCD, txtTekiyo, txtSuryo, txtTanka, txtKingaku, txtShokei};
}

void Quarvelsho::WriteRowNumbers()
{
    NumberLineRows(LineGrid(), page_);
    NumberRemarkRows(LineGrid());
}

// Reads the line number back from the row's number cell, so it is right only after WriteRowNumbers
// has run for the page shown. RunLineOperation gives up on a result of 0 or less.
int Quarvelsho::LineOfRow(int row) const
{
    return int(CellValue(Text(txtMsgNO(row))));
}

// ---- The current row, locking ----------------------------------------------------

void Quarvelsho::PaintRowColors(int row)
{
    // Set before DrawRowMark, which takes the row to colour from this field.
    currentRow_ = row;
    for (int i = 0; i <= LastRemarkRow; ++i) {
        if (i == row)
            continue;
        // A lone blank in a code cell lives only while its row is current.
        if (Text(txtTekCD(i)) == QLatin1String(" "))
            Text(txtTekCD(i), QString());
    }
    DrawRowMark();
    DoEvents();
}

void Quarvelsho::DrawRowMark()
{
    // Only the cells whose colour changes get a new palette: a palette set
    // again costs as much as a changed one.
    for (int i = 0; i <= LastRemarkRow; ++i) {
        const long color = i == currentRow_ ? CurrentRowColor : RowColor;
        if (BackColor(txtMsgNO(i)) != color)
            BackColor(txtMsgNO(i), color);
    }
}

// The page buttons are left out on purpose, so a locked grid can still be paged through. Remark
// rows have their number, code and text cells switched; the other cells are reached for line rows
// only.
void Quarvelsho::SetLinesEnabled(bool enabled)
{
    for (int j = 0; j <= LastRemarkRow; ++j) {
        for (QLineEdit* cell : {txtMsgNO(j), txtTekCD(j), txtTekiyo(j)})
            cell->setEnabled(enabled);
        if (j < RowsPerPage) {
            for (QLineEdit* cell : {txtSuryo(j), txtTanka(j), txtKingaku(j), txtShokei(j)})
                cell->setEnabled(enabled);
            CmbTani(j)->setEnabled(enabled);
        }
    }
    for (QPushButton* button : {ui.cmdMaeGyo, ui.cmdAtoGyo, ui.cmdAdd, ui.cmdDelete, ui.cmdMaeClear, ui.cmdAtoClear})
        button->setEnabled(enabled);
}

void Quarvelsho::UnlockLines()
{
    linesLocked_ = false;
    SetLinesEnabled(true);
    DoEvents();
}

void Quarvelsho::LockLines()
{
    linesLocked_ = true;
    SetLinesEnabled(false);
    // No row index equals -1, so the redraw below takes the mark off every row.
    currentRow_ = -1;
    DrawRowMark();
    DoEvents();
}

void Quarvelsho::ResetLines()
{
    UnlockLines();
    LoadByNumber();
    ui.cmdSet->setEnabled(true);
    ui.cmdPrint->setEnabled(false);
    WriteRowNumbers();
    PageRow = 1;
}

// ---- Row and page moves ------------------------------------------------------------

void Quarvelsho::ShowRemarkRowsWarning()
{
    MsgBox(QStringLiteral("現在は、備考欄の処理中です。") + CrLf + CrLf
               + QStringLiteral("明細行に移動するには、その行の『摘要欄』をクリックして") + CrLf + CrLf
               + QStringLiteral("『行』欄が水色になるのを確認した後で、『コード』欄を") + CrLf + CrLf
               + QStringLiteral("クリックして下さい。") + CrLf + CrLf,
           vbExclamation + vbOKOnly, QStringLiteral("備考処理中"));
}

void Quarvelsho::FocusFirstCodeCell()
{
    if (txtTekCD(0)->isEnabled())
        SetFocus(txtTekCD(0));
}

void Quarvelsho::cmdAtoGyo_Click()
{
    if (RemarkRowActive) {
        ShowRemarkRowsWarning();
        return;
    }
    // PageRow is 1-based and focusRow 0-based, hence the + 1 below: focusRow 3 gives PageRow 4. On
    // a page turn cmdAtoPage_Click has already focused the first row, so nothing more is done.
    const Step step = NextRow(page_, int(PageRow));
    if (step.pageTurned) {
        cmdAtoPage_Click();
        return;
    }
    // The code cell's focus handling runs from the focus move itself.
    if (int(PageRow) < RowsPerPage)
        PageRow = step.focusRow + 1;
    SetFocus(txtTekCD(step.focusRow));
}

void Quarvelsho::cmdMaeGyo_Click()
{
    if (RemarkRowActive) {
        ShowRemarkRowsWarning();
        return;
    }
    const Step step = PreviousRow(page_, int(PageRow));
    // Unlike the move forward, this goes on after a page turn: the turn focuses the first row, and
    // the last SetFocus then moves to the row the step names.
    if (step.pageTurned)
        cmdMaePage_Click();
    else if (int(PageRow) >= 2)
        PageRow = step.focusRow + 1;
    SetFocus(txtTekCD(step.focusRow));
}

void Quarvelsho::cmdAtoPage_Click()
{
    // The focus moves to the first code cell before the page turns; a locked
    // grid keeps the focus where it is and still turns its pages.
    FocusFirstCodeCell();
    const Step step = NextPage(page_);
    if (step.pageTurned)
        TurnToPage(step.page);
}

void Quarvelsho::cmdMaePage_Click()
{
    FocusFirstCodeCell();
    const Step step = PreviousPage(page_);
    if (step.pageTurned)
        TurnToPage(step.page);
}

// Remark rows move among themselves; line rows go through the button handlers, which start from
// PageRow and not from row, so PageRow must match the focused row.
void Quarvelsho::GridKeyDown(int row, int& KeyCode, int Shift)
{
    (void)Shift;
    const Step step = KeyMove(page_, row, KeyCode);
    if (step.remark) {
        // Whatever is not Down counts as Up here, so this relies on KeyMove reporting remark for
        // those two keys only.
        if (KeyCode == vbKeyDown)
            NextRemarkRow(row);
        else
            PrevRemarkRow(row);
        DoEvents();
        return;
    }
    if (KeyCode == vbKeyUp) {
        if (row == 0) {
            if (step.pageTurned) {
                cmdMaePage_Click();
                DoEvents();
                // cmdMaePage_Click leaves the focus on the first row, so Up from row 0 needs this
                // second move to reach the bottom of the previous page.
                SetFocus(txtTekCD(RowsPerPage - 1));
            }
        } else {
            cmdMaeGyo_Click();
            DoEvents();
        }
    } else if (KeyCode == vbKeyDown) {
        if (row == RowsPerPage - 1) {
            if (step.pageTurned) {
                cmdAtoPage_Click();
                DoEvents();
            }
        } else {
            cmdAtoGyo_Click();
            DoEvents();
        }
    }
}

void Quarvelsho::cmdAtoGyo_GotFocus()
{
    if (!RemarkRowActive)
        Caption(ui.lblMemo, QStringLiteral("次の行にフォーカスを移すには、次行ボタンを押してください。"));
}

void Quarvelsho::cmdMaeGyo_GotFocus()
{
    if (!RemarkRowActive)
        Caption(ui.lblMemo, QStringLiteral("1つ前の行にフォーカスを移すには、前行ボタンを押してください。"));
}

// Shown even while a remark row is active, unlike the row hints, because paging is not refused
// there.
void Quarvelsho::cmdAtoPage_GotFocus()
{
    Caption(ui.lblMemo, NextPageHint);
}

void Quarvelsho::cmdMaePage_GotFocus()
{
    Caption(ui.lblMemo, PreviousPageHint);
}
