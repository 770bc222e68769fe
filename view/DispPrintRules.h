#pragma once
// What the view screen's procedure files share: the number a cell's text
// stands for, taken whole, and the texts of its hints.
#include <QString>

namespace dispprint {

// The number a text begins with (commas ending it), to the nearest whole
// number, a half to the even one; 0 for none, and the nearest end of the
// Long range beyond it, so that no typed text overflows.
long NearestWhole(const QString& text);
// The same of a number.
long NearestWhole(double value);

} // namespace dispprint
