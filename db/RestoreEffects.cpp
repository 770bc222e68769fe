#include "db/RestoreEffects.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <set>

QDateTime BackupTime(const QString& path)
{
    const QFileInfo file(path);
    static const QRegularExpression stamped(QStringLiteral("^Delbrane(\\d{14})\\.mdb$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = stamped.match(file.fileName());
    if (m.hasMatch()) {
        const QDateTime named = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMddHHmmss"));
        if (named.isValid())
            return named;
    }
    return file.exists() ? file.lastModified() : QDateTime();
}

long DocumentsRestoreRemoves(const std::vector<BackupEntry>& stored, const std::vector<BackupEntry>& held, long from,
                             long to, RestoreMode mode)
{
    // The restore's own bounds: 999 to 999 brings back every document.
    const bool all = from == AllDocumentsBound && to == AllDocumentsBound;
    const auto inRange = [&](long n) { return all || (n >= from && n <= to); };
    std::set<long> restored;
    for (const BackupEntry& e : held)
        if (inRange(e.number))
            restored.insert(e.number);
    long removed = 0;
    for (const BackupEntry& e : stored) {
        // 上書き更新 of every document removes only what the backup holds
        // again; of a range, every stored document of the range.
        const bool deleted = mode == RestoreReplaceAll || (all ? restored.count(e.number) > 0 : inRange(e.number));
        if (deleted && restored.count(e.number) == 0)
            ++removed;
    }
    return removed;
}
