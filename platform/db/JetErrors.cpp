/*
 * Turns a failed SQLite call into the RuntimeError the program reports, and raises the errors that
 * DAO and ADO objects have in common. SqliteError asks its sources from the most to the least
 * exact: an error left by an SQL function, the extended code, the state of the folder, the primary
 * code, the message text, and a syntax error when none of them fits. failSqlite throws that
 * result, while the Fail functions pick a text by object model and do not return.
 */
#include "platform/db/JetErrors.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include "platform/db/EngineInternal.h"
#include "platform/db/Storage.h"

namespace vb::dbcore {

namespace {

// The path of the file the connection `db` has open, "" for none.
QString MainFile(sqlite3* db)
{
    // Without a connection or a name the answer is an empty path, which the folder test in
    // SqliteError takes as nothing to check.
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

// The folder of the file `path`, "" for no path.
QString FolderOfFile(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

} // namespace

QString ReadOnlyFolderText(const QString& folder)
{
    return QStringLiteral("フォルダ %1 に書き込めません（読み取り専用か、書き込みが許されていません）。").arg(folder);
}

RuntimeError SqliteError(sqlite3* db, int rc, const QString& what)
{
    // An error raised inside an SQL function reaches SQLite only as a general failure. Unless it
    // is taken first, its number and text would end as the syntax error at the bottom.
    int number = 0;
    QString text;
    if (TakeFunctionError(&number, &text))
        return RuntimeError(number, text);
    const QString msg = db ? u8(sqlite3_errmsg(db)) : u8(sqlite3_errstr(rc));
    // SQLite's own words and the statement are kept for the log, never
    // shown.
    const QString details = what.isEmpty() ? msg : msg + QStringLiteral("\n") + what;
    const auto error = [&](int jet, const QString& description) { return RuntimeError(jet, description, details); };
    // rc may be a primary or an extended code, so the tests of rc below mask it to its low byte.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    switch (ext) {
    case SQLITE_READONLY_DBMOVED:
        // The file open is no longer the one of its name: writing on would
        // change a file nobody reads again.
        return error(jeterr::FileReplaced,
                     QStringLiteral("データベース '%1' は、開いた後で別のファイルに置き換えられました。").arg(MainFile(db)));
    // These must be told apart before the primary code is looked at: a repeated key (2067) and a
    // refused Null (1299) both mask to 19, SQLITE_CONSTRAINT.
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return error(jeterr::DuplicateKey, QStringLiteral("インデックス、主キー、またはリレーションシップで値が重複しているので、テーブルを変更できませんでした。"));
    case SQLITE_CONSTRAINT_NOTNULL:
        return error(jeterr::NullInKey, QStringLiteral("インデックスまたは主キーには Null 値を使用できません。"));
    default:
        break;
    }
    // The journal of a write cannot be made beside the file.
    if ((rc & 0xff) == SQLITE_CANTOPEN || ext == SQLITE_READONLY_DIRECTORY) {
        const QString folder = FolderOfFile(MainFile(db));
        // The folder is blamed only when the file itself exists and the folder refuses writing.
        // Otherwise SQLITE_CANTOPEN goes on to the file-not-found error below.
        if (!folder.isEmpty() && QFileInfo(MainFile(db)).isFile() && ::access(QFile::encodeName(folder).constData(), W_OK) != 0)
            return error(jeterr::FolderNotWritable, ReadOnlyFolderText(folder));
    }
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return error(jeterr::UnrecognisedFormat, QStringLiteral("データベース形式を認識できません。"));
    case SQLITE_CORRUPT:
        return error(jeterr::DamagedFile, QStringLiteral("データベースが破損しています。"));
    case SQLITE_READONLY:
        return error(jeterr::NotUpdatable, QStringLiteral("データベースまたはオブジェクトは読み取り専用なので、更新できません。"));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return error(jeterr::FileInUse, QStringLiteral("ファイルは既に使用されています。"));
    case SQLITE_CANTOPEN:
        return error(jeterr::FileNotFound, QStringLiteral("ファイルが見つかりません。"));
    case SQLITE_FULL:
        return error(jeterr::DiskFull, QStringLiteral("ディスクの空き領域が不足しています。"));
    case SQLITE_IOERR:
        return error(jeterr::DiskError, QStringLiteral("ディスクまたはネットワークのエラーです。"));
    case SQLITE_CONSTRAINT:
        return error(jeterr::DuplicateKey, QStringLiteral("制約に違反したため、テーブルを変更できませんでした。"));
    default:
        break;
    }
    // "no such table: " is 15 characters long and "no such column: " is 16, so mid() leaves just
    // the name.
    if (msg.startsWith(QLatin1String("no such table")))
        return error(jeterr::NoSuchTable, QStringLiteral("テーブルまたはクエリ '%1' が見つかりません。").arg(msg.mid(15)));
    // Jet takes a name it does not know for a parameter without a value, hence this error for an
    // unknown column.
    if (msg.startsWith(QLatin1String("no such column")))
        return error(jeterr::TooFewParameters, QStringLiteral("パラメータが少なすぎます。不明な名前 '%1' があります。").arg(msg.mid(16)));
    return error(jeterr::SyntaxError, QStringLiteral("SQL ステートメントを実行できません。"));
}

[[noreturn]] void failSqlite(sqlite3* db, int rc, const QString& sql) { throw SqliteError(db, rc, sql); }

void FailClosed(Api api)
{
    if (api == Api::Dao)
        Fail(jeterr::ObjectClosed, QStringLiteral("オブジェクトが無効か、または設定されていません。"));
    Fail(jeterr::NotOpen, QStringLiteral("オブジェクトが閉じている場合は、操作は許可されません。"));
}

void FailNoCurrentRecord(Api api)
{
    if (api == Api::Dao)
        Fail(jeterr::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"));
    Fail(jeterr::NoCurrentRecord, QStringLiteral("BOF と EOF のいずれかが True になっているか、またはカレント レコードが削除されています。"));
}

void FailItemNotFound(Api api, const QString& what)
{
    if (api == Api::Dao)
        Fail(jeterr::ItemNotFound, QStringLiteral("この名前または序数に対するコレクションの項目が見つかりません。(%1)").arg(what));
    Fail(jeterr::ItemNotFound, QStringLiteral("要求された名前または序数に対応する項目がコレクションで見つかりません。(%1)").arg(what));
}

void FailReadOnly()
{
    Fail(jeterr::NotUpdatable, QStringLiteral("データベースまたはオブジェクトは読み取り専用なので、更新できません。"));
}

void FailNotSupported()
{
    Fail(jeterr::OperationNotSupported, QStringLiteral("この操作はこのオブジェクトではサポートされていません。"));
}

} // namespace vb::dbcore
