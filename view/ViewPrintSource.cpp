#include "view/ViewPrintSource.h"

#include <QRadioButton>

#include "platform/forms/Controls.h"
#include "ui_DispPrint.h"
#include "view/DispPrint.h"

using namespace vb;

ViewPrintSource::ViewPrintSource(DispPrint& form)
    : ScreenPrintSource({form, form.ui.txtQvarNo, form.ui.chkNO, form.ui.txtTokuMei, form.ui.txtKenNM, form.frmDate,
                         form.optREKI, form.DateBoxArrays(), form.ui.txtTax}),
      form_(form)
{
}

bool ViewPrintSource::Sama() const
{
    return Value(form_.OptOnchuSama(1));
}

QString ViewPrintSource::IssueEraLetter() const
{
    return form_.IssueEraLetter();
}

QString ViewPrintSource::ValidEraLetter() const
{
    return form_.ValidEraLetter();
}

int ViewPrintSource::TaxClass() const
{
    return form_.TaxClassShown();
}
