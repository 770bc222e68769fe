// The entry screen's document: emptying the screen for a new document,
// opening a stored one by the number in the number box and showing it, and
// storing the document on screen through the document store.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/DisplayFormats.h"
#include "common/DocumentDates.h"
#include "common/DocumentGrid.h"
#include "common/GridRows.h"
#include "common/Module1.h"
#include "common/PartyBoxes.h"
#include "common/SettingsFiles.h"
#include "common/TaxRateBox.h"
#include "common/TaxRule.h"
#include "common/TypedNumber.h"
#include "db/DocumentNumbers.h"
#include "db/DocumentStore.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "entry/Quarvelsho.h"
#include "platform/conv/Conversions.h"
#include "ui_Quarvelsho.h"

using namespace vb;
using namespace gridrows;

// ---- Emptying the screen -------------------------------------------------------------

void Quarvelsho::ClearScreen()
{
    ShowPage(1);
    ClearPartyBoxes(Party());
    for (const auto* boxes : {&txtDateY, &txtDateM, &txtDateD, &txtKigenY, &txtKigenM, &txtKigenD})
        for (QLineEdit* box : boxes->Items())
            Text(box, QString());
    Value(ui.chkKana, 0);
    Visible(ui.lblKana, false);

    // The installation's rate, the rate file put in its stored form.
    Text(ui.txtTax, StartingTaxRateTold());
    DoEvents();
    ListIndex(ui.cmbTax, -1);
    for (QLabel* total : {ui.lblTotal, ui.lblTaxAmo, ui.lblInTaxAmo})
        Caption(total, QString());

    ClearRemarkRows(LineGrid());
    ClearLineBuffer();
    // The remark input of the document that leaves, ended (備考入力終了),
    // left in a pick list or reached by 備考へ, ends with it: the next
    // document's code cells take their keys and open their lists again.
    ReturnCode.clear();
    GoToBikou = false;
    Visible(ui.CmdReturn, false);
    DoEvents();
}

// ---- Opening and showing --------------------------------------------------------------

PartyBoxes Quarvelsho::Party() const
{
    return {ui.txtTokuNo, ui.txtTokuMei, ui.txtKenNO, ui.txtKenNM, ui.txtKana};
}

StoredDocument Quarvelsho::OpenDocument() const
{
    return ::OpenDocument(DbConnection, DocKind, DocumentNumberOf(Text(ui.txtQvarNo)));
}

bool Quarvelsho::LoadByNumber()
{
    if (IsNumeric(Text(ui.txtQvarNo))) {
        // The document is read whole before the screen is touched: a
        // database that refuses leaves the screen as it was.
        StoredDocument document;
        try {
            document = OpenDocument();
        } catch (const RuntimeError& e) {
            MsgBox(FailureMessage(DocKind + QStringLiteral("を読み込めませんでした。"), e), vbCritical,
                   DbErrorTitle);
            return false;
        }
        if (!document.hasHeader && !document.lines.empty()) {
            RefuseLinesWithoutHeader();
            return false;
        }
        ClearScreen();
        FillScreen(document);
        DoEvents();
        ui.txtQvarNo->setEnabled(false);
        DoEvents();
        CountLoadedLines(LineGrid());
    }
    if (DetailCount != 0)
        SetFocus(txtTekCD(0));
    else
        ListIndex(ui.cmbTax, TaxExclusive);
    NumberRemarkRows(LineGrid());
    return true;
}

void Quarvelsho::RefuseLinesWithoutHeader()
{
    // The lines of a lost header stay under their number, unseen here: a
    // new document never takes them, nor their number. The rest of the
    // screen stays as it was; the number box gets the next free number.
    const long number = DocumentNumberOf(Text(ui.txtQvarNo));
    MsgBox(LinesWithoutHeaderMessage(DocKind, number) + CrLf + CrLf + QStringLiteral("別の") + DocKind
               + QStringLiteral("Ｎｏを入力してください。"),
           vbCritical, QStringLiteral("ＮＯエラー"));
    ProposeNextNumber();
    FocusIfShown(ui.txtQvarNo);
    SelectAll(ui.txtQvarNo);
}

void Quarvelsho::FillScreen(const StoredDocument& document)
{
    ClearLineBuffer();
    DetailCount = long(document.lines.size());
    int taxClass = TaxNone;
    if (DetailCount == 0) {
        // Nothing stored under the number: a new document of that number.
        const NewDocumentDates dates = DatesOfNewDocument(Date().toDate());
        ShowDocumentDates(dates.issue, dates.valid);
    } else {
        lineBuffer_.Load(document.lines);
        ShowLinePage();
        if (document.hasHeader) {
            const DocumentHeader& header = document.header;
            ShowDocumentDates(header.issueDate, header.validDate);
            ShowParty(Party(), header.customerNo, header.customerName, header.jobNo, header.jobName);
            ListIndex(ui.cmbTax, header.taxClass);
            Text(ui.txtTax, header.taxRate);
            TakeRemarks(header.remarkNo, header.remarkText);
            ShowRemarkRows(LineGrid());
            if (header.taxClass > 0)
                taxClass = header.taxClass;
        }
    }
    ShowTotals(taxClass);
}

// ---- Saving --------------------------------------------------------------------------

bool Quarvelsho::SaveHeaderAndDetails()
{
    const DocumentDateTexts texts = ReadDates();
    // The dates of the frame shown: an era text in the era of its own combo.
    struct StoredDate {
        DocumentDate which;
        DateReading reading;
    };
    const bool era = EraDatesShown();
    const StoredDate dates[] = {
        {DocumentDate::Issue, era ? ReadEraDate(texts.issueEra) : ReadWesternDate(texts.issue)},
        {DocumentDate::Validity, era ? ReadEraDate(texts.validEra) : ReadWesternDate(texts.valid)},
    };
    for (const StoredDate& date : dates) {
        if (date.reading.state != DateReading::Invalid)
            continue;
        const bool issue = date.which == DocumentDate::Issue;
        MsgBox(issue ? QStringLiteral("発行日の日付が不当です") : QStringLiteral("有効期限の日付が不当です"));
        const int shown = era ? 0 : 1;
        SetFocus(issue ? txtDateY(shown) : txtKigenY(shown));
        return false;
    }

    DocumentToSave document;
    document.kind = DocKind;
    document.number = DocumentNumberOf(Text(ui.txtQvarNo));
    document.issueDate = dates[0].reading.western();
    document.validDate = dates[1].reading.western();
    document.customerNo = WholeNumber(TypedNumber(Text(ui.txtTokuNo)), Rounding::DropFraction);
    document.customerName = Text(ui.txtTokuMei);
    document.jobNo = WholeNumber(TypedNumber(Text(ui.txtKenNO)), Rounding::DropFraction);
    document.jobName = Text(ui.txtKenNM);
    document.taxClass = ListIndex(ui.cmbTax);
    document.taxRate = TaxRateShown();
    for (int k = 0; k < RemarkRows; ++k) {
        document.remarkNo[k] = BikouNo[k];
        document.remarkText[k] = BikouText[k];
    }
    lineBuffer_.SetLineCount(int(LineCount));

    try {
        SaveDocument(DbConnection, document, lineBuffer_);
    } catch (const RuntimeError& e) {
        MsgBox(FailureMessage(DocKind + QStringLiteral("を保存できませんでした。"), e), vbCritical,
               DbErrorTitle);
        return false;
    }
    IssueDate = document.issueDate;
    ValidDate = document.validDate;
    // A document without a tax class was stored as なし.
    if (ListIndex(ui.cmbTax) < 0)
        ListIndex(ui.cmbTax, TaxNone);
    DoEvents();
    return true;
}
