#pragma once
// The runtime's Variant: the value of a field, a cell or an expression.
// Dates are held as the runtime holds them, as days since 1899-12-30 with
// the time of day as the fraction; Currency as a 64-bit count of 1/10000.
#include <QDate>
#include <QDateTime>
#include <QString>

#include <compare>
#include <cstdint>
#include <stdexcept>

// A runtime error with its number and text, as Err.Number / Err.Description.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& description);
    // With the words of the layer beneath that the user is not shown (the
    // database's own message, the statement it refused), kept for the log.
    RuntimeError(int number, const QString& description, const QString& details);
    int number() const { return number_; }
    QString description() const { return description_; }
    // The description, else the runtime's standard text of the number.
    QString text() const;
    QString details() const { return details_; }

private:
    int number_;
    QString description_;
    QString details_;
};

namespace rterr {
// The runtime's own error numbers used by the layers above.
constexpr int TypeMismatch = 13;
constexpr int Overflow = 6;
constexpr int InvalidUseOfNull = 94;
constexpr int InvalidProcedureCall = 5;
constexpr int FileNotFound = 53;
constexpr int InvalidPropertyValue = 380;
constexpr int InvalidPropertyIndex = 381;
// The runtime's standard message text for an error number (Japanese, as the
// runtime under the Japanese regional settings shows it).
QString Message(int number);
[[noreturn]] void Raise(int number, const QString& description = QString());
} // namespace rterr

struct Currency {
    std::int64_t raw = 0; // value × 10000

    static Currency FromRaw(std::int64_t r) { Currency c; c.raw = r; return c; }
    // Rounds half to even at the fourth decimal, as the runtime's CCur does.
    static Currency FromDouble(double v);
    double toDouble() const { return static_cast<double>(raw) / 10000.0; }
    // Up to four decimals, no trailing zeros: "1234.5", "-0.0001", "0".
    QString toString() const;
    auto operator<=>(const Currency&) const = default;
};

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Double, Currency, Date, String };

    Variant() = default;                 // Empty
    Variant(bool v) : type_(Type::Boolean), i_(v ? -1 : 0) {}
    Variant(int v) : type_(Type::Integer), i_(v) {}
    Variant(long v) : type_(Type::Integer), i_(v) {}
    Variant(long long v) : type_(Type::Integer), i_(v) {}
    Variant(double v) : type_(Type::Double), d_(v) {}
    Variant(::Currency v) : type_(Type::Currency), i_(v.raw) {}
    Variant(const QString& v) : type_(Type::String), s_(v) {}
    Variant(const char* v) : type_(Type::String), s_(QString::fromUtf8(v)) {}

    static Variant Null() { Variant v; v.type_ = Type::Null; return v; }
    // A date from the runtime's serial number (days since 1899-12-30).
    static Variant FromSerial(double serial) { Variant v; v.type_ = Type::Date; v.d_ = serial; return v; }
    static Variant FromDate(const QDate& d);
    static Variant FromDateTime(const QDateTime& dt);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isEmpty() const { return type_ == Type::Empty; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Double || type_ == Type::Currency || type_ == Type::Boolean; }
    bool isDate() const { return type_ == Type::Date; }
    bool isString() const { return type_ == Type::String; }

    // The runtime's value-to-text conversion (CStr): numbers with up to 15
    // significant digits, dates as "yyyy/mm/dd" with " h:nn:ss" when a time is
    // held, True/False, Empty as "". Null raises error 94.
    QString toString() const;
    // As toString(), but Null gives "" (the runtime's `& ""` idiom).
    QString toText() const;
    // CDbl: numbers, dates (their serial), numeric texts; else error 13. Empty is 0.
    double toDouble() const;
    // The serial number of a date (dates only; numbers are taken as serials).
    double serial() const;
    QDate toDate() const;
    QDateTime toDateTime() const;
    bool toBool() const;
    ::Currency toCurrency() const;
    // The raw integer of an Integer or Boolean.
    long long toInteger() const;

    bool operator==(const Variant& o) const;

private:
    Type type_ = Type::Empty;
    long long i_ = 0;
    double d_ = 0;
    QString s_;
};

namespace vbdate {
// Days since 1899-12-30 for a date, and back.
double ToSerial(const QDate& d);
double ToSerial(const QDateTime& dt);
QDate ToDate(double serial);
QDateTime ToDateTime(double serial);
// The date and the time of day of a serial, as ToDateTime gives them but
// without a local date-time between (no time zone is looked at).
void ToDateAndTime(double serial, QDate& date, QTime& time);
} // namespace vbdate
