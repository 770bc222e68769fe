#include "platform/forms/Form.h"

#include "platform/base/Variant.h"
#include "platform/forms/Dialog.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Fiber.h"
#include "platform/forms/Runtime.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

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

// Brings a window to the front and activates it (the offscreen platform of
// the tests has no stacking order).
void RaiseWindow(QWidget* w)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
    w->activateWindow();
}

bool ImeOff(const QWidget* w)
{
    const int mode = IMEMode(w);
    return mode == vbIMEOff || mode == vbIMEDisable || mode == vbIMEAlpha;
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

void Deliver(QWidget* receiver, const KeyJob& k, const QString& text)
{
    QKeyEvent copy(k.type, k.key, k.modifiers, k.scanCode, k.virtualKey, k.nativeModifiers, text, k.autoRepeat, k.count);
    Runtime::instance().resend(receiver, &copy);
}

} // namespace

// Modal loops of Show(vbModal) outside a command, running now.
static int g_modalLoops = 0;

// ---------------------------------------------------------------------------
// Runtime

Runtime& Runtime::instance()
{
    static Runtime* rt = new Runtime;
    return *rt;
}

Runtime::Runtime()
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &Runtime::onFocusChanged);
}

Form* Runtime::formOf(const QWidget* w)
{
    return w ? qobject_cast<Form*>(w->window()) : nullptr;
}

QWidget* Runtime::controlOf(const QWidget* w)
{
    Form* f = formOf(w);
    if (!f || w == f)
        return const_cast<QWidget*>(w);
    // The edit box of a combo or spin box belongs to it.
    for (QWidget* p = w->parentWidget(); p && p != f; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))
            return p;
    return const_cast<QWidget*>(w);
}

void Runtime::toFront(Form* f)
{
    zorder.removeAll(f);
    zorder.prepend(f);
}

void Runtime::forget(Form* f)
{
    loaded.removeAll(f);
    zorder.removeAll(f);
    for (auto it = registry.begin(); it != registry.end();) {
        if (it->second == f)
            it = registry.erase(it);
        else
            ++it;
    }
    if (active == f) {
        active = nullptr;
        postActivateTop();
    }
}

void Runtime::scheduleDelete(Form* f)
{
    doomed.append(f);
    flushDeletes();
}

void Runtime::flushDeletes()
{
    // A form ends for good only when no command can still be inside one of
    // its procedures.
    if (fiber::InCommand() || fiber::Alive() > 0)
        return;
    const auto list = doomed;
    doomed.clear();
    for (const QPointer<Form>& f : list)
        if (f)
            f->deleteLater();
}

void Runtime::activate(Form* f)
{
    if (!f || ended || f->unloaded_)
        return;
    toFront(f);
    if (f->loading_) {
        f->activatePending_ = true;
        return;
    }
    if (active == f)
        return;
    Form* old = active;
    active = f;
    if (old && old->loaded_ && !old->unloaded_)
        RaiseEvent(old, [old] { old->Form_Deactivate(); });
    RaiseEvent(f, [f] { f->Form_Activate(); });
}

void Runtime::postActivateTop()
{
    if (activatePosted_)
        return;
    activatePosted_ = true;
    QMetaObject::invokeMethod(this, [this] {
        activatePosted_ = false;
        if (ended || (active && active->isVisible()))
            return;
        for (Form* f : zorder) {
            if (f->isVisible() && !f->unloaded_) {
                f->activateWindow();
                activate(f);
                return;
            }
        }
    }, Qt::QueuedConnection);
}

void Runtime::onFocusChanged(QWidget*, QWidget* now)
{
    focusMoved(now);
}

void Runtime::focusMoved(QWidget* now)
{
    Form* f = formOf(now);
    if (!f || f == now || !f->loaded_ || f->unloaded_ || ended)
        return;
    QWidget* ctl = controlOf(now);
    QPointer<QWidget> prev = f->focusControl_;
    if (prev == ctl)
        return;   // back from another window: the form's control keeps its focus
    f->focusControl_ = ctl;
    // The focus events run after the move has finished.
    QPointer<Form> form(f);
    QPointer<QWidget> next(ctl);
    QMetaObject::invokeMethod(this, [form, prev, next] {
        if (!form || form->unloaded_)
            return;
        if (prev)
            form->Raise(prev, Form::Ev::LostFocus);
        if (next)
            form->Raise(next, Form::Ev::GotFocus);
    }, Qt::QueuedConnection);
}

void Runtime::reportError(int number, const QString& description)
{
    QString text = description;
    if (number != 0)
        text = QStringLiteral("実行時エラー '%1':\n\n%2").arg(number).arg(description);
    if (!ended)
        endedByError = true;
    ReportErrorBox(text);
    End();
}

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
        {
            QKeyEvent probe(k.type, k.key, k.modifiers, k.text);
            keyCode = VbKeyCode(&probe);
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
        if (hadCode && toForm)
            form->Form_KeyDown(keyCode, shift);
        if (hadCode && keyCode && h && h->keyDown)
            h->keyDown(keyCode, shift);
        if (hadCode && keyCode == 0)
            return;   // consumed
        QString text = k.text;
        // Tab moves the focus and is no typed character: no KeyPress, so that
        // a filter that drops every other character cannot keep it.
        const bool tab = k.key == Qt::Key_Tab || k.key == Qt::Key_Backtab;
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
        Form* f = formOf(w);
        if (!f || !f->loaded_ || f->unloaded_ || ended)
            return false;
        auto it = f->handlers_.find(w);
        if (it == f->handlers_.end())
            return false;
        const Form::Handlers& h = it->second;
        auto* me = static_cast<QMouseEvent*>(event);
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
        return false;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Raising events

void RaiseEvent(Form* form, std::function<void()> procedure)
{
    Runtime& rt = Runtime::instance();
    if (rt.ended)
        return;
    // An error that leaves an event procedure goes to no caller: the runtime
    // shows it and ends the program.
    auto guarded = [procedure = std::move(procedure)] {
        try {
            procedure();
        } catch (const fiber::EndCommand&) {
            throw;
        } catch (const RuntimeError& e) {
            Runtime::instance().reportError(e.number(), e.description());
        } catch (const std::exception& e) {
            Runtime::instance().reportError(0, QString::fromLocal8Bit(e.what()));
        }
    };
    if (fiber::InCommand()) {
        // Within a running command (a value set in code, a form loaded by
        // reference): at once.
        guarded();
        return;
    }
    QPointer<Form> guard(form);
    fiber::Run([guard, form, guarded = std::move(guarded)] {
        struct Busy {
            QPointer<Form> f;
            explicit Busy(Form* form) : f(form) { if (f) ++f->busy_; }
            ~Busy() { if (f) --f->busy_; }
        } busy(form ? guard.data() : nullptr);
        guarded();
    });
    rt.flushDeletes();
}

[[noreturn]] void RaiseNoElement(int index)
{
    throw RuntimeError(340, QStringLiteral("コントロール配列の要素 '%1' は存在しません。").arg(index));
}

// ---------------------------------------------------------------------------
// Form

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window)
{
    Runtime::instance();
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form()
{
    Runtime& rt = Runtime::instance();
    rt.forget(this);
    for (void* w : waiters_)
        fiber::Wake(static_cast<fiber::Waiter*>(w));
}

QList<QWidget*> Form::childrenNamed(const QString& prefix) const
{
    QList<QWidget*> list;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().startsWith(prefix))
            list.append(w);
    return list;
}

Form::Handlers& Form::handlers(QWidget* c)
{
    return handlers_[c];
}

const Form::Handlers* Form::HandlersOf(const QWidget* w, QWidget** control) const
{
    for (const QWidget* p = w; p && p != this; p = p->parentWidget()) {
        auto it = handlers_.find(p);
        if (it != handlers_.end()) {
            if (control)
                *control = const_cast<QWidget*>(p);
            return &it->second;
        }
    }
    return nullptr;
}

void Form::setHandler(QWidget* c, Ev ev, std::function<void()> fn)
{
    Handlers& h = handlers(c);
    switch (ev) {
    case Ev::Click: h.click = std::move(fn); break;
    case Ev::DblClick: h.dblClick = std::move(fn); break;
    case Ev::Change: h.change = std::move(fn); break;
    case Ev::GotFocus: h.gotFocus = std::move(fn); break;
    case Ev::LostFocus: h.lostFocus = std::move(fn); break;
    default: break;
    }
    hookControl(c, ev);
}

void Form::bindMenu(QAction* item, std::function<void()> fn)
{
    connect(item, &QAction::triggered, this, [this, fn = std::move(fn)] {
        if (loaded_ && !unloaded_)
            RaiseEvent(this, fn);
    });
}

void Form::hookControl(QWidget* c, Ev ev)
{
    // Signals of Qt that stand for the runtime's events; each is connected
    // once per control and event.
    const QByteArray mark = "vbHooked" + QByteArray::number(int(ev));
    if (c->property(mark.constData()).toBool())
        return;
    c->setProperty(mark.constData(), true);
    QPointer<QWidget> ctl(c);
    auto raise = [this, ctl, ev] { if (ctl) Raise(ctl, ev); };
    if (ev == Ev::Click) {
        if (auto* r = qobject_cast<QRadioButton*>(c))
            connect(r, &QRadioButton::toggled, this, [raise](bool on) { if (on) raise(); });
        else if (auto* x = qobject_cast<QCheckBox*>(c))
            connect(x, &QCheckBox::stateChanged, this, [raise](int) { raise(); });
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            connect(b, &QAbstractButton::clicked, this, [raise] { raise(); });
        else if (auto* cb = qobject_cast<QComboBox*>(c))
            connect(cb, &QComboBox::activated, this, [raise](int) { raise(); });
        else if (auto* lb = qobject_cast<QListWidget*>(c))
            connect(lb, &QListWidget::itemSelectionChanged, this, [raise] { raise(); });
    } else if (ev == Ev::Change) {
        if (auto* d = qobject_cast<DriveListBox*>(c))
            connect(d, &DriveListBox::driveChanged, this, [raise] { raise(); });
        else if (auto* p = qobject_cast<DirListBox*>(c))
            connect(p, &DirListBox::pathChanged, this, [raise] { raise(); });
        else if (auto* e = qobject_cast<QLineEdit*>(c))
            connect(e, &QLineEdit::textChanged, this, [raise] { raise(); });
        else if (auto* cb = qobject_cast<QComboBox*>(c)) {
            // Typing in a combo's text changes it; a choice from its list is
            // a Click only.
            if (QLineEdit* edit = cb->lineEdit())
                connect(edit, &QLineEdit::textEdited, this, [raise] { raise(); });
        }
        else if (auto* t = qobject_cast<QTextEdit*>(c))
            connect(t, &QTextEdit::textChanged, this, [raise] { raise(); });
        else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
            connect(p, &QPlainTextEdit::textChanged, this, [raise] { raise(); });
    }
    // A command button takes Enter as a click when it has the focus.
    if (auto* pb = qobject_cast<QPushButton*>(c))
        pb->setAutoDefault(true);
}

void Form::Raise(QWidget* control, Ev ev)
{
    if (!loaded_ || unloaded_)
        return;
    auto it = handlers_.find(control);
    if (it == handlers_.end())
        return;
    const Handlers& h = it->second;
    const std::function<void()>* fn = nullptr;
    switch (ev) {
    case Ev::Click: fn = &h.click; break;
    case Ev::DblClick: fn = &h.dblClick; break;
    case Ev::Change: fn = &h.change; break;
    case Ev::GotFocus: fn = &h.gotFocus; break;
    case Ev::LostFocus: fn = &h.lostFocus; break;
    default: return;
    }
    if (!*fn)
        return;
    std::function<void()> call = *fn;
    RaiseEvent(this, std::move(call));
}

void Form::Show(int modal)
{
    Runtime& rt = Runtime::instance();
    if (rt.ended || unloaded_)
        return;
    if (!loaded_)
        Forms::load(this);
    if (unloaded_ || rt.ended)
        return;   // the load unloaded it
    if (modal == vbModal) {
        if (isVisible())
            throw RuntimeError(400, QStringLiteral("既に表示されているフォームはモーダル表示できません。"));
        CheckMayWait(QStringLiteral("モーダル フォーム"));
        setWindowModality(Qt::ApplicationModal);
        modalShown_ = true;
    } else if (isHidden()) {
        setWindowModality(Qt::NonModal);
    }
    show();
    RaiseWindow(this);
    rt.activate(this);
    if (modal != vbModal)
        return;
    if (fiber::InCommand()) {
        waiters_.append(fiber::Current());
        if (!fiber::Wait())
            throw fiber::EndCommand();
    } else {
        QEventLoop loop;
        loops_.append(&loop);
        ++g_modalLoops;
        loop.exec();
        --g_modalLoops;
        loops_.removeAll(&loop);
    }
}

void Form::Hide()
{
    Runtime& rt = Runtime::instance();
    const bool wasModal = modalShown_;
    modalShown_ = false;
    hide();
    if (wasModal)
        setWindowModality(Qt::NonModal);
    const auto waiters = waiters_;
    waiters_.clear();
    for (void* w : waiters)
        fiber::Wake(static_cast<fiber::Waiter*>(w));
    for (QEventLoop* loop : loops_)
        loop->quit();
    if (rt.active == this) {
        rt.active = nullptr;
        rt.postActivateTop();
    }
}

bool Form::Visible() const { return isVisible(); }

void Form::Visible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

QWidget* Form::ActiveControl() const { return focusControl_; }

void Form::SetFocus()
{
    if (!isVisible())
        throw RuntimeError(5, rterr::Message(5));
    RaiseWindow(this);
    Runtime::instance().activate(this);
}

void Form::SetFocus(QWidget* control)
{
    Form* f = Runtime::formOf(control);
    if (!control || !f || !f->isVisible() || !control->isVisible() || !control->isEnabled())
        throw RuntimeError(5, rterr::Message(5));
    control->setFocus(Qt::OtherFocusReason);
    // In a window that is not active Qt only notes the focus; the move
    // counts all the same.
    if (QApplication::focusWidget() != control)
        Runtime::instance().focusMoved(control);
}

void Form::Refresh() { repaint(); }

void Form::closeEvent(QCloseEvent* e)
{
    e->ignore();
    Runtime& rt = Runtime::instance();
    if (rt.ended || unloaded_ || !loaded_)
        return;
    if (fiber::InCommand()) {
        // The close box was clicked while a command lets events run; like
        // any other input it waits until that command has ended.
        QCoreApplication::postEvent(this, new QCloseEvent);
        return;
    }
    RunUnload(this, vbFormControlMenu);
}

void Form::RunUnload(Form* form, int mode)
{
    QPointer<Form> self(form);
    RaiseEvent(form, [self, mode] {
        if (!self || self->unloaded_)
            return;
        int Cancel = 0;
        self->Form_QueryUnload(Cancel, mode);
        if (Cancel || !self)
            return;
        self->Form_Unload(Cancel);
        if (Cancel || !self)
            return;
        self->unloaded_ = true;
        self->Hide();
        Runtime::instance().forget(self);
        Runtime::instance().scheduleDelete(self);
        // The program ends when its last form has ended.
        if (Runtime::instance().loaded.isEmpty())
            QuitProgram();
    });
}

bool Form::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::WindowActivate: {
        Runtime& rt = Runtime::instance();
        if (loaded_ && !unloaded_ && isVisible() && rt.active != this && !rt.ended) {
            // The user came back to this form from another of the forms.
            QPointer<Form> self(this);
            QMetaObject::invokeMethod(&rt, [self] {
                Runtime& r = Runtime::instance();
                if (self && self->isVisible() && r.active != self && QApplication::activeWindow() == self)
                    r.activate(self);
            }, Qt::QueuedConnection);
        }
        break;
    }
    case QEvent::Resize:
        if (loaded_ && !loading_ && !unloaded_) {
            QPointer<Form> self(this);
            RaiseEvent(this, [self] { if (self) self->Form_Resize(); });
        }
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// ---------------------------------------------------------------------------
// Forms, Unload, End

Form* Forms::find(std::type_index type)
{
    auto& reg = Runtime::instance().registry;
    auto it = reg.find(type);
    return it == reg.end() ? nullptr : it->second;
}

void Forms::add(std::type_index type, Form* form)
{
    Runtime::instance().registry[type] = form;
}

void Forms::load(Form* form)
{
    Runtime& rt = Runtime::instance();
    if (form->loaded_)
        return;
    form->loaded_ = true;
    form->loading_ = true;
    if (!rt.loaded.contains(form))
        rt.loaded.append(form);
    // The runtime's combo boxes keep what is typed into them as typed: they
    // do not complete it to the list entry it begins like.
    for (QComboBox* combo : form->findChildren<QComboBox*>())
        if (combo->isEditable())
            combo->setCompleter(nullptr);
    QPointer<Form> self(form);
    RaiseEvent(form, [self] {
        struct Done {
            QPointer<Form> f;
            ~Done()
            {
                if (!f)
                    return;
                f->loading_ = false;
                if (f->activatePending_) {
                    f->activatePending_ = false;
                    if (f->isVisible())
                        Runtime::instance().activate(f);
                }
            }
        } done{self};
        self->Form_Load();
    });
    if (rt.ended && self)
        self->loading_ = false;
}

QList<Form*> Forms::Loaded() { return Runtime::instance().loaded; }

Form* Forms::Active() { return Runtime::instance().active; }

void Unload(Form& form)
{
    Runtime& rt = Runtime::instance();
    if (rt.ended || form.unloaded_)
        return;
    if (!form.loaded_) {
        // Never loaded: it just ends.
        form.unloaded_ = true;
        rt.forget(&form);
        rt.scheduleDelete(&form);
        return;
    }
    Form::RunUnload(&form, vbFormCode);
}

void End()
{
    Runtime& rt = Runtime::instance();
    if (!rt.ended) {
        rt.ended = true;
        const auto forms = rt.loaded;
        for (Form* f : forms) {
            f->unloaded_ = true;
            f->modalShown_ = false;
            f->hide();
            f->waiters_.clear();
            for (QEventLoop* loop : f->loops_)
                loop->quit();
            rt.doomed.append(f);
        }
        rt.loaded.clear();
        rt.zorder.clear();
        rt.registry.clear();
        rt.active = nullptr;
        fiber::CancelAll();
        QuitProgram();
    }
    if (fiber::InCommand())
        throw fiber::EndCommand();
    rt.flushDeletes();
}

bool Ended() { return Runtime::instance().ended; }

bool EndedByError() { return Runtime::instance().endedByError; }

void QuitProgram()
{
    // Quits the program's event loop when it runs (not in tests, which run
    // none); started before it, the loop quits as soon as it runs.
    static bool posted = false;
    if (QThread::currentThread()->loopLevel() > g_modalLoops) {
        QCoreApplication::exit(0);
        return;
    }
    if (posted)
        return;
    posted = true;
    QMetaObject::invokeMethod(qApp, [] {
        posted = false;
        if (QThread::currentThread()->loopLevel() > g_modalLoops && (Runtime::instance().ended || Runtime::instance().loaded.isEmpty()))
            QCoreApplication::exit(0);
    }, Qt::QueuedConnection);
}

void ProcessPending()
{
    for (int round = 0; round < 20; ++round) {
        DoEvents();
        fiber::RunReady();
        Runtime::instance().flushDeletes();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void ResetRuntime()
{
    Runtime& rt = Runtime::instance();
    if (!rt.ended) {
        End();
    }
    ProcessPending();
    rt.ended = false;
    rt.endedByError = false;
    rt.doomed.clear();
    ProcessPending();
}

// ---------------------------------------------------------------------------
// Timer

Timer::Timer(Form* owner, const QString& name, int interval)
    : QObject(owner), owner_(owner), timer_(new QTimer(this)), interval_(interval)
{
    setObjectName(name);
    connect(timer_, &QTimer::timeout, this, &Timer::Tick);
    update();
}

Timer::~Timer() = default;

int Timer::Interval() const { return interval_; }

void Timer::Interval(int milliseconds)
{
    interval_ = milliseconds;
    update();
}

bool Timer::Enabled() const { return enabled_; }

void Timer::Enabled(bool enabled)
{
    enabled_ = enabled;
    update();
}

void Timer::update()
{
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}

void Timer::Tick()
{
    if (running_ || !handler_ || !owner_->loaded_ || owner_->unloaded_)
        return;
    QPointer<Timer> self(this);
    RaiseEvent(owner_, [self] {
        if (!self)
            return;
        struct Running {
            QPointer<Timer> t;
            ~Running() { if (t) t->running_ = false; }
        } running{self};
        self->running_ = true;
        auto handler = self->handler_;
        handler();
    });
}

} // namespace vb
