#pragma once
// What a screen that opens the customer and job pick lists offers them: the
// text of its customer-kana box, and its customer-number and job-number boxes
// to empty when the user leaves a list without a choice.
#include <QString>

// The entry screen and the view screen implement it; the screen hands itself
// to the pick list it opens (PickList::Pick).
class PickListHost {
public:
    virtual ~PickListHost() = default;
    // The text of the customer-kana box txtKana, as it stands.
    virtual QString KanaText() const = 0;
    // Empties the customer-number box txtTokuNo, as setting its text does.
    virtual void EmptyTokuNo() = 0;
    // Empties the job-number box txtKenNO; a screen without one does nothing.
    virtual void EmptyKenNO() {}
};
