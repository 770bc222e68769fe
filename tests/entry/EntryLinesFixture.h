#pragma once
// The entry screen of a new estimate, opened from the main menu on a fresh
// drive whose item master holds a few items, for the tests of the line grid
// and its cells.
#include "entry/Quarvelsho.h"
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
    static QString Page(const QWidget& f) { return vb::Caption(Control<QLabel>(f, "lblPage")); }
    static QString Memo(const QWidget& f) { return vb::Caption(Control<QLabel>(f, "lblMemo")); }

    std::unique_ptr<vb::FormRef<Quarvel>> menu;
};
