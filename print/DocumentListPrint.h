#pragma once
// The document list print of the search screen: the documents of a search's
// result on A4 landscape, 25 rows a page, with a title box, a heading row,
// one or two rows per document and, except for estimates, a totals row. The
// list comes in the mode its search's filters give: every document, an
// issue-date period, or one customer with each document's amount without tax.
#include <QString>

#include <vector>

#include "platform/base/Variant.h"
#include "platform/db/Dao.h"
#include "print/DocumentListRequest.h"
#include "print/PrintLayout.h"
#include "print/PrintOutput.h"
#include "print/PrintUser.h"

// The modes of the list.
enum ListModes : int {
    ListAllDocuments = 0, // neither customer nor period
    ListPeriod = 1,       // an issue-date period, no customer
    ListByCustomer = 2,   // one customer (with or without a period)
};

// The print layout block as the list sets it: the document page's values
// with the list's own widths and, by customer, the customer line.
struct ListLayout : PrintLayout {
    long ListColWidth1 = 800;  // number
    long ListColWidth2 = 1600; // issue date
    long ListColWidth3 = 5100; // customer, or the job by customer
    long ListColWidth4 = 5100; // job, or the amount without tax by customer
    QString ListCustomerLine;  // by customer: "取引先名　" and the name
    long ListCustomerLineX = 0, ListCustomerLineY = 0;

    // Left edges of the five columns and the table's right edge.
    double ColumnX(int column) const;
};

// One list of the documents a search found. The search screen makes one from
// its last search and calls PrintDocumentList; the rows are those that the
// search's statement gives when it is run again on `db`. The print tells the
// user and lets window events run through the screen's `user`.
class DocumentListPrint {
public:
    DocumentListPrint(vb::DAO::Database& db, DocumentListRequest request, bool westernYears, PrintUser user);

    // Prints the list on the printer stored in the settings (the current one
    // when that is not installed): mode, title, paper and layout, then every
    // row. An empty result prints nothing and says nothing (NoDocument). Any
    // failure on the way (a statement that does not run, a printer that
    // refuses) drops the job, so that no page and no file is left, and shows
    // PrintFailedMessage with the cause (Failed).
    PrintOutcome PrintDocumentList();

    const ListLayout& Layout() const { return layout_; }
    // The name of the job: the title, its runs of blanks made one.
    QString JobTitle() const;

    // What the last list counted.
    int ListMode = ListAllDocuments;
    QString ListPeriodText;
    long ListRowCount = 0;  // documents listed
    long PageCount = 0;     // pages by documents, 25 a page
    long SheetCount = 0;    // pages printed (a long job name takes two rows)
    Currency GrandTotal;    // sum of 合計金額
    Currency ListNetTotal;  // sum of the amounts without tax (by customer)

private:
    // One document of the result as the list prints it.
    struct ListRow {
        long number = 0;
        QString issueDate;    // the text of 日付, "" for Null
        QString customerText; // "005 山田建設"
        QString jobText;      // "012 倉庫改修工事"
        Currency net;         // amount without tax (by customer), else 0
        Currency amount;      // 合計金額
    };

    void MakeListPeriodText();
    void SetListLayout();
    std::vector<ListRow> ReadRows();
    void PrintListBody(const std::vector<ListRow>& rows);
    void PrintListPageHeader();
    void PrintPageLine(long gap);
    // One document's row, and a second one for the rest of a long job name.
    void PrintListLine(const ListRow& row);
    void PrintListTotals();
    void PrintListRowRules();
    // The job name's width past which it takes a second row.
    int JobNameLimit() const { return ListMode == ListByCustomer ? 60 : 40; }
    int RowsOf(const ListRow& row) const;
    // Whether the page full after the document at lineIndex (1 for the
    // first) is followed by a new page: always but after the last document
    // of a list whose count is a multiple of the page's rows.
    bool BreaksAfter(long lineIndex) const;
    double RowY() const { return double(layout_.TableTop + rowOffset_ + layout_.RowTextOffsetY); }
    double RowBottom() const { return double(layout_.TableTop + rowOffset_ + layout_.RowHeight); }
    void Pending();

    vb::DAO::Database& db_;
    const PrintUser user_;
    DocumentListRequest request_;
    bool westernYears_ = false;
    ListLayout layout_;
    long rowOffset_ = 0;     // RowOffset: the current row's distance below TableTop
    long pageLineCount_ = 0; // rows printed on the page
    long sheetNo_ = 0;       // the page being printed
};
