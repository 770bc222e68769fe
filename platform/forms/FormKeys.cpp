// Key and mouse dispatch of the forms runtime: keys pass the form's and the
// control's key procedures before the control gets them; mouse events and
// composed text go the same way. Ctrl+A selects the whole text of a box, and
// a click that brings the focus into a box selects its text as entering it
// with the keys does.
#include "platform/forms/Form.h"

#include "platform/forms/Runtime.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace vb {

// ---------------------------------------------------------------------------
// Key codes

namespace {

int VbKeyCode(const QKeyEvent* e)
{
    const int k = e->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vbKeyF1 + (k - Qt::Key_F1);
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9)
        return vbKeyNumpad0 + (k - Qt::Key_0);
    if (keypad) {
        switch (k) {
        case Qt::Key_Asterisk: return vbKeyMultiply;
        case Qt::Key_Plus: return vbKeyAdd;
        case Qt::Key_Minus: return vbKeySubtract;
        case Qt::Key_Period: return vbKeyDecimal;
        case Qt::Key_Slash: return vbKeyDivide;
        default: break;
        }
    }
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;
    switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Clear: return vbKeyClear;
    case Qt::Key_Return: case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Pause: return vbKeyPause;
    case Qt::Key_CapsLock: return vbKeyCapital;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Equal: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    default: break;
    }
    return 0;
}

int VbShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0)
        | (m & Qt::AltModifier ? vbAltMask : 0);
}

bool ImeOff(const QWidget* w)
{
    const int mode = IMEMode(w);
    return mode == vbIMEOff || mode == vbIMEDisable || mode == vbIMEAlpha;
}

// The edit field of a text box or of an editable combo box, else nullptr.
QLineEdit* EditField(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

int VbButtons(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? vbLeftButton : 0) | (b & Qt::RightButton ? vbRightButton : 0)
        | (b & Qt::MiddleButton ? vbMiddleButton : 0);
}

// A key that the runtime took from Qt and hands on once the form's and the
// control's procedures have seen it.
struct KeyJob {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode, virtualKey, nativeModifiers;
    QString text;
    bool autoRepeat;
    int count;
};

// A key that types into a box or edits the line typed: a character (with
// no Ctrl or Alt), Enter, Tab, and Backspace, Delete and the moves along a
// line. Function keys, Esc and the keys that move in a list or a grid are
// none.
bool TypingKey(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab:
    case Qt::Key_Backspace: case Qt::Key_Delete: case Qt::Key_Left: case Qt::Key_Right:
    case Qt::Key_Home: case Qt::Key_End:
        return true;
    default:
        break;
    }
    const QString text = e->text();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isPrint(); });
}

void Deliver(QWidget* receiver, const KeyJob& k, const QString& text)
{
    QKeyEvent copy(k.type, k.key, k.modifiers, k.scanCode, k.virtualKey, k.nativeModifiers, text, k.autoRepeat, k.count);
    Runtime::instance().resend(receiver, &copy);
}

} // namespace

bool Runtime::keyEvent(QWidget* receiver, Form* f, QKeyEvent* e)
{
    KeyJob k{e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
             e->nativeModifiers(), e->text(), e->isAutoRepeat(), e->count()};
    QPointer<QWidget> target(receiver);
    QPointer<Form> form(f);
    RaiseEvent(f, [k, target, form] {
        if (!form)
            return;
        QWidget* control = nullptr;
        const Form::Handlers* h = target ? form->HandlersOf(target, &control) : nullptr;
        const int shift = VbShift(k.modifiers);
        int keyCode = 0;
        bool selectAll = false;
        {
            QKeyEvent probe(k.type, k.key, k.modifiers, k.text);
            keyCode = VbKeyCode(&probe);
            selectAll = probe.matches(QKeySequence::SelectAll);
        }
        const bool hadCode = keyCode != 0;
        // The form sees the key first when it previews keys, and it is the
        // receiver itself when none of its controls has the focus.
        const bool toForm = form->keyPreview_ || target == form;
        if (k.type == QEvent::KeyRelease) {
            if (hadCode && toForm)
                form->Form_KeyUp(keyCode, shift);
            if (hadCode && keyCode && h && h->keyUp)
                h->keyUp(keyCode, shift);
            if (target && !(hadCode && keyCode == 0))
                Deliver(target, k, k.text);
            return;
        }
        // Tab moves the focus before any box sees it as a key: the key-down
        // events are told of it, but a filter that zeroes every other code
        // (or character) cannot keep the focus in its box.
        const bool tab = k.key == Qt::Key_Tab || k.key == Qt::Key_Backtab;
        if (hadCode && toForm)
            form->Form_KeyDown(keyCode, shift);
        if (hadCode && keyCode && h && h->keyDown)
            h->keyDown(keyCode, shift);
        // Ctrl+A selects the whole text of a box as Tab moves on: told to the
        // key-down events, but no filter of theirs keeps it from the box, and
        // no character for the key-press ones (a number box refuses it as one).
        if (QLineEdit* edit = selectAll && target ? EditField(target) : nullptr) {
            edit->selectAll();
            return;
        }
        if (hadCode && keyCode == 0 && !tab)
            return;   // consumed
        QString text = k.text;
        if (text.size() == 1 && !tab) {
            int keyAscii = text.at(0).unicode();
            if (toForm)
                form->Form_KeyPress(keyAscii);
            if (keyAscii && h && h->keyPress)
                h->keyPress(keyAscii);
            if (keyAscii == 0)
                return;   // consumed
            if (keyAscii != text.at(0).unicode())
                text = QString(QChar(char16_t(keyAscii)));
        }
        if (target)
            Deliver(target, k, text);
    });
    return true;
}

void Runtime::resend(QWidget* receiver, QEvent* event)
{
    const QEvent* before = resending;
    resending = event;
    QCoreApplication::sendEvent(receiver, event);
    resending = before;
}

bool Runtime::composedText(QWidget* receiver, Form* f, QInputMethodEvent* e)
{
    // Each character the input method hands over is a key press of its own
    // for the form and the control (a zeroed KeyAscii drops the character).
    const Form::Handlers* h = f->HandlersOf(receiver);
    if (!f->keyPreview_ && !(h && h->keyPress))
        return false;
    struct Composed {
        QString preedit;
        QList<QInputMethodEvent::Attribute> attributes;
        QString commit;
        int start, length;
    } c{e->preeditString(), e->attributes(), e->commitString(), e->replacementStart(), e->replacementLength()};
    QPointer<QWidget> target(receiver);
    QPointer<Form> form(f);
    RaiseEvent(f, [c, target, form] {
        if (!form || !target)
            return;
        QString text;
        for (QChar ch : c.commit) {
            int keyAscii = ch.unicode();
            if (form->keyPreview_)
                form->Form_KeyPress(keyAscii);
            const Form::Handlers* hh = target ? form->HandlersOf(target) : nullptr;
            if (keyAscii && hh && hh->keyPress)
                hh->keyPress(keyAscii);
            if (keyAscii)
                text += QChar(char16_t(keyAscii));
        }
        if (!target)
            return;
        QInputMethodEvent copy(c.preedit, c.attributes);
        copy.setCommitString(text, c.start, c.length);
        Runtime::instance().resend(target, &copy);
    });
    return true;
}

bool Runtime::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::InputMethod:
        if (event == resending)
            break;
        // A window gets the input first: input made while a lock that drops
        // its input was held goes no further.
        if (watched->isWindowType())
            return !inputTaken(watched, event);
        if (watched->isWidgetType() && formOf(static_cast<QWidget*>(watched)) && !focusEventsBeforeInput())
            return true;
        break;
    default:
        break;
    }
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (event == resending || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        Form* f = formOf(w);
        if (!f || !f->loaded_)
            return false;
        if (ended || f->unloaded_)
            return true;
        return keyEvent(w, f, static_cast<QKeyEvent*>(event));
    }
    case QEvent::FocusIn: {
        // A mouse press that brings the focus into a box selects its whole
        // text, as Tab does; the box's GotFocus runs after it, before the
        // press itself.
        if (!watched->isWidgetType())
            return false;
        clickedInto = nullptr;
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        Form* f = formOf(w);
        if (!f || !f->loaded_)
            return false;
        if (QLineEdit* edit = EditField(controlOf(w))) {
            edit->selectAll();
            clickedInto = edit;
        }
        return false;
    }
    case QEvent::MouseMove:
        // The mouse moved with the button still held after such a press
        // selects nothing either.
        return clickHeld && watched == clickHeld && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton);
    case QEvent::InputMethodQuery: {
        // A box with the input method off tells the input method so, whatever
        // its class would answer.
        if (!watched->isWidgetType() || !ImeOff(static_cast<QWidget*>(watched)))
            return false;
        auto* q = static_cast<QInputMethodQueryEvent*>(event);
        watched->event(q);
        if (q->queries() & Qt::ImEnabled)
            q->setValue(Qt::ImEnabled, false);
        return true;
    }
    case QEvent::InputMethod: {
        if (event == resending || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // A box with the input method off takes no composed text.
        if (ImeOff(w))
            return true;
        Form* f = formOf(w);
        auto* im = static_cast<QInputMethodEvent*>(event);
        if (!f || !f->loaded_ || f->unloaded_ || ended || im->commitString().isEmpty())
            return false;
        return composedText(w, f, im);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        auto* me = static_cast<QMouseEvent*>(event);
        // The press of the click that brought the focus into a box does not
        // reach the box: the box keeps the selection its focus gave it
        // instead of taking the caret under the mouse. A click into the box
        // that already has the focus places the caret as usual.
        bool keepSelection = false;
        if (type == QEvent::MouseButtonPress) {
            keepSelection = clickedInto && w == clickedInto && me->button() == Qt::LeftButton;
            clickedInto = nullptr;
            clickHeld = keepSelection ? w : nullptr;
        } else if (type == QEvent::MouseButtonRelease && w == clickHeld) {
            clickHeld = nullptr;
        }
        Form* f = formOf(w);
        if (!f || !f->loaded_ || f->unloaded_ || ended)
            return keepSelection;
        auto it = f->handlers_.find(w);
        if (it == f->handlers_.end())
            return keepSelection;
        const Form::Handlers& h = it->second;
        const int shift = VbShift(me->modifiers());
        const float x = float(ToTwips(1) * me->position().x());
        const float y = float(ToTwips(1) * me->position().y());
        QPointer<Form> form(f);
        QPointer<QWidget> ctl(w);
        if (type == QEvent::MouseButtonPress && h.mouseDown) {
            const int button = VbButtons(me->button());
            RaiseEvent(f, [form, ctl, button, shift, x, y] {
                if (form && ctl)
                    if (auto hh = form->HandlersOf(ctl); hh && hh->mouseDown)
                        hh->mouseDown(button, shift, x, y);
            });
        } else if (type == QEvent::MouseButtonRelease) {
            const int button = VbButtons(me->button());
            if (h.mouseUp)
                RaiseEvent(f, [form, ctl, button, shift, x, y] {
                    if (form && ctl)
                        if (auto hh = form->HandlersOf(ctl); hh && hh->mouseUp)
                            hh->mouseUp(button, shift, x, y);
                });
            // Labels and panels have no click of their own.
            if (h.click && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QComboBox*>(w)
                && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint()) && form && ctl)
                form->Raise(ctl, Form::Ev::Click);
        } else if (type == QEvent::MouseButtonDblClick && h.dblClick) {
            form->Raise(w, Form::Ev::DblClick);
        }
        return keepSelection;
    }
    default:
        return false;
    }
}

bool Runtime::inputTaken(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    auto spanOf = [watched](const InputSpan& span) {
        return span.window && static_cast<QObject*>(span.window->windowHandle()) == watched;
    };
    if (type == QEvent::InputMethod)
        return droppedSpans.isEmpty() || !spanOf(droppedSpans.last()) || droppedSpans.last().keepsTyping
            || inputClock() > droppedSpans.last().to;
    auto* input = static_cast<QInputEvent*>(event);
    const quint64 t = input->timestamp();
    if (type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease) {
        // The release of a press that was dropped goes with it.
        if (type == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (droppedKeys.contains(key)) {
                if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                    droppedKeys.removeAll(key);
                return false;
            }
        } else {
            const int button = int(static_cast<QMouseEvent*>(event)->button());
            if (droppedButtons & button) {
                droppedButtons &= ~button;
                return false;
            }
        }
        noteInput(t);
        return true;
    }
    // Typing made during a span that keeps it is taken as if typed
    // afterwards: it reaches the control that has the focus now.
    for (const InputSpan& span : droppedSpans) {
        if (spanOf(span) && t >= span.from && t <= span.to
            && !(span.keepsTyping && type == QEvent::KeyPress && TypingKey(static_cast<QKeyEvent*>(event)))) {
            if (type == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (!droppedKeys.contains(key))
                    droppedKeys.append(key);
            } else {
                droppedButtons |= int(static_cast<QMouseEvent*>(event)->button());
            }
            return false;
        }
    }
    noteInput(t);
    return true;
}

void Runtime::noteInput(quint64 timestamp)
{
    if (timestamp >= inputTime) {
        inputTime = timestamp;
        inputSeen.start();
    }
}

quint64 Runtime::inputClock() const
{
    // The input events' clock runs in milliseconds from an origin of its
    // own (the window system's): now is the newest input's time and what
    // has passed since it was seen.
    return inputTime + quint64(inputSeen.isValid() ? inputSeen.elapsed() : 0);
}

void Runtime::beginDroppingInput(QWidget* window, bool keepTyping)
{
    droppedSpans.append({QPointer<QWidget>(window), inputClock(), std::numeric_limits<quint64>::max(), keepTyping});
    while (droppedSpans.size() > 8)
        droppedSpans.removeFirst();
}

void Runtime::endDroppingInput(QWidget* window)
{
    for (auto it = droppedSpans.rbegin(); it != droppedSpans.rend(); ++it) {
        if (it->window == window && it->to == std::numeric_limits<quint64>::max()) {
            it->to = inputClock();
            return;
        }
    }
}

} // namespace vb
