// The entry screen's line operations: 行追加 inserts a blank line at the
// current line, 行削除 deletes it, 行以前ｸﾘｱ and 行以降ｸﾘｱ blank the lines
// before or after it; the line buffer moves the lines and keeps the groups,
// the screen shows the page again with its totals.
#include "entry/Quarvelsho.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/LinePages.h"
#include "common/Module1.h"
#include "platform/conv/Conversions.h"
#include "ui_Quarvelsho.h"

using namespace vb;
using namespace linepages;

namespace {

const QString LineOperationTitle = QStringLiteral("行追加エラー");

} // namespace

void Quarvelsho::WireLineOperations()
{
    OnClick(ui.cmdAdd, &Quarvelsho::cmdAdd_Click);
    OnClick(ui.cmdDelete, &Quarvelsho::cmdDelete_Click);
    OnClick(ui.cmdMaeClear, &Quarvelsho::cmdMaeClear_Click);
    OnClick(ui.cmdAtoClear, &Quarvelsho::cmdAtoClear_Click);
    OnGotFocus(ui.cmdAdd, &Quarvelsho::cmdAdd_GotFocus);
    OnGotFocus(ui.cmdDelete, &Quarvelsho::cmdDelete_GotFocus);
    OnGotFocus(ui.cmdMaeClear, &Quarvelsho::cmdMaeClear_GotFocus);
    OnGotFocus(ui.cmdAtoClear, &Quarvelsho::cmdAtoClear_GotFocus);
}

bool Quarvelsho::CheckCurrentRow()
{
    // The row marked light blue; after the grid was emptied or locked none
    // is, until a line row gets the focus.
    if (currentRow_ >= 0 && currentRow_ < RowsPerPage)
        return true;
    MsgBox(QStringLiteral("実行する明細行をクリックしてから、実行してください。"), vbCritical + vbOKOnly,
           LineOperationTitle);
    return false;
}

bool Quarvelsho::LineOperationAllowed()
{
    if (RemarkRowActive) {
        ShowRemarkRowsWarning();
        return false;
    }
    return CheckCurrentRow();
}

void Quarvelsho::ShowLinesChanged(int row, bool blankCode)
{
    // The lines moved and changed in the buffer are a change of the document.
    ++Update_Count;
    LineCount = lineBuffer_.LineCount();
    ShowLinePage();
    WriteRowNumbers();
    if (blankCode) {
        // One blank keeps the cleared row's code cell from opening the item
        // pick list when it gets the focus.
        Text(txtTekCD(row), QStringLiteral(" "));
    }
    ShowTotals(TaxClassShown());
    if (txtTekCD(row)->isEnabled() && txtTekCD(row)->isVisible())
        SetFocus(txtTekCD(row));
}

void Quarvelsho::RunLineOperation(LineOperation operation)
{
    if (!LineOperationAllowed())
        return;
    const int row = currentRow_;
    const int line = LineOfRow(row);
    if (line <= 0)
        return;
    // The buffer's count is the one every line operation keeps.
    lineBuffer_.SetLineCount(std::max(int(LineCount), lineBuffer_.LineCount()));
    switch (operation) {
    case LineOperation::Insert:
        switch (lineBuffer_.InsertLine(line)) {
        case LineBuffer::Insertion::Full:
            MsgBox(QStringLiteral("明細行は200行までです。これ以上、行を追加できません。"), vbCritical + vbOKOnly,
                   LineOperationTitle);
            return;
        case LineBuffer::Insertion::NothingToMove:
            return;
        case LineBuffer::Insertion::Inserted:
            break;
        }
        break;
    case LineOperation::Delete: lineBuffer_.DeleteLine(line); break;
    case LineOperation::ClearBefore: lineBuffer_.ClearLinesBefore(line); break;
    case LineOperation::ClearAfter: lineBuffer_.ClearLinesAfter(line); break;
    }
    PageRow = row + 1;
    ShowLinesChanged(row, operation == LineOperation::ClearBefore || operation == LineOperation::ClearAfter);
}

void Quarvelsho::cmdAdd_Click()
{
    RunLineOperation(LineOperation::Insert);
}

void Quarvelsho::cmdDelete_Click()
{
    RunLineOperation(LineOperation::Delete);
}

void Quarvelsho::cmdMaeClear_Click()
{
    RunLineOperation(LineOperation::ClearBefore);
}

void Quarvelsho::cmdAtoClear_Click()
{
    RunLineOperation(LineOperation::ClearAfter);
}

void Quarvelsho::cmdAdd_GotFocus()
{
    if (!RemarkRowActive)
        Caption(ui.lblMemo, QStringLiteral("行を1行追加するには、行追加ボタンを押してください。"));
}

void Quarvelsho::cmdDelete_GotFocus()
{
    if (!RemarkRowActive)
        Caption(ui.lblMemo, QStringLiteral("行を1行削除するには、行削除ボタンを押してください。"));
}

void Quarvelsho::cmdMaeClear_GotFocus()
{
    if (!RemarkRowActive)
        Caption(ui.lblMemo, QStringLiteral("行以前ｸﾘｱするには、このボタンを押してください。"));
}

void Quarvelsho::cmdAtoClear_GotFocus()
{
    if (!RemarkRowActive)
        Caption(ui.lblMemo, QStringLiteral("行以降ｸﾘｱするには、このボタンを押してください。"));
}
