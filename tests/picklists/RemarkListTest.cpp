// The remark pick list opened from the host's remark box for one remark row:
// only that row's elements of BikouNo and BikouText are written, with
// ReturnCode for 選択, 戻る and F12, free entry under 999, the code box
// following the list, and a remark registered in the master listed at once.
#include "masters/SETBIK.h"
#include "tests/picklists/PickListFixture.h"

#include <functional>
#include <iterator>

using namespace vb;

namespace {

// The list works on the shared arrays BikouNo and BikouText, one element for each remark row: row
// 20 is element 0, row 24 element 4.
class RemarkListTest : public PickListTest {
protected:
    void SetUp() override
    {
        PickListTest::SetUp();
        Sql(QStringLiteral("UPDATE 備考テーブル SET 備考内容 = '別途支払い' WHERE Ｎｏ = 5"));
        Sql(QStringLiteral("UPDATE 備考テーブル SET 備考内容 = '消費税別' WHERE Ｎｏ = 6"));
        // Gives each element a number and text of its own, 11 and 備考1 up to 15 and 備考5, so that a
        // write to the wrong row shows up in the comparison of whole arrays.
        for (size_t i = 0; i < BikouNo.size(); ++i) {
            BikouNo[i] = long(i) + 11;
            BikouText[i] = QStringLiteral("備考%1").arg(i + 1);
        }
    }

    // The host copies remarkRow into BikouRowIndex just before it opens the list, so the row has
    // to be set before Enter is pressed in the box.
    inpBikou& Open(long row)
    {
        host->remarkRow = row;
        return OpenFrom<inpBikou>(host->txtBikou);
    }
    static QLineEdit* CodeBox(const Form& f) { return Control<QLineEdit>(f, "txtBIKOUcd"); }
};

TEST_F(RemarkListTest, EachEndingWritesOnlyTheRemarkRowItWasOpenedFor)
{
    struct Case {
        const char* name;
        long row;
        std::function<void(inpBikou&)> act;
        QString returnCode;
        long number;
        QString text;   // the row's text afterwards
    };
    // The arrays are not refilled between the cases, so an ending without a choice expects the
    // text the row had before. The close box case opens row 22 again and finds 別途支払い there,
    // written by the first case, not the 備考3 from the set-up.
    const Case cases[] = {
        {"code 5 and F1", 22, [&](inpBikou& f) { EnterCode(f, CodeBox(f), QStringLiteral("5")); Press(f, Qt::Key_F1); },
         QStringLiteral("SELECT"), 5, QStringLiteral("別途支払い")},
        {"Enter on a row", 20, [&](inpBikou& f) { EnterOnRow(f, 5); }, QStringLiteral("SELECT"), 6,
         QStringLiteral("消費税別")},
        {"999, Enter and F1", 24, [&](inpBikou& f) { EnterCode(f, CodeBox(f), QStringLiteral("999")); Press(f, Qt::Key_F1); },
         QStringLiteral("SELECT"), 999, QString()},
        {"戻る after moving", 21, [&](inpBikou& f) { ListOf(f)->SetFocus(); Press(f, Qt::Key_Down); Press(f, Qt::Key_Escape); },
         QStringLiteral("CANCEL"), 0, QStringLiteral("備考2")},
        {"F12", 23, [&](inpBikou& f) { Press(f, Qt::Key_F12); }, QStringLiteral("RETURN"), 0, QStringLiteral("備考4")},
        {"the close box", 22, [&](inpBikou& f) { f.close(); ProcessPending(); }, QStringLiteral("CANCEL"), 0,
         QStringLiteral("別途支払い")},
    };
    for (const Case& c : cases) {
        // Copied before the list opens, because the showing itself already sets the row's number
        // to 0. The expected arrays are these copies with one element changed: for row 22 that is
        // element 22 - 20 = 2.
        const auto numbers = BikouNo;
        const auto texts = BikouText;
        inpBikou& f = Open(c.row);
        EXPECT_EQ(LastFormName, QStringLiteral("inpBikou"));
        EXPECT_EQ(BikouNo[size_t(c.row - 20)], 0) << c.name;
        c.act(f);
        EXPECT_FALSE(f.Visible()) << c.name;
        EXPECT_EQ(ReturnCode, c.returnCode) << c.name;
        auto expectedNumbers = numbers;
        auto expectedTexts = texts;
        expectedNumbers[size_t(c.row - 20)] = c.number;
        expectedTexts[size_t(c.row - 20)] = c.text;
        EXPECT_EQ(BikouNo, expectedNumbers) << c.name;
        EXPECT_EQ(BikouText, expectedTexts) << c.name;
    }
    EXPECT_EQ(NewPrompts(), QStringList());
    EXPECT_EQ(host->returned, int(std::size(cases)));
}

// Opened for a row past the five remark rows, the list writes no remark.
TEST_F(RemarkListTest, ARowPastTheRemarksGetsNothing)
{
    const auto numbers = BikouNo;
    const auto texts = BikouText;
    // Row 25 would be element 5, one past the last.
    inpBikou& f = Open(25);
    EnterCode(f, CodeBox(f), QStringLiteral("5"));
    Press(f, Qt::Key_F1);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(BikouNo, numbers);
    EXPECT_EQ(BikouText, texts);
}

TEST_F(RemarkListTest, CodeBoxFindsThreeDigitNumbersAndFollowsTheListAfterItsFirstMove)
{
    inpBikou& f = Open(20);
    EXPECT_EQ(f.Caption(), QStringLiteral("備考選択"));
    ASSERT_EQ(ListOf(f)->RowCount(), 400);
    // 999 needs no row: the list stays where 12.6 left it.
    ExpectCodeSearch(f, CodeBox(f), {{"5", "5"}, {"12.6", "13"}, {"999", ""}, {"0999", nullptr}, {"401", nullptr}},
                     QStringLiteral("この備考は見つかりませんでした"));
    // Read after the two failed searches as well, so neither they nor 999 may move the current
    // row.
    EXPECT_EQ(ListOf(f)->Columns(0).Text(), QStringLiteral("13"));
    Press(f, Qt::Key_Escape);

    // The first move after a showing leaves the code box, the later ones
    // bring the row's number into it.
    Open(20);
    // The showing starts on number 1. The first Down goes to 2 and leaves the box empty, the
    // second brings in 3 and the third 4, which 選択 then hands back.
    ListOf(f)->SetFocus();
    Press(f, Qt::Key_Down);
    EXPECT_EQ(Text(CodeBox(f)), QString());
    Press(f, Qt::Key_Down);
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("3"));
    Press(f, Qt::Key_Down);
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("4"));
    Press(f, Qt::Key_F1);
    EXPECT_EQ(BikouNo[0], 4);
}

TEST_F(RemarkListTest, RemarkRegisteredInTheMasterShowsAtOnce)
{
    inpBikou& f = Open(20);
    Press(f, Qt::Key_F2);
    SETBIK& master = Shown<SETBIK>();
    QLineEdit* code = Control<QLineEdit>(master, "txtKykCd");
    QLineEdit* text = Control<QLineEdit>(master, "txtKykNa");
    // EnterCode takes any form with its box, so it serves the master too. Here the remark goes in
    // through the master's own boxes and is registered with F9, not by SQL.
    EnterCode(master, code, QStringLiteral("9"));
    text->clear();
    Type(text, QStringLiteral("足場代別途"));
    Press(master, Qt::Key_F9);
    Press(master, Qt::Key_Escape);
    ASSERT_TRUE(f.Visible());
    // Index 8 is number 9.
    EXPECT_EQ(Column(f, 1)[8], QStringLiteral("足場代別途"));
    EnterCode(f, CodeBox(f), QStringLiteral("9"));
    Press(f, Qt::Key_F1);
    EXPECT_EQ(ReturnCode, QStringLiteral("SELECT"));
    EXPECT_EQ(BikouNo[0], 9);
    EXPECT_EQ(BikouText[0], QStringLiteral("足場代別途"));
}

TEST_F(RemarkListTest, NoCurrentRowEndsAsBack)
{
    Sql(QStringLiteral("DELETE FROM 備考テーブル"));
    // Row 21 is element 1. Its number is 0 from the showing on, while its text stays the 備考2 of
    // the set-up.
    inpBikou& f = Open(21);
    Press(f, Qt::Key_F1);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(ReturnCode, QStringLiteral("CANCEL"));
    EXPECT_EQ(BikouNo[1], 0);
    EXPECT_EQ(BikouText[1], QStringLiteral("備考2"));
}

} // namespace
