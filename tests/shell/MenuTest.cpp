// The main menu driven by keys and clicks: the key map, the screens it opens
// and its return, the kinds handed over, the bulk erase and the shutdown.
#include <QAction>
#include <QCloseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "ShellFixture.h"
#include "db/Schema.h"
#include "entry/Quarvelsho.h"
#include "search/DataSelect.h"
#include "shell/SetInit.h"
#include "tests/support/FullDisk.h"
#include "tests/support/MenuWalk.h"
#include "tests/support/StoredDocuments.h"

using namespace vb;

namespace {

class MenuTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RegisterCompany();
        menu = Start();
        ASSERT_TRUE(script->boxes().isEmpty());
    }

    QRadioButton* Option(const char* name) { return Control<QRadioButton>(*menu, name); }

    // Two documents of two and one lines for every kind.
    static void SeedDocuments()
    {
        for (const QString& kind : schema::DocumentKinds()) {
            const QString header = schema::HeaderTable(kind), detail = schema::DetailTable(kind),
                          number = schema::NumberColumn(kind);
            for (int no : {1, 2})
                DbConnection.Execute(QStringLiteral("INSERT INTO %1 (%2, 得意先名) VALUES (%3, '客')").arg(header, number).arg(no));
            for (auto [no, line] : {std::pair{1, 1}, {1, 2}, {2, 1}})
                DbConnection.Execute(QStringLiteral("INSERT INTO %1 (%2, 明細行, 摘要) VALUES (%3, %4, '品')")
                                         .arg(detail, number).arg(no).arg(line));
        }
        // A document kept aside while it prints is no document of a kind.
        DbConnection.Execute(QStringLiteral("INSERT INTO テーブル退避 (見積書Ｎｏ, 得意先名) VALUES (1, '客')"));
        DbConnection.Execute(QStringLiteral("INSERT INTO 明細退避 (見積書Ｎｏ, 明細行, 摘要) VALUES (1, 1, '品')"));
    }

    // Rows of every table of the working database, by table.
    static std::map<QString, long long> TableRows()
    {
        std::map<QString, long long> rows;
        for (const DAO::TableDef& t : DaoDb.TableDefs().items())
            if (!(t.Attributes() & vb::dbSystemObject))
                rows[t.Name()] = Rows(t.Name());
        return rows;
    }

    // The tables that held rows before and hold none now; every other
    // table keeps its rows.
    static QStringList EmptiedTables(const std::map<QString, long long>& before)
    {
        QStringList emptied;
        const std::map<QString, long long> after = TableRows();
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [table, rows] : before) {
            const long long now = after.count(table) ? after.at(table) : -1;
            if (rows > 0 && now == 0)
                emptied << table;
            else
                EXPECT_EQ(now, rows) << table.toStdString();
        }
        emptied.sort();
        return emptied;
    }

    // The header and detail tables of the kinds, sorted.
    static QStringList DocumentTables(const QStringList& kinds)
    {
        QStringList tables;
        for (const QString& kind : kinds)
            tables << schema::HeaderTable(kind) << schema::DetailTable(kind);
        tables.sort();
        return tables;
    }

    // The kinds whose header and detail tables still hold their rows.
    static QStringList KindsWithRows()
    {
        QStringList kinds;
        for (const QString& kind : schema::DocumentKinds()) {
            const long long h = Rows(schema::HeaderTable(kind)), d = Rows(schema::DetailTable(kind));
            EXPECT_TRUE((h == 2 && d == 3) || (h == 0 && d == 0)) << kind.toStdString() << h << d;
            if (h)
                kinds << kind;
        }
        return kinds;
    }

    FormRef<Quarvel> menu;
};

} // namespace

TEST_F(MenuTest, FunctionKeysOpenTheirScreensAndTheMenuComesBack)
{
    struct Case {
        Qt::Key key;
        const char* form;
        const char* kind;   // DocKind handed to the screen
    };
    const Case cases[] = {
        {Qt::Key_F1, "Quarvelsho", "請求書"}, {Qt::Key_F2, "DataSelect", "請求書"},
        {Qt::Key_F3, "SETKYK", "請求書"},     {Qt::Key_F4, "SETTEK", "請求書"},
        {Qt::Key_F5, "SETTAN", "請求書"},     {Qt::Key_F6, "SETBIK", "請求書"},
        {Qt::Key_F7, "SetInit", "請求書"},    {Qt::Key_F8, "SETKoji", "請求書"},
        {Qt::Key_F10, "FrmBackUp", "支払書"}, {Qt::Key_F11, "FrmRestore", "支払書"},
    };
    // The search screen stands on the first stored 請求書 and holds its number.
    SeedDocuments();
    Click(Option("Option1_1"));
    Click(Option("Option3_2"));
    EXPECT_EQ(Caption(Control<QPushButton>(*menu, "cmdF1")), QStringLiteral("請 求 書 作 成　（F1）"));
    EXPECT_EQ(ForeColor(Control<QPushButton>(*menu, "cmdF2")), 0xFF0000);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Press(*menu, c.key);
        Form* shown = Forms::Active();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Name(), QString::fromLatin1(c.form));
        EXPECT_TRUE(shown->Visible());
        EXPECT_FALSE(menu->Visible());
        EXPECT_EQ(DocKind, QString::fromUtf8(c.kind));
        // The menu's buttons are off while the form is up, but for F7 and F8.
        for (QPushButton* b : menu->findChildren<QPushButton*>()) {
            const bool keptOn = b->objectName() == QLatin1String("cmdF7") || b->objectName() == QLatin1String("cmdF08");
            EXPECT_EQ(b->isEnabled(), keptOn) << b->objectName().toStdString();
        }
        EXPECT_EQ(DocNo, c.key == Qt::Key_F2 ? 1 : 0);

        // The backup and restore screens close with their 終了 button only.
        if (auto* exit = shown->findChild<QPushButton*>(QStringLiteral("btnExit")))
            Click(exit);
        else
            Press(*shown, Qt::Key_Escape);
        EXPECT_FALSE(shown->Visible());
        EXPECT_TRUE(menu->Visible());
        EXPECT_EQ(Forms::Active(), &*menu);
        for (QPushButton* b : menu->findChildren<QPushButton*>())
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        // The menu's activation takes the first group's kind again.
        EXPECT_EQ(DocKind, QStringLiteral("請求書"));
        EXPECT_EQ(DocNo, 0);
        EXPECT_EQ(LastFormName, QString::fromLatin1(c.form == QLatin1String("SetInit") ? "Quarvel" : c.form));
    }
    // F1 left the entry screen loaded and hidden.
    ASSERT_NE(Forms::Find<Quarvelsho>(), nullptr);
    EXPECT_FALSE(Forms::Find<Quarvelsho>()->Visible());
}

TEST_F(MenuTest, OtherKeysDoNothingButEnterKeepsTheRepairFlag)
{
    struct Case {
        Qt::Key key;
        bool repairKept;
    };
    const Case cases[] = {{Qt::Key_Return, true}, {Qt::Key_F9, false}, {Qt::Key_A, false}, {Qt::Key_5, false},
                          {Qt::Key_Right, false}, {Qt::Key_Down, false}, {Qt::Key_Space, false}};
    stored::Store(stored::Doc{});
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        // The entry screen's kind menu hands over to the search screen; a
        // correction from there, left with Esc on the entry screen and then
        // on the search screen: the menu is back with the repair flag set.
        QAction* kindItem = menuwalk::EntryScreen(*menu).findChild<QAction*>(QStringLiteral("Quarvel"));
        ASSERT_NE(kindItem, nullptr);
        kindItem->trigger();
        ProcessPending();
        ASSERT_TRUE(Forms::Find<DataSelect>() && Forms::Find<DataSelect>()->Visible());
        Quarvelsho& entry = menuwalk::Correct(*Forms::Find<DataSelect>(), 12);
        Press(entry, Qt::Key_Escape);
        const QPointer<DataSelect> search = Forms::Find<DataSelect>();
        ASSERT_TRUE(search && search->Visible()) << script->prompts().join(" | ").toStdString();
        Press(*search, Qt::Key_Escape);
        ASSERT_TRUE(menu->Visible());
        ASSERT_TRUE(OpenedForRepair);
        ASSERT_EQ(LastFormName, QStringLiteral("DataSelect"));
        script.reset();
        script = std::make_unique<MsgBoxScript>();
        // The focus rests on the selected kind of the first group.
        Form::SetFocus(Option("Option1_0"));
        ProcessPending();
        const QList<Form*> loaded = Forms::Loaded();

        Press(*menu, c.key);
        // Nothing moves: not the focus, not the kind chosen; no form opens.
        EXPECT_EQ(menu->ActiveControl(), Option("Option1_0"));
        EXPECT_TRUE(Value(Option("Option1_0")));
        EXPECT_EQ(CreateKind, QStringLiteral("見積書"));
        EXPECT_EQ(Forms::Loaded(), loaded);
        for (Form* f : Forms::Loaded())
            EXPECT_EQ(f->Visible(), f == &*menu) << f->Name().toStdString();
        EXPECT_TRUE(menu->Visible());
        EXPECT_EQ(LastFormName, QStringLiteral("Quarvel"));
        EXPECT_EQ(OpenedForRepair, c.repairKept);
        EXPECT_TRUE(script->boxes().isEmpty());
    }
}

TEST_F(MenuTest, KeysOnAFreshMenuOpenNoForm)
{
    Form::SetFocus(Option("Option1_0"));
    ProcessPending();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_F9, Qt::Key_A, Qt::Key_5, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space}) {
        SCOPED_TRACE(int(key));
        Press(*menu, key);
        EXPECT_EQ(Forms::Loaded(), QList<Form*>{&*menu});
        EXPECT_EQ(menu->ActiveControl(), Option("Option1_0"));
        EXPECT_TRUE(script->boxes().isEmpty());
    }
}

TEST_F(MenuTest, TabMovesTheFocus)
{
    QWidget* before = menu->ActiveControl();
    Press(*menu, Qt::Key_Tab);
    EXPECT_NE(menu->ActiveControl(), before);
    EXPECT_EQ(LastFormName, QStringLiteral("Quarvel"));
}

TEST_F(MenuTest, MenuStaysHiddenWhileTheSearchScreenIsUp)
{
    Quarvelsho& entry = menuwalk::EntryScreen(*menu);
    // The entry screen's kind menu, answered OK, hands over to the search
    // screen.
    QAction* kindItem = entry.findChild<QAction*>(QStringLiteral("Seikyu"));
    ASSERT_NE(kindItem, nullptr);
    kindItem->trigger();
    ProcessPending();
    const QPointer<DataSelect> search = Forms::Find<DataSelect>();
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->Visible());
    EXPECT_FALSE(entry.Visible());
    EXPECT_FALSE(menu->Visible());
    EXPECT_EQ(DocKind, QStringLiteral("請求書"));

    // The search screen's end (Esc, answered OK) shows the menu again.
    Press(*search, Qt::Key_Escape);
    EXPECT_FALSE(search->Visible());
    EXPECT_TRUE(menu->Visible());
    EXPECT_TRUE(Control<QPushButton>(*menu, "cmdF2")->isEnabled());
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].prompt, QStringLiteral("請求書データ検索を終了しますか？"));
}

TEST_F(MenuTest, BulkEraseOfOneKindEmptiesOnlyItsTwoTables)
{
    SeedDocuments();
    const auto before = TableRows();
    Click(Option("Option3_1"));
    script->answer(vbOK);
    Press(*menu, Qt::Key_F12);
    EXPECT_EQ(EmptiedTables(before), (QStringList{"請求明細", "請求書テーブル"}));

    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("請求書データを一括消去しますか？"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("請求書一括消去の確認"));
    EXPECT_EQ(script->boxes()[0].buttons, vbOKCancel + vbInformation + vbDefaultButton2);
    EXPECT_EQ(script->boxes()[1].prompt, QStringLiteral("データ一括消去が、正常に終了しました。"));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("請求書一括消去の終了"));
    EXPECT_EQ(script->boxes()[1].buttons, vbOKOnly);
    EXPECT_EQ(KindsWithRows(), (QStringList{"見積書", "支払書", "契約書", "請書", "納品書"}));
    // The backup group returns to 見積書.
    EXPECT_TRUE(Value(Option("Option3_0")));
    EXPECT_EQ(BackupKind, QStringLiteral("見積書"));
}

TEST_F(MenuTest, BulkEraseOfAllKindsAsksOnceAndReportsEachKind)
{
    SeedDocuments();
    const auto before = TableRows();
    ASSERT_TRUE(Value(Option("Option3_99")));
    script->answer(vbOK);
    Press(*menu, Qt::Key_F12);
    EXPECT_EQ(EmptiedTables(before), DocumentTables(schema::DocumentKinds()));

    QStringList titles;
    for (const MsgBoxScript::Box& b : script->boxes())
        titles << b.title;
    EXPECT_EQ(titles, (QStringList{"すべて一括消去の確認", "見積書一括消去の終了", "請求書一括消去の終了",
                                   "支払書一括消去の終了", "契約書一括消去の終了", "請書一括消去の終了",
                                   "納品書一括消去の終了"}));
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("すべてデータを一括消去しますか？"));
    EXPECT_TRUE(KindsWithRows().isEmpty());
    EXPECT_EQ(DocKind, QStringLiteral("納品書"));
    EXPECT_TRUE(Value(Option("Option3_0")));
}

TEST_F(MenuTest, BulkEraseCancelledErasesNothing)
{
    SeedDocuments();
    const auto before = TableRows();
    script->answer(vbCancel);
    Press(*menu, Qt::Key_F12);
    EXPECT_EQ(EmptiedTables(before), QStringList{});
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(KindsWithRows(), schema::DocumentKinds());
    EXPECT_TRUE(Value(Option("Option3_0")));
    EXPECT_EQ(BackupKind, QStringLiteral("見積書"));
}

TEST_F(MenuTest, BulkEraseQuestionAnsweredByItsDefaultButtonErasesNothing)
{
    SeedDocuments();
    const auto before = TableRows();
    // F12 and then Enter, for one kind and for すべて: Enter takes キャンセル.
    for (const char* option : {"Option3_2", "Option3_99"}) {
        SCOPED_TRACE(option);
        Click(Option(option));
        script.reset();
        script = std::make_unique<MsgBoxScript>();
        Press(*menu, Qt::Key_F12);
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].buttons, vbOKCancel + vbInformation + vbDefaultButton2);
        EXPECT_EQ(MsgBoxDefault(script->boxes()[0].buttons), vbCancel);
        EXPECT_EQ(EmptiedTables(before), QStringList{});
    }
    EXPECT_EQ(KindsWithRows(), schema::DocumentKinds());
}

TEST_F(MenuTest, BulkEraseThatFailsLeavesTheKindAsItWas)
{
    SeedDocuments();
    DbConnection.Execute(QStringLiteral("DROP TABLE 請明細"));
    Click(Option("Option3_4"));
    script->answer(vbOK);
    Press(*menu, Qt::Key_F12);

    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].prompt,
              QStringLiteral("請書データは一括消去できません。\r\n\r\nテーブルまたはクエリ '請明細' が見つかりません。"));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("削除エラー"));
    EXPECT_EQ(script->boxes()[1].icon(), vbCritical);
    EXPECT_EQ(Rows(QStringLiteral("請書テーブル")), 2);
    EXPECT_EQ(Rows(QStringLiteral("見積明細")), 3);

    // With "すべて" the kinds after the failing one are still erased.
    Click(Option("Option3_99"));
    script->answer(vbOK);
    Press(*menu, Qt::Key_F12);
    const QStringList prompts = script->prompts().mid(2);
    const QString done = QStringLiteral("データ一括消去が、正常に終了しました。");
    EXPECT_EQ(prompts, (QStringList{"すべてデータを一括消去しますか？", done, done, done, done,
                                    "請書データは一括消去できません。\r\n\r\nテーブルまたはクエリ '請明細' が見つかりません。",
                                    done}));
    EXPECT_EQ(Rows(QStringLiteral("請書テーブル")), 2);
    for (const char* table : {"見積書テーブル", "請求明細", "支払書テーブル", "契約明細", "納品書テーブル", "納品明細"})
        EXPECT_EQ(Rows(QString::fromUtf8(table)), 0) << table;
}

TEST_F(MenuTest, BulkEraseRefusedByAFullDiskAtItsCommitIsToldAndTheMenuGoesOn)
{
    SeedDocuments();
    const auto before = TableRows();
    Click(Option("Option3_1"));
    script->answer(vbOK);
    {
        const FullDisk full(drive->path(QStringLiteral("QTX/QUARVEL")));
        Press(*menu, Qt::Key_F12);
        EXPECT_GT(full.refused(), 0);
    }
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].prompt,
              QStringLiteral("請求書データは一括消去できません。\r\n\r\nディスクの空き容量が足りません。"));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("削除エラー"));
    EXPECT_FALSE(Ended());
    EXPECT_EQ(EmptiedTables(before), QStringList{});
    EXPECT_TRUE(menu->Visible());
    EXPECT_TRUE(Control<QPushButton>(*menu, "cmdF12")->isEnabled());
    // With room again the same key erases the kind.
    Click(Option("Option3_1"));
    script->answer(vbOK);
    Press(*menu, Qt::Key_F12);
    EXPECT_EQ(EmptiedTables(before), (QStringList{"請求明細", "請求書テーブル"}));
}

TEST_F(MenuTest, EscEndsTheProgramAndClosesTheDatabase)
{
    Press(*menu, Qt::Key_Escape);
    EXPECT_TRUE(Ended());
    // The menu has ended with the program; a reference to it now shows no form.
    EXPECT_FALSE(Forms::IsLoaded<Quarvel>());
    EXPECT_TRUE(Forms::Loaded().isEmpty());
    EXPECT_FALSE(menu.Visible());
    EXPECT_TRUE(DbConnection.isNothing() || DbConnection.State() == ADODB::adStateClosed);
    EXPECT_TRUE(LookupDb.isNothing());
    EXPECT_TRUE(DaoDb.isNothing());
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(MenuTest, ClosingTheWindowEndsTheProgramAsTheEndButtonDoes)
{
    Click(Option("Option1_2"));
    menu->close();
    ProcessPending();
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(DbConnection.isNothing() || DbConnection.State() == ADODB::adStateClosed);
    EXPECT_TRUE(DaoDb.isNothing());
}

TEST_F(MenuTest, ClosingTheWindowDuringTheEraseEndsTheProgramOnlyAfterIt)
{
    // The close box is clicked while the erase of all kinds lets events run
    // between its statements: every kind is still erased, then the program
    // ends as with 終了.
    SeedDocuments();
    QCoreApplication::postEvent(&*menu, new QCloseEvent);
    script->answer(vbOK);
    Press(*menu, Qt::Key_F12);
    EXPECT_EQ(script->boxes().size(), 7) << script->prompts().join(" | ").toStdString();
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(DbConnection.isNothing() || DbConnection.State() == ADODB::adStateClosed);
    ResetRuntime();
    Start();
    EXPECT_TRUE(KindsWithRows().isEmpty());
}

TEST_F(MenuTest, ShutdownCopesWithHandlesAnotherScreenClosed)
{
    // The entry screen's unload closes the connection and LookupDb.
    CloseConnection(DbConnection);
    LookupDb.Close();
    LookupDb.setNothing();
    Click(Control<QPushButton>(*menu, "cmdEnd"));
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_TRUE(DaoDb.isNothing());
}

TEST_F(MenuTest, FirstGroupSetsTheCaptionsAndColourOfF1AndF2)
{
    struct Case {
        const char* option;
        const char* kind;
        const char* f1;
        const char* f2;
        long color;
    };
    const Case cases[] = {
        {"Option1_1", "請求書", "請 求 書 作 成　（F1）", "請 求 書 検 索　（F2）", 0xFF0000},
        {"Option1_2", "支払書", "支 払 書 作 成　（F1）", "支 払 書 検 索　（F2）", 0x8000},
        {"Option1_3", "契約書", "契 約 書 作 成　（F1）", "契 約 書 検 索　（F2）", 0x8000},
        {"Option1_4", "請書", "請　書　作　成　（F1）", "請　書　検　索　（F2）", 0x8000},
        {"Option1_5", "納品書", "納 品 書 作 成　（F1）", "納 品 書 検 索　（F2）", 0x8000},
        {"Option1_0", "見積書", "見 積 書 作 成　（F1）", "見 積 書 検 索　（F2）", 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Click(Option(c.option));
        EXPECT_EQ(CreateKind, QString::fromUtf8(c.kind));
        for (const char* button : {"cmdF1", "cmdF2"})
            EXPECT_EQ(ForeColor(Control<QPushButton>(*menu, button)), c.color) << button;
        EXPECT_EQ(Caption(Control<QPushButton>(*menu, "cmdF1")), QString::fromUtf8(c.f1));
        EXPECT_EQ(Caption(Control<QPushButton>(*menu, "cmdF2")), QString::fromUtf8(c.f2));
    }
}

TEST_F(MenuTest, F4OpensTheItemMasterDirectly)
{
    Press(*menu, Qt::Key_F4);
    // The item master fills its unit list itself: the entry screen is not
    // loaded on the way.
    EXPECT_TRUE(Forms::Find<Quarvelsho>().isNull());
    ASSERT_NE(Forms::Active(), nullptr);
    EXPECT_EQ(Forms::Active()->Name(), QStringLiteral("SETTEK"));
    Press(*Forms::Active(), Qt::Key_Escape);
    EXPECT_TRUE(menu->Visible());
}
