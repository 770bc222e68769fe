// Item codes typed into the entry screen's code cells: a line filled from
// the item master, codes as written ("005"), unregistered and invalid codes,
// free text 999, subtotal lines 998 and the item pick list.
#include "tests/entry/EntryLinesFixture.h"

using namespace vb;

TEST_F(EntryLinesTest, ItemCodeFillsCodeTextUnitAndPriceOfItsLine)
{
    Quarvelsho& f = Open();
    const long edits = f.Update_Count;
    EnterCode(f, 2, QStringLiteral("005"));
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 2)), QStringLiteral("5"));
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 2)), QStringLiteral("型枠工事"));
    EXPECT_EQ(Text(Unit(f, 2)), QStringLiteral("   個"));
    EXPECT_EQ(Text(Cell(f, "txtTanka", 2)), QStringLiteral("1,200"));
    EXPECT_EQ(Text(Cell(f, "txtSuryo", 2)), QString());
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 2)), QString());
    const LineBuffer& lines = f.Lines();
    EXPECT_EQ(lines.Value(3, ColNumber), 3);
    EXPECT_EQ(lines.Code(3), 5);
    EXPECT_EQ(lines.Text(3, ColText), QStringLiteral("型枠工事"));
    EXPECT_EQ(lines.Text(3, ColUnit), QStringLiteral("個"));
    EXPECT_EQ(lines.Value(3, ColPrice), 1200);
    EXPECT_EQ(lines.Text(3, ColQuantity), QString());
    EXPECT_EQ(lines.Text(3, ColAmount), QString());
    EXPECT_GE(lines.LineCount(), 3);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekiyo", 2));
    EXPECT_EQ(Cell(f, "txtTekiyo", 2)->selectedText(), QStringLiteral("型枠工事"));
    EXPECT_EQ(f.CurrentRow(), 2);
    EXPECT_EQ(BackColor(Cell(f, "txtMsgNO", 2)), 0xFFFF80);
    EXPECT_EQ(BackColor(Cell(f, "txtMsgNO", 0)), 0xC0FFFF);
    EXPECT_GT(f.Update_Count, edits);
    // The first Enter on a line's code closes the number box.
    EXPECT_FALSE(Control<QLineEdit>(f, "txtQvarNo")->isEnabled());

    // A price with a fraction keeps it; a price of 0 leaves the cell empty.
    EnterCode(f, 3, QStringLiteral("7"));
    EXPECT_EQ(Text(Cell(f, "txtTanka", 3)), QStringLiteral("12.50"));
    EXPECT_EQ(lines.Text(4, ColText), QStringLiteral("鉄筋'100%"));
    EnterCode(f, 4, QStringLiteral("20"));
    EXPECT_EQ(Text(Cell(f, "txtTanka", 4)), QString());
    EXPECT_EQ(lines.Value(5, ColPrice), 0);
    // Code 0 empties the line's cells and keeps the focus on the code.
    EnterCode(f, 4, QStringLiteral("0"));
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 4)), QString());
    EXPECT_EQ(Text(Unit(f, 4)), QString());
    EXPECT_EQ(lines.Code(5), 0);
    EXPECT_EQ(lines.Text(5, ColGroup), QString());
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 4));
}

TEST_F(EntryLinesTest, UnregisteredAndInvalidCodesAreRefusedAndTheLineKeepsWhatItHeld)
{
    Quarvelsho& f = Open();
    EnterCode(f, 2, QStringLiteral("5"));
    Price(f, 2, QStringLiteral("3"), QStringLiteral("1500"));
    ASSERT_TRUE(script->boxes().isEmpty());

    struct Case {
        int row;
        const char* typed;
        const char* message;
        const char* title;
        const char* codeShown;
        const char* textShown;
    };
    const Case cases[] = {
        // The master's slots run from 1 to 400: 777 is no item. Over a
        // filled line the screen shows again what the line holds.
        {2, "777", "入力した摘要ｺｰﾄﾞは登録されていません", "摘要ｺｰﾄﾞ未登録", "5", "型枠工事"},
        {5, "777", "入力した摘要ｺｰﾄﾞは登録されていません", "摘要ｺｰﾄﾞ未登録", "", ""},
        {6, "abc", "摘要ｺｰﾄﾞの入力値が不正です", "摘要ｺｰﾄﾞエラー", "abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        NewScript();
        EnterCode(f, c.row, QString::fromUtf8(c.typed));
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(script->boxes()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(script->boxes()[0].icon(), vbCritical);
        EXPECT_EQ(Text(Cell(f, "txtTekCD", c.row)), QString::fromUtf8(c.codeShown));
        EXPECT_EQ(Text(Cell(f, "txtTekiyo", c.row)), QString::fromUtf8(c.textShown));
        EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", c.row));
    }
    const LineBuffer& lines = f.Lines();
    EXPECT_EQ(lines.Code(3), 5);
    EXPECT_EQ(lines.Text(3, ColText), QStringLiteral("型枠工事"));
    EXPECT_EQ(lines.Value(3, ColAmount), 4500);
    EXPECT_EQ(lines.Group(3), 1);
    EXPECT_EQ(lines.Code(6), 0);
    EXPECT_EQ(lines.Text(6, ColGroup), QString());
    EXPECT_EQ(lines.Text(7, ColGroup), QString());
}

TEST_F(EntryLinesTest, SubtotalLinesSumTheirGroupAndStandOnlyWhereAllowed)
{
    Quarvelsho& f = Open();
    // 998 on line 1 is refused.
    EnterCode(f, 0, QStringLiteral("998"));
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("この位置には小計を入力できません。"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("摘要ｺｰﾄﾞ･ｴﾗｰ"));
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 0)), QString());
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 0));
    EXPECT_EQ(f.Lines().Code(1), 0);
    NewScript();

    const char* prices[] = {"1000", "2000", "500"};
    for (int row = 0; row < 3; ++row) {
        EnterCode(f, row, QStringLiteral("5"));
        Price(f, row, QStringLiteral("1"), QString::fromLatin1(prices[row]));
    }
    EnterCode(f, 3, QStringLiteral("998"));
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 3)), QStringLiteral("3,500"));
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 3)), QStringLiteral("小計"));
    EXPECT_EQ(Text(Cell(f, "txtSuryo", 3)), QString());
    EXPECT_EQ(Text(Cell(f, "txtTanka", 3)), QString());
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtKingaku", 3));
    EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("3,500"));
    // Its price cell takes nothing, and its hint says so.
    Focus(Cell(f, "txtTanka", 3));
    EXPECT_EQ(Memo(f), QStringLiteral("小計行の場合、単価は入力できません。"));
    Focus(Cell(f, "txtTanka", 2));
    EXPECT_EQ(Memo(f), QStringLiteral("単価を入力して下さい。"));
    // Right under the subtotal line another one is refused.
    EnterCode(f, 4, QStringLiteral("998"));
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("この位置には小計を入力できません。"));
    NewScript();
    // An item after the subtotal opens group 2; its subtotal sums it alone.
    EnterCode(f, 4, QStringLiteral("5"));
    Price(f, 4, QStringLiteral("2"), QStringLiteral("300"));
    EXPECT_EQ(f.Lines().Group(5), 2);
    EnterCode(f, 5, QStringLiteral("998"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 5)), QStringLiteral("600"));
    EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("4,100"));
    // A retyped quantity re-sums its group's subtotal line.
    Focus(Cell(f, "txtSuryo", 1));
    Retype(Cell(f, "txtSuryo", 1), QStringLiteral("2"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 3)), QStringLiteral("5,500"));
    EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("6,100"));
    // A subtotal line's amount cannot be typed over: the group sum comes back.
    Focus(Cell(f, "txtKingaku", 3));
    Retype(Cell(f, "txtKingaku", 3), QStringLiteral("9"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 3)), QStringLiteral("5,500"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

// Once 備考へ has been used, the focus no longer moves on from a subtotal
// line by itself; Enter on its code still takes the user to its amount and
// from there to the next line.
TEST_F(EntryLinesTest, EnterGoesPastASubtotalLineAfterTheRemarksWereAskedFor)
{
    Quarvelsho& f = Open();
    for (int row = 0; row < 2; ++row) {
        EnterCode(f, row, QStringLiteral("5"));
        Price(f, row, QStringLiteral("1"), QStringLiteral("100"));
    }
    EnterCode(f, 2, QStringLiteral("998"));
    GoToBikou = true;
    Focus(Cell(f, "txtKingaku", 1));
    Press(f, Qt::Key_Return);
    ASSERT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 2));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtKingaku", 2));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 2)), QStringLiteral("200"));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 3));
    EXPECT_EQ(ItemList(), nullptr);
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryLinesTest, FreeTextLineTakesTheCodeAndTheTypedText)
{
    Quarvelsho& f = Open();
    EnterCode(f, 0, QStringLiteral("999"));
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(f.Lines().Code(1), 999);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekiyo", 0));
    Type(Cell(f, "txtTekiyo", 0), QStringLiteral("自由'な%摘要"));
    EXPECT_EQ(f.Lines().Text(1, ColText), QStringLiteral("自由'な%摘要"));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtSuryo", 0));
}

TEST_F(EntryLinesTest, ItemPickListFillsTheLineOrLeavesItAsItWas)
{
    Quarvelsho& f = Open();
    // An empty code cell opens the list as soon as it gets the focus.
    Form::SetFocus(Cell(f, "txtTekCD", 1));
    ProcessPending();
    ASSERT_NE(ItemList(), nullptr);
    ChooseItem(12);
    EXPECT_EQ(ItemList(), nullptr);
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 1)), QStringLiteral("12"));
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 1)), QStringLiteral("諸経費"));
    EXPECT_EQ(Text(Unit(f, 1)), QStringLiteral("   ％"));
    EXPECT_EQ(Text(Cell(f, "txtTanka", 1)), QStringLiteral("50,000"));
    EXPECT_EQ(f.Lines().Code(2), 12);
    EXPECT_EQ(f.Lines().Text(2, ColUnit), QStringLiteral("％"));
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekiyo", 1));

    // Cancelled: one blank stays, and the list does not open again while
    // the row is current; another row made current empties the blank.
    Form::SetFocus(Cell(f, "txtTekCD", 2));
    ProcessPending();
    CancelItemList();
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 2)), QStringLiteral(" "));
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 2));
    Form::SetFocus(Cell(f, "txtTekiyo", 2));
    ProcessPending();
    Form::SetFocus(Cell(f, "txtTekCD", 2));
    ProcessPending();
    EXPECT_EQ(ItemList(), nullptr);
    Form::SetFocus(Cell(f, "txtTekiyo", 1));
    ProcessPending();
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 2)), QString());

    // F1 on a filled line, then Esc: its code comes back and nothing changes.
    Form::SetFocus(Cell(f, "txtTekCD", 1));
    ProcessPending();
    Press(f, Qt::Key_F1);
    CancelItemList();
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 1)), QStringLiteral("12"));
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 1)), QStringLiteral("諸経費"));
    EXPECT_EQ(f.Lines().Code(2), 12);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekiyo", 1));
    EXPECT_TRUE(script->boxes().isEmpty());
}
