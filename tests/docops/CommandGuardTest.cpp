// A command that runs once at a time: the click or key that reaches its
// procedure again while it lets events run or waits in a message box does
// nothing, and the command runs again once it has ended.
#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/forms/CommandGuard.h"
#include "platform/forms/Form.h"

using namespace vb;

namespace {

// A form with a guarded save command on a button and on F2, an unguarded
// twin, and a print command that saves through the save command's procedure.
class CommandForm : public Form {
public:
    CommandForm()
    {
        setObjectName(QStringLiteral("CommandForm"));
        vb::Move(this, 0, 0, 6000, 3000);
        cmdSet = new QPushButton(QStringLiteral("登　録"), this);
        cmdSet->setObjectName(QStringLiteral("cmdSet"));
        cmdPlain = new QPushButton(QStringLiteral("plain"), this);
        cmdPlain->setObjectName(QStringLiteral("cmdPlain"));
        cmdPlain->move(0, 40);
        cmdPrint = new QPushButton(QStringLiteral("印　刷"), this);
        cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
        cmdPrint->move(0, 80);
        txtA = new QLineEdit(this);
        txtA->setObjectName(QStringLiteral("txtA"));
        txtA->move(0, 120);
        KeyPreview(true);
        OnClick(cmdSet, &CommandForm::cmdSet_Click);
        OnClick(cmdPlain, &CommandForm::cmdPlain_Click);
        OnClick(cmdPrint, &CommandForm::cmdPrint_Click);
    }

    void cmdSet_Click()
    {
        const CommandRun run(setRunning_);
        if (!run) {
            ++refused;
            return;
        }
        ++saves;
        if (whileSaving)
            whileSaving();
    }
    void cmdPlain_Click()
    {
        ++plainRuns;
        if (plainRuns == 1 && whileSaving)
            whileSaving();
    }
    void cmdPrint_Click()
    {
        const CommandRun run(printRunning_);
        if (!run)
            return;
        ++prints;
        cmdSet_Click();
    }

    QPushButton* cmdSet;
    QPushButton* cmdPlain;
    QPushButton* cmdPrint;
    QLineEdit* txtA;
    std::function<void()> whileSaving;
    int saves = 0, refused = 0, plainRuns = 0, prints = 0;
    bool saveRunning() const { return setRunning_.Running(); }

protected:
    void Form_KeyDown(int& KeyCode, int Shift) override
    {
        (void)Shift;
        if (KeyCode == vbKeyF2) {
            KeyCode = 0;
            cmdSet_Click();
        }
    }

private:
    CommandLatch setRunning_;
    CommandLatch printRunning_;
};

class CommandGuard : public ::testing::Test {
protected:
    void SetUp() override { ResetRuntime(); }
    void TearDown() override { ResetRuntime(); }

    static CommandForm& Open()
    {
        auto form = Forms::Get<CommandForm>();
        form->Show();
        ProcessPending();
        Form::SetFocus(form->txtA);
        ProcessPending();
        return *form;
    }
};

TEST_F(CommandGuard, AClickOrKeyWhileTheCommandLetsEventsRunDoesNothing)
{
    CommandForm& form = Open();
    // While the command lets events run, a click on its button and its key
    // reach the form (a timer stands for whatever delivers them then).
    form.whileSaving = [&form] {
        QTimer::singleShot(0, &form, [&form] {
            form.cmdSet->click();
            QTest::keyClick(form.txtA, Qt::Key_F2);
        });
        DoEvents();
    };
    QTest::mouseClick(form.cmdSet, Qt::LeftButton);
    ProcessPending();
    EXPECT_EQ(form.saves, 1);
    EXPECT_EQ(form.refused, 2);
    EXPECT_FALSE(form.saveRunning());

    // The same input reaches an unguarded command while it runs.
    form.whileSaving = [&form] {
        QTimer::singleShot(0, &form, [&form] { form.cmdPlain->click(); });
        DoEvents();
    };
    QTest::mouseClick(form.cmdPlain, Qt::LeftButton);
    ProcessPending();
    EXPECT_EQ(form.plainRuns, 2);

    // Once it has ended the command runs again, by key and by a command
    // that calls it.
    form.whileSaving = nullptr;
    QTest::keyClick(form.txtA, Qt::Key_F2);
    ProcessPending();
    QTest::mouseClick(form.cmdPrint, Qt::LeftButton);
    ProcessPending();
    EXPECT_EQ(form.saves, 3);
    EXPECT_EQ(form.prints, 1);
    EXPECT_EQ(form.refused, 2);
}

TEST_F(CommandGuard, AKeyOrClickWhileTheCommandWaitsInAMessageBoxDoesNothing)
{
    CommandForm& form = Open();
    bool answered = false;
    form.whileSaving = [&answered] {
        MsgBox(QStringLiteral("登録は正常に終わりました。"), vbInformation, QStringLiteral("登録確認"));
        answered = true;
    };
    QTest::mouseClick(form.cmdSet, Qt::LeftButton);
    ProcessPending();
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(form.saveRunning());

    // The command waits; its key and its button come again.
    QTest::keyClick(form.txtA, Qt::Key_F2);
    ProcessPending();
    form.cmdSet->click();
    ProcessPending();
    EXPECT_EQ(form.saves, 1);
    EXPECT_EQ(form.refused, 2);
    EXPECT_FALSE(answered);

    QTest::keyClick(box, Qt::Key_Return);
    ProcessPending();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(form.saveRunning());
}

} // namespace
