// 一覧表印刷 (F10) from the search screen: the list of the last search in the
// mode its filters give, of the customer the box shows; a printer that
// fails leaves one message, no file, and the screen's buttons working.
#include "tests/search/SearchFixture.h"
#include "tests/support/PrintedPages.h"

#include <QDir>
#include <QFile>

#include "print/DocumentListPrint.h"
#include "print/PrintOutput.h"
#include "print/PrinterSetting.h"

using namespace vb;

namespace {

const QString BlankPeriod = QString(10, QLatin1Char(' ')) + QStringLiteral("～") + QString(12, QLatin1Char(' '));

// Where the list prints its number column and its customer line.
constexpr double NumberX = 1133;

const PrintedPage& FirstPage()
{
    const PrintJobRecord& job = Printer().LastJob();
    if (job.pages.empty())
        throw std::runtime_error("the list printed no page");
    return job.pages.front();
}

// The document numbers of the list's first page, top to bottom.
QStringList ListedNumbers()
{
    std::vector<const PrintedText*> found;
    for (const PrintedText& t : FirstPage().texts)
        if (std::abs(t.x - NumberX) < 1e-6)
            found.push_back(&t);
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->y < b->y; });
    QStringList numbers;
    for (const PrintedText* t : found)
        numbers << t->text.trimmed();
    return numbers;
}

// The list's title: the bold text of the title font.
QString ListTitle()
{
    for (const PrintedText& t : FirstPage().texts)
        if (t.bold && t.fontSize == 14)
            return t.text;
    return QStringLiteral("<none>");
}

} // namespace

class SearchListTest : public SearchTest {
protected:
    // F10 on the search screen; the job it printed, counted.
    void PressList(DataSelect& f)
    {
        const int jobsBefore = Printer().LastJob().serial;
        Press(f, Qt::Key_F10);
        jobs = Printer().LastJob().serial - jobsBefore;
    }
    int jobs = 0;
};

TEST_F(SearchListTest, F10ListsTheLastSearchInTheModeOfItsFilters)
{
    DataSelect& f = Open();
    QComboBox* customers = Combo(f, "CmbTokui");
    QComboBox* jobsCombo = Combo(f, "CmbKoji");
    // The date rows in 令和.
    const auto Reiwa = [&] {
        ListIndex(Combo(f, "CmbGenS"), 1);
        ProcessPending();
    };
    struct Case {
        const char* what;
        std::function<void()> search;
        int mode;
        QString title;
        QString customerLine; // "" for none
        QStringList numbers;
    } cases[] = {
        {"no filter", [&] { Press(f, Qt::Key_F2); }, ListAllDocuments, "見積書一覧表(全ページ)", "",
         {"1", "2", "3", "4", "5"}},
        {"a job alone", [&] { ListIndex(jobsCombo, 4); ProcessPending(); }, ListAllDocuments, "見積書一覧表(全ページ)", "",
         {"1", "4"}},
        {"a period",
         [&] {
             Press(f, Qt::Key_F2);
             Reiwa();
             TypeDateRow(f, 0, "6", "4", "1");
             TypeDateRow(f, 1, "6", "5", "10");
             Press(f, Qt::Key_F9);
         },
         ListPeriod, "見積書一覧表(期間 令和6年4月1日～令和6年5月10日)", "", {"1", "2", "4"}},
        {"a lone start date",
         [&] {
             Press(f, Qt::Key_F2);
             Reiwa();
             TypeDateRow(f, 0, "6", "5", "10");
             Press(f, Qt::Key_F9);
         },
         ListPeriod, "見積書一覧表(期間 令和6年5月10日～令和6年5月10日)", "", {"2", "4"}},
        {"a customer", [&] { ListIndex(customers, 1); ProcessPending(); }, ListByCustomer,
         "取引先別見積書一覧表(期間 " + BlankPeriod + ")", "取引先名　山田建設", {"2", "5"}},
        {"a customer and a period",
         [&] {
             ListIndex(customers, 1);
             ProcessPending();
             Reiwa();
             TypeDateRow(f, 0, "6", "5", "1");
             TypeDateRow(f, 1, "6", "5", "31");
             Press(f, Qt::Key_F9);
         },
         ListByCustomer, "取引先別見積書一覧表(期間 令和6年5月1日～令和6年5月31日)", "取引先名　山田建設", {"2"}},
        {"a typed customer code",
         [&] {
             Press(f, Qt::Key_F2);
             Form::SetFocus(customers);
             ProcessPending();
             customers->setEditText(QStringLiteral("3"));
             QTest::keyClick(customers, Qt::Key_Return);
             ProcessPending();
         },
         ListByCustomer, "取引先別見積書一覧表(期間 " + BlankPeriod + ")", "取引先名　アオキ工務店", {"1"}},
        {"a typed customer name and F9",
         [&] {
             Press(f, Qt::Key_F2);
             Form::SetFocus(customers);
             ProcessPending();
             QTest::keyClicks(customers, QStringLiteral("abc"));
             Press(f, Qt::Key_F9);
         },
         ListByCustomer, "取引先別見積書一覧表(期間 " + BlankPeriod + ")", "取引先名　ABC商会", {"3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.search();
        ASSERT_TRUE(script->boxes().isEmpty()) << script->boxes()[0].prompt.toStdString();
        PressList(f);
        EXPECT_EQ(jobs, 1);
        EXPECT_TRUE(Printer().LastJob().completed);
        EXPECT_EQ(ListTitle(), c.title);
        EXPECT_EQ(TextAt(FirstPage(), 1800, 900), c.customerLine.isEmpty() ? QStringLiteral("<none>") : c.customerLine);
        EXPECT_EQ(ListedNumbers(), c.numbers);
        EXPECT_EQ(Printer().PaperSize(), papersize::A4);
        EXPECT_EQ(Printer().Orientation(), orientation::Landscape);
        // No question before and no message after; the buttons are back.
        EXPECT_TRUE(script->boxes().isEmpty());
        EXPECT_FALSE(f.ButtonsLocked());
        EXPECT_TRUE(Button(f, "scmLIST")->isEnabled());
        // Printed elsewhere than on "PDF": no file to tell of.
        EXPECT_FALSE(Label(f, "Msg1").contains(QStringLiteral("作成しました")));
    }
    // The button does what the key does.
    Press(f, Qt::Key_F2);
    const int before = Printer().LastJob().serial;
    Click(Button(f, "scmLIST"));
    EXPECT_EQ(Printer().LastJob().serial - before, 1);
    EXPECT_EQ(ListTitle(), QStringLiteral("見積書一覧表(全ページ)"));
}

TEST_F(SearchListTest, TheListTitlesTheRangeSearchedAndTheCustomerShown)
{
    UseWesternYear = true;
    DataSelect& f = Open();
    QComboBox* customers = Combo(f, "CmbTokui");
    TypeDateRow(f, 0, "2024", "5", "10");
    Press(f, Qt::Key_F9);
    // The end row changed and checked, not searched: the list keeps the
    // range searched. A name typed into the customer list is the customer
    // listed: F10 searches it first, in that range.
    TypeDateRow(f, 1, "2024", "6", "30");
    Form::SetFocus(Button(f, "scmSELECT"));
    ProcessPending();
    EXPECT_EQ(f.SearchDates[1], QStringLiteral("2024/06/30"));
    Form::SetFocus(customers);
    ProcessPending();
    Type(customers, QStringLiteral("山田"));
    PressList(f);
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(ListTitle(), QStringLiteral("取引先別見積書一覧表(期間 2024年5月10日～2024年5月10日)"));
    EXPECT_EQ(TextAt(FirstPage(), 1800, 900), QStringLiteral("取引先名　山田建設"));
    EXPECT_EQ(ListedNumbers(), (QStringList{"2"}));
    EXPECT_EQ(Numbers(f), (QStringList{"2"}));
    EXPECT_EQ(Text(customers), QStringLiteral("  1:山田建設"));

    // A customer searched, then the list reloaded in another order, which
    // keeps it chosen: the list names the customer searched.
    ListIndex(customers, 3);   // ｶﾄｳ建設
    ProcessPending();
    EXPECT_EQ(Numbers(f), QStringList{"4"});
    Click(Control<QRadioButton>(f, "Option2_1"));
    EXPECT_EQ(Text(customers), QStringLiteral("  5:ｶﾄｳ建設"));
    Form::SetFocus(ResultGrid(f));
    ProcessPending();
    PressList(f);
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(ListTitle(), "取引先別見積書一覧表(期間 " + BlankPeriod + ")");
    EXPECT_EQ(TextAt(FirstPage(), 1800, 900), QStringLiteral("取引先名　ｶﾄｳ建設"));
    EXPECT_EQ(ListedNumbers(), QStringList{"4"});

    // A number box past the number range is read without a fault.
    Box(f, "TxtNumber")->setText(QStringLiteral("99999999999999999999"));
    PressList(f);
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(InputDocNo, DocNo);
    EXPECT_GT(InputDocNo, 0);
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(SearchListTest, APrinterThatFailsLeavesOneMessageNoFileAndTheButtonsWorking)
{
    SavePrinterSetting(PdfPrinterName);
    // The PDF folder's name is taken by a file: the job cannot start.
    drive->writeFile(QStringLiteral("QTX/PDF"), "not a folder");
    DataSelect& f = Open(1);
    ASSERT_EQ(DocKind, QStringLiteral("請求書"));
    PressList(f);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_TRUE(script->boxes()[0].prompt.startsWith(PrintFailedMessage)) << script->boxes()[0].prompt.toStdString();
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("請求書一覧表印刷"));
    EXPECT_EQ(script->boxes()[0].icon(), vbCritical);
    EXPECT_FALSE(Printer().LastJob().completed);
    EXPECT_FALSE(Printer().LastJob().open);
    EXPECT_FALSE(f.ButtonsLocked());
    for (const char* name : {"scmLIST", "scmSELECT", "scmALL", "scmCANCEL"})
        EXPECT_TRUE(Button(f, name)->isEnabled()) << name;

    // The keys work again: a search, then the list once the folder is there.
    Press(f, Qt::Key_F2);
    EXPECT_EQ(Numbers(f), QStringList{"2"});
    QFile::remove(drive->path(QStringLiteral("QTX/PDF")));
    drive->mkdir(QStringLiteral("QTX/PDF"));
    PressList(f);
    EXPECT_EQ(script->boxes().size(), 1);
    const QStringList files = QDir(drive->path(QStringLiteral("QTX/PDF"))).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("請求書一覧表(全ページ)"))) << files[0].toStdString();
    // Still no message: the status line tells where the file went.
    EXPECT_EQ(Label(f, "Msg1"), QStringLiteral("QTX/PDF に %1 を作成しました。").arg(files[0]));
    EXPECT_EQ(Label(f, "Msg2"), QString());
    const QString text = RunTool(QStringLiteral("pdftotext"), {Printer().LastJob().fileName, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("001 山田建設"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("7,000"))) << text.toStdString();
    ExpectIpaFontsEmbedded(Printer().LastJob().fileName);
}
