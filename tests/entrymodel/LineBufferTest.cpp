// The line buffer: its pages and the grid's moves, the subtotal groups and
// the total, and the item code rules that need no screen.
#include <gtest/gtest.h>

#include "common/ItemCode.h"
#include "common/LineBuffer.h"
#include "common/LinePages.h"
#include "common/Module1.h"

namespace {

using namespace linepages;

// Third argument of KeyMove. The table below also passes 65, which is neither of these and must
// move nothing.
constexpr int Up = 38;
constexpr int Down = 40;

TEST(LinePages, RowsShowTheirLines)
{
    EXPECT_EQ(LineOf(1, 0), 1);
    EXPECT_EQ(LineOf(3, 19), 60);
    EXPECT_EQ(LineOf(4, 0), 61);
    EXPECT_EQ(LineOf(4, 19), 80);
    EXPECT_EQ(LineOf(10, 19), 200);
    EXPECT_EQ(PageOf(25), 2);
    EXPECT_EQ(RowOf(25), 4);
    EXPECT_EQ(PageOf(20), 1);
    EXPECT_EQ(RowOf(20), 19);
    EXPECT_TRUE(OnPage(21, 2));
    EXPECT_FALSE(OnPage(20, 2));
}

TEST(LinePages, MovesLeadToTheirPageAndRow)
{
    // Expected step: focusRow counts from 0, and -1 means that no row is to take the focus. The
    // flag turned is true just when the page differs from the one the move started on.
    struct Case {
        const char* what;
        Step step;
        int page;
        int focusRow;
        bool turned;
    };
    // KeyMove takes its row from 0, but NextRow and PreviousRow take theirs from 1 and still
    // answer from 0. So NextRow(1, 1) leads from the first row to row 1, and PreviousRow(1, 5)
    // from row 4 to row 3. At the two ends of the buffer KeyMove answers -1, while the row and
    // page moves name a row on the same page.
    const Case cases[] = {
        {"Down on row 19 of page 3", KeyMove(3, 19, Down), 4, 0, true},
        {"Down on row 19 of page 10", KeyMove(10, 19, Down), 10, -1, false},
        {"Down on row 5", KeyMove(2, 5, Down), 2, 6, false},
        {"Up on row 0 of page 2", KeyMove(2, 0, Up), 1, 19, true},
        {"Up on row 0 of page 1", KeyMove(1, 0, Up), 1, -1, false},
        {"Up on row 7", KeyMove(1, 7, Up), 1, 6, false},
        {"another key", KeyMove(1, 7, 65), 1, -1, false},
        {"next row from the last row", NextRow(3, 20), 4, 0, true},
        {"next row from the last row of page 10", NextRow(10, 20), 10, 19, false},
        {"next row", NextRow(1, 1), 1, 1, false},
        {"previous row from the first row of page 2", PreviousRow(2, 1), 1, 19, true},
        {"previous row from the first row of page 1", PreviousRow(1, 1), 1, 0, false},
        {"previous row", PreviousRow(1, 5), 1, 3, false},
        {"next page", NextPage(9), 10, 0, true},
        {"next page on page 10", NextPage(10), 10, 0, false},
        {"previous page on page 1", PreviousPage(1), 1, 0, false},
        {"previous page", PreviousPage(2), 1, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.step.page, c.page) << c.what;
        EXPECT_EQ(c.step.focusRow, c.focusRow) << c.what;
        EXPECT_EQ(c.step.pageTurned, c.turned) << c.what;
        EXPECT_FALSE(c.step.remark) << c.what;
    }
    // Rows 20 and 22 lie outside 0 to 19. Such a row sets remark, which stays unset for every move
    // in the table.
    EXPECT_TRUE(KeyMove(1, 22, Down).remark);
    EXPECT_TRUE(KeyMove(1, 20, Up).remark);
}

// Lines given as (code, amount); code 0 leaves a blank line. The groups are
// given as typed in a row: every coded line gets its group as item code entry
// gives it, a 998 line its subtotal.
class Lines : public ::testing::Test {
protected:
    void Item(int line, double amount, long code = 5)
    {
        // The group is assigned while the line has no code yet, the same order in which Subtotal
        // works.
        lines.AssignGroup(line, false);
        lines.SetCell(line, ColCode, static_cast<int>(code));
        lines.SetCell(line, ColAmount, amount);
        lines.UseLine(line);
    }
    // Code 998 typed on the line; false when its place is refused.
    bool Subtotal(int line)
    {
        // The group this subtotal closes. It is kept because both the refusal check and the
        // summing of the following group need it.
        const long group = lines.AssignGroup(line, true);
        lines.UseLine(line);
        // Checked before code 998 is written, so a refused line never holds that code. Clearing it
        // must also take back the group and any text already on the line.
        if (lines.SubtotalRefused(line, group)) {
            lines.ClearRefusedSubtotal(line);
            return false;
        }
        lines.SetCell(line, ColCode, static_cast<int>(SubtotalItemCode));
        lines.EnterSubtotal(line);
        // A subtotal typed inside a group pushes the lines below it into group + 1, whose own
        // subtotal must then be summed again. Where no such group exists, SumGroup finds no
        // subtotal line and its empty result is ignored.
        lines.SumGroup(group + 1);
        return true;
    }
    // Reads the cell as a double, unlike lines.Amount, which converts to Currency and throws when
    // the value is out of range.
    double Amount(int line) const { return lines.Value(line, ColAmount); }

    LineBuffer lines;
};

TEST_F(Lines, AClearedBufferHoldsEmptyTexts)
{
    // Lines run from 1 to 200, which is 10 pages of 20 rows, but columns run from 0 to 7.
    EXPECT_EQ(lines.Cells().LowerBound(1), 1);
    EXPECT_EQ(lines.Cells().UpperBound(1), 200);
    EXPECT_EQ(lines.Cells().LowerBound(2), 0);
    EXPECT_EQ(lines.Cells().UpperBound(2), 7);
    for (int line : {1, 100, 200})
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(lines.Cell(line, column), Variant(QString())) << line << "," << column;
    EXPECT_EQ(lines.LineCount(), 0);
}

TEST_F(Lines, ASubtotalSumsItsGroupAndStaysOutOfTheTotal)
{
    Item(1, 1000);
    Item(2, 2000);
    Item(3, 500);
    // Leftovers of an item on the line that becomes the subtotal. They must be gone afterwards, or
    // the line would show a quantity and price beside its sum.
    lines.SetCell(4, ColQuantity, 3);
    lines.SetCell(4, ColUnit, QStringLiteral("個"));
    lines.SetCell(4, ColPrice, 100);
    ASSERT_TRUE(Subtotal(4));
    EXPECT_EQ(Amount(4), 3500);
    EXPECT_EQ(lines.Value(4, ColQuantity), 0);
    EXPECT_EQ(lines.Text(4, ColUnit), "");
    EXPECT_EQ(lines.Value(4, ColPrice), 0);
    // 1000 + 2000 + 500. Counting the subtotal line as well would give 7000.
    EXPECT_EQ(lines.Total(), Currency::FromDouble(3500));

    // The next item opens group 2; its subtotal sums that group only.
    Item(5, 700);
    EXPECT_EQ(lines.Group(5), 2);
    ASSERT_TRUE(Subtotal(6));
    EXPECT_EQ(lines.Group(6), 2);
    EXPECT_EQ(Amount(6), 700);
    EXPECT_EQ(lines.Total(), Currency::FromDouble(4200));

    // A changed amount is summed again into its group's subtotal line.
    lines.SetCell(2, ColAmount, QStringLiteral("2,500"));
    EXPECT_EQ(lines.SumGroup(1), 4);
    EXPECT_EQ(Amount(4), 4000);
    EXPECT_EQ(lines.SumGroup(3), std::nullopt);
}

TEST_F(Lines, ASubtotalIsRefusedOnLineOneAndUnderAnotherSubtotal)
{
    EXPECT_FALSE(Subtotal(1));
    EXPECT_EQ(lines.Code(1), 0);
    EXPECT_EQ(lines.Text(1, ColGroup), "");

    Item(1, 100);
    ASSERT_TRUE(Subtotal(2));
    lines.SetCell(3, ColText, QStringLiteral("小計"));
    EXPECT_FALSE(Subtotal(3));
    EXPECT_EQ(lines.Code(3), 0);
    EXPECT_EQ(lines.Text(3, ColText), "");
    EXPECT_EQ(lines.Value(3, ColAmount), 0);
    EXPECT_EQ(lines.Group(3), 0);
    // With an uncoded line of its group between, still two in a row.
    lines.SetCell(3, ColGroup, QStringLiteral("1"));
    EXPECT_TRUE(lines.SubtotalRefused(4, 1));
    // An item between them makes the place right.
    Item(4, 50);
    EXPECT_FALSE(lines.SubtotalRefused(5, lines.Group(4)));
}

TEST_F(Lines, ASubtotalTypedInsideAGroupSplitsIt)
{
    Item(1, 1000);
    Item(2, 2000);
    Item(4, 300);
    Item(5, 400);
    ASSERT_TRUE(Subtotal(6));
    EXPECT_EQ(Amount(6), 3700); // the blank line 3 does not end the group
    ASSERT_TRUE(Subtotal(3));
    EXPECT_EQ(Amount(3), 3000);
    EXPECT_EQ(lines.Group(3), 1);
    for (int line : {4, 5, 6})
        EXPECT_EQ(lines.Group(line), 2) << line;
    // 300 + 400, down from 3700. The helper's SumGroup(group + 1) brings this line up to date
    // after the split.
    EXPECT_EQ(Amount(6), 700);
    EXPECT_EQ(lines.Total(), Currency::FromDouble(3700));
}

TEST_F(Lines, DeletingASubtotalJoinsTheGroupsAroundIt)
{
    Item(1, 100);
    ASSERT_TRUE(Subtotal(2));
    Item(3, 20);
    ASSERT_TRUE(Subtotal(4));
    // Line 2 deleted: the lines below move up one.
    for (int line = 2; line < 4; ++line)
        for (int column = 1; column < 8; ++column)
            lines.SetCell(line, column, lines.Cell(line + 1, column));
    for (int column = 1; column < 8; ++column)
        lines.SetCell(4, column, QString());
    // The lines were moved by hand, so the count is lowered by hand too before regrouping.
    lines.SetLineCount(3);
    // The result is the line of the joined group's subtotal, which now sums 100 + 20.
    EXPECT_EQ(lines.RegroupAfterDelete(true, 1, 2), 3);
    EXPECT_EQ(lines.Group(2), 1);
    EXPECT_EQ(lines.Group(3), 1);
    EXPECT_EQ(Amount(3), 120);
}

TEST_F(Lines, AnAmountBeyondCurrencyIsRefusedNotWrapped)
{
    Item(1, 1e20);
    // Currency is a 64-bit integer scaled by 10000 and ends near 922 trillion. One amount of 900
    // trillion fits, two together do not, and 1e20 does not fit even alone.
    Item(2, 900000000000000.0);
    Item(3, 900000000000000.0);
    EXPECT_THROW(lines.Amount(1), RuntimeError);
    EXPECT_THROW(lines.Total(), RuntimeError);
    lines.SetCell(1, ColAmount, QStringLiteral("1,000.25"));
    EXPECT_THROW(lines.Total(), RuntimeError); // the sum of lines 2 and 3 leaves the range
    lines.SetCell(3, ColAmount, 0);
    // 900000000000000 + 1000.25, times 10000 as the raw value.
    EXPECT_EQ(lines.Total(), Currency::FromRaw(9000000000010002500LL));
}

TEST_F(Lines, ALoadedDocumentShowsItsCells)
{
    std::vector<DocumentLine> stored;
    for (int i = 1; i <= 25; ++i)
        stored.push_back({QString::number(i == 25 ? 30 : i), "5", "足場", "1234.5", "個", "12.5", "1234.5", "1"});
    stored[1] = {"2", "998", "小計", "0", "", "0", "24690", "1"};
    lines.Load(stored);
    EXPECT_EQ(lines.LineCount(), 25);
    const LineCells shown = lines.Shown(1);
    EXPECT_EQ(shown.number, "1");
    EXPECT_EQ(shown.code, "5");
    EXPECT_EQ(shown.text, QStringLiteral("足場"));
    EXPECT_EQ(shown.quantity, "1,234.500");
    EXPECT_EQ(shown.unit, QStringLiteral("個"));
    EXPECT_EQ(shown.price, "12.50");
    // 1234.5 is shown rounded up to a whole number. Rounding halves to even would give 1,234.
    EXPECT_EQ(shown.amount, "1,235");
    EXPECT_EQ(shown.group, "1");
    // Gaps in the stored line numbers: the line keeps its number on the next row.
    EXPECT_EQ(lines.Shown(25).number, "30");
    const LineCells subtotal = lines.Shown(2);
    EXPECT_EQ(subtotal.quantity, "");
    EXPECT_EQ(subtotal.price, "");
    EXPECT_EQ(lines.Shown(26).code, "");
    // 24 lines of 1234.5 without the subtotal line.
    EXPECT_EQ(lines.Total(), Currency::FromDouble(24 * 1234.5));
}

class ItemCodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        codes = {0, 5, 7, 998, 999};
        texts = {"", "足場", "養生", "小計", ""};
        units = {"", "   個", "   式", "    ", "    "};
        prices = {Currency(), Currency::FromDouble(1200), Currency::FromDouble(1200.5), Currency(), Currency()};
        // The index of the last entry, not the number of entries: five entries give 4, and code
        // 999 must be found at index 4.
        count = 4;
    }
    // One test calls this itself to get an empty cache and the framework calls it again
    // afterwards, so it has to work on lists that are already empty.
    void TearDown() override
    {
        codes.clear();
        texts.clear();
        units.clear();
        prices.clear();
        count = 0;
    }
    ItemCacheLists Cache() const { return {codes, texts, units, prices, count}; }
    // The leading :: is needed because the member of the same name hides the free function.
    int FindCachedItem(long code) const { return ::FindCachedItem(Cache(), code); }
    CachedItem CachedItemAt(int index) const { return ::CachedItemAt(Cache(), index); }

    std::vector<long> codes;
    std::vector<QString> texts;
    std::vector<QString> units;
    std::vector<Currency> prices;
    long count = 0;
    LineBuffer lines;
};

TEST_F(ItemCodes, CodesAreReadAsNumbers)
{
    struct Case {
        const char* text;
        ItemCodeText::Kind kind;
        long value;
    };
    // A number too large for a long is held at 2147483647 and still counts as a number, while
    // trailing letters make the whole text invalid.
    const Case cases[] = {
        {"005", ItemCodeText::Number, 5},
        {" 7 ", ItemCodeText::Number, 7},
        {"998", ItemCodeText::Number, 998},
        {"0", ItemCodeText::Number, 0},
        {"", ItemCodeText::Blank, 0},
        {" ", ItemCodeText::Blank, 0},
        {"abc", ItemCodeText::Invalid, 0},
        {"5a", ItemCodeText::Invalid, 0},
        {"99999999999999999999", ItemCodeText::Number, 2147483647},
    };
    for (const Case& c : cases) {
        const ItemCodeText read = ReadItemCode(QString::fromUtf8(c.text));
        EXPECT_EQ(read.kind, c.kind) << c.text;
        EXPECT_EQ(read.value, c.value) << c.text;
    }
    // Codes are compared by value, so leading zeros are no change, but a blank differs from a
    // code.
    EXPECT_TRUE(CodeUnchanged("5", "005"));
    EXPECT_FALSE(CodeUnchanged("", "5"));
    EXPECT_FALSE(CodeUnchanged("5", "7"));
}

TEST_F(ItemCodes, AnItemFillsCodeTextUnitAndPriceOnly)
{
    // Set beforehand to show that entering an item leaves quantity and amount alone, even though
    // the price changes.
    lines.SetCell(3, ColQuantity, 2);
    lines.SetCell(3, ColAmount, 999);
    const int index = FindCachedItem(ReadItemCode("005").value);
    ASSERT_EQ(index, 1);
    const ItemCells cells = EnterItem(lines, 3, CachedItemAt(index));
    EXPECT_EQ(cells.code, "5");
    EXPECT_EQ(cells.text, QStringLiteral("足場"));
    // The returned cells keep the padding of the cached unit, while the buffer stores the unit
    // trimmed.
    EXPECT_EQ(cells.unit, QStringLiteral("   個"));
    EXPECT_EQ(cells.price, "1,200");
    EXPECT_EQ(lines.Value(3, ColCode), 5);
    EXPECT_EQ(lines.Text(3, ColText), QStringLiteral("足場"));
    EXPECT_EQ(lines.Text(3, ColUnit), QStringLiteral("個"));
    EXPECT_EQ(lines.Value(3, ColPrice), 1200);
    EXPECT_EQ(lines.Value(3, ColQuantity), 2);
    EXPECT_EQ(lines.Value(3, ColAmount), 999);
    EXPECT_GE(lines.LineCount(), 3);

    EXPECT_EQ(EnterItem(lines, 4, CachedItemAt(FindCachedItem(7))).price, "1,200.50");
    EXPECT_EQ(lines.Value(4, ColPrice), 1200.5);
    EXPECT_EQ(FindCachedItem(77), -1);
    // Code 0 finds the empty entry 0: the line's cells are emptied.
    const ItemCells empty = EnterItem(lines, 5, CachedItemAt(FindCachedItem(0)));
    EXPECT_TRUE(empty.code.isEmpty() && empty.text.isEmpty() && empty.unit.isEmpty() && empty.price.isEmpty());
    EXPECT_EQ(FindCachedItem(999), 4);

    EnterFreeText(lines, 9, QStringLiteral("自由な摘要"));
    EXPECT_EQ(lines.Code(9), 999);
    EXPECT_EQ(lines.Text(9, ColText), QStringLiteral("自由な摘要"));
    EXPECT_EQ(lines.LineCount(), 9);
}

TEST_F(ItemCodes, ACacheThatNeverYieldedARowHoldsOnlyEntryZero)
{
    TearDown();
    // Code 0 is found at index 0 even with empty lists, so entry 0 has to be answered without
    // reading an element.
    EXPECT_EQ(FindCachedItem(0), 0);
    EXPECT_EQ(FindCachedItem(5), -1);
    const CachedItem empty = CachedItemAt(0);
    EXPECT_EQ(empty.code, 0);
    EXPECT_TRUE(empty.text.isEmpty());
    // A count left above the lists' size reads no element beyond them.
    count = 12;
    EXPECT_EQ(FindCachedItem(5), -1);
}

} // namespace
