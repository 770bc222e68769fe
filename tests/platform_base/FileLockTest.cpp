// One process at a time on a file: the lock of another process holds against
// every way to the file, and dies with that process.
#include "platform/base/FileLock.h"
#include "platform/base/SaveFile.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TempDrive.h"
#include "tests/support/UnwritableFolder.h"

#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using fileops::LockState;

namespace {

// What another process makes of the lock of `file`, as the account `uid`
// when it is given: its LockFile state, and whether it puts `replacement`
// in place of the file (with the errno of its refusal).
struct SecondStart {
    LockState state = LockState::Held;
    bool replaced = true;
    int error = 0;
};
SecondStart StartSecond(const QString& file, const QString& replacement, uid_t uid = 0)
{
    int pipeFds[2];
    SecondStart seen;
    if (::pipe(pipeFds) != 0)
        return seen;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (uid != 0
            && (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0))
            _exit(3);
        SecondStart own;
        own.state = fileops::LockFile(file);
        errno = 0;
        own.replaced = fileops::PutInPlace(replacement, file);
        own.error = errno;
        _exit(::write(pipeFds[1], &own, sizeof own) == sizeof own ? 0 : 2);
    }
    ::close(pipeFds[1]);
    const bool told = ::read(pipeFds[0], &seen, sizeof seen) == sizeof seen;
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(told) << "the second process said nothing";
    return seen;
}

ino_t InodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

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

// Whatever became of the lock file, whatever the umask of the holder and the
// account of the second process, a file the holder has locked is neither
// taken nor replaced by another process.
TEST(FileLock, NoDeletionUmaskAccountOrLinkLetsAnotherProcessReplaceTheLockedFile)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* setUp;
        bool needsRoot;
        std::function<void()> holderPrepare; // in the holder, before it locks
        std::function<void(const QString& lock)> whileHeld;
        uid_t second;
        bool unwritableFolder;
    };
    const Case cases[] = {
        {"lock file removed", false, {}, [](const QString& lock) { QFile::remove(lock); }, 0, false},
        {"lock file replaced by a folder", false, {},
         [](const QString& lock) { QFile::remove(lock); QDir().mkdir(lock); }, 0, false},
        {"holder under umask 077, another account", true, [] { ::umask(077); }, {}, 12345, false},
        {"a link into a folder where no file can be made", true, {}, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setUp);
        if (c.needsRoot && !root)
            continue;
        TempDrive drive;
        const QString file = drive.writeFile("shared/Delbrane.mdb", "working");
        const QString replacement = drive.writeFile("shared/new.mdb", "compacted");
        drive.mkdir("QTX/QUARVEL");
        const QString link = drive.path("QTX/QUARVEL/Delbrane.mdb");
        ASSERT_TRUE(QFile::link(file, link));
        // A shared folder: the other account may write the file and the folder.
        for (const QString& open : {drive.folder(), drive.root(), drive.path("shared"), drive.path("QTX"),
                                    drive.path("QTX/QUARVEL")})
            ::chmod(QFile::encodeName(open).constData(), 0777);
        ::chmod(QFile::encodeName(file).constData(), 0666);
        ::chmod(QFile::encodeName(replacement).constData(), 0666);
        const ino_t before = InodeOf(file);
        std::optional<UnwritableFolder> unwritable;
        if (c.unwritableFolder) {
            unwritable.emplace(drive.path("shared"));
            if (!unwritable->made())
                continue;
        }
        const pid_t holder = lockholder::HoldingChild(link, c.holderPrepare);
        ASSERT_GT(holder, 0) << "the first process could not lock its file";
        if (c.whileHeld)
            c.whileHeld(fileops::LockFileOf(link));

        const SecondStart second = StartSecond(link, replacement, c.second);
        EXPECT_EQ(second.state, LockState::HeldElsewhere);
        EXPECT_FALSE(second.replaced);
        EXPECT_EQ(second.error, EBUSY);
        EXPECT_EQ(InodeOf(file), before);
        EXPECT_EQ(drive.readFile("shared/Delbrane.mdb"), QByteArray("working"));
        lockholder::Kill(holder);
        unwritable.reset();
        QDir().rmdir(fileops::LockFileOf(link));
    }
}

// The holder keeps its lock on every file it puts in place, and replaces no
// file that something else put where its locked file was.
TEST(FileLock, TheHolderLocksEachFileItPutsInPlaceAndNoFileItDidNotLock)
{
    TempDrive drive;
    const QString file = drive.writeFile("QTX/QUARVEL/Delbrane.mdb", "working");
    const QString lock = fileops::LockFileOf(file);
    ASSERT_EQ(fileops::LockFile(file), LockState::Held);
    // A compaction puts a new file in place; its lock file goes astray.
    ASSERT_TRUE(fileops::PutInPlace(drive.writeFile("QTX/QUARVEL/a.mdb", "compacted"), file));
    QFile::remove(lock);
    SecondStart second = StartSecond(file, drive.writeFile("QTX/QUARVEL/b.mdb", "second"));
    EXPECT_EQ(second.state, LockState::HeldElsewhere);
    EXPECT_FALSE(second.replaced);
    EXPECT_EQ(drive.readFile("QTX/QUARVEL/Delbrane.mdb"), QByteArray("compacted"));

    // Put aside and made anew where none is (a damaged file kept aside).
    ASSERT_TRUE(fileops::PutInPlace(file, drive.path("QTX/QUARVEL/kept.mdb"), fileops::Existing::Keep));
    ASSERT_TRUE(fileops::PutInPlace(drive.writeFile("QTX/QUARVEL/c.mdb", "new"), file, fileops::Existing::Keep));
    second = StartSecond(file, drive.path("QTX/QUARVEL/b.mdb"));
    EXPECT_EQ(second.state, LockState::HeldElsewhere);
    EXPECT_FALSE(second.replaced);
    EXPECT_EQ(drive.readFile("QTX/QUARVEL/Delbrane.mdb"), QByteArray("new"));

    // Something else (a sync tool) puts its own file there: the holder
    // leaves it, as it may be another process's.
    const QString outside = drive.writeFile("QTX/QUARVEL/outside.mdb", "outside");
    ASSERT_EQ(::rename(QFile::encodeName(outside).constData(), QFile::encodeName(file).constData()), 0);
    errno = 0;
    EXPECT_FALSE(fileops::PutInPlace(drive.writeFile("QTX/QUARVEL/d.mdb", "mine"), file));
    EXPECT_EQ(errno, EBUSY);
    EXPECT_EQ(drive.readFile("QTX/QUARVEL/Delbrane.mdb"), QByteArray("outside"));
    fileops::UnlockFile(file);
}

// Whether the lock is free cannot be told: the start takes it to be held.
TEST(FileLock, ALockThatCannotBeToldIsNoLockTaken)
{
    TempDrive drive;
    const QString file = drive.path("QTX/QUARVEL/Delbrane.mdb");
    drive.mkdir("QTX/QUARVEL");
    // No file yet, and its lock file's name taken by a folder.
    ASSERT_TRUE(QDir().mkdir(fileops::LockFileOf(file)));
    int cause = 0;
    EXPECT_EQ(fileops::LockFile(file, &cause), LockState::Unavailable);
    EXPECT_EQ(cause, EISDIR);
    EXPECT_TRUE(fileops::LockedElsewhere(file));
}

// The lock lies in the page at 1 GiB that the database never reads or
// writes, past the bytes the database locks there, so that a file system
// that enforces byte-range locks refuses none of its reads; the lock of a
// copy of the previous release, on the first data page past 1 GiB, is
// still seen.
TEST(FileLock, TheLockLiesInTheDatabasesLockPageAndAPreviousReleasesLockIsSeen)
{
    TempDrive drive;
    const QString file = drive.writeFile("QTX/QUARVEL/Delbrane.mdb", "database");
    const QByteArray name = QFile::encodeName(file);
    constexpr off_t LockPage = 0x40000000;
    // Whether another process holds a lock on any of `length` bytes from `start`.
    const auto locked = [&](off_t start, off_t length) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = start;
        range.l_len = length;
        const bool held = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
        ::close(fd);
        return held;
    };
    const pid_t holder = lockholder::HoldingChild(file);
    ASSERT_GT(holder, 0);
    // Not on the database's pending, reserved and shared bytes, nor on
    // any byte of the pages past its lock page (the smallest of 1024 bytes).
    EXPECT_FALSE(locked(LockPage, 512 + 511));
    EXPECT_TRUE(locked(LockPage, 1024));
    EXPECT_FALSE(locked(LockPage + 1024, 1 << 20));
    lockholder::Kill(holder);

    // A copy of the previous release: its lock on its own byte.
    const pid_t previous = lockholder::WaitingChild([&] {
        const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        struct flock byte {};
        byte.l_type = F_WRLCK;
        byte.l_whence = SEEK_SET;
        byte.l_start = LockPage + 4096;
        byte.l_len = 1;
        return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &byte) == 0;
    });
    ASSERT_GT(previous, 0);
    EXPECT_TRUE(fileops::LockedElsewhere(file));
    EXPECT_EQ(fileops::LockFile(file), LockState::HeldElsewhere);
    lockholder::Kill(previous);
    EXPECT_EQ(fileops::LockFile(file), LockState::Held);
    fileops::UnlockFile(file);
}
