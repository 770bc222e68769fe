#include "entry/EntryPrintSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/Module1.h"
#include "entry/Quarvelsho.h"
#include "platform/forms/Controls.h"
#include "ui_Quarvelsho.h"

using namespace vb;

QString EntryPrintSource::Caption() const
{
    return form_.Caption();
}

QString EntryPrintSource::DocumentNumberText() const
{
    return Text(form_.ui.txtQvarNo);
}

bool EntryPrintSource::PrintsNumber() const
{
    return Value(form_.ui.chkNO) == vbChecked;
}

QString EntryPrintSource::Addressee() const
{
    return Text(form_.ui.txtTokuMei);
}

bool EntryPrintSource::Sama() const
{
    // The screen has the one option 御中; without it the addressee is 様.
    return !Value(form_.ui.OptOnchuSama);
}

QString EntryPrintSource::JobName() const
{
    return Text(form_.ui.txtKenNM);
}

bool EntryPrintSource::EraDatesShown() const
{
    return form_.EraDatesShown();
}

bool EntryPrintSource::EraYears() const
{
    return Value(form_.optREKI(0));
}

QString EntryPrintSource::IssueEraLetter() const
{
    return Text(form_.ui.CmbGenS);
}

QString EntryPrintSource::ValidEraLetter() const
{
    return Text(form_.ui.CmbGenE);
}

int EntryPrintSource::TaxClass() const
{
    return ListIndex(form_.ui.cmbTax);
}

QString EntryPrintSource::TaxRateText() const
{
    return Text(form_.ui.txtTax);
}

QString EntryPrintSource::AmountText() const
{
    return vb::Caption(form_.ui.lblInTaxAmo);
}

QStringList EntryPrintSource::Remarks() const
{
    QStringList remarks;
    for (int k = 0; k < 5; ++k)
        remarks << BikouText[k];
    return remarks;
}

std::vector<DocumentLine> EntryPrintSource::OpenDocument()
{
    return form_.OpenDocument().lines;
}

PrintDates EntryPrintSource::ReadDates()
{
    const DocumentDateTexts texts = form_.ReadDates();
    return {texts.issue, texts.issueEra.text, texts.valid, texts.validEra.text};
}
