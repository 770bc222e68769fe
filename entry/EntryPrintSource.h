#pragma once
// What the entry screen hands the document print engine: the header values
// of its controls, the stored lines of the number in its number box and the
// dates of its date boxes, with the honorific of its one option, the era
// letters of its era combos and the tax class of its tax combo.
#include "entry/ScreenPrintSource.h"

class Quarvelsho;

class EntryPrintSource : public ScreenPrintSource {
public:
    explicit EntryPrintSource(Quarvelsho& form);

    // The entry screen prints in the engine's first style.
    static PrintStyle ScreenStyle() { return PrintStyle(); }
};
