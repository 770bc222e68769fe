// Locks that die with their process, on a lock file beside the locked file.
#include "platform/base/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>

#include "platform/base/ProgramIdentity.h"
#include "platform/base/NativePath.h"

namespace fileops {

namespace {

struct HeldLock {
    int fd;
    pid_t holder;
};

// The locks this process holds, by the lock file's path. A child forked
// since shares their descriptors but holds none of them itself.
std::map<QString, HeldLock>& taken()
{
    static std::map<QString, HeldLock> locks;
    return locks;
}

bool Holds(const QString& lock)
{
    const auto it = taken().find(lock);
    return it != taken().end() && it->second.holder == ::getpid();
}

QString LockFileOf(const QString& path)
{
    const QString file = LinkedFile(path);
    const int slash = file.lastIndexOf(u'/');
    return file.left(slash + 1) + u'.' + file.mid(slash + 1) + u'.' + vb::FileMark() + QStringLiteral("-lock");
}

bool TryLock(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace

LockState LockFile(const QString& path)
{
    const QString lock = LockFileOf(path);
    if (Holds(lock))
        return LockState::Held;
    const QByteArray name = QFile::encodeName(lock);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A lock file another account made may be only readable: a lock needs no more.
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return LockState::Unavailable;
    if (!TryLock(fd)) {
        const int cause = errno;
        ::close(fd);
        return cause == EWOULDBLOCK ? LockState::HeldElsewhere : LockState::Unavailable;
    }
    taken()[lock] = {fd, ::getpid()};
    return LockState::Held;
}

bool LockedElsewhere(const QString& path)
{
    const QString lock = LockFileOf(path);
    if (Holds(lock))
        return false;
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool free = TryLock(fd) || errno != EWOULDBLOCK;
    ::close(fd);
    return !free;
}

void UnlockFile(const QString& path)
{
    const QString lock = LockFileOf(path);
    if (!Holds(lock))
        return;
    ::close(taken()[lock].fd);
    taken().erase(lock);
}

} // namespace fileops
