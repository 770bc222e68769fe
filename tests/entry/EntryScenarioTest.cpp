// The day's flows on the entry screen, from the main menu with the keys a
// user presses: a new document of each kind with lines, a subtotal and a
// remark is registered, printed and reopened by its number.
#include "db/Schema.h"
#include "tests/entry/EntryCommandsFixture.h"

#include <QApplication>

using namespace vb;

namespace {

class EntryScenarioTest : public EntryCommandsTest {
protected:
    void SetUp() override
    {
        EntryCommandsTest::SetUp();
        // The pick lists' answers start as at program start.
        GoToBikou = false;
        ReturnCode.clear();
        DbConnection.Execute(QStringLiteral("UPDATE 備考テーブル SET 備考内容 = '工期は別途協議' WHERE Ｎｏ = 7"));
    }

    // The control that has the keyboard focus, by name.
    static QString Focus() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // A key pressed where the focus is.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        ProcessPending();
    }
    // Text typed where the focus is, then Enter.
    static void Enter(const QString& text)
    {
        Type(QApplication::focusWidget(), text);
        Key(Qt::Key_Return);
    }
    // A command button reached with Tab, or with Shift+Tab when it lies
    // before the focus, pressed with the space bar, its questions answered
    // in turn.
    enum class Way { Forward, Back };
    void Press(const char* button, std::initializer_list<int> answers, Way way = Way::Forward)
    {
        NewScript();
        for (int answer : answers)
            script->answer(answer);
        for (int i = 0; i < 60 && Focus() != QLatin1String(button); ++i)
            way == Way::Back ? Key(Qt::Key_Backtab, Qt::ShiftModifier) : Key(Qt::Key_Tab);
        ASSERT_EQ(Focus(), QLatin1String(button));
        Key(Qt::Key_Space);
    }
    // An item chosen in the pick list that an empty code cell opens.
    static void Item(const char* code)
    {
        ASSERT_EQ(Focus(), QStringLiteral("txtTEKIYOcd")) << Focus().toStdString();
        Enter(QString::fromLatin1(code));
        Key(Qt::Key_F1);
    }

    // The kind chosen on the menu with the mouse, F1, and a stored number
    // typed into the number box with Enter; null when the screen did not
    // come up ready for the number.
    Quarvelsho* OpenStored(const char* option, long number)
    {
        Click(Control<QRadioButton>(**menu, option));
        Key(Qt::Key_F1);
        Quarvelsho* f = Forms::Find<Quarvelsho>();
        if (!f || !f->Visible() || Focus() != QLatin1String("txtQvarNo"))
            return nullptr;
        Box(*f, "txtQvarNo")->selectAll();
        Enter(QString::number(number));
        return f;
    }

    static QString Stored(const QString& kind, long number, int line, const QString& column)
    {
        return EntryDocumentTest::Stored(QStringLiteral("SELECT * from %1 where %2Ｎｏ = %3 and 明細行 = %4")
                                             .arg(schema::DetailTable(kind), kind)
                                             .arg(number)
                                             .arg(line),
                                         column);
    }
    static long long StoredLines(const QString& kind, long number)
    {
        return Rows(QStringLiteral("%1 WHERE %2Ｎｏ = %3").arg(schema::DetailTable(kind), kind).arg(number));
    }
};

// The kinds in the menu's first group, with the title their page prints.
struct Kind {
    const char* option;
    const char* name;
    const char* title;
};
const Kind Kinds[] = {
    {"Option1_0", "見積書", "御　　見　　積　　書"}, {"Option1_1", "請求書", "請　　　 求　　　 書"},
    {"Option1_2", "支払書", "支　払　明　細　書"},   {"Option1_3", "契約書", "契　　　 約　　　 書"},
    {"Option1_4", "請書", "請　　　 書"},           {"Option1_5", "納品書", "納　　　 品　　　 書"},
};
void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

class EntryScenarioOfKindTest : public EntryScenarioTest, public testing::WithParamInterface<Kind> {};

TEST_P(EntryScenarioOfKindTest, MakeRegisterPrintAndReopenWithTheKeys)
{
    const Kind& k = GetParam();
    const QString kind = QString::fromUtf8(k.name);
    // The kind is chosen on the menu with the mouse: its arrows do nothing.
    Click(Control<QRadioButton>(**menu, k.option));
    Key(Qt::Key_F1);
    const QPointer<Quarvelsho> shown = Forms::Find<Quarvelsho>();
    ASSERT_TRUE(shown && shown->Visible());
    Quarvelsho& f = *shown;
    ASSERT_EQ(Focus(), QStringLiteral("txtQvarNo"));
    const long number = Text(Box(f, "txtQvarNo")).toLong();

    // Header: the proposed number, a free customer and job, the dates as proposed.
    Key(Qt::Key_Return);
    Enter(QStringLiteral("999"));
    Enter(QStringLiteral("ABC"));
    Enter(QStringLiteral("JOB"));
    for (int i = 0; i < 7 && Focus() != QLatin1String("txtTEKIYOcd"); ++i)
        Key(Qt::Key_Return);
    // Two lines, their subtotal, and a remark from the remark list.
    Item("5");
    Key(Qt::Key_Return);
    Enter(QStringLiteral("3"));
    Key(Qt::Key_Return);
    Enter(QStringLiteral("1500"));
    Key(Qt::Key_Return);
    Item("7");
    Key(Qt::Key_Return);
    Enter(QStringLiteral("10"));
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    Item("998");
    Key(Qt::Key_Return);
    ASSERT_EQ(Focus(), QStringLiteral("txtTEKIYOcd"));
    Key(Qt::Key_F9);
    ASSERT_EQ(Focus(), QStringLiteral("txtBIKOUcd"));
    Enter(QStringLiteral("7"));
    Key(Qt::Key_F1);
    Key(Qt::Key_Return);
    Key(Qt::Key_F12);
    EXPECT_EQ(Focus(), QStringLiteral("cmdPrint"));

    // 登録, reached with Tab.
    Press("cmdSet", {}, Way::Back);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("登録確認"));
    EXPECT_EQ(Stored(kind, number, 1, QStringLiteral("金額")), QStringLiteral("4500"));
    EXPECT_EQ(Stored(kind, number, 2, QStringLiteral("摘要")), QStringLiteral("鉄筋'100%"));
    EXPECT_EQ(Stored(kind, number, 3, QStringLiteral("摘要Ｃｄ")), QStringLiteral("998"));
    EXPECT_EQ(Stored(kind, number, 3, QStringLiteral("金額")), QStringLiteral("4625"));
    EXPECT_EQ(StoredLines(kind, number), 3);
    const QString headerSql =
        QStringLiteral("SELECT * from %1テーブル where %1Ｎｏ = %2").arg(kind).arg(number);
    EXPECT_EQ(EntryDocumentTest::Stored(headerSql, QStringLiteral("得意先名")), QStringLiteral("ABC"));
    EXPECT_EQ(EntryDocumentTest::Stored(headerSql, QStringLiteral("備考１")), QStringLiteral("工期は別途協議"));

    // 印刷, where 登録 left the focus; the next document is accepted.
    ASSERT_EQ(Focus(), QStringLiteral("cmdPrint"));
    const int jobs = PrintJobs();
    Press("cmdPrint", {vbYes, vbOK, vbYes});
    ASSERT_EQ(PrintJobs(), jobs + 1);
    EXPECT_TRUE(Printer().LastJob().completed);
    EXPECT_EQ(Printer().LastJob().title, kind + QStringLiteral("_%1").arg(number, 5, 10, QLatin1Char('0')));
    EXPECT_TRUE(PrintedTexts().contains(QString::fromUtf8(k.title))) << PrintedTexts().join(u'|').toStdString();
    for (const char* text : {"型枠工事", "鉄筋'100%", "ABC", "JOB", "工期は別途協議", "4,500", "4,625"})
        EXPECT_TRUE(Printed(QString::fromUtf8(text))) << text << PrintedTexts().join(u'|').toStdString();

    // Reopened by its number from the next new document.
    ASSERT_TRUE(f.Visible()) << script->prompts().join(u'|').toStdString();
    ASSERT_EQ(Focus(), QStringLiteral("txtQvarNo"));
    Box(f, "txtQvarNo")->selectAll();
    Enter(QString::number(number));
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 1)), QStringLiteral("鉄筋'100%"));

    // Back on the menu with Esc, another kind is made next: the print
    // has ended the remark input, so the screen starts over for it.
    NewScript();
    script->answer(vbOK);
    Key(Qt::Key_Escape);
    ASSERT_FALSE(f.Visible()) << script->prompts().join(u'|').toStdString();
    const Kind& next = QLatin1String(k.option) == QLatin1String("Option1_1") ? Kinds[0] : Kinds[1];
    Click(Control<QRadioButton>(**menu, next.option));
    Key(Qt::Key_F1);
    ASSERT_TRUE(f.Visible());
    EXPECT_EQ(f.Caption(), QString::fromUtf8(next.name) + QStringLiteral("作成プログラム"));
    EXPECT_EQ(Focus(), QStringLiteral("txtQvarNo"));
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("1"));
}
INSTANTIATE_TEST_SUITE_P(EveryKind, EntryScenarioOfKindTest, testing::ValuesIn(Kinds),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.option); });

} // namespace

namespace {

// A stored invoice opened by its number and deleted with No削除: that
// invoice's header and lines go, the estimate of the same number and the
// next invoice stay.
TEST_F(EntryScenarioTest, DeleteAnOpenedInvoiceWithTheKeys)
{
    const QString invoice = QStringLiteral("請求書");
    const QString estimate = QStringLiteral("見積書");
    StoreKind(invoice, 5);
    StoreKind(invoice, 6);
    StoreKind(estimate, 5);
    Quarvelsho* shown = OpenStored("Option1_1", 5);
    ASSERT_NE(shown, nullptr);
    Quarvelsho& f = *shown;
    ASSERT_EQ(Text(Cell(f, "txtTekiyo", 0)), QStringLiteral("型枠工事"));

    // No削除 lies before the first code cell in the tab order, past the
    // header's boxes.
    ASSERT_EQ(Focus(), QStringLiteral("txtTekCD_0"));
    Press("cmdQvarDelete", {vbOK}, Way::Back);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("この請求書Noのデータを削除しますか？"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("請求書削除の確認"));
    EXPECT_EQ(HeaderRows(invoice, 5), 0);
    EXPECT_EQ(StoredLines(invoice, 5), 0);
    EXPECT_EQ(HeaderRows(invoice, 6), 1);
    EXPECT_EQ(StoredLines(invoice, 6), 1);
    EXPECT_EQ(HeaderRows(estimate, 5), 1);
    EXPECT_EQ(StoredLines(estimate, 5), 1);
    // The screen is ready for a new invoice.
    EXPECT_EQ(Focus(), QStringLiteral("txtQvarNo"));
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 0)), QString());
}

} // namespace

namespace {

// A stored invoice opened by its number, a quantity corrected, the
// correction printed before it is registered: the print shows it, the
// stored invoice stays as it was until the question after the print is
// answered Yes, and then holds the correction.
TEST_F(EntryScenarioTest, CorrectAndPrintAnInvoiceWithTheKeys)
{
    const QString invoice = QStringLiteral("請求書");
    {
        DocumentToSave d;
        d.kind = invoice;
        d.number = 8;
        d.issueDate = QStringLiteral("2024/05/06");
        d.customerNo = 999;
        d.customerName = QStringLiteral("佐藤工業");
        d.jobNo = 999;
        d.jobName = QStringLiteral("倉庫改修");
        d.taxClass = 1;
        d.taxRate = 10;
        LineBuffer lines;
        const struct {
            int code;
            const char* text;
            double quantity, price;
        } stored[] = {{5, "型枠工事", 2, 1500}, {7, "鉄筋'100%", 10, 125}};
        for (int line = 1; line <= 2; ++line) {
            const auto& l = stored[line - 1];
            lines.SetCell(line, ColNumber, line);
            lines.SetCell(line, ColCode, l.code);
            lines.SetCell(line, ColText, QString::fromUtf8(l.text));
            lines.SetCell(line, ColQuantity, l.quantity);
            lines.SetCell(line, ColPrice, l.price);
            lines.SetCell(line, ColAmount, l.quantity * l.price);
        }
        lines.SetLineCount(2);
        SaveDocument(DbConnection, d, lines);
    }
    Quarvelsho* shown = OpenStored("Option1_1", 8);
    ASSERT_NE(shown, nullptr);
    Quarvelsho& f = *shown;
    ASSERT_EQ(Focus(), QStringLiteral("txtTekCD_0"));

    // Line 1's quantity 2 becomes 4: code, text, then the quantity.
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    ASSERT_EQ(Focus(), QStringLiteral("txtSuryo_0"));
    Enter(QStringLiteral("4"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QStringLiteral("6,000"));
    // On through the line to line 2, down to the empty line 3, whose item
    // list goes on to the remarks, and the remark list ends the input.
    for (int i = 0; i < 4 && Focus() != QLatin1String("txtTekCD_1"); ++i)
        Key(Qt::Key_Return);
    ASSERT_EQ(Focus(), QStringLiteral("txtTekCD_1"));
    Key(Qt::Key_Down);
    ASSERT_EQ(Focus(), QStringLiteral("txtTEKIYOcd"));
    Key(Qt::Key_F9);
    ASSERT_EQ(Focus(), QStringLiteral("txtBIKOUcd"));
    Key(Qt::Key_F12);
    ASSERT_EQ(Focus(), QStringLiteral("cmdPrint"));

    // 印刷, and No to storing the correction.
    const int jobs = PrintJobs();
    Press("cmdPrint", {vbYes, vbOK, vbNo});
    ASSERT_EQ(PrintJobs(), jobs + 1);
    ASSERT_EQ(script->boxes().size(), 3) << script->prompts().join(u'|').toStdString();
    EXPECT_EQ(script->boxes()[2].title, QStringLiteral("未登録"));
    for (const char* text : {"型枠工事", "6,000", "1,250", "7,250"})
        EXPECT_TRUE(Printed(QString::fromUtf8(text))) << text << PrintedTexts().join(u'|').toStdString();
    EXPECT_FALSE(Printed(QStringLiteral("3,000")));
    EXPECT_EQ(Stored(invoice, 8, 1, QStringLiteral("金額")), QStringLiteral("3000"));
    EXPECT_EQ(Stored(invoice, 8, 1, QStringLiteral("数量")), QStringLiteral("2"));
    EXPECT_EQ(StoredLines(invoice, 8), 2);
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QStringLiteral("6,000"));

    // 印刷 again, and Yes: the correction is registered.
    Press("cmdPrint", {vbYes, vbOK, vbYes, vbOK});
    ASSERT_EQ(PrintJobs(), jobs + 2);
    ASSERT_EQ(script->boxes().size(), 4) << script->prompts().join(u'|').toStdString();
    EXPECT_EQ(script->boxes()[3].title, QStringLiteral("登録確認"));
    EXPECT_EQ(Stored(invoice, 8, 1, QStringLiteral("金額")), QStringLiteral("6000"));
    EXPECT_EQ(Stored(invoice, 8, 1, QStringLiteral("数量")), QStringLiteral("4"));
    EXPECT_EQ(Stored(invoice, 8, 2, QStringLiteral("金額")), QStringLiteral("1250"));
    EXPECT_EQ(StoredLines(invoice, 8), 2);
    EXPECT_EQ(EntryDocumentTest::Stored(QStringLiteral("SELECT * from 請求書テーブル where 請求書Ｎｏ = 8"),
                                        QStringLiteral("得意先名")),
              QStringLiteral("佐藤工業"));
    EXPECT_EQ(f.Update_Count, 0);
}

} // namespace
