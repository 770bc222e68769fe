/*
 * Checks how Variant values become text, dates and Currency, and where a conversion raises a
 * RuntimeError instead. Currency keeps a 64-bit count of ten-thousandths in raw, so 1234.5 is
 * 12345000, and the later tests compare that integer rather than a rounded double.
 */
#include "platform/base/Variant.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(Variant, ValueToTextAsTheRuntimeShowsIt)
{
    // Doubles show at most 15 significant digits: 0.1 + 0.2, stored as 0.30000000000000004, reads
    // 0.3. A whole number of 15 digits is written out, while 1e15 needs 16 and turns to exponent
    // form.
    struct Case { Variant v; const char* text; } cases[] = {
        {Variant(), ""},
        {Variant(0), "0"},
        {Variant(12.5), "12.5"},
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(-1234567.25), "-1234567.25"},
        {Variant(150.0), "150"},
        {Variant(-7.0), "-7"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(1e15), "1E+15"},
        {Variant(Currency::FromRaw(12345000)), "1234.5"},
        {Variant(Currency::FromRaw(-1)), "-0.0001"},
        {Variant(true), "True"},
        {Variant::FromDate(QDate(2019, 5, 1)), "2019/05/01"},
        {Variant::FromDateTime(QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7))), "2026/12/12 9:05:07"},
        {Variant(QString::fromUtf8("見積書")), "見積書"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.toString(), QString::fromUtf8(c.text)) << c.text;
}

TEST(Variant, NullRaisesWhereTheRuntimeDoes)
{
    // Null gives empty text through toText, but toString raises error 94 for it.
    EXPECT_EQ(Variant::Null().toText(), QString());
    try {
        (void)Variant::Null().toString();
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 94);
    }
    EXPECT_THROW((void)Variant("abc").toDouble(), RuntimeError);
}

TEST(Variant, DatesKeepTheirSerialNumbers)
{
    // Day 0 is 1899-12-30, which makes 1900-01-01 day 2; earlier dates count below zero.
    EXPECT_EQ(vbdate::ToSerial(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(vbdate::ToSerial(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(vbdate::ToDate(43586), QDate(2019, 5, 1));
    EXPECT_EQ(vbdate::ToDate(-1), QDate(1899, 12, 29));
    EXPECT_EQ(Variant::FromDate(QDate(1868, 10, 23)).toDate(), QDate(1868, 10, 23));
}

TEST(Variant, CurrencyRoundsHalfToEvenAndStaysExact)
{
    // Both values lie halfway between two raw steps: 0.5 goes to the even 0 and 1.5 to the even 2.
    EXPECT_EQ(Currency::FromDouble(0.00005).raw, 0);
    EXPECT_EQ(Currency::FromDouble(0.00015).raw, 2);
    Currency sum;
    // Each 0.1 adds exactly 1000, so ten make 10000; the same sum in doubles falls just short of
    // 1.
    for (int i = 0; i < 10; ++i) sum.raw += Currency::FromDouble(0.1).raw;
    EXPECT_EQ(sum.toString(), QString("1"));
}

TEST(Variant, CurrencyOfWholeAndLargeValuesIsExact)
{
    const struct {
        double value;
        std::int64_t raw;
    } cases[] = {
        {3460, 34600000},
        {-1234.5, -12345000},
        {-0.0, 0},
        {99999999999.9999, 999999999999999},
        {100000000000, 1000000000000000},
        {-99999999999.9999, -999999999999999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::FromDouble(c.value).raw, c.raw) << c.value;
}

TEST(Variant, CurrencyReachesTheTopOfTheMoneyRangeAndOverflowsPastIt)
{
    // The largest raw, 9223372036854775807, stands for 922337203685477.5807. Doubles of this size
    // are 0.125 apart, so the next one, .625, is already outside.
    const double top = 922337203685477.5, bottom = -922337203685477.5;   // the last doubles inside
    const struct {
        double value;
        // Several raws here lie above 2^53, where a double cannot hold each integer:
        // 9999999999999999 would be lost if the scaled value passed through one.
        std::int64_t raw;
    } inside[] = {
        {9.2e14, 9200000000000000000},
        {-9.2e14, -9200000000000000000},
        {900000000000000.25, 9000000000000002500},
        {123456789012.3456, 1234567890123456},
        {-123456789012.3456, -1234567890123456},
        {999999999999.9999, 9999999999999999},
        {top, 9223372036854775000},
        {bottom, -9223372036854775000},
        {922337203685477.0, 9223372036854770000},
    };
    for (const auto& c : inside) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Currency::FromDouble(c.value).raw, c.raw);
        EXPECT_EQ(Variant(c.value).toCurrency().raw, c.raw);
    }
    for (double past : {std::nextafter(top, 1e300), std::nextafter(bottom, -1e300), 922337203685478.0, 1e15, -1e15,
                        1e300, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(past);
        try {
            Currency::FromDouble(past);
            // ADD_FAILURE does not leave the test, so the remaining values are still tried.
            ADD_FAILURE() << "no overflow";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), rterr::Overflow);
        }
    }
    // Whole numbers: up to the edge exactly, past it an overflow.
    EXPECT_EQ(Variant(922337203685477LL).toCurrency().raw, 9223372036854770000LL);
    EXPECT_EQ(Variant(-922337203685477LL).toCurrency().raw, -9223372036854770000LL);
    // One unit past the edge, 922337203685478 would need raw 9223372036854780000, more than 64
    // bits hold. 9007199254740993 is 2^53 + 1, which no double represents, and LLONG_MIN has no
    // positive counterpart.
    for (long long past : {922337203685478LL, -922337203685478LL, 9007199254740993LL, LLONG_MIN}) {
        SCOPED_TRACE(past);
        try {
            Variant(past).toCurrency();
            ADD_FAILURE() << "no overflow";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), rterr::Overflow);
        }
    }
}
