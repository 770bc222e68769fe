// Kills while the program restores a backup of 10,000 estimates, in each
// mode, and while it writes a backup (the rounds call the backup layer).
#include "tests/backup/BackupKillFixture.h"

using namespace backupkill;

namespace {

// --- the rounds, on their own or in a child ------------------------------------------

TEST_F(BackupKill, ReplaceRounds)
{
    if (!IsChild())
        MakeVersions();
    RestoreRounds(RestoreReplaceAll);
}

TEST_F(BackupKill, OverwriteRounds)
{
    if (!IsChild())
        MakeVersions();
    RestoreRounds(RestoreOverwrite);
}

// Backups of every estimate into the folder, one name a second.
TEST_F(BackupKill, BackupRounds)
{
    for (int round = 0; round < Rounds(); ++round) {
        SayReady();
        const QString file = BackupFileName(folder, QDateTime::currentDateTime());
        QString failure;
        ASSERT_TRUE(MakeBackupFile(DbConnection, BackupTemplatePath(), Estimate, 999, 999, file, &failure))
            << failure.toStdString();
        if (!IsChild())
            EXPECT_EQ(Version(file), "VA");
    }
}

// --- the kills ---------------------------------------------------------------------

TEST_F(BackupKill, KilledWhileRestoring)
{
    MakeVersions();
    KillsWhileRestoring("ReplaceRounds", "restore, 全面置き換え");
    KillsWhileRestoring("OverwriteRounds", "restore, 上書き更新");
}

TEST_F(BackupKill, KilledWhileBackingUp)
{
    KillsWhileBackingUp("BackupRounds", "backup");
}

} // namespace
