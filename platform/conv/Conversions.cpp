/*
 * Turns values into numbers, money, texts and characters by the runtime's rules, and tells the
 * time. Text becomes a number in one of two ways: CDbl, CCur and IsNumeric rest on NumberText,
 * which must account for the whole text, while Val and ValCurrency take the number a text begins
 * with and give 0 where there is none. Both ways pass through a plain decimal form, which then
 * becomes a double or, digit by digit, a Currency. The text functions count characters and convert
 * to QString's UTF-16 units before they cut. The clock set by SetClock is the only state kept.
 */
#include "platform/conv/Conversions.h"

#include "platform/base/Cp932.h"
#include "platform/conv/ConvInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <QVarLengthArray>

namespace vb {

// --- Clock -----------------------------------------------------------------

namespace {
// Returned by reference so that SetClock can replace it. An empty function, the state at the
// start, means the system's clock.
std::function<QDateTime()>& Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime CurrentDateTime()
{
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}
} // namespace

void SetClock(std::function<QDateTime()> clock) { Clock() = std::move(clock); }

Variant Now()
{
    // The clock is read once, so the date and the time belong to the same moment even around
    // midnight.
    QDateTime now = CurrentDateTime();
    QTime t = now.time();
    // The runtime's Now carries whole seconds.
    return Variant::FromDateTime(QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second())));
}

Variant Date() { return Variant::FromDate(CurrentDateTime().date()); }

Variant Time()
{
    QTime t = CurrentDateTime().time();
    // The serial has no whole days, which marks it as a time alone: 18:00 is 64800 / 86400 = 0.75.
    return Variant::FromSerial((t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0);
}

double Timer() { return CurrentDateTime().time().msecsSinceStartOfDay() / 1000.0; }

// --- Numbers ---------------------------------------------------------------

namespace detail {

// Takes the parts off in a fixed order: parentheses, sign, yen sign, then the figure. A sign must
// therefore stand before the yen sign: "-\5" is read, "\-5" is not. Whatever is left at the end
// makes the whole text no number.
std::optional<QString> NumberText(const QString& text)
{
    QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    // Full-width digits count as digits under the Japanese settings.
    for (QChar& c : s)
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) c = QChar(c.unicode() - 0xFF10 + '0');
    bool negative = false;
    bool signed_ = false; // a leading sign or parentheses: no sign may follow the number
    if (s.startsWith('(') && s.endsWith(')')) {
        negative = true;
        signed_ = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    if (s.startsWith('-') || s.startsWith('+')) {
        // Parentheses already mean negative, so a minus inside turns the sign back: "(5)" is -5
        // and "(-5)" is 5.
        negative = negative != (s[0] == '-');
        signed_ = true;
        s = s.mid(1).trimmed();
    }
    // The yen sign may be the half-width or the full-width character, or the backslash, whose code
    // it shares in Japanese character sets.
    if (s.startsWith(QChar(0x00A5)) || s.startsWith(QChar(0xFFE5)) || s.startsWith('\\'))
        s = s.mid(1).trimmed();
    if (s.isEmpty()) return std::nullopt;
    if (s.startsWith('&')) {
        int base = 8;
        int i = 1;
        if (i < s.size() && (s[i] == 'H' || s[i] == 'h')) { base = 16; ++i; }
        else if (i < s.size() && (s[i] == 'O' || s[i] == 'o')) { ++i; }
        if (i >= s.size()) return std::nullopt;
        bool ok = false;
        qulonglong v = s.mid(i).toULongLong(&ok, base);
        if (!ok || v > 0xFFFFFFFFull) return std::nullopt;
        // Up to four hex digits make an Integer, more a Long, as the runtime does.
        qint64 d = (base == 16 && s.size() - i <= 4) ? static_cast<qint16>(v) : static_cast<qint32>(v);
        // The number of digits decides the width, leading zeros included: "&HFFFF" is -1 and
        // "&H0FFFF" is 65535. The minus is applied in 64 bits, where the lowest 32-bit value can
        // be negated too.
        return QString::number(negative ? -d : d);
    }
    QString digits;
    int i = 0;
    bool any = false;
    // A comma is accepted only once a digit has been read, and its place is not checked: "1,2" is
    // 12 and ",5" is refused. The test against 128 keeps out digits of other scripts, which
    // isDigit accepts.
    while (i < s.size() && (s[i].isDigit() && s[i].unicode() < 128 || (s[i] == ',' && any))) {
        if (s[i] != ',') { digits += s[i]; any = true; }
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        digits += '.';
        ++i;
        while (i < s.size() && s[i].unicode() < 128 && s[i].isDigit()) { digits += s[i]; any = true; ++i; }
    }
    // ".5" and "5." pass, a lone "." does not.
    if (!any) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        QString exp = "e";
        int j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        int start = j;
        while (j < s.size() && s[j].unicode() < 128 && s[j].isDigit()) exp += s[j++];
        // "12e" is refused here, while Val reads it as 12.
        if (j == start) return std::nullopt;
        digits += exp;
        i = j;
    }
    // A sign may also follow the number ("12-" is -12).
    if (i != s.size() && !signed_) {
        QString tail = s.mid(i).trimmed();
        if (tail == "-" || tail == "+") {
            negative = tail == "-";
            i = s.size();
        }
    }
    if (i != s.size()) return std::nullopt;
    return negative ? QLatin1Char('-') + digits : digits;
}

std::optional<double> ParseNumber(const QString& text)
{
    const std::optional<QString> decimal = NumberText(text);
    if (!decimal) return std::nullopt;
    double v = std::strtod(decimal->toLatin1().constData(), nullptr);
    // A figure too large for a double comes out of strtod as infinity and counts as no number.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Gathers the digits without the point and remembers where it stood, so scaling by 10000 only
// moves the point. "1234.56785" is 123456785 with the point after 4 digits, then after 8: the
// count is 12345678 and the "5" beyond it is an exact half, which leaves the even count as it is.
std::optional<Currency> DecimalToCurrency(const QString& decimal)
{
    // Digits and the place of the point, scaled by 10^4 (Currency's count).
    qsizetype i = 0;
    bool negative = false;
    if (i < decimal.size() && (decimal[i] == '-' || decimal[i] == '+')) negative = decimal[i++] == '-';
    QString digits;
    long long point = -1;
    for (; i < decimal.size(); ++i) {
        const QChar c = decimal[i];
        if (c == '.') point = digits.size();
        else if (c >= '0' && c <= '9') digits += c;
        else break;
    }
    if (point < 0) point = digits.size();
    if (i < decimal.size() && (decimal[i] == 'e' || decimal[i] == 'E')) {
        bool ok = false;
        const long long exponent = decimal.mid(i + 1).toLongLong(&ok);
        if (!ok) return std::nullopt;
        // The clamp keeps an extreme exponent from overflowing the place of the point.
        point += std::clamp(exponent, -100000LL, 100000LL);
    }
    point += 4;
    qsizetype lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits = digits.mid(lead);
    // With leading zeros gone, point is the true number of whole digits: "0.0005" has its point
    // after 5 of the digits 00005, and dropping 4 zeros leaves "5" with point 1, a count of 5.
    point -= lead;
    // Zero is answered before the range check, so "0e50" is 0 and not out of range.
    if (digits.isEmpty()) return Currency{};
    // Nineteen digits are at most 9999999999999999999, which an unsigned 64-bit number holds, so
    // the loop below cannot wrap around.
    if (point > 19) return std::nullopt;
    // The whole count, and the digits below it that decide the rounding.
    unsigned long long whole = 0;
    for (long long k = 0; k < point; ++k)
        whole = whole * 10 + (k < digits.size() ? digits[k].unicode() - '0' : 0);
    // A negative point means zeros between the count and the first digit. They must be put back:
    // 0.000005 leaves "05", less than a half, where "5" alone would look like one.
    const QString rest = point >= 0 ? digits.mid(point) : QString(-point, '0') + digits;
    if (!rest.isEmpty()) {
        const bool beyond = std::any_of(rest.begin() + 1, rest.end(), [](QChar c) { return c != '0'; });
        const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && beyond);
        const bool half = rest[0] == '5' && !aboveHalf;
        if (aboveHalf || (half && whole % 2 == 1)) ++whole;
    }
    // The negative side reaches one count further than the positive.
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    if (whole > limit) return std::nullopt;
    // The negation is done unsigned, because the lowest count has no positive counterpart in a
    // signed 64-bit number.
    return Currency::FromRaw(negative ? static_cast<std::int64_t>(0 - whole) : static_cast<std::int64_t>(whole));
}

namespace {

// The rounding on a text that printf gave without an exponent (inf, nan).
void RoundedDigitsOfText(const QString& s, int decimals, QString& whole, QString& fraction)
{
    QString mant, expText;
    {
        int e = s.indexOf('e');
        mant = s.left(e);
        mant.remove('.');
        expText = s.mid(e + 1);
    }
    int exp = expText.toInt();
    // digits[k] has the weight 10^(exp - k)
    QString digits = mant;
    int pointPos = exp + 1; // count of digits before the decimal point
    if (pointPos < 0) {
        digits = QString(-pointPos, '0') + digits;
        pointPos = 0;
    }
    if (digits.size() < pointPos + decimals + 1) digits += QString(pointPos + decimals + 1 - digits.size(), '0');
    bool roundUp = digits[pointPos + decimals].unicode() >= '5';
    digits.truncate(pointPos + decimals);
    if (roundUp) {
        int k = digits.size() - 1;
        while (k >= 0 && digits[k] == '9') { digits[k] = '0'; --k; }
        if (k >= 0) digits[k] = QChar(digits[k].unicode() + 1);
        else { digits.prepend('1'); ++pointPos; }
    }
    whole = digits.left(pointPos);
    fraction = digits.mid(pointPos);
    int lead = 0;
    while (lead < whole.size() && whole[lead] == '0') ++lead;
    whole = whole.mid(lead);
}

} // namespace

// For 2.675 at 2 decimals the text is "2.67500000000000e+00": the digit after 267 is 5, so the
// result is "2" and "68", although the double lies slightly below the half. The sign is dropped
// and left to the caller.
void RoundedDigits(double value, int decimals, QString& whole, QString& fraction)
{
    // The 15 significant digits of the value, then decimal rounding on them.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const char* e = std::strchr(buf, 'e');
    // The text form takes the same steps on a QString; it also serves a result without an exponent
    // mark to read.
    if (!e || decimals < 0 || decimals > 4096) {
        RoundedDigitsOfText(QString::fromLatin1(buf), decimals, whole, fraction);
        return;
    }
    const int exp = std::atoi(e + 1);
    // digits[k] has the weight 10^(exp - k)
    QVarLengthArray<char, 96> digits;
    int pointPos = exp + 1; // count of digits before the decimal point
    if (pointPos < 0) {
        // Small values need zeros between the point and their first digit. 0.05 has exponent -2
        // and gets one, so at 1 decimal the digits are 0 and 5, and it rounds to an empty whole
        // part and "1".
        digits.insert(digits.end(), -pointPos, '0');
        pointPos = 0;
    }
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') digits.append(*p);
    // The digit that decides the rounding must exist, even when more decimals are asked for than
    // the 15 digits reach.
    if (digits.size() < pointPos + decimals + 1) digits.insert(digits.end(), pointPos + decimals + 1 - digits.size(), '0');
    const bool roundUp = digits[pointPos + decimals] >= '5';
    digits.resize(pointPos + decimals);
    if (roundUp) {
        qsizetype k = digits.size() - 1;
        // Nines turn to zero while the carry moves left. When it passes the first digit a 1 is put
        // in front and the point moves with it: 9.99 at 1 decimal goes from "99" to "100", that is
        // "10" and "0".
        while (k >= 0 && digits[k] == '9') { digits[k] = '0'; --k; }
        if (k >= 0) ++digits[k];
        else { digits.insert(digits.begin(), '1'); ++pointPos; }
    }
    int lead = 0;
    while (lead < pointPos && digits[lead] == '0') ++lead;
    whole = QString::fromLatin1(digits.constData() + lead, pointPos - lead);
    fraction = QString::fromLatin1(digits.constData() + pointPos, digits.size() - pointPos);
}

} // namespace detail

namespace {

// The decimal form of the number at the start of a text as Val reads it.
QString ValText(const QString& text)
{
    // Blanks (space, tab, line feed) are skipped wherever they stand.
    QString s;
    for (QChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    int i = 0;
    // Only a "&" at the very start is looked at, so "-&H10" has no digits after its sign and gives
    // 0, where NumberText reads -16.
    if (s.startsWith('&')) {
        int base = 8;
        i = 1;
        if (i < s.size() && (s[i] == 'H' || s[i] == 'h')) { base = 16; ++i; }
        else if (i < s.size() && (s[i] == 'O' || s[i] == 'o')) { ++i; }
        int start = i;
        qulonglong v = 0;
        while (i < s.size()) {
            int d = -1;
            QChar c = s[i];
            if (c >= '0' && c <= '9') d = c.unicode() - '0';
            else if (base == 16 && c.toUpper() >= 'A' && c.toUpper() <= 'F') d = c.toUpper().unicode() - 'A' + 10;
            if (d < 0 || d >= base) break;
            v = v * base + d;
            // Checked after each digit, long before v itself could wrap around.
            if (v > 0xFFFFFFFFull) rterr::Raise(rterr::Overflow);
            ++i;
        }
        // A bare "&H" or "&O" is 0, not an error.
        if (i == start) return QStringLiteral("0");
        if (base == 16 && i - start <= 4) return QString::number(static_cast<qint16>(v));
        // The same narrowing for octal: "&O177777" is 65535 in six digits and gives -1, while a
        // seventh leading digit of 0 keeps it 65535.
        if (base == 8 && v <= 0xFFFF && i - start <= 6) return QString::number(static_cast<qint16>(v));
        return QString::number(static_cast<qint32>(v));
    }
    QString num;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) num += s[i++];
    bool any = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { num += s[i++]; any = true; }
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { num += s[i++]; any = true; }
    }
    if (!any) return QStringLiteral("0");
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        int j = i + 1;
        QString exp = "e";
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) exp += s[j++];
        int start = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') exp += s[j++];
        // An exponent mark without digits ends the number in front of it: "12e" and "12e+" are 12.
        if (j > start) num += exp;
    }
    return num;
}

} // namespace

namespace {

// The decimal form that ValText gives, read straight into bytes; false for
// a "&H" or "&O" number, which ValText reads.
bool ValFigure(const QString& text, QVarLengthArray<char, 64>& num)
{
    // Must agree with ValText for every text without a leading "&", since Val reads through this
    // function and ValCurrency through ValText. A rule changed in one has to change in the other.
    const QChar* chars = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    // The next character that is no blank (space, tab, line feed), or 0.
    auto peek = [&]() -> char16_t {
        while (i < size && (chars[i] == u' ' || chars[i] == u'\t' || chars[i] == u'\n' || chars[i] == u'\r')) ++i;
        return i < size ? chars[i].unicode() : char16_t(0);
    };
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    char16_t c = peek();
    if (c == u'&') return false;
    if (c == u'-' || c == u'+') { num.append(char(c)); ++i; }
    bool any = false;
    while (isDigit(c = peek())) { num.append(char(c)); ++i; any = true; }
    // After the digit loop c holds the first character that is no digit, already past any blanks,
    // so it can be tested without reading again.
    if (c == u'.') {
        num.append('.');
        ++i;
        while (isDigit(c = peek())) { num.append(char(c)); ++i; any = true; }
    }
    if (!any) {
        // A lone sign or point has been stored by now and is thrown away: "-" and "." give 0.
        num.clear();
        num.append('0');
    } else if (c == u'e' || c == u'E' || c == u'd' || c == u'D') {
        ++i;
        const qsizetype mark = num.size();
        num.append('e');
        c = peek();
        if (c == u'-' || c == u'+') { num.append(char(c)); ++i; }
        bool digits = false;
        while (isDigit(c = peek())) { num.append(char(c)); ++i; digits = true; }
        // Cuts the exponent mark and its sign off again when no digits followed.
        if (!digits) num.resize(mark);
    }
    // strtod needs the terminating zero.
    num.append('\0');
    return true;
}

} // namespace

// Stops at the first character that cannot belong to the number, and blanks do not stop it: "12
// 34abc" is 1234 and "1,234" is 1. Only a figure out of range is an error, such as "1e400", which
// raises error 6.
double Val(const QString& text)
{
    QVarLengthArray<char, 64> figure;
    double v = ValFigure(text, figure) ? std::strtod(figure.constData(), nullptr)
                                       : std::strtod(ValText(text).toLatin1().constData(), nullptr);
    if (!std::isfinite(v)) rterr::Raise(rterr::Overflow);
    return v;
}

// Reads as Val does but never passes through a double, so all digits of a large amount survive.
Currency ValCurrency(const QString& text)
{
    const std::optional<Currency> money = detail::DecimalToCurrency(ValText(text));
    if (!money) rterr::Raise(rterr::Overflow);
    return *money;
}

// Empty and Boolean count as numbers. A Date does not, although CDbl would give its serial. Texts
// go through the reader that CDbl uses, so the two agree on them.
bool IsNumeric(const Variant& expression)
{
    switch (expression.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Boolean:
    case Variant::Type::Integer:
    case Variant::Type::Double:
    case Variant::Type::Currency: return true;
    case Variant::Type::Null:
    case Variant::Type::Date: return false;
    case Variant::Type::String: return detail::ParseNumber(expression.toString()).has_value();
    }
    return false;
}

double CDbl(const Variant& expression)
{
    if (expression.isNull()) rterr::Raise(rterr::InvalidUseOfNull);
    if (expression.isString()) {
        auto v = detail::ParseNumber(expression.toString());
        if (!v) rterr::Raise(rterr::TypeMismatch);
        return *v;
    }
    return expression.toDouble();
}

namespace {
// The range is tested after rounding: for CInt, "32767.4" rounds to 32767 and passes, while
// "32767.5" rounds to 32768 and raises error 6. Integer and Boolean values skip the double.
long long RoundedWhole(const Variant& expression, double low, double high)
{
    if (expression.type() == Variant::Type::Integer || expression.type() == Variant::Type::Boolean) {
        long long v = expression.toInteger();
        if (v < low || v > high) rterr::Raise(rterr::Overflow);
        return v;
    }
    double d = expression.type() == Variant::Type::Currency ? expression.toCurrency().toDouble() : CDbl(expression);
    double r = std::nearbyint(d); // ties to even
    if (!std::isfinite(r) || r < low || r > high) rterr::Raise(rterr::Overflow);
    return static_cast<long long>(r);
}
} // namespace

int CLng(const Variant& expression)
{
    return static_cast<int>(RoundedWhole(expression, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

int CInt(const Variant& expression)
{
    return static_cast<int>(RoundedWhole(expression, -32768, 32767));
}

// A text that is no number raises error 13, and a number beyond the money type's range error 6.
// The other types follow Variant::toCurrency.
Currency CCur(const Variant& expression)
{
    if (expression.isNull()) rterr::Raise(rterr::InvalidUseOfNull);
    if (expression.isString()) {
        // Read into money digit by digit: "99999999999999" is that many yen.
        const std::optional<QString> decimal = detail::NumberText(expression.toString());
        if (!decimal) rterr::Raise(rterr::TypeMismatch);
        const std::optional<Currency> money = detail::DecimalToCurrency(*decimal);
        if (!money) rterr::Raise(rterr::Overflow);
        return *money;
    }
    return expression.toCurrency();
}

QString CStr(const Variant& expression) { return expression.toString(); }

// Unlike Variant::toBool, blanks around "True" and "False" are ignored, and other texts are read
// by CDbl, so "(1)" is True and "&H0" is False. Anything but zero is True.
bool CBool(const Variant& expression)
{
    if (expression.isNull()) rterr::Raise(rterr::InvalidUseOfNull);
    if (expression.isString()) {
        QString s = expression.toString().trimmed();
        if (s.compare("True", Qt::CaseInsensitive) == 0) return true;
        if (s.compare("False", Qt::CaseInsensitive) == 0) return false;
        return CDbl(expression) != 0;
    }
    return expression.toDouble() != 0;
}

QString Str(const Variant& expression)
{
    if (expression.isNull()) rterr::Raise(rterr::InvalidUseOfNull);
    double d = CDbl(expression);
    QString s = Variant(d).toString();
    // The blank stands where a minus would: 5 gives " 5" and -5 gives "-5".
    return d >= 0 ? " " + s : s;
}

// Int goes down and Fix towards zero: -2.5 gives -3 and -2.
double Int(double number) { return std::floor(number); }
double Fix(double number) { return std::trunc(number); }

// Halves go to the even digit: 2.665 at 2 decimals is scaled to 266.5, rounds to 266 and gives
// 2.66, where detail::RoundedDigits, which rounds halves away from zero, gives 2.67.
double Round(double number, int decimals)
{
    if (decimals < 0) rterr::Raise(rterr::InvalidProcedureCall);
    double scale = std::pow(10.0, decimals);
    // Scale on the 15-digit decimal form so that 2.675 is the half it looks like.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", number * scale);
    return std::nearbyint(std::strtod(buf, nullptr)) / scale;
}

// --- Text ------------------------------------------------------------------

QString LTrim(const QString& text)
{
    // Only the plain blank is removed; tabs and the full-width blank stay.
    int i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return text.mid(i);
}

QString RTrim(const QString& text)
{
    int n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.left(n);
}

QString Trim(const QString& text) { return LTrim(RTrim(text)); }

namespace {

// True when the UTF-16 unit at `i` begins a pair of surrogates, which makes
// one character (an emoji, a rare kanji).
bool PairAt(const QString& text, qsizetype i)
{
    // Half a pair standing alone is not a pair and counts as one character.
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

// The unit position `count` characters on from `from` (the text's end when
// it holds fewer).
qsizetype UnitsOn(const QString& text, qsizetype count, qsizetype from = 0)
{
    // `from` has to be the start of a character, else the count begins in the middle of a pair.
    qsizetype i = from;
    for (; count > 0 && i < text.size(); --count)
        i += PairAt(text, i) ? 2 : 1;
    return i;
}

// The number of characters in the units before `end`.
int CharsBefore(const QString& text, qsizetype end)
{
    // An `end` inside a pair would count that pair whole, so callers pass the start of a character
    // or the end of the text.
    int n = 0;
    for (qsizetype i = 0; i < end; ++n)
        i += PairAt(text, i) ? 2 : 1;
    return n;
}

} // namespace

// The text functions count characters: a pair of surrogates is one, and no
// cut ever falls between its halves.
QString Left(const QString& text, int length)
{
    if (length < 0) rterr::Raise(rterr::InvalidProcedureCall);
    return text.left(UnitsOn(text, length));
}

QString Right(const QString& text, int length)
{
    if (length < 0) rterr::Raise(rterr::InvalidProcedureCall);
    const int total = Len(text);
    // The cut is found from the front, by stepping over the characters that are not wanted.
    return length >= total ? text : text.mid(UnitsOn(text, total - length));
}

QString Mid(const QString& text, int start, int length)
{
    if (start < 1) rterr::Raise(rterr::InvalidProcedureCall);
    const qsizetype begin = UnitsOn(text, start - 1);
    // A start beyond the last character gives an empty text, not an error.
    if (begin >= text.size()) return QString();
    // A negative length means the rest of the text. Otherwise the end is counted on from begin,
    // and the difference is in units, as QString::mid wants it.
    return length < 0 ? text.mid(begin) : text.mid(begin, UnitsOn(text, length, begin) - begin);
}

int Len(const QString& text) { return CharsBefore(text, text.size()); }

int LenB(const QString& text) { return cp932::ByteLength(text); }

int InStr(int start, const QString& text, const QString& find, bool compareText)
{
    if (start < 1) rterr::Raise(rterr::InvalidProcedureCall);
    const qsizetype begin = UnitsOn(text, start - 1);
    // Tested before the empty `find`, so a start past the end gives 0 even then, and an empty text
    // always gives 0.
    if (start - 1 >= Len(text)) return 0;
    if (find.isEmpty()) return start;
    qsizetype at = text.indexOf(find, begin, compareText ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // The index found is in units: after one pair, the "b" of "ab" is at unit 3, has 2 characters
    // before it and is reported as 3.
    return at < 0 ? 0 : CharsBefore(text, at) + 1;
}

int InStr(const QString& text, const QString& find) { return InStr(1, text, find); }

QString UCase(const QString& text) { return text.toUpper(); }
QString LCase(const QString& text) { return text.toLower(); }

QString Replace(const QString& text, const QString& find, const QString& with)
{
    // An empty `find` would match between all characters and insert `with` there.
    if (find.isEmpty()) return text;
    QString s = text;
    return s.replace(find, with);
}

QString Space(int count)
{
    if (count < 0) rterr::Raise(rterr::InvalidProcedureCall);
    return QString(count, ' ');
}

QString String(int count, QChar character)
{
    if (count < 0) rterr::Raise(rterr::InvalidProcedureCall);
    return QString(count, character);
}

int Asc(const QString& text)
{
    if (text.isEmpty()) rterr::Raise(rterr::InvalidProcedureCall);
    // Both halves of a pair go to the encoder together, since neither is a character alone.
    QString first = text.left(text[0].isHighSurrogate() && text.size() > 1 ? 2 : 1);
    QByteArray b = cp932::Encode(first);
    if (b.isEmpty()) return '?';
    if (b.size() == 1) return static_cast<unsigned char>(b[0]);
    int code = static_cast<unsigned char>(b[0]) * 256 + static_cast<unsigned char>(b[1]);
    // Two-byte codes from 8000 hex up come out negative, as a 16-bit Integer holds them: the bytes
    // 82 and A0 hex make 33440, returned as -32096.
    return static_cast<qint16>(code);
}

QString Chr(int code)
{
    if (code < -32768 || code > 65535) rterr::Raise(rterr::InvalidProcedureCall);
    // Accepts the signed and the unsigned form of a code alike: -32096 and 33440 both give the
    // bytes 82 and A0 hex, so Chr takes back what Asc returned.
    int c = code & 0xFFFF;
    QByteArray b;
    if (c < 256) b.append(static_cast<char>(c));
    else { b.append(static_cast<char>(c >> 8)); b.append(static_cast<char>(c & 0xFF)); }
    if (c < 0x80) return QString(QChar(c));
    return cp932::Decode(b);
}

int AscW(const QString& text)
{
    if (text.isEmpty()) rterr::Raise(rterr::InvalidProcedureCall);
    // Looks at the first unit only, so a pair gives the code of its first half. Codes from 8000
    // hex up are negative: FF21 hex is -223.
    return static_cast<qint16>(text[0].unicode());
}

QString ChrW(int code)
{
    if (code < -32768 || code > 65535) rterr::Raise(rterr::InvalidProcedureCall);
    // Makes a single unit; a character outside the 16-bit range takes two calls, one for each half
    // of its pair.
    return QString(QChar(static_cast<char16_t>(code & 0xFFFF)));
}

} // namespace vb
