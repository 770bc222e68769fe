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

template <class P> void Form::RunCommand(P procedure)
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
    // The command holds nothing of the form: a form ends for good only once
    // no command is left (Runtime::flushDeletes).
    fiber::Run([procedure = std::move(procedure)] { RunTrapped(procedure); });
    rt.flushDeletes();
}

void RaiseEvent(Form* form, std::function<void()> procedure)
{
    Form::RunCommand(std::move(procedure));
}

[[noreturn]] void RaiseNoElement(int index)
{
    throw RuntimeError(340, QStringLiteral("コントロール配列の要素 '%1' は存在しません。").arg(index));
}

// ---------------------------------------------------------------------------
// Control events

void KeepEditingOutOfTheList(QComboBox* combo)
{
    QLineEdit* edit = combo->lineEdit();
    if (!edit || edit->property("vbQuietEdit").toBool())
        return;
    edit->setProperty("vbQuietEdit", true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    QObject::disconnect(edit, &QLineEdit::editingFinished, combo, nullptr);
    QObject::connect(edit, &QLineEdit::editingFinished, combo, [combo, edit] {
        const QString text = edit->text();
        if (text.isEmpty() || combo->itemText(combo->currentIndex()) == text)
            return;
        const int entry = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (entry >= 0)
            combo->setCurrentIndex(entry);
    });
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

Form::Procedure* Form::slotOf(Handlers& h, Ev ev)
{
    switch (ev) {
    case Ev::Click: return &h.click;
    case Ev::DblClick: return &h.dblClick;
    case Ev::Change: return &h.change;
    case Ev::GotFocus: return &h.gotFocus;
    case Ev::LostFocus: return &h.lostFocus;
    default: return nullptr;
    }
}

void Form::setHandler(QWidget* c, Ev ev, std::function<void()> fn)
{
    if (Procedure* slot = slotOf(handlers(c), ev))
        *slot = Procedure(std::move(fn));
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
    // The signal raises the control's slot itself: the form keeps each
    // control's procedures in one place for its life (a handler bound again
    // replaces the slot's procedure), so no look-up is needed per event.
    QPointer<QWidget> ctl(c);
    const Procedure* slot = slotOf(handlers(c), ev);
    auto raise = [this, ctl, slot] { if (ctl) raiseSlot(*slot); };
    if (ev == Ev::Click) {
        if (auto* r = qobject_cast<QRadioButton*>(c))
            connect(r, &QRadioButton::toggled, this, [raise](bool on) { if (on) raise(); });
        else if (auto* x = qobject_cast<QCheckBox*>(c))
            connect(x, &QCheckBox::stateChanged, this, [raise](int) { raise(); });
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            connect(b, &QAbstractButton::clicked, this, [raise] { raise(); });
        else if (auto* cb = qobject_cast<QComboBox*>(c)) {
            KeepEditingOutOfTheList(cb);
            connect(cb, &QComboBox::activated, this, [raise](int) { raise(); });
        }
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
    if (const Procedure* slot = slotOf(it->second, ev))
        raiseSlot(*slot);
}

void Form::raiseSlot(const Procedure& slot)
{
    if (!loaded_ || unloaded_ || !slot)
        return;
    // The command holds the procedure it runs, not the form's slot, which
    // the procedure may empty or replace.
    RunCommand([call = slot] { call(); });
}

} // namespace vb
