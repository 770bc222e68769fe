#pragma once
// Input as the window system delivers it: queued for a window and taken when
// the event loop next runs, through the runtime's checks of the window's
// input (QTest hands its keys and clicks to a control at once, past that
// queue). Tests that use it link Qt6::GuiPrivate.
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

#include "platform/forms/Form.h"

// Presses and releases a key in the window of `w`.
inline void WindowKey(const QWidget& w, Qt::Key key, const QString& text = QString(),
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            w.window()->windowHandle(), type, key, modifiers, text);
}

// Clicks the middle of `w` with the left button.
inline void WindowClick(const QWidget& w)
{
    QWidget* top = w.window();
    const QPointF at = w.mapTo(top, w.rect().center());
    const QPointF global = w.mapToGlobal(w.rect().center());
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        top->windowHandle(), at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        top->windowHandle(), at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

// Takes the queued input and runs what it starts.
inline void DeliverInput()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        vb::ProcessPending();
    }
}
