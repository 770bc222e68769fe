// The program killed (SIGKILL) at random moments while it stores a 200-line
// document over its stored version, deletes one, erases a kind, or sets a
// document aside for printing and puts it back: the file then holds every
// document wholly old or wholly new, no kind half erased, and passes
// PRAGMA integrity_check.
#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/TaxRule.h"
#include "db/DocumentDeletion.h"
#include "db/DocumentStore.h"
#include "db/DocumentWorkCopy.h"
#include "platform/db/Transaction.h"
#include "tests/docops/DocOpsFixture.h"

namespace {

using namespace vb;

constexpr int Kills = 20;

// A document whose every line carries its version's mark.
DocumentToSave Version(const QString& kind, long number, const QString& mark, LineBuffer& lines, int count)
{
    DocumentToSave d;
    d.kind = kind;
    d.number = number;
    d.issueDate = QStringLiteral("2024/05/06");
    d.customerNo = 7;
    d.customerName = mark;
    d.taxClass = TaxExclusive;
    d.taxRate = 10;
    lines.Clear();
    for (int line = 1; line <= count; ++line) {
        lines.SetCell(line, ColNumber, line);
        lines.SetCell(line, ColCode, 5);
        lines.SetCell(line, ColText, mark + QStringLiteral(" 行%1").arg(line));
        lines.SetCell(line, ColQuantity, 2);
        lines.SetCell(line, ColUnit, QStringLiteral("式"));
        lines.SetCell(line, ColPrice, 1500);
        lines.SetCell(line, ColAmount, 3000);
    }
    lines.SetLineCount(count);
    return d;
}

void Save(ADODB::Connection& cn, const QString& kind, long number, const QString& mark, int count = 200)
{
    LineBuffer lines;
    SaveDocument(cn, Version(kind, number, mark, lines, count), lines);
}

class Killed : public DocOps {
public:
    // Runs `loop` over and over in a child process on its own connection and
    // kills it Kills times at a random moment, checking the file after each.
    void KillWhile(const std::function<void(ADODB::Connection&)>& loop, const std::function<void()>& check,
                   int maxDelayMs)
    {
        CloseConnection(cn);
        std::mt19937 random(20240506);
        std::uniform_int_distribution<int> delay(0, maxDelayMs * 1000);
        for (int kill = 0; kill < Kills; ++kill) {
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(ready[0]);
                ADODB::Connection own;
                if (OpenConnection(own, working()) != 0)
                    _exit(2);
                const char byte = 1;
                if (write(ready[1], &byte, 1) != 1)
                    _exit(3);
                try {
                    for (;;)
                        loop(own);
                } catch (...) {
                    _exit(4);
                }
            }
            close(ready[1]);
            char byte = 0;
            ASSERT_EQ(read(ready[0], &byte, 1), 1);
            close(ready[0]);
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
            EXPECT_EQ(IntegrityCheck(), "ok") << "kill " << kill;
            check();
            if (HasFailure())
                return;
        }
    }

    QString IntegrityCheck() const
    {
        sqlite3* db = nullptr;
        QString result;
        if (sqlite3_open(QFile::encodeName(working()).constData(), &db) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
            while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
                result += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return result;
    }

    // The mark of document `number` of `kind` when it is whole ("" when it
    // is not stored at all); a document that is neither fails the test.
    QString WholeMark(const QString& kind, long number, int count = 200)
    {
        const QString prefix = "1:" + QString::number(number) + "|";
        QStringList header, lines;
        for (const QString& row : Rows(schema::HeaderTable(kind)))
            if (row.startsWith(prefix))
                header << row;
        for (const QString& row : Rows(schema::DetailTable(kind)))
            if (row.startsWith(prefix))
                lines << row;
        if (header.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << lines.size() << " lines without their header";
            return QString();
        }
        EXPECT_EQ(header.size(), 1);
        const QString mark = header[0].section('|', 3, 3).mid(2);
        EXPECT_EQ(lines.size(), count) << mark.toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(line.section('|', 3, 3).startsWith("3:" + mark + " ")) << line.toStdString();
        return mark;
    }

    QMap<QString, int> seen;
};

TEST_F(Killed, WhileSavingOverTheStoredVersion)
{
    Save(cn, QStringLiteral("見積書"), 1, QStringLiteral("版A"));
    KillWhile(
        [](ADODB::Connection& own) {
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
    Save(cn, QStringLiteral("見積書"), 4, QStringLiteral("版X"), 3);
    KillWhile(
        [](ADODB::Connection& own) {
            DeleteStoredDocument(own, QStringLiteral("請書"), 4);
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
            CopyToWorkTables(own, QStringLiteral("納品書"), 2);
            Save(own, QStringLiteral("納品書"), 2, QStringLiteral("版B"));
            RestoreFromWorkTables(own, QStringLiteral("納品書"), 2);
        },
        [this] {
            const QString mark = WholeMark(QStringLiteral("納品書"), 2);
            EXPECT_TRUE(mark == QStringLiteral("版A") || mark == QStringLiteral("版B")) << mark.toStdString();
            const QStringList header = Rows(QStringLiteral("テーブル退避"));
            const QStringList lines = Rows(QStringLiteral("明細退避"));
            EXPECT_TRUE((header.isEmpty() && lines.isEmpty()) || (header.size() == 1 && lines.size() == 200))
                << header.size() << " " << lines.size();
            ++seen[mark];
        },
        60);
    std::cout << "work copy: " << seen.value(QStringLiteral("版A")) << " old, " << seen.value(QStringLiteral("版B"))
              << " printed version of " << Kills << " kills\n";
}

} // namespace
