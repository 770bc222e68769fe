#pragma once
// A document line's amount from its quantity, unit and unit price, and the
// keys the quantity, unit price and amount cells accept.
#include <QString>

// Quantity × unit price, divided by 100 when the unit without blanks is "％"
// (the quantity is a percentage of the price); in double precision, from the
// cells' texts ("1,500" is 1500).
double LineAmount(const QString& quantityText, const QString& priceText, const QString& unitText);
bool IsPercentUnit(const QString& unitText);

// True when a line amount is not a whole number and shows as an empty amount
// ("###,###" of less than one half): quantity and price must be corrected.
bool AmountTooSmall(double lineAmount);
// True when an amount lies inside the range of Currency, in which amounts are
// summed (about ±9.2 × 10^14).
bool AmountInRange(double amount);

// The three number cells of a line.
enum class NumberCell { Quantity, UnitPrice, Amount };
// Whether a typed character (KeyAscii, Enter excepted) goes into the cell:
// Backspace, the digits, "," and "-" always; "." only in the quantity or the
// unit price, and only while the other of the two is a whole number and the
// price holds no "." yet, so that at most one of them carries decimals.
bool NumberKeyAccepted(NumberCell cell, int keyAscii, const QString& quantityText, const QString& priceText);
