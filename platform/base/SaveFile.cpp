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

#include "platform/base/FileLock.h"
#include "platform/base/ProgramIdentity.h"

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

namespace {

// Gives the file open on `fd` the mode, owner and group of `like`: the
// owner only the superuser may give; the group one of the account's own.
// Where the group cannot be given, the group the file has instead gets no
// access at all.
void TakeAttributes(int fd, const struct stat& like)
{
    if (::fchown(fd, like.st_uid, like.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), like.st_gid);
    mode_t mode = like.st_mode & 07777;
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_gid != like.st_gid)
        mode &= ~mode_t(S_IRWXG | S_ISGID);
    ::fchmod(fd, mode);
}

QString& accessModel()
{
    static QString model;
    return model;
}

// What a new file takes when no file of its name stands: the access of the
// model file (its read and write bits; its owner always reads and writes a
// file of the program), else none: the umask's mode then.
bool NewFileAccess(struct stat* access)
{
    if (accessModel().isEmpty() || ::stat(native(accessModel()).constData(), access) != 0
        || !S_ISREG(access->st_mode))
        return false;
    access->st_mode = (access->st_mode & 0666) | S_IRUSR | S_IWUSR;
    return true;
}

// The regular file at `path` (not followed), or false.
bool RegularFile(const QString& path, struct stat* st)
{
    return ::lstat(native(path).constData(), st) == 0 && S_ISREG(st->st_mode);
}

// The rename and the folders' flush of a put in place, `from` flushed
// already. With Existing::Replace `to` is the file a link leads to.
bool RenameFlushed(const QString& from, const QString& to, Existing existing)
{
    const QByteArray f = native(from), t = native(to);
    const auto rename = [&] {
        if (existing == Existing::Replace)
            return ::rename(f.constData(), t.constData()) == 0;
        if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
            return true;
        // A file system that cannot refuse in the rename itself is asked first.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        struct stat st {};
        if (::lstat(t.constData(), &st) == 0) {
            errno = EEXIST;
            return false;
        }
        return ::rename(f.constData(), t.constData()) == 0;
    };
    // Never from under another copy of the program that has the file open.
    if (!RenameOver(from, to, rename))
        return false;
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
    if (existing == Existing::Keep)
        return FlushToDisk(from) && RenameFlushed(from, to, existing);
    const QString target = LinkedFile(to);
    const int fd = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat like {};
    if (RegularFile(target, &like))
        TakeAttributes(fd, like);
    const bool flushed = syncDescriptor(fd, false);
    const int cause = errno;
    ::close(fd);
    tellWatcher(from);
    if (!flushed) {
        errno = cause;
        return false;
    }
    return RenameFlushed(from, target, existing);
}

void SetAccessModel(const QString& path) { accessModel() = path; }

int CreateNewFile(const QString& path, int flags, const QString& like)
{
    struct stat access {};
    const bool given = (!like.isEmpty() && ::stat(native(like).constData(), &access) == 0 && S_ISREG(access.st_mode))
                       || NewFileAccess(&access);
    // Open to its owner alone until it has its group and mode.
    const int fd = ::open(native(path).constData(), flags | O_CREAT | O_EXCL | O_CLOEXEC, given ? 0600 : 0666);
    if (fd >= 0 && given)
        TakeAttributes(fd, access);
    return fd;
}

bool TakeAttributes(const QString& file, const QString& like)
{
    struct stat st {};
    if (::stat(native(like).constData(), &st) != 0)
        return false;
    const int fd = ::open(native(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    TakeAttributes(fd, st);
    ::close(fd);
    return true;
}

namespace {

// The mark of the program's work files in their names.
QString WorkMark() { return vb::FileMark() + QStringLiteral("-work"); }

// The name of a work file for `target`: hidden beside it, with the mark,
// the writer's process id and a number below 100.
QString WorkName(const QString& target, int n)
{
    const int slash = target.lastIndexOf(u'/');
    return QStringLiteral("%1.%2.%3.%4-%5")
        .arg(target.left(slash + 1) /* with its slash, or "" */, target.mid(slash + 1), WorkMark(),
             QString::number(::getpid()), QString::number(n));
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

QString NewWorkFile(const QString& target, int* fdOut)
{
    // A name that no other writer uses.
    for (int n = 0; n < 100; ++n) {
        const QString work = WorkName(target, n);
        // The new content is no more open to others than the old one, from
        // its first byte on.
        const int fd = CreateNewFile(work, O_WRONLY, target);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return QString();
        }
        if (fdOut)
            *fdOut = fd;
        else
            ::close(fd);
        return work;
    }
    errno = EEXIST;
    return QString();
}

// --- SaveFile ---------------------------------------------------------------------------

SaveFile::SaveFile(const QString& target, Existing existing) : target_(target), existing_(existing) {}

SaveFile::~SaveFile() { cancel(); }

bool SaveFile::open()
{
    cancel();
    failed_ = false;
    // A file that replaces another is written where the file a link leads to lies.
    if (existing_ == Existing::Replace)
        target_ = LinkedFile(target_);
    work_ = NewWorkFile(target_, &fd_);
    if (work_.isEmpty()) {
        fd_ = -1;
        return false;
    }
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
    // What made the write fail is still to be told.
    const int cause = errno;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!work_.isEmpty())
        ::unlink(native(work_).constData());
    work_.clear();
    errno = cause;
}

int RemoveLeftoverWork(const QString& folder)
{
    const QRegularExpression work(QStringLiteral("^\\..+\\.%1\\.([0-9]{1,9})-[0-9]{1,2}$")
                                      .arg(QRegularExpression::escape(WorkMark())));
    constexpr time_t Day = 24 * 60 * 60;
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name : dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System)) {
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
