#pragma once
// The stored documents of every kind: reading a document's header and lines
// back (the entry screen's load, the print engine's read of what it prints)
// and writing a document whole, header and lines in one transaction.
#include "common/LineBuffer.h"
#include "platform/base/Variant.h"
#include "platform/db/Ado.h"

#include <QString>

#include <array>
#include <vector>

// The header row of a stored document, in the forms the screens show.
struct DocumentHeader {
    QString issueDate;    // 日付 as "yyyy/mm/dd", "" when there is none
    QString validDate;    // 有効期限, likewise
    long customerNo = 0;  // 得意先Ｎｏ: a slot, 999 free entry, 0 none (Null)
    QString customerName; // 得意先名 as stored
    long jobNo = 0;       // 工事Ｎｏ
    QString jobName;      // 工事名
    int taxClass = -1;    // 消費税区分 0, 1 or 2; -1 for Null or any other value
    QString taxRate;      // 消費税率 in "##0.00" (8 is 8.00), "" for Null
    Currency total;       // 合計金額, the total with tax
    // 備考Ｎｏ１ to ５ and 備考１ to ５; remark 5's number counts only while
    // its text holds more than blanks.
    std::array<long, 5> remarkNo{};
    std::array<QString, 5> remarkText;
};

// A stored document as it is read back.
struct StoredDocument {
    bool hasHeader = false;
    DocumentHeader header;
    // The detail rows in ascending 明細行, without the blank lines at the
    // end (no text, quantity 0 and amount 0; line 1 is always kept). Every
    // column as its text ("" for Null).
    std::vector<DocumentLine> lines;
};

// The number a number box's text stands for: its leading number, 0 for none.
long DocumentNumberOf(const QString& numberText);

// Reads document `number` of `kind` (one of the six kind words) through the
// connection. The print engine prints the lines it gives; the entry screen
// shows them. A kind that is no kind raises error 5; a database error raises
// as it comes.
StoredDocument OpenDocument(vb::ADODB::Connection& connection, const QString& kind, long number);

// A document as the screen holds it, to be stored.
struct DocumentToSave {
    QString kind;
    long number = 0;
    // "yyyy/mm/dd"; the empty text and the no-date texts store NULL.
    QString issueDate;
    QString validDate;
    long customerNo = 0;
    QString customerName; // blanks only store NULL
    long jobNo = 0;
    QString jobName;
    int taxClass = -1;    // none chosen is stored as なし (0)
    double taxRate = 0;
    std::array<long, 5> remarkNo{};
    std::array<QString, 5> remarkText;
};

// Stores the document: its header row (inserted for a new number, updated
// otherwise; 行Ｎｏ left as it is), and lines 1 to lines.LineCount() in place
// of every stored line of the number, numbered 1, 2, … as the buffer holds
// them. 合計金額 is the total with tax of those lines by the one tax rule.
// Everything lands in one transaction or nothing does: a refused statement or
// a date that is no date raises, with its cause, and the stored document is
// as it was. A number whose lines are stored without a header row (a lost
// document's) raises likewise, its lines left as they are. Returns true when the number had no header row before.
bool SaveDocument(vb::ADODB::Connection& connection, const DocumentToSave& document, const LineBuffer& lines);
