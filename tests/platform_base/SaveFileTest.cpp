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
    // The new file (under its work name, hidden beside the target), then the folder.
    ASSERT_EQ(log.paths.size(), 2);
    EXPECT_TRUE(log.paths[0].startsWith(folder + "/.TAVIK.INI.quarvel-work.")) << log.paths[0].toStdString();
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
    EXPECT_TRUE(log.paths[0].startsWith(drive.path("QTX/.B.mdb.quarvel-work."))) << log.paths[0].toStdString();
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

TEST(SaveFile, OnlyTheProgramsOwnWorkFilesOfEndedWritersAreSwept)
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
    enum Kind { File, Folder, Link };
    struct Case {
        QString name;
        bool removed;
        int daysOld = 0;
        Kind kind = File;
    };
    const Case cases[] = {
        // The program's own, of a process that is gone, of another program,
        // of this one (new, and untouched for two days).
        {".見積書一覧_20261212-141530.pdf.quarvel-work.999999999-0", true},
        {".TAVIK.INI.quarvel-work.999999999-99", true},
        {".x.pdf.quarvel-work." + otherPid + "-0", true},
        {".x.pdf.quarvel-work." + ownPid + "-0", false},
        {".y.pdf.quarvel-work." + ownPid + "-1", true, 2},
        {".z.pdf.quarvel-work.999999999-2", true, 2},
        // The user's: ending in ".new", looking like work names of old, or
        // carrying the mark elsewhere than a work file does.
        {"notes.2024-05.new", false},
        {"見積.2026-12.new", false, 2},
        {"x.pdf.999999999-0.new", false},
        {"TAVIK.INI.999999999-99.new", false},
        {"memo.new", false},
        {"見積書_00012_20261212-141530.pdf", false},
        {"x.pdf.quarvel-work.999999999-0", false},
        {".x.pdf.quarvel-work.999999999-0.txt", false},
        {".x.pdf.quarvel-work.999999999-100", false},
        {".x.pdf.quarvel-work.999999999", false},
        {".quarvel-work.999999999-0", false},
        {".x.pdf.other-work.999999999-0", false},
        {".Delbrane.mdb.quarvel-lock", false},
        // Folders and links of the program's names.
        {".f.pdf.quarvel-work.999999999-0", false, 0, Folder},
        {".l.pdf.quarvel-work.999999999-0", false, 0, Link},
    };
    for (const Case& c : cases) {
        const QString path = folder + "/" + c.name;
        if (c.kind == Folder) {
            drive.mkdir("QTX/PDF/" + c.name);
            continue;
        }
        if (c.kind == Link) {
            ASSERT_TRUE(QFile::link(folder + "/memo.new", path));
            continue;
        }
        drive.writeFile("QTX/PDF/" + c.name, "bytes");
        if (c.daysOld) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-c.daysOld), QFileDevice::FileModificationTime));
        }
    }

    EXPECT_EQ(fileops::RemoveLeftoverWork(folder), 5);
    for (const Case& c : cases) {
        const QFileInfo info(folder + "/" + c.name);
        EXPECT_EQ(info.exists() || info.isSymLink(), !c.removed) << c.name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder + "/.f.pdf.quarvel-work.999999999-0").isDir());
    EXPECT_EQ(drive.readFile("QTX/PDF/memo.new"), QByteArray("bytes"));
    // What the program writes itself carries the mark, and a writer that
    // ended leaves nothing the sweep does not take.
    {
        fileops::SaveFile left(folder + "/見積書_00013.pdf", fileops::Existing::Keep);
        ASSERT_TRUE(left.open());
        const QStringList work = QDir(folder).entryList({"*quarvel-work." + ownPid + "-*"}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(work.size(), 2);
        EXPECT_TRUE(work.contains(".見積書_00013.pdf.quarvel-work." + ownPid + "-0")) << work.join(' ').toStdString();
    }
    other.kill();
    other.waitForFinished();
}

TEST(SaveFile, AReplacedFileKeepsItsModeOwnerGroupAndLink)
{
    TempDrive drive;
    const QString shared = drive.mkdir("shared");
    const QString target = drive.writeFile("shared/Delbrane.mdb", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    // Another owner and group only the superuser can give: as another user
    // the group alone stays (one of the account's own).
    const bool root = ::geteuid() == 0;
    if (root)
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 12345, 12345), 0);
    const QString link = drive.path("QTX/QUARVEL/Delbrane.mdb");
    drive.mkdir("QTX/QUARVEL");
    ASSERT_TRUE(QFile::link("../../shared/Delbrane.mdb", link));
    const auto check = [&](const QByteArray& content) {
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(drive.readFile("QTX/QUARVEL/Delbrane.mdb"), content);
        EXPECT_EQ(drive.readFile("shared/Delbrane.mdb"), content);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        if (root) {
            EXPECT_EQ(st.st_uid, 12345u);
            EXPECT_EQ(st.st_gid, 12345u);
        }
        // Nothing is left in either folder.
        EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden), QStringList{"Delbrane.mdb"});
        EXPECT_EQ(QDir(drive.path("QTX/QUARVEL")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"Delbrane.mdb"});
    };
    // Written whole, copied, and a finished file put in place.
    FlushLog log;
    ASSERT_TRUE(fileops::WriteInPlace(link, "written"));
    check("written");
    // The new file was written in the target's folder.
    ASSERT_FALSE(log.paths.isEmpty());
    EXPECT_TRUE(log.paths[0].startsWith(shared + "/.Delbrane.mdb.quarvel-work.")) << log.paths[0].toStdString();
    const QString source = drive.writeFile("copied.mdb", "copied");
    ASSERT_TRUE(fileops::FileCopy(source, link));
    check("copied");
    const QString finished = drive.writeFile("shared/tmp.mdb", "finished");
    ASSERT_EQ(::chmod(QFile::encodeName(finished).constData(), 0644), 0);
    ASSERT_TRUE(fileops::PutInPlace(finished, link));
    check("finished");
}
