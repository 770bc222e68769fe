// The entry screen's header fields driven with keys: the document number box
// (its range, a stored or a new number, leaving it), the tax class and rate
// with the tax-rate file, the customer and job boxes by number, free entry,
// the pick lists and kana search, and the widths of the names.
#include "tests/entry/EntryDocumentFixture.h"

#include "common/Module1.h"
#include "common/SettingsFiles.h"
#include "platform/base/Cp932.h"
#include "masters/SETKoji.h"
#include "masters/inpKoji.h"
#include "masters/inpTokui.h"
#include "masters/inpTokuiKana.h"
#include "platform/forms/Grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

using namespace vb;

namespace {

class EntryHeaderTest : public EntryDocumentTest {
protected:
    void SetUp() override
    {
        EntryDocumentTest::SetUp();
        AddCustomer(5, QStringLiteral("山田建設"), QStringLiteral("ﾔﾏﾀﾞｹﾝｾﾂ"));
        AddCustomer(8, QStringLiteral("安田工務店"), QStringLiteral("ﾔｽﾀﾞｺｳﾑﾃﾝ"));
        AddCustomer(9, QStringLiteral("鈴木商会"), QStringLiteral("ｽｽﾞｷｼｮｳｶｲ"));
        DbConnection.Execute(QStringLiteral("UPDATE 工事テーブル SET 工事名 = '倉庫改修', 取引先コード = 9 WHERE 番号 = 3"));
    }

    static void AddCustomer(long code, const QString& name, const QString& kana)
    {
        DbConnection.Execute(QStringLiteral("UPDATE 取引先テーブル SET 会社名 = %1, フリガナ = %2 WHERE 会社コード = %3")
                                 .arg(SqlText(name), SqlText(kana))
                                 .arg(code));
    }

    // Puts the focus on a box, types over its text (Delete for none) and
    // presses `key`: Enter, or Tab to leave the box.
    static void Enter(Quarvelsho& f, const char* box, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        QLineEdit* b = Box(f, box);
        Form::SetFocus(b);
        ProcessPending();
        b->selectAll();
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Delete);
        else
            Type(b, text);
        ProcessPending();
        Press(f, key);
    }
    static void Leave(Quarvelsho& f, const char* box, const QString& text) { Enter(f, box, text, Qt::Key_Tab); }

    template <class T>
    static T* Shown()
    {
        const QPointer<T> form = Forms::Find<T>();
        return form && form->Visible() ? form.data() : nullptr;
    }
    // Chooses the row of `code` in a shown customer or job list: the code
    // into its code box, Enter, then 選択 (F1).
    static void Choose(Form& list, const char* codeBox, long code)
    {
        QLineEdit* box = Control<QLineEdit>(list, codeBox);
        Form::SetFocus(box);
        ProcessPending();
        box->clear();
        Type(box, QString::number(code));
        Press(list, Qt::Key_Return);
        Press(list, Qt::Key_F1);
    }

    void ExpectBox(const QString& prompt, const QString& title)
    {
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, prompt);
        EXPECT_EQ(script->boxes()[0].title, title);
        EXPECT_EQ(script->boxes()[0].icon(), vbCritical);
        EXPECT_EQ(script->boxes()[0].buttonSet(), vbOKOnly);
        NewScript();
    }
};

// ---- The number box ----------------------------------------------------------------

TEST_F(EntryHeaderTest, NumberBoxLoadsInRangeAndRefusesOutOfRange)
{
    Store(12, 3);
    Quarvelsho& f = OpenFromMenu();
    QLineEdit* number = Box(f, "txtQvarNo");
    EXPECT_EQ(Text(number), QStringLiteral("13"));
    EXPECT_EQ(f.ActiveControl(), number);

    // Letters and punctuation never reach the box; Backspace does.
    Form::SetFocus(number);
    ProcessPending();
    number->selectAll();
    Type(number, QStringLiteral("1a-2."));
    EXPECT_EQ(Text(number), QStringLiteral("12"));
    QTest::keyClick(number, Qt::Key_Backspace);
    EXPECT_EQ(Text(number), QStringLiteral("1"));

    struct Case {
        const char* typed;
        const char* message;
    };
    const Case refused[] = {
        {"100000", " 見積書Ｎｏは、100,000より小さくなければなりません。"},
        {"", " 見積書Ｎｏは、1以上でなければなりません。"},
        {"0", " 見積書Ｎｏは、1以上でなければなりません。"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        Enter(f, "txtQvarNo", QString::fromUtf8(c.typed));
        ExpectBox(QString::fromUtf8(c.message), QStringLiteral("ＮＯエラー"));
        EXPECT_TRUE(number->isEnabled());
        EXPECT_EQ(f.ActiveControl(), number);
        EXPECT_EQ(number->selectedText(), Text(number));
    }

    // The highest number opens as a new document of that number.
    Enter(f, "txtQvarNo", QStringLiteral("99999"));
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_FALSE(number->isEnabled());
    EXPECT_EQ(Text(number), QStringLiteral("99999"));
    EXPECT_EQ(DetailCount, 0);
    EXPECT_FALSE(Control<QPushButton>(f, "cmdPrint")->isEnabled());
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtTokuNo"));
    EXPECT_EQ(Text(Combo(f, "cmbTax")), QStringLiteral("外税"));

    // A stored number opens with its lines and the focus on the first code.
    OpenNumber(f, 12);
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(DetailCount, 3);
    EXPECT_EQ(Text(Box(f, "txtTekiyo_2")), QStringLiteral("足場 3"));
    EXPECT_EQ(Text(Box(f, "txtMsgNO_0")), QStringLiteral("1"));
    EXPECT_EQ(Text(Box(f, "txtMsgNO_24")), QStringLiteral("5"));
    EXPECT_EQ(PageRow, 1);
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtTekCD_0"));
}

TEST_F(EntryHeaderTest, LeavingTheNumberBoxLoadsAnotherNumberAndNeverLeavesItEmpty)
{
    Store(12, 3);
    Quarvelsho& f = OpenFromMenu();
    QLineEdit* number = Box(f, "txtQvarNo");

    // Empty: the proposal comes back and the box keeps the focus.
    Leave(f, "txtQvarNo", QString());
    ExpectBox(QStringLiteral("見積書NOが正しくありません。"), QStringLiteral("見積書NOエラー"));
    EXPECT_EQ(Text(number), QStringLiteral("13"));
    EXPECT_EQ(f.ActiveControl(), number);
    EXPECT_TRUE(number->isEnabled());

    Leave(f, "txtQvarNo", QStringLiteral("100000"));
    ExpectBox(QStringLiteral(" 見積書Ｎｏは、100,000より小さくなければなりません。"), QStringLiteral("ＮＯエラー"));
    EXPECT_EQ(f.ActiveControl(), number);
    EXPECT_EQ(number->selectedText(), QStringLiteral("100000"));

    // The proposed number is the new document already prepared: what the
    // user typed elsewhere stays.
    Text(Box(f, "txtTokuMei"), QStringLiteral("前の客"));
    Leave(f, "txtQvarNo", QStringLiteral("13"));
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("前の客"));
    EXPECT_TRUE(number->isEnabled());

    // Any other number is loaded once, and the focus goes on as Tab sent it.
    Leave(f, "txtQvarNo", QStringLiteral("12"));
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(DetailCount, 3);
    EXPECT_FALSE(number->isEnabled());
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("山田建設"));
    EXPECT_EQ(Text(Box(f, "txtTekiyo_0")), QStringLiteral("足場 1"));
}

// ---- Tax class and rate ------------------------------------------------------------

TEST_F(EntryHeaderTest, ANewInstallationStartsAtTenPercentAndAnExistingRateFileIsReadAsItIs)
{
    // No rate file: the rate in force since 2019-10-01, kept in a new file.
    Quarvelsho& f = OpenFromMenu();
    ASSERT_TRUE(QFile::remove(drive->path(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini"))));
    f.cmdCancel_Click();
    ProcessPending();
    EXPECT_EQ(Text(Box(f, "txtTax")), QStringLiteral("10.00"));
    EXPECT_EQ(drive->readFile(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini")),
              cp932::Encode(QStringLiteral("[消費税]\r\n税率=10.00\r\n")));

    // A file that holds 5 keeps its 5.
    WriteTaxRate(QStringLiteral("5"));
    f.cmdCancel_Click();
    ProcessPending();
    EXPECT_EQ(Text(Box(f, "txtTax")), QStringLiteral("5.00"));
    EXPECT_EQ(ReadTaxRateText(), QStringLiteral("5.00"));
}

TEST_F(EntryHeaderTest, ARateFileWhoseRateIsNoRateIsToldAndNewDocumentsStartAtTenPercent)
{
    struct Case {
        const char* stored;
        const char* shown;   // nullptr: refused, the screen starts at 10.00
    };
    const Case cases[] = {
        {"99999999999999999999999", nullptr},
        {"abc", nullptr},
        {"", nullptr},
        {"-5", nullptr},
        {"100.01", nullptr},
        {"1e400", nullptr},
        {"0,5", nullptr},
        {"１０", "10.00"},
        {"8", "8.00"},
        {"0", "0.00"},
        {"100", "100.00"},
        {" 8.5%", "8.50"},
    };
    Quarvelsho& f = OpenFromMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromUtf8(c.stored);
        drive->writeFile(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini"), cp932::Encode("[消費税]\r\n税率=" + stored + "\r\n"));
        NewScript();
        f.cmdCancel_Click();
        ProcessPending();
        const QString rate = c.shown ? QString::fromUtf8(c.shown) : QStringLiteral("10.00");
        EXPECT_EQ(Text(Box(f, "txtTax")), rate);
        EXPECT_EQ(ReadTaxRateText(), rate);
        if (c.shown) {
            EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(script->boxes().size(), 1);
        const MsgBoxScript::Box& box = script->boxes().first();
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("ZEIRITU.ini"))) << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("「") + stored.left(20))) << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("税率は 10.00 で始めます。"))) << box.prompt.toStdString();
        EXPECT_EQ(box.icon(), vbExclamation);
        EXPECT_EQ(box.buttonSet(), vbOKOnly);
        // Told once: the next document starts at 10.00 without a word.
        NewScript();
        f.cmdCancel_Click();
        ProcessPending();
        EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
        EXPECT_EQ(Text(Box(f, "txtTax")), rate);
    }
}

TEST_F(EntryHeaderTest, RateBoxFormatsThePositiveRateAndKeepsItForNewDocuments)
{
    Store(12, 25);
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    QLineEdit* rate = Box(f, "txtTax");
    EXPECT_EQ(Caption(f, "lblTaxAmo"), QStringLiteral("3,750"));
    const long edits = f.Update_Count;

    // The totals follow every key in the rate box.
    Form::SetFocus(rate);
    ProcessPending();
    EXPECT_EQ(Memo(f), QStringLiteral("税率を変更できます。"));
    rate->selectAll();
    Type(rate, QStringLiteral("8"));
    EXPECT_EQ(Caption(f, "lblTaxAmo"), QStringLiteral("6,000"));
    EXPECT_EQ(Caption(f, "lblInTaxAmo"), QStringLiteral("81,000"));
    EXPECT_GT(f.Update_Count, edits);
    Press(f, Qt::Key_Tab);
    EXPECT_EQ(Text(rate), QStringLiteral("8.00"));
    EXPECT_EQ(ReadTaxRateText(), QStringLiteral("8.00"));

    // 10.5 is kept as 10.50; a rate of 0 is shown as one, and the file
    // keeps the rate it had.
    Leave(f, "txtTax", QStringLiteral("10.5"));
    EXPECT_EQ(Text(rate), QStringLiteral("10.50"));
    EXPECT_EQ(ReadTaxRateText(), QStringLiteral("10.50"));
    Leave(f, "txtTax", QStringLiteral("0"));
    EXPECT_EQ(Text(rate), QStringLiteral("0.00"));
    EXPECT_EQ(ReadTaxRateText(), QStringLiteral("10.50"));
    Leave(f, "txtTax", QStringLiteral("10.5"));

    // The same rate written otherwise is no change: the file is not written.
    const QString file = QStringLiteral("QTX/QUARVEL/ZEIRITU.ini");
    drive->writeFile(file, "[消費税]\r\n税率=10.5\r\n");
    const QByteArray before = drive->readFile(file);
    Leave(f, "txtTax", QStringLiteral("10.50"));
    EXPECT_EQ(drive->readFile(file), before);

    // A new screen starts with the kept rate; Enter in the box goes to the
    // first code cell, whose empty cell opens the item list.
    f.cmdCancel_Click();
    ProcessPending();
    EXPECT_EQ(Text(rate), QStringLiteral("10.50"));
    Enter(f, "txtTax", QStringLiteral("8"));
    ASSERT_NE(ItemList(), nullptr);
    CancelItemList();
    EXPECT_EQ(ReadTaxRateText(), QStringLiteral("8.00"));
}

TEST_F(EntryHeaderTest, ARateBeyondZeroToHundredIsRefusedWhereTypedAndNeverBecomesTheNextDefault)
{
    Store(12, 25);
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    QLineEdit* rate = Box(f, "txtTax");
    ASSERT_EQ(Text(rate), QStringLiteral("5.00"));
    const QString kept = ReadTaxRateText();
    const QString total = Caption(f, "lblInTaxAmo");

    // Left by Tab, or Enter, which would open the item list of the first
    // line: told, the box back to the rate it held with the focus, the
    // totals as before and the rate file untouched.
    for (Qt::Key leaving : {Qt::Key_Tab, Qt::Key_Return}) {
        for (const char* typed : {"99999999999999999999", "-3", "250"}) {
            SCOPED_TRACE(std::string(typed) + (leaving == Qt::Key_Tab ? " Tab" : " Enter"));
            NewScript();
            Form::SetFocus(rate);
            ProcessPending();
            rate->selectAll();
            Type(rate, QString::fromUtf8(typed));
            Press(f, leaving);
            EXPECT_EQ(ItemList(), nullptr);
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("税率は０から１００までの数値を入力して下さい。"));
            EXPECT_EQ(script->boxes()[0].title, QStringLiteral("入力チェック"));
            EXPECT_EQ(script->boxes()[0].icon(), vbExclamation);
            EXPECT_EQ(Text(rate), QStringLiteral("5.00"));
            EXPECT_EQ(f.ActiveControl(), rate);
            EXPECT_EQ(Caption(f, "lblInTaxAmo"), total);
            EXPECT_EQ(ReadTaxRateText(), kept);
        }
    }

    // A new document starts with the rate kept, and its lines take amounts.
    NewScript();
    f.cmdCancel_Click();
    ProcessPending();
    EXPECT_EQ(Text(rate), kept);
    EnterCode(f, 0, QStringLiteral("5"));
    Price(f, 0, QStringLiteral("2"), QStringLiteral("1500"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QStringLiteral("3,000"));
    EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
}

TEST_F(EntryHeaderTest, TaxClassChangesOnlyFromTheListAndTheTotalsFollow)
{
    Store(12, 25);
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    QComboBox* tax = Combo(f, "cmbTax");
    Form::SetFocus(tax);
    ProcessPending();
    EXPECT_EQ(Memo(f), QStringLiteral("税区分を変更できます。"));
    const long edits = f.Update_Count;

    // Letters and digits would choose an entry by its text: they are refused.
    for (Qt::Key key : {Qt::Key_N, Qt::Key_2})
        Press(f, key);
    EXPECT_EQ(ListIndex(tax), 1);
    EXPECT_EQ(f.Update_Count, edits);

    // Down chooses 内税: no tax, the total as it is.
    Press(f, Qt::Key_Down);
    EXPECT_EQ(Text(tax), QStringLiteral("内税"));
    EXPECT_EQ(Caption(f, "lblTaxAmo"), QString());
    EXPECT_EQ(Caption(f, "lblInTaxAmo"), QStringLiteral("75,000"));
    EXPECT_GT(f.Update_Count, edits);
    Press(f, Qt::Key_Up);
    EXPECT_EQ(Caption(f, "lblTaxAmo"), QStringLiteral("3,750"));

    // Enter goes to the first code cell (it holds a code: no list opens).
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtTekCD_0"));
}

// ---- Customer ------------------------------------------------------------------------

TEST_F(EntryHeaderTest, CustomerNumberIsLookedUpFreeEnteredOrRefused)
{
    Quarvelsho& f = OpenFromMenu();
    QLineEdit* number = Box(f, "txtTokuNo");
    QLineEdit* name = Box(f, "txtTokuMei");

    struct Case {
        const char* typed;
        const char* numberShown;
        const char* nameShown;
        const char* focus;
        const char* message; // nullptr: none
        const char* title;
    };
    const Case cases[] = {
        {"5", "005", "山田建設", "txtKenNO", nullptr, nullptr},
        {"008", "008", "安田工務店", "txtKenNO", nullptr, nullptr},
        {"0", "0", "", "txtTokuNo", nullptr, nullptr},
        {"999", "999", "山田建設", "txtTokuMei", nullptr, nullptr},
        {"401", "", "", "txtTokuNo", "入力した得意先は登録されていません", "得意先未登録"},
        {"abc", "abc", "山田建設", "txtTokuNo", "得意先NOの入力値が不正です", "得意先エラー"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Text(name, QStringLiteral("山田建設"));
        Text(Box(f, "txtKenNO"), QStringLiteral("003"));
        Text(Box(f, "txtKenNM"), QStringLiteral("倉庫改修"));
        Enter(f, "txtTokuNo", QString::fromUtf8(c.typed));
        if (c.message)
            ExpectBox(QString::fromUtf8(c.message), QString::fromUtf8(c.title));
        else
            EXPECT_TRUE(script->boxes().isEmpty());
        EXPECT_EQ(Text(number), QString::fromUtf8(c.numberShown));
        EXPECT_EQ(Text(name), QString::fromUtf8(c.nameShown));
        EXPECT_EQ(f.ActiveControl(), Box(f, c.focus));
        // Every Enter in the number clears the job and closes the number box.
        EXPECT_EQ(Text(Box(f, "txtKenNO")), QString());
        EXPECT_EQ(Text(Box(f, "txtKenNM")), QString());
        EXPECT_FALSE(Box(f, "txtQvarNo")->isEnabled());
    }
}

TEST_F(EntryHeaderTest, FreeCustomerIsFollowedByAFreeJob)
{
    Quarvelsho& f = OpenFromMenu();
    Enter(f, "txtTokuNo", QStringLiteral("999"));
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtTokuMei"));
    EXPECT_EQ(Memo(f), QStringLiteral(" 得意先名を入力してください。"));
    const long edits = f.Update_Count;
    Type(Box(f, "txtTokuMei"), QStringLiteral("臨時のお客"));
    EXPECT_EQ(f.Update_Count, edits + 5);
    Press(f, Qt::Key_Return);
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(Text(Box(f, "txtKenNO")), QStringLiteral("999"));
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtKenNM"));

    // A registered customer's name moves on to the job number.
    Enter(f, "txtTokuNo", QStringLiteral("5"));
    Enter(f, "txtTokuMei", QStringLiteral("山田建設様"));
    EXPECT_EQ(Text(Box(f, "txtKenNO")), QString());
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtKenNO"));
}

TEST_F(EntryHeaderTest, NamesWiderThanTheirLimitAreRefusedOnEnter)
{
    Quarvelsho& f = OpenFromMenu();
    const QString tooLongCustomer = QStringLiteral("得意先名が長過ぎます。\r\n\r\n全角で２０文字以内にして下さい。");
    const QString tooLongJob = QStringLiteral("件名が長過ぎます。\r\n\r\n全角で４０文字以内にして下さい。");
    struct Case {
        const char* box;
        QString name;
        bool refused;
        const char* next;
    };
    const Case cases[] = {
        {"txtTokuMei", QString(20, QChar(u'山')), false, "txtKenNO"},
        {"txtTokuMei", QString(21, QChar(u'山')), true, nullptr},
        {"txtTokuMei", QString(40, QChar(u'a')) + QChar(u'山'), true, nullptr},
        {"txtTokuMei", QString(40, QChar(u'ｱ')), false, "txtKenNO"},
        {"txtKenNM", QString(40, QChar(u'改')), false, "txtDateY_0"},
        {"txtKenNM", QString(41, QChar(u'改')), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + std::to_string(c.name.size()));
        Form::SetFocus(Box(f, c.box));
        ProcessPending();
        Text(Box(f, c.box), c.name);
        Press(f, Qt::Key_Return);
        if (c.refused) {
            const bool customer = QLatin1String(c.box) == QLatin1String("txtTokuMei");
            ExpectBox(customer ? tooLongCustomer : tooLongJob,
                      customer ? QStringLiteral("得意先名エラー") : QStringLiteral("件名エラー"));
            EXPECT_EQ(f.ActiveControl(), Box(f, c.box));
            EXPECT_EQ(Text(Box(f, c.box)), c.name);
        } else {
            EXPECT_TRUE(script->boxes().isEmpty());
            EXPECT_EQ(f.ActiveControl(), f.findChild<QWidget*>(QString::fromLatin1(c.next)));
        }
    }
}

TEST_F(EntryHeaderTest, BlankCustomerNumberOpensTheListOnceAndTakesItsChoice)
{
    Quarvelsho& f = OpenFromMenu();
    QLineEdit* number = Box(f, "txtTokuNo");
    Enter(f, "txtTokuNo", QString());
    inpTokui* list = Shown<inpTokui>();
    ASSERT_NE(list, nullptr);
    // 取消: one blank is left, and Enter on it opens the list again.
    Press(*list, Qt::Key_Escape);
    EXPECT_EQ(Shown<inpTokui>(), nullptr);
    EXPECT_EQ(Text(number), QStringLiteral(" "));
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QString());
    EXPECT_EQ(f.ActiveControl(), number);

    Press(f, Qt::Key_Return);
    list = Shown<inpTokui>();
    ASSERT_NE(list, nullptr);
    Choose(*list, "txtTOKUcd", 8);
    EXPECT_EQ(Shown<inpTokui>(), nullptr);
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(Text(number), QStringLiteral("008"));
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("安田工務店"));
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtKenNO"));
    EXPECT_GT(f.Update_Count, 0);
}

TEST_F(EntryHeaderTest, CustomerRegisteredBehindTheListIsKnownToTheNextNumber)
{
    Quarvelsho& f = OpenFromMenu();
    Enter(f, "txtTokuNo", QString());
    inpTokui* list = Shown<inpTokui>();
    ASSERT_NE(list, nullptr);
    // Registered while the list is up (as its 新規登録 does).
    AddCustomer(12, QStringLiteral("新しい客"), QStringLiteral("ｱﾀﾗｼｲ"));
    Press(*list, Qt::Key_Escape);
    Enter(f, "txtTokuNo", QStringLiteral("12"));
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("新しい客"));
}

// ---- Kana search ---------------------------------------------------------------------

TEST_F(EntryHeaderTest, KanaSwitchShowsTheKanaBoxAndSearchChoosesACustomer)
{
    Quarvelsho& f = OpenFromMenu();
    QCheckBox* kana = Control<QCheckBox>(f, "chkKana");
    QLineEdit* kanaBox = Box(f, "txtKana");
    Text(Box(f, "txtTokuNo"), QStringLiteral("005"));
    Text(Box(f, "txtTokuMei"), QStringLiteral("山田建設"));
    Text(Box(f, "txtKenNO"), QStringLiteral("003"));
    Text(Box(f, "txtKenNM"), QStringLiteral("倉庫改修"));

    Click(kana);
    EXPECT_TRUE(kanaBox->isVisible());
    EXPECT_TRUE(Control<QLabel>(f, "lblKana")->isVisible());
    EXPECT_FALSE(Box(f, "txtTokuNo")->isVisible());
    EXPECT_FALSE(Box(f, "txtTokuMei")->isVisible());
    EXPECT_EQ(Text(Box(f, "txtTokuNo")), QString());
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QString());
    EXPECT_EQ(f.ActiveControl(), kanaBox);

    // ﾔ lists the two customers whose reading begins with it.
    Type(kanaBox, QStringLiteral("ﾔ"));
    Press(f, Qt::Key_Return);
    inpTokuiKana* list = Shown<inpTokuiKana>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->findChild<vb::Grid*>()->model()->rowCount(), 2);
    Choose(*list, "txtTOKUcd", 8);
    EXPECT_EQ(Shown<inpTokuiKana>(), nullptr);
    EXPECT_TRUE(script->boxes().isEmpty());

    // Back in number mode with the choice; the job stays.
    EXPECT_EQ(Value(kana), vbUnchecked);
    EXPECT_FALSE(kanaBox->isVisible());
    EXPECT_TRUE(Box(f, "txtTokuNo")->isVisible());
    EXPECT_EQ(Text(Box(f, "txtTokuNo")), QStringLiteral("008"));
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("安田工務店"));
    EXPECT_EQ(Text(Box(f, "txtKenNO")), QStringLiteral("003"));
    EXPECT_EQ(Text(Box(f, "txtKenNM")), QStringLiteral("倉庫改修"));
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtKenNO"));

    // An empty kana box opens the whole customer list; leaving it chooses
    // nothing and the focus goes to the number box.
    Click(kana);
    Press(f, Qt::Key_Return);
    inpTokui* whole = Shown<inpTokui>();
    ASSERT_NE(whole, nullptr);
    Press(*whole, Qt::Key_Escape);
    EXPECT_EQ(Value(kana), vbUnchecked);
    EXPECT_EQ(Text(Box(f, "txtTokuNo")), QString());
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtTokuNo"));

    // Enter on the check box goes to the box that takes the customer.
    Form::SetFocus(kana);
    ProcessPending();
    EXPECT_EQ(Memo(f), QStringLiteral("カナ入力によって、該当する得意先名を選択可能にします。"));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtTokuNo"));
    // In kana mode the number box is hidden: Enter goes to the kana box.
    Click(kana);
    Form::SetFocus(kana);
    ProcessPending();
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), kanaBox);
}

TEST_F(EntryHeaderTest, KanaEnterWithAHiddenCustomerNumberShowsTheNumberBoxAgain)
{
    Quarvelsho& f = OpenFromMenu();
    QCheckBox* kana = Control<QCheckBox>(f, "chkKana");
    Click(kana);
    // A customer put into the hidden boxes (as a hand-over does).
    Text(Box(f, "txtTokuNo"), QStringLiteral("005"));
    Text(Box(f, "txtTokuMei"), QStringLiteral("山田建設"));
    Enter(f, "txtKana", QStringLiteral("ｽ"));
    ExpectBox(QStringLiteral("得意先NOの入力値が不正です"), QStringLiteral("得意先エラー"));
    EXPECT_EQ(Shown<inpTokuiKana>(), nullptr);
    EXPECT_EQ(Value(kana), vbUnchecked);
    EXPECT_TRUE(Box(f, "txtTokuNo")->isVisible());
    EXPECT_EQ(Text(Box(f, "txtTokuNo")), QStringLiteral("005"));
    EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("山田建設"));
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtTokuNo"));
}

// ---- Job -----------------------------------------------------------------------------

TEST_F(EntryHeaderTest, JobNumberIsLookedUpFreeEnteredOrRefused)
{
    Quarvelsho& f = OpenFromMenu();
    QLineEdit* number = Box(f, "txtKenNO");
    QLineEdit* name = Box(f, "txtKenNM");

    // Any job stands beside any customer.
    Enter(f, "txtTokuNo", QStringLiteral("5"));
    Enter(f, "txtKenNO", QStringLiteral("3"));
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(Text(number), QStringLiteral("003"));
    EXPECT_EQ(Text(name), QStringLiteral("倉庫改修"));
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtDateY_0"));

    Enter(f, "txtKenNO", QStringLiteral("999"));
    EXPECT_EQ(Text(number), QStringLiteral("999"));
    EXPECT_EQ(f.ActiveControl(), name);

    Enter(f, "txtKenNO", QStringLiteral("600"));
    ExpectBox(QStringLiteral("入力した工事は登録されていません"), QStringLiteral("工事画面"));
    EXPECT_EQ(Text(number), QString());
    EXPECT_EQ(Text(name), QString());
    EXPECT_EQ(f.ActiveControl(), number);

    Enter(f, "txtKenNO", QStringLiteral("x1"));
    ExpectBox(QStringLiteral("工事NOの入力値が不正です"), QStringLiteral("工事画面"));
    EXPECT_EQ(Text(number), QStringLiteral("x1"));
    EXPECT_EQ(f.ActiveControl(), number);

    // With western years the registered job moves on to the four-digit year.
    Click(Control<QRadioButton>(f, "optREKI_1"));
    Enter(f, "txtKenNO", QStringLiteral("3"));
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtDateY_1"));
}

TEST_F(EntryHeaderTest, EveryEnterAlongTheHeaderLandsInABoxThatTakesTheKeysTypedNext)
{
    AddCustomer(2, QStringLiteral("佐藤工業"), QStringLiteral("ｻﾄｳｺｳｷﾞｮｳ"));
    DbConnection.Execute(QStringLiteral("UPDATE 工事テーブル SET 工事名 = '外壁塗装' WHERE 番号 = 2"));
    const struct {
        const char* option;  // the calendar chosen before F1
        int frame;
        const char* issueYear;
        const char* validYear;
    } cases[] = {{"optREKI_0", 0, "08", "08"}, {"optREKI_1", 1, "2026", "2026"}};
    Quarvelsho& f = OpenFromMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // A new document under the next number, in the calendar chosen.
        Click(Control<QPushButton>(f, "cmdCancel"));
        Click(Control<QRadioButton>(f, c.option));
        ProcessPending();
        Form::SetFocus(Box(f, "txtQvarNo"));
        ProcessPending();
        // Keys typed where the focus is, each text followed by Enter.
        const auto enter = [](const QString& text) {
            Type(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ProcessPending();
        };
        const QString year = QString::fromLatin1(c.issueYear);
        for (const QString& text : {QString(), QStringLiteral("2"), QStringLiteral("2"), year, QStringLiteral("11"),
                                    QStringLiteral("05"), QString::fromLatin1(c.validYear), QStringLiteral("12"),
                                    QStringLiteral("05")})
            enter(text);
        EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
        EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("佐藤工業"));
        EXPECT_EQ(Text(Box(f, "txtKenNM")), QStringLiteral("外壁塗装"));
        EXPECT_EQ(Date(f, "txtDate", c.frame), year + QStringLiteral("/11/05"));
        EXPECT_EQ(Date(f, "txtKigen", c.frame), QString::fromLatin1(c.validYear) + QStringLiteral("/12/05"));
        EXPECT_EQ(QApplication::focusWidget(), Combo(f, "cmbTax"));
        // On to the first line: its empty code cell opens the item list.
        enter(QString());
        ASSERT_NE(ItemList(), nullptr);
        CancelItemList();
        EXPECT_EQ(f.ActiveControl(), Box(f, "txtTekCD_0"));
    }
}

TEST_F(EntryHeaderTest, BlankJobNumberOpensTheJobListAndAPickedJobMovesOnToTheIssueDate)
{
    Quarvelsho& f = OpenFromMenu();
    Enter(f, "txtKenNO", QString());
    inpKoji* list = Shown<inpKoji>();
    ASSERT_NE(list, nullptr);
    Press(*list, Qt::Key_Escape);
    EXPECT_EQ(Shown<inpKoji>(), nullptr);
    EXPECT_EQ(Text(Box(f, "txtKenNO")), QString());
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtKenNO"));

    Press(f, Qt::Key_Return);
    list = Shown<inpKoji>();
    ASSERT_NE(list, nullptr);
    Choose(*list, "txtKOJIcd", 3);
    EXPECT_EQ(Shown<inpKoji>(), nullptr);
    EXPECT_EQ(Text(Box(f, "txtKenNO")), QStringLiteral("003"));
    EXPECT_EQ(Text(Box(f, "txtKenNM")), QStringLiteral("倉庫改修"));
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtDateY_0"));

    // The job name is still edited where the user puts the focus; an
    // accepted name moves on to the issue date and gives an era combo
    // without a choice its second entry.
    Form::SetFocus(Box(f, "txtKenNM"));
    ProcessPending();
    ListIndex(Combo(f, "CmbGenE"), -1);
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtDateY_0"));
    EXPECT_EQ(Text(Combo(f, "CmbGenE")), QStringLiteral("R"));
}

// ---- Edits count ----------------------------------------------------------------------

TEST_F(EntryHeaderTest, EditsOfTheStoredHeaderFieldsMarkTheDocumentChanged)
{
    Store(12, 3);
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    f.Update_Count = 0;

    // An Enter that finds the same customer changes nothing but the job.
    Enter(f, "txtTokuNo", QStringLiteral("5"));
    const long afterCustomer = f.Update_Count;
    EXPECT_GT(afterCustomer, 0);

    f.Update_Count = 0;
    Enter(f, "txtKenNO", QStringLiteral("3"));
    EXPECT_GT(f.Update_Count, 0);

    // The job number entered again as it stands is no edit.
    f.Update_Count = 0;
    Form::SetFocus(Box(f, "txtKenNO"));
    ProcessPending();
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.Update_Count, 0);

    // Delete in a name edits it.
    Form::SetFocus(Box(f, "txtKenNM"));
    ProcessPending();
    Box(f, "txtKenNM")->setCursorPosition(0);
    Press(f, Qt::Key_Delete);
    EXPECT_EQ(Text(Box(f, "txtKenNM")), QStringLiteral("庫改修"));
    EXPECT_GT(f.Update_Count, 0);
}

} // namespace

TEST_F(EntryHeaderTest, JobRegisteredInItsMasterAfterTheScreenWasOpenedIsKnownToItsNumber)
{
    Quarvelsho& f = OpenFromMenu();
    Press(f, Qt::Key_Escape);
    ASSERT_FALSE(f.Visible());

    // The menu's F8: job 4 registered as 新倉庫.
    Press(**menu, Qt::Key_F8);
    SETKoji* jobs = Shown<SETKoji>();
    ASSERT_NE(jobs, nullptr);
    QLineEdit* code = Control<QLineEdit>(*jobs, "txtKykCd");
    Form::SetFocus(code);
    ProcessPending();
    code->clear();
    Type(code, QStringLiteral("4"));
    Press(*jobs, Qt::Key_Return);
    QLineEdit* name = Control<QLineEdit>(*jobs, "txtKykNa");
    name->clear();
    Type(name, QStringLiteral("新倉庫"));
    Press(*jobs, Qt::Key_Return);
    Press(*jobs, Qt::Key_Return);
    Press(*jobs, Qt::Key_Escape);
    ASSERT_FALSE(jobs->Visible());

    NewScript();
    Quarvelsho& again = OpenFromMenu();
    Enter(again, "txtKenNO", QStringLiteral("4"));
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(Text(Box(again, "txtKenNO")), QStringLiteral("004"));
    EXPECT_EQ(Text(Box(again, "txtKenNM")), QStringLiteral("新倉庫"));
}

TEST_F(EntryHeaderTest, ARateBeyondZeroToHundredIsRefusedByACommandTakenFromTheBox)
{
    Store(12, 25);
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    QLineEdit* rate = Box(f, "txtTax");
    ASSERT_EQ(Text(rate), QStringLiteral("5.00"));
    const QString kept = ReadTaxRateText();
    const QString total = Caption(f, "lblInTaxAmo");
    const QByteArray file = drive->readFile(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini"));

    struct Case {
        const char* button;
        bool focusLeaves;   // a click moves the focus; a key raising the command does not
    };
    // 登録 stores the document with the rate it had, and then 印刷 is on.
    for (const Case& c : {Case{"cmdSet", false}, Case{"cmdSet", true}, Case{"cmdPrint", false}, Case{"cmdPrint", true}}) {
        SCOPED_TRACE(std::string(c.button) + (c.focusLeaves ? " clicked" : " raised from the box"));
        NewScript();
        Form::SetFocus(rate);
        ProcessPending();
        rate->selectAll();
        Type(rate, QStringLiteral("250"));
        // F9 is no command here: the typed rate waits in the box.
        Press(f, Qt::Key_F9);
        EXPECT_EQ(Text(rate), QStringLiteral("250"));
        QPushButton* button = Control<QPushButton>(f, c.button);
        ASSERT_TRUE(button->isEnabled());
        if (c.focusLeaves && button->objectName() == QLatin1String("cmdPrint")) {
            script->answer(vbOK);
            script->answer(vbNo);   // 印刷 asked before it starts: not now
        }
        if (c.focusLeaves)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            button->click();
        ProcessPending();
        ASSERT_GE(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("税率は０から１００までの数値を入力して下さい。"));
        EXPECT_EQ(script->boxes()[0].title, QStringLiteral("入力チェック"));
        // A command raised from the box goes no further; a click goes on
        // with the rate the box holds again.
        if (!c.focusLeaves)
            EXPECT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
        EXPECT_EQ(Text(rate), QStringLiteral("5.00"));
        EXPECT_EQ(Caption(f, "lblInTaxAmo"), total);
        EXPECT_EQ(Header(QStringLiteral("消費税率")), QStringLiteral("5"));
        EXPECT_EQ(ReadTaxRateText(), kept);
        EXPECT_EQ(drive->readFile(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini")), file);
    }
}
