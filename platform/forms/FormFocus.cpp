// Focus of the forms runtime: the form's active control, SetFocus, and
// GotFocus and LostFocus for focus moves inside a form.
#include "platform/forms/Form.h"

#include "platform/base/Variant.h"
#include "platform/forms/Fiber.h"
#include "platform/forms/Runtime.h"

#include <QApplication>
#include <QLineEdit>

namespace vb {

void ShowSelection(QWidget* control, bool shown)
{
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box)
        return;
    QPalette pal = box->palette();
    const QPalette plain = QApplication::palette(box);
    const QColor highlight = shown ? plain.color(QPalette::Active, QPalette::Highlight) : QColor(Qt::transparent);
    if (pal.color(QPalette::Active, QPalette::Highlight) == highlight)
        return;   // already so: no palette change, no repaint
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, shown ? plain.color(group, QPalette::Highlight) : QColor(Qt::transparent));
        pal.setColor(group, QPalette::HighlightedText,
                     shown ? plain.color(group, QPalette::HighlightedText) : pal.color(group, QPalette::Text));
    }
    box->setPalette(pal);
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
    ShowSelection(prev, false);
    ShowSelection(ctl, true);
    // The focus events run after the move has finished.
    focusMoves.append({QPointer<Form>(f), prev, QPointer<QWidget>(ctl)});
    if (focusPosted_)
        return;
    focusPosted_ = true;
    QMetaObject::invokeMethod(this, [this] { runFocusEvents(); }, Qt::QueuedConnection);
}

void Runtime::runFocusEvents()
{
    focusPosted_ = false;
    while (!focusMoves.isEmpty() && !ended) {
        const FocusMove move = focusMoves.takeFirst();
        if (!move.form || move.form->unloaded_)
            continue;
        if (move.prev)
            move.form->Raise(move.prev, Form::Ev::LostFocus);
        if (move.form && move.next && !move.form->unloaded_)
            move.form->Raise(move.next, Form::Ev::GotFocus);
    }
}

bool Runtime::focusEventsBeforeInput()
{
    if (focusMoves.isEmpty() || fiber::InCommand())
        return true;
    const int alive = fiber::Alive();
    runFocusEvents();
    return fiber::Alive() <= alive;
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
    if (!control || !f || !f->isVisible())
        throw RuntimeError(5, rterr::Message(5));
    // A control that cannot take the focus now (disabled by a running
    // command's lock, or hidden) keeps the focus where it is: a focus move
    // is never an error that ends the program.
    if (!control->isVisible() || !control->isEnabled())
        return;
    control->setFocus(Qt::OtherFocusReason);
    // In a window that is not active Qt only notes the focus; the move
    // counts all the same.
    if (QApplication::focusWidget() != control)
        Runtime::instance().focusMoved(control);
}

} // namespace vb
