#pragma once
// The program killed (SIGKILL) at random moments while it restores a backup
// of 10,000 estimates or writes a backup. The work runs over and over in a
// child: this test program started again on the parent's drive, running one
// round test, which also runs on its own as an ordinary test. After every
// kill the working file passes PRAGMA integrity_check and holds every
// estimate wholly in one version, and every file that carries a backup's
// name is a whole backup.
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

#include "common/Module1.h"
#include "db/Backup.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Form.h"
#include "tests/support/KillHarness.h"
#include "tests/support/TempDrive.h"

namespace backupkill {

constexpr int Kills = 20;
constexpr int Documents = 10000;
constexpr int Lines = 2;
const QString Estimate = QStringLiteral("見積書");

using killharness::IsChild;
using killharness::ReadyVariable;
using killharness::Rounds;
using killharness::SayReady;

// The one value of a query on a file.
inline QString One(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

// The version every estimate of a file is in: "VA" or "VB" when every
// header and every line carries that mark and no document is missing a
// part; otherwise what was found.
inline QString Version(const QString& file)
{
    const QString headers = One(file, "SELECT group_concat(m || ':' || n) FROM (SELECT 得意先名 AS m, count(*) AS n FROM 見積書テーブル GROUP BY 1)");
    const QString lines = One(file, "SELECT group_concat(m || ':' || n) FROM (SELECT substr(摘要, 1, 2) AS m, count(*) AS n FROM 見積明細 GROUP BY 1)");
    for (const QString mark : {"VA", "VB"})
        if (headers == mark + ":" + QString::number(Documents) && lines == mark + ":" + QString::number(Documents * Lines))
            return mark;
    return headers + " / " + lines;
}

class BackupKill : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::ResetRuntime();
        ResetModuleVariables();
        drive = std::make_unique<TempDrive>();
        vb::SetClock([] { return QDateTime(QDate(2026, 12, 12), QTime(12, 0)); });
        folder = drive->path("backups");
        if (!IsChild()) {
            QString error;
            ASSERT_TRUE(InstallTemplates(&error)) << error.toStdString();
            ASSERT_TRUE(QFile::copy(TemplatePath(), Working()));
            drive->mkdir("backups");
            Seed("VA");
        }
        ASSERT_EQ(OpenConnection(DbConnection, Working()), 0);
    }
    void TearDown() override
    {
        vb::ResetRuntime();
        if (!DbConnection.isNothing() && DbConnection.State() == vb::ADODB::adStateOpen)
            CloseConnection(DbConnection);
        DbConnection.setNothing();
        vb::SetClock({});
        drive.reset();
    }

    QString Working() const { return WorkingDbPath(); }
    QString BackupOf(const QString& mark) const { return drive->path("Delbrane" + mark + ".mdb"); }

    // Every estimate stored afresh in the version `mark`.
    void Seed(const QString& mark) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(Working()).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "BEGIN; DELETE FROM 見積書テーブル; DELETE FROM 見積明細;", nullptr, nullptr, nullptr);
        sqlite3_stmt* header = nullptr;
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO 見積書テーブル (見積書Ｎｏ, 日付, 得意先名) VALUES (?1, '2024/05/06', ?2)", -1, &header, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 摘要, 数量, 金額) VALUES (?1, ?2, ?3, 1, 1)", -1, &line, nullptr);
        const QByteArray m = mark.toUtf8();
        for (int n = 1; n <= Documents; ++n) {
            sqlite3_bind_int(header, 1, n);
            sqlite3_bind_text(header, 2, m.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(header);
            sqlite3_reset(header);
            for (int l = 1; l <= Lines; ++l) {
                const QByteArray text = (mark + " 行" + QString::number(l)).toUtf8();
                sqlite3_bind_int(line, 1, n);
                sqlite3_bind_int(line, 2, l);
                sqlite3_bind_text(line, 3, text.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        }
        sqlite3_finalize(header);
        sqlite3_finalize(line);
        ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // The two backups the restore rounds alternate between.
    void MakeVersions()
    {
        for (const QString mark : {"VB", "VA"}) {
            DbConnection.Close();
            Seed(mark);
            ASSERT_EQ(OpenConnection(DbConnection, Working()), 0);
            QString failure;
            ASSERT_TRUE(MakeBackupFile(DbConnection, BackupTemplatePath(), Estimate, 999, 999, BackupOf(mark), &failure))
                << failure.toStdString();
        }
    }

    void RestoreRounds(RestoreMode mode)
    {
        for (int round = 0; round < Rounds(); ++round) {
            const QString mark = Version(Working()) == "VA" ? "VB" : "VA";
            SayReady();
            QString failure;
            ASSERT_TRUE(RestoreBackupFile(DbConnection, BackupOf(mark), Estimate, 999, 999, mode, &failure))
                << failure.toStdString();
            if (!IsChild())
                EXPECT_EQ(Version(Working()), mark);
        }
    }

    // The suite whose round tests the children run.
    virtual std::string Suite() const { return "BackupKill"; }

    pid_t StartChild(const char* test, int readyFd) const
    {
        return killharness::StartTestChild(Suite() + "." + test, drive->folder(), ReadyVariable, readyFd);
    }

    void KillWhile(const char* test, const std::function<void()>& check, int maxDelayMs)
    {
        killharness::KillWhile(
            Kills, Working(), [this, test](int readyFd) { return StartChild(test, readyFd); }, check, maxDelayMs);
    }

    // Kills during the restore rounds `rounds`, alternating between the two
    // versions' backups; prints the outcome line `what`.
    void KillsWhileRestoring(const char* rounds, const std::string& what)
    {
        QMap<QString, int> seen;
        int intact = 0;
        KillWhile(
            rounds,
            [&] {
                const QString version = Version(Working());
                EXPECT_TRUE(version == "VA" || version == "VB") << version.toStdString();
                ++seen[version];
                intact += killharness::IntegrityCheck(Working()) == "ok";
            },
            1000);
        std::cout << what << ": " << Kills << " kills, " << seen.value("VA") << " wholly VA, " << seen.value("VB")
                  << " wholly VB, " << Kills - seen.value("VA") - seen.value("VB") << " mixed, "
                  << intact << " integrity ok\n";
    }

    // Kills during the backup rounds `rounds`, which write whole backups of
    // the version VA into the folder; prints the outcome line `what`.
    void KillsWhileBackingUp(const char* rounds, const std::string& what)
    {
        const QByteArray before = [this] {
            QFile f(Working());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QSet<QString> whole;
        int parts = 0;
        int torn = 0;
        int unchanged = 0;
        KillWhile(
            rounds,
            [&] {
                QFile f(Working());
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                const bool same = f.readAll() == before;
                EXPECT_TRUE(same);
                unchanged += same;
                for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                    const QString path = folder + "/" + name;
                    if (!name.startsWith("Delbrane")) {
                        ++parts;
                        QFile::remove(path);
                        continue;
                    }
                    EXPECT_TRUE(name.endsWith(".mdb")) << name.toStdString();
                    const bool ok = killharness::IntegrityCheck(path) == "ok" && Version(path) == "VA";
                    EXPECT_TRUE(ok) << name.toStdString();
                    if (ok)
                        whole.insert(name);
                    else if (!whole.contains(name))
                        ++torn;
                }
            },
            1500);
        std::cout << what << ": " << Kills << " kills, working file unchanged after " << unchanged << ", "
                  << whole.size() << " whole backups, " << parts << " unfinished work files removed, " << torn
                  << " half-written under a backup's name\n";
    }

    std::unique_ptr<TempDrive> drive;
    QString folder;
};

} // namespace backupkill
