// 行追加, 行削除, 行以前ｸﾘｱ and 行以降ｸﾘｱ on the entry screen: the lines that
// move, the groups and totals kept, the refusals without a current line row
// and with a remark row current, and a deletion after the last coded line
// that the save does not cut short.
#include "tests/entry/EntryTextsFixture.h"

using namespace vb;

namespace {

class EntryLineOpsTest : public EntryTextsTest {
protected:
    // Lines 1 to 5: 1,000 and 2,000 with their subtotal, 500 with its subtotal.
    Quarvelsho& TwoGroups()
    {
        Quarvelsho& f = Open();
        EnterCode(f, 0, QStringLiteral("5"));
        Price(f, 0, QStringLiteral("1"), QStringLiteral("1000"));
        EnterCode(f, 1, QStringLiteral("5"));
        Price(f, 1, QStringLiteral("2"), QStringLiteral("1000"));
        EnterCode(f, 2, QStringLiteral("998"));
        EnterCode(f, 3, QStringLiteral("5"));
        Price(f, 3, QStringLiteral("1"), QStringLiteral("500"));
        EnterCode(f, 4, QStringLiteral("998"));
        return f;
    }
    // The codes of lines 1 to n, "-" for a line without one.
    static QString Codes(const Quarvelsho& f, int n)
    {
        QStringList codes;
        for (int line = 1; line <= n; ++line)
            codes << (f.Lines().HasCode(line) ? QString::number(f.Lines().Code(line)) : QStringLiteral("-"));
        return codes.join(' ');
    }
    // The codes of the stored estimate's lines.
    static QString StoredCodes()
    {
        vb::ADODB::Recordset rs = DbConnection.ExecuteQuery(QStringLiteral("SELECT 摘要Ｃｄ FROM 見積明細 ORDER BY 明細行"));
        QStringList codes;
        for (; !rs.Eof(); rs.MoveNext())
            codes << FieldText(rs(QStringLiteral("摘要Ｃｄ")));
        return codes.join(' ');
    }
    void ClickLineButton(Quarvelsho& f, const char* name)
    {
        Click(Control<QPushButton>(f, name));
        // The current row's empty code cell opens the item list.
        if (ItemList())
            CancelItemList();
    }
};

} // namespace

TEST_F(EntryLineOpsTest, InsertingAndDeletingKeepGroupsAndTotals)
{
    Quarvelsho& f = TwoGroups();
    ASSERT_TRUE(script->boxes().isEmpty());
    ASSERT_EQ(Codes(f, 5), QStringLiteral("5 5 998 5 998"));
    ASSERT_EQ(Total(f, "lblTotal"), QStringLiteral("3,500"));
    const long edits = f.Update_Count;

    // 行追加 on line 2: a blank line 2, the old lines 2 to 5 on 3 to 6.
    Focus(Cell(f, "txtTekCD", 1));
    ClickLineButton(f, "cmdAdd");
    EXPECT_EQ(Codes(f, 6), QStringLiteral("5 - 5 998 5 998"));
    EXPECT_EQ(f.Lines().LineCount(), 6);
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 3)), QStringLiteral("3,000"));
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 5)), QStringLiteral("6"));
    EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("3,500"));
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 1));
    EXPECT_GT(f.Update_Count, edits);

    // 行削除 of the blank line and then of the first subtotal line: the two
    // groups become one, summed on the remaining subtotal line.
    ClickLineButton(f, "cmdDelete");
    EXPECT_EQ(Codes(f, 5), QStringLiteral("5 5 998 5 998"));
    Focus(Cell(f, "txtTekiyo", 2));
    ClickLineButton(f, "cmdDelete");
    EXPECT_EQ(Codes(f, 5), QStringLiteral("5 5 5 998 -"));
    for (int line = 1; line <= 4; ++line)
        EXPECT_EQ(f.Lines().Group(line), 1) << line;
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 3)), QStringLiteral("3,500"));
    EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("3,500"));
    EXPECT_EQ(Total(f, "lblInTaxAmo"), QStringLiteral("3,675"));
    EXPECT_TRUE(script->boxes().isEmpty());

    // 行削除 after the last coded line never lowers the count below it: the
    // save keeps every coded line.
    Focus(Cell(f, "txtTekCD", 8));
    ClickLineButton(f, "cmdDelete");
    ClickLineButton(f, "cmdDelete");
    EXPECT_EQ(f.Lines().LineCount(), 4);
    EXPECT_EQ(LineCount, 4);
    ASSERT_TRUE(f.SaveHeaderAndDetails());
    EXPECT_EQ(StoredCodes(), QStringLiteral("5 5 5 998"));
}

TEST_F(EntryLineOpsTest, ClearingBeforeAndAfterBlanksTheLinesAndRegroups)
{
    Quarvelsho& f = TwoGroups();
    // 行以前ｸﾘｱ on line 3: the 500 line stays as group 1 with its subtotal.
    Focus(Cell(f, "txtKingaku", 2));
    ClickLineButton(f, "cmdMaeClear");
    EXPECT_EQ(Codes(f, 5), QStringLiteral("- - - 5 998"));
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 2)), QStringLiteral(" "));
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 2));
    EXPECT_EQ(f.Lines().Group(4), 1);
    EXPECT_EQ(f.Lines().Group(5), 1);
    EXPECT_EQ(Text(Cell(f, "txtShokei", 4)), QStringLiteral("1"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 4)), QStringLiteral("500"));
    EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("500"));
    EXPECT_EQ(f.Lines().LineCount(), 5);
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 0)), QStringLiteral("1"));
    // 行以前ｸﾘｱ on the last coded line: nothing is left to total.
    Focus(Cell(f, "txtKingaku", 4));
    ClickLineButton(f, "cmdMaeClear");
    EXPECT_EQ(Codes(f, 5), QStringLiteral("- - - - -"));
    EXPECT_EQ(Total(f, "lblTotal"), QString());
    EXPECT_EQ(ItemList(), nullptr);
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryLineOpsTest, ClearingAfterKeepsTheLinesBefore)
{
    Quarvelsho& f = TwoGroups();
    Focus(Cell(f, "txtTekiyo", 3));
    ClickLineButton(f, "cmdAtoClear");
    EXPECT_EQ(Codes(f, 5), QStringLiteral("5 5 998 - -"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 2)), QStringLiteral("3,000"));
    EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("3,000"));
    EXPECT_EQ(f.Lines().LineCount(), 5);
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 3)), QStringLiteral(" "));
    // The blank goes once another row is current.
    Focus(Cell(f, "txtTekiyo", 0));
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 3)), QString());
}

TEST_F(EntryLineOpsTest, TheButtonsRefuseWithoutALineRowCurrent)
{
    Quarvelsho& f = Open();
    ASSERT_LT(f.CurrentRow(), 0);
    for (const char* button : {"cmdAdd", "cmdDelete", "cmdMaeClear", "cmdAtoClear"}) {
        SCOPED_TRACE(button);
        NewScript();
        Click(Control<QPushButton>(f, button));
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes().at(0).prompt, QStringLiteral("実行する明細行をクリックしてから、実行してください。"));
        EXPECT_EQ(script->boxes().at(0).title, QStringLiteral("行追加エラー"));
        EXPECT_EQ(script->boxes().at(0).icon(), vbCritical);
    }
    // A remark row current: the remark warning, and nothing moves.
    EnterCode(f, 0, QStringLiteral("5"));
    Reach(Cell(f, "txtTekCD", 20));
    LeaveRemarkList(Qt::Key_Escape);
    NewScript();
    Click(Control<QPushButton>(f, "cmdAdd"));
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes().at(0).title, QStringLiteral("備考処理中"));
    EXPECT_EQ(script->boxes().at(0).icon(), vbExclamation);
    EXPECT_EQ(f.Lines().Code(1), 5);
    EXPECT_EQ(f.Lines().Code(2), 0);
}

TEST_F(EntryLineOpsTest, LinesOnlyTypedOnANewDocumentAreAllStored)
{
    // No line operation and no opened document: only the typed codes raised
    // the count of lines.
    Quarvelsho& f = TwoGroups();
    Click(Control<QPushButton>(f, "cmdSet"));
    EXPECT_EQ(StoredCodes(), QStringLiteral("5 5 998 5 998"));
    EXPECT_EQ(LineCount, 5);
}
