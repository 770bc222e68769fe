#include "search/SearchRules.h"

#include "common/EraDate.h"
#include "common/TypedNumber.h"
#include "platform/conv/Conversions.h"

using namespace vb;

QString BlankNoDate(const QString& date)
{
    return date == QLatin1String("0000/00/00") ? QString() : date;
}

long NonNegative(long n)
{
    return n > 0 ? n : 0;
}

long PositiveWholeNumber(const QString& text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 9)
        return 0;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    return digits.toLong();
}

QString SortClause(const QString& kind, int index)
{
    static const char* const Columns[] = {nullptr, "日付 ", "得意先Ｎｏ ", "得意先名 ", "工事Ｎｏ ", "工事名 ", "合計金額 "};
    const QString number = kind + QStringLiteral("Ｎｏ ");
    if (index < 0 || index > 13)
        index = 0;
    const QString desc = index % 2 == 1 ? QStringLiteral("Desc ") : QString();
    if (index < 2)
        return number + desc;
    return QString::fromUtf8(Columns[index / 2]) + desc + QLatin1Char(',') + number;
}

SearchFilter EffectiveFilter(const SearchFilter& filter)
{
    SearchFilter f = filter;
    if (f.dateFrom.trimmed().isEmpty())
        f.dateFrom.clear(), f.dateTo.clear();
    else if (f.dateTo.trimmed().isEmpty())
        f.dateTo = f.dateFrom;
    return f;
}

namespace {

// A date text as the search's literal "#yyyy-mm-dd#".
QString DateLiteral(const QString& date)
{
    const Variant d = CDateEra(date, false);
    return QLatin1Char('#') + FormatDateEra(d, QStringLiteral("yyyy-mm-dd")).toText() + QLatin1Char('#');
}

} // namespace

QString SearchStatement(const QString& kind, int sortIndex, const SearchFilter& filter)
{
    const SearchFilter f = EffectiveFilter(filter);
    const QString table = QStringLiteral("SELECT * FROM ") + kind + QStringLiteral("テーブル");
    QStringList conditions;
    if (f.customerCode != 0)
        conditions << QStringLiteral("得意先Ｎｏ = ") + QString::number(f.customerCode);
    if (f.jobCode != 0)
        conditions << QStringLiteral("工事Ｎｏ = ") + QString::number(f.jobCode);
    QString sql = table;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    if (!f.dateFrom.isEmpty()) {
        sql += conditions.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ");
        sql += QStringLiteral("日付 >= ") + DateLiteral(f.dateFrom) + QStringLiteral(" and 日付 <= ")
               + DateLiteral(f.dateTo) + QStringLiteral(" order by ");
    } else {
        sql += QStringLiteral(" order by ");
    }
    return sql + SortClause(kind, sortIndex);
}

bool IsStoredDocument(DAO::Database& db, const QString& kind, long number)
{
    DAO::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + kind + QStringLiteral("テーブル where ") + kind
                                             + QStringLiteral("Ｎｏ = ") + QString::number(number) + QStringLiteral(" "),
                                         dbOpenDynaset);
    const bool stored = rs.RecordCount() > 0;
    rs.Close();
    return stored;
}

bool HasStoredDocuments(DAO::Database& db, const QString& kind)
{
    DAO::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS 件数 FROM ") + kind + QStringLiteral("テーブル"),
                                         dbOpenSnapshot);
    const bool any = rs.RecordCount() > 0 && Val(rs.Fields(0).Value().toText()) > 0;
    rs.Close();
    return any;
}

QString ListEntryText(long code, const QString& name)
{
    const QString digits = QString::number(code);
    return digits.rightJustified(3, QLatin1Char(' ')).right(3) + QLatin1Char(':') + name;
}

namespace {

// A text as the customer box compares it: without the blanks around it,
// full-width Latin letters, digits and signs as half-width ones, letters in
// one case. Kana keep their width and kind, as the master holds them.
QString CustomerKey(const QString& text)
{
    QString key = text.trimmed();
    for (QChar& c : key)
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - 0xFEE0);
        else if (c.unicode() == 0x3000)
            c = QLatin1Char(' ');
    return key.trimmed().toCaseFolded();
}

bool AllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

TypedCustomer NamedCustomer(const QString& typed, const std::vector<ListedCustomer>& listed)
{
    const QString key = CustomerKey(typed);
    if (key.isEmpty())
        return {true, false, 0};
    const auto byCode = [&](long code) -> const ListedCustomer* {
        for (const ListedCustomer& c : listed)
            if (c.code == code)
                return &c;
        return nullptr;
    };
    // A code, alone or as its entry begins.
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    const QString codePart = (colon >= 0 ? key.left(colon) : key).trimmed();
    if (AllDigits(codePart) && codePart.size() <= 9) {
        const ListedCustomer* c = byCode(codePart.toLong());
        const QString rest = colon >= 0 ? key.mid(colon + 1) : QString();
        if (c && (rest.isEmpty() || CustomerKey(c->name).startsWith(rest)))
            return {true, false, c->code};
        if (colon < 0 || c)
            return {};
    }
    // A name or kana: one whole fit before any that only begins so.
    for (const bool whole : {true, false}) {
        long found = 0;
        int fits = 0;
        for (const ListedCustomer& c : listed) {
            if (c.name.isEmpty())
                continue;
            const QString name = CustomerKey(c.name);
            const QString kana = CustomerKey(c.kana);
            const bool fit = whole ? (name == key || kana == key)
                                   : (name.startsWith(key) || (!kana.isEmpty() && kana.startsWith(key)));
            if (fit) {
                found = c.code;
                ++fits;
            }
        }
        if (fits == 1)
            return {true, false, found};
        if (fits > 1 && !whole)
            return {false, true, 0};
    }
    return {};
}
