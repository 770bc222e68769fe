#pragma once
// The date boxes of a document's two dates as the entry and view screens lay
// them out: year, month and day arrays for the issue date (txtDateY,
// txtDateM, txtDateD) and the validity date (txtKigenY, txtKigenM,
// txtKigenD), element 0 in the era frame frmDate(0) and element 1 in the
// western frame frmDate(1). Both screens read and show the four date texts
// of common/Module1.h through them.
#include "common/DocumentDates.h"
#include "platform/forms/Form.h"

class QGroupBox;
class QLineEdit;

struct DocumentDateBoxes {
    const vb::ControlArray<QLineEdit>& issueYear;
    const vb::ControlArray<QLineEdit>& issueMonth;
    const vb::ControlArray<QLineEdit>& issueDay;
    const vb::ControlArray<QLineEdit>& validYear;
    const vb::ControlArray<QLineEdit>& validMonth;
    const vb::ControlArray<QLineEdit>& validDay;
};

// One box of the six arrays.
enum class DateBox { IssueYear, IssueMonth, IssueDay, ValidYear, ValidMonth, ValidDay };

// The four date texts from the boxes of both frames, whichever is shown, into
// IssueDate and ValidDate ("yyyy/mm/dd", "0000/00/00" when empty) and
// IssueDateEra and ValidDateEra ("ee/mm/dd", "00/00/00" when empty).
void ReadDateBoxes(const DocumentDateBoxes& boxes);
// IssueDate, IssueDateEra, ValidDate and ValidDateEra into the boxes of both
// frames; an empty text empties its boxes.
void ShowDateBoxes(const DocumentDateBoxes& boxes);
// The input method off in every box of both frames: they take digits only.
void DisableDateBoxInputMethod(const DocumentDateBoxes& boxes);
// The era frame frmDate(0) is shown (和暦), not the western one.
bool EraDatesShown(const vb::ControlArray<QGroupBox>& frmDate);

// The texts of the year, month and day boxes of one date in frame Index (0
// the era frame, 1 the western one).
DateBoxes DateBoxTexts(const DocumentDateBoxes& boxes, DocumentDate which, int Index);
// Box `box` of frame Index (0 the era frame, 1 the western one).
QLineEdit* DateBoxOf(const DocumentDateBoxes& boxes, DateBox box, int Index);
// A date box as the user leaves it: a western year in four digits, an era
// year, month or day in two.
void FillLeftDateBox(const DocumentDateBoxes& boxes, DateBox box, int Index);
