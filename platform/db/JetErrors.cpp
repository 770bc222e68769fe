#include "platform/db/JetErrors.h"

#include <sqlite3.h>

#include "platform/db/EngineInternal.h"
#include "platform/db/Storage.h"

namespace vb::dbcore {

RuntimeError SqliteError(sqlite3* db, int rc, const QString& what)
{
    int number = 0;
    QString text;
    if (TakeFunctionError(&number, &text))
        return RuntimeError(number, text);
    const QString msg = db ? u8(sqlite3_errmsg(db)) : QString();
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return RuntimeError(jeterr::DuplicateKey, QStringLiteral("インデックス、主キー、またはリレーションシップで値が重複しているので、テーブルを変更できませんでした。(%1)").arg(msg));
    case SQLITE_CONSTRAINT_NOTNULL:
        return RuntimeError(jeterr::NullInKey, QStringLiteral("インデックスまたは主キーには Null 値を使用できません。(%1)").arg(msg));
    default:
        break;
    }
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return RuntimeError(jeterr::UnrecognisedFormat, QStringLiteral("データベース形式を認識できません。(%1)").arg(msg));
    case SQLITE_CORRUPT:
        return RuntimeError(jeterr::DamagedFile, QStringLiteral("データベースが破損しています。(%1)").arg(msg));
    case SQLITE_READONLY:
        return RuntimeError(jeterr::NotUpdatable, QStringLiteral("データベースまたはオブジェクトは読み取り専用なので、更新できません。(%1)").arg(msg));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return RuntimeError(jeterr::FileInUse, QStringLiteral("ファイルは既に使用されています。(%1)").arg(msg));
    case SQLITE_CANTOPEN:
        return RuntimeError(jeterr::FileNotFound, QStringLiteral("ファイルが見つかりません。(%1)").arg(msg));
    case SQLITE_FULL:
        return RuntimeError(jeterr::DiskFull, QStringLiteral("ディスクの空き領域が不足しています。(%1)").arg(msg));
    case SQLITE_IOERR:
        return RuntimeError(jeterr::DiskError, QStringLiteral("ディスクまたはネットワークのエラーです。(%1)").arg(msg));
    case SQLITE_CONSTRAINT:
        return RuntimeError(jeterr::DuplicateKey, QStringLiteral("制約に違反したため、テーブルを変更できませんでした。(%1)").arg(msg));
    default:
        break;
    }
    if (msg.startsWith(QLatin1String("no such table")))
        return RuntimeError(jeterr::NoSuchTable, QStringLiteral("テーブルまたはクエリ '%1' が見つかりません。").arg(msg.mid(15)));
    if (msg.startsWith(QLatin1String("no such column")))
        return RuntimeError(jeterr::TooFewParameters, QStringLiteral("パラメータが少なすぎます。不明な名前 '%1' があります。(%2)").arg(msg.mid(16), what));
    return RuntimeError(jeterr::SyntaxError, QStringLiteral("SQL ステートメントを実行できません: %1 (%2)").arg(msg, what));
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
