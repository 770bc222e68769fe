#include "platform/conv/Conversions.h"
#include "platform/conv/ConvInternal.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace vb {
namespace {

// --- Splitting a format ------------------------------------------------------

// The sections of a format, split at ";" outside quotes and escapes.
QStringList Sections(const QString& format)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        QChar c = format[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '\\' && i + 1 < format.size()) {
            cur += c;
            cur += format[++i];
            continue;
        }
        if (!quoted && c == ';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// True when a character of the format outside literals passes the test.
template <typename Test>
bool HasToken(const QString& format, Test test)
{
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        QChar c = format[i];
        if (c == '"') { quoted = !quoted; continue; }
        if (quoted) continue;
        if (c == '\\') { ++i; continue; }
        if (test(c)) return true;
    }
    return false;
}

// A digit placeholder makes a number format.
bool IsNumberFormat(const QString& format)
{
    return HasToken(format, [](QChar c) { return c == '0' || c == '#'; });
}

bool IsDateFormat(const QString& format)
{
    return HasToken(format, [](QChar c) { return QString("ymdhnsgeawqct").contains(c.toLower()); });
}

// --- Dates -----------------------------------------------------------------

const char* const kWeekdayShort[] = {"日", "月", "火", "水", "木", "金", "土"};

QString Two(int v) { return QString::number(v).rightJustified(2, '0'); }

// The number with at least `width` digits, zeros before.
void AppendNumber(QString& out, int v, int width)
{
    if (v < 0) {
        out += QString::number(v).rightJustified(width, '0');
        return;
    }
    char digits[16];
    int n = 0;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    for (int k = n; k < width; ++k) out += u'0';
    while (n) out += QLatin1Char(digits[--n]);
}

const detail::CalendarEra& EraOrRaise(const QDate& d)
{
    const detail::CalendarEra* era = detail::EraOf(d);
    if (!era) rterr::Raise(rterr::InvalidProcedureCall);
    return *era;
}

QString FormatDate(double serial, const QString& format);

QString ShortDate(const QDate& d)
{
    return QString("%1/%2/%3").arg(d.year(), 4, 10, QChar('0')).arg(Two(d.month()), Two(d.day()));
}

QString LongTime(const QTime& t)
{
    return QString("%1:%2:%3").arg(t.hour()).arg(Two(t.minute()), Two(t.second()));
}

struct DateToken {
    enum Kind { Literal, Year, Month, Day, Hour, Minute, Second, Era, EraYear, Weekday, AmPm, WeekNo, DayOfWeekNo, Quarter, DayOfYear, General, ShortDateTok, LongDateTok, LongTimeTok } kind;
    int count = 0;
    QString text; // literal text, or the AM/PM token as written
};

// What a format says, read once (PlanOf): its named format if it is one, the
// number sections and the date tokens it would be formatted with.
struct DatePlan {
    std::vector<DateToken> tokens;
    bool twelve = false;   // an AM/PM token makes the hours 1..12
    int reserve = 0;       // about the length of the text it gives
};

struct NumberSection {
    struct Item { bool placeholder; QChar ch; QString text; bool fraction; };
    std::vector<Item> items;
    bool empty = false;
    bool grouping = false, percent = false;
    int scale = 0;
    int intPlaceholders = 0, fracPlaceholders = 0;
    QString expSign;
    int expDigits = -1;
    int minDigits = 0;
    std::vector<QChar> fracKinds;   // "0" or "#" of each fraction place
};

struct FormatPlan {
    int namedDate = -1;     // "General Date" .. "Long Time"
    int namedNumber = -1;   // "General Number" .. "On/Off"
    bool numberFormat = false;
    bool dateFormat = false;
    std::vector<NumberSection> sections;
    DatePlan date;
};

std::shared_ptr<const FormatPlan> PlanOf(const QString& format);

std::vector<DateToken> TokenizeDate(const QString& f)
{
    std::vector<DateToken> toks;
    auto literal = [&](const QString& t) {
        if (!toks.empty() && toks.back().kind == DateToken::Literal) toks.back().text += t;
        else toks.push_back({DateToken::Literal, 0, t});
    };
    int i = 0;
    while (i < f.size()) {
        QChar c = f[i];
        QChar lc = c.toLower();
        auto run = [&](QChar ch) {
            int n = 0;
            while (i + n < f.size() && f[i + n].toLower() == ch) ++n;
            return n;
        };
        if (c == '"') {
            int end = f.indexOf('"', i + 1);
            if (end < 0) end = f.size();
            literal(f.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < f.size()) literal(f.mid(i + 1, 1));
            i += 2;
            continue;
        }
        if (lc == 'a') {
            static const char* ampm[] = {"am/pm", "a/p", "ampm"};
            bool matched = false;
            for (const char* m : ampm) {
                QString t = QString::fromLatin1(m);
                if (f.mid(i, t.size()).toLower() == t) {
                    toks.push_back({DateToken::AmPm, 0, f.mid(i, t.size())});
                    i += t.size();
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
            int n = run('a');
            if (n >= 3) { toks.push_back({DateToken::Weekday, n >= 4 ? 4 : 3, {}}); i += n; continue; }
            literal(f.mid(i, n));
            i += n;
            continue;
        }
        DateToken::Kind kind = DateToken::Literal;
        switch (lc.unicode()) {
        case 'y': kind = DateToken::Year; break;
        case 'm': kind = DateToken::Month; break;
        case 'd': kind = DateToken::Day; break;
        case 'h': kind = DateToken::Hour; break;
        case 'n': kind = DateToken::Minute; break;
        case 's': kind = DateToken::Second; break;
        case 'g': kind = DateToken::Era; break;
        case 'e': kind = DateToken::EraYear; break;
        case 'w': kind = DateToken::WeekNo; break;
        case 'q': kind = DateToken::Quarter; break;
        case 'c': kind = DateToken::General; break;
        case 't': kind = f.mid(i, 5).toLower() == "ttttt" ? DateToken::LongTimeTok : DateToken::Literal; break;
        default: break;
        }
        if (kind == DateToken::Literal) { literal(QString(c)); ++i; continue; }
        int n = kind == DateToken::General ? 1 : kind == DateToken::LongTimeTok ? 5 : run(lc);
        DateToken t{kind, n, {}};
        if (kind == DateToken::Year && n == 1) t.kind = DateToken::DayOfYear;
        if (kind == DateToken::Day && n == 5) t.kind = DateToken::ShortDateTok;
        if (kind == DateToken::Day && n >= 6) t.kind = DateToken::LongDateTok;
        if (kind == DateToken::Day && (n == 3 || n == 4)) { t.kind = DateToken::Weekday; }
        if (kind == DateToken::WeekNo && n == 1) t.kind = DateToken::DayOfWeekNo;
        toks.push_back(t);
        i += n;
    }
    // "m" right after an hour, or right before a second, is the minute.
    auto neighbour = [&](int from, int step) -> const DateToken* {
        for (int k = from + step; k >= 0 && k < static_cast<int>(toks.size()); k += step)
            if (toks[k].kind != DateToken::Literal) return &toks[k];
        return nullptr;
    };
    for (int k = 0; k < static_cast<int>(toks.size()); ++k) {
        if (toks[k].kind != DateToken::Month || toks[k].count > 2) continue;
        const DateToken* prev = neighbour(k, -1);
        const DateToken* next = neighbour(k, +1);
        if ((prev && prev->kind == DateToken::Hour) || (next && next->kind == DateToken::Second)) toks[k].kind = DateToken::Minute;
    }
    return toks;
}

QString FormatDate(double serial, const DatePlan& plan)
{
    if (serial < -657434 || serial >= 2958466) rterr::Raise(rterr::Overflow);
    QDate d;
    QTime t;
    vbdate::ToDateAndTime(serial, d, t);
    const bool twelve = plan.twelve;
    QString out;
    out.reserve(plan.reserve);
    for (const auto& tk : plan.tokens) {
        switch (tk.kind) {
        case DateToken::Literal: out += tk.text; break;
        case DateToken::Year:
            if (tk.count == 2) AppendNumber(out, d.year() % 100, 2);
            else AppendNumber(out, d.year(), 4);
            break;
        case DateToken::DayOfYear: AppendNumber(out, d.dayOfYear(), 1); break;
        case DateToken::Month:
            if (tk.count == 1 || tk.count == 3) AppendNumber(out, d.month(), 1);
            else if (tk.count == 2) AppendNumber(out, d.month(), 2);
            else { AppendNumber(out, d.month(), 1); out += QChar(0x6708); } // 月
            break;
        case DateToken::Day: AppendNumber(out, d.day(), tk.count == 1 ? 1 : 2); break;
        case DateToken::Weekday:
            out += QString::fromUtf8(kWeekdayShort[d.dayOfWeek() % 7]);
            if (tk.count == 4) out += QString::fromUtf8("曜日");
            break;
        case DateToken::Hour: {
            int h = t.hour();
            if (twelve) { h %= 12; if (h == 0) h = 12; }
            AppendNumber(out, h, tk.count == 1 ? 1 : 2);
            break;
        }
        case DateToken::Minute: AppendNumber(out, t.minute(), tk.count == 1 ? 1 : 2); break;
        case DateToken::Second: AppendNumber(out, t.second(), tk.count == 1 ? 1 : 2); break;
        case DateToken::Era: {
            const auto& era = EraOrRaise(d);
            if (tk.count == 1) out += QChar(era.letter);
            else if (tk.count == 2) out += era.kanjiText;
            else out += era.nameText;
            break;
        }
        case DateToken::EraYear: {
            int y = d.year() - EraOrRaise(d).offset;
            AppendNumber(out, y, tk.count == 1 ? 1 : 2);
            break;
        }
        case DateToken::AmPm: {
            bool pm = t.hour() >= 12;
            QString w = tk.text;
            if (w.toLower() == "ampm") out += QString::fromUtf8(pm ? "午後" : "午前");
            else if (w.size() == 3) out += pm ? w.mid(2, 1) : w.left(1);
            else out += pm ? w.mid(3, 2) : w.left(2);
            break;
        }
        case DateToken::WeekNo: {
            // Weeks begin on Sunday; the first week holds January 1.
            QDate jan1(d.year(), 1, 1);
            int offset = jan1.dayOfWeek() % 7;
            out += QString::number((d.dayOfYear() - 1 + offset) / 7 + 1);
            break;
        }
        case DateToken::DayOfWeekNo: out += QString::number(d.dayOfWeek() % 7 + 1); break;
        case DateToken::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
        case DateToken::General: out += Variant::FromSerial(serial).toString(); break;
        case DateToken::ShortDateTok: out += ShortDate(d); break;
        case DateToken::LongDateTok: out += FormatDate(serial, QStringLiteral(u"yyyy年m月d日")); break;
        case DateToken::LongTimeTok: out += LongTime(t); break;
        }
    }
    return out;
}

QString FormatDate(double serial, const QString& format)
{
    return FormatDate(serial, PlanOf(format)->date);
}

// --- Numbers ---------------------------------------------------------------

NumberSection ReadNumberSection(const QString& section)
{
    // Read the section: literals and placeholders, split at the first point.
    NumberSection n;
    n.empty = section.isEmpty();
    auto& items = n.items;
    bool point = false;
    for (int i = 0; i < section.size(); ++i) {
        QChar c = section[i];
        if (c == '"') {
            int end = section.indexOf('"', i + 1);
            if (end < 0) end = section.size();
            items.push_back({false, {}, section.mid(i + 1, end - i - 1), point});
            i = end;
        } else if (c == '\\') {
            if (i + 1 < section.size()) items.push_back({false, {}, section.mid(++i, 1), point});
        } else if (c == '0' || c == '#') {
            if (n.expDigits >= 0) { ++n.expDigits; continue; }
            items.push_back({true, c, {}, point});
            (point ? n.fracPlaceholders : n.intPlaceholders)++;
        } else if (c == '.' && !point && n.expDigits < 0) {
            point = true;
            items.push_back({false, '.', {}, true});
        } else if (c == ',' && !point) {
            // Between placeholders it groups thousands; at the end of the whole
            // part it divides by a thousand.
            int j = i;
            while (j < section.size() && section[j] == ',') ++j;
            bool digitAfter = j < section.size() && (section[j] == '0' || section[j] == '#');
            if (n.intPlaceholders > 0 && digitAfter) n.grouping = true;
            else if (n.intPlaceholders > 0) n.scale += j - i;
            i = j - 1;
        } else if (c == '%') {
            n.percent = true;
            items.push_back({false, {}, "%", point});
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
            n.expSign = section.mid(i, 2);
            n.expDigits = 0;
            items.push_back({false, 'E', {}, point});
            ++i;
        } else {
            items.push_back({false, {}, QString(c), point});
        }
    }
    // Whole digits: at least as many as from the first "0" placeholder on.
    int seen = 0;
    for (const auto& it : items) {
        if (!it.placeholder || it.fraction) continue;
        ++seen;
        if (it.ch == '0') { n.minDigits = n.intPlaceholders - seen + 1; break; }
    }
    for (const auto& it : items)
        if (it.placeholder && it.fraction) n.fracKinds.push_back(it.ch);
    return n;
}

QString FormatNumberSection(double value, const NumberSection& n)
{
    const int intPlaceholders = n.intPlaceholders, fracPlaceholders = n.fracPlaceholders;
    const int expDigits = n.expDigits;
    double v = std::fabs(value);
    if (n.percent) v *= 100;
    for (int k = 0; k < n.scale; ++k) v /= 1000;
    int exponent = 0;
    if (expDigits >= 0 && v != 0) {
        exponent = static_cast<int>(std::floor(std::log10(v))) - (intPlaceholders > 0 ? intPlaceholders - 1 : -1);
        v /= std::pow(10.0, exponent);
    }
    QString whole, frac;
    detail::RoundedDigits(v, fracPlaceholders, whole, frac);
    if (expDigits >= 0 && whole.size() > std::max(intPlaceholders, 1)) {
        // Rounding carried into a new digit: shift the exponent.
        ++exponent;
        v /= 10;
        detail::RoundedDigits(v, fracPlaceholders, whole, frac);
    }
    if (whole.size() < n.minDigits) whole = QString(n.minDigits - whole.size(), '0') + whole;
    // Fraction digits: trailing "#" places drop their zeros.
    int fracShown = fracPlaceholders;
    while (fracShown > 0 && n.fracKinds[fracShown - 1] == '#' && frac[fracShown - 1] == '0') --fracShown;
    // Lay the digits out over the placeholders: the first whole placeholder
    // takes every digit that the others leave.
    QString out;
    out.reserve(whole.size() * 4 / 3 + fracPlaceholders + int(n.items.size()) + 8);
    int intSeen = 0, fracSeen = 0;
    int digitsLeft = whole.size();
    auto groupedDigit = [&](int posFromRight) {
        out += whole[whole.size() - posFromRight];
        if (n.grouping && posFromRight > 1 && (posFromRight - 1) % 3 == 0) out += u',';
    };
    for (const auto& it : n.items) {
        if (it.placeholder && !it.fraction) {
            ++intSeen;
            int placesRight = intPlaceholders - intSeen; // placeholders after this one
            if (intSeen == 1) {
                while (digitsLeft > placesRight) groupedDigit(digitsLeft--);
            } else if (digitsLeft > placesRight) {
                groupedDigit(digitsLeft--);
            }
        } else if (it.placeholder) {
            if (fracSeen < fracShown) out += frac[fracSeen];
            ++fracSeen;
        } else if (it.ch == '.') {
            out += u'.';
        } else if (it.ch == 'E') {
            QString digits = QString::number(std::abs(exponent)).rightJustified(std::max(expDigits, 1), '0');
            QString sign = exponent < 0 ? "-" : (n.expSign[1] == '+' ? "+" : "");
            out += n.expSign.left(1) + sign + digits;
        } else {
            out += it.text;
        }
    }
    return out;
}

QString FormatNumberSection(double value, const QString& section)
{
    return FormatNumberSection(value, ReadNumberSection(section));
}

bool AllZero(const QString& s)
{
    for (QChar c : s)
        if (c >= '1' && c <= '9') return false;
    return true;
}

QString FormatNumber(double value, const FormatPlan& plan)
{
    const auto& sections = plan.sections;
    const NumberSection* section = &sections[0];
    bool sign = value < 0;
    if (value < 0 && sections.size() >= 2 && !sections[1].empty) {
        section = &sections[1];
        sign = false;
    } else if (value == 0 && sections.size() >= 3 && !sections[2].empty) {
        section = &sections[2];
    }
    QString text = FormatNumberSection(value, *section);
    // No minus sign before a value that shows as zero.
    if (sign && !AllZero(text)) text.prepend(u'-');
    return text;
}

QString FormatNumber(double value, const QString& format)
{
    return FormatNumber(value, *PlanOf(format));
}

QString NamedNumberFormat(double value, int named)
{
    switch (named) {
    case 0: return Variant(value).toString();
    case 1: return (value < 0 ? "-" : "") + QString(QChar(0x00A5)) + FormatNumber(std::fabs(value), "#,##0");
    case 2: return FormatNumber(value, "0.00");
    case 3: return FormatNumber(value, "#,##0.00");
    case 4: return FormatNumber(value, "0.00%");
    case 5: return FormatNumber(value, "0.00E+00");
    case 6: return value != 0 ? "Yes" : "No";
    case 7: return value != 0 ? "True" : "False";
    default: return value != 0 ? "On" : "Off";
    }
}

QString NamedDateFormat(double serial, int named)
{
    switch (named) {
    case 0: return Variant::FromSerial(serial).toString();
    case 1: return FormatDate(serial, "yyyy/mm/dd");
    case 2: return FormatDate(serial, QStringLiteral(u"yyyy年m月d日"));
    case 3: return FormatDate(serial, "yy/mm/dd");
    case 4: return FormatDate(serial, "hh:nn");
    case 5: return FormatDate(serial, "hh:nn AM/PM");
    default: return FormatDate(serial, "h:nn:ss");
    }
}

// --- Plans -----------------------------------------------------------------

std::shared_ptr<const FormatPlan> ReadPlan(const QString& format)
{
    auto plan = std::make_shared<FormatPlan>();
    static const char* const namedDates[] = {"general date", "short date", "long date", "medium date",
                                             "short time", "medium time", "long time"};
    static const char* const namedNumbers[] = {"general number", "currency", "fixed", "standard", "percent",
                                               "scientific", "yes/no", "true/false", "on/off"};
    const QString lower = format.toLower();
    for (int k = 0; k < int(std::size(namedDates)) && plan->namedDate < 0; ++k)
        if (lower == QLatin1String(namedDates[k])) plan->namedDate = k;
    for (int k = 0; k < int(std::size(namedNumbers)) && plan->namedNumber < 0; ++k)
        if (lower == QLatin1String(namedNumbers[k])) plan->namedNumber = k;
    plan->numberFormat = IsNumberFormat(format);
    plan->dateFormat = IsDateFormat(format);
    for (const QString& section : Sections(format))
        plan->sections.push_back(ReadNumberSection(section));
    plan->date.tokens = TokenizeDate(format);
    for (const auto& tk : plan->date.tokens) {
        if (tk.kind == DateToken::AmPm) plan->date.twelve = true;
        plan->date.reserve += tk.kind == DateToken::Literal ? int(tk.text.size()) : 4;
    }
    return plan;
}

// The plan of a format, read once: the screens and prints format every cell
// with a handful of formats.
std::shared_ptr<const FormatPlan> PlanOf(const QString& format)
{
    struct Entry {
        QString format;
        std::shared_ptr<const FormatPlan> plan;
    };
    constexpr int kPlans = 32;
    thread_local Entry plans[kPlans];
    thread_local int last = 0, next = 0;
    if (plans[last].plan && plans[last].format == format) return plans[last].plan;
    for (int k = 0; k < kPlans; ++k) {
        if (plans[k].plan && plans[k].format == format) {
            last = k;
            return plans[k].plan;
        }
    }
    Entry& e = plans[next];
    e.format = format;
    e.plan = ReadPlan(format);
    last = next;
    next = (next + 1) % kPlans;
    return e.plan;
}

} // namespace

QString Format(const Variant& expression, const QString& format)
{
    if (expression.isNull() || expression.isEmpty()) {
        QStringList sections = Sections(format);
        if (expression.isNull() && sections.size() >= 4) return FormatNumberSection(0, sections[3]);
        return QString();
    }
    const Variant* value = &expression;
    Variant read;
    if (expression.isString()) {
        QString s = expression.toString();
        if (auto n = detail::ParseNumber(s)) read = *n;
        else if (auto d = detail::ParseDate(s)) read = Variant::FromSerial(*d);
        else return s;
        value = &read;
    }
    if (format.isEmpty()) return value->toString();
    double number = value->type() == Variant::Type::Currency ? value->toCurrency().toDouble() : value->toDouble();
    const std::shared_ptr<const FormatPlan> plan = PlanOf(format);
    if (plan->namedDate >= 0) return NamedDateFormat(number, plan->namedDate);
    if (plan->namedNumber >= 0) return NamedNumberFormat(number, plan->namedNumber);
    bool asDate = plan->numberFormat ? false : (plan->dateFormat || value->isDate());
    if (asDate) return FormatDate(number, plan->date);
    return FormatNumber(number, *plan);
}

} // namespace vb
