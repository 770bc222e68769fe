#include "db/SqliteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <sqlite3.h>

#include "db/FailureCause.h"
#include "db/Schema.h"
#include "platform/db/DbTypes.h"
#include "platform/db/JetErrors.h"
#include "platform/db/MdbReader.h"

SqliteFile::SqliteFile(const QString& path, bool writable)
{
    const QByteArray name = QFile::encodeName(path);
    const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    code_ = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (code_ != SQLITE_OK) {
        error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
}

SqliteFile::~SqliteFile()
{
    if (db_)
        sqlite3_close_v2(db_);
}

bool SqliteFile::exec(const QString& sql)
{
    if (!db_)
        return false;
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    code_ = rc;
    error_ = rc == SQLITE_OK ? QString() : QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

QString SqliteFile::error() const
{
    return !error_.isEmpty() || !db_ ? error_ : QString::fromUtf8(sqlite3_errmsg(db_));
}

RuntimeError SqliteFile::failure() const
{
    const RuntimeError e = vb::dbcore::SqliteError(nullptr, code_ != SQLITE_OK ? code_ : SQLITE_ERROR, QString());
    return RuntimeError(e.number(), e.description(), error());
}

int SqliteFile::stamp()
{
    if (!db_)
        return 0;
    sqlite3_stmt* stmt = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}

bool SqliteFile::setStamp(int stamp)
{
    return exec(QStringLiteral("PRAGMA user_version = %1").arg(stamp));
}

int SchemaStampOf(const QString& path)
{
    // A file that is no SQLite file (a Jet file, a damaged one) has none.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.read(16).startsWith(QByteArray("SQLite format 3\0", 16)))
        return 0;
    file.close();
    SqliteFile db(path);
    return db.stamp();
}

bool StampSchema(const QString& path)
{
    SqliteFile db(path, true);
    return db.setStamp();
}

namespace {

const char* const JournalSuffixes[] = {"-journal", "-wal"};

// The texts of the first column of a statement's rows; SQLite's code when
// it failed.
int ColumnTexts(sqlite3* db, const char* sql, QStringList* texts)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            texts->append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Whether one of the tables (local or linked) is a table of this program.
// Every working database holds some of them, an older release's too: its
// customer and job tables may be links, and it may lack the later kinds.
bool HoldsProgramTable(const QStringList& tables)
{
    for (const schema::Table& t : schema::WorkingTables())
        for (const QString& name : tables)
            if (name.toCaseFolded() == t.name.toCaseFolded())
                return true;
    return false;
}

// A failure of SQLite while it looked at the file: a damaged file when SQLite
// says so, else one that could not be looked at.
WorkingFileCheck Failed(sqlite3* db, int rc, bool journal)
{
    WorkingFileCheck check;
    check.journal = journal;
    const int primary = rc & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        check.state = WorkingFileState::Damaged;
    check.cause = FailureCause(vb::dbcore::SqliteError(db, rc, QString()));
    return check;
}

// The pages and tables of a file opened on `db`.
WorkingFileCheck CheckOpenFile(sqlite3* db, bool journal, PageCheck pages)
{
    WorkingFileCheck check;
    check.journal = journal;
    int rc = SQLITE_OK;
    {
        QStringList found;
        rc = ColumnTexts(db, pages == PageCheck::Whole ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)", &found);
        if (rc != SQLITE_OK)
            return Failed(db, rc, journal);
        if (found != QStringList{QStringLiteral("ok")}) {
            check.state = WorkingFileState::Damaged;
            check.cause = FailureCause(RuntimeError(vb::jeterr::DamagedFile,
                                                    QStringLiteral("データベースが破損しています。"), found.join('\n')));
            return check;
        }
    }
    QStringList tables;
    rc = ColumnTexts(db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')", &tables);
    if (rc == SQLITE_OK && tables.contains(QStringLiteral("__jet_links")))
        rc = ColumnTexts(db, "SELECT name FROM __jet_links", &tables);
    if (rc != SQLITE_OK)
        return Failed(db, rc, journal);
    if (HoldsProgramTable(tables)) {
        check.state = WorkingFileState::Usable;
    } else {
        check.state = WorkingFileState::Foreign;
        check.cause = QStringLiteral("このプログラムのデータベースではありません（見積書などの表がありません）。");
    }
    return check;
}

// Opens the file `name` (a path, or a URI with SQLITE_OPEN_URI) with `flags`
// and checks it.
WorkingFileCheck OpenAndCheck(const QByteArray& name, int flags, bool journal, PageCheck pages)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    const WorkingFileCheck check = rc == SQLITE_OK ? CheckOpenFile(db, journal, pages) : Failed(db, rc, journal);
    sqlite3_close_v2(db);
    return check;
}

} // namespace

WorkingFileCheck CheckWorkingFile(const QString& path, PageCheck pages)
{
    WorkingFileCheck check;
    const QFileInfo info(path);
    if (!info.isFile())
        return check;
    // The Windows program's file is converted by the compaction.
    if (vb::dbcore::IsJetFile(path))
        return {WorkingFileState::Usable, QString(), false};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return check;
    const QByteArray head = file.read(16);
    file.close();
    if (head.isEmpty())
        return {WorkingFileState::Damaged, QStringLiteral("ファイルが空です（0 バイト）。"), false};
    if (head != QByteArray("SQLite format 3\0", 16))
        return {WorkingFileState::Damaged,
                FailureCause(RuntimeError(vb::jeterr::UnrecognisedFormat,
                                          QStringLiteral("データベース形式を認識できません。"),
                                          QString::fromLatin1(head.toHex()))),
                false};

    // SQLite keeps the journal of a file reached through a link beside the
    // file the link leads to.
    const QString real = info.canonicalFilePath();
    QStringList journals;
    for (const char* suffix : JournalSuffixes)
        if (QFileInfo::exists(real + QLatin1String(suffix)))
            journals << QLatin1String(suffix);
    if (journals.isEmpty()) {
        // Read as it lies: no lock taken, nothing written.
        const QByteArray uri = QUrl::fromLocalFile(real).toEncoded() + "?mode=ro&immutable=1";
        return OpenAndCheck(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false, pages);
    }
    // Read alone, the file is what an interrupted write left; the program
    // opening it would first play the journal back. That is done on a copy.
    QTemporaryDir folder;
    check.journal = true;
    if (!folder.isValid())
        return check;
    const QString copy = folder.filePath(QStringLiteral("check.db"));
    if (!QFile::copy(real, copy))
        return check;
    for (const QString& journal : journals)
        if (!QFile::copy(real + journal, copy + journal))
            return check;
    return OpenAndCheck(QFile::encodeName(copy), SQLITE_OPEN_READWRITE, true, pages);
}

WorkingFileCheck CheckWorkingFileAfterPlayback(const QString& path)
{
    {
        SqliteFile db(path, true);
        db.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
    WorkingFileCheck check = CheckWorkingFile(path);
    check.journal = true;
    check.playedBack = true;
    return check;
}
