// Item texts and remarks typed into the entry screen: the widths of an item
// text and of a remark on Enter and on leaving, a text without a code, remark
// numbers typed (7, 0, 999, unregistered, invalid), the remark pick list's
// choice, 戻る and 備考入力終了, and the print offer after the fifth remark.
#include "tests/entry/EntryTextsFixture.h"

#include <QAction>

using namespace vb;

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

TEST_F(EntryTextsTest, AnItemTextIsKeptWithinTwentyFullWidthCharacters)
{
    AddItem(9, Wide(21), QStringLiteral("式"), QStringLiteral("100"));
    Quarvelsho& f = Open();
    EnterCode(f, 0, QStringLiteral("5"));
    QLineEdit* text0 = Cell(f, "txtTekiyo", 0);
    ASSERT_EQ(f.ActiveControl(), text0);
    const long edits = f.Update_Count;
    Retype(text0, Wide(20));
    EXPECT_GT(f.Update_Count, edits);
    EXPECT_EQ(f.Lines().Text(1, ColText), Wide(20));
    // The cell takes no 41st byte.
    Type(text0, QStringLiteral("a"));
    EXPECT_EQ(Text(text0), Wide(20));
    Press(f, Qt::Key_Return);
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtSuryo", 0));

    // An item whose master text is 21 full-width characters: Enter refuses it.
    EnterCode(f, 1, QStringLiteral("9"));
    QLineEdit* text1 = Cell(f, "txtTekiyo", 1);
    ASSERT_EQ(Text(text1), Wide(21));
    NewScript();
    Press(f, Qt::Key_Return);
    ASSERT_EQ(script->boxes().size(), 1);
    const MsgBoxScript::Box enter = script->boxes().at(0);
    EXPECT_EQ(enter.title, QStringLiteral("摘要エラー"));
    EXPECT_EQ(enter.icon(), vbCritical);
    EXPECT_EQ(enter.prompt, QStringLiteral("摘要が長過ぎます。") + CrLf + CrLf + QStringLiteral("全角のみはでは２０文字以内、")
                                + CrLf + CrLf + QStringLiteral("全角/半角混合では、全角相当の２０文字以内にして下さい。")
                                + CrLf + CrLf
                                + QStringLiteral("(１半角文字を全角文字の０.５文字と換算して、全角相当の文字数を求めます)")
                                + CrLf + CrLf);
    EXPECT_EQ(f.ActiveControl(), text1);
    EXPECT_EQ(text1->selectedText(), Wide(21));

    // Leaving it by Down is refused too, and the empty code cell below, which
    // the focus only passed, opens no pick list.
    NewScript();
    Press(f, Qt::Key_Down);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes().at(0).title, QStringLiteral("長さエラー"));
    EXPECT_EQ(script->boxes().at(0).prompt,
              QStringLiteral("摘要が長過ぎます。") + CrLf + CrLf + QStringLiteral("全角で２０文字以内にして下さい。"));
    EXPECT_EQ(ItemList(), nullptr);
    EXPECT_EQ(f.ActiveControl(), text1);
    EXPECT_EQ(text1->selectedText(), Wide(21));
    EXPECT_EQ(Text(text1), Wide(21));
}

TEST_F(EntryTextsTest, ATextWithoutACodeSendsTheFocusToTheCodeOnce)
{
    Quarvelsho& f = Open();
    // The empty code cell of row 4 opens the item list; Esc leaves one blank.
    Focus(Cell(f, "txtTekCD", 4));
    Reach(Cell(f, "txtTekiyo", 4));
    ASSERT_EQ(ItemList(), nullptr);
    Type(Cell(f, "txtTekiyo", 4), QStringLiteral("手書きの摘要"));
    Press(f, Qt::Key_Return);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes().at(0).prompt, QStringLiteral("摘要ｺｰﾄﾞは必ず入力して下さい。"));
    EXPECT_EQ(script->boxes().at(0).title, QStringLiteral("入力チェック"));
    EXPECT_EQ(script->boxes().at(0).icon(), vbCritical);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 4));
    EXPECT_EQ(ItemList(), nullptr);
    // An empty text without a code passes silently.
    Reach(Cell(f, "txtTekiyo", 4));
    Cell(f, "txtTekiyo", 4)->selectAll();
    Press(f, Qt::Key_Delete);
    Press(f, Qt::Key_Return);
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtSuryo", 4));
}

TEST_F(EntryTextsTest, RemarkNumbersTypedFillTheirRows)
{
    Quarvelsho& f = Open();
    // The first remark row opens the remark pick list by itself; 戻る
    // leaves it empty and stops the rows from opening it again.
    Reach(Cell(f, "txtTekCD", 20));
    ASSERT_NE(RemarkList(), nullptr);
    LeaveRemarkList(Qt::Key_Escape);
    EXPECT_EQ(ReturnCode, QStringLiteral("CANCEL"));
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 20));

    struct Case {
        int row;
        const char* typed;
        long number;
        const char* code;      // the code cell afterwards
        const char* text;      // the text cell afterwards
        const char* focus;     // "code" or "text"
        const char* message;   // "" for none
    };
    const Case cases[] = {
        {20, "007", 7, "7", "工期は別途協議とします。", "text", ""},
        {21, "0", 0, "", "", "code", ""},
        {21, "999", 999, "999", "", "text", ""},
        {22, "401", 0, "", "", "code", "入力した備考は登録されていません"},
        {23, "abc", 0, "abc", "", "code", "備考NOの入力値が不正です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        NewScript();
        QLineEdit* code = Cell(f, "txtTekCD", c.row);
        Reach(code);
        ASSERT_EQ(RemarkList(), nullptr);
        Retype(code, QString::fromUtf8(c.typed));
        Press(f, Qt::Key_Return);
        EXPECT_EQ(RemarkList(), nullptr);
        EXPECT_EQ(Text(code), QString::fromUtf8(c.code));
        EXPECT_EQ(Text(Cell(f, "txtTekiyo", c.row)), QString::fromUtf8(c.text));
        EXPECT_EQ(BikouNo[size_t(c.row - 20)], c.number);
        EXPECT_EQ(f.ActiveControl(), QString::fromUtf8(c.focus) == QLatin1String("code") ? static_cast<QWidget*>(code)
                                                                                          : Cell(f, "txtTekiyo", c.row));
        if (*c.message) {
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_EQ(script->boxes().at(0).prompt, QString::fromUtf8(c.message));
            EXPECT_EQ(script->boxes().at(0).title, QStringLiteral("備考画面"));
            EXPECT_EQ(script->boxes().at(0).icon(), vbCritical);
        } else {
            EXPECT_TRUE(script->boxes().isEmpty());
        }
    }

    // The free remark's text is typed; every key reaches the remark.
    const long edits = f.Update_Count;
    Reach(Cell(f, "txtTekiyo", 21));
    Type(Cell(f, "txtTekiyo", 21), QStringLiteral("現場は土曜休工"));
    EXPECT_EQ(BikouText[1], QStringLiteral("現場は土曜休工"));
    EXPECT_GT(f.Update_Count, edits);
    // Enter on the unchanged number keeps the text.
    Reach(Cell(f, "txtTekCD", 20));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 20)), QStringLiteral("工期は別途協議とします。"));
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekiyo", 20));
    // Down from remark row 1 stores it and moves on; Up from row 1 does nothing.
    Press(f, Qt::Key_Up);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekiyo", 20));
    Press(f, Qt::Key_Down);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 21));
}

TEST_F(EntryTextsTest, RemarkTextsAreRefusedBeyondTheirWidthsOnEnterAndOnLeaving)
{
    Quarvelsho& f = Open();
    Reach(Cell(f, "txtTekCD", 20));
    LeaveRemarkList(Qt::Key_Escape);

    // Free remarks in rows 1 to 4, each with a text of its own width.
    struct Case {
        int row;
        QString text;
        bool refusedOnEnter;
        bool refusedOnLeaving;
    };
    const Case cases[] = {
        {20, Wide(43), false, false},
        {21, Wide(43) + QStringLiteral("a"), true, false},
        {22, Wide(44), true, false},
        {23, Wide(44) + QStringLiteral("a"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QLineEdit* code = Cell(f, "txtTekCD", c.row);
        QLineEdit* text = Cell(f, "txtTekiyo", c.row);
        Reach(code);
        Retype(code, QStringLiteral("999"));
        Press(f, Qt::Key_Return);
        ASSERT_EQ(f.ActiveControl(), text);
        Type(text, c.text);
        EXPECT_EQ(BikouText[size_t(c.row - 20)], c.text);

        NewScript();
        Press(f, Qt::Key_Return);
        if (c.refusedOnEnter) {
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_EQ(script->boxes().at(0).title, QStringLiteral("摘要エラー"));
            EXPECT_TRUE(script->boxes().at(0).prompt.contains(QStringLiteral("全角のみはでは４３文字以内、")));
            EXPECT_EQ(f.ActiveControl(), text);
            // Leaving by Up: 88 display bytes pass, 89 do not.
            NewScript();
            Press(f, Qt::Key_Up);
            if (c.refusedOnLeaving) {
                ASSERT_EQ(script->boxes().size(), 1);
                EXPECT_EQ(script->boxes().at(0).title, QStringLiteral("長さエラー"));
                EXPECT_EQ(script->boxes().at(0).prompt, QStringLiteral("備考が長過ぎます。") + CrLf + CrLf
                                                              + QStringLiteral("全角で４４文字以内にして下さい。"));
                EXPECT_EQ(f.ActiveControl(), text);
                EXPECT_EQ(text->selectedText(), c.text);
            } else {
                EXPECT_TRUE(script->boxes().isEmpty());
                EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", c.row - 1));
            }
        } else {
            EXPECT_TRUE(script->boxes().isEmpty());
            EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", c.row + 1));
        }
        EXPECT_EQ(Text(text), c.text);
    }
}

TEST_F(EntryTextsTest, ThePickListFillsARemarkRowOnceAndItsEndLeadsToPrinting)
{
    Quarvelsho& f = Open();
    EXPECT_FALSE(Control<QPushButton>(f, "CmdReturn")->isVisible());
    Reach(Cell(f, "txtTekCD", 20));
    ASSERT_NE(RemarkList(), nullptr);
    ChooseRemark(7);
    EXPECT_EQ(RemarkList(), nullptr);
    EXPECT_EQ(ReturnCode, QStringLiteral("SELECT"));
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 20)), QStringLiteral("7"));
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 20)), QStringLiteral("工期は別途協議とします。"));
    EXPECT_EQ(BikouNo[0], 7);
    EXPECT_EQ(BikouText[0], QStringLiteral("工期は別途協議とします。"));
    EXPECT_TRUE(Control<QPushButton>(f, "CmdReturn")->isVisible());
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekiyo", 20));
    EXPECT_TRUE(script->boxes().isEmpty());

    // Enter in the text: the next row's empty number opens the list; 戻る
    // leaves the row empty and the focus in it.
    Press(f, Qt::Key_Return);
    ASSERT_NE(RemarkList(), nullptr);
    LeaveRemarkList(Qt::Key_Escape);
    EXPECT_EQ(RemarkList(), nullptr);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 21));
    EXPECT_EQ(BikouNo[1], 0);
    // Enter on the blank number opens it again; 備考入力終了 (F12) leaves the
    // row without a remark and goes on to 印刷 (the blank the row kept goes
    // once the activation marks the row of the last line code current).
    Press(f, Qt::Key_Return);
    ASSERT_NE(RemarkList(), nullptr);
    LeaveRemarkList(Qt::Key_F12);
    EXPECT_EQ(RemarkList(), nullptr);
    EXPECT_EQ(ReturnCode, QStringLiteral("RETURN"));
    EXPECT_TRUE(Trim(Text(Cell(f, "txtTekCD", 21))).isEmpty());
    EXPECT_EQ(BikouNo[1], 0);
    EXPECT_EQ(f.ActiveControl(), Control<QPushButton>(f, "cmdPrint"));
    // While the form waits for the print, a remark row sends the focus on.
    Reach(Cell(f, "txtTekCD", 22));
    EXPECT_EQ(RemarkList(), nullptr);
    EXPECT_EQ(f.ActiveControl(), Control<QPushButton>(f, "cmdPrint"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryTextsTest, APickInTheFifthRowOffersThePrint)
{
    Quarvelsho& f = Open();
    Reach(Cell(f, "txtTekCD", 24));
    script->answer(vbNo);
    ChooseRemark(8);
    ASSERT_EQ(script->boxes().size(), 1);
    const MsgBoxScript::Box offer = script->boxes().at(0);
    EXPECT_EQ(offer.prompt, QStringLiteral("備考欄のすべての行に入力がなされました。") + CrLf + CrLf
                                + QStringLiteral("印刷を行いますか？"));
    EXPECT_EQ(offer.title, QStringLiteral("備考５行入力すみ"));
    EXPECT_EQ(offer.buttonSet(), vbYesNo);
    EXPECT_EQ(offer.icon(), 0);
    // No: the fifth remark's text keeps the focus.
    QLineEdit* text = Cell(f, "txtTekiyo", 24);
    EXPECT_EQ(f.ActiveControl(), text);
    EXPECT_EQ(BikouNo[4], 8);
    // Enter in it shows 備考入力終了 and gives it the focus; a click on it
    // leads to the first empty code cell: row 0, whose list is left.
    Press(f, Qt::Key_Return);
    QPushButton* end = Control<QPushButton>(f, "CmdReturn");
    EXPECT_TRUE(end->isVisible());
    EXPECT_EQ(f.ActiveControl(), end);
    Click(end);
    ASSERT_NE(ItemList(), nullptr);
    CancelItemList();
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 0));

    // F1 on the fifth number opens the list again; Yes ends the remarks.
    NewScript();
    Reach(Cell(f, "txtTekCD", 24));
    EXPECT_EQ(RemarkList(), nullptr);
    Press(f, Qt::Key_F1);
    script->answer(vbYes);
    ChooseRemark(7);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(ReturnCode, QStringLiteral("RETURN"));
    EXPECT_EQ(BikouNo[4], 7);
    EXPECT_EQ(f.ActiveControl(), Control<QPushButton>(f, "cmdPrint"));
    for (int row = 21; row <= 24; ++row)
        EXPECT_EQ(BackColor(Cell(f, "txtMsgNO", row)), 0xC0FFFF) << row;
}

// The hint is the one of the box the caret is in, also when the screen is
// activated again with the caret in a remark (a master form closed over it).
TEST_F(EntryTextsTest, AfterARemarkPickTheHintIsTheRemarksWhereverTheScreenComesBackFrom)
{
    Quarvelsho& f = Open();
    EnterCode(f, 0, QStringLiteral("5"));
    Reach(Cell(f, "txtTekCD", 20));
    ChooseRemark(7);
    ASSERT_EQ(f.ActiveControl(), Cell(f, "txtTekiyo", 20));
    const QString remarkHint = QStringLiteral("備考の変更は、コード欄を空白に上書きしてからEnterキーを押して下さい。");
    EXPECT_EQ(Memo(f), remarkHint);

    for (const char* master : {"Bikou", "Tekiyo"}) {
        SCOPED_TRACE(master);
        QAction* item = f.findChild<QAction*>(QString::fromLatin1(master));
        ASSERT_NE(item, nullptr);
        item->trigger();
        vb::ProcessPending();
        vb::Form* shown = vb::Forms::Active();
        ASSERT_TRUE(shown && shown != &f);
        Press(*shown, Qt::Key_Escape);
        ASSERT_TRUE(f.Visible());
        EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekiyo", 20));
        EXPECT_EQ(Memo(f), remarkHint);
    }
    EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
}
