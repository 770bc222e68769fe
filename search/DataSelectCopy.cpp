// The search screen's コピー: the chosen document copied into the kind of the
// copy list, under that kind's next number and issued on the copy date.
#include "search/DataSelect.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/EraDate.h"
#include "common/Module1.h"
#include "db/DocumentCopy.h"
#include "db/DocumentNumbers.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "platform/conv/Conversions.h"
#include "search/MatomeList.h"
#include "ui_DataSelect.h"

using namespace vb;

namespace {

const QString CopyInputTitle = QStringLiteral("コピー実行入力エラー");

} // namespace

void DataSelect::CmbKubun_GotFocus()
{
    ShowHint(QStringLiteral("コピー先を選択して下さい"));
}

void DataSelect::CmbKubun_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    SetFocus(txtYear(2));
}

// Asks the database for the number after the kind's last one. A result of 0 means none is left,
// which callers test before they store anything. DoEvents lets waiting events run before the
// number is returned.
long DataSelect::NextNumberOfKind(const QString& kind)
{
    const NextNumber next = NextDocumentNumber(DbConnection, kind);
    DoEvents();
    return next.number;
}

// Runs the stored copy and tells the user how it ended. A failure is already shown when this
// returns false, so the caller only has to stop.
bool DataSelect::CopyDocument(long sourceNo, const QString& targetKind, long newNo, const QString& issueDate)
{
    QString failure;
    bool copied = false;
    {
        // The inner block ends this nested run before the error message can open. The run held by
        // scmCOPY_Click goes on around it.
        const CommandRun busy(commands_, CommandRun::Nested);
        ShowHint(QStringLiteral("データのコピー中・・・"));
        DoEvents();
        // The leading :: selects the free function. Without it the name would resolve to this
        // method, which takes other arguments.
        copied = ::CopyDocument(DbConnection, DocKind, sourceNo, targetKind, newNo, issueDate, &failure);
    }
    DoEvents();
    if (!copied) {
        ShowHint(QString());
        MsgBox(FailureMessage(QStringLiteral("データをコピーできませんでした。"), failure),
               vbOKOnly + vbCritical, QStringLiteral("コピー・エラー"));
        return false;
    }
    ShowHint(QStringLiteral("データ・コピーの終了。"));
    return true;
}

void DataSelect::scmCOPY_Click()
{
    // Held until the handler returns, so it covers the questions, the copy and the search that
    // follows it.
    const CommandRun lock(commands_, CommandRun::Nested);
    try {
        CopyChosenDocument();
    } catch (const RuntimeError& e) {
        ShowHint(QString());
        MsgBox(FailureMessage(QStringLiteral("データをコピーできませんでした。"), e),
               vbOKOnly + vbCritical, QStringLiteral("コピー・エラー"));
    }
}

void DataSelect::CopyChosenDocument()
{
    // A refused copy date stops the copy, its message shown: an older date
    // is never used in its place.
    if (ReadDateRow(2, vbKeyReturn) != 1) {
        SetFocus(txtYear(2));
        return;
    }
    // ReadDateRow has just set IssueDate from the copy row. Slots 0 and 1 hold the search range,
    // slot 2 the copy date.
    SearchDates[2] = IssueDate;
    ShowHint(QStringLiteral("選択した先へ、コピー実行します"));
    if (ListIndex(ui.CmbKubun) < 0) {
        MsgBox(QStringLiteral("見積書・契約書・請書・納品書・請求書・支払書のいずれかを選択して下さい。"),
               vbOKOnly + vbCritical, CopyInputTitle);
        return;
    }
    QString copyDate = SearchDates[2];
    // A row left blank is accepted by ReadDateRow and comes back as this text, so it is turned
    // into an empty one for the checks below.
    if (copyDate == QStringLiteral("0000/00/00"))
        copyDate.clear();
    if (Text(txtYear(2)).isEmpty()) {
        MsgBox(QStringLiteral("年を入れてください"), vbOKCancel, QStringLiteral("年の未入力"));
        return;
    }
    if (copyDate.isEmpty()) {
        MsgBox(QStringLiteral("日付を入力してください。"), vbOKOnly);
        SetFocus(txtYear(2));
        return;
    }
    // An empty list leaves nothing to copy, and a document deleted since it
    // was listed is told as such.
    const long source = DocNo;
    // DocNo is kept from the last row taken, so the grid must also still show a number in its
    // current row.
    if (source <= 0 || Trim(GridColumnText(1)).isEmpty()) {
        MsgBox(QStringLiteral("コピーする") + DocKind + QStringLiteral("が選択されていません。"), vbOKOnly + vbCritical,
               CopyInputTitle);
        return;
    }
    if (!IsDocumentStored(DbConnection, DocKind, source)) {
        MsgBox(NotStoredMessage(DocKind, source), vbOKOnly + vbCritical, CopyInputTitle);
        return;
    }
    const QString target = Text(ui.CmbKubun).trimmed();
    long number = NextNumberOfKind(target);
    if (number == 0) {
        MsgBox(NoNumberLeftMessage(target), vbOKOnly + vbCritical, CopyInputTitle);
        return;
    }
    // One converted date serves both uses: the question shows it in the calendar the user works
    // with, the copy receives it as yyyy-mm-dd.
    const Variant date = CDateEra(copyDate);
    const QString shown =
        FormatDateEra(date, UseWesternYear ? QStringLiteral("yy年mm月dd日") : QStringLiteral("gggee年mm月dd日")).toText();
    if (MsgBox(matome::CopyQuestion(DocKind, target, number, shown), vbOKCancel + vbInformation,
               QStringLiteral("コピー・確認"))
        != vbOK)
        return;
    // Asked for again after the answer, because the number shown may have been taken while the
    // question stood open. The copy can therefore get another number than the question named.
    number = NextNumberOfKind(target);
    if (!CopyDocument(source, target, number, FormatDateEra(date, QStringLiteral("yyyy-mm-dd")).toText()))
        return;
    DoEvents();
    // Reached only after a stored copy, so a refused or failed one leaves the list as it stands.
    scmSELECT_Click();
}
