// The forms' life cycle: loading once, activation, modal showing and the
// hand-over between modal forms, Unload and End.
#include "TestForms.h"
#include "common/CenterForm.h"
#include "platform/base/Variant.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vb;

QStringList& EventLog()
{
    static QStringList log;
    return log;
}

namespace {

class LifeCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRuntime();
        EventLog().clear();
    }
    void TearDown() override { ResetRuntime(); }

    static QStringList Only(const QString& part)
    {
        return EventLog().filter(part);
    }
    // The log without the focus events.
    static QStringList Log()
    {
        QStringList list;
        for (const QString& line : EventLog())
            if (!line.contains(QLatin1String("Focus")))
                list << line;
        return list;
    }
    static void Click(QAbstractButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        ProcessPending();
    }
};

TEST_F(LifeCycle, ReferringLoadsOnceAndEveryShowingActivates)
{
    const auto a = Forms::Get<FormA>();
    EXPECT_EQ(EventLog(), QStringList{"F1:Form_Load"});
    EXPECT_FALSE(a.Visible());
    EXPECT_EQ(&*Forms::Get<FormA>(), &*a);

    a.Show();
    a.Show();   // already shown and active: nothing more
    ProcessPending();
    a.Hide();
    a.Show();
    ProcessPending();
    EXPECT_EQ(Log(), (QStringList{"F1:Form_Load", "F1:Form_Activate", "F1:Form_Activate"}));
    // The first showing gives the first control the focus, with its event.
    EXPECT_EQ(Only("Focus"), QStringList{"F1:txtA_GotFocus"});
    EXPECT_EQ(Forms::Loaded(), QList<Form*>{&*a});
}

TEST_F(LifeCycle, HiddenFormKeepsItsStateAndShowLoadsAnUnloadedForm)
{
    const auto a = Forms::Get<FormA>();
    a->ui.txtA->setText(QStringLiteral("残る"));
    a.Show();
    a.Hide();
    EXPECT_EQ(Forms::Get<FormA>()->ui.txtA->text(), QStringLiteral("残る"));

    Unload(a);
    ProcessPending();
    EXPECT_TRUE(EventLog().contains("F1:Form_QueryUnload:1"));
    EXPECT_TRUE(EventLog().contains("F1:Form_Unload"));
    EXPECT_EQ(Forms::Find<FormA>(), nullptr);
    EXPECT_TRUE(Forms::Loaded().isEmpty());

    EventLog().clear();
    const auto again = Forms::Get<FormA>();
    EXPECT_EQ(EventLog(), QStringList{"F1:Form_Load"});
    EXPECT_TRUE(again->ui.txtA->text().isEmpty());
}

TEST_F(LifeCycle, AReferenceKeptAcrossUnloadLoadsTheFormAnew)
{
    const auto a = Forms::Get<FormA>();
    a->ui.txtA->setText(QStringLiteral("前の値"));
    a.Show();
    const QPointer<FormA> first = Forms::Find<FormA>();
    Unload(a);
    ProcessPending();
    // The form has ended and is gone; the reference still refers to no
    // freed form and loads nothing by itself.
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_TRUE(Forms::Loaded().isEmpty());
    // Unload through the reference of a form not loaded does nothing.
    EventLog().clear();
    Unload(a);
    ProcessPending();
    EXPECT_TRUE(EventLog().isEmpty());

    // Used again, it loads a new form with a fresh state.
    EXPECT_FALSE(a.Visible());
    EXPECT_EQ(EventLog(), QStringList{"F1:Form_Load"});
    EXPECT_TRUE(a->ui.txtA->text().isEmpty());
    EXPECT_TRUE(a.IsLoaded());
    EXPECT_EQ(Forms::Find<FormA>(), &*a);
}

TEST_F(LifeCycle, AModalFormThatUnloadsItselfIsLoadedAgainWhenItsShowerRefersToIt)
{
    // B, shown modally by A, unloads itself; A's procedure goes on and reads
    // B's box, which loads B again (as the runtime does, B's text is lost).
    const auto a = Forms::Get<FormA>();
    const auto b = Forms::Get<FormB>();
    QPointer<FormB> shownB;
    a->onGo = [&] {
        shownB = Forms::Find<FormB>();
        b.Show(vbModal);
        a->log(QStringLiteral("B says '%1'").arg(b->ui.txtA->text()));
    };
    b->onEnd = [&] {
        b->ui.txtA->setText(QStringLiteral("返事"));
        Unload(b);
    };
    a.Show();
    Click(a->ui.cmdGo);
    ASSERT_TRUE(b.Visible());
    EventLog().clear();
    Click(b->ui.cmdEnd);
    EXPECT_EQ(Log(), (QStringList{"F2:cmdEnd_Click", "F2:txtA_Change:返事", "F2:Form_QueryUnload:1", "F2:Form_Unload", "F2:Form_Load",
                                  "F1:B says ''", "F1:Form_Activate"}));
    // The first B is freed once no command runs; the new one is loaded and hidden.
    EXPECT_TRUE(shownB.isNull());
    EXPECT_TRUE(b.IsLoaded());
    EXPECT_FALSE(b.Visible());
}

TEST_F(LifeCycle, AClickProcedureThatRebindsItsOwnButtonRunsToItsEnd)
{
    // The procedure running replaces the button's procedure: it goes on to
    // its end, and the next click runs the new one.
    const auto a = Forms::Get<FormA>();
    a->onGo = [&] {
        a->BindGo(&FormA::cmdEnd_Click);
        a->log(QStringLiteral("rebound"));
    };
    a.Show();
    EventLog().clear();
    Click(a->ui.cmdGo);
    Click(a->ui.cmdGo);
    EXPECT_EQ(Log(), (QStringList{"F1:cmdGo_Click", "F1:rebound", "F1:cmdEnd_Click"}));
}

TEST_F(LifeCycle, AfterEndAReferenceLoadsNoForm)
{
    const auto a = Forms::Get<FormA>();
    a.Show();
    End();
    ProcessPending();
    EventLog().clear();
    // The program has ended: the form referred to is not loaded, not shown
    // and not kept.
    EXPECT_FALSE(a.Visible());
    a.Show();
    a->ui.txtA->setText(QStringLiteral("x"));
    ProcessPending();
    EXPECT_TRUE(EventLog().isEmpty());
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_TRUE(Forms::Loaded().isEmpty());
    // The next start loads it as usual.
    ResetRuntime();
    EXPECT_FALSE(a.IsLoaded());
    a.Show();
    ProcessPending();
    EXPECT_EQ(Log(), (QStringList{"F1:Form_Load", "F1:Form_Activate"}));
}

TEST_F(LifeCycle, QueryUnloadCanCancel)
{
    const auto a = Forms::Get<FormA>();
    a->onQueryUnload = [](int& Cancel, int) { Cancel = 1; };
    a.Show();
    Unload(a);
    ProcessPending();
    EXPECT_EQ(Forms::Find<FormA>(), &*a);
    EXPECT_TRUE(a.Visible());
    EXPECT_FALSE(EventLog().contains("F1:Form_Unload"));

    // The close box asks as well, with its own mode.
    a->close();
    ProcessPending();
    EXPECT_TRUE(EventLog().contains("F1:Form_QueryUnload:0"));
    EXPECT_TRUE(a.Visible());
}

TEST_F(LifeCycle, ModalShowReturnsWhenTheFormHides)
{
    const auto a = Forms::Get<FormA>();
    const auto b = Forms::Get<FormB>();
    a->onGo = [&] {
        a->log("before");
        b.Show(vbModal);
        a->log("after");
    };
    b->onEnd = [&] { b.Hide(); };
    a.Show();
    Click(a->ui.cmdGo);
    EXPECT_TRUE(b.Visible());
    EXPECT_TRUE(b->IsModal());
    EXPECT_EQ(b->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(EventLog().contains("F1:before"));
    EXPECT_FALSE(EventLog().contains("F1:after"));
    EXPECT_EQ(Forms::Active(), &*b);

    EventLog().clear();
    Click(b->ui.cmdEnd);
    EXPECT_FALSE(b.Visible());
    // A's command goes on; A is active again and its activation runs.
    EXPECT_EQ(Log(), (QStringList{"F2:cmdEnd_Click", "F1:after", "F1:Form_Activate"}));
    EXPECT_EQ(Forms::Active(), &*a);

    // Showing a shown form modally is the runtime's error 400.
    b.Show();
    try {
        b.Show(vbModal);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 400);
    }
}

TEST_F(LifeCycle, ModalShowOutsideACommandRunsItsOwnLoop)
{
    // The program's start (or a test) shows a form modally: Show returns when
    // an event procedure of the form hides it.
    const auto b = Forms::Get<FormB>();
    b->onEnd = [&] { b.Hide(); };
    QTimer::singleShot(0, b->ui.cmdEnd, [&] { b->ui.cmdEnd->click(); });
    b.Show(vbModal);
    EXPECT_FALSE(b.Visible());
    EXPECT_EQ(Log(), (QStringList{"F2:Form_Load", "F2:Form_Activate", "F2:cmdEnd_Click"}));
}

TEST_F(LifeCycle, HandOverInAModalChain)
{
    // A shows B modally, B shows C modally; C hides itself and shows D.
    const auto a = Forms::Get<FormA>();
    const auto b = Forms::Get<FormB>();
    const auto c = Forms::Get<FormC>();
    const auto d = Forms::Get<FormD>();
    a->onGo = [&] { b.Show(vbModal); a->log("B returned"); };
    b->onGo = [&] { c.Show(vbModal); b->log("C returned"); };
    c->onGo = [&] {
        c.Hide();
        d.Show(vbModal);
        c->log("D returned");
    };
    b->onEnd = [&] { b.Hide(); };
    d->onEnd = [&] { d.Hide(); };

    a.Show();
    Click(a->ui.cmdGo);
    Click(b->ui.cmdGo);
    EXPECT_EQ(Forms::Active(), &*c);
    EventLog().clear();

    Click(c->ui.cmdGo);
    // C is hidden; B's Show(C) returns once C's procedure has ended.
    EXPECT_EQ(Log(), (QStringList{"F3:cmdGo_Click", "F4:Form_Activate"}));
    EXPECT_TRUE(d.Visible());
    EXPECT_TRUE(d->IsModal());
    EXPECT_FALSE(c.Visible());
    EXPECT_TRUE(b.Visible());
    // Only the top modal form takes input.
    EXPECT_EQ(QApplication::activeModalWidget(), &*d);

    EventLog().clear();
    Click(d->ui.cmdEnd);
    // C's Show(D) returns inside C's procedure, then B's Show(C); B, shown
    // below, is active again.
    EXPECT_EQ(Log(), (QStringList{"F4:cmdEnd_Click", "F3:D returned", "F2:C returned", "F2:Form_Activate"}));
    EXPECT_EQ(Forms::Active(), &*b);

    EventLog().clear();
    Click(b->ui.cmdEnd);
    EXPECT_EQ(Log(), (QStringList{"F2:cmdEnd_Click", "F1:B returned", "F1:Form_Activate"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LifeCycle, MiddleFormOfAModalChainHandsOverToAFourth)
{
    // A (the menu) hides itself and shows B modally, B shows C modally (a
    // pick list); back from C, B hides itself and shows D modally. A's Show
    // of B returns only once B's procedure has ended, after D.
    const auto a = Forms::Get<FormA>();
    const auto b = Forms::Get<FormB>();
    const auto c = Forms::Get<FormC>();
    const auto d = Forms::Get<FormD>();
    a->onGo = [&] {
        a.Hide();
        b.Show(vbModal);
        a->log(d.Visible() ? "B returned, D on screen" : "B returned");
        a.Show();
    };
    b->onGo = [&] { c.Show(vbModal); b->log("C returned"); };
    c->onEnd = [&] { c.Hide(); };
    b->onEnd = [&] {
        b.Hide();
        d.Show(vbModal);
        b->log("D returned");
    };
    d->onEnd = [&] { d.Hide(); };

    a.Show();
    Click(a->ui.cmdGo);
    Click(b->ui.cmdGo);
    EventLog().clear();
    Click(c->ui.cmdEnd);
    EXPECT_EQ(Log(), (QStringList{"F3:cmdEnd_Click", "F2:C returned", "F2:Form_Activate"}));
    EXPECT_EQ(Forms::Active(), &*b);

    EventLog().clear();
    Click(b->ui.cmdEnd);
    EXPECT_EQ(Log(), (QStringList{"F2:cmdEnd_Click", "F4:Form_Activate"}));
    EXPECT_TRUE(d.Visible());
    EXPECT_FALSE(a.Visible());
    EXPECT_FALSE(b.Visible());
    EXPECT_FALSE(c.Visible());
    EXPECT_EQ(QApplication::activeModalWidget(), &*d);

    EventLog().clear();
    Click(d->ui.cmdEnd);
    EXPECT_EQ(Log(), (QStringList{"F4:cmdEnd_Click", "F2:D returned", "F1:B returned", "F1:Form_Activate"}));
    EXPECT_TRUE(a.Visible());
    EXPECT_FALSE(b.Visible());
    EXPECT_EQ(Forms::Active(), &*a);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Every form keeps its state and is shown again without loading.
    EventLog().clear();
    b.Show();
    ProcessPending();
    EXPECT_EQ(Log(), QStringList{"F2:Form_Activate"});
}

TEST_F(LifeCycle, ShowerGoesOnWhenTheHandingOverProcedureHasEnded)
{
    // The menu shows the search screen modally; the search screen hides
    // itself, shows the entry screen modally and, when it returns, shows
    // itself again. The menu's Show returns then and finds it on screen.
    const auto menu = Forms::Get<FormA>();
    const auto search = Forms::Get<FormB>();
    const auto entry = Forms::Get<FormC>();
    menu->onGo = [&] {
        menu.Hide();
        search.Show(vbModal);
        menu->log(search.Visible() ? "search on screen" : "search hidden");
        if (!search.Visible())
            menu.Show();
    };
    search->onGo = [&] {
        search.Hide();
        entry.Show(vbModal);
        search.Show();
    };
    entry->onEnd = [&] { entry.Hide(); };
    menu.Show();
    Click(menu->ui.cmdGo);
    Click(search->ui.cmdGo);
    EXPECT_FALSE(menu.Visible());
    EXPECT_FALSE(Log().contains("F1:search hidden"));
    Click(entry->ui.cmdEnd);
    EXPECT_TRUE(Log().contains("F1:search on screen"));
    EXPECT_TRUE(search.Visible());
    EXPECT_FALSE(search->IsModal());
    EXPECT_FALSE(menu.Visible());
    EXPECT_EQ(Forms::Active(), &*search);
}

TEST_F(LifeCycle, MenuHidesItselfAndShowsItselfAgainAfterTheModalForm)
{
    // The main menu's way: hide, show the form modally, show itself again.
    const auto menu = Forms::Get<FormA>();
    const auto tool = Forms::Get<FormB>();
    menu->onGo = [&] {
        menu.Hide();
        tool.Show(vbModal);
        menu.Show();
    };
    tool->onEnd = [&] { tool.Hide(); };
    menu.Show();
    Click(menu->ui.cmdGo);
    EXPECT_FALSE(menu.Visible());
    EventLog().clear();
    Click(tool->ui.cmdEnd);
    EXPECT_TRUE(menu.Visible());
    EXPECT_EQ(Only("Form_Activate"), QStringList{"F1:Form_Activate"});   // once
}

TEST_F(LifeCycle, AWindowClosedWhileEveryFormIsHiddenEndsNothing)
{
    // As after a completed backup: the menu hidden while it waits for the
    // tool form, the tool form hidden, and its closing message answered.
    const auto menu = Forms::Get<FormA>();
    menu.Show();
    ProcessPending();
    menu.Hide();
    QWidget box;
    box.show();
    QTimer::singleShot(0, &box, [&box] { box.close(); });
    QTimer::singleShot(300, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_TRUE(menu.IsLoaded());
}

TEST_F(LifeCycle, ReturningToAnotherShownFormActivatesIt)
{
    const auto a = Forms::Get<FormA>();
    const auto b = Forms::Get<FormB>();
    a.Show();
    b.Show();
    ProcessPending();
    EXPECT_EQ(Forms::Active(), &*b);
    EventLog().clear();
    a->activateWindow();   // the user clicks on A
    ProcessPending();
    EXPECT_EQ(Log(), QStringList{"F1:Form_Activate"});
    EXPECT_EQ(Forms::Active(), &*a);
    a->activateWindow();   // A again: nothing
    ProcessPending();
    EXPECT_EQ(Log(), QStringList{"F1:Form_Activate"});
}

TEST_F(LifeCycle, NoActivationAfterAMessageBox)
{
    const auto a = Forms::Get<FormA>();
    int answer = 0;
    a->onGo = [&] { answer = MsgBox(QStringLiteral("登録しますか？"), vbYesNo + vbQuestion); };
    a.Show();
    ProcessPending();
    EventLog().clear();
    Click(a->ui.cmdGo);
    // The box is up (a real one) and the command waits for it.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("QUARVEL"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    // The box belongs to no form: it shows over whichever window is up.
    EXPECT_EQ(box->parentWidget(), nullptr);
    ASSERT_EQ(box->buttons().size(), 2);
    // Esc does not answer a Yes/No box.
    QTest::keyClick(box, Qt::Key_Escape);
    ProcessPending();
    EXPECT_EQ(answer, 0);
    QAbstractButton* no = box->buttons().at(1);
    EXPECT_EQ(no->text(), QStringLiteral("いいえ(&N)"));
    a->activateWindow();   // the box gives the form back its window
    Click(no);
    EXPECT_EQ(answer, vbNo);
    EXPECT_TRUE(Only("Form_Activate").isEmpty());
}

TEST_F(LifeCycle, CloseBoxWhileACommandRunsWaitsUntilItHasEnded)
{
    // The user clicks the close box while a command lets events run: the
    // command goes on to its end, and only then the form is asked.
    const auto a = Forms::Get<FormA>();
    a->onGo = [&] {
        QCoreApplication::postEvent(&*a, new QCloseEvent);
        DoEvents();
        a->log("events ran");
        DoEvents();
        a->log("done");
    };
    a.Show();
    Click(a->ui.cmdGo);
    EXPECT_EQ(Log(), (QStringList{"F1:Form_Load", "F1:Form_Activate", "F1:cmdGo_Click", "F1:events ran", "F1:done",
                                  "F1:Form_QueryUnload:0", "F1:Form_Unload"}));
    EXPECT_EQ(Forms::Find<FormA>(), nullptr);
}

TEST_F(LifeCycle, EndEndsEveryFormAndTheWaitingCommands)
{
    const auto a = Forms::Get<FormA>();
    const auto b = Forms::Get<FormB>();
    a->onGo = [&] { b.Show(vbModal); a->log("after"); };
    b->onEnd = [&] { End(); b->log("after End"); };
    a.Show();
    Click(a->ui.cmdGo);
    Click(b->ui.cmdEnd);
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(EndedByError());
    EXPECT_FALSE(EventLog().contains("F2:after End"));
    EXPECT_FALSE(EventLog().contains("F1:after"));
    EXPECT_FALSE(EventLog().contains("F1:Form_Unload"));   // no unload events
    EXPECT_TRUE(Forms::Loaded().isEmpty());
    EXPECT_EQ(Forms::Find<FormA>(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LifeCycle, AnUntrappedErrorIsShownAndEndsTheProgram)
{
    // Raised by a click, and by a value set in code (the error goes to no
    // caller; the code after the setting does not run).
    struct Case {
        const char* name;
        std::function<void(FormA&)> run;
    } cases[] = {
        {"click", [](FormA& a) { Click(a.ui.cmdGo); }},
        {"set in code", [](FormA& a) {
             a.onEnd = [&a] {
                 Value(a.Option1(1), true);   // Option1_Click raises the error
                 a.log("after setting");
             };
             Click(a.ui.cmdEnd);
         }},
    };
    for (const Case& c : cases) {
        ResetRuntime();
        EventLog().clear();
        MsgBoxScript script;
        const auto a = Forms::Get<FormA>();
        a->onGo = [] { rterr::Raise(rterr::TypeMismatch); };
        a->onOption = [] { rterr::Raise(rterr::TypeMismatch); };
        a.Show();
        c.run(*a);
        ASSERT_EQ(script.boxes().size(), 1) << c.name;
        EXPECT_TRUE(script.boxes()[0].prompt.startsWith(QStringLiteral("実行時エラー '13':"))) << c.name;
        EXPECT_EQ(script.boxes()[0].icon(), vbCritical);
        EXPECT_TRUE(Ended()) << c.name;
        EXPECT_TRUE(EndedByError()) << c.name;
        EXPECT_FALSE(EventLog().contains("F1:after setting")) << c.name;
    }
}

TEST_F(LifeCycle, TimerTicksWhileEnabled)
{
    const auto a = Forms::Get<FormA>();
    a->Timer1.Interval(5);
    EXPECT_TRUE(QTest::qWaitFor([] { return EventLog().count("F1:Timer1_Timer") >= 2; }, 2000));
    a->Timer1.Enabled(false);
    ProcessPending();
    const int ticks = int(EventLog().count("F1:Timer1_Timer"));
    QTest::qWait(30);
    EXPECT_EQ(EventLog().count("F1:Timer1_Timer"), ticks);
}

TEST_F(LifeCycle, CenterFormCentresInTwips)
{
    const auto a = Forms::Get<FormA>();
    a->Width(6000);
    a->Height(4500);
    CenterForm(*a);
    EXPECT_DOUBLE_EQ(a->Width(), 6000);
    EXPECT_NEAR(a->Left(), (Screen.Width() - 6000) / 2, TwipsPerPixel);
    EXPECT_NEAR(a->Top(), (Screen.Height() - 4500) / 2, TwipsPerPixel);
    EXPECT_EQ(Screen.Width(), QGuiApplication::primaryScreen()->geometry().width() * 15.0);
}

// A form larger than the screen never stands off the screen's left or top
// edge; fitted to the screen, it is brought down to the screen's size, its
// frame included once the window has one.
TEST_F(LifeCycle, CenterFormBringsAFormLargerThanTheScreenOntoIt)
{
    const auto a = Forms::Get<FormA>();
    a->Width(Screen.Width() + 3000);
    a->Height(Screen.Height() + 600);
    CenterForm(*a);
    EXPECT_DOUBLE_EQ(a->Width(), Screen.Width() + 3000);
    EXPECT_EQ(a->Left(), 0);
    EXPECT_EQ(a->Top(), 0);
    CenterForm(*a, true);
    EXPECT_DOUBLE_EQ(a->Width(), Screen.Width());
    EXPECT_DOUBLE_EQ(a->Height(), Screen.Height());
    EXPECT_EQ(a->Left(), 0);
    EXPECT_EQ(a->Top(), 0);

    // As wide and high as the screen before the frame comes: the frame fits.
    const auto b = Forms::Get<FormB>();
    b->Width(Screen.Width());
    b->Height(Screen.Height());
    CenterForm(*b, true);
    b->Show();
    ProcessPending();
    ASSERT_GT(b->frameGeometry().height(), b->height());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(b->frameGeometry()));
    EXPECT_DOUBLE_EQ(b->Width(), Screen.Width());
}

// A form centred before its window has a frame (a window manager gives the
// frame only once the window appears) is centred again with its frame then,
// unless it was moved in the meantime.
TEST_F(LifeCycle, CenterFormCentresTheFrameTheWindowGetsWhenItAppears)
{
    const auto a = Forms::Get<FormA>();
    ASSERT_FALSE(a->testAttribute(Qt::WA_WState_Created));
    ASSERT_EQ(a->frameGeometry(), a->geometry());
    CenterForm(*a);
    a->Show();
    ProcessPending();
    ASSERT_GT(a->frameGeometry().height(), a->height());
    EXPECT_NEAR(a->Left(), (Screen.Width() - a->Width()) / 2, TwipsPerPixel);
    EXPECT_NEAR(a->Top(), (Screen.Height() - a->Height()) / 2, TwipsPerPixel);

    const auto b = Forms::Get<FormB>();
    CenterForm(*b);
    b->Move(300, 450);
    b->Show();
    ProcessPending();
    ASSERT_GT(b->frameGeometry().height(), b->height());
    EXPECT_EQ(b->Left(), 300);
    EXPECT_EQ(b->Top(), 450);
}

} // namespace
