#include "common/CenterForm.h"

#include <QEvent>
#include <QPoint>

#include <algorithm>

namespace {

// The frame of a window is known once its frame geometry is larger than its
// own: at once where the platform knows the decoration, only after the
// window appears where a window manager draws it.
bool FrameKnown(const QWidget& form)
{
    return form.frameGeometry() != form.geometry();
}

// A form never stands left of or above the screen: its title bar and its
// left edge stay in reach. A form fitted to the screen is first made no
// larger than the screen, its frame included.
void Centre(vb::Form& form, bool fit)
{
    if (fit && form.Width() > vb::Screen.Width())
        form.Width(vb::Screen.Width());
    if (fit && form.Height() > vb::Screen.Height())
        form.Height(vb::Screen.Height());
    form.Move(std::max(0.0, (vb::Screen.Width() - form.Width()) / 2),
              std::max(0.0, (vb::Screen.Height() - form.Height()) / 2));
}

// Centres a form again when the window manager has given it its frame, as
// long as nothing has moved it since it was centred; ends with the form's
// hiding or its centring.
class FrameWatch : public QObject {
public:
    FrameWatch(vb::Form& form, bool fit)
        : QObject(&form), form_(form), placed_(form.frameGeometry().topLeft()), fit_(fit)
    {
        setObjectName(QStringLiteral("CenterFormFrameWatch"));
        form.installEventFilter(this);
    }

    // Takes the place the form was centred to anew.
    void placed(bool fit)
    {
        placed_ = form_.frameGeometry().topLeft();
        fit_ = fit;
    }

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
                Centre(form_, fit_);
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
    bool fit_;
};

} // namespace

void CenterForm(vb::Form& form, bool fitToScreen)
{
    Centre(form, fitToScreen);
    if (FrameKnown(form))
        return;
    if (QObject* watch = form.findChild<QObject*>(QStringLiteral("CenterFormFrameWatch"), Qt::FindDirectChildrenOnly))
        static_cast<FrameWatch*>(watch)->placed(fitToScreen);
    else
        new FrameWatch(form, fitToScreen);
}
