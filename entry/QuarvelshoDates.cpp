// The entry screen's issue and validity dates: the era and western frames,
// the era combos, the era option that switches and stores the choice, Enter
// and leaving in the date boxes, and the two checks of a typed date.
#include "entry/Quarvelsho.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "common/DocumentDates.h"
#include "common/DocumentTexts.h"
#include "common/Module1.h"
#include "platform/conv/Conversions.h"
#include "platform/ini/Profile.h"
#include "ui_Quarvelsho.h"

using namespace vb;

namespace {

const QString Heisei = QStringLiteral("H");
const QString Reiwa = QStringLiteral("R");

// The index of an era letter in the era combos: "H" 0, "R" 1.
int EraComboIndex(const QString& letter)
{
    return letter == Heisei ? 0 : 1;
}

} // namespace

// ---- The four date texts and the boxes ---------------------------------------------

DocumentDateBoxes Quarvelsho::DateBoxArrays() const
{
    return {txtDateY, txtDateM, txtDateD, txtKigenY, txtKigenM, txtKigenD};
}

DocumentDateTexts Quarvelsho::ReadDates()
{
    ReadDateBoxes(DateBoxArrays());
    return {IssueDate, {Text(ui.CmbGenS), IssueDateEra}, ValidDate, {Text(ui.CmbGenE), ValidDateEra}};
}

bool Quarvelsho::EraDatesShown() const
{
    return ::EraDatesShown(frmDate);
}

void Quarvelsho::ShowDates()
{
    ShowDateBoxes(DateBoxArrays());
}

void Quarvelsho::ShowEraLetters(const QString& issueLetter, const QString& validLetter)
{
    // The combos hold 平成 and 令和 only; a date of an older era keeps the
    // combo as it is. The rule that keeps a validity date out of 平成 after a
    // 令和 issue date is for the user's choice, not for a stored pair.
    settingEraLetters_ = true;
    if (issueLetter == Heisei || issueLetter == Reiwa)
        ListIndex(ui.CmbGenS, EraComboIndex(issueLetter));
    if (validLetter == Heisei || validLetter == Reiwa)
        ListIndex(ui.CmbGenE, EraComboIndex(validLetter));
    settingEraLetters_ = false;
}

void Quarvelsho::ShowDocumentDates(const QString& issue, const QString& valid)
{
    const EraDate issueEra = ToEraDate(issue);
    const EraDate validEra = ToEraDate(valid);
    IssueDate = issue;
    ValidDate = valid;
    IssueDateEra = issueEra.text;
    ValidDateEra = validEra.text;
    ShowEraLetters(issueEra.letter, validEra.letter);
    ShowDates();
}

// ---- The era option ----------------------------------------------------------------

void Quarvelsho::optREKI_Click(int Index)
{
    ReadDates();
    const bool western = Index == 1;
    if (EraSaveEnabled) {
        WritePrivateProfileString(QStringLiteral("見積書"), QStringLiteral("暦区分"),
                                  western ? QStringLiteral("西暦") : QStringLiteral("和暦"),
                                  AppDrive + QStringLiteral("\\QTX\\QUARVEL\\REKI_KBN.ini"));
        UseWesternYear = western;
    }
    Visible(frmDate(western ? 0 : 1), false);
    Visible(frmDate(western ? 1 : 0), true);
    if (western) {
        // Each era text is read in the era of its own combo.
        IssueDate = ToWesternDate({Text(ui.CmbGenS), IssueDateEra});
        ValidDate = ToWesternDate({Text(ui.CmbGenE), ValidDateEra});
    } else {
        // The era texts come with their letters, so that a 平成 date shows
        // as 平成 whatever the combos showed before.
        const EraDate issue = ToEraDate(IssueDate);
        const EraDate valid = ToEraDate(ValidDate);
        IssueDateEra = issue.text;
        ValidDateEra = valid.text;
        ShowEraLetters(issue.letter, valid.letter);
    }
    Visible(ui.CmbGenS, !western);
    Visible(ui.CmbGenE, !western);
    ShowDates();
}

void Quarvelsho::optREKI_GotFocus(int Index)
{
    Caption(ui.lblMemo, CalendarHint(Index));
}

// ---- The era combos ----------------------------------------------------------------

void Quarvelsho::CmbGenS_GotFocus()
{
    if (ListIndex(ui.CmbGenS) < 0)
        ListIndex(ui.CmbGenS, EraComboIndex(Reiwa));
}

void Quarvelsho::CmbGenS_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    SetFocus(txtDateY(0));
    if (Text(ui.CmbGenS) == Reiwa)
        ListIndex(ui.CmbGenE, EraComboIndex(Reiwa));
}

void Quarvelsho::CmbGenE_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    SetFocus(txtKigenY(0));
    if (Text(ui.CmbGenS) == Reiwa)
        ListIndex(ui.CmbGenE, EraComboIndex(Reiwa));
}

void Quarvelsho::CmbGenE_Click()
{
    // A validity date cannot lie in 平成 when the issue date lies in 令和.
    if (!settingEraLetters_ && Text(ui.CmbGenS) == Reiwa && Text(ui.CmbGenE) == Heisei)
        ListIndex(ui.CmbGenE, EraComboIndex(Reiwa));
}

// ---- The date boxes --------------------------------------------------------------

void Quarvelsho::DateBox_KeyPress(DateBox box, int Index, int& KeyAscii)
{
    if (KeyAscii == vbKeyBack || (KeyAscii >= '0' && KeyAscii <= '9'))
        return;
    if (KeyAscii != vbKeyReturn) {
        KeyAscii = 0;
        Beep();
        return;
    }
    KeyAscii = 0;
    const bool issue = box == DateBox::IssueYear || box == DateBox::IssueMonth || box == DateBox::IssueDay;
    QLineEdit* year = issue ? txtDateY(Index) : txtKigenY(Index);
    QLineEdit* month = issue ? txtDateM(Index) : txtKigenM(Index);
    const QString letter = Text(issue ? ui.CmbGenS : ui.CmbGenE);
    switch (box) {
    case DateBox::IssueYear:
    case DateBox::ValidYear:
        // Only the era frame knows an era: 平成 has no year 32.
        if (Index == 0 && EraYearRefused(letter, Text(year)))
            Text(year, QString());
        else
            SetFocus(month);
        break;
    case DateBox::IssueMonth:
    case DateBox::ValidMonth:
        if (Index == 0 && EraMonthRefused(letter, Text(year), Text(month)))
            Text(month, QString());
        else
            SetFocus(issue ? txtDateD(Index) : txtKigenD(Index));
        break;
    case DateBox::IssueDay:
        CheckIssueDate(Index, vbKeyReturn);
        break;
    case DateBox::ValidDay:
        CheckKigenDate(Index, vbKeyReturn);
        break;
    }
}

void Quarvelsho::DateBox_GotFocus(DateBox box, int Index)
{
    static const char* const EraHints[] = {
        "発行日の和暦年を2桁で入力して下さい。", "発行日の月を2桁で入力して下さい。", "発行日の日を2桁で入力して下さい。",
        "有効期限の年を2桁で入力して下さい。", "有効期限の月を2桁で入力して下さい。", "有効期限の日を2桁で入力して下さい。",
    };
    const int which = static_cast<int>(box);
    QString hint = QString::fromUtf8(EraHints[which]);
    if (Index == 1 && box == DateBox::IssueYear)
        hint = QStringLiteral("発行日の西暦年を4桁で入力して下さい。");
    else if (Index == 1 && box == DateBox::ValidYear)
        hint = QStringLiteral("有効期限の年を4桁で入力して下さい。");
    Caption(ui.lblMemo, hint);
    SelectAll(DateBoxOf(DateBoxArrays(), box, Index));
}

void Quarvelsho::DateBox_LostFocus(DateBox box, int Index)
{
    FillLeftDateBox(DateBoxArrays(), box, Index);
}

void Quarvelsho::txtDateY_KeyPress(int Index, int& KeyAscii) { DateBox_KeyPress(DateBox::IssueYear, Index, KeyAscii); }
void Quarvelsho::txtDateM_KeyPress(int Index, int& KeyAscii) { DateBox_KeyPress(DateBox::IssueMonth, Index, KeyAscii); }
void Quarvelsho::txtDateD_KeyPress(int Index, int& KeyAscii) { DateBox_KeyPress(DateBox::IssueDay, Index, KeyAscii); }
void Quarvelsho::txtKigenY_KeyPress(int Index, int& KeyAscii) { DateBox_KeyPress(DateBox::ValidYear, Index, KeyAscii); }
void Quarvelsho::txtKigenM_KeyPress(int Index, int& KeyAscii) { DateBox_KeyPress(DateBox::ValidMonth, Index, KeyAscii); }
void Quarvelsho::txtKigenD_KeyPress(int Index, int& KeyAscii) { DateBox_KeyPress(DateBox::ValidDay, Index, KeyAscii); }
void Quarvelsho::txtDateY_GotFocus(int Index) { DateBox_GotFocus(DateBox::IssueYear, Index); }
void Quarvelsho::txtDateM_GotFocus(int Index) { DateBox_GotFocus(DateBox::IssueMonth, Index); }
void Quarvelsho::txtDateD_GotFocus(int Index) { DateBox_GotFocus(DateBox::IssueDay, Index); }
void Quarvelsho::txtKigenY_GotFocus(int Index) { DateBox_GotFocus(DateBox::ValidYear, Index); }
void Quarvelsho::txtKigenM_GotFocus(int Index) { DateBox_GotFocus(DateBox::ValidMonth, Index); }
void Quarvelsho::txtKigenD_GotFocus(int Index) { DateBox_GotFocus(DateBox::ValidDay, Index); }
void Quarvelsho::txtDateY_LostFocus(int Index) { DateBox_LostFocus(DateBox::IssueYear, Index); }
void Quarvelsho::txtDateM_LostFocus(int Index) { DateBox_LostFocus(DateBox::IssueMonth, Index); }
void Quarvelsho::txtDateD_LostFocus(int Index) { DateBox_LostFocus(DateBox::IssueDay, Index); }
void Quarvelsho::txtKigenY_LostFocus(int Index) { DateBox_LostFocus(DateBox::ValidYear, Index); }
void Quarvelsho::txtKigenM_LostFocus(int Index) { DateBox_LostFocus(DateBox::ValidMonth, Index); }
void Quarvelsho::txtKigenD_LostFocus(int Index) { DateBox_LostFocus(DateBox::ValidDay, Index); }

// ---- The checks --------------------------------------------------------------------

bool Quarvelsho::CheckIssueDate(int Index, int KeyAscii)
{
    return CheckDocumentDate(DocumentDate::Issue, Index, KeyAscii);
}

bool Quarvelsho::CheckKigenDate(int Index, int KeyAscii)
{
    return CheckDocumentDate(DocumentDate::Validity, Index, KeyAscii);
}

bool Quarvelsho::CheckDocumentDate(DocumentDate which, int Index, int KeyAscii)
{
    const DocumentDateTexts texts = ReadDates();
    const bool issue = which == DocumentDate::Issue;
    const DateBoxes boxes = DateBoxTexts(DateBoxArrays(), which, Index);
    // The era date is checked in the era of its own combo, the date that is
    // stored.
    const DateCheck check = CheckDate(which, Index, boxes, issue ? texts.issueEra.letter : texts.validEra.letter);
    if (Index == 0) {
        const QString western = IsNoDate(issue ? IssueDateEra : ValidDateEra) ? QStringLiteral("0000/00/00") : check.western;
        (issue ? IssueDate : ValidDate) = western;
    }
    if (KeyAscii != vbKeyReturn)
        return false;
    if (check.accepted) {
        if (issue)
            SetFocus(txtKigenY(Index));
        else
            SetFocus(ui.cmbTax);
        return true;
    }
    MsgBox(check.message);
    // The year box of the frame the user sees.
    const int shown = EraDatesShown() ? 0 : 1;
    SetFocus(issue ? txtDateY(shown) : txtKigenY(shown));
    return false;
}

bool Quarvelsho::DatesAccepted()
{
    const DocumentDateTexts texts = ReadDates();
    const int frame = ShownDateFrame();
    for (const DocumentDate which : {DocumentDate::Issue, DocumentDate::Validity}) {
        const bool issue = which == DocumentDate::Issue;
        const DateBoxes boxes = DateBoxTexts(DateBoxArrays(), which, frame);
        if (!CheckDate(which, frame, boxes, issue ? texts.issueEra.letter : texts.validEra.letter).accepted)
            return false;
    }
    return true;
}

// ---- Wiring ----------------------------------------------------------------------

void Quarvelsho::WireDates()
{
    OnKeyPress(txtDateY, &Quarvelsho::txtDateY_KeyPress);
    OnKeyPress(txtDateM, &Quarvelsho::txtDateM_KeyPress);
    OnKeyPress(txtDateD, &Quarvelsho::txtDateD_KeyPress);
    OnKeyPress(txtKigenY, &Quarvelsho::txtKigenY_KeyPress);
    OnKeyPress(txtKigenM, &Quarvelsho::txtKigenM_KeyPress);
    OnKeyPress(txtKigenD, &Quarvelsho::txtKigenD_KeyPress);
    OnGotFocus(txtDateY, &Quarvelsho::txtDateY_GotFocus);
    OnGotFocus(txtDateM, &Quarvelsho::txtDateM_GotFocus);
    OnGotFocus(txtDateD, &Quarvelsho::txtDateD_GotFocus);
    OnGotFocus(txtKigenY, &Quarvelsho::txtKigenY_GotFocus);
    OnGotFocus(txtKigenM, &Quarvelsho::txtKigenM_GotFocus);
    OnGotFocus(txtKigenD, &Quarvelsho::txtKigenD_GotFocus);
    OnLostFocus(txtDateY, &Quarvelsho::txtDateY_LostFocus);
    OnLostFocus(txtDateM, &Quarvelsho::txtDateM_LostFocus);
    OnLostFocus(txtDateD, &Quarvelsho::txtDateD_LostFocus);
    OnLostFocus(txtKigenY, &Quarvelsho::txtKigenY_LostFocus);
    OnLostFocus(txtKigenM, &Quarvelsho::txtKigenM_LostFocus);
    OnLostFocus(txtKigenD, &Quarvelsho::txtKigenD_LostFocus);
    OnGotFocus(ui.CmbGenS, &Quarvelsho::CmbGenS_GotFocus);
    OnKeyPress(ui.CmbGenS, &Quarvelsho::CmbGenS_KeyPress);
    OnKeyPress(ui.CmbGenE, &Quarvelsho::CmbGenE_KeyPress);
    OnGotFocus(optREKI, &Quarvelsho::optREKI_GotFocus);

    // Every edit of a stored header field by the user counts as a change of
    // the document: the dates with their eras, the tax class and the rate.
    const auto changed = [this] { ++Update_Count; };
    for (const auto* boxes : {&txtDateY, &txtDateM, &txtDateD, &txtKigenY, &txtKigenM, &txtKigenD})
        for (QLineEdit* box : boxes->Items())
            connect(box, &QLineEdit::textEdited, this, changed);
    connect(ui.txtTax, &QLineEdit::textEdited, this, changed);
    for (QComboBox* combo : {ui.CmbGenS, ui.CmbGenE, ui.cmbTax})
        connect(combo, &QComboBox::activated, this, changed);
}
