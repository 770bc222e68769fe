/*
 * Answers a print's questions from the live screen: a getter over a control reads it when called,
 * so a later edit shows in the next call. Remarks and dates come through program-wide variables
 * instead, and the lines from the document store.
 */
#include "entry/ScreenPrintSource.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/Module1.h"
#include "db/DocumentStore.h"
#include "db/Hannbai.h"
#include "platform/forms/Controls.h"

using namespace vb;

QString ScreenPrintSource::Caption() const
{
    return c_.form.Caption();
}

QString ScreenPrintSource::DocumentNumberText() const
{
    return Text(c_.txtQvarNo);
}

bool ScreenPrintSource::PrintsNumber() const
{
    return Value(c_.chkNO) == vbChecked;
}

QString ScreenPrintSource::Addressee() const
{
    return Text(c_.txtTokuMei);
}

QString ScreenPrintSource::JobName() const
{
    return Text(c_.txtKenNM);
}

bool ScreenPrintSource::EraDatesShown() const
{
    // The leading :: reaches the free function; the bare name would find this member, which takes
    // no argument.
    return ::EraDatesShown(c_.frmDate);
}

bool ScreenPrintSource::EraYears() const
{
    return Value(c_.optREKI(0));
}

QString ScreenPrintSource::TaxRateText() const
{
    return Text(c_.txtTax);
}

QString ScreenPrintSource::AmountText() const
{
    return vb::Caption(c_.total);
}

QStringList ScreenPrintSource::Remarks() const
{
    QStringList remarks;
    // Blank remarks are kept, so each stays at its own index.
    for (int k = 0; k < 5; ++k)
        remarks << BikouText[k];
    return remarks;
}

std::vector<DocumentLine> ScreenPrintSource::OpenDocument()
{
    return ::OpenDocument(DbConnection, DocKind, DocumentNumberOf(Text(c_.txtQvarNo))).lines;
}

PrintDates ScreenPrintSource::ReadDates()
{
    // Must run first: it fills the variables returned below.
    ReadDateBoxes(c_.dates);
    return {IssueDate, IssueDateEra, ValidDate, ValidDateEra};
}
