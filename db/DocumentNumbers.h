#pragma once
// The numbers of a document kind: the number a new document is offered and
// whether a number is stored.
#include "platform/db/Ado.h"

#include <QString>

// Document numbers run from 1 to this in every kind.
constexpr long HighestDocumentNumber = 99999;

// The number offered to a new document of a kind: the highest number its
// headers or its lines hold, plus 1; gaps below it never. Lines whose header
// was lost (a damaged file's keep-aside carries what it can read) keep their
// number from every new document. `number` is 0 when the kind already holds
// HighestDocumentNumber (or a number beyond it): no number is left, and the
// screen tells NoNumberLeftMessage instead of offering one.
struct NextNumber {
    long number = 0;
    bool noneLeft() const { return number == 0; }
};

// Reads the highest number of `kind` through the connection. A kind
// that is no kind raises error 5; a database error raises as it comes.
NextNumber NextDocumentNumber(vb::ADODB::Connection& connection, const QString& kind);

// The message of a kind whose numbers are all used, e.g. "見積書Ｎｏは99999まで
// 使われています。…".
QString NoNumberLeftMessage(const QString& kind);

// The message of a number that has no stored document, e.g. "見積書Ｎｏ 4 は
// 登録されていません。".
QString NotStoredMessage(const QString& kind, long number);

// True when `kind` holds a header row of `number`.
bool IsDocumentStored(vb::ADODB::Connection& connection, const QString& kind, long number);

// True when `kind` holds lines of `number` but no header row: a document
// whose customer, dates and total were lost. Its lines stay under their
// number; no new document, copy or merge takes it.
bool HasLinesWithoutHeader(vb::ADODB::Connection& connection, const QString& kind, long number);

// The message of such a number, e.g. "見積書Ｎｏ 2970 は使えません。…".
QString LinesWithoutHeaderMessage(const QString& kind, long number);

// Raises error 5 when `kind` is none of the six kinds.
void RequireDocumentKind(const QString& kind);
