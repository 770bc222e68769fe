// The document list print: its modes and title, the paper and layout, the
// loop over the search's rows with its page breaks, and the drawing of the
// page header, the rows, the totals and the rules.
#include "print/DocumentListPrint.h"

#include <utility>

#include "common/DisplayFormats.h"
#include "common/DocumentDates.h"
#include "common/TaxRule.h"
#include "common/TextWidth.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "platform/conv/Conversions.h"
#include "platform/printer/Printer.h"
#include "print/PrinterSetting.h"

using namespace vb;

namespace {

// Prints the rows of a search as a ruled table on landscape A4. PrintDocumentList derives the mode
// from the request, then inside one print job builds layout_, reads the rows and hands them to
// PrintListBody, which draws page headers, rows and totals. The drawing methods share layout_,
// rowOffset_ and pageLineCount_: the offset places the current row, the count tells when a page is
// full. ListMode has to be set before SetListLayout, and layout_ before anything is drawn, because
// column widths, title and the width limit for a second row depend on them.
const QChar Ideographic(0x3000);

// A figure of the list: "###,###", nothing for 0.
QString Figure(const Currency& value)
{
    return FormatAmount(Variant(value));
}

// A code and a name as the list prints them: "005 山田建設".
QString CodeAndName(const QString& code, const QString& name)
{
    // Val turns an empty code into 0, printed as "000". Codes up to 999 give a prefix of four
    // characters, and RowsOf and PrintListLine count on that when they take the name with mid(4).
    return Format(Variant(Val(code)), QStringLiteral("000")) + QLatin1Char(' ') + name;
}

} // namespace

// Adds up the widths of the columns before the one asked for. With TableLeft 1000 and widths 800
// and 1600, column 3 starts at 3400. Column 6 adds all five widths and so gives the table's right
// edge.
double ListLayout::ColumnX(int column) const
{
    const long widths[] = {ListColWidth1, ListColWidth2, ListColWidth3, ListColWidth4, ColWidthAmount};
    long x = TableLeft;
    for (int c = 1; c < column && c <= 5; ++c) x += widths[c - 1];
    return double(x);
}

DocumentListPrint::DocumentListPrint(DAO::Database& db, DocumentListRequest request, bool westernYears,
                                     PrintUser user)
    : db_(db), user_(std::move(user)), request_(std::move(request)), westernYears_(westernYears)
{
}

QString DocumentListPrint::JobTitle() const
{
    // The title is set by SetListLayout, so the job name is ready only after that call. The blank
    // period of a customer list without dates shrinks here to single blanks around the wave dash.
    return layout_.PrintTitle.simplified();
}

PrintOutcome DocumentListPrint::PrintDocumentList()
{
    // The mode follows the filters the search ran with.
    const bool period = !request_.periodStart.isEmpty();
    // A customer takes precedence over a period: with both filters set the list runs by customer
    // and the period shows only in its title.
    if (request_.customerCode != 0)
        ListMode = ListByCustomer;
    else
        ListMode = period ? ListPeriod : ListAllDocuments;
    // Built before the layout, because SetListLayout copies this text into the title. The blank
    // form is seen when a customer list has no period, as its title prints the brackets in either
    // case.
    ListPeriodText.clear();
    if (period)
        MakeListPeriodText();
    else
        ListPeriodText = QString(10, QLatin1Char(' ')) + QChar(0xFF5E) + QString(12, QLatin1Char(' '));
    // Sums and counts are public and stay after a print, so a second call on the same object has
    // to start them from zero.
    GrandTotal = ListNetTotal = Currency();
    ListRowCount = PageCount = SheetCount = 0;

    PrintOutcome outcome = PrintOutcome::Printed;
    // The job body reports an empty result through outcome, which counts only when RunPrintJob
    // returns true. A false return gives Failed whatever outcome holds.
    const bool printed = RunPrintJob(user_, request_.kind + QStringLiteral("一覧表印刷"), [&] {
        SetListLayout();
        // All rows are in memory before the first drawing call. That lets an empty result leave
        // without a page, and lets PrintListBody count the sheets ahead for "n of m".
        const std::vector<ListRow> rows = ReadRows();
        Pending();
        if (rows.empty()) {
            outcome = PrintOutcome::NoDocument;
            return;
        }
        PrintListBody(rows);
    });
    return printed ? outcome : PrintOutcome::Failed;
}

void DocumentListPrint::MakeListPeriodText()
{
    const QString pattern = westernYears_ ? QStringLiteral("yyyy年m月d日") : QStringLiteral("ggge年m月d日");
    // A period with a start alone is printed with the same date on both sides of the wave dash.
    const QString end = request_.periodEnd.isEmpty() ? request_.periodStart : request_.periodEnd;
    ListPeriodText = ShownDate(request_.periodStart, pattern) + QChar(0xFF5E) + ShownDate(end, pattern);
}

void DocumentListPrint::SetListLayout()
{
    // The printer is chosen first and Printer() is asked for again below, so that paper size and
    // orientation go to the chosen printer.
    SelectPrinter(GetPrinterSetting(Printer().DeviceName()), user_);
    Pending();
    PrinterObject& printer = Printer();
    printer.SetPaperSize(papersize::A4);
    printer.SetOrientation(orientation::Landscape);

    ListLayout& l = layout_;
    // Starts from the defaults, so that the customer line of an earlier print does not stay in the
    // layout.
    l = ListLayout();
    const bool byCustomer = ListMode == ListByCustomer;
    l.ListColWidth1 = 800;
    l.ListColWidth2 = 1600;
    // Both sets of widths add up to 14300, for example 800 + 1600 + 7300 + 2300 + 2300 by
    // customer. A change to one width needs a counterpart in another if the table is to keep its
    // size.
    l.ListColWidth3 = byCustomer ? 7300 : 5100;
    l.ListColWidth4 = byCustomer ? 2300 : 5100;
    l.ColWidthAmount = byCustomer ? 2300 : 1700;
    l.TableWidth = l.ListColWidth1 + l.ListColWidth2 + l.ListColWidth3 + l.ListColWidth4 + l.ColWidthAmount;
    l.LeftMargin = 1000;
    l.TableTop = 1200;

    const QString& kind = request_.kind;
    switch (ListMode) {
    case ListAllDocuments:
        l.PrintTitle = kind + QStringLiteral("一覧表(全ページ)");
        // The longer the title, the further left it starts: 0.4 of 14300 is 5720 here, against
        // 4290 for a period and 3575 by customer.
        l.TitleX = CLng(double(l.TableWidth) * 0.4);
        l.TitleY = 900;
        break;
    case ListPeriod:
        l.PrintTitle = kind + QStringLiteral("一覧表(期間 ") + ListPeriodText + QLatin1Char(')');
        l.TitleX = CLng(double(l.TableWidth) * 0.3);
        l.TitleY = 900;
        break;
    default:
        l.PrintTitle = QStringLiteral("取引先別") + kind + QStringLiteral("一覧表(期間 ") + ListPeriodText + QLatin1Char(')');
        l.TitleX = CLng(double(l.TableWidth) * 0.25);
        // The customer list needs two lines in its title box, the title at 500 and the customer at
        // 900. PrintListPageHeader makes the box taller to match, from 450 instead of 850 down to
        // TableTop at 1200.
        l.TitleY = 500;
        l.ListCustomerLine = QStringLiteral("取引先名") + Ideographic + request_.customerName;
        l.ListCustomerLineY = 900;
        break;
    }
    l.TitleFontSize = 14;
    l.RuleWidth = 2;
    l.ThinRuleWidth = 1;
    l.LayoutUnit = 11;
    SetRowMetrics(l);
    l.ListCustomerLineX = l.TableLeft + l.ListColWidth1;
    l.PrintFontNames = {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック")};
    l.LinesPerPage = 25;
    pageLineCount_ = 0;
    rowOffset_ = 0;
}

std::vector<DocumentListPrint::ListRow> DocumentListPrint::ReadRows()
{
    std::vector<ListRow> rows;
    DAO::Recordset rs = db_.OpenRecordset(request_.sql, dbOpenDynaset);
    // The field objects are fetched once and read again after each MoveNext, giving the values of
    // the record then current. The number column is the one whose name depends on the kind.
    const DAO::Field number = rs.Fields(schema::NumberColumn(request_.kind));
    const DAO::Field issued = rs.Fields(QStringLiteral("日付"));
    const DAO::Field customerNo = rs.Fields(QStringLiteral("得意先Ｎｏ"));
    const DAO::Field customerName = rs.Fields(QStringLiteral("得意先名"));
    const DAO::Field jobNo = rs.Fields(QStringLiteral("工事Ｎｏ"));
    const DAO::Field jobName = rs.Fields(QStringLiteral("工事名"));
    const DAO::Field total = rs.Fields(QStringLiteral("合計金額"));
    const DAO::Field taxClass = rs.Fields(QStringLiteral("消費税区分"));
    const DAO::Field taxRate = rs.Fields(QStringLiteral("消費税率"));
    const bool byCustomer = ListMode == ListByCustomer;
    while (!rs.Eof()) {
        ListRow row;
        row.number = CLng(Val(FieldText(number)));
        row.issueDate = FieldText(issued);
        row.customerText = CodeAndName(FieldText(customerNo), FieldText(customerName));
        row.jobText = CodeAndName(FieldText(jobNo), FieldText(jobName));
        const double stored = Val(FieldText(total));
        row.amount = Currency::FromDouble(stored);
        // In the other modes net stays 0, so ListNetTotal stays 0 too and is not printed.
        if (byCustomer)
            row.net = AmountWithoutTax(stored, int(Val(FieldText(taxClass))), Val(FieldText(taxRate)));
        rows.push_back(std::move(row));
        rs.MoveNext();
    }
    rs.Close();
    return rows;
}

int DocumentListPrint::RowsOf(const ListRow& row) const
{
    // Measures the name without its code prefix, against 60 by customer and 40 otherwise.
    // PrintListLine asks this same method before it splits a name, which keeps the sheets counted
    // ahead equal to the sheets printed.
    return TextByteWidth(Trim(row.jobText.mid(4))) > JobNameLimit() ? 2 : 1;
}

bool DocumentListPrint::BreaksAfter(long lineIndex) const
{
    // With 50 documents PageCount is 2: after document 49 the test is 49 / 25 + 1 = 2 and allows a
    // break, after document 50 it is 3 and does not. The totals then follow on the same page
    // instead of on a new one.
    return lineIndex / layout_.LinesPerPage + 1 <= PageCount;
}

void DocumentListPrint::Pending()
{
    user_.LetEventsRun();
}

void DocumentListPrint::PrintListBody(const std::vector<ListRow>& rows)
{
    PrinterObject& printer = Printer();
    // A reference, so values written through layout_ further down, such as TableLeft, are seen
    // through l as well.
    const ListLayout& l = layout_;
    printer.SetJobTitle(JobTitle());
    printer.SetFontName(l.PrintFontNames[0]);

    const long perPage = l.LinesPerPage;
    ListRowCount = long(rows.size());
    // Rounds up: 60 documents give 2 + 1 = 3 pages, 50 give 2 + 1 - 1 = 2. It has to be set before
    // BreaksAfter is called.
    PageCount = ListRowCount / perPage + 1 - (ListRowCount % perPage == 0 ? 1 : 0);
    // The pages as printed: a page takes rows until it holds 25 or more.
    SheetCount = 1;
    // A rehearsal of the printing loop below with the same two conditions. Any change to the page
    // break there has to be made here too, or the page line shows a wrong number of sheets.
    long filled = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A document is not split over two pages: with 24 rows filled, one of two rows brings the
        // page to 26 before the break.
        filled += RowsOf(rows[i]);
        if (filled >= perPage && BreaksAfter(long(i) + 1)) {
            ++SheetCount;
            filled = 0;
        }
    }

    sheetNo_ = 1;
    rowOffset_ = 0;
    PrintListPageHeader();
    long lineIndex = 0;
    for (const ListRow& row : rows) {
        ++lineIndex;
        layout_.TableLeft = l.LeftMargin;
        PrintListLine(row);
        ListNetTotal = AddMoney(ListNetTotal, row.net);
        GrandTotal = AddMoney(GrandTotal, row.amount);
        // Tested after the row is drawn and counted, so the closing rule below still finds
        // RowBottom at the last row. rowOffset_ may therefore be reset only after that rule.
        if (pageLineCount_ >= perPage && BreaksAfter(lineIndex)) {
            layout_.TableLeft = l.LeftMargin;
            pageLineCount_ = 0;
            // The heavy rule under the page's last row.
            PrintRule(double(l.TableLeft), RowBottom(), double(l.TableLeft + l.TableWidth), RowBottom(),
                      int(l.RuleWidth));
            printer.NewPage();
            Pending();
            ++sheetNo_;
            rowOffset_ = 0;
            PrintListPageHeader();
        }
    }
    // The totals follow the last row without a page test of their own, so after 25 one-row
    // documents they stand as a further row on the same page.
    PrintListTotals();
    printer.EndDoc();
}

// ---- drawing ------------------------------------------------------------------

void DocumentListPrint::PrintListPageHeader()
{
    const ListLayout& l = layout_;
    const bool byCustomer = ListMode == ListByCustomer;
    const double L = double(l.TableLeft), T = double(l.TableTop), TW = double(l.TableWidth);

    UsePrintFont(l.PrintFontNames[0], double(l.TitleFontSize), true);
    PrintAt(double(l.TitleX), double(l.TitleY), l.PrintTitle);
    if (byCustomer) PrintAt(double(l.ListCustomerLineX), double(l.ListCustomerLineY), l.ListCustomerLine);
    // The height of the title box above TableTop, larger by customer to hold the second line.
    const long gap = byCustomer ? 750 : 350;
    UsePrintFont(l.PrintFontNames[0], double(l.LayoutUnit));
    PrintPageLine(gap);

    // The title box; its bottom is the table's top line.
    const int heavy = int(l.RuleWidth), thin = int(l.ThinRuleWidth);
    PrintRule(L, T - gap, L + TW, T - gap, heavy);
    PrintRule(L, T, L, T - gap, heavy);
    PrintRule(L + TW, T, L + TW, T - gap, heavy);

    // Offset 0 is the heading row. PrintListLine adds RowHeight before it draws, so the first
    // document lands directly under it.
    rowOffset_ = 0;
    PrintListRowRules();
    PrintRule(L, T, L + TW, T, thin);
    PrintRule(L, T + l.RowHeight, L + TW, T + l.RowHeight, thin);

    UsePrintFont(l.PrintFontNames[1], double(l.LayoutUnit));
    const double y = RowY();
    const double P = double(l.CellPadX);
    const QString i3(3, Ideographic);
    PrintAt(L + 2 * P, y, QStringLiteral("　ＮＯ"));
    PrintAt(l.ColumnX(2) + P, y, QStringLiteral("　年月日"));
    if (byCustomer) {
        PrintAt(l.ColumnX(3) + P, y, QLatin1Char(' ') + i3 + QStringLiteral("工事名"));
        // Drops the last character of the kind, so 請求書 heads the column as 請求金額.
        PrintAt(l.ColumnX(4) + P, y, i3 + request_.kind.left(request_.kind.size() - 1) + QStringLiteral("金額"));
    } else {
        PrintAt(l.ColumnX(3) + P, y, QLatin1Char(' ') + i3 + QStringLiteral("取引先"));
        PrintAt(l.ColumnX(4) + P, y, i3 + QStringLiteral("工事名"));
    }
    PrintAt(l.ColumnX(5) + P, y, QStringLiteral("　　金額(税込)"));
    Printer().SetFontName(l.PrintFontNames[0]);
}

// "ﾍﾟｰｼﾞ　n of m" above the title box's right end, underlined, on lists of
// more than one page.
void DocumentListPrint::PrintPageLine(long gap)
{
    if (SheetCount <= 1) return;
    const ListLayout& l = layout_;
    const QString text = QStringLiteral("ﾍﾟｰｼﾞ　") + Format(Variant(sheetNo_), QStringLiteral("##")) +
                         QStringLiteral(" of ") + Format(Variant(SheetCount), QStringLiteral("##")) +
                         QLatin1Char(' ');
    Printer().SetFontUnderline(true);
    const double right = double(l.TableLeft + l.TableWidth);
    // Set from the right by the measured width, which depends on the current font; the caller
    // selects the small font before this call.
    PrintAt(right - Printer().TextWidth(text), double(l.TableTop - gap - l.RowHeight), text);
    Printer().SetFontUnderline(false);
}

void DocumentListPrint::PrintListLine(const ListRow& row)
{
    const ListLayout& l = layout_;
    const bool byCustomer = ListMode == ListByCustomer;
    const double P = double(l.CellPadX);

    // A job name wider than the column goes on in a second row.
    QString job = row.jobText;
    QString line1, line2;
    const bool twoRows = RowsOf(row) == 2;
    if (twoRows) {
        // The code stays on the first row and is not part of the split. The second row begins with
        // four blanks in its place, so the rest of the name starts under the name.
        SplitTextByWidth(Trim(row.jobText.mid(4)), JobNameLimit(), line1, line2);
        job = row.jobText.left(4) + line1;
    }
    const double jobX = byCustomer ? l.ColumnX(3) + 50 + P : l.ColumnX(4) + 100 + P;

    UsePrintFont(l.PrintFontNames[0], double(l.LayoutUnit));
    layout_.TableLeft = l.LeftMargin;
    // Moves down before drawing, so rowOffset_ stays on the last row printed when the method
    // returns. The page break and the totals rely on that.
    rowOffset_ += l.RowHeight;
    const double y = RowY();
    // The number whole, up to 99999, ending where a four-digit one ends.
    PrintRightField(l.ColumnX(1) + 100 + P, y, QString::number(row.number), 4);
    const QString date =
        ShownDate(row.issueDate, westernYears_ ? QStringLiteral("yy年mm月dd日") : QStringLiteral("ee年mm月dd日"));
    if (!date.isEmpty()) PrintAt(l.ColumnX(2) + 100 + P, y, date);
    // Every text ends before the rule of its column, every figure (its sign
    // too) stays inside its column, in a smaller size when it must.
    const double jobRight = (byCustomer ? l.ColumnX(4) : l.ColumnX(5)) - P;
    if (byCustomer) {
        PrintCutAt(jobX, y, job, jobRight);
        PrintFieldWithin(l.ColumnX(4) + 100 + P + 300, y, Figure(row.net), 12);
        PrintFieldWithin(l.ColumnX(5) + 100 + P + 300, y, Figure(row.amount), 12);
    } else {
        PrintCutAt(l.ColumnX(3) + 50 + P, y, row.customerText, l.ColumnX(4) - P);
        PrintCutAt(jobX, y, job, jobRight);
        PrintFieldWithin(l.ColumnX(5) + 100 + P, y, Figure(row.amount), 12);
    }
    // Counts table rows, not documents, which is why a two-row document adds to it twice.
    ++pageLineCount_;
    PrintListRowRules();

    if (twoRows) {
        rowOffset_ += l.RowHeight;
        PrintCutAt(jobX, RowY(), QString(4, QLatin1Char(' ')) + line2, jobRight);
        ++pageLineCount_;
        PrintListRowRules();
    }
    // No line between the two rows of one document.
    PrintRule(double(l.TableLeft), RowBottom(), double(l.TableLeft + l.TableWidth), RowBottom(),
              int(l.ThinRuleWidth));
}

void DocumentListPrint::PrintListTotals()
{
    const ListLayout& l = layout_;
    const double left = double(l.TableLeft), right = double(l.TableLeft + l.TableWidth);
    // The heavy rule goes over the thin one that PrintListLine left under the last row, so it has
    // to be drawn before the offset moves on.
    PrintRule(left, RowBottom(), right, RowBottom(), int(l.RuleWidth));
    rowOffset_ += l.RowHeight;
    // An estimate list ends with the heavy rule under its last row.
    if (request_.kind == QStringLiteral("見積書")) return;

    layout_.TableLeft = l.LeftMargin;
    UsePrintFont(l.PrintFontNames[0], double(l.LayoutUnit));
    const double P = double(l.CellPadX);
    if (ListMode == ListByCustomer) {
        PrintFieldWithin(l.ColumnX(4) + 100 + P + 300, RowY(), Figure(ListNetTotal), 12);
        PrintFieldWithin(l.ColumnX(5) + 100 + P + 300, RowY(), Figure(GrandTotal), 12);
    } else {
        PrintFieldWithin(l.ColumnX(5) + 100 + P, RowY(), Figure(GrandTotal), 12);
    }
    ++pageLineCount_;
    PrintListRowRules();
    PrintRule(left, RowBottom(), right, RowBottom(), int(l.RuleWidth));
    rowOffset_ += l.RowHeight;
}

void DocumentListPrint::PrintListRowRules()
{
    const ListLayout& l = layout_;
    layout_.TableLeft = l.LeftMargin;
    // The rules cover one row at the current offset, so callers set rowOffset_ first. The six
    // edges passed below are the five column starts and the table's right edge.
    const double top = double(l.TableTop + rowOffset_);
    PrintRowRules(top, RowBottom(), {l.ColumnX(1), l.ColumnX(2), l.ColumnX(3), l.ColumnX(4), l.ColumnX(5), l.ColumnX(6)},
                  int(l.RuleWidth), int(l.ThinRuleWidth));
}
