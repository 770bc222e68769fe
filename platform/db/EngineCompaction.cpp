// Compacted copies of a database file.
#include "platform/db/EngineInternal.h"

#include "platform/db/JetSql.h"
#include "platform/db/Storage.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace vb::dbcore {

// --- Compaction ----------------------------------------------------------------------

void FileConnection::vacuumInto(const QString& target)
{
    exec(QStringLiteral("VACUUM main INTO %1").arg(QuoteText(target)));
}

void CompactFile(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        Fail(jeterr::FileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(source));
    if (QFileInfo::exists(target))
        Fail(jeterr::DatabaseExists, QStringLiteral("データベース '%1' は既に存在します。").arg(target));
    if (IsFileOpen(source))
        Fail(jeterr::FileInUse, QStringLiteral("ファイル '%1' は既に使用されています。").arg(source));
    auto c = OpenFile(source, true);
    try {
        c->vacuumInto(target);
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

} // namespace vb::dbcore
