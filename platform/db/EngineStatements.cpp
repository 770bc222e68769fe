// Jet statements run on SQLite: queries, commands, criteria and single-row edits.
#include "platform/db/EngineInternal.h"

#include "platform/db/Collation.h"
#include "platform/db/JetSql.h"
#include "platform/db/Storage.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>
#include <unordered_map>

namespace vb::dbcore {

// --- Statements ----------------------------------------------------------------------

// A statement translated and prepared once, kept for every statement of its
// shape, with its result columns read once.
struct FileConnection::PreparedStatement {
    Translation translation;
    sqlite3_stmt* stmt = nullptr;
    Result columns;                    // names, columns and origins; no rows
    // A keyset's rowids and keys alone, sorted as `stmt` (see keysPast);
    // made when first wanted.
    sqlite3_stmt* keys = nullptr;
    // The count of the table's rows, for which the keys read past the held
    // rows are made room at once; made with `keys`.
    sqlite3_stmt* count = nullptr;
    bool keysMade = false;
    ~PreparedStatement()
    {
        sqlite3_finalize(count);
        sqlite3_finalize(keys);
        sqlite3_finalize(stmt);
    }
};

struct FileConnection::StatementCache {
    long long generation = -1;         // the schema the translations were made on
    std::unordered_map<QString, std::shared_ptr<PreparedStatement>> byShape;
    // The single-row reads and edits of dynasets, by table and columns.
    std::unordered_map<QString, std::shared_ptr<RowAccess>> rowStatements;
};

namespace {

// How many shapes a connection keeps prepared.
constexpr size_t kKeptStatements = 500;

// The shape's key with the options that change the translation.
const QString& shapeKey(StatementShape& shape, LikeFlavour flavour, bool failOnError, bool wantRowid)
{
    shape.key += QChar(u'0' + (flavour == LikeFlavour::Dao ? 1 : 0) + (failOnError ? 2 : 0) + (wantRowid ? 4 : 0));
    return shape.key;
}

// Runs a kept statement: its values bound, and reset afterwards whatever
// happens, so it holds no lock between runs.
class Run {
public:
    Run(sqlite3_stmt* stmt, const Translation& t, const QString& sql, const StatementShape& shape) : stmt_(stmt)
    {
        StatementClock clock;
        for (size_t i = 0; i < t.params.size(); ++i)
            BindParam(stmt_, static_cast<int>(i) + 1, t.params[i], sql, shape.literals, &clock);
    }
    ~Run() { sqlite3_reset(stmt_); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

private:
    sqlite3_stmt* stmt_;
};

void describe(sqlite3_stmt* st, const QString& base, Result* r)
{
    const int n = sqlite3_column_count(st);
    const int first = base.isEmpty() ? 0 : 1;
    for (int i = first; i < n; ++i) {
        r->names << u8(sqlite3_column_name(st, i));
        ColumnDef c;
        c.name = r->names.back();
        const char* decl = sqlite3_column_decltype(st, i);
        if (decl)
            ParseDeclaredType(u8(decl), &c.type, &c.size);
        else {
            c.type = 0;
            c.size = 0;
        }
        r->columns.push_back(c);
        const QString table = u8(sqlite3_column_table_name(st, i));
        const QString origin = u8(sqlite3_column_origin_name(st, i));
        r->originTables.push_back(table);
        r->originColumns.push_back(!base.isEmpty() && SameName(table, base) ? origin : QString());
    }
    r->baseTable = base;
}

} // namespace

FileConnection::StatementCache& FileConnection::statementCache()
{
    loadSchema();
    if (!statements_)
        statements_ = std::make_shared<StatementCache>();
    StatementCache& cache = *statements_;
    // A new schema: every kept statement is made again.
    if (cache.generation != schemaGeneration_) {
        cache.byShape.clear();
        cache.rowStatements.clear();
        cache.generation = schemaGeneration_;
    }
    return cache;
}

std::shared_ptr<FileConnection::PreparedStatement> FileConnection::cachedStatement(const QString& key)
{
    StatementCache& cache = statementCache();
    const auto it = cache.byShape.find(key);
    // A statement running already (a statement inside another) is prepared anew.
    if (it == cache.byShape.end() || sqlite3_stmt_busy(it->second->stmt))
        return nullptr;
    return it->second;
}

std::shared_ptr<FileConnection::PreparedStatement> FileConnection::prepareStatement(const QString& key, const QString& jetSql,
                                                                                    LikeFlavour flavour, bool failOnError,
                                                                                    bool wantRowid)
{
    if (auto kept = cachedStatement(key))
        return kept;
    SchemaLookup lookup;
    lookup.resolveTable = [this](const QString& n) { return resolveTable(n); };
    lookup.table = [this](const QString& n) -> const TableInfo* {
        auto it = schema_.constFind(FoldName(n));
        return it == schema_.constEnd() ? nullptr : &*it;
    };
    TranslateOptions opt;
    opt.flavour = flavour;
    opt.failOnError = failOnError;
    opt.wantRowid = wantRowid;
    auto p = std::make_shared<PreparedStatement>();
    p->translation = TranslateJet(jetSql, lookup, opt);
    const QByteArray u = p->translation.sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db_, u.constData(), static_cast<int>(u.size()), SQLITE_PREPARE_PERSISTENT,
                                      &p->stmt, nullptr);
    if (rc != SQLITE_OK)
        failSqlite(db_, rc, jetSql);
    describe(p->stmt, p->translation.baseTable, &p->columns);
    auto& kept = statements_->byShape;
    if (kept.size() >= kKeptStatements) {
        for (auto it = kept.begin(); it != kept.end();)
            it = sqlite3_stmt_busy(it->second->stmt) ? std::next(it) : kept.erase(it);
    }
    // A statement of the same shape running meanwhile keeps its place.
    auto [it, added] = kept.try_emplace(key, p);
    if (!added && !sqlite3_stmt_busy(it->second->stmt))
        it->second = p;
    return p;
}

void FileConnection::stepQuery(const QString& jetSql, LikeFlavour flavour, bool wantRowids, Result* columns,
                               const std::function<void(PreparedStatement&, const StatementShape&)>& ready,
                               const std::function<bool(sqlite3_stmt*)>& each)
{
    ClearFunctionError();
    StatementShape shape;
    ShapeOf(jetSql, &shape);
    const auto p = prepareStatement(shapeKey(shape, flavour, true, wantRowids), jetSql, flavour, true, wantRowids);
    sqlite3_stmt* st = p->stmt;
    Run run(st, p->translation, jetSql, shape);
    *columns = p->columns;
    ready(*p, shape);
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            failSqlite(db_, rc, jetSql);
        if (!each(st))
            break;
    }
}

namespace {

// A value sorted by, as far as its value alone tells how it sorts.
struct SortValue {
    int type = SQLITE_NULL;
    sqlite3_int64 whole = 0;
    double real = 0;
};

SortValue SortValueOf(sqlite3_stmt* st, int column)
{
    SortValue v;
    v.type = sqlite3_column_type(st, column);
    if (v.type == SQLITE_INTEGER)
        v.whole = sqlite3_column_int64(st, column);
    else if (v.type == SQLITE_FLOAT)
        v.real = sqlite3_column_double(st, column);
    return v;
}

// Whether two rows may sort alike: every value equal, or a text or blob
// (which a collation compares), whose equality is not judged here.
bool MaySortAlike(const std::vector<SortValue>& a, const std::vector<SortValue>& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        const SortValue& x = a[i];
        const SortValue& y = b[i];
        const auto numeric = [](int t) { return t == SQLITE_INTEGER || t == SQLITE_FLOAT; };
        if (!numeric(x.type) || !numeric(y.type)) {
            if (x.type == SQLITE_TEXT || x.type == SQLITE_BLOB || y.type == SQLITE_TEXT || y.type == SQLITE_BLOB
                || x.type == y.type)
                continue;
            return false;   // a null and a number
        }
        if (x.type == SQLITE_INTEGER && y.type == SQLITE_INTEGER ? x.whole != y.whole
                                                                 : (x.type == SQLITE_INTEGER ? double(x.whole) : x.real)
                                                                       != (y.type == SQLITE_INTEGER ? double(y.whole) : y.real))
            return false;
    }
    return true;
}

// The rowid (as `rowid` names it) and the key columns of a keyset's table.
QStringList KeyItems(const QString& rowid, const Result& r)
{
    QStringList items{rowid};
    for (size_t k : r.keyColumns)
        items << QuoteName(r.originColumns[k]);
    return items;
}

// A statement kept with its query, or null when it cannot be prepared.
sqlite3_stmt* PrepareKept(sqlite3* db, const QString& sql)
{
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, u.constData(), static_cast<int>(u.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

// A row past the held ones: its rowid (column 0) and keys (1, 2, ...).
void AppendKeys(sqlite3_stmt* st, Result* r)
{
    r->rows.emplace_back();
    r->rowids.push_back(sqlite3_column_int64(st, 0));
    for (size_t k = 0; k < r->keyColumns.size(); ++k)
        r->keys.push_back(FromStorage(ReadColumn(st, 1 + static_cast<int>(k)), r->columns[r->keyColumns[k]].type));
}

// Room in *r for as many rows as its table holds, counted by `count` (from
// the same snapshot as the query): the keys past the held rows go in
// without the vectors growing step by step. Grown a step at a time, a
// keyset of ten thousand rows takes twice its size of new heap, which the
// allocator gives back to the system once the list is closed and takes
// again, a page fault a page, at the next opening. A query that leaves rows
// out fills less of the room; the pages it never writes cost no memory.
void ReserveTableRows(sqlite3_stmt* count, Result* r)
{
    if (!count || sqlite3_stmt_busy(count))
        return;
    const bool counted = sqlite3_step(count) == SQLITE_ROW;
    const auto rows = counted ? static_cast<size_t>(std::max<sqlite3_int64>(sqlite3_column_int64(count, 0), 0)) : 0;
    sqlite3_reset(count);
    if (rows <= r->rows.size())
        return;
    r->rows.reserve(rows);
    r->rowids.reserve(rows);
    r->keys.reserve(rows * r->keyColumns.size());
}

// *r back to its `held` rows; false.
bool KeptAsItWas(Result* r, size_t held)
{
    r->rows.resize(held);
    r->rowids.resize(held);
    r->keys.resize(held * r->keyColumns.size());
    return false;
}

} // namespace

// Past its held rows a keyset wants each row's rowid and key alone, but the
// query's own statement builds every column of every row it steps to. When
// an index gives the rows their order, a statement of the rowid, the key and
// the sort keys alone reads the rest for less. It may be planned otherwise
// (another index, another order of rows that sort alike), so its rows are
// taken only when no two of them sort alike: the sort then gives one order
// whatever the plan, which the rows held and the row the query stands on
// confirm.
bool FileConnection::keysPast(PreparedStatement& p, const QString& jetSql, const StatementShape& shape,
                              sqlite3_stmt* at, Result* r)
{
    const Translation& t = p.translation;
    if (t.wholeTable && !r->baseTable.isEmpty())
        return tableKeysPast(p, at, r);
    // A query that sorted its rows (no index gives their order) steps on:
    // a second sort costs more than the columns read; so does one that
    // passed over many rows its WHERE left out, which a second statement
    // would pass over again.
    const long long stepped = static_cast<long long>(r->rows.size()) + 1;
    if (t.orderKeys.isEmpty() || r->baseTable.isEmpty() || sqlite3_stmt_status(at, SQLITE_STMTSTATUS_SORT, 0) > 0
        || sqlite3_stmt_status(at, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0) > 2 * stepped)
        return false;
    if (!p.keysMade) {
        p.keysMade = true;
        const QStringList items = KeyItems(QuoteName(r->baseTable) + QStringLiteral("._rowid_"), *r) + t.orderKeys;
        p.keys = PrepareKept(db_, QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + t.fromOn);
        p.count = PrepareKept(db_, QStringLiteral("SELECT count(*) FROM ") + QuoteName(r->baseTable));
    }
    sqlite3_stmt* st = p.keys;
    if (!st || sqlite3_stmt_busy(st))
        return false;
    Run run(st, t, jetSql, shape);
    const size_t held = r->rows.size();
    const int sortFrom = 1 + static_cast<int>(r->keyColumns.size());
    const auto keptAsItWas = [&] { return KeptAsItWas(r, held); };
    std::vector<SortValue> last(static_cast<size_t>(t.orderKeys.size())), now(last.size());
    ReserveTableRows(p.count, r);
    size_t row = 0;
    for (;; ++row) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            return keptAsItWas();
        for (size_t j = 0; j < now.size(); ++j)
            now[j] = SortValueOf(st, sortFrom + static_cast<int>(j));
        if (row > 0 && MaySortAlike(last, now))
            return keptAsItWas();
        last.swap(now);
        const long long rowid = sqlite3_column_int64(st, 0);
        if (row < held) {
            if (rowid != r->rowids[row])
                return keptAsItWas();
            continue;
        }
        if (row == held && rowid != sqlite3_column_int64(at, 0))
            return keptAsItWas();
        AppendKeys(st, r);
    }
    return row > held || keptAsItWas();
}

// A whole table read as it stands (no WHERE, no ORDER BY) that SQLite reads
// by a scan of the table, in rowid order: the rows past the one the query
// stands on are those of its rowid and above, read by a scan of the table
// alone, in the same order, from the same snapshot (the query still runs).
bool FileConnection::tableKeysPast(PreparedStatement& p, sqlite3_stmt* at, Result* r)
{
    if (!p.keysMade) {
        p.keysMade = true;
        // How SQLite reads the query: one scan of the table, no index.
        bool tableScan = false;
        sqlite3_stmt* plan = nullptr;
        const QByteArray explain = (QStringLiteral("EXPLAIN QUERY PLAN ") + p.translation.sql).toUtf8();
        if (sqlite3_prepare_v2(db_, explain.constData(), static_cast<int>(explain.size()), &plan, nullptr) == SQLITE_OK) {
            int steps = 0;
            while (sqlite3_step(plan) == SQLITE_ROW) {
                ++steps;
                const auto* detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
                tableScan = detail && QString::fromUtf8(detail) == QStringLiteral("SCAN ") + r->baseTable;
            }
            tableScan = tableScan && steps == 1;
        }
        sqlite3_finalize(plan);
        if (tableScan) {
            p.keys = PrepareKept(db_, QStringLiteral("SELECT ") + KeyItems(QStringLiteral("_rowid_"), *r).join(QStringLiteral(", "))
                                          + QStringLiteral(" FROM ") + QuoteName(r->baseTable)
                                          + QStringLiteral(" NOT INDEXED WHERE _rowid_ >= ?1"));
            p.count = PrepareKept(db_, QStringLiteral("SELECT count(*) FROM ") + QuoteName(r->baseTable));
        }
    }
    sqlite3_stmt* st = p.keys;
    if (!st || sqlite3_stmt_busy(st))
        return false;
    struct Reset {
        sqlite3_stmt* st;
        ~Reset() { sqlite3_reset(st); }
    } reset{st};
    const sqlite3_int64 from = sqlite3_column_int64(at, 0);
    sqlite3_bind_int64(st, 1, from);
    const size_t held = r->rows.size();
    ReserveTableRows(p.count, r);
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW || (r->rows.size() == held && sqlite3_column_int64(st, 0) != from))
            return KeptAsItWas(r, held);
        AppendKeys(st, r);
    }
    return r->rows.size() > held;
}

Result FileConnection::query(const QString& jetSql, LikeFlavour flavour, bool wantRowids, long wholeRows)
{
    Result r;
    int n = 0;
    int first = 0;
    long at = 0;
    PreparedStatement* prepared = nullptr;
    const StatementShape* shape = nullptr;
    const auto ready = [&](PreparedStatement& p, const StatementShape& s) {
        prepared = &p;
        shape = &s;
        // keysPast weighs this run's sorts and rows passed over alone.
        sqlite3_stmt_status(p.stmt, SQLITE_STMTSTATUS_SORT, 1);
        sqlite3_stmt_status(p.stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        first = r.baseTable.isEmpty() ? 0 : 1;
        if (wholeRows >= 0 && first)
            keysetOf(&r);
    };
    stepQuery(jetSql, flavour, wantRowids, &r, ready, [&](sqlite3_stmt* st) {
        if (r.keyset && at == wholeRows && keysPast(*prepared, jetSql, *shape, st, &r))
            return false;
        n = sqlite3_column_count(st);
        if (!r.keyset || at < wholeRows) {
            std::vector<Variant> row;
            row.reserve(static_cast<size_t>(n - first));
            for (int i = first; i < n; ++i)
                row.push_back(FromStorage(ReadColumn(st, i), r.columns[static_cast<size_t>(i - first)].type));
            r.rows.push_back(std::move(row));
        } else {
            r.rows.emplace_back();
        }
        ++at;
        if (r.keyset)
            for (size_t k : r.keyColumns)
                r.keys.push_back(r.rows.back().empty()
                                     ? FromStorage(ReadColumn(st, static_cast<int>(k) + first), r.columns[k].type)
                                     : r.rows.back()[k]);
        if (first)
            r.rowids.push_back(sqlite3_column_int64(st, 0));
        return true;
    });
    // A column without a declared type (an expression) keeps type 0 for the
    // reader; report it as text to DAO/ADO.
    for (ColumnDef& c : r.columns)
        if (c.type == 0) {
            c.type = dbText;
            c.size = 255;
        }
    if (r.rowids.empty() && !r.rows.empty())
        r.baseTable.clear();
    return r;
}

void FileConnection::eachRow(const QString& jetSql, LikeFlavour flavour,
                             const std::function<void(const std::vector<Variant>&)>& each)
{
    Result r;
    std::vector<Variant> row;
    int first = 0;
    const auto ready = [&](PreparedStatement&, const StatementShape&) { first = r.baseTable.isEmpty() ? 0 : 1; };
    stepQuery(jetSql, flavour, false, &r, ready, [&](sqlite3_stmt* st) {
        const int n = sqlite3_column_count(st);
        row.resize(static_cast<size_t>(std::max(n - first, 0)));
        for (int i = first; i < n; ++i)
            row[static_cast<size_t>(i - first)] = FromStorage(ReadColumn(st, i), r.columns[static_cast<size_t>(i - first)].type);
        each(row);
        return true;
    });
}

// A result of one local table whose every column comes from it becomes a
// keyset, keyed by the table's primary key (by the rowid alone without one).
void FileConnection::keysetOf(Result* r)
{
    for (const QString& origin : r->originColumns)
        if (origin.isEmpty())
            return;
    TableInfo info;
    if (!tableInfo(r->baseTable, &info))
        return;
    std::vector<size_t> keyColumns;
    for (const IndexDef& index : info.indexes) {
        if (!index.primary)
            continue;
        for (const QString& key : index.fields) {
            size_t j = 0;
            while (j < r->originColumns.size() && !SameName(r->originColumns[j], key))
                ++j;
            if (j == r->originColumns.size())
                return;   // a key column the result does not read
            keyColumns.push_back(j);
        }
        break;
    }
    r->keyColumns = std::move(keyColumns);
    r->keyset = true;
}

static QRegularExpressionMatch matchDdl(const QString& sql, const char* pattern)
{
    const QRegularExpression re(QString::fromLatin1(pattern),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(sql);
}

static QString unbracket(QString name)
{
    name = name.trimmed();
    if ((name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        || (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))))
        return name.mid(1, name.size() - 2);
    return name;
}

static ColumnDef parseColumnDef(const QString& text)
{
    // name type[(n)] [NOT NULL] [PRIMARY KEY] ...
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\[[^\]]+\]|"[^"]+"|\S+)\s+([A-Za-z_]+(?:\s*\(\s*\d+\s*(?:,\s*\d+\s*)?\))?)(.*)$)"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        Fail(jeterr::SyntaxError, QStringLiteral("フィールド定義の構文エラー: %1").arg(text));
    ColumnDef c;
    c.name = unbracket(m.captured(1));
    ParseDeclaredType(m.captured(2), &c.type, &c.size);
    c.required = m.captured(3).contains(QLatin1String("NOT NULL"), Qt::CaseInsensitive);
    return c;
}

static QStringList splitTopLevel(const QString& s)
{
    QStringList parts;
    int depth = 0, start = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('('))
            ++depth;
        else if (s[i] == QLatin1Char(')'))
            --depth;
        else if (s[i] == QLatin1Char(',') && depth == 0) {
            parts << s.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << s.mid(start);
    return parts;
}

static QStringList nameList(const QString& s)
{
    QStringList out;
    for (const QString& p : splitTopLevel(s)) {
        QString n = p.trimmed();
        n.remove(QRegularExpression(QStringLiteral(R"(\s+(ASC|DESC)$)"), QRegularExpression::CaseInsensitiveOption));
        out << unbracket(n);
    }
    return out;
}

// The DAO type of a value (for a made table's column read from an expression).
static int typeOfValue(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Boolean: return dbBoolean;
    case Variant::Type::Integer: return dbLong;
    case Variant::Type::Double: return dbDouble;
    case Variant::Type::Currency: return dbCurrency;
    case Variant::Type::Date: return dbDate;
    default: return dbText;
    }
}

// SELECT ... INTO table [IN 'file'] FROM ..., and INSERT INTO table IN 'file'
// ...: statements that write a table of this or another file from rows read
// here. Returns false when the statement is neither.
bool FileConnection::crossFile(const QString& sql, LikeFlavour flavour, bool failOnError, long* changed)
{
    const std::vector<SqlToken> tok = TokenizeJet(sql);
    std::vector<int> sig;
    for (int i = 0; i < static_cast<int>(tok.size()); ++i)
        if (tok[static_cast<size_t>(i)].kind != SqlToken::Space)
            sig.push_back(i);
    auto at = [&](size_t k) -> const SqlToken& { return tok[static_cast<size_t>(sig[k])]; };
    auto kw = [&](size_t k, const char* word) {
        return k < sig.size() && at(k).kind == SqlToken::Word && at(k).value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    auto text = [&](size_t fromSig, size_t toSig) {  // token texts of [from, to)
        QString out;
        const int a = fromSig < sig.size() ? sig[fromSig] : static_cast<int>(tok.size());
        const int b = toSig < sig.size() ? sig[toSig] : static_cast<int>(tok.size());
        for (int i = a; i < b; ++i)
            out += tok[static_cast<size_t>(i)].text;
        return out;
    };
    auto targetOf = [&](const QString& file) {
        return file.isEmpty() ? std::shared_ptr<FileConnection>() : OpenFile(ResolvePath(file), false);
    };
    if (kw(0, "SELECT")) {
        size_t into = 0;
        int depth = 0;
        for (size_t k = 1; k < sig.size(); ++k) {
            if (at(k).text == QLatin1String("("))
                ++depth;
            else if (at(k).text == QLatin1String(")"))
                --depth;
            else if (depth == 0 && kw(k, "FROM"))
                break;
            else if (depth == 0 && kw(k, "INTO")) {
                into = k;
                break;
            }
        }
        if (!into || into + 1 >= sig.size())
            return false;
        const QString name = at(into + 1).value;
        size_t after = into + 2;
        QString file;
        if (kw(after, "IN") && after + 1 < sig.size() && at(after + 1).kind == SqlToken::String) {
            file = at(after + 1).value;
            after += 2;
        }
        const Result r = query(text(0, into) + QLatin1Char(' ') + text(after, sig.size()), flavour);
        auto other = targetOf(file);
        FileConnection& target = other ? *other : *this;
        TableInfo t;
        t.name = name;
        for (int i = 0; i < r.names.size(); ++i) {
            ColumnDef c = r.columns[static_cast<size_t>(i)];
            c.name = r.names[i];
            c.required = false;
            if (r.originTables[static_cast<size_t>(i)].isEmpty()) {
                c.type = dbText;
                for (const auto& row : r.rows)
                    if (!row[static_cast<size_t>(i)].isNull()) {
                        c.type = typeOfValue(row[static_cast<size_t>(i)]);
                        break;
                    }
                c.size = DefaultSize(c.type);
            }
            t.columns.push_back(c);
        }
        allOrNothing(target, [&] {
            target.createTable(t);
            for (const auto& row : r.rows)
                target.insertRow(t.name, r.names, row);
        });
        *changed = static_cast<long>(r.rows.size());
        return true;
    }
    // INSERT INTO table IN 'file' [(columns)] VALUES (...) | SELECT ...
    if (!kw(0, "INSERT") || !kw(1, "INTO") || !kw(3, "IN") || sig.size() < 6 || at(4).kind != SqlToken::String)
        return false;
    auto other = targetOf(at(4).value);
    const QString table = at(2).value;
    size_t k = 5;
    QStringList columns;
    if (at(k).text == QLatin1String("(")) {
        const size_t open = k;
        while (k < sig.size() && at(k).text != QLatin1String(")"))
            ++k;
        for (size_t j = open + 1; j < k; ++j)
            if (at(j).kind == SqlToken::Word || at(j).kind == SqlToken::Bracket)
                columns << at(j).value;
        ++k;
    }
    if (kw(k, "VALUES")) {
        *changed = other->execute(QStringLiteral("INSERT INTO [%1] %2%3")
                                      .arg(table,
                                           columns.isEmpty() ? QString()
                                                             : QLatin1Char('(') + columns.join(QLatin1Char(',')) + QStringLiteral(") "),
                                           text(k, sig.size())),
                                  flavour, failOnError);
        return true;
    }
    const Result r = query(text(k, sig.size()), flavour);
    TableInfo t = needTable(*other, table);
    if (columns.isEmpty())
        for (const ColumnDef& c : t.columns)
            columns << c.name;
    long n = 0;
    allOrNothing(*other, [&] {
        for (const auto& row : r.rows) {
            std::vector<Variant> values(row.begin(), row.begin() + std::min<long>(row.size(), columns.size()));
            try {
                other->insertRow(t.name, columns.mid(0, static_cast<int>(values.size())), values);
                ++n;
            } catch (const RuntimeError& e) {
                // Without dbFailOnError a refused row is skipped.
                if (failOnError || (e.number() != jeterr::DuplicateKey && e.number() != jeterr::NullInKey))
                    throw;
            }
        }
    });
    *changed = n;
    return true;
}

long FileConnection::execute(const QString& jetSql, LikeFlavour flavour, bool failOnError)
{
    ClearFunctionError();
    StatementShape shape;
    ShapeOf(jetSql, &shape);
    const QString& key = shapeKey(shape, flavour, failOnError, false);
    // A statement of a shape run before: no DDL, no other file.
    if (const auto kept = cachedStatement(key))
        return runStatement(*kept, jetSql, shape);
    const QString sql = jetSql.trimmed();
    if (sql.size() != jetSql.size()) {
        ShapeOf(sql, &shape);
        shapeKey(shape, flavour, failOnError, false);
    }
    {
        long changed = 0;
        const QString head = sql.left(6).toUpper();
        const bool maybe = head == QLatin1String("SELECT")
            || (head == QLatin1String("INSERT") && sql.contains(QLatin1String(" IN "), Qt::CaseInsensitive));
        if (maybe && crossFile(sql, flavour, failOnError, &changed))
            return changed;
    }
    // The statements of the schema go through the schema operations.
    const QString first = sql.section(QLatin1Char(' '), 0, 0).toUpper();
    const bool isDdl = first == QLatin1String("ALTER") || first == QLatin1String("DROP") || first == QLatin1String("CREATE");
    QRegularExpressionMatch m;
    if (isDdl && (m = matchDdl(sql, "^ALTER\\s+TABLE\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|\\S+)\\s+ALTER\\s+COLUMN\\s+(.+?)\\s*;?\\s*$")).hasMatch()) {
        alterColumn(unbracket(m.captured(1)), parseColumnDef(m.captured(2)));
        return 0;
    }
    if (isDdl && (m = matchDdl(sql, "^ALTER\\s+TABLE\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|\\S+)\\s+ADD\\s+(?:COLUMN\\s+)?(.+?)\\s*;?\\s*$")).hasMatch()) {
        addColumn(unbracket(m.captured(1)), parseColumnDef(m.captured(2)));
        return 0;
    }
    if (isDdl && (m = matchDdl(sql, "^ALTER\\s+TABLE\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|\\S+)\\s+DROP\\s+(?:COLUMN\\s+)?(\\[[^\\]]+\\]|\"[^\"]+\"|\\S+)\\s*;?\\s*$")).hasMatch()) {
        dropColumn(unbracket(m.captured(1)), unbracket(m.captured(2)));
        return 0;
    }
    if (isDdl && (m = matchDdl(sql, "^DROP\\s+TABLE\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|\\S+)\\s*;?\\s*$")).hasMatch()) {
        dropTable(unbracket(m.captured(1)));
        return 0;
    }
    if (isDdl && (m = matchDdl(sql, "^DROP\\s+INDEX\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|\\S+)\\s+ON\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|\\S+)\\s*;?\\s*$")).hasMatch()) {
        dropIndex(unbracket(m.captured(2)), unbracket(m.captured(1)));
        return 0;
    }
    if (isDdl && (m = matchDdl(sql, "^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|\\S+)\\s+ON\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|[^\\s(]+)\\s*\\((.*)\\)\\s*(WITH\\s+PRIMARY)?\\s*;?\\s*$")).hasMatch()) {
        IndexDef ix;
        ix.name = unbracket(m.captured(2));
        ix.unique = !m.captured(1).isEmpty() || !m.captured(5).isEmpty();
        ix.primary = !m.captured(5).isEmpty();
        ix.fields = nameList(m.captured(4));
        createIndex(unbracket(m.captured(3)), ix);
        return 0;
    }
    if (isDdl && (m = matchDdl(sql, "^CREATE\\s+TABLE\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|[^\\s(]+)\\s*\\((.*)\\)\\s*;?\\s*$")).hasMatch()) {
        TableInfo t;
        t.name = unbracket(m.captured(1));
        for (const QString& part : splitTopLevel(m.captured(2))) {
            const QString p = part.trimmed();
            const auto pk = QRegularExpression(QStringLiteral(R"(^(?:CONSTRAINT\s+(\S+)\s+)?(PRIMARY\s+KEY|UNIQUE)\s*\((.*)\)$)"),
                                               QRegularExpression::CaseInsensitiveOption).match(p);
            if (pk.hasMatch()) {
                IndexDef ix;
                ix.primary = pk.captured(2).startsWith(QLatin1String("PRIMARY"), Qt::CaseInsensitive);
                ix.unique = true;
                ix.fields = nameList(pk.captured(3));
                ix.name = pk.captured(1).isEmpty() ? (ix.primary ? QStringLiteral("PrimaryKey") : ix.fields.value(0))
                                                   : unbracket(pk.captured(1));
                t.indexes.push_back(ix);
                continue;
            }
            ColumnDef c = parseColumnDef(p);
            t.columns.push_back(c);
            if (p.contains(QRegularExpression(QStringLiteral(R"(\bPRIMARY\s+KEY\b)"), QRegularExpression::CaseInsensitiveOption))) {
                IndexDef ix;
                ix.name = QStringLiteral("PrimaryKey");
                ix.primary = ix.unique = true;
                ix.fields << c.name;
                t.indexes.push_back(ix);
            }
        }
        createTable(t);
        return 0;
    }
    return runStatement(*prepareStatement(shape.key, sql, flavour, failOnError, false), sql, shape);
}

long FileConnection::runStatement(PreparedStatement& p, const QString& sql, const StatementShape& shape)
{
    needWritable(*this);
    Run run(p.stmt, p.translation, sql, shape);
    for (;;) {
        const int rc = sqlite3_step(p.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            failSqlite(db_, rc, sql);
    }
    return sqlite3_changes(db_);
}

namespace {

// A plain criteria tested on the row's values: a column Like a text, a
// text column = a text, a column of whole numbers = a whole number.
struct ValueTest {
    enum Kind { None, Like, TextEquals, NumberEquals } kind = None;
    size_t column = 0;
    std::shared_ptr<const CompiledLike> like;
    QByteArray text;                   // TextEquals: as stored
    long long number = 0;              // NumberEquals
};

bool isTextColumn(int type) { return type == dbText || type == dbMemo; }
bool isWholeNumberColumn(int type) { return type == dbByte || type == dbInteger || type == dbLong; }

// The plain shape of a criteria: name, Like or =, literal, nothing else.
ValueTest valueTestOf(const QString& criteria, const QStringList& names, const std::vector<ColumnDef>& columns,
                      LikeFlavour flavour)
{
    std::vector<SqlToken> t;
    for (SqlToken& k : TokenizeJet(criteria))
        if (k.kind != SqlToken::Space)
            t.push_back(std::move(k));
    ValueTest test;
    if (t.size() != 3 || !(t[0].kind == SqlToken::Bracket || (t[0].kind == SqlToken::Word && !IsJetReserved(t[0].value))))
        return test;
    int column = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (!SameName(names[i], t[0].value))
            continue;
        if (column >= 0)
            return test;               // a name two columns share
        column = i;
    }
    if (column < 0)
        return test;
    const int type = columns[static_cast<size_t>(column)].type;
    const bool like = t[1].kind == SqlToken::Word && t[1].value.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0;
    const bool equals = t[1].kind == SqlToken::Punct && t[1].text == QLatin1String("=");
    test.column = static_cast<size_t>(column);
    if (like && isTextColumn(type) && t[2].kind == SqlToken::String) {
        test.kind = ValueTest::Like;
        test.like = CompileLike(t[2].value, flavour == LikeFlavour::Dao);
    } else if (equals && isTextColumn(type) && t[2].kind == SqlToken::String) {
        test.kind = ValueTest::TextEquals;
        test.text = t[2].value.toUtf8();
    } else if (equals && isWholeNumberColumn(type) && t[2].kind == SqlToken::Number && t[2].value.size() <= 18
               && std::all_of(t[2].value.begin(), t[2].value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        test.kind = ValueTest::NumberEquals;
        test.number = t[2].value.toLongLong();
    }
    return test;
}

enum class Answer { No, Yes, Unknown };

// The answer the statement would give, where the value is of the kind the
// column stores; Unknown for any other.
Answer answerOf(const ValueTest& test, const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return Answer::No;             // Null matches nothing
    switch (test.kind) {
    case ValueTest::None: break;
    case ValueTest::Like:
        if (v.isString())
            return LikeMatches(*test.like, v.toText().toUtf8()) ? Answer::Yes : Answer::No;
        break;
    case ValueTest::TextEquals:
        if (v.isString()) {
            const QByteArray u = v.toText().toUtf8();
            return CompareTextIgnoringCase(u.constData(), static_cast<int>(u.size()), test.text.constData(),
                                           static_cast<int>(test.text.size())) == 0
                ? Answer::Yes
                : Answer::No;
        }
        break;
    case ValueTest::NumberEquals:
        if (v.type() == Variant::Type::Integer)
            return v.toInteger() == test.number ? Answer::Yes : Answer::No;
        break;
    }
    return Answer::Unknown;
}

} // namespace

struct FileConnection::Criteria {
    QString text;                      // as given
    QString sql;                       // the statement, prepared when first wanted
    std::unique_ptr<Statement> statement;
    std::vector<int> types;
    ValueTest test;
};

std::shared_ptr<FileConnection::Criteria> FileConnection::prepareCriteria(const QString& criteria, const QStringList& names,
                                                                          const std::vector<ColumnDef>& columns,
                                                                          LikeFlavour flavour, bool byStatement)
{
    TableInfo row;
    row.name = QStringLiteral("__row");
    QStringList select;
    auto c = std::make_shared<Criteria>();
    for (int i = 0; i < names.size(); ++i) {
        ColumnDef col = columns[static_cast<size_t>(i)];
        col.name = names[i];
        // Currency values are bound as numbers here.
        c->types.push_back(col.type == dbCurrency ? dbDouble : col.type);
        if (col.type == dbCurrency)
            col.type = dbDouble;
        row.columns.push_back(col);
        // Texts compare without regard to case, as in the table.
        const bool text = col.type == dbText || col.type == dbMemo;
        select << QStringLiteral("?%1%2 AS %3").arg(i + 1).arg(text ? QStringLiteral(" COLLATE NOCASE") : QString()).arg(QuoteName(names[i]));
    }
    SchemaLookup lookup;
    lookup.resolveTable = [](const QString&) { return QString(); };
    lookup.table = [](const QString&) -> const TableInfo* { return nullptr; };
    TranslateOptions opt;
    opt.flavour = flavour;
    opt.rowTable = &row;
    opt.inlineLiterals = true;
    const QString where = TranslateJet(criteria, lookup, opt).sql;
    c->text = criteria;
    c->sql = QStringLiteral("SELECT 1 FROM (SELECT %1) AS \"__row\" WHERE %2")
                 .arg(select.isEmpty() ? QStringLiteral("1") : select.join(QStringLiteral(", ")), where);
    if (!byStatement)
        c->test = valueTestOf(criteria, names, row.columns, flavour);
    if (c->test.kind == ValueTest::None)
        needStatement(*c);
    return c;
}

void FileConnection::needStatement(Criteria& c)
{
    if (c.statement)
        return;
    c.statement = std::make_unique<Statement>(db_, c.sql);
    if (c.statement->prepareCode() != SQLITE_OK) {
        const int code = c.statement->prepareCode();
        c.statement.reset();
        failSqlite(db_, code, c.text);
    }
}

bool FileConnection::testsValues(const Criteria& c) { return c.test.kind != ValueTest::None; }

bool FileConnection::matches(Criteria& c, const std::vector<Variant>& row)
{
    if (c.test.kind != ValueTest::None && c.test.column < row.size()) {
        const Answer a = answerOf(c.test, row[c.test.column]);
        if (a != Answer::Unknown)
            return a == Answer::Yes;
    }
    needStatement(c);
    ClearFunctionError();
    sqlite3_stmt* st = c.statement->get();
    sqlite3_reset(st);
    for (size_t i = 0; i < row.size(); ++i)
        Bind(st, static_cast<int>(i) + 1, ToStorage(row[i], c.types[i] == dbCurrency ? dbDouble : 0));
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        failSqlite(db_, rc, QString());
    return false;
}

static int columnTypeOf(const TableInfo& t, const QString& name)
{
    for (const ColumnDef& c : t.columns)
        if (SameName(c.name, name))
            return c.type;
    return 0;
}

// SQLite's type affinity of a table's column, from its declared type: 'I'
// (INTEGER and NUMERIC alike), 'T', 'R', 'B'; in lower case for a column
// NOT NULL (whose conflict clause may put its default in place of a Null);
// 0 when the column is unknown.
static char affinityOf(sqlite3* db, const TableInfo& t, const QString& name)
{
    for (const ColumnDef& c : t.columns) {
        if (!SameName(c.name, name))
            continue;
        const char* declared = nullptr;
        int notNull = 0;
        if (sqlite3_table_column_metadata(db, "main", t.name.toUtf8().constData(), c.name.toUtf8().constData(), &declared,
                                          nullptr, &notNull, nullptr, nullptr)
            != SQLITE_OK)
            return 0;
        const QByteArray d = QByteArray(declared ? declared : "").toUpper();
        char affinity = 'I';
        if (d.contains("INT"))
            affinity = 'I';
        else if (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT"))
            affinity = 'T';
        else if (d.contains("BLOB") || d.isEmpty())
            affinity = 'B';
        else if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB"))
            affinity = 'R';
        return notNull ? char(affinity - 'A' + 'a') : affinity;
    }
    return 0;
}

// Whether a value bound is stored as it is in a column of this affinity, and
// read back the same: a Null where the column takes Nulls, a text where
// texts stay texts (and its UTF-8 gives it back), a whole number where whole
// numbers stay, a real number (neither NaN nor -0) where reals stay.
static bool storedAsBound(const Stored& s, char affinity)
{
    const char a = affinity >= 'a' ? char(affinity - 'a' + 'A') : affinity;
    switch (s.kind) {
    case Stored::Null: return a != 0 && a == affinity;
    case Stored::Text: return (a == 'T' || a == 'B') && s.s.isValidUtf16();
    case Stored::Int: return a == 'I' || a == 'B';
    case Stored::Real: return (a == 'R' || a == 'B') && !std::isnan(s.d) && !(s.d == 0 && std::signbit(s.d));
    }
    return false;
}

static void run(sqlite3* db, sqlite3_stmt* st, const QString& what)
{
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        failSqlite(db, rc, what);
}

// A single-row read or edit of a table by rowid: its statement and the
// stored type of each column it names, made once for the table and columns.
struct FileConnection::RowAccess {
    sqlite3_stmt* stmt = nullptr;
    QString table;                     // the stored name
    std::vector<int> types;            // of the columns, in their order
    std::vector<char> affinities;      // Update: SQLite's type affinity of each column, 0 when unknown
    long long generation = -1;         // the schema it was made on
    ~RowAccess() { sqlite3_finalize(stmt); }
};

std::shared_ptr<FileConnection::RowAccess> FileConnection::rowAccess(RowWork work, const QString& table,
                                                                   const QStringList& columns)
{
    StatementCache& cache = statementCache();
    QString key = QChar(u'0' + int(work)) + table;
    for (const QString& c : columns)
        key += QChar(0x1f) + c;
    auto& kept = cache.rowStatements;
    const auto it = kept.find(key);
    if (it != kept.end() && !sqlite3_stmt_busy(it->second->stmt))
        return it->second;

    const TableInfo t = needTable(*this, table);
    auto access = std::make_shared<RowAccess>();
    access->table = t.name;
    access->generation = cache.generation;
    QStringList names;
    for (const QString& c : columns) {
        access->types.push_back(columnTypeOf(t, c));
        names << (work != RowWork::Update && c.isEmpty() ? QStringLiteral("NULL") : QuoteName(c));
        if (work == RowWork::Update)
            access->affinities.push_back(affinityOf(db_, t, c));
    }
    QString sql;
    if (work == RowWork::Read) {
        sql = QStringLiteral("SELECT %1 FROM main.%2 WHERE _rowid_ = ?1").arg(names.join(QStringLiteral(", ")), QuoteName(t.name));
    } else if (work == RowWork::ReadMany) {
        QStringList params;
        for (int i = 1; i <= kRowsReadAtOnce; ++i)
            params << QStringLiteral("?%1").arg(i);
        sql = QStringLiteral("SELECT _rowid_, %1 FROM main.%2 WHERE _rowid_ IN (%3)")
                  .arg(names.join(QStringLiteral(", ")), QuoteName(t.name), params.join(QStringLiteral(", ")));
    } else if (work == RowWork::ReadRange) {
        sql = QStringLiteral("SELECT _rowid_, %1 FROM main.%2 WHERE _rowid_ BETWEEN ?1 AND ?2 ORDER BY _rowid_")
                  .arg(names.join(QStringLiteral(", ")), QuoteName(t.name));
    } else {
        QStringList sets;
        for (int i = 0; i < names.size(); ++i)
            sets << QStringLiteral("%1 = ?%2").arg(names[i], QString::number(i + 1));
        sql = QStringLiteral("UPDATE main.%1 SET %2 WHERE _rowid_ = ?%3")
                  .arg(QuoteName(t.name), sets.join(QStringLiteral(", ")))
                  .arg(columns.size() + 1);
    }
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db_, u.constData(), static_cast<int>(u.size()), SQLITE_PREPARE_PERSISTENT,
                                      &access->stmt, nullptr);
    if (rc != SQLITE_OK)
        failSqlite(db_, rc, t.name);
    // One running already (a read inside another) keeps its place.
    if (it == kept.end()) {
        if (kept.size() >= kKeptStatements) {
            for (auto k = kept.begin(); k != kept.end();)
                k = sqlite3_stmt_busy(k->second->stmt) ? std::next(k) : kept.erase(k);
        }
        kept.emplace(key, access);
    }
    return access;
}

namespace {

// Resets a kept statement after its run, whatever happens.
class Reset {
public:
    explicit Reset(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Reset()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// True when column `column` of the row `st` stands on may read as a Null or a
// text of spaces alone (or of nothing), whatever its declared type: a number
// never does, nor a text holding any other character (in UTF-8 no byte of
// another character is a space's).
bool MayBeBlank(sqlite3_stmt* st, int column)
{
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return false;
    case SQLITE_TEXT: {
        const auto* text = sqlite3_column_text(st, column);
        const int bytes = sqlite3_column_bytes(st, column);
        return std::all_of(text, text + bytes, [](unsigned char c) { return c == ' '; });
    }
    default: return true;
    }
}

// Steps a read of rows by rowid (its rowid first, then its columns): `each`
// gets the rowid and the row read; with `blankOnly` a row whose first column
// cannot be blank (MayBeBlank) as an empty row. A row that cannot be read
// ends the read: it is read alone later.
void stepRows(sqlite3_stmt* st, const std::vector<int>& types,
              const std::function<void(long long, std::vector<Variant>&)>& each, bool blankOnly = false)
{
    const size_t n = types.size();
    std::vector<Variant> row(n), passedOver;
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (blankOnly && n > 0 && !MayBeBlank(st, 1)) {
            each(sqlite3_column_int64(st, 0), passedOver);
            continue;
        }
        for (size_t i = 0; i < n; ++i)
            row[i] = FromStorage(ReadColumn(st, static_cast<int>(i) + 1), types[i]);
        each(sqlite3_column_int64(st, 0), row);
    }
}

} // namespace

FileConnection::RowAccess& FileConnection::keptRowAccess(std::shared_ptr<RowAccess>& kept, RowWork work,
                                                         const QString& table, const QStringList& columns)
{
    const StatementCache& cache = statementCache();
    if (!kept || kept->generation != cache.generation || sqlite3_stmt_busy(kept->stmt))
        kept = rowAccess(work, table, columns);
    return *kept;
}

bool FileConnection::updateRow(RowAccess& access, long long rowid, const std::vector<Variant>& values,
                               std::vector<Variant>* asStored)
{
    needWritable(*this);
    sqlite3_stmt* st = access.stmt;
    const Reset reset(st);
    const int n = static_cast<int>(access.types.size());
    bool known = asStored != nullptr;
    if (known)
        asStored->resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        const Stored s = ToStorage(values[k], access.types[k]);
        Bind(st, i + 1, s);
        if (known && k < access.affinities.size() && storedAsBound(s, access.affinities[k]))
            (*asStored)[k] = FromStorage(s, access.types[k]);
        else
            known = false;
    }
    sqlite3_bind_int64(st, n + 1, rowid);
    run(db_, st, access.table);
    return known;
}

void FileConnection::updateRow(const QString& table, long long rowid, const QStringList& columns,
                               const std::vector<Variant>& values)
{
    updateRow(*rowAccess(RowWork::Update, table, columns), rowid, values);
}

long long FileConnection::insertRow(const QString& table, const QStringList& columns, const std::vector<Variant>& values)
{
    needWritable(*this);
    const TableInfo t = needTable(*this, table);
    QStringList names, params;
    for (int i = 0; i < columns.size(); ++i) {
        names << QuoteName(columns[i]);
        params << QStringLiteral("?%1").arg(i + 1);
    }
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO main.%1 DEFAULT VALUES").arg(QuoteName(t.name))
        : QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
              .arg(QuoteName(t.name), names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    Statement st(db_, sql);
    if (st.prepareCode() != SQLITE_OK)
        failSqlite(db_, st.prepareCode(), t.name);
    for (int i = 0; i < columns.size(); ++i)
        Bind(st.get(), i + 1, ToStorage(values[static_cast<size_t>(i)], columnTypeOf(t, columns[i])));
    run(db_, st.get(), t.name);
    return sqlite3_last_insert_rowid(db_);
}

void FileConnection::deleteRow(const QString& table, long long rowid)
{
    needWritable(*this);
    const TableInfo t = needTable(*this, table);
    Statement st(db_, QStringLiteral("DELETE FROM main.%1 WHERE _rowid_ = ?1").arg(QuoteName(t.name)));
    sqlite3_bind_int64(st.get(), 1, rowid);
    run(db_, st.get(), t.name);
}

bool FileConnection::readRow(RowAccess& access, long long rowid, std::vector<Variant>* row)
{
    sqlite3_stmt* st = access.stmt;
    const Reset reset(st);
    sqlite3_bind_int64(st, 1, rowid);
    const size_t n = access.types.size();
    row->resize(n);
    const bool present = sqlite3_step(st) == SQLITE_ROW;
    for (size_t i = 0; i < n; ++i)
        (*row)[i] = present ? FromStorage(ReadColumn(st, static_cast<int>(i)), access.types[i]) : Variant::Null();
    return present;
}

void FileConnection::readRows(RowAccess& access, const std::vector<long long>& rowids,
                              const std::function<void(long long, std::vector<Variant>&)>& each, bool blankOnly)
{
    sqlite3_stmt* st = access.stmt;
    const Reset reset(st);
    for (size_t i = 0; i < rowids.size() && i < size_t(kRowsReadAtOnce); ++i)
        sqlite3_bind_int64(st, static_cast<int>(i) + 1, rowids[i]);
    stepRows(st, access.types, each, blankOnly);
}

void FileConnection::readRange(RowAccess& access, long long first, long long last,
                               const std::function<void(long long, std::vector<Variant>&)>& each, bool blankOnly)
{
    sqlite3_stmt* st = access.stmt;
    const Reset reset(st);
    sqlite3_bind_int64(st, 1, first);
    sqlite3_bind_int64(st, 2, last);
    stepRows(st, access.types, each, blankOnly);
}

std::vector<Variant> FileConnection::readRow(const QString& table, long long rowid, const QStringList& columns,
                                             bool* found)
{
    std::vector<Variant> row;
    const bool present = readRow(*rowAccess(RowWork::Read, table, columns), rowid, &row);
    if (found)
        *found = present;
    return row;
}

} // namespace vb::dbcore
