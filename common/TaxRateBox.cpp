/*
 * Guards what is typed into a rate box and tells the user when a typed or stored rate is refused.
 */
#include "common/TaxRateBox.h"

#include <QLineEdit>

#include "common/SettingsFiles.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"

bool TaxRateBoxTakes(const QString& text)
{
    // The blank test comes first because TaxRateInRange alone would take an empty text as a rate
    // of 0.
    return !text.trimmed().isEmpty() && TaxRateInRange(text);
}

bool TakeTypedTaxRate(QLineEdit* box, const QString& lastTaken)
{
    if (TaxRateBoxTakes(vb::Text(box)))
        return true;
    vb::MsgBox(TaxRateRefused, vb::vbOKOnly + vb::vbExclamation, TaxRateRefusedTitle);
    // The text is put back before it is selected, so the selection covers the restored rate.
    vb::Text(box, TaxRateBoxTakes(lastTaken) ? lastTaken : QString());
    vb::Form::SetFocus(box);
    vb::SelectAll(box);
    return false;
}

QString StartingTaxRateTold()
{
    std::optional<QString> refused;
    const QString rate = StartingTaxRate(&refused);
    if (refused) {
        // A long text is shown by its start.
        constexpr int Shown = 20;
        const QString shown = refused->size() > Shown ? refused->left(Shown) + QStringLiteral("…") : *refused;
        // Both texts go into one arg call, so a "%2" inside the refused text is not itself
        // replaced.
        vb::MsgBox(QStringLiteral("税率ファイル（ZEIRITU.ini）の税率「%1」は０から１００までの数値ではないため、使えません。"
                                  "\r\n\r\n税率は %2 で始めます。")
                       .arg(shown, rate),
                   vb::vbOKOnly + vb::vbExclamation, TaxRateRefusedTitle);
    }
    return rate;
}
