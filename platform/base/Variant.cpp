#include "platform/base/Variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

// what() holds the description as UTF-8. An empty description stays empty here, and text() then
// looks the words up by number.
RuntimeError::RuntimeError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

RuntimeError::RuntimeError(int number, const QString& description, const QString& details)
    : std::runtime_error(description.toStdString()), number_(number), description_(description), details_(details)
{
}

// The fallback serves errors thrown with a number alone; those from rterr::Raise already carry the
// standard text as their description.
QString RuntimeError::text() const { return description_.isEmpty() ? rterr::Message(number_) : description_; }

namespace rterr {

QString Message(int number)
{
    switch (number) {
    case 5: return QString::fromUtf8("プロシージャの呼び出し、または引数が不正です。");
    case 6: return QString::fromUtf8("オーバーフローしました。");
    case 7: return QString::fromUtf8("メモリが不足しています。");
    case 9: return QString::fromUtf8("インデックスが有効範囲にありません。");
    case 11: return QString::fromUtf8("0 で除算しました。");
    case 13: return QString::fromUtf8("型が一致しません。");
    case 52: return QString::fromUtf8("ファイル名または番号が不正です。");
    case 53: return QString::fromUtf8("ファイルが見つかりません。");
    case 55: return QString::fromUtf8("ファイルは既に開かれています。");
    case 58: return QString::fromUtf8("既に同名のファイルが存在しています。");
    case 70: return QString::fromUtf8("書き込みできません。");
    case 75: return QString::fromUtf8("パス名が無効です。");
    case 76: return QString::fromUtf8("パスが見つかりません。");
    case 91: return QString::fromUtf8("オブジェクト変数または With ブロック変数が設定されていません。");
    case 94: return QString::fromUtf8("Null の使い方が不正です。");
    case 380: return QString::fromUtf8("プロパティの値が不正です。");
    case 381: return QString::fromUtf8("プロパティ配列のインデックスが無効です。");
    // A number that is not listed, such as one of the program's own, gets the general text, so the
    // result is never empty.
    default: return QString::fromUtf8("アプリケーション定義またはオブジェクト定義のエラーです。");
    }
}

// Fills in the standard text before the throw, so what() and description() have words even when
// the caller gave none. It does not return, and callers use it in branches that have no return of
// their own.
void Raise(int number, const QString& description)
{
    throw RuntimeError(number, description.isEmpty() ? Message(number) : description);
}

} // namespace rterr

namespace {

// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where std::round would give 3
// and 4. Currency::FromDouble and Variant::toInteger share it.
double RoundHalfEven(double v)
{
    double r = std::nearbyint(v); // default rounding mode: to nearest, ties to even
    return r;
}

QString DoubleToText(double v)
{
    // Negative zero compares equal to 0 as well, so it is written without a sign.
    if (v == 0) return "0";
    // A whole number of at most 15 digits is its digits (line numbers, codes,
    // counts: the most common case, without a stream).
    if (std::fabs(v) < 1e15 && v == std::trunc(v))
        return QString::number(static_cast<long long>(v));
    // 15 significant digits, no exponent for ordinary magnitudes, no trailing zeros.
    std::ostringstream os;
    // A new stream takes the global locale, which may write a decimal comma or group the digits;
    // the steps below look for a plain '.'.
    os.imbue(std::locale::classic());
    os.precision(15);
    double a = std::fabs(v);
    // Between these limits a number is written out in full; outside them it gets an exponent.
    if (a >= 1e15 || a < 1e-15) {
        os << std::uppercase << std::scientific << v;
        QString s = QString::fromStdString(os.str());
        // 1.23450000000000E+020 -> 1.2345E+20
        int e = s.indexOf('E');
        QString mant = s.left(e), exp = s.mid(e + 1);
        if (mant.contains('.')) {
            while (mant.endsWith('0')) mant.chop(1);
            if (mant.endsWith('.')) mant.chop(1);
        }
        QChar sign = exp[0];
        // The exponent keeps at least two digits, as in "E+20"; only zeros beyond that are
        // dropped.
        QString digits = exp.mid(1);
        while (digits.size() > 2 && digits.startsWith('0')) digits.remove(0, 1);
        return mant + "E" + sign + digits;
    }
    os << std::fixed;
    // The decimals are what the whole part leaves of the 15 digits: 1234.5 has 4 whole digits, so
    // it is printed with 11 decimals and the trailing zeros are cut afterwards.
    int intDigits = a >= 1 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 0;
    int decimals = 15 - intDigits;
    if (a < 1) {
        // leading zeros after the point do not count as significant
        int lead = static_cast<int>(-std::floor(std::log10(a))) - 1;
        // For 0.05 the logarithm's floor is -2, so lead is 1 and 16 decimals are printed; the zero
        // after the point takes none of the 15 digits.
        decimals = 15 + lead;
    }
    if (decimals < 0) decimals = 0;
    os.precision(decimals);
    os << v;
    QString s = QString::fromStdString(os.str());
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    if (s == "-0") s = "0";
    return s;
}

} // namespace

// Works on the count of ten-thousandths and picks one of three ways by size and exactness. A half
// goes to the even count: 0.00025 is 2.5 ten-thousandths and becomes 2, that is 0.0002. Infinity,
// NaN and amounts outside the 64-bit count raise error 6.
Currency Currency::FromDouble(double v)
{
    if (!std::isfinite(v)) rterr::Raise(rterr::Overflow);
    const double scaled = v * 10000.0;
    if (std::fabs(scaled) < 1e15) {
        // A whole count of ten-thousandths below 15 digits is its own decimal
        // form: most amounts and prices are, and need no detour through text.
        if (scaled == std::floor(scaled))
            return FromRaw(static_cast<std::int64_t>(scaled));
        // Round on the 15-digit decimal form, so 0.00015 is the half it looks like.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", scaled);
        return FromRaw(static_cast<std::int64_t>(RoundHalfEven(std::strtod(buf, nullptr))));
    }
    // Past 15 digits a double holds no more decimals than it shows: its whole
    // part and its fraction (both exact) are taken apart, up to the money
    // type's own limits, -922,337,203,685,477.5808 to 922,337,203,685,477.5807.
    const double whole = std::trunc(v);
    // This bound keeps the cast to 64 bits below defined. It lies above the money type's own
    // limit, so the checked multiplication and addition are still needed.
    if (std::fabs(whole) >= 1e15) rterr::Raise(rterr::Overflow);
    // The fraction has the sign of v, so adding it moves a negative amount further from zero: for
    // -100000000000.5 it is -5000.
    const auto fraction = static_cast<std::int64_t>(RoundHalfEven((v - whole) * 10000.0));
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(whole), std::int64_t{10000}, &raw)
        || __builtin_add_overflow(raw, fraction, &raw))
        rterr::Raise(rterr::Overflow);
    return FromRaw(raw);
}

QString Currency::toString() const
{
    // The sign is taken off first and put back at the end, because the whole part of an amount
    // such as -0.0001 is 0 and could not carry it.
    std::int64_t a = raw < 0 ? -raw : raw;
    QString s = QString::number(a / 10000);
    std::int64_t frac = a % 10000;
    if (frac) {
        // Padding to four digits keeps the place of the decimals: a remainder of 50 is "0050" and
        // ends as ".005", not ".5".
        QString f = QString::number(frac).rightJustified(4, '0');
        while (f.endsWith('0')) f.chop(1);
        s += "." + f;
    }
    return raw < 0 ? "-" + s : s;
}

namespace vbdate {

static const QDate kEpoch(1899, 12, 30);

// 1900-01-01 gives 2. An invalid QDate gives 0, because daysTo returns 0 for it, and so reads as
// 1899-12-30.
double ToSerial(const QDate& d) { return static_cast<double>(kEpoch.daysTo(d)); }

// Before the epoch the time is subtracted: 1899-12-29 06:00 is -1.25, not -0.75. ToDateAndTime
// undoes this by cutting towards zero and taking the fraction without its sign.
double ToSerial(const QDateTime& dt)
{
    double days = ToSerial(dt.date());
    double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // The runtime keeps the time as a positive fraction even before the epoch.
    return days >= 0 ? days + frac : days - frac;
}

// Cuts towards zero and ignores the time, so it does not roll over to the next day as
// ToDateAndTime may in a day's last half second.
QDate ToDate(double serial)
{
    double whole = std::trunc(serial);
    return kEpoch.addDays(static_cast<qint64>(whole));
}

void ToDateAndTime(double serial, QDate& date, QTime& time)
{
    double whole = std::trunc(serial);
    double frac = std::fabs(serial - whole);
    qint64 ms = static_cast<qint64>(std::llround(frac * 86400000.0));
    // Whole seconds, as the runtime shows them.
    ms = (ms + 500) / 1000 * 1000;
    date = kEpoch.addDays(static_cast<qint64>(whole));
    // Rounding can reach a full day: 23:59:59.6 becomes 86400000 ms, which QTime has no value for.
    // It is midnight of the following day.
    if (ms >= 86400000) { date = date.addDays(1); ms -= 86400000; }
    time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDateTime ToDateTime(double serial)
{
    QDate d;
    QTime t;
    ToDateAndTime(serial, d, t);
    return QDateTime(d, t);
}

} // namespace vbdate

Variant Variant::FromDate(const QDate& d) { return FromSerial(vbdate::ToSerial(d)); }

Variant Variant::FromDateTime(const QDateTime& dt) { return FromSerial(vbdate::ToSerial(dt)); }

QString Variant::toString() const
{
    switch (type_) {
    case Type::Empty: return QString();
    case Type::Null: rterr::Raise(rterr::InvalidUseOfNull);
    case Type::Boolean: return i_ ? "True" : "False";
    case Type::Integer: return QString::number(i_);
    case Type::Double: return DoubleToText(d_);
    case Type::Currency: return ::Currency::FromRaw(i_).toString();
    case Type::Date: {
        // The parts as the serial holds them, with no time zone between.
        QDate day;
        QTime clock;
        vbdate::ToDateAndTime(d_, day, clock);
        bool hasTime = clock.msecsSinceStartOfDay() != 0;
        // A serial whose whole part is 0 is taken as a time alone: 0.5 gives "12:00:00" and 1.25
        // gives "1899/12/31 6:00:00". Serial 0 has neither part and gives its date, "1899/12/30".
        bool hasDate = std::trunc(d_) != 0;
        QString date = QString("%1/%2/%3")
                           .arg(day.year(), 4, 10, QChar('0'))
                           .arg(day.month(), 2, 10, QChar('0'))
                           .arg(day.day(), 2, 10, QChar('0'));
        QString time = QString("%1:%2:%3")
                           .arg(clock.hour())
                           .arg(clock.minute(), 2, 10, QChar('0'))
                           .arg(clock.second(), 2, 10, QChar('0'));
        if (!hasDate && hasTime) return time;
        return hasTime ? date + " " + time : date;
    }
    case Type::String: return s_;
    }
    return QString();
}

QString Variant::toText() const { return isNull() ? QString() : toString(); }

// Boolean True counts as -1, the value its constructor stores. A text may have blanks around it
// and commas anywhere, but an empty text raises error 13 while an Empty value is 0. Yen signs,
// parentheses and "&H" are read by vb::CDbl, not here.
double Variant::toDouble() const
{
    switch (type_) {
    case Type::Empty: return 0;
    case Type::Null: rterr::Raise(rterr::InvalidUseOfNull);
    case Type::Boolean:
    case Type::Integer: return static_cast<double>(i_);
    case Type::Currency: return ::Currency::FromRaw(i_).toDouble();
    case Type::Double:
    case Type::Date: return d_;
    case Type::String: {
        QString t = s_.trimmed();
        t.remove(',');
        bool ok = false;
        double v = t.toDouble(&ok);
        if (!ok) rterr::Raise(rterr::TypeMismatch);
        return v;
    }
    }
    return 0;
}

double Variant::serial() const { return toDouble(); }

QDate Variant::toDate() const { return vbdate::ToDate(serial()); }

QDateTime Variant::toDateTime() const { return vbdate::ToDateTime(serial()); }

bool Variant::toBool() const
{
    if (type_ == Type::String) {
        if (s_.compare("True", Qt::CaseInsensitive) == 0) return true;
        if (s_.compare("False", Qt::CaseInsensitive) == 0) return false;
    }
    return toDouble() != 0;
}

::Currency Variant::toCurrency() const
{
    // The count is handed on as it is, since a double could not hold all digits of a large amount.
    // Whole numbers below are scaled in integers for the same reason.
    if (type_ == Type::Currency) return ::Currency::FromRaw(i_);
    if (type_ == Type::Integer || type_ == Type::Boolean) {
        // A whole number past the money type's range overflows, as a double does.
        std::int64_t raw = 0;
        if (__builtin_mul_overflow(static_cast<std::int64_t>(i_), std::int64_t{10000}, &raw))
            rterr::Raise(rterr::Overflow);
        return ::Currency::FromRaw(raw);
    }
    // Texts go through a double here; vb::CCur reads them digit by digit instead.
    return ::Currency::FromDouble(toDouble());
}

// Integer and Boolean come back exactly, True as -1. Other types are rounded with halves to even,
// so a Double of 2.5 gives 2.
long long Variant::toInteger() const
{
    if (type_ == Type::Integer || type_ == Type::Boolean) return i_;
    return static_cast<long long>(RoundHalfEven(toDouble()));
}

// The types must match before the values are looked at: Integer 1 differs from Double 1.0, and
// True differs from Integer -1 though both store -1. Two Nulls are equal here, and doubles are
// compared without tolerance.
bool Variant::operator==(const Variant& o) const
{
    if (type_ != o.type_) return false;
    switch (type_) {
    case Type::Empty:
    case Type::Null: return true;
    case Type::Boolean:
    case Type::Integer:
    case Type::Currency: return i_ == o.i_;
    case Type::Double:
    case Type::Date: return d_ == o.d_;
    case Type::String: return s_ == o.s_;
    }
    return false;
}
