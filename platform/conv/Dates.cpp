/*
 * Turns texts, numbers and dates into serials, day numbers whose fraction is the time of day, and
 * does calendar arithmetic on them. ParseDate splits a text and hands the halves to ParseDatePart
 * and ParseTime; these answer failure with nullopt, which the public functions turn into false or
 * a type mismatch. Arithmetic takes a serial apart, moves the date or the seconds, and joins the
 * result in Combine. In a negative serial the fraction still counts forward within its day, so
 * -2.25 is 6:00 on day -2.
 */
#include <cmath>
#include <vector>

#include "platform/conv/ConvInternal.h"
#include "platform/conv/Conversions.h"

namespace vb {
namespace detail {

namespace {
// Must stay in ascending order of first day, because EraOf keeps the last match. The offset is the
// year before the era's year 1: 令和2 is 2018 + 2 = 2020.
const CalendarEra kEras[] = {
    {"明治", "明", 'M', QDate(1868, 10, 23), 1867, QStringLiteral(u"明治"), QStringLiteral(u"明")},
    {"大正", "大", 'T', QDate(1912, 7, 30), 1911, QStringLiteral(u"大正"), QStringLiteral(u"大")},
    {"昭和", "昭", 'S', QDate(1926, 12, 25), 1925, QStringLiteral(u"昭和"), QStringLiteral(u"昭")},
    {"平成", "平", 'H', QDate(1989, 1, 8), 1988, QStringLiteral(u"平成"), QStringLiteral(u"平")},
    {"令和", "令", 'R', QDate(2019, 5, 1), 2018, QStringLiteral(u"令和"), QStringLiteral(u"令")},
};
} // namespace

// Returns a pointer into the static table, not to be freed, or null for a date before 1868.
const CalendarEra* EraOf(const QDate& date)
{
    // Like the runtime's calendar, Meiji reaches back to the start of 1868.
    if (date < QDate(1868, 1, 1)) return nullptr;
    // Starting at the first entry covers 1868/1/1 to 1868/10/22, which the loop matches to no era.
    const CalendarEra* found = &kEras[0];
    for (const auto& e : kEras)
        if (date >= e.first) found = &e;
    return found;
}

// The digit count tells "20", which becomes 2020, from "0020", which stays 20 and is then refused
// by DateSerialOf.
int WindowYear(int year, int digits)
{
    if (digits <= 2) return year <= 29 ? 2000 + year : 1900 + year;
    return year;
}

namespace {

bool IsAsciiDigit(QChar c) { return c >= '0' && c <= '9'; }

// Nothing carries over here, unlike in DateSerial: 2/30 makes an invalid QDate and gives nullopt.
std::optional<double> DateSerialOf(int y, int m, int d)
{
    QDate date(y, m, d);
    if (y < 100 || y > 9999 || !date.isValid()) return std::nullopt;
    return vbdate::ToSerial(date);
}

// "h:mm[:ss]" with an optional AM/PM or 午前/午後 before or after it.
std::optional<double> ParseTime(QString s)
{
    s = s.trimmed();
    int half = 0; // 1 = AM, 2 = PM
    // Takes at most one marker, setting half and shortening s. "AM" and "PM" must stand before "A"
    // and "P", or "AM 10:30" would lose only its A and fail on "M 10:30".
    auto takeMarker = [&](bool front) {
        static const struct { const char* text; int half; } markers[] = {
            {"AM", 1}, {"PM", 2}, {"午前", 1}, {"午後", 2}, {"A", 1}, {"P", 2}};
        for (const auto& m : markers) {
            QString t = QString::fromUtf8(m.text);
            if (front ? s.startsWith(t, Qt::CaseInsensitive) : s.endsWith(t, Qt::CaseInsensitive)) {
                half = m.half;
                s = front ? s.mid(t.size()).trimmed() : s.left(s.size() - t.size()).trimmed();
                return;
            }
        }
    };
    takeMarker(true);
    // The end is tried only when the front had no marker, so a second marker stays in the text and
    // fails the digit checks.
    if (!half) takeMarker(false);
    QStringList parts = s.split(':');
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    int v[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const QString& p = parts[i];
        // A field is one or two ASCII digits; an empty field, an inner blank or a full-width digit
        // fails the whole time.
        if (p.isEmpty() || p.size() > 2) return std::nullopt;
        for (QChar c : p)
            if (!IsAsciiDigit(c)) return std::nullopt;
        v[i] = p.toInt();
    }
    int h = v[0];
    if (half) {
        // 12 counts as 0 before the half day is added: 12:30 AM gives 0:30, 12:30 PM gives 12:30,
        // 3:00 PM gives 15:00. An hour past 12 beside a marker is refused.
        if (h > 12) return std::nullopt;
        if (h == 12) h = 0;
        if (half == 2) h += 12;
    }
    if (h > 23 || v[1] > 59 || v[2] > 59) return std::nullopt;
    return (h * 3600 + v[1] * 60 + v[2]) / 86400.0;
}

// The date part: numbers separated by / - . or written with 年 月 日, in
// year, month, day order, with an optional era name or letter before them.
std::optional<double> ParseDatePart(const QString& s)
{
    int i = 0;
    const CalendarEra* era = nullptr;
    for (const auto& e : kEras) {
        if (s.startsWith(e.nameText)) { era = &e; i = e.nameText.size(); break; }
    }
    // A letter, in either case, names an era only when a digit follows it, as in "R2/5/1".
    if (!era && s.size() > 1 && IsAsciiDigit(s[1])) {
        for (const auto& e : kEras)
            if (s[0].toUpper() == QChar(e.letter)) { era = &e; i = 1; break; }
    }
    // The digit count is kept for the year window, and mark is the separator after the number,
    // null when the text ends there.
    struct Number { int value; int digits; QChar mark; };
    std::vector<Number> nums;
    const QChar kYear(0x5E74), kMonth(0x6708), kDay(0x65E5), kGan(0x5143); // 年 月 日 元
    while (i < s.size()) {
        Number n{0, 0, QChar()};
        // 元 means year 1 and is accepted only right after an era: 令和元年5月1日 gives 2019/5/1.
        if (era && nums.empty() && s[i] == kGan) {
            n.value = 1;
            n.digits = 1;
            ++i;
        } else {
            while (i < s.size() && IsAsciiDigit(s[i])) {
                // Four digits at most, which also keeps value from overflowing.
                if (n.digits >= 4) return std::nullopt;
                n.value = n.value * 10 + (s[i].unicode() - '0');
                ++n.digits;
                ++i;
            }
            if (n.digits == 0) return std::nullopt;
        }
        if (i < s.size()) {
            QChar c = s[i];
            if (c == '/' || c == '-' || c == '.' || c == kYear || c == kMonth || c == kDay) {
                n.mark = c;
                ++i;
            } else {
                return std::nullopt;
            }
        }
        nums.push_back(n);
        if (nums.size() > 3) return std::nullopt;
    }
    if (nums.empty()) return std::nullopt;
    // Separators must not end the text, except the 日 of a written date.
    QChar lastMark = nums.back().mark;
    if (!lastMark.isNull() && lastMark != kDay && lastMark != kYear && lastMark != kMonth) return std::nullopt;
    // Written dates: 年 marks the year, 月 the month, 日 the day.
    bool written = false;
    for (const auto& n : nums)
        if (n.mark == kYear || n.mark == kMonth || n.mark == kDay) written = true;
    int y = -1, m = -1, d = -1;
    int yDigits = 0;
    if (written) {
        int k = 0;
        // k moves on only while the marks come in year, month, day order. A mixed text such as
        // 2020年1/2 leaves k at 1 of 3 numbers and fails.
        if (k < static_cast<int>(nums.size()) && nums[k].mark == kYear) { y = nums[k].value; yDigits = nums[k].digits; ++k; }
        if (k < static_cast<int>(nums.size()) && nums[k].mark == kMonth) { m = nums[k].value; ++k; }
        if (k < static_cast<int>(nums.size()) && (nums[k].mark == kDay)) { d = nums[k].value; ++k; }
        if (k != static_cast<int>(nums.size()) || m < 0) return std::nullopt;
        // A year and month stand for the first of that month, while a month alone is refused.
        if (d < 0) {
            if (y < 0) return std::nullopt;
            d = 1;
        }
    } else if (nums.size() == 3) {
        y = nums[0].value; yDigits = nums[0].digits;
        m = nums[1].value;
        d = nums[2].value;
        if (nums[1].digits > 2 || nums[2].digits > 2) return std::nullopt;
    } else if (nums.size() == 2 && !era) {
        const Number& a = nums[0];
        const Number& b = nums[1];
        int thisYear = vbdate::ToDate(vb::Date().serial()).year();
        // Two bare numbers are tried as month and day of the current year, then as year and month:
        // 3/4 is March 4, 13/5 is 2013/5/1. Outside a leap year 2/29 fits neither and fails.
        if (a.digits <= 2 && b.digits <= 2 && QDate(thisYear, a.value, b.value).isValid()) {
            m = a.value; d = b.value;
        } else if (b.digits <= 2 && b.value >= 1 && b.value <= 12) {
            y = a.value; yDigits = a.digits; m = b.value; d = 1;
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (era) {
        // Also refuses an era without a year, such as 令和5月3日, where y is still -1.
        if (y < 1 || yDigits > 2) return std::nullopt;
        y += era->offset;
    } else if (y < 0) {
        y = vbdate::ToDate(vb::Date().serial()).year();
    } else {
        if (yDigits == 3 && y < 100) return std::nullopt;
        y = WindowYear(y, yDigits);
    }
    return DateSerialOf(y, m, d);
}

} // namespace

// A time alone gives just its fraction, on day 0; if either half fails to parse, the whole text
// does.
std::optional<double> ParseDate(const QString& text)
{
    QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    // Split the date from the time at the first blank before a time.
    QString datePart = s, timePart;
    if (s.contains(':')) {
        int colon = s.indexOf(':');
        // The last blank before the first colon, so "2020/1/2 3:00 PM" splits into "2020/1/2" and
        // "3:00 PM".
        int blank = s.lastIndexOf(' ', colon);
        QChar first = s[0];
        bool timeOnly = blank < 0;
        if (!timeOnly) {
            datePart = s.left(blank).trimmed();
            timePart = s.mid(blank + 1);
            // "AM 10:30" or "午前 10:30" alone is a time.
            if (ParseTime(s)) { datePart.clear(); timePart = s; }
        } else {
            datePart.clear();
            timePart = s;
        }
        Q_UNUSED(first);
        // A marker written after the date and before the time ("2020/1/2 午後 3:00").
        static const char* markers[] = {"AM", "PM", "午前", "午後"};
        for (const char* m : markers) {
            QString t = QString::fromUtf8(m);
            // The marker moves to the front of the time, where ParseTime looks first: "2020/1/2
            // PM" and "3:00" become "2020/1/2" and "PM3:00".
            if (datePart.endsWith(" " + t, Qt::CaseInsensitive)) {
                datePart = datePart.left(datePart.size() - t.size()).trimmed();
                timePart = t + timePart;
            }
        }
    }
    double serial = 0;
    if (!datePart.isEmpty()) {
        auto d = ParseDatePart(datePart);
        if (!d) return std::nullopt;
        serial = *d;
    }
    if (!timePart.isEmpty()) {
        auto t = ParseTime(timePart);
        if (!t) return std::nullopt;
        // Before day 0 the time is subtracted, so that day -2 at 6:00 becomes -2.25 and not -1.75.
        serial = serial >= 0 ? serial + *t : serial - *t;
    }
    return serial;
}

} // namespace detail

namespace {

double SerialOf(const Variant& date)
{
    if (date.isNull()) rterr::Raise(rterr::InvalidUseOfNull);
    if (date.isDate()) return date.serial();
    if (date.isString()) {
        if (auto d = detail::ParseDate(date.toString())) return *d;
        rterr::Raise(rterr::TypeMismatch);
    }
    return date.toDouble();
}

// The date and time of day of a value (no time zone between).
struct DateTimeParts {
    QDate d;
    QTime t;
    const QDate& date() const { return d; }
    const QTime& time() const { return t; }
};

// Checks the range before splitting, so the field functions below raise Overflow for a serial
// outside it.
DateTimeParts DateTimeOf(const Variant& date)
{
    double s = SerialOf(date);
    if (s < -657434 || s >= 2958466) rterr::Raise(rterr::Overflow);
    DateTimeParts parts;
    vbdate::ToDateAndTime(s, parts.d, parts.t);
    return parts;
}

// The size of the fraction without its sign; Combine puts the sign back.
double TimeFraction(double serial) { return std::fabs(serial - std::trunc(serial)); }

// Joins a date and a time fraction from 0 up to 1. A year outside 100..9999 raises, which also
// catches an invalid QDate, whose year is 0.
Variant Combine(const QDate& d, double timeFraction)
{
    if (d.year() < 100 || d.year() > 9999) rterr::Raise(rterr::InvalidProcedureCall);
    double whole = vbdate::ToSerial(d);
    return Variant::FromSerial(whole >= 0 ? whole + timeFraction : whole - timeFraction);
}

// Counts months from year 0 with January as 0, so that division gives the year and the remainder
// the month. 2020/1/31 plus 1 is 24241, giving 2020 and February, where the day drops to 29.
QDate AddMonths(const QDate& d, long long months)
{
    long long total = static_cast<long long>(d.year()) * 12 + (d.month() - 1) + months;
    int y = static_cast<int>(total / 12);
    int m = static_cast<int>(total % 12) + 1;
    if (y < 100 || y > 9999) rterr::Raise(rterr::InvalidProcedureCall);
    int day = std::min(d.day(), QDate(y, m, 1).daysInMonth());
    return QDate(y, m, day);
}

// Whole seconds since the epoch of a serial (the time counted forward).
long long Seconds(double serial)
{
    QDate d;
    QTime t;
    vbdate::ToDateAndTime(serial, d, t);
    return static_cast<long long>(vbdate::ToSerial(d)) * 86400 + t.msecsSinceStartOfDay() / 1000;
}

} // namespace

// Stricter than CDate: a plain number is no date here, and Null gives false instead of raising.
bool IsDate(const Variant& expression)
{
    if (expression.isDate()) return true;
    if (!expression.isString()) return false;
    return detail::ParseDate(expression.toString()).has_value();
}

Variant CDate(const Variant& expression)
{
    if (expression.isNull()) rterr::Raise(rterr::InvalidUseOfNull);
    if (expression.isDate()) return expression;
    if (expression.isString()) {
        if (auto d = detail::ParseDate(expression.toString())) return Variant::FromSerial(*d);
        rterr::Raise(rterr::TypeMismatch);
    }
    return Variant::FromSerial(expression.toDouble());
}

Variant DateAdd(const QString& interval, double number, const Variant& date)
{
    double serial = SerialOf(date);
    QDate d = vbdate::ToDate(serial);
    double frac = TimeFraction(serial);
    // Fractions of the count are dropped toward zero: 1.9 adds 1 and -1.9 adds -1.
    long long n = static_cast<long long>(std::trunc(number));
    QString iv = interval.toLower();
    if (iv == "yyyy") return Combine(AddMonths(d, n * 12), frac);
    if (iv == "q") return Combine(AddMonths(d, n * 3), frac);
    if (iv == "m") return Combine(AddMonths(d, n), frac);
    if (iv == "d" || iv == "y" || iv == "w") return Combine(d.addDays(n), frac);
    if (iv == "ww") return Combine(d.addDays(n * 7), frac);
    long long unit = iv == "h" ? 3600 : iv == "n" ? 60 : iv == "s" ? 1 : 0;
    if (!unit) rterr::Raise(rterr::InvalidProcedureCall);
    long long secs = Seconds(serial) + n * unit;
    // Rounds the days down so that rest stays within 0..86399: -3600 seconds gives day -1 and rest
    // 82800, which is 23:00.
    long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    long long rest = secs - days * 86400;
    return Combine(vbdate::ToDate(0).addDays(days), rest / 86400.0);
}

// Counts boundaries, not elapsed time: 2019/12/31 to 2020/1/1 is one "yyyy", and 10:59 to 11:00 is
// one "h".
long long DateDiff(const QString& interval, const Variant& date1, const Variant& date2)
{
    double s1 = SerialOf(date1), s2 = SerialOf(date2);
    QDate d1 = vbdate::ToDate(s1), d2 = vbdate::ToDate(s2);
    QString iv = interval.toLower();
    if (iv == "yyyy") return d2.year() - d1.year();
    if (iv == "q") return (d2.year() * 4 + (d2.month() - 1) / 3) - (d1.year() * 4 + (d1.month() - 1) / 3);
    if (iv == "m") return (d2.year() * 12 + d2.month()) - (d1.year() * 12 + d1.month());
    if (iv == "d" || iv == "y") return d1.daysTo(d2);
    // Full weeks between the dates, cut toward zero: 13 days give 1. "ww" instead counts Sundays,
    // so Saturday to the next day is 1.
    if (iv == "w") return d1.daysTo(d2) / 7;
    if (iv == "ww") {
        // Sundays crossed: the weeks begin on Sunday.
        auto weekStart = [](const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); };
        return weekStart(d1).daysTo(weekStart(d2)) / 7;
    }
    long long unit = iv == "h" ? 3600 : iv == "n" ? 60 : iv == "s" ? 1 : 0;
    if (!unit) rterr::Raise(rterr::InvalidProcedureCall);
    // Rounds down for negative counts too; plain division would merge the units on either side of
    // zero into one.
    auto floorDiv = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    return floorDiv(Seconds(s2), unit) - floorDiv(Seconds(s1), unit);
}

Variant DateSerial(int year, int month, int day)
{
    int y = (year >= 0 && year <= 99) ? detail::WindowYear(year, 2) : year;
    if (y < 100 || y > 9999) rterr::Raise(rterr::InvalidProcedureCall);
    // Starting from January 1 keeps AddMonths from shortening the day, and the days are added
    // last: 2020, 3, 0 goes to March 1 and back to 2020/2/29.
    return Combine(AddMonths(QDate(y, 1, 1), month - 1).addDays(day - 1), 0);
}

// Hours past 23 carry into days: 25 hours give 90000 / 86400, day 1 at 1:00.
Variant TimeSerial(int hour, int minute, int second)
{
    long long secs = static_cast<long long>(hour) * 3600 + minute * 60 + second;
    return Variant::FromSerial(secs / 86400.0);
}

int Year(const Variant& date) { return DateTimeOf(date).date().year(); }
int Month(const Variant& date) { return DateTimeOf(date).date().month(); }
int Day(const Variant& date) { return DateTimeOf(date).date().day(); }
int Hour(const Variant& date) { return DateTimeOf(date).time().hour(); }
int Minute(const Variant& date) { return DateTimeOf(date).time().minute(); }
int Second(const Variant& date) { return DateTimeOf(date).time().second(); }
// Qt numbers Monday 1 to Sunday 7, so the remainder turns Sunday into 0 before 1 is added.
int Weekday(const Variant& date) { return DateTimeOf(date).date().dayOfWeek() % 7 + 1; }

} // namespace vb
