#pragma once
// The rules of the search screen that need no window: the statement of a
// search, the reading of its number box and date texts, the entry texts of
// its customer and job lists.
#include <vector>

#include <QString>

#include "platform/db/Dao.h"

// The empty text for the no-date text "0000/00/00", else the text itself.
QString BlankNoDate(const QString& date);
// n when above 0, else 0: a list position (−1 for none) as an index.
long NonNegative(long n);
// A document number typed into the number box: the text without its blanks
// must be half-width digits only and name a number from 1 to 999999999;
// anything else (a sign, a point, letters, full-width digits, nothing) gives 0.
long PositiveWholeNumber(const QString& text);

// The ORDER BY text of sort button `index` (0 to 13) for `kind`: its column,
// "Desc " for the odd buttons, and from button 2 on the number column as an
// ascending tie-break.
QString SortClause(const QString& kind, int index);

// The filters of a search: codes 0 for none, dates "yyyy/mm/dd" or empty.
struct SearchFilter {
    long customerCode = 0;
    long jobCode = 0;
    QString dateFrom;
    QString dateTo;
};
// The range a search runs with: a start alone is that one day; an end
// without a start is no range (the date rows refuse it before a search).
SearchFilter EffectiveFilter(const SearchFilter& filter);
// The SELECT of the documents of `kind` that `filter` names, in the order of
// sort button `sortIndex`. Every value goes in as a literal, which the
// database layer binds as a parameter.
QString SearchStatement(const QString& kind, int sortIndex, const SearchFilter& filter);

// True when the header table of `kind` holds document `number`.
bool IsStoredDocument(vb::DAO::Database& db, const QString& kind, long number);
// True when the header table of `kind` holds at least one document.
bool HasStoredDocuments(vb::DAO::Database& db, const QString& kind);

// An entry of the customer or job list: the code right-aligned in three
// characters (its last three digits when longer), ":" and the name.
QString ListEntryText(long code, const QString& name);

// A customer of the search screen's list: its code, its name as listed and
// its kana.
struct ListedCustomer {
    long code = 0;
    QString name;
    QString kana;
};
// What a text typed into the customer box names among `listed`: the blank
// text names no customer (code 0, every customer's documents); a code of
// the list alone, or before a colon and the start of its name (as its entry
// reads), names that customer; otherwise the customers whose name or kana
// is the text, or else begins with it (letter case and the width of Latin
// letters and digits aside). `several` tells that the text fits more than
// one customer; `found` is false for a text that names none or several.
struct TypedCustomer {
    bool found = false;
    bool several = false;
    long code = 0;
};
TypedCustomer NamedCustomer(const QString& typed, const std::vector<ListedCustomer>& listed);
