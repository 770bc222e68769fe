// The entry screen's frame driven from the main menu: the captions of each
// kind and mode, the search screen's hand-over, the menus, Esc and close, and
// the master caches that its activation reloads.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "entry/Quarvelsho.h"
#include "search/DataSelect.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/MenuWalk.h"
#include "tests/support/StoredDocuments.h"
#include "tests/support/Typing.h"

using namespace vb;

namespace {

class EntryFrameTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RegisterCompany();
        menu = std::make_unique<FormRef<Quarvel>>(Start());
        ASSERT_TRUE(script->boxes().isEmpty());
    }

    void TearDown() override
    {
        menu.reset();
        ShellTest::TearDown();
    }

    // The entry screen as the menu's F1 shows it for the kind of option
    // button `kindIndex` of the menu's first group.
    Quarvelsho& OpenFromMenu(int kindIndex = 0) { return menuwalk::EntryScreen(**menu, kindIndex); }

    // The search screen's 個別修正 of the stored 見積書 `number`: menu, F2, the
    // number typed, F1.
    Quarvelsho& OpenForCorrection(long number) { return menuwalk::Correction(**menu, number); }

    // A 見積書 of customer 012 山田工務店 and job 034 駅前改修工事.
    static void StoreEstimate(long number)
    {
        stored::Doc doc;
        doc.number = number;
        doc.customerNo = 12;
        doc.customer = QStringLiteral("山田工務店");
        doc.jobNo = 34;
        doc.job = QStringLiteral("駅前改修工事");
        stored::Store(doc);
    }

    static void Choose(Form& f, const char* item)
    {
        QAction* action = f.findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
        ProcessPending();
    }

    // Opens a master form from the 登録機能 menu and leaves it with Esc;
    // `whileOpen` runs while it is shown.
    static void VisitMaster(Quarvelsho& f, const char* item, const std::function<void()>& whileOpen = {})
    {
        Choose(f, item);
        Form* master = Forms::Active();
        ASSERT_NE(master, &f);
        ASSERT_TRUE(master && master->Visible());
        if (whileOpen)
            whileOpen();
        Press(*master, Qt::Key_Escape);
        ASSERT_TRUE(f.Visible());
    }

    static QLineEdit* Box(const Form& f, const char* name) { return Control<QLineEdit>(f, name); }

    std::unique_ptr<FormRef<Quarvel>> menu;
};

} // namespace

TEST_F(EntryFrameTest, F1ShowsANewDocumentOfTheKindWithItsCaptions)
{
    struct Case {
        int option;
        const char* kind;
        const char* number;
        const char* remove;
        const char* check;
    };
    const Case cases[] = {
        {0, "見積書", " 見積書Ｎｏ", "見積No削除", "見積書Noの印刷"},
        {1, "請求書", " 請求書Ｎｏ", "請求No削除", "請求書Noの印刷"},
        {2, "支払書", " 支払書Ｎｏ", "支払No削除", "支払書Noの印刷"},
        {3, "契約書", " 契約書Ｎｏ", "契約No削除", "契約書Noの印刷"},
        {4, "請書", " 請書Ｎｏ", "請No削除", "請書Noの印刷"},
        {5, "納品書", " 納品書Ｎｏ", "納品No削除", "納品書Noの印刷"},
    };
    // 請書 has documents up to number 41; the next one is proposed.
    DbConnection.Execute(QStringLiteral("INSERT INTO 請書テーブル (請書Ｎｏ) VALUES (41)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString kind = QString::fromUtf8(c.kind);
        Quarvelsho& f = OpenFromMenu(c.option);
        EXPECT_EQ(DocKind, kind);
        EXPECT_EQ(f.Caption(), kind + QStringLiteral("作成プログラム"));
        EXPECT_EQ(f.DocumentMode(), Quarvelsho::Mode::NewDocument);
        EXPECT_EQ(Caption(Control<QLabel>(f, "lblQvarlNO")), QString::fromUtf8(c.number));
        EXPECT_EQ(Caption(Control<QPushButton>(f, "cmdQvarDelete")), QString::fromUtf8(c.remove));
        EXPECT_EQ(Caption(Control<QCheckBox>(f, "chkNO")), QString::fromUtf8(c.check));
        EXPECT_EQ(f.findChild<QAction*>(QStringLiteral("AllDelete"))->text(), kind + QStringLiteral("データの一括消去"));
        EXPECT_EQ(LastFormName, QStringLiteral("Quarvelsho"));
        // An empty number box gets the next free number and today's dates
        // (6 May 2024: R06/05/06 and one month later).
        EXPECT_EQ(Text(Box(f, "txtQvarNo")), c.option == 4 ? QStringLiteral("42") : QStringLiteral("1"));
        EXPECT_EQ(f.ActiveControl(), Box(f, "txtQvarNo"));
        EXPECT_EQ(Text(Box(f, "txtDateY_0")) + Text(Box(f, "txtDateM_0")) + Text(Box(f, "txtDateD_0")), QStringLiteral("060506"));
        EXPECT_EQ(Text(Box(f, "txtKigenY_1")) + Text(Box(f, "txtKigenM_1")) + Text(Box(f, "txtKigenD_1")), QStringLiteral("20240606"));
        EXPECT_EQ(Text(Control<QComboBox>(f, "CmbGenS")), QStringLiteral("R"));
        EXPECT_EQ(Text(Control<QComboBox>(f, "cmbTax")), QStringLiteral("外税"));
        EXPECT_EQ(Caption(Control<QLabel>(f, "lblPage")), QStringLiteral("  1"));
        EXPECT_EQ(Text(Box(f, "txtMsgNO_19")), QStringLiteral("20"));
        EXPECT_EQ(Text(Box(f, "txtMsgNO_24")), QStringLiteral("5"));

        // Esc asks with the caption and hides the screen; the menu comes back.
        Press(f, Qt::Key_Escape);
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, kind + QStringLiteral("作成プログラムを終了しますか？"));
        EXPECT_EQ(script->boxes()[0].title, kind + QStringLiteral("終了の確認"));
        EXPECT_EQ(script->boxes()[0].buttonSet(), vbOKCancel);
        EXPECT_EQ(script->boxes()[0].icon(), vbInformation);
        EXPECT_FALSE(f.Visible());
        EXPECT_TRUE((*menu)->Visible());
        // The number box was emptied, so the next showing proposes a number again.
        EXPECT_EQ(Text(Box(f, "txtQvarNo")), QString());
        script.reset();
        script = std::make_unique<MsgBoxScript>();
    }
    // The form was loaded once.
    EXPECT_EQ(Forms::Loaded().count(&*Forms::Find<Quarvelsho>()), 1);
}

TEST_F(EntryFrameTest, EscAnsweredCancelKeepsTheScreen)
{
    Quarvelsho& f = OpenFromMenu();
    Type(Box(f, "txtTokuMei"), QStringLiteral("ABC"));
    script->answer(vbCancel);
    Press(f, Qt::Key_Escape);
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("ABC"));
    EXPECT_FALSE((*menu)->Visible());
}

TEST_F(EntryFrameTest, CorrectionHandOverLoadsOnceAndFillsCustomerAndJobOnce)
{
    StoreEstimate(12);
    Quarvelsho& f = OpenForCorrection(12);
    EXPECT_EQ(f.Caption(), QStringLiteral("見積書修正プログラム"));
    EXPECT_EQ(f.DocumentMode(), Quarvelsho::Mode::Correction);
    EXPECT_FALSE(AutoLoad);
    EXPECT_TRUE(RepairFlag);
    QLineEdit* number = Box(f, "txtQvarNo");
    EXPECT_EQ(Text(number), QStringLiteral("12"));
    EXPECT_FALSE(number->isEnabled());
    EXPECT_EQ(Text(Box(f, "txtTokuNo")), QStringLiteral("012"));
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("山田工務店"));
    EXPECT_EQ(Text(Box(f, "txtKenNO")), QStringLiteral("034"));
    EXPECT_EQ(Text(Box(f, "txtKenNM")), QStringLiteral("駅前改修工事"));

    // The user changes the customer's name, visits a master and comes back:
    // the hand-over is not written over the change, nothing is loaded again.
    Form::SetFocus(Box(f, "txtTokuMei"));
    ProcessPending();
    Box(f, "txtTokuMei")->clear();
    Type(Box(f, "txtTokuMei"), QStringLiteral("ABC"));
    Form::SetFocus(Box(f, "txtKenNM"));
    ProcessPending();
    Box(f, "txtKenNM")->selectAll();
    Type(Box(f, "txtKenNM"), QStringLiteral("別工事"));
    VisitMaster(f, "Tokui");
    EXPECT_EQ(f.Caption(), QStringLiteral("見積書修正プログラム"));
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("ABC"));
    EXPECT_EQ(Text(Box(f, "txtKenNM")), QStringLiteral("別工事"));
    EXPECT_EQ(Text(number), QStringLiteral("12"));
    EXPECT_FALSE(number->isEnabled());
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryFrameTest, CorrectionSetsEachEraComboFromItsDate)
{
    struct Case {
        const char* issue;
        const char* valid;
        const char* issueEra;
        const char* validEra;
    };
    // A combo whose date is missing keeps the 令和 of the form's load, and a
    // 平成 validity under a 令和 issue combo goes back to 令和.
    const Case cases[] = {
        {"2019/04/30", "2019/05/01", "H", "R"},
        {"2016/05/01", "2016/06/01", "H", "H"},
        {"2019/05/01", "", "R", "R"},
        {"0000/00/00", "2019/04/01", "R", "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.issue);
        vb::ResetRuntime();
        menu = std::make_unique<FormRef<Quarvel>>(Start());
        // The stored document, and the dates its opening gives.
        auto dateValue = [](const char* date) {
            return QDate::fromString(QString::fromLatin1(date), QStringLiteral("yyyy/MM/dd")).isValid()
                       ? QStringLiteral("#%1#").arg(QString::fromLatin1(date))
                       : QStringLiteral("NULL");
        };
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積書テーブル"));
        DbConnection.Execute(QStringLiteral("INSERT INTO 見積書テーブル (見積書Ｎｏ, 日付, 有効期限) VALUES (7, %1, %2)")
                                 .arg(dateValue(c.issue), dateValue(c.valid)));
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積明細"));
        DbConnection.Execute(QStringLiteral("INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 摘要Ｃｄ, 摘要) VALUES (7, 1, 999, '品')"));
        Quarvelsho& f = OpenForCorrection(7);
        EXPECT_EQ(Text(Control<QComboBox>(f, "CmbGenS")), QString::fromLatin1(c.issueEra));
        EXPECT_EQ(Text(Control<QComboBox>(f, "CmbGenE")), QString::fromLatin1(c.validEra));
    }
}

TEST_F(EntryFrameTest, KindMenuAsksAndHandsOverToTheSearchScreen)
{
    struct Case {
        const char* item;
        const char* kind;
    };
    const Case cases[] = {{"Quarvel", "見積書"}, {"Seikyu", "請求書"}, {"Shiharai", "支払書"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QString kind = QString::fromUtf8(c.kind);
        Quarvelsho& f = OpenFromMenu(3);
        // Cancel leaves everything as it was.
        script->answer(vbCancel);
        Choose(f, c.item);
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, kind + QStringLiteral("データを表示しますか？"));
        EXPECT_EQ(script->boxes()[0].title, QStringLiteral("確認"));
        EXPECT_EQ(script->boxes()[0].buttonSet(), vbOKCancel);
        EXPECT_EQ(script->boxes()[0].icon(), vbInformation);
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(DocKind, QStringLiteral("契約書"));

        Choose(f, c.item);
        EXPECT_EQ(DocKind, kind);
        EXPECT_FALSE(f.Visible());
        const QPointer<DataSelect> search = Forms::Find<DataSelect>();
        ASSERT_FALSE(search.isNull());
        EXPECT_TRUE(search->Visible());
        // The menu stays hidden while the search screen is up.
        EXPECT_FALSE((*menu)->Visible());
        // Its Esc, answered OK, hides it and shows the menu.
        Press(*search, Qt::Key_Escape);
        EXPECT_FALSE(search->Visible());
        EXPECT_TRUE((*menu)->Visible());
        ASSERT_EQ(script->boxes().size(), 3);
        EXPECT_EQ(script->boxes()[2].prompt, kind + QStringLiteral("データ検索を終了しますか？"));
        script.reset();
        script = std::make_unique<MsgBoxScript>();
    }
}

TEST_F(EntryFrameTest, MasterFormReloadsTheCachesAndAPickListDoesNot)
{
    Quarvelsho& f = OpenFromMenu();
    EXPECT_EQ(f.Caches().TokuiListCount, 0);
    // Unit slots that were never used: the blank entry alone.
    EXPECT_EQ(ListCount(Control<QComboBox>(f, "CmbTani_0")), 1);
    Text(Control<QComboBox>(f, "CmbTani_3"), QStringLiteral("   式"));

    // Slot 2 holds a blank: a cleared slot, not a customer.
    DaoDb.Execute(QStringLiteral("UPDATE 取引先テーブル SET 会社名 = '山田建設' WHERE 会社コード = 1"));
    DaoDb.Execute(QStringLiteral("UPDATE 取引先テーブル SET 会社名 = ' ' WHERE 会社コード = 2"));
    DaoDb.Execute(QStringLiteral("UPDATE 取引先テーブル SET 会社名 = '佐藤''s 商会' WHERE 会社コード = 3"));
    DaoDb.Execute(QStringLiteral("UPDATE 単位テーブル SET 単位 = 'ｍ' WHERE Ｎｏ = 1"));
    DaoDb.Execute(QStringLiteral("UPDATE 単位テーブル SET 単位 = 'ケース以上' WHERE Ｎｏ = 2"));
    VisitMaster(f, "Bikou");
    EXPECT_EQ(f.Caches().TokuiListCount, 2);
    EXPECT_EQ(f.Caches().TokuiCodeList, (std::vector<long>{0, 1, 3}));
    EXPECT_EQ(f.Caches().TokuiNameList[2], QStringLiteral("佐藤's 商会"));
    for (int j : {0, 19}) {
        QComboBox* units = Control<QComboBox>(f, QStringLiteral("CmbTani_%1").arg(j).toLatin1().constData());
        ASSERT_EQ(ListCount(units), 3);
        EXPECT_EQ(List(units, 0), QStringLiteral("　　　　"));
        EXPECT_EQ(List(units, 1), QStringLiteral("   ｍ"));
        EXPECT_EQ(List(units, 2), QStringLiteral("ケース以上"));
    }
    // A combo keeps the unit of its line, right-aligned.
    EXPECT_EQ(Text(Control<QComboBox>(f, "CmbTani_3")), QStringLiteral("   式"));

    // Back from a pick list (the job list, opened by Enter on an empty job
    // number and left with Esc): the customers are not read again.
    DaoDb.Execute(QStringLiteral("UPDATE 取引先テーブル SET 会社名 = '鈴木組' WHERE 会社コード = 4"));
    QLineEdit* job = Box(f, "txtKenNO");
    Form::SetFocus(job);
    ProcessPending();
    job->selectAll();
    QTest::keyClick(job, Qt::Key_Delete);
    Press(f, Qt::Key_Return);
    Form* list = Forms::Active();
    ASSERT_TRUE(list && list->Visible());
    ASSERT_EQ(list->Name(), QStringLiteral("inpKoji"));
    EXPECT_EQ(LastFormName, QStringLiteral("inpKoji"));
    Press(*list, Qt::Key_Escape);
    ASSERT_FALSE(list->Visible());
    ASSERT_TRUE(f.Visible());
    EXPECT_EQ(f.Caches().TokuiListCount, 2);
    EXPECT_EQ(LastFormName, QStringLiteral("Quarvelsho"));
    // The next return from a master reads it.
    VisitMaster(f, "Tekiyo");
    EXPECT_EQ(f.Caches().TokuiListCount, 3);
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryFrameTest, CachesHoldTheirRowsAndEntryZeroForATableWithoutRows)
{
    DaoDb.Execute(QStringLiteral("DELETE FROM 備考テーブル"));
    DaoDb.Execute(QStringLiteral("DELETE FROM 単位テーブル"));
    DaoDb.Execute(QStringLiteral("UPDATE 工事テーブル SET 工事名 = ' ', 取引先コード = 12 WHERE 番号 = 5"));
    DaoDb.Execute(QStringLiteral("UPDATE 摘要テーブル SET 摘要 = '鉄筋', 初期単位 = 'ｔ', 基本単価 = 1500.5 WHERE コード = 1"));
    DaoDb.Execute(QStringLiteral("UPDATE 摘要テーブル SET 摘要 = '加工', 初期単位 = '', 基本単価 = NULL WHERE コード = 2"));
    Quarvelsho& f = OpenFromMenu();
    const MasterCaches& c = f.Caches();

    // No customer yet, no remark at all: entry 0 alone.
    EXPECT_EQ(c.TokuiListCount, 0);
    EXPECT_EQ(c.TokuiCodeList, std::vector<long>{0});
    EXPECT_EQ(c.BikouListCount, 0);
    EXPECT_EQ(c.BikouCodeList, std::vector<long>{0});
    EXPECT_EQ(c.BikouTextList, std::vector<QString>{QString()});
    // An empty unit table leaves the unit combos without entries.
    for (int j : {0, 7, 19})
        EXPECT_EQ(ListCount(Control<QComboBox>(f, QStringLiteral("CmbTani_%1").arg(j).toLatin1().constData())), 0);

    // Every job slot, a blank name included.
    EXPECT_EQ(c.KojiListCount, 500);
    EXPECT_EQ(c.KojiCount, 500);
    EXPECT_EQ(c.KojiNameList[5], QStringLiteral(" "));
    EXPECT_EQ(c.KojiTokuiList[5], 12);
    // Items 1 to 400 and the reserved 998 and 999.
    ASSERT_EQ(c.TekiyoListCount, 402);
    EXPECT_EQ(c.TekiyoCodeList[1], 1);
    EXPECT_EQ(c.TekiyoTextList[1], QStringLiteral("鉄筋"));
    EXPECT_EQ(c.TekiyoUnitList[1], QStringLiteral("   ｔ"));
    EXPECT_EQ(c.TekiyoPriceList[1], Currency::FromRaw(15005000));
    EXPECT_EQ(c.TekiyoUnitList[2], QStringLiteral("    "));
    EXPECT_EQ(c.TekiyoPriceList[2], Currency());
    EXPECT_EQ(c.TekiyoUnitList[3], QString());
    EXPECT_EQ(c.TekiyoCodeList[401], 998);
    EXPECT_EQ(c.TekiyoTextList[401], QStringLiteral("小計"));
    EXPECT_EQ(c.TekiyoCodeList[402], 999);
}

TEST_F(EntryFrameTest, DatabaseErrorInACacheLoaderIsShownAndTheScreenGoesOn)
{
    DaoDb.Execute(QStringLiteral("UPDATE 備考テーブル SET 備考内容 = '現場渡し' WHERE Ｎｏ = 1"));
    Quarvelsho& f = OpenFromMenu();
    Type(Box(f, "txtTokuMei"), QStringLiteral("ABC"));
    ASSERT_EQ(f.Caches().BikouTextList[1], QStringLiteral("現場渡し"));
    const long remarks = f.Caches().BikouListCount;

    DbConnection.Execute(QStringLiteral("DROP TABLE 備考テーブル"));
    VisitMaster(f, "Tekiyo");
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_TRUE(script->boxes()[0].prompt.startsWith(QStringLiteral("マスタデータを読み込めませんでした。")));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("データベース・エラー"));
    EXPECT_EQ(script->boxes()[0].icon(), vbCritical);
    // The screen is as it was, the remark cache too; the program goes on.
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(Ended());
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("ABC"));
    EXPECT_EQ(f.Caption(), QStringLiteral("見積書作成プログラム"));
    EXPECT_EQ(f.Caches().BikouListCount, remarks);
    EXPECT_EQ(f.Caches().BikouTextList[1], QStringLiteral("現場渡し"));
}

TEST_F(EntryFrameTest, ClosingTheWindowHidesTheScreenAndKeepsTheDatabaseOpen)
{
    // Opened from the menu: the menu comes back.
    Quarvelsho& f = OpenFromMenu();
    f.close();
    ProcessPending();
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(Forms::Find<Quarvelsho>().data(), &f);
    EXPECT_EQ(DbConnection.State(), ADODB::adStateOpen);
    EXPECT_TRUE(LookupDb.isOpen());
    EXPECT_TRUE((*menu)->Visible());

    // Opened for correction from the search screen: the close ends the
    // correction's hand-over, and the search screen comes back.
    StoreEstimate(12);
    Quarvelsho& g = OpenForCorrection(12);
    EXPECT_EQ(&g, &f);
    EXPECT_TRUE(OpenedForRepair);
    g.close();
    ProcessPending();
    EXPECT_FALSE(g.Visible());
    EXPECT_FALSE(OpenedForRepair);
    EXPECT_EQ(Forms::Find<Quarvelsho>().data(), &f);
    EXPECT_EQ(DbConnection.State(), ADODB::adStateOpen);
    EXPECT_TRUE(LookupDb.isOpen());
    const QPointer<DataSelect> search = Forms::Find<DataSelect>();
    ASSERT_TRUE(search && search->Visible());
    Press(*search, Qt::Key_Escape);
    EXPECT_TRUE((*menu)->Visible());
    // The menu's screens still read the database.
    EXPECT_GE(Rows(QStringLiteral("取引先テーブル")), 400);
}

TEST_F(EntryFrameTest, ResizingBelowTheSmallestSizeSnapsBack)
{
    Quarvelsho& f = OpenFromMenu();
    f.resize(400, 300);
    ProcessPending();
    EXPECT_GE(f.Width(), 15240 - 15);
    EXPECT_GE(f.Height(), 10680 - 15);
    f.resize(1200, 800);
    ProcessPending();
    EXPECT_EQ(f.width(), 1200);
}

TEST_F(EntryFrameTest, BulkEraseAsksAndEmptiesOnlyTheKindsTables)
{
    DbConnection.Execute(QStringLiteral("INSERT INTO 請求書テーブル (請求書Ｎｏ) VALUES (5)"));
    DbConnection.Execute(QStringLiteral("INSERT INTO 請求明細 (請求書Ｎｏ, 明細行) VALUES (5, 1)"));
    DbConnection.Execute(QStringLiteral("INSERT INTO 見積書テーブル (見積書Ｎｏ) VALUES (3)"));
    Quarvelsho& f = OpenFromMenu(1);
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("6"));
    script->answer(vbCancel);
    Choose(f, "AllDelete");
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 1);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("請求書データを一括消去しますか？"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("請求書一括消去の確認"));
    EXPECT_EQ(script->boxes()[0].buttons, vbOKCancel + vbInformation + vbDefaultButton2);

    // The default button is キャンセル: Enter alone erases nothing.
    Choose(f, "AllDelete");
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 1);

    script->answer(vbOK);
    Choose(f, "AllDelete");
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 0);
    EXPECT_EQ(Rows(QStringLiteral("請求明細")), 0);
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 1);
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("1"));
    EXPECT_TRUE(Box(f, "txtQvarNo")->isEnabled());
}

TEST_F(EntryFrameTest, BackupAndRestoreOpenTheirScreensAndRestoreStartsANewDocument)
{
    Quarvelsho& f = OpenFromMenu();
    Press(f, Qt::Key_Return);
    EXPECT_FALSE(Box(f, "txtQvarNo")->isEnabled());
    for (const char* item : {"BackUp", "Restore"}) {
        SCOPED_TRACE(item);
        Choose(f, item);
        Form* shown = Forms::Active();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Name(), QString::fromLatin1(item == QLatin1String("BackUp") ? "FrmBackUp" : "FrmRestore"));
        EXPECT_EQ(DocKind, QStringLiteral("見積書"));
        // Both screens close with their 終了 button; Esc does nothing there.
        Press(*shown, Qt::Key_Escape);
        EXPECT_TRUE(shown->Visible());
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("btnExit")), Qt::LeftButton);
        vb::ProcessPending();
        EXPECT_TRUE(f.Visible());
    }
    // After the restore the screen holds a new document again.
    EXPECT_TRUE(Box(f, "txtQvarNo")->isEnabled());
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("1"));
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtQvarNo"));
}
