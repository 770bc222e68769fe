// The view screen's header fields: the issue and validity dates in era or
// western years with the era letter of each date, the tax rate and the shown
// total, the customer and the job. What is changed here reaches the print
// only; the rate alone is stored, as the installation's rate, when the user
// typed a new one.
#include "view/DispPrint.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/DisplayFormats.h"
#include "common/DocumentDates.h"
#include "common/DocumentTexts.h"
#include "common/GridRows.h"
#include "common/Module1.h"
#include "common/SettingsFiles.h"
#include "common/TaxRateBox.h"
#include "platform/conv/Conversions.h"
#include "ui_DispPrint.h"

using namespace vb;
using namespace gridrows;

namespace {

const QString IssueRefused = QStringLiteral("発行日の日付が不当です。正しく入力して下さい。");
const QString IssueRefusedShort = QStringLiteral("発行日の日付が不当です");
const QString ValidRefused = QStringLiteral("有効期限の日付が不当です。正しく入力して下さい。");

// The era date of an era text typed under the letter of its date. A text
// that is no day of that era but is one of the era its year stands for (29
// to 31 平成, any other 令和) takes that era: a year past 平成's last is a
// 令和 year.
EraDate TypedEraDate(const QString& letter, const QString& text)
{
    const EraDate date{letter, text};
    if (ReadEraDate(date).state != DateReading::Invalid)
        return date;
    const int year = int(Val(Left(Trim(text), 2)));
    const EraDate byYear{year >= 29 && year <= 31 ? QStringLiteral("H") : QStringLiteral("R"), text};
    return ReadEraDate(byYear).state == DateReading::Valid ? byYear : date;
}

} // namespace

void DispPrint::WireHeader()
{
    OnKeyPress(txtDateY, &DispPrint::txtDateY_KeyPress);
    OnKeyPress(txtDateM, &DispPrint::txtDateM_KeyPress);
    OnKeyPress(txtDateD, &DispPrint::txtDateD_KeyPress);
    OnKeyPress(txtKigenY, &DispPrint::txtKigenY_KeyPress);
    OnKeyPress(txtKigenM, &DispPrint::txtKigenM_KeyPress);
    OnKeyPress(txtKigenD, &DispPrint::txtKigenD_KeyPress);
    OnGotFocus(txtDateY, &DispPrint::txtDateY_GotFocus);
    OnGotFocus(txtDateM, &DispPrint::txtDateM_GotFocus);
    OnGotFocus(txtDateD, &DispPrint::txtDateD_GotFocus);
    OnGotFocus(txtKigenY, &DispPrint::txtKigenY_GotFocus);
    OnGotFocus(txtKigenM, &DispPrint::txtKigenM_GotFocus);
    OnGotFocus(txtKigenD, &DispPrint::txtKigenD_GotFocus);
    OnLostFocus(txtDateY, &DispPrint::txtDateY_LostFocus);
    OnLostFocus(txtDateM, &DispPrint::txtDateM_LostFocus);
    OnLostFocus(txtDateD, &DispPrint::txtDateD_LostFocus);
    OnLostFocus(txtKigenY, &DispPrint::txtKigenY_LostFocus);
    OnLostFocus(txtKigenM, &DispPrint::txtKigenM_LostFocus);
    OnLostFocus(txtKigenD, &DispPrint::txtKigenD_LostFocus);
    OnClick(optREKI, &DispPrint::optREKI_Click);
    OnGotFocus(optREKI, &DispPrint::optREKI_GotFocus);

    OnGotFocus(ui.txtTax, &DispPrint::txtTax_GotFocus);
    OnKeyPress(ui.txtTax, &DispPrint::txtTax_KeyPress);
    OnKeyUp(ui.txtTax, &DispPrint::txtTax_KeyUp);
    OnLostFocus(ui.txtTax, &DispPrint::txtTax_LostFocus);
    connect(ui.txtTax, &QLineEdit::textEdited, this, [this] { rateEdited_ = true; });
    OnGotFocus(ui.txtTokuNo, &DispPrint::txtTokuNo_GotFocus);
    OnGotFocus(ui.txtKenNO, &DispPrint::txtKenNO_GotFocus);
    OnGotFocus(ui.txtKenNM, &DispPrint::txtKenNM_GotFocus);
    OnKeyPress(ui.txtKenNM, &DispPrint::txtKenNM_KeyPress);
}

// ---- The four date texts and the boxes -------------------------------------------

DocumentDateBoxes DispPrint::DateBoxArrays() const
{
    return {txtDateY, txtDateM, txtDateD, txtKigenY, txtKigenM, txtKigenD};
}

void DispPrint::ReadDates()
{
    ReadDateBoxes(DateBoxArrays());
}

bool DispPrint::EraDatesShown() const
{
    return ::EraDatesShown(frmDate);
}

void DispPrint::ShowDates()
{
    ShowDateBoxes(DateBoxArrays());
}

void DispPrint::ShowEraLetters(const QString& issueLetter, const QString& validLetter)
{
    issueEraLetter_ = issueLetter;
    validEraLetter_ = validLetter;
    Caption(lblNengo(0), issueLetter);
    Caption(lblNengo(1), validLetter);
}

// ---- Keys in the date boxes ----------------------------------------------------------

void DispPrint::DateBox_KeyPress(DateBox box, int Index, int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        switch (box) {
        case DateBox::IssueYear: SetFocus(txtDateM(Index)); break;
        case DateBox::IssueMonth: SetFocus(txtDateD(Index)); break;
        case DateBox::IssueDay: CheckIssueDate(Index, KeyAscii); break;
        case DateBox::ValidYear: SetFocus(txtKigenM(Index)); break;
        case DateBox::ValidMonth: SetFocus(txtKigenD(Index)); break;
        case DateBox::ValidDay: CheckKigenDate(Index, KeyAscii); break;
        }
    }
    if (KeyAscii != 0 && KeyAscii != vbKeyBack && (KeyAscii < '0' || KeyAscii > '9')) {
        KeyAscii = 0;
        Beep();
    }
}

void DispPrint::DateBox_LostFocus(DateBox box, int Index)
{
    FillLeftDateBox(DateBoxArrays(), box, Index);
}

void DispPrint::txtDateY_KeyPress(int Index, int& KeyAscii) { DateBox_KeyPress(DateBox::IssueYear, Index, KeyAscii); }
void DispPrint::txtDateM_KeyPress(int Index, int& KeyAscii) { DateBox_KeyPress(DateBox::IssueMonth, Index, KeyAscii); }
void DispPrint::txtDateD_KeyPress(int Index, int& KeyAscii) { DateBox_KeyPress(DateBox::IssueDay, Index, KeyAscii); }
void DispPrint::txtKigenY_KeyPress(int Index, int& KeyAscii) { DateBox_KeyPress(DateBox::ValidYear, Index, KeyAscii); }
void DispPrint::txtKigenM_KeyPress(int Index, int& KeyAscii) { DateBox_KeyPress(DateBox::ValidMonth, Index, KeyAscii); }
void DispPrint::txtKigenD_KeyPress(int Index, int& KeyAscii) { DateBox_KeyPress(DateBox::ValidDay, Index, KeyAscii); }
void DispPrint::txtDateY_GotFocus(int Index) { SelectAll(txtDateY(Index)); }
void DispPrint::txtDateM_GotFocus(int Index) { SelectAll(txtDateM(Index)); }
void DispPrint::txtDateD_GotFocus(int Index) { SelectAll(txtDateD(Index)); }
void DispPrint::txtKigenY_GotFocus(int Index) { SelectAll(txtKigenY(Index)); }
void DispPrint::txtKigenM_GotFocus(int Index) { SelectAll(txtKigenM(Index)); }
void DispPrint::txtKigenD_GotFocus(int Index) { SelectAll(txtKigenD(Index)); }
void DispPrint::txtDateY_LostFocus(int Index) { DateBox_LostFocus(DateBox::IssueYear, Index); }
void DispPrint::txtDateM_LostFocus(int Index) { DateBox_LostFocus(DateBox::IssueMonth, Index); }
void DispPrint::txtDateD_LostFocus(int Index) { DateBox_LostFocus(DateBox::IssueDay, Index); }
void DispPrint::txtKigenY_LostFocus(int Index) { DateBox_LostFocus(DateBox::ValidYear, Index); }
void DispPrint::txtKigenM_LostFocus(int Index) { DateBox_LostFocus(DateBox::ValidMonth, Index); }
void DispPrint::txtKigenD_LostFocus(int Index) { DateBox_LostFocus(DateBox::ValidDay, Index); }

// ---- The checks of Enter in a day box -----------------------------------------------------

bool DispPrint::CheckIssueDate(int Index, int KeyCode)
{
    ReadDates();
    if (KeyCode == vbKeyReturn && !IsNoDate(IssueDateEra)) {
        if (Index == 1 && ReadWesternDate(IssueDate).state != DateReading::Valid) {
            MsgBox(IssueRefused);
            if (EraDatesShown())
                SetFocus(txtDateY(0));
            return false;
        }
        if (Index == 0 && ReadEraDate(TypedEraDate(issueEraLetter_, IssueDateEra)).state != DateReading::Valid) {
            MsgBox(IssueRefused);
            SetFocus(txtDateY(0));
            return false;
        }
    }
    if (Index == 0) {
        const EraDate typed = TypedEraDate(issueEraLetter_, IssueDateEra);
        IssueDate = ToWesternDate(typed);
        if (!IssueDate.isEmpty())
            ShowEraLetters(typed.letter, validEraLetter_);
    }
    if (KeyCode != vbKeyReturn)
        return true;
    if (IssueDate.isEmpty() || ReadWesternDate(IssueDate).state == DateReading::Valid) {
        SetFocus(txtKigenY(Index));
        return true;
    }
    MsgBox(IssueRefusedShort);
    SetFocus(txtDateY(1));
    return false;
}

bool DispPrint::CheckKigenDate(int Index, int KeyCode)
{
    ReadDates();
    if (KeyCode == vbKeyReturn && !ValidDateEra.isEmpty()) {
        if (Index == 1 && ReadWesternDate(ValidDate).state != DateReading::Valid) {
            MsgBox(ValidRefused);
            if (EraDatesShown())
                SetFocus(txtKigenY(0));
            return false;
        }
        if (Index == 0 && ReadEraDate(TypedEraDate(validEraLetter_, ValidDateEra)).state == DateReading::Invalid) {
            MsgBox(ValidRefused);
            SetFocus(txtKigenY(0));
            return false;
        }
    }
    if (Index == 0) {
        const EraDate typed = TypedEraDate(validEraLetter_, ValidDateEra);
        ValidDate = ToWesternDate(typed);
        if (!ValidDate.isEmpty())
            ShowEraLetters(issueEraLetter_, typed.letter);
    }
    return true;
}

// ---- The era display ---------------------------------------------------------------------

void DispPrint::optREKI_Click(int Index)
{
    ReadDates();
    if (Index == 0) {
        Visible(frmDate(1), false);
        Visible(frmDate(0), true);
        // The era texts, and their letters, from the western dates.
        const EraDate issue = IsNoDate(IssueDate) ? EraDate{} : ToEraDate(IssueDate);
        const EraDate valid = IsNoDate(ValidDate) ? EraDate{} : ToEraDate(ValidDate);
        IssueDateEra = issue.text;
        ValidDateEra = valid.text;
        ShowEraLetters(issue.letter.isEmpty() ? issueEraLetter_ : issue.letter,
                       valid.letter.isEmpty() ? validEraLetter_ : valid.letter);
    } else {
        Visible(frmDate(0), false);
        Visible(frmDate(1), true);
        IssueDate = ToWesternDate(TypedEraDate(issueEraLetter_, IssueDateEra));
        ValidDate = ToWesternDate(TypedEraDate(validEraLetter_, ValidDateEra));
    }
    ShowDates();
}

void DispPrint::optREKI_GotFocus(int Index)
{
    Caption(ui.lblMemo, CalendarHint(Index));
}

// ---- The tax rate -------------------------------------------------------------------------

void DispPrint::txtTax_GotFocus()
{
    rateOnFocus_ = Text(ui.txtTax);
}

bool DispPrint::RateRefused()
{
    if (TakeTypedTaxRate(ui.txtTax, rateOnFocus_))
        return false;
    // The rate the box holds again came with the document or the file.
    rateEdited_ = false;
    ShowTotal();
    return true;
}

void DispPrint::txtTax_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        if (RateRefused())
            return;
        // The rate is taken as on leaving the box, also where the focus
        // stays.
        txtTax_LostFocus();
        SetFocus(txtTekCD(0));
    }
}

void DispPrint::txtTax_KeyUp(int& KeyCode, int Shift)
{
    (void)KeyCode;
    (void)Shift;
    ShowTotal();
}

void DispPrint::txtTax_LostFocus()
{
    if (RateRefused())
        return;
    const QString rate = LeftTaxRate(Text(ui.txtTax));
    if (rate.isEmpty())
        return;
    Text(ui.txtTax, rate);
    // A rate refused later in the box puts this one back.
    rateOnFocus_ = rate;
    // The rounded rate is the one printed: the total follows it.
    ShowTotal();
    // The rate of the installation follows a rate the user typed, never one
    // that only came with the document shown.
    if (rateEdited_ && KeepTypedTaxRate(rate))
        DoEvents();
    rateEdited_ = false;
}

// ---- Customer and job -----------------------------------------------------------------------

void DispPrint::txtTokuNo_GotFocus()
{
    SelectAll(ui.txtTokuNo);
}

void DispPrint::txtKenNO_GotFocus()
{
    SelectAll(ui.txtKenNO);
}

void DispPrint::txtKenNM_GotFocus()
{
    SelectAll(ui.txtKenNM);
    Caption(ui.lblMemo, JobNameHint);
}

void DispPrint::txtKenNM_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    SetFocus(Visible(frmDate(1)) ? txtDateY(1) : txtDateY(0));
}
