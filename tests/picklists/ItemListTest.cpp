// The item pick list opened from the host's item box: the code read without
// rounding, free entry under 999, the reserved rows, 選択, 備考へ and 取消
// with GoToBikou, and an item registered through 新規登録 listed at once.
#include "masters/SETTEK.h"
#include "tests/picklists/PickListFixture.h"

#include <functional>
#include <iterator>

#include <QFontMetrics>
#include <QHeaderView>

using namespace vb;

namespace {

const QString NotFound = QStringLiteral("この摘要ＮＯは見つかりませんでした");

// Item texts are set straight in the table before the first showing, since the list reads its rows
// when it is shown. The list hands its result back through the globals SelTekiyoCode,
// SelTekiyoText and GoToBikou, which the tests read once the form has gone.
class ItemListTest : public PickListTest {
protected:
    void SetUp() override
    {
        PickListTest::SetUp();
        SetItem(5, QStringLiteral("型枠工事"));
        SetItem(7, QStringLiteral("鉄筋工事"));
        SetItem(8, QStringLiteral(" "));
        // GoToBikou outlives a form, and 選択 on a row leaves it as it stands, so each test starts
        // from a known value.
        GoToBikou = false;
    }

    // An UPDATE changes only a slot that is already there; a code without a row is passed over
    // silently. The text goes between the quotes as it is, so it must hold no apostrophe.
    static void SetItem(long code, const QString& text)
    {
        Sql(QStringLiteral("UPDATE 摘要テーブル SET 摘要 = '%1' WHERE コード = %2").arg(text).arg(code));
    }

    // Also called for its effect alone: a later call shows the same form again, so a reference
    // taken from the first call stays good. OpenFrom throws if the list did not come up.
    inpTekiyo& Open() { return OpenFrom<inpTekiyo>(host->txtTekiyo); }
    static QLineEdit* CodeBox(const Form& f) { return Control<QLineEdit>(f, "txtTEKIYOcd"); }
};

TEST_F(ItemListTest, CodeBoxReadsItsNumberAsWrittenAndTakes999WithoutARow)
{
    inpTekiyo& f = Open();
    EXPECT_EQ(f.Caption(), QStringLiteral("摘要選択"));
    EXPECT_EQ(LastFormName, QStringLiteral("inpTekiyo"));
    EXPECT_EQ(ListOf(f)->Columns(1).Caption(), QStringLiteral("摘　　　　　要"));
    // Every slot and the reserved rows, in stored order.
    const QStringList codes = Column(f, 0);
    ASSERT_EQ(codes.size(), 402);
    // Rows 0 to 399 hold the codes 1 to 400, so a slot's row is its code less one; 998 and 999
    // follow at rows 400 and 401.
    EXPECT_EQ(codes.mid(399), (QStringList{"400", "998", "999"}));

    // Read as written: 1.5 is no code, where the other lists would look for 2.
    ExpectCodeSearch(f, CodeBox(f),
                     {{"5", "5"}, {"007", "7"}, {"999", "999"}, {"1.5", nullptr}, {"500", nullptr}, {"-1", nullptr}},
                     NotFound);
    // The box takes three characters.
    EnterCode(f, CodeBox(f), QStringLiteral("4567"));
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("456"));
    // NewPrompts moves its mark past what it returns, so the check after "abc" sees only messages
    // raised by that entry.
    EXPECT_EQ(NewPrompts(), QStringList{NotFound});
    EnterCode(f, CodeBox(f), QStringLiteral("abc"));
    EXPECT_EQ(NewPrompts(), QStringList());
    Press(f, Qt::Key_Escape);
}

TEST_F(ItemListTest, SelectFreeEntryBikouAndCancelHandBackTheirResults)
{
    inpTekiyo& f = Open();
    struct Case {
        const char* name;
        std::function<void()> act;
        long code;
        QString text;
        bool goToBikou;
    };
    // The order of the cases matters: 備考へ sets GoToBikou, the 選択 after it must keep it true, and
    // the 取消 after that must put it back to false. Rows are counted from 0, so row 7 is code 8.
    // Code 999 has two expected texts: typed into the box it gives a single blank, chosen as row
    // 401 it gives the row's own empty text.
    const Case cases[] = {
        {"code 5 and F1", [&] { EnterCode(f, CodeBox(f), QStringLiteral("5")); Press(f, Qt::Key_F1); }, 5,
         QStringLiteral("型枠工事"), false},
        {"a slot never written", [&] { EnterCode(f, CodeBox(f), QStringLiteral("9")); Press(f, Qt::Key_F1); }, 9,
         QString(), false},
        {"a blanked slot by Enter", [&] { EnterOnRow(f, 7); }, 8, QStringLiteral(" "), false},
        {"999 typed, no Enter", [&] { CodeBox(f)->setText(QStringLiteral(" 999")); Press(f, Qt::Key_F1); }, 999,
         QStringLiteral(" "), false},
        {"row 999 from the list", [&] { EnterOnRow(f, 401); }, 999, QString(), false},
        {"row 998 and F1", [&] { ListOf(f)->SetFocus(); ListOf(f)->setCurrentIndex(ListOf(f)->model()->index(400, 0));
                                 ProcessPending(); Press(f, Qt::Key_F1); },
         998, QStringLiteral("小計"), false},
        {"備考へ after moving", [&] { ListOf(f)->SetFocus(); Press(f, Qt::Key_Down); Press(f, Qt::Key_F9); }, 0,
         QString(), true},
        {"選択 keeps GoToBikou", [&] { EnterCode(f, CodeBox(f), QStringLiteral("7")); Press(f, Qt::Key_F1); }, 7,
         QStringLiteral("鉄筋工事"), true},
        {"取消 after moving", [&] { ListOf(f)->SetFocus(); Press(f, Qt::Key_Down); Press(f, Qt::Key_Escape); }, 0,
         QString(), false},
        {"the close box", [&] { ListOf(f)->SetFocus(); Press(f, Qt::Key_Down); f.close(); ProcessPending(); }, 0,
         QString(), false},
    };
    bool first = true;
    for (const Case& c : cases) {
        // The first case uses the showing made above; each later one needs a new showing, as every
        // act ends with the form hidden.
        if (!first)
            Open();
        first = false;
        // Checked before the act, so that a code left by the previous case cannot pass for this
        // one's result: after the first case SelTekiyoCode was 5, and the new showing must have
        // put it back to 0.
        EXPECT_EQ(SelTekiyoCode, 0) << c.name;
        EXPECT_EQ(Text(CodeBox(f)), QString()) << c.name;
        c.act();
        EXPECT_FALSE(f.Visible()) << c.name;
        EXPECT_EQ(SelTekiyoCode, c.code) << c.name;
        EXPECT_EQ(SelTekiyoText, c.text) << c.name;
        EXPECT_EQ(GoToBikou, c.goToBikou) << c.name;
    }
    // The host counts a list only after Pick has come back, so ten cases must give ten returns,
    // one for each showing.
    EXPECT_EQ(host->returned, int(std::size(cases)));
    EXPECT_EQ(NewPrompts(), QStringList());
}

TEST_F(ItemListTest, NewItemShowsAtOnceInItsRowWithTheOrderKept)
{
    inpTekiyo& f = Open();
    const QStringList before = Column(f, 0);
    Press(f, Qt::Key_F2);
    Shown<SETTEK>();
    // Written by SQL while the master is open, not through its boxes: the new text can reach the
    // list only if the list reads its rows again when the master closes.
    SetItem(30, QStringLiteral("足場"));
    Press(Shown<SETTEK>(), Qt::Key_Escape);
    ASSERT_TRUE(f.Visible());
    EXPECT_EQ(Column(f, 0), before);
    // Index 29 is code 30.
    EXPECT_EQ(Column(f, 1)[29], QStringLiteral("足場"));
    EnterCode(f, CodeBox(f), QStringLiteral("30"));
    Press(f, Qt::Key_F1);
    EXPECT_EQ(SelTekiyoCode, 30);
    EXPECT_EQ(SelTekiyoText, QStringLiteral("足場"));
}

TEST_F(ItemListTest, FirstShowingReadsTheListOnceLaterShowingsReadItAgain)
{
    inpTekiyo& f = Open();
    // The load's reading serves its showing.
    EXPECT_EQ(f.Data().Recordset().ContentStamp().first, 1);
    EXPECT_EQ(Column(f, 1)[4], QStringLiteral("型枠工事"));
    EXPECT_EQ(ListOf(f)->Columns(0).Text(), QStringLiteral("1"));
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));
    Press(f, Qt::Key_Escape);

    // Hidden, not unloaded: the next showing reads the slots as they now stand.
    Sql(QStringLiteral("INSERT INTO 摘要テーブル (コード, 摘要) VALUES (1000, '仮設工事')"));
    SetItem(5, QStringLiteral("左官工事"));
    Open();
    // One reading for each showing: the stamp stood at 1 after the load and first showing
    // together, and a second reading within either showing would make it too high here.
    EXPECT_EQ(f.Data().Recordset().ContentStamp().first, 2);
    const QStringList texts = Column(f, 1);
    // The 402 stored rows and the inserted code 1000, which sorts last, behind 999.
    ASSERT_EQ(texts.size(), 403);
    EXPECT_EQ(texts[4], QStringLiteral("左官工事"));
    EXPECT_EQ(texts.last(), QStringLiteral("仮設工事"));
    EXPECT_EQ(ListOf(f)->Columns(0).Text(), QStringLiteral("1"));
    Press(f, Qt::Key_Escape);
}

TEST_F(ItemListTest, NoCurrentRowHandsBackNothingChosen)
{
    // Set to true beforehand, so that the false expected below shows that 選択 without a current row
    // clears it, unlike 選択 on a row.
    GoToBikou = true;
    Sql(QStringLiteral("DELETE FROM 摘要テーブル"));
    inpTekiyo& f = Open();
    ASSERT_EQ(ListOf(f)->RowCount(), 0);
    Press(f, Qt::Key_F1);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(SelTekiyoCode, 0);
    EXPECT_FALSE(GoToBikou);
    // Free entry needs no row.
    Open();
    EnterCode(f, CodeBox(f), QStringLiteral("999"));
    EXPECT_EQ(NewPrompts(), QStringList());
    Press(f, Qt::Key_F1);
    EXPECT_EQ(SelTekiyoCode, 999);
    EXPECT_EQ(SelTekiyoText, QStringLiteral(" "));
}

} // namespace

TEST_F(ItemListTest, HeadingsAndItemTextsFitTheirColumns)
{
    // A full item text of twenty wide characters, shown in the list's font.
    const QString longest = QStringLiteral("鉄筋コンクリート造基礎工事型枠加工組立");
    SetItem(9, longest);
    inpTekiyo& f = Open();
    Grid* list = ListOf(f);
    const QHeaderView* head = list->horizontalHeader();
    // The headings are measured in the header's font and the item text further down in the list's
    // own, as the two may differ in width.
    const QFontMetrics headFont(head->font());
    for (int column : {0, 1})
        EXPECT_GE(head->sectionSize(column), headFont.horizontalAdvance(list->Columns(column).Caption()) + 8)
            << column;
    EXPECT_GE(list->columnWidth(1), list->fontMetrics().horizontalAdvance(longest) + 8);
    // The text column reaches the right edge of the list: no empty strip after it.
    EXPECT_NEAR(head->sectionViewportPosition(1) + head->sectionSize(1), list->viewport()->width(), 1);
    Press(f, Qt::Key_Escape);
}
