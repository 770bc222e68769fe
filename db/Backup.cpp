// Backup files and their restore: the other file is attached to the working
// database's connection and the rows go across in INSERT … SELECT statements,
// each value in the form the backup or the restore gives it.
#include "db/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/TextWidth.h"
#include "db/FixData.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "db/TrappedWrite.h"
#include "platform/base/Paths.h"
#include "platform/base/SaveFile.h"
#include "platform/db/Engine.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Jro.h"
#include "platform/db/MdbReader.h"
#include "platform/db/Transaction.h"

using namespace vb;

namespace {

// How a value goes from one table to the other.
enum class Form {
    Same,   // unchanged
    Raw,    // a Null text becomes the empty text
    Text,   // an empty or blank value becomes Null
    Date,   // a blank or no-date value becomes Null
    Number, // its leading number, 0 for Null or none
    Zero,   // always 0
};

struct CopiedColumn {
    QString name;
    Form backup;  // as the backup writes it
    Form restore; // as the restore writes it back
};

struct CopiedTable {
    QString name;
    QList<CopiedColumn> columns;
};

const QString JobTable = QStringLiteral("工事テーブル");
const QString CustomerTable = QStringLiteral("取引先テーブル");

// The columns below are those of the tables of db/Schema.h, but a header's
// 行Ｎｏ, which neither the backup nor the restore writes;
// tests/backup/BackupColumnsTest.cpp fails when a column of those tables is
// neither listed here nor named there as written otherwise.

// The master tables in the order the backup writes them.
const QList<CopiedTable>& MasterTables()
{
    static const QList<CopiedTable> tables = [] {
        CopiedTable job{JobTable,
                        {{"番号", Form::Same, Form::Number},
                         {"工事名", Form::Raw, Form::Text},
                         {"データパス", Form::Raw, Form::Text},
                         {"取引先コード", Form::Text, Form::Number}}};
        for (const char* sd : {"SD10", "SD13", "SD16", "SD19", "SD22", "SD25", "SD29", "SD32", "SD35", "SD38", "SD41",
                               "SD51", "支給形態"})
            job.columns << CopiedColumn{QString::fromUtf8(sd), Form::Text, Form::Number};
        job.columns << CopiedColumn{"予備", Form::Text, Form::Text} << CopiedColumn{"職長番号", Form::Zero, Form::Number}
                    << CopiedColumn{"現場番号", Form::Zero, Form::Number};
        CopiedTable customer{CustomerTable, {{"会社コード", Form::Same, Form::Number}}};
        for (const char* c : {"フリガナ", "会社名", "郵便番号", "住所1", "住所2", "TEL1", "TEL2", "FAX", "備考"})
            customer.columns << CopiedColumn{QString::fromUtf8(c), Form::Raw, Form::Text};
        const CopiedTable unit{"単位テーブル", {{"Ｎｏ", Form::Same, Form::Same}, {"単位", Form::Raw, Form::Raw}}};
        const CopiedTable item{"摘要テーブル",
                               {{"コード", Form::Same, Form::Same},
                                {"摘要", Form::Raw, Form::Raw},
                                {"初期単位", Form::Raw, Form::Raw},
                                {"基本単価", Form::Text, Form::Text}}};
        const CopiedTable remark{"備考テーブル", {{"Ｎｏ", Form::Same, Form::Same}, {"備考内容", Form::Raw, Form::Raw}}};
        return QList<CopiedTable>{job, customer, unit, item, remark};
    }();
    return tables;
}

// The restore writes the masters in its own order.
const QStringList RestoreMasterOrder = {"単位テーブル", "摘要テーブル", "備考テーブル", "工事テーブル", "取引先テーブル"};

const CopiedTable& MasterTable(const QString& name)
{
    for (const CopiedTable& t : MasterTables())
        if (t.name == name)
            return t;
    Q_UNREACHABLE();
}

CopiedTable HeaderTable(const QString& kind)
{
    CopiedTable t{schema::HeaderTable(kind),
                  {{schema::NumberColumn(kind), Form::Same, Form::Same},
                   {"日付", Form::Date, Form::Date},
                   {"得意先Ｎｏ", Form::Text, Form::Number},
                   {"得意先名", Form::Raw, Form::Text},
                   {"工事Ｎｏ", Form::Text, Form::Number},
                   {"工事名", Form::Raw, Form::Text},
                   {"有効期限", Form::Date, Form::Date},
                   {"消費税区分", Form::Text, Form::Text},
                   {"消費税率", Form::Text, Form::Number},
                   {"合計金額", Form::Text, Form::Number}}};
    for (int k = 0; k < 5; ++k)
        t.columns << CopiedColumn{schema::RemarkNumberColumn(k), Form::Text, Form::Number}
                  << CopiedColumn{schema::RemarkTextColumn(k), Form::Raw, Form::Text};
    return t;
}

CopiedTable DetailTable(const QString& kind)
{
    return {schema::DetailTable(kind),
            {{schema::NumberColumn(kind), Form::Same, Form::Number},
             {"明細行", Form::Same, Form::Text},
             {"摘要Ｃｄ", Form::Text, Form::Text},
             {"摘要", Form::Raw, Form::Text},
             {"数量", Form::Text, Form::Number},
             {"単位", Form::Raw, Form::Text},
             {"単価", Form::Text, Form::Text},
             {"金額", Form::Text, Form::Number},
             {"合計フラグ", Form::Raw, Form::Text}}};
}

QList<CopiedTable> AllTables()
{
    QList<CopiedTable> tables = MasterTables();
    for (const QString& kind : schema::DocumentKinds())
        tables << HeaderTable(kind) << DetailTable(kind);
    return tables;
}

QString Quoted(QString name)
{
    name.replace('"', "\"\"");
    return '"' + name + '"';
}

// The value of a column in the form given; `c` is the column as SQL names it.
QString ValueOf(const QString& c, Form form)
{
    switch (form) {
    case Form::Same:
        return c;
    case Form::Raw:
        return "COALESCE(" + c + ",'')";
    case Form::Text:
        // A number is never blank: it goes across without being made a text
        // to look for blanks.
        return "CASE WHEN typeof(" + c + ") IN ('integer','real') THEN " + c + " WHEN trim(" + c + ",' ') = '' THEN NULL ELSE "
               + c + " END";
    case Form::Date:
        return "CASE WHEN trim(" + c + ",' ') = '' OR " + c + " IN ('1001/01/01','0000/00/00') THEN NULL ELSE " + c
               + " END";
    case Form::Number:
        return "CASE WHEN typeof(" + c + ") IN ('integer','real') THEN " + c + " ELSE COALESCE(CAST(" + c
               + " AS NUMERIC),0) END";
    case Form::Zero:
        return QStringLiteral("0");
    }
    return c;
}

[[noreturn]] void Fail(sqlite3* db, int rc, const QString& sql)
{
    throw dbcore::SqliteError(db, rc, sql);
}

// One statement on the connection, its values bound in order (texts and
// whole numbers). Its rows, when it gives any, go to `row`.
struct Statement {
    Statement(sqlite3* db, const QString& sql) : db_(db), sql_(sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            Fail(db, rc, sql);
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int at, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(stmt_, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int at, long long number)
    {
        sqlite3_bind_int64(stmt_, at, number);
        return *this;
    }
    // The next row; false when there is none.
    bool next()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            Fail(db_, rc, sql_);
        return false;
    }
    void run()
    {
        while (next()) {
        }
        sqlite3_reset(stmt_);
    }
    QString text(int column) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
    }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    long long number(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3* db_;
    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The names a table and its columns are stored under in one schema of the
// connection ("main" or the attached file), found without regard to case.
class StoredNames {
public:
    StoredNames(sqlite3* db, const QString& schemaName) : db_(db), schema_(schemaName) {}

    // False, with what is missing in *why, when the schema lacks the table
    // or one of its columns.
    bool find(const CopiedTable& table, QString* why)
    {
        if (tables_.isEmpty()) {
            Statement list(db_, "SELECT name FROM " + Quoted(schema_) + ".sqlite_master WHERE type = 'table'");
            while (list.next())
                tables_.insert(dbcore::FoldName(list.text(0)), list.text(0));
        }
        const QString stored = tables_.value(dbcore::FoldName(table.name));
        if (stored.isEmpty()) {
            *why = QStringLiteral("テーブル「%1」がありません。").arg(table.name);
            return false;
        }
        QHash<QString, QString>& columns = columns_[table.name];
        Statement info(db_, QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2)"));
        info.bind(1, stored).bind(2, schema_);
        while (info.next())
            columns.insert(dbcore::FoldName(info.text(0)), info.text(0));
        for (const CopiedColumn& c : table.columns)
            if (!columns.contains(dbcore::FoldName(c.name))) {
                *why = QStringLiteral("テーブル「%1」に列「%2」がありません。").arg(table.name, c.name);
                return false;
            }
        storedTables_.insert(table.name, stored);
        return true;
    }
    // The table as SQL names it: schema and stored name.
    QString table(const QString& name) const { return Quoted(schema_) + "." + Quoted(storedTables_.value(name)); }
    QString column(const QString& table, const QString& name) const
    {
        return Quoted(columns_.value(table).value(dbcore::FoldName(name)));
    }

private:
    sqlite3* db_;
    QString schema_;
    QHash<QString, QString> tables_;                    // folded → stored
    QHash<QString, QString> storedTables_;              // spelled as the program does → stored
    QHash<QString, QHash<QString, QString>> columns_;   // table → folded column → stored
};

const QString OtherFile = QStringLiteral("quarvel_other");

// The backup file attached to the working database's connection while the
// object lives; a restore's source only to be read, so that nothing of it is
// ever written.
class AttachedFile {
public:
    enum Use { Write, Read };
    AttachedFile(sqlite3* db, const QString& path, Use use) : db_(db)
    {
        const QString name = use == Write ? path
                                          : "file:" + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"))
                                                + "?mode=ro";
        Statement(db, "ATTACH DATABASE ?1 AS " + Quoted(OtherFile)).bind(1, name).run();
    }
    ~AttachedFile() { sqlite3_exec(db_, ("DETACH DATABASE " + Quoted(OtherFile)).toUtf8().constData(), nullptr, nullptr, nullptr); }
    AttachedFile(const AttachedFile&) = delete;
    AttachedFile& operator=(const AttachedFile&) = delete;

private:
    sqlite3* db_;
};

// Copies the rows of `table` chosen by `where` (on the source row `s`, with
// the range bound as ?1 and ?2) from one schema into the other.
void CopyRows(sqlite3* db, const CopiedTable& table, const StoredNames& from, const StoredNames& to, bool restoring,
              const QString& where = QString(), long first = 0, long last = 0)
{
    QStringList targets;
    QStringList values;
    for (const CopiedColumn& c : table.columns) {
        targets << to.column(table.name, c.name);
        values << ValueOf("s." + from.column(table.name, c.name), restoring ? c.restore : c.backup);
    }
    Statement insert(db, "INSERT INTO " + to.table(table.name) + "(" + targets.join(',') + ") SELECT "
                             + values.join(',') + " FROM " + from.table(table.name) + " AS s" + where);
    if (!where.isEmpty())
        insert.bind(1, static_cast<long long>(first)).bind(2, static_cast<long long>(last));
    insert.run();
}

// The condition of a number range on the source rows `s`, "" for every row.
QString InRange(const StoredNames& names, const CopiedTable& table, const QString& numberColumn, long from, long to)
{
    if (from == AllDocumentsBound && to == AllDocumentsBound)
        return QString();
    const QString n = "s." + names.column(table.name, numberColumn);
    return n + " >= ?1 AND " + n + " <= ?2";
}

// The same as a WHERE clause, "" for every row.
QString RangeCondition(const StoredNames& names, const CopiedTable& table, const QString& numberColumn, long from,
                       long to)
{
    const QString range = InRange(names, table, numberColumn, from, to);
    return range.isEmpty() ? QString() : " WHERE " + range;
}

bool FindAll(StoredNames& names, const QList<CopiedTable>& tables, QString* why)
{
    for (const CopiedTable& t : tables)
        if (!names.find(t, why))
            return false;
    return true;
}

QStringList KindsOf(const QString& kind)
{
    return kind == AllKinds ? schema::DocumentKinds() : QStringList{kind};
}

// The kind word without its last character: 見積 for 見積書.
QString DetailWord(const QString& kind)
{
    return kind.left(kind.size() - 1);
}

void Report(const BackupProgress& progress, const QString& text)
{
    if (progress)
        progress(text);
}

bool SameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Whether an SQLite connection of any program holds a lock on the file: a
// backup that is being written holds one from its first row to its end.
bool BeingWritten(const QString& path)
{
    // SQLite's locks lie from this byte on (its "pending" byte, then the
    // reserved byte and the shared range).
    constexpr off_t LockBytes = 0x40000000;
    constexpr off_t LockRange = 512;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = LockBytes;
    lock.l_len = LockRange;
    // An open-file-description lock meets the locks of this program too.
    // (Closing the descriptor would drop a lock this program held on the
    // file; none does while a screen looks: its own backups run inside the
    // backup command.)
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// Makes the empty file a backup is written into: it holds the working
// file's documents, so it is never more open to others than that file. It
// is made open to its owner alone and then takes the working file's mode,
// owner and group, before anything is written into it; SQLite then writes
// into it (and its journal) as it stands. False when it cannot be made.
bool NewBackupFile(const QString& work, const QString& workingFile)
{
    const int fd = fileops::CreateNewFile(work, O_WRONLY, workingFile);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Copies the backup template into the file made for a backup through
// SQLite itself, so that a disk that refuses the copy raises the error
// whose cause the later writes give too. False, with *created left false,
// when the file could not be made at all.
bool CopyTemplate(const QString& templatePath, const QString& work, bool* created)
{
    *created = false;
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    const auto close = [&] {
        sqlite3_close_v2(to);
        sqlite3_close_v2(from);
    };
    if (sqlite3_open_v2(QFile::encodeName(templatePath).constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_open_v2(QFile::encodeName(work).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    *created = true;
    sqlite3_backup* copy = sqlite3_backup_init(to, "main", from, "main");
    int rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(to);
    if (copy) {
        const int finished = sqlite3_backup_finish(copy);
        if (rc == SQLITE_DONE)
            rc = finished;
    }
    if (rc == SQLITE_DONE || rc == SQLITE_OK) {
        close();
        return true;
    }
    // The error of the side that refused: the copy's own, or the template's.
    const RuntimeError e = dbcore::SqliteError(nullptr, rc, work);
    close();
    throw e;
}

bool IsSqliteFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16).startsWith(QByteArray("SQLite format 3\0", 16));
}

} // namespace

QString BackupFileName(const QString& folder, const QDateTime& when)
{
    QString f = folder;
    if (!f.endsWith('/'))
        f += '/';
    return f + "Delbrane" + when.toString(QStringLiteral("yyyyMMddHHmmss")) + ".mdb";
}

QString UnfinishedBackupPath(const QString& fileName)
{
    const QFileInfo target(fileName);
    return target.absolutePath() + "/~" + target.fileName() + ".part";
}

void RemoveUnfinishedBackups(const QString& folder)
{
    const QDir dir(folder);
    const QStringList parts = dir.entryList({QStringLiteral("~Delbrane*.mdb.part")}, QDir::Files | QDir::Hidden);
    for (const QString& name : parts) {
        const QString part = dir.filePath(name);
        if (BeingWritten(part))
            continue;
        QFile::remove(part + "-journal");
        QFile::remove(part);
    }
    // A journal whose file has gone.
    for (const QString& name :
         dir.entryList({QStringLiteral("~Delbrane*.mdb.part-journal")}, QDir::Files | QDir::Hidden)) {
        const QString journal = dir.filePath(name);
        if (!QFileInfo::exists(journal.chopped(int(QStringLiteral("-journal").size()))))
            QFile::remove(journal);
    }
}

bool MakeBackupFile(ADODB::Connection& working, const QString& templatePath, const QString& kind, long from, long to,
                    const QString& fileName, QString* failure, const BackupProgress& progress)
{
    QString ignored;
    QString& why = failure ? *failure : ignored;
    // The file is made under a name that is no backup's and renamed when whole.
    const QString work = UnfinishedBackupPath(fileName);
    const auto dropWork = [&] {
        QFile::remove(work);
        QFile::remove(work + "-journal");
    };
    dropWork();
    if (!QFileInfo::exists(templatePath)) {
        why = QStringLiteral("バックアップの元ファイルがありません：") + templatePath;
        return false;
    }
    // A file that cannot be made names the file; a copy the disk refuses
    // gives its cause as well.
    bool created = false;
    const bool copied = TrappedWrite(
        &why, [&] { return NewBackupFile(work, working.filePath()) && CopyTemplate(templatePath, work, &created); });
    if (!copied) {
        why = FailureMessage(QStringLiteral("ファイルを作れません：") + fileName, created ? why : QString());
        dropWork();
        return false;
    }
    const bool written = TrappedWrite(&why, [&] {
        const std::shared_ptr<dbcore::FileConnection> file = dbcore::OpenFile(working.filePath(), false);
        sqlite3* db = file->handle();
        const AttachedFile attached(db, work, AttachedFile::Write);
        StoredNames source(db, QStringLiteral("main"));
        StoredNames backup(db, OtherFile);
        QString missing;
        if (!FindAll(source, AllTables(), &missing) || !FindAll(backup, AllTables(), &missing))
            throw RuntimeError(jeterr::NoSuchTable, missing);
        InTransaction(working, [&] {
            for (const QString& k : KindsOf(kind)) {
                const bool all = kind == AllKinds;
                const long first = all ? AllDocumentsBound : from;
                const long last = all ? AllDocumentsBound : to;
                const CopiedTable header = HeaderTable(k);
                const CopiedTable detail = DetailTable(k);
                const QString n = schema::NumberColumn(k);
                Report(progress, k + "テーブルのバック・アップ中・・・");
                CopyRows(db, header, source, backup, false, RangeCondition(source, header, n, first, last), first, last);
                Report(progress, DetailWord(k) + "明細のバック・アップ中・・・");
                CopyRows(db, detail, source, backup, false, RangeCondition(source, detail, n, first, last), first, last);
            }
            for (const CopiedTable& t : MasterTables()) {
                Report(progress, t.name + "のバック・アップ中・・・");
                Statement(db, "DELETE FROM " + backup.table(t.name)).run();
                CopyRows(db, t, source, backup, false);
            }
        });
        return true;
    });
    if (!written) {
        dropWork();
        return false;
    }
    if (!fileops::PutInPlace(work, fileName)) {
        why = QStringLiteral("ファイルを置けません：") + fileName;
        dropWork();
        return false;
    }
    return true;
}

std::vector<BackupEntry> BackupEntries(ADODB::Connection& cn, const QString& kind)
{
    std::vector<BackupEntry> entries;
    ADODB::Recordset rs;
    rs.Open("SELECT * from " + schema::HeaderTable(kind) + "  order by " + schema::NumberColumn(kind) + " ", cn,
            ADODB::adOpenStatic);
    const ADODB::Field number = rs.Fields(schema::NumberColumn(kind));
    const ADODB::Field date = rs.Fields(QStringLiteral("日付"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const Variant n = number.Value();
        entries.push_back({n.isNull() ? 0 : static_cast<long>(n.toInteger()), FieldText(date)});
    }
    rs.Close();
    return entries;
}

std::vector<BackupEntry> BackupEntries(const QString& path, const QString& kind)
{
    ADODB::Connection cn;
    cn.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Mode=Read;Persist Security Info=False");
    std::vector<BackupEntry> entries = BackupEntries(cn, kind);
    cn.Close();
    return entries;
}

QString FullWidthParens(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'(' || c == u'（')
            out += u'（';
        else if (c == u')' || c == u'）')
            out += u'）';
        else
            out += c;
    }
    return out;
}

QString RestoredLongJobName(const QString& name)
{
    constexpr int JobNameColumns = 80;
    const QString whole = FullWidthParens(name);
    QString kept;
    int width = 0;
    for (int i = 0; i < whole.size();) {
        // A surrogate pair is one character.
        const int length = whole.at(i).isHighSurrogate() && i + 1 < whole.size() ? 2 : 1;
        const QString c = whole.mid(i, length);
        width += TextByteWidth(c);
        if (width > JobNameColumns)
            break;
        kept += c;
        i += length;
    }
    return kept;
}

namespace {

// The stored rows of the kind's header table, or of its detail table for
// `lines`, that the restore deletes before it copies the backup's: a
// condition on the stored row's number `number`, the range bound as ?1 and
// ?2; "" for every row. The restore deletes by it and RestoreEffects counts
// by it.
QString DeletedCondition(const QString& kind, bool lines, const QString& number, long from, long to, RestoreMode mode,
                         const StoredNames& backup)
{
    if (mode == RestoreReplaceAll)
        return QString();
    if (from != AllDocumentsBound || to != AllDocumentsBound)
        return number + " >= ?1 AND " + number + " <= ?2";
    // Each document the backup holds replaces the stored one whole: header
    // and every line of its number.
    const CopiedTable header = HeaderTable(kind);
    const CopiedTable detail = DetailTable(kind);
    const QString n = schema::NumberColumn(kind);
    QString held = "SELECT " + backup.column(header.name, n) + " FROM " + backup.table(header.name);
    if (lines)
        held += " UNION SELECT " + backup.column(detail.name, n) + " FROM " + backup.table(detail.name);
    return number + " IN (" + held + ")";
}

// The numbers, as the restore writes them, of the rows of `table` it copies
// from the backup.
QString CopiedNumbers(const StoredNames& backup, const CopiedTable& table, long from, long to)
{
    const CopiedColumn& number = table.columns.first();
    return "SELECT " + ValueOf("s." + backup.column(table.name, number.name), number.restore) + " FROM "
           + backup.table(table.name) + " AS s" + RangeCondition(backup, table, number.name, from, to);
}

void RestoreDocuments(sqlite3* db, const QString& kind, long from, long to, RestoreMode mode, const StoredNames& backup,
                      const StoredNames& working, const BackupProgress& progress)
{
    const CopiedTable header = HeaderTable(kind);
    const CopiedTable detail = DetailTable(kind);
    const QString n = schema::NumberColumn(kind);

    Report(progress, kind + "テーブルのリストア中・・・");
    for (const CopiedTable* t : {&header, &detail}) {
        const QString deleted = DeletedCondition(kind, t == &detail, working.column(t->name, n), from, to, mode, backup);
        Statement(db, "DELETE FROM " + working.table(t->name) + (deleted.isEmpty() ? QString() : " WHERE " + deleted))
            .bind(1, static_cast<long long>(from))
            .bind(2, static_cast<long long>(to))
            .run();
    }
    CopyRows(db, header, backup, working, true, RangeCondition(backup, header, n, from, to), from, to);
    Report(progress, DetailWord(kind) + "明細のリストア中・・・");
    CopyRows(db, detail, backup, working, true, RangeCondition(backup, detail, n, from, to), from, to);
}

// What RestoreDocuments with the same arguments does to each stored header
// row: removed when it is deleted and no header of its number is copied,
// replaced when a row of its number is deleted or copied otherwise, kept
// when none is.
RestoreEffect CountRestoreEffect(sqlite3* db, const QString& kind, long from, long to, RestoreMode mode,
                                 const StoredNames& backup, const StoredNames& working)
{
    const CopiedTable header = HeaderTable(kind);
    const CopiedTable detail = DetailTable(kind);
    const QString n = schema::NumberColumn(kind);
    const QString stored = "w." + working.column(header.name, n);
    const QString lineNo = "d." + working.column(detail.name, n);
    // A condition as true or false: "" holds for every row, and a Null
    // (a Null number among the backup's) holds for none, as in a DELETE.
    const auto flag = [](const QString& condition) {
        return condition.isEmpty() ? QStringLiteral("1") : "coalesce(" + condition + ",0)";
    };
    const QString gone = flag(DeletedCondition(kind, false, stored, from, to, mode, backup));
    const QString back = flag(stored + " IN (" + CopiedNumbers(backup, header, from, to) + ")");
    const QString linesGo = flag(stored + " IN (SELECT " + lineNo + " FROM " + working.table(detail.name) + " AS d WHERE "
                                 + flag(DeletedCondition(kind, true, lineNo, from, to, mode, backup)) + ")");
    const QString linesCome = flag(stored + " IN (" + CopiedNumbers(backup, detail, from, to) + ")");
    Statement count(db, "SELECT count(*), total(gone AND NOT back), total(NOT (gone AND NOT back) AND (gone OR back OR "
                        "lines)) FROM (SELECT "
                            + gone + " AS gone, " + back + " AS back, (" + linesGo + " OR " + linesCome
                            + ") AS lines FROM " + working.table(header.name) + " AS w)");
    count.bind(1, static_cast<long long>(from)).bind(2, static_cast<long long>(to));
    RestoreEffect effect;
    effect.kind = kind;
    if (count.next()) {
        effect.removed = static_cast<long>(count.number(1));
        effect.replaced = static_cast<long>(count.number(2));
        effect.kept = static_cast<long>(count.number(0)) - effect.removed - effect.replaced;
    }
    return effect;
}

void RestoreMasters(sqlite3* db, const StoredNames& backup, const StoredNames& working, const BackupProgress& progress)
{
    for (const QString& name : RestoreMasterOrder) {
        const CopiedTable& t = MasterTable(name);
        Report(progress, name + "のリストア中・・・");
        Statement(db, "DELETE FROM " + working.table(name)).run();
        CopyRows(db, t, backup, working, true);
    }
    // Job names longer than 19 characters, written whole within the
    // column's width, their parentheses full-width.
    Statement names(db, "SELECT " + ValueOf("s." + backup.column(JobTable, "番号"), Form::Number) + ", s."
                            + backup.column(JobTable, "工事名") + " FROM " + backup.table(JobTable)
                            + " AS s WHERE s." + backup.column(JobTable, "工事名") + " IS NOT NULL");
    Statement patch(db, "UPDATE " + working.table(JobTable) + " SET " + working.column(JobTable, "工事名") + " = ?1 WHERE "
                            + working.column(JobTable, "番号") + " = ?2");
    while (names.next()) {
        const QString name = names.text(1);
        if (name.size() <= 19 || name.trimmed().isEmpty())
            continue;
        patch.bind(1, RestoredLongJobName(name)).bind(2, names.number(0)).run();
    }
    // The fixed slots the backup lacks.
    const QString customerCode = working.column(CustomerTable, "会社コード");
    Statement(db, "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?1) INSERT INTO "
                      + working.table(CustomerTable) + "(" + customerCode + ") SELECT k FROM n WHERE NOT EXISTS "
                      "(SELECT 1 FROM " + working.table(CustomerTable) + " WHERE " + customerCode + " = k)")
        .bind(1, static_cast<long long>(schema::CustomerSlots))
        .run();
    const QString jobNo = working.column(JobTable, "番号");
    Statement(db, "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?1) INSERT INTO "
                      + working.table(JobTable) + "(" + jobNo + "," + working.column(JobTable, "データパス") + ","
                      + working.column(JobTable, "職長番号") + "," + working.column(JobTable, "現場番号")
                      + ") SELECT k, printf('GENBA%03d.MDB', k), 0, 0 FROM n WHERE NOT EXISTS (SELECT 1 FROM "
                      + working.table(JobTable) + " WHERE " + jobNo + " = k)")
        .bind(1, static_cast<long long>(schema::JobSlots))
        .run();
}

} // namespace

bool IsProgramDatabase(const QString& path)
{
    for (const QString& own : {WorkingDbPath(), TemplatePath(), BackupTemplatePath()})
        if (SameFile(path, own))
            return true;
    return false;
}

namespace {

// Runs `work` on the working database's own connection with the backup
// file `path` attached to be read, both found to hold every table and
// column the restore names; a Jet file is read through a converted copy,
// removed afterwards. False with the reason in `why` when the file is no
// backup or `work` fails.
bool WithBackupAttached(ADODB::Connection& working, const QString& path, QString& why,
                        const std::function<void(sqlite3*, const StoredNames&, const StoredNames&)>& work)
{
    if (IsProgramDatabase(path) || SameFile(path, working.filePath())) {
        why = QStringLiteral("作業中のデータベースとその元ファイルからはリストアできません。");
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        why = QStringLiteral("ファイルがありません：") + path;
        return false;
    }
    // A file of the Windows program is read through a converted copy.
    QTemporaryDir copyFolder;
    QString source = path;
    if (!IsSqliteFile(path)) {
        if (!dbcore::IsJetFile(path)) {
            why = QStringLiteral("バックアップファイルではありません。");
            return false;
        }
        source = copyFolder.filePath(QStringLiteral("converted.mdb"));
        const bool converted = copyFolder.isValid() && TrappedWrite(&why, [&] {
            JRO::CreateJetEngine().CompactDatabase(";Data Source=" + path, ";Data Source=" + source);
            return true;
        });
        if (!converted) {
            why = QStringLiteral("Windows 版のバックアップファイルを読めません。") + why;
            return false;
        }
    }
    return TrappedWrite(&why, [&] {
        const std::shared_ptr<dbcore::FileConnection> file = dbcore::OpenFile(working.filePath(), false);
        sqlite3* db = file->handle();
        const AttachedFile attached(db, source, AttachedFile::Read);
        StoredNames backup(db, OtherFile);
        StoredNames target(db, QStringLiteral("main"));
        QString missing;
        if (!FindAll(backup, AllTables(), &missing))
            throw RuntimeError(jeterr::NoSuchTable, QStringLiteral("バックアップファイルではありません。") + missing);
        if (!FindAll(target, AllTables(), &missing))
            throw RuntimeError(jeterr::NoSuchTable, missing);
        work(db, backup, target);
        return true;
    });
}

// Each kind a restore of `kind` writes, with its range: every document of
// each of the six kinds for "すべて".
void ForEachKind(const QString& kind, long from, long to, const std::function<void(const QString&, long, long)>& each)
{
    const bool all = kind == AllKinds;
    for (const QString& k : KindsOf(kind))
        each(k, all ? AllDocumentsBound : from, all ? AllDocumentsBound : to);
}

} // namespace

bool RestoreBackupFile(ADODB::Connection& working, const QString& path, const QString& kind, long from, long to,
                       RestoreMode mode, QString* failure, const BackupProgress& progress)
{
    QString ignored;
    return WithBackupAttached(working, path, failure ? *failure : ignored,
                              [&](sqlite3* db, const StoredNames& backup, const StoredNames& target) {
                                  InTransaction(working, [&] {
                                      ForEachKind(kind, from, to, [&](const QString& k, long first, long last) {
                                          RestoreDocuments(db, k, first, last, mode, backup, target, progress);
                                      });
                                      RestoreMasters(db, backup, target, progress);
                                      FixDocumentData(working);
                                  });
                              });
}

bool RestoreEffects(ADODB::Connection& working, const QString& path, const QString& kind, long from, long to,
                    RestoreMode mode, std::vector<RestoreEffect>* effects, QString* failure)
{
    QString ignored;
    std::vector<RestoreEffect> counted;
    const bool read = WithBackupAttached(working, path, failure ? *failure : ignored,
                                         [&](sqlite3* db, const StoredNames& backup, const StoredNames& target) {
                                             ForEachKind(kind, from, to, [&](const QString& k, long first, long last) {
                                                 counted.push_back(
                                                     CountRestoreEffect(db, k, first, last, mode, backup, target));
                                             });
                                         });
    if (read && effects)
        *effects = std::move(counted);
    return read;
}
