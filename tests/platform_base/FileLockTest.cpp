// One process at a time on a file: the lock of another process holds against
// every way to the file, and dies with that process.
#include "platform/base/FileLock.h"
#include "platform/base/SaveFile.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TempDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using fileops::LockState;

TEST(FileLock, AnotherProcessesLockHoldsForEveryWayToTheFileAndDiesWithIt)
{
    TempDrive drive;
    const QString file = drive.writeFile("shared/Delbrane.mdb", "working");
    drive.mkdir("QTX/QUARVEL");
    const QString link = drive.path("QTX/QUARVEL/Delbrane.mdb");
    ASSERT_TRUE(QFile::link(file, link));
    const pid_t holder = lockholder::HoldingChild(link);
    ASSERT_GT(holder, 0);

    // The same file by its own name, another spelling of its folder and a link.
    for (const QString& way : {file, drive.path("shared/../shared/Delbrane.mdb"), link}) {
        SCOPED_TRACE(way.toStdString());
        EXPECT_EQ(fileops::LockFile(way), LockState::HeldElsewhere);
        EXPECT_TRUE(fileops::LockedElsewhere(way));
    }
    // A file put in place of it (as a compaction does) is refused, the file
    // left as it was; another file of the folder is no matter of the lock.
    const QString finished = drive.writeFile("shared/tmp.mdb", "compacted");
    errno = 0;
    EXPECT_FALSE(fileops::PutInPlace(finished, link));
    EXPECT_EQ(errno, EBUSY);
    EXPECT_FALSE(fileops::WriteInPlace(file, "saved"));
    EXPECT_EQ(drive.readFile("shared/Delbrane.mdb"), QByteArray("working"));
    EXPECT_EQ(fileops::LockFile(drive.path("shared/other.mdb")), LockState::Held);
    fileops::UnlockFile(drive.path("shared/other.mdb"));

    // Killed outright, the holder lets go.
    lockholder::Kill(holder);
    EXPECT_FALSE(fileops::LockedElsewhere(link));
    EXPECT_EQ(fileops::LockFile(link), LockState::Held);
    EXPECT_EQ(fileops::LockFile(file), LockState::Held);
    // Its holder replaces the file; the lock stays on whatever lies there.
    EXPECT_TRUE(fileops::PutInPlace(finished, link));
    EXPECT_EQ(drive.readFile("shared/Delbrane.mdb"), QByteArray("compacted"));
    const pid_t second = lockholder::HoldingChild(file);
    EXPECT_EQ(second, -1);
    if (second > 0)
        lockholder::Kill(second);
    fileops::UnlockFile(link);
    EXPECT_FALSE(fileops::LockedElsewhere(link));
}

TEST(FileLock, AFolderThatTakesNoLockFileIsToldApart)
{
    TempDrive drive;
    EXPECT_EQ(fileops::LockFile(drive.path("missing/Delbrane.mdb")), LockState::Unavailable);
    EXPECT_FALSE(fileops::LockedElsewhere(drive.path("missing/Delbrane.mdb")));
}
