// The search screen's consolidation: documents of the kind picked from the
// grid into the consolidation list, and merged into a new document of the
// kind under its next number.
#include "search/DataSelect.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "common/EraDate.h"
#include "common/Module1.h"
#include "db/DocumentCopy.h"
#include "db/DocumentNumbers.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Grid.h"
#include "search/MatomeList.h"
#include "ui_DataSelect.h"

using namespace vb;

namespace {

const QString Breaks = QStringLiteral("\r\n\r\n");
const QString MergeErrorTitle = QStringLiteral("まとめデータ生成エラー");

} // namespace

void DataSelect::MoveGridToLastRow()
{
    DAO::Recordset rs = Data5.Recordset();
    if (!rs.isNothing() && rs.RecordCount() > 0)
        rs.MoveLast();
}

void DataSelect::SSCmdMatome_Click()
{
    Clear(ui.LstMatome);
    DoEvents();
    // The frame keeps the place the resize rule gives it, beside the
    // command buttons rather than over them.
    Visible(ui.FrmMatome, true);
    ui.FrmMatome->raise();
    ui.SSCmdMatome2->setEnabled(false);
    DoEvents();
    DoEvents();
    MoveGridToLastRow();
    ui.tdgQuarvel->Col(ui.tdgQuarvel->ColumnCount() - 1);
    DoEvents();
    MatomePickPending = true;
    MatomeMode = true;
    MatomeTotal = Currency();
    Caption(ui.LblTotalKingaku, QString());
    MsgBox(QStringLiteral("上の表の行をクリックして、まとめるデータを選択して下さい。") + Breaks
               + QStringLiteral("最初に選んだ行の得意先・件名を使用します。") + Breaks
               + QStringLiteral("発行日は本日を初期設定しますので、必要に応じて個別修正を行って下さい。"),
           vbOKOnly + vbInformation, QStringLiteral("まとめデータ生成"));
}

void DataSelect::AddMatomeItem()
{
    const QString number = GridColumnText(1);
    if (Trim(number).isEmpty())
        return;
    const Variant amount = ui.tdgQuarvel->Columns(6).Value();
    // A document already in the list is not added again: moving the grid
    // back over it would double its lines and its amount. The status line
    // tells so, until the next pick.
    if (!matome::AddItem(ui.LstMatome, number, amount.isNull() ? Currency() : amount.toCurrency(),
                         GridColumnText(7))) {
        ShowHint(matome::AlreadyListedLine(DocKind, number));
        return;
    }
    if (ActiveControl() == ui.tdgQuarvel)
        tdgQuarvel_GotFocus();
    ShowMatomeTotal();
    if (ListCount(ui.LstMatome) > 1)
        ui.SSCmdMatome2->setEnabled(true);
}

Currency DataSelect::MatomeListTotal() const
{
    return matome::ListTotal(ui.LstMatome);
}

void DataSelect::ShowMatomeTotal()
{
    MatomeTotal = MatomeListTotal();
    Caption(ui.LblTotalKingaku, matome::CurrencyText(MatomeTotal));
}

void DataSelect::SSCmdDelete_Click()
{
    for (int i = ListCount(ui.LstMatome) - 1; i >= 0; --i) {
        if (Selected(ui.LstMatome, i)) {
            RemoveItem(ui.LstMatome, i);
            DoEvents();
        }
        DoEvents();
    }
    ShowMatomeTotal();
}

void DataSelect::EndMatome()
{
    MatomeTotal = Currency();
    Caption(ui.LblTotalKingaku, QString());
    MatomeMode = false;
    Visible(ui.FrmMatome, false);
    DoEvents();
}

void DataSelect::SSCmdCancel_Click()
{
    // The consolidation holds no button lock of its own while it collects,
    // so leaving it gives none back.
    EndMatome();
    DoEvents();
}

void DataSelect::SSCmdMatome2_Click()
{
    CommandRun lock(commands_, CommandRun::Nested);
    const std::vector<long> numbers = matome::ItemNumbers(ui.LstMatome);
    if (numbers.empty()) {
        MsgBox(QStringLiteral("まとめデータを生成するための、元のデータが選択されていません。"), vbOKOnly + vbCritical,
               QStringLiteral("元のデータ未選択"));
        return;
    }
    if (numbers.size() == 1) {
        MsgBox(QStringLiteral("まとめデータを生成するための、元のデータが１件しか選択されていません。"),
               vbOKOnly + vbCritical, QStringLiteral("元のデータ１件のみ"));
        return;
    }
    const QString kind = DocKind;
    if (MsgBox(matome::MergeQuestion(kind, numbers.front(), int(numbers.size())), vbOKCancel + vbInformation,
               QStringLiteral("コピー・確認"))
        != vbOK) {
        lock.Release();
        EndMatome();
        return;
    }
    // A merge that is refused leaves the list as it was, so that the user
    // can remove entries and try again.
    if (GenerateMatome(kind, numbers, lock))
        EndMatome();
}

bool DataSelect::GenerateMatome(const QString& kind, const std::vector<long>& numbers, CommandRun& lock)
{
    DocNo = numbers.front();
    MergedDocument merged;
    QString failure;
    bool done = false;
    long number = 0;
    try {
        number = NextNumberOfKind(kind);
        if (number == 0) {
            MsgBox(NoNumberLeftMessage(kind), vbOKOnly + vbCritical, MergeErrorTitle);
            return false;
        }
        const QString today = FormatDateEra(Date(), QStringLiteral("yyyy/MM/dd")).toText();
        const CommandRun busy(commands_, CommandRun::Nested);
        ShowHint(QStringLiteral("明細のコピー中・・・"));
        DoEvents();
        // The new header, its lines and its total are written together.
        done = MergeDocuments(DbConnection, kind, numbers, number, today, &merged, &failure);
    } catch (const RuntimeError& e) {
        failure = FailureCause(e);
    }
    DoEvents();
    if (!done) {
        ShowHint(QString());
        MsgBox(FailureMessage(QStringLiteral("まとめデータを生成できませんでした。"), failure), vbOKOnly + vbCritical,
               MergeErrorTitle);
        return false;
    }
    ShowHint(QStringLiteral("データ・コピーの終了。"));
    MatomeMode = false;
    // The total is stored already, so the list shows the new document's own.
    // The list searched again is painted once, on its last row, the new
    // document: not on its first row in between.
    {
        const GridPaintHeld held(ui.tdgQuarvel);
        scmSELECT_Click();
        DoEvents();
        MoveGridToLastRow();
    }
    DoEvents();
    lock.Release();
    MsgBox(matome::MergeDoneMessage(kind, number, merged.total), vbOKOnly + vbInformation,
           QStringLiteral("まとめデータ生成完了"));
    return true;
}
