// The line cells near the ends of the money range: an entry that would take
// a line, its group or the total with tax beyond it is refused with a message
// and the cell goes back; a quantity past the 32-bit range is stored and
// printed whole; no typed or pasted text in a number box ends the program.
#include "tests/entry/EntryCommandsFixture.h"
#include "common/DisplayFormats.h"
#include "tests/support/HostileTexts.h"

#include <algorithm>
#include <cmath>

using namespace vb;

namespace {

const QString TooLargeTitle = QStringLiteral("過大金額エラー");

class EntryMoneyRangeTest : public EntryCommandsTest {
protected:
    // Types a quantity and a price into row `row` of a line of item 5, key
    // by key, and leaves the price with Enter.
    void TypeLine(Quarvelsho& f, int row, const QString& quantity, const QString& price)
    {
        EnterCode(f, row, QStringLiteral("5"));
        Focus(Cell(f, "txtSuryo", row));
        Retype(Cell(f, "txtSuryo", row), quantity);
        Focus(Cell(f, "txtTanka", row));
        Retype(Cell(f, "txtTanka", row), price);
        Press(f, Qt::Key_Return);
    }

    // The message boxes of the refused entries.
    int Refusals() const
    {
        int n = 0;
        for (const auto& box : script->boxes())
            n += box.title == TooLargeTitle;
        return n;
    }
};

} // namespace

TEST_F(EntryMoneyRangeTest, AnEntryTakingALineGroupOrTotalBeyondTheRangeIsRefusedAndTheCellGoesBack)
{
    const struct Case {
        const char* name;
        const char* quantity2;  // a second line; none when empty
        const char* price1;
        const char* price2;
        const char* keptPrice;  // the refused cell after the message
        const char* total;      // the three labels afterwards
        const char* tax;
        const char* withTax;
    } cases[] = {
        // Two lines of 5 × 10^14 in one group: the group and the total.
        {"two lines", "1", "500000000000000", "500000000000000", "50000000000000", "550,000,000,000,000",
         "27,500,000,000,000", "577,500,000,000,000"},
        // 9 × 10^14 fits as an amount, not with its 5 % tax.
        {"tax", "", "900000000000000", "", "90000000000000", "90,000,000,000,000", "4,500,000,000,000",
         "94,500,000,000,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quarvelsho& f = OpenFromMenu();
        NewScript();
        const bool second = *c.quantity2 != 0;
        TypeLine(f, 0, QStringLiteral("1"), QString::fromLatin1(c.price1));
        if (second)
            TypeLine(f, 1, QString::fromLatin1(c.quantity2), QString::fromLatin1(c.price2));
        ASSERT_FALSE(Ended());
        ASSERT_EQ(Refusals(), 1);
        const auto& box = *std::find_if(script->boxes().begin(), script->boxes().end(),
                                        [](const auto& b) { return b.title == TooLargeTitle; });
        EXPECT_EQ(box.icon(), vbCritical);
        const int row = second ? 1 : 0;
        EXPECT_EQ(CellValue(Text(Cell(f, "txtTanka", row))), CellValue(QString::fromLatin1(c.keptPrice)));
        EXPECT_EQ(CellValue(Text(Cell(f, "txtKingaku", row))), CellValue(QString::fromLatin1(c.keptPrice)));
        EXPECT_EQ(Total(f, "lblTotal"), QString::fromLatin1(c.total));
        EXPECT_EQ(Total(f, "lblTaxAmo"), QString::fromLatin1(c.tax));
        EXPECT_EQ(Total(f, "lblInTaxAmo"), QString::fromLatin1(c.withTax));
        ClickAnswering(Button(f, "cmdSet"), {});
        EXPECT_EQ(Header(QStringLiteral("合計金額"), 1), QString::fromLatin1(c.withTax).remove(QLatin1Char(',')));
        Press(f, Qt::Key_Escape);
        CloseFormsBut({&**menu});
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積書テーブル"));
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積明細"));
    }
}

TEST_F(EntryMoneyRangeTest, TheRangeCheckReadsTheRateAsTheTotalsAndTheSaveDo)
{
    Quarvelsho& f = OpenFromMenu();
    // "０．５" is 0.5 % wherever the rate counts: the amount fits with it,
    // where 10 % of it would not.
    QLineEdit* rate = Control<QLineEdit>(f, "txtTax");
    Focus(rate);
    Retype(rate, QStringLiteral("０．５"));
    NewScript();
    TypeLine(f, 0, QStringLiteral("1"), QStringLiteral("900000000000000"));
    ASSERT_FALSE(Ended());
    EXPECT_EQ(Refusals(), 0) << script->prompts().join(u'|').toStdString();
    EXPECT_EQ(Text(rate), QStringLiteral("0.50"));
    EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("900,000,000,000,000"));
    EXPECT_EQ(Total(f, "lblTaxAmo"), QStringLiteral("4,500,000,000,000"));
    EXPECT_EQ(Total(f, "lblInTaxAmo"), QStringLiteral("904,500,000,000,000"));
    ClickAnswering(Button(f, "cmdSet"), {});
    EXPECT_EQ(Header(QStringLiteral("合計金額"), 1), QStringLiteral("904500000000000"));
    EXPECT_EQ(Header(QStringLiteral("消費税率"), 1), QStringLiteral("0.5"));
}

TEST_F(EntryMoneyRangeTest, AProductBeyondTheRangeIsRefusedAndNoLineIsStoredWithAnAmountApartFromIt)
{
    Quarvelsho& f = OpenFromMenu();
    NewScript();
    // 99,999,999,999 × 9,999 is beyond the range: the fourth 9 is refused.
    TypeLine(f, 0, QStringLiteral("99999999999"), QStringLiteral("9999"));
    ASSERT_FALSE(Ended());
    EXPECT_EQ(Refusals(), 1);
    const double quantity = CellValue(Text(Cell(f, "txtSuryo", 0)));
    const double price = CellValue(Text(Cell(f, "txtTanka", 0)));
    EXPECT_EQ(quantity, 99999999999.0);
    EXPECT_EQ(price, 999);
    EXPECT_EQ(CellValue(Text(Cell(f, "txtKingaku", 0))), quantity * price);
    ClickAnswering(Button(f, "cmdSet"), {});
    EXPECT_EQ(CellValue(Line(1, QStringLiteral("金額"), 1)), quantity * price);
    EXPECT_EQ(CellValue(Line(1, QStringLiteral("数量"), 1)), quantity);
    EXPECT_EQ(CellValue(Line(1, QStringLiteral("単価"), 1)), price);
}

TEST_F(EntryMoneyRangeTest, AQuantityPastTheThirtyTwoBitRangeIsStoredAndPrintedWhole)
{
    const struct { const char* quantity; const char* printed; } cases[] = {
        {"2147483648", "2,147,483,648"},
        {"2147483647.5", "2,147,483,647.5"},
    };
    Quarvelsho& f = OpenFromMenu();
    NewScript();
    for (int row = 0; row < 2; ++row)
        TypeLine(f, row, QString::fromLatin1(cases[row].quantity), QStringLiteral("1"));
    ClickAnswering(Button(f, "cmdSet"), {});
    for (int line = 1; line <= 2; ++line)
        EXPECT_EQ(CellValue(Line(line, QStringLiteral("数量"), 1)), CellValue(QString::fromLatin1(cases[line - 1].quantity)));
    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbNo});
    ASSERT_FALSE(Ended());
    EXPECT_TRUE(Printer().LastJob().completed);
    const QString printed = PrintedTexts().join(u'|');
    for (const auto& c : cases)
        EXPECT_TRUE(printed.contains(QString::fromLatin1(c.printed))) << c.printed << " in " << printed.toStdString();
}

TEST_F(EntryMoneyRangeTest, NoTextInAHeaderBoxOrLineCellEndsTheProgram)
{
    Quarvelsho& f = OpenFromMenu();
    const std::vector<const QWidget*> keep{&**menu, &f};
    // A new estimate whose line 2 has a code, a quantity and a price (none
    // for the number box, which a line closes); again after 登録 has ended
    // the editing of the last one.
    auto prepare = [&](bool lines) {
        CloseFormsBut(keep);
        f.cmdCancel_Click();
        ProcessPending();
        CloseFormsBut(keep);
        if (!lines)
            return;
        EnterCode(f, 0, QStringLiteral("5"));
        TypeLine(f, 1, QStringLiteral("2"), QStringLiteral("300"));
        CloseFormsBut(keep);
    };
    prepare(true);
    auto key = [&f, keep](Qt::Key k) {
        return [&f, keep, k] {
            Press(f, k);
            CloseFormsBut(keep);
        };
    };
    const std::vector<HostileStep> steps{{"Enter", key(Qt::Key_Return)},
                                         {"Tab", key(Qt::Key_Tab)},
                                         {"登録", [&] {
                                              Click(Button(f, "cmdSet"));
                                              CloseFormsBut(keep);
                                          }}};
    const char* const boxes[] = {"txtQvarNo", "txtTokuNo", "txtKenNO", "txtTax",      "txtDateY_0", "txtDateM_0",
                                 "txtDateD_0", "txtKigenY_0", "txtKigenM_0", "txtKigenD_0", "txtTekCD_1", "txtSuryo_1",
                                 "txtTanka_1", "txtKingaku_1", "txtMsgNO_0"};
    for (const char* name : boxes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(TryHostileTexts(QString::fromLatin1(name),
                                    [&]() -> QLineEdit* {
                                        QLineEdit* box = f.findChild<QLineEdit*>(QString::fromLatin1(name));
                                        if (!Button(f, "cmdSet")->isEnabled() || !box->isEnabled())
                                            prepare(QLatin1String(name) != QLatin1String("txtQvarNo"));
                                        if (!box->isVisible() || !box->isEnabled())
                                            return nullptr;
                                        Form::SetFocus(box);
                                        ProcessPending();
                                        CloseFormsBut(keep);
                                        return box;
                                    },
                                    steps));
    }
    // A document stored meanwhile has a total with tax in the money range.
    ADODB::Recordset rs = DbConnection.ExecuteQuery(QStringLiteral("SELECT 合計金額 FROM 見積書テーブル"));
    for (; !rs.Eof(); rs.MoveNext())
        EXPECT_LT(std::fabs(CellValue(rs(QStringLiteral("合計金額")))), 922337203685478.0);
}

TEST_F(EntryMoneyRangeTest, AFigureWiderThanItsCellIsShownWholeInASmallerFont)
{
    Quarvelsho& f = OpenFromMenu();
    NewScript();
    TypeLine(f, 0, QStringLiteral("3000000000"), QStringLiteral("-16666"));
    Focus(Cell(f, "txtKingaku", 0));
    Retype(Cell(f, "txtKingaku", 0), QStringLiteral("-49999999999500"));
    Press(f, Qt::Key_Return);
    ASSERT_FALSE(Ended());
    EXPECT_EQ(Refusals(), 0);
    QLineEdit* quantity = Cell(f, "txtSuryo", 0);
    QLineEdit* amount = Cell(f, "txtKingaku", 0);
    QLineEdit* narrow = Cell(f, "txtTanka", 0);
    EXPECT_EQ(Text(quantity), QStringLiteral("3,000,000,000.000"));
    EXPECT_EQ(Text(amount), QStringLiteral("-49,999,999,999,500"));
    for (QLineEdit* cell : {quantity, amount}) {
        SCOPED_TRACE(cell->objectName().toStdString());
        EXPECT_LT(cell->font().pointSizeF(), narrow->font().pointSizeF());
        EXPECT_LE(QFontMetrics(cell->font()).horizontalAdvance(Text(cell)), cell->width() - 8);
    }
}
