#include "common/TaxRateBox.h"

#include <QLineEdit>

#include "common/SettingsFiles.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"

bool TakeTypedTaxRate(QLineEdit* box, const QString& before)
{
    if (TaxRateInRange(vb::Text(box)))
        return true;
    vb::MsgBox(TaxRateRefused, vb::vbOKOnly + vb::vbExclamation, TaxRateRefusedTitle);
    vb::Text(box, TaxRateInRange(before) ? before : QString());
    vb::Form::SetFocus(box);
    vb::SelectAll(box);
    return false;
}
