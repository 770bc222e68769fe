#pragma once
// A database file opened on plain SQLite, for the work that needs no Jet
// SQL: the stamp of a file's shape and the template's slot rows.
#include <QString>

#include "platform/base/Variant.h"

struct sqlite3;

// The stamp (SQLite's user_version) of a file that has the shape of this
// release, so that the start-up's upgrade need not probe it. A release that
// changes the shape of the files raises it.
constexpr int CurrentSchemaStamp = 1;

class SqliteFile {
public:
    // Opens the file at the native path `path`; ok() tells whether it opened.
    explicit SqliteFile(const QString& path, bool writable = false);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    bool ok() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    // Runs statements without results; false on failure.
    bool exec(const QString& sql);
    // Why the file did not open or the last statement failed, in SQLite's
    // words (for the log).
    QString error() const;
    // That failure as the database layer raises it, its cause for a message
    // (FailureCause).
    RuntimeError failure() const;

    // The stamp (user_version), 0 when the file cannot be read; setting it
    // is part of the transaction open on the file, if any.
    int stamp();
    bool setStamp(int stamp = CurrentSchemaStamp);

private:
    sqlite3* db_ = nullptr;
    QString error_;
    int code_ = 0;   // SQLite's code of the last failure
};

// The stamp of the database file at the native path `path` (0 without one).
int SchemaStampOf(const QString& path);
// Stamps the file with CurrentSchemaStamp. False when the file could not be
// written: it is then left as it was and probed again at the next start.
bool StampSchema(const QString& path);

// Whether the database file at the native path `path` is damaged: it is no
// Jet file, and SQLite does not know it as a database or finds its pages
// broken. A file that cannot be looked at for another reason (in use,
// unreadable) is not known to be damaged.
bool IsDamagedDatabaseFile(const QString& path);
