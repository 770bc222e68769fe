// Transactions: one savepoint a level, shared by every handle on a file.
#include "platform/db/EngineInternal.h"

#include "platform/db/JetSql.h"
#include "platform/db/Storage.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace vb::dbcore {

long OwnLevels::begin(FileConnection& file)
{
    levels << file.begin();
    return levels.size();
}

void OwnLevels::commit(FileConnection& file)
{
    if (levels.isEmpty())
        Fail(jeterr::NoTransaction, QStringLiteral("トランザクションが開始されていません。"));
    // The level is this handle's until it has landed: a commit the disk
    // refuses leaves it for the caller's rollback.
    file.commit(levels.last());
    levels.removeLast();
}

void OwnLevels::rollback(FileConnection& file)
{
    if (levels.isEmpty())
        Fail(jeterr::NoTransaction, QStringLiteral("トランザクションが開始されていません。"));
    file.rollback(levels.takeLast());
}

void OwnLevels::rollbackAll(FileConnection* file) noexcept
{
    if (file && !levels.isEmpty()) {
        try {
            file->rollback(levels.first());
        } catch (const RuntimeError&) {
        }
    }
    levels.clear();
}

// --- Transactions -------------------------------------------------------------------

QString FileConnection::begin()
{
    transactionLost();
    const QString level = QStringLiteral("tx%1").arg(++savepointCount_);
    exec(QStringLiteral("SAVEPOINT ") + level);
    if (savepoints_.isEmpty())
        transaction_ = savepointCount_;
    savepoints_ << level;
    return level;
}

long long FileConnection::transactionNumber() const
{
    return savepoints_.isEmpty() || sqlite3_get_autocommit(db_) ? -1 : transaction_;
}

// SQLite ends a whole transaction by itself on some failures (a full disk,
// an I/O error). Its levels are then gone: none of their work landed.
bool FileConnection::transactionLost()
{
    if (savepoints_.isEmpty() || !sqlite3_get_autocommit(db_))
        return false;
    savepoints_.clear();
    schemaValid_ = false;
    ++rollbacks_;
    return true;
}

long long FileConnection::dataVersion() const { return sqlite3_total_changes64(db_) + rollbacks_; }

void FileConnection::commit(const QString& level)
{
    const int i = static_cast<int>(savepoints_.indexOf(level));
    if (i < 0)
        return;
    if (transactionLost())
        Fail(jeterr::NoTransaction,
             QStringLiteral("トランザクションはデータベースエンジンによって取り消されました。変更は保存されていません。"));
    try {
        exec(QStringLiteral("RELEASE ") + level);
    } catch (const RuntimeError&) {
        // A commit that fails may have ended the transaction (SQLite rolls
        // back by itself after some failures); otherwise its levels stay
        // open for the rollback.
        transactionLost();
        throw;
    }
    savepoints_.resize(i);
}

void FileConnection::rollback(const QString& level)
{
    const int i = static_cast<int>(savepoints_.indexOf(level));
    if (i < 0 || transactionLost())
        return;
    // The outermost level ends the transaction with a true rollback, which
    // leaves the file exactly as it was, its change counter included.
    exec(i == 0 ? QStringLiteral("ROLLBACK") : QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(level));
    savepoints_.resize(i);
    schemaValid_ = false;
    ++rollbacks_;
}

} // namespace vb::dbcore

namespace vb {

QString FileInTransaction() { return dbcore::FileInTransaction(); }

} // namespace vb
