// The view screen's document: the number box, emptying the screen, and
// bringing a stored document onto it through the document store. Nothing
// here writes to the database.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "common/DisplayFormats.h"
#include "common/DocumentDates.h"
#include "common/DocumentGrid.h"
#include "common/DocumentTexts.h"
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
#include "platform/conv/Conversions.h"
#include "ui_DispPrint.h"
#include "view/DispPrint.h"

using namespace vb;
using namespace gridrows;

namespace {

const QString TaxWords[] = {QStringLiteral("なし"), QStringLiteral("外税"), QStringLiteral("内税")};

QDate DateOf(const QString& text)
{
    return QDate::fromString(Trim(text), QStringLiteral("yyyy/MM/dd"));
}

// The era letter of a date text, or of today when the text is no date.
QString EraLetterOfText(const QString& text)
{
    const QDate date = DateOf(text);
    return EraLetterOf(date.isValid() ? date : Date().toDate());
}

} // namespace

// ---- The number box --------------------------------------------------------------

void DispPrint::txtQvarNo_GotFocus()
{
    SelStart(ui.txtQvarNo, 0);
    SelLength(ui.txtQvarNo, int(Text(ui.txtQvarNo).size()));
    Caption(ui.lblMemo, DocumentNumberHint(CaptionStem()));
    DoEvents();
}

void DispPrint::txtQvarNo_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn && TypedNumber(Text(ui.txtQvarNo)) > 0 && ui.txtQvarNo->isEnabled())
        LoadNumberShown(true);
    if (KeyAscii != vbKeyBack && (KeyAscii < '0' || KeyAscii > '9'))
        KeyAscii = 0;
}

void DispPrint::txtQvarNo_LostFocus()
{
    // A box already disabled holds the document shown.
    if (!ui.txtQvarNo->isEnabled())
        return;
    const double n = TypedNumber(Text(ui.txtQvarNo));
    if (n != double(NextDocNo) && n > 0) {
        LoadNumberShown(false);
        return;
    }
    if (!(n > 0) && DocNo == 0) {
        MsgBox(NumberRefused(CaptionStem()), vbCritical, NumberRefusedTitle(CaptionStem()));
        Text(ui.txtQvarNo, QString::number(NextDocNo));
        SetFocus(ui.txtQvarNo);
    }
}

void DispPrint::LoadNumberShown(bool setPageRow)
{
    UnlockLines();
    LoadByNumber();
    NumberLineRows(LineGrid(), 1);
    NumberRemarkRows(LineGrid());
    if (setPageRow)
        PageRow = 1;
}

void DispPrint::LoadByNumber()
{
    if (IsNumeric(Text(ui.txtQvarNo))) {
        ClearScreen();
        FillScreen();
        DoEvents();
        ui.txtQvarNo->setEnabled(false);
        DoEvents();
        CountLoadedLines(LineGrid());
    }
    if (DetailCount != 0) {
        // The hint of the button that takes the focus gives way to this one.
        SetFocus(ui.cmdPrint);
        DoEvents();
        Caption(ui.lblMemo, QStringLiteral("印刷ボタンを押してください。"));
    } else {
        Caption(ui.lblMemo, QStringLiteral("データが存在しません。"));
    }
    NumberRemarkRows(LineGrid());
}

// ---- Emptying the screen -------------------------------------------------------------

void DispPrint::ClearScreen()
{
    Caption(ui.lblPage, QStringLiteral("  1"));
    edited_ = false;
    ClearPartyBoxes(Party());
    for (const auto* boxes : {&txtDateY, &txtKigenY, &txtDateM, &txtKigenM, &txtDateD, &txtKigenD})
        for (QLineEdit* box : boxes->Items())
            Text(box, QString());

    // The installation's rate; a rate file already in order is left
    // untouched.
    Text(ui.txtTax, StartingTaxRateTold());
    DoEvents();
    rateEdited_ = false;
    Caption(ui.lblTAX, QString());
    Caption(ui.lblTotal, QString());

    ClearRemarkRows(LineGrid());
    ClearLineBuffer();
    DoEvents();
}

void DispPrint::ClearLineBuffer()
{
    lineBuffer_.Clear();
    for (int j = 0; j < LineRows; ++j) {
        ClearLineRow(LineGrid(), j);
        Caption(lblTani(j), QString());
    }
    DoEvents();
}

// ---- Showing a stored document ---------------------------------------------------------

PartyBoxes DispPrint::Party() const
{
    return {ui.txtTokuNo, ui.txtTokuMei, ui.txtKenNO, ui.txtKenNM, ui.txtKana};
}

void DispPrint::FillScreen()
{
    StoredDocument document;
    try {
        document = OpenDocument(DbConnection, DocKind, DocumentNumberOf(Text(ui.txtQvarNo)));
    } catch (const RuntimeError& e) {
        MsgBox(FailureMessage(DocKind + QStringLiteral("を読み込めませんでした。"), e), vbCritical, DbErrorTitle);
    }
    DetailCount = long(document.lines.size());

    ClearLineBuffer();

    if (DetailCount == 0) {
        // Nothing stored under the number: today's dates, empty header boxes.
        ShowTodaysDates();
        ShowTotal();
        return;
    }

    // The lines with their stored subtotal groups, each subtotal line
    // showing the sum of the lines since the subtotal line before it.
    lineBuffer_.Load(document.lines);
    double running = 0;
    for (int line = 1; line <= int(DetailCount) && line <= LineBuffer::MaxLines; ++line) {
        if (lineBuffer_.Code(line) != SubtotalItemCode) {
            running = std::nearbyint(running + lineBuffer_.Value(line, ColAmount));
        } else {
            lineBuffer_.SetCell(line, ColAmount, running);
            running = 0;
        }
    }
    ShowLinePage();

    // The header, when the number has a header row; lines stored without
    // one show with empty header boxes.
    const DocumentHeader& header = document.header;
    IssueDate = document.hasHeader ? header.issueDate : QString();
    ValidDate = document.hasHeader ? header.validDate : QString();
    const EraDate issueEra = ToEraDate(IssueDate);
    const EraDate validEra = ToEraDate(ValidDate);
    IssueDateEra = issueEra.text;
    ValidDateEra = validEra.text;
    ShowEraLetters(issueEra.letter.isEmpty() ? EraLetterOfText(QString()) : issueEra.letter,
                   validEra.letter.isEmpty() ? EraLetterOfText(QString()) : validEra.letter);
    ShowDates();
    if (document.hasHeader) {
        ShowParty(Party(), header.customerNo, header.customerName, header.jobNo, header.jobName);
        const bool known = header.taxClass >= TaxNone && header.taxClass <= TaxInclusive;
        Caption(ui.lblTAX, known ? TaxWords[header.taxClass] : QString());
        Text(ui.txtTax, header.taxRate);
        rateEdited_ = false;
        TakeRemarks(header.remarkNo, header.remarkText);
    }
    ShowRemarkRows(LineGrid());
    ShowTotal();
}

int DispPrint::TaxClassShown() const
{
    const QString word = Trim(vb::Caption(ui.lblTAX));
    for (int taxClass = TaxNone; taxClass <= TaxInclusive; ++taxClass)
        if (word == TaxWords[taxClass])
            return taxClass;
    return TaxNone;
}

void DispPrint::ShowTotal()
{
    QString shown;
    try {
        const TaxedTotal totals = ApplyTax(lineBuffer_.Total(), TaxClassShown(), TaxRateOf(Text(ui.txtTax)));
        shown = FormatAmount(totals.withTax);
    } catch (const RuntimeError&) {
        // A total beyond the range of money shows nothing; the print reads
        // the stored lines again.
        shown.clear();
    }
    Caption(ui.lblTotal, shown);
}

// ---- A new number ---------------------------------------------------------------------------

void DispPrint::NewDocumentDefaults()
{
    ShowTodaysDates();
    ProposeNextNumber();
    NumberRows();
    NumberRemarkRows(LineGrid());
    Caption(ui.lblMemo, CaptionStem() + QStringLiteral("Noを入力してください。"));
}

void DispPrint::ShowTodaysDates()
{
    const NewDocumentDates dates = DatesOfNewDocument(Date().toDate());
    IssueDate = dates.issue;
    ValidDate = dates.valid;
    ShowEraLetters(EraLetterOfText(IssueDate), EraLetterOfText(ValidDate));
    IssueDateEra = ToEraDate(IssueDate).text;
    ValidDateEra = ToEraDate(ValidDate).text;
    ShowDates();
}

void DispPrint::ProposeNextNumber()
{
    NextNumber next;
    try {
        next = NextDocumentNumber(DbConnection, DocKind);
    } catch (const RuntimeError& e) {
        MsgBox(FailureMessage(DocKind + QStringLiteral("の番号を読み込めませんでした。"), e), vbCritical,
               DbErrorTitle);
    }
    DoEvents();
    // With every number of the kind used, none is proposed.
    Text(ui.txtQvarNo, next.noneLeft() ? QString() : QString::number(next.number));
    NextDocNo = next.number;
}
