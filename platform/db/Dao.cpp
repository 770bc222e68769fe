#include "platform/db/Dao.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <limits>
#include <map>
#include <optional>

#include <QMap>

#include "platform/db/Handle.h"

namespace vb::DAO {

using dbcore::Fail;
using dbcore::SameName;
constexpr auto kDao = dbcore::Api::Dao;

DBEngineClass DBEngine;

namespace detail {

struct RecordsetImpl;
struct TableDefImpl;

struct DatabaseImpl : dbcore::FileHandle {
    DatabaseImpl() : FileHandle(dbcore::Api::Dao) {}
    bool readOnly = false;             // opened read-only by this handle
    std::vector<std::weak_ptr<RecordsetImpl>> recordsets;  // closed with the database
    long recordsAffected = 0;
};

// A field of a table, of an index or a new one (Detached), or a column of a
// recordset. A table's or index's field keeps its table alive; a table
// keeps no field that names it (its fields are read from the file), so
// neither keeps the other alive for ever. A recordset's field is one of the
// recordset's own and shares its life.
struct FieldImpl : dbcore::Counted {
    enum Kind { Detached, TableColumn, RecordsetColumn } kind = Detached;
    dbcore::ColumnDef def;             // Detached
    int ordinal = -1;                  // Detached: the wished position
    std::shared_ptr<TableDefImpl> table;  // TableColumn
    QString column;
    RecordsetImpl* rs = nullptr;          // RecordsetColumn: its owner
    int index = 0;
};

// The rows of a large dynaset that it holds read at a time; the others it
// holds by their rowid and key alone and reads when they are wanted.
constexpr long kHeldRows = 512;

// The rows that open recordsets hold read, now and at most.
std::atomic<long> rowsHeld{0};
std::atomic<long> peakRowsHeld{0};

struct RecordsetImpl : dbcore::RowSet {
    RecordsetImpl() : RowSet(dbcore::Api::Dao) {}
    ~RecordsetImpl() { account(0); }
    RecordsetImpl(const RecordsetImpl&) = delete;
    RecordsetImpl& operator=(const RecordsetImpl&) = delete;

    long counted = 0;                  // this recordset's part of rowsHeld
    void account(long n)
    {
        const long now = rowsHeld += n - counted;
        counted = n;
        long peak = peakRowsHeld.load();
        while (now > peak && !peakRowsHeld.compare_exchange_weak(peak, now)) {
        }
    }
    void recount() { account(result.keyset ? static_cast<long>(held.size()) : count()); }

    std::shared_ptr<DatabaseImpl> db;
    std::shared_ptr<dbcore::FileConnection> file;
    QString source;
    int type = dbOpenDynaset;
    std::vector<long> keys;            // bookmark of each row
    long nextKey = 0;
    bool noMatch = false;
    int editMode = dbEditNone;
    std::vector<Variant> buffer;
    QMap<int, std::function<void()>> listeners;
    int nextListener = 1;
    long long loads = 0;               // the times the rows were read (open, Requery)
    // One field object a column, made once and handed out as references
    // that share the recordset's life; never moved, so a Requery that
    // brings more columns only adds to it.
    std::vector<std::unique_ptr<FieldImpl>> columnFields;

    bool updatable() const
    {
        return type != dbOpenSnapshot && type != dbOpenForwardOnly && !result.baseTable.isEmpty()
            && !file->readOnly() && !(db && db->readOnly);
    }
    void changed()
    {
        const auto copy = listeners;
        for (const auto& f : copy)
            f();
    }
    void load()
    {
        ++loads;
        const bool dynaset = type != dbOpenSnapshot && type != dbOpenForwardOnly;
        take(file->query(source, dbcore::LikeFlavour::Dao, type != dbOpenSnapshot, dynaset ? kHeldRows : -1));
        keys.clear();
        keys.reserve(result.rows.size());
        for (size_t i = 0; i < result.rows.size(); ++i)
            keys.push_back(nextKey++);
        seen.assign(result.rows.size(), file->dataVersion());
        held.clear();
        if (result.keyset)
            for (size_t i = 0; i < result.rows.size() && !result.rows[i].empty(); ++i)
                held.push_back(i);
        recount();
        ownWritesFrom = ownWritesTo = -1;
        rowsDistinct.reset();
        keyKnown = false;
        tableColumnsKnown = false;
        readAccess.reset();
        readManyAccess.reset();
        readColumnAccess.clear();
        readColumnRunAccess.clear();
        writable.reset();
        writes.clear();
        forgetReads();
        noMatch = false;
        editMode = dbEditNone;
        for (int i = static_cast<int>(columnFields.size()); i < fieldCount(); ++i) {
            auto f = std::make_unique<FieldImpl>();
            f->kind = FieldImpl::RecordsetColumn;
            f->rs = this;
            f->index = i;
            columnFields.push_back(std::move(f));
        }
    }
    void close()
    {
        release();
        keys.clear();
        held.clear();
        account(0);
        forgetReads();
        editMode = dbEditNone;
        file.reset();
        db.reset();
    }
    // The field of a column: a reference that keeps the recordset alive.
    static std::shared_ptr<FieldImpl> field(const std::shared_ptr<RecordsetImpl>& self, int column)
    {
        return std::shared_ptr<FieldImpl>(self, self->columnFields[static_cast<size_t>(column)].get());
    }

    // A dynaset holds its rows, not their values: a row is read again when
    // anything was written to the file since it was last read, so edits made
    // through other recordsets and handles show in it. Its rows and their
    // order stay until Requery.
    bool live() const
    {
        return type != dbOpenSnapshot && type != dbOpenForwardOnly && !result.baseTable.isEmpty();
    }
    void fresh(long row)
    {
        if (!live() || row < 0 || row >= count())
            return;
        const auto i = static_cast<size_t>(row);
        if (!readIfUnread(i) && !seenNow(i))
            reread(i);
    }
    // A row of a keyset not read yet (or let go) is read now, with the
    // unread rows that follow it (a few dozen, read at once), and held in
    // place of the rows held longest; true when it was read here. A row
    // gone meanwhile shows its key and Nulls.
    bool readIfUnread(size_t i)
    {
        if (!result.keyset || !result.rows[i].empty())
            return false;
        const size_t nk = result.keyColumns.size();
        size_t end = i;
        for (; end < result.rows.size() && end - i < size_t(dbcore::FileConnection::kRowsReadAtOnce) && result.rows[end].empty();
             ++end) {
            std::vector<Variant>& row = result.rows[end];
            row.assign(static_cast<size_t>(result.names.size()), Variant::Null());
            for (size_t k = 0; k < nk; ++k)
                row[result.keyColumns[k]] = result.keys[end * nk + k];
            seen[end] = -1;
            held.push_back(end);
        }
        if (end - i == 1)
            reread(i);
        else
            rereadSome(i, end);
        while (static_cast<long>(held.size()) > kHeldRows) {
            const size_t oldest = held.front();
            held.pop_front();
            if (static_cast<long>(oldest) == pos)
                held.push_back(oldest);   // the current row stays
            else
                std::vector<Variant>().swap(result.rows[oldest]);
        }
        recount();
        return true;
    }
    // A row's removal from a keyset's held rows and keys.
    void dropHeld(size_t i)
    {
        if (!result.keyset)
            return;
        const size_t nk = result.keyColumns.size();
        result.keys.erase(result.keys.begin() + static_cast<long>(i * nk), result.keys.begin() + static_cast<long>((i + 1) * nk));
        std::deque<size_t> kept;
        for (size_t h : held)
            if (h != i)
                kept.push_back(h > i ? h - 1 : h);
        held.swap(kept);
    }
    // Reads the row's columns of its table as they now stand; expressions
    // keep what they were. A row deleted meanwhile, or whose primary key
    // another handle changed, is no longer this dynaset's row: it keeps what
    // was read and the answer is false.
    bool reread(size_t i, bool sameKey = true)
    {
        knowTableColumns();
        std::vector<Variant>& now = scratch;
        auto& access = file->keptRowAccess(readAccess, dbcore::FileConnection::RowWork::Read, result.baseTable, tableColumns);
        if (!file->readRow(access, result.rowids[i], &now))
            return false;
        return takeRead(i, now, sameKey, file->dataVersion());
    }
    void knowTableColumns()
    {
        if (!tableColumnsKnown) {
            tableColumns.clear();
            tableColumnAt.clear();
            for (size_t j = 0; j < result.originColumns.size(); ++j) {
                if (!result.originColumns[j].isEmpty()) {
                    tableColumns << result.originColumns[j];
                    tableColumnAt.push_back(j);
                }
            }
            if (tableColumns.isEmpty())
                tableColumns << QString();
            tableColumnsKnown = true;
        }
    }
    // Takes the table columns read of row i (read at the file's `version`);
    // with sameKey, only when its primary key is the one the row had.
    bool takeRead(size_t i, std::vector<Variant>& now, bool sameKey, long long version)
    {
        const std::vector<size_t>& at = tableColumnAt;
        if (sameKey) {
            for (size_t j : primaryKey()) {
                const auto k = static_cast<size_t>(std::find(at.begin(), at.end(), j) - at.begin());
                if (k < at.size() && !(now[k] == result.rows[i][j]))
                    return false;
            }
        }
        for (size_t k = 0; k < at.size(); ++k)
            result.rows[i][at[k]] = std::move(now[k]);
        seen[i] = version;
        return true;
    }
    // Rows first to end (before it) read as reread reads each, at once.
    void rereadSome(size_t first, size_t end)
    {
        knowTableColumns();
        using dbcore::FileConnection;
        auto& access = file->keptRowAccess(readManyAccess, FileConnection::RowWork::ReadMany, result.baseTable, tableColumns);
        std::vector<long long> rowids(result.rowids.begin() + static_cast<long>(first), result.rowids.begin() + static_cast<long>(end));
        const long long version = file->dataVersion();
        file->readRows(access, rowids, [&](long long rowid, std::vector<Variant>& now) {
            const size_t i = first + static_cast<size_t>(std::find(rowids.begin(), rowids.end(), rowid) - rowids.begin());
            if (i >= end)
                return;
            takeRead(i, now, true, version);
        });
    }
    // The first row from `from` on whose column `column` passes `test`, or
    // -1. Rows held are tested as they stand, read again where the file has
    // changed; the rows of a keyset not read yet are read by that column
    // alone (with their key), many at once, and stay unread (a row gone
    // meanwhile gives Null); with `blankOnly`, those whose column holds
    // neither a Null nor a text of spaces alone are passed over untested,
    // their values not made. Expressions are tested as held. Inside a
    // transaction the column read for the rows past the one found is kept
    // for the next call (a walk from row to row), and the row found, when
    // still the dynaset's row, may be edited without being read.
    long firstRowWhere(long from, int column, const std::function<bool(long, const Variant&)>& test, bool blankOnly)
    {
        knowTableColumns();
        found.row = -1;
        const auto at = std::find(tableColumnAt.begin(), tableColumnAt.end(), static_cast<size_t>(column));
        const bool byColumn = result.keyset && at != tableColumnAt.end();
        QStringList columnRead;
        if (byColumn) {
            columnRead << tableColumns[static_cast<int>(at - tableColumnAt.begin())];
            for (size_t k : result.keyColumns)
                columnRead << result.originColumns[k];
        }
        const long n = count();
        bool readHere = false;   // columnRun read by this call
        for (long i = std::max(from, 0L); i < n; ++i) {
            const auto row = static_cast<size_t>(i);
            if (!byColumn || !result.rows[row].empty()) {
                fresh(i);
                if (test(i, result.rows[row][static_cast<size_t>(column)]))
                    return i;
                continue;
            }
            if (!columnRun.holds(column, blankOnly, row) || !(readHere || stillAsRead(columnRun.transaction, columnRun.version))) {
                readColumnRun(row, column, blankOnly, columnRead);
                readHere = true;
            }
            const size_t k = row - columnRun.first;
            const ColumnRun::State state = columnRun.states[k];
            if (state != ColumnRun::PassedOver && test(i, columnRun.values[k])) {
                if (state == ColumnRun::SameRow && columnRun.transaction >= 0)
                    found = Found{i, column, columnRun.values[k], columnRun.transaction, columnRun.version};
                return i;
            }
        }
        return -1;
    }
    // Reads column `column` (and the key) of the unread rows from `first`
    // on into columnRun: unread rows of consecutive rowids (a table's rows
    // in their stored order) as one run of the table, a few dozen rows
    // first and more at each read further on; others a few dozen at once,
    // by their rowids.
    void readColumnRun(size_t first, int column, bool blankOnly, const QStringList& columnRead)
    {
        using dbcore::FileConnection;
        constexpr size_t kLongestRun = 1024;
        const bool further = columnRun.column == column && columnRun.blankOnly == blankOnly
            && first == columnRun.first + columnRun.values.size();
        const size_t runRows = further ? std::min(columnRun.runRows * 2, kLongestRun) : size_t(FileConnection::kRowsReadAtOnce);
        size_t end = first + 1;
        while (end < result.rows.size() && end - first < runRows && result.rows[end].empty()
               && result.rowids[end - 1] < std::numeric_limits<long long>::max()
               && result.rowids[end] == result.rowids[end - 1] + 1)
            ++end;
        const bool run = end - first > 1;
        if (!run)
            while (end < result.rows.size() && end - first < size_t(FileConnection::kRowsReadAtOnce) && result.rows[end].empty())
                ++end;
        ColumnRun& r = columnRun;
        r.column = -1;   // until read whole
        r.blankOnly = blankOnly;
        r.first = first;
        r.runRows = run ? runRows : size_t(FileConnection::kRowsReadAtOnce);
        r.values.assign(end - first, Variant::Null());
        r.states.assign(end - first, ColumnRun::Gone);
        r.transaction = file->transactionNumber();
        r.version = file->dataVersion();
        const size_t nk = result.keyColumns.size();
        const auto take = [&](size_t k, std::vector<Variant>& now) {
            if (k >= r.values.size())
                return;
            if (now.empty()) {
                r.states[k] = ColumnRun::PassedOver;
                return;
            }
            bool same = now.size() == 1 + nk;
            for (size_t j = 0; same && j < nk; ++j)
                same = now[1 + j] == result.keys[(first + k) * nk + j];
            r.states[k] = same ? ColumnRun::SameRow : ColumnRun::Read;
            r.values[k] = std::move(now[0]);
        };
        if (run) {
            const long long firstRowid = result.rowids[first];
            auto& access = file->keptRowAccess(readColumnRunAccess[column], FileConnection::RowWork::ReadRange,
                                               result.baseTable, columnRead);
            file->readRange(access, firstRowid, result.rowids[end - 1], [&](long long rowid, std::vector<Variant>& now) {
                take(static_cast<size_t>(rowid - firstRowid), now);
            }, blankOnly);
        } else {
            const std::vector<long long> rowids(result.rowids.begin() + static_cast<long>(first),
                                                result.rowids.begin() + static_cast<long>(end));
            auto& access = file->keptRowAccess(readColumnAccess[column], FileConnection::RowWork::ReadMany,
                                               result.baseTable, columnRead);
            file->readRows(access, rowids, [&](long long rowid, std::vector<Variant>& now) {
                take(static_cast<size_t>(std::find(rowids.begin(), rowids.end(), rowid) - rowids.begin()), now);
            }, blankOnly);
        }
        r.column = column;
    }
    // Whether what was read inside transaction `transaction` at the file's
    // data version `version` is what the file holds now: the transaction
    // still open (no other connection changed the file since) and nothing
    // written since but this dynaset's own writes of single rows.
    bool stillAsRead(long long transaction, long long version) const
    {
        return transaction >= 0 && transaction == file->transactionNumber() && seenAt(version);
    }
    // The rows of an unread column kept by firstRowWhere: states and
    // values from row `first` on.
    struct ColumnRun {
        enum State : char { Gone, PassedOver, Read, SameRow };   // Read: another row in its place
        int column = -1;
        bool blankOnly = false;
        size_t first = 0;
        size_t runRows = 0;
        std::vector<Variant> values;
        std::vector<State> states;
        long long transaction = -1;
        long long version = -1;
        bool holds(int c, bool blank, size_t row) const
        {
            return column == c && blankOnly == blank && row >= first && row < first + values.size();
        }
    } columnRun;
    // The row the last firstRowWhere found unread and still the dynaset's
    // row, and its column's value, as read inside a transaction.
    struct Found {
        long row = -1;
        int column = -1;
        Variant value;
        long long transaction = -1;
        long long version = -1;
    } found;
    // What was read of row i before it was written or the rows moved: no
    // longer taken for what it holds.
    void forgetRead(size_t i)
    {
        if (columnRun.column >= 0 && i >= columnRun.first && i < columnRun.first + columnRun.values.size())
            columnRun.column = -1;
        if (found.row == static_cast<long>(i))
            found.row = -1;
    }
    void forgetReads()
    {
        columnRun.column = -1;
        found.row = -1;
    }
    // An edit of a row not read (Edit on the row firstRowWhere found): the
    // fields set, the others read from the row when first wanted.
    bool editUnread = false;
    std::vector<char> bufferSet;
    void readEditedRow()
    {
        fresh(pos);
        const std::vector<Variant>& row = result.rows[static_cast<size_t>(pos)];
        for (size_t j = 0; j < buffer.size(); ++j)
            if (!bufferSet[j])
                buffer[j] = row[j];
        editUnread = false;
    }
    // The Update of an edit of a row not read when only the column found
    // was set and the row is still unread and as found: that column
    // written where it changed; false, with nothing done, otherwise.
    bool updateUnread()
    {
        const auto i = static_cast<size_t>(pos);
        const int c = found.column;
        if (found.row != pos || !result.rows[i].empty() || !stillAsRead(found.transaction, found.version))
            return false;
        const std::vector<int>& w = writableColumns();
        if (std::find(w.begin(), w.end(), c) == w.end())
            return false;
        for (size_t j = 0; j < bufferSet.size(); ++j)
            if (bufferSet[j] && static_cast<int>(j) != c)
                return false;
        editUnread = false;
        const Variant& v = buffer[static_cast<size_t>(c)];
        if (!bufferSet[static_cast<size_t>(c)] || (v == found.value && v.type() == found.value.type()))
            return true;
        using dbcore::FileConnection;
        changedColumns.assign(1, c);
        changedValues.assign(1, v);
        Write& write = writeOf(changedColumns);
        const long long before = file->dataVersion();
        const bool asWritten = file->updateRow(
            file->keptRowAccess(write.update, FileConnection::RowWork::Update, result.baseTable, write.names),
            result.rowids[i], changedValues, &scratch);
        keepSeenAfterOwnWrite(before);
        // The value the column now holds, kept for the walk when the write
        // changed this row alone.
        if (asWritten && file->dataVersion() == before + 1) {
            found.value = scratch[0];
            found.version = file->dataVersion();
            if (columnRun.holds(c, columnRun.blankOnly, i))
                columnRun.values[i - columnRun.first] = scratch[0];
        } else {
            forgetRead(i);
        }
        return true;
    }
    // After this dynaset wrote one table row by its own Update (and read
    // that row again), the rows read since the start of a run of such
    // writes still hold what they read, provided each write changed that
    // row alone (no trigger or cascade changed others) and no row of the
    // result shares its table row with another: they need not be read again.
    void keepSeenAfterOwnWrite(long long before)
    {
        const long long now = file->dataVersion();
        if (now != before + 1)
            return;
        if (!rowsDistinct) {
            std::vector<long long> rowids = result.rowids;
            std::sort(rowids.begin(), rowids.end());
            rowsDistinct = std::adjacent_find(rowids.begin(), rowids.end()) == rowids.end();
        }
        if (!*rowsDistinct)
            return;
        if (ownWritesTo != before)
            ownWritesFrom = before;
        ownWritesTo = now;
    }
    // Whether row i holds what the file now holds, as far as this dynaset knows.
    bool seenNow(size_t i) const { return seenAt(seen[i]); }
    // Whether what was read at the file's data version `version` still
    // holds, as far as this dynaset knows.
    bool seenAt(long long version) const
    {
        const long long now = file->dataVersion();
        return version == now || (now == ownWritesTo && version >= ownWritesFrom);
    }
    // The result columns that hold the table's primary key.
    const std::vector<size_t>& primaryKey()
    {
        if (keyKnown)
            return keyAt;
        keyAt.clear();
        dbcore::TableInfo info;
        if (file->tableInfo(result.baseTable, &info)) {
            for (const dbcore::IndexDef& index : info.indexes) {
                if (!index.primary)
                    continue;
                for (const QString& key : index.fields) {
                    for (size_t j = 0; j < result.originColumns.size(); ++j) {
                        if (dbcore::SameName(result.originColumns[j], key)) {
                            keyAt.push_back(j);
                            break;
                        }
                    }
                }
                break;
            }
        }
        keyKnown = true;
        return keyAt;
    }

    std::vector<long long> seen;       // the file's data version each row was read at
    std::deque<size_t> held;           // a keyset's rows held read, the longest held first
    // The table's columns that the result reads, and their result columns.
    QStringList tableColumns;
    std::vector<size_t> tableColumnAt;
    bool tableColumnsKnown = false;
    // The run of this dynaset's own single-row writes: the file's data
    // version before the first and after the last.
    long long ownWritesFrom = -1;
    long long ownWritesTo = -1;
    std::optional<bool> rowsDistinct;  // no two rows of one table row; found at the first own write
    std::vector<size_t> keyAt;
    bool keyKnown = false;
    // The read of tableColumns by rowid, kept prepared.
    std::shared_ptr<dbcore::FileConnection::RowAccess> readAccess, readManyAccess;
    // The reads of one column of many rows by rowid (firstRowWhere), kept
    // prepared for each column read.
    std::map<int, std::shared_ptr<dbcore::FileConnection::RowAccess>> readColumnAccess, readColumnRunAccess;
    std::vector<Variant> scratch;      // a row read, before it is taken
    // The result columns an edit may write: the first of each table column.
    std::optional<std::vector<int>> writable;
    const std::vector<int>& writableColumns()
    {
        if (!writable) {
            writable.emplace();
            QStringList seenColumns;
            for (int i = 0; i < result.names.size(); ++i) {
                const QString& origin = result.originColumns[static_cast<size_t>(i)];
                if (!origin.isEmpty() && !seenColumns.contains(origin)) {
                    seenColumns << origin;
                    writable->push_back(i);
                }
            }
        }
        return *writable;
    }
    // The update of some columns and their read after it, kept prepared by
    // the result columns they write (an edit loop writes the same ones row
    // after row).
    struct Write {
        std::vector<int> columns;
        QStringList names;
        std::shared_ptr<dbcore::FileConnection::RowAccess> update, readBack;
    };
    std::vector<Write> writes;
    Write& writeOf(const std::vector<int>& columns)
    {
        for (Write& w : writes)
            if (w.columns == columns)
                return w;
        if (writes.size() >= 16)
            writes.clear();
        Write w;
        w.columns = columns;
        for (int i : columns)
            w.names << result.originColumns[static_cast<size_t>(i)];
        writes.push_back(std::move(w));
        return writes.back();
    }
    std::vector<int> changedColumns;   // of the Update running
    std::vector<Variant> changedValues;
};

struct IndexImpl : dbcore::Counted {
    dbcore::IndexDef def;
    std::vector<std::shared_ptr<FieldImpl>> fields;  // pending fields of a new index
    std::shared_ptr<TableDefImpl> table;             // set once created
};

struct TableDefImpl : dbcore::Counted {
    std::shared_ptr<DatabaseImpl> db;  // set once appended
    bool appended = false;
    dbcore::TableInfo pending;         // a new table (name, link, fields, indexes)
    std::vector<std::shared_ptr<FieldImpl>> pendingFields;
    std::vector<std::shared_ptr<IndexImpl>> pendingIndexes;
    QString name;                      // stored name once appended

    dbcore::TableInfo info() const
    {
        dbcore::TableInfo t;
        if (!db->needFile().tableInfo(name, &t))
            Fail(jeterr::NoSuchTable, QStringLiteral("テーブル '%1' が見つかりません。").arg(name));
        return t;
    }
};

} // namespace detail

using namespace detail;

long RowsHeld() { return rowsHeld.load(); }
long PeakRowsHeld() { return peakRowsHeld.load(); }
void ResetPeakRowsHeld() { peakRowsHeld = rowsHeld.load(); }

static dbcore::ColumnDef columnOf(const std::shared_ptr<FieldImpl>& f)
{
    switch (f->kind) {
    case FieldImpl::Detached:
        return f->def;
    case FieldImpl::TableColumn: {
        const dbcore::TableInfo t = f->table->info();
        for (const auto& c : t.columns)
            if (SameName(c.name, f->column))
                return c;
        Fail(jeterr::ItemNotFound, QStringLiteral("フィールド '%1' が見つかりません。").arg(f->column));
    }
    case FieldImpl::RecordsetColumn:
        return f->rs->result.columns[static_cast<size_t>(f->rs->fieldAt(f->index))];
    }
    return {};
}

[[noreturn]] static void notFound(const QString& what) { dbcore::FailItemNotFound(kDao, what); }

// --- Field ------------------------------------------------------------------

Field::Field() : d_(std::make_shared<FieldImpl>()) {}

QString Field::Name() const
{
    if (d_->kind == FieldImpl::RecordsetColumn)
        return d_->rs->result.names.value(d_->index);
    return columnOf(d_).name;
}

void Field::setName(const QString& name)
{
    if (d_->kind != FieldImpl::Detached)
        dbcore::FailNotSupported();
    d_->def.name = name;
}

int Field::Type() const { return columnOf(d_).type; }

void Field::setType(int type)
{
    if (d_->kind != FieldImpl::Detached)
        dbcore::FailNotSupported();
    d_->def.type = type;
    d_->def.size = dbcore::DefaultSize(type);
}

long Field::Size() const { return columnOf(d_).size; }

void Field::setSize(long size)
{
    if (d_->kind != FieldImpl::Detached)
        dbcore::FailNotSupported();
    d_->def.size = size;
}

int Field::OrdinalPosition() const
{
    switch (d_->kind) {
    case FieldImpl::Detached:
        return std::max(d_->ordinal, 0);
    case FieldImpl::RecordsetColumn:
        return d_->index;
    case FieldImpl::TableColumn: {
        const dbcore::TableInfo t = d_->table->info();
        for (size_t i = 0; i < t.columns.size(); ++i)
            if (SameName(t.columns[i].name, d_->column))
                return static_cast<int>(i);
        notFound(d_->column);
    }
    }
    return 0;
}

void Field::setOrdinalPosition(int position)
{
    switch (d_->kind) {
    case FieldImpl::Detached:
        d_->ordinal = position;
        return;
    case FieldImpl::RecordsetColumn:
        dbcore::FailNotSupported();
    case FieldImpl::TableColumn:
        d_->table->db->needFile().moveColumn(d_->table->name, d_->column, position);
        return;
    }
}

long Field::Attributes() const { return 0; }

bool Field::Required() const { return columnOf(d_).required; }

Variant Field::Value() const
{
    if (d_->kind != FieldImpl::RecordsetColumn)
        dbcore::FailNotSupported();
    RecordsetImpl& rs = *d_->rs;
    rs.fieldAt(d_->index);
    if (rs.editMode != dbEditNone) {
        if (rs.editUnread && !rs.bufferSet[static_cast<size_t>(d_->index)])
            rs.readEditedRow();
        return rs.buffer[static_cast<size_t>(d_->index)];
    }
    rs.needCurrent();
    rs.fresh(rs.pos);
    return rs.result.rows[static_cast<size_t>(rs.pos)][static_cast<size_t>(d_->index)];
}

void Field::setValue(const Variant& value)
{
    if (d_->kind != FieldImpl::RecordsetColumn)
        dbcore::FailNotSupported();
    RecordsetImpl& rs = *d_->rs;
    rs.fieldAt(d_->index);
    if (rs.editMode == dbEditNone)
        Fail(jeterr::NoEditInProgress, QStringLiteral("AddNew または Edit を実行していない状態で Update または CancelUpdate を実行しました。"));
    if (rs.result.originColumns[static_cast<size_t>(d_->index)].isEmpty())
        Fail(jeterr::NotUpdatable, QStringLiteral("フィールド '%1' は更新できません。").arg(Name()));
    rs.buffer[static_cast<size_t>(d_->index)] = value;
    if (rs.editUnread)
        rs.bufferSet[static_cast<size_t>(d_->index)] = 1;
}

// --- Fields -----------------------------------------------------------------

int Fields::Count() const { return static_cast<int>(list_().size()); }

Field Fields::operator()(const QString& name) const
{
    return dbcore::ItemNamed(kDao, list_(), name, [](const Field& f) { return f.Name(); });
}

Field Fields::operator()(int index) const { return dbcore::ItemAt(kDao, list_(), index); }

void Fields::Append(const Field& field)
{
    if (!append_)
        dbcore::FailNotSupported();
    append_(field);
}

void Fields::Delete(const QString& name)
{
    if (!remove_)
        dbcore::FailNotSupported();
    remove_(name);
}

std::vector<Field> Fields::items() const { return list_(); }

// --- Index ------------------------------------------------------------------

Index::Index() : d_(std::make_shared<IndexImpl>()) {}

QString Index::Name() const { return d_->def.name; }
void Index::setName(const QString& name) { d_->def.name = name; }
bool Index::Primary() const { return d_->def.primary; }
void Index::setPrimary(bool primary)
{
    d_->def.primary = primary;
    if (primary)
        d_->def.unique = true;
}
bool Index::Unique() const { return d_->def.unique; }
void Index::setUnique(bool unique) { d_->def.unique = unique; }

DAO::Fields Index::Fields() const
{
    DAO::Fields f;
    auto d = d_;
    f.list_ = [d] {
        std::vector<Field> out;
        if (d->table) {
            for (const QString& n : d->def.fields) {
                auto fi = std::make_shared<FieldImpl>();
                fi->kind = FieldImpl::Detached;
                fi->def.name = n;
                out.push_back(Field(fi));
            }
        } else {
            for (const auto& fi : d->fields)
                out.push_back(Field(fi));
        }
        return out;
    };
    f.append_ = [d](const Field& field) {
        if (d->table)
            Fail(jeterr::OperationNotSupported, QStringLiteral("作成済みのインデックスにはフィールドを追加できません。"));
        d->fields.push_back(field.d_);
    };
    return f;
}

Field Index::CreateField(const QString& name, int type, long size)
{
    auto fi = std::make_shared<FieldImpl>();
    fi->def.name = name;
    fi->def.type = type ? type : dbText;
    fi->def.size = size ? size : dbcore::DefaultSize(fi->def.type);
    return Field(fi);
}

static dbcore::IndexDef indexDefOf(const std::shared_ptr<IndexImpl>& ix)
{
    dbcore::IndexDef def = ix->def;
    if (!ix->table) {
        def.fields.clear();
        for (const auto& f : ix->fields)
            def.fields << f->def.name;
    }
    return def;
}

// --- Indexes ----------------------------------------------------------------

std::vector<Index> Indexes::items() const
{
    std::vector<Index> out;
    if (t_->appended) {
        for (const dbcore::IndexDef& def : t_->info().indexes) {
            auto ix = std::make_shared<IndexImpl>();
            ix->def = def;
            ix->table = t_;
            out.push_back(Index(ix));
        }
    } else {
        for (const auto& ix : t_->pendingIndexes)
            out.push_back(Index(ix));
    }
    return out;
}

int Indexes::Count() const { return static_cast<int>(items().size()); }

Index Indexes::operator()(const QString& name) const
{
    return dbcore::ItemNamed(kDao, items(), name, [](const Index& ix) { return ix.Name(); });
}

Index Indexes::operator()(int index) const { return dbcore::ItemAt(kDao, items(), index); }

void Indexes::Append(const Index& index)
{
    if (t_->appended) {
        t_->db->needFile().createIndex(t_->name, indexDefOf(index.d_));
        index.d_->def = indexDefOf(index.d_);
        index.d_->table = t_;
    } else {
        t_->pendingIndexes.push_back(index.d_);
    }
}

void Indexes::Delete(const QString& name)
{
    if (!t_->appended) {
        auto& v = t_->pendingIndexes;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& ix) { return SameName(ix->def.name, name); }), v.end());
        return;
    }
    t_->db->needFile().dropIndex(t_->name, name);
}

// --- TableDef ---------------------------------------------------------------

TableDef::TableDef() : d_(std::make_shared<TableDefImpl>()) {}

QString TableDef::Name() const { return d_->appended ? d_->name : d_->pending.name; }

void TableDef::setName(const QString& name)
{
    if (!d_->appended) {
        d_->pending.name = name;
        return;
    }
    d_->db->needFile().renameTable(d_->name, name);
    d_->name = name;
}

long TableDef::Attributes() const { return d_->appended ? d_->info().attributes : d_->pending.attributes; }

void TableDef::setAttributes(long attributes)
{
    if (d_->appended)
        dbcore::FailNotSupported();
    d_->pending.attributes = attributes;
}

QString TableDef::Connect() const { return d_->appended ? d_->info().connect : d_->pending.connect; }

void TableDef::setConnect(const QString& connect)
{
    if (d_->appended)
        dbcore::FailNotSupported();
    d_->pending.connect = connect;
}

QString TableDef::SourceTableName() const { return d_->appended ? d_->info().sourceTable : d_->pending.sourceTable; }

void TableDef::setSourceTableName(const QString& name)
{
    if (d_->appended)
        dbcore::FailNotSupported();
    d_->pending.sourceTable = name;
}

DAO::Fields TableDef::Fields() const
{
    DAO::Fields f;
    auto d = d_;
    f.list_ = [d] {
        std::vector<Field> out;
        if (d->appended) {
            for (const auto& c : d->info().columns) {
                auto fi = std::make_shared<FieldImpl>();
                fi->kind = FieldImpl::TableColumn;
                fi->table = d;
                fi->column = c.name;
                out.push_back(Field(fi));
            }
        } else {
            for (const auto& fi : d->pendingFields)
                out.push_back(Field(fi));
        }
        return out;
    };
    f.append_ = [d](const Field& field) {
        if (field.d_->kind != FieldImpl::Detached)
            Fail(jeterr::InvalidArgument, QStringLiteral("このフィールドは既にテーブルに属しています。"));
        if (d->appended) {
            d->db->needFile().addColumn(d->name, field.d_->def);
            field.d_->kind = FieldImpl::TableColumn;
            field.d_->table = d;
            field.d_->column = field.d_->def.name;
        } else {
            for (const auto& fi : d->pendingFields)
                if (SameName(fi->def.name, field.d_->def.name))
                    Fail(jeterr::FieldExists, QStringLiteral("フィールド '%1' が既にあります。").arg(fi->def.name));
            d->pendingFields.push_back(field.d_);
        }
    };
    f.remove_ = [d](const QString& name) {
        if (d->appended) {
            d->db->needFile().dropColumn(d->name, name);
        } else {
            auto& v = d->pendingFields;
            v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& fi) { return SameName(fi->def.name, name); }), v.end());
        }
    };
    return f;
}

DAO::Indexes TableDef::Indexes() const
{
    DAO::Indexes ix;
    ix.t_ = d_;
    return ix;
}

Field TableDef::CreateField(const QString& name, int type, long size)
{
    auto fi = std::make_shared<FieldImpl>();
    fi->def.name = name;
    fi->def.type = type ? type : dbText;
    fi->def.size = size ? size : dbcore::DefaultSize(fi->def.type);
    return Field(fi);
}

Index TableDef::CreateIndex(const QString& name)
{
    Index ix;
    ix.d_->def.name = name;
    return ix;
}

long TableDef::RecordCount() const
{
    if (!d_->appended)
        return 0;
    return d_->db->needFile().tableRowCount(d_->name);
}

// --- TableDefs --------------------------------------------------------------

static std::shared_ptr<TableDefImpl> appendedTable(const std::shared_ptr<DatabaseImpl>& db, const QString& name)
{
    auto t = std::make_shared<TableDefImpl>();
    t->db = db;
    t->appended = true;
    t->name = name;
    return t;
}

std::vector<TableDef> TableDefs::items() const
{
    std::vector<TableDef> out;
    for (const QString& n : db_->needFile().tableNames())
        out.push_back(TableDef(appendedTable(db_, n)));
    return out;
}

int TableDefs::Count() const { return static_cast<int>(db_->needFile().tableNames().size()); }

TableDef TableDefs::operator()(const QString& name) const
{
    const QString stored = db_->needFile().resolveTable(name);
    if (stored.isEmpty())
        notFound(name);
    return TableDef(appendedTable(db_, stored));
}

TableDef TableDefs::operator()(int index) const
{
    const QStringList names = db_->needFile().tableNames();
    if (index < 0 || index >= names.size())
        notFound(QString::number(index));
    return TableDef(appendedTable(db_, names[index]));
}

void TableDefs::Append(const TableDef& table)
{
    TableDefImpl& t = *table.d_;
    if (t.appended)
        Fail(jeterr::TableExists, QStringLiteral("テーブル '%1' は既にあります。").arg(t.name));
    dbcore::FileConnection& file = db_->needFile();
    if (db_->readOnly)
        dbcore::FailReadOnly();
    if (!t.pending.connect.isEmpty()) {
        const QString source = t.pending.sourceTable.isEmpty() ? t.pending.name : t.pending.sourceTable;
        file.createLink(t.pending.name, t.pending.connect, source);
    } else {
        dbcore::TableInfo info = t.pending;
        info.columns.clear();
        // Fields in order of their wished positions (appended order otherwise).
        std::vector<std::shared_ptr<FieldImpl>> fields = t.pendingFields;
        std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
            return (a->ordinal < 0 ? 1 << 30 : a->ordinal) < (b->ordinal < 0 ? 1 << 30 : b->ordinal);
        });
        for (const auto& f : fields)
            info.columns.push_back(f->def);
        info.indexes.clear();
        for (const auto& ix : t.pendingIndexes)
            info.indexes.push_back(indexDefOf(ix));
        file.createTable(info);
    }
    t.db = db_;
    t.appended = true;
    t.name = file.resolveTable(t.pending.name);
    // The new fields and indexes now belong to the table and read it from
    // the file; the table lets go of them, so they and it do not hold each
    // other alive.
    for (const auto& f : t.pendingFields) {
        f->kind = FieldImpl::TableColumn;
        f->table = table.d_;
        f->column = f->def.name;
    }
    for (const auto& ix : t.pendingIndexes) {
        ix->def = indexDefOf(ix);
        ix->table = table.d_;
    }
    t.pendingFields.clear();
    t.pendingIndexes.clear();
}

void TableDefs::Delete(const QString& name) { db_->needFile().dropTable(name); }

// --- Recordset --------------------------------------------------------------

Recordset::Recordset() : d_(std::make_shared<RecordsetImpl>()) {}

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

[[noreturn]] static void noCurrent() { dbcore::FailNoCurrentRecord(kDao); }

void Recordset::MoveFirst()
{
    d_->needOpen();
    if (d_->count() == 0)
        noCurrent();
    d_->pos = 0;
    d_->editMode = dbEditNone;
    d_->changed();
}

void Recordset::MoveLast()
{
    d_->needOpen();
    if (d_->count() == 0)
        noCurrent();
    d_->pos = d_->count() - 1;
    d_->editMode = dbEditNone;
    d_->changed();
}

void Recordset::MoveNext()
{
    if (Eof())
        noCurrent();
    ++d_->pos;
    d_->editMode = dbEditNone;
    d_->changed();
}

void Recordset::MovePrevious()
{
    if (Bof())
        noCurrent();
    --d_->pos;
    d_->editMode = dbEditNone;
    d_->changed();
}

void Recordset::Move(long rows)
{
    d_->needOpen();
    const long to = d_->pos + rows;
    if (to < -1 || to > d_->count())
        noCurrent();
    d_->pos = to;
    d_->editMode = dbEditNone;
    d_->changed();
}

long Recordset::AbsolutePosition() const
{
    d_->needOpen();
    return d_->hasCurrent() ? d_->pos : -1;
}

void Recordset::setAbsolutePosition(long position)
{
    d_->needOpen();
    if (position < 0 || position >= d_->count())
        noCurrent();
    d_->pos = position;
    d_->changed();
}

namespace {
enum class Dir { First, Next, Previous, Last };
}

static void find(RecordsetImpl& rs, const QString& criteria, Dir dir)
{
    rs.needOpen();
    auto c = rs.file->prepareCriteria(criteria, rs.result.names, rs.result.columns, dbcore::LikeFlavour::Dao);
    const long n = rs.count();
    long start = 0, step = 1;
    switch (dir) {
    case Dir::First: start = 0; step = 1; break;
    case Dir::Next: start = rs.pos + 1; step = 1; break;
    case Dir::Previous: start = rs.pos - 1; step = -1; break;
    case Dir::Last: start = n - 1; step = -1; break;
    }
    for (long i = start; i >= 0 && i < n; i += step) {
        rs.fresh(i);
        if (rs.file->matches(*c, rs.result.rows[static_cast<size_t>(i)])) {
            rs.pos = i;
            rs.noMatch = false;
            rs.editMode = dbEditNone;
            rs.changed();
            return;
        }
    }
    rs.noMatch = true;
}

void Recordset::FindFirst(const QString& criteria) { find(*d_, criteria, Dir::First); }
void Recordset::FindNext(const QString& criteria) { find(*d_, criteria, Dir::Next); }
void Recordset::FindPrevious(const QString& criteria) { find(*d_, criteria, Dir::Previous); }
void Recordset::FindLast(const QString& criteria) { find(*d_, criteria, Dir::Last); }

bool Recordset::NoMatch() const { return d_->noMatch; }

QString Recordset::Bookmark() const
{
    d_->needCurrent();
    return BookmarkAt(d_->pos);
}

QString Recordset::BookmarkAt(long row) const
{
    d_->needOpen();
    if (row < 0 || row >= d_->count())
        noCurrent();
    return QString::number(d_->keys[static_cast<size_t>(row)]);
}

long Recordset::RowOfBookmark(const QString& bookmark) const
{
    d_->needOpen();
    bool ok = false;
    const long key = bookmark.toLong(&ok);
    // The keys grow with the rows' order: read, then added.
    const auto it = std::lower_bound(d_->keys.begin(), d_->keys.end(), key);
    return ok && it != d_->keys.end() && *it == key ? static_cast<long>(it - d_->keys.begin()) : -1;
}

void Recordset::setBookmark(const QString& bookmark)
{
    const long row = RowOfBookmark(bookmark);
    if (row < 0)
        Fail(jeterr::NoCurrentRecord, QStringLiteral("ブックマークが無効です。"));
    d_->pos = row;
    d_->editMode = dbEditNone;
    d_->changed();
}

static void needUpdatable(const RecordsetImpl& rs)
{
    rs.needOpen();
    if (!rs.updatable())
        dbcore::FailReadOnly();
}

namespace {

// The current row of a dynaset must still be the row it read: a row that
// another handle deleted, or whose primary key it changed, is gone for the
// dynaset (error 3167), and its place in the table may by now hold another
// row that an edit or a delete must not reach. Nothing to look at when
// nothing was written to the file since the row was read.
void NeedRowStillThere(RecordsetImpl& rs)
{
    const auto i = static_cast<size_t>(rs.pos);
    rs.readIfUnread(i);
    if (!rs.seenNow(i) && !rs.reread(i))
        Fail(jeterr::RecordDeleted, QStringLiteral("レコードは削除されています。"));
}

} // namespace

void Recordset::Edit()
{
    RecordsetImpl& rs = *d_;
    needUpdatable(rs);
    rs.needCurrent();
    // The row the last FirstRowWhere found among the rows not read, still
    // there as found: its fields are read when wanted, not for the edit.
    const auto i = static_cast<size_t>(rs.pos);
    rs.editUnread = rs.found.row == rs.pos && rs.result.rows[i].empty() && rs.stillAsRead(rs.found.transaction, rs.found.version);
    if (rs.editUnread) {
        rs.buffer.assign(rs.result.names.size(), Variant::Null());
        rs.bufferSet.assign(rs.buffer.size(), 0);
    } else {
        NeedRowStillThere(rs);
        rs.buffer = rs.result.rows[i];
    }
    rs.editMode = dbEditInProgress;
}

void Recordset::AddNew()
{
    needUpdatable(*d_);
    d_->editUnread = false;
    d_->buffer.assign(d_->result.names.size(), Variant::Null());
    d_->editMode = dbEditAdd;
}

void Recordset::Update(int)
{
    RecordsetImpl& rs = *d_;
    rs.needOpen();
    if (rs.editMode == dbEditNone)
        Fail(jeterr::NoEditInProgress, QStringLiteral("AddNew または Edit を実行していない状態で Update または CancelUpdate を実行しました。"));
    if (rs.editMode == dbEditInProgress && rs.editUnread) {
        if (rs.updateUnread()) {
            rs.editMode = dbEditNone;
            rs.changed();
            return;
        }
        rs.readEditedRow();
    }
    // The columns written: in an edit those whose value changed, in a new
    // row those given a value.
    std::vector<int>& changed = rs.changedColumns;
    std::vector<Variant>& values = rs.changedValues;
    changed.clear();
    values.clear();
    for (const int i : rs.writableColumns()) {
        const Variant& v = rs.buffer[static_cast<size_t>(i)];
        if (rs.editMode == dbEditInProgress) {
            const Variant& held = rs.result.rows[static_cast<size_t>(rs.pos)][static_cast<size_t>(i)];
            if (v == held && v.type() == held.type())
                continue;
        } else if (v.isNull()) {
            continue;
        }
        changed.push_back(i);
        values.push_back(v);
    }
    using dbcore::FileConnection;
    const long long before = rs.file->dataVersion();
    if (rs.editMode == dbEditInProgress) {
        NeedRowStillThere(rs);
        const auto i = static_cast<size_t>(rs.pos);
        const long long rowid = rs.result.rowids[i];
        rs.forgetRead(i);
        bool readBack = false;
        if (!changed.empty()) {
            RecordsetImpl::Write& w = rs.writeOf(changed);
            const bool asWritten = rs.file->updateRow(
                rs.file->keptRowAccess(w.update, FileConnection::RowWork::Update, rs.result.baseTable, w.names), rowid,
                values, &rs.scratch);
            // The update changed this row alone and nothing else changed
            // it (no trigger): its other columns hold what they held, the
            // written ones what was stored, read back where the column's
            // type may have made another value of it.
            if (rs.file->dataVersion() == before + 1) {
                const auto readAgain = [&] {
                    auto& access = rs.file->keptRowAccess(w.readBack, FileConnection::RowWork::Read, rs.result.baseTable, w.names);
                    return rs.file->readRow(access, rowid, &rs.scratch);
                };
                if (asWritten || readAgain()) {
                    for (size_t k = 0; k < w.columns.size(); ++k)
                        rs.result.rows[i][static_cast<size_t>(w.columns[k])] = rs.scratch[k];
                    rs.seen[i] = rs.file->dataVersion();
                    readBack = true;
                }
            }
        }
        if (!readBack)
            rs.reread(i, false);
        rs.keepSeenAfterOwnWrite(before);
    } else {
        QStringList columns, all;
        for (const int i : changed)
            columns << rs.result.originColumns[static_cast<size_t>(i)];
        for (const QString& c : rs.result.originColumns)
            all << c;
        const long long rowid = rs.file->insertRow(rs.result.baseTable, columns, values);
        rs.keepSeenAfterOwnWrite(before);
        rs.result.rows.push_back(rs.file->readRow(rs.result.baseTable, rowid, all));
        rs.result.rowids.push_back(rowid);
        if (rs.result.keyset) {
            for (size_t k : rs.result.keyColumns)
                rs.result.keys.push_back(rs.result.rows.back()[k]);
            rs.held.push_back(rs.result.rows.size() - 1);
        }
        rs.recount();
        rs.keys.push_back(rs.nextKey++);
        rs.seen.push_back(rs.file->dataVersion());
    }
    rs.editMode = dbEditNone;
    rs.changed();
}

void Recordset::CancelUpdate() { d_->editMode = dbEditNone; }

void Recordset::Delete()
{
    needUpdatable(*d_);
    d_->needCurrent();
    NeedRowStillThere(*d_);
    const auto i = static_cast<size_t>(d_->pos);
    d_->file->deleteRow(d_->result.baseTable, d_->result.rowids[i]);
    d_->dropHeld(i);
    d_->forgetReads();
    d_->result.rows.erase(d_->result.rows.begin() + static_cast<long>(i));
    d_->result.rowids.erase(d_->result.rowids.begin() + static_cast<long>(i));
    d_->keys.erase(d_->keys.begin() + static_cast<long>(i));
    d_->seen.erase(d_->seen.begin() + static_cast<long>(i));
    d_->recount();
    d_->editMode = dbEditNone;
    d_->changed();
}

int Recordset::EditMode() const { return d_->editMode; }

bool Recordset::Updatable() const { return d_->isOpen() && d_->updatable(); }

void Recordset::Requery()
{
    d_->needOpen();
    d_->load();
    d_->changed();
}

void Recordset::Close()
{
    d_->needOpen();
    d_->close();
}

DAO::Fields Recordset::Fields() const
{
    DAO::Fields f;
    auto d = d_;
    f.list_ = [d] {
        d->needOpen();
        std::vector<Field> out;
        for (int i = 0; i < d->fieldCount(); ++i)
            out.push_back(Field(RecordsetImpl::field(d, i)));
        return out;
    };
    return f;
}

DAO::Field Recordset::Fields(const QString& name) const { return Field(RecordsetImpl::field(d_, d_->fieldNamed(name))); }

DAO::Field Recordset::Fields(int index) const { return Field(RecordsetImpl::field(d_, d_->fieldAt(index))); }

Variant Recordset::operator()(const QString& name) const
{
    const Field field(RecordsetImpl::field(d_, d_->fieldNamed(name)));
    return field.Value();
}

QString Recordset::Name() const { return d_->source; }

Variant Recordset::CellValue(long row, int field) const
{
    d_->needOpen();
    if (row < 0 || row >= d_->count() || field < 0 || field >= d_->result.names.size())
        notFound(QStringLiteral("%1, %2").arg(row).arg(field));
    d_->fresh(row);
    return d_->result.rows[static_cast<size_t>(row)][static_cast<size_t>(field)];
}

long Recordset::FirstRowWhere(long from, int field, const std::function<bool(const Variant&)>& test,
                              RowTest passes) const
{
    return FirstRowWhere(from, field, [&](long, const Variant& value) { return test(value); }, passes);
}

long Recordset::FirstRowWhere(long from, int field, const std::function<bool(long, const Variant&)>& test,
                              RowTest passes) const
{
    d_->needOpen();
    if (field < 0 || field >= d_->result.names.size())
        notFound(QString::number(field));
    return d_->firstRowWhere(from, field, test, passes == RowTest::BlankOnly);
}

std::pair<long long, long long> Recordset::ContentStamp() const
{
    if (!d_ || !d_->isOpen() || !d_->file)
        return {-1, -1};
    return {d_->loads, d_->file->dataVersion()};
}

int Recordset::addListener(std::function<void()> changed)
{
    const int id = d_->nextListener++;
    d_->listeners.insert(id, std::move(changed));
    return id;
}

void Recordset::removeListener(int id) { d_->listeners.remove(id); }

// --- Database ---------------------------------------------------------------

Database::Database() = default;

QString Database::Name() const { return d_ && d_->isOpen() ? d_->file()->path() : QString(); }

static DatabaseImpl& needDb(const std::shared_ptr<DatabaseImpl>& d)
{
    if (!d)
        dbcore::FailClosed(kDao);
    d->needFile();
    return *d;
}

Recordset Database::OpenRecordset(const QString& source, int type, int options)
{
    DatabaseImpl& db = needDb(d_);
    Recordset rs;
    rs.d_->db = d_;
    rs.d_->file = db.file();
    rs.d_->source = dbcore::SelectOf(source);
    rs.d_->type = (options & dbReadOnly) ? dbOpenSnapshot : (type == dbOpenTable ? dbOpenDynaset : type);
    rs.d_->load();
    auto& list = db.recordsets;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    list.push_back(rs.d_);
    return rs;
}

void Database::EachRow(const QString& source, const std::function<void(const std::vector<Variant>&)>& each)
{
    needDb(d_).needFile().eachRow(dbcore::SelectOf(source), dbcore::LikeFlavour::Dao, each);
}

void Database::Execute(const QString& sql, int options)
{
    DatabaseImpl& db = needDb(d_);
    if (db.readOnly)
        dbcore::FailReadOnly();
    db.recordsAffected = db.needFile().execute(sql, dbcore::LikeFlavour::Dao, (options & dbFailOnError) != 0);
}

long Database::RecordsAffected() const { return needDb(d_).recordsAffected; }

DAO::TableDefs Database::TableDefs() const
{
    needDb(d_);
    DAO::TableDefs t;
    t.db_ = d_;
    return t;
}

DAO::TableDef Database::TableDefs(const QString& name) const { return TableDefs()(name); }

DAO::TableDef Database::CreateTableDef(const QString& name, long attributes, const QString& sourceTable,
                                       const QString& connect)
{
    needDb(d_);
    TableDef t;
    t.d_->pending.name = name;
    t.d_->pending.attributes = attributes;
    t.d_->pending.sourceTable = sourceTable;
    t.d_->pending.connect = connect;
    return t;
}

void Database::BeginTrans() { needDb(d_).beginTrans(); }

void Database::CommitTrans() { needDb(d_).commitTrans(); }

void Database::Rollback() { needDb(d_).rollbackTrans(); }

void Database::Close()
{
    DatabaseImpl& db = needDb(d_);
    // Its recordsets close with it, so the file is released.
    for (const auto& w : db.recordsets)
        if (auto rs = w.lock())
            rs->close();
    db.recordsets.clear();
    db.close();
}

bool Database::isOpen() const { return d_ && d_->isOpen(); }

// --- Engine and workspace ---------------------------------------------------

namespace {
std::vector<std::weak_ptr<DatabaseImpl>>& workspaceDatabases()
{
    static std::vector<std::weak_ptr<DatabaseImpl>> list;
    return list;
}
std::vector<std::shared_ptr<dbcore::FileConnection>> workspaceFiles()
{
    std::vector<std::shared_ptr<dbcore::FileConnection>> out;
    auto& list = workspaceDatabases();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    for (const auto& w : list) {
        auto d = w.lock();
        if (d && d->isOpen() && std::find(out.begin(), out.end(), d->file()) == out.end())
            out.push_back(d->file());
    }
    return out;
}
// The default workspace's levels: each a list of (file, savepoint) pairs.
using WorkspaceLevel = std::vector<std::pair<std::shared_ptr<dbcore::FileConnection>, QString>>;
std::vector<WorkspaceLevel> workspaceLevels;
} // namespace

Database OpenDatabase(const QString& path, const Variant&, const Variant& readOnly, const QString&)
{
    Database db;
    db.d_ = std::make_shared<DatabaseImpl>();
    db.d_->readOnly = !readOnly.isEmpty() && !readOnly.isNull() && readOnly.toBool();
    const QString file = dbcore::ResolvePath(path);
    db.d_->attach(db.d_->readOnly ? dbcore::OpenFileToRead(file) : dbcore::OpenFile(file, false));
    workspaceDatabases().push_back(db.d_);
    return db;
}

Database CreateDatabase(const QString& path, const QString&, const Variant& options)
{
    const bool flushedByCaller = !options.isEmpty() && !options.isNull() && (options.toInteger() & dbFlushedByCaller);
    Database db;
    db.d_ = std::make_shared<DatabaseImpl>();
    db.d_->attach(dbcore::CreateFile(dbcore::ResolvePath(path), flushedByCaller));
    workspaceDatabases().push_back(db.d_);
    return db;
}

Database Workspace::CreateDatabase(const QString& path, const QString& locale, const Variant& options) const
{
    return DAO::CreateDatabase(path, locale, options);
}

Database DBEngineClass::CreateDatabase(const QString& path, const QString& locale, const Variant& options) const
{
    return DAO::CreateDatabase(path, locale, options);
}

Database Workspace::OpenDatabase(const QString& path, const Variant& exclusive, const Variant& readOnly,
                                 const QString& connect) const
{
    return DAO::OpenDatabase(path, exclusive, readOnly, connect);
}

void Workspace::BeginTrans()
{
    WorkspaceLevel level;
    for (const auto& f : workspaceFiles())
        level.emplace_back(f, f->begin());
    workspaceLevels.push_back(std::move(level));
}

static WorkspaceLevel popLevel()
{
    if (workspaceLevels.empty())
        Fail(jeterr::NoTransaction, QStringLiteral("トランザクションが開始されていません。"));
    WorkspaceLevel level = std::move(workspaceLevels.back());
    workspaceLevels.pop_back();
    return level;
}

void Workspace::CommitTrans()
{
    if (workspaceLevels.empty())
        Fail(jeterr::NoTransaction, QStringLiteral("トランザクションが開始されていません。"));
    // A file whose commit fails keeps its level, and those after it theirs,
    // for the caller's rollback.
    WorkspaceLevel& level = workspaceLevels.back();
    while (!level.empty()) {
        level.front().first->commit(level.front().second);
        level.erase(level.begin());
    }
    workspaceLevels.pop_back();
}

void Workspace::Rollback()
{
    for (const auto& [file, savepoint] : popLevel())
        file->rollback(savepoint);
}

Workspace DBEngineClass::Workspaces(int index) const
{
    if (index != 0)
        notFound(QString::number(index));
    return Workspace();
}

namespace {
QMap<int, Variant>& options()
{
    static QMap<int, Variant> map;
    return map;
}
} // namespace

void DBEngineClass::SetOption(int option, const Variant& value) { options().insert(option, value); }

Variant DBEngineClass::Option(int option) const { return options().value(option); }

void DBEngineClass::CompactDatabase(const QString& source, const QString& target)
{
    const QString from = dbcore::ResolvePath(dbcore::DataSourceOf(source));
    const QString to = dbcore::ResolvePath(dbcore::DataSourceOf(target));
    dbcore::CompactFile(from, to);
}

} // namespace vb::DAO
