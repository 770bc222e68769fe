#pragma once
// What the view screen hands the document print engine: the header values
// of its controls (as the user may have changed them), the remarks of its
// remark rows and the stored lines of the number in its number box, with the
// honorific of its 様 option, the era letters of the loaded dates and the tax
// class of its tax label.
#include "entry/ScreenPrintSource.h"

class DispPrint;

class ViewPrintSource : public ScreenPrintSource {
public:
    explicit ViewPrintSource(DispPrint& form);

    // The view screen's print: 支払書's title padded, the unit heading nudged
    // left instead of the price heading, whole-yen prices in a wider field,
    // empty era dates in the plain blank form, and window events let run
    // only where a page begins.
    static PrintStyle ScreenStyle()
    {
        PrintStyle style;
        style.paddedTitles = true;
        style.unitHeadingNudge = 50;
        style.priceHeadingNudge = 0;
        style.widePlainPrices = true;
        style.eraBlankDates = false;
        style.eventsEveryStep = false;
        return style;
    }
};
