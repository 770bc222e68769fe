// The sink of the controls' events, installed by the form layer.
#include "platform/forms/Events.h"

namespace vb {

namespace {
EventSink* g_sink = nullptr;
}

EventSink* InstallEventSink(EventSink* sink)
{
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

} // namespace vb
