// Backup and restore on a disk that fills, a restore's source only read, and
// what unfinished backups leave behind, driven on the two screens.
#include "backup/FrmBackUp.h"
#include "backup/FrmRestore.h"
#include "tests/backup/BackupScreenFixture.h"
#include "tests/support/FullDisk.h"

#include <QPushButton>

#include <functional>
#include <optional>

#include "platform/base/Log.h"
#include "platform/db/Transaction.h"
#include "platform/forms/FileLists.h"

using namespace vb;

namespace {

class BackupFullDiskTest : public BackupScreenTest {
protected:
    static void ClickFile(const Form& form, const QString& name)
    {
        BackupScreenTest::ClickFile(Control<FileListBox>(form, "File1"), name);
    }
    static QString Log()
    {
        QFile file(LogFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Documents of every kind, enough that their rows take many pages.
    void StoreMany(const QString& mark)
    {
        for (const QString& kind : schema::DocumentKinds())
            for (long n = 1; n <= 12; ++n)
                Store(working(), kind, n, 20, mark);
    }
    // The failure box is the last one: the command's message, a blank line
    // and the cause; SQLite's words and the statement only in the log; the
    // program goes on with no transaction open.
    void ExpectFullDiskBox(const QString& message, const QString& title)
    {
        ASSERT_FALSE(script->boxes().isEmpty());
        const auto& box = script->boxes().last();
        EXPECT_EQ(box.prompt, message + "\r\n\r\nディスクの空き容量が足りません。");
        EXPECT_EQ(box.title, title);
        EXPECT_EQ(box.buttons, vbOKOnly | vbCritical);
        EXPECT_FALSE(Ended());
        EXPECT_EQ(FileInTransaction(), QString());
        EXPECT_TRUE(Log().contains("disk is full")) << Log().toStdString();
    }
};

// The three ways a disk may be full: nothing of the file lands at its
// commit; no room at all; room for the journal but not for the rows.
const std::vector<std::pair<const char*, std::function<std::optional<FullDisk>(const QString&)>>>& FullDisks()
{
    static const std::vector<std::pair<const char*, std::function<std::optional<FullDisk>(const QString&)>>> disks = {
        {"at the commit", [](const QString& f) { return std::optional<FullDisk>(std::in_place, f); }},
        {"no byte free", [](const QString& f) { return std::optional<FullDisk>(std::in_place, f, 0); }},
        {"64 kB free", [](const QString& f) { return std::optional<FullDisk>(std::in_place, f, 64 * 1024); }},
    };
    return disks;
}

} // namespace

TEST_F(BackupFullDiskTest, ABackupOntoAFullDiskSaysSoLeavesNothingAndTheProgramGoesOn)
{
    StoreMany("元");
    const QByteArray workingBytes = Bytes(working());
    DocKind = AllKinds;
    auto form = Forms::Get<FrmBackUp>();
    form->Show();
    ProcessPending();
    OpenFolder(*form, folder);
    // None of these disks has room for the copy of the backup template, the
    // backup's first write: the file is named with the cause. With room for
    // the copy alone, the rows' writes fail.
    const QString file = folder + "/Delbrane20340601141530.mdb";
    auto disks = FullDisks();
    const long long templateSize = QFileInfo(BackupTemplatePath()).size();
    disks.emplace_back("room for the template's copy only", [templateSize](const QString& f) {
        return std::optional<FullDisk>(std::in_place, f, templateSize + 16 * 1024);
    });
    for (const auto& [name, fill] : disks) {
        SCOPED_TRACE(name);
        {
            const std::optional<FullDisk> full = fill(folder);
            script->answer(vbOK);
            Click(Control<QPushButton>(*form, "btnSet"));
            EXPECT_GT(full->refused(), 0);
        }
        const bool copied = std::string(name) == "room for the template's copy only";
        ExpectFullDiskBox(copied ? QStringLiteral("バック・アップできませんでした。")
                                 : QStringLiteral("バック・アップできませんでした。\r\n\r\nファイルを作れません：") + file,
                          QStringLiteral("バック・アップ・エラー"));
        EXPECT_EQ(FolderFiles(), QStringList());
        EXPECT_EQ(Bytes(working()), workingBytes);
        EXPECT_TRUE(form->Visible());
        EXPECT_TRUE(Control<QPushButton>(*form, "btnSet")->isEnabled());
    }
    // With room again the same backup is made.
    script->answer(vbOK);
    Click(Control<QPushButton>(*form, "btnSet"));
    EXPECT_EQ(script->boxes().last().prompt, QStringLiteral("バック・アップが終了しました"));
    EXPECT_EQ(One(folder + "/Delbrane20340601141530.mdb", "SELECT count(*) FROM 納品明細"), "240");
}

TEST_F(BackupFullDiskTest, ARestoreOntoAFullDiskSaysSoLeavesTheDataAndTheProgramGoesOn)
{
    StoreMany("控え");
    Backup(AllKinds, 0, 0);
    Raw(working(), "DELETE FROM 見積明細; UPDATE 請求書テーブル SET 得意先名 = '今';");
    const QStringList documents = Documents(working());
    const QStringList masters = Masters(working());
    DocKind = AllKinds;
    auto form = Forms::Get<FrmRestore>();
    form->Show();
    ProcessPending();
    OpenFolder(*form, folder);
    ClickFile(*form, "Delbrane20340601141530.mdb");
    for (const char* button : {"btnAllBack", "btnPartBack"}) {
        for (const auto& [name, fill] : FullDisks()) {
            SCOPED_TRACE(std::string(button) + " " + name);
            {
                const std::optional<FullDisk> full = fill(drive.path("QTX/QUARVEL"));
                script->answer(vbOK);
                Click(Control<QPushButton>(*form, button));
                EXPECT_GT(full->refused(), 0);
            }
            ExpectFullDiskBox(QStringLiteral("リストアできませんでした。データは元のままです。"),
                              QStringLiteral("リストア・エラー"));
            EXPECT_EQ(Documents(working()), documents);
            EXPECT_EQ(Masters(working()), masters);
            EXPECT_TRUE(form->Visible());
            EXPECT_TRUE(Control<QPushButton>(*form, button)->isEnabled());
            DocKind = AllKinds;
        }
    }
    script->answer(vbOK);
    Click(Control<QPushButton>(*form, "btnAllBack"));
    EXPECT_EQ(script->boxes().last().prompt, QStringLiteral("リストアが終了しました"));
    EXPECT_EQ(One(working(), "SELECT count(*) FROM 見積明細"), "240");
}

// A file of another program listed under a backup's name, and a backup of an
// earlier release (no application id of this program), are read and never
// written: not on the click, not by a restore.
TEST_F(BackupFullDiskTest, ARestoreSourceIsOnlyRead)
{
    Store(working(), QStringLiteral("見積書"), 5, 2, "控え");
    const QString backup = Backup(QStringLiteral("見積書"), 999, 999);
    Raw(backup, "PRAGMA application_id = 0; INSERT INTO 単位テーブル(Ｎｏ, 単位) VALUES (401, 'ｍ');");
    const QString foreign = folder + "/Delbrane20300101000000.mdb";
    Raw(foreign, "CREATE TABLE 見積書テーブル (見積書Ｎｏ INTEGER, 日付 TEXT COLLATE NOCASE); "
                 "CREATE INDEX 日付順 ON 見積書テーブル (日付); INSERT INTO 見積書テーブル VALUES (7, '2030/01/01');");
    const QByteArray backupBytes = Bytes(backup);
    const QByteArray foreignBytes = Bytes(foreign);
    Raw(working(), "DELETE FROM 見積書テーブル; DELETE FROM 見積明細;");

    DocKind = QStringLiteral("見積書");
    auto form = Forms::Get<FrmRestore>();
    form->Show();
    ProcessPending();
    OpenFolder(*form, folder);
    ClickFile(*form, "Delbrane20300101000000.mdb");
    EXPECT_EQ(Control<QComboBox>(*form, "cmbQvarl_0")->count(), 1);
    EXPECT_EQ(Bytes(foreign), foreignBytes);
    EXPECT_FALSE(QFileInfo::exists(foreign + "-journal"));

    ClickFile(*form, QFileInfo(backup).fileName());
    EXPECT_EQ(Bytes(backup), backupBytes);
    script->answer(vbOK);
    Click(Control<QPushButton>(*form, "btnAllBack"));
    EXPECT_EQ(script->boxes().last().prompt, QStringLiteral("リストアが終了しました"));
    EXPECT_EQ(One(working(), "SELECT count(*) FROM 見積明細"), "2");
    EXPECT_EQ(Bytes(backup), backupBytes);
    EXPECT_FALSE(QFileInfo::exists(backup + "-journal"));
}

// What a backup that never ended left in a folder goes when a backup or
// restore screen shows the folder; one that a backup is writing stays.
TEST_F(BackupFullDiskTest, TheScreensRemoveWhatUnfinishedBackupsLeft)
{
    Store(working(), QStringLiteral("見積書"), 1, 1, "元");
    const auto leave = [this](const QString& stamp) {
        const QString part = folder + "/~Delbrane" + stamp + ".mdb.part";
        EXPECT_TRUE(QFile::copy(BackupTemplatePath(), part));
        return part;
    };
    const QString kept = drive.writeFile("backups/Delbrane20300101000000.mdb", "not mine to remove");
    drive.writeFile("backups/~other.part", "not mine either");
    const QStringList others = {"Delbrane20300101000000.mdb", "~other.part"};
    for (const char* screen : {"FrmBackUp", "FrmRestore"}) {
        SCOPED_TRACE(screen);
        const QString part = leave("20340601141529");
        QFile journal(part + "-journal");
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(512, '\1'));
        journal.close();
        drive.writeFile("backups/~Delbrane20340601141528.mdb.part-journal", "journal of a file gone");
        // A backup of another program that is writing its file holds a lock
        // on it: that one stays.
        const QString busy = leave("20340601141527");
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(busy).constData(), &writer), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        DocKind = QStringLiteral("見積書");
        Form* form = QString::fromLatin1(screen) == "FrmBackUp" ? static_cast<Form*>(&*Forms::Get<FrmBackUp>())
                                                                 : static_cast<Form*>(&*Forms::Get<FrmRestore>());
        // (The form stays loaded through the test: it is hidden, never unloaded.)
        form->Show();
        ProcessPending();
        OpenFolder(*form, folder);
        EXPECT_EQ(FolderFiles(),
                  (QStringList{"Delbrane20300101000000.mdb", "~Delbrane20340601141527.mdb.part", "~other.part"}));
        sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(writer);
        // Shown again once the other backup has stopped, its files go too.
        form->Hide();
        form->Show();
        ProcessPending();
        EXPECT_EQ(FolderFiles(), others);
        form->Hide();
        ProcessPending();
    }
    EXPECT_EQ(Bytes(kept), QByteArray("not mine to remove"));
}
