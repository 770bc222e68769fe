#pragma once
// The search screen opened from the main menu (F2) on a fresh drive whose
// masters hold a few customers and jobs and whose tables hold five
// estimates and one invoice, stored through the document store.
#include "common/LineBuffer.h"
#include "db/DocumentStore.h"
#include "platform/forms/Grid.h"
#include "search/DataSelect.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/Typing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>

class SearchTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RegisterCompany();
        menu = std::make_unique<vb::FormRef<Quarvel>>(Start());
        ASSERT_TRUE(script->boxes().isEmpty());
        // Names in Latin letters, half-width kana, kana and kanji.
        SetCustomer(1, QStringLiteral("ヤマダケンセツ"), QStringLiteral("山田建設"));
        SetCustomer(3, QStringLiteral("アオキ"), QStringLiteral("アオキ工務店"));
        SetCustomer(5, QStringLiteral("カトウ"), QStringLiteral("ｶﾄｳ建設"));
        SetCustomer(7, QStringLiteral("エービーシー"), QStringLiteral("ABC商会"));
        SetJob(1, QStringLiteral("駅前改修"), 1);
        SetJob(2, QStringLiteral("ALC工事"), 7);
        SetJob(3, QStringLiteral("ビル改装"), 1);
        SetJob(4, QStringLiteral("橋梁補修"), 3);
        // number, date, customer, job, amount
        StoreDoc(QStringLiteral("見積書"), 1, QStringLiteral("2024/04/01"), 3, 4, 5000);
        StoreDoc(QStringLiteral("見積書"), 2, QStringLiteral("2024/05/10"), 1, 1, 12000);
        StoreDoc(QStringLiteral("見積書"), 3, QStringLiteral("2024/03/15"), 7, 2, 800);
        StoreDoc(QStringLiteral("見積書"), 4, QStringLiteral("2024/05/10"), 5, 4, 300);
        StoreDoc(QStringLiteral("見積書"), 5, QStringLiteral("2024/06/20"), 1, 3, 12000);
        StoreDoc(QStringLiteral("請求書"), 2, QStringLiteral("2024/05/11"), 1, 1, 7000);
    }

    void TearDown() override
    {
        menu.reset();
        ShellTest::TearDown();
    }

    static void SetCustomer(long code, const QString& kana, const QString& name)
    {
        DbConnection.Execute(QStringLiteral("UPDATE 取引先テーブル SET フリガナ = %1, 会社名 = %2 WHERE 会社コード = %3")
                                 .arg(SqlText(kana), SqlText(name))
                                 .arg(code));
    }

    static void SetJob(long number, const QString& name, long customer)
    {
        DbConnection.Execute(QStringLiteral("UPDATE 工事テーブル SET 工事名 = %1, 取引先コード = '%2' WHERE 番号 = %3")
                                 .arg(SqlText(name))
                                 .arg(customer)
                                 .arg(number));
    }

    static QString CustomerName(long code)
    {
        switch (code) {
        case 1: return QStringLiteral("山田建設");
        case 3: return QStringLiteral("アオキ工務店");
        case 5: return QStringLiteral("ｶﾄｳ建設");
        case 7: return QStringLiteral("ABC商会");
        default: return QString();
        }
    }
    static QString JobName(long number)
    {
        switch (number) {
        case 1: return QStringLiteral("駅前改修");
        case 2: return QStringLiteral("ALC工事");
        case 3: return QStringLiteral("ビル改装");
        case 4: return QStringLiteral("橋梁補修");
        default: return QString();
        }
    }

    // A document of one line whose amount is its total (no tax).
    static void StoreDoc(const QString& kind, long number, const QString& date, long customer, long job, long amount)
    {
        DocumentToSave d;
        d.kind = kind;
        d.number = number;
        d.issueDate = date;
        d.validDate = date;
        d.customerNo = customer;
        d.customerName = CustomerName(customer);
        d.jobNo = job;
        d.jobName = JobName(job);
        d.taxClass = 0;
        LineBuffer lines;
        lines.SetCell(1, ColNumber, 1);
        lines.SetCell(1, ColCode, 5);
        lines.SetCell(1, ColText, QStringLiteral("足場"));
        lines.SetCell(1, ColQuantity, 1);
        lines.SetCell(1, ColUnit, QStringLiteral("式"));
        lines.SetCell(1, ColPrice, amount);
        lines.SetCell(1, ColAmount, amount);
        lines.SetLineCount(1);
        SaveDocument(DbConnection, d, lines);
    }

    // The search screen as the menu's F2 shows it for the chosen kind
    // (0 見積書, 1 請求書, ... as the menu's kind group).
    DataSelect& Open(int menuKind = 0)
    {
        Click(Control<QRadioButton>(**menu, QStringLiteral("Option1_%1").arg(menuKind).toLatin1().constData()));
        Press(**menu, Qt::Key_F2);
        const QPointer<DataSelect> form = vb::Forms::Find<DataSelect>();
        if (!form || !form->Visible()) {
            QString boxes;
            for (const auto& b : script->boxes())
                boxes += b.title + QLatin1Char(':') + b.prompt + QLatin1Char('\n');
            throw std::runtime_error(("the search screen is not shown\n" + boxes).toStdString());
        }
        return *form;
    }

    static vb::Grid* ResultGrid(const DataSelect& f) { return Control<vb::Grid>(f, "tdgQuarvel"); }
    // The text of column `column` of every row the grid shows, in order.
    static QStringList Column(const DataSelect& f, int column)
    {
        QStringList texts;
        const vb::Grid* grid = ResultGrid(f);
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts << grid->model()->index(row, column).data().toString();
        return texts;
    }
    static QStringList Numbers(const DataSelect& f) { return Column(f, 1); }
    // 行Ｎｏ of the stored rows of a kind, by document number.
    static QStringList StoredRowNumbers(const QString& kind)
    {
        QStringList out;
        vb::ADODB::Recordset rs = DbConnection.ExecuteQuery(QStringLiteral("SELECT * FROM ") + kind
                                                            + QStringLiteral("テーブル ORDER BY ") + kind + QStringLiteral("Ｎｏ"));
        for (; !rs.Eof(); rs.MoveNext())
            out << FieldText(rs.Fields(kind + QStringLiteral("Ｎｏ"))) + QLatin1Char('=') + FieldText(rs.Fields(QStringLiteral("行Ｎｏ")));
        rs.Close();
        return out;
    }

    static QLineEdit* Box(const QWidget& f, const char* name) { return Control<QLineEdit>(f, name); }
    static QComboBox* Combo(const QWidget& f, const char* name) { return Control<QComboBox>(f, name); }
    static QPushButton* Button(const QWidget& f, const char* name) { return Control<QPushButton>(f, name); }
    static QString Label(const QWidget& f, const char* name) { return vb::Caption(Control<QLabel>(f, name)); }
    static QLineEdit* DateBox(const QWidget& f, const char* part, int row)
    {
        return f.findChild<QLineEdit*>(QStringLiteral("%1_%2").arg(QLatin1String(part)).arg(row));
    }
    // Types a date row's three boxes (moving the focus into each).
    static void TypeDateRow(const QWidget& f, int row, const QString& y, const QString& m, const QString& d)
    {
        const QStringList parts{y, m, d};
        int i = 0;
        for (const char* part : {"txtYear", "txtMonth", "txtDay"}) {
            QLineEdit* box = DateBox(f, part, row);
            vb::Form::SetFocus(box);
            vb::ProcessPending();
            box->clear();
            Type(box, parts[i++]);
        }
    }

    // Runs `act` once, as soon as a command holds the button lock (a timer
    // that ticks while the command lets events run). The ticks go on while
    // the caller holds the flag returned and it is true: none reaches a later
    // step, nor the caller's locals once it has ended.
    static std::shared_ptr<bool> WhenLocked(const DataSelect& f, std::function<void()> act)
    {
        struct Watch {
            bool alive = true;
            std::function<void()> tick;
        };
        const auto watch = std::make_shared<Watch>();
        watch->tick = [&f, act = std::move(act), held = std::weak_ptr(watch)] {
            const auto w = held.lock();
            if (!w || !w->alive)
                return;
            if (f.ButtonsLocked())
                act();
            else
                QTimer::singleShot(0, &f, w->tick);
        };
        QTimer::singleShot(0, &f, watch->tick);
        return std::shared_ptr<bool>(watch, &watch->alive);
    }
    // Input times count milliseconds: a key made in the millisecond the last
    // command ended in counts as made while it ran. A user's next key comes
    // later; so do the test's.
    static void AfterTheLastCommand() { QThread::msleep(2); }

    void NewScript()
    {
        script.reset();
        script = std::make_unique<MsgBoxScript>();
    }

    // 削除 of document 2 from the number box, its question answered with OK.
    void DeleteNumberTwo(DataSelect& f)
    {
        NewScript();
        script->answer(vb::vbOK);
        Box(f, "TxtNumber")->setText(QStringLiteral("2"));
        f.scmDELETE_Click();
        vb::ProcessPending();
    }

    std::unique_ptr<vb::FormRef<Quarvel>> menu;
};
