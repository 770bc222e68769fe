/*
 * Runs Jet SQL on a database file and hands the rows out through ADO-shaped objects. A Connection
 * holds the file and its connection text; Recordset::Open runs a query on that file and puts the
 * result into a RecordsetImpl, after which moving only changes pos, a row index counted from 0.
 * Field and Fields hold no values: they share the RecordsetImpl and look at the row at pos when
 * asked, so a Field kept across MoveNext gives the new row's value. A Connection must be open
 * before statements or queries run on it.
 */
#include "platform/db/Ado.h"

#include <algorithm>

#include "platform/db/Handle.h"

namespace vb::ADODB {

using dbcore::Fail;
namespace jeterr = vb::jeterr;

namespace detail {

struct ConnectionImpl : dbcore::FileHandle {
    ConnectionImpl() : FileHandle(dbcore::Api::Ado) {}
    // Outlives Close, so a later Open() without an argument opens the same source again.
    QString connectionString;
};

struct RecordsetImpl : dbcore::RowSet {
    RecordsetImpl() : RowSet(dbcore::Api::Ado) {}
};

} // namespace detail

// --- Connection -------------------------------------------------------------

namespace {

// "Mode=Read" (adModeRead) in a connection text: the file is only read.
bool opensToRead(const QString& connectionString)
{
    // The first Mode part decides. "Provider=x; mode = READ" gives two parts; the second trims to
    // "mode" and "READ", so the answer is true. "Mode=ReadWrite" gives false, as the whole value
    // must match.
    for (const QString& part : connectionString.split(QLatin1Char(';'))) {
        const int eq = part.indexOf(QLatin1Char('='));
        // eq > 0 passes over parts without a name, such as a bare path or the empty text after a
        // last semicolon.
        if (eq > 0 && part.left(eq).trimmed().compare(QLatin1String("Mode"), Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed().compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0;
    }
    return false;
}

} // namespace

Connection::Connection() : d_(std::make_shared<detail::ConnectionImpl>()) {}

QString Connection::ConnectionString() const { return d_->connectionString; }

void Connection::setConnectionString(const QString& text) { d_->connectionString = text; }

// The user id, password and options are accepted but not used.
void Connection::Open(const QString& connectionString, const QString&, const QString&, int)
{
    if (d_->isOpen())
        Fail(jeterr::AlreadyOpen, QStringLiteral("オブジェクトが開いている場合は、操作は許可されません。"));
    // Stored before the file is opened, so the new text stays even when opening it fails.
    if (!connectionString.isEmpty())
        d_->connectionString = connectionString;
    const QString path = dbcore::ResolvePath(dbcore::DataSourceOf(d_->connectionString));
    // The mode is read from the stored text, so a Mode=Read given through setConnectionString
    // counts too.
    d_->attach(opensToRead(d_->connectionString) ? dbcore::OpenFileToRead(path) : dbcore::OpenFile(path, false));
}

void Connection::Close()
{
    d_->needFile();
    d_->close();
}

int Connection::State() const { return d_->isOpen() ? adStateOpen : adStateClosed; }

QString Connection::filePath() const { return d_->isOpen() ? d_->file()->path() : QString(); }

void Connection::Execute(const QString& sql, long* recordsAffected, int)
{
    // The last argument is the one DAO sets from dbFailOnError; here it is on for each statement.
    // When the call raises, recordsAffected keeps its old value.
    const long n = d_->needFile().execute(sql, dbcore::LikeFlavour::Ado, true);
    if (recordsAffected)
        *recordsAffected = n;
}

Recordset Connection::ExecuteQuery(const QString& sql)
{
    Recordset rs;
    rs.Open(sql, *this);
    return rs;
}

void Connection::EachRow(const QString& sql, const std::function<void(const std::vector<Variant>&)>& each)
{
    // d_ is null after setNothing(), so it is tested before it is followed.
    if (!d_)
        dbcore::FailClosed(dbcore::Api::Ado);
    d_->needFile().eachRow(dbcore::SelectOf(sql), dbcore::LikeFlavour::Ado, each);
}

long Connection::BeginTrans() { return d_->beginTrans(); }

void Connection::CommitTrans() { d_->commitTrans(); }

void Connection::RollbackTrans() { d_->rollbackTrans(); }

// --- Fields ------------------------------------------------------------------

QString Field::Name() const { return rs_->result.names.value(index_); }

Variant Field::Value() const
{
    // Must come before the indexing: after MoveNext on the last row, pos equals the row count and
    // names no row.
    rs_->needCurrent();
    return rs_->result.rows[static_cast<size_t>(rs_->pos)][static_cast<size_t>(index_)];
}

int Field::Type() const { return rs_->result.columns[static_cast<size_t>(index_)].type; }

long Field::DefinedSize() const { return rs_->result.columns[static_cast<size_t>(index_)].size; }

int Fields::Count() const
{
    rs_->needOpen();
    return rs_->fieldCount();
}

// The name is looked up once, here; the Field keeps only the column's index.
Field Fields::operator()(const QString& name) const { return Field(rs_, rs_->fieldNamed(name)); }

Field Fields::operator()(int index) const { return Field(rs_, rs_->fieldAt(index)); }

// --- Recordset ---------------------------------------------------------------

Recordset::Recordset() : d_(std::make_shared<detail::RecordsetImpl>()) {}

void Recordset::Open(const QString& source, const Connection& activeConnection, int, int, int)
{
    if (d_->isOpen())
        Fail(jeterr::AlreadyOpen, QStringLiteral("オブジェクトが開いている場合は、操作は許可されません。"));
    if (!activeConnection.d_)
        dbcore::FailClosed(dbcore::Api::Ado);
    dbcore::FileConnection& file = activeConnection.d_->needFile();
    d_->take(file.query(dbcore::SelectOf(source), dbcore::LikeFlavour::Ado));
}

void Recordset::Close()
{
    d_->needOpen();
    d_->release();
}

int Recordset::State() const { return d_->isOpen() ? adStateOpen : adStateClosed; }

long Recordset::RecordCount() const
{
    d_->needOpen();
    return d_->count();
}

bool Recordset::Eof() const
{
    d_->needOpen();
    return d_->atEnd();
}

bool Recordset::Bof() const
{
    d_->needOpen();
    return d_->atStart();
}

void Recordset::MoveFirst()
{
    d_->needOpen();
    d_->pos = 0;
}

void Recordset::MoveLast()
{
    d_->needOpen();
    // With 5 rows this gives 4; with none, -1 is raised to 0. Unlike DAO's MoveLast, an empty
    // recordset raises nothing.
    d_->pos = std::max(d_->count() - 1, 0L);
}

void Recordset::MoveNext()
{
    // Eof() also raises when the recordset is closed, so no separate check is needed.
    if (Eof())
        dbcore::FailNoCurrentRecord(dbcore::Api::Ado);
    ++d_->pos;
}

void Recordset::MovePrevious()
{
    if (Bof())
        dbcore::FailNoCurrentRecord(dbcore::Api::Ado);
    --d_->pos;
}

long Recordset::AbsolutePosition() const
{
    if (Eof() || Bof())
        return -1;
    return d_->pos + 1;
}

void Recordset::setAbsolutePosition(long position)
{
    d_->needOpen();
    // Positions run from 1 to the row count, so on an empty recordset each one is refused.
    if (position < 1 || position > d_->count())
        Fail(jeterr::InvalidArgument, QStringLiteral("引数が無効です。"));
    d_->pos = position - 1;
}

ADODB::Fields Recordset::Fields() const { return ADODB::Fields(d_); }

ADODB::Field Recordset::Fields(const QString& name) const { return Field(d_, d_->fieldNamed(name)); }

ADODB::Field Recordset::Fields(int index) const { return Field(d_, d_->fieldAt(index)); }

Variant Recordset::operator()(const QString& name) const
{
    // The name is resolved first, so an unknown name is reported even when there is no current
    // row.
    const int field = d_->fieldNamed(name);
    d_->needCurrent();
    return d_->result.rows[static_cast<size_t>(d_->pos)][static_cast<size_t>(field)];
}

} // namespace vb::ADODB
