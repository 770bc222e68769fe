#pragma once
// What the engine's own files share: a self-finalizing prepared statement,
// the turning of SQLite failures into Jet errors, the all-or-nothing helper
// and the checks of a table named in a statement.
//
// Internal to the engine (Engine*.cpp).
#include "platform/db/Engine.h"
#include "platform/db/JetErrors.h"

#include <sqlite3.h>

namespace vb::dbcore {

inline const char* const kLinks = "__jet_links";
inline const char* const kIndexes = "__jet_indexes";

inline bool isInternalTable(const QString& name)
{
    return name.startsWith(QLatin1String("sqlite_")) || name.startsWith(QLatin1String("__jet_"))
        || name == QLatin1String("__rebuild");
}

inline QString u8(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql) : db_(db)
    {
        const QByteArray u = sql.toUtf8();
        rc_ = sqlite3_prepare_v2(db, u.constData(), u.size(), &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Raises the Jet error of an SQLite failure (SqliteError, JetErrors.h).
[[noreturn]] void failSqlite(sqlite3* db, int rc, const QString& sql);

// What a file on disk holds, from its first bytes.
enum class FileKind { Missing, Folder, Unreadable, Empty, Sqlite, Jet, Other };
FileKind kindOf(const QString& path);

// The column's text in a CREATE TABLE.
QString columnSql(const ColumnDef& c);

// Runs work inside a transaction (a savepoint when one is open already):
// all of it lands or none of it.
template <typename F>
inline void allOrNothing(FileConnection& f, F&& work)
{
    const QString level = f.begin();
    try {
        work();
        f.commit(level);
    } catch (...) {
        f.rollback(level);
        throw;
    }
}

// The table of a name, raising 3078 when there is none.
TableInfo needTable(FileConnection& f, const QString& name);
// Likewise, refusing a linked table.
TableInfo needLocalTable(FileConnection& f, const QString& name);
// Raises 3027 on a read-only file.
void needWritable(const FileConnection& f);

} // namespace vb::dbcore
