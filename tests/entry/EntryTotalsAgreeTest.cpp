// One total for a document: the three labels under the grid, the stored
// 合計金額, the printed rows 27 to 29 and the amount on page 1 agree, also
// for an amount on an uncoded line below the last coded one and for a rate
// box that leaving it rounds or typed in full-width digits.
#include <QTest>
#include <cmath>
#include <functional>

#include "entry/EntryPrintSource.h"
#include "print/PrintLayout.h"
#include "tests/entry/EntryCommandsFixture.h"

using namespace vb;

namespace {

// The text drawn at (x, y) on a page without its padding, "<none>" for none.
QString TextAt(const PrintedPage& page, double x, double y)
{
    for (const PrintedText& t : page.texts)
        if (std::abs(t.x - x) < 1e-6 && std::abs(t.y - y) < 1e-6)
            return t.text.trimmed();
    return QStringLiteral("<none>");
}

// The amount of page 1, the text after "金額".
QString PageOneAmount(const PrintedPage& page)
{
    for (const PrintedText& t : page.texts)
        if (t.text.startsWith(QStringLiteral("金額 ")))
            return t.text.mid(3).trimmed();
    return QStringLiteral("<none>");
}

} // namespace

TEST_F(EntryCommandsTest, ScreenFileAndPaperShowOneTotal)
{
    struct Case {
        const char* name;
        std::function<void(Quarvelsho&)> enter;
        QString total, tax, withTax, rate; // rate as row 28 prints it, "" for none
    };
    const auto typeRate = [](Quarvelsho& f, const QString& rate) {
        QLineEdit* box = Box(f, "txtTax");
        Focus(box);
        Retype(box, rate);
        // Enter leaves the box for the first code cell.
        Press(f, Qt::Key_Return);
        if (ItemList())
            CancelItemList();
    };
    // One line of quantity 1 at `price`, then `rate` typed into the rate box,
    // which leaving it shows as `shown`.
    const auto lineThenRate = [typeRate](const QString& price, const QString& rate, const QString& shown) {
        return [=](Quarvelsho& f) {
            EnterCode(f, 0, QStringLiteral("5"));
            Price(f, 0, QStringLiteral("1"), price);
            typeRate(f, rate);
            EXPECT_EQ(Text(Box(f, "txtTax")), shown);
        };
    };
    const Case cases[] = {
        {"amount on an uncoded line below the last coded one",
         [this](Quarvelsho& f) {
             EnterCode(f, 0, QStringLiteral("5"));
             Price(f, 0, QStringLiteral("1"), QStringLiteral("1000"));
             NewScript();
             Focus(Cell(f, "txtKingaku", 1));
             Retype(Cell(f, "txtKingaku", 1), QStringLiteral("500"));
             Press(f, Qt::Key_Return);
             ASSERT_EQ(script->prompts().size(), 1);
             EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("摘要ｺｰﾄﾞは必ず入力して下さい。"));
             if (ItemList())
                 CancelItemList();
         },
         "1,000", "50", "1,050", "5.00"},
        {"rate 8.005 rounded on leaving the box",
         lineThenRate(QStringLiteral("100000"), QStringLiteral("8.005"), QStringLiteral("8.01")),
         "100,000", "8,010", "108,010", "8.01"},
        {"rate typed in full-width digits",
         lineThenRate(QStringLiteral("1000"), QStringLiteral("１０．５"), QStringLiteral("10.50")),
         "1,000", "105", "1,105", "10.50"},
        {"a tax of half a yen rounds up",
         [typeRate](Quarvelsho& f) {
             typeRate(f, QStringLiteral("10"));
             EnterCode(f, 0, QStringLiteral("5"));
             Price(f, 0, QStringLiteral("1"), QStringLiteral("1005"));
         },
         "1,005", "101", "1,106", "10.00"},
        {"内税 with two lines and a subtotal",
         [](Quarvelsho& f) {
             EnterCode(f, 0, QStringLiteral("5"));
             Price(f, 0, QStringLiteral("3"), QStringLiteral("1500"));
             EnterCode(f, 1, QStringLiteral("7"));
             Price(f, 1, QStringLiteral("10"), QStringLiteral("12.5"));
             EnterCode(f, 2, QStringLiteral("998"));
             ListIndex(Combo(f, "cmbTax"), TaxInclusive);
             ProcessPending();
         },
         "4,625", "", "4,625", ""},
    };
    const PrintLayout layout = DocumentLayout(QStringLiteral("見積書"), EntryPrintSource::ScreenStyle());
    Quarvelsho& f = OpenFromMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScript();
        const long number = Text(Box(f, "txtQvarNo")).toLong();
        c.enter(f);
        EXPECT_EQ(Caption(f, "lblTotal"), c.total);
        EXPECT_EQ(Caption(f, "lblTaxAmo"), c.tax);
        EXPECT_EQ(Caption(f, "lblInTaxAmo"), c.withTax);

        ClickAnswering(Button(f, "cmdSet"), {});
        ASSERT_EQ(script->boxes().size(), 1);
        ASSERT_EQ(script->boxes()[0].title, QStringLiteral("登録確認"));
        EXPECT_EQ(Header(QStringLiteral("合計金額"), number), QString(c.withTax).remove(u','));

        // Yes to the next question starts the next estimate.
        ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbYes});
        const PrintJobRecord& job = Printer().LastJob();
        ASSERT_TRUE(job.completed);
        const PrintedPage& last = job.pages.back();
        EXPECT_EQ(TextAt(last, layout.AmountX(), layout.RowTextY(27)), c.total);
        EXPECT_EQ(TextAt(last, layout.AmountX(), layout.RowTextY(28)), c.tax.isEmpty() ? "<none>" : c.tax);
        EXPECT_EQ(TextAt(last, layout.AmountX(), layout.RowTextY(29)), c.withTax);
        EXPECT_EQ(TextAt(last, layout.QuantityX(), layout.RowTextY(28)), c.rate.isEmpty() ? "<none>" : c.rate);
        EXPECT_EQ(PageOneAmount(job.pages.front()), QString(QChar(0x00A5)) + c.withTax);
        ASSERT_EQ(Text(Box(f, "txtQvarNo")), QString::number(number + 1));
    }
}
