// Text width in columns, splitting a text over two print lines, quantities.
#include "common/TextWidth.h"

#include "platform/base/Variant.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

TEST(TextByteWidth, CountsDoubleByteCharactersTwice)
{
    const struct { const char* text; int width; } cases[] = {
        {"ABC", 3}, {"見積書", 6}, {"ｱｲｳ", 3}, {"", 0}, {"見積 A", 6}, {"　", 2},
        {"①", 2}, {"㌧", 2}, {"€", 1}, {"😀", 1}, {"'\"", 2}};
    for (const auto& c : cases) EXPECT_EQ(TextByteWidth(U(c.text)), c.width) << c.text;
}

TEST(SplitTextByWidth, BreaksIntoTwoLines)
{
    const struct { const char* text; int width; const char* line1; const char* line2; } cases[] = {
        {"一二三四五六七八九十", 12, "一二三四五六", "七八九十    "},
        {"一二三四五六七八九十", 11, "一二三四五", "六七八九十 "},
        {"ABCDEF", 4, "ABCD", "EF  "},
        {"ABCDEF", 6, "ABCDEF", ""},
        {"  ABC  ", 3, "  ABC  ", ""},                      // fits once trimmed: kept whole
        {"ABCDEFGHIJ", 3, "ABC", "DEFGHIJ"},              // line 2 too wide: left as it is
        {"A見積書", 4, "A見", "積書"},                      // a character never straddles the limit
        {"", 0, "", ""}};
    for (const auto& c : cases) {
        QString l1 = "old", l2 = "old";
        EXPECT_TRUE(SplitTextByWidth(U(c.text), c.width, l1, l2));
        EXPECT_EQ(l1, U(c.line1)) << c.text << " / " << c.width;
        EXPECT_EQ(l2, U(c.line2)) << c.text << " / " << c.width;
    }
}

TEST(FormatQuantity, AlignsTheDecimalPoint)
{
    const struct { const char* q; const char* unit; const char* expected; } cases[] = {
        {"3", "ｔ", "3.000"},
        {"3", " t ", "3.000"},
        {"1.23456", "トン", "1.235"},
        {"1234", "個", "1,234    "},
        {"1.5", "個", "1.5  "},
        {"1.25", "個", "1.25 "},
        {"1.23456", "個", "1.235"},
        {"12.50", "個", "12.5 "},
        {" 2.5 ", "m", "2.5  "},
        {"1,234.5", "個", "1    "},                        // the comma ends the number
        {"-1.5", "個", "-1.5  "},
        {"0", "個", "0    "},
        {"", "個", "0    "},
        {"2.0005", "個", "2.001"},
        {"1234567.5", "㌧", "1,234,567.500"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatQuantity(U(c.q), U(c.unit)).toStdString(), std::string(c.expected)) << c.q << " " << c.unit;
}

TEST(FormatQuantity, OnlyTheTonUnitsTakeThreeDecimals)
{
    for (const char* unit : {"ｔ", "Ｔ", "t", "T", "屯", "トン", "ﾄﾝ", "㌧", "  トン  "})
        EXPECT_EQ(FormatQuantity("3", U(unit)).toStdString(), "3.000") << unit;
    // Compared exactly: another spelling, or a full-width blank that Trim keeps, is no ton unit.
    for (const char* unit : {"ton", "TON", "ｔｏｎ", "トン数", "　ｔ", "ｔ　", "kg", ""})
        EXPECT_EQ(FormatQuantity("3", U(unit)).toStdString(), "3    ") << unit;
}

TEST(FormatQuantity, QuantitiesPastTheThirtyTwoBitRangePrintWhole)
{
    const struct { const char* q; const char* unit; const char* expected; } cases[] = {
        {"3000000000", "個", "3,000,000,000    "},
        {"2147483648", "個", "2,147,483,648    "},
        {"2147483647.5", "個", "2,147,483,647.5  "},
        {"3000000000", "ｔ", "3,000,000,000.000"},
        {"-3000000000", "個", "-3,000,000,000    "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatQuantity(U(c.q), U(c.unit)).toStdString(), std::string(c.expected)) << c.q << " " << c.unit;
}

} // namespace
