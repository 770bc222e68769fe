/*
 * Turns the texts of date boxes into date texts and back, and decides whether a text names a real
 * day. A reading ends as None for the blank and zero texts, as Valid with a date, or as Invalid.
 * Western texts go straight to ReadCalendarDate; era dates first become western text through
 * EraArithmetic and are then held against the first and last day of their era. ToEraDate,
 * ToWesternDate, ShownDate and CheckDate all rest on these readings, and nothing is kept between
 * calls.
 */
#include "common/DocumentDates.h"

#include "common/EraDate.h"
#include "common/TypedNumber.h"
#include "platform/conv/Conversions.h"

using namespace vb;

namespace {

// The era of a letter in the era table, nullptr for none.
const EraEntry* EraOfLetter(const QString& letter)
{
    for (const EraEntry& era : JapaneseEra())
        if (!letter.isEmpty() && letter.compare(era.letter, Qt::CaseInsensitive) == 0)
            return &era;
    return nullptr;
}

QString Padded(const QString& box, const char* pattern)
{
    return Format(Variant(TypedNumber(box)), QString::fromLatin1(pattern));
}

// The day a western text names, if it names one: a date of the calendar from
// the year 1000 on (a year typed with fewer digits is no western year), its
// time of day dropped. The no-date day 1001-01-01 is none.
DateReading ReadCalendarDate(const QString& text)
{
    DateReading reading;
    if (IsNoDate(text))
        return reading;
    // Set before the conversion, so that each early return and a caught error leave Invalid; Valid
    // is set together with the date at the end.
    reading.state = DateReading::Invalid;
    try {
        const Variant date = CDateEra(Trim(text), false);
        if (!date.isDate())
            return reading;
        const QDate day = date.toDate();
        // The day itself is compared as well, because IsNoDate knows only the spelling
        // "1001/01/01".
        if (!day.isValid() || day.year() < 1000 || day == QDate(1001, 1, 1))
            return reading;
        reading.state = DateReading::Valid;
        reading.date = day;
    } catch (const RuntimeError&) {
        // No date: Invalid.
    }
    return reading;
}

// The western text of an era date, as the era arithmetic gives it, without a
// look at the era's first and last day; "" when the year is no number.
QString EraArithmetic(const EraDate& date)
{
    // An unknown letter gives "", which ReadCalendarDate reads as None and ReadEraDate then turns
    // into Invalid.
    if (!EraOfLetter(date.letter))
        return QString();
    try {
        return EraLetterDateToWestern(date.letter + Trim(date.text));
    } catch (const RuntimeError&) {
        return QString();
    }
}

} // namespace

QString WesternDateText(const DateBoxes& boxes)
{
    return Padded(boxes.year, "0000") + "/" + Padded(boxes.month, "00") + "/" + Padded(boxes.day, "00");
}

QString EraDateText(const DateBoxes& boxes)
{
    return Padded(boxes.year, "00") + "/" + Padded(boxes.month, "00") + "/" + Padded(boxes.day, "00");
}

DateBoxes WesternBoxesOf(const QString& westernText)
{
    const QString t = Trim(westernText);
    if (t.isEmpty())
        return {};
    // The parts are cut by position, counted from 1, so the text must be padded: "2024/05/07"
    // gives "2024", "05" and "07".
    return {Left(t, 4), Mid(t, 6, 2), Right(t, 2)};
}

DateBoxes EraBoxesOf(const QString& eraText)
{
    const QString t = Trim(eraText);
    if (t.isEmpty())
        return {};
    return {Left(t, 2), Mid(t, 4, 2), Right(t, 2)};
}

QString FilledDateBox(const QString& box, int digits)
{
    if (box.isEmpty())
        return box;
    return Format(Variant(TypedNumber(box)), QString(digits, QLatin1Char('0')));
}

bool IsNoDate(const QString& text)
{
    const QString t = Trim(text);
    return t.isEmpty() || t == QLatin1String("0000/00/00") || t == QLatin1String("00/00/00")
           || t == QLatin1String("1001/01/01");
}

QString DateReading::western() const
{
    return state == Valid ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

DateReading ReadWesternDate(const QString& text)
{
    return ReadCalendarDate(text);
}

DateReading ReadEraDate(const EraDate& date)
{
    DateReading reading;
    if (IsNoDate(date.text))
        return reading;
    reading = ReadCalendarDate(EraArithmetic(date));
    // Something was typed, so a reading of None means only that the arithmetic gave no usable
    // western text.
    if (reading.state == DateReading::None)
        reading.state = DateReading::Invalid;
    const EraEntry* era = EraOfLetter(date.letter);
    // The arithmetic does not look at where an era ends: Heisei 31/05/01 comes out as 2019-05-01,
    // past the era's last day 2019-04-30, and is refused here.
    if (reading.state == DateReading::Valid && (!era || reading.date < era->firstDay || reading.date > era->lastDay)) {
        reading.state = DateReading::Invalid;
        reading.date = QDate();
    }
    return reading;
}

QString EraLetterOf(const QDate& date)
{
    // Both end days belong to the era; a day in no listed era gives an empty letter.
    for (const EraEntry& era : JapaneseEra())
        if (date >= era.firstDay && date <= era.lastDay)
            return era.letter;
    return QString();
}

EraDate ToEraDate(const QString& westernText)
{
    const DateReading reading = ReadWesternDate(westernText);
    if (reading.state != DateReading::Valid)
        return {};
    const Variant text = FormatDateEra(Variant::FromDate(reading.date), QStringLiteral("ee/mm/dd"));
    if (!text.isString())
        return {};
    return {EraLetterOf(reading.date), text.toString()};
}

QString ToWesternDate(const EraDate& date)
{
    return ReadEraDate(date).western();
}

QString ShownDate(const QString& text, const QString& pattern, const QString& blank, const QString& eraLetter)
{
    try {
        const DateReading reading = eraLetter.isEmpty() ? ReadWesternDate(text) : ReadEraDate({eraLetter, text});
        if (reading.state != DateReading::Valid)
            return blank;
        const Variant shown = FormatDateEra(Variant::FromDate(reading.date), pattern);
        return shown.isString() ? shown.toString() : blank;
    } catch (...) {
        // Every exception ends here, not just RuntimeError, so a text that cannot be shown costs
        // the caller no more than the blank.
        return blank;
    }
}

NewDocumentDates DatesOfNewDocument(const QDate& today)
{
    const QString form = QStringLiteral("yyyy/MM/dd");
    // addMonths falls back to the last day of a shorter month: 31 January gives 28 or 29 February.
    return {today.toString(form), today.addMonths(1).toString(form)};
}

bool EraYearRefused(const QString& letter, const QString& yearText)
{
    return letter == QLatin1String("H") && TypedNumber(yearText) >= 32;
}

bool EraMonthRefused(const QString& letter, const QString& yearText, const QString& monthText)
{
    const double year = TypedNumber(yearText);
    const double month = TypedNumber(monthText);
    // Heisei gave way to Reiwa on 1 May 2019, so Heisei 31 ends with April and Reiwa 1 begins with
    // May.
    if (letter == QLatin1String("H"))
        return year == 31 && month >= 5;
    if (letter == QLatin1String("R"))
        return year == 1 && month <= 4;
    return false;
}

DateCheck CheckDate(DocumentDate which, int frame, const DateBoxes& boxes, const QString& eraLetter)
{
    const QString subject = which == DocumentDate::Issue ? QStringLiteral("発行日") : QStringLiteral("有効期限");
    const QString messageA = subject + QStringLiteral("の日付が不当です。正しく入力して下さい。");
    const QString messageB = subject + QStringLiteral("の日付が不当です");

    DateCheck check;
    if (frame == 1) {
        const DateReading reading = ReadWesternDate(WesternDateText(boxes));
        // Boxes left empty or at zero read as None, which is accepted with an empty western text.
        check.accepted = reading.state != DateReading::Invalid;
        check.western = reading.western();
        if (!check.accepted)
            check.message = messageA;
        return check;
    }
    const EraDate typed{eraLetter, EraDateText(boxes)};
    const DateReading reading = ReadEraDate(typed);
    check.accepted = reading.state != DateReading::Invalid;
    check.western = reading.western();
    if (!check.accepted) {
        // A day of the calendar outside its era, or no day at all.
        const bool calendarDay = ReadCalendarDate(EraArithmetic(typed)).state == DateReading::Valid;
        // ReadEraDate reports both cases as Invalid, so the arithmetic is run again without the
        // era's limits: Heisei 31/05/01 gets messageB, Heisei 31/02/30 gets messageA.
        check.message = calendarDay ? messageB : messageA;
    }
    return check;
}
