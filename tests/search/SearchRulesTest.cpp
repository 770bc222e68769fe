// The statement of a search for every filter combination and the sort
// clauses, and the readings of the number box and the list entries.
#include <gtest/gtest.h>

#include "common/TypedNumber.h"
#include "search/SearchRules.h"

// Pins down the text rules behind a search: building the statement and its sort clause, and
// turning typed or listed text into numbers and back. The statements and clauses are compared
// whole, so even a changed blank fails. Text that holds no number comes back as 0 rather than as
// an error.
TEST(SearchRulesTest, StatementOfEachFilterCombination)
{
    const QString k = QStringLiteral("見積書");
    struct Case {
        // The fields are customer code, job code, and start and end of the period; a code of 0 or
        // an empty start leaves its condition out. Dates go in with slashes and come out with
        // dashes between # signs: 2020/01/05 becomes #2020-01-05#.
        SearchFilter filter;
        const char* sql;
    } cases[] = {
        {{0, 0, {}, {}}, "SELECT * FROM 見積書テーブル order by 見積書Ｎｏ "},
        {{12, 0, {}, {}}, "SELECT * FROM 見積書テーブル where 得意先Ｎｏ = 12 order by 見積書Ｎｏ "},
        {{12, 3, {}, {}}, "SELECT * FROM 見積書テーブル where 得意先Ｎｏ = 12 and 工事Ｎｏ = 3 order by 見積書Ｎｏ "},
        {{0, 3, {}, {}}, "SELECT * FROM 見積書テーブル where 工事Ｎｏ = 3 order by 見積書Ｎｏ "},
        {{0, 0, "2020/01/01", "2020/01/31"},
         "SELECT * FROM 見積書テーブル where 日付 >= #2020-01-01# and 日付 <= #2020-01-31# order by 見積書Ｎｏ "},
        {{12, 0, "2020/01/01", "2020/01/31"},
         "SELECT * FROM 見積書テーブル where 得意先Ｎｏ = 12 and 日付 >= #2020-01-01# and 日付 <= #2020-01-31# order by 見積書Ｎｏ "},
        {{0, 3, "2020/01/01", "2020/01/31"},
         "SELECT * FROM 見積書テーブル where 工事Ｎｏ = 3 and 日付 >= #2020-01-01# and 日付 <= #2020-01-31# order by 見積書Ｎｏ "},
        {{12, 3, "2020/01/01", "2020/01/31"},
         "SELECT * FROM 見積書テーブル where 得意先Ｎｏ = 12 and 工事Ｎｏ = 3 and 日付 >= #2020-01-01# and 日付 <= #2020-01-31# order by 見積書Ｎｏ "},
        // A start alone is that one day; an end alone is no range.
        {{0, 0, "2020/01/05", {}},
         "SELECT * FROM 見積書テーブル where 日付 >= #2020-01-05# and 日付 <= #2020-01-05# order by 見積書Ｎｏ "},
        {{7, 0, {}, "2020/01/31"}, "SELECT * FROM 見積書テーブル where 得意先Ｎｏ = 7 order by 見積書Ｎｏ "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchStatement(k, 0, c.filter), QString::fromUtf8(c.sql));
}

TEST(SearchRulesTest, SortClauses)
{
    const QString k = QStringLiteral("請書");
    // Each sort column has two places, ascending at the even index and descending at the odd one,
    // so 7 is 得意先名 Desc. Desc covers the first column alone; the number after it stays ascending
    // and settles ties.
    const char* const expected[] = {"請書Ｎｏ ",
                                    "請書Ｎｏ Desc ",
                                    "日付 ,請書Ｎｏ ",
                                    "日付 Desc ,請書Ｎｏ ",
                                    "得意先Ｎｏ ,請書Ｎｏ ",
                                    "得意先Ｎｏ Desc ,請書Ｎｏ ",
                                    "得意先名 ,請書Ｎｏ ",
                                    "得意先名 Desc ,請書Ｎｏ ",
                                    "工事Ｎｏ ,請書Ｎｏ ",
                                    "工事Ｎｏ Desc ,請書Ｎｏ ",
                                    "工事名 ,請書Ｎｏ ",
                                    "工事名 Desc ,請書Ｎｏ ",
                                    "合計金額 ,請書Ｎｏ ",
                                    "合計金額 Desc ,請書Ｎｏ "};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(SortClause(k, i), QString::fromUtf8(expected[i])) << i;
}

TEST(SearchRulesTest, NumberBoxTakesOnlyPositiveWholeNumbers)
{
    // 0 means no number, so refused text and a typed 0 look the same to the caller. 1234567890
    // would fit even a 32-bit long and is still refused: the limit lies below the type's own.
    struct Case {
        const char* text;
        long number;
    } cases[] = {{"12", 12},  {" 0012 ", 12}, {"99999", 99999}, {"0", 0},       {"", 0},        {"-3", 0},
                 {"1.5", 0},  {"12abc", 0},   {"1e3", 0},       {"１２", 0},     {"12'", 0},     {"%", 0},
                 {"1234567890", 0}, {"99999999999999999999", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PositiveWholeNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(SearchRulesTest, WholeNumberOfATextNeverOverflows)
{
    // Reading skips leading blanks and stops at the colon, so the text ListEntryText makes for
    // code 5 gives 5 back.
    EXPECT_EQ(WholeNumber(QStringLiteral("  5:山田"), Rounding::HalfToEven), 5);
    // Halves go to the even neighbour: 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(WholeNumber(QStringLiteral("2.5"), Rounding::HalfToEven), 2);
    EXPECT_EQ(WholeNumber(QStringLiteral("3.5"), Rounding::HalfToEven), 4);
    EXPECT_EQ(WholeNumber(QStringLiteral("abc"), Rounding::HalfToEven), 0);
    // Twenty digits exceed even a 64-bit long. Only the sign is pinned here, not the value it ends
    // at.
    EXPECT_GT(WholeNumber(QStringLiteral("99999999999999999999"), Rounding::HalfToEven), 0);
    EXPECT_LT(WholeNumber(QStringLiteral("-99999999999999999999"), Rounding::HalfToEven), 0);
}

TEST(SearchRulesTest, ListEntriesShowTheCodeInThreeCharacters)
{
    EXPECT_EQ(ListEntryText(5, QStringLiteral("山田")), QStringLiteral("  5:山田"));
    EXPECT_EQ(ListEntryText(123, QStringLiteral("x")), QStringLiteral("123:x"));
    // Three characters are kept from the right, so 1234 shows as 234.
    EXPECT_EQ(ListEntryText(1234, QStringLiteral("x")), QStringLiteral("234:x"));
    EXPECT_EQ(BlankNoDate(QStringLiteral("0000/00/00")), QString());
    EXPECT_EQ(BlankNoDate(QStringLiteral("2020/01/01")), QStringLiteral("2020/01/01"));
    EXPECT_EQ(NonNegative(-1), 0);
    EXPECT_EQ(NonNegative(4), 4);
}
