// The rate box read one way: what the box shows once left is the rate the
// totals, the stored header and the printed page use, for rates typed with
// full-width digits, blanks, too many decimals, a comma or no number at all.
#include "tests/entry/EntryCommandsFixture.h"

#include "entry/EntryPrintSource.h"
#include "common/SettingsFiles.h"
#include "print/PrintLayout.h"
#include "tests/support/CtrlA.h"
#include "tests/support/PrintedPages.h"

using namespace vb;

namespace {

const QString Refused = QStringLiteral("税率は０から１００までの数値を入力して下さい。");

class EntryRateTest : public EntryCommandsTest {
protected:
    // Estimate 12: one line of 10,000, 外税 at 10 %.
    static void StoreOneLine()
    {
        stored::Doc doc;
        doc.rows = {stored::Row{5, QStringLiteral("型枠工事"), 1, QStringLiteral("式"), 10000, 10000, std::nullopt}};
        stored::Store(doc);
    }

    // Ctrl+A in the rate box, the text typed key by key as the keyboard or
    // the input method gives it (an empty text: Delete), then Enter.
    static void TypeRate(Quarvelsho& f, const QString& text)
    {
        QLineEdit* rate = Box(f, "txtTax");
        Form::SetFocus(rate);
        ProcessPending();
        PressCtrlA(rate);
        if (text.isEmpty())
            QTest::keyClick(rate, Qt::Key_Delete);
        else
            Type(rate, text);
        ProcessPending();
        Press(f, Qt::Key_Return);
        if (ItemList())
            CancelItemList();
    }

    // The rate printed on row 28 of the last page of the last print.
    static QString PrintedRate()
    {
        const PrintLayout layout = DocumentLayout(QStringLiteral("見積書"), EntryPrintSource::ScreenStyle());
        const PrintJobRecord& job = Printer().LastJob();
        return job.pages.empty() ? QStringLiteral("<no page>")
                                 : TextAt(job.pages.back(), layout.QuantityX(), layout.RowTextY(28)).trimmed();
    }
};

} // namespace

TEST_F(EntryRateTest, TheRateShownIsTheRateOfTheTotalsTheStoredHeaderAndThePaper)
{
    struct Case {
        const char* typed;
        const char* shown;   // the box once left; the rate stored and printed
        const char* tax;
        const char* withTax;
        bool refused;        // told, and the box back to the rate it held
    };
    const Case cases[] = {
        {"５", "5.00", "500", "10,500", false},
        {"１０．５", "10.50", "1,050", "11,050", false},
        {" 10 ", "10.00", "1,000", "11,000", false},
        {"10.005", "10.01", "1,001", "11,001", false},
        {"８％", "8.00", "800", "10,800", false},
        {"0", "0.00", "", "10,000", false},
        {"", "10.00", "1,000", "11,000", true},
        {"　", "10.00", "1,000", "11,000", true},
        {"0,5", "10.00", "1,000", "11,000", true},
        {"１，５", "10.00", "1,000", "11,000", true},
        {"abc", "10.00", "1,000", "11,000", true},
        {"-1", "10.00", "1,000", "11,000", true},
        {"101", "10.00", "1,000", "11,000", true},
    };
    Quarvelsho& f = OpenFromMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積書テーブル"));
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積明細"));
        StoreOneLine();
        OpenNumber(f, 12);
        ASSERT_EQ(Text(Box(f, "txtTax")), QStringLiteral("10.00"));

        NewScript();
        TypeRate(f, QString::fromUtf8(c.typed));
        if (c.refused) {
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_EQ(script->boxes()[0].prompt, Refused);
            EXPECT_EQ(f.ActiveControl(), Box(f, "txtTax"));
            Press(f, Qt::Key_Return);
        } else {
            EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
        }
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(Text(Box(f, "txtTax")), shown);
        EXPECT_EQ(Caption(f, "lblTotal"), QStringLiteral("10,000"));
        EXPECT_EQ(Caption(f, "lblTaxAmo"), QString::fromUtf8(c.tax));
        EXPECT_EQ(Caption(f, "lblInTaxAmo"), QString::fromUtf8(c.withTax));

        ClickAnswering(Button(f, "cmdSet"), {});
        EXPECT_EQ(Header(QStringLiteral("消費税率")).toDouble(), shown.toDouble());
        EXPECT_EQ(Header(QStringLiteral("合計金額")), QString::fromUtf8(c.withTax).remove(u','));

        ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbYes});
        EXPECT_EQ(PrintedRate(), shown);
        EXPECT_TRUE(Printed(QString::fromUtf8(c.withTax)));
    }
}

TEST_F(EntryRateTest, AFullWidthRateTypedOverAStoredOneIsTheRateOfTheTotalsTheSaveAndThePrint)
{
    StoreOneLine();
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    EXPECT_EQ(Caption(f, "lblTaxAmo"), QStringLiteral("1,000"));
    TypeRate(f, QStringLiteral("５"));
    EXPECT_EQ(Text(Box(f, "txtTax")), QStringLiteral("5.00"));
    EXPECT_EQ(Caption(f, "lblTaxAmo"), QStringLiteral("500"));
    EXPECT_EQ(Caption(f, "lblInTaxAmo"), QStringLiteral("10,500"));
    EXPECT_EQ(ReadTaxRateText(), QStringLiteral("5.00"));

    ClickAnswering(Button(f, "cmdSet"), {});
    ASSERT_FALSE(script->boxes().isEmpty());
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("登録確認"));
    EXPECT_EQ(Header(QStringLiteral("消費税率")), QStringLiteral("5"));
    EXPECT_EQ(Header(QStringLiteral("合計金額")), QStringLiteral("10500"));

    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbYes});
    EXPECT_EQ(PrintedRate(), QStringLiteral("5.00"));
    EXPECT_TRUE(Printed(QStringLiteral("¥10,500")));
}

TEST_F(EntryRateTest, EnterTakesTheRateWhereTheRegisteredLinesKeepTheFocusInTheBox)
{
    StoreOneLine();
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    ClickAnswering(Button(f, "cmdSet"), {});
    ASSERT_TRUE(f.LinesLocked());
    TypeRate(f, QStringLiteral("８"));
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtTax"));
    EXPECT_EQ(Text(Box(f, "txtTax")), QStringLiteral("8.00"));
    EXPECT_EQ(Caption(f, "lblTaxAmo"), QStringLiteral("800"));
    EXPECT_EQ(Caption(f, "lblInTaxAmo"), QStringLiteral("10,800"));

    // A rate refused in the box, or the box emptied, puts back the last rate
    // it took, the one the file and the totals hold.
    TypeRate(f, QStringLiteral("8.125"));
    ASSERT_EQ(Text(Box(f, "txtTax")), QStringLiteral("8.13"));
    ASSERT_EQ(ReadTaxRateText(), QStringLiteral("8.13"));
    for (const char* typed : {"8,5", ""}) {
        SCOPED_TRACE(typed);
        NewScript();
        TypeRate(f, QString::fromUtf8(typed));
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, Refused);
        EXPECT_EQ(f.ActiveControl(), Box(f, "txtTax"));
        EXPECT_EQ(Text(Box(f, "txtTax")), QStringLiteral("8.13"));
        EXPECT_EQ(ReadTaxRateText(), QStringLiteral("8.13"));
        EXPECT_EQ(Caption(f, "lblTaxAmo"), QStringLiteral("813"));
        EXPECT_EQ(Caption(f, "lblInTaxAmo"), QStringLiteral("10,813"));
    }
}
