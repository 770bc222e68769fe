// Compacted copies of a database file, flushed to disk before anything renames them.
#include "platform/db/EngineInternal.h"

#include "platform/base/SaveFile.h"
#include "platform/db/JetSql.h"
#include "platform/db/MdbReader.h"
#include "platform/db/Storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace vb::dbcore {

// --- Compaction ----------------------------------------------------------------------

void FileConnection::vacuumInto(const QString& target)
{
    exec(QStringLiteral("VACUUM main INTO %1").arg(QuoteText(target)));
}

void FileConnection::vacuum()
{
    exec(QStringLiteral("PRAGMA main.synchronous = FULL"));
    exec(QStringLiteral("VACUUM main"));
}

void CompactFile(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        Fail(jeterr::FileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(source));
    if (QFileInfo::exists(target))
        Fail(jeterr::DatabaseExists, QStringLiteral("データベース '%1' は既に存在します。").arg(target));
    if (IsFileOpen(source))
        Fail(jeterr::FileInUse, QStringLiteral("ファイル '%1' は既に使用されています。").arg(source));
    // A Jet file (the Windows program's) compacts into a file of this
    // program: its tables, keys and rows are written anew.
    if (kindOf(source) == FileKind::Jet)
        return ConvertJetFile(source, target);
    auto c = OpenFile(source, true);
    try {
        // The copy is no more open to others than its source, from its first
        // byte on (the copy goes into the empty file).
        const int copy = fileops::CreateNewFile(target, O_WRONLY, source);
        if (copy < 0)
            Fail(jeterr::DiskError, QStringLiteral("データベース '%1' を作れません。").arg(target));
        ::close(copy);
        c->vacuumInto(target);
    } catch (...) {
        QFile::remove(target);
        throw;
    }
    // VACUUM INTO leaves the copy to the system's cache: a power cut after
    // the copy took the file's place could tear it.
    if (!fileops::FlushToDisk(target) || !fileops::FlushToDisk(fileops::FolderOf(target))) {
        QFile::remove(target);
        Fail(jeterr::DiskError, QStringLiteral("データベース '%1' をディスクに書き込めません。").arg(target));
    }
}

void CompactFileInPlace(const QString& path)
{
    if (!QFileInfo(path).isFile())
        Fail(jeterr::FileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(path));
    if (IsFileOpen(path))
        Fail(jeterr::FileInUse, QStringLiteral("ファイル '%1' は既に使用されています。").arg(path));
    if (kindOf(path) == FileKind::Jet)
        Fail(jeterr::UnrecognisedFormat, QStringLiteral("データベース形式 '%1' を認識できません。").arg(path));
    OpenFile(path, false)->vacuum();
}

} // namespace vb::dbcore
