// The entry screen's subtotal groups and totals: a line's group as its code
// is entered, where a subtotal line may stand, a group's sum shown on its
// subtotal line, and the total, tax and total with tax under the grid.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/DisplayFormats.h"
#include "common/LinePages.h"
#include "common/Module1.h"
#include "common/TypedNumber.h"
#include "entry/Quarvelsho.h"
#include "platform/conv/Conversions.h"
#include "ui_Quarvelsho.h"

using namespace vb;
using namespace linepages;

void Quarvelsho::AssignSubtotalGroup(int row)
{
    const int line = LineOfRow(row);
    const bool subtotal = WholeNumber(TypedNumber(Text(txtTekCD(row))), Rounding::DropFraction) == SubtotalItemCode;
    lineBuffer_.AssignGroup(line, subtotal);
    Text(txtShokei(row), lineBuffer_.Text(line, ColGroup));
}

bool Quarvelsho::CheckSubtotalPlace(int row, long group)
{
    if (!lineBuffer_.SubtotalRefused(LineOfRow(row), group))
        return false;
    RefuseSubtotalPlace(row);
    DoEvents();
    return true;
}

void Quarvelsho::RefuseSubtotalPlace(int row)
{
    lineBuffer_.ClearRefusedSubtotal(LineOfRow(row));
    MsgBox(QStringLiteral("この位置には小計を入力できません。"), vbCritical + vbOKOnly, QStringLiteral("摘要ｺｰﾄﾞ･ｴﾗｰ"));
    for (QLineEdit* cell : {txtTekiyo(row), txtTekCD(row), txtKingaku(row), txtShokei(row)})
        Text(cell, QString());
    SetFocus(txtTekCD(row));
}

void Quarvelsho::EnterSubtotalLine(int row)
{
    const int line = LineOfRow(row);
    Text(txtKingaku(row), FormatAmount(lineBuffer_.EnterSubtotal(line)));
    // The lines below moved one group on; the rows shown below follow.
    for (int below = row + 1; below < RowsPerPage; ++below)
        if (!Text(txtShokei(below)).isEmpty())
            Text(txtShokei(below), lineBuffer_.Text(LineOfRow(below), ColGroup));
    Text(txtSuryo(row), QString());
    Text(CmbTani(row), QString());
    Text(txtTanka(row), QString());
    DoEvents();
    SetFocus(txtKingaku(row));
}

void Quarvelsho::SumSubtotalGroup(long group)
{
    const std::optional<int> subtotal = lineBuffer_.SumGroup(group);
    if (subtotal && OnPage(*subtotal, page_))
        Text(txtKingaku(RowOf(*subtotal)), FormatAmount(lineBuffer_.Cell(*subtotal, ColAmount)));
}

int Quarvelsho::TaxClassShown() const
{
    return ListIndex(ui.cmbTax);
}

double Quarvelsho::TaxRateShown() const
{
    return TaxRateOf(Text(ui.txtTax));
}

void Quarvelsho::ShowTotals(int taxClass)
{
    try {
        // The lines below the last coded one are not stored: they count nowhere.
        totals_ = ApplyTax(lineBuffer_.Total(1, lineBuffer_.LastCodedLine()), taxClass, TaxRateShown());
    } catch (const RuntimeError&) {
        // Beyond the range of the money type the totals keep their last
        // values; the amount that went beyond it is shown empty.
        Beep();
    }
    DrawTotals();
    DoEvents();
}

void Quarvelsho::DrawTotals()
{
    const TotalCaptions captions = CaptionsOf(totals_);
    Caption(ui.lblTotal, captions.total);
    Caption(ui.lblTaxAmo, captions.tax);
    Caption(ui.lblInTaxAmo, captions.withTax);
}
