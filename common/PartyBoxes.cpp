/*
 * Prepares, empties and fills the customer and job boxes through the PartyBoxes pointers handed
 * in; no state is kept here.
 */
#include "common/PartyBoxes.h"

#include <QLineEdit>

#include "common/DisplayFormats.h"
#include "platform/forms/Controls.h"

using namespace vb;

void SetPartyInputModes(const PartyBoxes& boxes)
{
    IMEMode(boxes.customerNo, vbIMEDisable);
    IMEMode(boxes.jobNo, vbIMEDisable);
    IMEMode(boxes.customerName, vbIMEHiragana);
    IMEMode(boxes.jobName, vbIMEHiragana);
}

void ClearPartyBoxes(const PartyBoxes& boxes)
{
    for (QLineEdit* box : {boxes.jobNo, boxes.jobName, boxes.customerName, boxes.customerNo, boxes.kana})
        Text(box, QString());
    // A search by reading puts the kana box in place of the customer's boxes, so clearing also
    // undoes that swap. ShowParty leaves visibility alone.
    Visible(boxes.kana, false);
    Visible(boxes.customerNo, true);
    Visible(boxes.customerName, true);
}

void ShowParty(const PartyBoxes& boxes, long customerNo, const QString& customerName, long jobNo,
               const QString& jobName)
{
    Text(boxes.jobNo, FormatPartyNumber(jobNo));
    Text(boxes.jobName, jobName);
    Text(boxes.customerName, customerName);
    Text(boxes.customerNo, FormatPartyNumber(customerNo));
}
