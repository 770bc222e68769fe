/*
 * Deletes documents with two statements, header table first and detail table second, run in one
 * transaction so that a failure of the second does not leave lines without their header.
 */
#include "db/DocumentDeletion.h"

#include "db/DocumentNumbers.h"
#include "db/Schema.h"
#include "db/TrappedWrite.h"
#include "platform/base/Variant.h"
#include "platform/db/Transaction.h"

using namespace vb;

bool DeleteStoredDocument(ADODB::Connection& connection, const QString& kind, long number, QString* failure)
{
    return TrappedWrite(failure, [&] {
        RequireDocumentKind(kind);
        const QString numberColumn = schema::NumberColumn(kind);
        const QString n = QString::number(number);
        return InTransaction(connection, [&] {
            // The number of header rows deleted also tells whether the document was stored, so no
            // lookup comes before it. At 0 the function returns ahead of the detail statement, and
            // lines that have no header stay.
            long deleted = 0;
            connection.Execute("DELETE FROM " + schema::HeaderTable(kind) + " WHERE " + numberColumn + "=" + n + " ",
                               &deleted);
            if (deleted == 0) {
                if (failure)
                    *failure = NotStoredMessage(kind, number);
                return false;
            }
            connection.Execute("DELETE from " + schema::DetailTable(kind) + " where " + numberColumn + " = " + n + " ");
            return true;
        });
    });
}

bool EraseAllDocuments(ADODB::Connection& connection, const QString& kind, QString* failure)
{
    return TrappedWrite(failure, [&] {
        RequireDocumentKind(kind);
        InTransaction(connection, [&] {
            connection.Execute("DELETE FROM " + schema::HeaderTable(kind) + " ");
            connection.Execute("DELETE from " + schema::DetailTable(kind) + " ");
        });
        // Erasing a kind that holds no documents succeeds as well.
        return true;
    });
}
