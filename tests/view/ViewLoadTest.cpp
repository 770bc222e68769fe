// Opening the view screen: a handed-over number, a number without lines,
// lines without a header row, the next free number, and the kind menu.
#include "tests/view/ViewFixture.h"

#include "common/SettingsFiles.h"

using namespace vb;

TEST_F(ViewTest, AHandedOverNumberShowsTheStoredDocument)
{
    Doc doc;
    doc.rows = Lines(25);
    doc.rows[1] = Row{7, QStringLiteral("鉄筋"), 2.5, QStringLiteral("m"), 12.5, 31};
    doc.rows[2] = Row{998, QStringLiteral("小計"), 0, QString(), 0, 1};
    doc.rows[3].quantity = 0;
    Store(doc);
    const QByteArray before = DatabaseHash();

    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    EXPECT_EQ(f.Caption(), "見積書印刷");
    EXPECT_EQ(Caption(f, "lblQvarlNO"), " 見積書Ｎｏ");
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), "12");
    EXPECT_FALSE(Box(f, "txtQvarNo")->isEnabled());
    EXPECT_EQ(Caption(f, "lblMemo"), "印刷ボタンを押してください。");
    EXPECT_EQ(f.ActiveControl(), Button(f, "cmdPrint"));
    EXPECT_EQ(Text(Box(f, "txtTokuNo")), "007");
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), "山田建設");
    EXPECT_EQ(Text(Box(f, "txtKenNO")), "003");
    EXPECT_EQ(Text(Box(f, "txtKenNM")), "倉庫改修");
    EXPECT_EQ(Date(f, "txtDate", 0), "06/05/06");
    EXPECT_EQ(Date(f, "txtDate", 1), "2024/05/06");
    EXPECT_EQ(Date(f, "txtKigen", 1), "2024/06/06");
    EXPECT_EQ(Caption(f, "lblNengo_0"), "R");
    EXPECT_EQ(Caption(f, "lblTAX"), "外税");
    EXPECT_EQ(Text(Box(f, "txtTax")), "10.00");

    // Page 1: row numbers 1 to 20, the cells in their formats; the
    // subtotal line shows the sum of the lines above it.
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 0)), "1");
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 19)), "20");
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 0)), "足場 1");
    EXPECT_EQ(Text(Cell(f, "txtSuryo", 1)), "2.500");
    EXPECT_EQ(Caption(f, "lblTani_1"), "   m");
    EXPECT_EQ(Text(Cell(f, "txtTanka", 1)), "12.50");
    EXPECT_EQ(Text(Cell(f, "txtTanka", 0)), "1,500");
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 2)), "3,031");
    EXPECT_EQ(Text(Cell(f, "txtSuryo", 3)), "");
    // The total without the subtotal line: 23 × 3000 + 31, with 10 % on top.
    EXPECT_EQ(Caption(f, "lblTotal"), "75,934");
    // The remarks, numbered 1 to 5.
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 20)), "1");
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 20)), "支払は月末締め翌月末");
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 22)), "現場渡し");
    EXPECT_EQ(f.Lines().LineCount(), 25);
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(DatabaseHash(), before);
}

TEST_F(ViewTest, ANumberWithoutLinesIsToldAndPrintsNothing)
{
    Store(Doc{});
    DispPrint& f = Open(QStringLiteral("見積書"), 40);
    EXPECT_EQ(Caption(f, "lblMemo"), "データが存在しません。");
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), "");
    EXPECT_EQ(Date(f, "txtDate", 1), "2024/05/06");
    EXPECT_EQ(Date(f, "txtKigen", 1), "2024/06/06");
    EXPECT_EQ(Caption(f, "lblTotal"), "");
    EXPECT_FALSE(Box(f, "txtQvarNo")->isEnabled());

    const int jobs = Printer().LastJob().serial;
    Print(f);
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].prompt, "印刷するデータが存在しません。");
    EXPECT_EQ(Printer().LastJob().serial, jobs);
    EXPECT_TRUE(Button(f, "cmdPrint")->isEnabled());
    EXPECT_EQ(Caption(f, "lblMemo"), "");
}

TEST_F(ViewTest, LinesWithoutAHeaderRowShowWithEmptyHeaderFieldsAndPrint)
{
    Store(Doc{});
    Sqlite("DELETE FROM 見積書テーブル WHERE 見積書Ｎｏ = 12");
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 0)), "型枠工事");
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), "");
    EXPECT_EQ(Date(f, "txtDate", 0), "//");
    EXPECT_EQ(Caption(f, "lblTAX"), "");
    EXPECT_EQ(Caption(f, "lblTotal"), "3,000");

    Print(f);
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].title, "印刷終了");
    EXPECT_TRUE(Printer().LastJob().completed);
    EXPECT_TRUE(Printed(QStringLiteral("型枠工事")));
}

TEST_F(ViewTest, WithoutANumberTheNextFreeOneIsProposed)
{
    Store(Doc{});
    Doc other;
    other.number = 41;
    Store(other);
    DispPrint& f = Open(QStringLiteral("見積書"), 0);
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), "42");
    EXPECT_EQ(NextDocNo, 42);
    EXPECT_TRUE(Box(f, "txtQvarNo")->isEnabled());
    EXPECT_EQ(Caption(f, "lblMemo"), "見積書Noを入力してください。");
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 19)), "20");
    EXPECT_EQ(Caption(f, "lblNengo_0"), "R");

    // Typing a stored number and Enter loads it.
    QLineEdit* box = Box(f, "txtQvarNo");
    box->clear();
    Type(box, QStringLiteral("4x1"));
    EXPECT_EQ(Text(box), "41");
    Key(box, Qt::Key_Return);
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 0)), "型枠工事");
    EXPECT_FALSE(box->isEnabled());

    // 取消 on a kind without documents proposes 1; 請書 hints begin with 請書印.
    DocKind = QStringLiteral("請書");
    f.Caption(QStringLiteral("請書印刷"));
    Click(Button(f, "cmdCancel"));
    EXPECT_EQ(Text(box), "1");
    EXPECT_TRUE(Caption(f, "lblMemo").startsWith(QStringLiteral("請書印")));
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 0)), "");
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 0)), "");
}

TEST_F(ViewTest, EscClearsAndHidesAndTheKindMenuLeavesNoDocumentBehind)
{
    Store(Doc{});
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    script->answer(vbCancel);
    Press(f, Qt::Key_Escape);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, "見積書印刷を終了しますか？");
    EXPECT_EQ(script->boxes()[0].title, "見積書終了の確認");
    EXPECT_TRUE(f.Visible());

    // The kind menu: the search screen for 契約書, this screen cleared.
    script->answer(vbOK);
    QAction* item = f.findChild<QAction*>(QStringLiteral("Keiyaku"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ProcessPending();
    EXPECT_EQ(script->boxes().back().prompt, "契約書データを表示しますか？");
    EXPECT_EQ(script->boxes().back().title, "確認");
    EXPECT_EQ(DocKind, "契約書");
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(Forms::Find<DataSelect>()->Visible());

    // Shown again without a number: the 契約書 screen proposes its own
    // number and prints nothing of the 見積書 it had shown.
    DispPrint& again = Open(QStringLiteral("契約書"), 0);
    EXPECT_EQ(again.Caption(), "契約書印刷");
    EXPECT_EQ(Text(Box(again, "txtQvarNo")), "1");
    EXPECT_EQ(Text(Box(again, "txtTokuMei")), "");
    EXPECT_EQ(Caption(again, "lblTotal"), "");

    // 終了 answered OK: the number box empties and the screen hides.
    script->answer(vbOK);
    Press(again, Qt::Key_Escape);
    EXPECT_FALSE(again.Visible());
    EXPECT_EQ(Text(Box(again, "txtQvarNo")), "");
}

// The rate file holding 8.00, and document 12 (one line of 3000, 外税 at
// 10.00) on view.
class ViewRateTest : public ViewTest {
protected:
    DispPrint& OpenOverRateFile()
    {
        drive->mkdir(QStringLiteral("QTX/QUARVEL"));
        EXPECT_TRUE(WriteTaxRate(QStringLiteral("8.00")));
        stored = TaxFileText();
        Store(Doc{});
        DispPrint& f = Open(QStringLiteral("見積書"), 12);
        EXPECT_EQ(Text(Box(f, "txtTax")), "10.00");
        EXPECT_EQ(Caption(f, "lblTotal"), "3,300");
        return f;
    }
    QString stored;
};

TEST_F(ViewRateTest, TheRateFileIsWrittenOnlyForARateTheUserTyped)
{
    DispPrint& f = OpenOverRateFile();
    QLineEdit* rate = Box(f, "txtTax");

    // Passing through the box with the document's rate leaves the file.
    FocusOn(rate);
    FocusOn(Box(f, "txtKenNM"));
    EXPECT_EQ(TaxFileText(), stored);

    // A rate typed and left is the installation's rate from then on, and
    // the total follows it at once.
    FocusOn(rate);
    rate->selectAll();
    Type(rate, QStringLiteral("5"));
    EXPECT_EQ(Caption(f, "lblTotal"), "3,150");
    FocusOn(Box(f, "txtKenNM"));
    EXPECT_EQ(Text(rate), "5.00");
    EXPECT_EQ(ReadTaxRateText(), "5.00");
}

TEST_F(ViewTest, ARateRoundedOnLeavingTheBoxIsTheRateShownAndPrinted)
{
    Doc doc;
    doc.rows = {Row{5, QStringLiteral("工事"), 1, QStringLiteral("式"), 100000, 100000}};
    Store(doc);
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    QLineEdit* rate = Box(f, "txtTax");
    FocusOn(rate);
    rate->selectAll();
    Type(rate, QStringLiteral("8.005"));
    EXPECT_EQ(Caption(f, "lblTotal"), "108,010");
    // The rate is 8.01 as typed and shown once the box is left: page 1
    // prints what rows 27 to 29 add up to.
    FocusOn(Box(f, "txtKenNM"));
    EXPECT_EQ(Text(rate), "8.01");
    EXPECT_EQ(Caption(f, "lblTotal"), "108,010");
    Print(f);
    EXPECT_TRUE(Printed(QStringLiteral("¥108,010"), 0));
    EXPECT_TRUE(Printed(QStringLiteral("108,010")));
    EXPECT_FALSE(Printed(QStringLiteral("108,005")));

    // A rate typed in full-width digits is the same rate.
    FocusOn(rate);
    rate->selectAll();
    Type(rate, QStringLiteral("５．５"));
    FocusOn(Box(f, "txtKenNM"));
    EXPECT_EQ(Text(rate), "5.50");
    EXPECT_EQ(Caption(f, "lblTotal"), "105,500");
    Print(f);
    EXPECT_TRUE(Printed(QStringLiteral("¥105,500"), 0));
    EXPECT_TRUE(Printed(QStringLiteral("5.50")));
}

TEST_F(ViewRateTest, ARateBeyondZeroToHundredIsRefusedWhereTypedAndNeverStored)
{
    DispPrint& f = OpenOverRateFile();
    QLineEdit* rate = Box(f, "txtTax");

    // Left by Tab or by Enter: told, the box back to the document's rate
    // with the focus, the total as before, and the rate file untouched.
    for (Qt::Key leaving : {Qt::Key_Tab, Qt::Key_Return}) {
        for (const char* typed : {"99999999999999999999", "100.01", "-3", "1e400"}) {
            SCOPED_TRACE(std::string(typed) + (leaving == Qt::Key_Tab ? " Tab" : " Enter"));
            NewScript();
            FocusOn(rate);
            rate->selectAll();
            Type(rate, QString::fromUtf8(typed));
            Press(f, leaving);
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_EQ(script->boxes()[0].prompt, "税率は０から１００までの数値を入力して下さい。");
            EXPECT_EQ(script->boxes()[0].title, "入力チェック");
            EXPECT_EQ(script->boxes()[0].icon(), vbExclamation);
            EXPECT_EQ(Text(rate), "10.00");
            EXPECT_EQ(f.ActiveControl(), rate);
            EXPECT_EQ(Caption(f, "lblTotal"), "3,300");
            EXPECT_EQ(TaxFileText(), stored);
        }
    }

    // An emptied box holds no rate: told, and the document's rate again.
    NewScript();
    FocusOn(rate);
    rate->selectAll();
    QTest::keyClick(rate, Qt::Key_Delete);
    Press(f, Qt::Key_Tab);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, "税率は０から１００までの数値を入力して下さい。");
    EXPECT_EQ(Text(rate), "10.00");
    EXPECT_EQ(f.ActiveControl(), rate);
    EXPECT_EQ(Caption(f, "lblTotal"), "3,300");
    EXPECT_EQ(TaxFileText(), stored);

    // The print has the rate of the box; 0 and 100 are rates, the file
    // taking the one typed.
    NewScript();
    Print(f);
    EXPECT_TRUE(Printed(QStringLiteral("¥3,300"), 0));
    for (const auto& [typed, shown, kept] : {std::tuple{"100", "100.00", "100.00"}, std::tuple{"0", "0.00", "100.00"}}) {
        NewScript();
        FocusOn(rate);
        rate->selectAll();
        Type(rate, QString::fromUtf8(typed));
        Press(f, Qt::Key_Tab);
        EXPECT_TRUE(script->boxes().isEmpty()) << typed;
        EXPECT_EQ(Text(rate), QString::fromUtf8(shown));
        EXPECT_EQ(ReadTaxRateText(), QString::fromUtf8(kept));
    }
}

TEST_F(ViewRateTest, ARateBeyondZeroToHundredIsRefusedByAPrintTakenFromTheBox)
{
    DispPrint& f = OpenOverRateFile();
    QLineEdit* rate = Box(f, "txtTax");
    const int jobs = Printer().LastJob().serial;
    // 印刷 raised while the box keeps the focus (as a key would), then
    // clicked: the rate is refused first either way, and nothing prints
    // with it.
    for (bool clicked : {false, true}) {
        SCOPED_TRACE(clicked ? "clicked" : "raised from the box");
        NewScript();
        FocusOn(rate);
        rate->selectAll();
        Type(rate, QStringLiteral("250"));
        Key(rate, Qt::Key_F9);   // no command here: the rate waits in the box
        EXPECT_EQ(Text(rate), "250");
        if (clicked) {
            script->answer(vbOK);
            script->answer(vbNo);   // 印刷 asked before it starts: not now
            QTest::mouseClick(Button(f, "cmdPrint"), Qt::LeftButton);
        } else {
            Button(f, "cmdPrint")->click();
        }
        ProcessPending();
        ASSERT_GE(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, "税率は０から１００までの数値を入力して下さい。");
        EXPECT_EQ(script->boxes()[0].title, "入力チェック");
        EXPECT_EQ(script->boxes().size(), clicked ? 2 : 1) << script->prompts().join(u'|').toStdString();
        EXPECT_EQ(Text(rate), "10.00");
        EXPECT_EQ(Caption(f, "lblTotal"), "3,300");
        EXPECT_EQ(TaxFileText(), stored);
        EXPECT_EQ(Printer().LastJob().serial, jobs);
        EXPECT_TRUE(Button(f, "cmdPrint")->isEnabled());
    }
    // Printed then, it has the document's rate.
    NewScript();
    Print(f);
    EXPECT_TRUE(Printed(QStringLiteral("¥3,300"), 0));
    EXPECT_EQ(TaxFileText(), stored);
}

TEST_F(ViewTest, ADamagedRateFileIsToldAndGivesTheDefaultRate)
{
    drive->writeFile(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini"), "[消費税]\r\n税率=1e400\r\n");
    Store(Doc{});
    DispPrint& f = Open(QStringLiteral("見積書"), 0);
    ASSERT_FALSE(Ended());
    EXPECT_EQ(Text(Box(f, "txtTax")), "10.00");
    EXPECT_EQ(ReadTaxRateText(), "10.00");
    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
    EXPECT_TRUE(script->boxes()[0].prompt.contains("「1e400」")) << script->boxes()[0].prompt.toStdString();

    // A rate beyond 0 to 100 that an earlier version let through is no
    // rate either: 取消 starts the next document at the default rate.
    drive->writeFile(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini"), "[消費税]\r\n税率=100000000000000000000.00\r\n");
    NewScript();
    Click(Button(f, "cmdCancel"));
    EXPECT_EQ(Text(Box(f, "txtTax")), "10.00");
    EXPECT_EQ(ReadTaxRateText(), "10.00");
    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
    EXPECT_TRUE(script->boxes()[0].prompt.contains("税率は 10.00 で始めます。")) << script->boxes()[0].prompt.toStdString();
}

TEST_F(ViewTest, AnEmptyNumberIsRefusedAndClosingTheWindowLeavesAsEscDoes)
{
    Store(Doc{});
    DispPrint& f = Open(QStringLiteral("見積書"), 0);
    QLineEdit* box = Box(f, "txtQvarNo");
    ASSERT_EQ(Text(box), "13");
    FocusOn(box);
    box->clear();
    Press(f, Qt::Key_Tab);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, "見積書NOが正しくありません。");
    EXPECT_EQ(script->boxes()[0].title, "見積書NOエラー");
    EXPECT_EQ(script->boxes()[0].icon(), vbCritical);
    EXPECT_EQ(Text(box), "13");
    EXPECT_EQ(f.ActiveControl(), box);

    // Leaving with another number loads it.
    box->selectAll();
    Type(box, QStringLiteral("12"));
    Press(f, Qt::Key_Tab);
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 0)), "型枠工事");

    // The window's close box: cleared and hidden, no question asked.
    f.close();
    ProcessPending();
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(Text(box), "");
    EXPECT_TRUE(Forms::Find<DispPrint>());
}

// A value changed for the print is given up by the close box only after
// 終了's question; Cancel keeps it on screen, OK clears and hides.
TEST_F(ViewTest, ClosingTheWindowAfterAChangeAsksAsEscDoes)
{
    Store(Doc{});
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    ASSERT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("山田建設"));
    QLineEdit* name = Box(f, "txtTokuMei");
    FocusOn(name);
    name->selectAll();
    Type(name, QStringLiteral("佐藤工業"));

    const struct {
        int answer;
        bool shown;
    } cases[] = {{vbCancel, true}, {vbOK, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        NewScript();
        script->answer(c.answer);
        f.close();
        ProcessPending();
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("見積書印刷を終了しますか？"));
        EXPECT_EQ(script->boxes()[0].title, QStringLiteral("見積書終了の確認"));
        EXPECT_EQ(script->boxes()[0].buttonSet(), vbOKCancel);
        EXPECT_EQ(f.Visible(), c.shown);
        EXPECT_EQ(Text(name), c.shown ? QStringLiteral("佐藤工業") : QString());
    }
    // Shown again without a change, the close box asks nothing.
    DispPrint& g = Open(QStringLiteral("見積書"), 12);
    NewScript();
    g.close();
    ProcessPending();
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_FALSE(g.Visible());
}
