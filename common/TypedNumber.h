#pragma once
// The number at the start of a text the user typed or pasted into a box.
#include <QString>

// As Val reads it (blanks skipped, "&H" numbers, a comma ends it), except
// that a number past a double's range ("1e400", 320 nines, "&HFFFFFFFFF")
// reads as no number, 0: no box takes such a value, and reading it never
// raises.
double TypedNumber(const QString& text);

// How a number becomes whole.
enum class Rounding {
    // The fraction dropped; beyond -2147483647 to 2147483647 the nearer end,
    // 0 for no number (NaN).
    DropFraction,
    // To the nearest, a half to the even neighbour; beyond the Long range
    // (-2147483648 to 2147483647) its nearer end, 0 for an infinite value or
    // no number.
    HalfToEven,
};
// A number as a whole number of the runtime's Long.
long WholeNumber(double value, Rounding rounding);
// The number a typed text begins with (TypedNumber) as a whole number.
long WholeNumber(const QString& text, Rounding rounding);
