// Commands that wait: the order in which they go on, Qt dialogs shown from a
// command, and the waits no command may make (an event loop of its own, a
// wait while a transaction is open on a file).
#include "TestForms.h"
#include "platform/base/Variant.h"
#include "platform/db/Ado.h"
#include "platform/db/Dao.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Dialog.h"
#include "platform/forms/Fiber.h"
#include "tests/support/TempDrive.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cfenv>
#include <functional>
#include <memory>

using namespace vb;

namespace {

class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRuntime();
        EventLog().clear();
    }
    void TearDown() override { ResetRuntime(); }
};

// A dialog as a screen builds one: an OK button that accepts it.
struct OkDialog : QDialog {
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), this);
    OkDialog()
    {
        (new QVBoxLayout(this))->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
};

TEST_F(Commands, WaitingCommandsGoOnNewestFirst)
{
    QStringList order;
    fiber::Waiter* waiter[3] = {};
    for (int i = 0; i < 3; ++i) {
        fiber::Run([&, i] {
            waiter[i] = fiber::Current();
            order << QStringLiteral("wait %1").arg(i);
            fiber::Wait();
            order << QStringLiteral("on %1").arg(i);
        });
    }
    EXPECT_EQ(fiber::Alive(), 3);

    // Woken oldest first: the older ones go on only once the newer have.
    fiber::Wake(waiter[0]);
    fiber::Wake(waiter[1]);
    fiber::RunReady();
    EXPECT_EQ(order, (QStringList{"wait 0", "wait 1", "wait 2"}));
    fiber::Wake(waiter[2]);
    fiber::RunReady();
    EXPECT_EQ(order, (QStringList{"wait 0", "wait 1", "wait 2", "on 2", "on 1", "on 0"}));
    EXPECT_EQ(fiber::Alive(), 0);
}

TEST_F(Commands, EachCommandKeepsItsOwnRoundingAcrossWaits)
{
    // A command that rounds its own way keeps that way while it waits, and
    // neither the thread's own stack nor another command sees it.
    const int before = std::fegetround();
    volatile double third = 1.0 / 3.0;   // rounded the command's way when divided
    double up = 0, down = 0, mainSide = 0;
    int upMode = 0, downMode = 0;
    fiber::Waiter* waiter[2] = {};
    const struct {
        int mode;
        double& value;
        int& seen;
    } commands[] = {{FE_UPWARD, up, upMode}, {FE_DOWNWARD, down, downMode}};
    for (int i = 0; i < 2; ++i) {
        const auto& c = commands[i];
        fiber::Run([&, i] {
            std::fesetround(c.mode);
            waiter[i] = fiber::Current();
            fiber::Wait();
            c.seen = std::fegetround();
            c.value = 1.0 / third;
            std::fesetround(before);
        });
        EXPECT_EQ(std::fegetround(), before);
    }
    mainSide = 1.0 / third;
    fiber::Wake(waiter[1]);
    fiber::Wake(waiter[0]);
    fiber::RunReady();
    EXPECT_EQ(fiber::Alive(), 0);
    EXPECT_EQ(std::fegetround(), before);
    EXPECT_EQ(upMode, FE_UPWARD);
    EXPECT_EQ(downMode, FE_DOWNWARD);
    EXPECT_GT(up, down);
    EXPECT_EQ(mainSide, 1.0 / third);
}

TEST_F(Commands, AQtDialogShownFromACommandIsWaitedFor)
{
    struct Case {
        const char* name;
        std::function<void(OkDialog*&)> answer;
        int result;
    } cases[] = {
        {"OK clicked", [](OkDialog*& d) { QTest::mouseClick(d->ok, Qt::LeftButton); }, QDialog::Accepted},
        {"Esc", [](OkDialog*& d) { QTest::keyClick(d, Qt::Key_Escape); }, QDialog::Rejected},
        {"done(7)", [](OkDialog*& d) { d->done(7); }, 7},
        {"dialog deleted", [](OkDialog*& d) { delete d; d = nullptr; }, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new OkDialog;
        QPointer<QDialog> alive(dialog);
        int result = -1;
        fiber::Run([&] { result = ShowDialog(*dialog); });
        // The command waits; the event loop goes on with the dialog up.
        ProcessPending();
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        c.answer(dialog);
        ProcessPending();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(fiber::Alive(), 0);
        delete alive.data();
    }

    // Outside a command the dialog runs its own event loop.
    OkDialog dialog;
    QTimer::singleShot(0, dialog.ok, [&] { dialog.ok->click(); });
    EXPECT_EQ(ShowDialog(dialog), QDialog::Accepted);
}

TEST_F(Commands, EndEndsACommandWaitingForAQtDialog)
{
    OkDialog dialog;
    bool after = false;
    fiber::Run([&] {
        ShowDialog(dialog);
        after = true;
    });
    ASSERT_TRUE(dialog.isVisible());
    End();
    ProcessPending();
    EXPECT_FALSE(after);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(fiber::Alive(), 0);
}

// What a command holds (the procedure's captures, small or large) lives
// while it runs and waits, and goes when it finishes or is ended.
TEST_F(Commands, ACommandHoldsItsCapturesUntilItFinishes)
{
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> small = held;
    struct Large {
        std::shared_ptr<int> value;
        char room[200] = {};
    };
    Large large{std::make_shared<int>(8)};
    std::weak_ptr<int> big = large.value;
    int seen = 0;
    fiber::Run([held = std::move(held), &seen] {
        if (fiber::Wait())
            seen += *held;
    });
    fiber::Waiter* first = nullptr;
    fiber::Run([large = std::move(large), &seen, &first] {
        first = fiber::Current();
        if (fiber::Wait())
            seen += *large.value;
    });
    EXPECT_FALSE(small.expired());
    EXPECT_FALSE(big.expired());
    fiber::Wake(first);
    fiber::RunReady();
    EXPECT_EQ(seen, 8);
    EXPECT_TRUE(big.expired());
    EXPECT_FALSE(small.expired());
    End();
    ProcessPending();
    EXPECT_EQ(seen, 8);
    EXPECT_TRUE(small.expired());
    EXPECT_EQ(fiber::Alive(), 0);
}

using CommandsDeathTest = Commands;

TEST_F(CommandsDeathTest, AnEventLoopStartedInsideACommandStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(fiber::Run([] {
        QDialog dialog;
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        dialog.exec();
    }),
                 "an event loop was started inside a command");
}

// A database file with one table, open on a connection.
class Transactions : public Commands {
protected:
    TempDrive drive;
    QString file;
    ADODB::Connection cn;

    void SetUp() override
    {
        Commands::SetUp();
        file = drive.path(QStringLiteral("Test.mdb"));
        DAO::Database db = DAO::DBEngine.CreateDatabase(file, DAO::dbLangJapanese);
        db.Execute(QStringLiteral("CREATE TABLE 単位テーブル (単位Ｎｏ LONG, 単位 TEXT(10))"));
        db.Close();
        cn.Open(file);
    }
    void TearDown() override
    {
        if (cn.State() != 0)
            cn.Close();
        Commands::TearDown();
    }
    long Rows()
    {
        ADODB::Recordset rs = cn.ExecuteQuery(QStringLiteral("SELECT * FROM 単位テーブル"));
        return rs.RecordCount();
    }
};

TEST_F(Transactions, NoCommandWaitsWhileATransactionIsOpen)
{
    struct Case {
        const char* name;
        std::function<void()> wait;
    } cases[] = {
        {"message box", [] { MsgBox(QStringLiteral("続けますか？"), vbYesNo); }},
        {"modal form", [] { Forms::Get<FormB>().Show(vbModal); }},
        {"pending events", [] { DoEvents(); }},
        {"Qt dialog", [] { OkDialog d; ShowDialog(d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxScript script;
        int error = 0;
        QString text;
        fiber::Run([&] {
            cn.BeginTrans();
            try {
                c.wait();
            } catch (const RuntimeError& e) {
                error = e.number();
                text = e.description();
            }
            cn.RollbackTrans();
        });
        ProcessPending();
        EXPECT_EQ(error, 5);
        EXPECT_TRUE(text.contains(file)) << text.toStdString();
        EXPECT_TRUE(script.boxes().isEmpty());
        EXPECT_FALSE(Forms::Get<FormB>().Visible());
        EXPECT_EQ(fiber::Alive(), 0);
        EXPECT_EQ(FileInTransaction(), QString());
    }

    // Once the transaction has ended, the same waits are made.
    MsgBoxScript script;
    fiber::Run([&] {
        InTransaction(cn, [&] { cn.Execute(QStringLiteral("INSERT INTO 単位テーブル VALUES (1, '式')")); });
        MsgBox(QStringLiteral("登録しました。"));
    });
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("登録しました。")});
    EXPECT_EQ(Rows(), 1);
}

TEST_F(Transactions, AnEventProcedureAskingInsideItsTransactionEndsTheProgramWithNothingWritten)
{
    FormA& a = *Forms::Get<FormA>();
    a.Show();
    ProcessPending();
    // All or nothing: the error undoes the work before it is reported.
    a.onGo = [&] {
        InTransaction(cn, [&] {
            cn.Execute(QStringLiteral("INSERT INTO 単位テーブル VALUES (1, '式')"));
            if (MsgBox(QStringLiteral("続けますか？"), vbYesNo) == vbYes)
                cn.Execute(QStringLiteral("INSERT INTO 単位テーブル VALUES (2, 'ｍ')"));
        });
    };
    MsgBoxScript script;
    script.answer(vbYes);
    QTest::mouseClick(a.ui.cmdGo, Qt::LeftButton);
    ProcessPending();
    ASSERT_EQ(script.boxes().size(), 1);
    EXPECT_TRUE(script.boxes()[0].prompt.startsWith(QStringLiteral("実行時エラー '5':")));
    EXPECT_EQ(script.boxes()[0].icon(), vbCritical);
    EXPECT_TRUE(EndedByError());
    EXPECT_EQ(Rows(), 0);
}

TEST_F(Transactions, AnUntrappedErrorIsReportedWhileItsTransactionIsStillOpen)
{
    // A procedure that began a transaction of its own and never ended it:
    // the runtime's report of the error is shown all the same, and ends the
    // program.
    FormA& a = *Forms::Get<FormA>();
    a.Show();
    ProcessPending();
    a.onGo = [&] {
        cn.BeginTrans();
        cn.Execute(QStringLiteral("INSERT INTO 単位テーブル VALUES (1, '式')"));
        MsgBox(QStringLiteral("続けますか？"), vbYesNo);
    };
    MsgBoxScript script;
    QTest::mouseClick(a.ui.cmdGo, Qt::LeftButton);
    ASSERT_EQ(script.boxes().size(), 1);
    EXPECT_TRUE(script.boxes()[0].prompt.startsWith(QStringLiteral("実行時エラー '5':")));
    EXPECT_TRUE(script.boxes()[0].prompt.contains(file));
    EXPECT_TRUE(EndedByError());
    // Events do not run either until the transaction has ended.
    EXPECT_THROW(ProcessPending(), RuntimeError);
    cn.RollbackTrans();
    ProcessPending();
    EXPECT_EQ(Rows(), 0);
}

} // namespace
