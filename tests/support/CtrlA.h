#pragma once
// Ctrl+A as the keyboard sends it, for the tests of selecting a box's text.
#include "platform/forms/Form.h"

#include <QString>
#include <QTest>
#include <QWidget>

// The key A with Ctrl held, the control character 1 its text (QTest's own
// key click would give it the text "a"); what the runtime has queued runs
// after it.
inline void PressCtrlA(QWidget* target)
{
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    vb::ProcessPending();
}
