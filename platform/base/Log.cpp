#include "platform/base/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/base/Paths.h"
#include "platform/base/ProgramIdentity.h"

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
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(bytes);
}

} // namespace vb
