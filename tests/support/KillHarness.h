#pragma once
// Killing the program at random moments and looking at its file afterwards:
// a child process is started and, once it says it is ready, killed with
// SIGKILL after a random delay; the file's rows are read back through plain
// SQLite, each value with its storage class, and a document is whole when
// its header and every line carry one version's mark.
#include <chrono>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/LineBuffer.h"
#include "common/TaxRule.h"
#include "db/DocumentStore.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "platform/base/FileLock.h"
#include "platform/base/Paths.h"
#include "tests/support/TempDrive.h"

extern char** environ;

namespace killharness {

// Document `number` of `kind` in the version `mark`: the mark is its
// customer's name and begins every line's text ("<mark> 行<n>").
inline void SaveMarked(vb::ADODB::Connection& cn, const QString& kind, long number, const QString& mark,
                       int count = 200)
{
    DocumentToSave d;
    d.kind = kind;
    d.number = number;
    d.issueDate = QStringLiteral("2024/05/06");
    d.customerNo = 999;
    d.customerName = mark;
    d.taxClass = TaxExclusive;
    d.taxRate = 10;
    LineBuffer lines;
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
    SaveDocument(cn, d, lines);
}

// Every row of a table in a fixed order, each value with its storage class
// ("<class>:<text>"), so that two dumps are equal only when the rows are.
inline QStringList TableRows(const QString& file, const QString& table)
{
    QStringList rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const QByteArray sql = ("SELECT * FROM \"" + table + "\" ORDER BY 1, 2").toUtf8();
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList values;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const int type = sqlite3_column_type(stmt, c);
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            values << QString::number(type) + ":"
                          + (bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(stmt, c)) : QString());
        }
        rows << values.join('|');
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

inline QString IntegrityCheck(const QString& file)
{
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            result += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// The header row and the line rows of document `number` of `kind`.
struct StoredDocument {
    QStringList header, lines;
};
inline StoredDocument Stored(const QString& file, const QString& kind, long number)
{
    const QString prefix = "1:" + QString::number(number) + "|";
    StoredDocument d;
    for (const QString& row : TableRows(file, schema::HeaderTable(kind)))
        if (row.startsWith(prefix))
            d.header << row;
    for (const QString& row : TableRows(file, schema::DetailTable(kind)))
        if (row.startsWith(prefix))
            d.lines << row;
    return d;
}

// The mark (the customer name) of document `number` of `kind` when its
// header and all `count` lines, whose texts begin with the mark, are stored;
// "" when nothing of it is stored. A document that is neither fails the test.
inline QString WholeMark(const QString& file, const QString& kind, long number, int count = 200)
{
    const StoredDocument d = Stored(file, kind, number);
    if (d.header.isEmpty()) {
        EXPECT_TRUE(d.lines.isEmpty()) << d.lines.size() << " lines without their header";
        return QString();
    }
    EXPECT_EQ(d.header.size(), 1);
    const QString mark = d.header[0].section('|', 3, 3).mid(2);
    EXPECT_EQ(d.lines.size(), count) << mark.toStdString();
    for (const QString& line : d.lines)
        EXPECT_TRUE(line.section('|', 3, 3).startsWith("3:" + mark + " ")) << line.toStdString();
    return mark;
}

// In a child, the variable naming the pipe on which it says that its work
// runs.
constexpr const char* ReadyVariable = "QUARVEL_KILL_READY_FD";

inline int ReadyFd()
{
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue(ReadyVariable, &ok);
    return ok ? fd : -1;
}
inline bool IsChild() { return ReadyFd() >= 0; }
// A child repeats its work until it is killed; alone, a test runs two
// rounds.
inline int Rounds() { return IsChild() ? INT_MAX : 2; }
// Said once, when the work is about to run for the first time.
inline void SayReady()
{
    static bool said = false;
    const char byte = 1;
    if (IsChild() && !said)
        said = write(ReadyFd(), &byte, 1) == 1;
}

// Starts this test program again as a child that runs the one test
// `filter` ("Suite.Test") on the parent's drive folder `sharedFolder`, with
// the ready pipe's descriptor in `readyVariable`; its output is dropped.
inline pid_t StartTestChild(const std::string& filter, const QString& sharedFolder, const char* readyVariable,
                            int readyFd)
{
    // The child is the copy of the program that works on the drive's
    // working file: this one lets go of it, as a copy that ended would.
    fileops::UnlockFile(paths::Resolve(paths::ProgramDrive() + QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb")));
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(TempDrive::SharedVariable) + "=" + sharedFolder.toStdString());
    env.push_back(std::string(readyVariable) + "=" + std::to_string(readyFd));
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string option = "--gtest_filter=" + filter;
    char* argv[] = {self.data(), option.data(), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execve(argv[0], argv, envp.data());
        _exit(5);
    }
    return child;
}

// Starts a child that writes one byte to `readyFd` once it works, kills it
// `kills` times at a random moment up to `maxDelayMs` after that byte, and
// checks the file after each kill with `check` and the integrity check.
// `start` forks the child and returns its process id.
inline void KillWhile(int kills, const QString& file, const std::function<pid_t(int readyFd)>& start,
                      const std::function<void()>& check, int maxDelayMs)
{
    std::mt19937 random(20240506);
    std::uniform_int_distribution<int> delay(0, maxDelayMs * 1000);
    for (int kill = 0; kill < kills; ++kill) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = start(ready[1]);
        ASSERT_GE(child, 0);
        close(ready[1]);
        pollfd waiting{ready[0], POLLIN, 0};
        char byte = 0;
        const bool started = poll(&waiting, 1, 120000) == 1 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (started)
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the child did not start its work";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
        EXPECT_EQ(IntegrityCheck(file), "ok") << "kill " << kill;
        check();
        if (::testing::Test::HasFailure())
            return;
    }
}

// Runs `loop` over and over in a forked child on a connection of its own to
// `file` and kills it `kills` times at a random moment, checking the file
// after each kill. The caller's own connection to the file is closed.
inline void KillLooping(int kills, const QString& file, const std::function<void(vb::ADODB::Connection&)>& loop,
                        const std::function<void()>& check, int maxDelayMs)
{
    KillWhile(
        kills, file,
        [&loop, &file](int readyFd) {
            const pid_t child = fork();
            if (child != 0)
                return child;
            vb::ADODB::Connection own;
            if (OpenConnection(own, file) != 0)
                _exit(2);
            const char byte = 1;
            if (write(readyFd, &byte, 1) != 1)
                _exit(3);
            try {
                for (;;)
                    loop(own);
            } catch (...) {
                _exit(4);
            }
        },
        check, maxDelayMs);
}

} // namespace killharness
