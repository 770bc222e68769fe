#pragma once
// Centring of a form on the screen, its frame included.
#include "platform/forms/Form.h"

// Moves the form so that its left edge is (screen width − form width) / 2 and
// its top edge (screen height − form height) / 2, in twips, but never left of
// or above the screen; the size stays. With `fitToScreen`, a form larger than
// the screen (its frame included, once the window has one) is first made as
// large as the screen: for a form that takes its width from the screen's.
void CenterForm(vb::Form& form, bool fitToScreen = false);
