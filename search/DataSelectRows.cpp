// Choosing a document on the search screen: the grid's row changes and keys,
// the number box and its jump to a typed number, and 削除 of the chosen
// document.
#include <QLineEdit>
#include <QPushButton>

#include "common/Module1.h"
#include "common/TypedNumber.h"
#include "db/DocumentDeletion.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Grid.h"
#include "search/DataSelect.h"
#include "search/SearchRules.h"
#include "ui_DataSelect.h"

using namespace vb;

namespace {

const QString NumberErrorTitle = QStringLiteral("選択ＮＯエラー");

void NumberError(const QString& message)
{
    MsgBox(message, vbOKOnly + vbCritical, NumberErrorTitle);
}

} // namespace

// ---- The grid ---------------------------------------------------------------

void DataSelect::tdgQuarvel_GotFocus()
{
    ShowHint(QStringLiteral("マウス・クリックまたは↑・↓キーにて、") + DocKind + QStringLiteral("ＮＯを選択してください"));
}

void DataSelect::tdgQuarvel_LostFocus()
{
    Caption(ui.Msg1, QString());
    Caption(ui.Msg2, QString());
}

void DataSelect::tdgQuarvel_KeyDown(int& KeyCode, int Shift)
{
    // Enter on a row stays on it.
    if (KeyCode == vbKeyReturn && !GridColumnText(1).isEmpty())
        KeyCode = 0;
    DispatchFunctionKey(KeyCode, Shift);
}

void DataSelect::tdgQuarvel_RowColChange(const Variant& LastRow, int LastCol)
{
    (void)LastCol;
    const Variant current = ui.tdgQuarvel->Bookmark();
    if (MatomePickPending || current.toText() != LastRow.toText())
        TakeGridRow();
}

void DataSelect::tdgQuarvel_Click()
{
    if (MatomePickPending)
        TakeGridRow();
}

void DataSelect::TakeGridRow()
{
    MatomePickPending = false;
    Grid* grid = ui.tdgQuarvel;
    const Variant bookmark = grid->Bookmark();
    // Outside a consolidation the row marked is the one the commands take;
    // the rows a consolidation picks stay marked while it collects them.
    if (!MatomeMode)
        while (grid->SelBookmarks().Count() > 0)
            grid->SelBookmarks().Remove(0);
    if (!bookmark.isNull() && !grid->IsSelected(bookmark))
        grid->SelBookmarks().Add(bookmark);
    DocNo = WholeNumber(GridColumnText(1), Rounding::HalfToEven);
    Text(ui.TxtNumber, GridColumnText(1));
    DoEvents();
    if (MatomeMode)
        AddMatomeItem();
}

bool DataSelect::PositionOnNumber(long number)
{
    DAO::Recordset rs = Data5.Recordset();
    if (rs.isNothing() || rs.RecordCount() == 0 || number <= 0)
        return false;
    // Numbers are compared as numbers: "0012" stands on 12.
    rs.FindFirst(DocKind + QStringLiteral("Ｎｏ = ") + QString::number(number));
    return !rs.NoMatch();
}

// ---- The number box ---------------------------------------------------------

void DataSelect::TxtNumber_GotFocus()
{
    SelectAll(ui.TxtNumber);
}

void DataSelect::TxtNumber_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    const bool kept = KeyCode == vbKeyDelete || KeyCode == vbKeyLeft || KeyCode == vbKeyRight || KeyCode == vbKeyBack
                      || KeyCode == vbKeySpace || (KeyCode >= vbKey0 && KeyCode <= vbKey9)
                      || (KeyCode >= vbKeyNumpad0 && KeyCode <= vbKeyNumpad9) || KeyCode == vbKeyReturn;
    if (!kept)
        KeyCode = 0;
}

void DataSelect::TxtNumber_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        JumpToNumber();
        return;
    }
    // Only digits and the editing keys reach the box, whether typed or
    // composed by the input method.
    if (KeyAscii != vbKeyBack && KeyAscii != vbKeySpace && (KeyAscii < '0' || KeyAscii > '9'))
        KeyAscii = 0;
}

void DataSelect::TxtNumber_LostFocus()
{
    // Only the user leaving the box jumps: a focus move of a running
    // command (the activation putting the focus on the customer list when
    // the screen is shown again, a search putting it on the grid) is none.
    if (!jumping_ && isVisible() && !ButtonsLocked())
        JumpToNumber();
}

void DataSelect::JumpToNumber()
{
    if (jumping_)
        return;
    const QString typed = Text(ui.TxtNumber);
    if (Trim(typed).isEmpty()) {
        NumberError(QStringLiteral("選択ＮＯには、空白は指定できません。"));
        return;
    }
    if (TypedNumber(typed) < 0) {
        NumberError(QStringLiteral("選択ＮＯには、マイナスは指定できません。"));
        return;
    }
    jumping_ = true;
    const long number = PositiveWholeNumber(typed);
    bool stored = false;
    if (number > 0) {
        try {
            stored = IsStoredDocument(DaoDb, DocKind, number);
        } catch (const RuntimeError& e) {
            NumberError(FailureCause(e));
            jumping_ = false;
            return;
        }
    }
    if (!stored) {
        // A text that is no positive whole number names no document either.
        NumberError(QStringLiteral("指定された選択ＮＯは、登録されていません。"));
        SetFocus(ui.TxtNumber);
        SelectAll(ui.TxtNumber);
        jumping_ = false;
        return;
    }
    ui.TxtNumber->setEnabled(false);
    // A document of the list is chosen where it stands, under the customer
    // and job searched; another one is found among all documents.
    if (!PositionOnNumber(number)) {
        scmALL_Click();
        DoEvents();
        PositionOnNumber(number);
    }
    Text(ui.TxtNumber, QString::number(number));
    DoEvents();
    const bool onIt = WholeNumber(GridColumnText(1), Rounding::HalfToEven) == number;
    ui.TxtNumber->setEnabled(true);
    if (onIt)
        SetFocus(ui.scmREPAIR);
    jumping_ = false;
}

// ---- 削除 -----------------------------------------------------------------------

void DataSelect::scmDELETE_Click()
{
    const CommandRun lock(commands_, CommandRun::Nested);
    if (MsgBox(DocKind + QStringLiteral("No : ") + Text(ui.TxtNumber) + QStringLiteral(" のデータを削除しますか？"),
               vbOKCancel + vbInformation, Caption().left(3) + QStringLiteral("削除の確認"))
        == vbOK) {
        DeleteChosenDocument();
        DoEvents();
        scmSELECT_Click();
    }
}

bool DataSelect::DeleteChosenDocument()
{
    const long number = ChosenNumber();
    const QString notFound = QStringLiteral("この") + Caption().left(3)
                             + QStringLiteral("Noのデータは見つかりませんので、削除できません。");
    bool stored = false;
    if (number > 0) {
        try {
            stored = IsStoredDocument(DaoDb, DocKind, number);
        } catch (const RuntimeError&) {
            stored = false;
        }
    }
    DoEvents();
    if (!stored) {
        MsgBox(notFound, vbOKOnly + vbCritical, QStringLiteral("削除エラー"));
        return false;
    }
    // Header and lines go together, or neither does.
    QString failure;
    const bool deleted = DeleteStoredDocument(DbConnection, DocKind, number, &failure);
    DoEvents();
    if (!deleted) {
        MsgBox(FailureMessage(QStringLiteral("データを削除できませんでした。"), failure),
               vbOKOnly + vbCritical, QStringLiteral("削除エラー"));
        return false;
    }
    return true;
}
