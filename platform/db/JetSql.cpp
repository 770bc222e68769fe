#include "platform/db/JetSql.h"

#include "platform/db/Collation.h"
#include "platform/db/Storage.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

namespace vb::dbcore {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || (c.unicode() >= 0x80 && !c.isSpace()); }
bool isWordChar(QChar c) { return isWordStart(c) || c.isDigit() || c == QLatin1Char('$'); }
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

[[noreturn]] void syntax(const QString& sql, const QString& what)
{
    Fail(jeterr::SyntaxError, QStringLiteral("クエリ式 '%1' の構文エラー: %2").arg(sql, what));
}

const QSet<QString>& keywords()
{
    static const QSet<QString> set = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "NULL", "IS", "IN", "LIKE", "BETWEEN", "ORDER",
        "BY", "GROUP", "HAVING", "ASC", "DESC", "AS", "INSERT", "INTO", "VALUES", "UPDATE", "SET",
        "DELETE", "DISTINCT", "DISTINCTROW", "TOP", "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "ON",
        "UNION", "ALL", "EXISTS", "CASE", "WHEN", "THEN", "ELSE", "END", "MOD", "TRUE", "FALSE",
        "ESCAPE", "CREATE", "TABLE", "INDEX", "DROP", "ALTER", "COLUMN", "ADD", "PRIMARY", "KEY",
        "UNIQUE", "CONSTRAINT", "WITH", "LIMIT", "OR", "XOR", "EQV", "IMP"};
    return set;
}

bool isKeyword(const SqlToken& t) { return t.kind == SqlToken::Word && keywords().contains(t.value.toUpper()); }

bool isKw(const SqlToken& t, const char* kw)
{
    return t.kind == SqlToken::Word && t.value.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
}

bool isPunct(const SqlToken& t, const char* p) { return t.kind == SqlToken::Punct && t.text == QLatin1String(p); }

} // namespace

QString QuoteText(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString QuoteName(const QString& name)
{
    QString s = name;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

std::vector<SqlToken> TokenizeJet(const QString& s)
{
    std::vector<SqlToken> out;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        int j = i + 1;
        if (c.isSpace()) {
            while (j < n && s[j].isSpace())
                ++j;
            out.push_back({SqlToken::Space, s.mid(i, j - i), {}, {}});
        } else if (c == QLatin1Char('[')) {
            j = s.indexOf(QLatin1Char(']'), i + 1);
            if (j < 0)
                syntax(s, QStringLiteral("']' がありません"));
            out.push_back({SqlToken::Bracket, s.mid(i, j - i + 1), s.mid(i + 1, j - i - 1), {}});
            j += 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString v;
            for (;;) {
                if (j >= n)
                    syntax(s, QStringLiteral("文字列が閉じていません"));
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        v += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                v += s[j++];
            }
            out.push_back({SqlToken::String, s.mid(i, j - i + 1), v, {}});
            j += 1;
        } else if (c == QLatin1Char('#')) {
            j = s.indexOf(QLatin1Char('#'), i + 1);
            if (j < 0)
                syntax(s, QStringLiteral("日付の '#' が閉じていません"));
            out.push_back({SqlToken::Date, s.mid(i, j - i + 1), s.mid(i + 1, j - i - 1), {}});
            j += 1;
        } else if (isAsciiDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isAsciiDigit(s[i + 1]))) {
            while (j < n && (isAsciiDigit(s[j]) || s[j] == QLatin1Char('.')))
                ++j;
            if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && isAsciiDigit(s[k])) {
                    j = k;
                    while (j < n && isAsciiDigit(s[j]))
                        ++j;
                }
            }
            out.push_back({SqlToken::Number, s.mid(i, j - i), s.mid(i, j - i), {}});
        } else if (isWordStart(c)) {
            while (j < n && isWordChar(s[j]))
                ++j;
            out.push_back({SqlToken::Word, s.mid(i, j - i), s.mid(i, j - i), {}});
        } else {
            static const QStringList two = {"<>", "<=", ">=", "!=", "||"};
            const QString pair = s.mid(i, 2);
            if (two.contains(pair))
                j = i + 2;
            out.push_back({SqlToken::Punct, s.mid(i, j - i), s.mid(i, j - i), {}});
        }
        i = j;
    }
    // table.column into one token
    std::vector<SqlToken> merged;
    for (size_t k = 0; k < out.size(); ++k) {
        if (k + 2 < out.size() && (out[k].kind == SqlToken::Word || out[k].kind == SqlToken::Bracket)
            && out[k + 1].kind == SqlToken::Punct && out[k + 1].text == QLatin1String(".")
            && (out[k + 2].kind == SqlToken::Word || out[k + 2].kind == SqlToken::Bracket)) {
            merged.push_back({SqlToken::Qualified, out[k].text + out[k + 1].text + out[k + 2].text, out[k + 2].value,
                              out[k].value});
            k += 2;
        } else {
            merged.push_back(out[k]);
        }
    }
    return merged;
}

bool JetDateToStored(const QString& literal, QString* stored)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\d{1,4})[/\-.](\d{1,2})[/\-.](\d{1,4}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const auto m = re.match(literal);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(4).isEmpty()))
        return false;
    QDate date(1899, 12, 30);
    if (!m.captured(1).isEmpty()) {
        int y, mo, d;
        if (m.captured(1).size() >= 3) {
            y = m.captured(1).toInt();
            mo = m.captured(2).toInt();
            d = m.captured(3).toInt();
        } else {
            mo = m.captured(1).toInt();
            d = m.captured(2).toInt();
            y = m.captured(3).toInt();
            if (m.captured(3).size() <= 2)
                y += y < 30 ? 2000 : 1900;
        }
        date = QDate(y, mo, d);
        if (!date.isValid())
            return false;
    }
    int h = 0, mi = 0, se = 0;
    if (!m.captured(4).isEmpty()) {
        h = m.captured(4).toInt();
        mi = m.captured(5).toInt();
        se = m.captured(6).toInt();
        const QString ap = m.captured(7).toUpper();
        if (ap == QLatin1String("PM") && h < 12)
            h += 12;
        if (ap == QLatin1String("AM") && h == 12)
            h = 0;
        if (h > 23 || mi > 59 || se > 59)
            return false;
    }
    QString s = QString::asprintf("%04d/%02d/%02d", date.year(), date.month(), date.day());
    if (h || mi || se)
        s += QString::asprintf(" %02d:%02d:%02d", h, mi, se);
    *stored = s;
    return true;
}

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
            const int j = p.indexOf(QLatin1Char(']'), i + 1);
            if (j < 0) {
                out += QStringLiteral("[[]");
                continue;
            }
            out += p.mid(i, j - i + 1);
            i = j;
        } else
            out += c;
    }
    return out;
}

namespace {

struct ColRef {
    QString name;
    int type = 0;
};

class Translator {
public:
    Translator(const QString& sql, const SchemaLookup& schema, const TranslateOptions& options)
        : sql_(sql), schema_(schema), opt_(options), tok_(TokenizeJet(sql))
    {
        out_.reserve(tok_.size());
        for (const auto& t : tok_)
            out_.push_back(t.text);
        types_.assign(tok_.size(), 0);
        pre_.assign(tok_.size(), QString());
        post_.assign(tok_.size(), QString());
        raw_.assign(tok_.size(), false);
        for (int i = 0; i < static_cast<int>(tok_.size()); ++i)
            if (tok_[static_cast<size_t>(i)].kind != SqlToken::Space)
                sig_.push_back(i);
    }

    QString run(QString* baseTable)
    {
        if (sig_.empty())
            return QString();
        collectTables();
        resolveTokens();
        const QString first = tok(0).value.toUpper();
        if (first == QLatin1String("INSERT"))
            insertStatement();
        else if (first == QLatin1String("UPDATE"))
            updateStatement();
        else if (first == QLatin1String("DELETE")) {
            if (sig_.size() > 1 && isPunct(tok(1), "*"))
                out_[static_cast<size_t>(sig_[1])].clear();
        }
        concatenations();
        QString limit;
        if (first == QLatin1String("SELECT"))
            selectStatement(baseTable, &limit);
        scaleCurrency();
        QString s;
        for (size_t i = 0; i < out_.size(); ++i)
            s += pre_[i] + out_[i] + post_[i];
        return s + limit;
    }

private:
    const SqlToken& tok(int sigIndex) const { return tok_[static_cast<size_t>(sig_[static_cast<size_t>(sigIndex)])]; }
    QString& outAt(int sigIndex) { return out_[static_cast<size_t>(sig_[static_cast<size_t>(sigIndex)])]; }
    int nsig() const { return static_cast<int>(sig_.size()); }

    void collectTables()
    {
        if (opt_.rowTable) {
            tables_.push_back(opt_.rowTable);
            return;
        }
        for (int k = 0; k < nsig(); ++k) {
            const SqlToken& t = tok(k);
            QString name;
            if (t.kind == SqlToken::Word || t.kind == SqlToken::Bracket)
                name = t.value;
            else if (t.kind == SqlToken::Qualified)
                name = t.qualifier;
            else
                continue;
            if (t.kind == SqlToken::Word && isKeyword(t))
                continue;
            // "INSERT into 表(列,...)": a table name right before its column list.
            if (t.kind == SqlToken::Word && k + 1 < nsig() && isPunct(tok(k + 1), "(")
                && !(k > 0 && (isKw(tok(k - 1), "INTO") || isKw(tok(k - 1), "TABLE") || isKw(tok(k - 1), "ON"))))
                continue;
            const QString stored = schema_.resolveTable(name);
            if (stored.isEmpty())
                continue;
            const TableInfo* info = schema_.table(stored);
            if (info && std::find(tables_.begin(), tables_.end(), info) == tables_.end())
                tables_.push_back(info);
        }
    }

    bool findColumn(const QString& name, const QString& qualifier, ColRef* ref) const
    {
        for (const TableInfo* t : tables_) {
            if (!qualifier.isEmpty() && !SameName(t->name, qualifier) && !opt_.rowTable)
                continue;
            for (const ColumnDef& c : t->columns) {
                if (SameName(c.name, name)) {
                    ref->name = c.name;
                    ref->type = c.type;
                    return true;
                }
            }
        }
        return false;
    }

    void resolveTokens()
    {
        QString prevKw;
        for (int k = 0; k < nsig(); ++k) {
            const SqlToken& t = tok(k);
            QString& o = outAt(k);
            const int ti = sig_[static_cast<size_t>(k)];
            switch (t.kind) {
            case SqlToken::String:
                o = QuoteText(t.value);
                break;
            case SqlToken::Date: {
                QString stored;
                if (!JetDateToStored(t.value, &stored))
                    syntax(sql_, QStringLiteral("日付 '%1'").arg(t.text));
                o = QuoteText(stored);
                break;
            }
            case SqlToken::Punct:
                if (t.text == QLatin1String("&"))
                    o = QStringLiteral("||");
                break;
            case SqlToken::Word:
                if (k + 1 < nsig() && isPunct(tok(k + 1), "(") && !JetFunctionSqlName(t.value).isEmpty()) {
                    // Jet's functions under names of their own (some, like
                    // IsNull and Left, are words of SQLite's syntax).
                    o = JetFunctionSqlName(t.value);
                    break;
                }
                if (isKeyword(t)) {
                    const QString kw = t.value.toUpper();
                    if (kw == QLatin1String("TRUE"))
                        o = QStringLiteral("-1");
                    else if (kw == QLatin1String("FALSE"))
                        o = QStringLiteral("0");
                    else if (kw == QLatin1String("DISTINCTROW"))
                        o = QStringLiteral("DISTINCT");
                    else if (kw == QLatin1String("MOD"))
                        o = QStringLiteral("%");
                    else if (kw == QLatin1String("LIKE") && opt_.flavour == LikeFlavour::Dao && k + 1 < nsig()
                             && tok(k + 1).kind == SqlToken::String) {
                        outAt(k + 1) = QuoteText(DaoPatternToAdo(tok(k + 1).value));
                        ++k;
                    }
                    prevKw = kw;
                    break;
                }
                if (k + 1 < nsig() && isPunct(tok(k + 1), "(")
                    && !(k > 0 && (isKw(tok(k - 1), "INTO") || isKw(tok(k - 1), "TABLE") || isKw(tok(k - 1), "ON"))))
                    break;  // a function of SQLite's own (Max, Count, ...)
                [[fallthrough]];
            case SqlToken::Bracket: {
                ColRef col;
                const bool tableContext = prevKw == QLatin1String("FROM") || prevKw == QLatin1String("INTO")
                    || prevKw == QLatin1String("UPDATE") || prevKw == QLatin1String("JOIN")
                    || prevKw == QLatin1String("TABLE");
                const bool isCol = findColumn(t.value, QString(), &col);
                const QString table = opt_.rowTable ? QString() : schema_.resolveTable(t.value);
                if (!table.isEmpty() && (tableContext || !isCol))
                    o = QuoteName(table);
                else if (isCol) {
                    o = QuoteName(col.name);
                    types_[static_cast<size_t>(ti)] = col.type;
                } else if (t.kind == SqlToken::Bracket)
                    o = QuoteName(t.value);
                break;
            }
            case SqlToken::Qualified: {
                ColRef col;
                const QString table = opt_.rowTable ? QString() : schema_.resolveTable(t.qualifier);
                const QString q = QuoteName(table.isEmpty() ? t.qualifier : table);
                if (findColumn(t.value, t.qualifier, &col) || findColumn(t.value, QString(), &col)) {
                    o = q + QLatin1Char('.') + QuoteName(col.name);
                    types_[static_cast<size_t>(ti)] = col.type;
                } else {
                    o = q + QLatin1Char('.') + QuoteName(t.value);
                }
                break;
            }
            default:
                break;
            }
        }
    }

    // Sig index of the matching ")" for a "(" at k.
    int closing(int k) const
    {
        int depth = 0;
        for (int j = k; j < nsig(); ++j) {
            if (isPunct(tok(j), "("))
                ++depth;
            else if (isPunct(tok(j), ")") && --depth == 0)
                return j;
        }
        syntax(sql_, QStringLiteral("')' がありません"));
    }

    // Splits [from, to) at commas of depth 0 into ranges of sig indexes.
    std::vector<std::pair<int, int>> splitList(int from, int to) const
    {
        std::vector<std::pair<int, int>> items;
        int depth = 0, start = from;
        for (int j = from; j < to; ++j) {
            if (isPunct(tok(j), "("))
                ++depth;
            else if (isPunct(tok(j), ")"))
                --depth;
            else if (depth == 0 && isPunct(tok(j), ",")) {
                items.push_back({start, j});
                start = j + 1;
            }
        }
        if (start < to)
            items.push_back({start, to});
        return items;
    }

    // First sig index >= from of the keyword at depth 0, else `to`.
    int findKw(int from, int to, const char* kw) const
    {
        int depth = 0;
        for (int j = from; j < to; ++j) {
            if (isPunct(tok(j), "("))
                ++depth;
            else if (isPunct(tok(j), ")"))
                --depth;
            else if (depth == 0 && isKw(tok(j), kw))
                return j;
        }
        return to;
    }

    bool isColRef(int k) const
    {
        return types_[static_cast<size_t>(sig_[static_cast<size_t>(k)])] != 0
            || tok(k).kind == SqlToken::Qualified;
    }
    int typeAt(int k) const { return types_[static_cast<size_t>(sig_[static_cast<size_t>(k)])]; }
    void markRaw(int k) { raw_[static_cast<size_t>(sig_[static_cast<size_t>(k)])] = true; }

    void wrap(int first, int last, int type)
    {
        if (type == dbText || type == dbMemo || type == 0 || first > last)
            return;
        pre_[static_cast<size_t>(sig_[static_cast<size_t>(first)])].prepend(QStringLiteral("jet_in("));
        post_[static_cast<size_t>(sig_[static_cast<size_t>(last)])].append(QStringLiteral(", %1)").arg(type));
    }

    const TableInfo* targetTable(int k) const
    {
        if (k >= nsig())
            return nullptr;
        const SqlToken& t = tok(k);
        if (t.kind != SqlToken::Word && t.kind != SqlToken::Bracket)
            return nullptr;
        const QString stored = schema_.resolveTable(t.value);
        return stored.isEmpty() ? nullptr : schema_.table(stored);
    }

    int columnType(const TableInfo* t, const QString& name) const
    {
        for (const ColumnDef& c : t->columns)
            if (SameName(c.name, name))
                return c.type;
        return 0;
    }

    void insertStatement()
    {
        if (!opt_.failOnError)
            outAt(0) = QStringLiteral("INSERT OR IGNORE");
        const int into = findKw(1, nsig(), "INTO");
        const TableInfo* t = targetTable(into + 1);
        if (!t)
            return;
        int k = into + 2;
        std::vector<int> types;
        if (k < nsig() && isPunct(tok(k), "(")) {
            const int close = closing(k);
            for (auto [a, b] : splitList(k + 1, close)) {
                types.push_back(b > a ? columnType(t, tok(a).value) : 0);
                for (int j = a; j < b; ++j)
                    markRaw(j);
            }
            k = close + 1;
        } else {
            for (const ColumnDef& c : t->columns)
                types.push_back(c.type);
        }
        std::vector<std::pair<int, int>> values;
        if (k < nsig() && isKw(tok(k), "VALUES") && k + 1 < nsig() && isPunct(tok(k + 1), "(")) {
            values = splitList(k + 2, closing(k + 1));
        } else if (k < nsig() && isKw(tok(k), "SELECT")) {
            int from = k + 1;
            if (from < nsig() && (isKw(tok(from), "DISTINCT") || isKw(tok(from), "DISTINCTROW")))
                ++from;
            const int end = findKw(from, nsig(), "FROM");
            values = splitList(from, end);
            if (values.size() == 1 && values[0].second - values[0].first == 1 && isPunct(tok(values[0].first), "*"))
                values.clear();
        }
        for (size_t v = 0; v < values.size() && v < types.size(); ++v)
            wrap(values[v].first, values[v].second - 1, types[v]);
    }

    void updateStatement()
    {
        if (!opt_.failOnError)
            outAt(0) = QStringLiteral("UPDATE OR IGNORE");
        const TableInfo* t = targetTable(1);
        if (!t)
            return;
        const int set = findKw(2, nsig(), "SET");
        const int where = findKw(set + 1, nsig(), "WHERE");
        for (auto [a, b] : splitList(set + 1, where)) {
            if (b - a < 3 || !isPunct(tok(a + 1), "="))
                continue;
            markRaw(a);
            wrap(a + 2, b - 1, columnType(t, tok(a).value));
        }
    }

    void selectStatement(QString* baseTable, QString* limit)
    {
        int from = 1;
        bool distinct = false;
        if (from < nsig() && (isKw(tok(from), "DISTINCT") || isKw(tok(from), "DISTINCTROW"))) {
            distinct = true;
            ++from;
        }
        if (from + 1 < nsig() && isKw(tok(from), "TOP") && tok(from + 1).kind == SqlToken::Number) {
            *limit = QStringLiteral(" LIMIT ") + tok(from + 1).value;
            outAt(from).clear();
            outAt(from + 1).clear();
            from += 2;
        }
        const int fromKw = findKw(from, nsig(), "FROM");
        bool aggregate = false;
        for (auto [a, b] : splitList(from, fromKw)) {
            const int len = b - a;
            if (len >= 1 && isColRef(a)
                && (len == 1 || (len == 2 && tok(a + 1).kind != SqlToken::Punct)
                    || (len == 3 && isKw(tok(a + 1), "AS"))))
                markRaw(a);
            for (int j = a; j < b; ++j) {
                static const QStringList aggregates = {"SUM", "MAX", "MIN", "COUNT", "AVG", "FIRST", "LAST"};
                if (tok(j).kind == SqlToken::Word && j + 1 < b && isPunct(tok(j + 1), "(")
                    && aggregates.contains(tok(j).value.toUpper()))
                    aggregate = true;
            }
        }
        aggregatesOfCurrency(from, fromKw);
        const int order = findKw(fromKw, nsig(), "ORDER");
        if (order + 1 < nsig() && isKw(tok(order + 1), "BY")) {
            for (auto [a, b] : splitList(order + 2, nsig())) {
                const int len = b - a;
                if (len >= 1 && isColRef(a)
                    && (len == 1 || (len == 2 && (isKw(tok(a + 1), "ASC") || isKw(tok(a + 1), "DESC")))))
                    markRaw(a);
                // Texts sort in Japanese order; a column known to hold no
                // text (numbers, dates) keeps its own.
                int last = b - 1;
                while (last >= a && isPunct(tok(last), ";"))
                    --last;
                if (last > a && (isKw(tok(last), "ASC") || isKw(tok(last), "DESC")))
                    --last;
                if (last >= a && !(last == a && typeAt(a) != 0 && typeAt(a) != dbText && typeAt(a) != dbMemo)) {
                    pre_[static_cast<size_t>(sig_[static_cast<size_t>(a)])].prepend(QLatin1Char('('));
                    post_[static_cast<size_t>(sig_[static_cast<size_t>(last)])].append(QStringLiteral(") COLLATE ") + QLatin1String(kJapaneseOrder));
                }
            }
        }
        // One local table read as it stands: its rows can be edited.
        if (!opt_.wantRowid || distinct || aggregate || fromKw + 1 >= nsig())
            return;
        const int group = findKw(fromKw, nsig(), "GROUP");
        if (group < nsig())
            return;
        const int after = fromKw + 2;
        if (after < nsig() && !isKw(tok(after), "WHERE") && !isKw(tok(after), "ORDER"))
            return;
        const TableInfo* t = targetTable(fromKw + 1);
        if (!t || t->attributes != 0)
            return;
        outAt(0) += QStringLiteral(" %1._rowid_ AS \"__rowid__\",").arg(QuoteName(t->name));
        if (baseTable)
            *baseTable = t->name;
    }

    // Sig index of the "(" matching a ")" at k.
    int opening(int k) const
    {
        int depth = 0;
        for (int j = k; j >= 0; --j) {
            if (isPunct(tok(j), ")"))
                ++depth;
            else if (isPunct(tok(j), "(") && --depth == 0)
                return j;
        }
        syntax(sql_, QStringLiteral("'(' がありません"));
    }

    // Jet's & takes Null as an empty text: each operand of & (a name, a
    // literal, a call or a bracketed expression) becomes IFNULL(x, '').
    void concatenations()
    {
        for (int k = 1; k + 1 < nsig(); ++k) {
            if (!isPunct(tok(k), "&"))
                continue;
            int first = k - 1;
            if (isPunct(tok(first), ")")) {
                first = opening(first);
                if (first > 0 && tok(first - 1).kind == SqlToken::Word
                    && (!isKeyword(tok(first - 1)) || !JetFunctionSqlName(tok(first - 1).value).isEmpty()))
                    --first;
            }
            pre_[static_cast<size_t>(sig_[static_cast<size_t>(first)])].prepend(QStringLiteral("IFNULL("));
            post_[static_cast<size_t>(sig_[static_cast<size_t>(k - 1)])].append(QStringLiteral(", '')"));
            int last = k + 1;
            if (tok(last).kind == SqlToken::Word && last + 1 < nsig() && isPunct(tok(last + 1), "("))
                last = closing(last + 1);
            else if (isPunct(tok(last), "("))
                last = closing(last);
            pre_[static_cast<size_t>(sig_[static_cast<size_t>(k + 1)])].prepend(QStringLiteral("IFNULL("));
            post_[static_cast<size_t>(sig_[static_cast<size_t>(last)])].append(QStringLiteral(", '')"));
        }
    }

    // Sum/Max/Min of a Currency column add the stored counts and scale once.
    void aggregatesOfCurrency(int from, int to)
    {
        for (int j = from; j + 3 < to; ++j) {
            if (tok(j).kind != SqlToken::Word || !isPunct(tok(j + 1), "(") || !isPunct(tok(j + 3), ")"))
                continue;
            const QString fn = tok(j).value.toUpper();
            if ((fn == QLatin1String("SUM") || fn == QLatin1String("MAX") || fn == QLatin1String("MIN"))
                && typeAt(j + 2) == dbCurrency) {
                markRaw(j + 2);
                pre_[static_cast<size_t>(sig_[static_cast<size_t>(j)])].prepend(QLatin1Char('('));
                post_[static_cast<size_t>(sig_[static_cast<size_t>(j + 3)])].append(QStringLiteral("/10000.0)"));
            }
        }
    }

    void scaleCurrency()
    {
        // A text compared with a Currency column compares as its number.
        static const QStringList comparisons = {"=", "<>", "<", ">", "<=", ">="};
        for (int k = 0; k < nsig() && !opt_.rowTable; ++k) {
            if (typeAt(k) != dbCurrency || raw_[static_cast<size_t>(sig_[static_cast<size_t>(k)])])
                continue;
            for (int other : {k + 2, k - 2}) {
                const int op = (k + other) / 2;
                if (other < 0 || other >= nsig() || tok(other).kind != SqlToken::String || tok(op).kind != SqlToken::Punct
                    || !comparisons.contains(tok(op).text))
                    continue;
                pre_[static_cast<size_t>(sig_[static_cast<size_t>(other)])].prepend(QStringLiteral("CAST("));
                post_[static_cast<size_t>(sig_[static_cast<size_t>(other)])].append(QStringLiteral(" AS REAL)"));
            }
        }
        for (size_t i = 0; i < tok_.size(); ++i)
            if (types_[i] == dbCurrency && !raw_[i] && !opt_.rowTable)
                out_[i] = QStringLiteral("jet_cur_out(%1)").arg(out_[i]);
    }

    QString sql_;
    const SchemaLookup& schema_;
    TranslateOptions opt_;
    std::vector<SqlToken> tok_;
    std::vector<QString> out_;
    std::vector<QString> pre_, post_;  // wrappers around a token
    std::vector<int> types_;
    std::vector<bool> raw_;
    std::vector<int> sig_;
    std::vector<const TableInfo*> tables_;
};

} // namespace

QString TranslateJet(const QString& sql, const SchemaLookup& schema, const TranslateOptions& options,
                     QString* baseTable)
{
    Translator t(sql, schema, options);
    return t.run(baseTable);
}

} // namespace vb::dbcore
