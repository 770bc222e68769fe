/*
 * Dates a backup from the fourteen digits in its name, or else from the file's modification time.
 */
#include "db/RestoreEffects.h"

#include <QFileInfo>
#include <QRegularExpression>

QDateTime BackupTime(const QString& path)
{
    const QFileInfo file(path);
    static const QRegularExpression stamped(QStringLiteral("^Delbrane(\\d{14})\\.mdb$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = stamped.match(file.fileName());
    if (m.hasMatch()) {
        const QDateTime named = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMddHHmmss"));
        // Digits such as 20240231000000 match the pattern but name no real day.
        if (named.isValid())
            return named;
    }
    return file.exists() ? file.lastModified() : QDateTime();
}
