// The display formats, the one tax rule, line amounts and the number cells'
// keys, as tables.
#include "common/DisplayFormats.h"
#include "common/LineAmount.h"
#include "common/TaxRule.h"
#include "platform/conv/Conversions.h"

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

namespace {

Currency Yen(double value) { return Currency::FromDouble(value); }

TEST(DisplayFormats, CellsShowTheirFormats)
{
    struct Case {
        QString shown;
        const char* expected;
    };
    const Case cases[] = {
        {FormatQuantity(1234.5), "1,234.500"},
        {QuantityCellText(QStringLiteral("2.5")), "2.500"},
        {QuantityCellText(0), ""},
        {QuantityCellText(QString()), ""},
        {FormatAmount(1234.5), "1,235"},
        {FormatAmount(-1234.5), "-1,235"},
        {FormatAmount(0.49), ""},
        {FormatAmount(QStringLiteral("1,234,567")), "1,234,567"},
        {FormatAmount(Yen(3500)), "3,500"},
        {PriceCellText(12.5), "12.50"},
        {PriceCellText(QStringLiteral("12.5")), "12.50"},
        {PriceCellText(1500), "1,500"},
        {PriceCellText(1200.5), "1,200.50"},
        {PriceCellText(0), ""},
        {FormatCode(QStringLiteral("005")), "5"},
        {FormatCode(0), ""},
        {FormatPartyNumber(7), "007"},
        {FormatPartyNumber(1234), "1234"},
        {FormatPartyNumber(0), ""},
        {FormatRate(8), "8.00"},
        {FormatRate(10.5), "10.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, QString::fromUtf8(c.expected));
}

TEST(DisplayFormats, EveryValueIsFormattedAsTheRuntimeFormatsIt)
{
    const double values[] = {0, 0.5, -0.5, 1.5, 2.5, -2.5, 1.005, 2.675, 0.125, 1234.5, -1234.5, 0.3, -0.3,
                             0.0005, 0.0004999, 1.0005, 832.5, 1e-7, 123.4565, 999.9995, 12345678.5, 99999999.5,
                             1e9 + 0.5, 123456789012.345, -7, 1e15, 0.1 + 0.2, 4.35, 1.15, 8.325, 99999999.7, -0.7,
                             -1234567.891};
    for (const double v : values) {
        EXPECT_EQ(FormatAmount(v), vb::Format(v, "###,###")) << v;
        EXPECT_EQ(FormatQuantity(v), vb::Format(v, "###,##0.000")) << v;
        EXPECT_EQ(FormatDecimalPrice(v), vb::Format(v, "###,##0.00")) << v;
        EXPECT_EQ(FormatCode(v), vb::Format(v, "###")) << v;
        EXPECT_EQ(FormatRate(v), vb::Format(v, "##0.00")) << v;
        if (v > 0)
            EXPECT_EQ(FormatPartyNumber(v), vb::Format(v, "000")) << v;
    }
    for (const char* text : {"1,234.5", " -12 ", "0.1", "0.3", "123456789012345", "1234567890123456", "1.5.3", "-", "",
                             ".", "-.5", "5-", "1 2", "+3", "1e3", "&H10", "１２", "12abc", "0.000001", "9,99,9"}) {
        QString plain = QString::fromUtf8(text);
        plain.remove(QLatin1Char(','));
        EXPECT_EQ(CellValue(QString::fromUtf8(text)), vb::Val(plain)) << text;
    }
}

TEST(DisplayFormats, CellValueReadsTheLeadingNumberWithoutCommas)
{
    EXPECT_EQ(CellValue(QStringLiteral("1,234.5")), 1234.5);
    EXPECT_EQ(CellValue(QStringLiteral(" -12")), -12);
    EXPECT_EQ(CellValue(QStringLiteral("abc")), 0);
    EXPECT_EQ(CellValue(QString()), 0);
    EXPECT_EQ(CellValue(Variant(Yen(12.5))), 12.5);
    EXPECT_EQ(CellValue(Variant()), 0);
}

TEST(TaxRule, ExclusiveTaxIsRoundedHalfAwayFromZeroExactly)
{
    struct Case {
        double total;
        int taxClass;
        double rate;
        double tax;
        double withTax;
    };
    const Case cases[] = {
        {1050, TaxExclusive, 5.00, 53, 1103},  // 52.5
        {1050, TaxNone, 5.00, 0, 1050},
        {1050, TaxInclusive, 5.00, 0, 1050},
        {1050, -1, 5.00, 0, 1050},             // no class chosen
        {10, TaxExclusive, 5, 1, 11},          // 0.5 at 5 %
        {6.25, TaxExclusive, 8, 1, 7.25},      // 0.5 at 8 %
        {25, TaxExclusive, 10, 3, 28},         // 2.5 at 10 %
        {625, TaxExclusive, 10, 63, 688},
        {635, TaxExclusive, 10, 64, 699},
        {-10, TaxExclusive, 5, -1, -11},
        {-25, TaxExclusive, 10, -3, -28},
        {1, TaxExclusive, 10, 0, 1},
        {0, TaxExclusive, 10, 0, 0},
        {1005, TaxExclusive, 8.5, 85, 1090},   // 85.425
        {123456789012, TaxExclusive, 10, 12345678901, 135802467913}, // 12345678901.2
    };
    for (const Case& c : cases) {
        const TaxedTotal t = ApplyTax(Yen(c.total), c.taxClass, c.rate);
        EXPECT_EQ(t.total, Yen(c.total)) << c.total;
        EXPECT_EQ(t.tax, Yen(c.tax)) << c.total << " at " << c.rate;
        EXPECT_EQ(t.withTax, Yen(c.withTax)) << c.total << " at " << c.rate;
    }
}

TEST(TaxRule, CaptionsAndTheStoredTotal)
{
    const TotalCaptions shown = CaptionsOf(ApplyTax(Yen(1050), TaxExclusive, 5));
    EXPECT_EQ(shown.total, "1,050");
    EXPECT_EQ(shown.tax, "53");
    EXPECT_EQ(shown.withTax, "1,103");
    const TotalCaptions none = CaptionsOf(ApplyTax(Yen(0), TaxExclusive, 5));
    EXPECT_TRUE(none.total.isEmpty() && none.tax.isEmpty() && none.withTax.isEmpty());
    EXPECT_EQ(CaptionsOf(ApplyTax(Yen(1050), TaxInclusive, 5)).tax, "");

    EXPECT_EQ(WholeYen(Yen(1102.5)), Yen(1103));
    EXPECT_EQ(WholeYen(Yen(-1102.5)), Yen(-1103));
    EXPECT_EQ(WholeYen(Yen(1102.4999)), Yen(1102));
    // Beyond the range of Currency: error 6, never a wrapped number.
    EXPECT_THROW(ApplyTax(Currency::FromRaw(INT64_MAX - 10), TaxExclusive, 10), RuntimeError);
}

TEST(LineAmount, QuantityTimesPriceAndThePercentUnit)
{
    struct Case {
        const char* quantity;
        const char* price;
        const char* unit;
        double amount;
        const char* shown;
    };
    const Case cases[] = {
        {"3", "1,500", "   個", 4500, "4,500"},
        {"2.5", "333", "   式", 832.5, "833"},
        {"10", "50,000", "   ％", 5000, "5,000"},
        {"50,000", "10", "％", 5000, "5,000"},
        {"1", "0.3", "", 0.3, ""},
        {"", "1,500", "", 0, ""},
        {"-2", "1,500", "", -3000, "-3,000"},
    };
    for (const Case& c : cases) {
        const double amount = LineAmount(QString::fromUtf8(c.quantity), QString::fromUtf8(c.price), QString::fromUtf8(c.unit));
        EXPECT_DOUBLE_EQ(amount, c.amount) << c.quantity << " x " << c.price;
        EXPECT_EQ(FormatAmount(amount), QString::fromUtf8(c.shown)) << c.quantity << " x " << c.price;
        // The amount stored is the whole number shown.
        EXPECT_EQ(CellValue(FormatAmount(amount)), QString::fromUtf8(c.shown).isEmpty() ? 0 : std::round(amount));
    }
    EXPECT_TRUE(AmountTooSmall(0.3));
    EXPECT_TRUE(AmountTooSmall(-0.4));
    EXPECT_FALSE(AmountTooSmall(0.5));
    EXPECT_FALSE(AmountTooSmall(0));
    EXPECT_TRUE(AmountInRange(9e14));
    EXPECT_FALSE(AmountInRange(1e15));
}

TEST(LineAmount, NumberCellsAcceptTheirKeys)
{
    using C = NumberCell;
    struct Case {
        C cell;
        char key;
        const char* quantity;
        const char* price;
        bool accepted;
    };
    const Case cases[] = {
        {C::Quantity, '7', "", "", true},
        {C::Quantity, ',', "", "", true},
        {C::Quantity, '-', "", "", true},
        {C::Quantity, 'a', "", "", false},
        {C::Quantity, '\b', "", "", true},
        {C::Quantity, '.', "1", "1,500", true},
        {C::Quantity, '.', "1", "12.50", false},   // the price carries decimals
        {C::Quantity, '.', "1", "12.", false},     // a point typed in the price
        {C::UnitPrice, '.', "3", "1500", true},
        {C::UnitPrice, '.', "1.5", "1500", false}, // the quantity carries decimals
        {C::UnitPrice, '.', "3", "12.5", false},   // one point only
        {C::Amount, '.', "", "", false},
        {C::Amount, '-', "", "", true},
        {C::Amount, '+', "", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberKeyAccepted(c.cell, c.key, c.quantity, c.price), c.accepted)
            << int(c.cell) << " '" << c.key << "' q=" << c.quantity << " p=" << c.price;
}

} // namespace
