// The entry screen's four pick lists (customer, job, item, remark) against
// their typed numbers: a pick ends where the typed number's Enter ends, and
// what it brings back is kept by the keys typed next.
#include <QApplication>
#include <QTest>

#include "masters/inpKoji.h"
#include "masters/inpTokui.h"
#include "tests/entry/EntryTextsFixture.h"
#include "tests/support/WindowInput.h"

using namespace vb;

namespace {

class EntryPicksTest : public EntryTextsTest {
protected:
    void SetUp() override
    {
        EntryTextsTest::SetUp();
        DbConnection.Execute(
            QStringLiteral("UPDATE 取引先テーブル SET 会社名 = '安田工務店', フリガナ = 'ﾔｽﾀﾞ' WHERE 会社コード = 8"));
        DbConnection.Execute(
            QStringLiteral("UPDATE 工事テーブル SET 工事名 = '倉庫改修', 取引先コード = 8 WHERE 番号 = 3"));
    }

    template <class T>
    static T* Shown()
    {
        const QPointer<T> form = Forms::Find<T>();
        return form && form->Visible() ? form.data() : nullptr;
    }
    // Chooses the row of `code` in a shown pick list: the code into its code
    // box, Enter, then 選択 (F1).
    static void Choose(Form* list, const char* codeBox, long code)
    {
        ASSERT_NE(list, nullptr);
        QLineEdit* box = Control<QLineEdit>(*list, codeBox);
        Form::SetFocus(box);
        ProcessPending();
        box->clear();
        Type(box, QString::number(code));
        Press(*list, Qt::Key_Return);
        Press(*list, Qt::Key_F1);
    }
};

// Where the focus is after a number taken, and what the next key does.
struct Landing {
    QString focus;   // the control that has the focus
    QString filled;  // the box the number filled, after a key typed
    QString focused; // the text of the focus's box, after that key
};

TEST_F(EntryPicksTest, APickEndsWhereTheTypedNumberEndsAndTheNextKeyKeepsItsText)
{
    Quarvelsho& f = Open();
    // A key typed where the focus is, as the user types on.
    const auto typeOn = [&](QLineEdit* filled) {
        Landing l;
        QWidget* at = QApplication::focusWidget();
        l.focus = at ? at->objectName() : QString();
        Type(at, QStringLiteral("2"));
        l.filled = Text(filled);
        l.focused = Text(at);
        return l;
    };
    const QString customer = QStringLiteral("安田工務店"), job = QStringLiteral("倉庫改修"),
                  item = QStringLiteral("型枠工事"), remark = QStringLiteral("工期は別途協議とします。");
    struct Way {
        const char* list;
        std::function<Landing()> typed, picked;
        Landing afterTyped, afterPicked;
    };
    const Way ways[] = {
        {"customer",
         [&] {
             Focus(Control<QLineEdit>(f, "txtTokuNo"));
             Retype(Control<QLineEdit>(f, "txtTokuNo"), QStringLiteral("8"));
             Press(f, Qt::Key_Return);
             return typeOn(Control<QLineEdit>(f, "txtTokuMei"));
         },
         [&] {
             Focus(Control<QLineEdit>(f, "txtTokuNo"));
             Retype(Control<QLineEdit>(f, "txtTokuNo"), QStringLiteral(" "));
             Press(f, Qt::Key_Return);
             Choose(Shown<inpTokui>(), "txtTOKUcd", 8);
             return typeOn(Control<QLineEdit>(f, "txtTokuMei"));
         },
         {"txtKenNO", customer, "2"},
         {"txtKenNO", customer, "2"}},
        // The job moves on to the issue date's year box, whose text (selected
        // as the box gets the focus) the key replaces.
        {"job",
         [&] {
             Focus(Control<QLineEdit>(f, "txtKenNO"));
             Retype(Control<QLineEdit>(f, "txtKenNO"), QStringLiteral("3"));
             Press(f, Qt::Key_Return);
             return typeOn(Control<QLineEdit>(f, "txtKenNM"));
         },
         [&] {
             Focus(Control<QLineEdit>(f, "txtKenNO"));
             Retype(Control<QLineEdit>(f, "txtKenNO"), QStringLiteral(" "));
             Press(f, Qt::Key_Return);
             Choose(Shown<inpKoji>(), "txtKOJIcd", 3);
             return typeOn(Control<QLineEdit>(f, "txtKenNM"));
         },
         {"txtDateY_0", job, "2"},
         {"txtDateY_0", job, "2"}},
        // A typed item's text is selected whole, a picked one is not.
        {"item",
         [&] {
             Focus(Cell(f, "txtTekCD", 0));
             Retype(Cell(f, "txtTekCD", 0), QStringLiteral("5"));
             Press(f, Qt::Key_Return);
             return typeOn(Cell(f, "txtTekiyo", 0));
         },
         [&] {
             Form::SetFocus(Cell(f, "txtTekCD", 1));
             ProcessPending();
             ChooseItem(5);
             return typeOn(Cell(f, "txtTekiyo", 1));
         },
         {"txtTekiyo_0", "2", "2"},
         {"txtTekiyo_1", item + "2", item + "2"}},
        // The first remark row opens the list as it gets the focus; the
        // second is typed after 戻る.
        {"remark",
         [&] {
             Reach(Cell(f, "txtTekCD", 21));
             LeaveRemarkList(Qt::Key_Escape);
             Retype(Cell(f, "txtTekCD", 21), QStringLiteral("7"));
             Press(f, Qt::Key_Return);
             return typeOn(Cell(f, "txtTekiyo", 21));
         },
         [&] {
             Reach(Cell(f, "txtTekCD", 20));
             ChooseRemark(7);
             return typeOn(Cell(f, "txtTekiyo", 20));
         },
         {"txtTekiyo_21", "2", "2"},
         {"txtTekiyo_20", remark + "2", remark + "2"}},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.list);
        const bool typedFirst = QLatin1String(w.list) != QLatin1String("remark");
        const Landing first = typedFirst ? w.typed() : w.picked();
        const Landing second = typedFirst ? w.picked() : w.typed();
        const Landing& typed = typedFirst ? first : second;
        const Landing& picked = typedFirst ? second : first;
        EXPECT_EQ(typed.focus, w.afterTyped.focus);
        EXPECT_EQ(typed.filled, w.afterTyped.filled);
        EXPECT_EQ(typed.focused, w.afterTyped.focused);
        EXPECT_EQ(picked.focus, w.afterPicked.focus);
        EXPECT_EQ(picked.filled, w.afterPicked.filled);
        EXPECT_EQ(picked.focused, w.afterPicked.focused);
    }
    EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
}

// How the keys come: from QTest with no delay, each key's work done before
// the next; through the window system's queue, taken one by one; through
// the queue every 20 ms, whatever still runs.
enum class Pace { NoDelay, Queued, Every20ms };
// How the document before left its lines: its remarks ended with
// 備考入力終了 (F12) in the remark list, or 備考へ (F9) taken in the item list.
enum class Ending { RemarksEnded, OnToRemarks };

class EntryPicksPaceTest : public EntryPicksTest, public ::testing::WithParamInterface<std::tuple<Ending, Pace>> {
protected:
    static Pace GetPace() { return std::get<1>(GetParam()); }

    // A key to the control, or the window, that has the focus when it is taken.
    void Key(Qt::Key k) const
    {
        QString text;
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            text = QChar(u'0' + (k - Qt::Key_0));
        else if (k == Qt::Key_Return)
            text = QStringLiteral("\r");
        if (GetPace() == Pace::NoDelay) {
            QWidget* at = QApplication::focusWidget();
            ASSERT_NE(at, nullptr);
            QTest::keyClick(at, k);
            ProcessPending();
            return;
        }
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(nullptr, type, k,
                                                                                                Qt::NoModifier, text);
        if (GetPace() == Pace::Queued)
            Settle();
        else
            QTest::qWait(20);
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            DeliverInput();
    }
};

// Whatever the registered document before did in its lists, 取消 starts the
// next one afresh: its keys from the number box through both pick lists and
// the dates reach the tax class, whose Enter opens line 1's item list.
TEST_P(EntryPicksPaceTest, AfterARegistrationTheNextDocumentsKeysReachLineOne)
{
    Quarvelsho& f = Open();
    EnterCode(f, 0, QStringLiteral("5"));
    if (std::get<0>(GetParam()) == Ending::RemarksEnded) {
        Reach(Cell(f, "txtTekCD", 20));
        LeaveRemarkList(Qt::Key_F12);
        ASSERT_EQ(f.ActiveControl(), Control<QPushButton>(f, "cmdPrint"));
    } else {
        Reach(Cell(f, "txtTekCD", 1));
        ASSERT_NE(ItemList(), nullptr);
        Press(*ItemList(), Qt::Key_F9);
        LeaveRemarkList(Qt::Key_Escape);
        ASSERT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 20));
    }
    Click(Control<QPushButton>(f, "cmdSet"));
    ASSERT_EQ(Rows(QStringLiteral("見積書テーブル")), 1);
    Click(Control<QPushButton>(f, "cmdCancel"));
    ASSERT_EQ(f.ActiveControl(), Control<QLineEdit>(f, "txtQvarNo"));
    NewScript();

    // The number box, the customer's list (8, 選択), the job's list (3, 選択).
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Return, Qt::Key_8, Qt::Key_Return, Qt::Key_F1, Qt::Key_Return, Qt::Key_3,
                      Qt::Key_Return, Qt::Key_F1})
        Key(k);
    // Six dates to the tax class, whose Enter goes to line 1.
    for (int k = 0; k < 7; ++k)
        Key(Qt::Key_Return);
    Settle();
    EXPECT_NE(ItemList(), nullptr);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 0));
    EXPECT_NE(Memo(f), QStringLiteral("印刷ボタンを押すと、表示中の内容を印刷します。"));
    // Item 5 chosen in line 1's list.
    for (Qt::Key k : {Qt::Key_5, Qt::Key_Return, Qt::Key_F1})
        Key(k);
    Settle();

    EXPECT_EQ(Text(Control<QLineEdit>(f, "txtTokuMei")), QStringLiteral("安田工務店"));
    EXPECT_EQ(Text(Control<QLineEdit>(f, "txtKenNM")), QStringLiteral("倉庫改修"));
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 0)), QStringLiteral("5"));
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 0)), QStringLiteral("型枠工事"));
    EXPECT_FALSE(Control<QPushButton>(f, "CmdReturn")->isVisible());
    EXPECT_EQ(Shown<inpTokui>(), nullptr);
    EXPECT_EQ(ItemList(), nullptr);
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 1);
    EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paces, EntryPicksPaceTest,
                         ::testing::Combine(::testing::Values(Ending::RemarksEnded, Ending::OnToRemarks),
                                            ::testing::Values(Pace::NoDelay, Pace::Queued, Pace::Every20ms)));

} // namespace
