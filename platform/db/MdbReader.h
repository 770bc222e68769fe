#pragma once
// Reading a Jet 4 file (through libmdb): its tables as DAO reports them and
// their rows, copied into an SQLite schema so that they can be queried
// read-only like those of the program's own files, or converted into a file
// of this program.
#include "platform/db/Engine.h"

#include <QString>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vb::dbcore {

// True when the file at a native path begins as a Jet (or ACE) file does.
bool IsJetFile(const QString& path);

// A Jet file opened for reading.
class JetFile {
public:
    // Raises 3343 when the file cannot be read as a Jet database.
    explicit JetFile(const QString& path);
    ~JetFile();
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    // Every user table in the file's order: its columns with the type and
    // size DAO reports and whether a value is required, and its indexes
    // (the primary key and the other indexes; relationships are no indexes).
    // Raises 3343 for a table whose definition cannot be read.
    const std::vector<TableInfo>& tables() const { return tables_; }

    // Runs `insert` (one parameter per column, in the table's order) for
    // every row of `table`, with the values stored as the program stores
    // them. Returns the rows read. Raises 3049 when the table's rows cannot
    // all be read or a row is refused.
    long long copyRows(const QString& table, sqlite3* db, sqlite3_stmt* insert);

    // True when every column of every table has a type this program keeps
    // (no binary, OLE object or attachment columns); *column names the
    // first one that has not.
    bool everyColumnKept(QString* column) const;

private:
    struct Handle;
    std::unique_ptr<Handle> mdb_;
    QString path_;
    std::vector<TableInfo> tables_;
    std::vector<std::vector<int>> jetTypes_;  // libmdb's type of each column
};

// Copies every user table of the Jet file at path, with its rows, into the
// schema of db (e.g. "main" of an in-memory database). Column types carry the
// Jet types as the program's own files declare them. Raises 3343 when the
// file cannot be read as a Jet database.
void CopyJetFile(const QString& path, sqlite3* db, const QString& schema = QStringLiteral("main"));

// Writes the Jet file at jetPath as a new database file of this program at
// target: every table with its columns (type and size), keys, indexes and
// rows. The new file is checked to hold every row read and flushed to disk.
// Raises 3343 or 3049 for a file that cannot be read whole, and 3204 when
// the target exists; nothing is left at target after a failure.
void ConvertJetFile(const QString& jetPath, const QString& target);

} // namespace vb::dbcore
