#pragma once
// Typing into a control as a keyboard (or the input method) delivers text:
// one key press and release a character, for the tests of the screens.
#include "platform/forms/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Types the text into the control a character at a time; what the runtime has
// queued runs after each character.
inline void Type(QWidget* box, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, ch.isLetterOrNumber() && ch.unicode() < 128 ? ch.toUpper().unicode() : Qt::Key_unknown,
                        Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &release);
        vb::ProcessPending();
    }
}
