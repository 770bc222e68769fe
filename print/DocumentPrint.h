#pragma once
// The document print engine: one stored document of any kind on the current
// printer, A4 portrait, 20 lines a page, with its page headers, the ruled
// table, subtotals, remarks and totals, the own-company block and, on
// invoices, the bank-account block. Both printing screens print through it.
#include <QString>

#include <vector>

#include "common/TaxRule.h"
#include "platform/base/Variant.h"
#include "print/DocumentPrintSource.h"
#include "print/PrintLayout.h"
#include "print/PrintOutput.h"
#include "print/PrintUser.h"

// The message of a print of a number without stored lines.
inline const QString NoDocumentMessage = QStringLiteral("印刷するデータが存在しません。");

// One print of the document a screen shows. The screen's print command makes
// one, runs SetPrintLayout and then PrintDocument, and reports the end of
// printing only when PrintDocument says Printed. The print tells the user and
// lets window events run through the screen's `user`.
//
// The engine reads the stored lines through the source's OpenDocument and
// the dates through its ReadDates (on every page); every other header value
// (addressee, job, tax class and rate, the remarks) comes from the screen
// through the source. The page-1 amount and rows 27 to 29 are figured from
// the lines printed, so one printout carries one total. It keeps its own
// counters and never writes into the screen or its line buffer.
class DocumentPrint {
public:
    DocumentPrint(DocumentPrintSource& source, PrintUser user);

    // Paper A4, portrait, and the layout of the kind the caption begins with.
    // A printer that refuses the paper fails the print that follows.
    void SetPrintLayout();
    // Prints the document from the first page to the end of the job. With no
    // stored line nothing is printed and NoDocumentMessage is shown. Any
    // failure of the printer or of a value on the way drops the job (no page
    // reaches the printer, the "PDF" printer leaves no file) and shows
    // PrintFailedMessage with the cause as a critical message.
    PrintOutcome PrintDocument();

    const PrintLayout& Layout() const { return layout_; }

    // What the last PrintDocument counted.
    long PageNo = 0;         // the page printed last
    long PageCount = 0;      // pages of the document
    long PrintLineCount = 0; // stored lines printed
    Currency GrandTotal;     // sum of the ordinary lines, exact
    Currency TaxAmount;      // the tax of row 28 by the one tax rule
    Currency TotalWithTax;   // row 29

    // The job title of the print: the kind and the five-digit number
    // ("見積書_00012"); the "PDF" printer names its file after it.
    QString JobTitle() const;

private:
    void PrintPages(const std::vector<DocumentLine>& lines);
    void PrintPageHeader();
    void PrintHeaderDates();
    void PrintAddressee();
    void PrintJobName();
    void PrintHeadingRow();
    void PrintCompanyBlock();
    void PrintTableBody();
    void PrintRowRules(double rowOffset);
    void PrintRemarks();
    void PrintBankBlock();
    void PrintDetailLine(int row, const DocumentLine& line, const Currency& amount);
    void PrintTotals();
    // GrandTotal with its tax, by the screen's tax class and rate: what page
    // 1 and rows 27 to 29 print.
    TaxedTotal PrintedTotals() const;
    // Lets pending window events run where the screen repaints during a print.
    void Pending(bool newPage = false);

    DocumentPrintSource& source_;
    const PrintUser user_;
    const PrintStyle style_;
    PrintLayout layout_;
    QString kind_;
    QString layoutError_;
};
