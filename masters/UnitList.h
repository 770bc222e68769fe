#pragma once
// The list of a unit combo, filled from 単位テーブル, in the right-aligned
// form in which unit cells show a unit (RightAlignUnit).
#include <QString>

#include "common/DisplayFormats.h"
#include "common/TextWidth.h"

class QComboBox;
class QLineEdit;

// The message that refuses a unit too long.
void ShowUnitTooLong();

// Makes the box refuse an edit (a key, a paste with the keys, the mouse or the
// context menu, an input method's text) that leaves its text, trimmed, longer
// than a unit may be: the message is shown and the text before the edit comes
// back. Texts set by the program are left as they are, and an edit that
// shortens a longer text is taken.
void RefuseLongUnits(QLineEdit* box);

// Empties the combo's list and fills it anew: first "　　　　" (no unit),
// then every unit of 単位テーブル that is neither Null nor empty, in Ｎｏ
// order, right-aligned; the combo then shows its earlier text right-aligned.
// With no rows in 単位テーブル the list stays empty.
void FillUnitList(QComboBox* combo);
