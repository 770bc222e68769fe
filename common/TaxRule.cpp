/*
 * Turns typed rate texts into percentages and computes tax and totals. Money is handled as raw
 * counts of ten-thousandths of a yen, widened to 128 bits for sums and products and narrowed again
 * through Checked. ApplyTax fills a TaxedTotal, which CaptionsOf turns into display texts.
 */
#include "common/TaxRule.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <QRegularExpression>

#include "common/DisplayFormats.h"
#include "platform/conv/Conversions.h"

namespace {

using Wide = __int128;

// n ÷ d rounded half away from zero (d > 0).
Wide DivideRounded(Wide n, Wide d)
{
    // Integer division drops the fraction, so half the divisor is added to the magnitude and the
    // sign put back last: -15 ÷ 10 gives (15 + 5) / 10 = 2, then -2.
    const Wide magnitude = (n < 0 ? -n : n);
    const Wide q = (magnitude + d / 2) / d;
    return n < 0 ? -q : q;
}

Currency Checked(Wide raw)
{
    // The range is tested before the cast, which would otherwise change the value silently.
    if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
        rterr::Raise(rterr::Overflow);
    return Currency::FromRaw(static_cast<std::int64_t>(raw));
}

} // namespace

std::optional<double> TypedTaxRate(const QString& text)
{
    QString rate;
    rate.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= u'０' && c <= u'９')
            rate += QChar(u'0' + (c - u'０'));
        else if (c == u'．')
            rate += u'.';
        else if (c == u'＋')
            rate += u'+';
        else if (c == u'－' || c == u'−')
            rate += u'-';
        else if (c == u'　' || c == u'\t')
            rate += u' ';
        else if (c == u'％')
            rate += u'%';
        else
            rate += ch;
    }
    rate = rate.trimmed();
    if (rate.isEmpty())
        return 0.0;
    // A lone "%" becomes empty here and is refused below for want of digits, while a blank text
    // has already returned 0.
    if (rate.endsWith(u'%'))
        rate = rate.chopped(1).trimmed();

    static const QRegularExpression number(QStringLiteral("^([+-]?) *([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = number.match(rate);
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (!m.hasMatch() || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    // Hundredths of a percent, a half away from zero; past 100 % the count
    // stops growing, so that no length of text overflows it.
    constexpr long long Past = 100 * 100 + 1;
    long long hundredths = 0;
    // "150" runs 100, 1500, then 15000 held at 10001, which the limit below refuses.
    for (const QChar d : whole)
        hundredths = std::min(Past, hundredths * 10 + (d.unicode() - u'0') * 100);
    for (int k = 0; k < 2 && k < fraction.size(); ++k)
        hundredths += (fraction.at(k).unicode() - u'0') * (k == 0 ? 10 : 1);
    // The third decimal alone decides the rounding: "100.004" stays at 10000 and is taken,
    // "100.005" becomes 10001 and is refused.
    if (fraction.size() > 2 && fraction.at(2) >= u'5')
        ++hundredths;
    // The sign is judged after rounding, so "-0" and "-0.004" pass as 0.
    if (m.captured(1) == u"-" && hundredths > 0)
        return std::nullopt;
    if (hundredths > 100 * 100)
        return std::nullopt;
    return double(hundredths) / 100;
}

double TaxRateOf(const QString& rateText)
{
    return TypedTaxRate(rateText).value_or(0.0);
}

Currency AddMoney(Currency sum, Currency amount)
{
    return Checked(Wide(sum.raw) + Wide(amount.raw));
}

Currency AmountWithoutTax(double storedTotal, int taxClass, double ratePercent)
{
    // This division is in binary fractions; the rounding to whole yen absorbs their small error,
    // as in 1100 ÷ 1.1 = 1000.
    const double net = taxClass == TaxExclusive ? storedTotal / (ratePercent * 0.01 + 1) : storedTotal;
    // The default rounding, a half to even; past the money range, overflow.
    return Currency::FromDouble(std::nearbyint(net));
}

Currency WholeYen(Currency value)
{
    // 12.5 yen is raw 125000, which divides to 13 and is scaled back to 130000.
    return Checked(DivideRounded(value.raw, 10000) * 10000);
}

TaxedTotal ApplyTax(Currency total, int taxClass, double ratePercent)
{
    TaxedTotal result;
    result.total = total;
    result.withTax = total;
    if (taxClass != TaxExclusive)
        return result;
    // total.raw and rate.raw both count ten-thousandths: their product counts
    // 1e-8 yen-percent, so whole yen of tax are the product ÷ (1e8 × 100).
    const Currency rate = Currency::FromDouble(ratePercent);
    // One factor is widened before multiplying, since the product can pass 64 bits. 105 yen at 10
    // % is 1050000 × 100000 ÷ 1e10 = 10.5, so 11 yen.
    const Wide yen = DivideRounded(Wide(total.raw) * rate.raw, Wide(10000000000LL));
    result.tax = Checked(yen * 10000);
    result.withTax = Checked(Wide(total.raw) + result.tax.raw);
    return result;
}

TotalCaptions CaptionsOf(const TaxedTotal& totals)
{
    return {FormatAmount(totals.total), FormatAmount(totals.tax), FormatAmount(totals.withTax)};
}
