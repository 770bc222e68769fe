// The master forms as the menu shows them: where the focus starts, and the
// order in which Tab walks their controls.
#include "masters/SETBIK.h"
#include "masters/SETKYK.h"
#include "masters/SETKoji.h"
#include "masters/SETTAN.h"
#include "masters/SETTEK.h"
#include "tests/masters/EveryMaster.h"

#include <QHeaderView>
#include <QScrollBar>

using namespace vb;

namespace {

class FirstFocusTest : public MasterTest {
protected:
    FirstFocusTest() : MasterTest("備考テーブル", "備考内容") {}

    // The names of the controls that Tab reaches from the code box, until it
    // comes back to it.
    static QStringList TabWalk(vb::Form& f)
    {
        QStringList walked;
        for (int i = 0; i < 30; ++i) {
            Press(f, Qt::Key_Tab);
            if (!f.ActiveControl() || f.ActiveControl() == CodeBox(f))
                break;
            walked << f.ActiveControl()->objectName();
        }
        return walked;
    }
};

struct MasterCase {
    const char* form;
    vb::Form& (*open)(MasterTest&, Qt::Key);
    Qt::Key key;
    QStringList tabOrder;  // after the code box
};

TEST_F(FirstFocusTest, EachMasterStartsInItsCodeBoxAndTabWalksItsFieldsInOrder)
{
    const QStringList buttons{"btnRejist", "btnReturn", "btnSerch", "btnDelete", "btnAllDelete", "btnExit"};
    const MasterCase cases[] = {
        {"SETBIK", &FirstFocusTest::Shown<SETBIK>, Qt::Key_F6, QStringList{"txtKykNa"} + buttons + QStringList{"dbgBik"}},
        {"SETTAN", &FirstFocusTest::Shown<SETTAN>, Qt::Key_F5, QStringList{"txtKykNa"} + buttons + QStringList{"dbgTan"}},
        {"SETTEK", &FirstFocusTest::Shown<SETTEK>, Qt::Key_F4,
         QStringList{"txtKykNa", "CmbTani", "txtTel1"} + buttons + QStringList{"dbgTek"}},
        {"SETKYK", &FirstFocusTest::Shown<SETKYK>, Qt::Key_F3,
         QStringList{"txtKana", "txtKykNa", "txtZipCode", "txtAddress1", "txtAddress2", "txtTel1", "txtTel2", "txtFax"}
             + buttons + QStringList{"dbgKyk", "CmdRefVirelo"}},
        {"SETKoji", &FirstFocusTest::Shown<SETKoji>, Qt::Key_F8, QStringList{"txtKykNa"} + buttons
                                                                   + QStringList{"dbgKyk", "CmdRefVirelo", "Command2"}},
    };
    for (const MasterCase& c : cases) {
        SCOPED_TRACE(c.form);
        vb::Form& f = c.open(*this, c.key);
        ASSERT_EQ(f.ActiveControl(), CodeBox(f)) << (f.ActiveControl() ? qPrintable(f.ActiveControl()->objectName()) : "none");
        EXPECT_EQ(TabWalk(f), c.tabOrder);
        Press(f, Qt::Key_Escape);
    }
}

} // namespace

TEST_F(FirstFocusTest, EachMasterOpensOnItsFirstFreeSlotMarkedAloneWithItsColumnsInView)
{
    for (const ListedMaster& c : EveryMaster()) {
        SCOPED_TRACE(c.form);
        DaoDb.Execute(QStringLiteral("UPDATE ") + QString::fromUtf8(c.table) + QStringLiteral(" SET ")
                      + QString::fromUtf8(c.text) + QStringLiteral(" = 'あ' WHERE ") + QString::fromUtf8(c.code)
                      + QStringLiteral(" <= 3"));
        vb::Form& f = c.open(*this, c.key);
        auto* list = Control<Grid>(f, c.list);
        EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("4"));
        // The walk past the taken slots leaves the focus in NO=.
        EXPECT_EQ(f.ActiveControl(), CodeBox(f));
        ASSERT_EQ(list->SelBookmarks().Count(), 1);
        EXPECT_EQ(list->SelBookmarks().Item(0), list->Bookmark());
        // Both columns lie inside the list: no horizontal scroll bar.
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        EXPECT_LE(list->horizontalHeader()->sectionViewportPosition(1) + list->horizontalHeader()->sectionSize(1),
                  list->viewport()->width());
        Press(f, Qt::Key_Escape);
    }
}

// Far down the list, and with every slot taken: the list stands on the slot
// (the last row when none is free), marked alone and in view, and the code
// box shows its code.
TEST_F(FirstFocusTest, EachMasterFindsAFreeSlotFarDownAndStaysOnTheLastWhenNoneIsFree)
{
    for (const ListedMaster& c : EveryMaster()) {
        SCOPED_TRACE(c.form);
        const QString table = QString::fromUtf8(c.table), code = QString::fromUtf8(c.code);
        const QString last = DaoDb.OpenRecordset("SELECT max(" + code + ") AS m FROM " + table, dbOpenSnapshot)("m").toText();
        for (const QString& taken : {QStringLiteral("< 250"), QStringLiteral("> 0")}) {
            SCOPED_TRACE(qPrintable(taken));
            DaoDb.Execute("UPDATE " + table + " SET " + QString::fromUtf8(c.text) + " = 'あ' WHERE " + code + " " + taken);
            vb::Form& f = c.open(*this, c.key);
            auto* list = Control<Grid>(f, c.list);
            const QString slot = taken.startsWith('<') ? QStringLiteral("250") : last;
            EXPECT_EQ(Text(CodeBox(f)), slot);
            EXPECT_EQ(Trim(list->Columns(0).Text()), slot);
            ASSERT_EQ(list->SelBookmarks().Count(), 1);
            EXPECT_EQ(list->SelBookmarks().Item(0), list->Bookmark());
            const QRect row = list->visualRect(list->currentIndex());
            EXPECT_TRUE(list->viewport()->rect().contains(row)) << row.y();
            Press(f, Qt::Key_Escape);
        }
        DaoDb.Execute("UPDATE " + table + " SET " + QString::fromUtf8(c.text) + " = ' '");
    }
}
