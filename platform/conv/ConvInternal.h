#pragma once
// Shared pieces of the conversion functions: reading numbers and dates from
// text, and the runtime's Japanese era calendar.
#include "platform/base/Variant.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vb::detail {

// A text as the runtime's number conversions read it (CDbl, CLng, IsNumeric):
// blanks around, a leading sign or parentheses (or else a sign after the
// number), a yen sign, thousands commas, a decimal point, an exponent, or
// "&H" / "&O" whole numbers. Full-width digits count as digits.
std::optional<double> ParseNumber(const QString& text);
// The same text in decimal form ("-1234.5e3"), without a double between.
std::optional<QString> NumberText(const QString& text);
// A decimal form as Currency exactly, half to even at the fourth decimal;
// nothing when it lies beyond Currency's range.
std::optional<Currency> DecimalToCurrency(const QString& decimal);

// A text as the runtime's date conversions read it (CDate, IsDate), as a
// serial number (days since 1899-12-30 with the time as fraction).
std::optional<double> ParseDate(const QString& text);

// A year of one or two digits through the window 00-29 → 20xx, 30-99 → 19xx.
int WindowYear(int year, int digits);

// The runtime's Japanese calendar.
struct CalendarEra {
    const char* name;   // 令和
    const char* kanji;  // 令
    char letter;        // R
    QDate first;
    int offset;         // western year = era year + offset
    QString nameText;   // the name and the kanji as texts
    QString kanjiText;
};
// The era of a date; nullptr before the first era.
const CalendarEra* EraOf(const QDate& date);

// Digits of |value| rounded half away from zero at `decimals` places, on its
// 15-significant-digit decimal form: the whole part (without leading zeros,
// empty for zero) and exactly `decimals` fraction digits.
void RoundedDigits(double value, int decimals, QString& whole, QString& fraction);

} // namespace vb::detail
