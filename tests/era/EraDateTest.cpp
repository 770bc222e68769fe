// Era dates: formatting, reading back, the era short form and 元年.
#include "common/EraDate.h"

#include "platform/conv/Conversions.h"

#include "tests/conv/ErrorOf.h"

#include <gtest/gtest.h>

namespace {

Variant D(int y, int m, int d) { return Variant::FromDate(QDate(y, m, d)); }


struct FormatCase {
    QDate date;
    const char* format;
    const char* expected;
};

class FormatDateEraTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatDateEraTable, FormatsWithTheEra)
{
    const FormatCase& c = GetParam();
    Variant r = FormatDateEra(Variant::FromDate(c.date), QString::fromUtf8(c.format));
    ASSERT_TRUE(r.isString());
    EXPECT_EQ(r.toString().toStdString(), std::string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, FormatDateEraTable, ::testing::Values(
    FormatCase{QDate(2019, 5, 1), "ggge年m月d日", "令和1年5月1日"},
    FormatCase{QDate(2019, 4, 30), "ggge年m月d日", "平成31年4月30日"},
    FormatCase{QDate(2020, 1, 23), "ee/mm/dd", "02/01/23"},
    FormatCase{QDate(2020, 1, 23), "gggee年mm月dd日", "令和02年01月23日"},
    FormatCase{QDate(2020, 1, 23), "g", "R"},
    FormatCase{QDate(2019, 4, 30), "g", "H"},
    FormatCase{QDate(1989, 1, 8), "ggge年m月d日", "平成1年1月8日"},
    FormatCase{QDate(1989, 1, 7), "ggge年m月d日", "昭和64年1月7日"},
    FormatCase{QDate(2020, 1, 23), "yyyy/mm/dd", "2020/01/23"},
    FormatCase{QDate(2020, 1, 23), "yyyy-mm-dd", "2020-01-23"},
    FormatCase{QDate(2020, 1, 23), "yyyy/MM/dd", "2020/01/23"},
    FormatCase{QDate(2020, 1, 23), "yyyy年m月d日", "2020年1月23日"},
    FormatCase{QDate(2020, 1, 23), "yy年mm月dd日", "20年01月23日"},
    FormatCase{QDate(2020, 1, 23), "m月d日", "1月23日"},
    FormatCase{QDate(2020, 1, 23), "ee年mm月dd日", "02年01月23日"},
    FormatCase{QDate(2020, 1, 23), "ggg", "令和"},
    FormatCase{QDate(2020, 1, 23), "yyyy年m月d日(aaa)", "2020年1月23日(木)"},
    FormatCase{QDate(2020, 1, 23), "ggge年m月d日(aaa)", "令和2年1月23日(木)"},
    FormatCase{QDate(2020, 1, 23), "r/mm/dd", "02/01/23"},          // r stands for ee
    FormatCase{QDate(2020, 1, 23), "RR年", "令和02年"},              // rr for gggee
    FormatCase{QDate(1868, 10, 23), "ggge年", "明治1年"},
    FormatCase{QDate(1912, 7, 30), "gge年", "大1年"},
    FormatCase{QDate(1926, 12, 25), "ggge年m月d日", "昭和1年12月25日"}));

TEST(FormatDateEra, FailureGivesTheNumberZero)
{
    Variant r = FormatDateEra(D(1001, 1, 1), QString::fromUtf8("ggge年"));
    EXPECT_TRUE(r.type() == Variant::Type::Integer);
    EXPECT_EQ(r.toString(), "0");
    EXPECT_EQ(FormatDateEra(D(1001, 1, 1), "yyyy/mm/dd").toString(), "1001/01/01");
    // A small number taken as a date, formatted as a number.
    EXPECT_EQ(FormatDateEra(5, "00").toString(), "05");
    // A date text is read as a date first; a text that is none raises.
    EXPECT_EQ(FormatDateEra("2020/01/23", "ee/mm/dd").toString(), "02/01/23");
    EXPECT_EQ(ErrorOf([] { FormatDateEra("abc", "yyyy"); }), rterr::TypeMismatch);
}

TEST(FormatDateEra, FirstYearIsWrittenAsGannenOnlyWhenAsked)
{
    const QString f = QString::fromUtf8("ggge年m月d日");
    EXPECT_EQ(FormatDateEra(D(2019, 5, 1), f, true).toString(), QString::fromUtf8("令和元年5月1日"));
    EXPECT_EQ(FormatDateEra(D(2019, 12, 31), QString::fromUtf8("gggee年"), true).toString(), QString::fromUtf8("令和元年"));
    EXPECT_EQ(FormatDateEra(D(2020, 1, 1), f, true).toString(), QString::fromUtf8("令和2年1月1日"));
    EXPECT_EQ(FormatDateEra(D(1989, 1, 8), QString::fromUtf8("g e年"), true).toString(), QString::fromUtf8("H 1年"));
    EXPECT_EQ(FormatDateEra(D(1989, 1, 8), QString::fromUtf8("ge年"), true).toString(), QString::fromUtf8("H元年"));
    EXPECT_EQ(ConvertGannen(false, QDate(2019, 6, 1), QString::fromUtf8("令和元年6月")), QString::fromUtf8("令和1年6月"));
    EXPECT_EQ(ConvertGannen(false, QDate(2020, 6, 1), QString::fromUtf8("令和元年6月")), QString::fromUtf8("令和元年6月"));
    EXPECT_EQ(GannenToNumber(QString::fromUtf8("平成元年 平元年 H元年 h元年"), QString::fromUtf8("平成"), QString::fromUtf8("平"), "H"),
              QString::fromUtf8("平成1年 平1年 H1年 h1年"));
    EXPECT_EQ(NumberToGannen(QString::fromUtf8("平成01年 平1年 H1年 H11年"), QString::fromUtf8("平成"), QString::fromUtf8("平"), "H"),
              QString::fromUtf8("平成元年 平元年 H元年 H11年"));
}

struct ReadCase {
    const char* text;
    QDate expected; // null: the number 0
};

class CDateEraTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CDateEraTable, ReadsEraAndWesternTexts)
{
    const ReadCase& c = GetParam();
    Variant r = CDateEra(QString::fromUtf8(c.text));
    if (c.expected.isValid()) {
        ASSERT_TRUE(r.isDate()) << c.text;
        EXPECT_EQ(r.toDate(), c.expected) << c.text;
    } else {
        EXPECT_EQ(r.type(), Variant::Type::Integer) << c.text;
        EXPECT_EQ(r.toDouble(), 0) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CDateEraTable, ::testing::Values(
    ReadCase{"平成31年4月30日", QDate(2019, 4, 30)},
    ReadCase{"H31/4/30", QDate(2019, 4, 30)},
    ReadCase{"h31.4.30", QDate(2019, 4, 30)},
    ReadCase{"平31-4-30", QDate(2019, 4, 30)},
    ReadCase{"2019/4/30", QDate(2019, 4, 30)},
    ReadCase{"2019.4.30", QDate(2019, 4, 30)},
    ReadCase{"2019年4月30日", QDate(2019, 4, 30)},
    ReadCase{"令和元年5月1日", QDate(2019, 5, 1)},
    ReadCase{"R1/5/1", QDate(2019, 5, 1)},
    ReadCase{"R元年5月1日", QDate(2019, 5, 1)},
    ReadCase{"r02/01/23", QDate(2020, 1, 23)},
    ReadCase{"令2年1月23日", QDate(2020, 1, 23)},
    ReadCase{"H1年1月7日", QDate(1989, 1, 7)},       // a day of 昭和: not strict
    ReadCase{"明治45年7月30日", QDate(1912, 7, 30)},
    ReadCase{"M1/10/23", QDate(1868, 10, 23)},
    ReadCase{"δ31/4/30", QDate(2019, 4, 30)},       // the name's stand-in reads as the name
    ReadCase{"ε1/5/1", QDate(2019, 5, 1)},
    ReadCase{"1001/01/01", QDate(1001, 1, 1)},
    ReadCase{"R0/5/1", QDate()},
    ReadCase{"H00/1/1", QDate()},
    ReadCase{"2019年2月30日", QDate()},
    ReadCase{" 平成31年4月30日", QDate()},
    ReadCase{" H31/4/30", QDate()},
    ReadCase{" 2019/4/30", QDate()},
    ReadCase{"X31/4/30", QDate()},
    ReadCase{"H31/4/", QDate()},
    ReadCase{"20/01/23", QDate()},
    ReadCase{"abc", QDate()},
    ReadCase{"", QDate()},
    ReadCase{"0000/00/00", QDate()},
    // The shapes near the plain ones: each read as the general reading does.
    ReadCase{"H5/1/1", QDate(1993, 1, 1)},
    ReadCase{"R05.01.02", QDate(2023, 1, 2)},
    ReadCase{"s1.12.25", QDate(1926, 12, 25)},
    ReadCase{"T15-12-24", QDate(1926, 12, 24)},
    ReadCase{"S64年1月7日", QDate(1989, 1, 7)},
    ReadCase{"R2/2/29", QDate(2020, 2, 29)},
    ReadCase{"H31/2/29", QDate()},
    ReadCase{"2020/2/30", QDate()},
    ReadCase{"0099/1/1", QDate()},
    ReadCase{"H123/1/1", QDate()},
    ReadCase{"H31/4-30", QDate()},
    ReadCase{"H31/4/300", QDate()},
    ReadCase{"平成31年4月30日 ", QDate()},
    ReadCase{"令元/5/1", QDate()},
    ReadCase{"ε元年5月1日", QDate()},
    ReadCase{"H31/4/30 10:00", QDate(2019, 4, 30)},
    ReadCase{"2019年04月030日", QDate(2019, 4, 30)},
    ReadCase{"20190/4/30", QDate()}));

TEST(CDateEra, StrictKeepsTheDateInsideItsEra)
{
    EXPECT_FALSE(CDateEra(QString::fromUtf8("H1年1月7日"), true).isDate());
    EXPECT_EQ(CDateEra(QString::fromUtf8("H1年1月8日"), true).toDate(), QDate(1989, 1, 8));
    EXPECT_FALSE(CDateEra("H31/5/1", true).isDate());
    EXPECT_EQ(CDateEra("2019/5/1", true).toDate(), QDate(2019, 5, 1)); // western: no era to check
}

TEST(EraTexts, LetterDatesToWestern)
{
    EXPECT_EQ(EraLetterDateToWestern("H31/04/30"), "2019/04/30");
    EXPECT_EQ(EraLetterDateToWestern("R.02/01/23"), "2020/01/23");
    EXPECT_EQ(EraLetterDateToWestern("s64/01/07"), "1989/01/07");
    EXPECT_EQ(EraLetterDateToWestern("M01/10/23"), "1868/10/23");
    EXPECT_EQ(EraLetterDateToWestern("X31/04/30"), "X31/04/30");
    EXPECT_EQ(EraLetterDateToWestern(""), "");
    EXPECT_EQ(ErrorOf([] { EraLetterDateToWestern("R1/5/1"); }), rterr::TypeMismatch);
    int index = 0;
    EXPECT_EQ(EraYearToWestern(QString::fromUtf8("昭"), "64", "/1/7", index), "1989/1/7");
    EXPECT_EQ(index, 3);
    EXPECT_EQ(EraYearToWestern("t", "1", ".7.30", index), "1912/7/30");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(EraYearToWestern("X", "1", "/1/1", index), "");
    EXPECT_EQ(index, 2);
}

TEST(EraTexts, ShortFormReadBack)
{
    const struct { const char* text; QDate date; } cases[] = {
        {"31/04/30", QDate(2019, 4, 30)}, {"01/05/01", QDate(2019, 5, 1)}, {"02/01/23", QDate(2020, 1, 23)},
        {"28/01/01", QDate(2046, 1, 1)}, {"29/01/01", QDate(2017, 1, 1)}, {"32/01/01", QDate(2050, 1, 1)},
        {"00/00/00", QDate(1001, 1, 1)}, {" 02/01/23 ", QDate(2020, 1, 23)},
        {"2020/01/23", QDate(2020, 1, 23)}, {"1/2/3", QDate(2001, 2, 3)}};
    for (const auto& c : cases) EXPECT_EQ(ParseEraShortDate(c.text).toDate(), c.date) << c.text;
    EXPECT_EQ(ErrorOf([] { ParseEraShortDate("abc"); }), rterr::TypeMismatch);
    EXPECT_EQ(ErrorOf([] { ParseEraShortDate("31/02/30"); }), rterr::TypeMismatch);
    // An era day that does not exist is no date, even where the same digits
    // would make a western date through the two-digit year (2004-02-29, 1932-02-29).
    for (const char* text : {"04/02/29", "32/02/29", " 28/02/29 "})
        EXPECT_EQ(ErrorOf([&] { ParseEraShortDate(text); }), rterr::TypeMismatch) << text;
    EXPECT_EQ(ParseEraShortDate("02/02/29").toDate(), QDate(2020, 2, 29));
    EXPECT_EQ(ParseEraShortDate("2004/02/29").toDate(), QDate(2004, 2, 29));
}

TEST(EraTexts, ShortFormOfDateTexts)
{
    const struct { const char* text; const char* era; } cases[] = {
        {"2020/01/23", "02/01/23"}, {"  2020/01/23  ", "02/01/23"}, {"2019/04/30", "31/04/30"},
        {"2019/05/01", "01/05/01"}, {"平成31年4月30日", "31/04/30"}, {"abc ", "abc"},
        {"0000/00/00", "0000/00/00"}, {"", ""},
        {"1001/01/01", "00/00/00"},   // the no-date text keeps its meaning
        {"20/01/23", "20/01/23"}};    // a two-digit western year stays as typed
    for (const auto& c : cases) EXPECT_EQ(ToEraShortDate(QString::fromUtf8(c.text)).toStdString(), std::string(c.era)) << c.text;
    // What the screens store comes back as the same date.
    for (const char* text : {"2019/04/30", "2019/05/01", "2020/01/23", "2046/12/31"})
        EXPECT_EQ(ParseEraShortDate(ToEraShortDate(text)).toDate(), vb::CDate(text).toDate()) << text;
}

// The screens read a date text and write it again in one step:
// FormatDateEra(CDateEra(text, False), format).
TEST(EraTexts, ReadAndWrittenAgainAsTheScreensDo)
{
    const struct { const char* text; const char* format; const char* expected; } cases[] = {
        {"2020/01/31", "yyyy-mm-dd", "2020-01-31"},
        {"2020-01-31", "yyyy/mm/dd", "2020/01/31"},
        {"2020/01/23 10:30:00", "yyyy/mm/dd", "2020/01/23"},  // a date column with a time
        {"2019/04/30", "ee/mm/dd", "31/04/30"},
        {"2019/05/01", "ggge年m月d日", "令和1年5月1日"},
        {"2020/01/23", "yyyy年m月d日", "2020年1月23日"},
        {"2020/01/23", "gggee年mm月dd日", "令和02年01月23日"},
        {"1001/01/01", "yyyy/mm/dd", "1001/01/01"},           // the no-date text keeps its meaning
        {"0000/00/00", "yyyy/mm/dd", "1899/12/30"}};          // no date: the zero date
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateEra(CDateEra(QString::fromUtf8(c.text)), QString::fromUtf8(c.format)).toString().toStdString(),
                  std::string(c.expected)) << c.text << " " << c.format;
    // An era date of the no-date text cannot be written: the number 0.
    EXPECT_EQ(FormatDateEra(CDateEra("1001/01/01"), QString::fromUtf8("ggge年m月d日")).type(), Variant::Type::Integer);
    // The entry screen: the era combo's letter in front of the era boxes' text.
    EXPECT_EQ(FormatDateEra(CDateEra(EraLetterDateToWestern("H" + QString("31/04/30"))), "yyyy/mm/dd").toString(), "2019/04/30");
    // The view screen and the print: the era text through ParseEraShortDate.
    for (const char* era : {"31/04/30", "02/01/23", "00/00/00"}) {
        QString western = FormatDateEra(CDateEra(ParseEraShortDate(era).toString()), "yyyy/mm/dd").toString();
        EXPECT_EQ(western, ParseEraShortDate(era).toString()) << era;
        EXPECT_EQ(ToEraShortDate(western), QString(era)) << era; // and back
    }
    // The era box of a number: an era year taken as a date and written "00".
    EXPECT_EQ(FormatDateEra(vb::Val("5"), "00").toString(), "05");
    EXPECT_EQ(FormatDateEra(0, "00").toString(), "00");
}

} // namespace
