#pragma once
// What the entry screen hands the document print engine: the header values
// of its controls, the stored lines of the number in its number box and the
// dates of its date boxes.
#include "print/DocumentPrintSource.h"

class Quarvelsho;

class EntryPrintSource : public DocumentPrintSource {
public:
    explicit EntryPrintSource(Quarvelsho& form) : form_(form) {}

    PrintingScreen Screen() const override { return PrintingScreen::Entry; }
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
    Quarvelsho& form_;
};
