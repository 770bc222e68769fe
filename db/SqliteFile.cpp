#include "db/SqliteFile.h"

#include <QFile>
#include <sqlite3.h>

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

bool IsDamagedDatabaseFile(const QString& path)
{
    if (vb::dbcore::IsJetFile(path))
        return false;
    SqliteFile db(path);
    if (!db.ok())
        return false;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db.handle(), "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    bool damaged = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            damaged = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) != "ok";
    }
    sqlite3_finalize(stmt);
    const int primary = rc & 0xff;
    return damaged || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}
