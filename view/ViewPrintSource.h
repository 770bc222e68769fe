#pragma once
// What the view screen hands the document print engine: the header values
// of its controls (as the user may have changed them), the remarks of its
// remark rows, and the stored lines of the number in its number box.
#include "print/DocumentPrintSource.h"

class DispPrint;

class ViewPrintSource : public DocumentPrintSource {
public:
    explicit ViewPrintSource(DispPrint& form) : form_(form) {}

    PrintingScreen Screen() const override { return PrintingScreen::View; }
    QString Caption() const override;
    QString DocumentNumberText() const override;
    bool PrintsNumber() const override;
    QString Addressee() const override;
    bool Sama() const override;
    QString JobName() const override;
    bool EraDatesShown() const override;
    bool EraYears() const override;
    QString IssueEraLetter() const override;
    QString ValidEraLetter() const override;
    int TaxClass() const override;
    QString TaxRateText() const override;
    QString AmountText() const override;
    QStringList Remarks() const override;
    std::vector<DocumentLine> OpenDocument() override;
    PrintDates ReadDates() override;

private:
    DispPrint& form_;
};
