#include "common/TaxRule.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/DisplayFormats.h"
#include "common/TypedNumber.h"
#include "platform/conv/Conversions.h"

namespace {

using Wide = __int128;

// n ÷ d rounded half away from zero (d > 0).
Wide DivideRounded(Wide n, Wide d)
{
    const Wide magnitude = (n < 0 ? -n : n);
    const Wide q = (magnitude + d / 2) / d;
    return n < 0 ? -q : q;
}

Currency Checked(Wide raw)
{
    if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
        rterr::Raise(rterr::Overflow);
    return Currency::FromRaw(static_cast<std::int64_t>(raw));
}

} // namespace

double TaxRateOf(const QString& rateText)
{
    return TypedNumber(rateText);
}

Currency AddMoney(Currency sum, Currency amount)
{
    return Checked(Wide(sum.raw) + Wide(amount.raw));
}

Currency AmountWithoutTax(double storedTotal, int taxClass, double ratePercent)
{
    const double net = taxClass == TaxExclusive ? storedTotal / (ratePercent * 0.01 + 1) : storedTotal;
    // The default rounding, a half to even; past the money range, overflow.
    return Currency::FromDouble(std::nearbyint(net));
}

Currency WholeYen(Currency value)
{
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
    const Wide yen = DivideRounded(Wide(total.raw) * rate.raw, Wide(10000000000LL));
    result.tax = Checked(yen * 10000);
    result.withTax = Checked(Wide(total.raw) + result.tax.raw);
    return result;
}

TotalCaptions CaptionsOf(const TaxedTotal& totals)
{
    return {FormatAmount(totals.total), FormatAmount(totals.tax), FormatAmount(totals.withTax)};
}
