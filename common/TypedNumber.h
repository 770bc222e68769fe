#pragma once
// The number at the start of a text the user typed or pasted into a box.
#include <QString>

// As Val reads it (blanks skipped, "&H" numbers, a comma ends it), except
// that a number past a double's range ("1e400", 320 nines, "&HFFFFFFFFF")
// reads as no number, 0: no box takes such a value, and reading it never
// raises.
double TypedNumber(const QString& text);
