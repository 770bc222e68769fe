#include "entry/EntryPrintSource.h"

#include <QComboBox>
#include <QRadioButton>

#include "entry/Quarvelsho.h"
#include "platform/forms/Controls.h"
#include "ui_Quarvelsho.h"

using namespace vb;

EntryPrintSource::EntryPrintSource(Quarvelsho& form)
    : ScreenPrintSource({form, form.ui.txtQvarNo, form.ui.chkNO, form.ui.txtTokuMei, form.ui.txtKenNM, form.frmDate,
                         form.optREKI, form.DateBoxArrays(), form.ui.txtTax}),
      form_(form)
{
}

bool EntryPrintSource::Sama() const
{
    // The screen has the one option 御中; without it the addressee is 様.
    return !Value(form_.ui.OptOnchuSama);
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
