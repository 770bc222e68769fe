// Date reading and arithmetic, number and text conversions, Like, the clock.
#include "platform/conv/Conversions.h"

#include "tests/conv/ErrorOf.h"

#include <gtest/gtest.h>

using namespace vb;

namespace {

QDate DateOf(const Variant& v) { return v.toDate(); }


class FixedClock : public ::testing::Test {
protected:
    void SetUp() override { SetClock([] { return QDateTime(QDate(2020, 1, 23), QTime(14, 3, 9, 500)); }); }
    void TearDown() override { SetClock({}); }
};

// --- Reading dates ----------------------------------------------------------

struct DateCase {
    const char* text;
    QDate expected; // null: not a date
};

class DateText : public FixedClock, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateText, IsDateAndCDateAgree)
{
    const DateCase& c = GetParam();
    QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(IsDate(text), c.expected.isValid()) << c.text;
    if (c.expected.isValid())
        EXPECT_EQ(DateOf(CDate(text)), c.expected) << c.text;
    else
        EXPECT_EQ(ErrorOf([&] { CDate(text); }), rterr::TypeMismatch) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, DateText, ::testing::Values(
    DateCase{"2020/01/23", QDate(2020, 1, 23)},
    DateCase{"2020/1/23", QDate(2020, 1, 23)},
    DateCase{" 2020/01/23 ", QDate(2020, 1, 23)},
    DateCase{"2020-01-23", QDate(2020, 1, 23)},
    DateCase{"2020.1.23", QDate(2020, 1, 23)},
    DateCase{"2020年1月23日", QDate(2020, 1, 23)},
    DateCase{"20/01/23", QDate(2020, 1, 23)},
    DateCase{"29/12/31", QDate(2029, 12, 31)},    // the two-digit window: 00-29 are 20xx
    DateCase{"30/01/01", QDate(1930, 1, 1)},      // 30-99 are 19xx
    DateCase{"01/01/01", QDate(2001, 1, 1)},
    DateCase{"1001/01/01", QDate(1001, 1, 1)},    // the no-date text is itself a date
    DateCase{"2035/04/01", QDate(2035, 4, 1)},
    DateCase{"2020/02/29", QDate(2020, 2, 29)},
    DateCase{"1/23", QDate(2020, 1, 23)},         // month and day of this year
    DateCase{"1月23日", QDate(2020, 1, 23)},
    DateCase{"2020/5", QDate(2020, 5, 1)},
    DateCase{"2020年5月", QDate(2020, 5, 1)},
    DateCase{"平成31年4月30日", QDate(2019, 4, 30)},
    DateCase{"令和元年5月1日", QDate(2019, 5, 1)},
    DateCase{"R2/1/23", QDate(2020, 1, 23)},
    DateCase{"h31.4.30", QDate(2019, 4, 30)},
    DateCase{"2020/01/23 14:03:09", QDate(2020, 1, 23)},
    DateCase{"2019/02/29", QDate()},
    DateCase{"2019年2月30日", QDate()},
    DateCase{"0000/00/00", QDate()},
    DateCase{"2020/13/01", QDate()},
    DateCase{"2020/01/23/", QDate()},
    DateCase{"2020/01/23x", QDate()},
    DateCase{"20200123", QDate()},
    DateCase{"2020", QDate()},
    DateCase{"abc", QDate()},
    DateCase{"99/99/99", QDate()},
    DateCase{"R0/5/1", QDate()},
    DateCase{"2020/01/23 25:00", QDate()},
    DateCase{"", QDate()}));

TEST_F(FixedClock, TimesAreRead)
{
    EXPECT_EQ(CDate("2020/01/23 14:03:09").toDateTime(), QDateTime(QDate(2020, 1, 23), QTime(14, 3, 9)));
    EXPECT_EQ(CDate("2020/01/23 午後 2:03").toDateTime(), QDateTime(QDate(2020, 1, 23), QTime(14, 3)));
    EXPECT_DOUBLE_EQ(CDate("12:00").serial(), 0.5);
    EXPECT_DOUBLE_EQ(CDate("PM 12:00").serial(), 0.5);
    EXPECT_DOUBLE_EQ(CDate("12:00 AM").serial(), 0.0);
    EXPECT_TRUE(IsDate(Variant::FromDate(QDate(2020, 1, 23))));
    EXPECT_FALSE(IsDate(43853));
    EXPECT_FALSE(IsDate(Variant::Null()));
    EXPECT_EQ(ErrorOf([] { CDate(Variant::Null()); }), rterr::InvalidUseOfNull);
    EXPECT_EQ(DateOf(CDate(43853)), QDate(2020, 1, 23));
}

// --- Date arithmetic --------------------------------------------------------

struct AddCase {
    const char* interval;
    double number;
    QDate from;
    QDate expected;
};

class DateAddTable : public ::testing::TestWithParam<AddCase> {};

TEST_P(DateAddTable, AddsCalendarUnits)
{
    const AddCase& c = GetParam();
    EXPECT_EQ(DateOf(DateAdd(c.interval, c.number, Variant::FromDate(c.from))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DateAddTable, ::testing::Values(
    AddCase{"yyyy", 1, QDate(2020, 2, 29), QDate(2021, 2, 28)},
    AddCase{"yyyy", 4, QDate(2020, 2, 29), QDate(2024, 2, 29)},
    AddCase{"yyyy", 100, QDate(1920, 4, 1), QDate(2020, 4, 1)},
    AddCase{"yyyy", -12, QDate(2032, 4, 1), QDate(2020, 4, 1)},
    AddCase{"m", 1, QDate(2020, 1, 31), QDate(2020, 2, 29)},
    AddCase{"m", 1, QDate(2021, 1, 31), QDate(2021, 2, 28)},
    AddCase{"m", 1, QDate(2020, 3, 31), QDate(2020, 4, 30)},
    AddCase{"m", 1, QDate(2020, 12, 15), QDate(2021, 1, 15)},
    AddCase{"m", -1, QDate(2020, 3, 31), QDate(2020, 2, 29)},
    AddCase{"M", 13, QDate(2020, 1, 10), QDate(2021, 2, 10)},
    AddCase{"q", 1, QDate(2020, 11, 30), QDate(2021, 2, 28)},
    AddCase{"d", 1, QDate(2020, 12, 31), QDate(2021, 1, 1)},
    AddCase{"d", -60, QDate(2020, 3, 1), QDate(2020, 1, 1)},
    AddCase{"ww", 2, QDate(2020, 1, 1), QDate(2020, 1, 15)}));

TEST(DateArithmetic, AddKeepsTheTimeAndChecksRange)
{
    Variant t = Variant::FromDateTime(QDateTime(QDate(2020, 1, 31), QTime(10, 30)));
    EXPECT_EQ(DateAdd("m", 1, t).toDateTime(), QDateTime(QDate(2020, 2, 29), QTime(10, 30)));
    EXPECT_EQ(DateAdd("h", 14, t).toDateTime(), QDateTime(QDate(2020, 2, 1), QTime(0, 30)));
    EXPECT_EQ(DateAdd("n", -31, Variant::FromDate(QDate(2020, 1, 1))).toDateTime(), QDateTime(QDate(2019, 12, 31), QTime(23, 29)));
    EXPECT_EQ(DateAdd("d", 1, "2020/01/23").toDate(), QDate(2020, 1, 24));
    EXPECT_EQ(ErrorOf([] { DateAdd("yyyy", 100, Variant::FromDate(QDate(9950, 1, 1))); }), rterr::InvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { DateAdd("x", 1, Variant::FromDate(QDate(2020, 1, 1))); }), rterr::InvalidProcedureCall);
}

TEST(DateArithmetic, DiffCountsBoundaries)
{
    auto d = [](int y, int m, int dd) { return Variant::FromDate(QDate(y, m, dd)); };
    EXPECT_EQ(DateDiff("yyyy", d(2020, 12, 31), d(2021, 1, 1)), 1);
    EXPECT_EQ(DateDiff("yyyy", d(2021, 1, 1), d(2020, 12, 31)), -1);
    EXPECT_EQ(DateDiff("yyyy", d(2020, 1, 1), d(2020, 12, 31)), 0);
    EXPECT_EQ(DateDiff("m", d(2020, 1, 31), d(2020, 2, 1)), 1);
    EXPECT_EQ(DateDiff("d", d(2020, 1, 1), d(2021, 1, 1)), 366);
    EXPECT_EQ(DateDiff("d", Variant::FromDateTime(QDateTime(QDate(2020, 1, 1), QTime(23, 0))), d(2020, 1, 2)), 1);
    EXPECT_EQ(DateDiff("ww", d(2020, 1, 4), d(2020, 1, 5)), 1); // Saturday to Sunday
    EXPECT_EQ(DateDiff("w", d(2020, 1, 4), d(2020, 1, 10)), 0);
    EXPECT_EQ(DateDiff("h", Variant::FromDateTime(QDateTime(QDate(2020, 1, 1), QTime(10, 59))),
                       Variant::FromDateTime(QDateTime(QDate(2020, 1, 1), QTime(11, 0)))), 1);
}

TEST(DateArithmetic, PartsAndSerials)
{
    Variant t = Variant::FromDateTime(QDateTime(QDate(2020, 1, 23), QTime(14, 3, 9)));
    EXPECT_EQ(Year(t), 2020);
    EXPECT_EQ(Month(t), 1);
    EXPECT_EQ(Day(t), 23);
    EXPECT_EQ(Hour(t), 14);
    EXPECT_EQ(Minute(t), 3);
    EXPECT_EQ(Second(t), 9);
    EXPECT_EQ(Weekday(t), 5); // Thursday
    EXPECT_EQ(Year("2019/04/30"), 2019);
    EXPECT_EQ(ErrorOf([] { Year(Variant::Null()); }), rterr::InvalidUseOfNull);
    EXPECT_EQ(DateSerial(2020, 2, 30).toDate(), QDate(2020, 3, 1));
    EXPECT_EQ(DateSerial(2020, 13, 1).toDate(), QDate(2021, 1, 1));
    EXPECT_EQ(DateSerial(2020, 1, 0).toDate(), QDate(2019, 12, 31));
    EXPECT_EQ(DateSerial(20, 1, 1).toDate(), QDate(2020, 1, 1));
    EXPECT_EQ(DateSerial(99, 1, 1).toDate(), QDate(1999, 1, 1));
    EXPECT_DOUBLE_EQ(TimeSerial(12, 0, 0).serial(), 0.5);
}

TEST_F(FixedClock, TheClockCanBeFixed)
{
    EXPECT_EQ(Now().toDateTime(), QDateTime(QDate(2020, 1, 23), QTime(14, 3, 9)));
    EXPECT_EQ(Date().toDateTime(), QDateTime(QDate(2020, 1, 23), QTime(0, 0)));
    EXPECT_EQ(Time().toDateTime().time(), QTime(14, 3, 9));
    EXPECT_DOUBLE_EQ(Timer(), 14 * 3600 + 3 * 60 + 9.5);
    SetClock({});
    EXPECT_LE(std::abs(QDate::currentDate().daysTo(Date().toDate())), 1);
}

// --- Numbers ----------------------------------------------------------------

struct ValCase {
    const char* text;
    double expected;
};

class ValTable : public ::testing::TestWithParam<ValCase> {};

TEST_P(ValTable, ReadsTheLeadingNumber)
{
    EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, ValTable, ::testing::Values(
    ValCase{"123", 123}, ValCase{"  12.5abc", 12.5}, ValCase{"1 2 3", 123},
    ValCase{"1,234", 1}, ValCase{"-12", -12}, ValCase{"+7", 7}, ValCase{"- 5", -5},
    ValCase{".5", 0.5}, ValCase{"12.5.3", 12.5}, ValCase{"1e3", 1000}, ValCase{"2D2", 200},
    ValCase{"1e", 1}, ValCase{"&H1F", 31}, ValCase{"&HFFFF", -1}, ValCase{"&H10000", 65536},
    ValCase{"&O17", 15}, ValCase{"&17", 15}, ValCase{"abc", 0}, ValCase{"", 0}, ValCase{"-", 0},
    ValCase{"\t3\n4", 34}, ValCase{"005", 5}, ValCase{"１２３", 0}, ValCase{"5.00%", 5},
    ValCase{"1e-2", 0.01}, ValCase{" 1 e + 2", 100}, ValCase{"3E+", 3}, ValCase{"-.5", -0.5},
    ValCase{"1.5d-3x", 0.0015}, ValCase{"+", 0}, ValCase{".", 0}, ValCase{"-e5", 0}, ValCase{"\r\n-\t2", -2}));

struct NumericCase {
    Variant value;
    bool numeric;
};

class IsNumericTable : public ::testing::TestWithParam<NumericCase> {};

TEST_P(IsNumericTable, Decides)
{
    EXPECT_EQ(IsNumeric(GetParam().value), GetParam().numeric) << GetParam().value.toText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, IsNumericTable, ::testing::Values(
    NumericCase{"123", true}, NumericCase{" 12.5 ", true}, NumericCase{"1,234", true},
    NumericCase{"-1.5e3", true}, NumericCase{"&HFF", true}, NumericCase{"(12)", true},
    NumericCase{"", false}, NumericCase{" ", false}, NumericCase{"12abc", false},
    NumericCase{"1 2", false}, NumericCase{".", false}, NumericCase{"abc", false},
    NumericCase{"2020/01/23", false}, NumericCase{"１２３", true}, NumericCase{"１,２３４.５", true},
    NumericCase{"12-", true}, NumericCase{" 12 - ", true}, NumericCase{"12+", true},
    NumericCase{"-12-", false}, NumericCase{"(12)-", false}, NumericCase{"12--", false},
    NumericCase{"1-2", false}, NumericCase{"2020-01-23", false},
    NumericCase{Variant(), true}, NumericCase{Variant::Null(), false}, NumericCase{12.5, true},
    NumericCase{Variant::FromDate(QDate(2020, 1, 1)), false}));

TEST(WholeNumbers, RoundHalfToEven)
{
    const struct { double in; int out; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(CLng(c.in), c.out) << c.in;
        EXPECT_EQ(CInt(c.in), c.out) << c.in;
    }
    EXPECT_EQ(CLng("1,234.5"), 1234);
    EXPECT_EQ(CLng(" 12 "), 12);
    EXPECT_EQ(CLng("12-"), -12);          // a sign after the number
    EXPECT_EQ(CLng("１２３"), 123);       // full-width digits, which Val does not read
    EXPECT_EQ(CInt("２.５"), 2);
    EXPECT_EQ(CLng(true), -1);
    EXPECT_EQ(CLng(Variant()), 0);
    EXPECT_EQ(CLng(Currency::FromRaw(25000)), 2);
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    EXPECT_EQ(CLng(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(CInt(32767.4), 32767);
}

TEST(WholeNumbers, ErrorsOfTheRuntime)
{
    EXPECT_EQ(ErrorOf([] { CLng(2147483647.5); }), rterr::Overflow);
    EXPECT_EQ(ErrorOf([] { Val("1e999"); }), rterr::Overflow);
    EXPECT_EQ(ErrorOf([] { CLng(-2147483649.0); }), rterr::Overflow);
    EXPECT_EQ(ErrorOf([] { CInt(32767.5); }), rterr::Overflow);
    EXPECT_EQ(ErrorOf([] { CInt(-32769); }), rterr::Overflow);
    EXPECT_EQ(ErrorOf([] { CLng("abc"); }), rterr::TypeMismatch);
    EXPECT_EQ(ErrorOf([] { CLng(""); }), rterr::TypeMismatch);
    EXPECT_EQ(ErrorOf([] { CLng(Variant::Null()); }), rterr::InvalidUseOfNull);
    EXPECT_EQ(ErrorOf([] { CDbl("12x"); }), rterr::TypeMismatch);
    EXPECT_EQ(ErrorOf([] { CStr(Variant::Null()); }), rterr::InvalidUseOfNull);
}

TEST(OtherNumbers, ConversionsAndRounding)
{
    EXPECT_DOUBLE_EQ(CDbl("1,234.5"), 1234.5);
    EXPECT_DOUBLE_EQ(CDbl("1,234.5-"), -1234.5);
    EXPECT_DOUBLE_EQ(CDbl(Variant::FromDate(QDate(2020, 1, 23))), 43853);
    EXPECT_EQ(CCur("1234.56789").raw, 12345679);
    EXPECT_EQ(CStr(12.5), "12.5");
    EXPECT_EQ(Str(12), " 12");
    EXPECT_EQ(Str(-12), "-12");
    EXPECT_TRUE(CBool("True"));
    EXPECT_FALSE(CBool("0"));
    EXPECT_DOUBLE_EQ(Int(-1.5), -2);
    EXPECT_DOUBLE_EQ(Fix(-1.5), -1);
    EXPECT_DOUBLE_EQ(Round(2.5), 2);
    EXPECT_DOUBLE_EQ(Round(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(Round(-0.125, 2), -0.12);
}

// --- Text -------------------------------------------------------------------

TEST(Text, TrimRemovesHalfWidthBlanksOnly)
{
    EXPECT_EQ(Trim("  ab c  "), "ab c");
    EXPECT_EQ(Trim(QString::fromUtf8("　見積　")), QString::fromUtf8("　見積　"));
    EXPECT_EQ(Trim(QString::fromUtf8(" 　見積 ")), QString::fromUtf8("　見積"));
    EXPECT_EQ(Trim("\tx\t"), "\tx\t");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Trim("   "), "");
}

TEST(Text, PiecesAndSearch)
{
    QString s = QString::fromUtf8("見積書ABC");
    EXPECT_EQ(Left(s, 2), QString::fromUtf8("見積"));
    EXPECT_EQ(Left(s, 99), s);
    EXPECT_EQ(Right(s, 3), "ABC");
    EXPECT_EQ(Mid(s, 3), QString::fromUtf8("書ABC"));
    EXPECT_EQ(Mid(s, 3, 2), QString::fromUtf8("書A"));
    EXPECT_EQ(Mid(s, 10, 2), "");
    EXPECT_EQ(Len(s), 6);
    EXPECT_EQ(LenB(s), 9);
    EXPECT_EQ(InStr(s, "B"), 5);
    EXPECT_EQ(InStr(6, s, "B"), 0);
    EXPECT_EQ(InStr(1, s, "abc", true), 4);
    EXPECT_EQ(InStr(s, "Z"), 0);
    EXPECT_EQ(InStr(s, ""), 1);
    EXPECT_EQ(UCase("abc"), "ABC");
    EXPECT_EQ(Replace("a.b.c", ".", "/"), "a/b/c");
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(2, QChar(0x3000)), QString::fromUtf8("　　"));
    EXPECT_EQ(ErrorOf([] { Left("a", -1); }), rterr::InvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { Mid("a", 0); }), rterr::InvalidProcedureCall);
}

TEST(Text, AscAndChrInCodePage932)
{
    const struct { const char* ch; int code; } cases[] = {
        {"A", 65}, {"ｱ", 0xB1}, {"あ", static_cast<short>(0x82A0)}, {"見", static_cast<short>(0x8CA9)},
        {"　", static_cast<short>(0x8140)}, {"😀", 63}}; // outside the code page: "?"
    for (const auto& c : cases) {
        QString ch = QString::fromUtf8(c.ch);
        EXPECT_EQ(Asc(ch), c.code) << c.ch;
        if (c.code != 63) EXPECT_EQ(Chr(c.code), ch) << c.ch;
    }
    EXPECT_LT(Asc(QString::fromUtf8("あ")), 0); // a double-byte code is a negative 16-bit number
    EXPECT_EQ(Asc("ABC"), 65);
    EXPECT_EQ(ErrorOf([] { Asc(""); }), rterr::InvalidProcedureCall);
    EXPECT_EQ(Chr(13), "\r");
    EXPECT_EQ(Chr(0x82A0), QString::fromUtf8("あ"));
    EXPECT_EQ(AscW(QString::fromUtf8("あ")), 0x3042);
    EXPECT_EQ(ChrW(0x3042), QString::fromUtf8("あ"));
}

// --- Like -------------------------------------------------------------------

struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

class LikeTable : public ::testing::TestWithParam<LikeCase> {};

TEST_P(LikeTable, Matches)
{
    const LikeCase& c = GetParam();
    EXPECT_EQ(Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches) << c.text << " Like " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(Table, LikeTable, ::testing::Values(
    LikeCase{"31年4月30日", "##年#*月#*日", true},
    LikeCase{"1年5月1日", "#年#*月#*日", true},
    LikeCase{"31年4月30日", "#年#*月#*日", false},
    LikeCase{"2019/4/30", "####/#*/#*", true},
    LikeCase{" 2019/4/30", "####/#*/#*", false},
    LikeCase{"2019/4/", "####/#*/#*", false},
    LikeCase{"abc", "a?c", true},
    LikeCase{"ac", "a?c", false},
    LikeCase{"見積書", "見*", true},
    LikeCase{"見積書", "?積?", true},
    LikeCase{"", "*", true},
    LikeCase{"", "?", false},
    LikeCase{"abc", "ABC", false},
    LikeCase{"b", "[a-c]", true},
    LikeCase{"d", "[a-c]", false},
    LikeCase{"d", "[!a-c]", true},
    LikeCase{"*", "[*]", true},
    LikeCase{"a*c", "a[*]c", true},
    LikeCase{"abc", "a[*]c", false},
    LikeCase{"#1", "[#]#", true},
    LikeCase{"aXbXc", "*X*X*", true},
    LikeCase{"aaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*c", false}));

TEST(Like, BadListIsAnError)
{
    EXPECT_EQ(ErrorOf([] { Like("a", "[a-"); }), 93);
    EXPECT_EQ(ErrorOf([] { Like("a", "[z-a]"); }), 93);
}

} // namespace

// --- Texts with characters outside the Basic Multilingual Plane -------------

TEST(Text, CutsFallBetweenCharactersNeverInsideOne)
{
    // 😀 and 𠮷 are two UTF-16 units each, one character each.
    const QString s = QString::fromUtf8("ア😀𠮷b");
    const struct { QString got; const char* expected; } cases[] = {
        {Left(s, 2), "ア😀"},     {Left(s, 3), "ア😀𠮷"}, {Right(s, 2), "𠮷b"}, {Right(s, 3), "😀𠮷b"},
        {Mid(s, 2, 1), "😀"},     {Mid(s, 3), "𠮷b"},     {Mid(s, 5), ""},      {Left(s, 9), "ア😀𠮷b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, QString::fromUtf8(c.expected));
    EXPECT_EQ(Len(s), 4);
    EXPECT_EQ(InStr(s, "b"), 4);
    EXPECT_EQ(InStr(3, s, QString::fromUtf8("𠮷")), 3);
    EXPECT_EQ(InStr(5, s, "b"), 0);
    // 19 ア, an emoji and イ cut to 20: the emoji stays whole.
    const QString name = QString(19, QChar(0x30A2)) + QString::fromUtf8("😀イ");
    EXPECT_EQ(Left(name, 20), QString(19, QChar(0x30A2)) + QString::fromUtf8("😀"));
}

// --- Money read from text ----------------------------------------------------

TEST(OtherNumbers, MoneyIsReadFromTextDigitByDigit)
{
    const struct { const char* text; std::int64_t raw; } exact[] = {
        {"99999999999999", 999999999999990000LL},
        {"922337203685477.5807", 9223372036854775807LL},
        {"-922337203685477.5808", -9223372036854775807LL - 1},
        {"0.00005", 0},          // half to even
        {"0.00015", 2},
        {"1.23456e3", 12345600},
        {"1,200", 12000000},
        {"&HFF", 2550000},
    };
    for (const auto& c : exact)
        EXPECT_EQ(CCur(QString::fromUtf8(c.text)).raw, c.raw) << c.text;
    for (const char* text : {"1e15", "1e300", "1e400", "922337203685477.5808", "-1e400"})
        EXPECT_EQ(ErrorOf([&] { CCur(QString::fromUtf8(text)); }), rterr::Overflow) << text;
    EXPECT_EQ(ErrorOf([] { CCur("abc"); }), rterr::TypeMismatch);

    // ValCurrency reads what Val reads, into money.
    EXPECT_EQ(ValCurrency("99999999999999").raw, 999999999999990000LL);
    EXPECT_EQ(ValCurrency("12abc").raw, 120000);
    EXPECT_EQ(ValCurrency("").raw, 0);
    EXPECT_EQ(ValCurrency("1,5").raw, 10000);
    for (const char* text : {"1e15", "1e300", "&HFFFFFFFFF", "1e400"})
        EXPECT_EQ(ErrorOf([&] { ValCurrency(QString::fromUtf8(text)); }), rterr::Overflow) << text;
}
