// Every file the program makes is no more open to others than the working
// file: the settings files, the log, the templates, a printed PDF and a
// backup take its mode and its group, and a group the account cannot give
// gets no access at all.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ShellFixture.h"
#include "db/Backup.h"
#include "db/Schema.h"
#include "platform/base/Log.h"
#include "platform/ini/Settings.h"

using namespace vb;

namespace {

struct stat StatOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// Each kind of file the program makes, by the way it comes about.
struct MadeFile {
    const char* what;
    std::function<QString(const TempDrive&)> make; // makes it; its path
};

QString PrintedPdf(const TempDrive& drive)
{
    SetPrinter(Printers()(Printers().Count() - 1));
    EXPECT_TRUE(Printer().IsPdf());
    Printer().Print(QStringLiteral("御見積書"));
    Printer().EndDoc();
    const QStringList pdfs = QDir(drive.path("QTX/PDF")).entryList({"*.pdf"}, QDir::Files);
    EXPECT_EQ(pdfs.size(), 1) << pdfs.join(" ").toStdString();
    return pdfs.isEmpty() ? QString() : drive.path("QTX/PDF/") + pdfs.first();
}

const MadeFile MadeFiles[] = {
    // The start itself makes the era choice and the templates.
    {"era choice", [](const TempDrive& d) { return d.path("QTX/QUARVEL/REKI_KBN.ini"); }},
    {"template", [](const TempDrive& d) { return d.path("QTX/QUARVEL/DelbraneORG.mdb"); }},
    {"backup template", [](const TempDrive& d) { return d.path("QTX/QUARVEL/DelbraneORGB.mdb"); }},
    {"TAVIK.INI",
     [](const TempDrive& d) {
         WriteOwnCompany(QStringLiteral("会社名"), QStringLiteral("山田建設"));
         return d.path("QTX/DATA/TAVIK.INI");
     }},
    {"ZEIRITU.ini",
     [](const TempDrive& d) {
         WriteTaxRate(QStringLiteral("10.00"));
         return d.path("QTX/QUARVEL/ZEIRITU.ini");
     }},
    {"settings.ini",
     [](const TempDrive&) {
         SaveSetting(QStringLiteral("QUARVEL"), QStringLiteral("プリンタ"), QStringLiteral("印刷用ドライバ名"),
                     QStringLiteral("PDF"));
         return SettingsFile(QStringLiteral("QUARVEL"));
     }},
    {"QUARVEL.log",
     [](const TempDrive&) {
         LogFailure(QStringLiteral("エラー"), QStringLiteral("詳細"));
         return LogFilePath();
     }},
    {"PDF", PrintedPdf},
    {"backup",
     [](const TempDrive& d) {
         const QString backup = d.path("QTX/DATA/Delbrane20240506102030.mdb");
         QString failure;
         EXPECT_TRUE(MakeBackupFile(DbConnection, BackupTemplatePath(), AllKinds, 0, 0, backup, &failure))
             << failure.toStdString();
         return backup;
     }},
};

} // namespace

TEST_F(ShellTest, EveryFileTheProgramMakesTakesTheWorkingFilesModeAndGroup)
{
    UsedWorkingFile();
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    const QByteArray name = QFile::encodeName(working);
    const bool root = ::geteuid() == 0;
    // Removes every file of the kinds above but the working file.
    const auto removeMade = [&] {
        for (const char* file : {"QTX/QUARVEL/REKI_KBN.ini", "QTX/QUARVEL/DelbraneORG.mdb", "QTX/QUARVEL/DelbraneORGB.mdb",
                                 "QTX/DATA/TAVIK.INI", "QTX/QUARVEL/ZEIRITU.ini", "QTX/DATA/Delbrane20240506102030.mdb"})
            QFile::remove(drive->path(file));
        QFile::remove(SettingsFile(QStringLiteral("QUARVEL")));
        QFile::remove(LogFilePath());
        QDir(drive->path("QTX/PDF")).removeRecursively();
    };
    for (const mode_t mode : {0600u, 0640u, 0660u}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
        if (root)
            ASSERT_EQ(::chown(name.constData(), 0, 12345), 0);
        removeMade();
        const auto menu = Start();
        ASSERT_FALSE(menu->StartupFailed()) << script->prompts().join(" | ").toStdString();
        for (const MadeFile& made : MadeFiles) {
            SCOPED_TRACE(made.what);
            const struct stat st = StatOf(made.make(*drive));
            EXPECT_EQ(st.st_mode & 07777, mode);
            EXPECT_EQ(st.st_gid, StatOf(working).st_gid);
        }
        Press(*menu, Qt::Key_Escape);
        ResetRuntime();
        CloseHandles();
    }
}

// A start by an account outside the working file's group (640 of another
// group): the files it makes cannot take that group, so their group gets
// nothing; the working file keeps its group through the start.
TEST_F(ShellTest, FilesOfAnAccountOutsideTheWorkingFilesGroupAreOpenToNoGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second account";
    UsedWorkingFile();
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    const QByteArray name = QFile::encodeName(working);
    constexpr uid_t Account = 12345;
    constexpr gid_t OtherGroup = 4242;
    for (const char* file : {"QTX/QUARVEL/REKI_KBN.ini", "QTX/QUARVEL/DelbraneORG.mdb", "QTX/QUARVEL/DelbraneORGB.mdb",
                             "QTX/DATA/TAVIK.INI", "QTX/QUARVEL/ZEIRITU.ini"})
        QFile::remove(drive->path(file));
    QFile::remove(SettingsFile(QStringLiteral("QUARVEL")));
    QFile::remove(LogFilePath());
    // A shared drive: the account may write every folder.
    QDirIterator all(drive->folder(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    ::chmod(QFile::encodeName(drive->folder()).constData(), 0777);
    while (all.hasNext())
        ::chmod(QFile::encodeName(all.next()).constData(), 0777);
    ASSERT_EQ(::chown(name.constData(), Account, OtherGroup), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);

    // As the account, with its own group alone.
    gid_t groups[NGROUPS_MAX];
    const int count = ::getgroups(NGROUPS_MAX, groups);
    ASSERT_GE(count, 0);
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    ASSERT_TRUE(::setresgid(-1, Account, -1) == 0 && ::setresuid(-1, Account, -1) == 0);
    const auto menu = Start();
    const bool started = !menu->StartupFailed();
    QStringList made;
    for (const MadeFile& file : MadeFiles)
        made << (started ? file.make(*drive) : QString());
    Press(*menu, Qt::Key_Escape);
    ResetRuntime();
    CloseHandles();
    ASSERT_TRUE(::setresuid(-1, 0, -1) == 0 && ::setresgid(-1, 0, -1) == 0);
    ASSERT_EQ(::setgroups(size_t(count), groups), 0);

    ASSERT_TRUE(started) << script->prompts().join(" | ").toStdString();
    for (int i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(MadeFiles[i].what);
        const struct stat st = StatOf(made[i]);
        EXPECT_EQ(st.st_uid, Account);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    const struct stat kept = StatOf(working);
    EXPECT_EQ(kept.st_gid, OtherGroup);
    EXPECT_EQ(kept.st_mode & 07777, 0640u);
}
