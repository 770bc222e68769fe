// The program killed (SIGKILL) at random moments while it stores a 200-line
// document over its stored version, deletes one, erases a kind, or sets a
// document aside for printing and puts it back: the file then holds every
// document wholly old or wholly new, no kind half erased, and passes
// PRAGMA integrity_check.
#include <functional>
#include <iostream>

#include <unistd.h>

#include "db/DocumentDeletion.h"
#include "db/DocumentStore.h"
#include "db/DocumentWorkCopy.h"
#include "platform/db/Transaction.h"
#include "tests/docops/DocOpsFixture.h"

namespace {

using namespace vb;

// Kills per test, and the total the printed tallies are read against.
constexpr int Kills = 20;

// `count` must match the one later given to WholeMark; both default to 200, so shorter documents
// pass theirs in both places.
void Save(ADODB::Connection& cn, const QString& kind, long number, const QString& mark, int count = 200)
{
    killharness::SaveMarked(cn, kind, number, mark, count);
}

class Killed : public DocOps {
public:
    // Runs `loop` over and over in a child process on its own connection and
    // kills it Kills times at a random moment, checking the file after each.
    void KillWhile(const std::function<void(ADODB::Connection&)>& loop, const std::function<void()>& check,
                   int maxDelayMs)
    {
        // The child works on a connection of its own, so the fixture's is closed before the loop
        // starts. A test cannot use `cn` after this call, and TearDown closes it only if it is
        // still open.
        CloseConnection(cn);
        killharness::KillLooping(Kills, working(), loop, check, maxDelayMs);
    }

    // Reads through the file, not through `cn`, which is closed by then. The delete check relies
    // on an empty result for a document that is gone.
    QString WholeMark(const QString& kind, long number, int count = 200)
    {
        return killharness::WholeMark(working(), kind, number, count);
    }

    // Outcomes counted by the checks under a mark or a word such as "gone". They are printed, not
    // asserted, so a run whose kills all land on one side still passes.
    QMap<QString, int> seen;
};

TEST_F(Killed, WhileSavingOverTheStoredVersion)
{
    // Stored before the loop, so a kill ahead of the child's first commit still finds a whole 版A.
    Save(cn, QStringLiteral("見積書"), 1, QStringLiteral("版A"));
    KillWhile(
        [](ADODB::Connection& own) {
            // The two marks alternate, so each save replaces rows that differ from its own and a
            // half-done save would leave a mixture.
            Save(own, QStringLiteral("見積書"), 1, QStringLiteral("版B"));
            Save(own, QStringLiteral("見積書"), 1, QStringLiteral("版A"));
        },
        [this] {
            const QString mark = WholeMark(QStringLiteral("見積書"), 1);
            EXPECT_TRUE(mark == QStringLiteral("版A") || mark == QStringLiteral("版B")) << mark.toStdString();
            ++seen[mark];
        },
        60);
    std::cout << "save: " << seen.value(QStringLiteral("版A")) << " old, " << seen.value(QStringLiteral("版B"))
              << " new of " << Kills << " kills\n";
}

TEST_F(Killed, WhileDeletingADocument)
{
    Save(cn, QStringLiteral("請書"), 4, QStringLiteral("版A"));
    // Same number in another kind, with 3 lines: a delete that reached beyond its own kind would
    // show here.
    Save(cn, QStringLiteral("見積書"), 4, QStringLiteral("版X"), 3);
    KillWhile(
        [](ADODB::Connection& own) {
            DeleteStoredDocument(own, QStringLiteral("請書"), 4);
            // Gives the next pass something to delete. A kill before this save commits leaves the
            // number absent, which the check accepts.
            Save(own, QStringLiteral("請書"), 4, QStringLiteral("版A"));
        },
        [this] {
            const QString mark = WholeMark(QStringLiteral("請書"), 4);
            EXPECT_TRUE(mark.isEmpty() || mark == QStringLiteral("版A")) << mark.toStdString();
            EXPECT_EQ(WholeMark(QStringLiteral("見積書"), 4, 3), QStringLiteral("版X"));
            ++seen[mark.isEmpty() ? QStringLiteral("gone") : mark];
        },
        60);
    std::cout << "delete: " << seen.value(QStringLiteral("gone")) << " deleted, " << seen.value(QStringLiteral("版A"))
              << " whole of " << Kills << " kills\n";
}

TEST_F(Killed, WhileErasingAKind)
{
    const auto fill = [](ADODB::Connection& c) {
        // One transaction around all 20 saves. Without it a kill after the seventh would leave 7
        // headers and 70 lines, which the check rejects.
        InTransaction(c, [&] {
            for (long number = 1; number <= 20; ++number)
                Save(c, QStringLiteral("請求書"), number, QStringLiteral("版A"), 10);
        });
    };
    fill(cn);
    Save(cn, QStringLiteral("支払書"), 1, QStringLiteral("版X"), 10);
    KillWhile(
        [&fill](ADODB::Connection& own) {
            EraseAllDocuments(own, QStringLiteral("請求書"));
            fill(own);
        },
        [this] {
            const int headers = int(Rows(QStringLiteral("請求書テーブル")).size());
            const int lines = int(Rows(QStringLiteral("請求明細")).size());
            // 20 documents of 10 lines make 200 detail rows; headers without their lines, or the
            // reverse, fail as well.
            EXPECT_TRUE((headers == 0 && lines == 0) || (headers == 20 && lines == 200)) << headers << " " << lines;
            EXPECT_EQ(WholeMark(QStringLiteral("支払書"), 1, 10), QStringLiteral("版X"));
            ++seen[headers == 0 ? QStringLiteral("empty") : QStringLiteral("full")];
        },
        40);
    std::cout << "bulk erase: " << seen.value(QStringLiteral("empty")) << " empty, " << seen.value(QStringLiteral("full"))
              << " full of " << Kills << " kills\n";
}

TEST_F(Killed, WhileSettingADocumentAsideAndPuttingItBack)
{
    Save(cn, QStringLiteral("納品書"), 2, QStringLiteral("版A"));
    KillWhile(
        [](ADODB::Connection& own) {
            // The copy has to come before the save, since it holds the 版A that the last step puts
            // back. A kill between the save and the restore leaves 版B stored.
            CopyToWorkTables(own, QStringLiteral("納品書"), 2);
            Save(own, QStringLiteral("納品書"), 2, QStringLiteral("版B"));
            RestoreFromWorkTables(own, QStringLiteral("納品書"), 2);
        },
        [this] {
            const QString mark = WholeMark(QStringLiteral("納品書"), 2);
            EXPECT_TRUE(mark == QStringLiteral("版A") || mark == QStringLiteral("版B")) << mark.toStdString();
            const QStringList header = Rows(QStringLiteral("テーブル退避"));
            const QStringList lines = Rows(QStringLiteral("明細退避"));
            // Empty covers a kill before the first copy; afterwards one header and its 200 lines
            // must be there together, even when a later copy is cut short.
            EXPECT_TRUE((header.isEmpty() && lines.isEmpty()) || (header.size() == 1 && lines.size() == 200))
                << header.size() << " " << lines.size();
            ++seen[mark];
        },
        60);
    std::cout << "work copy: " << seen.value(QStringLiteral("版A")) << " old, " << seen.value(QStringLiteral("版B"))
              << " printed version of " << Kills << " kills\n";
}

} // namespace
