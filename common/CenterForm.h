#pragma once
// Centring of a form on the screen, its frame included.
#include "platform/forms/Form.h"

// Moves the form so that its left edge is (screen width − form width) / 2 and
// its top edge (screen height − form height) / 2, in twips; the size stays.
void CenterForm(vb::Form& form);
