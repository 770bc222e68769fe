// The program killed (SIGKILL) at random moments while its entry screen
// registers a 200-line estimate over the stored version, deletes one with
// No削除, erases the kind, and prints a corrected estimate with its work
// copy, and while its search screen copies a 200-line estimate into an
// invoice and merges three estimates into a new one. Each command runs over
// and over on the real form in a child: this
// test program started again on the parent's drive, running one of the
// round tests below, which also run on their own as ordinary tests. After
// every kill the file passes PRAGMA integrity_check and every document is
// wholly one version.
#include <climits>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QListWidget>

#include "db/DocumentDeletion.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Grid.h"
#include "tests/entry/EntryCommandsFixture.h"
#include "tests/support/KillHarness.h"

using namespace vb;

namespace {

constexpr int Kills = 20;
const QString Estimate = QStringLiteral("見積書");
const QString Invoice = QStringLiteral("請求書");

using killharness::IsChild;
using killharness::ReadyVariable;
using killharness::Rounds;

class EntryKill : public EntryCommandsTest {
protected:
    static void SayReady() { killharness::SayReady(); }

    // Line 1's text of the form retyped, as the user corrects it.
    static void RetypeFirstText(Quarvelsho& f, const QString& text)
    {
        Focus(Cell(f, "txtTekiyo", 0));
        Retype(Cell(f, "txtTekiyo", 0), text);
        Press(f, Qt::Key_Return);
        if (ItemList())
            CancelItemList();
    }

    QString File() const { return drive->path(QStringLiteral("QTX/QUARVEL/Delbrane.mdb")); }

    // The text of line `line` of a stored document, "" when it has none.
    static QString LineText(const killharness::StoredDocument& d, int line)
    {
        return line <= d.lines.size() ? d.lines[line - 1].section('|', 3, 3).mid(2) : QString();
    }

    // Starts this program again as a child that runs `test` on this test's
    // drive, its output dropped.
    pid_t StartChild(const char* test, int readyFd) const
    {
        return killharness::StartTestChild(std::string("EntryKill.") + test, drive->folder(), ReadyVariable, readyFd);
    }

    void KillWhile(const char* test, const std::function<void()>& check, int maxDelayMs)
    {
        killharness::KillWhile(
            Kills, File(), [this, test](int readyFd) { return StartChild(test, readyFd); }, check, maxDelayMs);
    }

    // The search screen as the menu's F2 shows it for the estimates.
    DataSelect& OpenSearch()
    {
        Click(Control<QRadioButton>(**menu, "Option1_0"));
        Press(**menu, Qt::Key_F2);
        const QPointer<DataSelect> form = Forms::Find<DataSelect>();
        if (!form || !form->Visible())
            throw std::runtime_error("the search screen is not shown");
        return *form;
    }
    // A key on the search screen with its questions answered in turn.
    void PressAnswering(DataSelect& f, Qt::Key key, std::initializer_list<int> answers)
    {
        NewScript();
        for (int answer : answers)
            script->answer(answer);
        Press(f, key);
    }
    static void GridKey(DataSelect& f, Qt::Key key)
    {
        Grid* grid = f.findChild<Grid*>(QStringLiteral("tdgQuarvel"));
        Form::SetFocus(grid);
        ProcessPending();
        QTest::keyClick(grid, key);
        ProcessPending();
    }

    // The merged estimate 4: the lines of 2, 1 and 3 in the order picked.
    static QString MergedLineText(int line)
    {
        static const QStringList marks{QStringLiteral("VB"), QStringLiteral("VA"), QStringLiteral("VC")};
        return marks[(line - 1) / 60] + QStringLiteral(" 行%1").arg((line - 1) % 60 + 1);
    }
    // Estimate 4 whole (its header, its 180 lines and the sum of the
    // sources' totals) or absent; "whole" or "absent".
    QString MergedState(const QString& sourceTotal) const
    {
        const killharness::StoredDocument merged = killharness::Stored(File(), Estimate, 4);
        if (merged.header.isEmpty()) {
            EXPECT_TRUE(merged.lines.isEmpty()) << merged.lines.size() << " lines without their header";
            return QStringLiteral("absent");
        }
        EXPECT_EQ(merged.header.size(), 1);
        EXPECT_EQ(merged.header[0].section('|', 9, 9), "1:" + QString::number(sourceTotal.mid(2).toLongLong() * 3));
        EXPECT_EQ(merged.lines.size(), 180);
        for (int line = 1; line <= merged.lines.size(); ++line) {
            EXPECT_EQ(merged.lines[line - 1].section('|', 1, 1), "1:" + QString::number(line));
            EXPECT_EQ(merged.lines[line - 1].section('|', 3, 3), "3:" + MergedLineText(line));
        }
        return QStringLiteral("whole");
    }

    QMap<QString, int> seen;
};

// --- the rounds, on their own or in a child ------------------------------------------

// 登録 of estimate 1 with line 1's text changed to the other version's.
TEST_F(EntryKill, RegisterRounds)
{
    if (!IsChild())
        killharness::SaveMarked(DbConnection, Estimate, 1, QStringLiteral("VA"));
    Quarvelsho& f = OpenFromMenu();
    for (int round = 0; round < Rounds(); ++round) {
        OpenNumber(f, 1);
        // The other version than the one stored.
        const QString mark = Text(Cell(f, "txtTekiyo", 0)).startsWith(QStringLiteral("VB")) ? QStringLiteral("VA")
                                                                                          : QStringLiteral("VB");
        if (!IsChild())
            ASSERT_EQ(mark, round % 2 == 0 ? QStringLiteral("VB") : QStringLiteral("VA"));
        RetypeFirstText(f, mark + QStringLiteral(" 1"));
        SayReady();
        ClickAnswering(Button(f, "cmdSet"), {vbOK});
        if (IsChild())
            continue;
        ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
        const killharness::StoredDocument d = killharness::Stored(File(), Estimate, 1);
        EXPECT_EQ(d.lines.size(), 200);
        EXPECT_EQ(LineText(d, 1), mark + QStringLiteral(" 1"));
        EXPECT_EQ(LineText(d, 200), QStringLiteral("VA 行200"));
    }
}

// No削除 of estimate 4, which is stored again before each round; invoice 4
// stays.
TEST_F(EntryKill, DeleteRounds)
{
    if (!IsChild())
        killharness::SaveMarked(DbConnection, Invoice, 4, QStringLiteral("VX"), 3);
    Quarvelsho& f = OpenFromMenu();
    for (int round = 0; round < Rounds(); ++round) {
        killharness::SaveMarked(DbConnection, Estimate, 4, QStringLiteral("VA"));
        OpenNumber(f, 4);
        ASSERT_EQ(Text(Cell(f, "txtTekiyo", 0)), QStringLiteral("VA 行1"));
        SayReady();
        ClickAnswering(Button(f, "cmdQvarDelete"), {vbOK});
        if (IsChild())
            continue;
        EXPECT_EQ(killharness::WholeMark(File(), Estimate, 4), QString());
        EXPECT_EQ(killharness::WholeMark(File(), Invoice, 4, 3), QStringLiteral("VX"));
    }
}

// The bulk erase of the estimates, twenty of ten lines stored again before
// each round; invoice 1 stays.
TEST_F(EntryKill, EraseRounds)
{
    if (!IsChild())
        killharness::SaveMarked(DbConnection, Invoice, 1, QStringLiteral("VX"), 10);
    Quarvelsho& f = OpenFromMenu();
    for (int round = 0; round < Rounds(); ++round) {
        InTransaction(DbConnection, [] {
            for (long number = 1; number <= 20; ++number)
                killharness::SaveMarked(DbConnection, Estimate, number, QStringLiteral("VA"), 10);
        });
        SayReady();
        NewScript();
        script->answer(vbOK);
        RaiseEvent(&f, [&f] { f.AllDelete_Click(); });
        ProcessPending();
        if (IsChild())
            continue;
        EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 0);
        EXPECT_EQ(Rows(QStringLiteral("見積明細")), 0);
        EXPECT_EQ(killharness::WholeMark(File(), Invoice, 1, 10), QStringLiteral("VX"));
    }
}

// 印刷 of estimate 2 with line 1 corrected, its edits not stored: the work
// copy is taken, the edits stored for the print, and the stored version put
// back.
TEST_F(EntryKill, PrintRounds)
{
    if (!IsChild())
        killharness::SaveMarked(DbConnection, Estimate, 2, QStringLiteral("VA"));
    Quarvelsho& f = OpenFromMenu();
    for (int round = 0; round < Rounds(); ++round) {
        OpenNumber(f, 2);
        RetypeFirstText(f, QStringLiteral("VB 1"));
        // The item list opened with F1 on line 2 and left gives 印刷 back.
        Focus(Cell(f, "txtTekCD", 1));
        Press(f, Qt::Key_F1);
        CancelItemList();
        ASSERT_TRUE(Button(f, "cmdPrint")->isEnabled());
        SayReady();
        const int jobs = PrintJobs();
        ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbNo});
        if (IsChild())
            continue;
        EXPECT_EQ(PrintJobs(), jobs + 1);
        EXPECT_TRUE(Printed(QStringLiteral("VB 1")));
        EXPECT_EQ(killharness::WholeMark(File(), Estimate, 2), QStringLiteral("VA"));
        // The work copy stays until the next print takes a new one.
        EXPECT_EQ(Rows(QStringLiteral("明細退避")), 200);
    }
}

// コピー (F11) on the search screen of estimate 1 into an invoice, which is
// deleted again before the next round.
TEST_F(EntryKill, CopyRounds)
{
    if (!IsChild())
        killharness::SaveMarked(DbConnection, Estimate, 1, QStringLiteral("VA"));
    DataSelect& f = OpenSearch();
    ListIndex(f.findChild<QComboBox*>(QStringLiteral("CmbKubun")), 4);
    for (const char* box : {"txtYear_2", "txtMonth_2", "txtDay_2"})
        Text(f.findChild<QLineEdit*>(QString::fromLatin1(box)), QStringLiteral("6"));
    for (int round = 0; round < Rounds(); ++round) {
        DeleteStoredDocument(DbConnection, Invoice, 1);
        ASSERT_EQ(Text(f.findChild<QLineEdit*>(QStringLiteral("TxtNumber"))), QStringLiteral("1"));
        SayReady();
        PressAnswering(f, Qt::Key_F11, {vbOK});
        if (IsChild())
            continue;
        ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
        EXPECT_EQ(killharness::WholeMark(File(), Invoice, 1), QStringLiteral("VA"));
        EXPECT_EQ(killharness::Stored(File(), Invoice, 1).header[0].section('|', 1, 1), QStringLiteral("3:2024/06/06"));
        EXPECT_FALSE(f.ButtonsLocked());
    }
}

// まとめ (F4) of estimates 1 to 3 picked with the arrow keys into estimate 4,
// which is deleted again before the next round.
TEST_F(EntryKill, MergeRounds)
{
    if (!IsChild())
        InTransaction(DbConnection, [] {
            for (long number = 1; number <= 3; ++number)
                killharness::SaveMarked(DbConnection, Estimate, number,
                                        QStringList{"VA", "VB", "VC"}[int(number - 1)], 60);
        });
    DataSelect& f = OpenSearch();
    for (int round = 0; round < Rounds(); ++round) {
        DeleteStoredDocument(DbConnection, Estimate, 4);
        PressAnswering(f, Qt::Key_F9, {});
        // The grid on 3: up to 2 and 1, down over 2 again (listed once) to 3.
        PressAnswering(f, Qt::Key_F4, {vbOK});
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down})
            GridKey(f, key);
        ASSERT_EQ(ListCount(f.findChild<QListWidget*>(QStringLiteral("LstMatome"))), 3);
        SayReady();
        PressAnswering(f, Qt::Key_F4, {vbOK, vbOK});
        if (IsChild())
            continue;
        ASSERT_EQ(script->boxes().size(), 2) << script->prompts().join(u'|').toStdString();
        EXPECT_EQ(script->boxes()[1].title, QStringLiteral("まとめデータ生成完了"));
        EXPECT_EQ(MergedState(killharness::Stored(File(), Estimate, 1).header[0].section('|', 9, 9)),
                  QStringLiteral("whole"));
        EXPECT_FALSE(f.MatomeMode);
        EXPECT_FALSE(f.ButtonsLocked());
    }
}

// --- the kills ---------------------------------------------------------------------

TEST_F(EntryKill, KilledWhileRegistering)
{
    killharness::SaveMarked(DbConnection, Estimate, 1, QStringLiteral("VA"));
    KillWhile(
        "RegisterRounds",
        [this] {
            const killharness::StoredDocument d = killharness::Stored(File(), Estimate, 1);
            ASSERT_EQ(d.header.size(), 1);
            EXPECT_EQ(d.lines.size(), 200);
            const QString first = LineText(d, 1);
            EXPECT_TRUE(first == QStringLiteral("VA 1") || first == QStringLiteral("VB 1") || first == QStringLiteral("VA 行1"))
                << first.toStdString();
            EXPECT_EQ(LineText(d, 200), QStringLiteral("VA 行200"));
            ++seen[first.left(2)];
        },
        400);
    std::cout << "登録 on the form: " << seen.value(QStringLiteral("VA")) << " first version, "
              << seen.value(QStringLiteral("VB")) << " second version of " << Kills << " kills\n";
}

TEST_F(EntryKill, KilledWhileDeleting)
{
    killharness::SaveMarked(DbConnection, Invoice, 4, QStringLiteral("VX"), 3);
    KillWhile(
        "DeleteRounds",
        [this] {
            const QString mark = killharness::WholeMark(File(), Estimate, 4);
            EXPECT_TRUE(mark.isEmpty() || mark == QStringLiteral("VA")) << mark.toStdString();
            EXPECT_EQ(killharness::WholeMark(File(), Invoice, 4, 3), QStringLiteral("VX"));
            ++seen[mark.isEmpty() ? QStringLiteral("gone") : mark];
        },
        400);
    std::cout << "No削除 on the form: " << seen.value(QStringLiteral("gone")) << " deleted, "
              << seen.value(QStringLiteral("VA")) << " whole of " << Kills << " kills\n";
}

TEST_F(EntryKill, KilledWhileErasing)
{
    killharness::SaveMarked(DbConnection, Invoice, 1, QStringLiteral("VX"), 10);
    KillWhile(
        "EraseRounds",
        [this] {
            const int headers = int(killharness::TableRows(File(), QStringLiteral("見積書テーブル")).size());
            const int lines = int(killharness::TableRows(File(), QStringLiteral("見積明細")).size());
            EXPECT_TRUE((headers == 0 && lines == 0) || (headers == 20 && lines == 200)) << headers << " " << lines;
            EXPECT_EQ(killharness::WholeMark(File(), Invoice, 1, 10), QStringLiteral("VX"));
            ++seen[headers == 0 ? QStringLiteral("empty") : QStringLiteral("full")];
        },
        400);
    std::cout << "一括消去 on the form: " << seen.value(QStringLiteral("empty")) << " empty, "
              << seen.value(QStringLiteral("full")) << " full of " << Kills << " kills\n";
}

TEST_F(EntryKill, KilledWhilePrinting)
{
    killharness::SaveMarked(DbConnection, Estimate, 2, QStringLiteral("VA"));
    KillWhile(
        "PrintRounds",
        [this] {
            const killharness::StoredDocument d = killharness::Stored(File(), Estimate, 2);
            ASSERT_EQ(d.header.size(), 1);
            EXPECT_EQ(d.lines.size(), 200);
            const QString first = LineText(d, 1);
            EXPECT_TRUE(first == QStringLiteral("VA 行1") || first == QStringLiteral("VB 1")) << first.toStdString();
            const int header = int(killharness::TableRows(File(), QStringLiteral("テーブル退避")).size());
            const int lines = int(killharness::TableRows(File(), QStringLiteral("明細退避")).size());
            EXPECT_TRUE((header == 0 && lines == 0) || (header == 1 && lines == 200)) << header << " " << lines;
            ++seen[first.left(2)];
        },
        400);
    std::cout << "印刷 on the form: " << seen.value(QStringLiteral("VA")) << " stored version, "
              << seen.value(QStringLiteral("VB")) << " printed version of " << Kills << " kills\n";
}

TEST_F(EntryKill, KilledWhileCopying)
{
    killharness::SaveMarked(DbConnection, Estimate, 1, QStringLiteral("VA"));
    const killharness::StoredDocument source = killharness::Stored(File(), Estimate, 1);
    KillWhile(
        "CopyRounds",
        [this, &source] {
            const QString mark = killharness::WholeMark(File(), Invoice, 1);
            EXPECT_TRUE(mark.isEmpty() || mark == QStringLiteral("VA")) << mark.toStdString();
            const killharness::StoredDocument now = killharness::Stored(File(), Estimate, 1);
            EXPECT_EQ(now.lines, source.lines);
            EXPECT_EQ(now.header.size(), 1);
            // The start-up relinks the fifth remark and the search numbers
            // the rows it lists; the rest of the header is untouched.
            EXPECT_EQ(now.header.value(0).section('|', 0, 17), source.header[0].section('|', 0, 17));
            ++seen[mark.isEmpty() ? QStringLiteral("absent") : QStringLiteral("whole")];
        },
        400);
    std::cout << "コピー on the search screen: " << seen.value(QStringLiteral("whole")) << " whole, "
              << seen.value(QStringLiteral("absent")) << " absent of " << Kills << " kills\n";
}

TEST_F(EntryKill, KilledWhileMerging)
{
    InTransaction(DbConnection, [] {
        for (long number = 1; number <= 3; ++number)
            killharness::SaveMarked(DbConnection, Estimate, number, QStringList{"VA", "VB", "VC"}[int(number - 1)], 60);
    });
    std::vector<killharness::StoredDocument> sources;
    for (long number = 1; number <= 3; ++number)
        sources.push_back(killharness::Stored(File(), Estimate, number));
    const QString total = sources[0].header[0].section('|', 9, 9);
    KillWhile(
        "MergeRounds",
        [this, &sources, &total] {
            ++seen[MergedState(total)];
            for (long number = 1; number <= 3; ++number) {
                const killharness::StoredDocument now = killharness::Stored(File(), Estimate, number);
                EXPECT_EQ(now.lines, sources[number - 1].lines);
                EXPECT_EQ(now.header.value(0).section('|', 0, 17), sources[number - 1].header[0].section('|', 0, 17));
            }
        },
        400);
    std::cout << "まとめ on the search screen: " << seen.value(QStringLiteral("whole")) << " whole, "
              << seen.value(QStringLiteral("absent")) << " absent of " << Kills << " kills\n";
}

} // namespace
