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

// What the start-up finds of the working database file before anything opens
// it to write.
enum class WorkingFileState {
    Usable,    // a database of this program (or the Windows program's Jet file)
    Damaged,   // empty, no database, or its pages broken
    Foreign,   // a sound database that holds none of this program's tables
    Unknown,   // it could not be looked at (in use, unreadable, no room for the copy)
};
struct WorkingFileCheck {
    WorkingFileState state = WorkingFileState::Unknown;
    // Why it cannot be used, in the user's words (Damaged and Foreign).
    QString cause;
    // A journal (-journal, -wal) lay beside it: opening it to write would
    // play the journal back into it.
    bool journal = false;
    // The journal was played back into the file before it was judged: the
    // file is no longer as it was found.
    bool playedBack = false;

    bool unusable() const { return state == WorkingFileState::Damaged || state == WorkingFileState::Foreign; }
};
// How closely CheckWorkingFile reads the pages of a file: every start reads
// every page and its structure (SQLite's quick check), so that no damage
// that SQLite can see reaches the compaction or the screens; Whole also
// compares every index with its table and checks unique keys (SQLite's
// integrity check), for a file whose compaction failed.
enum class PageCheck { Quick, Whole };
// Looks at the database file at the native path `path` without writing a
// byte of it or of its journal: a file alone is read as it lies, without
// locks; one with a journal beside is judged by a copy of both in the
// system's temporary folder, on which the journal is played back as the
// program's own opening would.
WorkingFileCheck CheckWorkingFile(const QString& path, PageCheck pages = PageCheck::Quick);
// For a file with a journal that CheckWorkingFile could not judge (no room
// for the copy): plays the journal back into the file, as the program's
// opening does, and judges the file then.
WorkingFileCheck CheckWorkingFileAfterPlayback(const QString& path);
