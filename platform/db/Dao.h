#pragma once
// DAO over SQLite: the engine, workspaces, databases, recordsets (dynaset
// and snapshot), and the schema objects (TableDefs, Fields, Indexes).
//
// Objects are references, as in the runtime: copying a handle copies the
// reference; `isNothing()` / `setNothing()` for "Is Nothing" / "= Nothing".
// Every failure raises RuntimeError with a Jet error number (DbTypes.h).
// SQL and criteria texts are Jet SQL (see JetSql.h) with the DAO Like
// flavour (* ? # [..]).
//
// Storage: Date/Time as text "yyyy/mm/dd" (" hh:nn:ss" when a time is held);
// Currency as an INTEGER count of 1/10000 (the layer scales on read and
// write); declared column types carry the DAO type and size.
#include "platform/base/Variant.h"
#include "platform/db/DbTypes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vb::DAO {

namespace detail {
struct DatabaseImpl; struct RecordsetImpl; struct TableDefImpl; struct FieldImpl;
struct IndexImpl; struct WorkspaceImpl;
}

class Recordset;
class TableDef;
class TableDefs;
class Index;

// What the test of a search row by row (Recordset::FirstRowWhere) may pass:
// any value, or none but a Null or a text of spaces alone (or of nothing).
enum class RowTest { Any, BlankOnly };

// A field: of a recordset (Value of the current row) or of a table
// definition or index (Name, Type, Size, OrdinalPosition).
class Field {
public:
    Field();                           // a detached new field
    QString Name() const;
    void setName(const QString& name);
    int Type() const;
    void setType(int type);
    long Size() const;
    void setSize(long size);
    // 0-based position in its table; setting it on a table's field moves the
    // column (the table is rebuilt, rows and indexes kept).
    int OrdinalPosition() const;
    void setOrdinalPosition(int position);
    long Attributes() const;
    bool Required() const;
    // Recordset fields: the current row's value (Null when empty). Setting it
    // needs Edit or AddNew first (3020 otherwise).
    Variant Value() const;
    void setValue(const Variant& value);
    operator Variant() const { return Value(); }
    Field& operator=(const Variant& value) { setValue(value); return *this; }

    bool isNothing() const { return !d_; }

private:
    friend class Fields; friend class TableDef; friend class Recordset; friend class Index;
    friend struct detail::TableDefImpl; friend struct detail::IndexImpl;
    explicit Field(std::shared_ptr<detail::FieldImpl> d) : d_(std::move(d)) {}
    std::shared_ptr<detail::FieldImpl> d_;
};

class Fields {
public:
    int Count() const;
    // By name (without regard to case, full-width included) or index; 3265
    // when there is none.
    Field operator()(const QString& name) const;
    Field operator()(int index) const;
    Field Item(const QString& name) const { return (*this)(name); }
    Field Item(int index) const { return (*this)(index); }
    // Appends a new field (CreateField): to an existing table this adds the
    // column at once; to a new table or index it is kept until Append.
    void Append(const Field& field);
    void Delete(const QString& name);
    // Range-for support.
    std::vector<Field> items() const;

private:
    friend class Recordset; friend class TableDef; friend class Index;
    std::function<std::vector<Field>()> list_;
    std::function<void(const Field&)> append_;
    std::function<void(const QString&)> remove_;
};

class Index {
public:
    Index();
    QString Name() const;
    void setName(const QString& name);
    bool Primary() const;
    void setPrimary(bool primary);
    bool Unique() const;
    void setUnique(bool unique);
    DAO::Fields Fields() const;
    Field CreateField(const QString& name, int type = 0, long size = 0);

    bool isNothing() const { return !d_; }

private:
    friend class Indexes; friend class TableDef; friend struct detail::TableDefImpl;
    explicit Index(std::shared_ptr<detail::IndexImpl> d) : d_(std::move(d)) {}
    std::shared_ptr<detail::IndexImpl> d_;
};

class Indexes {
public:
    int Count() const;
    Index operator()(const QString& name) const;
    Index operator()(int index) const;
    void Append(const Index& index);   // creates it at once on an existing table
    void Delete(const QString& name);
    std::vector<Index> items() const;

private:
    friend class TableDef;
    std::shared_ptr<detail::TableDefImpl> t_;
};

class TableDef {
public:
    TableDef();
    QString Name() const;
    // Renames the table in its database (a linked table too).
    void setName(const QString& name);
    // 0 local; dbAttachedTable for a link; dbSystemObject for the engine's
    // own tables (named "MSys...").
    long Attributes() const;
    void setAttributes(long attributes);
    // A link: ";DATABASE=<path>" and the table's name in that file. Set both
    // before TableDefs.Append to create a linked table.
    QString Connect() const;
    void setConnect(const QString& connect);
    QString SourceTableName() const;
    void setSourceTableName(const QString& name);
    DAO::Fields Fields() const;
    DAO::Indexes Indexes() const;
    Field CreateField(const QString& name = QString(), int type = dbText, long size = 0);
    Index CreateIndex(const QString& name = QString());
    long RecordCount() const;

    bool isNothing() const { return !d_; }

private:
    friend class TableDefs; friend class Database; friend class Indexes;
    explicit TableDef(std::shared_ptr<detail::TableDefImpl> d) : d_(std::move(d)) {}
    std::shared_ptr<detail::TableDefImpl> d_;
};

class TableDefs {
public:
    int Count() const;
    // By name (case-insensitive, full-width included) or index; 3265 if none.
    TableDef operator()(const QString& name) const;
    TableDef operator()(int index) const;
    // Creates the table (with its fields and indexes) or the link.
    void Append(const TableDef& table);
    void Delete(const QString& name);
    void Refresh() {}
    std::vector<TableDef> items() const;   // system tables, links and local tables

private:
    friend class Database;
    std::shared_ptr<detail::DatabaseImpl> db_;
};

class Recordset {
public:
    Recordset();                       // closed
    long RecordCount() const;          // the whole row count (read at open)
    bool Eof() const;                  // EOF ("EOF" itself is a C macro)
    bool Bof() const;                  // BOF
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows);
    long AbsolutePosition() const;     // 0-based; -1 without a current row
    void setAbsolutePosition(long position);
    // Jet criteria ("Code = 5", "[Name] LIKE \"*x*\""): FindFirst searches
    // from the first row, FindNext after the current, FindPrevious before
    // it, FindLast from the end; the current row stays when none matches and
    // NoMatch is then True.
    void FindFirst(const QString& criteria);
    void FindNext(const QString& criteria);
    void FindPrevious(const QString& criteria);
    void FindLast(const QString& criteria);
    bool NoMatch() const;
    // An opaque text naming the current row (3021 without one).
    QString Bookmark() const;
    void setBookmark(const QString& bookmark);
    // Editing (dynasets of one table): Edit/AddNew, set fields, Update.
    void Edit();
    void AddNew();
    void Update(int type = dbUpdateRegular);
    void CancelUpdate();
    void Delete();
    int EditMode() const;
    bool Updatable() const;
    void Requery();
    void Close();
    DAO::Fields Fields() const;
    DAO::Field Fields(const QString& name) const;
    DAO::Field Fields(int index) const;
    Variant operator()(const QString& name) const;   // rs("name") / rs!name
    QString Name() const;              // the SQL text or table name it was opened on

    // For bound grids: the value of a field in any row (0-based), without
    // moving the current row; the row's own edits once updated.
    Variant CellValue(long row, int field) const;
    // The first row (0-based) from `from` on whose field `test` passes, or
    // -1, without moving the current row: the values CellValue would give,
    // read one field at a time where the rows are not read yet. With
    // `BlankOnly` the caller's test passes no value but a Null or a text of
    // spaces alone (or of nothing): a row not read yet whose field holds
    // anything else is passed over without its value being made.
    long FirstRowWhere(long from, int field, const std::function<bool(const Variant&)>& test,
                       RowTest passes = RowTest::Any) const;
    // The same with the row (0-based) given to the test beside its value.
    long FirstRowWhere(long from, int field, const std::function<bool(long, const Variant&)>& test,
                       RowTest passes = RowTest::Any) const;
    // The bookmark of a row (0-based) without moving to it, and the row of a
    // bookmark (-1 when the recordset has no such row): a grid marks rows
    // and moves n rows away by them.
    QString BookmarkAt(long row) const;
    long RowOfBookmark(const QString& bookmark) const;
    // A stamp of what the rows hold: it changes whenever a cell of any row
    // may read otherwise (the rows read again, or anything written to the
    // file through any handle), and never on a move, so a bound grid knows
    // when a move is all that happened.
    std::pair<long long, long long> ContentStamp() const;
    // Notified after every move, find, edit or requery (bound grids follow it).
    // Returns an id for removeListener.
    int addListener(std::function<void()> changed);
    void removeListener(int id);

    bool isNothing() const { return !d_; }
    void setNothing() { d_.reset(); }
    bool operator==(const Recordset& o) const { return d_ == o.d_; }

private:
    friend class Database;
    std::shared_ptr<detail::RecordsetImpl> d_;
};

class Database {
public:
    Database();                        // nothing
    QString Name() const;              // the resolved file path
    // type: dbOpenDynaset (default), dbOpenSnapshot, dbOpenTable (a table
    // name), dbOpenForwardOnly. A table name alone opens all its rows.
    Recordset OpenRecordset(const QString& source, int type = dbOpenDynaset, int options = 0);
    // The rows of a query (or of a whole table) handed to `each` in turn,
    // their values in the order of its columns, one row at a time and none
    // kept: a list filled from a table reads it without a recordset holding
    // every row. Raises as OpenRecordset does.
    void EachRow(const QString& source, const std::function<void(const std::vector<Variant>&)>& each);
    // Without dbFailOnError a row that a key or a rule refuses is skipped
    // without an error; with it the statement fails as a whole and raises.
    // Errors of syntax or unknown names always raise.
    void Execute(const QString& sql, int options = 0);
    long RecordsAffected() const;
    DAO::TableDefs TableDefs() const;
    DAO::TableDef TableDefs(const QString& name) const;
    DAO::TableDef CreateTableDef(const QString& name = QString(), long attributes = 0,
                                 const QString& sourceTable = QString(), const QString& connect = QString());
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    // Closes this handle only; others on the same file stay open.
    void Close();
    bool isOpen() const;

    bool isNothing() const { return !d_; }
    void setNothing() { d_.reset(); }
    bool operator==(const Database& o) const { return d_ == o.d_; }

private:
    friend class Workspace; friend class TableDefs;
    friend Database OpenDatabase(const QString&, const Variant&, const Variant&, const QString&);
    friend Database CreateDatabase(const QString&, const QString&, const Variant&);
    std::shared_ptr<detail::DatabaseImpl> d_;
};

// Opens a database file (a path as the program's paths; resolved without
// regard to case). readOnly forces read-only access; a file that no handle
// has open yet is then opened only to read it (nothing of it is written). A
// Jet 4 file opens read-only. Raises 3024 (no file), 3343 (no database).
Database OpenDatabase(const QString& path, const Variant& exclusive = Variant(),
                      const Variant& readOnly = Variant(), const QString& connect = QString());

// A new, empty database file (3204 when the file exists). Of the options,
// only this runtime's own dbFlushedByCaller has an effect.
Database CreateDatabase(const QString& path, const QString& locale = QString(), const Variant& options = Variant());

// An option of CreateDatabase: the new file's commits do not wait for the
// disk, because its maker flushes it whole before anything relies on it
// (fileops::PutInPlace); until then a power cut may leave it damaged.
constexpr long dbFlushedByCaller = 0x10000000;

// dbLangGeneral and dbLangJapanese locale texts.
inline const char* const dbLangGeneral = ";LANGID=0x0409;CP=1252;COUNTRY=0";
inline const char* const dbLangJapanese = ";LANGID=0x0411;CP=932;COUNTRY=0";

class Workspace {
public:
    Database OpenDatabase(const QString& path, const Variant& exclusive = Variant(),
                          const Variant& readOnly = Variant(), const QString& connect = QString()) const;
    // A new, empty database file (3204 when the file exists). The locale
    // text (dbLangGeneral, ";LANGID=...") is accepted and ignored.
    Database CreateDatabase(const QString& path, const QString& locale = QString(), const Variant& options = Variant()) const;
    // Transactions span every database of the workspace opened so far.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    void Close() {}
};

class DBEngineClass {
public:
    Workspace Workspaces(int index) const;
    Database CreateDatabase(const QString& path, const QString& locale = QString(), const Variant& options = Variant()) const;
    void SetOption(int option, const Variant& value);
    Variant Option(int option) const;
    // Compacts source into a new file target (raises when target exists).
    void CompactDatabase(const QString& source, const QString& target);
};

// The rows that open recordsets hold read now, and the most they held at
// once since the last ResetPeakRowsHeld. A dynaset of one table holds a
// few hundred of its rows read at a time and reads the others by their key
// when they are wanted; other recordsets hold every row.
long RowsHeld();
long PeakRowsHeld();
void ResetPeakRowsHeld();

// The engine object (DBEngine.Workspaces(0).OpenDatabase(...)).
extern DBEngineClass DBEngine;

} // namespace vb::DAO
