#include "db/FixData.h"

#include "db/Hannbai.h"
#include "platform/db/Transaction.h"
#include "platform/forms/MsgBox.h"

#include <QHash>

using namespace vb;

namespace {

const char* const FixKinds[] = {"見積書", "請求書", "支払書"};

// Inside the repair's transaction: no events run until it has ended.
void Run(ADODB::Connection& cn, const QString& sql)
{
    cn.Execute(sql, nullptr, -1);
}

QString PastDates(const QString& table)
{
    return "UPDATE " + table
           + " set 日付 = DateAdd(\"yyyy\",+100,日付), 有効期限 = DateAdd(\"yyyy\",+100,有効期限) where year(日付)<=1990  ";
}

QString FutureDates(const QString& table)
{
    return "UPDATE " + table
           + " set 日付 = DateAdd(\"yyyy\",-12,日付), 有効期限 = DateAdd(\"yyyy\",-12,有効期限) where DateDiff(\"yyyy\",now(), 日付 )>1  ";
}

// The remark number of a remark text as the lookup finds it (the first row
// whose text equals it), or Null when no remark has that text. The text
// goes into the statement as a literal with its quotes doubled.
Variant RemarkNumber(ADODB::Connection& cn, const QString& text, QHash<QString, Variant>& known)
{
    const auto it = known.constFind(text);
    if (it != known.constEnd())
        return *it;
    QString literal = text;
    literal.replace('\'', "''");
    ADODB::Recordset rs;
    rs.Open("SELECT * from 備考テーブル where 備考内容='" + literal + "' ", cn, ADODB::adOpenStatic,
            ADODB::adLockReadOnly, -1);
    Variant number = Variant::Null();
    if (rs.RecordCount() > 0)
        number = rs.Fields("Ｎｏ").Value();
    rs.Close();
    known.insert(text, number);
    return number;
}

void RelinkRemarks(ADODB::Connection& cn, const QString& kind, QHash<QString, Variant>& known)
{
    const QString table = kind + "テーブル";
    const QString numberColumn = kind + "Ｎｏ";
    ADODB::Recordset rs;
    // 見積書's query ends in one blank, the other two in two.
    const QString tail = kind == "見積書" ? " " : "  ";
    rs.Open("SELECT * from " + table + " where not 備考５ is Null" + tail, cn, ADODB::adOpenStatic, ADODB::adLockReadOnly, -1);
    if (rs.RecordCount() > 0) {
        while (!rs.Eof()) {
            const Variant remark = RemarkNumber(cn, rs.Fields("備考５").Value().toText(), known);
            const Variant number = rs.Fields(numberColumn).Value();
            if (!remark.isNull() && !number.isNull())
                Run(cn, "UPDATE " + table + " set 備考Ｎｏ５ =" + NzText(remark) + " where " + numberColumn + "="
                            + NzText(number) + " ");
            rs.MoveNext();
        }
    }
    rs.Close();
}

} // namespace

bool FixDocumentData(ADODB::Connection& cn)
{
    InTransaction(cn, [&] {
        for (const char* kind : FixKinds)
            Run(cn, PastDates(QString::fromUtf8(kind) + "テーブル"));
        for (const char* kind : {"見積書", "請求書", "支払書", "見積書", "見積書", "請求書", "請求書", "支払書", "支払書"})
            Run(cn, FutureDates(QString::fromUtf8(kind) + "テーブル"));
        for (const char* kind : FixKinds)
            Run(cn, "UPDATE " + QString::fromUtf8(kind) + "テーブル set 備考Ｎｏ５ = Null where  not 備考Ｎｏ５ =999  ");
        QHash<QString, Variant> known;
        for (const char* kind : FixKinds)
            RelinkRemarks(cn, QString::fromUtf8(kind), known);
    });
    return true;
}
