// The search screen as the daily door: shown again and again from the menu
// and from the two document screens, with and without a search between, and
// the clicks and keys that reach it while a command of its own runs.
#include "entry/Quarvelsho.h"
#include "tests/search/SearchFixture.h"
#include "tests/support/WindowInput.h"
#include "view/DispPrint.h"

#include <QAction>

using namespace vb;

namespace {

class SearchFlowTest : public SearchTest {
protected:
    // No step may end the program or show the runtime's error box.
    void ExpectAlive(const char* step)
    {
        SCOPED_TRACE(step);
        EXPECT_FALSE(Ended());
        for (const auto& b : script->boxes())
            EXPECT_FALSE(b.prompt.contains(QStringLiteral("実行時エラー"))) << b.prompt.toStdString();
    }

    // The search screen shown and ready: its grid lists the kind and every
    // command button is enabled.
    void ExpectSearchReady(const DataSelect& f, int rows)
    {
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(Numbers(f).size(), rows);
        for (const char* b : {"scmSELECT", "scmALL", "scmREPAIR", "scmPRINT", "scmDELETE", "scmCANCEL", "scmQuarvel"})
            EXPECT_TRUE(Button(f, b)->isEnabled()) << b;
        EXPECT_FALSE(f.ButtonsLocked());
    }

    // Leaves the search screen with Esc and OK: the menu is back.
    void LeaveSearch(DataSelect& f)
    {
        script->answer(vbOK);
        Press(f, Qt::Key_Escape);
        EXPECT_FALSE(f.Visible());
        EXPECT_TRUE((*menu)->Visible());
    }

    // Leaves a document screen with Esc and OK.
    void LeaveDocumentScreen(Form& f)
    {
        script->answer(vbOK);
        Press(f, Qt::Key_Escape);
        EXPECT_FALSE(f.Visible());
    }

    static void Choose(Form& f, const char* item)
    {
        QAction* action = f.findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
        ProcessPending();
    }
};

} // namespace

TEST_F(SearchFlowTest, TheScreensHandOverAgainAndAgainInAnyOrder)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Menu → search → menu, with nothing done between.
        DataSelect& f = Open();
        ExpectSearchReady(f, 5);
        LeaveSearch(f);
        ExpectAlive("menu, search, menu");

        // Again, with a search, a sort click and the number box between.
        Open();
        ExpectSearchReady(f, 5);
        Press(f, Qt::Key_F9);
        Click(Control<QRadioButton>(f, "Option1_1"));
        Form::SetFocus(Box(f, "TxtNumber"));
        ProcessPending();
        Press(f, Qt::Key_Escape);   // the number box takes no Esc
        Form::SetFocus(ResultGrid(f));
        ProcessPending();
        LeaveSearch(f);
        ExpectAlive("search between");

        // Left with the close box while the number box has the focus: the
        // next showing moves the focus away from it.
        Open();
        Form::SetFocus(Box(f, "TxtNumber"));
        ProcessPending();
        script->answer(vbOK);
        f.close();
        ProcessPending();
        EXPECT_FALSE(f.Visible());
        ASSERT_TRUE((*menu)->Visible());
        Open();
        ExpectSearchReady(f, 5);
        EXPECT_EQ(f.ActiveControl(), ResultGrid(f));
        LeaveSearch(f);
        ExpectAlive("close box from the number box");

        // Search → entry screen (個別修正 of row 3) → search.
        Open();
        Form::SetFocus(ResultGrid(f));
        ProcessPending();
        ResultGrid(f)->setCurrentIndex(ResultGrid(f)->model()->index(2, 1));
        ProcessPending();
        const QString chosen = Text(Box(f, "TxtNumber"));
        Press(f, Qt::Key_F1);
        QPointer<Quarvelsho> entry = Forms::Find<Quarvelsho>();
        ASSERT_TRUE(entry && entry->Visible());
        EXPECT_FALSE(f.Visible());
        LeaveDocumentScreen(*entry);
        ExpectSearchReady(f, 5);
        EXPECT_EQ(f.GridColumnText(1), chosen);
        ExpectAlive("search, entry, search");

        // Search → view screen (個別印刷) → search, then a search.
        Press(f, Qt::Key_F8);
        QPointer<DispPrint> view = Forms::Find<DispPrint>();
        ASSERT_TRUE(view && view->Visible());
        LeaveDocumentScreen(*view);
        ExpectSearchReady(f, 5);
        Press(f, Qt::Key_F2);
        ExpectSearchReady(f, 5);
        ExpectAlive("search, view, search");

        // Search → entry → the entry screen's kind menu → search of 請求書.
        Press(f, Qt::Key_F1);
        ASSERT_TRUE(entry && entry->Visible());
        Choose(*entry, "Seikyu");
        ASSERT_TRUE(f.Visible());
        ExpectSearchReady(f, 1);
        // Search → view → its kind menu → search of 見積書.
        Press(f, Qt::Key_F8);
        ASSERT_TRUE(view && view->Visible());
        Choose(*view, "Quarvel");
        ASSERT_TRUE(f.Visible());
        ExpectSearchReady(f, 5);
        LeaveSearch(f);
        ExpectAlive("entry and view kind menus");

        // Menu → entry → kind menu → search → menu; menu → view's way back.
        Press(**menu, Qt::Key_F1);
        ASSERT_TRUE(entry && entry->Visible());
        Choose(*entry, "Quarvel");
        ASSERT_TRUE(f.Visible());
        ExpectSearchReady(f, 5);
        LeaveSearch(f);
        Press(**menu, Qt::Key_F1);
        ASSERT_TRUE(entry && entry->Visible());
        LeaveDocumentScreen(*entry);
        EXPECT_TRUE((*menu)->Visible());
        ExpectAlive("menu, entry, search, menu");
        NewScript();
    }
}

TEST_F(SearchFlowTest, KeysPressedWhileASearchRunsDoNothing)
{
    DataSelect& f = Open();
    Form::SetFocus(ResultGrid(f));
    ProcessPending();
    // F12 (削除) and F1 (個別修正) reach the window while the search started
    // by F9, then by F2, lets events run.
    for (Qt::Key start : {Qt::Key_F9, Qt::Key_F2}) {
        for (Qt::Key during : {Qt::Key_F12, Qt::Key_F1}) {
            SCOPED_TRACE(QStringLiteral("%1 during %2").arg(int(during)).arg(int(start)).toStdString());
            const auto round = WhenLocked(f, [&f, during] { WindowKey(f, during); });
            AfterTheLastCommand();
            WindowKey(f, start);
            DeliverInput();
            *round = false;
            EXPECT_TRUE(script->boxes().isEmpty());
            EXPECT_TRUE(f.Visible());
            EXPECT_FALSE(f.ButtonsLocked());
            NewScript();
        }
    }
    // Keys pressed after the search are taken as before.
    script->answer(vbCancel);
    AfterTheLastCommand();
    WindowKey(f, Qt::Key_F12);
    DeliverInput();
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_TRUE(script->boxes()[0].prompt.endsWith(QStringLiteral("のデータを削除しますか？")));
    ExpectAlive("keys during a search");
}

TEST_F(SearchFlowTest, AButtonClickedFromTheNumberBoxRunsTheBoxsJumpFirst)
{
    // The number box holds a stored number; a click on a command button
    // leaves it: its jump lists all documents and stands on the number, then
    // the button's command runs, with nothing ending the program.
    struct Case {
        const char* button;
        int answer;           // of the command's question, if it asks one
        const char* question; // "" when the command asks none
    };
    const Case cases[] = {{"scmSELECT", vbOK, ""},
                          {"scmALL", vbOK, ""},
                          {"scmLIST", vbOK, ""},
                          {"scmDELETE", vbCancel, "のデータを削除しますか？"}};
    DataSelect& f = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        NewScript();
        script->answer(c.answer);
        QLineEdit* number = Box(f, "TxtNumber");
        QTest::mouseClick(number, Qt::LeftButton);
        ProcessPending();
        ASSERT_EQ(f.ActiveControl(), number);
        number->setText(QStringLiteral("3"));
        Click(Button(f, c.button));
        ExpectAlive(c.button);
        EXPECT_TRUE(f.Visible());
        EXPECT_FALSE(f.ButtonsLocked());
        EXPECT_EQ(f.GridColumnText(1).isEmpty(), false);
        if (*c.question) {
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_TRUE(script->boxes()[0].prompt.endsWith(QString::fromUtf8(c.question)));
        }
        for (const auto& b : script->boxes())
            EXPECT_NE(b.title, QStringLiteral("選択ＮＯエラー")) << b.prompt.toStdString();
        EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 5);
    }
    // An empty box left for a button: its message, and the click does nothing
    // more.
    NewScript();
    QLineEdit* number = Box(f, "TxtNumber");
    QTest::mouseClick(number, Qt::LeftButton);
    ProcessPending();
    number->clear();
    Click(Button(f, "scmSELECT"));
    ExpectAlive("empty box");
    ASSERT_GE(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("選択ＮＯには、空白は指定できません。"));
    EXPECT_FALSE(f.ButtonsLocked());
}
