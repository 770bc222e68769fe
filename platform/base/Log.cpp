#include "platform/base/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "platform/base/Paths.h"
#include "platform/base/ProgramIdentity.h"

namespace vb {

QString LogFilePath()
{
    return QDir(paths::AppPath()).filePath(Identity().title + QStringLiteral(".log"));
}

void LogFailure(const QString& what, const QString& details)
{
    QString entry = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) + QStringLiteral("  ")
                    + QString(what).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r')) + QLatin1Char('\n');
    for (const QString& line : details.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        entry += QStringLiteral("    ") + QString(line).remove(QLatin1Char('\r')) + QLatin1Char('\n');
    QFile file(LogFilePath());
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(entry.toUtf8());
}

} // namespace vb
