#pragma once
// The user's own way from the main menu to the document screens, for the
// tests that need a screen as a hand-over leaves it: a kind of the menu's
// first group clicked, F1 to the entry screen, F2 to the search screen, and
// there a stored document's number typed, Enter and F1 (個別修正).
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <stdexcept>
#include <string>

#include "entry/Quarvelsho.h"
#include "platform/forms/Form.h"
#include "search/DataSelect.h"
#include "shell/Quarvel.h"
#include "tests/support/Typing.h"

namespace menuwalk {

// A key pressed on the form: on the control that has its focus.
inline void Press(vb::Form& form, Qt::Key key)
{
    QWidget* target = form.ActiveControl() ? form.ActiveControl() : &form;
    QTest::keyClick(target, key);
    vb::ProcessPending();
}

// The kind of the menu's first group (0 見積書, 1 請求書, 2 支払書, 3 契約書,
// 4 請書, 5 納品書) clicked.
inline void ChooseKind(Quarvel& menu, int kind)
{
    auto* option = menu.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(kind));
    if (!option)
        throw std::runtime_error("the menu has no kind " + std::to_string(kind));
    QTest::mouseClick(option, Qt::LeftButton);
    vb::ProcessPending();
}

template <class F>
F& Shown(const char* what)
{
    const QPointer<F> form = vb::Forms::Find<F>();
    if (!form || !form->Visible())
        throw std::runtime_error(std::string(what) + " is not shown");
    return *form;
}

// Menu → kind → F1: the entry screen with a new document of the kind.
inline Quarvelsho& EntryScreen(Quarvel& menu, int kind = 0)
{
    ChooseKind(menu, kind);
    Press(menu, Qt::Key_F1);
    return Shown<Quarvelsho>("the entry screen");
}

// Menu → kind → F2: the search screen listing the kind.
inline DataSelect& SearchScreen(Quarvel& menu, int kind = 0)
{
    ChooseKind(menu, kind);
    Press(menu, Qt::Key_F2);
    return Shown<DataSelect>("the search screen");
}

// On the search screen: the number typed into 選択NO, Enter (the list stands
// on it), then F1: the entry screen with the stored document to correct.
inline Quarvelsho& Correct(DataSelect& search, long number)
{
    auto* box = search.findChild<QLineEdit*>(QStringLiteral("TxtNumber"));
    if (!box)
        throw std::runtime_error("the search screen has no number box");
    vb::Form::SetFocus(box);
    vb::ProcessPending();
    box->selectAll();
    Type(box, QString::number(number));
    Press(search, Qt::Key_Return);
    Press(search, Qt::Key_F1);
    return Shown<Quarvelsho>("the entry screen for correction");
}

// Menu → kind → F2 → the number → F1.
inline Quarvelsho& Correction(Quarvel& menu, long number, int kind = 0)
{
    return Correct(SearchScreen(menu, kind), number);
}

} // namespace menuwalk
