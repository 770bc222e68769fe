// The schema as DAO sees it: tables, links, columns, indexes, and the rebuild of a table.
#include "platform/db/EngineInternal.h"

#include "platform/db/JetSql.h"
#include "platform/db/MdbReader.h"
#include "platform/db/Storage.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace vb::dbcore {

// --- Schema ------------------------------------------------------------------------

struct SchemaGuard {};

// The columns of a table or view as DAO reports them.
static void readColumns(sqlite3* db, const QString& schema, const QString& name, TableInfo* t)
{
    Statement st(db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, QuoteName(name)));
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        ColumnDef c;
        c.name = u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
        ParseDeclaredType(u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2))), &c.type, &c.size);
        c.required = sqlite3_column_int(st.get(), 3) != 0;
        t->columns.push_back(c);
    }
}

// Index names as DAO knows them: SQLite's name -> (DAO's name, primary), of
// one table or ("" ) of every table.
static QHash<QString, std::pair<QString, bool>> indexNames(sqlite3* db, const QString& table)
{
    QHash<QString, std::pair<QString, bool>> meta;
    // The table of index names exists once createIndex has made it. In a file without it the
    // prepare below fails and the map comes back empty, which readLocalTable takes as "no separate
    // DAO names".
    QString sql = QStringLiteral("SELECT sqlname, name, isprimary FROM main.%1").arg(QLatin1String(kIndexes));
    if (!table.isEmpty())
        sql += QStringLiteral(" WHERE tbl = %1").arg(QuoteText(table));
    Statement st(db, sql);
    if (st.prepareCode() == SQLITE_OK)
        while (sqlite3_step(st.get()) == SQLITE_ROW)
            meta.insert(u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))),
                        {u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1))),
                         sqlite3_column_int(st.get(), 2) != 0});
    return meta;
}

// A local table of the file, its columns and indexes.
static TableInfo readLocalTable(sqlite3* db, const QString& name, const QHash<QString, std::pair<QString, bool>>& meta)
{
    TableInfo t;
    t.name = name;
    // The engine's own tables are named "MSys...".
    if (name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
        t.attributes = dbSystemObject;
    // Column order here is the order of the table's declaration; rebuild and moveColumn depend on
    // it.
    readColumns(db, QStringLiteral("main"), name, &t);
    Statement st(db, QStringLiteral("PRAGMA main.index_list(%1)").arg(QuoteName(name)));
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        const QString sqlName = u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
        // SQLite makes these indexes itself for UNIQUE and PRIMARY KEY constraints. They cannot be
        // dropped on their own, so they are not reported.
        if (sqlName.startsWith(QLatin1String("sqlite_autoindex")))
            continue;
        IndexDef ix;
        // An index without a recorded name is shown under its SQLite name and as not primary.
        // sqliteIndexName relies on the same rule when it falls back to the name it was given.
        const auto m = meta.value(sqlName, {sqlName, false});
        ix.name = m.first;
        ix.primary = m.second;
        ix.unique = sqlite3_column_int(st.get(), 2) != 0;
        Statement cols(db, QStringLiteral("PRAGMA main.index_info(%1)").arg(QuoteName(sqlName)));
        // The rows come in key order, so the fields keep their places in a compound index.
        while (sqlite3_step(cols.get()) == SQLITE_ROW)
            ix.fields << u8(reinterpret_cast<const char*>(sqlite3_column_text(cols.get(), 2)));
        // SQLite lists the newest index first. Putting each one at the front restores the order of
        // creation: indexes made as A, B are listed as B, A and end up as A, B.
        t.indexes.insert(t.indexes.begin(), ix);
    }
    return t;
}

// Fills the cache that the lookups below read: schema_ maps a folded name to its table, order_
// keeps the listing order, local tables first and then links. It returns at once while
// schemaValid_ holds, so a change to the design must either clear that flag or go through
// reloadLocalTable.
void FileConnection::loadSchema()
{
    if (schemaValid_)
        return;
    schema_.clear();
    order_.clear();
    // Local tables.
    QStringList tables;
    {
        Statement st(db_, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type='table' ORDER BY rowid"));
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            const QString name = u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
            if (!isInternalTable(name))
                tables << name;
        }
    }
    // One reading serves all the tables. The map is keyed by SQLite's index names, which are
    // unique within the file, so indexes of different tables cannot collide.
    const auto meta = indexNames(db_, QString());
    for (const QString& name : tables) {
        order_ << name;
        schema_.insert(FoldName(name), readLocalTable(db_, name, meta));
    }
    // Links.
    {
        Statement st(db_, QStringLiteral("SELECT name, connect, source FROM main.%1 ORDER BY rowid").arg(QLatin1String(kLinks)));
        // A file that has not been given a link has no links table; the failed prepare then means
        // that there are none.
        if (st.prepareCode() == SQLITE_OK) {
            while (sqlite3_step(st.get()) == SQLITE_ROW) {
                TableInfo t;
                t.name = u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
                t.connect = u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
                t.sourceTable = u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2)));
                t.attributes = dbAttachedTable;
                // The columns come from the temp view made by attachLink. A link whose view could
                // not be made is still listed, but without columns.
                readColumns(db_, QStringLiteral("temp"), t.name, &t);
                order_ << t.name;
                schema_.insert(FoldName(t.name), t);
            }
        }
    }
    schemaValid_ = true;
    ++schemaGeneration_;
}

// After a table of this file was created or given an index: reads that
// table alone instead of the whole schema (a template's forty tables would
// otherwise read the schema forty times over). Statements prepared for the
// old shape are dropped as after a full reading.
void FileConnection::reloadLocalTable(const QString& name)
{
    // With no valid cache there is nothing to patch: the next lookup reads the whole schema, this
    // table included.
    if (!schemaValid_)
        return;
    const QString key = FoldName(name);
    // This must be asked before the insert, which would make the answer true in each case. It
    // keeps a table that is already listed from entering order_ twice.
    const bool known = schema_.contains(key);
    schema_.insert(key, readLocalTable(db_, name, indexNames(db_, name)));
    if (!known)
        order_ << name;
    ++schemaGeneration_;
}

QStringList FileConnection::tableNames()
{
    loadSchema();
    return order_;
}

// Looks a table or link up by its folded name and copies the entry out. When it returns false,
// info is left untouched.
bool FileConnection::tableInfo(const QString& name, TableInfo* info)
{
    loadSchema();
    auto it = schema_.constFind(FoldName(name));
    if (it == schema_.constEnd())
        return false;
    *info = *it;
    return true;
}

// Gives the name as the file spells it, or an empty string when there is no such table or link.
// Callers use it both to test for existence and to get the exact spelling that the SQL comparisons
// on stored names need.
QString FileConnection::resolveTable(const QString& name)
{
    loadSchema();
    auto it = schema_.constFind(FoldName(name));
    return it == schema_.constEnd() ? QString() : it->name;
}

// An empty result covers both an unknown table and an unknown column.
QString FileConnection::resolveColumn(const QString& table, const QString& name)
{
    TableInfo t;
    if (!tableInfo(table, &t))
        return QString();
    for (const ColumnDef& c : t.columns)
        if (SameName(c.name, name))
            return c.name;
    return QString();
}

TableInfo needTable(FileConnection& f, const QString& name)
{
    TableInfo t;
    if (!f.tableInfo(name, &t))
        Fail(jeterr::NoSuchTable, QStringLiteral("テーブル '%1' が見つかりません。").arg(name));
    return t;
}

// A local table (not a link) whose design may change.
TableInfo needLocalTable(FileConnection& f, const QString& name)
{
    TableInfo t = needTable(f, name);
    // Any attribute is refused, not the link flag alone: readLocalTable marks the "MSys" tables
    // with dbSystemObject, so their design is closed here too.
    if (t.attributes != 0)
        Fail(jeterr::OperationNotSupported, QStringLiteral("リンク テーブルのデザインは変更できません。"));
    return t;
}

void needWritable(const FileConnection& f)
{
    if (f.readOnly())
        Fail(jeterr::NotUpdatable, QStringLiteral("データベースまたはオブジェクトは読み取り専用なので、更新できません。"));
}

// Makes the temp views of the links recorded in the file. Temp views last no longer than the
// connection, so each new connection has to make them again from the stored rows.
void FileConnection::attachLinks()
{
    Statement st(db_, QStringLiteral("SELECT name, connect, source FROM main.%1").arg(QLatin1String(kLinks)));
    if (st.prepareCode() != SQLITE_OK)
        return;
    // All rows are read before the first link is attached, so no reading of the links table is
    // under way while attachLink attaches files and creates views.
    std::vector<std::array<QString, 3>> links;
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        links.push_back({u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))),
                         u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1))),
                         u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2)))});
    for (const auto& l : links) {
        // Each link has its own try, so one that fails does not keep those after it from being
        // attached.
        try {
            attachLink(l[0], ResolvePath(DataSourceOf(l[1])), l[2]);
        } catch (const RuntimeError&) {
            // A link whose file is gone stays listed; reading it fails.
        }
    }
    // A schema read before this point would show the links without their columns.
    schemaValid_ = false;
}

// Reads a linked table through a view of the other file, attached once per
// file (a Jet file as an in-memory copy).
void FileConnection::attachLink(const QString& name, const QString& file, const QString& sourceTable)
{
    // attached_ maps a file's path to the schema name it was attached under, so several links into
    // one file share one attachment.
    QString schema = attached_.value(file);
    if (schema.isEmpty()) {
        // The number follows the count of files attached so far: with two in the map, the next one
        // becomes lnk3.
        schema = QStringLiteral("lnk%1").arg(attached_.size() + 1);
        const FileKind kind = kindOf(file);
        if (kind == FileKind::Sqlite) {
            exec(QStringLiteral("ATTACH DATABASE %1 AS %2").arg(QuoteText(file), schema));
        } else if (kind == FileKind::Jet) {
            exec(QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(schema));
            CopyJetFile(file, db_, schema);
        } else {
            // A missing file has its own error; a folder, an unreadable file, an empty one or
            // another format all count as unrecognised.
            Fail(kind == FileKind::Missing ? jeterr::FileNotFound : jeterr::UnrecognisedFormat,
                 QStringLiteral("リンク先のファイル '%1' を開けません。").arg(file));
        }
        attached_.insert(file, schema);
    }
    // The view has to be a temp one: SQLite lets a view in main refer to main alone, while a temp
    // view may read from any attached database.
    exec(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT * FROM %2.%3").arg(QuoteName(name), schema, QuoteName(sourceTable)));
}

// Creates the table and its indexes as one unit, so an index that fails takes the new table with
// it.
void FileConnection::createTable(const TableInfo& table)
{
    needWritable(*this);
    if (!resolveTable(table.name).isEmpty())
        Fail(jeterr::TableExists, QStringLiteral("テーブル '%1' は既に存在します。").arg(table.name));
    if (table.columns.empty())
        Fail(jeterr::InvalidArgument, QStringLiteral("テーブル '%1' にフィールドがありません。").arg(table.name));
    QStringList cols;
    std::vector<ColumnDef> columns = table.columns;
    // A primary key is kept here as a unique index, and SQLite lets a unique index hold many
    // Nulls. Its fields are therefore made required in a copy of the columns: a primary index on
    // ID turns ID into a required column even if the caller did not say so.
    for (const IndexDef& ix : table.indexes)
        if (ix.primary)
            for (const QString& f : ix.fields)
                for (ColumnDef& c : columns)
                    if (SameName(c.name, f))
                        c.required = true;
    for (const ColumnDef& c : columns)
        cols << columnSql(c);
    allOrNothing(*this, [&] {
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteName(table.name), cols.join(QStringLiteral(", "))));
        // createIndex looks the table up in the cache, which resolveTable filled before the table
        // existed. Without this reload it would raise "no such table".
        reloadLocalTable(table.name);
        for (const IndexDef& ix : table.indexes)
            createIndex(table.name, ix);
    });
}

// Creates the SQLite index and records its DAO name and primary flag beside it. The two belong
// together, since SQLite itself stores neither of the latter.
void FileConnection::createIndex(const QString& tableName, const IndexDef& index)
{
    const TableInfo t = needLocalTable(*this, tableName);
    for (const IndexDef& ix : t.indexes)
        if (SameName(ix.name, index.name))
            Fail(jeterr::FieldExists, QStringLiteral("インデックス '%1' は既にあります。").arg(index.name));
    if (index.fields.isEmpty())
        Fail(jeterr::InvalidArgument, QStringLiteral("インデックス '%1' にフィールドがありません。").arg(index.name));
    QStringList cols;
    for (const QString& f : index.fields) {
        // The field is replaced by the column's own spelling, and an unknown one is refused before
        // anything is written.
        const QString c = resolveColumn(t.name, f);
        if (c.isEmpty())
            Fail(jeterr::ItemNotFound, QStringLiteral("フィールド '%1' が見つかりません。").arg(f));
        cols << QuoteName(c);
    }
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (sqlname TEXT PRIMARY KEY, tbl TEXT, name TEXT, isprimary INTEGER)")
             .arg(QLatin1String(kIndexes)));
    // SQLite index names are per file, DAO's per table.
    QString sqlName = t.name + QLatin1Char('.') + index.name;
    // Looks for a free name. For index ix on Orders it tries "Orders.ix", then "Orders.ix.2", then
    // "Orders.ix.3". The first can be taken although Orders has no such index, because renaming a
    // table leaves the SQLite names of its indexes as they were.
    for (int n = 2;; ++n) {
        Statement st(db_, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = %1").arg(QuoteText(sqlName)));
        if (sqlite3_step(st.get()) != SQLITE_ROW)
            break;
        sqlName = t.name + QLatin1Char('.') + index.name + QLatin1Char('.') + QString::number(n);
    }
    // A primary index is made unique even when the caller left the unique flag off.
    exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
             .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(), QuoteName(sqlName),
                  QuoteName(t.name), cols.join(QStringLiteral(", "))));
    // The row must be in place before the reload below, which reads the names from this table;
    // otherwise the index would show up as "Orders.ix" and not primary. OR REPLACE takes over a
    // row left under the same SQLite name.
    exec(QStringLiteral("INSERT OR REPLACE INTO main.%1 VALUES (%2, %3, %4, %5)")
             .arg(QLatin1String(kIndexes), QuoteText(sqlName), QuoteText(t.name), QuoteText(index.name))
             .arg(index.primary ? 1 : 0));
    reloadLocalTable(t.name);
}

// Finds the SQLite name behind a table's DAO index name. The names are compared by SameName in
// code, not in SQL, so they match by the same rule as elsewhere in the engine.
static QString sqliteIndexName(FileConnection& f, sqlite3* db, const QString& table, const QString& index)
{
    Q_UNUSED(f);
    Statement st(db, QStringLiteral("SELECT sqlname FROM main.%1 WHERE tbl = %2").arg(QLatin1String(kIndexes), QuoteText(table)));
    if (st.prepareCode() == SQLITE_OK)
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            const QString sqlName = u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
            Statement n(db, QStringLiteral("SELECT name FROM main.%1 WHERE sqlname = %2").arg(QLatin1String(kIndexes), QuoteText(sqlName)));
            if (sqlite3_step(n.get()) == SQLITE_ROW
                && SameName(u8(reinterpret_cast<const char*>(sqlite3_column_text(n.get(), 0))), index))
                return sqlName;
        }
    // An index without a record is known to DAO by its SQLite name, so the given name is already
    // the right one.
    return index;
}

void FileConnection::dropIndex(const QString& table, const QString& index)
{
    const TableInfo t = needTable(*this, table);
    bool found = false;
    // The check has to come first, because sqliteIndexName returns the name it was given when it
    // finds no match and so cannot report a missing index.
    for (const IndexDef& ix : t.indexes)
        found = found || SameName(ix.name, index);
    if (!found)
        Fail(jeterr::ItemNotFound, QStringLiteral("インデックス '%1' が見つかりません。").arg(index));
    const QString sqlName = sqliteIndexName(*this, db_, t.name, index);
    exec(QStringLiteral("DROP INDEX main.%1").arg(QuoteName(sqlName)));
    exec(QStringLiteral("DELETE FROM main.%1 WHERE sqlname = %2").arg(QLatin1String(kIndexes), QuoteText(sqlName)));
    schemaValid_ = false;
}

// Checks the source table, makes the view and only then records the link, so a link that cannot be
// attached leaves no row behind.
void FileConnection::createLink(const QString& name, const QString& connect, const QString& sourceTable)
{
    needWritable(*this);
    if (!resolveTable(name).isEmpty())
        Fail(jeterr::TableExists, QStringLiteral("テーブル '%1' は既に存在します。").arg(name));
    const QString file = ResolvePath(DataSourceOf(connect));
    // The linked table must be readable now.
    auto other = OpenFile(file, true);
    // The source table is stored and quoted as the other file spells it, whatever spelling the
    // caller used.
    const QString source = other->resolveTable(sourceTable);
    if (source.isEmpty())
        Fail(jeterr::NoSuchTable, QStringLiteral("リンク元のテーブル '%1' が見つかりません。").arg(sourceTable));
    attachLink(name, file, source);
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (name TEXT, connect TEXT, source TEXT)").arg(QLatin1String(kLinks)));
    // The connect string is stored as it was given; attachLinks resolves it to a path again at
    // each attaching.
    exec(QStringLiteral("INSERT INTO main.%1 VALUES (%2, %3, %4)")
             .arg(QLatin1String(kLinks), QuoteText(name), QuoteText(connect), QuoteText(source)));
    schemaValid_ = false;
}

void FileConnection::renameTable(const QString& oldName, const QString& newName)
{
    const TableInfo t = needTable(*this, oldName);
    needWritable(*this);
    const QString existing = resolveTable(newName);
    // A name that resolves to the table itself is allowed, so a rename may change just its
    // spelling, as from orders to Orders.
    if (!existing.isEmpty() && !SameName(existing, t.name))
        Fail(jeterr::TableExists, QStringLiteral("テーブル '%1' は既に存在します。").arg(newName));
    if (t.attributes & dbAttachedTable) {
        exec(QStringLiteral("UPDATE main.%1 SET name = %2 WHERE name = %3")
                 .arg(QLatin1String(kLinks), QuoteText(newName), QuoteText(t.name)));
        // SQLite has no statement that renames a view. The view's text is read back, the view
        // dropped and a new one made with the same body.
        Statement st(db_, QStringLiteral("SELECT sql FROM temp.sqlite_master WHERE type='view' AND name = %1").arg(QuoteText(t.name)));
        QString body;
        if (sqlite3_step(st.get()) == SQLITE_ROW) {
            const QString sql = u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
            // Skipping four characters passes over " AS " and keeps the SELECT: from a text ending
            // in AS SELECT * FROM lnk1."Orders" it leaves SELECT * FROM lnk1."Orders".
            body = sql.mid(sql.indexOf(QLatin1String(" AS SELECT ")) + 4);
        }
        exec(QStringLiteral("DROP VIEW IF EXISTS temp.%1").arg(QuoteName(t.name)));
        // The body is empty when the link had no view, as when its file was gone; then its record
        // alone is renamed.
        if (!body.isEmpty())
            exec(QStringLiteral("CREATE TEMP VIEW %1 AS %2").arg(QuoteName(newName), body));
    } else {
        if (t.name != newName) {
            exec(QStringLiteral("ALTER TABLE main.%1 RENAME TO %2").arg(QuoteName(t.name), QuoteName(newName)));
            exec(QStringLiteral("UPDATE main.%1 SET tbl = %2 WHERE tbl = %3")
                     .arg(QLatin1String(kIndexes), QuoteText(newName), QuoteText(t.name)));
        }
    }
    schemaValid_ = false;
}

// For a link, its record and its view go, and the table in the other file is left alone. For a
// local table, SQLite drops the indexes with it, and their recorded names are removed here.
void FileConnection::dropTable(const QString& name)
{
    const TableInfo t = needTable(*this, name);
    needWritable(*this);
    if (t.attributes & dbAttachedTable) {
        exec(QStringLiteral("DELETE FROM main.%1 WHERE name = %2").arg(QLatin1String(kLinks), QuoteText(t.name)));
        exec(QStringLiteral("DROP VIEW IF EXISTS temp.%1").arg(QuoteName(t.name)));
    } else {
        exec(QStringLiteral("DROP TABLE main.%1").arg(QuoteName(t.name)));
        // The table of index names may not exist yet. Preparing a query on it tells, where a
        // DELETE would raise an error.
        Statement probe(db_, QStringLiteral("SELECT 1 FROM main.%1").arg(QLatin1String(kIndexes)));
        if (probe.prepareCode() == SQLITE_OK)
            exec(QStringLiteral("DELETE FROM main.%1 WHERE tbl = %2").arg(QLatin1String(kIndexes), QuoteText(t.name)));
    }
    schemaValid_ = false;
}

void FileConnection::addColumn(const QString& table, const ColumnDef& column)
{
    const TableInfo t = needLocalTable(*this, table);
    for (const ColumnDef& c : t.columns)
        if (SameName(c.name, column.name))
            Fail(jeterr::FieldExists, QStringLiteral("フィールド '%1' は既にあります。").arg(column.name));
    ColumnDef c = column;
    // SQLite refuses to add a NOT NULL column without a default value, since the existing rows
    // would hold Null in it. The column is therefore added as not required, even if the caller
    // asked for it.
    c.required = false;
    exec(QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2").arg(QuoteName(t.name), columnSql(c)));
    schemaValid_ = false;
}

// Rebuilds a table with new columns; sourceExpressions give each new column's
// value from the old row (SQL over the old table).
void FileConnection::rebuild(const QString& table, const std::vector<ColumnDef>& columns,
                             const QStringList& sourceExpressions)
{
    const TableInfo t = needLocalTable(*this, table);
    QStringList indexSql;
    {
        // The index texts must be saved now, because dropping the old table drops its indexes.
        // Indexes that SQLite made itself have no text and are left out.
        Statement st(db_, QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type='index' AND tbl_name = %1 AND sql IS NOT NULL")
                              .arg(QuoteText(t.name)));
        while (sqlite3_step(st.get()) == SQLITE_ROW)
            indexSql << u8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    }
    QStringList cols, names;
    for (const ColumnDef& c : columns) {
        cols << columnSql(c);
        names << QuoteName(c.name);
    }
    // Cleared before the work as well as after it: if the work throws, the line after the
    // transaction is not reached, and the cache must not outlive the attempt.
    schemaValid_ = false;
    allOrNothing(*this, [&] {
        exec(QStringLiteral("DROP TABLE IF EXISTS main.\"__rebuild\""));
        exec(QStringLiteral("CREATE TABLE main.\"__rebuild\" (%1)").arg(cols.join(QStringLiteral(", "))));
        // Columns and expressions are paired by position, so both lists must have the same length
        // and order. The expressions see the old table's column names.
        exec(QStringLiteral("INSERT INTO main.\"__rebuild\" (%1) SELECT %2 FROM main.%3")
                 .arg(names.join(QStringLiteral(", ")), sourceExpressions.join(QStringLiteral(", ")), QuoteName(t.name)));
        // The old table has to go before the rename, which needs its name free. Once the new table
        // bears that name, the saved index texts fit it unchanged.
        exec(QStringLiteral("DROP TABLE main.%1").arg(QuoteName(t.name)));
        exec(QStringLiteral("ALTER TABLE main.\"__rebuild\" RENAME TO %1").arg(QuoteName(t.name)));
        for (const QString& sql : indexSql) {
            // An index on a column that is gone goes with it.
            Statement probe(db_, sql);
            // Preparing the text shows whether its columns still exist. An index that is made
            // again keeps its SQLite name, so its recorded DAO name and primary flag still apply.
            if (probe.prepareCode() == SQLITE_OK) {
                exec(sql);
            } else {
                // Takes the quoted index name out of the text and undoes the doubled quotes:
                // "Orders.a""b" stands for Orders.a"b. The record under that name is deleted along
                // with the index.
                static const QRegularExpression nameRe(QStringLiteral(R"re(INDEX\s+"((?:[^"]|"")*)")re"));
                const auto m = nameRe.match(sql);
                if (m.hasMatch())
                    exec(QStringLiteral("DELETE FROM main.%1 WHERE sqlname = %2")
                             .arg(QLatin1String(kIndexes), QuoteText(m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\"")))));
            }
        }
    });
    schemaValid_ = false;
}

// Rebuilds the table without the column. With A, B, C and B dropped, A and C are passed on, each
// copied from itself. A link gets past needTable here but is refused by rebuild.
void FileConnection::dropColumn(const QString& table, const QString& column)
{
    const TableInfo t = needTable(*this, table);
    std::vector<ColumnDef> cols;
    QStringList exprs;
    bool found = false;
    for (const ColumnDef& c : t.columns) {
        if (SameName(c.name, column)) {
            found = true;
            continue;
        }
        cols.push_back(c);
        exprs << QuoteName(c.name);
    }
    if (!found)
        Fail(jeterr::ItemNotFound, QStringLiteral("フィールド '%1' が見つかりません。").arg(column));
    // SQLite has no table without columns, so this is refused before the rebuild starts.
    if (cols.empty())
        Fail(jeterr::InvalidArgument, QStringLiteral("テーブルの最後のフィールドは削除できません。"));
    rebuild(t.name, cols, exprs);
}

void FileConnection::alterColumn(const QString& table, const ColumnDef& column)
{
    const TableInfo t = needTable(*this, table);
    std::vector<ColumnDef> cols;
    QStringList exprs;
    bool found = false;
    for (const ColumnDef& c : t.columns) {
        if (SameName(c.name, column.name)) {
            found = true;
            ColumnDef n = column;
            // The column keeps its stored spelling and its required flag, whatever the caller's
            // definition says about them.
            n.name = c.name;
            n.required = c.required;
            cols.push_back(n);
            // A change of size alone copies the values as they are. A change of type passes each
            // through the SQL function jet_conv with the old and the new type numbers.
            exprs << (c.type == n.type ? QuoteName(c.name)
                                       : QStringLiteral("jet_conv(%1, %2, %3)").arg(QuoteName(c.name), QString::number(c.type), QString::number(n.type)));
        } else {
            cols.push_back(c);
            exprs << QuoteName(c.name);
        }
    }
    if (!found)
        Fail(jeterr::ItemNotFound, QStringLiteral("フィールド '%1' が見つかりません。").arg(column.name));
    rebuild(t.name, cols, exprs);
}

void FileConnection::moveColumn(const QString& table, const QString& column, int position)
{
    const TableInfo t = needTable(*this, table);
    std::vector<ColumnDef> cols = t.columns;
    auto it = std::find_if(cols.begin(), cols.end(), [&](const ColumnDef& c) { return SameName(c.name, column); });
    if (it == cols.end())
        Fail(jeterr::ItemNotFound, QStringLiteral("フィールド '%1' が見つかりません。").arg(column));
    const int from = static_cast<int>(it - cols.begin());
    // A position outside the table is moved to the nearest end: with four columns, 9 becomes 3 and
    // -1 becomes 0.
    const int to = std::clamp(position, 0, static_cast<int>(cols.size()) - 1);
    if (from == to)
        return;
    // Copied first, because erasing makes the iterator invalid. The target counts places after the
    // removal: moving A to 2 in A, B, C, D leaves B, C, D and then gives B, C, A, D.
    const ColumnDef moved = *it;
    cols.erase(it);
    cols.insert(cols.begin() + to, moved);
    QStringList exprs;
    // Each value is fetched by column name, so the data follows its column to the new place.
    for (const ColumnDef& c : cols)
        exprs << QuoteName(c.name);
    rebuild(t.name, cols, exprs);
}

long FileConnection::tableRowCount(const QString& table)
{
    const TableInfo t = needTable(*this, table);
    // The name carries no schema, so the same query counts a local table in main or a link through
    // its temp view. A link without a view fails at the prepare and raises the error below.
    Statement st(db_, QStringLiteral("SELECT count(*) FROM %1").arg(QuoteName(t.name)));
    if (st.prepareCode() != SQLITE_OK)
        failSqlite(db_, st.prepareCode(), t.name);
    const int rc = sqlite3_step(st.get());
    // count(*) gives one row even for an empty table, so any other result is a failure.
    if (rc != SQLITE_ROW)
        failSqlite(db_, rc, t.name);
    return static_cast<long>(sqlite3_column_int64(st.get(), 0));
}

} // namespace vb::dbcore
