// The document print engine: the page loop, the page header, the table body
// with its rules, the detail lines, the totals and the blocks of each page.
#include "print/DocumentPrint.h"

#include <utility>

#include "common/DisplayFormats.h"
#include "common/DocumentDates.h"
#include "common/EraDate.h"
#include "common/TaxRule.h"
#include "common/TextWidth.h"
#include "common/TypedNumber.h"
#include "platform/conv/Conversions.h"
#include "platform/printer/Printer.h"
#include "print/PrtGinkou.h"
#include "print/PrtJisya.h"

using namespace vb;

namespace {

// Prints one document as a form of one or more pages, with data taken from source_. SetPrintLayout
// prepares paper and layout and keeps a printer error for PrintDocument, which opens the document
// and passes its lines to PrintPages. The totals are worked out before page 1, since the header
// there already shows the amount. Each page is drawn as a form first, with header, rules and
// labels, and then filled line by line; the totals follow on the last page. The methods share
// layout_, the page counters and the printer's font state, which several of them leave changed for
// the next.
const QChar Ideographic(0x3000);

// The blank forms of a date: "  年  月  日" after the current era's name,
// and "  　　年  月  日".
QString EraBlankDate()
{
    // The era name is that of today, not of any date in the document.
    return FormatDateEra(Now(), QStringLiteral("ggg")).toText() + QStringLiteral("  年  月  日");
}
QString PlainBlankDate()
{
    return QStringLiteral("  ") + QString(2, Ideographic) + QStringLiteral("年  月  日");
}

// The era letter of an era text: the one the screen gives, else by its year
// (29 to 31 平成, every other year 令和).
QString EraLetterOf(const QString& given, const QString& eraText)
{
    // The year is compared as text by its first two characters: "30" lies between "28" and "32"
    // and gives H, "05" gives R. A letter from the screen skips this test.
    if (!Trim(given).isEmpty()) return Trim(given);
    const QString year = Trim(eraText).left(2);
    return year > QLatin1String("28") && year < QLatin1String("32") ? QStringLiteral("H") : QStringLiteral("R");
}

// A date of the header as printed: from the era text with its letter while
// the screen shows era dates, else from the western text; `blank` for no
// date or a text that is none.
QString PrintedDate(const QString& western, const QString& eraText, const QString& letter, bool eraShown,
                    bool eraYears, const QString& blank)
{
    // Two independent choices: eraYears decides how the date is printed, eraShown decides which of
    // the two texts it is read from. An era text can thus be printed with a western year and the
    // other way round.
    const QString pattern = eraYears ? QStringLiteral("ggge年m月d日") : QStringLiteral("yyyy年m月d日");
    return eraShown ? ShownDate(eraText, pattern, blank, EraLetterOf(letter, eraText))
                    : ShownDate(western, pattern, blank);
}

// Half-width letters, digits, symbols and katakana in their full-width form
// (a voiced mark joins the kana before it).
QString WideText(const QString& text)
{
    // Half-width kana are gathered in a run and converted together, because a voiced mark is a
    // character of its own: ｶ and ﾞ become ガ only when normalized as one string.
    QString wide;
    QString kana;
    auto flushKana = [&] {
        if (kana.isEmpty()) return;
        QString joined = kana.normalized(QString::NormalizationForm_KC);
        // A mark with no kana to join comes out of the normalization as a combining character,
        // which would attach itself to its neighbour. It is replaced by the form that stands
        // alone.
        joined.replace(QChar(0x3099), QChar(0x309B)).replace(QChar(0x309A), QChar(0x309C));
        wide += joined;
        kana.clear();
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF61 && u <= 0xFF9F) {
            kana += c;
            continue;
        }
        // The waiting kana go out before the next other character, which keeps the order of the
        // text.
        flushKana();
        if (u == ' ')
            wide += Ideographic;
        else if (u == '\\' || u == 0x00A5)
            wide += QChar(0xFFE5);
        else if (u > 0x20 && u < 0x7F)
            wide += QChar(char16_t(u + 0xFEE0));
        else
            wide += c;
    }
    // Text that ends in kana has no later character to trigger the flush, so without this call its
    // last run would be lost.
    flushKana();
    return wide;
}

// The unit cell: one character between ideographic spaces, two after a
// half-width blank, three in full width; a unit of four to six half-width
// characters as it is, in the width of three full-width ones; nothing for
// "空白". Only a longer unit (stored before units were limited) is cut.
QString UnitCellText(const QString& unit)
{
    // The forms are tested from short to long, by the trimmed text first and by the wide text
    // after that. "ﾀﾞｰｽ" has four characters but becomes ダース with three, so it is printed wide and
    // does not reach UnitFits.
    const QString t = Trim(unit);
    if (t.isEmpty() || t == QStringLiteral("空白")) return QString();
    const QString wide = WideText(t);
    if (Len(t) == 1) return Ideographic + wide + Ideographic;
    if (Len(t) == 2) return QLatin1Char(' ') + wide;
    if (Len(wide) <= 3) return wide;
    if (UnitFits(t)) return t;
    return Left(wide, 3);
}

// Thousands separators are taken out first, so "12,500" reads as 12500.
Currency Money(const QString& text)
{
    // The cell's value read into money digit by digit, never through a double.
    return ValCurrency(QString(text).remove(QLatin1Char(',')));
}

bool IsSubtotal(const DocumentLine& line)
{
    // The code alone decides. The total in PrintPages and the printing loop both ask here, so a
    // line shown as a subtotal is also one left out of GrandTotal.
    return TypedNumber(line.code) == SubtotalItemCode;
}

} // namespace

DocumentPrint::DocumentPrint(DocumentPrintSource& source, PrintUser user)
    : source_(source), user_(std::move(user)), style_(source.Style())
{
    // Layout and kind are set from the caption already here, because PrintDocument and JobTitle
    // use them without setting them up themselves.
    layout_ = DocumentLayout(source.Caption(), style_);
    kind_ = KindOfCaption(source.Caption());
}

QString DocumentPrint::JobTitle() const
{
    // For kind 請求書 and number text "123" the name is 請求書_00123. An empty kind is replaced by 印刷,
    // so the name does not begin with the underscore.
    const QString kind = kind_.isEmpty() ? QStringLiteral("印刷") : kind_;
    return kind + QLatin1Char('_') +
           Format(Variant(double(WholeNumber(TypedNumber(source_.DocumentNumberText()), Rounding::DropFraction))),
                  QStringLiteral("00000"));
}

void DocumentPrint::SetPrintLayout()
{
    // Clears the error of an earlier attempt, which would otherwise stop every later print.
    layoutError_.clear();
    layout_ = DocumentLayout(source_.Caption(), style_);
    kind_ = KindOfCaption(source_.Caption());
    try {
        PrinterObject& printer = Printer();
        printer.SetPaperSize(papersize::A4);
        printer.SetOrientation(orientation::Portrait);
    } catch (const RuntimeError& e) {
        // A printer that refuses paper or orientation is not reported here. The text is kept, and
        // PrintDocument shows it and returns Failed without starting a job.
        layoutError_ = e.text();
    }
    Pending();
}

PrintOutcome DocumentPrint::PrintDocument()
{
    const QString title = kind_ + QStringLiteral("印刷");
    // Reset before the early exits, so a print that stops there does not leave the figures of the
    // previous one.
    GrandTotal = TaxAmount = TotalWithTax = Currency();
    PageNo = 0;
    if (!layoutError_.isEmpty()) {
        FailPrintJob(user_, title, layoutError_);
        return PrintOutcome::Failed;
    }
    PrintOutcome outcome = PrintOutcome::Printed;
    const bool printed = RunPrintJob(user_, title, [&] {
        const std::vector<DocumentLine> lines = source_.OpenDocument();
        // Kept for PrintPageHeader, which decides by it whether to print the page line.
        PrintLineCount = long(lines.size());
        if (lines.empty()) {
            user_.Tell(NoDocumentMessage, PrintNotice::Warning, title);
            outcome = PrintOutcome::NoDocument;
            return;
        }
        PrintPages(lines);
    });
    // outcome is NoDocument only if the job body found no lines; a false return from RunPrintJob
    // overrides it with Failed.
    return printed ? outcome : PrintOutcome::Failed;
}

void DocumentPrint::PrintPages(const std::vector<DocumentLine>& lines)
{
    PrinterObject& printer = Printer();
    const long perPage = layout_.LinesPerPage;
    // Rounds up: at 20 lines a page, 41 lines give (41 + 19) / 20 = 3. PrintTableBody compares
    // PageNo with this to find the last page.
    PageCount = (long(lines.size()) + perPage - 1) / perPage;
    printer.SetJobTitle(JobTitle());
    printer.SetFontName(layout_.PrintFontNames[0]);

    // The total of the lines printed, before the first page: page 1 prints
    // it with its tax as rows 27 to 29 print it on the last page.
    GrandTotal = Currency();
    // Subtotal lines repeat amounts already counted and are passed over.
    for (const DocumentLine& line : lines)
        if (!IsSubtotal(line))
            GrandTotal = AddMoney(GrandTotal, Money(line.amount));
    // PrintedTotals works on GrandTotal, so it may be called only after the loop above is through.
    const TaxedTotal totals = PrintedTotals();
    TaxAmount = totals.tax;
    TotalWithTax = totals.withTax;

    // Declared outside the loop so that it runs on across page breaks. Lines of 1000 and 500 make
    // the next subtotal line show 1500; a following 300 makes the one after it show 300, while
    // GrandTotal is 1800.
    Currency runningSubtotal;
    for (size_t i = 0; i < lines.size(); ++i) {
        const long lineNo = long(i) + 1;
        const int row = int((lineNo - 1) % perPage) + 1;
        if (row == 1) {
            PageNo = (lineNo - 1) / perPage + 1;
            // The first page is already open when the job starts, so NewPage is called from page 2
            // on.
            if (PageNo > 1) {
                printer.NewPage();
                Pending(true);
            }
            // Draws the whole empty form, rules and labels included, before the first line is
            // printed into it. PageNo has to be set by then.
            PrintPageHeader();
        }
        const DocumentLine& line = lines[i];
        if (IsSubtotal(line)) {
            // The sum of the ordinary lines since the previous subtotal line.
            PrintDetailLine(row, line, runningSubtotal);
            runningSubtotal = Currency();
        } else {
            const Currency amount = Money(line.amount);
            runningSubtotal = AddMoney(runningSubtotal, amount);
            PrintDetailLine(row, line, amount);
        }
        Pending();
    }
    // Runs once, after the loop, so rows 27 to 29 have figures on the last page alone; earlier
    // pages carry just their labels.
    PrintTotals();
    Pending();
    printer.EndDoc();
    Pending();
}

void DocumentPrint::Pending(bool newPage)
{
    // Without eventsEveryStep the window gets its turn at new pages only. Events can run inside
    // the printing loops, so callers have to expect that.
    if (style_.eventsEveryStep || newPage) user_.LetEventsRun();
}

// ---- page header ------------------------------------------------------------

void DocumentPrint::PrintPageHeader()
{
    PrinterObject& printer = Printer();
    // Refers to layout_ itself, so the TableLeft set through layout_ on the next line is seen
    // through l too.
    const PrintLayout& l = layout_;
    layout_.TableLeft = l.LeftMargin;

    // Title.
    printer.SetFontBold(true);
    printer.SetFontSize(double(l.TitleFontSize));
    // Underlining stays on past the title: number, page line and issue date are printed with it
    // until PrintAddressee turns it off.
    printer.SetFontUnderline(true);
    // A title of six characters or fewer is moved 1000 to the right, which keeps short and long
    // titles roughly centred.
    PrintAt(l.PrintTitle.size() > 6 ? l.TitleX : l.TitleX + 1000, l.TitleY, l.PrintTitle);
    printer.SetFontBold(false);
    printer.SetFontSize(double(l.LayoutUnit));

    // Document number.
    if (source_.PrintsNumber()) {
        const long number = WholeNumber(TypedNumber(source_.DocumentNumberText()), Rounding::DropFraction);
        const double y = l.HeaderRightY - l.HeaderLineStep;
        // A number of five digits starts 200 further left than one of four, which makes room for
        // the extra digit.
        if (number < 10000)
            PrintAt(l.HeaderRightX + 2800, y, QStringLiteral("NO. ") + Format(Variant(number), QStringLiteral("0000")));
        else
            PrintAt(l.HeaderRightX + 2600, y, QStringLiteral("NO. ") + Format(Variant(number), QStringLiteral("00000")));
    }

    // Page line, from 20 lines on.
    if (PrintLineCount / 20 >= 1)
        PrintAt(l.HeaderRightX + 2000, l.HeaderRightY + l.HeaderLineStep,
                QStringLiteral("ﾍﾟｰｼﾞ　") + Format(Variant(PageNo), QStringLiteral("##")) + QStringLiteral(" of ") +
                    Format(Variant(PageCount), QStringLiteral("##")) + QLatin1Char(' '));

    PrintHeaderDates();
    PrintAddressee();

    // The phrase of the kind.
    const QString caption = source_.Caption();
    // The first two characters choose the wording, and the caption supplies the word in it: 納品
    // gives 下記のとおり、納品致します。, 請書 gives 下記のとおり御請け申し上げます。, and others such as 見積 fall to the last
    // form.
    const QString k = Trim(caption).left(2);
    QString phrase;
    if (k == QStringLiteral("支払"))
        phrase = QStringLiteral("下記のとおり支払い致します。");
    else if (k == QStringLiteral("契約") || k == QStringLiteral("納品"))
        phrase = QStringLiteral("下記のとおり、") + caption.left(2) + QStringLiteral("致します。");
    else if (k == QStringLiteral("請書"))
        phrase = QStringLiteral("下記のとおり御") + caption.left(1) + QStringLiteral("け申し上げます。");
    else
        phrase = QStringLiteral("下記のとおり御") + caption.left(2) + QStringLiteral("申し上げます。");
    printer.SetFontSize(double(l.LayoutUnit));
    PrintAt(l.LeftMargin, l.HeaderRightY + 6 * l.HeaderLineStep, phrase);

    // Leaves underlining on, so the validity date and the amount below are underlined as well,
    // until it is switched off after the amount.
    PrintJobName();

    // Validity date of an estimate.
    if (caption.left(3) == QStringLiteral("見積書")) {
        const PrintDates dates = source_.ReadDates();
        const bool era = source_.EraYears();
        // The blank form here follows the year style alone, while the issue date in
        // PrintHeaderDates also asks style_.eraBlankDates.
        const QString date = PrintedDate(dates.valid, dates.validEra, source_.ValidEraLetter(),
                                         source_.EraDatesShown(), era, era ? EraBlankDate() : PlainBlankDate());
        printer.SetFontSize(double(l.LayoutUnit));
        printer.SetFontName(l.PrintFontNames[0]);
        PrintAt(l.LeftMargin, l.HeaderRightY + 11 * l.HeaderLineStep,
                QStringLiteral("有効期限") + QString(2, Ideographic) + date);
    }

    // The amount, on page 1: the total with tax of row 29.
    printer.SetFontSize(double(l.LargeFontSize));
    // Fourteen blanks remain when the total is 0, so the underlined field keeps its width without
    // a figure.
    QString field(14, QLatin1Char(' '));
    if (!FormatAmount(Variant(TotalWithTax)).isEmpty())
        field = RightField(QString(QChar(0x00A5)) + Format(Variant(TotalWithTax), QStringLiteral("###,###,##0")), 14);
    const double amountY = l.HeaderRightY + 13 * l.HeaderLineStep;
    // Later pages print no amount, but the pen is still moved to its place.
    if (PageNo == 1)
        PrintAt(l.LeftMargin, amountY, QStringLiteral("金額 ") + field);
    else {
        printer.SetCurrentX(l.LeftMargin);
        printer.SetCurrentY(amountY);
    }
    printer.SetFontSize(double(l.LayoutUnit));
    printer.SetFontUnderline(false);
    Pending();

    PrintCompanyBlock();
    Pending();
    // The heading row is row 0 of the table and the body draws rows 1 to 29 under it; both take
    // their positions from TableTop and RowHeight.
    PrintHeadingRow();
    PrintTableBody();
    if (kind_ == QStringLiteral("請求書")) PrintBankBlock();
    Pending();
}

void DocumentPrint::PrintHeaderDates()
{
    const PrintLayout& l = layout_;
    const PrintDates dates = source_.ReadDates();
    const bool eraYears = source_.EraYears();
    // The era form is used only when the years are era years and the style allows it; otherwise
    // the form without an era name stands in for a missing date.
    const QString blank = eraYears && style_.eraBlankDates ? EraBlankDate() : PlainBlankDate();
    const QString date = PrintedDate(dates.issue, dates.issueEra, source_.IssueEraLetter(), source_.EraDatesShown(),
                                     eraYears, blank);
    Printer().SetFontSize(double(l.LayoutUnit));
    PrintAt(l.HeaderRightX + 2000, l.HeaderRightY + 2 * l.HeaderLineStep, date);
}

void DocumentPrint::PrintAddressee()
{
    PrinterObject& printer = Printer();
    const PrintLayout& l = layout_;
    const QString name = source_.Addressee();
    const QString honorific = source_.Sama() ? QStringLiteral("　様") : QStringLiteral("　御中");
    // Names of 15 characters or more are set three points smaller, to leave room for the honorific
    // that follows on the same line.
    printer.SetFontSize(double(name.size() < 15 ? l.LargeFontSize : l.LargeFontSize - 3));
    printer.SetFontBold(false);
    printer.SetFontUnderline(true);
    // An empty name is replaced by eight wide blanks, which the underline turns into a line in
    // front of the honorific.
    const QString shown = Trim(name).isEmpty() ? QString(8, Ideographic) : name;
    PrintAt(l.LeftMargin, l.HeaderRightY + 3 * l.HeaderLineStep, shown + honorific);
    printer.SetFontBold(false);
    printer.SetFontUnderline(false);
    printer.SetFontSize(double(l.LayoutUnit));
}

void DocumentPrint::PrintJobName()
{
    PrinterObject& printer = Printer();
    const PrintLayout& l = layout_;
    const QString job = source_.JobName();
    const double y = l.HeaderRightY + 8 * l.HeaderLineStep;
    printer.SetFontName(l.PrintFontNames[1]);
    printer.SetFontSize(double(l.LayoutUnit + 3));
    // Up to a width of 40 the name is one underlined line. A longer one is split around the same
    // height, 100 above and 200 below it, and only the second line is underlined. Both ways end
    // with underlining on.
    if (TextByteWidth(Trim(job)) <= 40) {
        printer.SetFontUnderline(true);
        PrintAt(l.LeftMargin, y, job);
    } else {
        QString line1, line2;
        SplitTextByWidth(Trim(job), 40, line1, line2);
        printer.SetFontUnderline(false);
        PrintAt(l.LeftMargin, y - 100, line1);
        printer.SetFontUnderline(true);
        PrintAt(l.LeftMargin, y + 200, line2);
    }
    // Puts back size and font for the parts of the header that follow.
    printer.SetFontSize(double(l.LayoutUnit));
    printer.SetFontName(l.PrintFontNames[0]);
}

void DocumentPrint::PrintHeadingRow()
{
    PrinterObject& printer = Printer();
    const PrintLayout& l = layout_;
    // Offset 0 draws the vertical rules of the heading row with the same edges as the rows below,
    // so the columns line up.
    PrintRowRules(0);
    layout_.TableLeft = l.LeftMargin;
    const double left = double(l.TableLeft), right = double(l.TableLeft + l.TableWidth);
    PrintRule(left, l.TableTop, right, l.TableTop, int(l.RuleWidth));
    PrintRule(left, l.TableTop + l.RowHeight, right, l.TableTop + l.RowHeight, int(l.RuleWidth));

    UsePrintFont(l.PrintFontNames[1], double(l.LayoutUnit));
    const double y = l.RowTextY(0);
    const double c = double(l.TableLeft + l.CellPadX);
    PrintAt(l.TableLeft + 2 * l.CellPadX, y,
            QString(4, Ideographic) + QStringLiteral(" 摘") + QString(9, Ideographic) + QStringLiteral("要"));
    PrintAt(c + l.ColWidthItem, y, QStringLiteral("　 数　　量"));
    // The nudges of the style move these two headings left without moving the column rules.
    PrintAt(c + l.ColWidthItem + l.ColWidthQty - style_.unitHeadingNudge, y, QStringLiteral(" 単位"));
    PrintAt(c + l.ColWidthItem + l.ColWidthQty + l.ColWidthUnit - style_.priceHeadingNudge, y, QStringLiteral("　単　価"));
    PrintAt(c + l.ColWidthItem + l.ColWidthQty + l.ColWidthUnit + l.ColWidthPrice, y, QStringLiteral("　金　　　額"));
    printer.SetFontName(l.PrintFontNames[0]);
}

// ---- blocks and table body --------------------------------------------------

void DocumentPrint::PrintCompanyBlock()
{
    const PrintLayout& l = layout_;
    // The block stands at a fixed place on the page, independent of the layout's margins.
    PrintJisya(7000, 2800, l.PrintFontNames[1], l.PrintFontNames[0], l.PrintFontNames[0], QStringLiteral("2"), 0, 5);
}

void DocumentPrint::PrintBankBlock()
{
    const PrintLayout& l = layout_;
    // Row 29 ends 30 row heights below TableTop, counting the heading as row 0, so the bank block
    // starts a quarter of a row under the table.
    const float top = float(l.TableTop + 30.25 * l.RowHeight);
    const float lineHeight = float(0.7 * l.RowHeight);
    PrintBankAccounts(double(l.TableLeft), double(top), double(l.TableLeft + l.TableWidth), double(lineHeight),
                      l.PrintFontNames[1], l.PrintFontNames[0], int(l.RuleWidth));
}

// Draws the vertical rules of one row at the given distance below TableTop. The member has the
// same name as the free function it calls; without the leading :: the call would look no further
// than the class.
void DocumentPrint::PrintRowRules(double rowOffset)
{
    const PrintLayout& l = layout_;
    layout_.TableLeft = l.LeftMargin;
    const double top = l.TableTop + rowOffset, bottom = top + l.RowHeight;
    const double left = double(l.TableLeft);
    // The unit column is drawn 150 twips narrower than its width, the price
    // column as much wider.
    ::PrintRowRules(top, bottom,
                    {left, left + l.ColWidthItem, left + l.ColWidthItem + l.ColWidthQty,
                     left + l.ColWidthItem + l.ColWidthQty - 150 + l.ColWidthUnit,
                     left + l.ColWidthItem + l.ColWidthQty + l.ColWidthUnit + l.ColWidthPrice, left + l.TableWidth},
                    int(l.RuleWidth), int(l.RuleWidth));
}

void DocumentPrint::PrintTableBody()
{
    PrinterObject& printer = Printer();
    const PrintLayout& l = layout_;
    layout_.TableLeft = l.LeftMargin;
    const double left = double(l.TableLeft), right = double(l.TableLeft + l.TableWidth);
    const QString g4 = QString(4, Ideographic) + QLatin1Char(' ');
    for (int r = 1; r <= 29; ++r) {
        const double rowOffset = double(r * l.RowHeight);
        // The heavy lines close the sections: row 20 ends the detail lines, row 26 the remarks,
        // and rows 27 to 29 are the totals.
        const bool thick = r == 20 || r >= 26;
        const double bottom = l.TableTop + rowOffset + l.RowHeight;
        PrintRule(left, bottom, right, bottom, int(thick ? l.RuleWidth : l.ThinRuleWidth));
        // The remarks area has outer edges only, so that a remark can run across the whole width
        // without crossing column rules.
        if (r >= 21 && r <= 26) {
            PrintRule(left, l.TableTop + rowOffset, left, bottom, int(l.RuleWidth));
            PrintRule(right, l.TableTop + rowOffset, right, bottom, int(l.RuleWidth));
        } else {
            PrintRowRules(rowOffset);
        }
        UsePrintFont(l.PrintFontNames[1], double(l.LayoutUnit));
        const double y = l.RowTextY(r);
        const double labelX = double(l.TableLeft + 2 * l.CellPadX);
        // The labels have to stay on the rows that PrintRemarks and PrintTotals fill: the heading
        // on 21 above remarks from 22 on, the totals on 27, 28 and 29.
        switch (r) {
        case 21:
            PrintAt(l.ItemX(), y, QStringLiteral("備") + QString(3, Ideographic) + QStringLiteral("考"));
            break;
        case 27:
            PrintAt(labelX, y, g4 + QStringLiteral("合") + QString(9, Ideographic) + QStringLiteral("計"));
            break;
        case 28:
            PrintAt(labelX, y, g4 + QStringLiteral("消　　　　費　　　　税"));
            // The percent sign stands in the unit column on every page. PrintTotals puts the rate
            // in front of it, in the quantity column.
            PrintAt(l.TableLeft + l.CellPadX + l.ColWidthItem + l.ColWidthQty, y, QStringLiteral("　％"));
            break;
        case 29:
            PrintAt(labelX, y, g4 + QStringLiteral("税 込 み 　合 計 金 額"));
            break;
        default:
            break;
        }
        printer.SetFontName(l.PrintFontNames[0]);
        Pending();
    }
    // Remarks are text of the whole document and go on the last page, while the empty area is
    // drawn on each one.
    if (PageNo == PageCount) PrintRemarks();
}

void DocumentPrint::PrintRemarks()
{
    PrinterObject& printer = Printer();
    const PrintLayout& l = layout_;
    printer.SetFontSize(double(l.LayoutUnit));
    printer.SetFontName(l.PrintFontNames[0]);
    const QStringList remarks = source_.Remarks();
    // The area has room for five remarks, on rows 22 to 26. Missing ones count as empty and leave
    // their row blank; a sixth would not be printed.
    for (int k = 0; k < 5; ++k) {
        const QString remark = k < remarks.size() ? remarks[k] : QString();
        // A remark wider than the remark area loses its last characters.
        const int width = TextByteWidth(RTrim(remark));
        const int n = width > 86 ? width - 2 : width;
        const QString shown = Left(remark, n);
        if (!shown.isEmpty()) PrintAt(l.ItemX(), l.RowTextY(22 + k), shown);
        Pending();
    }
}

// ---- lines and totals -------------------------------------------------------

void DocumentPrint::PrintDetailLine(int row, const DocumentLine& line, const Currency& amount)
{
    const PrintLayout& l = layout_;
    UsePrintFont(l.PrintFontNames[0], double(l.LayoutUnit));
    // Columns are computed from TableLeft, so it is put back to the margin before the first
    // position is taken.
    layout_.TableLeft = l.LeftMargin;
    const double y = l.RowTextY(row);

    if (!line.text.isEmpty()) PrintAt(l.ItemX(), y, line.text);

    // A quantity of 0 leaves its cell empty, as on lines that hold text alone.
    const double quantity = CellValue(line.quantity);
    if (quantity != 0)
        PrintFieldWithin(l.QuantityX(), y, FormatQuantity(Variant(quantity).toString(), line.unit),
                   int(l.QuantityFieldWidth));

    const QString unit = UnitCellText(line.unit);
    if (!unit.isEmpty()) PrintAt(l.UnitX(), y, unit);

    const Currency price = Money(line.price);
    // raw counts ten-thousandths, so the remainder shows whether the price has decimals: 12.5 is
    // 125000, leaves 5000 and prints as 12.50, while 1200 leaves 0 and takes the whole-number
    // form.
    if (price.raw % 10000 != 0)
        PrintFieldWithin(l.PriceX(), y, Format(Variant(price), QStringLiteral("###,##0.00")), int(l.PriceFieldWidth));
    else if (style_.widePlainPrices)
        PrintFieldWithin(l.PriceX() - 50, y, FormatAmount(Variant(price)), int(l.PriceFieldWidth) + 1);
    else
        PrintFieldWithin(l.PriceX(), y, FormatAmount(Variant(price)), int(l.PriceFieldWidth));

    // Uses the amount passed in, not line.amount, because for a subtotal line the caller passes
    // the sum it has added up.
    PrintFieldWithin(l.AmountX(), y, FormatAmount(Variant(amount)), int(l.AmountFieldWidth));
}

void DocumentPrint::PrintTotals()
{
    const PrintLayout& l = layout_;
    layout_.TableLeft = l.LeftMargin;
    UsePrintFont(l.PrintFontNames[0], double(l.LayoutUnit));

    const double rate = TaxRateOf(source_.TaxRateText());
    // Computed anew from the same GrandTotal, tax class and rate as the amount on page 1, so the
    // two agree as long as the source gives the same class and rate.
    const TaxedTotal totals = PrintedTotals();
    const int field = int(l.AmountFieldWidth);
    PrintRightField(l.AmountX(), l.RowTextY(27), FormatAmount(Variant(totals.total)), field);
    // The rate is shown for tax-exclusive documents only; in the other classes the percent sign
    // stays without a number. The tax figure below is printed in either case.
    if (source_.TaxClass() == TaxExclusive)
        PrintRightField(l.QuantityX(), l.RowTextY(28), Format(Variant(rate), QStringLiteral("#,###,##0.00")),
                   int(l.QuantityFieldWidth));
    PrintRightField(l.AmountX(), l.RowTextY(28), FormatAmount(Variant(totals.tax)), field);
    PrintRightField(l.AmountX(), l.RowTextY(29), FormatAmount(Variant(totals.withTax)), field);
}

// The one place where tax is applied to the total. The page 1 amount and the totals rows both go
// through it, so a change to the calculation reaches both.
TaxedTotal DocumentPrint::PrintedTotals() const
{
    return ApplyTax(GrandTotal, source_.TaxClass(), TaxRateOf(source_.TaxRateText()));
}
