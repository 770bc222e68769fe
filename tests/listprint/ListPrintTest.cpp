// The document list print against the recorded pages: documents stored in a
// real working database, listed by the statement of a search as the search
// screen builds it and the filters that search ran with; real PDFs of each
// mode read back with pdftotext and pdffonts.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include "common/DisplayFormats.h"
#include "common/TaxRule.h"
#include "db/Hannbai.h"
#include "entry/ScreenPrintUser.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/MsgBox.h"
#include "platform/printer/Printer.h"
#include "print/DocumentListPrint.h"
#include "print/PrinterSetting.h"
#include "tests/db/DbFixture.h"
#include "tests/support/PrintedPages.h"

using namespace vb;

namespace {

const QString Mincho = QStringLiteral("ＭＳ 明朝");
const QString Gothic = QStringLiteral("ＭＳ ゴシック");

// A stored document header.
struct Doc {
    long number = 1;
    QString date = QStringLiteral("2020/01/15"); // "" stores NULL
    long customerNo = 5;
    QString customerName = QStringLiteral("山田建設");
    long jobNo = 12;
    QString jobName = QStringLiteral("倉庫改修工事");
    int taxClass = TaxExclusive;
    double rate = 10;
    QString total = QStringLiteral("11000");
};

// The y of the text of table row r (0 the heading row).
double RowY(int r) { return 1200 + r * 330 + 82; }

// Where the texts of a row stand.
constexpr double NumberX = 1133, DateX = 1933, CustomerX = 3483, JobX = 8633, AmountX = 13733;
constexpr double ByCustomerJobX = 3483, NetX = 11133, ByCustomerAmountX = 13433;

// The texts of a column (by x) from top to bottom.
QStringList Column(const PrintedPage& page, double x)
{
    std::vector<const PrintedText*> found;
    for (const PrintedText& t : page.texts)
        if (std::abs(t.x - x) < 1e-6) found.push_back(&t);
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->y < b->y; });
    QStringList texts;
    for (const PrintedText* t : found) texts << t->text;
    return texts;
}
// Whether a horizontal line of the width runs across the table at y.
bool RuleAt(const PrintedPage& page, double y, int width)
{
    for (const PrintedLine& l : page.lines)
        if (l.y1 == y && l.y2 == y && l.x1 == 1000 && l.x2 == 15300 && l.width == width) return true;
    return false;
}
// An amount as the list prints it, right-aligned in 12 characters.
QString Field12(const QString& figure) { return QString(12 - figure.size(), QLatin1Char(' ')) + figure; }

class ListPrinting : public DbDrive {
public:
    void SetUp() override
    {
        DbDrive::SetUp();
        copyTemplate();
        db = DAO::OpenDatabase(working());
        printers::SetSystemPrintersForTests({"Canon LBP"});
    }
    void TearDown() override
    {
        Printer().KillDoc();
        db.Close();
    }

    void Store(const QString& kind, const Doc& d)
    {
        db.Execute(QStringLiteral("INSERT INTO %1テーブル (%1Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, 消費税区分, "
                                  "消費税率, 合計金額) VALUES (%2, %3, %4, %5, %6, %7, %8, %9, %10)")
                       .arg(kind)
                       .arg(d.number)
                       .arg(SqlDate(d.date))
                       .arg(d.customerNo)
                       .arg(SqlText(d.customerName))
                       .arg(d.jobNo)
                       .arg(SqlText(d.jobName))
                       .arg(d.taxClass)
                       .arg(d.rate)
                       .arg(d.total),
                   dbFailOnError);
    }
    void StoreNumbered(const QString& kind, int count, const std::function<void(Doc&)>& edit = {})
    {
        for (int n = 1; n <= count; ++n) {
            Doc d;
            d.number = n;
            d.total = QString::number(1000 * n);
            if (edit) edit(d);
            Store(kind, d);
        }
    }

    // The request of a search as the search screen makes it: its statement,
    // built from the filters it ran with, and those filters.
    static DocumentListRequest Search(const QString& kind, long customer = 0, const QString& customerName = {},
                                      long job = 0, const QString& from = {}, const QString& to = {})
    {
        DocumentListRequest r;
        r.kind = kind;
        r.customerCode = customer;
        r.customerName = customerName;
        r.jobCode = job;
        r.periodStart = from;
        r.periodEnd = from.isEmpty() ? QString() : (to.isEmpty() ? from : to);
        QStringList where;
        if (customer) where << QStringLiteral("得意先Ｎｏ = %1").arg(customer);
        if (job) where << QStringLiteral("工事Ｎｏ = %1").arg(job);
        if (!from.isEmpty())
            where << QStringLiteral("日付 >= #%1# and 日付 <= #%2#")
                         .arg(QString(from).replace('/', '-'), QString(r.periodEnd).replace('/', '-'));
        r.sql = QStringLiteral("SELECT * FROM %1テーブル ").arg(kind) +
                (where.isEmpty() ? QString() : QStringLiteral("where ") + where.join(QStringLiteral(" and ")) + ' ') +
                QStringLiteral("order by %1Ｎｏ ").arg(kind);
        return r;
    }

    PrintOutcome Print(const DocumentListRequest& request, bool western = true)
    {
        list.emplace(db, request, western, ScreenPrintUser());
        return list->PrintDocumentList();
    }
    const std::vector<PrintedPage>& Pages() const { return Printer().LastJob().pages; }

    DAO::Database db;
    std::optional<DocumentListPrint> list;
};

} // namespace

TEST_F(ListPrinting, TheFiltersOfTheSearchGiveModeTitleAndHeadings)
{
    for (const QString kind : {"見積書", "請求書", "請書"}) {
        Doc d;
        Store(kind, d);
        d.number = 2;
        d.customerNo = 999;
        d.customerName.clear();
        Store(kind, d);
        d.number = 3;
        d.date = "2019/04/30";
        Store(kind, d);
    }
    const QString blankPeriod = QString(10, ' ') + QStringLiteral("～") + QString(12, ' ');
    struct Case {
        DocumentListRequest request;
        bool western;
        int mode;
        QString title;
        double titleX, titleY;
        QString customerLine; // at (1800, 900) by customer
    } cases[] = {
        {Search("見積書"), true, ListAllDocuments, "見積書一覧表(全ページ)", 5720, 900, ""},
        {Search("見積書", 0, "", 12), true, ListAllDocuments, "見積書一覧表(全ページ)", 5720, 900, ""},
        {Search("請求書", 0, "", 0, "2020/01/01", "2020/01/31"), true, ListPeriod,
         "請求書一覧表(期間 2020年1月1日～2020年1月31日)", 4290, 900, ""},
        {Search("請求書", 0, "", 0, "2020/01/01", "2020/01/31"), false, ListPeriod,
         "請求書一覧表(期間 令和2年1月1日～令和2年1月31日)", 4290, 900, ""},
        {Search("請求書", 0, "", 0, "2019/04/30"), false, ListPeriod,
         "請求書一覧表(期間 平成31年4月30日～平成31年4月30日)", 4290, 900, ""},
        {Search("見積書", 5, "山田建設"), true, ListByCustomer, "取引先別見積書一覧表(期間 " + blankPeriod + ")", 3575,
         500, "取引先名　山田建設"},
        {Search("請書", 5, "山田建設", 0, "2020/01/01", "2020/01/31"), true, ListByCustomer,
         "取引先別請書一覧表(期間 2020年1月1日～2020年1月31日)", 3575, 500, "取引先名　山田建設"},
        {Search("見積書", 999, ""), true, ListByCustomer, "取引先別見積書一覧表(期間 " + blankPeriod + ")", 3575, 500,
         "取引先名　"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ASSERT_EQ(Print(c.request, c.western), PrintOutcome::Printed);
        EXPECT_EQ(list->ListMode, c.mode);
        EXPECT_EQ(Printer().PaperSize(), papersize::A4);
        EXPECT_EQ(Printer().Orientation(), orientation::Landscape);
        ASSERT_EQ(Pages().size(), 1u);
        const PrintedPage& page = Pages()[0];
        const PrintedText* title = Printed(page, c.title);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->x, c.titleX);
        EXPECT_EQ(title->y, c.titleY);
        EXPECT_TRUE(title->bold);
        EXPECT_EQ(title->fontSize, 14);
        EXPECT_EQ(TextAt(page, 1800, 900), c.customerLine.isEmpty() ? "<none>" : c.customerLine);
        EXPECT_EQ(Printer().LastJob().title, c.title.simplified());

        const bool byCustomer = c.mode == ListByCustomer;
        // The heading row and its rules.
        const double y = RowY(0);
        EXPECT_EQ(TextAt(page, 1066, y), "　ＮＯ");
        EXPECT_EQ(TextAt(page, 1833, y), "　年月日");
        const QString kindWord = c.request.kind.left(c.request.kind.size() - 1);
        if (byCustomer) {
            EXPECT_EQ(TextAt(page, 3433, y), " 　　　工事名");
            EXPECT_EQ(TextAt(page, 10733, y), "　　　" + kindWord + "金額");
            EXPECT_EQ(TextAt(page, 13033, y), "　　金額(税込)");
        } else {
            EXPECT_EQ(TextAt(page, 3433, y), " 　　　取引先");
            EXPECT_EQ(TextAt(page, 8533, y), "　　　工事名");
            EXPECT_EQ(TextAt(page, 13633, y), "　　金額(税込)");
        }
        EXPECT_EQ(Printed(page, "　ＮＯ")->fontName, Gothic);
        std::vector<double> xs;
        for (const PrintedLine& l : page.lines)
            if (l.x1 == l.x2 && l.y1 == 1200 && l.y2 == 1530) xs.push_back(l.x1);
        const std::vector<double> expected = byCustomer ? std::vector<double>{1000, 1800, 3400, 10700, 13000, 15300}
                                                        : std::vector<double>{1000, 1800, 3400, 8500, 13600, 15300};
        EXPECT_EQ(xs, expected);
        // The title box: its top 350 (750 by customer) above the table.
        const double boxTop = byCustomer ? 450 : 850;
        EXPECT_TRUE(RuleAt(page, boxTop, 2));
        EXPECT_TRUE(RuleAt(page, 1200, 1));
    }
}

TEST_F(ListPrinting, PagesOfTwentyFiveRowsAndTheTotalsRow)
{
    const QString longJob = QString(21, QChar(0x5DE5)); // 工 × 21: width 42
    struct Case {
        int documents;
        int twoRowDocument; // 0 for none
        std::vector<int> documentsPerPage;
        int totalsRow;      // on the last page
    } cases[] = {
        {1, 0, {1}, 2},   {25, 0, {25}, 26},     {26, 0, {25, 1}, 2},   {24, 10, {24, 0}, 1},
        {50, 0, {25, 25}, 26}, {25, 25, {25}, 27}, {25, 3, {24, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.documents << " documents, two rows: " << c.twoRowDocument);
        db.Execute("DELETE FROM 請求書テーブル");
        StoreNumbered("請求書", c.documents, [&](Doc& d) {
            if (d.number == c.twoRowDocument) d.jobName = longJob;
        });
        ASSERT_EQ(Print(Search("請求書")), PrintOutcome::Printed);
        const std::vector<PrintedPage>& pages = Pages();
        ASSERT_EQ(pages.size(), c.documentsPerPage.size());
        EXPECT_EQ(list->SheetCount, long(pages.size()));
        EXPECT_EQ(list->ListRowCount, c.documents);
        int first = 1;
        for (size_t p = 0; p < pages.size(); ++p) {
            const PrintedPage& page = pages[p];
            EXPECT_NE(Printed(page, "請求書一覧表(全ページ)"), nullptr) << "a header on every page";
            // One number per document, in order.
            QStringList numbers;
            for (int n = first; n < first + c.documentsPerPage[p]; ++n) numbers << QString("%1").arg(n, 4);
            EXPECT_EQ(Column(page, NumberX), numbers) << p;
            first += c.documentsPerPage[p];
            const QString pageLine = pages.size() > 1 ? QString("ﾍﾟｰｼﾞ　%1 of %2 ").arg(p + 1).arg(pages.size()) : "";
            bool found = false;
            for (const PrintedText& t : page.texts)
                if (t.text.startsWith("ﾍﾟｰｼﾞ")) {
                    found = true;
                    EXPECT_EQ(t.text, pageLine);
                    EXPECT_TRUE(t.underline);
                    EXPECT_LT(t.y + Printer().TextHeight(t.text), 850.0) << "above the title box";
                }
            EXPECT_EQ(found, !pageLine.isEmpty());
            if (p + 1 < pages.size())
                EXPECT_TRUE(RuleAt(page, 1200 + 330 * (25 + 1), 2)) << "the heavy rule under a full page";
        }
        const QString total = Field12(FormatAmount(Variant(500.0 * c.documents * (c.documents + 1))));
        EXPECT_EQ(TextAt(pages.back(), AmountX, RowY(c.totalsRow)), total);
        EXPECT_TRUE(RuleAt(pages.back(), 1200 + 330 * (c.totalsRow + 1), 2)) << "the heavy rule under the totals";
        EXPECT_TRUE(RuleAt(pages.back(), 1200 + 330 * c.totalsRow, 2)) << "and above them";
        EXPECT_EQ(list->GrandTotal, Currency::FromDouble(500.0 * c.documents * (c.documents + 1)));
    }
}

TEST_F(ListPrinting, TheCellsOfARow)
{
    Doc d;
    d.number = 7;
    d.date = "2020/01/31";
    d.total = "1234567";
    Store("請求書", d);
    d = Doc();
    d.number = 12345;
    d.date = "2019/04/30";
    d.customerName = "株式会社　とても長い名前の取引先でございます建設工業";
    d.jobName = QString(20, QChar(0x5DE5)) + "ab"; // width 42: two rows
    d.total = "-1000";
    Store("請求書", d);
    d = Doc();
    d.number = 99999; // five digits print whole
    d.date = "";      // no date
    d.customerNo = 0;
    d.customerName = "";
    d.jobNo = 3;
    d.jobName = QString(20, QChar(0x5DE5)); // width 40: one row
    d.total = "0";                          // nothing
    Store("請求書", d);

    for (const bool western : {true, false}) {
        SCOPED_TRACE(western);
        ASSERT_EQ(Print(Search("請求書"), western), PrintOutcome::Printed);
        const PrintedPage& page = Pages()[0];
        EXPECT_EQ(TextAt(page, NumberX, RowY(1)), "   7");
        EXPECT_EQ(TextAt(page, DateX, RowY(1)), western ? "20年01月31日" : "02年01月31日");
        EXPECT_EQ(TextAt(page, CustomerX, RowY(1)), "005 山田建設");
        EXPECT_EQ(TextAt(page, JobX, RowY(1)), "012 倉庫改修工事");
        EXPECT_EQ(TextAt(page, AmountX, RowY(1)), Field12("1,234,567"));
        EXPECT_EQ(Printed(page, "005 山田建設")->fontName, Mincho);
        EXPECT_FALSE(Printed(page, "005 山田建設")->bold);
        EXPECT_FALSE(Printed(page, "005 山田建設")->underline);

        // Rows 2 and 3: one document with a long job name; the customer
        // cut where its column ends; five digits ending where four end.
        const double fifth = Printer().TextWidth("9");
        EXPECT_EQ(TextAt(page, NumberX - fifth, RowY(2)), "12345");
        EXPECT_EQ(TextAt(page, DateX, RowY(2)), western ? "19年04月30日" : "31年04月30日");
        const QString customer = TextAt(page, CustomerX, RowY(2));
        EXPECT_TRUE(QStringLiteral("005 株式会社　とても長い名前の取引先でございます建設工業").startsWith(customer));
        EXPECT_GE(customer.size(), 20);
        EXPECT_EQ(TextAt(page, JobX, RowY(2)), "012 " + QString(20, QChar(0x5DE5)));
        EXPECT_EQ(TextAt(page, JobX, RowY(3)), "    ab" + QString(38, ' '));
        EXPECT_EQ(TextAt(page, AmountX, RowY(2)), Field12("-1,000"));
        EXPECT_EQ(TextAt(page, NumberX, RowY(3)), "<none>");
        EXPECT_FALSE(RuleAt(page, 1200 + 330 * 3, 1)) << "no line between the rows of one document";
        EXPECT_TRUE(RuleAt(page, 1200 + 330 * 4, 1));

        // Row 4: no date, no customer, no amount; a job name of width 40.
        EXPECT_EQ(TextAt(page, NumberX - fifth, RowY(4)), "99999");
        EXPECT_EQ(TextAt(page, DateX, RowY(4)), "<none>");
        EXPECT_EQ(TextAt(page, CustomerX, RowY(4)), "000 ");
        EXPECT_EQ(TextAt(page, JobX, RowY(4)), "003 " + QString(20, QChar(0x5DE5)));
        EXPECT_EQ(TextAt(page, AmountX, RowY(4)), "<none>");
        EXPECT_EQ(TextAt(page, JobX, RowY(5)), "<none>");
        // The totals row.
        EXPECT_EQ(TextAt(page, AmountX, RowY(5)), Field12("1,233,567"));
    }
}

// The width of a printed text in the font it was printed in.
double PrintedWidth(const PrintedText& t)
{
    PrinterObject& printer = Printer();
    const QString name = printer.FontName();
    const double size = printer.FontSize();
    printer.SetFontName(t.fontName);
    printer.SetFontSize(t.fontSize);
    const double width = printer.TextWidth(t.text);
    printer.SetFontName(name);
    printer.SetFontSize(size);
    return width;
}

TEST_F(ListPrinting, EveryFigureStaysInsideItsColumnSignIncludedUpToTheMoneyRangesEnds)
{
    const char* totals[] = {"999",         "1000000000",  "-1000000000",     "10000000000",
                            "-2500000000", "99999999999", "919999999999999", "-919999999999999"};
    struct Mode {
        const char* what;
        DocumentListRequest request;
        std::vector<std::pair<double, double>> columns; // the figures' columns, left to right
    } modes[] = {
        {"all", Search("請求書"), {{13600, 15300}}},
        {"period", Search("請求書", 0, "", 0, "2020/01/01", "2020/01/31"), {{13600, 15300}}},
        {"by customer", Search("請求書", 5, "山田建設"), {{10700, 13000}, {13000, 15300}}},
    };
    for (const char* total : totals) {
        db.Execute("DELETE FROM 請求書テーブル");
        Doc d;
        d.taxClass = TaxInclusive; // the net is the total itself
        d.total = QString::fromUtf8(total);
        Store("請求書", d);
        const QString figure = FormatAmount(Variant(Val(d.total)));
        for (const Mode& m : modes) {
            SCOPED_TRACE(testing::Message() << total << ", " << m.what);
            ASSERT_EQ(Print(m.request), PrintOutcome::Printed);
            const PrintedPage& page = Pages()[0];
            // The document's row and the totals row.
            for (const int row : {1, 2}) {
                std::vector<const PrintedText*> figures;
                for (const PrintedText& t : page.texts)
                    if (t.y == RowY(row) && t.x >= m.columns.front().first) figures.push_back(&t);
                ASSERT_EQ(figures.size(), m.columns.size()) << "row " << row;
                std::sort(figures.begin(), figures.end(), [](auto* a, auto* b) { return a->x < b->x; });
                for (size_t c = 0; c < figures.size(); ++c) {
                    const PrintedText& t = *figures[c];
                    EXPECT_EQ(Trim(t.text), figure) << "row " << row;
                    EXPECT_GT(t.x, m.columns[c].first) << "row " << row;
                    EXPECT_LT(t.x + PrintedWidth(t), m.columns[c].second) << "row " << row;
                    EXPECT_LE(t.fontSize, 11.0);
                }
            }
        }
    }
}

TEST_F(ListPrinting, ALongCustomerNameIsCutAtItsColumnsEdgeAndTheJobNameStaysReadable)
{
    Doc d;
    d.customerName = QString(60, QChar(0x5C71)) + "ab"; // 山 × 60
    d.jobName = "倉庫改修工事";
    Store("請求書", d);
    d.number = 2;
    d.customerName = "ｱｲｳ" + QString(70, 'W');
    Store("請求書", d);
    for (const auto& request : {Search("請求書"), Search("請求書", 0, "", 0, "2020/01/01", "2020/01/31")}) {
        SCOPED_TRACE(request.periodStart.toStdString());
        ASSERT_EQ(Print(request), PrintOutcome::Printed);
        const PrintedPage& page = Pages()[0];
        UsePrintFont(Mincho, 11);
        for (const int row : {1, 2}) {
            SCOPED_TRACE(row);
            const QString whole = row == 1 ? "005 " + QString(60, QChar(0x5C71)) + "ab" : "005 ｱｲｳ" + QString(70, 'W');
            const QString printed = TextAt(page, CustomerX, RowY(row));
            ASSERT_TRUE(whole.startsWith(printed)) << printed.toStdString();
            ASSERT_LT(printed.size(), whole.size());
            // Cut at the edge: one character more would cross the job column's rule.
            EXPECT_LT(CustomerX + Printer().TextWidth(printed), 8500.0);
            EXPECT_GT(CustomerX + Printer().TextWidth(whole.left(printed.size() + 1)), 8500.0 - 33);
            EXPECT_EQ(TextAt(page, JobX, RowY(row)), "012 倉庫改修工事");
        }
    }
}

TEST_F(ListPrinting, EstimatesEndWithARuleAndNoTotals)
{
    StoreNumbered("見積書", 3);
    ASSERT_EQ(Print(Search("見積書")), PrintOutcome::Printed);
    const PrintedPage& page = Pages()[0];
    EXPECT_EQ(Column(page, AmountX), QStringList({Field12("1,000"), Field12("2,000"), Field12("3,000")}));
    EXPECT_TRUE(RuleAt(page, 1200 + 330 * 4, 2));
    EXPECT_FALSE(RuleAt(page, 1200 + 330 * 5, 2));
    EXPECT_EQ(list->GrandTotal, Currency::FromDouble(6000));
}

TEST_F(ListPrinting, ByCustomerTheAmountWithoutTaxGivesBackEachTotalBeforeTax)
{
    // Totals without tax whose tax lies on or near a half yen, at 8 and 10 %.
    struct Net {
        long net;
        double rate;
    } nets[] = {{15, 10}, {25, 10}, {105, 10}, {6, 8}, {7, 8}, {19, 8}, {10000, 8}, {12345, 8}, {1, 10}, {999995, 10}};
    long number = 0;
    Currency sumNet, sumTotal;
    std::vector<std::pair<QString, QString>> expected; // net, total
    for (const Net& n : nets) {
        const TaxedTotal taxed = ApplyTax(Currency::FromDouble(double(n.net)), TaxExclusive, n.rate);
        Doc d;
        d.number = ++number;
        d.rate = n.rate;
        d.total = taxed.withTax.toString();
        Store("請求書", d);
        sumNet = AddMoney(sumNet, Currency::FromDouble(double(n.net)));
        sumTotal = AddMoney(sumTotal, taxed.withTax);
        expected.push_back({FormatAmount(Variant(double(n.net))), FormatAmount(Variant(taxed.withTax))});
    }
    // Another class lists its stored total in both columns.
    for (const int taxClass : {TaxInclusive, TaxNone}) {
        Doc d;
        d.number = ++number;
        d.taxClass = taxClass;
        d.total = "10800";
        Store("請求書", d);
        sumNet = AddMoney(sumNet, Currency::FromDouble(10800));
        sumTotal = AddMoney(sumTotal, Currency::FromDouble(10800));
        expected.push_back({"10,800", "10,800"});
    }
    // Another customer's document is not listed.
    Doc other;
    other.number = ++number;
    other.customerNo = 6;
    Store("請求書", other);

    ASSERT_EQ(Print(Search("請求書", 5, "山田建設")), PrintOutcome::Printed);
    const PrintedPage& page = Pages()[0];
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const int row = int(i) + 1;
        EXPECT_EQ(TextAt(page, ByCustomerJobX, RowY(row)), "012 倉庫改修工事");
        EXPECT_EQ(TextAt(page, NetX, RowY(row)), Field12(expected[i].first));
        EXPECT_EQ(TextAt(page, ByCustomerAmountX, RowY(row)), Field12(expected[i].second));
    }
    const int totals = int(expected.size()) + 1;
    EXPECT_EQ(TextAt(page, NetX, RowY(totals)), Field12(FormatAmount(Variant(sumNet))));
    EXPECT_EQ(TextAt(page, ByCustomerAmountX, RowY(totals)), Field12(FormatAmount(Variant(sumTotal))));
    EXPECT_EQ(list->ListNetTotal, sumNet);
    EXPECT_EQ(Column(page, NumberX).size(), expected.size());

    // The job name goes on in a second row past width 60.
    db.Execute("DELETE FROM 請求書テーブル");
    Doc d;
    d.jobName = QString(30, QChar(0x5DE5));
    Store("請求書", d);
    d.number = 2;
    d.jobName += "a";
    Store("請求書", d);
    ASSERT_EQ(Print(Search("請求書", 5, "山田建設")), PrintOutcome::Printed);
    EXPECT_EQ(Column(Pages()[0], ByCustomerJobX),
              QStringList({"012 " + QString(30, QChar(0x5DE5)), "012 " + QString(30, QChar(0x5DE5)),
                           "    a" + QString(59, ' ')}));
}

TEST_F(ListPrinting, AnEmptyResultPrintsNothingAndSaysNothing)
{
    MsgBoxScript boxes;
    StoreNumbered("請求書", 2);
    const int jobs = Printer().LastJob().serial;
    EXPECT_EQ(Print(Search("請求書", 0, "", 0, "2030/01/01", "2030/01/31")), PrintOutcome::NoDocument);
    EXPECT_EQ(Printer().LastJob().serial, jobs);
    EXPECT_EQ(Printer().Page(), 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ListPrinting, TheStoredPrinterIsAppliedBeforeEachList)
{
    printers::SetSystemPrintersForTests({"Canon LBP", "Epson LP"});
    StoreNumbered("請求書", 1);
    SavePrinterSetting("Epson LP");
    ASSERT_EQ(Print(Search("請求書")), PrintOutcome::Printed);
    EXPECT_EQ(Printer().LastJob().deviceName, "Epson LP");
    SavePrinterSetting("epson lp"); // no such printer: the current one stays
    ASSERT_EQ(Print(Search("請求書")), PrintOutcome::Printed);
    EXPECT_EQ(Printer().LastJob().deviceName, "Epson LP");
}

TEST_F(ListPrinting, AFailureDropsTheJobLeavesNoFileAndTheNextListPrints)
{
    MsgBoxScript boxes;
    drive.mkdir("QTX/PDF");
    SavePrinterSetting(PdfPrinterName);
    const auto pdfFiles = [&] {
        return QDir(drive.path("QTX/PDF")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    StoreNumbered("請求書", 60);

    // A statement that does not run.
    DocumentListRequest broken = Search("請求書");
    broken.sql = "SELECT * FROM 請求書テーブル order by 存在しない列 ";
    EXPECT_EQ(Print(broken), PrintOutcome::Failed);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(boxes.boxes()[0].prompt.startsWith(PrintFailedMessage));
    EXPECT_EQ(boxes.boxes()[0].icon(), vbCritical);
    EXPECT_EQ(boxes.boxes()[0].title, "請求書一覧表印刷");

    // The printer fails on the way: the PDF folder is gone once page 2 began.
    QTimer breaker;
    breaker.setInterval(0);
    QObject::connect(&breaker, &QTimer::timeout, [&] {
        if (Printer().Page() < 2) return;
        breaker.stop();
        QDir(drive.path("QTX/PDF")).removeRecursively();
        drive.writeFile("QTX/PDF", "not a folder");
    });
    breaker.start();
    EXPECT_EQ(Print(Search("請求書")), PrintOutcome::Failed);
    EXPECT_FALSE(Printer().LastJob().completed);
    EXPECT_FALSE(Printer().LastJob().open);
    EXPECT_GE(Printer().LastJob().pages.size(), 2u);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].icon(), vbCritical);
    QFile::remove(drive.path("QTX/PDF"));
    drive.mkdir("QTX/PDF");
    EXPECT_TRUE(pdfFiles().isEmpty()) << pdfFiles().join(", ").toStdString();

    ASSERT_EQ(Print(Search("請求書")), PrintOutcome::Printed);
    EXPECT_TRUE(Printer().LastJob().completed);
    EXPECT_EQ(pdfFiles().size(), 1);
    EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST_F(ListPrinting, APdfOfEachModeWithTheIpaFontsEmbedded)
{
    SavePrinterSetting(PdfPrinterName);
    drive.mkdir("QTX/PDF");
    StoreNumbered("請求書", 30, [](Doc& d) {
        d.rate = 8;
        d.total = QString::number(1080 * d.number);
        if (d.number == 30) d.number = 54321;
    });
    struct Case {
        DocumentListRequest request;
        QStringList expected;
    } cases[] = {
        {Search("請求書"), {"請求書一覧表(全ページ)", "005 山田建設", "012 倉庫改修工事", "54321", "502,200"}},
        {Search("請求書", 0, "", 0, "2020/01/01", "2020/01/31"),
         {"請求書一覧表(期間 2020年1月1日～2020年1月31日)", "20年01月15日", "32,400"}},
        {Search("請求書", 5, "山田建設"), {"取引先別請求書一覧表", "取引先名　山田建設", "請求金額", "465,000", "502,200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected[0].toStdString());
        ASSERT_EQ(Print(c.request), PrintOutcome::Printed);
        const QString file = Printer().LastJob().fileName;
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(c.expected[0].left(6)));
        // The text read back without its blanks; the wave dash as the font maps it back.
        const QString text = RunTool("pdftotext", {"-layout", file, "-"});
        const auto bare = [](QString s) {
            return s.remove(QRegularExpression(QStringLiteral("[\\s　]"))).replace(QChar(0x301C), QChar(0xFF5E));
        };
        for (const QString& expected : c.expected)
            EXPECT_TRUE(bare(text).contains(bare(expected))) << expected.toStdString();
        EXPECT_EQ(text.count(QChar('\f')), 2) << "two pages";
        EXPECT_TRUE(bare(text).contains("ﾍﾟｰｼﾞ2of2"));
        ExpectIpaFontsEmbedded(file);
        // The page is A4 landscape.
        const QString info = RunTool("pdfinfo", {file});
        EXPECT_TRUE(info.contains(QRegularExpression(R"(Page size:\s+842 x 595 pts \(A4\))"))) << info.toStdString();
        QFile::remove(file);
    }
}
