#pragma once
// The display formats of a document's cells, totals and header numbers, over
// the runtime's Format, and the value a cell's text stands for.
#include <QString>

#include "platform/base/Variant.h"

// The value of a cell: a number as it is; a text read as the number it begins
// with once every "," is removed ("1,234.5" is 1234.5); 0 for an empty cell or
// a text that begins with no number; infinity, with its sign, for a number
// past a double's range ("1e400").
double CellValue(const Variant& cell);
double CellValue(const QString& text);

// "###,###": the nearest whole number (a half away from zero) with a comma
// every three digits; "" for 0. Amounts and totals.
QString FormatAmount(const Variant& value);
// "###,##0.000": quantities, three decimals ("2.500").
QString FormatQuantity(const Variant& value);
// "###,##0.00": unit prices with a fractional part ("12.50").
QString FormatDecimalPrice(const Variant& value);
// "###": codes, no separators, "" for 0 ("005" is 5).
QString FormatCode(const Variant& value);
// Customer and job numbers: "000" when above 0 (7 is 007, 1234 is 1234),
// else "###" (0 is "").
QString FormatPartyNumber(const Variant& value);
// "##0.00": the tax rate (8 is 8.00).
QString FormatRate(const Variant& value);

// A line's quantity cell: "" when the value is 0, else FormatQuantity.
QString QuantityCellText(const Variant& value);
// A line's unit price cell: "###,###" for a whole number ("" for 0), else
// "###,##0.00". The same rule when a document is shown, a page is turned and
// an item's price is taken, so a price of 12.5 never shows as 13.
QString PriceCellText(const Variant& value);
// A line's unit as its unit cell shows it: a unit shorter than four
// characters preceded by half-width spaces up to four characters ("ｍ" as
// "   ｍ"); a longer one unchanged.
QString RightAlignUnit(const QString& unit);
