// Putting files in place by rename with the new file and its folder flushed to disk.
#include "platform/base/SaveFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace fileops {

namespace {

std::function<void(const QString&)>& watcher()
{
    static std::function<void(const QString&)> w;
    return w;
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool syncDescriptor(int fd, bool folder)
{
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        // Some file systems cannot flush a folder's entries; their renames
        // are as safe as they can be made there.
        return folder && (errno == EINVAL || errno == ENOTSUP);
    }
    return true;
}

void tellWatcher(const QString& path)
{
    if (watcher())
        watcher()(path);
}

} // namespace

bool FlushToDisk(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    const bool ok = syncDescriptor(fd, folder);
    ::close(fd);
    tellWatcher(path);
    return ok;
}

QString FolderOf(const QString& path)
{
    const int slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

namespace {

// The rename and the folders' flush of a put in place, `from` flushed already.
bool RenameFlushed(const QString& from, const QString& to, Existing existing)
{
    const QByteArray f = native(from), t = native(to);
    if (existing == Existing::Keep) {
        if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) != 0) {
            // A file system that cannot refuse in the rename itself is asked first.
            if (errno != EINVAL && errno != ENOSYS)
                return false;
            struct stat st {};
            if (::lstat(t.constData(), &st) == 0 || ::rename(f.constData(), t.constData()) != 0)
                return false;
        }
    } else if (::rename(f.constData(), t.constData()) != 0) {
        return false;
    }
    const QString folder = FolderOf(to);
    FlushToDisk(folder);
    const QString fromFolder = FolderOf(from);
    if (QFileInfo(fromFolder).canonicalFilePath() != QFileInfo(folder).canonicalFilePath())
        FlushToDisk(fromFolder);
    return true;
}

} // namespace

bool PutInPlace(const QString& from, const QString& to, Existing existing)
{
    return FlushToDisk(from) && RenameFlushed(from, to, existing);
}

namespace {

// The name of a SaveFile's work file: the target, the writer's process id
// and a number below 100.
QString WorkName(const QString& target, int n)
{
    return QStringLiteral("%1.%2-%3.new").arg(target, QString::number(::getpid()), QString::number(n));
}

// The program a process runs, "" when it cannot be looked at (another
// user's); a program replaced on disk since it started is still itself.
QString ProgramOf(const QString& process)
{
    QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(process));
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    return exe;
}

// Whether the process `pid` may still be writing: it is running and it is
// this program (another instance, or this one). One that cannot be looked
// at may be.
bool MayBeWriting(pid_t pid)
{
    if (pid == ::getpid())
        return true;
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    const QString exe = ProgramOf(QString::number(pid));
    return exe.isEmpty() || exe == ProgramOf(QStringLiteral("self"));
}

} // namespace

// --- SaveFile ---------------------------------------------------------------------------

SaveFile::SaveFile(const QString& target, Existing existing) : target_(target), existing_(existing) {}

SaveFile::~SaveFile() { cancel(); }

bool SaveFile::open()
{
    cancel();
    failed_ = false;
    // A name beside the target that no other writer uses.
    for (int n = 0; n < 100; ++n) {
        work_ = WorkName(target_, n);
        fd_ = ::open(native(work_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        work_.clear();
        return false;
    }
    struct stat st {};
    if (::stat(native(target_).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd_, st.st_mode & 07777);
    return true;
}

bool SaveFile::write(const char* data, qint64 size)
{
    if (fd_ < 0 || failed_)
        return false;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failed_ = true;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool SaveFile::commit()
{
    if (fd_ < 0 || failed_) {
        cancel();
        return false;
    }
    // Flushed through the descriptor that wrote it (which hears of a failed
    // write-back), then put in place without a second flush.
    const bool flushed = syncDescriptor(fd_, false);
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (flushed)
        tellWatcher(work_);
    if (!flushed || !closed || !RenameFlushed(work_, target_, existing_)) {
        cancel();
        return false;
    }
    work_.clear();
    return true;
}

void SaveFile::cancel()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!work_.isEmpty())
        ::unlink(native(work_).constData());
    work_.clear();
}

int RemoveLeftoverWork(const QString& folder)
{
    static const QRegularExpression work(QStringLiteral("^.+\\.([0-9]{1,9})-[0-9]{1,2}\\.new$"));
    constexpr time_t Day = 24 * 60 * 60;
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name : dir.entryList({QStringLiteral("*.new")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = work.match(name);
        if (!match.hasMatch())
            continue;
        const QByteArray path = native(dir.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const bool stale = std::time(nullptr) - st.st_mtime > Day;
        if (!stale && MayBeWriting(static_cast<pid_t>(match.captured(1).toLong())))
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool WriteInPlace(const QString& to, const QByteArray& bytes)
{
    SaveFile file(to);
    return file.open() && file.write(bytes) && file.commit();
}

bool CopyInPlace(const QString& from, const QString& to, Existing existing)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    SaveFile out(to, existing);
    if (!out.open())
        return false;
    char buf[1 << 16];
    qint64 n;
    while ((n = in.read(buf, sizeof buf)) > 0)
        if (!out.write(buf, n))
            return false;
    return n == 0 && out.commit();
}

void SetFlushWatcherForTests(std::function<void(const QString& path)> watcher_)
{
    watcher() = std::move(watcher_);
}

} // namespace fileops
