// Keys, focus and the controls' values as the forms' code sees them.
#include "TestForms.h"
#include "platform/base/Variant.h"
#include "platform/forms/CommandGuard.h"
#include "platform/forms/FileLists.h"
#include "tests/support/CtrlA.h"
#include "tests/support/TempDrive.h"
#include "tests/support/WindowInput.h"
#include <QDir>
#include <QFile>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodQueryEvent>
#include <QMessageBox>
#include <QTest>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <QAbstractItemView>
#include <QSignalBlocker>
#include <QThread>
// The platform's queue of input events, which the keyboard fills (QTest hands
// its keys to the widgets at once, past that queue).
#include <qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// Japanese text arrives through the input method.
void Compose(QWidget* box, const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(box, &commit);
    ProcessPending();
}

// A text pasted into a box holding `before` with the cursor at `cursor`
// leaves `after` in it.
struct Paste {
    const char* before;
    int cursor;
    const char* pasted;
    const char* after;
};

void ExpectPastes(QLineEdit* box, std::initializer_list<Paste> pastes)
{
    for (const Paste& p : pastes) {
        SCOPED_TRACE(p.pasted);
        box->setText(QString::fromUtf8(p.before));
        box->setCursorPosition(p.cursor);
        QApplication::clipboard()->setText(QString::fromUtf8(p.pasted));
        box->paste();
        EXPECT_EQ(box->text(), QString::fromUtf8(p.after));
        EXPECT_FALSE(box->text().back().isHighSurrogate());
    }
}

class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRuntime();
        EventLog().clear();
        form = Forms::Get<FormA>();
        form->Show();
        ProcessPending();
        Form::SetFocus(form->ui.txtA);
        ProcessPending();
        EventLog().clear();
    }
    void TearDown() override { ResetRuntime(); }

    static QStringList Only(const QString& part) { return EventLog().filter(part); }
    // The log without the focus and key events.
    static QStringList Log()
    {
        QStringList list;
        for (const QString& line : EventLog())
            if (!line.contains(QLatin1String("Focus")) && !line.contains(QLatin1String("Key")))
                list << line;
        return list;
    }
    static QStringList Keys()
    {
        QStringList list;
        for (const QString& line : EventLog())
            if (line.contains(QLatin1String("Key")))
                list << line;
        return list;
    }
    void Type(QWidget* w, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, key, m);
        ProcessPending();
    }

    FormRef<FormA> form;
};

TEST_F(Input, KeyPreviewOrderDownPressUp)
{
    form->KeyPreview(true);
    Type(form->ui.txtA, Qt::Key_A);
    EXPECT_EQ(Keys(), (QStringList{"F1:Form_KeyDown:65:0", "F1:txtA_KeyDown:65:0", "F1:Form_KeyPress:97",
                                   "F1:txtA_KeyPress:97", "F1:Form_KeyUp:65:0", "F1:txtA_KeyUp:65:0"}));
    EXPECT_EQ(form->ui.txtA->text(), QStringLiteral("a"));

    // Function keys: key down and up only, with the shift state; Shift is a
    // key of its own.
    EventLog().clear();
    Type(form->ui.txtA, Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(Keys(), (QStringList{"F1:Form_KeyDown:16:1", "F1:txtA_KeyDown:16:1", "F1:Form_KeyDown:123:1",
                                   "F1:txtA_KeyDown:123:1", "F1:Form_KeyUp:123:1", "F1:txtA_KeyUp:123:1",
                                   "F1:Form_KeyUp:16:0", "F1:txtA_KeyUp:16:0"}));

    // Without key preview the form sees nothing.
    form->KeyPreview(false);
    EventLog().clear();
    Type(form->ui.txtA, Qt::Key_Return);
    EXPECT_EQ(Keys(), (QStringList{"F1:txtA_KeyDown:13:0", "F1:txtA_KeyPress:13", "F1:txtA_KeyUp:13:0"}));

    // ... unless none of its controls has the focus: then the keys are its own.
    form->ui.txtA->clearFocus();
    EventLog().clear();
    Type(&*form, Qt::Key_Escape);
    Type(&*form, Qt::Key_F9);
    EXPECT_EQ(Keys(), (QStringList{"F1:Form_KeyDown:27:0", "F1:Form_KeyPress:27", "F1:Form_KeyUp:27:0",
                                   "F1:Form_KeyDown:120:0", "F1:Form_KeyUp:120:0"}));
}

TEST_F(Input, ZeroingTheCodeOrCharacterConsumesTheKey)
{
    struct Case {
        const char* name;
        std::function<void(FormA&)> hook;
        QStringList keys;
        QString text;
    } cases[] = {
        {"form key down", [](FormA& f) { f.onFormKeyDown = [](int& k, int) { k = 0; }; },
         {"F1:Form_KeyDown:66:0", "F1:Form_KeyUp:66:0", "F1:txtA_KeyUp:66:0"}, ""},
        {"control key down", [](FormA& f) { f.onKeyDownA = [](int& k, int) { k = 0; }; },
         {"F1:Form_KeyDown:66:0", "F1:txtA_KeyDown:66:0", "F1:Form_KeyUp:66:0", "F1:txtA_KeyUp:66:0"}, ""},
        {"form key press", [](FormA& f) { f.onFormKeyPress = [](int& a) { a = 0; }; },
         {"F1:Form_KeyDown:66:0", "F1:txtA_KeyDown:66:0", "F1:Form_KeyPress:98", "F1:Form_KeyUp:66:0",
          "F1:txtA_KeyUp:66:0"}, ""},
        {"control key press changes the character", [](FormA& f) { f.onKeyPressA = [](int& a) { a = 'B'; }; },
         {"F1:Form_KeyDown:66:0", "F1:txtA_KeyDown:66:0", "F1:Form_KeyPress:98", "F1:txtA_KeyPress:98",
          "F1:Form_KeyUp:66:0", "F1:txtA_KeyUp:66:0"}, "B"},
    };
    for (const Case& c : cases) {
        form->KeyPreview(true);
        form->onFormKeyDown = nullptr;
        form->onKeyDownA = nullptr;
        form->onFormKeyPress = nullptr;
        form->onKeyPressA = nullptr;
        form->ui.txtA->clear();
        c.hook(*form);
        EventLog().clear();
        Type(form->ui.txtA, Qt::Key_B);
        EXPECT_EQ(Keys(), c.keys) << c.name;
        EXPECT_EQ(form->ui.txtA->text(), c.text) << c.name;
    }
}

TEST_F(Input, TabMovesOnPastAKeyPressFilter)
{
    // A number box's filter drops every character but the digits and
    // Backspace; Tab is no character for it and still moves the focus, both
    // ways, without a KeyPress.
    form->KeyPreview(true);
    form->onKeyPressA = [](int& KeyAscii) {
        if (KeyAscii != 8 && (KeyAscii < '0' || KeyAscii > '9'))
            KeyAscii = 0;
    };
    Type(form->ui.txtA, Qt::Key_Tab);
    EXPECT_TRUE(form->ui.txtB->hasFocus());
    Type(form->ui.txtB, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(form->ui.txtA->hasFocus());
    EXPECT_EQ(Only("KeyPress"), QStringList{});
    EXPECT_EQ(Only("Focus"), (QStringList{"F1:txtA_LostFocus", "F1:txtB_GotFocus", "F1:txtB_LostFocus", "F1:txtA_GotFocus"}));
    // The key-down events still see it.
    EXPECT_TRUE(Only("KeyDown").contains("F1:Form_KeyDown:9:0"));
    Type(form->ui.txtA, Qt::Key_5);
    Type(form->ui.txtA, Qt::Key_X);
    EXPECT_EQ(form->ui.txtA->text(), QStringLiteral("5"));

    // A key-down filter that zeroes every code but the digits keeps no
    // focus either (the search screen's number box has one).
    form->onKeyDownA = [](int& KeyCode, int) {
        if (KeyCode < '0' || KeyCode > '9')
            KeyCode = 0;
    };
    Type(form->ui.txtA, Qt::Key_Tab);
    EXPECT_TRUE(form->ui.txtB->hasFocus());
    Type(form->ui.txtB, Qt::Key_Backtab, Qt::ShiftModifier);
    Type(form->ui.txtA, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(form->ui.txtA->hasFocus());
    Type(form->ui.txtA, Qt::Key_X);
    EXPECT_EQ(form->ui.txtA->text(), QStringLiteral("5"));
}

TEST_F(Input, CtrlASelectsTheWholeTextPastAKeyPressFilter)
{
    // Ctrl+A is no character for a number box's filter: the key-down
    // procedures see it, no key press, and the box's whole text is selected.
    form->KeyPreview(true);
    form->onKeyPressA = [](int& KeyAscii) {
        if (KeyAscii != 8 && (KeyAscii < '0' || KeyAscii > '9'))
            KeyAscii = 0;
    };
    QLineEdit* box = form->ui.txtA;
    box->setText(QStringLiteral("1234"));
    box->setCursorPosition(2);
    EventLog().clear();
    PressCtrlA(box);
    EXPECT_EQ(box->selectedText(), QStringLiteral("1234"));
    EXPECT_EQ(box->text(), QStringLiteral("1234"));
    EXPECT_EQ(Only("KeyPress"), QStringList{});
    EXPECT_TRUE(Only("KeyDown").contains("F1:txtA_KeyDown:65:2"));
    // Typing goes over the selection.
    Type(box, Qt::Key_7);
    EXPECT_EQ(box->text(), QStringLiteral("7"));

    // Nor does a key-down filter that zeroes every code but the digits keep
    // it from the box (the search screen's number box has one), as with Tab.
    box->setText(QStringLiteral("1234"));
    box->setCursorPosition(2);
    form->onKeyDownA = [](int& KeyCode, int) {
        if (KeyCode < '0' || KeyCode > '9')
            KeyCode = 0;
    };
    PressCtrlA(box);
    EXPECT_EQ(box->selectedText(), QStringLiteral("1234"));

    // The edit field of a combo box selects its whole text too.
    Form::SetFocus(form->ui.cmbB);
    ProcessPending();
    QLineEdit* edit = form->ui.cmbB->lineEdit();
    edit->setText(QStringLiteral("ｍ２"));
    edit->setCursorPosition(1);
    PressCtrlA(form->ui.cmbB);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("ｍ２"));
}

TEST_F(Input, AClickThatBringsTheFocusSelectsTheWholeText)
{
    // txtB selects nothing in its GotFocus: the click selects as Tab does,
    // and the mouse moved with the button held keeps that selection.
    QLineEdit* other = form->ui.txtB;
    other->setText(QStringLiteral("倉庫改修"));
    const int y = other->height() / 2;
    const QPoint inText(QFontMetrics(other->font()).horizontalAdvance(QStringLiteral("倉庫")), y);
    QTest::mousePress(other, Qt::LeftButton, {}, QPoint(2, y));
    QTest::mouseMove(other, inText);
    QTest::mouseRelease(other, Qt::LeftButton, {}, inText);
    ProcessPending();
    ASSERT_TRUE(other->hasFocus());
    EXPECT_EQ(other->selectedText(), QStringLiteral("倉庫改修"));
    EXPECT_EQ(Only("Focus"), (QStringList{"F1:txtA_LostFocus", "F1:txtB_GotFocus"}));

    // A GotFocus that places the caret itself has the last word.
    QLineEdit* box = form->ui.txtA;
    box->setText(QStringLiteral("ABCD"));
    form->onGotFocusA = [box] { SelStart(box, 1); };
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
    ProcessPending();
    ASSERT_TRUE(box->hasFocus());
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(box->cursorPosition(), 1);

    // A click into the box that has the focus puts the caret under the mouse.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
    ProcessPending();
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(box->cursorPosition(), 4);
}

TEST_F(Input, KeyDownHandlerThatOpensAModalFormAndMovesTheFocus)
{
    // F1 opens a pick list; Enter moves on and is consumed (the way the
    // screens' key handlers work).
    const auto pick = Forms::Get<FormB>();
    pick->onEnd = [&] { pick.Hide(); };
    form->KeyPreview(true);
    form->onFormKeyDown = [&](int& KeyCode, int) {
        if (KeyCode == vbKeyF1) {
            pick.Show(vbModal);
            form->log("pick returned");
            KeyCode = 0;
        } else if (KeyCode == vbKeyReturn) {
            Form::SetFocus(form->ui.txtB);
            KeyCode = 0;
        }
    };
    Type(form->ui.txtA, Qt::Key_F1);
    EXPECT_TRUE(pick.Visible());
    QTest::mouseClick(pick->ui.cmdEnd, Qt::LeftButton);
    ProcessPending();
    EXPECT_TRUE(EventLog().contains("F1:pick returned"));
    EXPECT_FALSE(pick.Visible());

    EventLog().clear();
    form->ui.txtA->setFocus();
    ProcessPending();
    Type(form->ui.txtA, Qt::Key_Return);
    EXPECT_TRUE(form->ui.txtB->hasFocus());
    EXPECT_EQ(Only("Focus"), (QStringList{"F1:txtA_LostFocus", "F1:txtB_GotFocus"}));
    EXPECT_TRUE(Only("KeyPress").isEmpty());
}

TEST_F(Input, FocusEventsForMovesInsideTheForm)
{
    Type(form->ui.txtA, Qt::Key_Tab);
    EXPECT_TRUE(form->ui.txtB->hasFocus());
    EXPECT_EQ(Only("Focus"), (QStringList{"F1:txtA_LostFocus", "F1:txtB_GotFocus"}));
    EXPECT_EQ(form->ActiveControl(), form->ui.txtB);

    // A message box takes the focus and gives it back: no focus events.
    EventLog().clear();
    form->onGo = [] { MsgBox(QStringLiteral("確認")); };
    form->ui.cmdGo->setFocus();
    ProcessPending();
    EventLog().clear();
    QTest::keyClick(form->ui.cmdGo, Qt::Key_Space);
    ProcessPending();
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), box);
    box->buttons().at(0)->click();
    ProcessPending();
    form->activateWindow();
    ProcessPending();
    EXPECT_EQ(EventLog(), QStringList{"F1:cmdGo_Click"});

    // Another form in between: no focus events on coming back.
    const auto other = Forms::Get<FormB>();
    other.Show();
    ProcessPending();
    other.Hide();
    form->activateWindow();
    ProcessPending();
    EXPECT_TRUE(Only("F1:txt").isEmpty());
}

// Code may select the text of a box that has not the focus: the selection
// is kept but not shown until the focus comes to that box.
TEST_F(Input, OnlyTheFocusedBoxShowsItsSelection)
{
    const auto highlight = [](QLineEdit* box) { return box->palette().color(QPalette::Active, QPalette::Highlight); };
    const QColor plain = QApplication::palette(form->ui.txtA).color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(highlight(form->ui.txtA), plain);
    EXPECT_EQ(highlight(form->ui.txtB).alpha(), 0);
    Type(form->ui.txtA, Qt::Key_Tab);
    ASSERT_TRUE(form->ui.txtB->hasFocus());
    form->ui.txtA->setText(QStringLiteral("工事"));
    form->ui.txtA->selectAll();
    EXPECT_EQ(form->ui.txtA->selectedText(), QStringLiteral("工事"));
    EXPECT_EQ(highlight(form->ui.txtA).alpha(), 0);
    EXPECT_EQ(highlight(form->ui.txtB), plain);
    Form::SetFocus(form->ui.txtA);
    ProcessPending();
    EXPECT_EQ(highlight(form->ui.txtA), plain);
    EXPECT_EQ(highlight(form->ui.txtB).alpha(), 0);
}

TEST_F(Input, DropDownListTakesTheFocusWithoutFocusEvents)
{
    AddItem(form->ui.cmbA, QStringLiteral("見積書"));
    AddItem(form->ui.cmbA, QStringLiteral("請求書"));
    Form::SetFocus(form->ui.cmbA);
    ProcessPending();
    EventLog().clear();
    // The list drops down (a pop-up of its own takes the keyboard) and the
    // user picks an entry in it.
    form->ui.cmbA->showPopup();
    ProcessPending();
    QWidget* list = QApplication::focusWidget();
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->window(), &*form);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ProcessPending();
    EXPECT_TRUE(form->ui.cmbA->hasFocus());
    EXPECT_EQ(Only("Focus"), QStringList{});
    EXPECT_EQ(Only("cmbA_Click"), QStringList{"F1:cmbA_Click:1"});   // the second entry
    // Leaving the combo afterwards is a focus move of the form again.
    Form::SetFocus(form->ui.txtB);
    ProcessPending();
    EXPECT_EQ(Only("Focus"), (QStringList{"F1:cmbA_LostFocus", "F1:txtB_GotFocus"}));
}

TEST_F(Input, EditableComboRaisesChangeForTypingAndClickForTheList)
{
    QComboBox* combo = form->ui.cmbB;
    AddItem(combo, QStringLiteral("平成"));
    AddItem(combo, QStringLiteral("令和"));
    Form::SetFocus(combo);
    ProcessPending();
    EventLog().clear();

    // Typed text is a Change of each character.
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("R5"));
    ProcessPending();
    EXPECT_EQ(Only("cmbB"), (QStringList{"F1:cmbB_Change:R", "F1:cmbB_Change:R5"}));
    // The beginning of a list entry stays as typed; it is not completed.
    combo->lineEdit()->clear();
    EventLog().clear();
    Compose(combo->lineEdit(), QStringLiteral("令"));
    ProcessPending();
    EXPECT_EQ(Text(combo), QStringLiteral("令"));
    EXPECT_EQ(Only("cmbB"), QStringList{"F1:cmbB_Change:令"});

    // A choice from the list is a Click only, though it replaces the text.
    EventLog().clear();
    combo->showPopup();
    ProcessPending();
    QWidget* list = QApplication::focusWidget();
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ProcessPending();
    ASSERT_EQ(Only("cmbB").size(), 1);
    EXPECT_TRUE(Only("cmbB").first().startsWith("F1:cmbB_Click:"));

    // In code: ListIndex is a Click; Text is a Change when the text differs.
    EventLog().clear();
    ListIndex(combo, 0);
    Text(combo, QStringLiteral("H31"));
    Text(combo, QStringLiteral("H31"));
    ProcessPending();
    EXPECT_EQ(Only("cmbB"), (QStringList{"F1:cmbB_Click:平成", "F1:cmbB_Change:H31"}));

    // Its text selected on focus, as a text box's; a drop-down list has none.
    Text(combo, QStringLiteral("  5:山田"));
    SelectAll(combo);
    EXPECT_EQ(SelText(combo), QStringLiteral("  5:山田"));
    SelStart(combo, 2);
    SelLength(combo, 99);
    EXPECT_EQ(SelLength(combo), 4);
    EXPECT_EQ(SelText(combo), QStringLiteral("5:山田"));
    AddItem(form->ui.cmbA, QStringLiteral("なし"));
    ListIndex(form->ui.cmbA, 0);
    SelectAll(form->ui.cmbA);
    EXPECT_EQ(SelLength(form->ui.cmbA), 0);
    EXPECT_EQ(SelText(form->ui.cmbA), QString());
}

// A combo's Click is a choice from its list (in the list dropped down, by
// mouse or keys; the arrow and paging keys on the closed combo) or a
// ListIndex set in code; a text that merely names an entry when the focus
// leaves the combo, or Enter on it, is none.
TEST_F(Input, ComboClickComesOnlyFromAChoiceInItsList)
{
    const auto popupList = [] {
        ProcessPending();
        auto* list = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
        EXPECT_NE(list, nullptr);
        return list;
    };
    struct Case {
        const char* what;
        bool editable;
        std::function<void(QComboBox*)> act;
        bool click;
    };
    const Case cases[] = {
        {"an entry's text typed, Tab", true,
         [&](QComboBox* c) {
             Compose(c->lineEdit(), QStringLiteral("令和"));
             QTest::keyClick(c, Qt::Key_Tab);
         },
         false},
        {"an entry's text typed, the focus set elsewhere", true,
         [&](QComboBox* c) {
             Compose(c->lineEdit(), QStringLiteral("令和"));
             Form::SetFocus(form->ui.txtB);
         },
         false},
        {"an entry's text typed, the window left", true,
         [&](QComboBox* c) {
             Compose(c->lineEdit(), QStringLiteral("令和"));
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QCoreApplication::sendEvent(c, &out);
         },
         false},
        {"an entry's text typed, Enter", true,
         [&](QComboBox* c) {
             Compose(c->lineEdit(), QStringLiteral("令和"));
             QTest::keyClick(c, Qt::Key_Return);
         },
         false},
        {"a new text typed, Enter", true,
         [&](QComboBox* c) {
             Compose(c->lineEdit(), QStringLiteral("大正"));
             QTest::keyClick(c, Qt::Key_Return);
         },
         false},
        {"the list's entry clicked", true,
         [&](QComboBox* c) {
             c->showPopup();
             QAbstractItemView* list = popupList();
             ASSERT_NE(list, nullptr);
             const QRect entry = list->visualRect(list->model()->index(1, 0));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
         },
         true},
        {"the list's entry chosen by keys", true,
         [&](QComboBox* c) {
             c->showPopup();
             QAbstractItemView* list = popupList();
             ASSERT_NE(list, nullptr);
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Return);
         },
         true},
        {"Down on the closed editable combo", true, [](QComboBox* c) { QTest::keyClick(c, Qt::Key_Down); }, true},
        {"Down on the closed drop-down list", false, [](QComboBox* c) { QTest::keyClick(c, Qt::Key_Down); }, true},
        {"PageDown on the drop-down list", false, [](QComboBox* c) { QTest::keyClick(c, Qt::Key_PageDown); }, true},
        {"End on the drop-down list", false, [](QComboBox* c) { QTest::keyClick(c, Qt::Key_End); }, true},
        {"ListIndex in code", true, [](QComboBox* c) { ListIndex(c, 1); }, true},
        {"ListIndex in code, drop-down list", false, [](QComboBox* c) { ListIndex(c, 1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QComboBox* combo = c.editable ? form->ui.cmbB : form->ui.cmbA;
        Clear(combo);
        AddItem(combo, QStringLiteral("平成"));
        AddItem(combo, QStringLiteral("令和"));
        ListIndex(combo, 0);
        Form::SetFocus(combo);
        ProcessPending();
        if (c.editable)
            combo->lineEdit()->clear();
        EventLog().clear();
        c.act(combo);
        ProcessPending();
        const QString name = c.editable ? QStringLiteral("cmbB_Click") : QStringLiteral("cmbA_Click");
        EXPECT_EQ(Only(name).size(), c.click ? 1 : 0) << Only(name).join(' ').toStdString();
        // Nothing typed joins the list.
        EXPECT_EQ(ListCount(combo), 2);
    }
}

TEST_F(Input, GotFocusRunsAfterTheMoveSoItCanMoveTheFocusOrOpenABox)
{
    MsgBoxScript script;
    Form::SetFocus(form->ui.txtB);
    ProcessPending();
    EventLog().clear();
    bool hadFocus = false;
    form->onGotFocusA = [&] {
        hadFocus = form->ui.txtA->hasFocus();
        MsgBox(QStringLiteral("コードを入力して下さい。"));
        Form::SetFocus(form->ui.txtB);
    };
    Type(form->ui.txtB, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(hadFocus);
    EXPECT_EQ(script.boxes().size(), 1);
    EXPECT_TRUE(form->ui.txtB->hasFocus());
    EXPECT_EQ(Only("Focus"), (QStringList{"F1:txtB_LostFocus", "F1:txtA_GotFocus", "F1:txtA_LostFocus",
                                          "F1:txtB_GotFocus"}));
}

TEST_F(Input, DoEventsRunsPendingEventsInsideACommand)
{
    // Pending focus events and timer ticks run at DoEvents, before the
    // command goes on.
    form->Timer1.Interval(1);
    form->onGo = [&] {
        Form::SetFocus(form->ui.txtB);
        DoEvents();
        form->log("after focus");
        QElapsedTimer t;
        t.start();
        while (!EventLog().contains("F1:Timer1_Timer") && t.elapsed() < 2000)
            DoEvents();
        form->log("after tick");
    };
    QTest::mouseClick(form->ui.cmdGo, Qt::LeftButton);
    form->Timer1.Enabled(false);
    const QStringList log = EventLog();
    EXPECT_LT(log.indexOf("F1:txtB_GotFocus"), log.indexOf("F1:after focus"));
    EXPECT_LT(log.indexOf("F1:Timer1_Timer"), log.indexOf("F1:after tick"));
    EXPECT_NE(log.indexOf("F1:Timer1_Timer"), -1);
}

TEST_F(Input, KeysTypedWhileACommandRunsWaitUntilItHasEnded)
{
    // The user types while a command lets events run: the keys reach the
    // form and its box once the command has ended, in the order typed, as
    // soon as the event loop runs again.
    form->KeyPreview(true);
    auto typeKey = [&](Qt::Key key, const char* text) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                form->windowHandle(), type, key, Qt::NoModifier, QString::fromLatin1(text), false, 1);
    };
    form->onGo = [&] {
        typeKey(Qt::Key_X, "x");
        DoEvents();
        form->log("events ran:" + form->ui.txtA->text());
        typeKey(Qt::Key_Y, "y");
        DoEvents();
        form->log("done");
    };
    RaiseEvent(&*form, [&] { form->cmdGo_Click(); });
    EXPECT_EQ(EventLog(), (QStringList{"F1:cmdGo_Click", "F1:events ran:", "F1:done"}));

    QCoreApplication::processEvents();
    ProcessPending();
    EXPECT_EQ(form->ui.txtA->text(), QStringLiteral("xy"));
    EXPECT_EQ(Keys(), (QStringList{"F1:Form_KeyDown:88:0", "F1:txtA_KeyDown:88:0", "F1:Form_KeyPress:120",
                                   "F1:txtA_KeyPress:120", "F1:Form_KeyUp:88:0", "F1:txtA_KeyUp:88:0",
                                   "F1:Form_KeyDown:89:0", "F1:txtA_KeyDown:89:0", "F1:Form_KeyPress:121",
                                   "F1:txtA_KeyPress:121", "F1:Form_KeyUp:89:0", "F1:txtA_KeyUp:89:0"}));
}

TEST_F(Input, ALockThatKeepsTypingDropsTheOtherInputMadeWhileItWasHeld)
{
    // F2 in the first box starts a command that holds a lock of the form
    // while it lets events run; meanwhile the user types, presses function
    // keys, Esc, Down and Ctrl+A, and clicks cmdGo. Typing comes through, in
    // its order, once the command has ended (with TypingKept); the rest never
    // reaches the program.
    struct Case {
        CommandLatch::Input input;
        QString text;           // of the box afterwards
        QStringList keyDowns;   // of the box, after the command's F2
    };
    const Case cases[] = {
        {CommandLatch::Input::TypingKept, QStringLiteral("xy"),
         {"F1:txtA_KeyDown:88:0", "F1:txtA_KeyDown:90:0", "F1:txtA_KeyDown:8:0", "F1:txtA_KeyDown:37:0",
          "F1:txtA_KeyDown:39:0", "F1:txtA_KeyDown:89:0", "F1:txtA_KeyDown:13:0"}},
        {CommandLatch::Input::Dropped, QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.input));
        form->ui.txtA->clear();
        Form::SetFocus(form->ui.txtA);
        ProcessPending();
        CommandLatch latch(&*form, c.input);
        form->onKeyDownA = [&](int& KeyCode, int) {
            if (KeyCode != vbKeyF2)
                return;
            const CommandRun run(latch);
            // Input times count milliseconds: what follows is made while the
            // lock is held, and the command goes on after it.
            QThread::msleep(2);
            WindowKey(*form, Qt::Key_X, QStringLiteral("x"));
            WindowKey(*form, Qt::Key_F5);
            WindowKey(*form, Qt::Key_Z, QStringLiteral("z"));
            WindowKey(*form, Qt::Key_Escape, QStringLiteral("\x1b"));
            WindowKey(*form, Qt::Key_Backspace, QStringLiteral("\b"));
            WindowKey(*form, Qt::Key_Down);
            WindowKey(*form, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
            WindowKey(*form, Qt::Key_Left);
            WindowKey(*form, Qt::Key_Right);
            WindowKey(*form, Qt::Key_Y, QStringLiteral("y"));
            WindowClick(*form->ui.cmdGo);
            WindowKey(*form, Qt::Key_Return, QStringLiteral("\r"));
            DoEvents();
            QThread::msleep(2);
            DoEvents();
            form->log("command ends");
        };
        EventLog().clear();
        WindowKey(*form, Qt::Key_F2);
        DeliverInput();
        form->onKeyDownA = nullptr;
        const QStringList log = EventLog();
        const qsizetype ended = log.indexOf("F1:command ends");
        ASSERT_NE(ended, -1);
        EXPECT_EQ(log.mid(ended + 1).filter("KeyDown"), c.keyDowns);
        EXPECT_EQ(form->ui.txtA->text(), c.text);
        EXPECT_FALSE(log.contains("F1:cmdGo_Click"));
        EXPECT_TRUE(form->ui.txtA->hasFocus());
    }
    // A click made once the lock is given back clicks.
    QThread::msleep(2);
    WindowClick(*form->ui.cmdGo);
    DeliverInput();
    EXPECT_TRUE(EventLog().contains("F1:cmdGo_Click"));
}

TEST_F(Input, ValuesSetInCodeRaiseTheirEvents)
{
    // Option buttons: setting True raises Click when the choice changes; on
    // the button already selected it raises nothing, and neither does the
    // user's click on it.
    Value(form->Option1(99), true);
    Value(form->Option1(99), true);
    QTest::mouseClick(form->Option1(99), Qt::LeftButton, {}, QPoint(6, 12));
    ProcessPending();
    EXPECT_EQ(Only("Option1"), (QStringList{"F1:Option1_Click:99"}));
    EXPECT_FALSE(Value(form->Option1(0)));
    // A user's click on another button of the group.
    QTest::mouseClick(form->Option1(1), Qt::LeftButton, {}, QPoint(6, 12));
    ProcessPending();
    EXPECT_EQ(Only("Option1").last(), QStringLiteral("F1:Option1_Click:1"));

    // Check boxes: a change raises Click.
    EventLog().clear();
    Value(form->ui.chkA, vbChecked);
    Value(form->ui.chkA, vbChecked);
    Value(form->ui.chkA, vbUnchecked);
    EXPECT_EQ(Only("chkA"), (QStringList{"F1:chkA_Click", "F1:chkA_Click"}));

    // Combos: adding raises nothing and selects nothing; ListIndex raises Click.
    EventLog().clear();
    AddItem(form->ui.cmbA, QStringLiteral("見積書"));
    AddItem(form->ui.cmbA, QStringLiteral("請求書"));
    ItemData(form->ui.cmbA, 1, 4815);
    EXPECT_EQ(ListIndex(form->ui.cmbA), -1);
    EXPECT_EQ(ListCount(form->ui.cmbA), 2);
    EXPECT_EQ(NewIndex(form->ui.cmbA), 1);
    ListIndex(form->ui.cmbA, 1);
    ListIndex(form->ui.cmbA, 1);
    Text(form->ui.cmbA, QStringLiteral("見積書"));
    EXPECT_EQ(Text(form->ui.cmbA), QStringLiteral("見積書"));
    EXPECT_EQ(ItemData(form->ui.cmbA, 1), 4815);
    EXPECT_EQ(List(form->ui.cmbA, 1), QStringLiteral("請求書"));
    Clear(form->ui.cmbA);
    EXPECT_EQ(ListCount(form->ui.cmbA), 0);
    EXPECT_EQ(Only("cmbA"), (QStringList{"F1:cmbA_Click:1", "F1:cmbA_Click:1", "F1:cmbA_Click:0"}));
    EXPECT_THROW(ListIndex(form->ui.cmbA, 3), RuntimeError);

    // Text set in code raises Change when it differs.
    EventLog().clear();
    Text(form->ui.txtA, QStringLiteral("abc"));
    Text(form->ui.txtA, QStringLiteral("abc"));
    EXPECT_EQ(Only("Change"), QStringList{"F1:txtA_Change:abc"});

    // The user's choice in a combo (keyboard) raises Click; Enter on a
    // focused command button clicks it.
    EventLog().clear();
    AddItem(form->ui.cmbA, QStringLiteral("見積書"));
    AddItem(form->ui.cmbA, QStringLiteral("請求書"));
    ListIndex(form->ui.cmbA, 0);
    form->ui.cmbA->setFocus();
    Type(form->ui.cmbA, Qt::Key_Down);
    form->ui.cmdGo->setFocus();
    Type(form->ui.cmdGo, Qt::Key_Return);
    EXPECT_EQ(Log(), (QStringList{"F1:cmbA_Click:0", "F1:cmbA_Click:1", "F1:cmdGo_Click"}));

    // A label's click.
    EventLog().clear();
    QTest::mouseClick(form->ui.lblA, Qt::LeftButton);
    ProcessPending();
    EXPECT_EQ(EventLog(), QStringList{"F1:lblA_Click"});
}

TEST_F(Input, LockedDisabledAndHiddenControls)
{
    // A locked box keeps the focus and its key events but takes no typing;
    // code still sets its text.
    Locked(form->ui.txtA, true);
    Type(form->ui.txtA, Qt::Key_A);
    EXPECT_TRUE(form->ui.txtA->text().isEmpty());
    EXPECT_EQ(Keys(), (QStringList{"F1:txtA_KeyDown:65:0", "F1:txtA_KeyPress:97", "F1:txtA_KeyUp:65:0"}));
    Text(form->ui.txtA, QStringLiteral("固定"));
    EXPECT_EQ(Only("Change"), QStringList{"F1:txtA_Change:固定"});
    Locked(form->ui.txtA, false);
    Type(form->ui.txtA, Qt::Key_A);
    EXPECT_EQ(form->ui.txtA->text(), QStringLiteral("固定a"));

    // A disabled or hidden control is passed over by Tab, and giving it the
    // focus leaves the focus where it is (no error that ends the program).
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        form->ui.txtB->setEnabled(hide);
        Visible(form->ui.txtB, !hide);
        Form::SetFocus(form->ui.txtA);
        ProcessPending();
        Type(form->ui.txtA, Qt::Key_Tab);
        EXPECT_NE(form->ActiveControl(), form->ui.txtB);
        EXPECT_NE(form->ActiveControl(), form->ui.txtA);
        QWidget* had = form->ActiveControl();
        EXPECT_NO_THROW(Form::SetFocus(form->ui.txtB));
        ProcessPending();
        EXPECT_EQ(form->ActiveControl(), had);
    }
    EXPECT_FALSE(Visible(form->ui.txtB));
    // A control keeps its own Visible while its form is hidden.
    Visible(form->ui.txtB, true);
    form->Hide();
    EXPECT_TRUE(Visible(form->ui.txtB));
    EXPECT_FALSE(form->ui.txtB->isVisible());
}

TEST_F(Input, MaxLengthCountsCodePage932Bytes)
{
    QLineEdit* box = form->ui.txtA;
    MaxLength(box, 5);
    QTest::keyClicks(box, QStringLiteral("ab"));
    Compose(box, QStringLiteral("あ"));   // 4 bytes
    EXPECT_EQ(box->text(), QStringLiteral("abあ"));
    Compose(box, QStringLiteral("い"));   // would be 6: refused
    EXPECT_EQ(box->text(), QStringLiteral("abあ"));
    QTest::keyClicks(box, QStringLiteral("cd"));   // the second would be 6
    ProcessPending();
    EXPECT_EQ(box->text(), QStringLiteral("abあc"));

    // A paste past the limit keeps the whole characters that fit, wherever
    // it goes in; when none fits it is refused.
    ExpectPastes(box, {
                          {"ab", 2, "かな", "abか"},
                          {"ab", 1, "かな", "aかb"},
                          {"abか", 4, "か", "abか"},
                          {"", 0, "a😀😀😀😀😀", "a😀😀😀😀"}, // outside the code page: one byte, as "?"
                          {"", 0, "山𠮷𠮷𠮷𠮷", "山𠮷𠮷𠮷"},
                          {"a", 1, "ｱ😀かな", "aｱ😀か"},
                      });
    box->setText(QStringLiteral("abか"));

    // Text set in code is not limited; no limit at 0.
    Text(box, QStringLiteral("株式会社テスト"));
    EXPECT_EQ(box->text(), QStringLiteral("株式会社テスト"));
    EXPECT_EQ(MaxLength(box), 5);
    MaxLength(box, 0);
    box->end(false);
    Compose(box, QStringLiteral("長い"));
    EXPECT_EQ(box->text(), QStringLiteral("株式会社テスト長い"));
}

// A box kept in characters takes no more of them than are kept, whichever
// limit a text meets first: typed, composed or pasted.
TEST_F(Input, MaxLengthTakesACharacterLimitBesideTheBytes)
{
    QLineEdit* box = form->ui.txtA;
    MaxLength(box, 8, 5);
    EXPECT_EQ(MaxCharacters(box), 5);
    QTest::keyClicks(box, QStringLiteral("abcdef")); // six characters of six bytes
    ProcessPending();
    EXPECT_EQ(box->text(), QStringLiteral("abcde"));
    Compose(box, QStringLiteral("x"));
    EXPECT_EQ(box->text(), QStringLiteral("abcde"));

    ExpectPastes(box, {
                          {"", 0, "abcdefgh", "abcde"},      // the characters are met first
                          {"", 0, "かなかなか", "かなかな"}, // the bytes are
                          {"ab", 1, "xyzw", "axyzb"},
                          {"", 0, "😀😀😀😀😀😀", "😀😀😀😀😀"}, // one character each
                          {"", 0, "ｱｲｳｴｵｶ", "ｱｲｳｴｵ"},
                      });
    box->clear();
    Compose(box, QStringLiteral("ABCDEFG"));
    EXPECT_EQ(box->text(), QStringLiteral("ABCDE"));

    // The byte limit set again keeps the characters' limit; both at 0 lift it.
    MaxLength(box, 20);
    EXPECT_EQ(MaxCharacters(box), 5);
    box->clear();
    QTest::keyClicks(box, QStringLiteral("abcdef"));
    ProcessPending();
    EXPECT_EQ(box->text(), QStringLiteral("abcde"));
    MaxLength(box, 0, 0);
    box->end(false);
    Compose(box, QStringLiteral("fgh"));
    EXPECT_EQ(box->text(), QStringLiteral("abcdefgh"));
}

TEST_F(Input, ComposedTextGoesThroughKeyPress)
{
    form->KeyPreview(true);
    form->onFormKeyPress = [](int& KeyAscii) {
        if (KeyAscii == QChar(u'\'').unicode())
            KeyAscii = 0;   // a quote is dropped
    };
    Compose(form->ui.txtA, QStringLiteral("山'田"));
    EXPECT_EQ(form->ui.txtA->text(), QStringLiteral("山田"));
    EXPECT_EQ(Only("txtA_KeyPress").size(), 2);
}

// The typed-text check sees what each edit puts in, however it comes, in
// every box of a form and the edit box of an editable combo: a refused edit
// leaves the box as it was, and its message follows the edit.
TEST_F(Input, TypedTextCheckRefusesAnEditWithItsMessage)
{
    QStringList seen;
    SetTypedTextCheck([&seen](const QString& typed) {
        seen << typed;
        return typed.contains(u'#') ? QStringLiteral("「#」は入力できません。") : QString();
    });
    MsgBoxScript script;
    QLineEdit* box = form->ui.txtA;
    MaxLength(box, 6);
    struct Edit {
        const char* how;
        QWidget* target;
        std::function<void()> make;
    } edits[] = {
        {"key", box, [box] { QTest::keyClicks(box, QStringLiteral("#")); }},
        {"input method", box, [box] { Compose(box, QStringLiteral("あ#")); }},
        {"paste", box,
         [box] {
             QApplication::clipboard()->setText(QStringLiteral("x#y"));
             box->paste();
         }},
        {"combo", form->ui.cmbB, [this] { Compose(form->ui.cmbB->lineEdit(), QStringLiteral("#")); }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.how);
        Form::SetFocus(e.target);
        ProcessPending();
        QLineEdit* edit = qobject_cast<QLineEdit*>(e.target) ? box : form->ui.cmbB->lineEdit();
        edit->setText(QStringLiteral("ab"));
        edit->end(false);
        const int shown = int(script.boxes().size());
        e.make();
        ProcessPending();
        EXPECT_EQ(edit->text(), QStringLiteral("ab"));
        ASSERT_EQ(script.boxes().size(), shown + 1);
        EXPECT_EQ(script.boxes().back().prompt, QStringLiteral("「#」は入力できません。"));
        EXPECT_EQ(script.boxes().back().icon(), vbExclamation);
    }
    // What passes goes in within the limits, the check seeing only the new
    // text; text set in code is not checked.
    Form::SetFocus(box);
    ProcessPending();
    box->setText(QStringLiteral("ab"));
    box->end(false);
    seen.clear();
    Compose(box, QStringLiteral("cdefg"));
    EXPECT_EQ(box->text(), QStringLiteral("abcdef"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("cdefg")});
    Text(box, QStringLiteral("##"));
    EXPECT_EQ(box->text(), QStringLiteral("##"));
    EXPECT_EQ(script.boxes().size(), 4);
    SetTypedTextCheck({});
}

TEST_F(Input, InputMethodOffInNumberBoxes)
{
    QLineEdit* number = form->ui.txtA;
    QLineEdit* name = form->ui.txtB;
    IMEMode(number, vbIMEDisable);
    IMEMode(name, vbIMEHiragana);
    EXPECT_FALSE(InputMethodEnabled(number));
    EXPECT_TRUE(InputMethodEnabled(name));
    // Locking and unlocking keeps it off.
    Locked(number, true);
    Locked(number, false);
    EXPECT_FALSE(InputMethodEnabled(number));
    // What the platform's input method asks the focused box.
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
    QCoreApplication::sendEvent(number, &query);
    EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
    EXPECT_TRUE(Qt::InputMethodHints(query.value(Qt::ImHints).toInt()) & Qt::ImhLatinOnly);
}

TEST_F(Input, ControlArraysAndTwipsAndColours)
{
    EXPECT_EQ(form->Option1.Indexes(), (QList<int>{0, 1, 99}));
    EXPECT_EQ(form->Option1.IndexOf(form->Option1(99)), 99);
    try {
        form->Option1(2);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 340);
    }

    Move(form->ui.lblA, 150, 300, 3000, 360);
    EXPECT_EQ(form->ui.lblA->geometry(), QRect(10, 20, 200, 24));
    EXPECT_DOUBLE_EQ(Form::Width(form->ui.lblA), 3000);
    Left(form->ui.lblA, (form->ScaleWidth() - Width(form->ui.lblA)) / 2);
    EXPECT_EQ(form->ui.lblA->x(), (form->width() - 200) / 2);

    struct { long value; QColor color; } colours[] = {
        {0x80, QColor(128, 0, 0)}, {0xFF0000, QColor(0, 0, 255)}, {0x8000, QColor(0, 128, 0)},
        {0xFFFFC0, QColor(192, 255, 255)},
    };
    for (const auto& c : colours) {
        EXPECT_EQ(ToQColor(c.value), c.color) << c.value;
        EXPECT_EQ(FromQColor(c.color), c.value);
    }
    ForeColor(form->ui.cmdGo, 0xFF0000);
    EXPECT_EQ(ForeColor(form->ui.cmdGo), 0xFF0000);
    BackColor(form->ui.lblA, 0xFFFFC0);
    EXPECT_EQ(BackColor(form->ui.lblA), 0xFFFFC0);
    EXPECT_EQ(ToQColor(long(0x8000000F)), QApplication::palette().color(QPalette::Button));
}

TEST_F(Input, MenuItemsClickWhenChosen)
{
    QMenuBar* bar = form->ui.menubar;
    QMenu* menu = form->ui.Titol;
    auto choose = [&](QAction* item) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ProcessPending();
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        ProcessPending();
    };
    choose(form->ui.Shiharai);
    EXPECT_EQ(Log(), QStringList{"F1:Shiharai_Click"});
    // A disabled item does nothing.
    form->ui.Seikyu->setEnabled(false);
    EventLog().clear();
    choose(form->ui.Seikyu);
    menu->hide();
    EXPECT_EQ(Log(), QStringList());
}

TEST_F(Input, ListBoxWithSeveralSelectedEntries)
{
    QListWidget* list = form->ui.lstA;
    for (const char* entry : {"1\t   \\10,000\t本社", "2\t   \\20,000\t支店", "3\t   \\30,000\t倉庫"})
        AddItem(list, QString::fromUtf8(entry));
    ItemData(list, NewIndex(list), 3);
    EXPECT_EQ(ListCount(list), 3);
    EXPECT_EQ(ListIndex(list), -1);
    EXPECT_EQ(ItemData(list, 2), 3);
    EXPECT_TRUE(Only("lstA").isEmpty());

    // The user picks the first and the last entry; each pick is a Click.
    for (int row : {0, 2})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    ProcessPending();
    EXPECT_EQ(Only("lstA"), (QStringList{"F1:lstA_Click:0", "F1:lstA_Click:2"}));
    // Removing the selected entries from the last to the first.
    for (int i = ListCount(list) - 1; i >= 0; --i)
        if (Selected(list, i))
            RemoveItem(list, i);
    EXPECT_EQ(ListCount(list), 1);
    EXPECT_TRUE(List(list, 0).startsWith(QStringLiteral("2\t")));
    EXPECT_EQ(List(list, 5), QString());
    EXPECT_THROW(Selected(list, 1), RuntimeError);

    // In code: Selected and ListIndex raise Click; Clear empties the list.
    EventLog().clear();
    Selected(list, 0, true);
    ListIndex(list, 0);
    EXPECT_EQ(Only("lstA").size(), 2);
    EXPECT_TRUE(Selected(list, 0));
    Clear(list);
    EXPECT_EQ(ListCount(list), 0);
    EXPECT_EQ(NewIndex(list), -1);
}

TEST_F(Input, DriveFolderAndFileListsOfTheRestoreScreen)
{
    TempDrive drive;
    const QString root = QDir::cleanPath(drive.root());
    QDir(root).mkpath(QStringLiteral("Backup/old"));
    QDir(root).mkpath(QStringLiteral("QTX"));
    for (const char* name : {"Delbrane20240501093000.mdb", "DELBRANE2023.MDB", "Delbrane.txt", "other.mdb"})
        QFile(root + QStringLiteral("/Backup/") + QString::fromUtf8(name)).open(QIODevice::WriteOnly);
    auto& ui = form->ui;
    ui.Drive1->Refresh();
    EXPECT_EQ(ui.Drive1->itemText(0), root);   // the program's drive comes first
    ui.File1->Pattern(QStringLiteral("Delbrane*.mdb"));

    // The user chooses the program's drive from the list: the folder list
    // opens it, and the file list follows the folder list. Choosing the drive
    // that is chosen already opens it as well, as on a machine whose only
    // listed drive is the program's; set in code to the same drive, nothing
    // happens.
    const auto chooseDrive = [&](int index) {
        ui.Drive1->showPopup();
        QAbstractItemView* popup = ui.Drive1->view();
        popup->setCurrentIndex(popup->model()->index(index, 0));
        QTest::keyClick(popup, Qt::Key_Return);
        ProcessPending();
    };
    for (const bool chosenAlready : {false, true}) {
        SCOPED_TRACE(chosenAlready ? "drive chosen already" : "drive chosen before");
        QSignalBlocker quiet(ui.Drive1);
        ui.Drive1->setCurrentIndex(chosenAlready ? 0 : -1);
        quiet.unblock();
        ui.Dir1->Path(QDir::tempPath());
        EventLog().clear();
        chooseDrive(0);
        EXPECT_EQ(ui.Drive1->Drive(), root);
        EXPECT_EQ(Only("Drive1_Change").size(), 1);
        ASSERT_FALSE(Only("Dir1_Change").isEmpty());
        EXPECT_EQ(Only("Dir1_Change").last(), "F1:Dir1_Change:" + root);
        EXPECT_EQ(ui.Dir1->Path(), root);
    }
    EventLog().clear();
    ui.Drive1->setCurrentIndex(0);
    ProcessPending();
    EXPECT_EQ(Only("Drive1_Change"), QStringList());
    ASSERT_EQ(ui.Dir1->ListCount(), 2);
    EXPECT_EQ(ui.Dir1->List(0), root + QStringLiteral("/Backup"));
    EXPECT_EQ(ui.Dir1->List(1), root + QStringLiteral("/QTX"));
    EXPECT_EQ(ui.Dir1->List(-1), root);

    // A click marks a folder; a double-click opens it.
    QListWidget* dirs = ui.Dir1;
    ASSERT_NE(dirs->item(dirs->currentRow() + 1), nullptr);
    const QRect backup = dirs->visualItemRect(dirs->item(dirs->currentRow() + 1));
    QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, backup.center());
    EXPECT_EQ(ui.Dir1->ListIndex(), 0);
    EXPECT_EQ(ui.Dir1->Path(), root);
    EventLog().clear();
    QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, backup.center());
    ProcessPending();
    EXPECT_EQ(Log(), QStringList{"F1:Dir1_Change:" + root + "/Backup"});
    EXPECT_EQ(ui.Dir1->ListIndex(), -1);
    EXPECT_EQ(ui.Dir1->List(-2), root);

    // The backup files, matched without regard to case; none chosen yet.
    EXPECT_EQ(ListCount(ui.File1), 2);
    EXPECT_EQ(List(ui.File1, 0), QStringLiteral("DELBRANE2023.MDB"));
    EXPECT_EQ(ui.File1->FileName(), QString());
    ASSERT_NE(ui.File1->item(1), nullptr);
    QTest::mouseClick(ui.File1->viewport(), Qt::LeftButton, {}, ui.File1->visualItemRect(ui.File1->item(1)).center());
    ProcessPending();
    EXPECT_EQ(Only("File1"), QStringList{"F1:File1_Click:Delbrane20240501093000.mdb"});

    // By the keys: in a list read afresh, where the focus rests on the first
    // file and none is chosen, the first arrow key chooses it, the next one
    // moves on.
    ui.File1->Refresh();
    ui.File1->setFocus();
    ui.File1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    EventLog().clear();
    QTest::keyClick(ui.File1, Qt::Key_Down);
    ProcessPending();
    EXPECT_EQ(ui.File1->FileName(), QStringLiteral("DELBRANE2023.MDB"));
    QTest::keyClick(ui.File1, Qt::Key_Down);
    ProcessPending();
    EXPECT_EQ(ui.File1->FileName(), QStringLiteral("Delbrane20240501093000.mdb"));
    EXPECT_EQ(Only("File1"), (QStringList{"F1:File1_Click:DELBRANE2023.MDB", "F1:File1_Click:Delbrane20240501093000.mdb"}));

    // A path set in code raises Change once; a folder that is gone is error 76.
    EventLog().clear();
    ui.Dir1->Path(root + QStringLiteral("/backup/OLD"));
    ui.Dir1->Path(root + QStringLiteral("/Backup/old"));
    EXPECT_EQ(Only("Dir1_Change"), QStringList{"F1:Dir1_Change:" + root + "/Backup/old"});
    EXPECT_EQ(ui.File1->FileName(), QString());
    EXPECT_EQ(ListCount(ui.File1), 0);
    try {
        ui.Dir1->Path(root + QStringLiteral("/nowhere"));
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 76);
    }
}

} // namespace
