// The master forms as the menu shows them: where the focus starts, and the
// order in which Tab walks their controls.
#include "masters/SETBIK.h"
#include "masters/SETKYK.h"
#include "masters/SETKoji.h"
#include "masters/SETTAN.h"
#include "masters/SETTEK.h"
#include "tests/masters/MasterFixture.h"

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

struct ListedMaster {
    const char* form;
    vb::Form& (*open)(MasterTest&, Qt::Key);
    Qt::Key key;
    const char* list;
    const char* table;
    const char* code;
    const char* text;
};

TEST_F(FirstFocusTest, EachMasterOpensOnItsFirstFreeSlotMarkedAloneWithItsColumnsInView)
{
    const ListedMaster cases[] = {
        {"SETBIK", &FirstFocusTest::Shown<SETBIK>, Qt::Key_F6, "dbgBik", "備考テーブル", "Ｎｏ", "備考内容"},
        {"SETTAN", &FirstFocusTest::Shown<SETTAN>, Qt::Key_F5, "dbgTan", "単位テーブル", "Ｎｏ", "単位"},
        {"SETTEK", &FirstFocusTest::Shown<SETTEK>, Qt::Key_F4, "dbgTek", "摘要テーブル", "コード", "摘要"},
        {"SETKYK", &FirstFocusTest::Shown<SETKYK>, Qt::Key_F3, "dbgKyk", "取引先テーブル", "会社コード", "会社名"},
        {"SETKoji", &FirstFocusTest::Shown<SETKoji>, Qt::Key_F8, "dbgKyk", "工事テーブル", "番号", "工事名"},
    };
    for (const ListedMaster& c : cases) {
        SCOPED_TRACE(c.form);
        DaoDb.Execute(QStringLiteral("UPDATE ") + QString::fromUtf8(c.table) + QStringLiteral(" SET ")
                      + QString::fromUtf8(c.text) + QStringLiteral(" = 'あ' WHERE ") + QString::fromUtf8(c.code)
                      + QStringLiteral(" <= 3"));
        vb::Form& f = c.open(*this, c.key);
        auto* list = Control<Grid>(f, c.list);
        EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("4"));
        ASSERT_EQ(list->SelBookmarks().Count(), 1);
        EXPECT_EQ(list->SelBookmarks().Item(0), list->Bookmark());
        // Both columns lie inside the list: no horizontal scroll bar.
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        EXPECT_LE(list->horizontalHeader()->sectionViewportPosition(1) + list->horizontalHeader()->sectionSize(1),
                  list->viewport()->width());
        Press(f, Qt::Key_Escape);
    }
}
