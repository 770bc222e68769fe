// The start-up of the main menu on a program drive, the era choice, the
// clock, the printer taken at start and given back at the end, a database
// that cannot be used, and what earlier runs left behind.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <sys/stat.h>

#include "ShellFixture.h"
#include "db/SqliteFile.h"
#include "platform/base/Cp932.h"
#include "platform/ini/Profile.h"
#include "print/PrinterSetting.h"
#include "tests/support/FullDisk.h"

using namespace vb;

namespace {

const QString Reminder = QStringLiteral("まだ、自社名が登録されていません。\r\n\r\n先ず『初期登録』を行って下さい。");

QString LabelText(const QWidget& form, const char* name)
{
    auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

TEST_F(ShellTest, FirstStartPreparesTheDriveAndRemindsOfTheRegistration)
{
    // What the status panel shows whenever the start-up lets events run, and
    // whether the buttons can be used then.
    QStringList status;
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        Quarvel* m = Forms::Find<Quarvel>();
        auto* panel = m ? m->findChild<QLabel*>(QStringLiteral("SSPanel4")) : nullptr;
        if (!panel || !m->Visible())
            return;
        const QString now = (panel->isVisibleTo(m) ? panel->text() : QStringLiteral("-"))
            + (m->findChild<QWidget*>(QStringLiteral("Frame0"))->isEnabled() ? QStringLiteral(" 可") : QStringLiteral(" 不可"));
        if (status.isEmpty() || status.last() != now)
            status << now;
    });
    sampler.start();
    const auto menu = Start();
    sampler.stop();
    EXPECT_EQ(status, (QStringList{"見積書データベースの準備中です 不可", "見積書データベースのチェック中です 不可",
                                   "見積書データベースのチェックが完了しました 不可", "- 可"}));

    // Templates installed, working database copied from the template and
    // compacted, data folder made.
    for (const char* file : {"QTX/QUARVEL/DelbraneORG.mdb", "QTX/QUARVEL/DelbraneORGB.mdb", "QTX/QUARVEL/Delbrane.mdb"})
        EXPECT_TRUE(QFileInfo(drive->path(QString::fromLatin1(file))).isFile()) << file;
    EXPECT_FALSE(QFileInfo::exists(drive->path("QTX/QUARVEL/tmpKESTRUNEL.MDB")));
    EXPECT_FALSE(QFileInfo::exists(drive->path("QTX/QUARVEL/savKESTRUNEL.MDB")));
    EXPECT_TRUE(QFileInfo(drive->path("QTX/DATA")).isDir());
    // The working database has this release's shape: later starts need not probe it.
    EXPECT_EQ(SchemaStampOf(drive->path("QTX/QUARVEL/Delbrane.mdb")), CurrentSchemaStamp);

    // The era choice is written back in code page 932.
    const QByteArray era = drive->readFile("QTX/QUARVEL/REKI_KBN.ini");
    EXPECT_TRUE(cp932::IsValid(era));
    EXPECT_TRUE(era.contains(cp932::Encode(QStringLiteral("[見積書]"))));
    EXPECT_TRUE(era.contains(cp932::Encode(QStringLiteral("暦区分=和暦"))));
    EXPECT_FALSE(UseWesternYear);

    // One reminder, nothing opened by itself.
    ASSERT_EQ(script->boxes().size(), 1);
    const MsgBoxScript::Box& box = script->boxes().first();
    EXPECT_EQ(box.prompt, Reminder);
    EXPECT_EQ(box.title, QStringLiteral("初期登録へ"));
    EXPECT_EQ(box.icon(), vbInformation);
    EXPECT_EQ(box.buttonSet(), vbOKOnly);
    EXPECT_EQ(Forms::Loaded(), QList<Form*>{&*menu});

    // The menu is ready: connection and both handles open, the groups preset.
    EXPECT_TRUE(menu.Visible());
    EXPECT_TRUE(menu.Enabled());
    EXPECT_TRUE(Control<QWidget>(*menu, "Frame0")->isEnabled());
    EXPECT_FALSE(Control<QWidget>(*menu, "SSPanel4")->isVisibleTo(&*menu));
    EXPECT_EQ(DbConnection.State(), ADODB::adStateOpen);
    EXPECT_TRUE(LookupDb.isOpen());
    EXPECT_TRUE(DaoDb.isOpen());
    EXPECT_EQ(Rows(QStringLiteral("納品明細")), 0);   // the upgrade added every table
    EXPECT_EQ(Rows(QStringLiteral("取引先テーブル")), 400);
    EXPECT_EQ(NewEraName, QStringLiteral("令和"));
    EXPECT_EQ(CreateKind, QStringLiteral("見積書"));
    EXPECT_EQ(DocKind, QStringLiteral("見積書"));
    EXPECT_EQ(BackupKind, QStringLiteral("すべて"));
    EXPECT_EQ(DocNo, 0);
    EXPECT_TRUE(Value(Control<QRadioButton>(*menu, "Option1_0")));
    EXPECT_TRUE(Value(Control<QRadioButton>(*menu, "Option3_99")));
    EXPECT_EQ(Caption(Control<QPushButton>(*menu, "cmdF1")), QStringLiteral("見 積 書 作 成　（F1）"));
    EXPECT_EQ(ForeColor(Control<QPushButton>(*menu, "cmdF1")), 0x80);
    EXPECT_EQ(menu.Caption(), QStringLiteral("見積書作成プログラム・メニュー"));

    // The clock shows the era date at once.
    EXPECT_EQ(LabelText(*menu, "lblDate"), QStringLiteral("令和6年5月6日(月)"));
    EXPECT_EQ(LabelText(*menu, "lblTime"), QStringLiteral("AM  10:20:30"));
}

TEST_F(ShellTest, RegisteredCompanyStartsWithoutReminderAndKeepsTheDocuments)
{
    RegisterCompany();
    Start();
    EXPECT_TRUE(script->boxes().isEmpty());
    DbConnection.Execute(QStringLiteral("INSERT INTO 見積書テーブル (見積書Ｎｏ, 得意先名) VALUES (7, '山田''s')"));

    // Ended with Esc and started again, the templates lost meanwhile: they
    // are installed again, and compaction and upgrade keep the row.
    Press(*Forms::Get<Quarvel>(), Qt::Key_Escape);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(DbConnection.isNothing() || DbConnection.State() == ADODB::adStateClosed, true);
    ResetRuntime();
    for (const char* file : {"QTX/QUARVEL/DelbraneORG.mdb", "QTX/QUARVEL/DelbraneORGB.mdb"})
        ASSERT_TRUE(QFile::remove(drive->path(QString::fromLatin1(file)))) << file;
    Start();
    EXPECT_TRUE(script->boxes().isEmpty());
    for (const char* file : {"QTX/QUARVEL/DelbraneORG.mdb", "QTX/QUARVEL/DelbraneORGB.mdb"})
        EXPECT_TRUE(QFileInfo(drive->path(QString::fromLatin1(file))).isFile()) << file;
    ADODB::Recordset rs = DbConnection.ExecuteQuery(QStringLiteral("SELECT 得意先名 FROM 見積書テーブル WHERE 見積書Ｎｏ = 7"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs(QStringLiteral("得意先名")).toString(), QStringLiteral("山田's"));
}

TEST_F(ShellTest, AFileWhoseColumnsCannotBeConvertedIsNamedAndTheProgramGoesOn)
{
    RegisterCompany();
    Start();
    Press(*Forms::Get<Quarvel>(), Qt::Key_Escape);
    ResetRuntime();
    // The files of an older release, whose template has lost a table that
    // the column conversion works on.
    {
        DAO::Database db = DAO::DBEngine.Workspaces(0).OpenDatabase(drive->path("QTX/QUARVEL/DelbraneORG.mdb"));
        db.Execute(QStringLiteral("Drop Table 請求書テーブル"));
        db.Close();
    }
    for (const char* file : {"QTX/QUARVEL/DelbraneORG.mdb", "QTX/QUARVEL/Delbrane.mdb"})
        ASSERT_TRUE(SqliteFile(drive->path(QString::fromLatin1(file)), true).setStamp(0));
    const auto menu = Start();

    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(" | ").toStdString();
    const MsgBoxScript::Box& box = script->boxes().first();
    EXPECT_EQ(box.title, QStringLiteral("データベース・エラー"));
    EXPECT_EQ(box.icon(), vbExclamation);
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("データベースの形式を新しくできませんでした：")));
    EXPECT_TRUE(box.prompt.contains(drive->path("QTX/QUARVEL/DelbraneORG.mdb"))) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral("データは変換前のまま使います。")));
    // The working database is usable and the menu is up.
    EXPECT_FALSE(menu->StartupFailed());
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(menu.Visible());
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 0);
    // The working database is probed again at the next start.
    EXPECT_EQ(SchemaStampOf(drive->path("QTX/QUARVEL/Delbrane.mdb")), 0);
}

TEST_F(ShellTest, ReminderComesWhileTheOwnNameIsEmptyOrBlank)
{
    struct Case {
        const char* name;
        bool reminded;
    };
    const Case cases[] = {
        {"", true}, {" ", true}, {"   ", true}, {"山田建設", false}, {" 山田建設 ", false},
    };
    drive->mkdir(QStringLiteral("QTX/DATA"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRuntime();
        CloseHandles();
        WriteOwnCompany(QStringLiteral("会社名"), QString::fromUtf8(c.name));
        MsgBoxScript boxes;
        Start();
        EXPECT_EQ(boxes.prompts(), c.reminded ? QStringList{Reminder} : QStringList{});
        // The file keeps the name as it was.
        EXPECT_EQ(ReadOwnCompany(QStringLiteral("会社名"), 80), QString::fromUtf8(c.name));
    }
}

TEST_F(ShellTest, EraChoiceDecidesTheClock)
{
    struct Case {
        const char* stored;   // nullptr: no file
        bool western;
        const char* date;
    };
    const Case cases[] = {
        {nullptr, false, "令和6年5月6日(月)"},
        {"和暦", false, "令和6年5月6日(月)"},
        {"西暦", true, "2024年5月6日(月)"},
        {"", true, "2024年5月6日(月)"},
        {"昭和", true, "2024年5月6日(月)"},
    };
    RegisterCompany();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        ResetRuntime();
        CloseHandles();
        QFile::remove(drive->path("QTX/QUARVEL/REKI_KBN.ini"));
        if (c.stored) {
            drive->mkdir("QTX/QUARVEL");
            WritePrivateProfileString(QStringLiteral("見積書"), QStringLiteral("暦区分"), QString::fromUtf8(c.stored),
                                      QStringLiteral("\\QTX\\QUARVEL\\REKI_KBN.ini"));
        }
        const auto menu = Start();
        EXPECT_EQ(UseWesternYear, c.western);
        EXPECT_EQ(LabelText(*menu, "lblDate"), QString::fromUtf8(c.date));
        // The value read is written back unchanged.
        EXPECT_EQ(GetPrivateProfileString(QStringLiteral("見積書"), QStringLiteral("暦区分"), QStringLiteral("?"), 80,
                                          QStringLiteral("\\QTX\\QUARVEL\\REKI_KBN.ini")),
                  c.stored ? QString::fromUtf8(c.stored) : QStringLiteral("和暦"));
    }
}

TEST_F(ShellTest, ClockTicksWithEraNamesAndTwelveHourTime)
{
    RegisterCompany();
    const auto menu = Start();
    struct Case {
        QDateTime now;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {QDateTime(QDate(2019, 5, 1), QTime(0, 5, 9)), "令和1年5月1日(水)", "AM  12:05:09"},
        // The last day of 平成 stays 平成.
        {QDateTime(QDate(2019, 4, 30), QTime(23, 59, 59)), "平成31年4月30日(火)", "PM  11:59:59"},
        {QDateTime(QDate(2025, 12, 31), QTime(12, 0, 0)), "令和7年12月31日(水)", "PM  12:00:00"},
    };
    for (const Case& c : cases) {
        SetNow(c.now);
        menu->Timer1_Timer();
        EXPECT_EQ(LabelText(*menu, "lblDate"), QString::fromUtf8(c.date));
        EXPECT_EQ(LabelText(*menu, "lblTime"), QString::fromUtf8(c.time));
    }
    UseWesternYear = true;
    menu->Timer1_Timer();
    EXPECT_EQ(LabelText(*menu, "lblDate"), QStringLiteral("2025年12月31日(水)"));

    // The menu's timer runs the clock every second, also while the menu is
    // hidden behind another screen.
    auto* timer = menu->findChild<vb::TimerControl*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Interval(), 1000);
    EXPECT_TRUE(timer->Enabled());
    Press(*menu, Qt::Key_F5);
    ASSERT_FALSE(menu.Visible());
    SetNow(QDateTime(QDate(2026, 1, 2), QTime(15, 4, 5)));
    timer->Tick();
    ProcessPending();
    EXPECT_EQ(LabelText(*menu, "lblDate"), QStringLiteral("2026年1月2日(金)"));
    EXPECT_EQ(LabelText(*menu, "lblTime"), QStringLiteral("PM  3:04:05"));
}

TEST_F(ShellTest, StoredPrinterIsTakenAtStartAndTheFirstIsGivenBackAtTheEnd)
{
    struct Case {
        const char* stored;   // nullptr: no setting
        const char* current;
    };
    const Case cases[] = {
        {"Plotter", "Plotter"},
        {"plotter", "Office Laser"},   // letter case matters
        {" Plotter", "Office Laser"},
        {nullptr, "Office Laser"},
    };
    RegisterCompany();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        ResetRuntime();
        CloseHandles();
        printers::SetSystemPrintersForTests({QStringLiteral("Office Laser"), QStringLiteral("Plotter")},
                                            QStringLiteral("Office Laser"));
        if (c.stored)
            SavePrinterSetting(QString::fromUtf8(c.stored));
        const auto menu = Start();
        EXPECT_EQ(Printer().DeviceName(), QString::fromUtf8(c.current));
        Press(*menu, Qt::Key_Escape);
        EXPECT_EQ(Printer().DeviceName(), QStringLiteral("Office Laser"));
    }
}

TEST_F(ShellTest, WithoutSystemPrintersThePdfPrinterIsCurrent)
{
    printers::SetSystemPrintersForTests({});
    RegisterCompany();
    Start();
    EXPECT_EQ(Printer().DeviceName(), PdfPrinterName);
    EXPECT_TRUE(script->boxes().isEmpty());
}

// A working database with documents, as the program left it at its end.
QByteArray ShellTest::UsedWorkingFile()
{
    RegisterCompany();
    Start();
    for (int no = 1; no <= 30; ++no)
        DbConnection.Execute(QStringLiteral("INSERT INTO 見積書テーブル (見積書Ｎｏ, 得意先名) VALUES (%1, '山田''s')").arg(no));
    Press(*Forms::Get<Quarvel>(), Qt::Key_Escape);
    ResetRuntime();
    CloseHandles();
    return drive->readFile("QTX/QUARVEL/Delbrane.mdb");
}

TEST_F(ShellTest, ADamagedDatabaseIsToldAndLeftAsItWasWhenTheUserEnds)
{
    struct Case {
        const char* what;
        std::function<QByteArray(const QByteArray&)> damage;
        const char* cause;
    };
    const Case cases[] = {
        {"no database", [](const QByteArray&) { return QByteArray("this is no database\r\n"); },
         "データベースのファイルではないか、ファイルが壊れています。"},
        {"cut to half its bytes", [](const QByteArray& whole) { return whole.left(whole.size() / 2); },
         "ファイルが壊れています。"},
    };
    const QByteArray whole = UsedWorkingFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray damaged = c.damage(whole);
        drive->writeFile("QTX/QUARVEL/Delbrane.mdb", damaged);
        MsgBoxScript boxes;
        boxes.answer(vbNo);
        const auto menu = Start();

        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.prompts().join(" | ").toStdString();
        const MsgBoxScript::Box& box = boxes.boxes().first();
        EXPECT_EQ(box.title, QStringLiteral("データベース・エラー"));
        EXPECT_EQ(box.icon(), vbCritical);
        EXPECT_EQ(box.buttonSet(), vbYesNo);
        EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("データベースを準備できません：") + QString::fromUtf8(c.cause)))
            << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.contains(drive->path("QTX/QUARVEL/Delbrane.mdb"))) << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("「リストア」（F11）"))) << box.prompt.toStdString();
        EXPECT_TRUE(menu->StartupFailed());
        EXPECT_TRUE(Ended());
        EXPECT_TRUE(DbConnection.isNothing() || DbConnection.State() == ADODB::adStateClosed);
        // The file is left as it was, and nothing is kept beside it.
        EXPECT_EQ(drive->readFile("QTX/QUARVEL/Delbrane.mdb"), damaged);
        EXPECT_EQ(QDir(drive->path("QTX/QUARVEL")).entryList({"Delbrane*"}, QDir::Files),
                  (QStringList{"Delbrane.mdb", "DelbraneORG.mdb", "DelbraneORGB.mdb"}));
        ResetRuntime();
        CloseHandles();
    }
}

TEST_F(ShellTest, ADamagedDatabaseIsKeptAsideUnchangedAndTheProgramStartsOnANewOne)
{
    QByteArray damaged = UsedWorkingFile();
    damaged.truncate(damaged.size() / 2);
    drive->writeFile("QTX/QUARVEL/Delbrane.mdb", damaged);
    // A file kept earlier under the name of this second stays as it is.
    drive->writeFile("QTX/QUARVEL/Delbrane_damaged_20240506-102030.mdb", "kept earlier");
    MsgBoxScript boxes;
    boxes.answer(vbYes);
    const auto menu = Start();

    const QString kept = drive->path("QTX/QUARVEL/Delbrane_damaged_20240506-102030_2.mdb");
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.prompts().join(" | ").toStdString();
    EXPECT_EQ(boxes.boxes()[0].buttonSet(), vbYesNo);
    const MsgBoxScript::Box& told = boxes.boxes()[1];
    EXPECT_EQ(told.icon(), vbInformation);
    EXPECT_TRUE(told.prompt.contains(kept)) << told.prompt.toStdString();
    EXPECT_TRUE(told.prompt.contains(QStringLiteral("「リストア」（F11）"))) << told.prompt.toStdString();
    // The damaged file, byte for byte, under its new name; the other as it was.
    EXPECT_EQ(drive->readFile("QTX/QUARVEL/Delbrane_damaged_20240506-102030_2.mdb"), damaged);
    EXPECT_EQ(drive->readFile("QTX/QUARVEL/Delbrane_damaged_20240506-102030.mdb"), QByteArray("kept earlier"));

    // The menu is up on a new working database made from the template.
    EXPECT_FALSE(menu->StartupFailed());
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(menu.Visible());
    EXPECT_TRUE(Control<QWidget>(*menu, "Frame0")->isEnabled());
    EXPECT_FALSE(Control<QWidget>(*menu, "SSPanel4")->isVisibleTo(&*menu));
    EXPECT_TRUE(DaoDb.isOpen());
    // The documents on the pages that survived the cut are carried over.
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 30);
    EXPECT_EQ(Rows(QStringLiteral("取引先テーブル")), 400);
    EXPECT_EQ(SchemaStampOf(drive->path("QTX/QUARVEL/Delbrane.mdb")), CurrentSchemaStamp);
}

TEST_F(ShellTest, AReadOnlyWorkingFileIsToldAndLeftAsItIs)
{
    UsedWorkingFile();
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    ASSERT_TRUE(QFile::setPermissions(working, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray bytes = drive->readFile("QTX/QUARVEL/Delbrane.mdb");
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(working).constData(), &before), 0);
    const auto menu = Start();

    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(" | ").toStdString();
    const MsgBoxScript::Box& box = script->boxes().first();
    EXPECT_EQ(box.title, QStringLiteral("データベース・エラー"));
    EXPECT_EQ(box.icon(), vbCritical);
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("データベースを準備できません：ファイルに書き込めません（読み取り専用です）。")))
        << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains(working)) << box.prompt.toStdString();
    EXPECT_TRUE(menu->StartupFailed());
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(EndedByError());
    // The same file, still read-only, with the same bytes.
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(working).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(drive->readFile("QTX/QUARVEL/Delbrane.mdb"), bytes);
}

TEST_F(ShellTest, WorkFilesThatACutOffSaveLeftAreRemovedAtTheStart)
{
    RegisterCompany();
    // Writers that were ended (process 999999999 is none) and one that is
    // this very program; the user's own files, some of which look like the
    // work files of old.
    const QStringList left = {"QTX/PDF/.見積書一覧_20240506-102030.pdf.quarvel-work.999999999-0",
                              "QTX/QUARVEL/.ZEIRITU.ini.quarvel-work.999999999-1",
                              "QTX/DATA/.TAVIK.INI.quarvel-work.999999999-0"};
    QStringList others = {"QTX/PDF/見積書_00012_20240506-102030.pdf", "QTX/PDF/memo.new",
                          "QTX/PDF/x.pdf.999999999-0.new.txt", "QTX/QUARVEL/ZEIRITU.ini",
                          QStringLiteral("QTX/DATA/.TAVIK.INI.quarvel-work.%1-0").arg(QCoreApplication::applicationPid())};
    for (const char* folder : {"QUARVEL", "DATA", "PDF"})
        for (const char* name : {"notes.2024-05.new", "見積.2026-12.new", "TAVIK.INI.999999999-0.new"})
            others << QStringLiteral("QTX/%1/%2").arg(QLatin1String(folder), QString::fromUtf8(name));
    for (const QString& file : left + others)
        if (!QFileInfo::exists(drive->path(file)))
            drive->writeFile(file, "bytes");
    Start();
    EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(" | ").toStdString();
    for (const QString& file : left)
        EXPECT_FALSE(QFileInfo::exists(drive->path(file))) << file.toStdString();
    for (const QString& file : others)
        EXPECT_TRUE(QFileInfo::exists(drive->path(file))) << file.toStdString();
}

TEST_F(ShellTest, UnreadableWorkingFileGivesOneMessageAndEndsTheProgram)
{
    RegisterCompany();
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* cause;   // what the message says of it, when told
    };
    const Case cases[] = {
        {"a folder where the working database should be", [&] { drive->mkdir("QTX/QUARVEL/Delbrane.mdb"); },
         "フォルダです"},
        {"a file where the program's folder should be",
         [&] { drive->writeFile("QTX/QUARVEL", QByteArray("not a folder")); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRuntime();
        CloseHandles();
        QDir(drive->path("QTX/QUARVEL")).removeRecursively();
        QFile::remove(drive->path("QTX/QUARVEL"));
        MsgBoxScript boxes;
        c.spoil();
        const auto menu = Start();
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.prompts().join(" | ").toStdString();
        EXPECT_EQ(boxes.boxes().first().title, QStringLiteral("データベース・エラー"));
        EXPECT_EQ(boxes.boxes().first().icon(), vbCritical);
        EXPECT_TRUE(boxes.boxes().first().prompt.contains(QStringLiteral("Delbrane"))) << boxes.prompts().first().toStdString();
        if (c.cause)
            EXPECT_TRUE(boxes.boxes().first().prompt.contains(QString::fromUtf8(c.cause)))
                << boxes.prompts().first().toStdString();
        EXPECT_TRUE(menu->StartupFailed());
        EXPECT_TRUE(Ended());
        EXPECT_FALSE(EndedByError());
    }
}

TEST_F(ShellTest, UnreadableSettingsFilesReadAsTheirDefaults)
{
    // A folder in the place of the era choice file, and an own-company file
    // of the sibling program that is not a settings file at all.
    drive->mkdir("QTX/QUARVEL/REKI_KBN.ini");
    const QByteArray garbage("\x00\xff\xfe garbage [[[ \x81", 18);
    drive->writeFile("QTX/DATA/TAVIK.INI", garbage);
    const auto menu = Start();

    EXPECT_TRUE(menu.Visible());
    EXPECT_TRUE(Control<QWidget>(*menu, "Frame0")->isEnabled());
    EXPECT_FALSE(UseWesternYear);
    EXPECT_EQ(LabelText(*menu, "lblDate"), QStringLiteral("令和6年5月6日(月)"));
    // Only the reminder; the files are left as they were.
    EXPECT_EQ(script->prompts(), QStringList{Reminder});
    EXPECT_TRUE(QFileInfo(drive->path("QTX/QUARVEL/REKI_KBN.ini")).isDir());
    EXPECT_EQ(drive->readFile("QTX/DATA/TAVIK.INI"), garbage);
}

TEST_F(ShellTest, AnUpgradeOnANearlyFullDiskIsToldWithItsCauseAndLeavesTheFileAsItWas)
{
    RegisterCompany();
    Start();
    for (int no = 1; no <= 30; ++no) {
        DbConnection.Execute(QStringLiteral("INSERT INTO 見積書テーブル (見積書Ｎｏ, 得意先名) VALUES (%1, '山田''s')").arg(no));
        DbConnection.Execute(QStringLiteral("INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 摘要, 単価) VALUES (%1, 1, '足場', 1234.5)").arg(no));
    }
    Press(*Forms::Get<Quarvel>(), Qt::Key_Escape);
    ResetRuntime();
    CloseHandles();
    // The files of an older release: prices as Double, nothing stamped.
    {
        DAO::Database db = DAO::DBEngine.Workspaces(0).OpenDatabase(drive->path("QTX/QUARVEL/Delbrane.mdb"));
        db.Execute(QStringLiteral("ALTER TABLE 見積明細 ALTER COLUMN 単価 DOUBLE"));
        db.Close();
    }
    for (const char* file : {"QTX/QUARVEL/DelbraneORG.mdb", "QTX/QUARVEL/Delbrane.mdb"})
        ASSERT_TRUE(SqliteFile(drive->path(QString::fromLatin1(file)), true).setStamp(0));
    const QByteArray before = drive->readFile("QTX/QUARVEL/Delbrane.mdb");

    for (long long freeBytes : {0LL, 4096LL, 65536LL, 262144LL}) {
        SCOPED_TRACE(freeBytes);
        MsgBoxScript boxes;
        bool failed = false;
        {
            const FullDisk full(drive->path(QStringLiteral("QTX/QUARVEL")), freeBytes);
            const auto menu = Start();
            failed = full.refused() > 0;
            if (failed) {
                ASSERT_GE(boxes.boxes().size(), 1);
                const MsgBoxScript::Box& box = boxes.boxes().first();
                EXPECT_EQ(box.title, QStringLiteral("データベース・エラー"));
                EXPECT_TRUE(box.prompt.contains(QStringLiteral("ディスクの空き容量が足りません。"))) << box.prompt.toStdString();
                EXPECT_FALSE(box.prompt.contains(QStringLiteral("disk is full"))) << box.prompt.toStdString();
            }
            // Either the start ends, or it goes on with the file as it was.
            if (!menu->StartupFailed()) {
                EXPECT_FALSE(Ended());
                if (failed) {
                    EXPECT_EQ(boxes.boxes().size(), 1);
                    EXPECT_TRUE(boxes.boxes().first().prompt.startsWith(QStringLiteral("データベースの形式を新しくできませんでした：")));
                    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 30);
                    EXPECT_EQ(Rows(QStringLiteral("見積明細 WHERE 単価 = 1234.5")), 30);
                }
                Press(*menu, Qt::Key_Escape);
            }
        }
        ResetRuntime();
        CloseHandles();
        // No room at all fails; with enough the start goes through.
        if (freeBytes == 0)
            EXPECT_TRUE(failed);
        if (!failed)
            break;
        // The file is as it was, and it still opens with every document.
        EXPECT_EQ(drive->readFile("QTX/QUARVEL/Delbrane.mdb"), before);
    }

    // With room again the start upgrades the file and keeps every document.
    MsgBoxScript boxes;
    Start();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.prompts().join(" | ").toStdString();
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 30);
    EXPECT_EQ(Rows(QStringLiteral("見積明細 WHERE 単価 = 1234.5")), 30);
    EXPECT_NE(SchemaStampOf(drive->path("QTX/QUARVEL/Delbrane.mdb")), 0);
}
