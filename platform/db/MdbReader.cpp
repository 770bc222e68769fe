// Jet 4 files read through libmdb: tables, columns and indexes as DAO reports them, and their rows.
#include "platform/db/MdbReader.h"

#include <cstring>
#include <mdbtools.h>
#include <memory>
#include <QFileInfo>
#include <sqlite3.h>

#include "platform/db/EngineInternal.h"
#include "platform/db/JetSql.h"
#include "platform/db/Storage.h"

namespace vb::dbcore {

namespace {

[[noreturn]] void unreadable(const QString& path, const QString& why)
{
    Fail(jeterr::UnrecognisedFormat, QStringLiteral("データベース形式 '%1' を認識できません。(%2)").arg(path, why));
}

[[noreturn]] void damaged(const QString& path, const QString& why)
{
    Fail(jeterr::DamagedFile, QStringLiteral("Jet ファイル '%1' を読み込めません: %2").arg(path, why));
}

void execOrFail(sqlite3* db, const QString& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    const QString msg = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        throw RuntimeError(jeterr::DamagedFile, QStringLiteral("Jet ファイルの読み込みに失敗しました。"), msg + QLatin1Char('\n') + sql);
}

int daoTypeOf(int mdbType)
{
    switch (mdbType) {
    case MDB_BOOL: return dbBoolean;
    case MDB_BYTE: return dbByte;
    case MDB_INT: return dbInteger;
    case MDB_LONGINT: return dbLong;
    case MDB_MONEY: return dbCurrency;
    case MDB_FLOAT: return dbSingle;
    case MDB_DOUBLE: return dbDouble;
    case MDB_DATETIME: return dbDate;
    case MDB_MEMO: return dbMemo;
    case MDB_NUMERIC: return dbDouble;
    default: return dbText;
    }
}

// Types whose values this program cannot hold: they are read as text when a
// file is only looked at, and stop a conversion.
bool isKeptType(int mdbType)
{
    return mdbType != MDB_BINARY && mdbType != MDB_OLE && mdbType != MDB_COMPLEX;
}

QString typeName(int mdbType)
{
    switch (mdbType) {
    case MDB_BINARY: return QStringLiteral("バイナリ");
    case MDB_OLE: return QStringLiteral("OLE オブジェクト");
    case MDB_COMPLEX: return QStringLiteral("添付ファイル");
    default: return QString::number(mdbType);
    }
}

struct TableCloser {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableCloser>;

MdbColumn* columnAt(MdbTableDef* table, unsigned int i)
{
    return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
}

} // namespace

bool IsJetFile(const QString& path) { return kindOf(path) == FileKind::Jet; }

struct JetFile::Handle {
    MdbHandle* mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
    // The table's definition with its columns read.
    TablePtr open(const QString& path, const QString& name) const
    {
        for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type != MDB_TABLE || QString::fromUtf8(entry->object_name) != name)
                continue;
            TablePtr table(mdb_read_table(entry));
            if (!table || !mdb_read_columns(table.get()))
                unreadable(path, name);
            return table;
        }
        unreadable(path, name);
    }
};

JetFile::JetFile(const QString& path) : mdb_(std::make_unique<Handle>()), path_(path)
{
    mdb_->mdb = mdb_open(path.toLocal8Bit().constData(), MDB_NOFLAGS);
    if (!mdb_->mdb)
        unreadable(path, QStringLiteral("mdb_open"));
    MdbHandle* mdb = mdb_->mdb;
    // A Jet file is whole pages; one cut short has lost pages that libmdb
    // would pass over in silence.
    const qint64 size = QFileInfo(path).size();
    if (mdb->fmt && mdb->fmt->pg_size > 0 && (size <= 0 || size % mdb->fmt->pg_size != 0))
        damaged(path, QStringLiteral("ファイルの長さ (%1 バイト) がページの倍数ではありません。").arg(size));
    // Memo texts up to 64K characters (in UTF-8) are read whole.
    mdb_set_bind_size(mdb, 256 * 1024);
    if (!mdb_read_catalog(mdb, MDB_ANY))
        unreadable(path, QStringLiteral("catalog"));
    // The catalog skips the rows it cannot read: all of them must be there,
    // or tables would go missing without a word.
    {
        MdbCatalogEntry* objects = mdb_get_catalogentry_by_name(mdb, "MSysObjects");
        TablePtr catalog(objects ? mdb_read_table(objects) : nullptr);
        if (!catalog || catalog->num_rows != mdb->num_catalog)
            damaged(path, QStringLiteral("カタログを読めません。"));
    }
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
            continue;
        const QString name = QString::fromUtf8(entry->object_name);
        TablePtr table(mdb_read_table(entry));
        if (!table || !mdb_read_columns(table.get()))
            unreadable(path, name);
        TableInfo info;
        info.name = name;
        std::vector<int> jetTypes;
        for (unsigned int c = 0; c < table->num_cols; ++c) {
            const MdbColumn* col = columnAt(table.get(), c);
            ColumnDef def;
            def.name = QString::fromUtf8(col->name);
            def.type = daoTypeOf(col->col_type);
            if (col->col_type == MDB_TEXT)
                // Jet 4 keeps texts in UTF-16: two bytes a character.
                def.size = col->col_size > 0 ? (IS_JET3(mdb) ? col->col_size : col->col_size / 2) : 255;
            else if (col->col_type == MDB_REPID)
                def.size = 38;  // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
            else
                def.size = DefaultSize(def.type);
            const char* required = mdb_col_get_prop(col, "Required");
            def.required = required && qstrcmp(required, "yes") == 0;
            info.columns.push_back(def);
            jetTypes.push_back(col->col_type);
        }
        mdb_read_indices(table.get());
        for (unsigned int x = 0; table->indices && x < table->indices->len; ++x) {
            const auto* idx = static_cast<MdbIndex*>(g_ptr_array_index(table->indices, x));
            if (idx->index_type == 2)  // the foreign side of a relationship
                continue;
            IndexDef ix;
            ix.name = QString::fromUtf8(idx->name);
            ix.primary = idx->index_type == 1;
            ix.unique = ix.primary || (idx->flags & MDB_IDX_UNIQUE) != 0;
            for (unsigned int k = 0; k < idx->num_keys && k < MDB_MAX_IDX_COLS; ++k) {
                const int n = idx->key_col_num[k];
                if (n < 1 || static_cast<unsigned int>(n) > table->num_cols)
                    unreadable(path, name + QStringLiteral(" / ") + ix.name);
                ix.fields << QString::fromUtf8(columnAt(table.get(), static_cast<unsigned int>(n - 1))->name);
            }
            if (!ix.fields.isEmpty())
                info.indexes.push_back(ix);
        }
        tables_.push_back(info);
        jetTypes_.push_back(jetTypes);
    }
}

JetFile::~JetFile() = default;

bool JetFile::everyColumnKept(QString* column) const
{
    for (size_t t = 0; t < tables_.size(); ++t)
        for (size_t c = 0; c < jetTypes_[t].size(); ++c)
            if (!isKeptType(jetTypes_[t][c])) {
                if (column)
                    *column = QStringLiteral("%1.%2 (%3)").arg(tables_[t].name, tables_[t].columns[c].name,
                                                               typeName(jetTypes_[t][c]));
                return false;
            }
    return true;
}

long long JetFile::copyRows(const QString& name, sqlite3* db, sqlite3_stmt* insert)
{
    MdbHandle* mdb = mdb_->mdb;
    TablePtr table = mdb_->open(path_, name);
    const unsigned int ncols = table->num_cols;
    const size_t bindSize = mdb->bind_size ? mdb->bind_size : MDB_BIND_SIZE;
    std::vector<std::vector<char>> buffers(ncols, std::vector<char>(bindSize + 1));
    std::vector<int> lengths(ncols);
    for (unsigned int c = 0; c < ncols; ++c)
        mdb_bind_column(table.get(), static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
    long long rows = 0;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        sqlite3_reset(insert);
        for (unsigned int c = 0; c < ncols; ++c) {
            MdbColumn* col = columnAt(table.get(), c);
            Stored v;
            const bool isBool = col->col_type == MDB_BOOL;
            if (lengths[c] == 0 && !isBool) {
                Bind(insert, static_cast<int>(c + 1), v);
                continue;
            }
            unsigned char* buf = mdb->pg_buf;
            const int at = col->cur_value_start;
            switch (col->col_type) {
            case MDB_BOOL:
                v.kind = Stored::Int;
                v.i = (lengths[c] > 0 && buffers[c][0] != '0' && buffers[c][0] != 0) ? -1 : 0;
                break;
            case MDB_BYTE: v.kind = Stored::Int; v.i = mdb_get_byte(buf, at); break;
            case MDB_INT: v.kind = Stored::Int; v.i = static_cast<short>(mdb_get_int16(buf, at)); break;
            case MDB_LONGINT: v.kind = Stored::Int; v.i = static_cast<int>(mdb_get_int32(buf, at)); break;
            case MDB_FLOAT: v.kind = Stored::Real; v.d = mdb_get_single(buf, at); break;
            case MDB_DOUBLE: v.kind = Stored::Real; v.d = mdb_get_double(buf, at); break;
            case MDB_MONEY: {
                std::int64_t raw = 0;
                std::memcpy(&raw, buf + at, sizeof raw);  // little-endian count of 1/10000
                v.kind = Stored::Int;
                v.i = raw;
                break;
            }
            case MDB_DATETIME:
                v.kind = Stored::Text;
                v.s = StoredDate(mdb_get_double(buf, at));
                break;
            case MDB_NUMERIC:
                // libmdb gives a decimal as its text.
                v.kind = Stored::Real;
                v.d = QByteArray(buffers[c].data(), lengths[c]).toDouble();
                break;
            default:
                v.kind = Stored::Text;
                v.s = QString::fromUtf8(buffers[c].data(), lengths[c]);
                break;
            }
            Bind(insert, static_cast<int>(c + 1), v);
        }
        const int rc = sqlite3_step(insert);
        if (rc != SQLITE_DONE)
            throw RuntimeError(jeterr::DamagedFile,
                               QStringLiteral("Jet ファイル '%1' を読み込めません: テーブル '%2'").arg(path_, name),
                               QString::fromUtf8(sqlite3_errmsg(db)));
        ++rows;
    }
    sqlite3_reset(insert);
    // A page that cannot be read ends the rows early: the table's own count
    // tells.
    if (rows != static_cast<long long>(table->num_rows))
        damaged(path_, QStringLiteral("テーブル '%1' の %2 行のうち %3 行しか読めません。").arg(name, QString::number(table->num_rows), QString::number(rows)));
    return rows;
}

void CopyJetFile(const QString& path, sqlite3* db, const QString& schema)
{
    JetFile jet(path);
    execOrFail(db, QStringLiteral("SAVEPOINT jetcopy"));
    try {
        for (const TableInfo& t : jet.tables()) {
            QStringList defs, params;
            for (const ColumnDef& c : t.columns) {
                defs << QuoteName(c.name) + QLatin1Char(' ') + DeclaredType(c.type, c.size);
                params << QStringLiteral("?%1").arg(params.size() + 1);
            }
            execOrFail(db, QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(schema, QuoteName(t.name), defs.join(QStringLiteral(", "))));
            const QByteArray insert = QStringLiteral("INSERT INTO %1.%2 VALUES (%3)")
                                          .arg(schema, QuoteName(t.name), params.join(QStringLiteral(", ")))
                                          .toUtf8();
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, insert.constData(), insert.size(), &st, nullptr) != SQLITE_OK)
                throw RuntimeError(jeterr::DamagedFile, QStringLiteral("Jet ファイルの読み込みに失敗しました。"),
                                   QString::fromUtf8(sqlite3_errmsg(db)) + QLatin1Char('\n') + QString::fromUtf8(insert));
            std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
            jet.copyRows(t.name, db, st);
        }
        execOrFail(db, QStringLiteral("RELEASE jetcopy"));
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO jetcopy; RELEASE jetcopy", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace vb::dbcore
