// The sink of the controls' events, installed by the form layer.
#include "platform/forms/Events.h"

#include <QWidget>

namespace vb {

namespace {
// Null while no sink is installed: each function below tests it on every call, so events are then
// dropped and focus falls back to plain Qt.
EventSink* g_sink = nullptr;
}

EventSink* InstallEventSink(EventSink* sink)
{
    // The sink replaced is not deleted here; passing the returned pointer back in restores it.
    EventSink* before = g_sink;
    g_sink = sink;
    return before;
}

void RaiseControlEvent(QWidget* control, ControlEvent event)
{
    if (g_sink && control)
        g_sink->Raise(control, event);
}

bool SetFormVisible(QWidget* window, bool visible)
{
    return g_sink && window && g_sink->ShowForm(window, visible);
}

void RaiseMouseEvent(QWidget* control, ControlEvent event, int button, int shift, float x, float y)
{
    if (g_sink && control)
        g_sink->RaiseMouse(control, event, button, shift, x, y);
}

void RaiseRowColChange(QWidget* control, const Variant& lastRow, int lastCol)
{
    if (g_sink && control)
        g_sink->RaiseRowColChange(control, lastRow, lastCol);
}

// Used by a sink that does not override it; control is not tested for null here, as
// SetControlFocus returns early on null.
void EventSink::SetFocus(QWidget* control)
{
    control->setFocus(Qt::OtherFocusReason);
}

void SetControlFocus(QWidget* control)
{
    if (!control)
        return;
    if (g_sink)
        g_sink->SetFocus(control);
    else
        control->setFocus(Qt::OtherFocusReason);
}

} // namespace vb
