// The quantity, unit, unit price and amount cells of the entry screen typed
// as a user does: the amount and the totals following each key, the ％ unit,
// the too-small amount, the key filters, and a document of 25 lines paging
// and totalling.
#include "tests/entry/EntryLinesFixture.h"

using namespace vb;

TEST_F(EntryLinesTest, AmountAndTotalsFollowQuantityAndPrice)
{
    Quarvelsho& f = Open();
    EnterCode(f, 0, QStringLiteral("5"));
    const long edits = f.Update_Count;
    Focus(Cell(f, "txtSuryo", 0));
    Retype(Cell(f, "txtSuryo", 0), QStringLiteral("3"));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Unit(f, 0));
    Press(f, Qt::Key_Return);
    Retype(Cell(f, "txtTanka", 0), QStringLiteral("1500"));
    // While typing: 3 × 1500.
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QStringLiteral("4,500"));
    EXPECT_EQ(f.Lines().Value(1, ColAmount), 4500);
    EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("4,500"));
    EXPECT_EQ(Total(f, "lblTaxAmo"), QStringLiteral("225"));
    EXPECT_EQ(Total(f, "lblInTaxAmo"), QStringLiteral("4,725"));
    EXPECT_GT(f.Update_Count, edits);
    Press(f, Qt::Key_Return);
    EXPECT_EQ(Text(Cell(f, "txtTanka", 0)), QStringLiteral("1,500"));
    EXPECT_EQ(Text(Cell(f, "txtSuryo", 0)), QStringLiteral("3.000"));
    EXPECT_EQ(f.Lines().Value(1, ColPrice), 1500);
    EXPECT_EQ(f.Lines().Value(1, ColQuantity), 3);

    // 2.5 × 333 = 832.5 shows and stores 833.
    Focus(Cell(f, "txtSuryo", 0));
    Retype(Cell(f, "txtSuryo", 0), QStringLiteral("2.5"));
    Focus(Cell(f, "txtTanka", 0));
    Retype(Cell(f, "txtTanka", 0), QStringLiteral("333"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QStringLiteral("833"));
    EXPECT_EQ(f.Lines().Value(1, ColAmount), 833);
    // The amount typed by hand is taken as it stands.
    Focus(Cell(f, "txtKingaku", 0));
    Retype(Cell(f, "txtKingaku", 0), QStringLiteral("1050"));
    EXPECT_EQ(Total(f, "lblTaxAmo"), QStringLiteral("53"));
    EXPECT_EQ(Total(f, "lblInTaxAmo"), QStringLiteral("1,103"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryLinesTest, PercentUnitTakesAShareOfThePrice)
{
    Quarvelsho& f = Open();
    // Item 12 is ％ at 50,000: 10 ％ of it, whichever cell comes last.
    EnterCode(f, 0, QStringLiteral("12"));
    Focus(Cell(f, "txtSuryo", 0));
    Retype(Cell(f, "txtSuryo", 0), QStringLiteral("10"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QStringLiteral("5,000"));
    Focus(Cell(f, "txtTanka", 0));
    Retype(Cell(f, "txtTanka", 0), QStringLiteral("40000"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QStringLiteral("4,000"));
    EXPECT_EQ(f.Lines().Value(1, ColAmount), 4000);
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryLinesTest, TooSmallAmountIsPointedOutAndDecimalsGoInOneCellOnly)
{
    Quarvelsho& f = Open();
    EnterCode(f, 0, QStringLiteral("20"));
    Focus(Cell(f, "txtSuryo", 0));
    Retype(Cell(f, "txtSuryo", 0), QStringLiteral("1"));
    Focus(Cell(f, "txtTanka", 0));
    Retype(Cell(f, "txtTanka", 0), QStringLiteral("0.3"));
    // Leaving the price shows 0.30, points it out and empties the amount.
    Focus(Cell(f, "txtSuryo", 0));
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("入力された、数量と単価では金額が０．５円より小さくなり、表示が空白になります。\r\n\r\n数量または単価を修正して下さい。"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("過小金額エラー"));
    EXPECT_EQ(script->boxes()[0].icon(), vbCritical);
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QString());
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtSuryo", 0));
    // A "." in the quantity while the price holds one is dropped, as is a letter.
    Retype(Cell(f, "txtSuryo", 0), QStringLiteral("1.5x-"));
    EXPECT_EQ(Text(Cell(f, "txtSuryo", 0)), QStringLiteral("15-"));

    // A quantity on a line without a code: the message on leaving.
    NewScript();
    Focus(Cell(f, "txtSuryo", 5));
    Retype(Cell(f, "txtSuryo", 5), QStringLiteral("4"));
    Focus(Cell(f, "txtTanka", 5));
    ASSERT_GE(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("摘要ｺｰﾄﾞは必ず入力して下さい。"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("入力チェック"));
}

TEST_F(EntryLinesTest, UnitLeftEmptyOnACodedLineIsStoredAsBlankUnit)
{
    Quarvelsho& f = Open();
    EnterCode(f, 0, QStringLiteral("5"));
    Focus(Unit(f, 0));
    Unit(f, 0)->lineEdit()->clear();
    Type(Unit(f, 0), QStringLiteral("m"));
    EXPECT_EQ(f.Lines().Text(1, ColUnit), QStringLiteral("m"));
    Focus(Cell(f, "txtTanka", 0));
    EXPECT_EQ(Text(Unit(f, 0)), QStringLiteral("   m"));
    Focus(Unit(f, 0));
    Unit(f, 0)->lineEdit()->clear();
    Focus(Cell(f, "txtTanka", 0));
    EXPECT_EQ(Text(Unit(f, 0)), QStringLiteral("  空白"));
    EXPECT_EQ(f.Lines().Text(1, ColUnit), QStringLiteral("空白"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryLinesTest, TwentyFiveLinesPageAndTotal)
{
    Quarvelsho& f = Open();
    for (int line = 1; line <= 25; ++line) {
        SCOPED_TRACE(line);
        const int row = (line - 1) % 20;
        EnterCode(f, row, QStringLiteral("5"));
        Focus(Cell(f, "txtSuryo", row));
        Retype(Cell(f, "txtSuryo", row), QString::number(line));
        // Enter through unit, price and amount; the last row turns the page.
        Press(f, Qt::Key_Return);
        Press(f, Qt::Key_Return);
        Press(f, Qt::Key_Return);
        Press(f, Qt::Key_Return);
        if (ItemList())
            CancelItemList();
    }
    ASSERT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(f.PageShown(), 2);
    EXPECT_EQ(f.Lines().LineCount(), 25);
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 0)), QStringLiteral("21"));
    EXPECT_EQ(Text(Cell(f, "txtSuryo", 4)), QStringLiteral("25.000"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 4)), QStringLiteral("30,000"));
    // 1 + 2 + … + 25 = 325 pieces at 1,200.
    EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("390,000"));
    EXPECT_EQ(Total(f, "lblInTaxAmo"), QStringLiteral("409,500"));

    // Up on the first row goes back to page 1, on its last row.
    Focus(Cell(f, "txtTekCD", 0));
    Press(f, Qt::Key_Up);
    EXPECT_EQ(f.PageShown(), 1);
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 19)), QStringLiteral("20"));
    EXPECT_EQ(Text(Cell(f, "txtTanka", 19)), QStringLiteral("1,200"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 19)), QStringLiteral("24,000"));
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 19));
    EXPECT_EQ(f.CurrentRow(), 19);
    // Down on the last row shows page 2 again, its first row current.
    Press(f, Qt::Key_Down);
    EXPECT_EQ(f.PageShown(), 2);
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 4)), QStringLiteral("型枠工事"));
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 5)), QString());
    EXPECT_EQ(PageRow, 1);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 0));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryLinesTest, DownOnTheLastRowOfPageThreeShowsPageFour)
{
    Quarvelsho& f = Open();
    QPushButton* next = Control<QPushButton>(f, "cmdAtoPage");
    for (int turn = 0; turn < 2; ++turn) {
        Click(next);
        if (ItemList())
            CancelItemList();
    }
    ASSERT_EQ(f.PageShown(), 3);
    Focus(Cell(f, "txtTekCD", 19));
    EXPECT_EQ(PageRow, 20);
    Press(f, Qt::Key_Down);
    if (ItemList())
        CancelItemList();
    EXPECT_EQ(f.PageShown(), 4);
    EXPECT_EQ(Page(f), QStringLiteral("4"));
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 0)), QStringLiteral("61"));
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 19)), QStringLiteral("80"));
    EXPECT_EQ(PageRow, 1);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 0));

    // The row buttons refuse while a remark row is current.
    Focus(Cell(f, "txtTekCD", 21));
    Click(Control<QPushButton>(f, "cmdAtoGyo"));
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("備考処理中"));
    EXPECT_TRUE(script->boxes()[0].prompt.startsWith(QStringLiteral("現在は、備考欄の処理中です。\r\n\r\n")));
    EXPECT_EQ(script->boxes()[0].icon(), vbExclamation);
    EXPECT_EQ(f.PageShown(), 4);
}
