#include "view/ViewPrintSource.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/Module1.h"
#include "db/DocumentStore.h"
#include "db/Hannbai.h"
#include "platform/forms/Controls.h"
#include "ui_DispPrint.h"
#include "view/DispPrint.h"

using namespace vb;

QString ViewPrintSource::Caption() const
{
    return form_.Caption();
}

QString ViewPrintSource::DocumentNumberText() const
{
    return Text(form_.ui.txtQvarNo);
}

bool ViewPrintSource::PrintsNumber() const
{
    return Value(form_.ui.chkNO) == vbChecked;
}

QString ViewPrintSource::Addressee() const
{
    return Text(form_.ui.txtTokuMei);
}

bool ViewPrintSource::Sama() const
{
    return Value(form_.OptOnchuSama(1));
}

QString ViewPrintSource::JobName() const
{
    return Text(form_.ui.txtKenNM);
}

bool ViewPrintSource::EraDatesShown() const
{
    return form_.EraDatesShown();
}

bool ViewPrintSource::EraYears() const
{
    return Value(form_.optREKI(0));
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

QString ViewPrintSource::TaxRateText() const
{
    return Text(form_.ui.txtTax);
}

QString ViewPrintSource::AmountText() const
{
    return vb::Caption(form_.ui.lblTotal);
}

QStringList ViewPrintSource::Remarks() const
{
    QStringList remarks;
    for (int k = 0; k < 5; ++k)
        remarks << BikouText[k];
    return remarks;
}

std::vector<DocumentLine> ViewPrintSource::OpenDocument()
{
    // The stored lines of the number shown, never the screen's cells.
    return ::OpenDocument(DbConnection, DocKind, DocumentNumberOf(Text(form_.ui.txtQvarNo))).lines;
}

PrintDates ViewPrintSource::ReadDates()
{
    form_.ReadDates();
    return {IssueDate, IssueDateEra, ValidDate, ValidDateEra};
}
