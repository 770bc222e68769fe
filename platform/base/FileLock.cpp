// Locks that die with their process, on the locked file itself and on a lock
// file beside it.
#include "platform/base/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "platform/base/ProgramIdentity.h"
#include "platform/base/NativePath.h"

namespace fileops {

namespace {

// The byte of the locked file that carries its lock: in the page at 1 GiB
// that the database never reads or writes (its lock page), past the bytes
// it locks there (its pending, reserved and shared bytes), so that the two
// never meet, and a file system that enforces byte-range locks refuses none
// of the database's reads. The page is at least 1024 bytes long. A lock may
// lie past a file's end.
constexpr off_t LockByte = 0x40000000 + 1023;
// Where the previous release put it: in the first data page past 1 GiB. A
// copy of that release still running holds it, so it is looked at too.
constexpr off_t PreviousLockByte = 0x40000000 + 4096;

struct HeldLock {
    int lockFd; // the lock file, -1 when it could not be locked
    int fileFd; // the locked file itself, -1 while there is none
    pid_t holder;
};

// The locks this process holds, by the lock file's path. A child forked
// since shares their descriptors but holds none of them itself.
std::map<QString, HeldLock>& taken()
{
    static std::map<QString, HeldLock> locks;
    return locks;
}

HeldLock* Held(const QString& lock)
{
    const auto it = taken().find(lock);
    return it != taken().end() && it->second.holder == ::getpid() ? &it->second : nullptr;
}

bool TryLock(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

struct flock ByteOf(short type, off_t at = LockByte)
{
    struct flock byte {};
    byte.l_type = type;
    byte.l_whence = SEEK_SET;
    byte.l_start = at;
    byte.l_len = 1;
    return byte;
}

// Whether a copy of the previous release holds the file open on `fd`: 0
// when none does, EWOULDBLOCK when one does, else why that cannot be told.
int PreviousHolder(int fd)
{
    struct flock byte = ByteOf(F_WRLCK, PreviousLockByte);
    if (::fcntl(fd, F_OFD_GETLK, &byte) != 0)
        return errno;
    return byte.l_type == F_UNLCK ? 0 : EWOULDBLOCK;
}

// Whether the descriptor `fd` is open on the file `st` describes.
bool SameFile(int fd, const struct stat& st)
{
    struct stat open {};
    return ::fstat(fd, &open) == 0 && open.st_dev == st.st_dev && open.st_ino == st.st_ino;
}

// A descriptor of this process that holds the lock of the file `st`
// describes (under another name it had when it was locked), else -1.
int OwnLockOn(const struct stat& st)
{
    for (const auto& [lock, held] : taken())
        if (held.holder == ::getpid() && held.fileFd >= 0 && SameFile(held.fileFd, st))
            return held.fileFd;
    return -1;
}

// Opens the file `name` and takes its lock, which then lies on the file the
// name leads to. The descriptor, or -1 with *error: EWOULDBLOCK while
// another process holds it, else why the file cannot be opened to write or
// locked (ENOENT when there is none).
int LockItself(const QByteArray& name, int* error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            *error = errno;
            return -1;
        }
        struct flock byte = ByteOf(F_WRLCK);
        int result = 0;
        while (::fcntl(fd, F_OFD_SETLK, &byte) != 0 && (result = errno) == EINTR)
            result = 0;
        // A copy of the previous release holds it on its own byte.
        if (result == 0)
            result = PreviousHolder(fd);
        struct stat there {};
        if (result == 0 && ::stat(name.constData(), &there) == 0 && SameFile(fd, there))
            return fd;
        // Locked by this process under another name: the lock is shared.
        struct stat open {};
        const int own = ::fstat(fd, &open) == 0 ? OwnLockOn(open) : -1;
        ::close(fd);
        if (result != 0 && own >= 0)
            return ::fcntl(own, F_DUPFD_CLOEXEC, 0);
        if (result != 0) {
            *error = result == EACCES || result == EAGAIN ? EWOULDBLOCK : result;
            return -1;
        }
        // Another file took the name meanwhile (or it went): the name is opened again.
    }
    *error = EBUSY;
    return -1;
}

// Whether another process holds the lock of the file `name` itself, looked
// at through a descriptor open to read: 0 when none does, EWOULDBLOCK when
// one does, else why that cannot be told (ENOENT when there is no file).
int TestItself(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct flock byte = ByteOf(F_WRLCK);
    struct stat open {};
    int result = ::fcntl(fd, F_OFD_GETLK, &byte) != 0 ? errno : byte.l_type == F_UNLCK ? 0 : EWOULDBLOCK;
    if (result == 0)
        result = PreviousHolder(fd);
    if (result == EWOULDBLOCK && ::fstat(fd, &open) == 0 && OwnLockOn(open) >= 0)
        result = 0;
    ::close(fd);
    return result;
}

// Opens (makes) the lock file `lock` and locks it: the descriptor, or -1
// with *error (EWOULDBLOCK while another process holds it); *made tells
// whether it was made.
int LockLockFile(const QString& lock, int* error, bool* made)
{
    const QByteArray name = QFile::encodeName(lock);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    *made = fd >= 0;
    if (fd >= 0) {
        // Every account that may write the locked file may open its lock
        // file, whatever the umask of the account that made it.
        ::fchmod(fd, 0644);
    } else {
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        // A lock file another account made may be only readable: a lock needs no more.
        if (fd < 0 && errno == EACCES)
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = EISDIR;
        ::close(fd);
        return -1;
    }
    if (!TryLock(fd)) {
        *error = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether another process holds the lock file `lock`, or whether that
// cannot be told (it is there but cannot be opened, or is no file).
bool LockFileHeld(const QString& lock)
{
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno != ENOENT;
    struct stat st {};
    bool held = true;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (TryLock(fd)) {
            held = false;
        } else if (errno != EWOULDBLOCK) {
            // A file system that keeps such locks as byte-range locks (NFS)
            // refuses an exclusive one on a descriptor open to read: it is
            // asked whether one is held instead.
            struct flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            held = ::fcntl(fd, F_GETLK, &whole) != 0 || whole.l_type != F_UNLCK;
        }
    }
    ::close(fd);
    return held;
}

} // namespace

QString LockFileOf(const QString& path)
{
    const QString file = LinkedFile(path);
    const int slash = file.lastIndexOf(u'/');
    return file.left(slash + 1) + u'.' + file.mid(slash + 1) + u'.' + vb::FileMark() + QStringLiteral("-lock");
}

LockState LockFile(const QString& path, int* cause, QString* causeFile)
{
    const QString lock = LockFileOf(path);
    if (Held(lock))
        return LockState::Held;
    // Held by another process on the file itself (under any of its names):
    // nothing is made, not even a lock file.
    if (TestItself(QFile::encodeName(LinkedFile(path))) == EWOULDBLOCK)
        return LockState::HeldElsewhere;
    int lockError = 0;
    bool made = false;
    const int lockFd = LockLockFile(lock, &lockError, &made);
    if (lockFd < 0 && lockError == EWOULDBLOCK)
        return LockState::HeldElsewhere;

    const QByteArray file = QFile::encodeName(LinkedFile(path));
    int fileError = 0;
    const int fileFd = LockItself(file, &fileError);
    // A file this account may only read is looked at all the same.
    if (fileFd < 0 && (fileError == EACCES || fileError == EPERM || fileError == EROFS))
        fileError = TestItself(file);
    // No process has open a file that is not there, nor a folder in its
    // place; none can put one where a file stands in the place of its folder.
    const bool noFile = fileError == ENOENT || fileError == EISDIR;
    if (fileFd >= 0 || ((fileError == 0 || noFile) && lockFd >= 0) || fileError == ENOTDIR) {
        taken()[lock] = {lockFd, fileFd, ::getpid()};
        return LockState::Held;
    }
    if (fileError == EWOULDBLOCK) {
        // The holder's file tells: a lock file made in place of one gone
        // astray is of no use and goes again.
        if (made)
            ::unlink(QFile::encodeName(lock).constData());
        if (lockFd >= 0)
            ::close(lockFd);
        return LockState::HeldElsewhere;
    }
    if (lockFd >= 0)
        ::close(lockFd);
    // Neither the file itself nor its lock file tells whether it is free.
    const bool lockFileAtFault = fileError == 0 || noFile;
    if (cause)
        *cause = lockFileAtFault ? lockError : fileError;
    if (causeFile)
        *causeFile = lockFileAtFault ? lock : QFile::decodeName(file);
    return LockState::Unavailable;
}

bool LockedElsewhere(const QString& path)
{
    const QString lock = LockFileOf(path);
    if (Held(lock))
        return false;
    return TestItself(QFile::encodeName(LinkedFile(path))) == EWOULDBLOCK || LockFileHeld(lock);
}

bool RenameOver(const QString& from, const QString& to, const std::function<bool()>& rename)
{
    HeldLock* held = Held(LockFileOf(to));
    if (!held) {
        if (LockedElsewhere(to)) {
            errno = EBUSY;
            return false;
        }
        return rename();
    }
    // The file there must be the one the lock lies on: one put there by
    // anything else may be another process's.
    const QByteArray target = QFile::encodeName(to);
    struct stat there {};
    if (::stat(target.constData(), &there) == 0) {
        int error = 0;
        if (held->fileFd < 0 && (held->fileFd = LockItself(target, &error)) < 0) {
            errno = EBUSY;
            return false;
        }
        if (!SameFile(held->fileFd, there)) {
            errno = EBUSY;
            return false;
        }
    }
    // The new file is locked before it takes the place, so that whoever
    // opens the name at any moment finds a locked file.
    int error = 0;
    const int fresh = LockItself(QFile::encodeName(from), &error);
    if (fresh < 0) {
        errno = error == EWOULDBLOCK ? EBUSY : error;
        return false;
    }
    if (!rename()) {
        const int cause = errno;
        ::close(fresh);
        errno = cause;
        return false;
    }
    if (held->fileFd >= 0)
        ::close(held->fileFd);
    held->fileFd = fresh;
    return true;
}

void UnlockFile(const QString& path)
{
    const QString lock = LockFileOf(path);
    const HeldLock* held = Held(lock);
    if (!held)
        return;
    if (held->lockFd >= 0)
        ::close(held->lockFd);
    if (held->fileFd >= 0)
        ::close(held->fileFd);
    taken().erase(lock);
}

} // namespace fileops
