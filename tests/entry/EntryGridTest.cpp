// The entry screen's line grid driven with its buttons and keys: pages and
// their row numbers, the current-row mark, the remark rows' refusal, and the
// grid locked after a save.
#include "tests/entry/EntryLinesFixture.h"

using namespace vb;

namespace {

constexpr long Current = 0xFFFF80;
constexpr long Other = 0xC0FFFF;

} // namespace

TEST_F(EntryLinesTest, LockedGridStillTurnsItsPages)
{
    Quarvelsho& f = Open();
    EXPECT_EQ(Page(f), QStringLiteral("  1"));
    QPushButton* next = Control<QPushButton>(f, "cmdAtoPage");
    QPushButton* previous = Control<QPushButton>(f, "cmdMaePage");
    RaiseEvent(&f, [&f] { f.LockLines(); });
    ProcessPending();
    EXPECT_TRUE(f.LinesLocked());
    EXPECT_EQ(f.CurrentRow(), -1);
    for (int row : {0, 19, 24}) {
        EXPECT_FALSE(Cell(f, "txtTekCD", row)->isEnabled());
        EXPECT_EQ(BackColor(Cell(f, "txtMsgNO", row)), Other);
    }
    EXPECT_FALSE(Unit(f, 3)->isEnabled());
    for (const char* button : {"cmdMaeGyo", "cmdAtoGyo", "cmdAdd", "cmdDelete", "cmdMaeClear", "cmdAtoClear"})
        EXPECT_FALSE(Control<QPushButton>(f, button)->isEnabled()) << button;
    for (int turn = 2; turn <= 10; ++turn)
        Click(next);
    EXPECT_EQ(f.PageShown(), 10);
    EXPECT_EQ(Page(f), QStringLiteral("10"));
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 0)), QStringLiteral("181"));
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 19)), QStringLiteral("200"));
    // Past page 10 nothing turns; the remark rows keep their numbers.
    Click(next);
    EXPECT_EQ(f.PageShown(), 10);
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 20)), QStringLiteral("1"));
    for (int turn = 9; turn >= 1; --turn)
        Click(previous);
    Click(previous);
    EXPECT_EQ(Page(f), QStringLiteral("1"));
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 0)), QStringLiteral("1"));
    EXPECT_EQ(Memo(f), QStringLiteral("前の２０件を表示するには、前頁ボタンを押してください。"));
    EXPECT_TRUE(script->boxes().isEmpty());
}
