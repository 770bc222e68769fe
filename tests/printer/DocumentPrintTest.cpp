// The document print engine against the recorded pages: documents stored in
// a real working database, printed through a screen's hand-over of its
// header values, and checked page by page; one real PDF of a document.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <tuple>

#include <gtest/gtest.h>

#include "common/DisplayFormats.h"
#include "common/Module1.h"
#include "common/SettingsFiles.h"
#include "common/TaxRule.h"
#include "db/DocumentStore.h"
#include "db/Hannbai.h"
#include "entry/EntryPrintSource.h"
#include "entry/ScreenPrintUser.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/MsgBox.h"
#include "platform/printer/Printer.h"
#include "print/DocumentPrint.h"
#include "tests/db/DbFixture.h"
#include "tests/support/PrintedPages.h"
#include "view/ViewPrintSource.h"

using namespace vb;

namespace {

// The full-width spelling of the name is compared as it stands with the fontName recorded for a
// printed text.
const QString Mincho = QStringLiteral("ＭＳ 明朝");
const QString Gothic = QStringLiteral("ＭＳ ゴシック");

// The prints of the two printing screens.
const PrintStyle EntryStyle = EntryPrintSource::ScreenStyle();
const PrintStyle ViewStyle = ViewPrintSource::ScreenStyle();
// Tells the two screens apart by one field, so the tests rest on paddedTitles being set in
// ViewStyle and clear in EntryStyle. If both styles came to hold the same value, the branches for
// one screen would quietly check the other's expectations.
bool FromView(const PrintStyle& style)
{
    return style.paddedTitles;
}

// A stored line: item code, text, quantity, unit, unit price, amount.
struct Row {
    // 5 serves as an ordinary item throughout these tests. The subtotal lines use 998 instead, and
    // the print computes their amount.
    long code = 5;
    QString text;
    double quantity = 0;
    QString unit;
    double price = 0;
    double amount = 0;
};

// Builds lines 品目1, 品目2 and so on, with an amount of 100 apiece. The number in the text lets a
// test find line k on its page, and the total is simply 100 times the count: 21 lines give 2,100,
// and 2,310 with 10% tax.
std::vector<Row> Numbered(int count)
{
    std::vector<Row> rows;
    for (int n = 1; n <= count; ++n)
        rows.push_back(Row{5, QStringLiteral("品目%1").arg(n), 1, QStringLiteral("個"), 100, 100});
    return rows;
}

// What a printing screen shows: its header values, its dates and the kind
// and number of the document, whose lines it reads from the database.
class ScreenSource : public DocumentPrintSource {
public:
    // Holds a reference, so the connection has to outlive the source. The fixture's connection
    // does, since sources are locals of the test bodies.
    explicit ScreenSource(ADODB::Connection& cn) : cn_(cn) {}

    PrintStyle Style() const override { return style; }
    QString Caption() const override { return caption; }
    QString DocumentNumberText() const override { return number; }
    bool PrintsNumber() const override { return printsNumber; }
    QString Addressee() const override { return addressee; }
    bool Sama() const override { return sama; }
    QString JobName() const override { return job; }
    bool EraDatesShown() const override { return eraShown; }
    bool EraYears() const override { return eraYears; }
    QString IssueEraLetter() const override { return issueLetter; }
    QString ValidEraLetter() const override { return validLetter; }
    int TaxClass() const override { return taxClass; }
    QString TaxRateText() const override { return rate; }
    QStringList Remarks() const override { return remarks; }
    // Reads the stored lines afresh at the moment of the call. The kind comes out of the caption
    // and the number out of the number text, so a test that changes either field also changes
    // which document is looked up.
    std::vector<DocumentLine> OpenDocument() override
    {
        // The leading :: is needed: inside this class the plain name finds the member function
        // without parameters, which hides the free function that reads the database.
        return ::OpenDocument(cn_, KindOfCaption(caption), DocumentNumberOf(number)).lines;
    }
    // Counts the call first and then runs the hook, so the hook sees 1 on the first read. The
    // dates are returned after the hook, which lets a test change them, or the disk, in the middle
    // of a print.
    PrintDates ReadDates() override
    {
        ++datesRead;
        if (onReadDates) onReadDates(datesRead);
        return dates;
    }

    // The defaults describe an estimate numbered 12 as the entry screen shows it. Tests that store
    // under 12 can use them unchanged and set just the fields they are about.
    PrintStyle style = EntryStyle;
    QString caption = QStringLiteral("見積書修正プログラム");
    QString number = QStringLiteral("12");
    bool printsNumber = true;
    QString addressee = QStringLiteral("山田建設");
    bool sama = false;
    QString job = QStringLiteral("倉庫改修工事");
    bool eraShown = false, eraYears = false;
    QString issueLetter, validLetter;
    int taxClass = TaxExclusive;
    QString rate = QStringLiteral("10.00");
    // Five entries, one for each of the rows 22 to 26. An empty entry leaves its row blank and
    // does not move the later ones up.
    QStringList remarks{QStringLiteral("搬入は現場の指示による"), QString(), QString(), QString(), QString()};
    // Two dates, each given first in its western form and then as era year, month and day:
    // 2024/05/06 and 06/05/06 are the same day, since 2024 is year 6 of Reiwa.
    PrintDates dates{QStringLiteral("2024/05/06"), QStringLiteral("06/05/06"), QStringLiteral("2024/06/06"),
                     QStringLiteral("06/06/06")};
    int datesRead = 0;
    std::function<void(int)> onReadDates;

private:
    ADODB::Connection& cn_;
};

// Holds the program's clock at one moment for the life of the object. The lambda keeps its own
// copy of the time, because the constructor's argument may be gone when the clock is next asked.
// The destructor sets an empty clock, not the one found before, so two of these must not be
// nested.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& now) { SetClock([now] { return now; }); }
    ~FixedClock() { SetClock({}); }
};

// Gives each test a fresh copy of the template database, an open connection and a known list of
// printers. A test stores documents with Store, prints them with Print and then examines the
// recorded job through Pages and last.
class DocumentPrinting : public DbDrive {
public:
    void SetUp() override
    {
        DbDrive::SetUp();
        copyTemplate();
        drive.mkdir("QTX/DATA");
        // A fatal failure here makes GoogleTest skip the test's body, yet TearDown still runs, so
        // it has to cope with a connection that was not opened.
        ASSERT_EQ(OpenConnection(cn, working()), 0);
        // Replaces the machine's own printers, so results do not depend on where the tests run.
        // The PDF printer follows the system ones, which is why tests that need it take the last
        // entry of Printers().
        printers::SetSystemPrintersForTests({"Canon LBP"});
    }
    void TearDown() override
    {
        // Printer() is shared by the tests of one process. A job left open by a test that stopped
        // halfway is dropped here, so that the next test does not go on printing into it.
        Printer().KillDoc();
        CloseConnection(cn);
    }

    // Saves a document whose header is the same for each call apart from kind and number. The tax
    // class and rate stored here do not steer the print, which takes both from the ScreenSource;
    // the tax test varies them there and leaves these alone.
    void Store(const QString& kind, long number, const std::vector<Row>& rows)
    {
        DocumentToSave d;
        d.kind = kind;
        d.number = number;
        d.issueDate = QStringLiteral("2024/05/06");
        d.customerName = QStringLiteral("山田建設");
        d.taxClass = TaxExclusive;
        d.taxRate = 10;
        LineBuffer lines;
        int line = 0;
        for (const Row& r : rows) {
            // Counted up before the first cell is set, so the buffer's lines begin at 1, and the
            // stored line number equals the buffer row.
            ++line;
            lines.SetCell(line, ColNumber, line);
            lines.SetCell(line, ColCode, int(r.code));
            lines.SetCell(line, ColText, r.text);
            lines.SetCell(line, ColQuantity, r.quantity);
            lines.SetCell(line, ColUnit, r.unit);
            lines.SetCell(line, ColPrice, r.price);
            lines.SetCell(line, ColAmount, r.amount);
            lines.SetCell(line, ColGroup, QStringLiteral("1"));
        }
        // Set after the loop, when line equals the number of rows given; an empty list gives 0.
        lines.SetLineCount(line);
        SaveDocument(cn, d, lines);
    }

    // Prints through the engine as a screen's print command does.
    PrintOutcome Print(ScreenSource& source)
    {
        // A new engine for each print, so no count or total is carried over from an earlier one.
        // The layout must be set before PrintDocument runs.
        DocumentPrint print(source, ScreenPrintUser());
        print.SetPrintLayout();
        const PrintOutcome outcome = print.PrintDocument();
        // The engine is a local object, so its figures are copied out before it goes. They are
        // taken whatever the outcome was; a test should read them after checking for Printed.
        last = {print.PageCount, print.GrandTotal, print.TaxAmount};
        return outcome;
    }
    // Refers to the pages of the latest job. Fetch it again after another Print instead of holding
    // on to a page of the job before.
    const std::vector<PrintedPage>& Pages() const { return Printer().LastJob().pages; }

    struct Counted {
        long pages = 0;
        Currency total, tax;
    } last;
    ADODB::Connection cn;
};

// Built from EntryStyle, so it has to stay below that constant: within one source file such
// objects are initialised in the order they are written. The tests use its row positions for both
// screens and for the other kinds of document as well.
const PrintLayout Layout = DocumentLayout(QStringLiteral("見積書"), EntryStyle);
// Rows 1 to 20 hold the document's lines, 21 the heading of the remarks, 22 to 26 the remarks, 27
// the total, 28 the tax and 29 the total with tax.
double RowY(int row) { return Layout.RowTextY(row); }

// A figure wider than its field of n characters from x: printed whole, in a
// smaller font, from no further left than the field's start to its end.
void ExpectWithinField(const PrintedPage& page, const QString& figure, double x, int n)
{
    // Finds the figure by its text, since its x is not fixed: it depends on how far the font had
    // to shrink. A missing figure ends this helper but not the test that called it.
    const PrintedText* printed = Printed(page, figure);
    ASSERT_NE(printed, nullptr) << figure.toStdString();
    PrinterObject& printer = Printer();
    // The size the printer was left with after the print is taken as the field's normal size. The
    // helper must therefore be called before anything else changes the font, as TextBoxes does.
    const double size = printer.FontSize();
    // The field's room is the width of n blanks in the normal size, for example 9 blanks for a
    // price and 13 for an amount.
    const double room = printer.TextWidth(QString(n, QLatin1Char(' ')));
    printer.SetFontSize(printed->fontSize);
    const double width = printer.TextWidth(printed->text);
    // Put back so that a second call on the same page measures its room in the normal size again.
    printer.SetFontSize(size);
    // A figure that kept the normal size would have run over its field. The two checks below allow
    // 1 unit at the left and 20 at the right for rounding in the measured widths.
    EXPECT_LT(printed->fontSize, size) << figure.toStdString();
    EXPECT_GE(printed->x, x - 1) << figure.toStdString();
    EXPECT_NEAR(printed->x + width, x + room, 20) << figure.toStdString();
}

} // namespace

TEST_F(DocumentPrinting, PagesOfTwentyLinesWithTotalsAndRemarksOnTheLastPage)
{
    // The counts lie on both sides of a full page of 20. Pages are the line count divided by 20,
    // rounded up: 20 lines give 1 and 21 give 2. The page line does not follow the page count: it
    // already appears at 20 lines, where there is a single page.
    struct Case {
        int lines;
        int pages;
        bool pageLine;
    } cases[] = {{1, 1, false}, {19, 1, false}, {20, 1, true}, {21, 2, true},
                 {40, 2, true}, {41, 3, true},  {200, 10, true}};
    // Raised before each Store, so the cases use 101 to 107 and none reads the lines of another.
    long number = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Store(QStringLiteral("見積書"), ++number, Numbered(c.lines));
        ScreenSource source(cn);
        source.number = QString::number(number);
        source.remarks = QStringList{"備考一", "", "備考三", "", "備考五"};
        ASSERT_EQ(Print(source), PrintOutcome::Printed);
        const PrintJobRecord& job = Printer().LastJob();
        EXPECT_TRUE(job.completed);
        // The job title pads the number to five digits and the page to four: 101 gives 見積書_00101
        // here and NO. 0101 on the page.
        EXPECT_EQ(job.title, QStringLiteral("見積書_%1").arg(number, 5, 10, QChar('0')));
        ASSERT_EQ(int(job.pages.size()), c.pages);
        EXPECT_EQ(last.pages, c.pages);
        // Two reads go with each page, so 21 lines make 2 pages and 4 reads.
        EXPECT_EQ(source.datesRead, c.pages + c.pages) << "the dates are read anew for each page";
        for (int p = 0; p < c.pages; ++p) {
            const PrintedPage& page = job.pages[size_t(p)];
            const bool lastPage = p == c.pages - 1;
            EXPECT_EQ(TextAt(page, 3650, 900), "御　　見　　積　　書");
            EXPECT_EQ(TextAt(page, 9600, 1180), QStringLiteral("NO. %1").arg(number, 4, 10, QChar('0')));
            EXPECT_EQ(TextAt(page, 8800, 1620),
                      c.pageLine ? QStringLiteral("ﾍﾟｰｼﾞ　%1 of %2 ").arg(p + 1).arg(c.pages) : "<none>");
            EXPECT_EQ(TextAt(page, 800, 4260) != "<none>", p == 0) << "the amount on page 1 only";
            EXPECT_EQ(TextAt(page, 933, RowY(21)), "備　　　考");
            EXPECT_EQ(TextAt(page, 933, RowY(22)), lastPage ? "備考一" : "<none>");
            EXPECT_EQ(TextAt(page, 933, RowY(26)), lastPage ? "備考五" : "<none>");
            // The second remark is empty. Its row stays blank on the last page too, and the fifth
            // remark keeps its place at row 26.
            EXPECT_EQ(TextAt(page, 933, RowY(23)), "<none>");
            // The last page shows the total of the whole document, not of its own lines: for 21
            // lines it is 2,100, set to the right in 13 characters, although that page holds one
            // line of 100.
            const QString total = RightField(FormatAmount(Variant(100.0 * c.lines)), 13);
            EXPECT_EQ(TextAt(page, 9133, RowY(27)), lastPage ? total : "<none>");
            // Every page carries the rules of its 30 rows.
            EXPECT_EQ(page.lines.size(), size_t(6 + 2 + 29 + 23 * 6 + 6 * 2));
        }
        for (int k = 1; k <= c.lines; ++k) {
            const PrintedPage& page = job.pages[size_t((k - 1) / 20)];
            EXPECT_EQ(TextAt(page, 933, RowY((k - 1) % 20 + 1)), QStringLiteral("品目%1").arg(k)) << k;
        }
    }
}

TEST_F(DocumentPrinting, ANumberWithoutLinesPrintsNothingAndSaysSo)
{
    // Catches the message boxes while it lives, so the test can read them instead of waiting for
    // somebody to answer.
    MsgBoxScript boxes;
    ScreenSource source(cn);
    source.number = QStringLiteral("4711");
    // The serial number tells one job from the next. If it is unchanged after the print, not even
    // an empty job was begun.
    const int jobs = Printer().LastJob().serial;
    EXPECT_EQ(Print(source), PrintOutcome::NoDocument);
    EXPECT_EQ(Printer().LastJob().serial, jobs) << "no job was started";
    EXPECT_EQ(Printer().Page(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].prompt, NoDocumentMessage);
    EXPECT_EQ(boxes.boxes()[0].title, "見積書印刷");
    EXPECT_EQ(boxes.boxes()[0].icon(), vbExclamation);
    // The dates are not read for a missing document: the lines are looked up before the header is
    // prepared.
    EXPECT_EQ(source.datesRead, 0);
}

// The print shows nothing itself: it tells and lets events run only through
// the user its screen hands in, as that screen's style paces it.
TEST_F(DocumentPrinting, ThePrintReachesTheUserOnlyThroughTheScreensUser)
{
    Store(QStringLiteral("見積書"), 12, Numbered(45)); // three pages
    for (const PrintStyle& style : {EntryStyle, ViewStyle}) {
        SCOPED_TRACE(FromView(style) ? "view" : "entry");
        MsgBoxScript boxes;
        // Notes the page being printed at each moment events may run. The two styles are told
        // apart by this list alone.
        std::vector<int> pacedOnPage;
        QStringList told;
        PrintUser user;
        user.letEventsRun = [&] { pacedOnPage.push_back(Printer().Page()); };
        user.tell = [&](const QString& prompt, PrintNotice, const QString&) { told << prompt; };
        ScreenSource source(cn);
        source.style = style;
        // Built directly and not through the fixture's Print, which would hand in ScreenPrintUser
        // instead of the user whose calls are recorded here.
        DocumentPrint print(source, user);
        print.SetPrintLayout();
        ASSERT_EQ(print.PrintDocument(), PrintOutcome::Printed);
        if (FromView(style)) {
            // Only as a page begins.
            EXPECT_EQ(pacedOnPage, std::vector<int>({2, 3}));
        } else {
            // After every step: at least once for each line of each page.
            for (const auto& [page, lines] : {std::pair{1, 20}, {2, 20}, {3, 5}})
                EXPECT_GE(std::count(pacedOnPage.begin(), pacedOnPage.end(), page), lines) << page;
        }
        // A successful print says nothing, neither through the user nor in a box of its own. The
        // check on told further down relies on the list still being empty here.
        EXPECT_TRUE(told.isEmpty());
        EXPECT_TRUE(boxes.boxes().empty());

        // The messages go to the user handed in as well, with their kind.
        std::vector<PrintNotice> notices;
        user.tell = [&](const QString& prompt, PrintNotice notice, const QString& title) {
            told << prompt + '|' + title;
            notices.push_back(notice);
        };
        source.number = QStringLiteral("4711");
        // A second engine, made after tell was replaced, so that it is given the user with the new
        // callback.
        DocumentPrint none(source, user);
        none.SetPrintLayout();
        EXPECT_EQ(none.PrintDocument(), PrintOutcome::NoDocument);
        // Exactly one message since the start of this round, with the title that follows from the
        // caption. The caption is the same in both rounds, hence the title is too.
        EXPECT_EQ(told, QStringList({NoDocumentMessage + "|見積書印刷"}));
        EXPECT_EQ(notices, std::vector<PrintNotice>({PrintNotice::Warning}));
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

// A subtotal adds up the ordinary lines since the subtotal before it. With none in between, as in
// rows 1 and 5, its amount stays empty and does not print a 0.
TEST_F(DocumentPrinting, SubtotalLinesPrintTheSumOfTheirGroup)
{
    const QString subtotal = QStringLiteral("小計");
    Store(QStringLiteral("見積書"), 12,
          {Row{998, subtotal, 0, "", 0, 0}, Row{5, "a", 0, "", 0, 100}, Row{5, "b", 0, "", 0, 250},
           Row{998, subtotal, 0, "", 0, 999}, Row{998, subtotal, 0, "", 0, 0}, Row{5, "c", 0, "", 0, 0.5},
           Row{5, "d", 0, "", 0, 0.5}, Row{998, subtotal, 0, "", 0, 0}, Row{5, "e", 0, "", 0, 40}});
    ScreenSource source(cn);
    ASSERT_EQ(Print(source), PrintOutcome::Printed);
    const PrintedPage& page = Pages().at(0);
    // Row 4 prints 100 + 250 = 350 and not the 999 stored with it. Rows 6 and 7 hold 0.5 each and
    // both print as 1, but row 8 prints 1 and not 2, because the sum is taken from the exact
    // amounts and rounded afterwards.
    const char* amounts[] = {"<none>", "          100", "          250", "          350", "<none>",
                             "            1", "            1", "            1", "           40"};
    for (int row = 1; row <= 9; ++row)
        EXPECT_EQ(TextAt(page, 9133, RowY(row)), QString::fromUtf8(amounts[row - 1])) << row;
    EXPECT_EQ(TextAt(page, 933, RowY(4)), subtotal);
    // The stored amount of a subtotal line is never printed; the total holds
    // the ordinary lines alone, exactly.
    EXPECT_EQ(last.total.raw, 391 * 10000);
    EXPECT_EQ(TextAt(page, 9133, RowY(27)), "          391");
}

TEST_F(DocumentPrinting, CellsOfALine)
{
    // One stored line and the cells it must print. Zero prints as an empty cell for quantity,
    // price and amount alike. A quantity keeps its units digit in column 8, with room for a point
    // and three decimals after it. Units are brought to the width of three full-width characters:
    // 個 is centred, kg is widened, and セット数 is cut to セット.
    struct Case {
        Row row;
        PrintStyle style;
        QString quantity, unit, price, amount;
        // Most cells of the price column start here. The exception is a whole price on the viewing
        // screen, which is one character longer and starts at 7833, while a price with decimals
        // there keeps 7883.
        double priceX = 7883;
    } cases[] = {
        {{5, "", 3, "個", 1500, 4500}, EntryStyle, "       3    ", "　個　", "    1,500", "        4,500"},
        {{5, "", 2.5, "kg", 12.5, 31.25}, EntryStyle, "       2.5  ", " ｋｇ", "    12.50", "           31"},
        {{5, "", 1.25, "ケース", 0, 0}, EntryStyle, "       1.25 ", "ケース", "<none>", "<none>"},
        {{5, "", 1.125, "セット数", 0, -1234}, EntryStyle, "       1.125", "セット", "<none>", "       -1,234"},
        {{5, "", 2, "t", 0, 0}, EntryStyle, "       2.000", "　ｔ　", "<none>", "<none>"},
        {{5, "", 0, "空白", 0, 2147483647.0}, EntryStyle, "<none>", "<none>", "<none>", "2,147,483,647"},
        {{5, "", 1234567, " ｹｰｽ ", 0, 0}, EntryStyle, "1,234,567    ", "ケース", "<none>", "<none>"},
        {{5, "", 1, "", 1500, 1500}, ViewStyle, "       1    ", "<none>", "     1,500", "        1,500", 7833},
        // A unit of up to six half-width characters is printed whole, in
        // the width of three full-width ones.
        {{5, "", 1, "ﾎﾞｯｸｽ", 12.5, 13}, ViewStyle, "       1    ", "ﾎﾞｯｸｽ", "    12.50", "           13"},
        {{5, "", 1, "ｾｯﾄﾒｰﾀ", 0, 0}, EntryStyle, "       1    ", "ｾｯﾄﾒｰﾀ", "<none>", "<none>"},
        {{5, "", 2, "人工", 0, 0}, EntryStyle, "       2    ", " 人工", "<none>", "<none>"},
        {{5, "", 1, "平米分", 0, 0}, EntryStyle, "       1    ", "平米分", "<none>", "<none>"},
    };
    long number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.unit.toStdString() + " " + std::to_string(c.row.amount));
        Store(QStringLiteral("見積書"), ++number, {c.row});
        ScreenSource source(cn);
        source.style = c.style;
        // The viewing screen has a caption of its own, but it leads to the same kind, 見積書, under
        // which the line was stored.
        source.caption = FromView(c.style) ? QStringLiteral("見積書印刷") : source.caption;
        source.number = QString::number(number);
        ASSERT_EQ(Print(source), PrintOutcome::Printed);
        const PrintedPage& page = Pages().at(0);
        const double y = RowY(1);
        // A quantity wider than its field keeps its digits, smaller, and ends
        // where the field ends.
        if (c.quantity.size() > 12)
            ExpectWithinField(page, c.quantity, 5483, 12);
        else
            EXPECT_EQ(TextAt(page, 5483, y), c.quantity);
        EXPECT_EQ(TextAt(page, 6983, y), c.unit);
        EXPECT_EQ(TextAt(page, c.priceX, y), c.price);
        EXPECT_EQ(TextAt(page, 9133, y), c.amount);
        // Cells expected to be empty are not found as a text, so the font is checked just for the
        // amounts that were printed.
        if (const PrintedText* amount = Printed(page, c.amount)) {
            EXPECT_EQ(amount->fontName, Mincho);
            EXPECT_EQ(amount->fontSize, 11);
            EXPECT_FALSE(amount->bold || amount->underline);
        }
    }
}

// The figures are far too long for the normal size: 2,200,000,000 has 13 characters for a price
// field of 9, and the amount has 19 for a field of 13. They have to shrink and must not lose
// digits.
TEST_F(DocumentPrinting, AFigureWiderThanItsColumnNeverRunsIntoItsNeighbour)
{
    // A price of 2,200,000,000 beside its unit, and an amount of
    // -49,999,999,999,500 beside its price, whole and within their columns.
    Store(QStringLiteral("見積書"), 1, {{5, "", 1, "個", 2200000000.0, 2200000000.0}, {5, "", 1, "個", 1, -49999999999500.0}});
    ScreenSource source(cn);
    source.number = QStringLiteral("1");
    ASSERT_EQ(Print(source), PrintOutcome::Printed);
    const PrintedPage& page = Pages().at(0);
    // The unit stands directly left of the price and keeps its usual place and form beside the
    // shrunken figure.
    EXPECT_EQ(TextAt(page, 6983, RowY(1)), QStringLiteral("　個　"));
    ExpectWithinField(page, QStringLiteral("2,200,000,000"), 7883, 9);
    ExpectWithinField(page, QStringLiteral("-49,999,999,999,500"), 9133, 13);
}

TEST_F(DocumentPrinting, TitlePhraseValidityAndBankBlockPerKind)
{
    // Set once for all the cases. The settings are there for the other kinds too, so a bank block
    // missing from those pages follows from the kind and not from an empty setting.
    WriteBank(QStringLiteral("銀行名1"), QStringLiteral("みずほ銀行"));
    WriteBank(QStringLiteral("口座番号1"), QStringLiteral("1234567"));
    struct Case {
        QString caption;
        PrintStyle style;
        QString title;
        double titleX;
        QString phrase;
    } cases[] = {
        {"見積書修正プログラム", EntryStyle, "御　　見　　積　　書", 3650, "下記のとおり御見積申し上げます。"},
        {"請求書作成プログラム", EntryStyle, "請　　　 求　　　 書", 3650, "下記のとおり御請求申し上げます。"},
        {"支払書作成プログラム", EntryStyle, "支　払　明　細　書", 3650, "下記のとおり支払い致します。"},
        {"支払書印刷", ViewStyle, " 支　払　明　細　書 ", 3650, "下記のとおり支払い致します。"},
        {"契約書作成プログラム", EntryStyle, "契　　　 約　　　 書", 3650, "下記のとおり、契約致します。"},
        {"請書印刷", ViewStyle, "請　　　 書", 4650, "下記のとおり御請け申し上げます。"},
        {"納品書作成プログラム", EntryStyle, "納　　　 品　　　 書", 3650, "下記のとおり、納品致します。"},
    };
    long number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const QString kind = KindOfCaption(c.caption);
        // 21 lines make two pages, so the loop below checks the title, the phrase and the bank
        // block on a following page as well as on the first.
        Store(kind, ++number, Numbered(21));
        ScreenSource source(cn);
        source.caption = c.caption;
        source.style = c.style;
        source.number = QString::number(number);
        ASSERT_EQ(Print(source), PrintOutcome::Printed);
        // The four zeros are written out, which holds as long as the number has one digit; a tenth
        // case would need proper padding to five.
        EXPECT_EQ(Printer().LastJob().title, kind + QStringLiteral("_0000%1").arg(number));
        for (const PrintedPage& page : Pages()) {
            const PrintedText* title = Printed(page, c.title);
            ASSERT_TRUE(title);
            EXPECT_EQ(title->x, c.titleX);
            EXPECT_EQ(title->y, 900);
            EXPECT_EQ(title->fontSize, 20);
            EXPECT_TRUE(title->bold && title->underline);
            EXPECT_EQ(TextAt(page, 800, 2720), c.phrase);
            const bool estimate = kind == QStringLiteral("見積書");
            // The line with the period of validity belongs to estimates. On the other kinds its
            // place stays empty.
            EXPECT_EQ(TextAt(page, 800, 3820) != "<none>", estimate);
            const bool invoice = kind == QStringLiteral("請求書");
            EXPECT_EQ(Printed(page, "取引銀行") != nullptr, invoice);
            // Branch and type are not set here. Their places stay as blanks, which makes six
            // between the bank's name and the account number.
            EXPECT_EQ(Printed(page, "みずほ銀行      1234567") != nullptr, invoice);
            // The heading labels of 単位 and 単価 differ by screen.
            const bool view = FromView(c.style);
            EXPECT_EQ(TextAt(page, view ? 6933 : 6983, 5082), " 単位");
            EXPECT_EQ(TextAt(page, view ? 7783 : 7733, 5082), "　単　価");
        }
    }
}

TEST_F(DocumentPrinting, DatesPrintTheirFormOrTheBlankDate)
{
    // With the clock held still, no expected text can depend on the day the tests are run.
    FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(14, 15, 30)));
    Store(QStringLiteral("見積書"), 12, Numbered(1));
    // The two forms of a blank date, without an era and with one. Which of them appears depends on
    // the form asked for, not on what was wrong with the date.
    const QString plain = QStringLiteral("  　　年  月  日");
    const QString reiwa = QStringLiteral("令和  年  月  日");
    // eraShown chooses which text is read, the era one or the western one; eraYears chooses how
    // the date is written. The letter settles the era on the entry screen: 30/01/05 with R is
    // 令和30年. The viewing screen gives no letter here and goes by the year: 30 becomes 平成30年 and 02
    // becomes 令和2年. The change of era lies between 2019/04/30, 平成31年, and 2019/05/01, 令和1年.
    struct Case {
        const char* what;
        PrintStyle style;
        bool eraShown, eraYears;
        QString western, era, letter;
        // Two separate expectations because they can differ: with empty era boxes on the viewing
        // screen the issue date is blank without an era, but the validity date is blank with 令和.
        QString issue, validity;
    } cases[] = {
        {"western", EntryStyle, false, false, "2024/05/06", "", "", "2024年5月6日", "2024年5月6日"},
        {"era years", EntryStyle, false, true, "2019/05/01", "", "", "令和1年5月1日", "令和1年5月1日"},
        {"before the new era", EntryStyle, false, true, "2019/04/30", "", "", "平成31年4月30日",
         "平成31年4月30日"},
        {"era boxes with their letter", EntryStyle, true, true, "", "31/04/30", "H", "平成31年4月30日",
         "平成31年4月30日"},
        {"the letter decides, not the digits", EntryStyle, true, true, "", "30/01/05", "R",
         "令和30年1月5日", "令和30年1月5日"},
        {"a day outside its era", EntryStyle, true, true, "", "31/05/01", "H", reiwa, reiwa},
        {"era boxes, western years", EntryStyle, true, false, "", "01/05/01", "R", "2019年5月1日",
         "2019年5月1日"},
        {"empty boxes, era years", EntryStyle, false, true, "0000/00/00", "00/00/00", "", reiwa, reiwa},
        {"empty boxes, western", EntryStyle, false, false, "0000/00/00", "00/00/00", "", plain, plain},
        {"no date", EntryStyle, false, false, "1001/01/01", "", "", plain, plain},
        {"empty text", EntryStyle, false, true, "", "", "", reiwa, reiwa},
        {"no day of the calendar", EntryStyle, false, false, "2024/02/30", "", "", plain, plain},
        {"no date at all", EntryStyle, false, true, "abc", "", "", reiwa, reiwa},
        {"view, era by its year", ViewStyle, true, true, "", "30/01/05", "", "平成30年1月5日",
         "平成30年1月5日"},
        {"view, a later year", ViewStyle, true, true, "", "02/01/05", "", "令和2年1月5日",
         "令和2年1月5日"},
        {"view, empty era boxes", ViewStyle, true, true, "", "00/00/00", "", plain, reiwa},
        {"view, western no date", ViewStyle, false, false, "0000/00/00", "", "", plain, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenSource source(cn);
        source.style = c.style;
        source.caption = FromView(c.style) ? QStringLiteral("見積書印刷") : source.caption;
        source.eraShown = c.eraShown;
        source.eraYears = c.eraYears;
        // Both dates get the same input, so any difference between the two printed texts comes
        // from the way each is written.
        source.dates = {c.western, c.era, c.western, c.era};
        source.issueLetter = source.validLetter = c.letter;
        ASSERT_EQ(Print(source), PrintOutcome::Printed);
        const PrintedPage& page = Pages().at(0);
        EXPECT_EQ(TextAt(page, 8800, 1840), c.issue);
        EXPECT_EQ(TextAt(page, 800, 3820), QStringLiteral("有効期限　　") + c.validity);
    }
}

TEST_F(DocumentPrinting, AddresseeAndJobName)
{
    Store(QStringLiteral("見積書"), 12, Numbered(1));
    struct Addressee {
        QString name;
        bool sama;
        QString printed;
        double size;
    };
    // A name that is empty or made of blanks prints as eight full-width blanks, which keeps an
    // underlined space in front of 御中 or 様.
    const QString blank(8, QChar(0x3000));
    // The size drops from 16 to 13 between 14 and 15 full-width characters. Blanks in front of a
    // name are kept, as the third entry shows.
    const Addressee addressees[] = {
        {QString(14, QChar(0x5C71)), false, QString(14, QChar(0x5C71)) + "　御中", 16},
        {QString(15, QChar(0x5C71)), true, QString(15, QChar(0x5C71)) + "　様", 13},
        {"  山田", true, "  山田　様", 16},
        {"", false, blank + "　御中", 16},
        {"   ", true, blank + "　様", 16},
    };
    for (const Addressee& a : addressees) {
        SCOPED_TRACE(a.printed.toStdString());
        ScreenSource source(cn);
        source.addressee = a.name;
        source.sama = a.sama;
        ASSERT_EQ(Print(source), PrintOutcome::Printed);
        const PrintedText* t = Printed(Pages().at(0), a.printed);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->x, 800);
        EXPECT_EQ(t->y, 2060);
        EXPECT_EQ(t->fontSize, a.size);
        EXPECT_TRUE(t->underline);
        EXPECT_FALSE(t->bold);
    }

    // Width 40 on one underlined line; 41 on two, the second filled with
    // blanks to the width so that its underline runs the full width.
    const QString forty = QString(20, QChar(0x5DE5));
    ScreenSource source(cn);
    source.job = forty;
    ASSERT_EQ(Print(source), PrintOutcome::Printed);
    const PrintedText* one = Printed(Pages().at(0), forty);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->y, 3160);
    EXPECT_EQ(one->fontName, Gothic);
    EXPECT_EQ(one->fontSize, 14);
    EXPECT_TRUE(one->underline);

    source.job = forty + QStringLiteral("A");
    ASSERT_EQ(Print(source), PrintOutcome::Printed);
    const PrintedPage& page = Pages().at(0);
    // A job name on two lines leaves the single line's position at 3160 empty. The lines go 100
    // above it and 200 below it, to 3060 and 3360.
    EXPECT_EQ(TextAt(page, 800, 3160), "<none>");
    const PrintedText* first = Printed(page, forty);
    const PrintedText* second = Printed(page, QStringLiteral("A") + QString(39, QChar(' ')));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->y, 3060);
    EXPECT_FALSE(first->underline);
    EXPECT_EQ(second->y, 3360);
    EXPECT_TRUE(second->underline);
    EXPECT_EQ(second->fontName, Gothic);
}

TEST_F(DocumentPrinting, TaxRowsFollowTheScreensTaxRule)
{
    // The first three totals give a tax that ends in exactly one half: 62.5, 63.5 and 52.5. They
    // print as 63, 64 and 53, so halves go up; rounding to the even neighbour would give 62 and
    // 52. A rate that is not a number counts as 0: it shows 0.00, adds no tax and leaves the tax
    // cell empty.
    struct Case {
        int taxClass;
        QString rate;
        double total;
        QString rateShown, tax, withTax;
    } cases[] = {
        {TaxExclusive, "10.00", 625, "       10.00", "           63", "          688"},
        {TaxExclusive, "10", 635, "       10.00", "           64", "          699"},
        {TaxExclusive, "5.00", 1050, "        5.00", "           53", "        1,103"},
        {TaxExclusive, "abc", 1050, "        0.00", "<none>", "        1,050"},
        {TaxNone, "10.00", 1050, "<none>", "<none>", "        1,050"},
        {TaxInclusive, "10.00", 1050, "<none>", "<none>", "        1,050"},
    };
    long number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.taxClass) + " " + std::to_string(c.total));
        Store(QStringLiteral("見積書"), ++number, {Row{5, "x", 1, "式", c.total, c.total}});
        ScreenSource source(cn);
        source.number = QString::number(number);
        source.taxClass = c.taxClass;
        source.rate = c.rate;
        // The screen shows its total with tax by the same rule; page 1
        // prints the total of row 29.
        const TotalCaptions screen = CaptionsOf(ApplyTax(Currency::FromDouble(c.total), c.taxClass, Val(c.rate)));
        ASSERT_EQ(Print(source), PrintOutcome::Printed);
        const PrintedPage& page = Pages().at(0);
        EXPECT_EQ(TextAt(page, 5483, RowY(28)), c.rateShown);
        // The percent sign is part of the form and is printed even where the rate beside it is
        // left empty.
        EXPECT_EQ(TextAt(page, 6983, RowY(28)), "　％");
        EXPECT_EQ(TextAt(page, 9133, RowY(28)), c.tax);
        EXPECT_EQ(TextAt(page, 9133, RowY(29)), c.withTax);
        // The cell is padded on the left to 13 characters and the screen's text is not, hence the
        // trimming before the two are compared.
        EXPECT_EQ(TextAt(page, 9133, RowY(29)).trimmed(), screen.withTax);
        // The yen sign is put in front of the figure before padding, so it stands next to the
        // first digit: 688 becomes ten blanks and ¥688.
        EXPECT_EQ(TextAt(page, 800, 4260), QStringLiteral("金額 ") + RightField(QString(QChar(0xA5)) + screen.withTax, 14));
    }
}

TEST_F(DocumentPrinting, PageOneAmountField)
{
    ScreenSource source(cn);
    // Without tax the printed figure is the stored total itself, so the expected texts need no
    // calculation.
    source.taxClass = TaxNone;
    long number = 0;
    // The figure is set to the right in 14 characters after 金額 and a blank. ¥1,234,567 has 10 and
    // gets 4 blanks in front. Zero gives 14 blanks, still underlined. ¥12,345,678,901 has 15
    // characters and is printed whole, one past the field.
    for (const auto& [total, printed] : {std::pair{1234567.0, QString("金額     ¥1,234,567")},
                                         std::pair{0.0, QString("金額 ") + QString(14, QChar(' '))},
                                         std::pair{12345678901.0, QString("金額 ¥12,345,678,901")}}) {
        Store(QStringLiteral("見積書"), ++number, {Row{5, "x", 1, "式", total, total}});
        source.number = QString::number(number);
        ASSERT_EQ(Print(source), PrintOutcome::Printed);
        const PrintedText* t = Printed(Pages().at(0), printed);
        ASSERT_TRUE(t) << printed.toStdString();
        EXPECT_EQ(t->fontSize, 16);
        EXPECT_TRUE(t->underline);
    }
}

TEST_F(DocumentPrinting, ANumberPastItsRangePrintsAndNeverEndsTheProgram)
{
    // The screen's number box as a paste may leave it; the lines are those
    // of number 12.
    struct Pasted : ScreenSource {
        using ScreenSource::ScreenSource;
        // Puts 12 in place for the length of the lookup and the typed text back afterwards. The
        // engine thus gets real lines but still meets the odd number when it prints the header;
        // with that number alone the lookup would find no document and the print would end early.
        std::vector<DocumentLine> OpenDocument() override
        {
            const QString typed = number;
            number = QStringLiteral("12");
            auto lines = ScreenSource::OpenDocument();
            number = typed;
            return lines;
        }
    };
    Store(QStringLiteral("見積書"), 12, Numbered(1));
    // Such a number reads as none, 0.
    for (const QString& typed : {QString("1e400"), QString("-1e400"), QString(320, QChar('9')), QString("&HFFFFFFFFF")}) {
        Pasted source(cn);
        source.number = typed;
        ASSERT_EQ(Print(source), PrintOutcome::Printed) << typed.toStdString();
        EXPECT_TRUE(Printed(Pages().at(0), QStringLiteral("NO. 0000"))) << typed.toStdString();
        // The amount is printed below the number on page 1. Finding it shows that the print went
        // on past the number and did not stop there.
        const auto& texts = Pages().at(0).texts;
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const PrintedText& t) {
            return t.text.startsWith(QStringLiteral("金額 "));
        })) << typed.toStdString();
    }
}

TEST_F(DocumentPrinting, NumberRulesAndRemarks)
{
    // The number: four digits at 9600, five at 9400, none unticked.
    for (const auto& [number, ticked, x, printed] :
         {std::tuple{9999L, true, 9600.0, QString("NO. 9999")}, std::tuple{12L, true, 9600.0, QString("NO. 0012")},
          std::tuple{10000L, true, 9400.0, QString("NO. 10000")}, std::tuple{12L, false, 0.0, QString()}}) {
        Store(QStringLiteral("見積書"), number, Numbered(1));
        ScreenSource source(cn);
        source.number = QString::number(number);
        source.printsNumber = ticked;
        ASSERT_EQ(Print(source), PrintOutcome::Printed);
        const PrintedPage& page = Pages().at(0);
        // Looks along the whole height 1180 and not at one x, so an unticked number is found
        // missing wherever it might have been placed. The x of the unticked case is not used.
        const bool found = std::any_of(page.texts.begin(), page.texts.end(),
                                       [](const PrintedText& t) { return t.y == 1180; });
        EXPECT_EQ(found, ticked) << number;
        if (ticked) EXPECT_EQ(TextAt(page, x, 1180), printed);
    }

    // Thick rules under rows 20 and 26 to 29 and the heading row, thin ones
    // under the others.
    ScreenSource source(cn);
    source.remarks = {QString(86, QChar('a')), QString(88, QChar('b')), QString(44, QChar(0x5DE5)),
                      QString(43, QChar(0x5DE5)) + "cd", QStringLiteral("末尾に空白   ")};
    ASSERT_EQ(Print(source), PrintOutcome::Printed);
    const PrintedPage& page = Pages().at(0);
    // Row 0 is the heading. Its rule lies at 5000 + 330 = 5330, and the rule under row 29 at 5000
    // + 30 * 330 = 14900.
    for (int r = 0; r <= 29; ++r) {
        const double y = 5000 + (r + 1) * 330;
        const auto rule = std::find_if(page.lines.begin(), page.lines.end(), [&](const PrintedLine& l) {
            return l.y1 == y && l.y2 == y && l.x1 == 800 && l.x2 == 10700;
        });
        // Must come before the width is read, since an iterator at the end may not be followed.
        ASSERT_NE(rule, page.lines.end()) << r;
        // The conditional operator binds less tightly than ||, so all three tests together choose
        // between 2 and 1.
        EXPECT_EQ(rule->width, r == 0 || r == 20 || r >= 26 ? 2 : 1) << r;
    }
    // A remark wider than 86 columns loses two characters: 88 half-width
    // characters print 86, 44 double-byte ones stay whole.
    EXPECT_EQ(TextAt(page, 933, RowY(22)), QString(86, QChar('a')));
    EXPECT_EQ(TextAt(page, 933, RowY(23)), QString(86, QChar('b')));
    EXPECT_EQ(TextAt(page, 933, RowY(24)), QString(44, QChar(0x5DE5)));
    // 43 full-width characters and two half-width ones make 88 columns but just 45 characters, and
    // the remark stays whole.
    EXPECT_EQ(TextAt(page, 933, RowY(25)), QString(43, QChar(0x5DE5)) + "cd");
    EXPECT_EQ(TextAt(page, 933, RowY(26)), QStringLiteral("末尾に空白   "));
}

TEST_F(DocumentPrinting, ABankBlockOnEveryPageOfAnInvoice)
{
    Store(QStringLiteral("請求書"), 12, Numbered(25));
    // The accounts that are set and the rows their block takes. Accounts 1 and 2 share the first
    // row, 3 and 4 the second: 1 and 4 together need two rows, while 2 alone needs one.
    for (const auto& [accounts, rows] : {std::pair{std::vector<int>{1}, 1}, std::pair{std::vector<int>{1, 4}, 2},
                                         std::pair{std::vector<int>{2}, 1}}) {
        // All four are written in each round, the unused ones as empty, because a setting from the
        // round before would otherwise stay and be printed.
        for (int n = 1; n <= 4; ++n) {
            const bool set = std::find(accounts.begin(), accounts.end(), n) != accounts.end();
            WriteBank(QStringLiteral("銀行名%1").arg(n), set ? QStringLiteral("銀行%1").arg(n) : QString());
            WriteBank(QStringLiteral("口座番号%1").arg(n), set ? QStringLiteral("00%1").arg(n) : QString());
        }
        ScreenSource source(cn);
        source.caption = QStringLiteral("請求書修正プログラム");
        ASSERT_EQ(Print(source), PrintOutcome::Printed);
        ASSERT_EQ(Pages().size(), 2u);
        for (const PrintedPage& page : Pages()) {
            const PrintedText* title = Printed(page, "取引銀行");
            ASSERT_TRUE(title);
            EXPECT_EQ(title->y, 15032.5);
            // The frame grows by 231 for a row: its lower edge is 14982.5 + 231 + 30 = 15243.5
            // with one row and 15474.5 with two.
            const double bottom = 14982.5 + rows * 231 + 30;
            EXPECT_TRUE(std::any_of(page.lines.begin(), page.lines.end(), [&](const PrintedLine& l) {
                return l.x1 == 800 && l.x2 == 10700 && l.y1 == bottom && l.y2 == bottom;
            })) << rows;
            for (int n : accounts) {
                const PrintedText* account = Printed(page, QStringLiteral("銀行%1      00%1").arg(n));
                ASSERT_TRUE(account) << n;
                EXPECT_EQ(account->y, n <= 2 ? 15032.5 : 15263.5);
                // Accounts with an even number stand in the right half, at 6150. They keep that
                // place even when the left half of their row is empty.
                EXPECT_EQ(account->x == 6150, n % 2 == 0);
            }
        }
    }
}

TEST_F(DocumentPrinting, AFailureInTheMiddleDropsTheJobAndTheScreensGoOn)
{
    MsgBoxScript boxes;
    const int pdf = Printers().Count() - 1;
    SetPrinter(Printers()(pdf));
    ASSERT_TRUE(Printer().IsPdf());
    drive.mkdir("QTX/PDF");
    // Hidden files are listed too, so that a half-written file under a hidden name would also be
    // noticed.
    const auto pdfFiles = [&] {
        return QDir(drive.path("QTX/PDF")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    // Two stored amounts whose sum lies beyond the money range, the second
    // on page 2 (written behind the save, which would refuse them): the
    // total that page 1 prints stops the print before a page goes out.
    std::vector<Row> rows = Numbered(30);
    Store(QStringLiteral("見積書"), 12, rows);
    cn.Execute(QStringLiteral("UPDATE 見積明細 SET 金額 = 900000000000000 WHERE 見積書Ｎｏ = 12 AND 明細行 IN (20, 25)"));
    ScreenSource source(cn);
    EXPECT_EQ(Print(source), PrintOutcome::Failed);
    EXPECT_EQ(Printer().Page(), 0);
    EXPECT_TRUE(pdfFiles().isEmpty()) << pdfFiles().join(", ").toStdString();
    ASSERT_EQ(boxes.boxes().size(), 1);
    // Compared by its beginning, since the message may go on with details of the failure.
    EXPECT_TRUE(boxes.boxes()[0].prompt.startsWith(PrintFailedMessage));
    EXPECT_EQ(boxes.boxes()[0].icon(), vbCritical);

    // The printer fails on the way: the PDF folder is gone when the job ends.
    Store(QStringLiteral("見積書"), 13, Numbered(30));
    source.number = QStringLiteral("13");
    // The hook goes by this count, so it has to start again at 0 whatever the failed print before
    // has read.
    source.datesRead = 0;
    source.onReadDates = [&](int read) {
        // With two reads a page, the third is the first one of page 2. Page 1 is under way in the
        // job by then, so the failure strikes a print that has already begun.
        if (read == 3) {
            QDir(drive.path("QTX/PDF")).removeRecursively();
            // A plain file takes the folder's name, so the folder can neither be written into nor
            // simply be created again.
            drive.writeFile("QTX/PDF", "not a folder");
        }
    };
    EXPECT_EQ(Print(source), PrintOutcome::Failed);
    EXPECT_FALSE(Printer().LastJob().completed);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[1].icon(), vbCritical);

    // The next print goes through.
    QFile::remove(drive.path("QTX/PDF"));
    // Without this the hook would stay with the source, which is used again for the next print.
    // The count already stands past 3, but the print should not hang on that.
    source.onReadDates = {};
    EXPECT_EQ(Print(source), PrintOutcome::Printed);
    EXPECT_TRUE(Printer().LastJob().completed);
    // The test does not create the folder again after taking the file away. One PDF in it shows
    // that the print made the folder itself.
    EXPECT_EQ(pdfFiles().size(), 1);
    EXPECT_EQ(boxes.boxes().size(), 2);
}

TEST_F(DocumentPrinting, APdfWithTheIpaFontsEmbedded)
{
    // The file name carries the time of the print, so a fixed clock is what makes the name known
    // in advance.
    FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(14, 15, 30)));
    SetPrinter(Printers()(Printers().Count() - 1));
    ASSERT_TRUE(Printer().IsPdf());
    std::vector<Row> rows = Numbered(21);
    rows[0].text = QStringLiteral("鉄筋加工組立");
    Store(QStringLiteral("見積書"), 12, rows);
    ScreenSource source(cn);
    source.job = QStringLiteral("梅田ビル新築工事");
    ASSERT_EQ(Print(source), PrintOutcome::Printed);
    const QString file = Printer().LastJob().fileName;
    EXPECT_EQ(QFileInfo(file).fileName(), "見積書_00012_20261212-141530.pdf");
    ASSERT_TRUE(QFile::exists(file));

    // The amounts looked for in this text come from 21 lines of 100: the total 2,100, the tax of
    // 10% at 210 and the sum ¥2,310 on page 1.
    const QString text = RunTool("pdftotext", {"-layout", file, "-"});
    for (const char* expected : {"御", "山田建設", "梅田ビル新築工事", "鉄筋加工組立", "下記のとおり御見積申し上げます。",
                                 "ﾍﾟｰｼﾞ", "¥2,310", "2,100", "210"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    EXPECT_EQ(text.count(QChar('\f')), 2) << "two pages";
    ExpectIpaFontsEmbedded(file);
    QFile::remove(file);
}

namespace {

// The box a printed text takes on its page: the width of its characters
// without the blanks around them, in its font, and one em high from the top
// of its cell. A text of blanks alone takes none.
struct TextBox {
    QString text;
    double left, top, right, bottom;
};
// Measures with the shared printer and leaves it in the font of the last text, so
// ExpectWithinField must not be called after it on the same job.
std::vector<TextBox> TextBoxes(const PrintedPage& page)
{
    PrinterObject& printer = Printer();
    std::vector<TextBox> boxes;
    for (const PrintedText& t : page.texts) {
        // QString::trimmed also takes off full-width blanks, so padding of either width does not
        // count as covered paper.
        const QString shown = t.text.trimmed();
        if (shown.isEmpty())
            continue;
        printer.SetFontName(t.fontName);
        printer.SetFontSize(t.fontSize);
        printer.SetFontBold(t.bold);
        // Moves the left edge past the leading blanks by their measured width. For "    1,500"
        // that is the width of four blanks.
        const double left = t.x + printer.TextWidth(t.text.left(t.text.indexOf(shown)));
        // A point is 20 units of the page, so a text of 16 points is taken as 320 high, whatever
        // its characters look like.
        boxes.push_back({t.text, left, t.y, left + printer.TextWidth(shown), t.y + t.fontSize * 20});
    }
    return boxes;
}
QString full(int n, char16_t c)
{
    return QString(n, QChar(c));
}
bool Meet(const TextBox& a, const TextBox& b)
{
    // Strict comparisons: two boxes that share an edge do not meet. One ending at 6000 and another
    // starting at 6000 pass.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
std::string Described(const TextBox& b)
{
    return QStringLiteral("%1 [%2,%3 - %4,%5]")
        .arg(b.text)
        .arg(b.left)
        .arg(b.top)
        .arg(b.right)
        .arg(b.bottom)
        .toStdString();
}
// No two texts of the page meet.
void ExpectNoTextsMeet(const PrintedPage& page)
{
    const std::vector<TextBox> boxes = TextBoxes(page);
    // Compares each pair once. ADD_FAILURE does not stop the test, so one run lists all the
    // collisions of a page.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (Meet(boxes[i], boxes[j]))
                ADD_FAILURE() << Described(boxes[i]) << " meets " << Described(boxes[j]);
}

} // namespace

TEST_F(DocumentPrinting, TheOwnCompanyBlockTouchesNoOtherTextOnEveryPage)
{
    // The longest texts the boxes of 初期設定 take, in the widest characters:
    // 20 full-width in the name, 7 in a label, 16 in an address, 14 bytes of
    // a telephone number and 9 of a postal code.
    struct Case {
        const char* name;
        QString label1, label2;
        // Stands for the cases that name no address of their own. The last case gives a short one,
        // which makes the first and second address lines differ greatly in length.
        QString address1 = full(16, u'Ｗ');
    } cases[] = {
        {"labels of seven characters", full(7, u'Ｗ'), full(7, u'鬱')},
        {"labels of five characters", full(5, u'Ｗ'), full(5, u'鬱')},
        {"no labels", QString(), QString()},
        // The second address line takes the first one's size while it fits.
        {"a short first address", full(7, u'Ｗ'), full(7, u'鬱'), QStringLiteral("X")},
    };
    // The bank block has to be present on the invoices, so that the company's block is checked
    // against it as well.
    WriteBank(QStringLiteral("銀行名1"), QStringLiteral("みずほ銀行"));
    WriteBank(QStringLiteral("口座番号1"), QStringLiteral("1234567"));
    long number = 0;
    for (const Case& c : cases) {
        const std::pair<const char*, QString> values[] = {
            {"会社名", full(20, u'鬱')},          {"名称1", c.label1},
            {"名称2", c.label2},                  {"郵便番号1", QStringLiteral("123456789")},
            {"郵便番号2", full(4, u'Ｗ') + "W"},  {"住所1", c.address1},
            {"住所2", full(16, u'鬱')},          {"住所3", full(16, u'Ｗ')},
            {"TEL1", QString(14, u'W')},          {"TEL2", full(7, u'Ｗ')},
            {"TEL3", QString(14, u'8')},          {"FAX1", full(7, u'鬱')},
            {"FAX2", QString(14, u'W')},
        };
        for (const auto& [key, value] : values)
            ASSERT_TRUE(WriteOwnCompany(QString::fromUtf8(key), value));
        // The two kinds fill the page differently: the estimate has its line of validity and the
        // invoice its bank block.
        for (const char* caption : {"見積書修正プログラム", "請求書作成プログラム"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + caption);
            // 41 lines give a first page, a full middle page and a last page with one line and the
            // totals.
            Store(KindOfCaption(QString::fromUtf8(caption)), ++number, Numbered(41));
            ScreenSource source(cn);
            source.caption = QString::fromUtf8(caption);
            source.number = QString::number(number);
            ASSERT_EQ(Print(source), PrintOutcome::Printed);
            ASSERT_EQ(Pages().size(), 3u);
            for (size_t p = 0; p < Pages().size(); ++p) {
                SCOPED_TRACE("page " + std::to_string(p + 1));
                const PrintedPage& page = Pages()[p];
                // The block is on the page, each label as one text.
                EXPECT_EQ(std::count_if(page.texts.begin(), page.texts.end(),
                                        [](const PrintedText& t) { return t.text == QStringLiteral("鬱"); }),
                          20 + 16 + 7);
                // In the case without labels there is no text to look for. A label printed as one
                // text also keeps its 鬱 out of the count above, which takes in texts of a single
                // character.
                if (!c.label1.isEmpty()) {
                    EXPECT_NE(Printed(page, c.label1), nullptr);
                    EXPECT_NE(Printed(page, c.label2), nullptr);
                }
                ExpectNoTextsMeet(page);
            }
        }
    }
}

TEST_F(DocumentPrinting, TheBankBlockAndOverLongSettingsTouchNoOtherTextOnEveryPage)
{
    // Values the sibling program may write, longer than 初期設定 takes: the
    // longest each read keeps, in the widest characters.
    const std::pair<const char*, QString> ownCompany[] = {
        {"会社名", full(39, u'鬱')},          {"名称1", full(9, u'Ｗ')},
        {"名称2", full(9, u'鬱')},            {"郵便番号1", QString(29, u'8')},
        {"郵便番号2", full(14, u'Ｗ')},       {"住所1", full(39, u'Ｗ')},
        {"住所2", full(39, u'鬱')},           {"住所3", full(39, u'Ｗ')},
        {"TEL1", QString(29, u'W')},           {"TEL2", full(14, u'Ｗ')},
        {"TEL3", QString(29, u'8')},           {"FAX1", full(14, u'鬱')},
        {"FAX2", QString(29, u'W')},           {"MAIL1", QString(79, u'W')},
    };
    // Unlike the test before, one set of company values serves all the cases; what varies below is
    // the bank accounts.
    for (const auto& [key, value] : ownCompany)
        ASSERT_TRUE(WriteOwnCompany(QString::fromUtf8(key), value));

    struct Account {
        QString bank, branch, type, number;
    };
    // Accounts left out of a case are empty in all four fields, so they clear what an earlier case
    // wrote and are passed over in the check at the end.
    struct Case {
        const char* name;
        Account accounts[4];
    } cases[] = {
        {"names longer than the boxes take",
         {{"三菱ＵＦＪ信託銀行株式会社", "丸の内中央支店営業部", "普通", "1234567"},
          {"みずほ銀行", "新宿西口支店", "当座", "7654321"}}},
        {"four accounts as long as the boxes take",
         {{full(9, u'鬱'), full(9, u'鬱'), full(2, u'鬱'), QString(19, u'8')},
          {full(9, u'Ｗ'), full(9, u'Ｗ'), full(2, u'Ｗ'), QString(19, u'9')},
          {full(9, u'Ｗ') + "W", full(9, u'鬱') + "W", "WWWWW", QString(19, u'W')},
          {full(9, u'鬱'), full(9, u'Ｗ'), full(2, u'鬱'), QString(19, u'7')}}},
        {"a left account alone in its row", {{"三菱ＵＦＪ信託銀行株式会社", "丸の内中央支店営業部", "普通", "1234567"}, {}, {}, {"みずほ銀行", "新宿西口支店", "当座", "7654321"}}},
        {"numbers longer than the boxes take",
         {{"みずほ銀行", "新宿西口支店", "当座", QString(30, u'1')}, {"みずほ銀行", "新宿西口支店", "当座", QString(90, u'2')}}},
    };
    // Prints to the PDF printer, so the widths are measured on a job that really becomes a file,
    // whose presence is checked after each print.
    SetPrinter(Printers()(Printers().Count() - 1));
    ASSERT_TRUE(Printer().IsPdf());
    long number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n = 1; n <= 4; ++n) {
            const Account& a = c.accounts[n - 1];
            ASSERT_TRUE(WriteBank(QStringLiteral("銀行名%1").arg(n), a.bank));
            ASSERT_TRUE(WriteBank(QStringLiteral("支店名%1").arg(n), a.branch));
            ASSERT_TRUE(WriteBank(QStringLiteral("種別%1").arg(n), a.type));
            ASSERT_TRUE(WriteBank(QStringLiteral("口座番号%1").arg(n), a.number));
        }
        Store(QStringLiteral("請求書"), ++number, Numbered(41));
        ScreenSource source(cn);
        source.caption = QStringLiteral("請求書作成プログラム");
        source.number = QString::number(number);
        ASSERT_EQ(Print(source), PrintOutcome::Printed);
        ASSERT_TRUE(QFile::exists(Printer().LastJob().fileName));
        ASSERT_EQ(Pages().size(), 3u);
        for (size_t p = 0; p < Pages().size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const PrintedPage& page = Pages()[p];
            ExpectNoTextsMeet(page);
        }
        // Below the table of the last page, each account's number drawn
        // whole at the end of its line, inside the frame.
        const std::vector<TextBox> boxes = TextBoxes(Pages().back());
        for (const Account& a : c.accounts) {
            if (a.number.isEmpty())
                continue;
            SCOPED_TRACE(a.number.toStdString());
            // Searches below the heading and the 29 rows of the table. The number must be the
            // whole text or follow two blanks; otherwise the tail of a longer number could be
            // taken for it.
            const auto line = std::find_if(boxes.begin(), boxes.end(), [&](const TextBox& b) {
                return b.top > Layout.TableTop + Layout.RowHeight * 30 && b.text.endsWith(a.number)
                       && (b.text == a.number || b.text.endsWith("  " + a.number));
            });
            ASSERT_NE(line, boxes.end());
            // The box leaves out blanks at the ends of the text, so it is the visible characters
            // that must lie between the two edges of the table.
            EXPECT_GE(line->left, Layout.TableLeft);
            EXPECT_LE(line->right, Layout.TableLeft + Layout.TableWidth);
        }
    }
}
