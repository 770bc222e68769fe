#pragma once
// What a screen that prints a document hands the print engine: which of the
// two printing screens it is, the header values as that screen shows them,
// and the document's stored lines and dates. The entry screen and the view
// screen each implement it over their own controls; the engine only reads
// through it and never writes into a screen (nor into its line buffer).
//
// (An outline for the engine that comes next: the names follow the controls
// they stand for, and may still change when the engine is written.)
#include <QString>
#include <QStringList>

#include <vector>

// One stored line of the document, as OpenDocument reads it: the stored
// texts of its columns ("" for Null), in 明細行 order, trailing blank lines
// left out.
struct StoredPrintLine {
    QString itemCode;  // 摘要Ｃｄ: 998 a subtotal line, 999 a free-text line
    QString itemText;  // 摘要
    QString quantity;  // 数量
    QString unit;      // 単位
    QString unitPrice; // 単価
    QString amount;    // 金額
};

// The dates of the page header as the screen's ReadDates composes them from
// its date boxes: "yyyy/mm/dd" and the era form "ee/mm/dd" (empty boxes give
// "0000/00/00" and "00/00/00"). Their printed form comes from the one
// function that turns a date text into its shown form.
struct PrintDates {
    QString issue, issueEra;
    QString valid, validEra;
};

// The two printing screens; where their prints differ the engine asks this.
enum class PrintingScreen {
    Entry, // Quarvelsho: a whole unit price in the same field as a fractional one
    View,  // DispPrint: a whole unit price 50 twips further left, one character wider
};

class DocumentPrintSource {
public:
    virtual ~DocumentPrintSource() = default;

    virtual PrintingScreen Screen() const = 0;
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
    // The era letters of the issue and validity dates (CmbGenS, CmbGenE);
    // empty where the screen has none and the year decides.
    virtual QString IssueEraLetter() const = 0;
    virtual QString ValidEraLetter() const = 0;
    // 0 なし, 1 外税, 2 内税 (the entry screen's cmbTax, the view screen's
    // lblTAX caption) and the rate box's text (txtTax). The printed tax and
    // totals follow from them through the one tax rule the screens use.
    virtual int TaxClass() const = 0;
    virtual QString TaxRateText() const = 0;
    // The total with tax as the screen shows it (lblInTaxAmo, lblTotal):
    // the page-1 amount.
    virtual QString AmountText() const = 0;
    // The five remark texts (BikouText 0 to 4).
    virtual QStringList Remarks() const = 0;

    // ---- The stored document ---------------------------------------------
    // The lines stored under the number in the number box; none when no
    // document is stored under it (the engine then prints nothing and says so).
    virtual std::vector<StoredPrintLine> OpenDocument() = 0;
    // The dates as the date boxes hold them now; the engine asks again on
    // every page.
    virtual PrintDates ReadDates() = 0;
};
