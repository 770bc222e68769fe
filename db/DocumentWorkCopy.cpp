#include "db/DocumentWorkCopy.h"

#include <QStringList>

#include "db/DocumentNumbers.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "db/TrappedWrite.h"
#include "platform/base/Variant.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Transaction.h"

using namespace vb;

namespace {

const QString WorkHeader = QStringLiteral("テーブル退避");
const QString WorkDetails = QStringLiteral("明細退避");
const QString WorkNumber = QStringLiteral("見積書Ｎｏ");

// The columns both header tables share after the number.
QString HeaderColumns()
{
    return schema::HeaderColumns(true).join(',');
}

// The columns of a detail row after the number, in the work table's order.
const QString DetailColumns = schema::DetailColumns(true).join(',');

long CountOf(ADODB::Connection& connection, const QString& sql)
{
    ADODB::Recordset rs;
    rs.Open(sql, connection, ADODB::adOpenStatic);
    const long count = static_cast<long>(Val(FieldText(rs.Fields(0))));
    rs.Close();
    return count;
}


} // namespace

bool CopyToWorkTables(ADODB::Connection& connection, const QString& kind, long number, QString* failure)
{
    return TrappedWrite(failure, [&] {
        RequireDocumentKind(kind);
        const QString numberColumn = schema::NumberColumn(kind);
        const QString where = " where " + numberColumn + " = " + QString::number(number) + " ";
        const QString header = HeaderColumns();
        InTransaction(connection, [&] {
            connection.Execute("DELETE from " + WorkHeader + " ");
            connection.Execute("DELETE from " + WorkDetails + " ");
            connection.Execute("INSERT into " + WorkHeader + "(" + WorkNumber + "," + header + ") SELECT " + numberColumn
                               + "," + header + " from " + schema::HeaderTable(kind) + where);
            connection.Execute("INSERT into " + WorkDetails + "(" + WorkNumber + "," + DetailColumns + ") SELECT "
                               + numberColumn + "," + DetailColumns + " from " + schema::DetailTable(kind) + where);
        });
        return true;
    });
}

bool RestoreFromWorkTables(ADODB::Connection& connection, const QString& kind, long number, QString* failure)
{
    return TrappedWrite(failure, [&] {
        RequireDocumentKind(kind);
        const QString n = QString::number(number);
        const QString numberColumn = schema::NumberColumn(kind);
        const QString where = " where " + numberColumn + " = " + n + " ";
        const QString header = HeaderColumns();
        return InTransaction(connection, [&] {
            const long rows = CountOf(connection, "SELECT count(*) from " + WorkHeader + " ")
                              + CountOf(connection, "SELECT count(*) from " + WorkDetails + " ");
            if (rows == 0)
                return true;
            const long others = CountOf(connection, "SELECT count(*) from " + WorkHeader + " where " + WorkNumber
                                                        + " <> " + n + " ")
                                + CountOf(connection, "SELECT count(*) from " + WorkDetails + " where " + WorkNumber
                                                          + " <> " + n + " ");
            if (others > 0) {
                if (failure)
                    *failure = QStringLiteral("退避された明細は") + kind + QStringLiteral("Ｎｏ ") + n
                               + QStringLiteral(" のものではありません。");
                return false;
            }
            connection.Execute("DELETE from " + schema::HeaderTable(kind) + where);
            connection.Execute("DELETE from " + schema::DetailTable(kind) + where);
            connection.Execute("INSERT into " + schema::HeaderTable(kind) + "(" + numberColumn + "," + header
                               + ") SELECT " + WorkNumber + "," + header + " from " + WorkHeader + " ");
            connection.Execute("INSERT into " + schema::DetailTable(kind) + "(" + numberColumn + "," + DetailColumns
                               + ") SELECT " + WorkNumber + "," + DetailColumns + " from " + WorkDetails + " ");
            return true;
        });
    });
}
