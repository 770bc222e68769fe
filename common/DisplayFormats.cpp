#include "common/DisplayFormats.h"

#include <cmath>

#include "platform/conv/Conversions.h"

using namespace vb;

double CellValue(const Variant& cell)
{
    if (cell.isNumber())
        return cell.toDouble();
    return CellValue(cell.toText());
}

double CellValue(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return Val(plain);
}

namespace {

QString FormatNumber(const Variant& value, const char* pattern)
{
    const Variant number = value.isNumber() ? value : Variant(CellValue(value));
    return Format(number, QString::fromLatin1(pattern));
}

} // namespace

QString FormatAmount(const Variant& value) { return FormatNumber(value, "###,###"); }
QString FormatQuantity(const Variant& value) { return FormatNumber(value, "###,##0.000"); }
QString FormatDecimalPrice(const Variant& value) { return FormatNumber(value, "###,##0.00"); }
QString FormatCode(const Variant& value) { return FormatNumber(value, "###"); }
QString FormatRate(const Variant& value) { return FormatNumber(value, "##0.00"); }

QString FormatPartyNumber(const Variant& value)
{
    return CellValue(value) > 0 ? FormatNumber(value, "000") : FormatNumber(value, "###");
}

QString QuantityCellText(const Variant& value)
{
    return CellValue(value) == 0 ? QString() : FormatQuantity(value);
}

QString PriceCellText(const Variant& value)
{
    const double price = CellValue(value);
    return price == std::floor(price) ? FormatAmount(price) : FormatDecimalPrice(price);
}
