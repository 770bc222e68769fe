// The slot 登録 writes is the one NO= shows: a number typed there is taken
// however the user leaves the box, the panel shows NO='s slot from the
// first showing on, and 一括消去 keeps every slot unless Yes is chosen.
#include "masters/MasterPattern.h"
#include "masters/SETTEK.h"
#include "tests/masters/EveryMaster.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace vb;

namespace {

class TypedNumberSlotTest : public MasterTest {
protected:
    TypedNumberSlotTest() : MasterTest("備考テーブル", "備考内容") {}

    // The text column of slot `code` of the master's table, "" for a free slot.
    static QString Stored(const ListedMaster& c, long code)
    {
        const Variant v = StoredSlotText(c, code);
        return IsFreeSlot(v) ? QString() : v.toText();
    }

    // Slots 1 to 3 of the master hold 一, 二 and 三; the rest are free.
    static void TakeFirstThree(const ListedMaster& c)
    {
        const QString table = QString::fromUtf8(c.table), code = QString::fromUtf8(c.code),
                      text = QString::fromUtf8(c.text);
        DaoDb.Execute("UPDATE " + table + " SET " + text + " = ' '");
        int n = 1;
        for (const char* taken : {"一", "二", "三"})
            DaoDb.Execute("UPDATE " + table + " SET " + text + " = '" + QString::fromUtf8(taken) + "' WHERE " + code
                          + " = " + QString::number(n++));
    }

    // A fresh record of message boxes.
    void NewScript()
    {
        script.reset();
        script = std::make_unique<MsgBoxScript>();
    }

    // A click into a box, as the mouse gives it.
    static void ClickInto(QWidget* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        ProcessPending();
    }

    // The code typed over NO='s selected code, the box not left.
    static void TypeCode(Form& f, const QString& code)
    {
        Form::SetFocus(CodeBox(f));
        ProcessPending();
        CodeBox(f)->selectAll();
        Type(CodeBox(f), code);
    }
};

} // namespace

// 取引先登録 with customers 1 to 3 opens on free slot 4: 3 typed in NO= and
// the box left by Tab, Shift+Tab or a click shows slot 3, and 登録 writes
// the text typed there into slot 3, never into slot 4.
TEST_F(TypedNumberSlotTest, EachMasterRegistersIntoTheSlotTypedInNoHoweverNoIsLeft)
{
    enum class Leave { Tab, ShiftTab, Click };
    const struct {
        const char* how;
        Leave leave;
    } ways[] = {{"Tab", Leave::Tab}, {"Shift+Tab", Leave::ShiftTab}, {"click", Leave::Click}};
    for (const ListedMaster& c : EveryMaster()) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.form) + ", " + way.how);
            TakeFirstThree(c);
            Form& f = c.open(*this, c.key);
            ASSERT_EQ(Text(CodeBox(f)), QStringLiteral("4"));
            ASSERT_EQ(CodeLabel(f), QStringLiteral("004"));
            Type(CodeBox(f), QStringLiteral("3"));
            switch (way.leave) {
            case Leave::Tab: Press(f, Qt::Key_Tab); break;
            case Leave::ShiftTab: Press(f, Qt::Key_Backtab, Qt::ShiftModifier); break;
            case Leave::Click: ClickInto(TextBox(f)); break;
            }
            EXPECT_EQ(CodeLabel(f), QStringLiteral("003"));
            EXPECT_EQ(Trim(Text(TextBox(f))), QStringLiteral("三"));
            if (f.ActiveControl() != TextBox(f))
                ClickInto(TextBox(f));
            ASSERT_EQ(f.ActiveControl(), TextBox(f));
            TextBox(f)->selectAll();
            Type(TextBox(f), QStringLiteral("三番"));
            Press(f, Qt::Key_F9);
            EXPECT_EQ(Stored(c, 3), QStringLiteral("三番"));
            EXPECT_EQ(Stored(c, 4), QString());
            EXPECT_EQ(Stored(c, 2), QStringLiteral("二"));
            Press(f, Qt::Key_Escape);
            ASSERT_FALSE(f.Visible());
        }
    }
    EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
}

// 登録 while NO= holds a number that is not the slot shown (F9 pressed in
// NO=, or a code without a slot) writes nothing and keeps the typed text.
TEST_F(TypedNumberSlotTest, EachMasterRefusesToRegisterWhileNoNamesAnotherSlot)
{
    for (const ListedMaster& c : EveryMaster()) {
        SCOPED_TRACE(c.form);
        TakeFirstThree(c);
        Form& f = c.open(*this, c.key);
        ClickInto(TextBox(f));
        Type(TextBox(f), QStringLiteral("四番"));
        for (const QString& code : {QStringLiteral("2"), QStringLiteral("0")}) {
            SCOPED_TRACE(qPrintable(code));
            TypeCode(f, code);
            const qsizetype asked = script->boxes().size();
            Press(f, Qt::Key_F9);
            ASSERT_EQ(script->boxes().size(), asked + 1);
            EXPECT_EQ(f.ActiveControl(), CodeBox(f));
            EXPECT_EQ(Text(TextBox(f)), QStringLiteral("四番"));
            EXPECT_EQ(CodeLabel(f), QStringLiteral("004"));
        }
        EXPECT_TRUE(script->boxes()[script->boxes().size() - 2].prompt.startsWith(QStringLiteral("NO欄の番号の内容が")));
        EXPECT_EQ(Stored(c, 2), QStringLiteral("二"));
        EXPECT_EQ(Stored(c, 4), QString());
        // NO= set back to the slot shown, 登録 writes it.
        TypeCode(f, QStringLiteral("4"));
        Press(f, Qt::Key_Tab);
        EXPECT_EQ(Text(TextBox(f)), QStringLiteral("四番"));
        Press(f, Qt::Key_F9);
        EXPECT_EQ(Stored(c, 4), QStringLiteral("四番"));
        Press(f, Qt::Key_Escape);
        ASSERT_FALSE(f.Visible());
    }
}

// The item master's hint after 登録: another number typed in NO= and the
// 摘要 box clicked (or reached by Tab) keeps the entry for the new slot; the
// text overwritten there is registered into it, the first item untouched.
TEST_F(TypedNumberSlotTest, TheItemMastersCarryOverGoesToTheSlotTypedInNo)
{
    for (const bool byTab : {false, true}) {
        SCOPED_TRACE(byTab ? "Tab" : "click");
        DaoDb.Execute(QStringLiteral("UPDATE 摘要テーブル SET 摘要 = ' ', 初期単位 = ' ', 基本単価 = 0 WHERE コード < 998"));
        SETTEK& f = Open<SETTEK>(Qt::Key_F4);
        EnterCode(f, QStringLiteral("1"));
        Type(TextBox(f), QStringLiteral("鉄骨"));
        auto* price = Control<QLineEdit>(f, "txtTel1");
        price->clear();
        Type(price, QStringLiteral("1200"));
        Press(f, Qt::Key_F9);
        ASSERT_TRUE(f.CarryOver());
        ASSERT_EQ(f.ActiveControl(), CodeBox(f));

        TypeCode(f, QStringLiteral("5"));
        if (byTab)
            Press(f, Qt::Key_Tab);
        else
            ClickInto(TextBox(f));
        EXPECT_EQ(CodeLabel(f), QStringLiteral("005"));
        EXPECT_EQ(Text(TextBox(f)), QStringLiteral("鉄骨"));
        EXPECT_EQ(Text(price), QStringLiteral("1200"));
        ASSERT_EQ(f.ActiveControl(), TextBox(f));
        TextBox(f)->selectAll();
        Type(TextBox(f), QStringLiteral("鉄骨加工"));
        Click(Control<QPushButton>(f, "btnRejist"));

        DAO::Recordset rs = DaoDb.OpenRecordset(
            QStringLiteral("SELECT コード, 摘要, 基本単価 FROM 摘要テーブル WHERE コード IN (1, 5) ORDER BY コード"),
            dbOpenSnapshot);
        EXPECT_EQ(rs(QStringLiteral("摘要")).toText(), QStringLiteral("鉄骨"));
        rs.MoveNext();
        EXPECT_EQ(rs(QStringLiteral("摘要")).toText(), QStringLiteral("鉄骨加工"));
        EXPECT_EQ(rs(QStringLiteral("基本単価")).toText(), QStringLiteral("1200"));
        rs.Close();
        Press(f, Qt::Key_Escape);
        ASSERT_FALSE(f.Visible());
    }
    EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
}

// Each master's first showing shows the slot of its NO=: a text typed there
// is registered by F9, and Esc asks about it before it is dropped.
TEST_F(TypedNumberSlotTest, EachMastersFirstShowingShowsTheSlotOfItsNo)
{
    for (const ListedMaster& c : EveryMaster()) {
        SCOPED_TRACE(c.form);
        Form& f = c.open(*this, c.key);
        ASSERT_EQ(Text(CodeBox(f)), QStringLiteral("1"));
        EXPECT_EQ(CodeLabel(f), QStringLiteral("001"));
        ClickInto(TextBox(f));
        Type(TextBox(f), QStringLiteral("初回"));
        script->answer(vbNo);
        Press(f, Qt::Key_Escape);
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].title, QStringLiteral("未登録"));
        EXPECT_FALSE(f.Visible());
        EXPECT_EQ(Stored(c, 1), QString());
        NewScript();

        Form& again = c.open(*this, c.key);
        ClickInto(TextBox(again));
        Type(TextBox(again), QStringLiteral("初回"));
        Press(again, Qt::Key_F9);
        EXPECT_EQ(Stored(c, 1), QStringLiteral("初回"));
        EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
        Press(again, Qt::Key_Escape);
        ASSERT_FALSE(again.Visible());
    }
}

// F5 and a habitual Enter on its question erase nothing: the question's
// default button is いいえ. はい still erases every slot.
TEST_F(TypedNumberSlotTest, EachMastersBulkEraseKeepsEverySlotOnEnter)
{
    for (const ListedMaster& c : EveryMaster()) {
        SCOPED_TRACE(c.form);
        TakeFirstThree(c);
        Form& f = c.open(*this, c.key);
        // No answer queued: the box is answered with its default button.
        Press(f, Qt::Key_F5);
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_TRUE(script->boxes()[0].prompt.endsWith(QStringLiteral("を一括削除してもよろしいですか？")));
        EXPECT_EQ(script->boxes()[0].buttons, vbYesNo + vbQuestion + vbDefaultButton2);
        EXPECT_EQ(Stored(c, 1), QStringLiteral("一"));
        EXPECT_EQ(Stored(c, 3), QStringLiteral("三"));

        script->answer(vbYes);
        Press(f, Qt::Key_F5);
        EXPECT_EQ(Stored(c, 1), QString());
        EXPECT_EQ(Stored(c, 3), QString());
        Press(f, Qt::Key_Escape);
        ASSERT_FALSE(f.Visible());
        NewScript();
    }
}
