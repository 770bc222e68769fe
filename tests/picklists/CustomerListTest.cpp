// The customer pick lists opened from the host's customer-number and kana
// boxes: the rows and order of the four sort options, the code search, the
// kana lists matched literally, and what 選択, 取消 and 新規登録 leave.
#include "masters/SETKYK.h"
#include "tests/picklists/PickListFixture.h"

#include <QLabel>
#include <QRadioButton>

#include <optional>

using namespace vb;

namespace {

const QString NotFound = QStringLiteral("この得意先ＮＯは見つかりませんでした");

class CustomerListTest : public PickListTest {
protected:
    void SetUp() override
    {
        PickListTest::SetUp();
        // Slot 2 cleared by the master (one blank), 4 with a name and no
        // kana, 6 with a kana and no name, 13 with a half-width kana; the
        // other slots never written (Null).
        SetCustomer(1, QStringLiteral("アオキ"), QStringLiteral("青木工務店"));
        SetCustomer(2, QStringLiteral(" "), QStringLiteral(" "));
        SetCustomer(3, QStringLiteral("イトウ"), QStringLiteral("伊藤建設"));
        SetCustomer(4, std::nullopt, QStringLiteral("名前だけ"));
        SetCustomer(5, QStringLiteral("アベ"), QStringLiteral("阿部商店"));
        SetCustomer(6, QStringLiteral("ウエノ"), std::nullopt);
        SetCustomer(7, QStringLiteral("カトウ"), QStringLiteral("加藤組"));
        SetCustomer(13, QStringLiteral("ｱｷﾀ"), QStringLiteral("秋田産業"));
    }

    // Null stays Null; a blank text is stored as the blank it is.
    static QString Literal(std::optional<QString> text)
    {
        if (!text)
            return QStringLiteral("NULL");
        return QStringLiteral("'") + text->replace(u'\'', QStringLiteral("''")) + QStringLiteral("'");
    }

    static void SetCustomer(long code, const std::optional<QString>& kana, const std::optional<QString>& name)
    {
        Sql(QStringLiteral("UPDATE 取引先テーブル SET フリガナ = %1, 会社名 = %2 WHERE 会社コード = %3")
                .arg(Literal(kana), Literal(name))
                .arg(code));
    }

    inpTokui& Open() { return OpenFrom<inpTokui>(host->txtTokuNo); }
    inpTokuiKana& OpenKana(const QString& kana)
    {
        host->txtKana->setText(kana);
        return OpenFrom<inpTokuiKana>(host->txtKana);
    }

    static QRadioButton* Option(const inpTokui& f, int index)
    {
        return f.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(index));
    }
    static QLineEdit* CodeBox(const Form& f) { return Control<QLineEdit>(f, "txtTOKUcd"); }
    static QLineEdit* KanaBox(const inpTokui& f) { return Control<QLineEdit>(f, "txtTokuKana"); }
};

TEST_F(CustomerListTest, FirstShowingListsEverySlotInStoredOrderAndEachOptionItsRows)
{
    inpTokui& f = Open();
    EXPECT_EQ(f.Caption(), QStringLiteral("得意先選択"));
    EXPECT_EQ(LastFormName, QStringLiteral("inpTokui"));
    EXPECT_TRUE(Value(Option(f, 0)));
    EXPECT_EQ(ListOf(f)->Columns(0).Caption(), QStringLiteral("得意先NO"));
    EXPECT_EQ(ListOf(f)->Columns(1).Caption(), QStringLiteral("得意先名"));
    EXPECT_EQ(Control<QLabel>(f, "Date4")->text(), QStringLiteral("5月6日"));
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));
    // Every slot, free ones included, in stored order.
    const QStringList codes = Column(f, 0);
    ASSERT_EQ(codes.size(), 400);
    EXPECT_EQ(codes.first(), QStringLiteral("1"));
    EXPECT_EQ(codes.last(), QStringLiteral("400"));

    struct Case {
        int option;
        QStringList codes;
    };
    // 0 and 3 leave out Null texts only, 1 and 2 blank ones too; the kana
    // orders go by the Japanese order, width aside, then by code.
    const Case cases[] = {
        {1, {"13", "7", "5", "4", "3", "1"}},
        {2, {"1", "13", "5", "3", "6", "7"}},
        {3, {"7", "6", "3", "5", "13", "1", "2"}},
        {0, {"1", "2", "3", "4", "5", "7", "13"}},
    };
    for (const Case& c : cases) {
        Click(Option(f, c.option));
        EXPECT_EQ(Column(f, 0), c.codes) << "option " << c.option;
        EXPECT_EQ(f.ActiveControl(), ListOf(f)) << "option " << c.option;
        EXPECT_TRUE(CodeBox(f)->isEnabled());
    }

    // A second showing after another order starts in code order.
    Click(Option(f, 3));
    Press(f, Qt::Key_Escape);
    ASSERT_FALSE(f.Visible());
    Open();
    EXPECT_TRUE(Value(Option(f, 0)));
    EXPECT_EQ(Column(f, 0), cases[3].codes);
    EXPECT_EQ(ListOf(f)->Columns(0).Text(), QStringLiteral("1"));
}

TEST_F(CustomerListTest, CodeBoxFindsTheCodeAsThreeDigitsAmongTheListedRows)
{
    inpTokui& f = Open();
    ExpectCodeSearch(f, CodeBox(f),
                     {{"7", "7"}, {"007", "7"}, {"12.6", "13"}, {" 3 ", "3"}, {"-1", nullptr}, {"401", nullptr}}, NotFound);
    // The trimmed text stays in the box; text that is no number does nothing.
    EnterCode(f, CodeBox(f), QStringLiteral(" 3 "));
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("3"));
    EnterCode(f, CodeBox(f), QStringLiteral("abc"));
    EXPECT_EQ(NewPrompts(), QStringList());
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));
    // Empty: on to the kana box.
    EnterCode(f, CodeBox(f), QString());
    EXPECT_EQ(f.ActiveControl(), KanaBox(f));

    // Slot 2 has a blank name: code descending leaves it out of the list.
    Click(Option(f, 1));
    EnterCode(f, CodeBox(f), QStringLiteral("2"));
    EXPECT_EQ(NewPrompts(), QStringList{NotFound});
}

TEST_F(CustomerListTest, SelectAndEnterHandBackTheRowAndCancelEmptiesTheNumberBox)
{
    inpTokui& f = Open();
    EnterCode(f, CodeBox(f), QStringLiteral("5"));
    EXPECT_EQ(SelTokuiNo, 5);
    Press(f, Qt::Key_F1);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(host->returned, 1);
    EXPECT_EQ(SelTokuiNo, 5);
    EXPECT_EQ(SelTokuiName, QStringLiteral("阿部商店"));

    // Enter on a row of the list; a Null name gives the empty text.
    Open();
    Click(Option(f, 0));
    EnterOnRow(f, 1);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(SelTokuiNo, 2);
    EXPECT_EQ(SelTokuiName, QStringLiteral(" "));

    // 取消 after moving through the list: nothing chosen, the number box emptied.
    host->txtTokuNo->setText(QStringLiteral("123"));
    Open();
    EXPECT_EQ(SelTokuiNo, 0);
    EXPECT_EQ(SelTokuiName, QString());
    EnterOnRow(f, 0);
    Open();
    ListOf(f)->SetFocus();
    Press(f, Qt::Key_Down);
    Press(f, Qt::Key_Down);
    EXPECT_EQ(SelTokuiNo, 3);
    Press(f, Qt::Key_Escape);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(SelTokuiNo, 0);
    EXPECT_EQ(SelTokuiName, QString());
    EXPECT_EQ(host->txtTokuNo->text(), QString());

    // The close box acts as 取消.
    Open();
    ListOf(f)->SetFocus();
    Press(f, Qt::Key_Down);
    f.close();
    ProcessPending();
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(Forms::IsLoaded<inpTokui>());
    EXPECT_EQ(SelTokuiNo, 0);
    EXPECT_EQ(host->returned, 5);
}

TEST_F(CustomerListTest, KanaSearchListsThePrefixLiterallyAndWidthApart)
{
    SetCustomer(30, QStringLiteral("ア*ス"), QStringLiteral("星"));
    SetCustomer(31, QStringLiteral("アイス"), QStringLiteral("氷"));
    SetCustomer(32, QStringLiteral("ア'ン"), QStringLiteral("引用"));
    SetCustomer(33, QStringLiteral("ア[イ]"), QStringLiteral("括弧"));
    inpTokui& f = Open();
    // The search marks the kana order, whose click leaves the focus in the list.
    Form::SetFocus(KanaBox(f));
    ProcessPending();
    KanaBox(f)->setText(QStringLiteral("ア"));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), ListOf(f));
    struct Case {
        QString kana;
        QStringList codes;
    };
    const Case cases[] = {
        {QStringLiteral("アベ"), {"5"}},
        {QStringLiteral("ア*"), {"30"}},
        {QStringLiteral("ア'"), {"32"}},
        {QStringLiteral("ア["), {"33"}},
        {QStringLiteral("ア?"), {}},
        {QStringLiteral("ｱ"), {"13"}},
        {QStringLiteral("ア"), {"1", "5", "30", "31", "32", "33"}},
    };
    for (const Case& c : cases) {
        Form::SetFocus(KanaBox(f));
        ProcessPending();
        KanaBox(f)->setText(c.kana);
        SelTokuiNo = 99;
        Press(f, Qt::Key_Return);
        // Which rows; their kana order is seen in the kana list's test.
        QStringList codes = Column(f, 0);
        QStringList expected = c.codes;
        codes.sort();
        expected.sort();
        EXPECT_EQ(codes, expected) << c.kana.toStdString();
        EXPECT_TRUE(Value(Option(f, 2)));
        EXPECT_EQ(Text(CodeBox(f)), QString());
        EXPECT_EQ(SelTokuiNo, 0);
    }
    EXPECT_EQ(Control<QLabel>(f, "Msg1")->text(),
              QStringLiteral("カナを入力しEnterを押すと、検索されます。半角と全角は区別されます。"));

    // A code left out by the kana list is not found.
    EnterCode(f, CodeBox(f), QStringLiteral("7"));
    EXPECT_EQ(NewPrompts(), QStringList{NotFound});

    // Nothing found: 選択 and Enter hand back nothing chosen.
    Form::SetFocus(KanaBox(f));
    KanaBox(f)->setText(QStringLiteral("ン"));
    Press(f, Qt::Key_Return);
    ASSERT_EQ(ListOf(f)->RowCount(), 0);
    Press(f, Qt::Key_F1);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(SelTokuiNo, 0);
    EXPECT_EQ(SelTokuiName, QString());

    // An empty kana box sends the focus to the list without a query.
    Open();
    const QStringList before = Column(f, 0);
    Form::SetFocus(KanaBox(f));
    ProcessPending();
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), ListOf(f));
    EXPECT_EQ(Column(f, 0), before);
    EXPECT_TRUE(Value(Option(f, 0)));
}

TEST_F(CustomerListTest, KanaListReadsTheOpenersKanaBoxAtEveryShowing)
{
    inpTokuiKana& f = OpenKana(QStringLiteral(" ア "));
    EXPECT_EQ(LastFormName, QStringLiteral("inpTokuiKana"));
    EXPECT_EQ(ListOf(f)->Columns(1).Caption(), QStringLiteral("カナ得意先名"));
    EXPECT_EQ(Column(f, 0), (QStringList{"1", "5"}));
    EXPECT_EQ(Column(f, 1), (QStringList{"アオキ", "アベ"}));
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));
    // The row change hands the row over already; 取消 takes it back.
    ListOf(f)->SetFocus();
    Press(f, Qt::Key_Down);
    EXPECT_EQ(SelTokuiNo, 5);
    EXPECT_EQ(SelTokuiName, QStringLiteral("阿部商店"));
    Press(f, Qt::Key_Escape);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(SelTokuiNo, 0);
    EXPECT_EQ(SelTokuiName, QString());

    // Half-width kana finds the half-width reading only; a code search.
    OpenKana(QStringLiteral("ｱ"));
    EXPECT_EQ(Column(f, 0), QStringList{"13"});
    EnterCode(f, CodeBox(f), QStringLiteral("13"));
    EXPECT_EQ(f.ActiveControl(), Control<QPushButton>(f, "scmSELECT"));
    Press(f, Qt::Key_F1);
    EXPECT_EQ(SelTokuiNo, 13);
    EXPECT_EQ(SelTokuiName, QStringLiteral("秋田産業"));

    // A quote in the kana is a character of the prefix, not the end of it.
    SetCustomer(32, QStringLiteral("ア'ン"), QStringLiteral("引用"));
    OpenKana(QStringLiteral("ア'"));
    EXPECT_EQ(Column(f, 0), QStringList{"32"});
    Press(f, Qt::Key_Escape);

    // Nothing found: Enter on the empty list and F1 give nothing chosen.
    OpenKana(QStringLiteral("ン"));
    EXPECT_EQ(ListOf(f)->RowCount(), 0);
    EnterCode(f, CodeBox(f), QString());
    EXPECT_EQ(f.ActiveControl(), ListOf(f));
    Press(f, Qt::Key_Return);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(SelTokuiNo, 0);
    EXPECT_EQ(host->returned, 4);
}

TEST_F(CustomerListTest, KanaListOpensTheLookupHandleAScreenClosed)
{
    LookupDb.Close();
    LookupDb.setNothing();
    inpTokuiKana& f = OpenKana(QStringLiteral("アベ"));
    EXPECT_EQ(Column(f, 0), QStringList{"5"});
}

TEST_F(CustomerListTest, NewEntryShowsAtOnceInEveryShowingOfTheList)
{
    inpTokui& f = Open();
    Click(Option(f, 2));
    ASSERT_EQ(Column(f, 0).size(), 6);
    Press(f, Qt::Key_F2);
    SETKYK& master = Shown<SETKYK>();
    SetCustomer(40, QStringLiteral("サトウ"), QStringLiteral("佐藤電気"));
    Press(master, Qt::Key_Escape);
    ASSERT_TRUE(f.Visible());
    // Every slot in stored order, the new name in its row at once.
    const QStringList names = Column(f, 1);
    ASSERT_EQ(names.size(), 400);
    EXPECT_EQ(names[39], QStringLiteral("佐藤電気"));
    EXPECT_EQ(Column(f, 0).first(), QStringLiteral("1"));

    Press(f, Qt::Key_Escape);
    inpTokuiKana& kana = OpenKana(QStringLiteral("サ"));
    EXPECT_EQ(Column(kana, 0), QStringList{"40"});
    Press(kana, Qt::Key_F2);
    SetCustomer(41, QStringLiteral("サイトウ"), QStringLiteral("斎藤"));
    Press(Shown<SETKYK>(), Qt::Key_Escape);
    ASSERT_TRUE(kana.Visible());
    ASSERT_EQ(Column(kana, 1).size(), 400);
    EXPECT_EQ(Column(kana, 2)[40], QStringLiteral("斎藤"));
}

} // namespace

TEST_F(CustomerListTest, TheNameColumnTakesTheFreeWidth)
{
    const QString longest = QStringLiteral("山田建設株式会社東京支店第二営業部");
    SetCustomer(9, QStringLiteral("ヤマダ"), longest);
    inpTokui& f = Open();
    ExpectNameFillsTheList(f, longest);
    Press(f, Qt::Key_Escape);
    inpTokuiKana& kana = OpenKana(QStringLiteral("ヤ"));
    ExpectNameFillsTheList(kana, longest);
    Press(kana, Qt::Key_Escape);
}
