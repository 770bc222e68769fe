#pragma once
// The events a control raises for the code of the form it is on. The
// controls raise them here; the form layer installs the sink that runs the
// form's event procedures, so that the controls need know nothing of forms.
class QWidget;
class Variant;

namespace vb {

// The runtime's events of a control.
enum class ControlEvent { Click, DblClick, Change, GotFocus, LostFocus, KeyDown, KeyUp, KeyPress, MouseDown, MouseUp,
                          RowColChange };

// Where the controls' events go: the form layer.
class EventSink {
public:
    virtual ~EventSink() = default;
    // Runs the procedure the form of `control` has for `event`, if any.
    virtual void Raise(QWidget* control, ControlEvent event) = 0;
    // Shows or hides `window` as a form shows and hides (Show, Hide); false
    // when the window is no form.
    virtual bool ShowForm(QWidget* window, bool visible) = 0;
    // MouseDown or MouseUp of a control that takes the mouse itself (a
    // grid): Button and Shift bits, X and Y in twips.
    virtual void RaiseMouse(QWidget* control, ControlEvent event, int button, int shift, float x, float y)
    {
        (void)control; (void)event; (void)button; (void)shift; (void)x; (void)y;
    }
    // RowColChange of a grid: the bookmark of the row left and the column left.
    virtual void RaiseRowColChange(QWidget* control, const Variant& lastRow, int lastCol)
    {
        (void)control; (void)lastRow; (void)lastCol;
    }
    // SetFocus of a control, with the focus events the form layer keeps.
    virtual void SetFocus(QWidget* control);
};

// Installs the sink (the form layer does so when it starts) and returns the
// one installed before; nullptr removes it.
EventSink* InstallEventSink(EventSink* sink);

// Raises `event` of `control` now, as setting a value in code does: the
// procedure runs before this returns. Nothing when no form layer listens.
void RaiseControlEvent(QWidget* control, ControlEvent event);
// Sets Visible of a window that is a form; false when it is none (or no
// form layer listens).
bool SetFormVisible(QWidget* window, bool visible);
// The events with arguments, raised as RaiseControlEvent raises.
void RaiseMouseEvent(QWidget* control, ControlEvent event, int button, int shift, float x, float y);
void RaiseRowColChange(QWidget* control, const Variant& lastRow, int lastCol);
// Moves the focus to `control` as its SetFocus does (plainly without a form layer).
void SetControlFocus(QWidget* control);

} // namespace vb
