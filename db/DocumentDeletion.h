#pragma once
// Removing stored documents: one document of a kind by its number, and every
// document of a kind (the bulk erase). Each runs in one transaction, so that
// a failure leaves the documents as they were.
#include "platform/db/Ado.h"

#include <QString>

// Deletes the header row and the detail rows of document `number` of `kind`,
// and nothing else: other numbers and the same number of other kinds stay.
// False when the number has no header row (nothing is changed; *failure
// says so) or when the database refused a statement (nothing is changed;
// *failure holds the cause). A kind that is no kind is refused likewise.
bool DeleteStoredDocument(vb::ADODB::Connection& connection, const QString& kind, long number,
                          QString* failure = nullptr);

// Deletes every header and detail row of `kind`, and nothing of the other
// kinds or the masters. False when the database refused a statement: nothing
// is changed and *failure holds the cause.
bool EraseAllDocuments(vb::ADODB::Connection& connection, const QString& kind, QString* failure = nullptr);
