#include "db/Recovery.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <limits>
#include <utility>

#include <sqlite3.h>

#include "db/Schema.h"
#include "db/SqliteFile.h"
#include "platform/base/NativePath.h"
#include "platform/base/SaveFile.h"

namespace {

QString Quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A statement that is finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    // Steps once from the start with `rowid` bound to ?1.
    int stepFrom(long long rowid)
    {
        sqlite3_reset(stmt_);
        sqlite3_bind_int64(stmt_, 1, rowid);
        return sqlite3_step(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The first column's texts of a statement's rows; false when it failed.
bool Texts(sqlite3* db, const QString& sql, QStringList* texts, int column = 0)
{
    Statement s(db, sql);
    if (!s.ok())
        return false;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        texts->append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), column))));
    return rc == SQLITE_DONE;
}

// One table's rows read from the damaged file `from` and written into the
// new file `to`.
class TableCarry {
public:
    TableCarry(sqlite3* from, sqlite3* to, const QString& table, const QStringList& columns)
        : from_(from), table_(table), columns_(columns),
          insert_(to, QStringLiteral("INSERT OR IGNORE INTO main.%1 (rowid, %2) VALUES (%3)")
                          .arg(Quoted(table), QuotedList(columns), Placeholders(columns.size() + 1)))
    {
    }

    bool run(RecoveredTable* out)
    {
        if (!insert_.ok())
            return false;
        const QString selected = QStringLiteral("SELECT rowid, %1 FROM %2 NOT INDEXED ").arg(QuotedList(columns_), Quoted(table_));
        // The table in rowid order; past a page that cannot be read, the
        // next one that can is sought further on.
        Statement scan(from_, selected + QStringLiteral("WHERE rowid >= ?1 ORDER BY rowid"));
        bool broken = !scan.ok();
        long long next = std::numeric_limits<long long>::min();
        while (scan.ok()) {
            int rc = scan.stepFrom(next);
            for (; rc == SQLITE_ROW; rc = sqlite3_step(scan.get())) {
                const long long rowid = sqlite3_column_int64(scan.get(), 0);
                if (!carry(scan.get()))
                    return false;
                if (rowid == std::numeric_limits<long long>::max())
                    break;
                next = rowid + 1;
            }
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                broken = true;
                if (skipFrom(scan, &next))
                    continue;
            }
            break;
        }
        // Every index names every row: the rows it names that the scan did
        // not reach are read one by one, and those that cannot be are lost.
        QSet<long long> named;
        bool counted = false;
        QStringList indexes;
        Texts(from_, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = %1")
                         .arg(QuotedText(table_)),
              &indexes);
        for (const QString& index : indexes) {
            Statement s(from_, QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(Quoted(table_), Quoted(index)));
            if (!s.ok())
                continue;
            int rc;
            while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
                named.insert(sqlite3_column_int64(s.get(), 0));
            counted = counted || rc == SQLITE_DONE;
        }
        Statement one(from_, selected + QStringLiteral("WHERE rowid = ?1"));
        for (const long long rowid : std::as_const(named)) {
            if (read_.contains(rowid))
                continue;
            if (one.ok() && one.stepFrom(rowid) == SQLITE_ROW) {
                if (!carry(one.get()))
                    return false;
            } else {
                ++out->unreadable;
            }
        }
        out->carried = carried_;
        out->uncounted = broken && !counted;
        return true;
    }

private:
    static QString QuotedList(const QStringList& names)
    {
        QStringList quoted;
        for (const QString& n : names)
            quoted << Quoted(n);
        return quoted.join(QStringLiteral(", "));
    }
    static QString Placeholders(int count)
    {
        QStringList marks;
        for (int i = 1; i <= count; ++i)
            marks << QStringLiteral("?%1").arg(i);
        return marks.join(QStringLiteral(", "));
    }
    static QString QuotedText(const QString& text)
    {
        return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
    }

    // Seeks, ever further past `*next`, the first row number from which the
    // table reads again; false when none does.
    static bool skipFrom(Statement& scan, long long* next)
    {
        // The program's rows are numbered from 1.
        if (*next < 0)
            *next = 0;
        constexpr long long last = std::numeric_limits<long long>::max();
        for (long long step = 1;; step *= 2) {
            if (*next > last - step)
                return false;
            const int rc = scan.stepFrom(*next + step);
            if (rc == SQLITE_DONE)
                return false;
            if (rc == SQLITE_ROW) {
                *next += step;
                return true;
            }
            if (step > last / 2)
                return false;
        }
    }

    // Writes the row under the cursor (its rowid, then the columns) as read.
    bool carry(sqlite3_stmt* row)
    {
        const long long rowid = sqlite3_column_int64(row, 0);
        if (read_.contains(rowid))
            return true;
        read_.insert(rowid);
        sqlite3_stmt* ins = insert_.get();
        sqlite3_reset(ins);
        for (int i = 0; i <= columns_.size(); ++i)
            sqlite3_bind_value(ins, i + 1, sqlite3_column_value(row, i));
        if (sqlite3_step(ins) != SQLITE_DONE)
            return false;
        carried_ += sqlite3_changes(sqlite3_db_handle(ins));
        return true;
    }

    sqlite3* from_;
    QString table_;
    QStringList columns_;
    Statement insert_;
    QSet<long long> read_;
    long long carried_ = 0;
};

// Opens the private copy of the damaged file, its journal played back into
// the copy as the program's own opening would.
sqlite3* OpenCopy(const QString& damaged, const QTemporaryDir& folder)
{
    const QString copy = folder.filePath(QStringLiteral("damaged.db"));
    if (!QFile::copy(damaged, copy))
        return nullptr;
    for (const char* suffix : {"-journal", "-wal"})
        if (QFileInfo::exists(damaged + QLatin1String(suffix)))
            QFile::copy(damaged + QLatin1String(suffix), copy + QLatin1String(suffix));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    // SQLite then takes the schema as far as it can read it, instead of
    // refusing every statement over a page of it that it cannot. Nothing
    // writes the copy's schema.
    sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    return db;
}

// The rows of every table of the program that `from` holds, into the open
// file `to`; false when writing failed.
bool CarryTables(sqlite3* from, SqliteFile& to, Recovery* recovery)
{
    // The list of tables as far as it can be read: a page of it lost to
    // the damage hides the tables named there alone.
    QStringList present;
    Texts(from, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), &present);
    if (present.isEmpty()) {
        recovery->noTables = true;
        return true;
    }
    for (const schema::Table& t : schema::WorkingTables()) {
        if (!present.contains(t.name))
            continue;
        RecoveredTable out;
        out.name = t.name;
        QStringList had;
        const bool described = Texts(from, QStringLiteral("PRAGMA table_info(%1)").arg(Quoted(t.name)), &had, 1);
        QStringList columns;
        for (const schema::Column& c : t.columns)
            if (had.contains(c.name))
                columns << c.name;
        if (!described || columns.isEmpty()) {
            out.uncounted = true;
            recovery->tables << out;
            continue;
        }
        // A master's slot rows, as the template has them, come back where
        // no carried row fills their slot.
        const QString key = t.hasSlots ? Quoted(t.indexes.first().fields.first()) : QString();
        if (t.hasSlots
            && !to.exec(QStringLiteral("CREATE TEMP TABLE slots AS SELECT * FROM main.%1; DELETE FROM main.%1;")
                            .arg(Quoted(t.name))))
            return false;
        TableCarry carry(from, to.handle(), t.name, columns);
        if (!carry.run(&out))
            return false;
        if (t.hasSlots
            && !to.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM temp.slots WHERE %2 NOT IN "
                                       "(SELECT %2 FROM main.%1 WHERE %2 IS NOT NULL); DROP TABLE temp.slots;")
                            .arg(Quoted(t.name), key)))
            return false;
        if (out.carried > 0 || out.unreadable > 0 || out.uncounted)
            recovery->tables << out;
    }
    return true;
}

} // namespace

Recovery CarryOverReadableRows(const QString& damaged, const QString& working)
{
    Recovery recovery;
    QTemporaryDir folder;
    sqlite3* from = folder.isValid() ? OpenCopy(damaged, folder) : nullptr;
    if (!from) {
        recovery.noTables = true;
        return recovery;
    }
    // The new working file is written under a work name beside it and put
    // in its place whole.
    const QString target = fileops::LinkedFile(working);
    const QString work = fileops::NewWorkFile(target);
    bool written = false;
    if (!work.isEmpty()) {
        QFile source(target);
        QFile copy(work);
        written = source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly | QIODevice::Truncate)
                  && copy.write(source.readAll()) == source.size() && copy.flush();
        copy.close();
    }
    if (written) {
        SqliteFile to(work, true);
        written = to.ok() && to.exec(QStringLiteral("BEGIN")) && CarryTables(from, to, &recovery);
        if (written && !recovery.noTables)
            written = to.exec(QStringLiteral("COMMIT"));
        if (!written)
            recovery.failure = to.error();
    } else {
        recovery.failure = QStringLiteral("作業用のファイルを作れません: ") + target;
    }
    sqlite3_close_v2(from);
    if (written && !recovery.noTables && !fileops::PutInPlace(work, target))
        written = false;
    if (!written || recovery.noTables) {
        QFile::remove(work);
        if (!written) {
            recovery.tables.clear();
            if (recovery.failure.isEmpty())
                recovery.failure = QStringLiteral("新しいデータベースを置き換えられません: ") + target;
        }
    }
    return recovery;
}

QString RecoveryReport(const Recovery& recovery)
{
    const QString crlf = QStringLiteral("\r\n");
    if (!recovery.failure.isEmpty())
        return QStringLiteral("読み取れた行を新しいデータベースに移せませんでした（%1）。").arg(recovery.failure);
    if (recovery.noTables)
        return QStringLiteral("壊れたデータベースの表の一覧が読み取れず、行を移せませんでした。");
    if (recovery.tables.isEmpty())
        return QStringLiteral("壊れたデータベースに読み取れる行はありませんでした。");
    QString text = QStringLiteral("読み取れた行を新しいデータベースに移しました（表ごとに、移した行と読み取れなかった行）：");
    for (const RecoveredTable& t : recovery.tables) {
        text += crlf + QStringLiteral("　%1：移した行 %2、読み取れなかった行 ").arg(t.name).arg(t.carried);
        text += t.uncounted ? QStringLiteral("あり（数は不明）") : QString::number(t.unreadable);
    }
    return text;
}
