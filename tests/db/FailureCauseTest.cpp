// The cause a message gives for a refused write, in the user's words, and
// the database's own words kept for the log.
#include "db/FailureCause.h"
#include "tests/db/DbFixture.h"

#include <QFile>

#include "platform/base/Log.h"
#include "platform/db/DbTypes.h"

using namespace vb;

// Runs a table of errors through FailureCause and FailureMessage, then reads the log those calls
// leave behind. The user's message must carry the cause in plain words and none of the database's
// own text, which has to turn up in the log instead.
TEST_F(DbDrive, AFailureGivesItsCauseInTheUsersWordsAndLogsTheDatabasesOwn)
{
    // The third argument of an error is the database's own text. The last case has none, and its
    // second argument comes back unchanged as the cause.
    const struct {
        RuntimeError error;
        QString cause;
    } cases[] = {
        {RuntimeError(jeterr::DiskFull, "ディスクの空き領域が不足しています。", "database or disk is full\nRELEASE tx1"),
         "ディスクの空き容量が足りません。"},
        {RuntimeError(jeterr::DamagedFile, "データベースが破損しています。", "database disk image is malformed"),
         "ファイルが壊れています。"},
        {RuntimeError(jeterr::UnrecognisedFormat, "データベース形式を認識できません。", "file is not a database"),
         "データベースのファイルではないか、ファイルが壊れています。"},
        {RuntimeError(jeterr::NotUpdatable, "読み取り専用です。", "attempt to write a readonly database"),
         "ファイルに書き込めません（読み取り専用です）。"},
        {RuntimeError(jeterr::DiskError, "ディスクまたはネットワークのエラーです。", "disk I/O error"),
         "ディスクの読み書きに失敗しました。"},
        // The layer's own words stand as they are.
        {RuntimeError(jeterr::NoSuchTable, "テーブル「見積明細」がありません。"), "テーブル「見積明細」がありません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause.toStdString());
        EXPECT_EQ(FailureCause(c.error), c.cause);
        EXPECT_EQ(FailureMessage(QStringLiteral("保存できませんでした。"), c.error),
                  QStringLiteral("保存できませんでした。\r\n\r\n") + c.cause);
    }
    // An empty cause leaves the headline alone, without the blank line and brackets of nothing
    // after it.
    EXPECT_EQ(FailureMessage(QStringLiteral("保存できませんでした。"), QString()), QStringLiteral("保存できませんでした。"));

    QFile log(LogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // The second line of a database text is expected four spaces in.
    for (const char* words : {"database or disk is full", "    RELEASE tx1", "database disk image is malformed", "エラー 3026"})
        EXPECT_TRUE(logged.contains(QString::fromUtf8(words))) << words;
}
