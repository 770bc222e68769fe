/*
 * Answers questions about document numbers with small queries on a kind's header and detail
 * tables, and words the messages that go with the answers. A header row makes a number stored,
 * lines alone make it unusable, and the number offered next looks at both tables. The kind is
 * checked against the schema's list before a query on its tables is built, so an unknown one
 * raises an error first.
 */
#include "db/DocumentNumbers.h"

#include "db/Hannbai.h"
#include "db/Schema.h"
#include "platform/base/Variant.h"
#include "platform/conv/Conversions.h"

#include <algorithm>

using namespace vb;

namespace {

// True when the query gives a row.
bool HasRow(ADODB::Connection& connection, const QString& sql)
{
    ADODB::Recordset rs;
    rs.Open(sql, connection, ADODB::adOpenStatic);
    const bool found = !rs.Eof();
    rs.Close();
    return found;
}

// The highest number a table of the kind holds, 0 for none.
double HighestNumber(ADODB::Connection& connection, const QString& kind, const QString& table)
{
    ADODB::Recordset highest;
    highest.Open("SELECT Max(" + schema::NumberColumn(kind) + ") from " + table + "  ", connection,
                 ADODB::adOpenStatic);
    // Max over an empty table still gives one row, holding Null, so the field can be read without
    // an Eof test.
    const double number = Val(FieldText(highest.Fields(0)));
    highest.Close();
    return number;
}

QString WhereNumber(const QString& kind, long number)
{
    return " where " + schema::NumberColumn(kind) + " = " + QString::number(number) + " ";
}

} // namespace

void RequireDocumentKind(const QString& kind)
{
    if (!schema::DocumentKinds().contains(kind))
        rterr::Raise(rterr::InvalidProcedureCall, QStringLiteral("文書の種類がありません: ") + kind);
}

NextNumber NextDocumentNumber(ADODB::Connection& connection, const QString& kind)
{
    RequireDocumentKind(kind);
    // The lines count too: those of a lost header keep their number.
    const double stored = std::max(HighestNumber(connection, kind, schema::HeaderTable(kind)),
                                   HighestNumber(connection, kind, schema::DetailTable(kind)));
    NextNumber next;
    // A highest number of 99998 still gives 99999; from 99999 on `number` keeps its 0, which means
    // none left. A negative highest number gives 1, so that no number below 1 is offered.
    if (stored < HighestDocumentNumber)
        next.number = stored < 0 ? 1 : static_cast<long>(stored) + 1;
    return next;
}

QString NoNumberLeftMessage(const QString& kind)
{
    return kind + QStringLiteral("Ｎｏは") + QString::number(HighestDocumentNumber)
           + QStringLiteral("まで使われています。\r\n\r\n新しい") + kind
           + QStringLiteral("Ｎｏはありません。使わなくなった") + kind + QStringLiteral("Ｎｏを削除してください。");
}

QString NotStoredMessage(const QString& kind, long number)
{
    return kind + QStringLiteral("Ｎｏ ") + QString::number(number) + QStringLiteral(" は登録されていません。");
}

bool IsDocumentStored(ADODB::Connection& connection, const QString& kind, long number)
{
    RequireDocumentKind(kind);
    return HasRow(connection,
                  "SELECT " + schema::NumberColumn(kind) + " from " + schema::HeaderTable(kind) + WhereNumber(kind, number));
}

bool HasLinesWithoutHeader(ADODB::Connection& connection, const QString& kind, long number)
{
    // The header is looked for first; that call also checks the kind, and the detail table is
    // queried only when no header row is found.
    return !IsDocumentStored(connection, kind, number)
           && HasRow(connection, "SELECT 明細行 from " + schema::DetailTable(kind) + WhereNumber(kind, number));
}

QString LinesWithoutHeaderMessage(const QString& kind, long number)
{
    return kind + QStringLiteral("Ｎｏ ") + QString::number(number) + QStringLiteral(" は使えません。\r\n\r\nこのＮｏには")
           + kind + QStringLiteral("の明細だけが残り、得意先や日付などが失われています。");
}
