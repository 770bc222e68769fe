#pragma once
// The rate box of the two document screens (txtTax): a rate typed there lies
// within 0 to 100 before it counts anywhere, on the screen, in the print or
// in the rate file.
#include <QString>

class QLineEdit;

// The message of a rate beyond 0 to 100, and its title.
inline const QString TaxRateRefused = QStringLiteral("税率は０から１００までの数値を入力して下さい。");
inline const QString TaxRateRefusedTitle = QStringLiteral("入力チェック");

// Whether a rate box's text is a rate it takes: one within 0 to 100, typed.
// An emptied box holds no rate (a rate of 0 is typed as 0).
bool TaxRateBoxTakes(const QString& text);

// True when the box holds a rate within 0 to 100. Otherwise (an empty box
// too: a rate of 0 is typed as 0) the user is told so, the box gets back
// `lastTaken` (the rate it held when the user came into it, or the last one
// it took since) with the focus and its text selected, and the result is
// false: the caller stores nothing and shows its totals again.
bool TakeTypedTaxRate(QLineEdit* box, const QString& lastTaken);

// The rate a screen starts a document with (StartingTaxRate); a rate file
// whose rate cannot be used is named to the user, who is told that the
// default rate is used in its place.
QString StartingTaxRateTold();
