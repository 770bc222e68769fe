#pragma once
// The engine under the ADO, DAO and JRO objects: one SQLite connection per
// database file shared by every handle on that file, Jet SQL run on it, the
// schema as DAO sees it, and Jet 4 files read through libmdb.
//
// Internal to the database layer; the program uses Ado.h, Dao.h and Jro.h.
#include "platform/base/Variant.h"
#include "platform/db/DbTypes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vb::dbcore {

enum class LikeFlavour { Dao, Ado };

struct StatementShape;

struct ColumnDef {
    QString name;
    int type = dbText;
    long size = 255;
    bool required = false;
};

struct IndexDef {
    QString name;
    bool primary = false;
    bool unique = false;
    QStringList fields;
};

struct TableInfo {
    QString name;
    long attributes = 0;
    QString connect;                   // ";DATABASE=<path>" for a link
    QString sourceTable;               // the table's name in the linked file
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
};

// The declared SQLite type of a DAO type ("TEXT(80)", "CURRENCY", ...), and back.
QString DeclaredType(int daoType, long size);
void ParseDeclaredType(const QString& declared, int* daoType, long* size);
long DefaultSize(int daoType);

// Folds a name for comparison: letters of every width to one case
// (見積書ＮＯ is 見積書Ｎｏ); width itself is kept (Ｎｏ is not No).
QString FoldName(const QString& name);
bool SameName(const QString& a, const QString& b);

// Raises RuntimeError(number, text).
[[noreturn]] void Fail(int number, const QString& text);

struct Result {
    QStringList names;
    std::vector<ColumnDef> columns;    // type and size as the columns declare
    std::vector<QString> originTables; // the table of each column ("" for expressions)
    std::vector<QString> originColumns;
    std::vector<std::vector<Variant>> rows;
    std::vector<long long> rowids;     // when the query reads one local table
    QString baseTable;                 // that table, else ""
    // A keyset (a query asked for one, of one local table whose every column
    // it reads from that table): the rows past the first few hold no values
    // (an empty row), to be read by rowid when wanted; `keys` holds the
    // values of the table's primary-key columns (`keyColumns`, result
    // columns) for every row, so that a row read later is known to be the
    // row found.
    bool keyset = false;
    std::vector<size_t> keyColumns;
    std::vector<Variant> keys;         // keyColumns.size() a row, in row order
};

class FileConnection {
public:
    ~FileConnection();
    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    // Opened to be read only (OpenFileToRead): nothing is ever written to
    // the file, the layer's own upkeep included.
    bool onlyRead() const { return onlyRead_; }

    // Statements in Jet SQL.
    // With `wholeRows` at 0 or more and rowids wanted, a query that can be
    // a keyset (see Result) is one: only its first `wholeRows` rows are read
    // whole.
    Result query(const QString& jetSql, LikeFlavour flavour, bool wantRowids = false, long wholeRows = -1);
    // The rows of a query handed to `each` in turn, as `query` reads them,
    // none of them kept: `each` gets one row at a time, read into the same
    // vector. Raises as `query` does.
    void eachRow(const QString& jetSql, LikeFlavour flavour, const std::function<void(const std::vector<Variant>&)>& each);
    // Returns the rows changed. Without failOnError, rows that a key or a
    // NOT NULL rule refuses are skipped (INSERT/UPDATE OR IGNORE).
    long execute(const QString& jetSql, LikeFlavour flavour, bool failOnError);
    // Evaluates a criteria text against a row of named values (FindFirst).
    // Prepared once per call to `prepareCriteria`. The plain ones (a text
    // column Like a text or = a text, a column of whole numbers = a whole
    // number) are tested on the row's values themselves, with the answers
    // the statement gives; any other value, and every criteria when
    // `byStatement`, goes through the statement.
    struct Criteria;
    std::shared_ptr<Criteria> prepareCriteria(const QString& criteria, const QStringList& names,
                                              const std::vector<ColumnDef>& columns, LikeFlavour flavour,
                                              bool byStatement = false);
    bool matches(Criteria& c, const std::vector<Variant>& row);
    static bool testsValues(const Criteria& c);

    // Rows of one table by rowid (dynaset edits).
    void updateRow(const QString& table, long long rowid, const QStringList& columns,
                   const std::vector<Variant>& values);
    long long insertRow(const QString& table, const QStringList& columns, const std::vector<Variant>& values);
    void deleteRow(const QString& table, long long rowid);
    // Nulls for a row that is gone; *found, when given, tells which.
    std::vector<Variant> readRow(const QString& table, long long rowid, const QStringList& columns,
                                 bool* found = nullptr);
    // The same reads and edits through a statement its caller keeps (a
    // dynaset reading or numbering row after row): `kept` is made when it
    // is empty, made again when the schema changed since or it is running,
    // and handed to the calls below. `row` is resized to the columns read.
    // ReadMany reads up to kRowsReadAtOnce rows of their rowids at once;
    // ReadRange the rows of a run of rowids, in rowid order.
    enum class RowWork { Read, Update, ReadMany, ReadRange };
    static constexpr int kRowsReadAtOnce = 32;
    struct RowAccess;
    RowAccess& keptRowAccess(std::shared_ptr<RowAccess>& kept, RowWork work, const QString& table,
                             const QStringList& columns);
    bool readRow(RowAccess& access, long long rowid, std::vector<Variant>* row);
    // The rows of these rowids that are there, in no given order: `each`
    // gets the rowid and the row read. With `blankOnly`, a row whose first
    // column holds neither a Null nor a text of spaces alone (or of
    // nothing) comes as an empty row, its values not made.
    void readRows(RowAccess& access, const std::vector<long long>& rowids,
                  const std::function<void(long long, std::vector<Variant>&)>& each, bool blankOnly = false);
    // The rows there of the rowids first to last (ReadRange), in rowid
    // order: `each` gets the rowid and the row read; `blankOnly` as above.
    void readRange(RowAccess& access, long long first, long long last,
                   const std::function<void(long long, std::vector<Variant>&)>& each, bool blankOnly = false);
    // With `asStored`, true when every value written is stored as it was
    // bound (the column's type affinity changes none of them), with the
    // values a read of the row would now give in *asStored.
    bool updateRow(RowAccess& access, long long rowid, const std::vector<Variant>& values,
                   std::vector<Variant>* asStored = nullptr);

    // The schema as DAO sees it.
    QStringList tableNames();          // links and local tables, then system
    bool tableInfo(const QString& name, TableInfo* info);
    void createTable(const TableInfo& table);
    void createLink(const QString& name, const QString& connect, const QString& sourceTable);
    void renameTable(const QString& oldName, const QString& newName);
    void dropTable(const QString& name);
    void addColumn(const QString& table, const ColumnDef& column);
    void dropColumn(const QString& table, const QString& column);
    void alterColumn(const QString& table, const ColumnDef& column);
    void moveColumn(const QString& table, const QString& column, int position);
    void createIndex(const QString& table, const IndexDef& index);
    void dropIndex(const QString& table, const QString& index);
    long tableRowCount(const QString& table);

    // Transactions, one savepoint a level: begin() names the level it
    // opens; commit and rollback end that level and every level opened after
    // it (by any handle). Ending a level that an outer one has ended already
    // does nothing.
    QString begin();
    void commit(const QString& level);
    void rollback(const QString& level);
    int transactionDepth() const { return static_cast<int>(savepoints_.size()); }
    // The transaction open on the file, a number no other transaction of
    // this connection had; -1 outside one. What this connection reads inside
    // a transaction no other connection changes until it ends: only this
    // connection's own writes (dataVersion) may.
    long long transactionNumber() const;

    // Grows with every row written through any handle on the file and with
    // every rollback: rows read at another count may have changed since.
    long long dataVersion() const;

    // Compacted copy into a new file.
    void vacuumInto(const QString& target);
    // Compacts the file itself, its rewritten pages flushed before its
    // journal goes.
    void vacuum();

    // The stored name of a table or column matching `name` ("" when none).
    QString resolveTable(const QString& name);
    QString resolveColumn(const QString& table, const QString& name);

private:
    struct PreparedStatement;
    // Prepares the query (its columns into *columns), calls `ready`, then
    // `each` on every row stepped to until it returns false; raises as
    // `query` does.
    void stepQuery(const QString& jetSql, LikeFlavour flavour, bool wantRowids, Result* columns,
                   const std::function<void(PreparedStatement&, const StatementShape&)>& ready,
                   const std::function<bool(sqlite3_stmt*)>& each);
    // The rowids and keys of a keyset's rows from the one `query` stands on
    // (`at`, the r->rows.size()'th) to the last, read by a statement of those
    // columns alone; false, with *r as it was, when that statement cannot be
    // shown to give the same rows in the same order.
    bool keysPast(PreparedStatement& p, const QString& jetSql, const StatementShape& shape, sqlite3_stmt* at,
                  Result* r);
    // The same for a query of a whole table that SQLite reads in its rowid
    // order.
    bool tableKeysPast(PreparedStatement& p, sqlite3_stmt* at, Result* r);
    void needStatement(Criteria& c);
    friend std::shared_ptr<FileConnection> OpenConnectionOf(const QString&, bool, bool);
    friend std::shared_ptr<FileConnection> CreateFile(const QString&, bool);
    FileConnection() = default;
    void exec(const QString& sql);
    bool transactionLost();
    bool crossFile(const QString& sql, LikeFlavour flavour, bool failOnError, long* changed);
    void loadSchema();
    void keysetOf(Result* r);
    void reloadLocalTable(const QString& name);
    void attachLinks();
    void attachLink(const QString& name, const QString& file, const QString& sourceTable);
    void rebuild(const QString& table, const std::vector<ColumnDef>& columns,
                 const QStringList& sourceExpressions);
    // Statements translated and prepared once, by the shape of their text.
    struct StatementCache;
    StatementCache& statementCache();
    std::shared_ptr<PreparedStatement> cachedStatement(const QString& key);
    std::shared_ptr<PreparedStatement> prepareStatement(const QString& key, const QString& jetSql, LikeFlavour flavour,
                                        bool failOnError, bool wantRowid);
    long runStatement(PreparedStatement& statement, const QString& sql, const StatementShape& shape);
    // The single-row read or edit of `columns` of a table by rowid, kept
    // prepared for the table and columns (one of its own when the kept one
    // is running).
    std::shared_ptr<RowAccess> rowAccess(RowWork work, const QString& table, const QStringList& columns);

    sqlite3* db_ = nullptr;
    QString path_;
    bool readOnly_ = false;
    bool onlyRead_ = false;
    // A Jet file's size and time of change when it was copied: a copy whose
    // file has changed since is not handed to new handles.
    qint64 jetSize_ = -1;
    qint64 jetChanged_ = -1;
    bool stale() const;
    QStringList savepoints_;            // open levels, outermost first
    int savepointCount_ = 0;
    long long transaction_ = -1;        // the number of the open transaction
    long long rollbacks_ = 0;
    QHash<QString, QString> attached_;  // linked file -> its schema name
    bool schemaValid_ = false;
    QHash<QString, TableInfo> schema_;  // by folded name
    long long schemaGeneration_ = 0;    // grows with every reading of the schema
    std::shared_ptr<StatementCache> statements_;
    QStringList order_;                 // stored names in creation order
    friend struct SchemaGuard;
};

// The transaction levels one handle (a connection or a database) opened on
// its shared file, outermost first. A handle released or closed inside a
// transaction of its own rolls it back, so other handles on the file go on
// outside it.
struct OwnLevels {
    QStringList levels;

    long begin(FileConnection& file);
    void commit(FileConnection& file);      // raises 3034 without a level
    void rollback(FileConnection& file);    // raises 3034 without a level
    void rollbackAll(FileConnection* file) noexcept;
};

// The shared connection of a file (opened when no handle has it open yet).
// readOnly is a wish of the caller's handle; the connection itself is
// read-only only for a Jet file or a file that cannot be written.
// Raises 3024 / 3343 / 3049 as the file demands. Jet 4 files are copied into
// an in-memory database and opened read-only.
// A Jet file changed since its copy was read is copied anew for the handles
// opened from then on; those opened before keep the rows they read.
std::shared_ptr<FileConnection> OpenFile(const QString& resolvedPath, bool readOnly);

// The shared connection of a file the program only reads (a sibling
// program's database): when no handle has the file open, an SQLite file is
// opened read-only, so that nothing of it is ever written; a handle that
// writes later gets a connection of its own. Raises as OpenFile.
std::shared_ptr<FileConnection> OpenFileToRead(const QString& resolvedPath);

// Creates a new, empty database file and opens it. Raises 3204 when a file
// of that path exists. With `flushedByCaller` its commits do not wait for
// the disk: the caller flushes the file whole before anything relies on it.
std::shared_ptr<FileConnection> CreateFile(const QString& resolvedPath, bool flushedByCaller = false);

// Whether some handle holds the file open.
bool IsFileOpen(const QString& resolvedPath);
// The path of a file on which a transaction is open, "" when there is none.
QString FileInTransaction();
// Writes a compacted copy of source into target (a new file). Raises 3024
// (no source), 3204 (target exists), 3045 (source open), 3343 / 3049.
void CompactFile(const QString& resolvedSource, const QString& resolvedTarget);
// The words of a folder in which no file may be made (the journal of a
// write), naming it.
QString ReadOnlyFolderText(const QString& folder);

// Compacts a database file where it lies: it stays the same file, with its
// links, mode, owner and group, and a compaction refused or cut off leaves
// it as it was (the database's journal puts it back). Raises 3024 (no
// file), 3045 (file open), 3343 (a Jet file or no database) / 3049, or the
// cause of the refusal (3026 for a full disk).
void CompactFileInPlace(const QString& resolvedPath);

// The SELECT of a recordset's source: a bare table name opens the whole table.
QString SelectOf(const QString& source);

// Resolves a program path ("\QTX\..." or native) to a native path.
QString ResolvePath(const QString& path);
// The path of ";Data Source=x" / "Provider=...;Data Source=x;..." / ";DATABASE=x" / "x".
QString DataSourceOf(const QString& connectionText);

} // namespace vb::dbcore
