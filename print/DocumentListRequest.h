#pragma once
// What the search screen hands the document list print: the statement of the
// search that produced the rows it lists, and the filters that search ran
// with. The list's mode, title and customer line follow these filters, never
// what the search screen's boxes hold when the list is asked for.
#include <QString>

struct DocumentListRequest {
    // The kind searched ("見積書", …): its header table is the one listed.
    QString kind;
    // The SELECT of that search (its LastSearchSql), run again for the list.
    QString sql;
    // The customer filter of that search: its code, 0 for none, and its name
    // as the customer list showed it.
    long customerCode = 0;
    QString customerName;
    // The job filter of that search, 0 for none.
    long jobCode = 0;
    // The issue-date range of that search as "yyyy/mm/dd", empty for none;
    // a search with a start date alone has the same date at both ends.
    QString periodStart;
    QString periodEnd;
};
