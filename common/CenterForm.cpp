#include "common/CenterForm.h"

#include <QEvent>
#include <QPoint>

namespace {

// The frame of a window is known once its frame geometry is larger than its
// own: at once where the platform knows the decoration, only after the
// window appears where a window manager draws it.
bool FrameKnown(const QWidget& form)
{
    return form.frameGeometry() != form.geometry();
}

void Centre(vb::Form& form)
{
    form.Move((vb::Screen.Width() - form.Width()) / 2, (vb::Screen.Height() - form.Height()) / 2);
}

// Centres a form again when the window manager has given it its frame, as
// long as nothing has moved it since it was centred; ends with the form's
// hiding or its centring.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(vb::Form& form)
        : QObject(&form), form_(form), placed_(form.frameGeometry().topLeft())
    {
        setObjectName(QStringLiteral("CenterFormFrameWatch"));
        form.installEventFilter(this);
    }

    // Takes the place the form was centred to anew.
    void placed() { placed_ = form_.frameGeometry().topLeft(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &form_)
            return false;
        if (event->type() == QEvent::Hide) {
            end();
        } else if (FrameKnown(form_)) {
            // The window manager keeps either the frame or the window where
            // the form was put; anywhere else the form was moved since.
            const bool unmoved = form_.frameGeometry().topLeft() == placed_ || form_.geometry().topLeft() == placed_;
            end();
            if (unmoved)
                Centre(form_);
        }
        return false;
    }

private:
    void end()
    {
        form_.removeEventFilter(this);
        deleteLater();
    }

    vb::Form& form_;
    QPoint placed_;
};

} // namespace

void CenterForm(vb::Form& form)
{
    Centre(form);
    if (FrameKnown(form))
        return;
    if (QObject* watch = form.findChild<QObject*>(QStringLiteral("CenterFormFrameWatch"), Qt::FindDirectChildrenOnly))
        static_cast<FrameWatch*>(watch)->placed();
    else
        new FrameWatch(form);
}
