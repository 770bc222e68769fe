#pragma once
// Measuring and laying out Japanese text in fixed columns: a full-width
// (double-byte) character takes two columns, any other character one.
#include <QString>

// The width of a text in columns: 2 for a double-byte character of code page
// 932, 1 for any other (a character outside the code page counts 1, as its
// "?" does). 0 for the empty text.
int TextByteWidth(const QString& text);
// A unit holds at most three full-width characters: six columns (six
// half-width ones fit as well). UnitFits tells whether the trimmed unit does.
constexpr int UnitBytes = 6;
bool UnitFits(const QString& unit);
// Breaks a text too wide for `width` columns into two lines: line 1 the
// characters up to the width, line 2 the rest padded with blanks to the width
// (when it fits). A text whose trimmed width fits stays whole in line 1.
// Always true.
bool SplitTextByWidth(const QString& text, int width, QString& line1, QString& line2);
// A quantity formatted for its unit: three decimals for the ton units, else
// the typed decimals with trailing blanks that keep the decimal point in one
// column; a whole number of any size prints whole.
QString FormatQuantity(const QString& quantityText, const QString& unit);
