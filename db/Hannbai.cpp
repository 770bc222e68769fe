#include "db/Hannbai.h"

#include "db/FailureCause.h"

#include "platform/conv/Conversions.h"

#include <QRegularExpression>

using namespace vb;

ADODB::Connection DbConnection;
DAO::Database LookupDb;
DAO::Database DaoDb;
DAO::Database KojiDb;
ADODB::Recordset WorkRecordset;

namespace {

constexpr int ObjectNotSet = 91;

} // namespace

namespace {

int Open(ADODB::Connection& cn, const QString& path, const QString& mode, QString* failure)
{
    int result = -1;
    try {
        cn = ADODB::Connection();
        cn.setConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + mode + ";Persist Security Info=False");
        cn.Open(cn.ConnectionString(), QString(), QString(), -1);
        result = 0;
    } catch (const RuntimeError& e) {
        const QString cause = FailureCause(e);
        if (failure)
            *failure = "データベースのオープンエラー：" + cause + "\r\n\r\n(" + path + ")";
    }
    return result;
}

} // namespace

int OpenConnection(ADODB::Connection& cn, const QString& path, QString* failure)
{
    return Open(cn, path, QString(), failure);
}

int OpenConnectionToRead(ADODB::Connection& cn, const QString& path, QString* failure)
{
    return Open(cn, path, QStringLiteral(";Mode=Read"), failure);
}

int CloseConnection(ADODB::Connection& cn, QString* failure)
{
    int result = -1;
    try {
        if (cn.isNothing())
            rterr::Raise(ObjectNotSet);
        cn.Close();
        cn.setNothing();
        result = 0;
    } catch (const RuntimeError& e) {
        if (failure)
            *failure = "データベースのクローズエラー：" + FailureCause(e);
    }
    return result;
}

QString SqlText(const QString& s)
{
    if (Trim(s).isEmpty())
        return "NULL";
    QString quoted = s;
    quoted.replace('\'', "''");
    return '\'' + quoted + '\'';
}

QString SqlLikeText(const QString& s, LikeKind kind)
{
    const QString special = kind == LikeKind::Dao ? QStringLiteral("*?#[") : QStringLiteral("%_[");
    QString out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        if (c == '\'')
            out += "''";
        else if (special.contains(c))
            out += QString('[') + c + ']';
        else
            out += c;
    }
    return out;
}

QString SqlDate(const QString& s)
{
    const QString text = Trim(s);
    if (text.isEmpty() || text == "0000/00/00")
        return "NULL";
    QString literal = text;
    if (IsDate(text)) {
        // CDate keeps a year of three or four digits as written and reads a
        // one- or two-digit year through the 29/30 window.
        const Variant date = CDate(text);
        if (Year(date) == 1001 && Month(date) == 1 && Day(date) == 1)
            return "NULL"; // the stored "no date"
        literal = Format(date, "yyyy/mm/dd");
    } else if (literal.contains('#')) {
        // A "#" would end the literal early and let the rest of the text
        // into the statement.
        rterr::Raise(rterr::TypeMismatch);
    }
    return '#' + literal + '#';
}

QString SqlNumber(const QString& s)
{
    if (s.isEmpty())
        return "NULL";
    // A blank text goes through as it is; anything else must be one plain
    // number, so that no other text can reach the statement.
    static const QRegularExpression number(QStringLiteral("^ *[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)? *$"));
    if (!Trim(s).isEmpty() && !number.match(s).hasMatch())
        rterr::Raise(rterr::TypeMismatch);
    return s;
}

QString NzText(const Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return QString();
    return value.toString();
}
