#pragma once
// A print source over a printing screen's controls: what the entry screen and
// the view screen both read off controls of the same kind and name (the
// number box and its tick, the addressee, the job, the date frames and boxes,
// the rate box, the remarks) and the stored lines of the number shown. Each
// screen gives its print style and what it shows its own way: the honorific,
// the era letters and the tax class.
#include <functional>

#include "common/DocumentDateBoxes.h"
#include "print/DocumentPrintSource.h"

class QCheckBox;
class QGroupBox;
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
    };
    // The controls of a screen that names them as both screens do; the
    // screen lets ScreenPrintSource reach them.
    template <class Screen>
    static Controls ControlsOf(Screen& form)
    {
        return {form,         form.ui.txtQvarNo, form.ui.chkNO,        form.ui.txtTokuMei, form.ui.txtKenNM,
                form.frmDate, form.optREKI,      form.DateBoxArrays(), form.ui.txtTax};
    }
    // What a screen shows its own way, read when the print asks for it.
    struct Readers {
        std::function<bool()> sama;
        std::function<QString()> issueEraLetter;
        std::function<QString()> validEraLetter;
        std::function<int()> taxClass;
    };
    ScreenPrintSource(const Controls& controls, const PrintStyle& style, Readers readers)
        : c_(controls),
          style_(style),
          readers_(std::move(readers))
    {
    }

    PrintStyle Style() const override { return style_; }
    bool Sama() const override { return readers_.sama(); }
    QString IssueEraLetter() const override { return readers_.issueEraLetter(); }
    QString ValidEraLetter() const override { return readers_.validEraLetter(); }
    int TaxClass() const override { return readers_.taxClass(); }
    QString Caption() const override;
    QString DocumentNumberText() const override;
    bool PrintsNumber() const override;
    QString Addressee() const override;
    QString JobName() const override;
    bool EraDatesShown() const override;
    bool EraYears() const override;
    QString TaxRateText() const override;
    QStringList Remarks() const override;
    // The stored lines of the number in the number box, never the screen's
    // cells.
    std::vector<DocumentLine> OpenDocument() override;
    // The date boxes read into IssueDate, IssueDateEra, ValidDate and
    // ValidDateEra, and those four.
    PrintDates ReadDates() override;

private:
    Controls c_;
    PrintStyle style_;
    Readers readers_;
};
