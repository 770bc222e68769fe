// The remark master driven from the main menu's F6 on the program's own
// working database: activation on the first free slot, 登録, 消去 and
// 一括消去 with their questions and range messages, 検索 through the
// search-text dialog, and the list and the code box following each other.
#include "masters/SETBIK.h"
#include "tests/masters/MasterFixture.h"

#include <QClipboard>
#include <QPushButton>

using namespace vb;

namespace {

// The table and column names given to MasterTest are what SetSlot, SetAllSlots, Slot and Slots
// build their SQL from, so they reach the remark table behind the form's back. A test that depends
// on the starting slot sets its slots before Open(), because the form chooses that slot while it
// is being shown.
class RemarkMasterTest : public MasterTest {
protected:
    RemarkMasterTest() : MasterTest("備考テーブル", "備考内容") {}

    // Hides the base's Open template, hence the qualified call. The base throws when the form is
    // not visible, so callers can use the reference at once.
    SETBIK& Open() { return MasterTest::Open<SETBIK>(Qt::Key_F6); }
    // Columns(0) and Columns(1) of this grid give the number and the remark of its current row.
    static Grid* List(const SETBIK& f) { return Control<Grid>(f, "dbgBik"); }
};

// Expected both from 登録 without a slot in the label and from 消去 with a code outside 1 to 400.
const QString RangeMessage = QStringLiteral("備考コード１～４００を入力して下さい。");

TEST_F(RemarkMasterTest, ShowsItsListAndStopsOnTheFirstFreeSlot)
{
    // With slots 1 to 4 taken, the first free one is 5.
    for (long code = 1; code <= 4; ++code)
        SetSlot(code, QStringLiteral("備考%1").arg(code));
    SETBIK& f = Open();
    EXPECT_EQ(f.Caption(), QStringLiteral("備考登録"));
    EXPECT_EQ(LastFormName, QStringLiteral("SETBIK"));
    EXPECT_EQ(List(f)->RowCount(), 400);
    EXPECT_EQ(List(f)->Columns(0).Caption(), QStringLiteral("NO"));
    EXPECT_EQ(List(f)->Columns(1).Caption(), QStringLiteral("備　　　考"));
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("5"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("005"));
    EXPECT_EQ(Text(TextBox(f)), QString());
    EXPECT_EQ(List(f)->Columns(0).Text(), QStringLiteral("5"));

    // Esc hides it; the next showing searches on from the row it was left on.
    SetSlot(5, QStringLiteral("備考5"));
    // Slot 1 is freed and slot 5 filled so that the two ways of searching differ: from the top the
    // form would stop on 1, from the row it was left on it stops on 6.
    SetSlot(1, QString());
    Press(f, Qt::Key_Escape);
    EXPECT_FALSE(f.Visible());
    SETBIK& again = Open();
    // Esc only hides the form and the menu shows the same object again, which is why the checks
    // below may go on using f.
    EXPECT_EQ(&again, &f);
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("6"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("006"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(RemarkMasterTest, WithEverySlotTakenActivationStopsOnTheLastSlot)
{
    // With nothing free to stop on, the form settles on slot 400 without a message.
    SetAllSlots(QStringLiteral("x"));
    SETBIK& f = Open();
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("400"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("400"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(RemarkMasterTest, RegisterWritesTheSlotOfTheCodeLabelTrimmedAndNothingElse)
{
    SETBIK& f = Open();
    // Comparing the whole table with this copy, changed in one entry, shows that no other slot was
    // written.
    const auto before = Slots();
    EnterCode(f, QStringLiteral("7"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("007"));
    EXPECT_EQ(f.ActiveControl(), TextBox(f));
    // A quote of either kind is stored as typed.
    const QString remark = QStringLiteral("別途 \"足場\" 代's");
    TextBox(f)->clear();
    Type(TextBox(f), QStringLiteral("  ") + remark + QStringLiteral("  "));
    Press(f, Qt::Key_F9);
    auto expected = before;
    expected[7] = remark;
    EXPECT_EQ(Slots(), expected);
    EXPECT_EQ(CodeLabel(f), QStringLiteral("007"));
    EXPECT_EQ(Text(TextBox(f)), remark);
    EXPECT_EQ(List(f)->Columns(0).Text(), QStringLiteral("7"));
    EXPECT_EQ(List(f)->Columns(1).Text(), remark);

    EXPECT_TRUE(script->boxes().isEmpty());
    // A code put in NO= since, without Enter, is no slot shown: 登録 writes
    // neither slot and keeps the text typed.
    TextBox(f)->clear();
    Type(TextBox(f), QStringLiteral("別途"));
    Text(CodeBox(f), QStringLiteral("9"));
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Slots(), expected);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_TRUE(script->boxes()[0].prompt.startsWith(QStringLiteral("NO欄の番号の内容が")));
    EXPECT_EQ(Text(TextBox(f)), QStringLiteral("別途"));

    // Only blanks: the empty text, and the slot is free again.
    EnterCode(f, QStringLiteral("7"));
    TextBox(f)->clear();
    Type(TextBox(f), QStringLiteral("   "));
    Press(f, Qt::Key_Return);     // to 登録
    Press(f, Qt::Key_Return);     // 登録
    // Registering blanks leaves an empty string, while 消去 leaves a single space.
    EXPECT_EQ(Slot(7), Variant(QString()));
}

TEST_F(RemarkMasterTest, RegisterWithNoSlotShownWritesNothing)
{
    SETBIK& f = Open();
    // 登録 takes its slot from this label, so emptying it is enough to be refused; the code box is
    // left as it was.
    Control<QLabel>(f, "lblKakCd")->clear();
    Type(TextBox(f), QStringLiteral("abc"));
    const auto before = Slots();
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Slots(), before);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, RangeMessage);
    EXPECT_EQ(script->boxes()[0].title, AppTitle());
    EXPECT_EQ(script->boxes()[0].buttons, vbOKOnly);
}

// Unlike 登録, 消去 goes by the code box. The form opens on a free slot below 5, so blanking 5 and 6
// can only come from the codes put in the box.
TEST_F(RemarkMasterTest, DeleteBlanksTheSlotOfTheCodeBoxAfterYes)
{
    SetSlot(5, QStringLiteral("足場代"));
    // SetSlot takes a text, so the Null needs an UPDATE of its own.
    DaoDb.Execute(QStringLiteral("UPDATE 備考テーブル SET 備考内容 = NULL WHERE Ｎｏ = 6"));
    SETBIK& f = Open();
    const auto before = Slots();

    Text(CodeBox(f), QStringLiteral("5"));
    script->answer(vbNo);
    Press(f, Qt::Key_F3);
    EXPECT_EQ(Slots(), before);

    Text(CodeBox(f), QStringLiteral("5"));
    script->answer(vbYes);
    Press(f, Qt::Key_F3);
    auto expected = before;
    // The row stays and its text becomes one space.
    expected[5] = QStringLiteral(" ");
    EXPECT_EQ(Slots(), expected);

    // A Null text asks about an empty one.
    Text(CodeBox(f), QStringLiteral("6"));
    script->answer(vbYes);
    Press(f, Qt::Key_F3);
    expected[6] = QStringLiteral(" ");
    EXPECT_EQ(Slots(), expected);

    ASSERT_EQ(script->boxes().size(), 3);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("備考No5 足場代を削除してもよろしいですか？"));
    EXPECT_EQ(script->boxes()[0].buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(script->boxes()[0].title, QString());
    // Box 0 is the refused question for slot 5, box 1 the accepted one, box 2 the one for slot 6.
    // With no text to name, the blank after the number remains.
    EXPECT_EQ(script->boxes()[2].prompt, QStringLiteral("備考No6 を削除してもよろしいですか？"));
}

TEST_F(RemarkMasterTest, CodesOutsideTheRangeGiveTheRangeMessageAndChangeNothing)
{
    SetSlot(1, QStringLiteral("a"));
    SETBIK& f = Open();
    // Slot 1 is taken, so the form opens on 2; this label must survive every refused code below.
    EXPECT_EQ(CodeLabel(f), QStringLiteral("002"));
    const auto before = Slots();
    // 0 and 401 lie just outside the range; 99999999999 is also beyond a 32-bit integer, whose
    // largest value is 2147483647.
    for (const QString code : {QStringLiteral("0"), QStringLiteral("401"), QStringLiteral("99999999999")}) {
        SCOPED_TRACE(code.toStdString());
        // The script keeps earlier boxes, so each round counts from here.
        const int shown = int(script->boxes().size());
        Text(CodeBox(f), code);
        Press(f, Qt::Key_F3);
        ASSERT_EQ(script->boxes().size(), shown + 1);
        EXPECT_EQ(script->boxes().back().prompt, RangeMessage);
        EXPECT_EQ(Slots(), before);
        EXPECT_EQ(CodeLabel(f), QStringLiteral("002"));
    }
    // Enter on a code without a row says nothing and keeps the slot shown.
    const int shown = int(script->boxes().size());
    // Enter is milder than 消去: no message for 500, and the focus still moves on to the text box.
    EnterCode(f, QStringLiteral("500"));
    EXPECT_EQ(script->boxes().size(), shown);
    EXPECT_EQ(CodeLabel(f), QStringLiteral("002"));
    EXPECT_EQ(f.ActiveControl(), TextBox(f));
}

TEST_F(RemarkMasterTest, BulkDeleteBlanksEverySlotAfterYes)
{
    SetSlot(3, QStringLiteral("a"));
    // The last slot is filled too, so a clearing that stopped short of it would be noticed.
    SetSlot(400, QStringLiteral("b"));
    SETBIK& f = Open();
    const auto before = Slots();
    script->answer(vbNo);
    Press(f, Qt::Key_F5);
    EXPECT_EQ(Slots(), before);
    script->answer(vbYes);
    Press(f, Qt::Key_F5);
    const auto after = Slots();
    // All 400 rows must still exist: bulk deletion blanks texts and removes no row.
    EXPECT_EQ(after.size(), 400u);
    for (const auto& [code, text] : after)
        EXPECT_EQ(text, QStringLiteral(" ")) << code;
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].prompt, QStringLiteral("備考を一括削除してもよろしいですか？"));
    // vbDefaultButton2 makes いいえ the default; the question for a single slot has no such flag.
    EXPECT_EQ(script->boxes()[1].buttons, vbYesNo + vbQuestion + vbDefaultButton2);
}

TEST_F(RemarkMasterTest, SearchWrapsAroundAndAMissKeepsThePlace)
{
    // Fills 1 to 4 so that the form opens on 5, between the two matches at 3 and 9.
    for (long code = 1; code <= 4; ++code)
        SetSlot(code, QStringLiteral("x"));
    SetSlot(3, QStringLiteral("仮設足場代"));
    SetSlot(9, QStringLiteral("足場"));
    SETBIK& f = Open();
    ASSERT_EQ(Text(CodeBox(f)), QStringLiteral("5"));

    Search(f, QStringLiteral("足場"));
    EXPECT_EQ(List(f)->Columns(0).Text(), QStringLiteral("9"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("009"));
    EXPECT_TRUE(List(f)->IsSelected(List(f)->Bookmark()));
    // Searching on from 9 meets no further match before slot 400, so it wraps to 3.
    Search(f, QStringLiteral("足場"));
    EXPECT_EQ(List(f)->Columns(0).Text(), QStringLiteral("3"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("003"));
    // A miss moves neither list nor label, and shows no message.
    Search(f, QStringLiteral("どこにもない"));
    EXPECT_EQ(List(f)->Columns(0).Text(), QStringLiteral("3"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("003"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(RemarkMasterTest, SearchFindsQuotesAndWildcardsAsThemselves)
{
    const QStringList texts{QStringLiteral("a*b"), QStringLiteral("a?b"), QStringLiteral("a#b"), QStringLiteral("a[b"),
                            QStringLiteral("a\"b"), QStringLiteral("a'b")};
    // Slot 10 would match every one of them read as a pattern.
    SetSlot(10, QStringLiteral("a1b a[b"));
    // The texts lie in slots 20 to 25 in the order searched, and each search goes on from the last
    // hit. Read as a pattern, "a*b" would stop at "a1b" in slot 10 before reaching 20. Slot 10
    // also holds a literal "a[b", but by then the search stands on 22 and meets 23 first.
    for (int i = 0; i < texts.size(); ++i)
        SetSlot(20 + i, texts[i]);
    SETBIK& f = Open();
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        Search(f, texts[i]);
        EXPECT_EQ(List(f)->Columns(1).Text(), texts[i]);
        EXPECT_EQ(CodeLabel(f), QString::number(20 + i).rightJustified(3, u'0'));
    }
}

TEST_F(RemarkMasterTest, TheListAndTheCodeBoxFollowEachOther)
{
    SETBIK& f = Open();
    Grid* list = List(f);
    EnterCode(f, QStringLiteral("7"));
    EXPECT_EQ(list->Columns(0).Text(), QStringLiteral("7"));
    // The form's recordset has to move with the list, not just the boxes on screen.
    EXPECT_EQ(f.Data().Recordset()(QStringLiteral("Ｎｏ")).toInteger(), 7);

    // PgDn while the list has the focus: 20 rows on, the code in three digits.
    list->SetFocus();
    ProcessPending();
    // The paging keys move the list only while it has the focus.
    ASSERT_TRUE(f.GridHasFocus());
    Press(f, Qt::Key_PageDown);
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("027"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("027"));
    EXPECT_EQ(f.Data().Recordset()(QStringLiteral("Ｎｏ")).toInteger(), 27);
    Press(f, Qt::Key_Up);
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("026"));
    // Past the last row the list stays on it.
    for (int i = 0; i < 25; ++i)
        Press(f, Qt::Key_PageDown);
    // From 26, 25 pages of 20 rows would lead to 526, well past the end.
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("400"));
    EXPECT_EQ(list->SelBookmarks().Count(), 1);

    // A click on a row shows that row's slot.
    SetSlot(3, QStringLiteral("三番"));
    // Slot 3 was changed directly in the database, so the list must read it again before the
    // click.
    f.Data().Refresh();
    // Paging left the list at its end; row 3 must be back in view for its rectangle to be
    // clickable.
    list->scrollToTop();
    // Model rows count from 0, so index 2 is slot 3.
    const QRect cell = list->visualRect(list->model()->index(2, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    ProcessPending();
    // A click puts the plain number in the box, whereas paging wrote three digits.
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("3"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("003"));
    EXPECT_EQ(Text(TextBox(f)), QStringLiteral("三番"));

    // PgDn in the code box does nothing.
    Form::SetFocus(CodeBox(f));
    ProcessPending();
    Press(f, Qt::Key_PageDown);
    EXPECT_EQ(CodeLabel(f), QStringLiteral("003"));
}

TEST_F(RemarkMasterTest, TheCodeBoxTakesDigitsOnly)
{
    SETBIK& f = Open();
    Form::SetFocus(CodeBox(f));
    ProcessPending();
    CodeBox(f)->clear();
    Type(CodeBox(f), QStringLiteral("1a-2 ３4"));
    // Of the keys typed, the letter, the minus, the blank and the full-width ３ are dropped,
    // leaving 1, 2 and 4.
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("124"));
    QApplication::clipboard()->setText(QStringLiteral("99"));
    // Both paste keys are tried, and neither may bring in the 99.
    Press(f, Qt::Key_V, Qt::ControlModifier);
    Press(f, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("124"));
}

} // namespace

TEST_F(RemarkMasterTest, ClearAfterMovingTheListToItsTopShowsTheListAgain)
{
    SetSlot(1, QStringLiteral("一番"));
    // The helper clicks row 12 and then goes to the top, so both slots it touches get a text;
    // whichever is blanked shows the change.
    SetSlot(12, QStringLiteral("十二番"));
    SETBIK& f = Open();
    ClearAfterMovingToTheTop(f, List(f));
    // The slot of the code box is blanked; the list goes on taking keys.
    EXPECT_EQ(Slot(Text(CodeBox(f)).toLong() == 1 ? 1 : 12).toText(), QStringLiteral(" "));
    Press(f, Qt::Key_F3);
    EXPECT_FALSE(Ended());
}
