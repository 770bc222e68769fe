// Leaving a master and showing it again: the code box ready for the next
// number, and a typed slot that is not registered asked about before it is
// left.
#include "masters/MasterPattern.h"
#include "masters/SETTEK.h"
#include "tests/masters/EveryMaster.h"

#include <QAbstractButton>
#include <QComboBox>

using namespace vb;

namespace {

class LeaveMasterTest : public MasterTest {
protected:
    LeaveMasterTest() : MasterTest("備考テーブル", "備考内容") {}

    // The question of the entry screen, asked about a typed slot.
    const QString Question = QStringLiteral("更新されたデータは、未登録です。\r\n\r\nデータを保存しますか？");

    // The text column of slot `code` of the master's table, "<Null>" for Null.
    static QString Stored(const ListedMaster& c, long code)
    {
        const Variant v = StoredSlotText(c, code);
        return v.isNull() ? QStringLiteral("<Null>") : v.toText();
    }

    // Shows slot `code` and types `text` into its text box.
    static void TypeIntoSlot(Form& f, const QString& code, const QString& text)
    {
        EnterCode(f, code);
        Form::SetFocus(TextBox(f));
        ProcessPending();
        Type(TextBox(f), text);
    }

    // The boxes asked since `from`, each checked to be the question.
    int QuestionsSince(qsizetype from) const
    {
        int asked = 0;
        for (qsizetype i = from; i < script->boxes().size(); ++i) {
            const MsgBoxScript::Box& box = script->boxes()[i];
            EXPECT_EQ(box.prompt, Question);
            EXPECT_EQ(box.title, QStringLiteral("未登録"));
            EXPECT_EQ(box.buttonSet(), vbYesNoCancel);
            ++asked;
        }
        return asked;
    }
};

} // namespace

TEST_F(LeaveMasterTest, ShownAgainEachMasterSelectsItsCodeSoTheNumberTypedReplacesIt)
{
    for (const ListedMaster& c : EveryMaster()) {
        SCOPED_TRACE(c.form);
        Form& f = c.open(*this, c.key);
        TypeIntoSlot(f, QStringLiteral("1"), QStringLiteral("一番"));
        Press(f, Qt::Key_F9);
        ASSERT_EQ(Stored(c, 1), QStringLiteral("一番"));
        // Left from the text box, then from NO=: each showing starts in NO=.
        Form::SetFocus(TextBox(f));
        ProcessPending();
        Press(f, Qt::Key_Escape);
        ASSERT_FALSE(f.Visible());

        for (const QString& next : {QStringLiteral("2"), QStringLiteral("2")}) {
            Form& again = c.open(*this, c.key);
            EXPECT_EQ(again.ActiveControl(), CodeBox(again));
            EXPECT_EQ(Text(CodeBox(again)), next);
            EXPECT_EQ(CodeBox(again)->selectedText(), next);
            Type(CodeBox(again), QStringLiteral("1"));
            Press(again, Qt::Key_Return);
            EXPECT_EQ(CodeLabel(again), QStringLiteral("001"));
            EXPECT_EQ(Text(TextBox(again)), QStringLiteral("一番"));
            // Left from NO= this time.
            Form::SetFocus(CodeBox(again));
            ProcessPending();
            Press(again, Qt::Key_Escape);
            ASSERT_FALSE(again.Visible());
        }
    }
    EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
}

// Esc and the close box ask about the typed slot: キャンセル stays with it,
// いいえ drops it, はい registers it; a slot left as shown asks nothing.
TEST_F(LeaveMasterTest, EachMasterAsksBeforeATypedSlotIsLeft)
{
    for (const ListedMaster& c : EveryMaster()) {
        SCOPED_TRACE(c.form);
        const QString before = Stored(c, 3);
        Form& f = c.open(*this, c.key);
        TypeIntoSlot(f, QStringLiteral("3"), QStringLiteral("打ち"));

        qsizetype asked = script->boxes().size();
        script->answer(vbCancel);
        Press(f, Qt::Key_Escape);
        EXPECT_EQ(QuestionsSince(asked), 1);
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(Text(TextBox(f)), QStringLiteral("打ち"));

        asked = script->boxes().size();
        script->answer(vbCancel);
        f.close();
        ProcessPending();
        EXPECT_EQ(QuestionsSince(asked), 1);
        ASSERT_TRUE(f.Visible());
        EXPECT_EQ(Text(TextBox(f)), QStringLiteral("打ち"));

        asked = script->boxes().size();
        script->answer(vbNo);
        Press(f, Qt::Key_Escape);
        EXPECT_EQ(QuestionsSince(asked), 1);
        EXPECT_FALSE(f.Visible());
        EXPECT_EQ(Stored(c, 3), before);

        // Shown again, the dropped text is gone.
        Form& again = c.open(*this, c.key);
        EnterCode(again, QStringLiteral("3"));
        EXPECT_EQ(Trim(Text(TextBox(again))), QString());
        Form::SetFocus(TextBox(again));
        ProcessPending();
        Type(TextBox(again), QStringLiteral("打ち"));
        asked = script->boxes().size();
        script->answer(vbYes);
        const QPointer<Form> closed = &again;
        again.close();
        ProcessPending();
        EXPECT_EQ(QuestionsSince(asked), 1);
        EXPECT_TRUE(!closed || !closed->Visible());
        EXPECT_EQ(Stored(c, 3), QStringLiteral("打ち"));

        // Nothing typed, or typed and registered: no question.
        Form& third = c.open(*this, c.key);
        EnterCode(third, QStringLiteral("3"));
        Press(third, Qt::Key_Escape);
        EXPECT_FALSE(third.Visible());
        Form& fourth = c.open(*this, c.key);
        TypeIntoSlot(fourth, QStringLiteral("4"), QStringLiteral("四番"));
        Press(fourth, Qt::Key_F9);
        asked = script->boxes().size();
        Press(fourth, Qt::Key_Escape);
        EXPECT_EQ(QuestionsSince(asked), 0);
        EXPECT_FALSE(fourth.Visible());
        EXPECT_EQ(Stored(c, 4), QStringLiteral("四番"));
    }
}

// はい registers as 登録 does: a price 登録 refuses keeps the form and the
// typed slot. An entry carried over into an empty slot is no typing.
TEST_F(LeaveMasterTest, YesThatRegisteringRefusesKeepsTheItemMasterOpen)
{
    SETTEK& f = Open<SETTEK>(Qt::Key_F4);
    TypeIntoSlot(f, QStringLiteral("5"), QStringLiteral("鉄骨"));
    auto* price = Control<QLineEdit>(f, "txtTel1");
    Text(price, QStringLiteral("99999999999999999999"));
    script->answer(vbYes);
    Press(f, Qt::Key_Escape);
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[0].prompt, Question);
    EXPECT_TRUE(script->boxes()[1].prompt.startsWith(QStringLiteral("基本単価が大きすぎます。")));
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(Text(TextBox(f)), QStringLiteral("鉄骨"));
    EXPECT_TRUE(IsFreeSlot(DaoDb.OpenRecordset(QStringLiteral("SELECT 摘要 FROM 摘要テーブル WHERE コード = 5"),
                                               dbOpenSnapshot)(QStringLiteral("摘要"))));

    // A price that fits: 登録, then the next slot shows the entry carried
    // over, and leaving it asks nothing.
    Text(price, QStringLiteral("1200"));
    Press(f, Qt::Key_F9);
    ASSERT_TRUE(f.CarryOver());
    EnterCode(f, QStringLiteral("6"));
    ASSERT_EQ(Text(TextBox(f)), QStringLiteral("鉄骨"));
    Press(f, Qt::Key_Escape);
    EXPECT_EQ(script->boxes().size(), 2);
    EXPECT_FALSE(f.Visible());
}
