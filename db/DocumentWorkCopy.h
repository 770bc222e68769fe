#pragma once
// The print-time work copy: the stored version of a document set aside in
// the work tables テーブル退避 and 明細退避 (under 見積書Ｎｏ for every kind)
// before the screen is stored for printing, and written back afterwards, so
// that the stored version survives a print of unsaved edits.
#include "platform/db/Ado.h"

#include <QString>

// Empties both work tables and copies into them the header row and the
// detail rows of document `number` of `kind`, every value as stored (texts,
// blanks, Null dates and amounts alike). A number without stored rows (0
// among them) leaves both tables empty. All in one transaction: false when
// the database refused a statement, with its cause in *failure, and the work
// tables are as they were.
bool CopyToWorkTables(vb::ADODB::Connection& connection, const QString& kind, long number,
                      QString* failure = nullptr);

// Puts the version set aside back: the header rows and detail rows of
// document `number` of `kind` become exactly those of the work tables. When
// the work tables are empty (the number had no stored rows when it was set
// aside) nothing is changed. All in one transaction: false when the database
// refused a statement or the work tables hold another number, with the cause
// in *failure; the document is then as it was before the call. The work
// tables keep their rows either way.
bool RestoreFromWorkTables(vb::ADODB::Connection& connection, const QString& kind, long number,
                           QString* failure = nullptr);
