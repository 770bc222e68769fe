#pragma once
// A print source over a printing screen's controls: what the entry screen and
// the view screen both read off controls of the same kind and name (the
// number box and its tick, the addressee, the job, the date frames and boxes,
// the rate box, the shown total, the remarks) and the stored lines of the
// number shown. Each screen adds what it shows its own way: the honorific,
// the era letters and the tax class.
#include "common/DocumentDateBoxes.h"
#include "print/DocumentPrintSource.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class ScreenPrintSource : public DocumentPrintSource {
public:
    // The screen's controls; the source lives no longer than its screen.
    struct Controls {
        const vb::Form& form;
        QLineEdit* txtQvarNo;
        QCheckBox* chkNO;
        QLineEdit* txtTokuMei;
        QLineEdit* txtKenNM;
        const vb::ControlArray<QGroupBox>& frmDate;
        const vb::ControlArray<QRadioButton>& optREKI;
        DocumentDateBoxes dates;
        QLineEdit* txtTax;
        // The total with tax shown (lblInTaxAmo, lblTotal).
        QLabel* total;
    };
    explicit ScreenPrintSource(const Controls& controls) : c_(controls) {}

    QString Caption() const override;
    QString DocumentNumberText() const override;
    bool PrintsNumber() const override;
    QString Addressee() const override;
    QString JobName() const override;
    bool EraDatesShown() const override;
    bool EraYears() const override;
    QString TaxRateText() const override;
    QString AmountText() const override;
    QStringList Remarks() const override;
    // The stored lines of the number in the number box, never the screen's
    // cells.
    std::vector<DocumentLine> OpenDocument() override;
    // The date boxes read into IssueDate, IssueDateEra, ValidDate and
    // ValidDateEra, and those four.
    PrintDates ReadDates() override;

private:
    Controls c_;
};
