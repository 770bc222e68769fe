// The unit master where it differs from the remark master: its captions,
// the unit box of three full-width characters, its questions and messages, and キャンセル
// emptying the box before the stored unit is shown again.
#include "masters/SETTAN.h"
#include "tests/masters/MasterFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

using namespace vb;

namespace {

class UnitMasterTest : public MasterTest {
protected:
    UnitMasterTest() : MasterTest("単位テーブル", "単位") {}

    SETTAN& Open() { return MasterTest::Open<SETTAN>(Qt::Key_F5); }
    // A fresh record of message boxes.
    void NewScript()
    {
        script.reset();
        script = std::make_unique<MsgBoxScript>();
    }
};

TEST_F(UnitMasterTest, OpensFromF5WithItsCaptionsAndAUnitBoxOfThreeFullWidthCharacters)
{
    SETTAN& f = Open();
    EXPECT_EQ(f.Caption(), QStringLiteral("単位登録"));
    EXPECT_EQ(LastFormName, QStringLiteral("SETTAN"));
    Grid* list = Control<Grid>(f, "dbgTan");
    EXPECT_EQ(list->RowCount(), 400);
    EXPECT_EQ(list->Columns(1).Caption(), QStringLiteral("単　　　位"));
    EXPECT_EQ(list->ScrollBars(), dbgVertical);
    EXPECT_EQ(Control<QLabel>(f, "Label27")->text(), QStringLiteral("全角3文字（例 ＫＧ)"));
    EXPECT_EQ(Control<QPushButton>(f, "btnReturn")->text(), QStringLiteral("キャンセル（F10）"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("001"));

    // Three full-width characters, or six half-width ones, are stored whole.
    for (const char* unit : {"人工", "ヶ所", "平米分", "ＫＧ", "KGMTON", "ｾｯﾄﾒｰﾀ", "ｍ"}) {
        SCOPED_TRACE(unit);
        EnterCode(f, QStringLiteral("1"));
        TextBox(f)->clear();
        Type(TextBox(f), QString::fromUtf8(unit));
        EXPECT_EQ(Text(TextBox(f)), QString::fromUtf8(unit));
        Press(f, Qt::Key_Return);
        EXPECT_EQ(f.ActiveControl(), Control<QPushButton>(f, "btnRejist"));
        Press(f, Qt::Key_Return);
        EXPECT_EQ(Slot(1), Variant(QString::fromUtf8(unit)));
    }
    EXPECT_TRUE(script->boxes().isEmpty());

    // One character more is refused with the message, never cut silently.
    struct Case {
        const char* typed;
        const char* kept;
    };
    for (const Case c : {Case{"ＫＧＭＸ", "ＫＧＭ"}, Case{"KGMTONX", "KGMTON"}, Case{"人工ab", "人工ab"}}) {
        SCOPED_TRACE(c.typed);
        NewScript();
        EnterCode(f, QStringLiteral("2"));
        TextBox(f)->clear();
        Type(TextBox(f), QString::fromUtf8(c.typed));
        EXPECT_EQ(Text(TextBox(f)), QString::fromUtf8(c.kept));
        const bool refused = QString::fromUtf8(c.typed) != QString::fromUtf8(c.kept);
        EXPECT_EQ(script->prompts(),
                  refused ? QStringList{QStringLiteral("単位は全角３文字（半角６文字）以内で入力して下さい。")} : QStringList{});
        Press(f, Qt::Key_F9);
        EXPECT_EQ(Slot(2), Variant(QString::fromUtf8(c.kept)));
    }

    // A long text pasted: refused whole, the unit before stays.
    NewScript();
    EnterCode(f, QStringLiteral("2"));
    Form::SetFocus(TextBox(f));
    ProcessPending();
    TextBox(f)->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("山𠮷😀山𠮷😀"));
    TextBox(f)->paste();
    ProcessPending();
    EXPECT_EQ(script->prompts(), QStringList{QStringLiteral("単位は全角３文字（半角６文字）以内で入力して下さい。")});
    EXPECT_EQ(Text(TextBox(f)), QStringLiteral("人工ab"));

    // A longer unit stored by an earlier version is not stored again cut.
    SetSlot(3, QStringLiteral("ＡＢＣＤＥ"));
    NewScript();
    EnterCode(f, QStringLiteral("3"));
    Press(f, Qt::Key_F9);
    EXPECT_EQ(script->prompts(), QStringList{QStringLiteral("単位は全角３文字（半角６文字）以内で入力して下さい。")});
    EXPECT_EQ(Slot(3), Variant(QStringLiteral("ＡＢＣＤＥ")));
    EXPECT_EQ(f.ActiveControl(), TextBox(f));
}

TEST_F(UnitMasterTest, CancelShowsTheStoredUnitAgain)
{
    SetSlot(12, QStringLiteral("ｍ"));
    SETTAN& f = Open();
    EnterCode(f, QStringLiteral("12"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("012"));
    EXPECT_EQ(Text(TextBox(f)), QStringLiteral("ｍ"));
    TextBox(f)->clear();
    Type(TextBox(f), QStringLiteral("KG"));
    Press(f, Qt::Key_Up);
    EXPECT_EQ(Text(TextBox(f)), QStringLiteral("ｍ"));
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));
    EXPECT_EQ(Slot(12), Variant(QStringLiteral("ｍ")));
}

TEST_F(UnitMasterTest, DeleteAndBulkDeleteAskAboutUnits)
{
    SetSlot(12, QStringLiteral("ｍ"));
    SetSlot(13, QStringLiteral("ＫＧ"));
    SETTAN& f = Open();
    Text(CodeBox(f), QStringLiteral("0"));
    Press(f, Qt::Key_F3);
    Text(CodeBox(f), QStringLiteral("12"));
    script->answer(vbYes);
    Press(f, Qt::Key_F3);
    EXPECT_EQ(Slot(12), Variant(QStringLiteral(" ")));
    EXPECT_EQ(Slot(13), Variant(QStringLiteral("ＫＧ")));
    script->answer(vbYes);
    Press(f, Qt::Key_F5);
    for (const auto& [code, text] : Slots())
        EXPECT_EQ(text, QStringLiteral(" ")) << code;
    EXPECT_EQ(script->prompts(), QStringList({QStringLiteral("単位コード１～４００を入力して下さい。"),
                                              QStringLiteral("単位No12 ｍを削除してもよろしいですか？"),
                                              QStringLiteral("単位を一括削除してもよろしいですか？")}));
}

} // namespace

TEST_F(UnitMasterTest, ClearAfterMovingTheListToItsTopShowsTheListAgain)
{
    // The remark master's code, the same clicks and keys.
    SetSlot(12, QStringLiteral("ｍ"));
    SETTAN& f = Open();
    ClearAfterMovingToTheTop(f, Control<Grid>(f, "dbgTan"));
}
