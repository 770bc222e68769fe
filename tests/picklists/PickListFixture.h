#pragma once
// The pick lists opened from a small host form with the boxes of the entry
// screen, on the program's own working database: the host opens each list as
// the entry screen does and keeps what the list handed back.
#include "masters/inpBikou.h"
#include "masters/inpKoji.h"
#include "masters/inpTekiyo.h"
#include "masters/inpTokui.h"
#include "masters/inpTokuiKana.h"
#include "masters/PickListHost.h"
#include "platform/forms/Grid.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/Typing.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <stdexcept>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& s, std::ostream* os) { *os << s.join(u'|').toStdString(); }

// The entry screen reduced to the boxes the pick lists read and empty: Enter
// in one of them opens its list, and the host keeps the count of lists that
// have returned.
class Host : public vb::Form, public PickListHost {
public:
    Host()
    {
        setObjectName(QStringLiteral("Host"));
        resize(400, 220);
        int y = 10;
        for (QLineEdit** box : {&txtTokuNo, &txtKana, &txtKenNO, &txtTekiyo, &txtBikou}) {
            *box = new QLineEdit(this);
            (*box)->setGeometry(10, y, 200, 28);
            y += 40;
        }
        txtTokuNo->setObjectName(QStringLiteral("txtTokuNo"));
        txtKana->setObjectName(QStringLiteral("txtKana"));
        txtKenNO->setObjectName(QStringLiteral("txtKenNO"));
        txtTekiyo->setObjectName(QStringLiteral("txtTekiyo"));
        txtBikou->setObjectName(QStringLiteral("txtBikou"));
        OnKeyDown(txtTokuNo, &Host::txtTokuNo_KeyDown);
        OnKeyDown(txtKana, &Host::txtKana_KeyDown);
        OnKeyDown(txtKenNO, &Host::txtKenNO_KeyDown);
        OnKeyDown(txtTekiyo, &Host::txtTekiyo_KeyDown);
        OnKeyDown(txtBikou, &Host::txtBikou_KeyDown);
    }

    QString KanaText() const override { return vb::Text(txtKana); }
    void EmptyTokuNo() override { vb::Text(txtTokuNo, QString()); }
    void EmptyKenNO() override { vb::Text(txtKenNO, QString()); }

    QLineEdit* txtTokuNo;
    QLineEdit* txtKana;
    QLineEdit* txtKenNO;
    QLineEdit* txtTekiyo;
    QLineEdit* txtBikou;
    // The lists that have returned to the host.
    int returned = 0;
    // The remark row the remark list is opened for.
    long remarkRow = 20;

private:
    template <class List>
    void Open(bool withOpener = true)
    {
        vb::Forms::Get<List>()->Pick(withOpener ? this : nullptr);
        ++returned;
    }
    void txtTokuNo_KeyDown(int& KeyCode, int)
    {
        if (KeyCode == vb::vbKeyReturn)
            Open<inpTokui>();
    }
    void txtKana_KeyDown(int& KeyCode, int)
    {
        if (KeyCode != vb::vbKeyReturn)
            return;
        if (vb::Trim(vb::Text(txtKana)).isEmpty())
            Open<inpTokui>();
        else
            Open<inpTokuiKana>();
    }
    void txtKenNO_KeyDown(int& KeyCode, int)
    {
        if (KeyCode == vb::vbKeyReturn)
            Open<inpKoji>();
    }
    void txtTekiyo_KeyDown(int& KeyCode, int)
    {
        if (KeyCode == vb::vbKeyReturn)
            Open<inpTekiyo>(false);
    }
    void txtBikou_KeyDown(int& KeyCode, int)
    {
        if (KeyCode != vb::vbKeyReturn)
            return;
        BikouRowIndex = remarkRow;
        Open<inpBikou>(false);
    }
};

class PickListTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RegisterCompany();
        menu = std::make_unique<vb::FormRef<Quarvel>>(Start());
        host = vb::Forms::Get<Host>();
        host.Show();
        vb::ProcessPending();
    }

    void TearDown() override
    {
        menu.reset();
        ShellTest::TearDown();
    }

    // Enter in a box of the host: the list it opens, shown.
    template <class List>
    List& OpenFrom(QLineEdit* box)
    {
        vb::Form::SetFocus(box);
        vb::ProcessPending();
        Press(*host, Qt::Key_Return);
        return Shown<List>();
    }

    template <class T>
    static T& Shown()
    {
        const QPointer<T> form = vb::Forms::Find<T>();
        if (!form || !form->Visible())
            throw std::runtime_error("the form is not shown");
        return *form;
    }

    template <class T>
    static bool IsShown()
    {
        const QPointer<T> form = vb::Forms::Find<T>();
        return form && form->Visible();
    }

    static vb::Grid* ListOf(const vb::Form& f) { return f.findChild<vb::Grid*>(); }

    // The name column, the last one, shows `name` whole and reaches the
    // right edge of the list: no empty strip after it.
    static void ExpectNameFillsTheList(const vb::Form& f, const QString& name)
    {
        const vb::Grid* list = ListOf(f);
        const QHeaderView* head = list->horizontalHeader();
        const int last = head->count() - 1;
        EXPECT_GE(list->columnWidth(last), list->fontMetrics().horizontalAdvance(name) + 8);
        EXPECT_NEAR(head->sectionViewportPosition(last) + head->sectionSize(last), list->viewport()->width(), 1);
    }

    // The texts of a column of the list, row by row, as the list shows them.
    static QStringList Column(const vb::Form& f, int column)
    {
        const vb::Grid* grid = ListOf(f);
        QStringList texts;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts << grid->model()->index(row, column).data().toString();
        return texts;
    }

    // Types a code into the list's code box and presses Enter there.
    static void EnterCode(vb::Form& f, QLineEdit* box, const QString& code)
    {
        vb::Form::SetFocus(box);
        vb::ProcessPending();
        box->clear();
        Type(box, code);
        Press(f, Qt::Key_Return);
    }

    // The list with the focus, Enter pressed on its row `row`.
    static void EnterOnRow(vb::Form& f, int row)
    {
        vb::Grid* grid = ListOf(f);
        grid->SetFocus();
        vb::ProcessPending();
        grid->setCurrentIndex(grid->model()->index(row, 0));
        vb::ProcessPending();
        Press(f, Qt::Key_Return);
    }

    // A code typed into the code box with Enter: the row of `found` becomes
    // the list's current row and the focus goes to 選択 ("" : 選択 without a
    // row to check); nullptr: the message `notFound` with the exclamation
    // icon and the program's title, the focus back in the code box.
    struct CodeCase {
        const char* typed;
        const char* found;
    };
    void ExpectCodeSearch(vb::Form& f, QLineEdit* box, std::initializer_list<CodeCase> cases, const QString& notFound)
    {
        for (const CodeCase& c : cases) {
            EnterCode(f, box, QString::fromUtf8(c.typed));
            if (c.found) {
                if (*c.found)
                    EXPECT_EQ(ListOf(f)->Columns(0).Text(), QString::fromUtf8(c.found)) << c.typed;
                EXPECT_EQ(f.ActiveControl(), f.findChild<QPushButton*>(QStringLiteral("scmSELECT"))) << c.typed;
                EXPECT_EQ(NewPrompts(), QStringList()) << c.typed;
            } else {
                EXPECT_EQ(NewPrompts(), QStringList{notFound}) << c.typed;
                EXPECT_EQ(script->boxes().last().title, vb::AppTitle());
                EXPECT_EQ(script->boxes().last().buttons, vb::vbOKOnly + vb::vbExclamation);
                EXPECT_EQ(f.ActiveControl(), box) << c.typed;
            }
        }
    }

    // The prompts of the message boxes shown since the last call.
    QStringList NewPrompts()
    {
        const QStringList prompts = script->prompts().mid(seen_);
        seen_ = int(script->boxes().size());
        return prompts;
    }

    static void Sql(const QString& statement) { DaoDb.Execute(statement); }

    std::unique_ptr<vb::FormRef<Quarvel>> menu;
    vb::FormRef<Host> host;

private:
    int seen_ = 0;
};
