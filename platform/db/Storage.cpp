#include "platform/db/Storage.h"

#include <cmath>
#include <cstring>
#include <functional>

#include <QRegularExpression>
#include <sqlite3.h>

#include "platform/conv/Conversions.h"
#include "platform/db/Engine.h"
#include "platform/db/JetSql.h"

namespace vb::dbcore {

namespace {

thread_local bool g_hasError = false;
thread_local int g_errorNumber = 0;
thread_local QString g_errorText;

[[noreturn]] void mismatch(const Variant& value, int type)
{
    Fail(jeterr::TypeMismatch, QStringLiteral("データ型が一致しません。('%1' を型 %2 の列に書き込めません)")
                                   .arg(value.isNull() ? QStringLiteral("Null") : value.toText())
                                   .arg(type));
}

// An exact decimal text ("-1234.5678") as a count of 1/10000, half to even.
bool parseDecimal(const QString& text, long long* raw)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?)(\d*)(?:\.(\d*))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    if (m.captured(2).size() > 14)
        return false;
    long long whole = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
    QString frac = m.captured(3);
    long long f = (frac + QStringLiteral("0000")).left(4).toLongLong();
    long long r = whole * 10000 + f;
    if (frac.size() > 4) {
        const QString rest = frac.mid(4);
        const int first = rest[0].digitValue();
        const bool more = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (first > 5 || (first == 5 && (more || (r % 2) != 0)))
            ++r;
    }
    *raw = m.captured(1) == QLatin1String("-") ? -r : r;
    return true;
}

double numberOf(const Variant& v, int type)
{
    if (v.isString()) {
        bool ok = false;
        const double d = v.toText().trimmed().toDouble(&ok);
        if (ok)
            return d;
        if (vb::IsNumeric(v))
            return vb::CDbl(v);
        mismatch(v, type);
    }
    if (v.isDate())
        return v.serial();
    return v.toDouble();
}

bool blank(const Variant& v) { return v.isString() && v.toText().trimmed().isEmpty(); }

} // namespace

QString StoredDate(double serial)
{
    const QDateTime dt = vbdate::ToDateTime(serial);
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString s = QString::asprintf("%04d/%02d/%02d", d.year(), d.month(), d.day());
    if (t.hour() || t.minute() || t.second())
        s += QString::asprintf(" %02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return s;
}

bool ParseStoredDate(const QString& text, double* serial)
{
    // "yyyy/mm/dd" or "yyyy/mm/dd hh:nn:ss", read by hand: it runs for every
    // date value read.
    const int n = text.size();
    if (n != 10 && n != 19)
        return false;
    auto digits = [&](int at, int count, int* value) {
        int v = 0;
        for (int i = at; i < at + count; ++i) {
            const ushort c = text[i].unicode();
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        *value = v;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, se = 0;
    if (!digits(0, 4, &y) || text[4] != QLatin1Char('/') || !digits(5, 2, &mo) || text[7] != QLatin1Char('/')
        || !digits(8, 2, &d))
        return false;
    if (n == 19
        && (text[10] != QLatin1Char(' ') || !digits(11, 2, &h) || text[13] != QLatin1Char(':') || !digits(14, 2, &mi)
            || text[16] != QLatin1Char(':') || !digits(17, 2, &se)))
        return false;
    const QDate date(y, mo, d);
    const QTime time(h, mi, se);
    if (!date.isValid() || !time.isValid())
        return false;
    // The time of day is the fraction, on the side away from zero before 1899/12/30.
    const double days = vbdate::ToSerial(date);
    const double fraction = (h * 3600 + mi * 60 + se) / 86400.0;
    *serial = days < 0 ? days - fraction : days + fraction;
    return true;
}

Stored ToStorage(const Variant& v, int type)
{
    Stored s;
    if (v.isNull() || v.isEmpty())
        return s;
    switch (type) {
    case 0:
        switch (v.type()) {
        case Variant::Type::Boolean:
        case Variant::Type::Integer: s.kind = Stored::Int; s.i = v.toInteger(); break;
        case Variant::Type::Double: s.kind = Stored::Real; s.d = v.toDouble(); break;
        case Variant::Type::Currency: s.kind = Stored::Real; s.d = v.toCurrency().toDouble(); break;
        case Variant::Type::Date: s.kind = Stored::Text; s.s = StoredDate(v.serial()); break;
        default: s.kind = Stored::Text; s.s = v.toText(); break;
        }
        return s;
    case dbText:
    case dbMemo:
        s.kind = Stored::Text;
        s.s = v.toText();
        return s;
    case dbCurrency: {
        if (blank(v))
            return s;
        s.kind = Stored::Int;
        if (v.type() == Variant::Type::Currency || v.type() == Variant::Type::Integer || v.type() == Variant::Type::Boolean)
            s.i = v.toCurrency().raw;   // a whole number past the money range overflows
        else if (v.isString()) {
            if (!parseDecimal(v.toText(), &s.i))
                s.i = ::Currency::FromDouble(numberOf(v, type)).raw;
        } else
            s.i = ::Currency::FromDouble(numberOf(v, type)).raw;
        return s;
    }
    case dbDate: {
        if (blank(v))
            return s;
        double serial = 0;
        s.kind = Stored::Text;
        if (v.isDate())
            s.s = StoredDate(v.serial());
        else if (v.isString()) {
            const QString t = v.toText().trimmed();
            if (ParseStoredDate(t, &serial))
                s.s = t;
            else if (vb::IsDate(v))
                s.s = StoredDate(vb::CDate(v).serial());
            else
                mismatch(v, type);
        } else
            s.s = StoredDate(v.toDouble());
        return s;
    }
    case dbBoolean:
        s.kind = Stored::Int;
        if (v.isString()) {
            const QString t = v.toText().trimmed();
            if (t.isEmpty())
                return Stored();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                s.i = -1;
            else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                s.i = 0;
            else
                s.i = numberOf(v, type) != 0 ? -1 : 0;
        } else
            s.i = v.toDouble() != 0 ? -1 : 0;
        return s;
    case dbByte:
    case dbInteger:
    case dbLong: {
        if (blank(v))
            return s;
        s.kind = Stored::Int;
        if (v.type() == Variant::Type::Integer || v.type() == Variant::Type::Boolean)
            s.i = v.toInteger();
        else if (v.type() == Variant::Type::Currency) {
            const long long raw = v.toCurrency().raw;
            const double q = static_cast<double>(raw) / 10000.0;
            s.i = static_cast<long long>(std::nearbyint(q));
        } else
            s.i = static_cast<long long>(std::nearbyint(numberOf(v, type)));
        return s;
    }
    case dbSingle:
    case dbDouble:
        if (blank(v))
            return s;
        s.kind = Stored::Real;
        s.d = v.type() == Variant::Type::Currency ? v.toCurrency().toDouble() : numberOf(v, type);
        return s;
    default:
        return ToStorage(v, 0);
    }
}

Variant FromStorage(const Stored& s, int type)
{
    if (s.kind == Stored::Null)
        return Variant::Null();
    switch (type) {
    case dbCurrency:
        if (s.kind == Stored::Int)
            return Variant(::Currency::FromRaw(s.i));
        if (s.kind == Stored::Real)
            return Variant(::Currency::FromRaw(std::llround(s.d)));
        {
            long long raw = 0;
            if (parseDecimal(s.s, &raw))
                return Variant(::Currency::FromRaw(raw));
            return Variant(s.s);
        }
    case dbDate:
        if (s.kind == Stored::Text) {
            double serial = 0;
            if (ParseStoredDate(s.s, &serial))
                return Variant::FromSerial(serial);
            if (vb::IsDate(Variant(s.s)))
                return vb::CDate(Variant(s.s));
            return Variant(s.s);
        }
        return Variant::FromSerial(s.kind == Stored::Int ? static_cast<double>(s.i) : s.d);
    case dbBoolean:
        if (s.kind == Stored::Text)
            return Variant(s.s);
        return Variant(s.kind == Stored::Int ? s.i != 0 : s.d != 0);
    case dbSingle:
    case dbDouble:
        if (s.kind == Stored::Int)
            return Variant(static_cast<double>(s.i));
        break;
    case dbText:
    case dbMemo:
        if (s.kind == Stored::Int)
            return Variant(QString::number(s.i));
        if (s.kind == Stored::Real)
            return Variant(Variant(s.d).toText());
        break;
    default:
        break;
    }
    switch (s.kind) {
    case Stored::Int: return Variant(s.i);
    case Stored::Real: return Variant(s.d);
    default: return Variant(s.s);
    }
}

Stored ReadColumn(sqlite3_stmt* stmt, int column)
{
    Stored s;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: s.kind = Stored::Int; s.i = sqlite3_column_int64(stmt, column); break;
    case SQLITE_FLOAT: s.kind = Stored::Real; s.d = sqlite3_column_double(stmt, column); break;
    case SQLITE_NULL: break;
    default:
        s.kind = Stored::Text;
        s.s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                sqlite3_column_bytes(stmt, column));
        break;
    }
    return s;
}

Stored ReadValue(sqlite3_value* value)
{
    Stored s;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: s.kind = Stored::Int; s.i = sqlite3_value_int64(value); break;
    case SQLITE_FLOAT: s.kind = Stored::Real; s.d = sqlite3_value_double(value); break;
    case SQLITE_NULL: break;
    default:
        s.kind = Stored::Text;
        s.s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
        break;
    }
    return s;
}

void Bind(sqlite3_stmt* stmt, int index, const Stored& v)
{
    switch (v.kind) {
    case Stored::Null: sqlite3_bind_null(stmt, index); break;
    case Stored::Int: sqlite3_bind_int64(stmt, index, v.i); break;
    case Stored::Real: sqlite3_bind_double(stmt, index, v.d); break;
    case Stored::Text: {
        const QByteArray u = v.s.toUtf8();
        sqlite3_bind_text(stmt, index, u.constData(), u.size(), SQLITE_TRANSIENT);
        break;
    }
    }
}

void SetResult(sqlite3_context* context, const Stored& v)
{
    switch (v.kind) {
    case Stored::Null: sqlite3_result_null(context); break;
    case Stored::Int: sqlite3_result_int64(context, v.i); break;
    case Stored::Real: sqlite3_result_double(context, v.d); break;
    case Stored::Text: {
        const QByteArray u = v.s.toUtf8();
        sqlite3_result_text(context, u.constData(), u.size(), SQLITE_TRANSIENT);
        break;
    }
    }
}

Variant ArgumentValue(sqlite3_value* value)
{
    const Stored s = ReadValue(value);
    if (s.kind == Stored::Text) {
        double serial = 0;
        if (ParseStoredDate(s.s, &serial))
            return Variant::FromSerial(serial);
    }
    return FromStorage(s, 0);
}

bool TakeFunctionError(int* number, QString* text)
{
    if (!g_hasError)
        return false;
    g_hasError = false;
    *number = g_errorNumber;
    *text = g_errorText;
    return true;
}

void ClearFunctionError() { g_hasError = false; }

// --- Like --------------------------------------------------------------------

namespace {

// A character as Like compares it: letters of any width without regard to case.
char32_t foldChar(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

// A Like pattern read once: literal characters (folded), _ % and sets.
struct LikePattern {
    struct Item {
        enum Kind : char { Char, One, Any, Set } kind;
        char32_t c = 0;
        int set = -1;
    };
    struct CharSet {
        bool negate = false;
        std::vector<std::pair<char32_t, char32_t>> ranges;
    };
    std::vector<Item> items;
    std::vector<CharSet> sets;
    // Characters that nothing else folds to, then one %: the text's bytes
    // begin with `plain` (or equal it, when `exact`).
    bool plainPrefix = false;
    bool asciiPrefix = false;          // ASCII characters, compared without regard to case
    bool exact = false;
    QByteArray plain;
};

LikePattern compileLike(const QString& pattern, QChar escape)
{
    LikePattern lp;
    const std::u32string p = FoldName(pattern).toStdU32String();
    const char32_t esc = escape.isNull() ? 0 : foldChar(escape.unicode());
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = p[i];
        if (esc && c == esc && i + 1 < n) {
            lp.items.push_back({LikePattern::Item::Char, p[++i]});
        } else if (c == U'%') {
            if (lp.items.empty() || lp.items.back().kind != LikePattern::Item::Any)
                lp.items.push_back({LikePattern::Item::Any});
        } else if (c == U'_') {
            lp.items.push_back({LikePattern::Item::One});
        } else if (c == U'[') {
            // "[", "!" to negate, then characters and ranges up to "]" (a
            // first "]" belongs to the set); an unclosed "[" stands for itself.
            LikePattern::CharSet set;
            size_t j = i + 1;
            if (j < n && p[j] == U'!') {
                set.negate = true;
                ++j;
            }
            bool first = true;
            while (j < n && (p[j] != U']' || first)) {
                first = false;
                char32_t lo = p[j], hi = lo;
                if (j + 2 < n && p[j + 1] == U'-' && p[j + 2] != U']') {
                    hi = p[j + 2];
                    j += 3;
                } else {
                    ++j;
                }
                set.ranges.push_back({lo, hi});
            }
            if (j >= n) {
                lp.items.push_back({LikePattern::Item::Char, c});
                continue;
            }
            lp.sets.push_back(std::move(set));
            lp.items.push_back({LikePattern::Item::Set, 0, static_cast<int>(lp.sets.size()) - 1});
            i = j;
        } else {
            lp.items.push_back({LikePattern::Item::Char, c});
        }
    }
    // The fast forms: plain or ASCII characters, then one % or nothing.
    size_t k = 0;
    bool plain = true, ascii = true;
    std::u32string prefix;
    for (; k < lp.items.size() && lp.items[k].kind == LikePattern::Item::Char; ++k) {
        const char32_t c = lp.items[k].c;
        plain = plain && QChar::toUpper(c) == c && foldChar(c) == c;
        ascii = ascii && c < 0x80;
        prefix += c;
    }
    if (k == lp.items.size() || (k + 1 == lp.items.size() && lp.items[k].kind == LikePattern::Item::Any)) {
        lp.plainPrefix = plain;
        lp.asciiPrefix = ascii && !plain;
        lp.exact = k == lp.items.size();
        lp.plain = QString::fromStdU32String(prefix).toUtf8();
    }
    return lp;
}

bool matchOne(const LikePattern& lp, const LikePattern::Item& item, char32_t c)
{
    switch (item.kind) {
    case LikePattern::Item::Char: return c == item.c;
    case LikePattern::Item::One: return true;
    case LikePattern::Item::Set: {
        const LikePattern::CharSet& set = lp.sets[static_cast<size_t>(item.set)];
        bool in = false;
        for (const auto& r : set.ranges)
            in = in || (c >= r.first && c <= r.second);
        return in != set.negate;
    }
    case LikePattern::Item::Any: return false;
    }
    return false;
}

// The UTF-8 text as folded characters, into a buffer kept between rows.
const std::u32string& foldedText(const unsigned char* s, int n)
{
    thread_local std::u32string out;
    out.clear();
    for (int i = 0; i < n;) {
        char32_t c = s[i];
        int len = 1;
        if (c >= 0xF0 && i + 3 < n) {
            c = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        } else if (c >= 0xE0 && i + 2 < n) {
            c = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < n) {
            c = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        }
        out.push_back(foldChar(c));
        i += len;
    }
    return out;
}

bool likeMatches(const LikePattern& lp, const unsigned char* text, int bytes)
{
    if (lp.plainPrefix) {
        const int n = static_cast<int>(lp.plain.size());
        if (lp.exact ? bytes != n : bytes < n)
            return false;
        return std::memcmp(text, lp.plain.constData(), static_cast<size_t>(n)) == 0;
    }
    if (lp.asciiPrefix) {
        const int n = static_cast<int>(lp.plain.size());
        if (lp.exact ? bytes != n : bytes < n)
            return false;
        int i = 0;
        for (; i < n && text[i] < 0x80; ++i)
            if (static_cast<char>(text[i] >= 'A' && text[i] <= 'Z' ? text[i] + 32 : text[i]) != lp.plain[i])
                return false;
        if (i == n)
            return true;
        // A character beyond ASCII may fold to an ASCII letter: read it all.
    }
    const std::u32string& t = foldedText(text, bytes);
    const auto& items = lp.items;
    // Backtracking to the last % only: every other item takes one character.
    size_t ti = 0, pi = 0, star = std::u32string::npos, starText = 0;
    while (ti < t.size()) {
        if (pi < items.size() && items[pi].kind == LikePattern::Item::Any) {
            star = pi++;
            starText = ti;
        } else if (pi < items.size() && matchOne(lp, items[pi], t[ti])) {
            ++pi;
            ++ti;
        } else if (star != std::u32string::npos) {
            pi = star + 1;
            ti = ++starText;
        } else {
            return false;
        }
    }
    while (pi < items.size() && items[pi].kind == LikePattern::Item::Any)
        ++pi;
    return pi == items.size();
}

// The pattern of the last Like run on this thread: a statement's pattern is
// read once, not once a row.
const LikePattern& cachedPattern(const char* bytes, int n, bool dao, QChar escape)
{
    thread_local QByteArray lastBytes;
    thread_local bool lastDao = false;
    thread_local QChar lastEscape;
    thread_local LikePattern last;
    thread_local bool valid = false;
    if (!valid || lastDao != dao || lastEscape != escape || lastBytes.size() != n
        || std::memcmp(lastBytes.constData(), bytes, static_cast<size_t>(n)) != 0) {
        const QString pattern = QString::fromUtf8(bytes, n);
        last = compileLike(dao ? DaoPatternToAdo(pattern) : pattern, escape);
        lastBytes = QByteArray(bytes, n);
        lastDao = dao;
        lastEscape = escape;
        valid = true;
    }
    return last;
}

// A value's text as Like reads it: numbers as the runtime writes them.
QByteArray likeText(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    return ArgumentValue(v).toText().toUtf8();
}

} // namespace

bool JetLike(const QString& text, const QString& pattern, QChar escape)
{
    const QByteArray t = text.toUtf8();
    return likeMatches(compileLike(pattern, escape), reinterpret_cast<const unsigned char*>(t.constData()), t.size());
}

struct CompiledLike {
    LikePattern pattern;
};

std::shared_ptr<const CompiledLike> CompileLike(const QString& pattern, bool dao)
{
    // Read as a statement reads it: from its stored text.
    const QString stored = QString::fromUtf8(pattern.toUtf8());
    return std::make_shared<const CompiledLike>(CompiledLike{compileLike(dao ? DaoPatternToAdo(stored) : stored, QChar())});
}

bool LikeMatches(const CompiledLike& like, const QByteArray& utf8)
{
    return likeMatches(like.pattern, reinterpret_cast<const unsigned char*>(utf8.constData()), static_cast<int>(utf8.size()));
}

// --- Functions -----------------------------------------------------------------

namespace {

using Fn = std::function<Variant(const std::vector<Variant>&)>;

// A function's error: kept for the statement's caller, and the statement fails.
void failInSql(sqlite3_context* ctx, int number, const QString& text)
{
    g_hasError = true;
    g_errorNumber = number;
    g_errorText = text;
    sqlite3_result_error(ctx, text.toUtf8().constData(), -1);
}

struct FunctionDef {
    const char* name;
    int args;            // -1 any
    bool nullPropagates;
    Fn fn;
};

void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto* def = static_cast<const FunctionDef*>(sqlite3_user_data(ctx));
    std::vector<Variant> args;
    args.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        args.push_back(ArgumentValue(argv[i]));
        if (def->nullPropagates && args.back().isNull()) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    try {
        SetResult(ctx, ToStorage(def->fn(args), 0));
    } catch (const RuntimeError& e) {
        failInSql(ctx, e.number(), e.description());
    } catch (const std::exception& e) {
        failInSql(ctx, jeterr::SyntaxError, QString::fromUtf8(e.what()));
    }
}

void jetIn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    try {
        const int type = sqlite3_value_int(argv[1]);
        SetResult(ctx, ToStorage(ArgumentValue(argv[0]), type));
    } catch (const RuntimeError& e) {
        failInSql(ctx, e.number(), e.description());
    }
}

void jetConv(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    try {
        const Variant v = FromStorage(ReadValue(argv[0]), sqlite3_value_int(argv[1]));
        SetResult(ctx, ToStorage(v, sqlite3_value_int(argv[2])));
    } catch (const RuntimeError& e) {
        failInSql(ctx, e.number(), e.description());
    }
}

void jetCurOut(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Stored s = ReadValue(argv[0]);
    switch (s.kind) {
    case Stored::Null: sqlite3_result_null(ctx); break;
    case Stored::Int: sqlite3_result_double(ctx, static_cast<double>(s.i) / 10000.0); break;
    case Stored::Real: sqlite3_result_double(ctx, s.d / 10000.0); break;
    case Stored::Text: sqlite3_result_value(ctx, argv[0]); break;
    }
}

void jetLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // X LIKE Y [ESCAPE Z] calls like(Y, X [, Z]).
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar esc;
    if (argc == 3) {
        const QString e = ReadValue(argv[2]).s;
        if (!e.isEmpty())
            esc = e[0];
    }
    const QByteArray pattern = likeText(argv[0]);
    const QByteArray text = likeText(argv[1]);
    const LikePattern& lp = cachedPattern(pattern.constData(), pattern.size(), false, esc);
    sqlite3_result_int(ctx, likeMatches(lp, reinterpret_cast<const unsigned char*>(text.constData()), text.size()) ? 1 : 0);
}

// jet_like(text, pattern, dao): Jet's Like, the pattern in the DAO flavour
// (* ? #) when dao is 1.
void jetLikeOf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray pattern = likeText(argv[1]);
    const QByteArray text = likeText(argv[0]);
    const LikePattern& lp = cachedPattern(pattern.constData(), pattern.size(), sqlite3_value_int(argv[2]) != 0, QChar());
    sqlite3_result_int(ctx, likeMatches(lp, reinterpret_cast<const unsigned char*>(text.constData()), text.size()) ? 1 : 0);
}

// a & b & ...: the texts joined, Null as empty, Null when all are Null.
void jetCat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QByteArray out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL: continue;
        case SQLITE_INTEGER: out += QByteArray::number(sqlite3_value_int64(argv[i])); break;
        case SQLITE_FLOAT: out += Variant(sqlite3_value_double(argv[i])).toText().toUtf8(); break;
        default:
            out.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
            break;
        }
        any = true;
    }
    if (any)
        sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(ctx);
}

// A date's serial, for date arithmetic.
double serialOf(const Variant& v)
{
    if (v.isDate())
        return v.serial();
    if (v.isString() && !vb::IsNumeric(v) && vb::IsDate(v))
        return vb::CDate(v).serial();
    return numberOf(v, dbDate);
}

// Runs an operator on two values, Null when either is Null.
template <typename F>
void binary(sqlite3_context* ctx, sqlite3_value** argv, F&& op)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        SetResult(ctx, ToStorage(op(ArgumentValue(argv[0]), ArgumentValue(argv[1])), 0));
    } catch (const RuntimeError& e) {
        failInSql(ctx, e.number(), e.description());
    }
}

Variant numericResult(double d, const Variant& a, const Variant& b)
{
    if (a.type() == Variant::Type::Integer && b.type() == Variant::Type::Integer)
        return Variant(static_cast<long long>(d));
    return Variant(d);
}

// a + b as Jet adds: two texts joined, a date moved by days, else numbers.
void jetPlus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    binary(ctx, argv, [](const Variant& a, const Variant& b) {
        if (a.isString() && b.isString())
            return Variant(a.toText() + b.toText());
        if (a.isDate() || b.isDate())
            return Variant::FromSerial(serialOf(a) + serialOf(b));
        return numericResult(numberOf(a, dbDouble) + numberOf(b, dbDouble), a, b);
    });
}

// a - b: days between two dates, a date moved back by days, else numbers.
void jetMinus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    binary(ctx, argv, [](const Variant& a, const Variant& b) {
        if (a.isDate() && b.isDate())
            return Variant(a.serial() - b.serial());
        if (a.isDate())
            return Variant::FromSerial(a.serial() - numberOf(b, dbDouble));
        return numericResult(numberOf(a, dbDouble) - numberOf(b, dbDouble), a, b);
    });
}

// jet_dateplus(date, days): the date that many days later.
void jetDatePlus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    binary(ctx, argv, [](const Variant& a, const Variant& b) {
        const bool dateFirst = a.isDate() || (a.isString() && !b.isDate());
        const double days = dateFirst ? numberOf(b, dbDouble) : numberOf(a, dbDouble);
        return Variant::FromSerial(serialOf(dateFirst ? a : b) + days);
    });
}

// a Mod b: both rounded to whole numbers first.
void jetMod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    binary(ctx, argv, [](const Variant& a, const Variant& b) {
        const long long x = std::llrint(numberOf(a, dbDouble));
        const long long y = std::llrint(numberOf(b, dbDouble));
        if (y == 0)
            rterr::Raise(11);
        return Variant(x % y);
    });
}

bool truthy(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return false;
    if (v.isString()) {
        const QString t = v.toText().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok && d != 0;
    }
    return v.toDouble() != 0;
}

QString textOf(const Variant& v) { return v.toText(); }
int intOf(const Variant& v) { return static_cast<int>(v.toInteger()); }

const std::vector<FunctionDef>& functions()
{
    static const std::vector<FunctionDef> defs = {
        {"Now", 0, false, [](const auto&) { return vb::Now(); }},
        {"Date", 0, false, [](const auto&) { return vb::Date(); }},
        {"Time", 0, false, [](const auto&) { return vb::Time(); }},
        {"Year", 1, true, [](const auto& a) { return Variant(vb::Year(a[0])); }},
        {"Month", 1, true, [](const auto& a) { return Variant(vb::Month(a[0])); }},
        {"Day", 1, true, [](const auto& a) { return Variant(vb::Day(a[0])); }},
        {"Hour", 1, true, [](const auto& a) { return Variant(vb::Hour(a[0])); }},
        {"Minute", 1, true, [](const auto& a) { return Variant(vb::Minute(a[0])); }},
        {"Second", 1, true, [](const auto& a) { return Variant(vb::Second(a[0])); }},
        {"Weekday", 1, true, [](const auto& a) { return Variant(vb::Weekday(a[0])); }},
        {"DateAdd", 3, true, [](const auto& a) { return vb::DateAdd(textOf(a[0]), a[1].toDouble(), a[2]); }},
        {"DateDiff", -1, true, [](const auto& a) {
             if (a.size() < 3)
                 rterr::Raise(rterr::InvalidProcedureCall);
             return Variant(vb::DateDiff(textOf(a[0]), a[1], a[2]));
         }},
        {"DateSerial", 3, true, [](const auto& a) { return vb::DateSerial(intOf(a[0]), intOf(a[1]), intOf(a[2])); }},
        {"DateValue", 1, true, [](const auto& a) { return Variant::FromSerial(std::floor(vb::CDate(a[0]).serial())); }},
        {"CDate", 1, true, [](const auto& a) { return vb::CDate(a[0]); }},
        {"IsNull", 1, false, [](const auto& a) { return Variant(a[0].isNull()); }},
        {"IsDate", 1, false, [](const auto& a) { return Variant(!a[0].isNull() && vb::IsDate(a[0])); }},
        {"IsNumeric", 1, false, [](const auto& a) { return Variant(!a[0].isNull() && vb::IsNumeric(a[0])); }},
        {"Nz", -1, false, [](const auto& a) {
             if (a.empty())
                 rterr::Raise(rterr::InvalidProcedureCall);
             if (!a[0].isNull())
                 return a[0];
             return a.size() > 1 ? a[1] : Variant(QString());
         }},
        {"IIf", 3, false, [](const auto& a) { return truthy(a[0]) ? a[1] : a[2]; }},
        {"Trim", 1, true, [](const auto& a) { return Variant(vb::Trim(textOf(a[0]))); }},
        {"LTrim", 1, true, [](const auto& a) { return Variant(vb::LTrim(textOf(a[0]))); }},
        {"RTrim", 1, true, [](const auto& a) { return Variant(vb::RTrim(textOf(a[0]))); }},
        {"Left", 2, true, [](const auto& a) { return Variant(vb::Left(textOf(a[0]), intOf(a[1]))); }},
        {"Right", 2, true, [](const auto& a) { return Variant(vb::Right(textOf(a[0]), intOf(a[1]))); }},
        {"Mid", -1, true, [](const auto& a) {
             if (a.size() < 2)
                 rterr::Raise(rterr::InvalidProcedureCall);
             return Variant(vb::Mid(textOf(a[0]), intOf(a[1]), a.size() > 2 ? intOf(a[2]) : -1));
         }},
        {"Len", 1, true, [](const auto& a) { return Variant(vb::Len(textOf(a[0]))); }},
        {"LenB", 1, true, [](const auto& a) { return Variant(vb::LenB(textOf(a[0]))); }},
        {"UCase", 1, true, [](const auto& a) { return Variant(vb::UCase(textOf(a[0]))); }},
        {"LCase", 1, true, [](const auto& a) { return Variant(vb::LCase(textOf(a[0]))); }},
        {"InStr", -1, true, [](const auto& a) {
             if (a.size() == 2)
                 return Variant(vb::InStr(textOf(a[0]), textOf(a[1])));
             if (a.size() < 2)
                 rterr::Raise(rterr::InvalidProcedureCall);
             return Variant(vb::InStr(intOf(a[0]), textOf(a[1]), textOf(a[2]), a.size() > 3 && intOf(a[3]) == 1));
         }},
        {"Replace", 3, true, [](const auto& a) { return Variant(vb::Replace(textOf(a[0]), textOf(a[1]), textOf(a[2]))); }},
        {"Space", 1, true, [](const auto& a) { return Variant(vb::Space(intOf(a[0]))); }},
        {"Str", 1, true, [](const auto& a) { return Variant(vb::Str(a[0])); }},
        {"CStr", 1, true, [](const auto& a) { return Variant(vb::CStr(a[0])); }},
        {"Val", 1, true, [](const auto& a) { return Variant(vb::Val(textOf(a[0]))); }},
        {"CLng", 1, true, [](const auto& a) { return Variant(vb::CLng(a[0])); }},
        {"CInt", 1, true, [](const auto& a) { return Variant(vb::CInt(a[0])); }},
        {"CDbl", 1, true, [](const auto& a) { return Variant(vb::CDbl(a[0])); }},
        {"CCur", 1, true, [](const auto& a) { return Variant(vb::CCur(a[0])); }},
        {"CBool", 1, true, [](const auto& a) { return Variant(vb::CBool(a[0])); }},
        {"Int", 1, true, [](const auto& a) { return Variant(vb::Int(a[0].toDouble())); }},
        {"Fix", 1, true, [](const auto& a) { return Variant(vb::Fix(a[0].toDouble())); }},
        {"Format", -1, true, [](const auto& a) {
             if (a.empty())
                 rterr::Raise(rterr::InvalidProcedureCall);
             return Variant(vb::Format(a[0], a.size() > 1 ? textOf(a[1]) : QString()));
         }},
    };
    return defs;
}

} // namespace

QString JetFunctionSqlName(const QString& name)
{
    for (const FunctionDef& def : functions())
        if (name.compare(QLatin1String(def.name), Qt::CaseInsensitive) == 0)
            return QStringLiteral("jet_") + QString::fromLatin1(def.name).toLower();
    return QString();
}

void RegisterFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8;
    for (const FunctionDef& def : functions()) {
        const int det = (QByteArray(def.name) == "Now" || QByteArray(def.name) == "Date" || QByteArray(def.name) == "Time")
            ? 0 : SQLITE_DETERMINISTIC;
        const QByteArray sqlName = JetFunctionSqlName(QString::fromLatin1(def.name)).toLatin1();
        sqlite3_create_function_v2(db, sqlName.constData(), def.args, flags | det, const_cast<FunctionDef*>(&def),
                                   callFunction, nullptr, nullptr, nullptr);
    }
    sqlite3_create_function_v2(db, "jet_in", 2, flags | SQLITE_DETERMINISTIC, nullptr, jetIn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_conv", 3, flags | SQLITE_DETERMINISTIC, nullptr, jetConv, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_cur_out", 1, flags | SQLITE_DETERMINISTIC, nullptr, jetCurOut, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_like", 3, flags | SQLITE_DETERMINISTIC, nullptr, jetLikeOf, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_cat", -1, flags | SQLITE_DETERMINISTIC, nullptr, jetCat, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_plus", 2, flags | SQLITE_DETERMINISTIC, nullptr, jetPlus, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_minus", 2, flags | SQLITE_DETERMINISTIC, nullptr, jetMinus, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_dateplus", 2, flags | SQLITE_DETERMINISTIC, nullptr, jetDatePlus, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_mod", 2, flags | SQLITE_DETERMINISTIC, nullptr, jetMod, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 2, flags | SQLITE_DETERMINISTIC, nullptr, jetLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags | SQLITE_DETERMINISTIC, nullptr, jetLike, nullptr, nullptr, nullptr);
}

} // namespace vb::dbcore
