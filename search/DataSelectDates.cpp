// The three date rows of the search screen (range start, range end, copy
// date): their keys, the reading of one row and the check of the range.
#include "search/DataSelect.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "common/Module1.h"
#include "common/TypedNumber.h"
#include "platform/conv/Conversions.h"
#include "ui_DataSelect.h"

using namespace vb;

namespace {

// Stands for a row without a date. As text it sorts before every date with a four-digit year from
// 1 on, and it is compared literally, so its form must stay that of a composed date.
const QString NoDate = QStringLiteral("0000/00/00");
const std::array<QString, 3> RowTitles{QStringLiteral("開始・発行日"), QStringLiteral("終了・発行日"),
                                       QStringLiteral("コピー・発行日")};

// A part of a date as written: a whole number of at least two digits.
QString TwoDigits(double value)
{
    // Rounds first and pads after: 4 gives "04", 2024 stays "2024". The sign is put back outside
    // the padding, so -3 gives "-03".
    const double n = std::nearbyint(value);
    const QString digits = QString::number(std::fabs(n), 'f', 0).rightJustified(2, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

QComboBox* DataSelect::EraCombo(int row) const
{
    return row == 0 ? ui.CmbGenS : row == 1 ? ui.CmbGenE : ui.cmbGenC;
}

// Reads one row into IssueDateEra and IssueDate; 1 means accepted, 0 refused. An invalid date is
// refused only when KeyCode is Return; with another key it is composed and accepted. A refusal
// leaves IssueDate at its former value, so callers must test the result before using it.
long DataSelect::ReadDateRow(int row, int KeyCode)
{
    const double y = TypedNumber(Text(txtYear(row)));
    const double m = TypedNumber(Text(txtMonth(row)));
    const double d = TypedNumber(Text(txtDay(row)));
    QString composed = NoDate;
    bool valid = true;
    // With nothing above zero in the three boxes the row counts as having no date, which is valid
    // here. Callers that need a date must check for NoDate themselves.
    if (y + m + d > 0) {
        // A western year of 100 or more is the year itself; a shorter one
        // and an era year count from the era's start.
        double year = y;
        // Western 24 becomes 2024 and 1999 stays. Otherwise the second entry of the era list turns
        // 6 into 2024, and another choice turns 30 into 2018.
        if (UseWesternYear)
            year = y >= 100 ? y : y + 2000;
        else if (ListIndex(EraCombo(row)) == 1)
            year = y + 2018;
        else
            year = y + 1988;
        const QString yearText = std::fabs(year) >= 100 ? TwoDigits(year).rightJustified(4, QLatin1Char('0'))
                                                         : TwoDigits(year);
        composed = yearText + QLatin1Char('/') + TwoDigits(m) + QLatin1Char('/') + TwoDigits(d);
        // Tested before the conversions to int below, since converting a double outside the range
        // of int is undefined.
        const bool small = std::fabs(year) < 1e6 && std::fabs(m) < 1e6 && std::fabs(d) < 1e6;
        // A year box of 0 with a month filled in is refused explicitly: 0 would otherwise count as
        // 2000 in western years and pass as a real date.
        valid = small && QDate(int(std::nearbyint(year)), int(std::nearbyint(m)), int(std::nearbyint(d))).isValid()
                && std::nearbyint(year) >= 1 && std::nearbyint(year) <= 9999 && !(y == 0 && m != 0);
    }
    IssueDateEra = composed;
    if (KeyCode == vbKeyReturn && composed != NoDate && !valid) {
        MsgBox(QStringLiteral("日付が不当です。正しく入力して下さい。"), vbOKOnly, RowTitles[size_t(row)]);
        SetFocus(txtYear(row));
        return 0;
    }
    IssueDate = composed == QLatin1String("1001/01/01") ? QString() : composed;
    return 1;
}

// Returns true when the range is refused and false when the search may go on. On success
// SearchDates[0] and [1] hold the range.
bool DataSelect::CheckDateRange()
{
    // A date composed with a year part below 100 is read in this century.
    auto rangeEntry = [](const QString& date) {
        if (date == NoDate || Trim(date).isEmpty() || Val(date.left(4)) >= 100)
            return date;
        return QStringLiteral("20") + date.right(8);
    };
    if (ReadDateRow(0, vbKeyReturn) != 1)
        return true;
    // Stored before the second row is read, because both reads write the same IssueDate.
    SearchDates[0] = rangeEntry(IssueDate);
    if (ReadDateRow(1, vbKeyReturn) != 1)
        return true;
    SearchDates[1] = rangeEntry(IssueDate);
    const auto refuse = [this] {
        MsgBox(QStringLiteral("日付の範囲が不正です"), vbOKOnly, QStringLiteral("日付範囲の確認"));
        SetFocus(txtYear(0));
        return true;
    };
    if (SearchDates[0] == NoDate && SearchDates[1] != NoDate)
        return refuse();
    // A start without an end means that single day. The end boxes are filled too, so the screen
    // shows the range that is searched. The reverse, an end without a start, is refused above.
    if (SearchDates[0] != NoDate && SearchDates[1] == NoDate) {
        SearchDates[1] = SearchDates[0];
        Text(txtYear(1), Text(txtYear(0)));
        Text(txtMonth(1), Text(txtMonth(0)));
        Text(txtDay(1), Text(txtDay(0)));
    }
    // Comparing as text gives date order because the parts run from year to day and are padded:
    // "2024/02/10" comes before "2024/11/01".
    if (SearchDates[0] > SearchDates[1])
        return refuse();
    ShowHint(QStringLiteral("検索ボタンで入力した発行日付範囲のデータを検索します"));
    return false;
}

void DataSelect::scmCOPY_GotFocus()
{
    // The date is checked as soon as the button gets the focus, and a refused one sends the focus
    // back to the year box. CopyChosenDocument reads the row again when the copy runs.
    if (ReadDateRow(2, vbKeyReturn) == 1) {
        SearchDates[2] = IssueDate;
        ShowHint(QStringLiteral("選択した先へ、コピー実行します"));
    } else {
        SetFocus(txtYear(2));
    }
}

void DataSelect::DateBox_GotFocus(int Index)
{
    (void)Index;
    if (QWidget* box = ActiveControl())
        SelectAll(box);
    ShowHint(QStringLiteral("発行日付を入力して下さい"));
}

void DataSelect::DateBox_KeyDown(int Index, int& KeyCode, int Shift)
{
    (void)Index;
    DispatchFunctionKey(KeyCode, Shift);
}

// Tidies a box when it is left: "5" becomes "05" and a value of 0 empties it. The text is written
// only when it differs, which avoids a needless change of the box.
void DataSelect::FillDateBox(QLineEdit* box)
{
    const double value = TypedNumber(Text(box));
    const QString text = value != 0 ? TwoDigits(value) : QString();
    if (Text(box) != text)
        Text(box, text);
}

void DataSelect::txtYear_LostFocus(int Index) { FillDateBox(txtYear(Index)); }
void DataSelect::txtMonth_LostFocus(int Index) { FillDateBox(txtMonth(Index)); }
void DataSelect::txtDay_LostFocus(int Index) { FillDateBox(txtDay(Index)); }

void DataSelect::txtYear_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    // 平成 ended in its year 31, so 32 or more is emptied and the focus stays for another entry.
    if (!UseWesternYear && TypedNumber(Text(txtYear(Index))) >= 32 && Text(EraCombo(Index)) == QStringLiteral("平成")) {
        Text(txtYear(Index), QString());
        return;
    }
    SetFocus(txtMonth(Index));
}

void DataSelect::txtMonth_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    // Year 1 counts as 2019 (1 + 2018), whose first four months still belonged to 平成 31. Such a
    // month is emptied and the focus stays.
    if (!UseWesternYear && TypedNumber(Text(txtYear(Index))) == 1 && TypedNumber(Text(txtMonth(Index))) <= 4
        && Text(EraCombo(Index)) == NewEraName) {
        Text(txtMonth(Index), QString());
        return;
    }
    SetFocus(txtDay(Index));
}

void DataSelect::txtDay_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    // Return leads from the start row to the end row and on to the search button; the copy row
    // leads to the copy button.
    if (Index == 0)
        SetFocus(txtYear(1));
    else if (Index == 1)
        SetFocus(ui.scmSELECT);
    else
        SetFocus(ui.scmCOPY);
}

void DataSelect::CmbGenS_Click()
{
    // The second entry is the later era, so a range starting in it cannot end in the earlier one,
    // and the end list follows.
    if (ListIndex(ui.CmbGenS) == 1)
        ListIndex(ui.CmbGenE, 1);
}

void DataSelect::CmbGenS_GotFocus()
{
    if (ListIndex(ui.CmbGenS) < 0)
        ListIndex(ui.CmbGenS, 1);
}

void DataSelect::CmbGenS_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    SetFocus(txtYear(0));
    if (ListIndex(ui.CmbGenS) == 1)
        ListIndex(ui.CmbGenE, 1);
}

void DataSelect::CmbGenE_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    SetFocus(txtYear(1));
}

void DataSelect::PlaceYearBoxes(bool western)
{
    // Room for two more digits of the box's font, taken from the era list's
    // place, which its caption 西暦 leaves free.
    constexpr int WesternExtra = 14;
    for (int row = 0; row < 3; ++row) {
        // Starts from the remembered place, not the current one, so repeated calls do not widen
        // the box further. Moving the left edge keeps the right edge where it is.
        QRect place = yearBoxPlaces_[size_t(row)];
        if (western)
            place.setLeft(place.left() - WesternExtra);
        txtYear(row)->setGeometry(place);
    }
}
