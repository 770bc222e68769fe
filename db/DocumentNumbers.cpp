#include "db/DocumentNumbers.h"

#include "db/Hannbai.h"
#include "db/Schema.h"
#include "platform/base/Variant.h"
#include "platform/conv/Conversions.h"

using namespace vb;

void RequireDocumentKind(const QString& kind)
{
    if (!schema::DocumentKinds().contains(kind))
        rterr::Raise(rterr::InvalidProcedureCall, QStringLiteral("文書の種類がありません: ") + kind);
}

NextNumber NextDocumentNumber(ADODB::Connection& connection, const QString& kind)
{
    RequireDocumentKind(kind);
    ADODB::Recordset highest;
    highest.Open("SELECT Max(" + schema::NumberColumn(kind) + ") from " + schema::HeaderTable(kind) + "  ", connection,
                 ADODB::adOpenStatic);
    const double stored = Val(FieldText(highest.Fields(0)));
    highest.Close();
    NextNumber next;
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
    ADODB::Recordset header;
    header.Open("SELECT " + schema::NumberColumn(kind) + " from " + schema::HeaderTable(kind) + " where "
                    + schema::NumberColumn(kind) + " = "
                    + QString::number(number) + " ",
                connection, ADODB::adOpenStatic);
    const bool stored = !header.Eof();
    header.Close();
    return stored;
}
