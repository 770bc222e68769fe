#pragma once
// A database file opened on plain SQLite, for the work that needs no Jet
// SQL: the template's slot rows.
#include <QString>

struct sqlite3;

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
    // Why the file did not open or the last statement failed.
    QString error() const;

private:
    sqlite3* db_ = nullptr;
    QString error_;
};
