#pragma once
// What the view screen hands the document print engine: the header values
// of its controls (as the user may have changed them), the remarks of its
// remark rows and the stored lines of the number in its number box, with the
// honorific of its 様 option, the era letters of the loaded dates and the tax
// class of its tax label.
#include "print/ScreenPrintSource.h"

class DispPrint;

class ViewPrintSource : public ScreenPrintSource {
public:
    explicit ViewPrintSource(DispPrint& form);

    PrintingScreen Screen() const override { return PrintingScreen::View; }
    bool Sama() const override;
    QString IssueEraLetter() const override;
    QString ValidEraLetter() const override;
    int TaxClass() const override;

private:
    DispPrint& form_;
};
