// Jet SQL read and written again for SQLite: the tokens, the shapes of
// statements, their literals as parameters, and the translator.
#include "platform/db/JetSql.h"

#include <cmath>

#include <QDate>
#include <QRegularExpression>
#include <sqlite3.h>

#include "platform/conv/Conversions.h"
#include "platform/db/Collation.h"

namespace vb::dbcore {

namespace {

// Characters by the table for ASCII; above it every character but a blank
// belongs to a name (full-width letters, kana, kanji and marks alike).
bool isSpaceChar(QChar c)
{
    // Blanks above ASCII lie at or below U+3000, so the first comparison of the second return
    // settles kana and kanji at once. The full-width space U+3000 is itself a blank and separates
    // words.
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u == ' ' || (u >= 9 && u <= 13);
    return (u <= 0x3000 && (u == 0x3000 || u == 0x85 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A)
                            || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F));
}
bool isAsciiLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isWordStart(QChar c)
{
    const char16_t u = c.unicode();
    // A full-width digit is above ASCII and so begins a word, not a number; lexAt looks for
    // numbers with isAsciiDigit only.
    return u < 0x80 ? isAsciiLetter(u) || u == '_' : !isSpaceChar(c);
}
bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    // Digits and '$' may continue a word but not begin one, so Left$ is one word while 2a is the
    // number 2 followed by the word a.
    return u < 0x80 ? isAsciiLetter(u) || u == '_' || u == '$' || (u >= '0' && u <= '9') : !isSpaceChar(c);
}
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

[[noreturn]] void syntax(const QString& sql, const QString& what)
{
    // The statement is for the log; the text names only what is wrong.
    throw RuntimeError(jeterr::SyntaxError, QStringLiteral("クエリ式の構文エラー: %1").arg(what), sql);
}

// One token at s[i]: its kind, where it ends, and for a text whether it has
// doubled quotes inside.
struct Lexed {
    // end is the index just past the token, closing quote or bracket included, so the next token
    // starts there.
    SqlToken::Kind kind;
    int end;
    bool doubled = false;
};

// The index i must lie inside s. Each token returned ends past i, which is what keeps the loops of
// TokenizeJet and ShapeOf moving. Both read through this function, so they meet the literals in
// the same order, and the literal number of a token is also its index in the list ShapeOf makes.
Lexed lexAt(const QString& s, int i)
{
    const int n = s.size();
    const QChar c = s[i];
    int j = i + 1;
    if (isSpaceChar(c)) {
        while (j < n && isSpaceChar(s[j]))
            ++j;
        return {SqlToken::Space, j};
    }
    if (c == QLatin1Char('[')) {
        // The first ']' closes the name; there is no way to write a ']' inside it. Whatever else
        // stands between the brackets, blanks and reserved words included, belongs to the name.
        j = s.indexOf(QLatin1Char(']'), i + 1);
        if (j < 0)
            syntax(s, QStringLiteral("']' がありません"));
        return {SqlToken::Bracket, j + 1};
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // Either quote may open a text and only the same one closes it. In 'it''s' the scan meets
        // two quotes together, notes doubled and steps over both; the last quote has no twin, so
        // the text ends there.
        bool doubled = false;
        for (;;) {
            if (j >= n)
                syntax(s, QStringLiteral("文字列が閉じていません"));
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) {
                    doubled = true;
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        return {SqlToken::String, j + 1, doubled};
    }
    if (c == QLatin1Char('#')) {
        j = s.indexOf(QLatin1Char('#'), i + 1);
        if (j < 0)
            syntax(s, QStringLiteral("日付の '#' が閉じていません"));
        return {SqlToken::Date, j + 1};
    }
    // A point begins a number only when a digit follows, so .5 is a number while the point in
    // T.Name stays a token of its own. A sign is not part of the number; unary() deals with it.
    if (isAsciiDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isAsciiDigit(s[i + 1]))) {
        while (j < n && (isAsciiDigit(s[j]) || s[j] == QLatin1Char('.')))
            ++j;
        if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
            // The exponent is taken only when digits follow it. 1e+5 is read whole, but in 2em the
            // number ends after the 2 and em becomes a word.
            int k = j + 1;
            if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
                ++k;
            if (k < n && isAsciiDigit(s[k])) {
                j = k;
                while (j < n && isAsciiDigit(s[j]))
                    ++j;
            }
        }
        return {SqlToken::Number, j};
    }
    if (isWordStart(c)) {
        while (j < n && isWordChar(s[j]))
            ++j;
        return {SqlToken::Word, j};
    }
    // Operators of two characters must come out as one token, since the parser compares whole
    // token texts. That includes != and ||, which it does not accept: != is refused by name in
    // comparison(), and || fits no rule and ends in unexpected().
    if (j < n) {
        const QChar d = s[j];
        if ((c == QLatin1Char('<') && (d == QLatin1Char('>') || d == QLatin1Char('='))) || (c == QLatin1Char('>') && d == QLatin1Char('='))
            || (c == QLatin1Char('!') && d == QLatin1Char('=')) || (c == QLatin1Char('|') && d == QLatin1Char('|')))
            ++j;
    }
    return {SqlToken::Punct, j};
}

QString unquote(QStringView inside, QChar quote, bool doubled)
{
    // inside comes without its outer quotes. Only doubled quotes of the opening kind are folded,
    // so "a''b" within double quotes keeps both single quotes.
    QString v = inside.toString();
    if (doubled)
        v.replace(QString(2, quote), QString(quote));
    return v;
}

// The words of Jet's syntax, which are never names.
bool isReserved(QStringView w)
{
    // The test guards Word tokens only, so a bracketed [Order] can still name a column. LEFT and
    // RIGHT are also functions, which is why primary() looks for a following "(" before it asks
    // here. tablePrimary() relies on this list to tell a clause from an alias.
    static const char* const words[] = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "NULL", "IS", "IN", "LIKE", "BETWEEN", "ORDER", "BY",
        "GROUP", "HAVING", "ASC", "DESC", "AS", "INSERT", "INTO", "VALUES", "UPDATE", "SET", "DELETE", "DISTINCT",
        "DISTINCTROW", "TOP", "PERCENT", "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "ON", "UNION", "ALL", "EXISTS",
        "MOD", "TRUE", "FALSE", "XOR", "EQV", "IMP", "ESCAPE", "ANY", "SOME"};
    for (const char* k : words)
        if (w.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool IsJetReserved(QStringView word) { return isReserved(word); }

QString QuoteText(const QString& text)
{
    // O'Brien becomes 'O''Brien', the one escape an SQL text needs.
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString QuoteName(const QString& name)
{
    // A double quote inside the name is doubled, so the name cannot end early whatever characters
    // it holds.
    QString s = name;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Cuts the statement into tokens in two passes: the first lexes and numbers the literals from 0,
// the second joins qualified names. Blanks stay as tokens, so the join works only where nothing
// stands between the parts; Translator skips the blanks later.
std::vector<SqlToken> TokenizeJet(const QString& s)
{
    std::vector<SqlToken> out;
    const int n = s.size();
    int literals = 0;
    for (int i = 0; i < n;) {
        const Lexed l = lexAt(s, i);
        SqlToken t{l.kind, s.mid(i, l.end - i), {}, {}};
        switch (l.kind) {
        // The token runs from i to l.end with one mark at each side, so its inside starts at i + 1
        // and is two characters shorter. [Unit Price] gives the value Unit Price, while text keeps
        // the brackets for error messages.
        case SqlToken::Bracket: t.value = s.mid(i + 1, l.end - i - 2); break;
        case SqlToken::String:
            t.value = unquote(QStringView(s).mid(i + 1, l.end - i - 2), s[i], l.doubled);
            t.literal = literals++;
            break;
        case SqlToken::Date:
            t.value = s.mid(i + 1, l.end - i - 2);
            t.literal = literals++;
            break;
        case SqlToken::Number:
            t.value = t.text;
            t.literal = literals++;
            break;
        default: t.value = t.text; break;
        }
        out.push_back(std::move(t));
        i = l.end;
    }
    // table.column into one token
    std::vector<SqlToken> merged;
    merged.reserve(out.size());
    for (size_t k = 0; k < out.size(); ++k) {
        // Only names are joined. T.* stays three tokens, which selectItems() and remove() look
        // for, and the third part of a.b.c is left over for the parser to reject.
        if (k + 2 < out.size() && (out[k].kind == SqlToken::Word || out[k].kind == SqlToken::Bracket)
            && out[k + 1].kind == SqlToken::Punct && out[k + 1].text == QLatin1String(".")
            && (out[k + 2].kind == SqlToken::Word || out[k + 2].kind == SqlToken::Bracket)) {
            merged.push_back({SqlToken::Qualified, out[k].text + out[k + 1].text + out[k + 2].text, out[k + 2].value,
                              out[k].value});
            // Two steps here and one from the loop pass the name, the point and the second name.
            k += 2;
        } else {
            merged.push_back(std::move(out[k]));
        }
    }
    return merged;
}

void ShapeOf(const QString& s, StatementShape* shape)
{
    // The caller's shape is filled in place, so what an earlier call left must be emptied first.
    // The key ends up as the statement without its outer blanks and with a mark for each literal,
    // so statements that differ only in their literals' values share a key. Letter case and inner
    // blanks still count.
    shape->key.resize(0);
    shape->key.reserve(s.size() + 8);
    shape->literals.clear();
    int n = s.size();
    int i = 0;
    while (i < n && isSpaceChar(s[i]))
        ++i;
    while (n > i && isSpaceChar(s[n - 1]))
        --n;
    // The text between literals is copied in one piece.
    int copied = i;
    auto literal = [&](SqlLiteral::Kind kind, int at, int length, bool doubled, int end, const char* mark) {
        shape->key += QStringView(s).mid(copied, at - copied);
        shape->key += QLatin1String(mark);
        // at and length cover the value without its quotes or '#'. In WHERE a = 5 the number has
        // at 10 and length 1; for a text at position i, at is i + 1, which lets ParamValue find
        // the opening quote just before it.
        shape->literals.push_back({kind, kind == SqlLiteral::Number ? at : at + 1, length, doubled});
        copied = end;
    };
    while (i < n) {
        const Lexed l = lexAt(s, i);
        switch (l.kind) {
        case SqlToken::String: literal(SqlLiteral::Text, i, l.end - i - 2, l.doubled, l.end, "\x01T"); break;
        case SqlToken::Number: literal(SqlLiteral::Number, i, l.end - i, false, l.end, "\x01N"); break;
        case SqlToken::Date: literal(SqlLiteral::Date, i, l.end - i - 2, false, l.end, "\x01D"); break;
        default: break;
        }
        i = l.end;
    }
    // What follows the last literal still has to be copied. Without literals this is the whole
    // trimmed statement.
    shape->key += QStringView(s).mid(copied, n - copied);
}

bool JetDateToStored(const QString& literal, QString* stored)
{
    // Date and time are each optional in the pattern, so a blank literal would match too; the test
    // of groups 1 and 4 turns it away. Groups 1 to 3 are the date, 4 to 6 the time and 7 is AM or
    // PM.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\d{1,4})[/\-.](\d{1,2})[/\-.](\d{1,4}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const auto m = re.match(literal);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(4).isEmpty()))
        return false;
    // A literal with a time only falls on 1899/12/30, day zero of the date serial: #10:30# is
    // stored as 1899/12/30 10:30:00.
    QDate date(1899, 12, 30);
    if (!m.captured(1).isEmpty()) {
        int y, mo, d;
        // Three or more digits in front are a year, so 2024/3/5 is read year, month, day. Anything
        // else is month, day, year whatever the locale, so 3/5/2024 gives the same day.
        if (m.captured(1).size() >= 3) {
            y = m.captured(1).toInt();
            mo = m.captured(2).toInt();
            d = m.captured(3).toInt();
        } else {
            mo = m.captured(1).toInt();
            d = m.captured(2).toInt();
            y = m.captured(3).toInt();
            // A year of one or two digits falls between 1930 and 2029: 29 becomes 2029 and 30
            // becomes 1930.
            if (m.captured(3).size() <= 2)
                y += y < 30 ? 2000 : 1900;
        }
        date = QDate(y, mo, d);
        // The pattern checks only the number of digits; a day that does not exist, such as
        // 2/30/2024, is caught here.
        if (!date.isValid())
            return false;
    }
    int h = 0, mi = 0, se = 0;
    if (!m.captured(4).isEmpty()) {
        h = m.captured(4).toInt();
        mi = m.captured(5).toInt();
        // Absent seconds are an empty capture, which toInt() turns into 0.
        se = m.captured(6).toInt();
        const QString ap = m.captured(7).toUpper();
        // 1 PM becomes 13 and 12 PM stays 12, while 12 AM becomes 0. An hour already above 12 is
        // left alone, so 13:00 PM is still 13.
        if (ap == QLatin1String("PM") && h < 12)
            h += 12;
        if (ap == QLatin1String("AM") && h == 12)
            h = 0;
        if (h > 23 || mi > 59 || se > 59)
            return false;
    }
    // Zero padding and a fixed order of year, month and day make the order of the texts the order
    // of the moments. The time is left off at midnight, so #3/5/2024# and #3/5/2024 0:00# give the
    // same text and compare equal.
    QString s = QString::asprintf("%04d/%02d/%02d", date.year(), date.month(), date.day());
    if (h || mi || se)
        s += QString::asprintf(" %02d:%02d:%02d", h, mi, se);
    *stored = s;
    return true;
}

// Rewrites the wildcards of a DAO pattern as those of ADO. Characters that are plain in the one
// and wildcards in the other are put in brackets to stay plain: A*_# becomes A%[_][0-9].
QString DaoPatternToAdo(const QString& p)
{
    QString out;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('*'))
            out += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            out += QLatin1Char('_');
        else if (c == QLatin1Char('#'))
            out += QStringLiteral("[0-9]");
        else if (c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else if (c == QLatin1Char('[')) {
            // A bracket group is copied whole, so wildcards inside it are not rewritten. A '['
            // that nothing closes stands for itself and is written as the group [[].
            const int j = p.indexOf(QLatin1Char(']'), i + 1);
            if (j < 0) {
                out += QStringLiteral("[[]");
                continue;
            }
            out += p.mid(i, j - i + 1);
            // The loop goes on after the closing bracket, which has already been copied.
            i = j;
        } else
            out += c;
    }
    return out;
}

// --- Literals and parameters ----------------------------------------------------------

namespace {

// A literal's value, stored as a column of type storeAs stores it (0: as
// it stands). Numbers go to Currency from their text, exactly.
Stored literalValue(SqlLiteral::Kind kind, const QString& text, int storeAs, const QString& sql)
{
    switch (kind) {
    case SqlLiteral::Text:
        // A text for a text column, or for no column in particular, needs no conversion; with
        // other types ToStorage turns it into what the column holds.
        if (storeAs == 0 || storeAs == dbText || storeAs == dbMemo) {
            Stored s;
            s.kind = Stored::Text;
            s.s = text;
            return s;
        }
        return ToStorage(Variant(text), storeAs);
    case SqlLiteral::Number: {
        if (storeAs == dbCurrency || storeAs == dbText || storeAs == dbMemo)
            return ToStorage(Variant(text), storeAs);
        Variant v;
        bool ok = false;
        const bool integral = !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive);
        if (integral) {
            // toLongLong fails on digits beyond the 64-bit range, and ok then stays false, so
            // 9223372036854775808 is taken as a double instead. Numbers with a point or an
            // exponent go the same way.
            const long long i = text.toLongLong(&ok);
            if (ok)
                v = Variant(i);
        }
        if (!ok)
            v = Variant(text.toDouble());
        return ToStorage(v, storeAs);
    }
    case SqlLiteral::Date: {
        QString stored;
        if (!JetDateToStored(text, &stored))
            syntax(sql, QStringLiteral("日付 '#%1#'").arg(text));
        if (storeAs == 0 || storeAs == dbDate) {
            Stored s;
            s.kind = Stored::Text;
            s.s = stored;
            return s;
        }
        // For a column that is neither a date nor untyped the stored text is read back as a serial
        // number, and ToStorage converts from that.
        double serial = 0;
        ParseStoredDate(stored, &serial);
        return ToStorage(Variant::FromSerial(serial), storeAs);
    }
    }
    return Stored();
}

Stored clockValue(ParamSource::Kind kind, StatementClock* clock)
{
    // The clock is read at the first parameter that needs it and kept for the rest of the
    // statement. Now, Date and Time therefore agree with each other, even when midnight passes
    // while parameters are being bound.
    if (!clock->taken) {
        clock->now = vb::Now();
        clock->taken = true;
    }
    const double serial = clock->now.serial();
    double v = serial;
    // Date is the whole part of the serial. Time is the fraction, rounded to a whole second of the
    // day's 86400: serial 45000.5 gives 0.5, which is 43200 seconds or noon.
    if (kind == ParamSource::Today)
        v = std::floor(serial);
    else if (kind == ParamSource::TimeOfDay)
        v = std::round((serial - std::floor(serial)) * 86400.0) / 86400.0;
    Stored s;
    s.kind = Stored::Text;
    s.s = StoredDate(v);
    return s;
}

QString inlineSql(const Stored& s)
{
    switch (s.kind) {
    case Stored::Null: return QStringLiteral("NULL");
    case Stored::Int: return QString::number(s.i);
    // Seventeen significant digits are enough for a double to read back as the same value.
    case Stored::Real: return QString::number(s.d, 'g', 17);
    case Stored::Text: return QuoteText(s.s);
    }
    return QString();
}

} // namespace

Stored ParamValue(const ParamSource& p, const QString& sql, const std::vector<SqlLiteral>& literals, StatementClock* clock)
{
    // Parameters that stand for the clock have no place in the statement's text, so p.literal is
    // looked at only after this test.
    if (p.kind != ParamSource::Literal)
        return clockValue(p.kind, clock);
    // The value is cut out of sql by the offsets in literals, so both must come from the same
    // statement, with literals as ShapeOf lists them. Nothing in p holds a value, only the
    // literal's number and the type it is stored as.
    const SqlLiteral& l = literals[static_cast<size_t>(p.literal)];
    const QStringView inside = QStringView(sql).mid(l.at, l.length);
    // The character before the value is the opening quote, which tells unquote which doubled quote
    // to fold.
    const QString text = l.kind == SqlLiteral::Text ? unquote(inside, sql[l.at - 1], l.doubled) : inside.toString();
    return literalValue(l.kind, text, p.storeAs, sql);
}

namespace {

// A number literal of digits only.
bool integerOf(QStringView v, long long* value)
{
    // Eighteen digits stay below the 64-bit limit of about 9.2e18, so the sum below cannot
    // overflow. Longer numbers are reported as not read and the caller takes another way.
    if (v.isEmpty() || v.size() > 18)
        return false;
    long long n = 0;
    for (const QChar c : v) {
        if (!isAsciiDigit(c))
            return false;
        n = n * 10 + (c.unicode() - '0');
    }
    *value = n;
    return true;
}

// A number literal with at most four decimals as a count of 1/10000.
bool decimalCount(QStringView v, long long* count)
{
    const qsizetype dot = v.indexOf(QLatin1Char('.'));
    const QStringView whole = dot < 0 ? v : v.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : v.mid(dot + 1);
    long long w = 0, f = 0;
    // Fourteen digits before the point and four after it make at most eighteen, so the count fits
    // in 64 bits. A fifth decimal is not rounded here; the function fails and the caller uses
    // ToStorage.
    if (whole.size() > 14 || fraction.size() > 4 || (!whole.isEmpty() && !integerOf(whole, &w))
        || (!fraction.isEmpty() && !integerOf(fraction, &f)))
        return false;
    // The fraction is padded to four places: 12.5 has f = 5, which becomes 5000, and the count is
    // 125000. For 0.05 the two digits give 5 and then 500.
    for (qsizetype i = fraction.size(); i < 4; ++i)
        f *= 10;
    *count = w * 10000 + f;
    return true;
}

// Type 0, a value bound for no particular column, counts as whole, so an untyped 5 is bound as an
// integer.
bool isWholeNumberType(int type) { return type == 0 || type == dbLong || type == dbInteger || type == dbByte; }

} // namespace

// Binds the plainest literals straight from the statement's text and leaves the others, clock
// values included, to ParamValue and Bind. The shortcuts repeat part of literalValue, so a change
// to how a type is stored must be looked at in both places.
void BindParam(sqlite3_stmt* stmt, int index, const ParamSource& p, const QString& sql,
               const std::vector<SqlLiteral>& literals, StatementClock* clock)
{
    if (p.kind == ParamSource::Literal) {
        const SqlLiteral& l = literals[static_cast<size_t>(p.literal)];
        const QStringView inside = QStringView(sql).mid(l.at, l.length);
        const int type = p.storeAs;
        // Only a text without doubled quotes can be bound as it stands in the statement; one with
        // them must first go through unquote in ParamValue.
        if (l.kind == SqlLiteral::Text && !l.doubled && (type == 0 || type == dbText || type == dbMemo)) {
            const QByteArray u = inside.toUtf8();
            // SQLite has to make its own copy, because u is gone when this function returns and
            // the statement runs later.
            sqlite3_bind_text(stmt, index, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
            return;
        }
        if (l.kind == SqlLiteral::Number) {
            long long n = 0;
            // A Currency column holds a count of 1/10000, so 12.5 is bound as the integer 125000
            // without passing through a double.
            if (type == dbCurrency && decimalCount(inside, &n)) {
                sqlite3_bind_int64(stmt, index, n);
                return;
            }
            const bool real = type == dbDouble || type == dbSingle;
            // The column's type decides how a whole number is bound: 5 goes into a Double column
            // as 5.0 and into a Long column as the integer 5.
            if ((isWholeNumberType(type) || real) && integerOf(inside, &n)) {
                if (real)
                    sqlite3_bind_double(stmt, index, static_cast<double>(n));
                else
                    sqlite3_bind_int64(stmt, index, n);
                return;
            }
            // Here the number has a point, an exponent or more than 18 digits. For a whole-number
            // column such a value is not bound here, so 2.7 for a Long goes to ParamValue, where
            // ToStorage converts it.
            if (type == 0 || real) {
                sqlite3_bind_double(stmt, index, inside.toDouble());
                return;
            }
        }
    }
    // What no shortcut took: dates, clock values, texts with doubled quotes, and literals whose
    // type differs from the column's.
    Bind(stmt, index, ParamValue(p, sql, literals, clock));
}

// --- The translator -------------------------------------------------------------------

namespace {

// What an expression is known to give before it runs.
enum class Ty { Unknown, Null, Text, Int, Real, Currency, Date, Bool, Cond };

// Bool and Cond count as numbers because True is -1 and False is 0 in arithmetic. Date is left
// out, as plus() and minus() treat it by rules of its own.
bool isNumeric(Ty t) { return t == Ty::Int || t == Ty::Real || t == Ty::Currency || t == Ty::Bool || t == Ty::Cond; }

Ty tyOfColumn(int type)
{
    // A type not listed gives Unknown, which makes the operators choose their rule when the
    // statement runs instead of now.
    switch (type) {
    case dbText:
    case dbMemo: return Ty::Text;
    case dbByte:
    case dbInteger:
    case dbLong: return Ty::Int;
    case dbSingle:
    case dbDouble: return Ty::Real;
    case dbCurrency: return Ty::Currency;
    case dbDate: return Ty::Date;
    case dbBoolean: return Ty::Bool;
    default: return Ty::Unknown;
    }
}

// What a Jet function gives.
Ty tyOfFunction(QStringView name)
{
    // The result type steers the translation: plus() writes a bare + for numbers and || for texts,
    // and falls back on jet_plus when a function is not in this table. A wrong entry would
    // therefore change the SQL that is written, not just a label.
    static const struct {
        const char* name;
        Ty ty;
    } table[] = {
        {"Year", Ty::Int},      {"Month", Ty::Int},    {"Day", Ty::Int},       {"Hour", Ty::Int},
        {"Minute", Ty::Int},    {"Second", Ty::Int},   {"Weekday", Ty::Int},   {"Len", Ty::Int},
        {"LenB", Ty::Int},      {"InStr", Ty::Int},    {"CLng", Ty::Int},      {"CInt", Ty::Int},
        {"DateDiff", Ty::Int},  {"Int", Ty::Real},     {"Fix", Ty::Real},      {"Val", Ty::Real},
        {"CDbl", Ty::Real},     {"CCur", Ty::Real},    {"DateAdd", Ty::Date},  {"DateSerial", Ty::Date},
        {"DateValue", Ty::Date}, {"CDate", Ty::Date},  {"Trim", Ty::Text},     {"LTrim", Ty::Text},
        {"RTrim", Ty::Text},    {"Left", Ty::Text},    {"Right", Ty::Text},    {"Mid", Ty::Text},
        {"UCase", Ty::Text},    {"LCase", Ty::Text},   {"Replace", Ty::Text},  {"Space", Ty::Text},
        {"Str", Ty::Text},      {"CStr", Ty::Text},    {"Format", Ty::Text},   {"IsNull", Ty::Bool},
        {"IsDate", Ty::Bool},   {"IsNumeric", Ty::Bool}, {"CBool", Ty::Bool},
    };
    for (const auto& f : table)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return f.ty;
    return Ty::Unknown;
}

// An expression translated: its SQLite text and what it gives.
struct Frag {
    QString sql;          // its value (a Currency column scaled; a comparison as SQLite's 1/0)
    Ty ty = Ty::Unknown;
    QString raw;          // a bare column: its name, unscaled
    int column = 0;       // a bare column: its DAO type
    int literal = -1;     // a lone literal: the token it came from
    int param = -1;       // and its parameter
    bool aggregate = false;
};

// A parameter of the statement standing for a literal (or the literal
// itself when literals are written into the text).
struct LiteralRef {
    int token = -1;
    int param = -1;
};

// Translates one statement by recursive descent. pos_ is the place of the next token to read; each
// grammar rule starts there, moves it past what it has read and returns SQLite text, as a Frag
// where the type still matters. Parameters, aliases and tables pile up in the members as the rules
// run, so an object serves for a single run().
class Translator {
public:
    Translator(const QString& sql, const SchemaLookup& schema, const TranslateOptions& options)
        : sql_(sql), schema_(schema), opt_(options), tok_(TokenizeJet(sql))
    {
        // From here on positions count the entries of sig_, the tokens that are not blanks, and
        // tok() maps them back to tok_.
        for (int i = 0; i < static_cast<int>(tok_.size()); ++i)
            if (tok_[static_cast<size_t>(i)].kind != SqlToken::Space)
                sig_.push_back(i);
        // A statement may end with ";".
        if (!sig_.empty() && isPunct(nsig() - 1, ";"))
            sig_.pop_back();
        // end_ stands for any position outside the statement. As a blank it matches no keyword, no
        // mark and no name, so rules may look ahead without checking the length.
        end_.kind = SqlToken::Space;
    }

    Translation run()
    {
        Translation t;
        if (sig_.empty())
            return t;
        // The tables must be known before any expression is read, because name() finds a column's
        // type, and with it the form of the SQL, by searching them.
        collectTables();
        // With rowTable set the text is not a statement but a bare condition on one row of that
        // table.
        if (opt_.rowTable) {
            t.sql = cond(expr());
        } else if (isKw(0, "SELECT")) {
            Sorted sorted;
            t.sql = select(false, opt_.wantRowid, nullptr, &t.baseTable, &sorted);
            t.orderKeys = sorted.keys;
            t.fromOn = sorted.fromOn;
            t.wholeTable = sorted.wholeTable;
        } else if (isKw(0, "INSERT")) {
            t.sql = insert();
        } else if (isKw(0, "UPDATE")) {
            t.sql = update();
        } else if (isKw(0, "DELETE")) {
            t.sql = remove();
        } else {
            refuse(tok(0).text);
        }
        // Each rule stops at the first token it cannot use. Anything left over here is an error,
        // not something to drop, or the statement would run without its last part.
        if (pos_ < nsig())
            unexpected();
        t.params = std::move(params_);
        return t;
    }

private:
    // --- tokens

    const SqlToken& tok(int k) const
    {
        return k >= 0 && k < nsig() ? tok_[static_cast<size_t>(sig_[static_cast<size_t>(k)])] : end_;
    }
    int nsig() const { return static_cast<int>(sig_.size()); }
    bool isKw(int k, const char* kw) const
    {
        // Only a Word can be a keyword, so a bracketed [Select] is always a name.
        const SqlToken& t = tok(k);
        return t.kind == SqlToken::Word && t.value.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool isPunct(int k, const char* p) const
    {
        const SqlToken& t = tok(k);
        return t.kind == SqlToken::Punct && t.text == QLatin1String(p);
    }
    bool acceptKw(const char* kw)
    {
        if (!isKw(pos_, kw))
            return false;
        ++pos_;
        return true;
    }
    bool acceptPunct(const char* p)
    {
        if (!isPunct(pos_, p))
            return false;
        ++pos_;
        return true;
    }
    void expectKw(const char* kw)
    {
        if (!acceptKw(kw))
            unexpected();
    }
    void expectPunct(const char* p)
    {
        if (!acceptPunct(p))
            unexpected();
    }
    bool isName(int k) const
    {
        // Qualified is accepted as well, so a column list or a SET may say T.Name. Places that
        // need a plain table name test the kinds themselves.
        const SqlToken& t = tok(k);
        return t.kind == SqlToken::Bracket || t.kind == SqlToken::Qualified
            || (t.kind == SqlToken::Word && !isReserved(t.value));
    }

    [[noreturn]] void unexpected() const
    {
        // The end of the statement gets a message of its own, as there is no token left to quote.
        if (pos_ >= nsig())
            syntax(sql_, QStringLiteral("式が途中で終わっています"));
        syntax(sql_, QStringLiteral("'%1' の近く").arg(tok(pos_).text));
    }
    // What the translation cannot give Jet's answer for.
    [[noreturn]] void refuse(const QString& construct) const
    {
        syntax(sql_, QStringLiteral("%1 は使えません").arg(construct));
    }

    // --- names

    // Every table the statement names, and the aliases given to them.
    void collectTables()
    {
        // A row condition has one table and needs no search in the schema.
        if (opt_.rowTable) {
            tables_.push_back(opt_.rowTable);
            return;
        }
        // Each Word or bracketed name that the schema knows as a table is taken, without regard to
        // where it stands. A column that shares a table's name adds that table too, which only
        // widens the search in findColumn. Aliases come later, from tablePrimary().
        for (int k = 0; k < nsig(); ++k) {
            const SqlToken& t = tok(k);
            if (t.kind != SqlToken::Word && t.kind != SqlToken::Bracket)
                continue;
            if (t.kind == SqlToken::Word && isReserved(t.value))
                continue;
            const TableInfo* info = tableNamed(t.value);
            if (info && std::find(tables_.begin(), tables_.end(), info) == tables_.end())
                tables_.push_back(info);
        }
    }

    const TableInfo* tableNamed(const QString& name) const
    {
        if (opt_.rowTable)
            return nullptr;
        // An empty answer from resolveTable means there is no such table. Callers accept the null
        // and pass the name on as written.
        const QString stored = schema_.resolveTable(name);
        return stored.isEmpty() ? nullptr : schema_.table(stored);
    }

    static const ColumnDef* columnOf(const TableInfo* t, const QString& name)
    {
        // The pointer leads into the schema's own table, so it holds only as long as that table is
        // left unchanged.
        for (const ColumnDef& c : t->columns)
            if (SameName(c.name, name))
                return &c;
        return nullptr;
    }

    // A column of the statement's tables; a qualifier (a table or an alias)
    // looks in its table first.
    const ColumnDef* findColumn(const QString& name, const QString& qualifier) const
    {
        if (!qualifier.isEmpty() && !opt_.rowTable) {
            const TableInfo* t = nullptr;
            // The loop does not stop at the first match, so the alias read last wins when a
            // subquery uses a name again. A table's own name is tried only when no alias fits.
            for (const auto& a : aliases_)
                if (SameName(a.first, qualifier))
                    t = a.second;
            if (!t)
                t = tableNamed(qualifier);
            if (t)
                if (const ColumnDef* c = columnOf(t, name))
                    return c;
        }
        // Without a qualifier, or when its table lacks the column, the tables are searched in the
        // order the statement first names them, and the first column found decides the type.
        for (const TableInfo* t : tables_)
            if (const ColumnDef* c = columnOf(t, name))
                return c;
        return nullptr;
    }

    QString qualifierSql(const QString& qualifier) const
    {
        // An alias goes first because it hides the table's own name in SQLite. A qualifier known
        // to neither list is quoted as written.
        for (const auto& a : aliases_)
            if (SameName(a.first, qualifier))
                return QuoteName(a.first);
        const TableInfo* t = tableNamed(qualifier);
        return QuoteName(t ? t->name : qualifier);
    }

    Frag name(const SqlToken& t)
    {
        // In a row condition the qualifier is dropped, as all columns belong to the one table.
        const QString qualifier = t.kind == SqlToken::Qualified && !opt_.rowTable ? t.qualifier : QString();
        const QString prefix = qualifier.isEmpty() ? QString() : qualifierSql(qualifier) + QLatin1Char('.');
        Frag f;
        if (const ColumnDef* c = findColumn(t.value, qualifier)) {
            // raw names the column as it is stored and sql gives its value. They differ for
            // Currency: 12.50 is held as 125000, raw yields that count and sql wraps it in
            // jet_cur_out. Rules that compare or add counts use raw, those that calculate use sql.
            f.raw = prefix + QuoteName(c->name);
            f.column = c->type;
            f.ty = tyOfColumn(c->type);
            f.sql = c->type == dbCurrency ? QStringLiteral("jet_cur_out(%1)").arg(f.raw) : f.raw;
            return f;
        }
        // A name of the select list, or one SQLite reports as unknown.
        for (const QString& a : selectAliases_)
            if (SameName(a, t.value))
                f.sql = QuoteName(a);
        if (f.sql.isEmpty())
            f.sql = prefix + QuoteName(t.value);
        return f;
    }

    // --- literals

    // The literal just read.
    Frag literal(Ty ty)
    {
        // The caller must already have stepped over the token, hence pos_ - 1. literalSql has to
        // run before the parameter's index is taken, because it adds the parameter at the end of
        // the list.
        Frag f;
        f.ty = ty;
        f.literal = pos_ - 1;
        f.sql = literalSql(f.literal, 0);
        f.param = opt_.inlineLiterals ? -1 : static_cast<int>(params_.size()) - 1;
        return f;
    }

    // A lone literal stored as a column of a type stores it: its parameter
    // takes the value so, or the text holds the value so.
    QString literalAs(const Frag& f, int storeAs)
    {
        // The type of a literal is often learned only after it has been read, as in Price = 12.5.
        // With parameters just storeAs changes and the text ?1 stays valid; without them the value
        // is written again in the column's form.
        if (f.param < 0)
            return literalSql(f.literal, storeAs);
        params_[static_cast<size_t>(f.param)].storeAs = storeAs;
        return f.sql;
    }

    SqlLiteral::Kind literalKind(const SqlToken& t) const
    {
        // TokenizeJet gives a literal number to just these three kinds, so whatever is neither
        // String nor Number is a Date.
        return t.kind == SqlToken::String ? SqlLiteral::Text : t.kind == SqlToken::Number ? SqlLiteral::Number : SqlLiteral::Date;
    }

    // The text of a literal stored as type storeAs: a new parameter, or the
    // value itself.
    QString literalSql(int sigIndex, int storeAs)
    {
        const SqlToken& t = tok(sigIndex);
        if (opt_.inlineLiterals)
            return inlineSql(literalValue(literalKind(t), t.value, storeAs, sql_));
        // The parameter's value is read only at binding, but a malformed date should fail while
        // the statement is translated, so it is tried here and the result thrown away.
        if (t.kind == SqlToken::Date) {
            QString stored;
            if (!JetDateToStored(t.value, &stored))
                syntax(sql_, QStringLiteral("日付 '%1'").arg(t.text));
        }
        ParamSource p;
        p.kind = ParamSource::Literal;
        p.literal = t.literal;
        p.storeAs = storeAs;
        params_.push_back(p);
        // The number in ?n is the parameter's place in params_, counted from 1. It is written out
        // because parameters are not made in the order in which they stand in the finished text.
        return QStringLiteral("?%1").arg(params_.size());
    }

    QString clockSql(ParamSource::Kind kind, const char* function)
    {
        // When literals are written into the text there are no parameters to fill, so the SQL
        // function is called each time the statement runs.
        if (opt_.inlineLiterals)
            return QString::fromLatin1(function);
        ParamSource p;
        p.kind = kind;
        params_.push_back(p);
        return QStringLiteral("?%1").arg(params_.size());
    }

    // A value written into, or compared with, a column of a type: a lone
    // literal is stored as the column stores it, other values converted
    // when the statement runs.
    QString stored(const Frag& f, int type)
    {
        // The order of the tests matters: a literal is converted once through its parameter, and
        // jet_in, which works row by row, is the last resort. -5 is no longer a lone literal after
        // unary() and so takes jet_in.
        if (f.literal >= 0 && type != 0)
            return literalAs(f, type);
        if (f.ty == Ty::Null || type == 0)
            return value(f);
        // Between columns of the same type the stored form is copied. For Currency that moves the
        // count itself and avoids scaling it down and up again.
        if (f.column == type)
            return f.raw;
        if ((type == dbText || type == dbMemo) && f.ty == Ty::Text)
            return value(f);
        return QStringLiteral("jet_in(%1, %2)").arg(value(f), QString::number(type));
    }

    // --- forms of an expression

    // As a value: a condition is True (-1) or False (0).
    static QString value(const Frag& f) { return f.ty == Ty::Cond ? QStringLiteral("(-%1)").arg(f.sql) : f.sql; }
    // Where SQLite only asks whether something is true, 1 serves as well as -1, so the sign is not
    // changed as in value().
    static QString cond(const Frag& f) { return f.sql; }
    // As a number for * / Mod: a text or a date read as Jet reads it.
    static QString number(const Frag& f)
    {
        return f.ty == Ty::Text || f.ty == Ty::Date ? QStringLiteral("jet_cdbl(%1)").arg(f.sql) : value(f);
    }
    // The place where a sort key is written. Texts sort in Japanese order; a
    // key known to hold no text (numbers, dates, Currency) keeps its own.
    static QString orderByTerm(const Frag& key)
    {
        // A Currency column is sorted by its count, which has the same order as the amounts.
        const QString term = key.raw.isEmpty() ? value(key) : key.raw;
        // A bare column is judged by its own type, other keys by what they are known to give.
        // Unknown counts as textual since it may turn out to be text; the collation has no effect
        // on numbers.
        const bool textual = key.column ? key.column == dbText || key.column == dbMemo
                                        : !(isNumeric(key.ty) || key.ty == Ty::Date || key.ty == Ty::Null);
        if (!textual)
            return term;
        return QStringLiteral("(%1) COLLATE ").arg(term) + QLatin1String(kJapaneseOrder);
    }
    // The comparison of two texts where no column gives its rule.
    static QString textComparison() { return QStringLiteral(" COLLATE NOCASE"); }

    static Frag make(const QString& sql, Ty ty)
    {
        Frag f;
        f.sql = sql;
        f.ty = ty;
        return f;
    }

    // --- expressions, by Jet's order: Or, And, Not, comparisons, &, + -, Mod, * /, unary -

    Frag expr()
    {
        // OR binds loosest, so both sides are read by andExpr() and the results are joined from
        // left to right: a OR b AND c becomes (a OR (b AND c)).
        Frag a = andExpr();
        for (;;) {
            if (isKw(pos_, "XOR") || isKw(pos_, "EQV") || isKw(pos_, "IMP"))
                refuse(tok(pos_).text);
            if (!acceptKw("OR"))
                return a;
            const Frag b = andExpr();
            a = logical(a, b, false);
        }
    }

    Frag andExpr()
    {
        Frag a = notExpr();
        while (acceptKw("AND")) {
            const Frag b = notExpr();
            a = logical(a, b, true);
        }
        return a;
    }

    // And/Or of two truths; of two numbers they work bit by bit.
    Frag logical(const Frag& a, const Frag& b, bool both)
    {
        // Only plain numbers on both sides work bit by bit: 5 AND 3 becomes (5 & 3), which is 1. A
        // Bool or a comparison on either side makes it a question of truth, and the result is then
        // a Cond.
        const bool bits = (a.ty == Ty::Int || a.ty == Ty::Real) && (b.ty == Ty::Int || b.ty == Ty::Real);
        if (bits)
            return make(QStringLiteral("(%1 %2 %3)").arg(a.sql, QLatin1String(both ? "&" : "|"), b.sql), Ty::Int);
        return make(QStringLiteral("(%1 %2 %3)").arg(cond(a), QLatin1String(both ? "AND" : "OR"), cond(b)), Ty::Cond);
    }

    Frag notExpr()
    {
        // NOT binds looser than a comparison, so NOT a = 1 denies the whole comparison. Calling
        // itself again allows NOT NOT.
        if (!acceptKw("NOT"))
            return comparison();
        const Frag a = notExpr();
        // On a number NOT turns every bit over: NOT 5 is -6, where SQLite's own NOT would give 0.
        if (a.ty == Ty::Int || a.ty == Ty::Real || a.ty == Ty::Currency)
            return make(QStringLiteral("(~%1)").arg(a.sql), Ty::Int);
        return make(QStringLiteral("(NOT %1)").arg(cond(a)), Ty::Cond);
    }

    Frag comparison()
    {
        Frag a = concatenation();
        for (;;) {
            // The loop takes each further test with the result so far as its left side, so a = b =
            // c compares the truth of a = b with c.
            const SqlToken& t = tok(pos_);
            if (t.kind == SqlToken::Punct
                && (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("<")
                    || t.text == QLatin1String(">") || t.text == QLatin1String("<=") || t.text == QLatin1String(">="))) {
                ++pos_;
                if (isKw(pos_, "ANY") || isKw(pos_, "SOME") || isKw(pos_, "ALL"))
                    refuse(tok(pos_).text);
                const Frag b = concatenation();
                a = compare(a, t.text, b);
                continue;
            }
            if (t.kind == SqlToken::Punct && t.text == QLatin1String("!="))
                refuse(t.text);
            if (acceptKw("IS")) {
                const bool negated = acceptKw("NOT");
                expectKw("NULL");
                a = make(QStringLiteral("(%1 IS %2NULL)").arg(value(a), QLatin1String(negated ? "NOT " : "")), Ty::Cond);
                continue;
            }
            // NOT is consumed only when LIKE, BETWEEN or IN follows it. Anywhere else after an
            // operand it stays unread and the statement is rejected further up.
            const bool negated = isKw(pos_, "NOT") && (isKw(pos_ + 1, "LIKE") || isKw(pos_ + 1, "BETWEEN") || isKw(pos_ + 1, "IN"));
            if (negated)
                ++pos_;
            const QString no = negated ? QStringLiteral("NOT ") : QString();
            if (acceptKw("LIKE")) {
                const Frag p = concatenation();
                if (isKw(pos_, "ESCAPE"))
                    refuse(tok(pos_).text);
                // The pattern is passed on unchanged. The last argument, 1 for DAO and 0
                // otherwise, tells jet_like which wildcards it is written with.
                a = make(QStringLiteral("(%1jet_like(%2, %3, %4))")
                             .arg(no, value(a), value(p), QString::number(opt_.flavour == LikeFlavour::Dao ? 1 : 0)),
                         Ty::Cond);
                continue;
            }
            if (acceptKw("BETWEEN")) {
                // The bounds are read by concatenation(), which stops at AND. With expr() the
                // lower bound would swallow the AND and the upper bound as a logical And.
                const Frag lo = concatenation();
                expectKw("AND");
                const Frag hi = concatenation();
                // With a Currency or Date column on the left both bounds are brought to the stored
                // form and the column is used raw. Price BETWEEN 1 AND 2.5 compares the count with
                // 10000 and 25000.
                const int type = convertingColumn(a);
                a = make(QStringLiteral("(%1 %2BETWEEN %3 AND %4)")
                             .arg(type ? a.raw : value(a), no, againstColumn(lo, type), againstColumn(hi, type)),
                         Ty::Cond);
                continue;
            }
            if (acceptKw("IN")) {
                expectPunct("(");
                QString list;
                if (isKw(pos_, "SELECT")) {
                    // A bare column in the subquery's list is written raw, so a Currency column
                    // inside gives counts, and the left side is written raw below to match.
                    list = select(true, false, nullptr, nullptr);
                } else {
                    // The type comes from the left side and holds for the whole list; each lone
                    // literal gets it through its own parameter.
                    const int type = convertingColumn(a);
                    do {
                        if (!list.isEmpty())
                            list += QStringLiteral(", ");
                        list += againstColumn(concatenation(), type);
                    } while (acceptPunct(","));
                }
                expectPunct(")");
                const int type = convertingColumn(a);
                a = make(QStringLiteral("(%1 %2IN (%3))").arg(type ? a.raw : value(a), no, list), Ty::Cond);
                continue;
            }
            if (negated)
                unexpected();
            return a;
        }
    }

    // The type of a bare Currency or Date column: what it is compared with
    // is stored as the column stores it.
    static int convertingColumn(const Frag& f) { return f.column == dbCurrency || f.column == dbDate ? f.column : 0; }

    QString againstColumn(const Frag& f, int type)
    {
        if (type == 0)
            return value(f);
        // For a literal the work is done once, when it is bound: Price = 12.5 compares the stored
        // count with 125000. The column itself is left without a function around it.
        if (f.literal >= 0)
            return literalAs(f, type);
        if (type == dbCurrency)
            return f.column == dbCurrency ? f.raw : QStringLiteral("jet_in(%1, %2)").arg(value(f), QString::number(dbCurrency));
        // A text compared with a date is read as a date.
        return f.ty == Ty::Text || f.ty == Ty::Unknown ? QStringLiteral("jet_in(%1, %2)").arg(value(f), QString::number(dbDate)) : value(f);
    }

    Frag compare(const Frag& a, const QString& op, const Frag& b)
    {
        QString l, r;
        // The side that is a bare Currency or Date column sets the form and the other side is
        // converted to it. When both are of the same type nothing needs converting, and a known
        // Null is left as it is; these go to the last branch.
        if (const int type = convertingColumn(a); type && b.ty != Ty::Null && b.column != type) {
            l = a.raw;
            r = againstColumn(b, type);
        } else if (const int type = convertingColumn(b); type && a.ty != Ty::Null && a.column != type) {
            l = againstColumn(a, type);
            r = b.raw;
        } else {
            // Two Currency columns are compared by their counts, which is exact, where the scaled
            // values would be doubles.
            l = a.column == dbCurrency && b.column == dbCurrency ? a.raw : value(a);
            r = a.column == dbCurrency && b.column == dbCurrency ? b.raw : value(b);
            // Jet compares texts without regard to case.
            if (a.ty == Ty::Text && b.ty == Ty::Text && a.column == 0 && b.column == 0)
                l += textComparison();
        }
        return make(QStringLiteral("(%1 %2 %3)").arg(l, op, r), Ty::Cond);
    }

    // a & b & c: texts joined, Null as empty, Null when every part is Null.
    Frag concatenation()
    {
        Frag a = additive();
        if (!isPunct(pos_, "&"))
            return a;
        // All parts go into a single jet_cat call instead of nested ones, since whether the result
        // is Null depends on all of them: a & b & c becomes jet_cat(a, b, c).
        QString parts = value(a);
        while (acceptPunct("&"))
            parts += QStringLiteral(", ") + value(additive());
        return make(QStringLiteral("jet_cat(%1)").arg(parts), Ty::Text);
    }

    Frag additive()
    {
        // Operands are taken from left to right, so 10 - 3 - 2 is 5 and not 9.
        Frag a = modulo();
        for (;;) {
            if (acceptPunct("+"))
                a = plus(a, modulo());
            else if (acceptPunct("-"))
                a = minus(a, modulo());
            else
                return a;
        }
    }

    static Ty numericResult(const Frag& a, const Frag& b)
    {
        // Only two Ints are known to give an Int. This decides more than a label: logical() and
        // modulo() pick their operator by it.
        return a.ty == Ty::Int && b.ty == Ty::Int ? Ty::Int : Ty::Real;
    }

    Frag plus(const Frag& a, const Frag& b)
    {
        // The cases run from what is known now to what is not. Two texts are joined with ||, which
        // gives Null when either is Null, unlike & above. A text with a number, or an Unknown, is
        // left to jet_plus, which sees the values themselves.
        if (a.ty == Ty::Null || b.ty == Ty::Null)
            return make(QStringLiteral("NULL"), Ty::Null);
        if (isNumeric(a.ty) && isNumeric(b.ty))
            return make(QStringLiteral("(%1 + %2)").arg(value(a), value(b)), numericResult(a, b));
        if ((a.ty == Ty::Date && isNumeric(b.ty)) || (isNumeric(a.ty) && b.ty == Ty::Date))
            return make(QStringLiteral("jet_dateplus(%1, %2)").arg(value(a), value(b)), Ty::Date);
        if (a.ty == Ty::Text && b.ty == Ty::Text)
            return make(QStringLiteral("(%1 || %2)").arg(value(a), value(b)), Ty::Text);
        return make(QStringLiteral("jet_plus(%1, %2)").arg(value(a), value(b)), Ty::Unknown);
    }

    Frag minus(const Frag& a, const Frag& b)
    {
        if (a.ty == Ty::Null || b.ty == Ty::Null)
            return make(QStringLiteral("NULL"), Ty::Null);
        if (isNumeric(a.ty) && isNumeric(b.ty))
            return make(QStringLiteral("(%1 - %2)").arg(value(a), value(b)), numericResult(a, b));
        // Taking days from a date is adding their negative. A date minus a date goes to jet_minus
        // below and is marked Real, a number of days. A number minus a date has no rule of its own
        // and ends as Unknown.
        if (a.ty == Ty::Date && isNumeric(b.ty))
            return make(QStringLiteral("jet_dateplus(%1, -(%2))").arg(value(a), value(b)), Ty::Date);
        return make(QStringLiteral("jet_minus(%1, %2)").arg(value(a), value(b)), a.ty == Ty::Date && b.ty == Ty::Date ? Ty::Real : Ty::Unknown);
    }

    Frag modulo()
    {
        Frag a = multiplicative();
        while (acceptKw("MOD")) {
            const Frag b = multiplicative();
            // SQLite's % serves only when both sides are known to be whole; other operands go to
            // jet_mod. The lone % in the pattern is no placeholder, as arg() replaces only a %
            // followed by a digit.
            if (a.ty == Ty::Int && b.ty == Ty::Int)
                a = make(QStringLiteral("(%1 % %2)").arg(a.sql, b.sql), Ty::Int);
            else
                a = make(QStringLiteral("jet_mod(%1, %2)").arg(number(a), number(b)), Ty::Int);
        }
        return a;
    }

    Frag multiplicative()
    {
        Frag a = unary();
        for (;;) {
            if (isPunct(pos_, "\\") || isPunct(pos_, "^"))
                refuse(tok(pos_).text);
            if (acceptPunct("*")) {
                const Frag b = unary();
                a = make(QStringLiteral("(%1 * %2)").arg(number(a), number(b)), numericResult(a, b));
            } else if (acceptPunct("/")) {
                const Frag b = unary();
                // SQLite drops the fraction when it divides two integers, so 7 / 2 would give 3.
                // Casting the left side to REAL gives 3.5, as Jet does.
                a = make(QStringLiteral("(CAST(%1 AS REAL) / %2)").arg(number(a), number(b)), Ty::Real);
            } else {
                return a;
            }
        }
    }

    Frag unary()
    {
        if (acceptPunct("-")) {
            const Frag a = unary();
            // The result is a new expression, no longer a lone literal, so a negative number is
            // converted by jet_in when the statement runs. A leading + adds nothing, and +5
            // remains a literal.
            return make(QStringLiteral("(-%1)").arg(number(a)), a.ty == Ty::Int ? Ty::Int : Ty::Real);
        }
        if (acceptPunct("+"))
            return unary();
        Frag a = primary();
        if (isPunct(pos_, "^") || isPunct(pos_, "!"))
            refuse(tok(pos_).text);
        return a;
    }

    Frag primary()
    {
        // t stays valid while pos_ moves, because tok_ is not changed after the constructor.
        const SqlToken& t = tok(pos_);
        switch (t.kind) {
        case SqlToken::String: ++pos_; return literal(Ty::Text);
        case SqlToken::Date: ++pos_; return literal(Ty::Date);
        case SqlToken::Number: {
            ++pos_;
            const bool integral = !t.value.contains(QLatin1Char('.')) && !t.value.contains(QLatin1Char('e'), Qt::CaseInsensitive);
            return literal(integral ? Ty::Int : Ty::Real);
        }
        case SqlToken::Punct:
            if (acceptPunct("(")) {
                // A subquery used as a value has no known type, so operators around it choose
                // their rule at run time.
                if (isKw(pos_, "SELECT")) {
                    const QString sub = select(true, false, nullptr, nullptr);
                    expectPunct(")");
                    return make(QLatin1Char('(') + sub + QLatin1Char(')'), Ty::Unknown);
                }
                Frag f = expr();
                expectPunct(")");
                f.sql = QLatin1Char('(') + f.sql + QLatin1Char(')');
                // In parentheses a column becomes an ordinary expression: it loses its raw name
                // and type, and a Currency one goes on as its scaled value. literal and param are
                // kept, so Price = (5) still stores the 5 as Currency.
                f.raw.clear();
                f.column = 0;
                return f;
            }
            unexpected();
        case SqlToken::Word:
            // A word before "(" is a function even when it is reserved, as with Left(Name, 2).
            // This test must therefore come before the one for reserved words.
            if (isPunct(pos_ + 1, "("))
                return call();
            if (acceptKw("NULL"))
                return make(QStringLiteral("NULL"), Ty::Null);
            // True is -1 in Jet, so a stored or compared True agrees with a condition turned into
            // a value by value().
            if (acceptKw("TRUE"))
                return make(QStringLiteral("(-1)"), Ty::Bool);
            if (acceptKw("FALSE"))
                return make(QStringLiteral("0"), Ty::Bool);
            if (isReserved(t.value))
                unexpected();
            ++pos_;
            return name(t);
        case SqlToken::Bracket:
        case SqlToken::Qualified:
            ++pos_;
            return name(t);
        default: unexpected();
        }
    }

    // name(args): an aggregate or a Jet function.
    Frag call()
    {
        const SqlToken& t = tok(pos_);
        const QString fn = t.value;
        if (isKw(pos_, "EXISTS")) {
            // Two tokens are passed, the name and its "(". The rules below then start at the first
            // argument and must consume the ")" themselves.
            pos_ += 2;
            if (!isKw(pos_, "SELECT"))
                unexpected();
            const QString sub = select(true, false, nullptr, nullptr);
            expectPunct(")");
            return make(QStringLiteral("(EXISTS (%1))").arg(sub), Ty::Cond);
        }
        pos_ += 2;
        auto is = [&](const char* name) { return fn.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        for (const char* refused : {"First", "Last", "StDev", "StDevP", "Var", "VarP"})
            if (is(refused))
                refuse(fn + QStringLiteral("()"));
        if (is("Count")) {
            if (acceptPunct("*")) {
                expectPunct(")");
                Frag f = make(QStringLiteral("count(*)"), Ty::Int);
                f.aggregate = true;
                return f;
            }
            if (isKw(pos_, "DISTINCT"))
                refuse(QStringLiteral("Count(DISTINCT)"));
            const Frag a = expr();
            expectPunct(")");
            // Counting only asks whether a value is Null, so a Currency column needs no scaling.
            Frag f = make(QStringLiteral("count(%1)").arg(a.raw.isEmpty() ? value(a) : a.raw), Ty::Int);
            f.aggregate = true;
            return f;
        }
        if (is("Sum") || is("Avg") || is("Min") || is("Max")) {
            const Frag a = expr();
            expectPunct(")");
            const QString lower = fn.toLower();
            Frag f;
            // Counts of 1000 and 2000 sum to 3000, and the division gives 0.3. Dividing by 10000.0
            // and not 10000 keeps SQLite from dropping the fraction. Avg takes the next branch and
            // averages scaled values.
            if (a.column == dbCurrency && !is("Avg")) {
                // Currency counts added exactly, then scaled once.
                f = make(QStringLiteral("(%1(%2)/10000.0)").arg(lower, a.raw), Ty::Real);
            } else if (is("Sum") || is("Avg")) {
                f = make(QStringLiteral("%1(%2)").arg(lower, number(a)), is("Avg") || a.ty != Ty::Int ? Ty::Real : Ty::Int);
            } else {
                // Min and Max keep the type of what they look at, so the least of a Date column is
                // still a Date. A condition is counted as -1 or 0 and becomes Int.
                f = make(QStringLiteral("%1(%2)").arg(lower, value(a)), a.ty == Ty::Cond ? Ty::Int : a.ty);
            }
            f.aggregate = true;
            return f;
        }
        // The closing parenthesis is part of the test: only Now(), Date() and Time() without
        // arguments are read from the clock. With an argument the name goes on to the function
        // lookup.
        if ((is("Now") || is("Date") || is("Time")) && acceptPunct(")")) {
            if (is("Now"))
                return make(clockSql(ParamSource::Now, "jet_now()"), Ty::Date);
            if (is("Date"))
                return make(clockSql(ParamSource::Today, "jet_date()"), Ty::Date);
            return make(clockSql(ParamSource::TimeOfDay, "jet_time()"), Ty::Date);
        }
        const QString sqlName = JetFunctionSqlName(fn);
        // Abs is tried only when the function lookup has no name for it. Any other unknown
        // function is refused here, before SQLite sees it.
        if (sqlName.isEmpty()) {
            if (is("Abs")) {
                const Frag a = expr();
                expectPunct(")");
                return make(QStringLiteral("abs(%1)").arg(number(a)), a.ty == Ty::Int ? Ty::Int : Ty::Real);
            }
            refuse(fn + QStringLiteral("()"));
        }
        QStringList args;
        bool aggregate = false;
        if (!acceptPunct(")")) {
            do {
                const Frag a = expr();
                // A function around an aggregate counts as one too, so Format(Sum(x), "0") keeps
                // select() from adding a row number to a summed row.
                aggregate = aggregate || a.aggregate;
                args << value(a);
            } while (acceptPunct(","));
            expectPunct(")");
        }
        Frag f = make(QStringLiteral("%1(%2)").arg(sqlName, args.join(QStringLiteral(", "))), tyOfFunction(fn));
        f.aggregate = aggregate;
        return f;
    }

    // --- statements

    // SELECT [DISTINCT] [TOP n] items FROM ... [WHERE] [GROUP BY] [HAVING]
    // [UNION [ALL] SELECT ...] [ORDER BY]. writeTypes: the column types an
    // INSERT writes the items into.
    struct Sorted {
        // keys holds the sort terms without their direction and fromOn the text from FROM to the
        // end, LIMIT included. Both stay empty unless the rows can be edited and each key is a
        // bare column. wholeTable means no WHERE, no ORDER BY and no TOP.
        QStringList keys;
        QString fromOn;
        bool wholeTable = false;
    };
    // Reads a SELECT from its keyword to the end of its ORDER BY. sub marks one inside another
    // statement, including the later parts of a UNION and the source of an INSERT; such a SELECT
    // may have no TOP and gets no row number. baseTable is set only when the rows can be edited.
    QString select(bool sub, bool wantRowid, const std::vector<int>* writeTypes, QString* baseTable,
                   Sorted* sorted = nullptr)
    {
        expectKw("SELECT");
        QString head = QStringLiteral("SELECT ");
        bool distinct = false;
        if (acceptKw("DISTINCT") || acceptKw("DISTINCTROW")) {
            distinct = true;
            head += QStringLiteral("DISTINCT ");
        } else {
            acceptKw("ALL");
        }
        int top = -1;
        if (isKw(pos_, "TOP")) {
            if (sub)
                refuse(QStringLiteral("サブクエリの TOP"));
            ++pos_;
            if (tok(pos_).kind != SqlToken::Number)
                unexpected();
            // top keeps the position of the number, not the number itself. Its parameter is made
            // when LIMIT is written.
            top = pos_++;
            if (isKw(pos_, "PERCENT"))
                refuse(QStringLiteral("TOP PERCENT"));
        }
        // The FROM clause first: its aliases name the columns of the items.
        const int itemsAt = pos_;
        // The statement is read out of order: FROM first, then back to the items, then on from the
        // end of FROM. Parameters in an ON clause thus get lower numbers than those in the items,
        // although they stand later in the text.
        const int fromAt = findTopLevel(pos_, "FROM");
        QString from;
        int tableRefs = 0;
        const TableInfo* single = nullptr;
        bool aliased = false;
        if (fromAt >= 0) {
            pos_ = fromAt + 1;
            from = fromClause(&tableRefs, &single, &aliased);
        }
        const int afterFrom = pos_;
        pos_ = itemsAt;
        bool aggregate = false;
        const QString items = selectItems(writeTypes, &aggregate);
        // The items must end exactly where FROM was found. Otherwise some token between them was
        // not understood and would be lost.
        if (fromAt >= 0 && pos_ != fromAt)
            unexpected();
        // After the items pos_ stands at FROM, which has already been translated, so reading goes
        // on behind it.
        pos_ = afterFrom;
        QString rest;
        if (!from.isEmpty())
            rest += QStringLiteral(" FROM ") + from;
        const bool filtered = acceptKw("WHERE");
        if (filtered)
            rest += QStringLiteral(" WHERE ") + cond(expr());
        bool grouped = false;
        if (isKw(pos_, "GROUP") && isKw(pos_ + 1, "BY")) {
            pos_ += 2;
            grouped = true;
            rest += QStringLiteral(" GROUP BY ") + keyList(false, nullptr);
        }
        if (acceptKw("HAVING"))
            rest += QStringLiteral(" HAVING ") + cond(expr());
        bool united = false;
        while (acceptKw("UNION")) {
            united = true;
            rest += acceptKw("ALL") ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ");
            // SQLite allows no parentheses around a part of a UNION, so they are read and dropped.
            // The inner select() also reads the WHERE, UNION and ORDER BY that follow it, in their
            // order.
            const bool paren = acceptPunct("(");
            rest += select(true, false, nullptr, nullptr);
            if (paren)
                expectPunct(")");
        }
        std::vector<QString> orderColumns;
        QStringList orderKeys;
        const bool ordered = isKw(pos_, "ORDER") && isKw(pos_ + 1, "BY");
        if (ordered) {
            pos_ += 2;
            rest += QStringLiteral(" ORDER BY ") + keyList(true, &orderColumns, &orderKeys);
        }
        if (top >= 0) {
            // Jet's TOP keeps the rows tied with the last one; LIMIT does
            // not, so TOP with an order must sort by a unique key.
            if (!orderColumns.empty() && !(tableRefs == 1 && single && !grouped && !united && sortsByUniqueKey(*single, orderColumns)))
                refuse(QStringLiteral("一意でない並べ替えの TOP"));
            // The count becomes a parameter like other literals, so statements that differ only in
            // n have the same text.
            rest += QStringLiteral(" LIMIT ") + literalSql(top, 0);
        }
        // One local table read as it stands: its rows can be edited.
        if (wantRowid && !sub && !distinct && !aggregate && !grouped && !united && tableRefs == 1 && single && !aliased
            && single->attributes == 0) {
            // The row number goes in front of all items, so it is the first column of the result.
            // An aliased table is left out above because its own name, used here, is not visible
            // to SQLite once an alias replaces it.
            head += QStringLiteral("%1._rowid_ AS \"__rowid__\", ").arg(QuoteName(single->name));
            if (baseTable)
                *baseTable = single->name;
            // The sizes agree only when every key is a bare column: keyList() adds a term for each
            // key but a column name just for bare ones.
            if (sorted && !orderKeys.isEmpty() && orderColumns.size() == static_cast<size_t>(orderKeys.size())) {
                sorted->keys = orderKeys;
                sorted->fromOn = rest;
            }
            if (sorted)
                sorted->wholeTable = !filtered && !ordered && top < 0;
        }
        return head + items + rest;
    }

    static bool sortsByUniqueKey(const TableInfo& t, const std::vector<QString>& columns)
    {
        for (const IndexDef& ix : t.indexes) {
            // An index without fields would pass the test below with nothing checked, so it is
            // skipped. The sort may hold more columns than the index or hold them in another
            // order, since adding columns to a unique set leaves it unique.
            if (!ix.unique || ix.fields.isEmpty())
                continue;
            bool all = true;
            for (const QString& f : ix.fields)
                all = all && std::any_of(columns.begin(), columns.end(), [&](const QString& c) { return SameName(c, f); });
            if (all)
                return true;
        }
        return false;
    }

    // The first sig index >= from of a keyword outside parentheses, -1 when none.
    int findTopLevel(int from, const char* kw) const
    {
        int depth = 0;
        for (int k = from; k < nsig(); ++k) {
            if (isPunct(k, "("))
                ++depth;
            else if (isPunct(k, ")")) {
                // Going below the starting depth means the subquery has ended, and a UNION means
                // this SELECT has; a FROM beyond either belongs to another SELECT.
                if (--depth < 0)
                    return -1;
            } else if (depth == 0 && isKw(k, kw)) {
                return k;
            } else if (depth == 0 && isKw(k, "UNION")) {
                return -1;
            }
        }
        return -1;
    }

    QString selectItems(const std::vector<int>* writeTypes, bool* aggregate)
    {
        QStringList items;
        // Only expressions without a name are counted. SELECT a+1, b, c+1 names them Expr1000 and
        // Expr1001, and b keeps its own name.
        int expressions = 0;
        do {
            const size_t index = static_cast<size_t>(items.size());
            if (acceptPunct("*")) {
                items << QStringLiteral("*");
                // In a do-while loop continue goes to the condition, so the comma after the star
                // is still read.
                continue;
            }
            if ((tok(pos_).kind == SqlToken::Word || tok(pos_).kind == SqlToken::Bracket) && isPunct(pos_ + 1, ".")
                && isPunct(pos_ + 2, "*")) {
                // The qualifier is written as the alias or as the table's stored name, since
                // SQLite must find it in the FROM clause.
                items << qualifierSql(tok(pos_).value) + QStringLiteral(".*");
                pos_ += 3;
                continue;
            }
            const Frag f = expr();
            *aggregate = *aggregate || f.aggregate;
            QString alias;
            if (acceptKw("AS")) {
                if (!isName(pos_))
                    unexpected();
                alias = tok(pos_++).value;
                // The alias is recorded only after its own expression was read, so an item cannot
                // refer to itself.
                selectAliases_ << alias;
            }
            QString item;
            // In an INSERT the item at this position is converted for the column it fills.
            // Otherwise a bare column leaves as it is stored, so a Currency column yields its
            // count and not the amount.
            if (writeTypes && index < writeTypes->size())
                item = stored(f, (*writeTypes)[index]);
            else
                item = f.raw.isEmpty() ? value(f) : f.raw;
            // Jet names an expression without a name Expr1000, Expr1001, ...
            if (!alias.isEmpty())
                item += QStringLiteral(" AS ") + QuoteName(alias);
            else if (f.raw.isEmpty())
                item += QStringLiteral(" AS \"Expr%1\"").arg(1000 + expressions++);
            items << item;
        } while (acceptPunct(","));
        return items.join(QStringLiteral(", "));
    }

    // GROUP BY or ORDER BY keys; columns receives the bare columns sorted by,
    // terms each key's expression without its direction.
    QString keyList(bool order, std::vector<QString>* columns, QStringList* terms = nullptr)
    {
        QStringList keys;
        do {
            // With literals as parameters a column number would turn into a constant, and sorting
            // by a constant orders nothing.
            if (tok(pos_).kind == SqlToken::Number)
                refuse(QStringLiteral("列番号による並べ替え"));
            const Frag f = expr();
            // The same term serves GROUP BY, so texts the Japanese collation finds equal fall into
            // one group.
            QString key = orderByTerm(f);
            if (terms)
                *terms << key;
            // raw is a quoted name, perhaps with a qualifier. From "T"."Name" the part after the
            // last point is taken and its two quotes cut off, leaving Name for the test against
            // unique indexes.
            if (columns && f.column)
                columns->push_back(f.raw.section(QLatin1Char('.'), -1).mid(1).chopped(1));
            // GROUP BY takes no direction, so an ASC or DESC there is left unread and rejected.
            if (order) {
                if (acceptKw("DESC"))
                    key += QStringLiteral(" DESC");
                else if (acceptKw("ASC"))
                    key += QStringLiteral(" ASC");
            }
            keys << key;
        } while (acceptPunct(","));
        return keys.join(QStringLiteral(", "));
    }

    QString fromClause(int* refs, const TableInfo** single, bool* aliased)
    {
        QString s = tableReference(refs, single, aliased);
        while (acceptPunct(","))
            s += QStringLiteral(", ") + tableReference(refs, single, aliased);
        return s;
    }

    QString tableReference(int* refs, const TableInfo** single, bool* aliased)
    {
        // Joins are read from left to right, and the table on the right is read before its ON, so
        // the condition can use that table's alias.
        QString s = tablePrimary(refs, single, aliased);
        for (;;) {
            QString join;
            if (acceptKw("INNER"))
                join = QStringLiteral(" INNER JOIN ");
            else if (acceptKw("LEFT"))
                join = QStringLiteral(" LEFT JOIN ");
            else if (acceptKw("RIGHT"))
                join = QStringLiteral(" RIGHT JOIN ");
            else
                return s;
            // OUTER is optional and changes nothing, so it is dropped.
            acceptKw("OUTER");
            expectKw("JOIN");
            s += join + tablePrimary(refs, single, aliased);
            expectKw("ON");
            s += QStringLiteral(" ON ") + cond(expr());
        }
    }

    QString tablePrimary(int* refs, const TableInfo** single, bool* aliased)
    {
        QString s;
        // Parentheses hold either a subquery used as a table or a nested join, which Jet writes as
        // (A INNER JOIN B ON ...) INNER JOIN C. The nested join keeps counting in refs.
        if (acceptPunct("(")) {
            if (isKw(pos_, "SELECT")) {
                s = QLatin1Char('(') + select(true, false, nullptr, nullptr) + QLatin1Char(')');
                *refs += 2;  // never a table to edit
            } else {
                s = QLatin1Char('(') + tableReference(refs, single, aliased) + QLatin1Char(')');
            }
            expectPunct(")");
        } else {
            const SqlToken& t = tok(pos_);
            if (t.kind != SqlToken::Bracket && !(t.kind == SqlToken::Word && !isReserved(t.value)))
                unexpected();
            ++pos_;
            // A table the schema does not know is still written, quoted as given, so SQLite
            // reports it and SqliteError turns that into the missing-table error.
            const TableInfo* info = tableNamed(t.value);
            s = QuoteName(info ? info->name : t.value);
            ++*refs;
            *single = info;
            if (isKw(pos_, "IN"))
                refuse(QStringLiteral("FROM ... IN"));
        }
        const bool as = acceptKw("AS");
        // AS may be left out, so any word that is not reserved is taken as an alias. A keyword
        // that can follow a table, such as WHERE, INNER or ON, must therefore be in isReserved, or
        // it would be read as the table's alias.
        if (as || (tok(pos_).kind == SqlToken::Word && !isReserved(tok(pos_).value)) || tok(pos_).kind == SqlToken::Bracket) {
            if (!isName(pos_))
                unexpected();
            const QString alias = tok(pos_++).value;
            // Expressions read from now on can use the alias; FROM is translated before the items
            // for this reason.
            aliases_.push_back({alias, *single});
            *aliased = true;
            s += QStringLiteral(" AS ") + QuoteName(alias);
        }
        return s;
    }

    // Reads the table an INSERT, UPDATE or DELETE writes to and leaves its quoted name in
    // targetName_. The result is null when the schema lacks the table; the callers then write
    // values without converting them.
    const TableInfo* target()
    {
        const SqlToken& t = tok(pos_);
        if (t.kind != SqlToken::Bracket && !(t.kind == SqlToken::Word && !isReserved(t.value)))
            unexpected();
        ++pos_;
        const TableInfo* info = tableNamed(t.value);
        targetName_ = QuoteName(info ? info->name : t.value);
        return info;
    }

    QString insert()
    {
        expectKw("INSERT");
        expectKw("INTO");
        const TableInfo* t = target();
        // Without failOnError a row that breaks a unique or NOT NULL rule is skipped, and the
        // other rows are still written.
        QString s = opt_.failOnError ? QStringLiteral("INSERT INTO ") : QStringLiteral("INSERT OR IGNORE INTO ");
        s += targetName_;
        // types runs in step with the values to come: the i-th value is converted for the i-th
        // column named, or for the i-th column of the table when no list is given. Type 0 writes a
        // value as it stands.
        std::vector<int> types;
        if (acceptPunct("(")) {
            QStringList names;
            do {
                const SqlToken& c = tok(pos_);
                if (!isName(pos_))
                    unexpected();
                ++pos_;
                const ColumnDef* col = t ? columnOf(t, c.value) : nullptr;
                names << QuoteName(col ? col->name : c.value);
                types.push_back(col ? col->type : 0);
            } while (acceptPunct(","));
            expectPunct(")");
            s += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
        } else if (t) {
            for (const ColumnDef& c : t->columns)
                types.push_back(c.type);
        }
        if (acceptKw("VALUES")) {
            expectPunct("(");
            QStringList values;
            do {
                const Frag f = expr();
                const size_t i = static_cast<size_t>(values.size());
                // Extra values beyond the known columns are written unconverted, which leaves the
                // wrong count for SQLite to report.
                values << stored(f, i < types.size() ? types[i] : 0);
            } while (acceptPunct(","));
            expectPunct(")");
            return s + QStringLiteral(" VALUES (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        if (!isKw(pos_, "SELECT"))
            unexpected();
        // The column types go along, so select() converts its items the way the VALUES branch
        // does.
        return s + QLatin1Char(' ') + select(true, false, &types, nullptr);
    }

    QString update()
    {
        expectKw("UPDATE");
        const TableInfo* t = target();
        // An UPDATE over joined tables is refused before SET is expected, so the message names the
        // join and not a stray word.
        if (isKw(pos_, "INNER") || isKw(pos_, "LEFT") || isKw(pos_, "RIGHT") || isPunct(pos_, ","))
            refuse(QStringLiteral("UPDATE の結合"));
        QString s = opt_.failOnError ? QStringLiteral("UPDATE ") : QStringLiteral("UPDATE OR IGNORE ");
        s += targetName_ + QStringLiteral(" SET ");
        expectKw("SET");
        QStringList sets;
        do {
            const SqlToken& c = tok(pos_);
            if (!isName(pos_))
                unexpected();
            ++pos_;
            // The first "=" assigns and must be taken before expr() runs, which would read it as a
            // comparison. In SET a = b = c the column a receives the truth of b = c, as -1 or 0.
            expectPunct("=");
            const ColumnDef* col = t ? columnOf(t, c.value) : nullptr;
            const Frag f = expr();
            // Price = 12.5 stores the count through the literal's parameter, while Price = Price *
            // 2 is a calculated value and goes through jet_in.
            sets << QuoteName(col ? col->name : c.value) + QStringLiteral(" = ") + stored(f, col ? col->type : 0);
        } while (acceptPunct(","));
        s += sets.join(QStringLiteral(", "));
        if (acceptKw("WHERE"))
            s += QStringLiteral(" WHERE ") + cond(expr());
        return s;
    }

    QString remove()
    {
        expectKw("DELETE");
        // DELETE FROM T, DELETE * FROM T and DELETE T.* FROM T all mean the same here. What stands
        // before FROM is skipped, and the table is the one after it.
        if (!acceptPunct("*") && !isKw(pos_, "FROM")) {
            // DELETE table.* FROM table
            if (!isName(pos_) || !isPunct(pos_ + 1, ".") || !isPunct(pos_ + 2, "*"))
                unexpected();
            pos_ += 3;
        }
        expectKw("FROM");
        // The returned table is not needed, as a DELETE writes no values; the call is made for
        // targetName_.
        target();
        if (isKw(pos_, "INNER") || isKw(pos_, "LEFT") || isKw(pos_, "RIGHT") || isPunct(pos_, ","))
            refuse(QStringLiteral("DELETE の結合"));
        QString s = QStringLiteral("DELETE FROM ") + targetName_;
        if (acceptKw("WHERE"))
            s += QStringLiteral(" WHERE ") + cond(expr());
        return s;
    }

    QString sql_;
    // The schema is held by reference, and tables_ and aliases_ point at its tables, so it must
    // outlive the translator and stay unchanged while it runs.
    const SchemaLookup& schema_;
    TranslateOptions opt_;
    std::vector<SqlToken> tok_;
    std::vector<int> sig_;
    SqlToken end_;
    // An index into sig_, not into tok_.
    int pos_ = 0;
    std::vector<const TableInfo*> tables_;
    std::vector<std::pair<QString, const TableInfo*>> aliases_;
    // Shared by the whole statement, subqueries included; a name is looked for here only after no
    // table had such a column.
    QStringList selectAliases_;
    // Entry i belongs to ?i+1 in the text. Entries are only added, never moved or removed, so
    // numbers already written stay right.
    std::vector<ParamSource> params_;
    QString targetName_;
};

} // namespace

Translation TranslateJet(const QString& sql, const SchemaLookup& schema, const TranslateOptions& options)
{
    // A fresh translator for each call, since run() leaves its position and lists filled.
    Translator t(sql, schema, options);
    return t.run();
}

} // namespace vb::dbcore
