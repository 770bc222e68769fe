// Wiring of the controls' events to a form's procedures, and running event
// procedures as the runtime's commands.
#include "platform/forms/Form.h"

#include "platform/base/Log.h"
#include "platform/base/Variant.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Fiber.h"
#include "platform/forms/Runtime.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace vb {

// ---------------------------------------------------------------------------
// Raising events

namespace {

// An error that leaves an event procedure goes to no caller: the runtime
// shows it and ends the program.
template <class P> void RunTrapped(const P& procedure)
{
    try {
        procedure();
    } catch (const fiber::EndCommand&) {
        throw;
    } catch (const RuntimeError& e) {
        // What the layers beneath said goes to the log, not the box.
        LogFailure(QStringLiteral("実行時エラー '%1': %2").arg(e.number()).arg(e.description()), e.details());
        Runtime::instance().reportError(e.number(), e.description());
    } catch (const std::exception& e) {
        Runtime::instance().reportError(0, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

template <class P> void Form::RunCommand(Form* form, P procedure)
{
    Runtime& rt = Runtime::instance();
    if (rt.ended)
        return;
    if (fiber::InCommand()) {
        // Within a running command (a value set in code, a form loaded by
        // reference): at once.
        RunTrapped(procedure);
        return;
    }
    // One closure for the command: the form it runs on counted busy while
    // it runs (unless the form goes meanwhile), the procedure in its trap.
    fiber::Run([guard = QPointer<Form>(form), procedure = std::move(procedure)] {
        struct Busy {
            const QPointer<Form>& f;
            explicit Busy(const QPointer<Form>& form) : f(form) { if (f) ++f->busy_; }
            ~Busy() { if (f) --f->busy_; }
        } busy(guard);
        RunTrapped(procedure);
    });
    rt.flushDeletes();
}

void RaiseEvent(Form* form, std::function<void()> procedure)
{
    Form::RunCommand(form, std::move(procedure));
}

[[noreturn]] void RaiseNoElement(int index)
{
    throw RuntimeError(340, QStringLiteral("コントロール配列の要素 '%1' は存在しません。").arg(index));
}

// ---------------------------------------------------------------------------
// Control events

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
    Procedure* slot = nullptr;
    switch (ev) {
    case Ev::Click: slot = &h.click; break;
    case Ev::DblClick: slot = &h.dblClick; break;
    case Ev::Change: slot = &h.change; break;
    case Ev::GotFocus: slot = &h.gotFocus; break;
    case Ev::LostFocus: slot = &h.lostFocus; break;
    default: break;
    }
    if (slot)
        *slot = std::make_shared<const std::function<void()>>(std::move(fn));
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

void Runtime::Raise(QWidget* control, ControlEvent event)
{
    if (Form* f = formOf(control))
        f->Raise(control, event);
}

bool Runtime::ShowForm(QWidget* window, bool visible)
{
    auto* f = qobject_cast<Form*>(window);
    if (!f)
        return false;
    f->Visible(visible);
    return true;
}

void Runtime::RaiseMouse(QWidget* control, ControlEvent event, int button, int shift, float x, float y)
{
    Form* f = formOf(control);
    if (!f || !f->loaded_ || f->unloaded_ || ended || !f->handlers_.count(control))
        return;
    QPointer<Form> form(f);
    QPointer<QWidget> ctl(control);
    RaiseEvent(f, [form, ctl, event, button, shift, x, y] {
        if (!form || !ctl)
            return;
        auto it = form->handlers_.find(ctl.data());
        if (it == form->handlers_.end())
            return;
        const auto& fn = event == ControlEvent::MouseDown ? it->second.mouseDown : it->second.mouseUp;
        if (fn)
            fn(button, shift, x, y);
    });
}

void Runtime::RaiseRowColChange(QWidget* control, const Variant& lastRow, int lastCol)
{
    Form* f = formOf(control);
    if (!f || !f->loaded_ || f->unloaded_ || ended)
        return;
    auto it = f->handlers_.find(control);
    if (it == f->handlers_.end() || !it->second.rowColChange)
        return;
    auto fn = it->second.rowColChange;
    RaiseEvent(f, [fn, lastRow, lastCol] { fn(lastRow, lastCol); });
}

void Runtime::SetFocus(QWidget* control)
{
    Form::SetFocus(control);
}

void Form::Raise(QWidget* control, Ev ev)
{
    if (!loaded_ || unloaded_)
        return;
    auto it = handlers_.find(control);
    if (it == handlers_.end())
        return;
    const Handlers& h = it->second;
    const Procedure* fn = nullptr;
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
    // The command holds the procedure it runs, not the form's slot, which
    // the procedure may empty or replace.
    RunCommand(this, [call = *fn] { (*call)(); });
}

} // namespace vb
