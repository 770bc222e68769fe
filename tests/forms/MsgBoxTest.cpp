// Message boxes: the scripted answerer, titles, buttons and icons, and the
// real box driven by keys.
#include "platform/forms/MsgBox.h"

#include "platform/base/ProgramIdentity.h"

#include <memory>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vb;

TEST(MsgBoxScriptTest, RecordsPromptTitleButtonsAndIcon)
{
    MsgBoxScript script;
    script.answer(vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("削除しますか？"), vbYesNo + vbQuestion, EmptyTitle()), vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("備考コード１～４００を入力して下さい。")), vbOK);
    EXPECT_EQ(MsgBox(QStringLiteral("登録は正常に終わりました。"), vbInformation, QStringLiteral("登録確認")), vbOK);
    ASSERT_EQ(script.boxes().size(), 3);
    const auto& b = script.boxes();
    EXPECT_EQ(b[0].title, QString());
    EXPECT_EQ(b[0].buttonSet(), vbYesNo);
    EXPECT_EQ(b[0].icon(), vbQuestion);
    EXPECT_EQ(b[1].title, QStringLiteral("QUARVEL"));
    EXPECT_EQ(b[1].buttons, vbOKOnly);
    EXPECT_EQ(b[1].icon(), 0);
    EXPECT_EQ(b[2].title, QStringLiteral("登録確認"));
    EXPECT_EQ(b[2].icon(), vbInformation);
    EXPECT_EQ(b[2].prompt, QStringLiteral("登録は正常に終わりました。"));
}

TEST(MsgBoxScriptTest, AnUntitledBoxTakesTheTitleTheProgramGave)
{
    const ProgramIdentity program = Identity();
    SetProgramIdentity({QStringLiteral("別の名前"), program.driveVariable, program.programFolder, program.pdfFolder});
    MsgBoxScript script;
    MsgBox(QStringLiteral("確認"));
    SetProgramIdentity(program);
    ASSERT_EQ(script.boxes().size(), 1);
    EXPECT_EQ(script.boxes()[0].title, QStringLiteral("別の名前"));
    EXPECT_EQ(AppTitle(), QStringLiteral("QUARVEL"));
}

TEST(MsgBoxScriptTest, EmptyQueueAnswersTheDefaultButton)
{
    struct Case { int buttons; int expected; } cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel + vbDefaultButton2, vbCancel},
        {vbYesNo, vbYes},
        {vbYesNo + vbDefaultButton2, vbNo},
        {vbYesNoCancel + vbDefaultButton3, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbRetryCancel + vbCritical, vbRetry},
    };
    MsgBoxScript script;
    for (const Case& c : cases)
        EXPECT_EQ(MsgBox(QStringLiteral("?"), c.buttons), c.expected) << c.buttons;
    EXPECT_EQ(script.boxes().size(), int(std::size(cases)));
}

TEST(MsgBoxScriptTest, NestedScriptsRestoreTheOuterOne)
{
    MsgBoxScript outer;
    {
        MsgBoxScript inner;
        MsgBox(QStringLiteral("inner"));
        EXPECT_EQ(inner.boxes().size(), 1);
    }
    MsgBox(QStringLiteral("outer"));
    ASSERT_EQ(outer.boxes().size(), 1);
    EXPECT_EQ(outer.boxes()[0].prompt, QStringLiteral("outer"));
}

// A script replaced by assigning a new one to its holder ends after the new
// one began: the new one stays in force, and none is left once it ends.
TEST(MsgBoxScriptTest, AScriptEndingBeforeANewerOneLeavesTheNewerInForce)
{
    auto script = std::make_unique<MsgBoxScript>();
    script = std::make_unique<MsgBoxScript>();
    script->answer(vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("削除しますか？"), vbYesNo), vbNo);
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(MsgBoxScript::current(), script.get());
    script.reset();
    EXPECT_EQ(MsgBoxScript::current(), nullptr);
}

TEST(MsgBoxShown, EscapeAnswersCancelOrTheOnlyButton)
{
    struct Case { int buttons; int expected; } cases[] = {
        {vbOKOnly + vbExclamation, vbOK},
        {vbOKCancel + vbInformation, vbCancel},
        {vbYesNoCancel + vbQuestion, vbCancel},
        {vbRetryCancel + vbCritical, vbCancel},
    };
    for (const Case& c : cases) {
        QString shownTitle;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownTitle = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        EXPECT_EQ(MsgBox(QStringLiteral("一行目\r\n二行目"), c.buttons, QStringLiteral("確認")), c.expected) << c.buttons;
        EXPECT_EQ(shownTitle, QStringLiteral("確認"));
    }
}

TEST(MsgBoxShown, ButtonsIconAndDefault)
{
    QStringList texts;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            texts << b->text();
        icon = box->icon();
        text = box->text();
        // Enter answers the default button.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(MsgBox(QStringLiteral("削除しますか？\r\n"), vbYesNo + vbExclamation + vbDefaultButton2, EmptyTitle()), vbNo);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(text, QStringLiteral("削除しますか？\n"));
}
