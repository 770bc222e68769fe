// Files put in place by rename: flushed before the rename, their folder after
// it, nothing left behind by a write that fails, and what a writer that
// ended in the middle left removed.
#include "platform/base/SaveFile.h"
#include "platform/base/Paths.h"
#include "tests/support/FlushLog.h"
#include "tests/support/TempDrive.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

TEST(SaveFile, WorkFilesOfEndedWritersAreRemovedAndNothingElse)
{
    TempDrive drive;
    const QString folder = drive.mkdir("QTX/PDF");
    // A writer that is running, but is another program (its process id
    // taken by something else since), and one of this very program.
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    const QString otherPid = QString::number(other.processId());
    const QString ownPid = QString::number(QCoreApplication::applicationPid());
    struct Case {
        QString name;
        bool removed;
        int daysOld = 0;
    };
    const Case cases[] = {
        {"見積書一覧_20261212-141530.pdf.999999999-0.new", true},   // a process that is gone
        {"TAVIK.INI.999999999-99.new", true},
        {"x.pdf." + otherPid + "-0.new", true},
        {"x.pdf." + ownPid + "-0.new", false},
        {"y.pdf." + ownPid + "-1.new", true, 2},   // untouched for two days
        {"見積書_00012_20261212-141530.pdf", false},
        {"memo.new", false},
        {"x.pdf.new", false},
        {"x.pdf.999999999.new", false},
        {"x.pdf.999999999-100.new", false},
        {"x.pdf.999999999-0.new.txt", false},
        {".999999999-0.new", false},
    };
    for (const Case& c : cases) {
        const QString path = drive.writeFile("QTX/PDF/" + c.name, "bytes");
        if (c.daysOld) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-c.daysOld), QFileDevice::FileModificationTime));
        }
    }
    // A folder of such a name is no work file.
    drive.mkdir("QTX/PDF/z.pdf.999999999-0.new");

    EXPECT_EQ(fileops::RemoveLeftoverWork(folder), 4);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(folder + "/" + c.name), !c.removed) << c.name.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/z.pdf.999999999-0.new").isDir());
    other.kill();
    other.waitForFinished();
}
