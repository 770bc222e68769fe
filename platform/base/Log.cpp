#include "platform/base/Log.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/base/Paths.h"
#include "platform/base/ProgramIdentity.h"
#include "platform/base/SaveFile.h"

namespace vb {

QString LogFilePath()
{
    return QDir(paths::AppPath()).filePath(Identity().title + QStringLiteral(".log"));
}

namespace {

// Moves a log that `adding` bytes would take past the limit to its ".1"
// file, replacing the older one; when it cannot move, it starts again empty.
void KeepBounded(const QString& path, qint64 adding)
{
    const QFileInfo info(path);
    if (!info.exists() || info.size() + adding <= LogFileLimit)
        return;
    const QString older = path + QStringLiteral(".1");
    QFile::remove(older);
    if (!QFile::rename(path, older)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.close();
    }
}

} // namespace

void LogFailure(const QString& what, const QString& details)
{
    QString entry = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) + QStringLiteral("  ")
                    + QString(what).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r')) + QLatin1Char('\n');
    for (const QString& line : details.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        entry += QStringLiteral("    ") + QString(line).remove(QLatin1Char('\r')) + QLatin1Char('\n');
    const QByteArray bytes = entry.toUtf8();
    const QString path = LogFilePath();
    KeepBounded(path, bytes.size());
    // A new log is no more open to others than the program's other files.
    const QByteArray name = QFile::encodeName(path);
    int fd = fileops::CreateNewFile(path, O_WRONLY | O_APPEND);
    if (fd < 0 && errno == EEXIST)
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return;
    QFile file;
    if (file.open(fd, QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle))
        file.write(bytes);
    else
        ::close(fd);
}

} // namespace vb
