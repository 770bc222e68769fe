#include "db/FailureCause.h"

#include <cerrno>

#include "platform/base/Log.h"
#include "platform/db/DbTypes.h"
#include "platform/db/Engine.h"

using namespace vb;

namespace {

// The cause of a refusal of the database, by its error number; "" when the
// number has none of its own.
QString CauseOfNumber(int number)
{
    switch (number) {
    case jeterr::DiskFull:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case jeterr::DamagedFile:
        return QStringLiteral("ファイルが壊れています。");
    case jeterr::UnrecognisedFormat:
        return QStringLiteral("データベースのファイルではないか、ファイルが壊れています。");
    case jeterr::NotUpdatable:
        return QStringLiteral("ファイルに書き込めません（読み取り専用です）。");
    case jeterr::FileReplaced:
        return QStringLiteral("プログラムを起動した後で、データベースのファイルが別のファイルに置き換えられました。このままでは保存できません。プログラムを終了して、起動し直して下さい。");
    case jeterr::FileInUse:
        return QStringLiteral("ファイルは他のプログラムが使用中です。");
    case jeterr::FileNotFound:
        return QStringLiteral("ファイルが見つかりません。");
    case jeterr::DiskError:
        return QStringLiteral("ディスクの読み書きに失敗しました。");
    default:
        return QString();
    }
}

} // namespace

QString FailureCause(const RuntimeError& error)
{
    LogFailure(QStringLiteral("エラー %1: %2").arg(error.number()).arg(error.text()), error.details());
    // Else the layer's own words: the database's beneath are in the details.
    const QString cause = CauseOfNumber(error.number());
    return cause.isEmpty() ? error.text() : cause;
}

QString ReadOnlyFileCause()
{
    return CauseOfNumber(jeterr::NotUpdatable);
}

QString ReadOnlyFolderCause(const QString& folder)
{
    return dbcore::ReadOnlyFolderText(folder);
}

QString FileErrorCause(int error)
{
    return error == ENOSPC || error == EDQUOT ? CauseOfNumber(jeterr::DiskFull) : QString();
}

QString UnexpectedFailureCause(const QString& what)
{
    LogFailure(QStringLiteral("予期しないエラー"), what);
    return QStringLiteral("予期しないエラーが起きました。");
}

QString FailureMessage(const QString& message, const RuntimeError& error)
{
    return FailureMessage(message, FailureCause(error));
}

QString FailureMessage(const QString& message, const QString& cause)
{
    return cause.isEmpty() ? message : message + QStringLiteral("\r\n\r\n") + cause;
}
