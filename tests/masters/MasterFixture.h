#pragma once
// The master forms opened from the main menu on the program's own working
// database: the slots of a master table read and set behind the form, the
// form's controls, and the keys of its code box and the search-text dialog.
#include "masters/FINDDLG.h"
#include "masters/SlotTextMaster.h"
#include "platform/forms/Grid.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/Typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <map>
#include <stdexcept>

class MasterTest : public ShellTest {
public:
    // The master form T as the menu's key shows it, for tables of masters.
    template <class T>
    static vb::Form& Shown(MasterTest& test, Qt::Key key)
    {
        return test.Open<T>(key);
    }

protected:
    // The master table of the form under test and its text column.
    MasterTest(const char* table, const char* field)
        : table_(QString::fromUtf8(table)), field_(QString::fromUtf8(field))
    {
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        RegisterCompany();
        MasterSaveCode = 0;
        menu = std::make_unique<vb::FormRef<Quarvel>>(Start());
    }

    void TearDown() override
    {
        menu.reset();
        ShellTest::TearDown();
    }

    // The master form T as the menu's key shows it.
    template <class T>
    T& Open(Qt::Key key)
    {
        Press(**menu, key);
        const QPointer<T> form = vb::Forms::Find<T>();
        if (!form || !form->Visible())
            throw std::runtime_error("the master form is not shown");
        return *form;
    }


    void SetSlot(long code, const QString& text) const
    {
        DaoDb.Execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE Ｎｏ = %4").arg(table_, field_, SqlText(text)).arg(code));
    }

    void SetAllSlots(const QString& text) const
    {
        DaoDb.Execute(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table_, field_, SqlText(text)));
    }

    Variant Slot(long code) const
    {
        vb::DAO::Recordset rs = DaoDb.OpenRecordset(
            QStringLiteral("SELECT %1 FROM %2 WHERE Ｎｏ = %3").arg(field_, table_).arg(code), vb::dbOpenSnapshot);
        const Variant v = rs(field_);
        rs.Close();
        return v;
    }

    // Every slot's text, "<Null>" for Null.
    std::map<long, QString> Slots() const
    {
        std::map<long, QString> stored;
        vb::DAO::Recordset rs = DaoDb.OpenRecordset(QStringLiteral("SELECT Ｎｏ, %1 FROM %2").arg(field_, table_), vb::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const Variant v = rs(field_);
            stored[rs(QStringLiteral("Ｎｏ")).toInteger()] = v.isNull() ? QStringLiteral("<Null>") : v.toText();
        }
        rs.Close();
        return stored;
    }

    static QLineEdit* CodeBox(const vb::Form& f) { return Control<QLineEdit>(f, "txtKykCd"); }
    static QLineEdit* TextBox(const vb::Form& f) { return Control<QLineEdit>(f, "txtKykNa"); }
    static QString CodeLabel(const vb::Form& f) { return Control<QLabel>(f, "lblKakCd")->text(); }

    // Types a code into the code box and presses Enter there.
    static void EnterCode(vb::Form& f, const QString& code)
    {
        vb::Form::SetFocus(CodeBox(f));
        vb::ProcessPending();
        CodeBox(f)->clear();
        Type(CodeBox(f), code);
        Press(f, Qt::Key_Return);
    }

    // Presses F1 and answers the search-text dialog with `text`.
    static void Search(vb::Form& f, const QString& text)
    {
        Press(f, Qt::Key_F1);
        const QPointer<FINDDLG> dialog = vb::Forms::Find<FINDDLG>();
        if (!dialog || !dialog->Visible())
            throw std::runtime_error("the search-text dialog is not shown");
        Type(dialog->ActiveControl(), text);
        Press(*dialog, Qt::Key_F1);
    }

    // A click on list row 12, Ctrl+Home in the list, 消去 clicked and Yes:
    // the program goes on, the list is shown again with the slot the label
    // showed and that row alone marked.
    void ClearAfterMovingToTheTop(vb::Form& f, vb::Grid* list)
    {
        list->scrollToTop();
        const QRect cell = list->visualRect(list->model()->index(11, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        vb::ProcessPending();
        ASSERT_EQ(CodeLabel(f), QStringLiteral("012"));
        Press(f, Qt::Key_Home, Qt::ControlModifier);
        const QString shown = CodeLabel(f);
        script->answer(vb::vbYes);
        Click(Control<QAbstractButton>(f, "btnDelete"));
        EXPECT_FALSE(vb::Ended());
        for (const auto& b : script->boxes())
            EXPECT_FALSE(b.prompt.contains(QStringLiteral("実行時エラー"))) << b.prompt.toStdString();
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(CodeLabel(f), shown);
        EXPECT_EQ(list->SelBookmarks().Count(), 1);
    }

    std::unique_ptr<vb::FormRef<Quarvel>> menu;

private:
    QString table_;
    QString field_;
};
