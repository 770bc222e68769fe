// Focus of the forms runtime: the form's active control, SetFocus, and
// GotFocus and LostFocus for focus moves inside a form.
#include "platform/forms/Form.h"

#include "platform/base/Variant.h"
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

} // namespace vb
