#pragma once
// The one tax rule of a document: the total, its consumption tax and the
// total with tax, as the entry and view screens show them, the save stores
// them and the print prints them.
#include "platform/base/Variant.h"

#include <QString>

#include <optional>

// The document's tax class, the list index of its tax combo.
enum TaxClass : int {
    TaxNone = 0,      // なし
    TaxExclusive = 1, // 外税: the tax is added on top
    TaxInclusive = 2, // 内税: the tax is in the amounts
};

struct TaxedTotal {
    Currency total;   // the sum of the lines
    Currency tax;     // whole yen; 0 unless 外税
    Currency withTax; // total + tax
};

// With 外税 the tax is total × rate ÷ 100 brought to whole yen, a half away
// from zero, computed exactly (no binary fractions), and the total with tax is
// the total plus that tax. Every other class (なし, 内税, none chosen) adds no
// tax. `ratePercent` is the rate box's value (5 for 5.00 %). A result beyond
// the Currency range raises error 6.
TaxedTotal ApplyTax(Currency total, int taxClass, double ratePercent);

// A tax rate in percent as a user types it into a rate box (or 初期設定) or
// the rate file holds it, read the one way that the range check, the screens'
// totals, the save, the print and the rate file all read it. Full-width
// digits, point and signs count as their half-width forms; blanks (half- and
// full-width) around the number and one percent sign after it are passed
// over; an empty text is a rate of 0. The number, brought to two decimals
// with a half away from zero ("10.005" is 10.01), is the rate. No rate
// (nullopt) for a text that is not one plain decimal number as a whole
// ("abc", "1e2", "0,5": a comma is refused, being a slip for the point or a
// thousands mark that cannot be told apart) or whose rate lies beyond 0 to
// 100.
std::optional<double> TypedTaxRate(const QString& text);
// The rate a rate box's text stands for: TypedTaxRate, 0 for a text that
// holds no rate (the box refuses such a text when the user leaves it).
double TaxRateOf(const QString& rateText);

// The exact sum of two amounts; beyond the Currency range raises error 6.
Currency AddMoney(Currency sum, Currency amount);

// The amount without tax of a stored document, as the customer list prints
// it: with 外税 the stored 合計金額 ÷ (1 + rate ÷ 100) brought to whole yen, a
// half to the even neighbour, which gives back the total without tax that
// ApplyTax added its tax to; every other class the stored total itself, to
// whole yen. `storedTotal` and `ratePercent` are the stored values.
Currency AmountWithoutTax(double storedTotal, int taxClass, double ratePercent);

// A Currency brought to whole yen, a half away from zero (the stored 合計金額).
Currency WholeYen(Currency value);

// The three captions under the grid: total, tax, total with tax, each in
// "###,###" ("" for 0).
struct TotalCaptions {
    QString total;
    QString tax;
    QString withTax;
};
TotalCaptions CaptionsOf(const TaxedTotal& totals);
