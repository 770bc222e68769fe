#pragma once
// ADO over SQLite: Connection and a static, read-only Recordset, as the
// program's screens use them with the Jet OLE DB provider.
//
// Objects are references, as in the runtime: copying a Connection or a
// Recordset copies the reference (both names then work on one object); a
// default-constructed handle is a new, closed object. `isNothing()` tells a
// handle that was reset with `setNothing()`.
//
// Every failure raises RuntimeError with a Jet error number (see DbTypes.h).
// SQL text is Jet SQL (see JetSql.h): #dates#, [names], "texts", Like with
// % and _ (ADO flavour), Jet's functions, names matched without regard to case
// (full-width letters included).
#include "platform/base/Variant.h"
#include "platform/db/DbTypes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vb::ADODB {

namespace detail { struct ConnectionImpl; struct RecordsetImpl; }

// ObjectStateEnum
constexpr int adStateClosed = 0;
constexpr int adStateOpen = 1;
// CursorTypeEnum / LockTypeEnum / options
constexpr int adOpenForwardOnly = 0;
constexpr int adOpenKeyset = 1;
constexpr int adOpenDynamic = 2;
constexpr int adOpenStatic = 3;
constexpr int adLockReadOnly = 1;
constexpr int adLockUnspecified = -1;
constexpr int adCmdUnspecified = -1;
constexpr int adCmdText = 1;

class Recordset;

class Connection {
public:
    Connection();                      // a new, closed connection
    // The connection string; Open() without an argument uses it.
    QString ConnectionString() const;
    void setConnectionString(const QString& text);
    // Opens "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;..." (or just
    // a path). The path is resolved as the program's paths are. Raises 3024
    // when the file does not exist, 3343 when it is no database, 3705 when the
    // connection is already open. A Jet 4 file opens read-only; with
    // "Mode=Read" in the text an SQLite file is opened only to read it, and
    // nothing of it is ever written.
    void Open(const QString& connectionString = QString(), const QString& userId = QString(),
              const QString& password = QString(), int options = -1);
    // Raises 3704 when the connection is not open.
    void Close();
    int State() const;                 // adStateClosed / adStateOpen
    // Runs one statement (INSERT, UPDATE, DELETE, DDL). recordsAffected, when
    // given, receives the number of rows changed.
    void Execute(const QString& sql, long* recordsAffected = nullptr, int options = -1);
    // A SELECT run through Execute gives a static read-only recordset.
    Recordset ExecuteQuery(const QString& sql);
    // The rows of a SELECT handed to `each` one at a time, their values in
    // the order of its columns, none of them kept (a forward-only read that
    // needs no recordset). Raises as Recordset::Open does.
    void EachRow(const QString& sql, const std::function<void(const std::vector<Variant>&)>& each);
    // Transactions (nesting allowed; level returned by BeginTrans).
    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // The resolved file path of an open connection ("" when closed).
    QString filePath() const;

    bool isNothing() const { return !d_; }
    void setNothing() { d_.reset(); }
    bool operator==(const Connection& o) const { return d_ == o.d_; }

private:
    friend class Recordset;
    std::shared_ptr<detail::ConnectionImpl> d_;
};

class Field {
public:
    QString Name() const;
    // The value of the current row: Null for an empty column; Date/Time
    // columns as dates, Currency as Currency, Long/Integer as Integer,
    // Double/Single as Double, texts as String. Raises 3021 without a current
    // row.
    Variant Value() const;
    operator Variant() const { return Value(); }   // the default member
    int Type() const;                  // the DAO type number (DbTypes.h)
    long DefinedSize() const;          // Text(n): n; else the type's size

private:
    friend class Fields;
    friend class Recordset;
    Field(std::shared_ptr<detail::RecordsetImpl> rs, int index) : rs_(std::move(rs)), index_(index) {}
    std::shared_ptr<detail::RecordsetImpl> rs_;
    int index_;
};

class Fields {
public:
    int Count() const;
    // By name (without regard to case, full-width included) or by index;
    // raises 3265 for an unknown name or an index out of range.
    Field operator()(const QString& name) const;
    Field operator()(int index) const;
    Field Item(const QString& name) const { return (*this)(name); }
    Field Item(int index) const { return (*this)(index); }

private:
    friend class Recordset;
    explicit Fields(std::shared_ptr<detail::RecordsetImpl> rs) : rs_(std::move(rs)) {}
    std::shared_ptr<detail::RecordsetImpl> rs_;
};

class Recordset {
public:
    Recordset();                       // a new, closed recordset
    // Runs the SELECT on the connection; every row is read at once, so
    // RecordCount is the row count right after Open. Always read-only.
    void Open(const QString& source, const Connection& activeConnection,
              int cursorType = adOpenStatic, int lockType = adLockUnspecified, int options = -1);
    void Close();                      // raises 3704 when not open
    int State() const;
    long RecordCount() const;
    bool Eof() const;                  // EOF ("EOF" itself is a C macro)
    bool Bof() const;                  // BOF
    void MoveFirst();
    void MoveLast();
    void MoveNext();                   // raises 3021 past the end
    void MovePrevious();               // raises 3021 before the start
    // 1-based position of the current row; -1 at BOF/EOF.
    long AbsolutePosition() const;
    void setAbsolutePosition(long position);
    ADODB::Fields Fields() const;      // the collection
    ADODB::Field Fields(const QString& name) const;
    ADODB::Field Fields(int index) const;
    // rs("name") as the runtime's default member.
    Variant operator()(const QString& name) const;

    bool isNothing() const { return !d_; }
    void setNothing() { d_.reset(); }
    bool operator==(const Recordset& o) const { return d_ == o.d_; }

private:
    std::shared_ptr<detail::RecordsetImpl> d_;
};

} // namespace vb::ADODB
