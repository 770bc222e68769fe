// Files put in place by rename: flushed before the rename, their folder after
// it, and nothing left behind by a write that fails.
#include "platform/base/SaveFile.h"
#include "platform/base/Paths.h"
#include "tests/support/FlushLog.h"
#include "tests/support/TempDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QStringList Entries(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

} // namespace

TEST(SaveFile, ANewContentIsFlushedThenRenamedThenItsFolderFlushed)
{
    TempDrive drive;
    const QString ini = drive.writeFile("QTX/DATA/TAVIK.INI", "old");
    const QString folder = drive.path("QTX/DATA");
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    FlushLog log;
    ASSERT_TRUE(fileops::WriteInPlace(ini, "new content"));
    EXPECT_EQ(drive.readFile("QTX/DATA/TAVIK.INI"), QByteArray("new content"));
    // The new file (under its working name beside the target), then the folder.
    ASSERT_EQ(log.paths.size(), 2);
    EXPECT_TRUE(log.paths[0].startsWith(ini + ".")) << log.paths[0].toStdString();
    EXPECT_EQ(log.paths[1], folder);
    EXPECT_EQ(Entries(folder), QStringList{"TAVIK.INI"});
    // The file keeps who may read it.
    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    EXPECT_EQ(QFile::permissions(ini) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                         | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              kept);
}

TEST(SaveFile, AFailedOrGivenUpWriteLeavesTheTargetAndNothingElse)
{
    TempDrive drive;
    const QString ini = drive.writeFile("QTX/DATA/TAVIK.INI", "old");
    {
        fileops::SaveFile file(ini);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half"));
    }  // never committed
    {
        fileops::SaveFile file(ini);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half"));
        file.cancel();
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(drive.readFile("QTX/DATA/TAVIK.INI"), QByteArray("old"));
    EXPECT_EQ(Entries(drive.path("QTX/DATA")), QStringList{"TAVIK.INI"});
    // A folder that does not exist takes no file.
    EXPECT_FALSE(fileops::WriteInPlace(drive.path("QTX/NONE/TAVIK.INI"), "x"));
    EXPECT_FALSE(QFile::exists(drive.path("QTX/NONE")));
}

TEST(SaveFile, RenamesOfTheFileStatementsAreFlushedAndNeverReplaceAFile)
{
    TempDrive drive;
    drive.writeFile("QTX/A.mdb", "a");
    drive.writeFile("QTX/B.mdb", "b");
    FlushLog log;
    // Name refuses an existing target; the put in place keeps it as well.
    EXPECT_FALSE(fileops::Name("\\QTX\\A.mdb", "\\QTX\\B.mdb"));
    EXPECT_FALSE(fileops::PutInPlace(drive.path("QTX/A.mdb"), drive.path("QTX/B.mdb"), fileops::Existing::Keep));
    EXPECT_EQ(drive.readFile("QTX/B.mdb"), QByteArray("b"));
    log.paths.clear();
    EXPECT_TRUE(fileops::Name("\\QTX\\A.mdb", "\\QTX\\C.mdb"));
    EXPECT_EQ(log.paths, (QStringList{drive.path("QTX/A.mdb"), drive.path("QTX")}));
    // A copy is flushed before it takes its place.
    log.paths.clear();
    EXPECT_TRUE(fileops::FileCopy("\\QTX\\C.mdb", "\\QTX\\B.mdb"));
    EXPECT_EQ(drive.readFile("QTX/B.mdb"), QByteArray("a"));
    ASSERT_EQ(log.paths.size(), 2);
    EXPECT_TRUE(log.paths[0].startsWith(drive.path("QTX/B.mdb."))) << log.paths[0].toStdString();
    EXPECT_EQ(log.paths[1], drive.path("QTX"));
    EXPECT_EQ(Entries(drive.path("QTX")), (QStringList{"B.mdb", "C.mdb"}));
}

TEST(SaveFile, AFolderNamedLikeAPlaceholderTakesItsFile)
{
    TempDrive drive;
    for (const char* name : {"QTX/50%2/TAVIK.INI", "QTX/%1/TAVIK.INI", "QTX/%3%2/TAVIK.INI"}) {
        SCOPED_TRACE(name);
        const QString ini = drive.writeFile(name, "old");
        ASSERT_TRUE(fileops::WriteInPlace(ini, "new"));
        EXPECT_EQ(drive.readFile(name), QByteArray("new"));
        EXPECT_EQ(Entries(QFileInfo(ini).path()), QStringList{"TAVIK.INI"});
    }
}
