/*
 * Maps Windows-style paths onto the Linux file tree and carries out file operations on the result.
 * Resolve picks a starting folder (the program's drive, the root or the current folder) and walks
 * the components from there, with MatchEntry finding the spelling each has on disk. The functions
 * in fileops pass their paths through Resolve first; copies and renames then go on to CopyInPlace
 * and PutInPlace. The drive and the program's folders come from Identity, so SetProgramIdentity
 * has to run before a path that needs them is resolved.
 */
#include "platform/base/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/base/SaveFile.h"

#include "platform/base/ProgramIdentity.h"

namespace paths {

QString ProgramDrive()
{
    const QString variable = vb::Identity().driveVariable;
    QString drive = variable.isEmpty() ? QString() : qEnvironmentVariable(variable.toLocal8Bit().constData());
    if (drive.isEmpty()) drive = QDir::homePath();
    while (drive.size() > 1 && drive.endsWith('/')) drive.chop(1);
    return drive;
}

QString AppPath()
{
    return Resolve(vb::Identity().programFolder);
}

QString PdfFolder()
{
    return Resolve(vb::Identity().pdfFolder);
}

namespace {

// The entry of `dir` named `name` without regard to case; the exact spelling
// wins when both exist.
QString MatchEntry(const QString& dir, const QString& name)
{
    if (name == "." || name == "..") return name;
    // Resolve starts a native absolute path with an empty folder, which QDir would read as the
    // current one.
    QDir d(dir.isEmpty() ? QStringLiteral("/") : dir);
    if (QFileInfo::exists(d.filePath(name))) return name;
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return name;
}

} // namespace

QString Resolve(const QString& path, bool* exists)
{
    QString p = path;
    QString base;
    // "C:\QTX\A.INI" becomes "\QTX\A.INI" on the drive; "C:A.INI" also starts at the drive's top
    // folder.
    if (p.size() >= 2 && p[1] == ':' && p[0].isLetter()) {
        // A drive letter: every drive is the program's drive.
        p = p.mid(2);
        base = ProgramDrive();
    } else if (p.startsWith('\\')) {
        base = ProgramDrive();
    }
    p.replace('\\', '/');
    QString result;
    QString rest;
    if (!base.isEmpty()) {
        result = base;
        rest = p;
    } else if (p.startsWith('/')) {
        result = "";
        rest = p;
    } else {
        result = QDir::currentPath();
        rest = p;
    }
    const QStringList parts = rest.split('/', Qt::SkipEmptyParts);
    // A path that exists as it is spelled resolves to itself: the exact
    // spelling wins at every step.
    if (!parts.isEmpty()) {
        const QString spelled = (result.endsWith('/') ? result : result + "/") + parts.join('/');
        if (QFileInfo::exists(spelled)) {
            if (exists) *exists = true;
            return spelled;
        }
    }
    for (const QString& part : parts) {
        const QString name = MatchEntry(result, part);
        result = (result.endsWith('/') ? result : result + "/") + name;
    }
    // A path of slashes alone has no components, so the empty start has to become the root here.
    if (result.isEmpty()) result = "/";
    if (exists) *exists = QFileInfo::exists(result);
    return result;
}

} // namespace paths

namespace fileops {

QString Dir(const QString& path)
{
    const QFileInfo fi(paths::Resolve(path));
    return fi.exists() && fi.isFile() ? fi.fileName() : QString();
}

bool Exists(const QString& path) { return QFileInfo::exists(paths::Resolve(path)); }

bool IsDirectory(const QString& path) { return QFileInfo(paths::Resolve(path)).isDir(); }

bool IsReadOnlyFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(paths::Resolve(path));
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // The mode comes first because access lets the superuser write whatever the bits say. Only
    // EACCES counts after it, so a read-only mount (EROFS) does not make a file read-only.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
           || (::access(name.constData(), W_OK) != 0 && errno == EACCES);
}

bool CanCreateFilesIn(const QString& folder)
{
    const QByteArray name = QFile::encodeName(paths::Resolve(folder));
    // Reads errno when called, so no other system call may come between the failure and this test.
    // A missing folder (ENOENT) is no refusal and yields true.
    const auto refused = [] { return errno == EACCES || errno == EPERM || errno == EROFS; };
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return !refused();
    int fd = ::open(name.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // These three errors are taken to mean that unnamed files are not supported here, which leaves
    // the named probe below to decide.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return !refused();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray probe = name + "/.probe-" + QByteArray::number(::getpid()) + '-' + QByteArray::number(attempt);
        fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.constData());
            return true;
        }
        // A name already taken says nothing about permission, so the next number is tried.
        if (errno != EEXIST)
            return !refused();
    }
    return true;
}

bool FileCopy(const QString& source, const QString& target)
{
    // Written to a new file beside the target and put in place in one step,
    // so that a failed copy or a power cut never leaves half a file.
    return CopyInPlace(paths::Resolve(source), paths::Resolve(target));
}

bool Kill(const QString& path)
{
    const QString p = paths::Resolve(path);
    return QFileInfo(p).isFile() && QFile::remove(p);
}

bool Name(const QString& oldPath, const QString& newPath)
{
    const QString from = paths::Resolve(oldPath);
    const QString to = paths::Resolve(newPath);
    // Gives an early answer only; Existing::Keep makes the rename itself refuse a target that
    // appears after this check, where the file system can.
    if (!QFileInfo::exists(from) || QFileInfo::exists(to)) return false;
    return PutInPlace(from, to, Existing::Keep);
}

bool MkDir(const QString& path)
{
    return QDir().mkpath(paths::Resolve(path));
}

} // namespace fileops
