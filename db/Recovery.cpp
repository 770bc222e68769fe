#include "db/Recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include <sqlite3.h>

#include "db/Schema.h"
#include "db/SqliteFile.h"
#include "platform/base/NativePath.h"
#include "platform/base/SaveFile.h"
#include "platform/db/Storage.h"

namespace {

QString Quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString QuotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << Quoted(n);
    return quoted.join(QStringLiteral(", "));
}

QString Placeholders(int count)
{
    QStringList marks;
    for (int i = 1; i <= count; ++i)
        marks << QStringLiteral("?%1").arg(i);
    return marks.join(QStringLiteral(", "));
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

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// A value of a row as read, kept past its statement.
using Value = std::shared_ptr<sqlite3_value>;
Value Copied(sqlite3_value* v)
{
    return Value(sqlite3_value_dup(v), sqlite3_value_free);
}

struct Row {
    long long rowid = 0;
    QList<Value> values;
};

// Whether a value read fits its column as the program stores it: texts of
// valid UTF-8 within their size, whole numbers within the range of their
// type, dates as the date text, 合計フラグ a subtotal group number.
bool Fits(const schema::Column& column, sqlite3_value* v, bool key)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return !key;
    switch (column.type) {
    case schema::TypeText:
    case schema::TypeMemo: {
        if (type != SQLITE_TEXT)
            return false;
        const QByteArray bytes(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        if (bytes.contains('\0'))
            return false;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (utf8.hasError())
            return false;
        if (column.type == schema::TypeText && column.size > 0 && text.size() > column.size)
            return false;
        if (column.name == QStringLiteral("合計フラグ"))
            return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        return true;
    }
    case schema::TypeBoolean:
        return type == SQLITE_INTEGER && (sqlite3_value_int64(v) == 0 || sqlite3_value_int64(v) == -1);
    case schema::TypeInteger:
        return type == SQLITE_INTEGER && sqlite3_value_int64(v) >= -32768 && sqlite3_value_int64(v) <= 32767;
    case schema::TypeLong:
        return type == SQLITE_INTEGER && sqlite3_value_int64(v) >= -2147483648LL
               && sqlite3_value_int64(v) <= 2147483647LL;
    case schema::TypeCurrency:
        // Ten-thousandths as a whole number, whose 64 bits are its range; a
        // value written without its column's type (a statement's
        // parameter) may lie there as a real.
    case schema::TypeDouble:
        return type == SQLITE_INTEGER || (type == SQLITE_FLOAT && std::isfinite(sqlite3_value_double(v)));
    case schema::TypeDate: {
        double serial = 0;
        return type == SQLITE_TEXT
               && vb::dbcore::ParseStoredDate(
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)),
                   &serial);
    }
    default:
        return true;
    }
}

// The columns of a table's primary key.
QStringList KeyColumns(const schema::Table& table)
{
    for (const schema::Index& index : table.indexes)
        if (index.primary)
            return index.fields;
    return {};
}

// Why a row of `table` (its values in the order of `columns`) is not
// carried: "" when it can be.
QString Misfit(const schema::Table& table, const QList<const schema::Column*>& columns, const Row& row)
{
    if (row.rowid <= 0)
        return QStringLiteral("行番号 %1").arg(row.rowid);
    bool anything = false;
    const QStringList key = KeyColumns(table);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        sqlite3_value* v = row.values[i].get();
        anything = anything || sqlite3_value_type(v) != SQLITE_NULL;
        if (!Fits(*columns[i], v, key.contains(columns[i]->name)))
            return QStringLiteral("%1 の値が列に合いません").arg(columns[i]->name);
    }
    return anything ? QString() : QStringLiteral("値がありません");
}

// The kind (見積書, …) whose header or detail table `table` is, "" for none.
QString KindOf(const QString& table, bool* detail = nullptr)
{
    for (const QString& kind : schema::DocumentKinds()) {
        if (table == schema::HeaderTable(kind) || table == schema::DetailTable(kind)) {
            if (detail)
                *detail = table == schema::DetailTable(kind);
            return kind;
        }
    }
    return QString();
}

// The document number of a row of a document table (its first column).
bool NumberOf(const Row& row, long long* number)
{
    if (row.values.isEmpty() || sqlite3_value_type(row.values[0].get()) != SQLITE_INTEGER)
        return false;
    *number = sqlite3_value_int64(row.values[0].get());
    return true;
}

// Copies the file `from` to `to` whole; "" when done, else why not.
QString CopyWhole(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 を読めません（%2）").arg(from, source.errorString());
    const int fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return QStringLiteral("フォルダ %1 にファイルを作れません（%2）")
            .arg(QFileInfo(to).absolutePath(), QString::fromLocal8Bit(std::strerror(errno)));
    int error = 0;
    while (!source.atEnd() && error == 0) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFile::NoError) {
            ::close(fd);
            return QStringLiteral("%1 を読めません（%2）").arg(from, source.errorString());
        }
        for (qsizetype done = 0; done < block.size() && error == 0;) {
            const ssize_t n = ::write(fd, block.constData() + done, size_t(block.size() - done));
            if (n < 0 && errno != EINTR)
                error = errno;
            else if (n > 0)
                done += n;
        }
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return QString();
    const QString folder = QFileInfo(to).absolutePath();
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("一時フォルダ %1 に空きが足りず、壊れたデータベースの写しを作れません").arg(folder);
    return QStringLiteral("一時フォルダ %1 に壊れたデータベースの写しを作れません（%2）")
        .arg(folder, QString::fromLocal8Bit(std::strerror(error)));
}

// The rows of one table of the recovered file, in the order of `columns`.
QList<Row> TableRows(sqlite3* db, const QString& table, const QStringList& columns, bool* ok)
{
    QList<Row> rows;
    Statement s(db, QStringLiteral("SELECT rowid, %1 FROM %2").arg(QuotedList(columns), Quoted(table)));
    *ok = s.ok();
    if (!s.ok())
        return rows;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        Row row;
        row.rowid = sqlite3_column_int64(s.get(), 0);
        for (int i = 1; i <= columns.size(); ++i)
            row.values << Copied(sqlite3_column_value(s.get(), i));
        rows << row;
    }
    *ok = rc == SQLITE_DONE;
    return rows;
}

// A row the recovery found outside every tree it could tell.
struct LostRow {
    long long root = 0;
    Row row;
    const schema::Table* table = nullptr;
};

class Salvage {
public:
    Salvage(sqlite3* recovered, SqliteFile& to, Recovery* out) : from_(recovered), to_(to), out_(out) {}

    bool run()
    {
        readLost();
        // Headers and masters first: the lines found outside their tree go
        // by the headers carried.
        for (const bool details : {false, true}) {
            if (details)
                tellLines();
            else
                tellHeaders();
            for (const schema::Table& t : schema::WorkingTables()) {
                bool detail = false;
                KindOf(t.name, &detail);
                if (detail == details && !carryTable(t))
                    return false;
            }
        }
        for (const LostRow& lost : lost_)
            if (!lost.table) {
                ++out_->untold;
                if (!keepApart(QStringLiteral("?"), lost.row, QStringLiteral("表が分かりません")))
                    return false;
                // A document line or header of no telling kind still has its number.
                long long number;
                if ((lost.row.values.size() == schema::DetailColumns().size() + 1
                     || lost.row.values.size() == schema::HeaderColumns(true).size() + 1)
                    && NumberOf(lost.row, &number))
                    untoldNumbers_.insert(number);
            }
        for (auto it = lines_.cbegin(); it != lines_.cend(); ++it)
            for (const long long number : it.value())
                if (!headers_.value(it.key()).contains(number))
                    incomplete_[it.key()].insert(number);
        for (auto it = incomplete_.cbegin(); it != incomplete_.cend(); ++it) {
            QList<long long> numbers(it.value().cbegin(), it.value().cend());
            std::sort(numbers.begin(), numbers.end());
            out_->incomplete.insert(it.key(), numbers);
        }
        if (!untoldNumbers_.isEmpty()) {
            QList<long long> numbers(untoldNumbers_.cbegin(), untoldNumbers_.cend());
            std::sort(numbers.begin(), numbers.end());
            out_->incomplete.insert(QString(), numbers);
        }
        return true;
    }

    sqlite3* apart() const { return apart_; }
    void setApartFile(const QString& path) { apartPath_ = path; }
    ~Salvage() { sqlite3_close_v2(apart_); }

private:
    // The rows of lost_and_found that carry a row number (the others are
    // entries of indexes), and the schema's own rows among them (five
    // values, the first "table"; no table of the program has five
    // columns), which tell the root page of a table: the rows of a tree
    // whose root page still reads are found under it.
    void readLost()
    {
        Statement s(from_, QStringLiteral("SELECT * FROM lost_and_found WHERE id IS NOT NULL"));
        if (!s.ok())
            return;
        QHash<long long, QString> roots;
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            LostRow lost;
            lost.root = sqlite3_column_int64(s.get(), 0);
            const int fields = sqlite3_column_int(s.get(), 2);
            lost.row.rowid = sqlite3_column_int64(s.get(), 3);
            for (int i = 0; i < fields && 4 + i < sqlite3_column_count(s.get()); ++i)
                lost.row.values << Copied(sqlite3_column_value(s.get(), 4 + i));
            if (fields == 5 && sqlite3_column_type(s.get(), 4) == SQLITE_TEXT
                && sqlite3_column_type(s.get(), 5) == SQLITE_TEXT) {
                const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 4)));
                if (type == u"table" && sqlite3_column_type(s.get(), 7) == SQLITE_INTEGER)
                    roots.insert(sqlite3_column_int64(s.get(), 7),
                                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 5))));
                if (type == u"table" || type == u"index" || type == u"view" || type == u"trigger")
                    continue;
            }
            lost_ << lost;
        }
        // A row goes to the one table its root page, or else its columns and
        // values, tell.
        // Rows of the database layer's own tables (the template brings
        // those of the new file) are no rows of the office's.
        lost_.removeIf([&](const LostRow& lost) {
            return roots.contains(lost.root) && !schema::FindTable(roots.value(lost.root));
        });
        for (LostRow& lost : lost_) {
            const QList<const schema::Table*> fitting = candidates(lost.row);
            const schema::Table* named = schema::FindTable(roots.value(lost.root));
            if (named && fitting.contains(named))
                lost.table = named;
            else if (fitting.size() == 1)
                lost.table = fitting.first();
        }
        spread();
    }

    // The rows of one tree are of one table: a row not told yet goes
    // where the rows told of its tree went, where they all went to one.
    void spread()
    {
        QHash<long long, QSet<const schema::Table*>> byRoot;
        for (const LostRow& lost : std::as_const(lost_))
            if (lost.table)
                byRoot[lost.root].insert(lost.table);
        for (LostRow& lost : lost_) {
            const QSet<const schema::Table*> told = byRoot.value(lost.root);
            if (!lost.table && told.size() == 1 && candidates(lost.row).contains(*told.begin()))
                lost.table = *told.begin();
        }
    }

    // The tables a row found outside every tree may be of: those of as
    // many columns, whose every value fits, and whose own tree holds no
    // row of its number.
    QList<const schema::Table*> candidates(const Row& row)
    {
        if (!treeRowids_) {
            treeRowids_ = std::make_unique<QHash<QString, QSet<long long>>>();
            for (const schema::Table& t : schema::WorkingTables()) {
                Statement s(from_, QStringLiteral("SELECT rowid FROM %1").arg(Quoted(t.name)));
                while (s.ok() && sqlite3_step(s.get()) == SQLITE_ROW)
                    (*treeRowids_)[t.name].insert(sqlite3_column_int64(s.get(), 0));
            }
        }
        QList<const schema::Table*> fitting;
        for (const schema::Table& t : schema::WorkingTables()) {
            if (t.columns.size() != row.values.size() || treeRowids_->value(t.name).contains(row.rowid))
                continue;
            QList<const schema::Column*> columns;
            for (const schema::Column& c : t.columns)
                columns << &c;
            if (Misfit(t, columns, row).isEmpty())
                fitting << &t;
        }
        return fitting;
    }

    // The kind of each line found outside its tree that one carried header
    // of its number alone tells.
    void tellLines()
    {
        tellByNumber(true, headers_);
    }

    // The kind of each header found outside its tree that the lines of its
    // number, in one kind alone, tell.
    void tellHeaders()
    {
        QHash<QString, QSet<long long>> lineNumbers;
        for (const QString& kind : schema::DocumentKinds()) {
            Statement s(from_, QStringLiteral("SELECT %1 FROM %2").arg(Quoted(schema::NumberColumn(kind)),
                                                                       Quoted(schema::DetailTable(kind))));
            while (s.ok() && sqlite3_step(s.get()) == SQLITE_ROW)
                lineNumbers[kind].insert(sqlite3_column_int64(s.get(), 0));
        }
        for (const LostRow& lost : std::as_const(lost_)) {
            long long number;
            bool detail = false;
            if (lost.table && NumberOf(lost.row, &number) && !KindOf(lost.table->name, &detail).isEmpty() && detail)
                lineNumbers[KindOf(lost.table->name)].insert(number);
        }
        tellByNumber(false, lineNumbers);
    }

    // Each row not told yet that may be of the detail tables (details) or
    // of the header tables goes to the one kind among those it may be of
    // whose `numbers` hold its document number.
    void tellByNumber(bool details, const QHash<QString, QSet<long long>>& numbers)
    {
        for (LostRow& lost : lost_) {
            long long number;
            if (lost.table || !NumberOf(lost.row, &number))
                continue;
            const schema::Table* only = nullptr;
            int kinds = 0;
            for (const schema::Table* t : candidates(lost.row)) {
                bool detail = false;
                const QString kind = KindOf(t->name, &detail);
                if (!kind.isEmpty() && detail == details && numbers.value(kind).contains(number) && ++kinds == 1)
                    only = t;
            }
            if (kinds == 1)
                lost.table = only;
        }
        spread();
    }

    // Keeps a row that is not carried in the file of rows kept apart.
    bool keepApart(const QString& table, const Row& row, const QString& why)
    {
        if (!apart_) {
            if (sqlite3_open_v2(QFile::encodeName(apartPath_).constData(), &apart_,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                != SQLITE_OK)
                return false;
            QStringList columns;
            for (int i = 0; i < 32; ++i)
                columns << QStringLiteral("c%1").arg(i);
            const QByteArray create = QStringLiteral("BEGIN; CREATE TABLE \"行\" (\"表\" TEXT, \"行番号\" INTEGER, \"理由\" TEXT, %1)")
                                          .arg(columns.join(QStringLiteral(", ")))
                                          .toUtf8();
            if (sqlite3_exec(apart_, create.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
        }
        Statement insert(apart_, QStringLiteral("INSERT INTO \"行\" (\"表\", \"行番号\", \"理由\"%1) VALUES (?1, ?2, ?3%2)")
                                     .arg([&] {
                                              QString names;
                                              for (int i = 0; i < std::min<qsizetype>(row.values.size(), 32); ++i)
                                                  names += QStringLiteral(", c%1").arg(i);
                                              return names;
                                          }(),
                                          [&] {
                                              QString marks;
                                              for (int i = 0; i < std::min<qsizetype>(row.values.size(), 32); ++i)
                                                  marks += QStringLiteral(", ?%1").arg(i + 4);
                                              return marks;
                                          }()));
        if (!insert.ok())
            return false;
        const QByteArray name = table.toUtf8(), reason = why.toUtf8();
        sqlite3_bind_text(insert.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert.get(), 2, row.rowid);
        sqlite3_bind_text(insert.get(), 3, reason.constData(), int(reason.size()), SQLITE_TRANSIENT);
        for (int i = 0; i < std::min<qsizetype>(row.values.size(), 32); ++i)
            sqlite3_bind_value(insert.get(), i + 4, row.values[i].get());
        return sqlite3_step(insert.get()) == SQLITE_DONE;
    }

    // Carries the rows of one table: those of its tree, then those found
    // outside it.
    bool carryTable(const schema::Table& t)
    {
        RecoveredTable out;
        out.name = t.name;
        bool detail = false;
        const QString kind = KindOf(t.name, &detail);
        // The columns the recovered table has, by name (a file of an older
        // shape may lack some).
        QStringList had;
        {
            Statement s(from_, QStringLiteral("PRAGMA table_info(%1)").arg(Quoted(t.name)));
            while (s.ok() && sqlite3_step(s.get()) == SQLITE_ROW)
                had << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1)));
        }
        QStringList names;
        QList<const schema::Column*> columns;
        for (const schema::Column& c : t.columns)
            if (had.contains(c.name)) {
                names << c.name;
                columns << &c;
            }
        QList<Row> rows;
        if (!columns.isEmpty()) {
            bool ok = false;
            rows = TableRows(from_, t.name, names, &ok);
        }
        const qsizetype inTree = rows.size();
        QList<const schema::Column*> all;
        for (const schema::Column& c : t.columns)
            all << &c;
        for (const LostRow& lost : lost_)
            if (lost.table == &t)
                rows << lost.row;
        if (rows.isEmpty())
            return true;

        // A master's slot rows, as the template has them, come back where
        // no carried row fills their slot.
        const QString key = t.hasSlots ? Quoted(t.indexes.first().fields.first()) : QString();
        if (t.hasSlots
            && !to_.exec(QStringLiteral("CREATE TEMP TABLE slots AS SELECT * FROM main.%1; DELETE FROM main.%1;")
                             .arg(Quoted(t.name))))
            return false;
        QStringList allNames;
        for (const schema::Column& c : t.columns)
            allNames << c.name;
        Statement fromTree(to_.handle(), QStringLiteral("INSERT INTO main.%1 (rowid, %2) VALUES (%3)")
                                             .arg(Quoted(t.name), QuotedList(names), Placeholders(names.size() + 1)));
        Statement fromLost(to_.handle(), QStringLiteral("INSERT INTO main.%1 (rowid, %2) VALUES (%3)")
                                             .arg(Quoted(t.name), QuotedList(allNames), Placeholders(allNames.size() + 1)));
        if ((inTree > 0 && !fromTree.ok()) || !fromLost.ok())
            return false;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const Row& row = rows[r];
            const QList<const schema::Column*>& used = r < inTree ? columns : all;
            QString why = Misfit(t, used, row);
            if (why.isEmpty()) {
                sqlite3_stmt* insert = r < inTree ? fromTree.get() : fromLost.get();
                sqlite3_reset(insert);
                sqlite3_bind_int64(insert, 1, row.rowid);
                for (qsizetype i = 0; i < used.size(); ++i)
                    sqlite3_bind_value(insert, int(i + 2), row.values[i].get());
                const int rc = sqlite3_step(insert);
                if (rc == SQLITE_DONE) {
                    ++out.carried;
                    long long number;
                    if (!kind.isEmpty() && NumberOf(row, &number))
                        (detail ? lines_ : headers_)[kind].insert(number);
                    continue;
                }
                if ((rc & 0xff) != SQLITE_CONSTRAINT)
                    return false;
                why = QStringLiteral("キーが他の行と重なります");
            }
            ++out.keptApart;
            if (!keepApart(t.name, row, why))
                return false;
            long long number;
            if (!kind.isEmpty() && NumberOf(row, &number))
                incomplete_[kind].insert(number);
        }
        if (t.hasSlots
            && !to_.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM temp.slots WHERE %2 NOT IN "
                                        "(SELECT %2 FROM main.%1 WHERE %2 IS NOT NULL); DROP TABLE temp.slots;")
                             .arg(Quoted(t.name), key)))
            return false;
        out_->tables << out;
        return true;
    }

    sqlite3* from_;
    SqliteFile& to_;
    Recovery* out_;
    QList<LostRow> lost_;
    QHash<QString, QSet<long long>> headers_, lines_, incomplete_;
    QSet<long long> untoldNumbers_;
    std::unique_ptr<QHash<QString, QSet<long long>>> treeRowids_;
    sqlite3* apart_ = nullptr;
    QString apartPath_;
};

// The file of the rows kept apart, beside the kept damaged file.
QString ApartFileBeside(const QString& damaged)
{
    const QFileInfo kept(damaged);
    QString name = kept.fileName();
    if (name.contains(QStringLiteral("_damaged_")))
        name.replace(QStringLiteral("_damaged_"), QStringLiteral("_salvage_"));
    else
        name = kept.completeBaseName() + QStringLiteral("_salvage.") + kept.suffix();
    return kept.dir().filePath(name);
}

} // namespace

QString SalvageProgram()
{
    const QString named = qEnvironmentVariable("QUARVEL_SALVAGE");
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quarvel-salvage"));
}

Recovery CarryOverReadableRows(const QString& damaged, const QString& working)
{
    Recovery recovery;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        recovery.failure = QStringLiteral("一時フォルダ %1 に作業用のフォルダを作れません（%2）")
                               .arg(QDir::tempPath(), folder.errorString());
        return recovery;
    }
    // The private copy, its journal with it: a journal that cannot be
    // copied whole ends the salvage, as a half-written transaction must not
    // be read as stored.
    const QString copy = folder.filePath(QStringLiteral("damaged.db"));
    recovery.failure = CopyWhole(damaged, copy);
    for (const char* suffix : {"-journal", "-wal"})
        if (recovery.failure.isEmpty() && QFileInfo::exists(damaged + QLatin1String(suffix)))
            recovery.failure = CopyWhole(damaged + QLatin1String(suffix), copy + QLatin1String(suffix));
    if (!recovery.failure.isEmpty())
        return recovery;

    // SQLite's recovery, in a process of its own.
    const QString recoveredPath = folder.filePath(QStringLiteral("recovered.db"));
    QProcess salvage;
    salvage.start(SalvageProgram(), {copy, recoveredPath});
    if (!salvage.waitForFinished(-1) || salvage.exitStatus() != QProcess::NormalExit || salvage.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(salvage.readAllStandardError()).trimmed();
        if (salvage.error() == QProcess::FailedToStart)
            recovery.failure = QStringLiteral("復旧用のプログラム %1 を起動できません").arg(SalvageProgram());
        else if (said.contains(QStringLiteral("disk is full")) || said.contains(QStringLiteral("No space")))
            recovery.failure = QStringLiteral("一時フォルダ %1 に空きが足りず、読み取れる行を取り出せません").arg(folder.path());
        else
            recovery.failure = QStringLiteral("読み取れる行を取り出せません（%1）").arg(said);
        return recovery;
    }
    // Only this process reads the recovered file.
    ::unlink(QFile::encodeName(copy).constData());
    sqlite3* from = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(recoveredPath).constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        recovery.failure = QStringLiteral("読み取れた行のファイルを開けません（%1）").arg(QString::fromUtf8(sqlite3_errmsg(from)));
        sqlite3_close_v2(from);
        return recovery;
    }

    // The new working file is written under a work name beside it and put
    // in its place whole.
    const QString target = fileops::LinkedFile(working);
    const QString work = fileops::NewWorkFile(target);
    bool written = false;
    if (!work.isEmpty()) {
        QFile source(target);
        QFile out(work);
        written = source.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate)
                  && out.write(source.readAll()) == source.size() && out.flush();
        out.close();
    }
    const QString apartPath = ApartFileBeside(damaged);
    if (written) {
        SqliteFile to(work, true);
        Salvage carry(from, to, &recovery);
        carry.setApartFile(apartPath);
        written = to.ok() && to.exec(QStringLiteral("BEGIN")) && carry.run();
        if (written && carry.apart()) {
            written = sqlite3_exec(carry.apart(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (written) {
                recovery.apartFile = apartPath;
                QFile::setPermissions(apartPath, QFileInfo(damaged).permissions());
            }
        }
        if (written)
            written = to.exec(QStringLiteral("COMMIT"));
        if (!written)
            recovery.failure = to.error().isEmpty() ? QStringLiteral("%1 に書き込めません").arg(apartPath) : to.error();
    } else {
        recovery.failure = QStringLiteral("作業用のファイルを作れません: ") + target;
    }
    sqlite3_close_v2(from);
    if (written && !fileops::PutInPlace(work, target))
        written = false;
    if (!written) {
        QFile::remove(work);
        QFile::remove(apartPath);
        recovery.tables.clear();
        recovery.incomplete.clear();
        recovery.apartFile.clear();
        recovery.untold = 0;
        if (recovery.failure.isEmpty())
            recovery.failure = QStringLiteral("新しいデータベースを置き換えられません: ") + target;
    }
    return recovery;
}

QString RecoveryReport(const Recovery& recovery)
{
    const QString crlf = QStringLiteral("\r\n");
    if (!recovery.failure.isEmpty())
        return QStringLiteral("読み取れた行を新しいデータベースに移せませんでした（%1）。").arg(recovery.failure);
    if (recovery.tables.isEmpty() && recovery.untold == 0)
        return QStringLiteral("壊れたデータベースに読み取れる行はありませんでした。");
    QString text = QStringLiteral("読み取れた行を新しいデータベースに移しました（表ごとに、移した行と、値が合わないなどで別に残した行）：");
    for (const RecoveredTable& t : recovery.tables)
        text += crlf + QStringLiteral("　%1：移した行 %2、別に残した行 %3").arg(t.name).arg(t.carried).arg(t.keptApart);
    if (recovery.untold > 0)
        text += crlf + QStringLiteral("　どの表のものか分からない行：%1").arg(recovery.untold);
    if (!recovery.apartFile.isEmpty())
        text += crlf + QStringLiteral("別に残した行は次のファイルにあります。") + crlf + recovery.apartFile;
    if (!recovery.incomplete.isEmpty()) {
        text += crlf + QStringLiteral("見出しか明細を全部は移せなかった書類の番号（控えから確かめて下さい）：");
        QStringList kinds = schema::DocumentKinds();
        kinds << QString();
        for (const QString& kind : kinds) {
            if (!recovery.incomplete.contains(kind))
                continue;
            QStringList numbers;
            for (const long long n : recovery.incomplete.value(kind))
                numbers << QString::number(n);
            text += crlf + QStringLiteral("　%1：%2")
                               .arg(kind.isEmpty() ? QStringLiteral("種類の分からない書類") : kind,
                                    numbers.join(QStringLiteral("、")));
        }
    }
    return text;
}
