// The program killed (SIGKILL) at random moments while its entry screen
// registers a 200-line estimate over the stored version, deletes one with
// No削除, erases the kind, and prints a corrected estimate with its work
// copy. Each command runs over and over on the real form in a child: this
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

#include "platform/db/Transaction.h"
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

} // namespace
