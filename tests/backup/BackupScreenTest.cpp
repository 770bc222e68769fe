// The backup and restore screens driven as a user drives them: the folder
// chosen in the lists, the range chosen in the two lists, the buttons
// clicked and the questions answered.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "backup/FrmBackUp.h"
#include "backup/FrmRestore.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileLists.h"
#include "shell/Fonts.h"
#include "tests/backup/BackupScreenFixture.h"

using namespace vb;

// Three estimates are stored, a start entry is picked and 実行 is clicked twice, first cancelled and
// then confirmed. The rows in the file made are read back, so the lists, the question and the
// backup's contents are checked against one another.
TEST_F(BackupScreenTest, BackupOfARangeChosenInTheLists)
{
    // Numbers of one and of five digits show that the entries pad the number to five places: 1 is
    // listed as "No.:    1", 12345 fills the width.
    for (long n : {1, 2, 12345})
        Store(working(), QStringLiteral("見積書"), n, 2, "得意先");
    // An estimate without an issue date must still be listed and backed up. Its entry keeps the
    // slashes and leaves the digits blank.
    Raw(working(), "UPDATE 見積書テーブル SET 日付 = NULL WHERE 見積書Ｎｏ = 2;");
    DocKind = QStringLiteral("見積書");
    auto form = Forms::Get<FrmBackUp>();
    form->Show();
    ProcessPending();
    auto* start = Control<QComboBox>(*form, "cmbQvarl_0");
    auto* end = Control<QComboBox>(*form, "cmbQvarl_1");
    EXPECT_EQ(Caption(Control<QLabel>(*form, "SSPanel1")), QStringLiteral("見積書バック・アップ"));
    EXPECT_EQ(Caption(Control<QLabel>(*form, "lblNumber")), QStringLiteral("見積書NOの範囲"));
    const QStringList entries = {"No.:    1 : 発行日 17/04/01", "No.:    2 : 発行日     /  /  ",
                                 "No.: 12345 : 発行日 17/04/01"};
    EXPECT_EQ(Entries(start), entries);
    EXPECT_EQ(Entries(end), entries);
    // On showing, the start list stands on the first entry and the end list on the last, so a user
    // who touches neither backs up the whole range.
    EXPECT_EQ(ListIndex(start), 0);
    EXPECT_EQ(ListIndex(end), 2);
    EXPECT_EQ(LastFormName, QStringLiteral("FrmBackUp"));

    OpenFolder(*form, folder);
    // Cancel makes nothing.
    script->answer(vbCancel);
    Click(Control<QPushButton>(*form, "btnSet"));
    EXPECT_TRUE(FolderFiles().isEmpty());
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(Control<QPushButton>(*form, "btnSet")->isEnabled());

    // Index 1 is the entry of estimate 2. The end list still stands on index 2, estimate 12345, so
    // the range becomes 2 to 12345 and estimate 1 stays out.
    ListIndex(start, 1);
    script->answer(vbOK);
    Click(Control<QPushButton>(*form, "btnSet"));
    // The name carries the clock's time to the second: 20340601141530 is 2034/06/01 14:15:30.
    const QString file = folder + "/Delbrane20340601141530.mdb";
    // The script keeps the cancelled question too: box 0 is that one, box 1 the question answered
    // OK, box 2 the closing message.
    ASSERT_EQ(script->boxes().size(), 3);
    EXPECT_EQ(script->boxes()[1].prompt,
              "見積書Ｎｏ： 2 ～ 12345 のバックアップを実行しますか？\r\n\r\nファイル名：" + file);
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("実行の確認"));
    EXPECT_EQ(script->boxes()[1].buttons, vbOKCancel | vbInformation);
    EXPECT_EQ(script->boxes()[2].prompt, QStringLiteral("バック・アップが終了しました"));
    EXPECT_EQ(script->boxes()[2].title, QStringLiteral("終了の確認"));
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(One(file, "SELECT group_concat(見積書Ｎｏ) FROM 見積書テーブル"), "2,12345");
}

TEST_F(BackupScreenTest, BackupWithoutAChosenEntryOrDocumentsSaysSo)
{
    // No 請書 is stored at this point, so the message comes up from showing the screen alone, before
    // a button is clicked.
    DocKind = QStringLiteral("請書");
    auto form = Forms::Get<FrmBackUp>();
    form->Show();
    ProcessPending();
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("バック・アップの対象となるデータは登録されていません。"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("データ未登録"));
    EXPECT_EQ(script->boxes()[0].buttons, vbOKOnly | vbCritical);
    OpenFolder(*form, folder);
    Click(Control<QPushButton>(*form, "btnSet"));
    ASSERT_EQ(script->boxes().size(), 2);
    // With empty lists the range check stops the run before the question to execute, so no file
    // name is offered and no OK is scripted.
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("範囲の確認"));

    // A text typed over a chosen entry chooses none.
    Store(working(), QStringLiteral("請書"), 1, 1, "得意先");
    // The lists are filled when the screen is shown. Without hiding and showing it again, the
    // document just stored would not be among the entries.
    form->Hide();
    form->Show();
    ProcessPending();
    auto* start = Control<QComboBox>(*form, "cmbQvarl_0");
    start->lineEdit()->setFocus();
    // The key goes into the edit line of the list, so its text is no longer that of an entry,
    // though the list itself now has one.
    QTest::keyClicks(start->lineEdit(), "7");
    Click(Control<QPushButton>(*form, "btnSet"));
    EXPECT_EQ(script->boxes().last().title, QStringLiteral("範囲の確認"));
    EXPECT_TRUE(FolderFiles().isEmpty());
    EXPECT_TRUE(Control<QPushButton>(*form, "btnExit")->isEnabled());
}

TEST_F(BackupScreenTest, BackupOfAllKindsIntoAFolderThatCannotTakeIt)
{
    // One document of a single kind is enough here: it is found again in the file after the retry,
    // which shows that the backup of all kinds reached it.
    Store(working(), QStringLiteral("納品書"), 3, 1, "得意先");
    DocKind = AllKinds;
    auto form = Forms::Get<FrmBackUp>();
    form->Show();
    ProcessPending();
    EXPECT_FALSE(Control<QComboBox>(*form, "cmbQvarl_0")->isVisible());
    EXPECT_EQ(Caption(Control<QLabel>(*form, "lblNumber")), QStringLiteral("(見積・請求・支払書データのすべて)"));
    OpenFolder(*form, folder);
    // The folder goes away before 実行.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    script->answer(vbOK);
    Click(Control<QPushButton>(*form, "btnSet"));
    // The question still comes first. The lost folder shows only once the backup is run, as a
    // second box.
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_TRUE(script->boxes()[0].prompt.startsWith("すべて のバックアップを実行しますか？\r\n\r\nファイル名："));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("バック・アップ・エラー"));
    EXPECT_TRUE(form->Visible());
    // A failed run must leave the kind as it was, since the retry below clicks the same button on
    // the same open screen and relies on it.
    EXPECT_EQ(DocKind, AllKinds);

    QDir().mkpath(folder);
    script->answer(vbOK);
    Click(Control<QPushButton>(*form, "btnSet"));
    EXPECT_EQ(script->boxes().last().prompt, QStringLiteral("バック・アップが終了しました"));
    EXPECT_EQ(One(folder + "/Delbrane20340601141530.mdb", "SELECT count(*) FROM 納品書テーブル"), "1");
    // A finished backup of all kinds leaves DocKind on 納品書, not on AllKinds. Code that runs after
    // it has to set the kind again.
    EXPECT_EQ(DocKind, QStringLiteral("納品書"));
}

TEST_F(BackupScreenTest, RestoreOfAChosenRangeByOverwrite)
{
    for (long n : {1, 2, 12345})
        Store(working(), QStringLiteral("見積書"), n, 2, "元");
    const QString file = Backup(QStringLiteral("見積書"), 999, 999);
    // Each customer name is changed and all lines are deleted, so an estimate put back from the
    // backup can be told from one left alone.
    Raw(working(), "UPDATE 見積書テーブル SET 得意先名 = '変更'; DELETE FROM 見積明細;");
    DocKind = QStringLiteral("見積書");
    auto form = Forms::Get<FrmRestore>();
    form->Show();
    ProcessPending();
    // No file is chosen yet, so there is nothing to restore from and the button is off.
    EXPECT_FALSE(Control<QPushButton>(*form, "btnAllBack")->isEnabled());
    // The program's own databases are never offered.
    OpenFolder(*form, drive.path("QTX/QUARVEL"));
    EXPECT_EQ(Control<FileListBox>(*form, "File1")->count(), 0);

    OpenFolder(*form, folder);
    ClickFile(Control<FileListBox>(*form, "File1"), "Delbrane20340601141530.mdb");
    auto* start = Control<QComboBox>(*form, "cmbQvarl_0");
    auto* end = Control<QComboBox>(*form, "cmbQvarl_1");
    EXPECT_EQ(Entries(start).last(), QStringLiteral("No.: 12345 : 発行日 17/04/01"));
    EXPECT_EQ(ListIndex(end), 2);
    ASSERT_TRUE(Control<QPushButton>(*form, "btnPartBack")->isEnabled());
    // Index 1 is estimate 2, so the range is 1 to 2 and estimate 12345 lies outside it.
    ListIndex(end, 1);
    script->answer(vbOK);
    Click(Control<QPushButton>(*form, "btnPartBack"));
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_TRUE(script->boxes()[0].prompt.startsWith("ファイル名：" + file + "\r\n"));
    EXPECT_EQ(script->boxes()[0].prompt.section("\r\n", -1), QStringLiteral("見積書Ｎｏ： 1 ～ 2 の上書き更新を実行しますか？"));
    EXPECT_EQ(script->boxes()[1].prompt, QStringLiteral("リストアが終了しました"));
    EXPECT_FALSE(form->Visible());
    // The inner ORDER BY puts the names in order of number. Estimates 1 and 2 have their old name
    // back, and 12345 keeps the changed one because overwriting leaves documents outside the
    // range.
    EXPECT_EQ(One(working(), "SELECT group_concat(得意先名) FROM (SELECT 得意先名 FROM 見積書テーブル ORDER BY 見積書Ｎｏ)"),
              "元,元,変更");
    // Two estimates restored with two lines each make 4. The deleted lines of 12345 do not come
    // back.
    EXPECT_EQ(One(working(), "SELECT count(*) FROM 見積明細"), "4");

    // Shown again for another kind, the chosen file is read for it, quietly.
    DocKind = QStringLiteral("請求書");
    form->Show();
    ProcessPending();
    // Still the two boxes of the restore above: a file without documents of the new kind only
    // empties the lists, and the complaint waits for the button.
    EXPECT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(start->count(), 0);
    script->answer(vbOK);
    Click(Control<QPushButton>(*form, "btnAllBack"));
    EXPECT_EQ(script->boxes().last().title, QStringLiteral("範囲の確認"));
    EXPECT_TRUE(form->Visible());
}

TEST_F(BackupScreenTest, RestoreOfAllKindsAndOfAFileThatIsNoBackup)
{
    Store(working(), QStringLiteral("請書"), 4, 3, "元");
    Backup(AllKinds, 0, 0);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARVEL_FIXTURES "/jet/DateTestDatabase.mdb"),
                            folder + "/Delbrane20200101000000.mdb"));
    // The bytes are kept to show after the refusal that the chosen file itself was not written to.
    const QByteArray jet = Bytes(folder + "/Delbrane20200101000000.mdb");
    Raw(working(), "DELETE FROM 請書テーブル;");
    DocKind = AllKinds;
    auto form = Forms::Get<FrmRestore>();
    form->Show();
    ProcessPending();
    EXPECT_EQ(Caption(Control<QLabel>(*form, "SSPanel1")), QStringLiteral("すべてリストア"));
    EXPECT_FALSE(Control<QComboBox>(*form, "cmbQvarl_0")->isVisible());
    OpenFolder(*form, folder);

    // The Windows program's file is offered, read through a converted copy
    // and refused: it holds no backup's tables.
    ClickFile(Control<FileListBox>(*form, "File1"), "Delbrane20200101000000.mdb");
    script->answer(vbOK);
    Click(Control<QPushButton>(*form, "btnAllBack"));
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_TRUE(script->boxes()[1].prompt.contains("バックアップファイルではありません")) << script->boxes()[1].prompt.toStdString();
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("リストア・エラー"));
    EXPECT_EQ(Bytes(folder + "/Delbrane20200101000000.mdb"), jet);
    EXPECT_TRUE(form->Visible());
    // The table was emptied above and is still empty, so the refused file changed nothing here.
    EXPECT_EQ(One(working(), "SELECT count(*) FROM 請書テーブル"), "0");

    ClickFile(Control<FileListBox>(*form, "File1"), "Delbrane20340601141530.mdb");
    script->answer(vbOK);
    Click(Control<QPushButton>(*form, "btnAllBack"));
    // The refused file accounts for boxes 0 and 1, so the question for the real backup is box 2.
    EXPECT_EQ(script->boxes()[2].prompt.section("\r\n", -1), QStringLiteral("すべて の全面リストアを実行しますか？"));
    EXPECT_EQ(script->boxes().last().prompt, QStringLiteral("リストアが終了しました"));
    // Three is the number of lines stored with the 請書, so they are there once and not doubled by
    // the restore.
    EXPECT_EQ(One(working(), "SELECT count(*) FROM 請明細"), "3");
    EXPECT_EQ(DocKind, QStringLiteral("納品書"));
}

TEST_F(BackupScreenTest, RestoreScreenReadsItsListsAgainWhenShownAgain)
{
    Store(working(), QStringLiteral("見積書"), 1, 2, "元");
    const QString first = QFileInfo(Backup(QStringLiteral("見積書"), 999, 999)).fileName();
    DocKind = QStringLiteral("見積書");
    auto restore = Forms::Get<FrmRestore>();
    restore->Show();
    ProcessPending();
    OpenFolder(*restore, folder);
    auto* files = Control<FileListBox>(*restore, "File1");
    auto* start = Control<QComboBox>(*restore, "cmbQvarl_0");
    auto* exit = Control<QPushButton>(*restore, "btnExit");
    // The names are read from the list at each call, so the same lambda serves after every
    // showing. The control pointers are found once and stay in use because the screen is only
    // hidden in between.
    const auto listed = [files] {
        QStringList names;
        for (int i = 0; i < files->count(); ++i)
            names << files->item(i)->text();
        return names;
    };
    EXPECT_EQ(listed(), QStringList{first});
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);
    ProcessPending();
    ASSERT_EQ(files->FileName(), first);
    EXPECT_EQ(start->count(), 1);
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    ProcessPending();
    ASSERT_FALSE(restore->Visible());

    // A second backup made on the backup screen while the restore screen is
    // hidden, a second later.
    Store(working(), QStringLiteral("見積書"), 2, 2, "後");
    // Names differ by the second. Moving the clock to 14:15:31 gives this backup a name of its own
    // beside the one ending in 30.
    vb::SetClock([] { return QDateTime(QDate(2034, 6, 1), QTime(14, 15, 31)); });
    auto backup = Forms::Get<FrmBackUp>();
    backup->Show();
    ProcessPending();
    OpenFolder(*backup, folder);
    auto* set = Control<QPushButton>(*backup, "btnSet");
    set->setFocus();
    script->answer(vbOK);
    QTest::keyClick(set, Qt::Key_Return);
    ProcessPending();
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].prompt, QStringLiteral("バック・アップが終了しました"));
    const QString second = QStringLiteral("Delbrane20340601141531.mdb");

    // Shown again, the restore screen lists it; the earlier choice stays
    // and its range is read again, quietly.
    restore->Show();
    ProcessPending();
    EXPECT_EQ(listed(), (QStringList{first, second}));
    EXPECT_EQ(files->FileName(), first);
    // One entry, though the working file now holds two estimates: the range comes from the chosen
    // backup, not from the working file.
    EXPECT_EQ(start->count(), 1);
    EXPECT_TRUE(Control<QPushButton>(*restore, "btnAllBack")->isEnabled());
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);
    ProcessPending();
    EXPECT_EQ(files->FileName(), second);
    EXPECT_EQ(Entries(start), (QStringList{"No.:    1 : 発行日 17/04/01", "No.:    2 : 発行日 17/04/01"}));
    EXPECT_EQ(script->boxes().size(), 2);

    // A chosen file that has gone since is chosen no more: nothing to restore.
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    ProcessPending();
    ASSERT_TRUE(QFile::remove(folder + "/" + second));
    restore->Show();
    ProcessPending();
    EXPECT_EQ(listed(), QStringList{first});
    // The choice is dropped and does not pass to the file that remains, so a restore cannot start
    // from a backup the user did not pick.
    EXPECT_EQ(files->FileName(), QString());
    EXPECT_EQ(start->count(), 0);
    EXPECT_FALSE(Control<QPushButton>(*restore, "btnAllBack")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(*restore, "btnPartBack")->isEnabled());
    EXPECT_EQ(script->boxes().size(), 2);
}

TEST_F(BackupScreenTest, BackupScreenReadsItsFolderListAgainWhenShownAgain)
{
    Store(working(), QStringLiteral("見積書"), 1, 1, "元");
    DocKind = QStringLiteral("見積書");
    auto form = Forms::Get<FrmBackUp>();
    form->Show();
    ProcessPending();
    const QString inner = drive.mkdir("backups/2026");
    OpenFolder(*form, inner);
    auto* exit = Control<QPushButton>(*form, "btnExit");
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    ProcessPending();
    ASSERT_FALSE(form->Visible());

    // The open folder is taken away and another one made beside it before
    // the screen is shown again: the list opens the folder above and lists
    // the new one, and the backup goes there.
    ASSERT_TRUE(QDir(inner).removeRecursively());
    drive.mkdir("backups/2027");
    form->Show();
    ProcessPending();
    auto* folders = Control<DirListBox>(*form, "Dir1");
    // The list falls back to the folder above the vanished one, not to the new folder beside it.
    EXPECT_EQ(folders->Path(), QDir::cleanPath(folder));
    ASSERT_EQ(folders->ListCount(), 1);
    EXPECT_EQ(folders->List(0), QDir::cleanPath(folder) + "/2027");
    auto* set = Control<QPushButton>(*form, "btnSet");
    set->setFocus();
    script->answer(vbOK);
    QTest::keyClick(set, Qt::Key_Return);
    ProcessPending();
    EXPECT_EQ(script->boxes().last().prompt, QStringLiteral("バック・アップが終了しました"));
    // The backup lands in the folder the list has open. The entry 2027 is listed in it but was not
    // opened.
    EXPECT_TRUE(QFileInfo::exists(folder + "/Delbrane20340601141530.mdb"));
}

// The backup screen's range lists show their entries whole, numbers and
// issue dates of every digit, in era years and in western years, on the
// smallest screen.
TEST_F(BackupScreenTest, BackupRangeListsShowEveryEntryWholeInEitherYearMode)
{
    SubstituteJapaneseFonts();
    // Nine estimates, from 11111 dated 2011/01/21 to 99999 dated 2099/09/29, so that each digit
    // from 1 to 9 is measured in the number and in the date.
    StoreEntriesOfEveryDigit(QStringLiteral("見積書"));
    DocKind = QStringLiteral("見積書");
    // The year form is a global setting that outlasts the screen, so its value is kept here and
    // put back after the loop.
    const bool western = UseWesternYear;
    for (bool year : {false, true}) {
        SCOPED_TRACE(year ? "western years" : "era years");
        UseWesternYear = year;
        auto form = Forms::Get<FrmBackUp>();
        form->Show();
        ProcessPending();
        ExpectRangeEntriesShownWhole(*form);
        // Leaving the screen lets the next pass show it afresh, which fills the lists again in the
        // other year form.
        QTest::keyClick(Control<QPushButton>(*form, "btnExit"), Qt::Key_Space);
        ProcessPending();
        ASSERT_FALSE(form->Visible());
    }
    UseWesternYear = western;
}
