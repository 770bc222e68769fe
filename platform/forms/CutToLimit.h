#pragma once
// Word of an edit that a text box's length limit cut (MaxLength of
// Controls.h), so that a form can tell the user what did not go in.
#include <functional>

class QLineEdit;

namespace vb {

// Tells `told` when an edit of a box with a limit (MaxLength set before) lost
// characters to it: a typed, pasted or composed text of which not every
// character went in, or none. It runs once the edit has finished, from the
// event loop, so that it may show a message; once for an edit however often
// the edit is checked.
void OnCutToLimit(QLineEdit* box, std::function<void()> told);

} // namespace vb
