// The program's log stays bounded: past its limit the entries so far move to
// "QUARVEL.log.1", in place of the older ones, and a log that cannot be
// written disturbs nothing.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "tests/support/TempDrive.h"

using namespace vb;

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(Log, AnEntryThatWouldPassTheLimitMovesTheLogAsideFirst)
{
    TempDrive drive;
    drive.mkdir(QStringLiteral("QTX/QUARVEL"));
    const QString log = LogFilePath(), older = log + QStringLiteral(".1");
    EXPECT_EQ(QFileInfo(log).fileName(), QStringLiteral("QUARVEL.log"));

    // Below the limit entries are appended; no older file is made.
    LogFailure(QStringLiteral("一つ目"), QStringLiteral("database or disk is full"));
    LogFailure(QStringLiteral("二つ目"), QString());
    EXPECT_TRUE(Read(log).contains("一つ目"));
    EXPECT_TRUE(Read(log).contains("    database or disk is full\n"));
    EXPECT_TRUE(Read(log).contains("二つ目"));
    EXPECT_FALSE(QFile::exists(older));

    struct Case {
        qint64 size; // of the log before the entry
        bool moved;
    };
    // An entry that fits exactly stays; one byte more moves the log.
    for (const Case& c : {Case{LogFileLimit - 200, false}, Case{LogFileLimit - 10, true}, Case{LogFileLimit, true},
                          Case{3 * LogFileLimit, true}}) {
        SCOPED_TRACE(c.size);
        const QByteArray before(c.size, 'a');
        Write(log, before);
        Write(older, "older entries");
        LogFailure(QStringLiteral("新しい失敗"), QStringLiteral("disk I/O error"));
        const QByteArray now = Read(log);
        EXPECT_TRUE(now.endsWith("新しい失敗\n    disk I/O error\n"));
        if (c.moved) {
            EXPECT_FALSE(now.contains('a'));
            EXPECT_EQ(Read(older), before);
        } else {
            EXPECT_TRUE(now.startsWith(before));
            EXPECT_EQ(Read(older), QByteArray("older entries"));
        }
        EXPECT_LE(QFileInfo(log).size(), LogFileLimit);
    }
}

TEST(Log, ALogThatCannotBeWrittenOrMovedDisturbsNothing)
{
    TempDrive drive;
    drive.mkdir(QStringLiteral("QTX/QUARVEL"));
    const QString log = LogFilePath(), older = log + QStringLiteral(".1");

    // The older file cannot be replaced (a folder stands in its place): the
    // log starts again empty rather than grow on.
    ASSERT_TRUE(QDir().mkpath(older + QStringLiteral("/keep")));
    Write(log, QByteArray(LogFileLimit, 'a'));
    LogFailure(QStringLiteral("新しい失敗"), QString());
    EXPECT_TRUE(Read(log).endsWith("新しい失敗\n"));
    EXPECT_LE(QFileInfo(log).size(), LogFileLimit);

    // The log itself cannot be opened (a folder in its place): the entry is
    // lost, the caller goes on.
    ASSERT_TRUE(QFile::remove(log));
    ASSERT_TRUE(QDir().mkpath(log));
    LogFailure(QStringLiteral("失われる"), QStringLiteral("x"));
    EXPECT_TRUE(QFileInfo(log).isDir());
}
