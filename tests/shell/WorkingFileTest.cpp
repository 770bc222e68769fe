// The working file stays the office's own: one copy of the program works on
// it at a time, its mode, owner, group and link survive the start's
// compaction and a restore, and a disk that fills while a damaged file is
// kept aside is told with where the damaged file lies.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include "ShellFixture.h"
#include "db/Backup.h"
#include "db/Schema.h"
#include "platform/base/FileLock.h"
#include "tests/support/KillHarness.h"

using namespace vb;

namespace {

// Every entry under `folder`: its path, kind, size, inode and times, so that
// two looks are equal only when nothing was made, removed or written.
QStringList Look(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        entries << QStringLiteral("%1 %2 %3 %4 %5.%6")
                       .arg(path)
                       .arg(st.st_mode)
                       .arg(st.st_size)
                       .arg(st.st_ino)
                       .arg(st.st_mtim.tv_sec)
                       .arg(st.st_mtim.tv_nsec);
    }
    entries.sort();
    return entries;
}

struct stat StatOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// Ends a first copy outright.
void StopFirstCopy(pid_t first)
{
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
}

// Starts this test program again as the first copy of the program, running
// the test `test` as a child on the drive `folder`: its process once it
// says it has started, else -1.
pid_t StartFirstCopy(const char* test, const QString& folder)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t first = killharness::StartTestChild(test, folder, killharness::ReadyVariable, ready[1]);
    ::close(ready[1]);
    pollfd waiting{ready[0], POLLIN, 0};
    char byte = 0;
    const bool started = ::poll(&waiting, 1, 120000) == 1 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (started)
        return first;
    StopFirstCopy(first);
    return -1;
}

} // namespace

TEST_F(ShellTest, ASecondCopyOnTheSameWorkingFileEndsAndChangesNothing)
{
    if (killharness::IsChild()) {
        // The first copy: started, it works on.
        Start();
        killharness::SayReady();
        for (;;)
            ::pause();
    }
    // The office reaches its file from a second drive folder too, through a
    // hard link made before the first copy starts.
    UsedWorkingFile();
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    const QString linked = drive->path("linked");
    QDir().mkpath(linked + "/QTX/QUARVEL");
    ASSERT_EQ(::link(QFile::encodeName(working).constData(),
                     QFile::encodeName(linked + "/QTX/QUARVEL/Delbrane.mdb").constData()),
              0);
    const ino_t file = StatOf(working).st_ino;
    const pid_t first = StartFirstCopy("ShellTest.ASecondCopyOnTheSameWorkingFileEndsAndChangesNothing", drive->folder());
    ASSERT_GT(first, 0) << "the first copy did not start";
    const auto stop = [first] { StopFirstCopy(first); };
    // Its start (the compaction) kept the file and both its names.
    EXPECT_EQ(StatOf(working).st_ino, file);
    EXPECT_EQ(StatOf(working).st_nlink, 2u);

    // A second start on the same drive, on another drive whose working file
    // is a symbolic link to the same file, and on the hard-linked one.
    const QString other = drive->path("other");
    QDir().mkpath(other + "/QTX/QUARVEL");
    ASSERT_TRUE(QFile::link(working, other + "/QTX/QUARVEL/Delbrane.mdb"));
    const QByteArray ownDrive = qgetenv("QUARVEL_DRIVE");
    for (const QString& root : {drive->root(), other, linked}) {
        SCOPED_TRACE(root.toStdString());
        qputenv("QUARVEL_DRIVE", QFile::encodeName(root));
        const QStringList before = Look(drive->folder());
        MsgBoxScript boxes;
        const auto menu = Start();
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.prompts().join(" | ").toStdString();
        const MsgBoxScript::Box& box = boxes.boxes().first();
        EXPECT_EQ(box.prompt, QStringLiteral("このデータベースを使うプログラムが既に起動しています。\r\n\r\n(")
                                  + root + QStringLiteral("/QTX/QUARVEL/Delbrane.mdb)\r\n\r\n")
                                  + QStringLiteral("起動しているプログラムをお使い下さい。こちらは終了します。"));
        EXPECT_EQ(box.icon(), vbExclamation);
        EXPECT_TRUE(menu->StartupFailed());
        EXPECT_TRUE(Ended());
        EXPECT_TRUE(DbConnection.isNothing() || DbConnection.State() == ADODB::adStateClosed);
        EXPECT_EQ(Look(drive->folder()), before);
        ResetRuntime();
        CloseHandles();
    }
    qputenv("QUARVEL_DRIVE", ownDrive);
    // The first copy still has its file, under both names.
    EXPECT_EQ(::kill(first, 0), 0);
    EXPECT_EQ(StatOf(working).st_ino, file);
    EXPECT_EQ(StatOf(working).st_nlink, 2u);

    // Killed outright, it blocks no later start.
    stop();
    MsgBoxScript boxes;
    const auto menu = Start();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.prompts().join(" | ").toStdString();
    EXPECT_FALSE(menu->StartupFailed());
    EXPECT_TRUE(DaoDb.isOpen());
}

// Whatever became of the lock file while a first copy runs (a tidy-up
// removed it, a folder took its name, the first copy made it under a umask
// that shuts other accounts out), a second start ends and replaces nothing
// the first copy has open.
TEST_F(ShellTest, NoTidyUpUmaskOrAccountLetsASecondStartReplaceTheFirstCopysFile)
{
    const QByteArray setUp = qgetenv("QUARVEL_LOCK_SETUP");
    if (killharness::IsChild()) {
        if (setUp == "umask")
            ::umask(077);
        Start();
        killharness::SayReady();
        for (;;)
            ::pause();
    }
    RegisterCompany();
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    const QString lock = fileops::LockFileOf(working);
    struct Case {
        const char* setUp;
        uid_t second; // the account of the second start, when it is another
    };
    for (const Case& c : {Case{"removed", 0}, Case{"folder", 0}, Case{"umask", 12345}}) {
        SCOPED_TRACE(c.setUp);
        if (c.second != 0 && ::geteuid() != 0)
            continue;
        if (c.second != 0) {
            // A shared drive: the other account may write the folders and the file.
            for (const QString& open : {drive->folder(), drive->root(), drive->path("QTX"), drive->path("QTX/QUARVEL")})
                ::chmod(QFile::encodeName(open).constData(), 0777);
            QDirIterator all(drive->folder(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
            while (all.hasNext()) {
                const QString entry = all.next();
                ::chmod(QFile::encodeName(entry).constData(), all.fileInfo().isDir() ? 0777 : 0666);
            }
        }
        qputenv("QUARVEL_LOCK_SETUP", c.setUp);
        const pid_t first = StartFirstCopy(
            "ShellTest.NoTidyUpUmaskOrAccountLetsASecondStartReplaceTheFirstCopysFile", drive->folder());
        qunsetenv("QUARVEL_LOCK_SETUP");
        ASSERT_GT(first, 0) << "the first copy did not start";
        if (QByteArray(c.setUp) != "umask")
            QFile::remove(lock);
        if (QByteArray(c.setUp) == "folder")
            QDir().mkdir(lock);
        const struct stat before = StatOf(working);

        MsgBoxScript boxes;
        if (c.second != 0)
            ASSERT_TRUE(::setresgid(-1, c.second, -1) == 0 && ::setresuid(-1, c.second, -1) == 0);
        const auto menu = Start();
        if (c.second != 0)
            ASSERT_TRUE(::setresuid(-1, 0, -1) == 0 && ::setresgid(-1, 0, -1) == 0);
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.prompts().join(" | ").toStdString();
        EXPECT_TRUE(boxes.boxes().first().prompt.startsWith(
            QStringLiteral("このデータベースを使うプログラムが既に起動しています。")))
            << boxes.prompts().join(" | ").toStdString();
        EXPECT_TRUE(menu->StartupFailed());
        const struct stat after = StatOf(working);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(::kill(first, 0), 0);
        StopFirstCopy(first);
        ResetRuntime();
        CloseHandles();
        QDir().rmdir(lock);
    }
}

// Whether another copy works on the file cannot be told (there is none
// yet, and a folder took its lock file's name): the start says why and
// where, and touches nothing.
TEST_F(ShellTest, AStartThatCannotTellWhetherAnotherCopyRunsEndsSayingWhy)
{
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    drive->mkdir("QTX/QUARVEL");
    QFile::remove(working);
    const QString lock = fileops::LockFileOf(working);
    ASSERT_TRUE(QDir().mkdir(lock));
    const QStringList before = Look(drive->folder());
    MsgBoxScript boxes;
    const auto menu = Start();
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.prompts().join(" | ").toStdString();
    EXPECT_EQ(boxes.boxes().first().prompt,
              QStringLiteral("このデータベースを使うプログラムが他に起動していないか確かめられません：ロック用のファイル ")
                  + lock + QStringLiteral(" の名前が、ファイルでないもの（フォルダかリンク）に使われています。\r\n\r\n(")
                  + working + QStringLiteral(")\r\n\r\nプログラムを終了します。"));
    EXPECT_EQ(boxes.boxes().first().icon(), vbExclamation);
    EXPECT_TRUE(menu->StartupFailed());
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(QFileInfo::exists(working));
    EXPECT_EQ(Look(drive->folder()), before);
}

// A start by an account that may not open the working file says so, naming
// that file, and touches nothing.
TEST_F(ShellTest, AStartByAnAccountThatMayNotOpenTheWorkingFileNamesIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second account";
    UsedWorkingFile();
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    ASSERT_EQ(::chmod(QFile::encodeName(working).constData(), 0600), 0);
    // The account may make files in every folder, its lock file among them.
    QDirIterator all(drive->folder(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    ::chmod(QFile::encodeName(drive->folder()).constData(), 0777);
    while (all.hasNext())
        ::chmod(QFile::encodeName(all.next()).constData(), 0777);
    const QStringList before = Look(drive->path("QTX"));
    // The start before was this process's own.
    fileops::UnlockFile(working);
    MsgBoxScript boxes;
    ASSERT_TRUE(::setresgid(-1, 12345, -1) == 0 && ::setresuid(-1, 12345, -1) == 0);
    const auto menu = Start();
    ASSERT_TRUE(::setresuid(-1, 0, -1) == 0 && ::setresgid(-1, 0, -1) == 0);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.prompts().join(" | ").toStdString();
    EXPECT_EQ(boxes.boxes().first().prompt,
              QStringLiteral("このデータベースを使うプログラムが他に起動していないか確かめられません：データベースのファイル ")
                  + working + QStringLiteral(" を開くことが、このアカウントには許されていません。\r\n\r\n(") + working
                  + QStringLiteral(")\r\n\r\nプログラムを終了します。"));
    EXPECT_TRUE(menu->StartupFailed());
    EXPECT_EQ(Look(drive->path("QTX")), before);
}

TEST_F(ShellTest, TheWorkingFileKeepsItsModeOwnerGroupAndLinkThroughCompactionAndRestore)
{
    UsedWorkingFile();
    // The office keeps its file in a shared folder, readable by its account
    // alone, of another group (and, where the test may give it, another owner).
    const bool root = ::geteuid() == 0;
    const QString shared = drive->mkdir("shared");
    const QString target = shared + "/Delbrane.mdb";
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    ASSERT_TRUE(QFile::rename(working, target));
    ASSERT_TRUE(QFile::link("../../shared/Delbrane.mdb", working));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    if (root)
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 12345, 12345), 0);
    const ino_t first = StatOf(target).st_ino;
    const auto kept = [&] {
        EXPECT_TRUE(QFileInfo(working).isSymLink());
        EXPECT_EQ(QFileInfo(working).symLinkTarget(), target);
        const struct stat st = StatOf(target);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        if (root) {
            EXPECT_EQ(st.st_uid, 12345u);
            EXPECT_EQ(st.st_gid, 12345u);
        }
        return st.st_ino;
    };

    const auto menu = Start();
    EXPECT_EQ(script->boxes().size(), 0) << script->prompts().join(" | ").toStdString();
    // Compacted where it lies: the same file, in its folder.
    EXPECT_EQ(kept(), first);
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 30);
    EXPECT_FALSE(QFileInfo::exists(shared + "/tmpKESTRUNEL.MDB"));
    EXPECT_FALSE(QFileInfo::exists(drive->path("QTX/QUARVEL/tmpKESTRUNEL.MDB")));

    // A backup brought back changes neither.
    const QString backup = drive->path("Delbrane20240506102030.mdb");
    QString failure;
    ASSERT_TRUE(MakeBackupFile(DbConnection, BackupTemplatePath(), AllKinds, 0, 0, backup, &failure))
        << failure.toStdString();
    DbConnection.Execute(QStringLiteral("DELETE FROM 見積書テーブル"));
    ASSERT_TRUE(RestoreBackupFile(DbConnection, backup, AllKinds, 0, 0, RestoreReplaceAll, &failure))
        << failure.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 30);
    kept();
    // A save lands in the shared file.
    DbConnection.Execute(QStringLiteral("INSERT INTO 見積書テーブル (見積書Ｎｏ, 得意先名) VALUES (31, '共有')"));
    Press(*menu, Qt::Key_Escape);
    ResetRuntime();
    CloseHandles();
    EXPECT_EQ(killharness::TableRows(target, QStringLiteral("見積書テーブル")).size(), 31);
}

TEST_F(ShellTest, ADamagedFileBehindALinkIsKeptAsideInItsFolderAndItsSuccessorIsAsClosed)
{
    QByteArray damaged = UsedWorkingFile();
    damaged.truncate(damaged.size() / 2);
    const bool root = ::geteuid() == 0;
    const QString target = drive->writeFile("shared/Delbrane.mdb", damaged);
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    ASSERT_TRUE(QFile::remove(working));
    ASSERT_TRUE(QFile::link(target, working));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    if (root)
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 12345, 12345), 0);
    MsgBoxScript boxes;
    boxes.answer(vbYes);
    const auto menu = Start();

    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.prompts().join(" | ").toStdString();
    const QString kept = drive->path("shared/Delbrane_damaged_20240506-102030.mdb");
    EXPECT_TRUE(boxes.boxes()[1].prompt.contains(kept)) << boxes.prompts().join(" | ").toStdString();
    EXPECT_EQ(drive->readFile("shared/Delbrane_damaged_20240506-102030.mdb"), damaged);
    // The link stays, and the new working file behind it is as closed to
    // others as the damaged one was.
    EXPECT_FALSE(menu->StartupFailed());
    EXPECT_TRUE(QFileInfo(working).isSymLink());
    const struct stat st = StatOf(target);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 12345u);
        EXPECT_EQ(st.st_gid, 12345u);
    }
    EXPECT_EQ(Rows(QStringLiteral("取引先テーブル")), 400);
    EXPECT_EQ(QDir(drive->path("QTX/QUARVEL")).entryList({"Delbrane*"}, QDir::Files | QDir::System),
              (QStringList{"Delbrane.mdb", "DelbraneORG.mdb", "DelbraneORGB.mdb"}));
}

TEST_F(ShellTest, AFullDiskWhileADamagedFileIsKeptAsideIsToldWithWhereTheFileLies)
{
    QByteArray damaged = UsedWorkingFile();
    damaged.truncate(damaged.size() / 2);
    drive->writeFile("QTX/QUARVEL/Delbrane.mdb", damaged);
    // The drive's folder on a small disk of its own, all its files put back.
    const QString qtx = drive->path("QTX");
    std::vector<std::pair<QString, QByteArray>> files;
    QDirIterator it(qtx, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.emplace_back(path, f.readAll());
    }
    QDir(qtx).removeRecursively();
    QDir().mkpath(qtx);
    if (::mount("tmpfs", QFile::encodeName(qtx).constData(), "tmpfs", 0, "size=8m") != 0)
        GTEST_SKIP() << "no small disk can be mounted here: " << std::strerror(errno);
    struct Unmount {
        QString folder;
        ~Unmount() { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }
    } unmount{qtx};
    for (const auto& [path, bytes] : files) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) << path.toStdString();
    }
    const QString templ = drive->path("QTX/QUARVEL/DelbraneORG.mdb");
    const qint64 templateSize = QFileInfo(templ).size();
    const QString filler = drive->path("QTX/filler");

    // No room at all; room for the new file alone; room enough.
    for (const qint64 room : {0LL, templateSize + 16384, 4 * templateSize}) {
        SCOPED_TRACE(room);
        ResetRuntime();
        CloseHandles();
        QFile::remove(filler);
        for (const QString& name : QDir(drive->path("QTX/QUARVEL")).entryList({"Delbrane_damaged_*"}))
            QFile::remove(drive->path("QTX/QUARVEL/" + name));
        drive->writeFile("QTX/QUARVEL/Delbrane.mdb", damaged);
        // The disk filled up to the room left.
        {
            QFile fill(filler);
            ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (fill.write(block) == block.size() && fill.flush()) {
            }
        }
        if (room > 0)
            ASSERT_TRUE(QFile::resize(filler, std::max<qint64>(0, QFileInfo(filler).size() - room)));

        MsgBoxScript boxes;
        boxes.answer(vbYes);
        const auto menu = Start();
        const QStringList kept = QDir(drive->path("QTX/QUARVEL")).entryList({"Delbrane_damaged_*"});
        ASSERT_EQ(kept.size(), 1) << boxes.prompts().join(" | ").toStdString();
        const QString keptPath = drive->path("QTX/QUARVEL/" + kept.first());
        EXPECT_EQ(drive->readFile("QTX/QUARVEL/" + kept.first()), damaged);
        ASSERT_GE(boxes.boxes().size(), 2) << boxes.prompts().join(" | ").toStdString();
        const MsgBoxScript::Box& next = boxes.boxes()[1];
        // Every message after the question names the kept file; one that
        // ends the start names the full disk as well.
        EXPECT_TRUE(next.prompt.contains(keptPath)) << next.prompt.toStdString();
        if (menu->StartupFailed()) {
            EXPECT_EQ(next.icon(), vbCritical);
            EXPECT_TRUE(next.prompt.contains(QStringLiteral("ディスクの空き容量が足りません。"))) << next.prompt.toStdString();
        } else {
            EXPECT_EQ(next.icon(), vbInformation);
            EXPECT_NE(room, 0);
        }
        if (room == 0)
            EXPECT_TRUE(menu->StartupFailed());
        if (!menu->StartupFailed())
            Press(*menu, Qt::Key_Escape);
    }
    ResetRuntime();
    CloseHandles();
}
