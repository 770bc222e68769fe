// A Jet file of the Windows program written as a database file of this program.
#include "platform/db/MdbReader.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include "platform/base/SaveFile.h"
#include "platform/db/EngineInternal.h"
#include "platform/db/JetSql.h"

namespace vb::dbcore {

namespace {

// Writes every table of the Jet file into the new, empty file c.
void writeTables(JetFile& jet, FileConnection& c)
{
    allOrNothing(c, [&] {
        for (TableInfo t : jet.tables()) {
            // The rows go in before the indexes are built; the key's
            // columns are required as Jet has them.
            const std::vector<IndexDef> indexes = std::move(t.indexes);
            t.indexes.clear();
            for (const IndexDef& ix : indexes)
                if (ix.primary)
                    for (ColumnDef& col : t.columns)
                        if (ix.fields.contains(col.name))
                            col.required = true;
            c.createTable(t);
            QStringList params;
            for (size_t i = 0; i < t.columns.size(); ++i)
                params << QStringLiteral("?%1").arg(i + 1);
            Statement insert(c.handle(), QStringLiteral("INSERT INTO main.%1 VALUES (%2)")
                                             .arg(QuoteName(t.name), params.join(QStringLiteral(", "))));
            if (insert.prepareCode() != SQLITE_OK)
                failSqlite(c.handle(), insert.prepareCode(), t.name);
            const long long rows = jet.copyRows(t.name, c.handle(), insert.get());
            for (const IndexDef& ix : indexes)
                c.createIndex(t.name, ix);
            Statement count(c.handle(), QStringLiteral("SELECT count(*) FROM main.%1").arg(QuoteName(t.name)));
            if (sqlite3_step(count.get()) != SQLITE_ROW || sqlite3_column_int64(count.get(), 0) != rows)
                Fail(jeterr::DamagedFile, QStringLiteral("テーブル '%1' の行を書き写せません。").arg(t.name));
        }
    });
}

} // namespace

void ConvertJetFile(const QString& jetPath, const QString& target)
{
    if (QFileInfo::exists(target))
        Fail(jeterr::DatabaseExists, QStringLiteral("データベース '%1' は既に存在します。").arg(target));
    JetFile jet(jetPath);
    QString column;
    if (!jet.everyColumnKept(&column))
        Fail(jeterr::UnrecognisedFormat,
             QStringLiteral("Jet ファイル '%1' の列 %2 はこのプログラムでは扱えません。").arg(jetPath, column));
    try {
        std::shared_ptr<FileConnection> c = CreateFile(target);
        // The converted rows are no more open to others than the original's.
        fileops::TakeAttributes(target, jetPath);
        writeTables(jet, *c);
    } catch (...) {
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
        throw;
    }
    // The file is closed now; it reaches the disk before anything renames it.
    if (!fileops::FlushToDisk(target) || !fileops::FlushToDisk(fileops::FolderOf(target))) {
        QFile::remove(target);
        Fail(jeterr::DiskError, QStringLiteral("データベース '%1' をディスクに書き込めません。").arg(target));
    }
}

} // namespace vb::dbcore
