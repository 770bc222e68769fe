// Lines whose header row is gone, as the keep-aside of a damaged file leaves
// a document whose header page could not be read: their number typed for a
// new estimate is refused with nothing shown or stored, and the estimate is
// stored under the number proposed past them.
#include "tests/entry/EntryCommandsFixture.h"

#include <functional>

#include "db/DocumentNumbers.h"
#include "tests/support/KillHarness.h"

using namespace vb;

namespace {

class EntryLostLinesTest : public EntryCommandsTest {
protected:
    QString File() const { return drive->path(QStringLiteral("QTX/QUARVEL/Delbrane.mdb")); }
    // Every row of the estimates' tables.
    QStringList EstimateRows() const
    {
        return killharness::TableRows(File(), QStringLiteral("見積書テーブル")) + QStringList{"--"}
               + killharness::TableRows(File(), QStringLiteral("見積明細"));
    }
};

TEST_F(EntryLostLinesTest, ALostNumberTypedForANewEstimateIsRefusedAndNothingIsShownOrStored)
{
    Store(2969, 2);
    StoreLost(2970, 8);
    const QStringList before = EstimateRows();
    const QStringList lost = killharness::Stored(File(), QStringLiteral("見積書"), 2970).lines;
    ASSERT_EQ(lost.size(), 8);
    // F1 on the menu proposes the number past the lost lines.
    Quarvelsho& f = OpenFromMenu();
    ASSERT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("2971"));
    EXPECT_EQ(NextDocNo, 2971);
    Text(Box(f, "txtTokuMei"), QStringLiteral("佐藤工業"));

    const QString told = QStringLiteral("見積書Ｎｏ 2970 は使えません。\r\n\r\nこのＮｏには見積書の明細だけが残り、"
                                        "得意先や日付などが失われています。\r\n\r\n別の見積書Ｎｏを入力してください。");
    QLineEdit* number = Box(f, "txtQvarNo");
    struct Way {
        const char* what;
        std::function<void()> leave;
    };
    const Way ways[] = {
        {"Enter", [&] { QTest::keyClick(number, Qt::Key_Return); }},
        {"the focus moved on", [&] { Form::SetFocus(Box(f, "txtTokuNo")); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        Form::SetFocus(number);
        ProcessPending();
        number->clear();
        Type(number, QStringLiteral("2970"));
        NewScript();
        way.leave();
        ProcessPending();
        ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
        EXPECT_EQ(script->boxes()[0].prompt, told);
        EXPECT_EQ(script->boxes()[0].title, QStringLiteral("ＮＯエラー"));
        EXPECT_EQ(script->boxes()[0].icon(), vbCritical);
        // The screen as it was: the proposed number back in its box, none
        // of the lost lines shown.
        EXPECT_EQ(Text(number), QStringLiteral("2971"));
        EXPECT_TRUE(number->isEnabled());
        EXPECT_EQ(f.ActiveControl(), number);
        EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("佐藤工業"));
        EXPECT_EQ(f.Lines().LineCount(), 0);
        EXPECT_EQ(Text(Box(f, "txtTekiyo_0")), QString());
        EXPECT_EQ(EstimateRows(), before);
    }

    // The proposed number takes the new estimate; the lost lines stay
    // under their own number.
    NewScript();
    QTest::keyClick(number, Qt::Key_Return);
    ProcessPending();
    EnterCode(f, 0, QStringLiteral("5"));
    Price(f, 0, QStringLiteral("2"), QStringLiteral("1500"));
    ClickAnswering(Button(f, "cmdSet"), {vbOK});
    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
    EXPECT_TRUE(script->boxes()[0].prompt.startsWith(QStringLiteral("登録は正常に終わりました。")));
    EXPECT_EQ(HeaderRows(QStringLiteral("見積書"), 2971), 1);
    EXPECT_EQ(LineRows(2971), 1);
    EXPECT_EQ(Line(1, QStringLiteral("摘要"), 2971), QStringLiteral("型枠工事"));
    const killharness::StoredDocument after = killharness::Stored(File(), QStringLiteral("見積書"), 2970);
    EXPECT_TRUE(after.header.isEmpty());
    EXPECT_EQ(after.lines, lost);
}

TEST_F(EntryLostLinesTest, LostLinesAtTheLastNumberLeaveNoNumberForANewEstimate)
{
    Store(41, 1);
    StoreLost(99999, 2);
    Quarvelsho& f = OpenFromMenu();
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QString());
    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
    EXPECT_EQ(script->boxes()[0].prompt, NoNumberLeftMessage(QStringLiteral("見積書")));
    EXPECT_EQ(LineRows(99999), 2);
}

} // namespace
