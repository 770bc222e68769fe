/*
 * Works out a line's amount from its cell texts and decides which keys its number cells take. The
 * arithmetic runs in double precision on values parsed by CellValue, while AmountInRange tells
 * whether a result still fits the type that sums it.
 */
#include "common/LineAmount.h"

#include <cmath>

#include "common/DisplayFormats.h"
#include "platform/conv/Conversions.h"

namespace {

bool IsWhole(double value) { return value == std::floor(value); }

} // namespace

bool IsPercentUnit(const QString& unitText)
{
    return vb::Trim(unitText) == QStringLiteral("％");
}

double LineAmount(const QString& quantityText, const QString& priceText, const QString& unitText)
{
    const double amount = CellValue(quantityText) * CellValue(priceText);
    // Quantity 10, price "1,500" and unit "％" give 15000 / 100 = 150.
    return IsPercentUnit(unitText) ? amount / 100 : amount;
}

bool AmountTooSmall(double lineAmount)
{
    return !IsWhole(lineAmount) && FormatAmount(lineAmount).isEmpty();
}

bool AmountInRange(double amount)
{
    // Infinity and NaN both fail here, as does the bound itself.
    return std::isfinite(amount) && std::fabs(amount) < 922337203685477.0;
}

bool NumberKeyAccepted(NumberCell cell, int keyAscii, const QString& quantityText, const QString& priceText)
{
    if (keyAscii == 8)
        return true;
    const QChar key(keyAscii);
    if ((key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char(',') || key == QLatin1Char('-'))
        return true;
    if (key != QLatin1Char('.'))
        return false;
    // The text is searched because "1200." already holds a point although its value is whole.
    const bool priceHasPoint = priceText.contains(QLatin1Char('.'));
    switch (cell) {
    case NumberCell::Quantity:
        return !priceHasPoint && IsWhole(CellValue(priceText));
    case NumberCell::UnitPrice:
        return !priceHasPoint && IsWhole(CellValue(quantityText));
    case NumberCell::Amount:
        return false;
    }
    return false;
}
