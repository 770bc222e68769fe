#pragma once
// The entry screen of a new estimate, opened from the main menu on a fresh
// drive whose item master holds a few items, for the tests of the line grid
// and its cells.
#include "entry/Quarvelsho.h"
#include "masters/inpTekiyo.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/Typing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>

class EntryLinesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RegisterCompany();
        menu = std::make_unique<vb::FormRef<Quarvel>>(Start());
        ASSERT_TRUE(script->boxes().isEmpty());
        AddItem(5, QStringLiteral("型枠工事"), QStringLiteral("個"), QStringLiteral("1200"));
        AddItem(7, QStringLiteral("鉄筋'100%"), QStringLiteral("ｍ"), QStringLiteral("12.5"));
        AddItem(12, QStringLiteral("諸経費"), QStringLiteral("％"), QStringLiteral("50000"));
        AddItem(20, QStringLiteral("足場"), QStringLiteral("式"), QStringLiteral("0"));
    }

    void TearDown() override
    {
        menu.reset();
        ShellTest::TearDown();
    }

    // Fills item slot `code` of 摘要テーブル.
    static void AddItem(long code, const QString& text, const QString& unit, const QString& price)
    {
        DbConnection.Execute(QStringLiteral("UPDATE 摘要テーブル SET 摘要 = %1, 初期単位 = %2, 基本単価 = %3 WHERE コード = %4")
                                 .arg(SqlText(text), SqlText(unit), price)
                                 .arg(code));
    }

    // The entry screen as the menu's F1 shows it for a new estimate.
    Quarvelsho& Open()
    {
        Click(Control<QRadioButton>(**menu, "Option1_0"));
        Press(**menu, Qt::Key_F1);
        const QPointer<Quarvelsho> form = vb::Forms::Find<Quarvelsho>();
        if (!form || !form->Visible())
            throw std::runtime_error("the entry screen is not shown");
        return *form;
    }

    static QLineEdit* Cell(const QWidget& f, const char* array, int row)
    {
        return f.findChild<QLineEdit*>(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(row));
    }
    static QComboBox* Unit(const QWidget& f, int row)
    {
        return f.findChild<QComboBox*>(QStringLiteral("CmbTani_%1").arg(row));
    }
    // A fresh record of message boxes.
    void NewScript()
    {
        script.reset();
        script = std::make_unique<MsgBoxScript>();
    }
    // The item pick list while it is shown, else null.
    static inpTekiyo* ItemList()
    {
        const QPointer<inpTekiyo> list = vb::Forms::Find<inpTekiyo>();
        return list && list->Visible() ? list.data() : nullptr;
    }
    // Leaves the item pick list with Esc (取消).
    static void CancelItemList()
    {
        inpTekiyo* list = ItemList();
        ASSERT_NE(list, nullptr);
        Press(*list, Qt::Key_Escape);
    }
    // Chooses the item of `code` in the shown pick list (code box, then 選択).
    static void ChooseItem(long code)
    {
        inpTekiyo* list = ItemList();
        ASSERT_NE(list, nullptr);
        QLineEdit* box = Control<QLineEdit>(*list, "txtTEKIYOcd");
        vb::Form::SetFocus(box);
        vb::ProcessPending();
        box->clear();
        Type(box, QString::number(code));
        Press(*list, Qt::Key_Return);
        Press(*list, Qt::Key_F1);
    }
    // Puts the focus on a cell as a click would; the pick list that an
    // empty code cell opens is left with Esc.
    static void Focus(QWidget* cell)
    {
        vb::Form::SetFocus(cell);
        vb::ProcessPending();
        if (ItemList())
            CancelItemList();
    }
    // Types into a cell that has the focus, in place of its text.
    static void Retype(QLineEdit* cell, const QString& text)
    {
        cell->selectAll();
        Type(cell, text);
    }
    // Types a code into the code cell of `row` and presses Enter.
    static void EnterCode(Quarvelsho& f, int row, const QString& code)
    {
        Focus(Cell(f, "txtTekCD", row));
        Retype(Cell(f, "txtTekCD", row), code);
        Press(f, Qt::Key_Return);
    }
    // Types a quantity and a unit price into row `row` (with Enter after
    // each, through the unit and the amount) and leaves the pick list that
    // the next row's code cell opens.
    static void Price(Quarvelsho& f, int row, const QString& quantity, const QString& price)
    {
        Focus(Cell(f, "txtSuryo", row));
        Retype(Cell(f, "txtSuryo", row), quantity);
        Press(f, Qt::Key_Return);
        Press(f, Qt::Key_Return);
        Retype(Cell(f, "txtTanka", row), price);
        Press(f, Qt::Key_Return);
        Press(f, Qt::Key_Return);
        // The next row's empty code cell opens the pick list.
        if (ItemList())
            CancelItemList();
    }
    static QString Total(const QWidget& f, const char* label) { return vb::Caption(Control<QLabel>(f, label)); }
    static QString Page(const QWidget& f) { return vb::Caption(Control<QLabel>(f, "lblPage")); }
    static QString Memo(const QWidget& f) { return vb::Caption(Control<QLabel>(f, "lblMemo")); }

    std::unique_ptr<vb::FormRef<Quarvel>> menu;
};
