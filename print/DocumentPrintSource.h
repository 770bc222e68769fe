#pragma once
// What a screen that prints a document hands the print engine: the style of
// its print, the header values as that screen shows them,
// and the document's stored lines and dates. The entry screen and the view
// screen each implement it over their own controls; the engine only reads
// through it and never writes into a screen (nor into its line buffer).
#include <QString>
#include <QStringList>

#include <vector>

#include "common/LineBuffer.h"

// The dates of the page header as the screen's ReadDates composes them from
// its date boxes: "yyyy/mm/dd" and the era form "ee/mm/dd" (empty boxes give
// "0000/00/00" and "00/00/00"). Their printed form comes from the one
// function that turns a date text into its shown form.
struct PrintDates {
    QString issue, issueEra;
    QString valid, validEra;
};

// Where the prints of the two printing screens differ; each source fills it
// in. A default-made style is the entry screen's.
struct PrintStyle {
    // The title of 支払書 has a blank at each end.
    bool paddedTitles = false;
    // Twips the heading " 単位" stands left of its column, and "　単　価"
    // left of its column.
    long unitHeadingNudge = 0;
    long priceHeadingNudge = 50;
    // A unit price of whole yen prints 50 twips further left in a field one
    // character wider.
    bool widePlainPrices = false;
    // An empty date box in era years prints as the era's blank form
    // ("令和　　年　　月　　日") rather than the plain one.
    bool eraBlankDates = true;
    // Pending window events run after every printed step; otherwise only
    // when a page begins.
    bool eventsEveryStep = true;
};

class DocumentPrintSource {
public:
    virtual ~DocumentPrintSource() = default;

    virtual PrintStyle Style() const = 0;
    // The form's caption; it begins with the document kind ("見積書作成プログラム",
    // "請書印刷"), from which the title, the phrase, the validity line and
    // the bank block follow.
    virtual QString Caption() const = 0;

    // ---- Header values as shown ----------------------------------------
    virtual QString DocumentNumberText() const = 0; // txtQvarNo
    virtual bool PrintsNumber() const = 0;          // chkNO ticked
    virtual QString Addressee() const = 0;          // txtTokuMei, untrimmed
    virtual bool Sama() const = 0;                  // OptOnchuSama(1) "様"; else "御中"
    virtual QString JobName() const = 0;            // txtKenNM, untrimmed
    virtual bool EraDatesShown() const = 0;         // frmDate(0) visible
    virtual bool EraYears() const = 0;              // optREKI(0) "和暦"
    // The era letters of the era date texts: the entry screen's era combos
    // (CmbGenS, CmbGenE), the era of the loaded date on the view screen.
    // Empty when the screen knows none: era years 29 to 31 are then 平成 and
    // every other year 令和.
    virtual QString IssueEraLetter() const = 0;
    virtual QString ValidEraLetter() const = 0;
    // TaxNone, TaxExclusive or TaxInclusive (common/TaxRule.h): the entry
    // screen's cmbTax index, the view screen's lblTAX caption. With the rate
    // box's text (txtTax) they give the printed tax through the one tax rule.
    virtual int TaxClass() const = 0;
    virtual QString TaxRateText() const = 0;
    // The total with tax as the screen shows it (lblInTaxAmo, lblTotal), in
    // thousands-separated form or empty: the page-1 amount.
    virtual QString AmountText() const = 0;
    // The five remark texts (BikouText 0 to 4); missing entries count empty.
    virtual QStringList Remarks() const = 0;

    // ---- The stored document ---------------------------------------------
    // The lines stored under the number in the number box, as the screen's
    // OpenDocument reads them: in 明細行 order, without the blank lines at
    // the end, every column as its text ("" for Null). None when no document
    // is stored under the number (the engine then prints nothing and says so).
    virtual std::vector<DocumentLine> OpenDocument() = 0;
    // The dates as the date boxes hold them now; the engine asks again on
    // every page.
    virtual PrintDates ReadDates() = 0;
};
