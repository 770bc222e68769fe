#include "common/DisplayFormats.h"

#include <cmath>
#include <optional>

#include "platform/conv/Conversions.h"

using namespace vb;

namespace {

// The value of a plain number text (blanks around it, a minus sign, digits
// with commas, one point, at most 15 digits), exactly as Val reads it: the
// digits as a whole number divided by a power of ten, both exact, so the one
// rounding of the division gives the double nearest the decimal. Anything
// else is left to Val.
std::optional<double> PlainValue(const QString& text)
{
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    while (p < end && *p == QLatin1Char(' '))
        ++p;
    while (end > p && end[-1] == QLatin1Char(' '))
        --end;
    bool negative = false;
    if (p < end && *p == QLatin1Char('-')) {
        negative = true;
        ++p;
    }
    long long digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; p < end; ++p) {
        const char16_t c = p->unicode();
        if (c >= u'0' && c <= u'9') {
            if (++count > 15)
                return std::nullopt;
            digits = digits * 10 + (c - u'0');
            if (point)
                ++decimals;
        } else if (c == u',' && !point) {
            continue;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    static const double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = static_cast<double>(digits) / powers[decimals];
    return negative ? -value : value;
}

// A number in fixed form with `decimals` places, a comma every three digits
// when `grouping`, at least `minimum` integer digits (0: none, so 0 gives ""),
// rounded half away from zero as Format rounds: when the value lies clearly
// off a half, the rounding of the binary value is the rounding of its decimal
// form. Near a half, for large values and for a negative value that rounds to
// zero, nothing: Format itself decides.
std::optional<QString> FastFixed(double value, int decimals, bool grouping, int minimum)
{
    static const double scales[] = {1, 10, 100, 1000};
    const double scaled = std::fabs(value) * scales[decimals];
    if (!(scaled < 1e8))
        return std::nullopt;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    double rounded;
    if (fraction < 1e-6 || fraction > 1 - 1e-6)
        rounded = std::round(scaled);
    else if (std::fabs(fraction - 0.5) > 1e-5)
        rounded = fraction < 0.5 ? whole : whole + 1;
    else
        return std::nullopt;
    if (rounded == 0 && value < 0)
        return std::nullopt;
    // The text is written from its last digit back into a buffer: the
    // fraction, the point, the integer digits with their commas, the sign.
    // Below 1e8 units it takes at most 16 characters.
    char16_t text[24];
    int at = 24;
    auto units = static_cast<long long>(rounded);
    for (int place = 0; place < decimals; ++place) {
        text[--at] = char16_t(u'0' + units % 10);
        units /= 10;
    }
    if (decimals > 0)
        text[--at] = u'.';
    for (int digits = 0; units > 0 || digits < minimum; ++digits) {
        if (grouping && digits > 0 && digits % 3 == 0)
            text[--at] = u',';
        text[--at] = char16_t(u'0' + units % 10);
        units /= 10;
    }
    if (value < 0)
        text[--at] = u'-';
    return QString(reinterpret_cast<const QChar*>(text + at), 24 - at);
}

QString FormatNumber(const Variant& value, const char* pattern, int decimals, bool grouping, int minimum)
{
    const double number = CellValue(value);
    // No figure stands for a value past a double's range.
    if (!std::isfinite(number))
        return QString();
    if (auto fast = FastFixed(number, decimals, grouping, minimum))
        return *fast;
    return Format(value.isNumber() ? value : Variant(number), QString::fromLatin1(pattern));
}

} // namespace

double CellValue(const Variant& cell)
{
    if (cell.isNumber())
        return cell.toDouble();
    if (cell.isString())
        return CellValue(cell.toText());
    return cell.isEmpty() || cell.isNull() ? 0 : CellValue(cell.toText());
}

double CellValue(const QString& text)
{
    if (auto plain = PlainValue(text))
        return *plain;
    QString digits = text;
    digits.remove(QLatin1Char(','));
    try {
        return Val(digits);
    } catch (const RuntimeError& e) {
        // A number past even a double's range ("1e400"): beyond every range
        // a cell checks, on its side of zero.
        if (e.number() != rterr::Overflow)
            throw;
        return Trim(digits).startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    }
}

QString FormatAmount(const Variant& value) { return FormatNumber(value, "###,###", 0, true, 0); }
QString FormatQuantity(const Variant& value) { return FormatNumber(value, "###,##0.000", 3, true, 1); }
QString FormatDecimalPrice(const Variant& value) { return FormatNumber(value, "###,##0.00", 2, true, 1); }
QString FormatCode(const Variant& value) { return FormatNumber(value, "###", 0, false, 0); }
QString FormatRate(const Variant& value) { return FormatNumber(value, "##0.00", 2, false, 1); }

QString FormatPartyNumber(const Variant& value)
{
    return CellValue(value) > 0 ? FormatNumber(value, "000", 0, false, 3) : FormatCode(value);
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

QString RightAlignUnit(const QString& unit)
{
    // Padded in one allocation: a unit list pads every unit of its table.
    return unit.rightJustified(4);
}
