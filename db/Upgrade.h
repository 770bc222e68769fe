#pragma once
// Keeping the database files usable by this release: compaction of the
// working database, conversion of old columns, replacement of linked
// customer and job tables by local ones, and new tables and columns taken
// from the template.
#include <QString>

#include <functional>

// Result codes of CompactDbFile.
enum CompactResult : int {
    CompactOk = 0,
    CompactError = -1,
    CompactFileMissing = -2,
    CompactPathTooShort = -3,
    CompactNotMdb = -10,
    CompactFileGone = -100,
    CompactSaveMissing = -1000,
    CompactPathMissing = -2000,
    CompactNoCopy = -9999,
};

struct JetConversion;

// Compacts the database file at `path` (a Windows-style or native path)
// where it lies: it stays the same file (its links, mode, owner and group
// with it), and a compaction that fails leaves it as it was. Never while
// another copy of the program or a handle of this one has it open. A Jet file (the Windows program's) is
// converted into this program's file and kept beside it; *jet, when given,
// tells where it was kept or why it could not be converted. A read-only
// file is left as it is (CompactError).
int CompactDbFile(const QString& path, JetConversion* jet = nullptr);

// The start-up's "working file missing" step: when Delbrane.mdb is missing,
// puts back "savKESTRUNEL.MDB" left by a cut-off compaction, else copies the
// template. Returns false with *error set when no working file could be made
// (naming a full disk as its cause). A new working file takes the mode,
// owner and group of `like` when given (the file it follows).
bool PrepareWorkingFile(QString* error = nullptr, const QString& like = QString());

// Moves the damaged working file `file` (a native path) aside, under
// KeptAsideName(file, why: "damaged", or "foreign" for a database of another
// program) and with its journal and SQLite's shared-memory index of a WAL
// journal, by renaming: no byte
// of it changes and no other file is replaced. A link stays: the file it
// leads to is moved aside in its own folder. Returns its new path; "" when
// it could not be moved (errno telling why: ENOSPC for a full disk, EBUSY
// while another copy of the program holds its lock), and it then lies where
// it was.
QString KeepDamagedFileAside(const QString& file, const QString& why = QStringLiteral("damaged"));
// Why KeepDamagedFileAside(file) failed with `error` (its errno), naming
// the folder where the kept file was to be made.
QString KeepAsideFailureCause(const QString& file, int error);

// A file that carries the stamp of this release's shape (SqliteFile.h) is
// not probed by the steps below: the column step passes it by, and the
// migration and the synchronisation leave a stamped working database alone.
// Files without the stamp are probed and converted as they always were.

// Widens 工事名 to Text(80) and 合計フラグ to Text(3) and turns the price
// columns into Currency, in the template, the working database and the
// backup template. A price conversion that an older release left half-done
// (its column 単価保存 still there) is finished first. False when an error
// stopped it (nothing is shown; *failure, when given, receives the file and
// the cause). Each column's conversion is all or nothing: one that fails
// leaves that column as it was, and the conversions before it stay done.
bool AlterLegacyColumns(QString* failure = nullptr);

// Replaces linked 取引先テーブル and 工事テーブル of the working database by
// local tables holding the linked rows, with the slots refilled. All of it
// in one transaction. Raises RuntimeError on failure.
bool MigrateLinkedTables();

// Adds to the working database every table and column of the template that
// it lacks. Raises RuntimeError on failure.
bool SyncSchemaFromTemplate();

// The start-up's upgrade, in its order: AlterLegacyColumns,
// MigrateLinkedTables and SyncSchemaFromTemplate, with `afterStep` run after
// each (the start-up repaints there). When all three have run, the working
// database is stamped, so that the next start probes it no more. False when
// the column step stopped (*conversionFailure says where and why; the other
// steps still run, and nothing is stamped). The errors of the migration and
// the synchronisation reach the caller as RuntimeError, with nothing stamped.
bool UpgradeDatabaseFiles(QString* conversionFailure = nullptr, const std::function<void()>& afterStep = {});
