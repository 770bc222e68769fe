// Opening a stored document on the entry screen by its number and storing it
// back: what the screen shows of header, lines, pages, remarks and totals,
// the save → open round trip, and a database that refuses either.
#include <QGroupBox>
#include <QPushButton>
#include <functional>

#include "common/Module1.h"
#include "common/SettingsFiles.h"
#include "entry/PrinterFrame.h"
#include "print/PrinterSetting.h"
#include "search/DataSelect.h"
#include "tests/entry/EntryDocumentFixture.h"

using namespace vb;

TEST_F(EntryDocumentTest, StoredDocumentShowsItsHeaderLinesPagesRemarksAndTotals)
{
    // 25 lines are more than the 20 line rows of a page, so that five of them lie outside what the
    // first page shows.
    Store(12, 25);
    // The values are picked for their conversions: a date of another era than the validity date, a
    // zero that shows as empty, a rate other than the default, and a remark with a number but a
    // blank text.
    DbConnection.Execute(QStringLiteral(
        "UPDATE 見積書テーブル SET 日付 = #2016/05/01#, 工事Ｎｏ = 0, 消費税率 = 8, 備考Ｎｏ１ = 3, 備考１ = '現場渡し', "
        "備考Ｎｏ５ = 12, 備考５ = '  ' WHERE 見積書Ｎｏ = 12"));
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    EXPECT_TRUE(script->boxes().isEmpty());

    EXPECT_EQ(DetailCount, 25);
    EXPECT_EQ(LineCount, 25);
    // While a document is open its number is locked, so a save goes to the number that was opened.
    EXPECT_FALSE(Box(f, "txtQvarNo")->isEnabled());
    EXPECT_EQ(f.PageShown(), 1);
    EXPECT_EQ(Caption(f, "lblPage"), QStringLiteral("  1"));
    EXPECT_EQ(Text(Box(f, "txtTekiyo_19")), QStringLiteral("足場 20"));
    EXPECT_EQ(Text(Box(f, "txtMsgNO_19")), QStringLiteral("20"));
    EXPECT_EQ(Text(Box(f, "txtTekCD_0")), QStringLiteral("5"));
    EXPECT_EQ(Text(Box(f, "txtSuryo_0")), QStringLiteral("2.000"));
    EXPECT_EQ(Text(Combo(f, "CmbTani_0")), QStringLiteral("   式"));
    EXPECT_EQ(Text(Box(f, "txtTanka_0")), QStringLiteral("1,500"));
    EXPECT_EQ(Text(Box(f, "txtKingaku_0")), QStringLiteral("3,000"));
    // A stored document puts the focus on its first line, where a new one starts at the customer
    // number.
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtTekCD_0"));

    // 25 lines of 3,000 with 8 % on top.
    EXPECT_EQ(Caption(f, "lblTotal"), QStringLiteral("75,000"));
    // The totals include the lines that are not on the page: the 20 visible ones alone would give
    // 60,000 and a tax of 4,800.
    EXPECT_EQ(Caption(f, "lblTaxAmo"), QStringLiteral("6,000"));
    EXPECT_EQ(Caption(f, "lblInTaxAmo"), QStringLiteral("81,000"));
    EXPECT_EQ(Text(Combo(f, "cmbTax")), QStringLiteral("外税"));
    EXPECT_EQ(Text(Box(f, "txtTax")), QStringLiteral("8.00"));

    // The customer number is stored as a number and shown with three digits; a site number of 0
    // means none and leaves its box empty.
    EXPECT_EQ(Text(Box(f, "txtTokuNo")), QStringLiteral("007"));
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("山田建設"));
    EXPECT_EQ(Text(Box(f, "txtKenNO")), QString());
    EXPECT_EQ(Text(Box(f, "txtKenNM")), QStringLiteral("倉庫改修"));
    // A 平成 date comes back in 平成, the validity date in 令和.
    EXPECT_EQ(Text(Combo(f, "CmbGenS")), QStringLiteral("H"));
    // Year 28 is 2016 − 1988. Frame 0 holds the era years and frame 1 the western ones, and both
    // are filled whichever is in use.
    EXPECT_EQ(Date(f, "txtDate", 0), QStringLiteral("28/05/01"));
    EXPECT_EQ(Date(f, "txtDate", 1), QStringLiteral("2016/05/01"));
    EXPECT_EQ(Text(Combo(f, "CmbGenE")), QStringLiteral("R"));
    // 2024 − 2018 gives year 6 of 令和.
    EXPECT_EQ(Date(f, "txtKigen", 0), QStringLiteral("06/06/06"));
    // Remark 1, and remark 5 whose text is blank shows no number.
    EXPECT_EQ(Text(Box(f, "txtTekCD_20")), QStringLiteral("3"));
    EXPECT_EQ(Text(Box(f, "txtTekiyo_20")), QStringLiteral("現場渡し"));
    EXPECT_EQ(Text(Box(f, "txtTekCD_24")), QString());
    // The row's own number is a fixed label and stays, unlike the remark's code.
    EXPECT_EQ(Text(Box(f, "txtMsgNO_24")), QStringLiteral("5"));

    // Saved again as it was shown, the 平成 date stays 2016.
    ASSERT_TRUE(f.SaveHeaderAndDetails());
    // Year 28 counted in 令和 would have been stored as 2046, so the era must travel with the year.
    EXPECT_EQ(Header(QStringLiteral("日付")), QStringLiteral("2016/05/01"));
    EXPECT_EQ(Header(QStringLiteral("合計金額")), QStringLiteral("81000"));
    EXPECT_EQ(LineRows(), 25);
}

TEST_F(EntryDocumentTest, NumberWithNothingStoredStartsANewDocumentOfThatNumber)
{
    // Written before the form opens, because the opening takes the default rate from this file.
    drive->writeFile(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini"), "[消費税]\r\n税率=8\r\n");
    Quarvelsho& f = OpenFromMenu();
    EXPECT_EQ(Text(Box(f, "txtTax")), QStringLiteral("8.00"));
    // The rate is written back in its stored form.
    EXPECT_EQ(ReadTaxRateText(), QStringLiteral("8.00"));
    // Leftover text that opening an unused number has to clear, or the new document would carry
    // the name of another customer.
    Text(Box(f, "txtTokuMei"), QStringLiteral("前の客"));
    OpenNumber(f, 40);
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(DetailCount, 0);
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QString());
    EXPECT_EQ(Text(Combo(f, "cmbTax")), QStringLiteral("外税"));
    EXPECT_EQ(Text(Box(f, "txtMsgNO_0")), QStringLiteral("1"));
    EXPECT_EQ(Text(Box(f, "txtMsgNO_19")), QStringLiteral("20"));
    EXPECT_EQ(Date(f, "txtDate", 1), QStringLiteral("2024/05/06"));
    EXPECT_EQ(Date(f, "txtKigen", 1), QStringLiteral("2024/06/06"));
    // With no line to go to, entry starts at the customer.
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtTokuNo"));
    EXPECT_FALSE(Control<QPushButton>(f, "cmdPrint")->isEnabled());
}

TEST_F(EntryDocumentTest, SavedDocumentOpensAsItWasOnScreen)
{
    struct Case {
        const char* what;
        int stored; // lines stored before
        // Edit changes the opened document; check runs after it was saved and opened again, so its
        // screen values have been through the database.
        std::function<void(Quarvelsho&)> edit;
        std::function<void(Quarvelsho&)> check;
    };
    // Sets year, month and day of one frame: 0 for era years, 1 for western years. The boxes of
    // the other frame are left as they are.
    const auto setDate = [](Quarvelsho& f, const char* which, int frame, const QString& y, const QString& m, const QString& d) {
        const QString p = QString::fromLatin1(which);
        Text(f.findChild<QLineEdit*>(p + "Y_" + QString::number(frame)), y);
        Text(f.findChild<QLineEdit*>(p + "M_" + QString::number(frame)), m);
        Text(f.findChild<QLineEdit*>(p + "D_" + QString::number(frame)), d);
    };
    const Case cases[] = {
        {"era R 01/05/01", 3,
         [&](Quarvelsho& f) {
             // Index 1 is 令和 and index 0 is 平成. Year 1 of 令和 is 2019, and May 1 is its first day.
             ListIndex(Combo(f, "CmbGenS"), 1);
             setDate(f, "txtDate", 0, "01", "05", "01");
         },
         [](Quarvelsho& f) {
             EXPECT_EQ(Header(QStringLiteral("日付")), QStringLiteral("2019/05/01"));
             EXPECT_EQ(Date(f, "txtDate", 0), QStringLiteral("01/05/01"));
             EXPECT_EQ(Text(Combo(f, "CmbGenS")), QStringLiteral("R"));
         }},
        {"era H 28/05/01", 3,
         [&](Quarvelsho& f) {
             ListIndex(Combo(f, "CmbGenS"), 0);
             setDate(f, "txtDate", 0, "28", "05", "01");
         },
         [](Quarvelsho& f) {
             EXPECT_EQ(Header(QStringLiteral("日付")), QStringLiteral("2016/05/01"));
             EXPECT_EQ(Date(f, "txtDate", 0), QStringLiteral("28/05/01"));
             EXPECT_EQ(Text(Combo(f, "CmbGenS")), QStringLiteral("H"));
         }},
        {"empty dates", 3,
         [&](Quarvelsho& f) {
             // Three empty boxes together mean no date and are stored as Null. They are not
             // refused as a wrong date is.
             setDate(f, "txtDate", 0, "", "", "");
             setDate(f, "txtKigen", 0, "", "", "");
         },
         [](Quarvelsho& f) {
             EXPECT_EQ(Header(QStringLiteral("日付")), QStringLiteral("<Null>"));
             EXPECT_EQ(Header(QStringLiteral("有効期限")), QStringLiteral("<Null>"));
             // Three empty parts joined by their slashes.
             EXPECT_EQ(Date(f, "txtDate", 0), QStringLiteral("//"));
         }},
        {"western dates", 3,
         [&](Quarvelsho& f) {
             // The switch to western years comes first, since the save reads the frame that is in
             // use.
             Click(Control<QRadioButton>(f, "optREKI_1"));
             setDate(f, "txtDate", 1, "2023", "12", "31");
             setDate(f, "txtKigen", 1, "", "", "");
         },
         [](Quarvelsho&) {
             EXPECT_EQ(Header(QStringLiteral("日付")), QStringLiteral("2023/12/31"));
             EXPECT_EQ(Header(QStringLiteral("有効期限")), QStringLiteral("<Null>"));
         }},
        {"numbers and blank texts", 3,
         [](Quarvelsho& f) {
             // The zeros are lost in the numeric column, which keeps 7, and come back when the
             // number is shown.
             Text(Box(f, "txtTokuNo"), QStringLiteral("007"));
             Text(Box(f, "txtTokuMei"), QStringLiteral("   "));
             Text(Box(f, "txtKenNO"), QString());
             Text(Box(f, "txtKenNM"), QString());
             Text(Box(f, "txtTax"), QStringLiteral("10.00"));
             ListIndex(Combo(f, "cmbTax"), -1);
         },
         [](Quarvelsho& f) {
             EXPECT_EQ(Header(QStringLiteral("得意先Ｎｏ")), QStringLiteral("7"));
             EXPECT_EQ(Header(QStringLiteral("得意先名")), QStringLiteral("<Null>"));
             // An empty number is stored as 0, while the empty or blank names beside it become
             // Null.
             EXPECT_EQ(Header(QStringLiteral("工事Ｎｏ")), QStringLiteral("0"));
             EXPECT_EQ(Header(QStringLiteral("工事名")), QStringLiteral("<Null>"));
             EXPECT_EQ(Header(QStringLiteral("消費税率")), QStringLiteral("10"));
             // No class chosen is stored as なし, with the total itself.
             EXPECT_EQ(Header(QStringLiteral("消費税区分")), QStringLiteral("0"));
             // 3 lines of 3,000 without tax, although the rate of 10 is stored too.
             EXPECT_EQ(Header(QStringLiteral("合計金額")), QStringLiteral("9000"));
             EXPECT_EQ(Text(Combo(f, "cmbTax")), QStringLiteral("なし"));
             EXPECT_EQ(Text(Box(f, "txtTokuNo")), QStringLiteral("007"));
         }},
        {"texts with quotes and percent signs", 3,
         [](Quarvelsho& f) {
             Text(Box(f, "txtTokuMei"), QStringLiteral("O'Neil 100% ＡＢＣ"));
             Text(Box(f, "txtKenNM"), QStringLiteral("'; DROP TABLE 見積明細; --"));
             // The remark is put into the shared arrays and not into its boxes: index 2 is remark
             // 3, shown in screen row 22, and the save takes it from there.
             BikouNo[2] = 999;
             BikouText[2] = QStringLiteral("50% 'まで'");
         },
         [](Quarvelsho& f) {
             EXPECT_EQ(Header(QStringLiteral("得意先名")), QStringLiteral("O'Neil 100% ＡＢＣ"));
             EXPECT_EQ(Header(QStringLiteral("工事名")), QStringLiteral("'; DROP TABLE 見積明細; --"));
             EXPECT_EQ(Header(QStringLiteral("備考３")), QStringLiteral("50% 'まで'"));
             EXPECT_EQ(Text(Box(f, "txtKenNM")), QStringLiteral("'; DROP TABLE 見積明細; --"));
             EXPECT_EQ(Text(Box(f, "txtTekiyo_22")), QStringLiteral("50% 'まで'"));
             // The lines can still be counted, so the quoted statement was stored as text and not
             // run.
             EXPECT_EQ(LineRows(), 3);
         }},
        {"fewer lines than stored", 8,
         [](Quarvelsho& f) {
             // 行削除 three times on line 6.
             for (int i = 0; i < 3; ++i) {
                 Focus(Box(f, "txtTekiyo_5"));
                 Click(Control<QPushButton>(f, "cmdDelete"));
                 // The deletion can leave the item list open, which has to be closed before the
                 // next round.
                 if (ItemList())
                     CancelItemList();
             }
         },
         [](Quarvelsho& f) {
             EXPECT_EQ(LineRows(), 5);
             EXPECT_EQ(Line(5, QStringLiteral("摘要")), QStringLiteral("足場 5"));
             EXPECT_EQ(Line(6, QStringLiteral("摘要")), QStringLiteral("<no row>"));
             EXPECT_EQ(LineCount, 5);
             EXPECT_EQ(Caption(f, "lblTotal"), QStringLiteral("15,000"));
         }},
    };
    // The form is shared by the cases, so whatever an edit switches over lasts until it is set
    // back.
    Quarvelsho& f = OpenFromMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied so that number 12 can be stored anew with the line count of the
        // case.
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積明細"));
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積書テーブル"));
        Store(12, c.stored);
        OpenNumber(f, 12);
        c.edit(f);
        // A save that fails ends the test here, as the checks would then describe the rows from
        // before the edit.
        ASSERT_TRUE(f.SaveHeaderAndDetails());
        OpenNumber(f, 12);
        c.check(f);
        EXPECT_TRUE(script->boxes().isEmpty());
        // The next case starts in the era years again.
        Click(Control<QRadioButton>(f, "optREKI_0"));
    }
}

TEST_F(EntryDocumentTest, BlankLineInTheMiddleIsStoredAndComesBackBlank)
{
    Store(12, 3);
    // The middle line gets zeros and Nulls, the stored form of a line with nothing entered.
    DbConnection.Execute(QStringLiteral(
        "UPDATE 見積明細 SET 摘要Ｃｄ = 0, 摘要 = NULL, 数量 = 0, 単位 = NULL, 単価 = 0, 金額 = 0 "
        "WHERE 見積書Ｎｏ = 12 AND 明細行 = 2"));
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    ASSERT_TRUE(f.SaveHeaderAndDetails());
    EXPECT_EQ(LineRows(), 3);
    EXPECT_EQ(Line(2, QStringLiteral("摘要Ｃｄ")), QStringLiteral("0"));
    EXPECT_EQ(Line(2, QStringLiteral("摘要")), QStringLiteral("<Null>"));
    EXPECT_EQ(Line(2, QStringLiteral("単位")), QStringLiteral("<Null>"));
    EXPECT_EQ(Line(2, QStringLiteral("合計フラグ")), QStringLiteral("<Null>"));
    OpenNumber(f, 12);
    EXPECT_EQ(Text(Box(f, "txtMsgNO_1")), QStringLiteral("2"));
    // Zeros show as empty cells, though the row keeps its line number 2.
    EXPECT_EQ(Text(Box(f, "txtTekCD_1")), QString());
    EXPECT_EQ(Text(Box(f, "txtKingaku_1")), QString());
    EXPECT_EQ(Text(Box(f, "txtTekiyo_2")), QStringLiteral("足場 3"));
    // Two lines of 3,000; the blank one adds nothing.
    EXPECT_EQ(Caption(f, "lblTotal"), QStringLiteral("6,000"));
}

TEST_F(EntryDocumentTest, SaveThatFailsInTheMiddleLeavesTheStoredVersionAndTheScreen)
{
    Store(12, 4);
    DbConnection.Execute(QStringLiteral("UPDATE 見積明細 SET 摘要 = 'boom' WHERE 見積書Ｎｏ = 12 AND 明細行 = 3"));
    Sqlite("CREATE TRIGGER refuse BEFORE INSERT ON \"見積明細\" WHEN NEW.\"摘要\" = 'boom' "
           "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    Text(Box(f, "txtTokuMei"), QStringLiteral("田中工務店"));
    // No tax class is chosen. A save that succeeds stores this as なし, so the empty choice also
    // shows whether the screen was touched too early.
    ListIndex(Combo(f, "cmbTax"), -1);

    EXPECT_FALSE(f.SaveHeaderAndDetails());
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("データベース・エラー"));
    EXPECT_TRUE(script->boxes()[0].prompt.contains(QStringLiteral("disk I/O error"))) << script->boxes()[0].prompt.toStdString();
    EXPECT_EQ(script->boxes()[0].icon(), vbCritical);
    // Nothing of the save landed, and the screen is as it was.
    EXPECT_EQ(Header(QStringLiteral("得意先名")), QStringLiteral("山田建設"));
    EXPECT_EQ(LineRows(), 4);
    EXPECT_EQ(Line(4, QStringLiteral("摘要")), QStringLiteral("足場 4"));
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("田中工務店"));
    EXPECT_EQ(ListIndex(Combo(f, "cmbTax")), -1);
}

TEST_F(EntryDocumentTest, DatabaseErrorWhileOpeningIsShownAndTheScreenStays)
{
    Store(12, 2);
    Quarvelsho& f = OpenFromMenu();
    // Stands for work in progress, which an opening that fails must not wipe out.
    Text(Box(f, "txtTokuMei"), QStringLiteral("入力中"));
    // The header can still be read and the error comes with the lines, so the form may not fill in
    // the header before both have been read.
    Sqlite("ALTER TABLE \"見積明細\" RENAME TO \"見積明細旧\"");
    QLineEdit* number = Box(f, "txtQvarNo");
    Form::SetFocus(number);
    ProcessPending();
    // The box already holds a proposed number, and the typed digits would be added to it.
    number->clear();
    Type(number, QStringLiteral("12"));
    Press(f, Qt::Key_Return);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("データベース・エラー"));
    EXPECT_TRUE(script->boxes()[0].prompt.startsWith(QStringLiteral("見積書を読み込めませんでした。")));
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("入力中"));
    // The number stays open to change, so another can be tried at once.
    EXPECT_TRUE(number->isEnabled());
    EXPECT_TRUE(f.Visible());
}

TEST_F(EntryDocumentTest, DatesThatAreNoDayOfTheirEraAreNotSaved)
{
    Store(12, 2);
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    // 平成 31/05/01 would be 2019/05/01, but that era ended the day before; the day belongs to 令和 1.
    // The parts are plausible one by one, and the date fails against its era alone.
    ListIndex(Combo(f, "CmbGenS"), 0);
    Text(Box(f, "txtDateY_0"), QStringLiteral("31"));
    Text(Box(f, "txtDateM_0"), QStringLiteral("05"));
    Text(Box(f, "txtDateD_0"), QStringLiteral("01"));
    EXPECT_FALSE(f.SaveHeaderAndDetails());
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("発行日の日付が不当です"));
    // The focus goes to the year of the date in question, and nothing is written: the stored date
    // is still the one from before.
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtDateY_0"));
    EXPECT_EQ(Header(QStringLiteral("日付")), QStringLiteral("2024/05/06"));
}

TEST_F(EntryDocumentTest, CorrectionHandOverShowsAHeiseiDocumentInHeisei)
{
    // Both dates lie in 平成, the second on its last day, 2019/04/30.
    Store(12, 2, QStringLiteral("2016/05/01"), QStringLiteral("2019/04/30"));
    // The search screen hands the document over in shared variables instead of a typed number.
    // They must be set before the form is shown, because the form loads from them as it opens.
    DocNo = 12;
    SelDocTokuiNo = QStringLiteral("007");
    SelDocTokuiName = QStringLiteral("山田建設");
    SelDocKojiNo = QStringLiteral("003");
    SelDocKojiName = QStringLiteral("倉庫改修");
    AutoLoad = true;
    RepairFlag = true;
    OpenedForRepair = true;
    DocKind = QStringLiteral("見積書");
    const auto search = Forms::Get<DataSelect>();
    // Shown from within an event of the search form, as in a real hand-over.
    RaiseEvent(&*search, [] { Forms::Get<Quarvelsho>().Show(vbModal); });
    ProcessPending();
    Quarvelsho& f = *Forms::Find<Quarvelsho>();
    EXPECT_EQ(DetailCount, 2);
    EXPECT_EQ(Text(Combo(f, "CmbGenS")), QStringLiteral("H"));
    EXPECT_EQ(Date(f, "txtDate", 0), QStringLiteral("28/05/01"));
    EXPECT_EQ(Text(Combo(f, "CmbGenE")), QStringLiteral("H"));
    // 2019 − 1988 is 31; one day later the same year would be 令和 1.
    EXPECT_EQ(Date(f, "txtKigen", 0), QStringLiteral("31/04/30"));
    EXPECT_TRUE(f.CheckIssueDate(0, 13));
    // The check leaves the date in IssueDate in western form, the same form the header stores.
    EXPECT_EQ(IssueDate, QStringLiteral("2016/05/01"));
    ASSERT_TRUE(f.SaveHeaderAndDetails());
    EXPECT_EQ(Header(QStringLiteral("日付")), QStringLiteral("2016/05/01"));
    EXPECT_EQ(Header(QStringLiteral("有効期限")), QStringLiteral("2019/04/30"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryDocumentTest, PrinterFrameSitsInItsPlaceAndChangesThePrinter)
{
    Quarvelsho& f = OpenFromMenu();
    PrinterFrame* frame = f.Printers();
    ASSERT_NE(frame, nullptr);
    // The frame is a child of the place the form reserves for it, so it moves and hides with the
    // form.
    EXPECT_EQ(frame->parentWidget(), f.PrinterPlace());
    EXPECT_EQ(Caption(f, "Label4"), QStringLiteral("出力先プリンタ"));
    EXPECT_EQ(Caption(f, "Label22"), QStringLiteral("Office Laser"));
    // The choice of printers stays hidden until Command2 opens it.
    EXPECT_FALSE(Visible(frame->Frame3));

    Click(frame->Command2);
    EXPECT_TRUE(Visible(frame->Frame3));
    Text(frame->CmbPrinter, QStringLiteral("Plotter"));
    // Command1 accepts the choice and closes the list again.
    Click(frame->Command1);
    EXPECT_FALSE(Visible(frame->Frame3));
    EXPECT_EQ(Caption(f, "Label22"), QStringLiteral("Plotter"));
    // The choice must reach the stored setting too, not just the label on the form.
    EXPECT_EQ(GetPrinterSetting(QString()), QStringLiteral("Plotter"));
    EXPECT_TRUE(script->boxes().isEmpty());
}
