// The job pick list opened from the host's job-number box: every slot in
// number order read anew at each showing, the code search, 選択 and 取消,
// and a job registered through 新規登録 listed at once.
#include "masters/SETKoji.h"
#include "tests/picklists/PickListFixture.h"

using namespace vb;

namespace {

// Like the item list, but the host passes itself as the opener, which lets the list empty the
// host's job box through EmptyKenNO.
class JobListTest : public PickListTest {
protected:
    // Three slots get names and the others keep theirs empty, which the choice of number 3 relies
    // on.
    void SetUp() override
    {
        PickListTest::SetUp();
        SetJob(1, QStringLiteral("駅前ビル改修"));
        SetJob(7, QStringLiteral("山田邸新築"));
        SetJob(13, QStringLiteral("倉庫解体"));
    }

    // SqlText makes the quoted literal, so the name is given without quotes. Only a slot that
    // exists is changed.
    static void SetJob(long number, const QString& name)
    {
        Sql(QStringLiteral("UPDATE 工事テーブル SET 工事名 = %1 WHERE 番号 = %2").arg(SqlText(name)).arg(number));
    }

    inpKoji& Open() { return OpenFrom<inpKoji>(host->txtKenNO); }
    static QLineEdit* CodeBox(const Form& f) { return Control<QLineEdit>(f, "txtKOJIcd"); }
};

TEST_F(JobListTest, ListsEverySlotByNumberAndFindsTheNumberAsThreeDigits)
{
    inpKoji& f = Open();
    EXPECT_EQ(f.Caption(), QStringLiteral("件名選択"));
    EXPECT_EQ(LastFormName, QStringLiteral("inpKoji"));
    EXPECT_EQ(ListOf(f)->Columns(0).Caption(), QStringLiteral("件名NO"));
    EXPECT_EQ(ListOf(f)->Columns(1).Caption(), QStringLiteral("件　名"));
    ASSERT_EQ(ListOf(f)->RowCount(), 500);
    EXPECT_EQ(Column(f, 0)[499], QStringLiteral("500"));
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));

    // The number is rounded before the search: 12.6 finds 13. 600 lies past the 500 slots and
    // gives the message.
    ExpectCodeSearch(f, CodeBox(f), {{"7", "7"}, {"12.6", "13"}, {"500", "500"}, {"600", nullptr}, {"-1", nullptr}},
                     QStringLiteral("この件名ＮＯは見つかりませんでした"));
    // Enter in the empty box searches for nothing and moves on to the list.
    EnterCode(f, CodeBox(f), QString());
    EXPECT_EQ(f.ActiveControl(), ListOf(f));
    Press(f, Qt::Key_Escape);
}

TEST_F(JobListTest, SelectHandsBackNumberAndNameAndCancelEmptiesTheJobBox)
{
    inpKoji& f = Open();
    EnterCode(f, CodeBox(f), QStringLiteral("7"));
    // The number follows the current row before 選択 is pressed, so 取消 has something to undo; below,
    // moving down to 2 shows the same.
    EXPECT_EQ(SelKojiNo, 7);
    Press(f, Qt::Key_F1);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(SelKojiNo, 7);
    EXPECT_EQ(SelKojiName, QStringLiteral("山田邸新築"));

    // A slot never written: its number and the empty name.
    Open();
    // The new showing clears the last result even though its current row is number 1.
    EXPECT_EQ(SelKojiNo, 0);
    EXPECT_EQ(SelKojiName, QString());
    EXPECT_EQ(ListOf(f)->Columns(0).Text(), QStringLiteral("1"));
    // Row 2, counted from 0, is number 3.
    EnterOnRow(f, 2);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(SelKojiNo, 3);
    EXPECT_EQ(SelKojiName, QString());

    // 取消 after moving through the list.
    host->txtKenNO->setText(QStringLiteral("3"));
    Open();
    ListOf(f)->SetFocus();
    Press(f, Qt::Key_Down);
    EXPECT_EQ(SelKojiNo, 2);
    Press(f, Qt::Key_Escape);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(SelKojiNo, 0);
    EXPECT_EQ(SelKojiName, QString());
    // The "3" put in before the showing must be gone, as 取消 empties the host's box along with the
    // result.
    EXPECT_EQ(host->txtKenNO->text(), QString());
    EXPECT_EQ(host->returned, 3);
}

TEST_F(JobListTest, NewJobShowsAtOnceInNumberOrder)
{
    inpKoji& f = Open();
    // Moves the current row away from the top before the master opens, so the list is read again
    // from the middle.
    EnterCode(f, CodeBox(f), QStringLiteral("13"));
    Press(f, Qt::Key_F2);
    Shown<SETKoji>();
    SetJob(30, QStringLiteral("公園整備"));
    Press(Shown<SETKoji>(), Qt::Key_Escape);
    ASSERT_TRUE(f.Visible());
    const QStringList numbers = Column(f, 0);
    ASSERT_EQ(numbers.size(), 500);
    EXPECT_EQ(numbers.first(), QStringLiteral("1"));
    EXPECT_EQ(Column(f, 1)[29], QStringLiteral("公園整備"));
    EnterCode(f, CodeBox(f), QStringLiteral("30"));
    Press(f, Qt::Key_F1);
    EXPECT_EQ(SelKojiNo, 30);
    EXPECT_EQ(SelKojiName, QStringLiteral("公園整備"));
}

} // namespace

TEST_F(JobListTest, TheNameColumnTakesTheFreeWidth)
{
    // Stored before the list opens, so that the text measured is one the list really holds.
    const QString longest = QStringLiteral("駅前ビル改修工事第二期外壁塗装及び防水");
    SetJob(9, longest);
    inpKoji& f = Open();
    ExpectNameFillsTheList(f, longest);
    Press(f, Qt::Key_Escape);
}
