#pragma once
// Copying a stored document under a new number of any kind, and merging
// several documents of a kind into one new document. The rows are copied as
// they are stored (line numbers, blank lines, texts and 合計金額 alike);
// each command writes the new header and its lines in one transaction, so a
// failure leaves the file as it was.
#include "platform/base/Variant.h"
#include "platform/db/Ado.h"

#include <QString>

#include <vector>

// The validity date a copy issued on `issueDate` gets, from the stored one
// (both "yyyy/mm/dd" or "yyyy-mm-dd"): the stored date when it lies from one
// to three months after the issue date, both ends included; one month after
// the issue date for any other stored date or text; none ("") when the
// stored one is empty or the issue date is no date. One month later is the
// same day of the next month, or that month's last day. "yyyy/mm/dd".
QString CopiedValidityDate(const QString& storedValidity, const QString& issueDate);

// Copies document `sourceNo` of `sourceKind` as document `newNo` of
// `targetKind`: its header with `issueDate` ("yyyy/mm/dd" or "yyyy-mm-dd",
// "" for none) as 日付 and the validity date derived from it, and every
// detail row with its line number. False, with the message in *failure and
// nothing written, when the source has no header row, `newNo` is outside 1
// to 99999, already stored in the target kind or held by lines of a lost
// header there, the issue date is no date, or the database refused a
// statement.
bool CopyDocument(vb::ADODB::Connection& connection, const QString& sourceKind, long sourceNo,
                  const QString& targetKind, long newNo, const QString& issueDate, QString* failure = nullptr);

// What a merge wrote.
struct MergedDocument {
    long number = 0;
    // The sum of the sources' stored totals, written as the new 合計金額.
    Currency total;
    // Its detail rows and its highest line number.
    long lines = 0;
    long lastLine = 0;
};

// Merges documents `sources` of `kind` (in that order) into the new document
// `newNo` of the kind: the header of the first with `issueDate` and its
// derived validity date, the lines of the first as they are numbered, and
// the lines of each further one appended after the highest line so far
// (line k of it becomes line M + k), and the sum of the sources' totals as
// 合計金額. Refused before anything is written, with the message in *failure,
// when there is no source, a source is not stored, the new number is not
// free (a stored document's or lost lines'), or the new document would pass the entry screen's 200 lines by count
// or by line number.
bool MergeDocuments(vb::ADODB::Connection& connection, const QString& kind, const std::vector<long>& sources,
                    long newNo, const QString& issueDate, MergedDocument* merged = nullptr,
                    QString* failure = nullptr);
