/*
 * Carries a document's issue and validity dates between the boxes on a screen and the four date
 * texts shared through Module1. Reading takes the box texts through DateBoxTexts, joins them with
 * WesternDateText or EraDateText and stores them; showing splits the stored texts again with
 * WesternBoxesOf or EraBoxesOf. Element 1 and element 0 travel separately and neither is converted
 * into the other here, so a change typed in one frame leaves the other as it was.
 */
#include "common/DocumentDateBoxes.h"

#include <QGroupBox>
#include <QLineEdit>

#include "common/Module1.h"
#include "platform/forms/Controls.h"

using namespace vb;

namespace {

void Show(const DateBoxes& texts, QLineEdit* year, QLineEdit* month, QLineEdit* day)
{
    Text(year, texts.year);
    Text(month, texts.month);
    Text(day, texts.day);
}

} // namespace

DateBoxes DateBoxTexts(const DocumentDateBoxes& b, DocumentDate which, int Index)
{
    if (which == DocumentDate::Issue)
        return {Text(b.issueYear(Index)), Text(b.issueMonth(Index)), Text(b.issueDay(Index))};
    return {Text(b.validYear(Index)), Text(b.validMonth(Index)), Text(b.validDay(Index))};
}

void ReadDateBoxes(const DocumentDateBoxes& b)
{
    IssueDate = WesternDateText(DateBoxTexts(b, DocumentDate::Issue, 1));
    IssueDateEra = EraDateText(DateBoxTexts(b, DocumentDate::Issue, 0));
    ValidDate = WesternDateText(DateBoxTexts(b, DocumentDate::Validity, 1));
    ValidDateEra = EraDateText(DateBoxTexts(b, DocumentDate::Validity, 0));
}

void ShowDateBoxes(const DocumentDateBoxes& b)
{
    // A stored "0000/00/00" is not an empty text, so it shows as zeros in the boxes; only a blank
    // text clears them.
    Show(WesternBoxesOf(IssueDate), b.issueYear(1), b.issueMonth(1), b.issueDay(1));
    Show(EraBoxesOf(IssueDateEra), b.issueYear(0), b.issueMonth(0), b.issueDay(0));
    Show(WesternBoxesOf(ValidDate), b.validYear(1), b.validMonth(1), b.validDay(1));
    Show(EraBoxesOf(ValidDateEra), b.validYear(0), b.validMonth(0), b.validDay(0));
}

bool EraDatesShown(const ControlArray<QGroupBox>& frmDate)
{
    return Visible(frmDate(0));
}

QLineEdit* DateBoxOf(const DocumentDateBoxes& b, DateBox box, int Index)
{
    switch (box) {
    case DateBox::IssueYear: return b.issueYear(Index);
    case DateBox::IssueMonth: return b.issueMonth(Index);
    case DateBox::IssueDay: return b.issueDay(Index);
    case DateBox::ValidYear: return b.validYear(Index);
    case DateBox::ValidMonth: return b.validMonth(Index);
    // The last box leaves the switch for the return below, so every path yields a box.
    case DateBox::ValidDay: break;
    }
    return b.validDay(Index);
}

void FillLeftDateBox(const DocumentDateBoxes& boxes, DateBox box, int Index)
{
    // A month typed as 5 becomes "05" and a western year typed as 25 becomes "0025"; an empty box
    // stays empty.
    const bool westernYear = Index == 1 && (box == DateBox::IssueYear || box == DateBox::ValidYear);
    QLineEdit* edit = DateBoxOf(boxes, box, Index);
    Text(edit, FilledDateBox(Text(edit), westernYear ? 4 : 2));
}

void DisableDateBoxInputMethod(const DocumentDateBoxes& b)
{
    for (const auto* boxes : {&b.issueYear, &b.issueMonth, &b.issueDay, &b.validYear, &b.validMonth, &b.validDay})
        for (QLineEdit* box : boxes->Items())
            IMEMode(box, vbIMEDisable);
}
