#pragma once
// Texts a user may type or paste into a number box, none of which may end the
// program, and the drive that puts each into a box, typed and pasted, and
// runs a screen's keys and commands after it.
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "tests/support/Typing.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

inline QStringList HostileTexts()
{
    return {QString(320, QLatin1Char('9')), QStringLiteral("1e400"), QStringLiteral("-1e400"),
            QStringLiteral("&HFFFFFFFFF"), QStringLiteral("1,0"), QStringLiteral("１２3"), QStringLiteral("８"),
            QStringLiteral("   "), QStringLiteral("."), QStringLiteral("-"), QStringLiteral("2147483648"),
            QStringLiteral("2147483647.5"), QStringLiteral("9e14"), QStringLiteral("😀𠮷")};
}

// A key or command of the screen, run after the text is in.
struct HostileStep {
    const char* name;
    std::function<void()> run;
};

// Presses Esc on every shown form but `keep` (a pick list, a master or a
// dialog that a step opened), the topmost first.
inline void CloseFormsBut(const std::vector<const QWidget*>& keep)
{
    for (int round = 0; round < 6; ++round) {
        vb::Form* open = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<vb::Form*>(w);
            if (form && form->isVisible() && std::find(keep.begin(), keep.end(), form) == keep.end())
                open = form;
        }
        if (!open)
            return;
        QWidget* target = open->ActiveControl() ? open->ActiveControl() : open;
        QTest::keyClick(target, Qt::Key_Escape);
        vb::ProcessPending();
    }
}

// Puts every hostile text into the box, typed key by key and pasted whole
// (as the context menu pastes, past the key filters), and runs the steps
// after it; `focus` puts the focus into the box again before each text and
// gives the box. The program must never end. False when it did (the failure
// is recorded).
// The last message the runtime showed, to tell why the program ended.
inline std::string LastMessage()
{
    const MsgBoxScript* script = MsgBoxScript::current();
    return script && !script->boxes().isEmpty() ? script->boxes().last().prompt.toStdString() : std::string();
}

inline bool TryHostileTexts(const QString& where, const std::function<QLineEdit*()>& focus,
                            const std::vector<HostileStep>& steps)
{
    for (const QString& text : HostileTexts()) {
        for (const bool pasted : {false, true}) {
            const std::string trace = where.toStdString() + " " + (pasted ? "pasted " : "typed ") + text.left(12).toStdString();
            QLineEdit* box = focus();
            if (!box) {
                ADD_FAILURE() << "no box to type into: " << trace;
                return false;
            }
            box->selectAll();
            if (pasted) {
                QApplication::clipboard()->setText(text);
                box->paste();
                vb::ProcessPending();
            } else {
                Type(box, text);
            }
            if (vb::Ended()) {
                ADD_FAILURE() << "the program ended: " << trace << ": " << LastMessage();
                return false;
            }
            for (const HostileStep& step : steps) {
                step.run();
                if (vb::Ended()) {
                    ADD_FAILURE() << "the program ended: " << trace << ", then " << step.name << ": " << LastMessage();
                    return false;
                }
            }
        }
    }
    return true;
}
