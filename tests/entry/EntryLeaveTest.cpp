// The ways out of a document on the entry screen: its close box, the kind
// menu, the restore, the search screen's 個別修正, the menu's F1 for another
// kind and the end of the program each settle edits not registered yet with
// the one question, and a document is stored only as the kind it was typed
// under.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qsessionmanager_p.h>
#include <qpa/qplatformsessionmanager.h>

#include <functional>
#include <utility>

#include "backup/FrmRestore.h"
#include "db/Hannbai.h"
#include "masters/SETBIK.h"
#include "masters/SETTEK.h"
#include "tests/entry/EntryCommandsFixture.h"
#include "tests/support/MenuWalk.h"

using namespace vb;

namespace {

const QString SaveQuestion = QStringLiteral("更新されたデータは、未登録です。\r\n\r\nデータを保存しますか？");

class EntryLeaveTest : public EntryCommandsTest {
protected:
    // A new estimate typed as a user does: customer and job names and two
    // lines, 122,000 in all; nothing registered.
    Quarvelsho& TypedEstimate()
    {
        Quarvelsho& f = OpenFromMenu();
        for (const auto& [box, text] : {std::pair{"txtTokuMei", "田中工務店"}, std::pair{"txtKenNM", "駅前改修"}}) {
            Focus(Box(f, box));
            Type(Box(f, box), QString::fromUtf8(text));
        }
        EnterCode(f, 0, QStringLiteral("5"));
        Price(f, 0, QStringLiteral("10"), QStringLiteral("1200"));
        EnterCode(f, 1, QStringLiteral("5"));
        Price(f, 1, QStringLiteral("1"), QStringLiteral("110000"));
        EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("122,000"));
        EXPECT_GT(f.Update_Count, 0);
        return f;
    }

    static void EraseEstimates()
    {
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積明細"));
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積書テーブル"));
    }
    // No estimate stored, a typed one on screen, and a fresh record of
    // message boxes whose first question gets `answer`.
    Quarvelsho& TypedEstimateAnswering(int answer)
    {
        EraseEstimates();
        Quarvelsho& f = TypedEstimate();
        NewScript();
        script->answer(answer);
        return f;
    }

    // The close box, as the window manager sends it.
    static void CloseBox(QWidget& window)
    {
        window.close();
        ProcessPending();
    }

    static void Choose(Form& f, const char* item)
    {
        auto* action = f.findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
        ProcessPending();
    }

    // The one question about edits not registered yet, as box `index`.
    void ExpectSaveQuestion(int index = 0) const
    {
        ASSERT_GT(script->boxes().size(), index);
        const auto& box = script->boxes()[index];
        EXPECT_EQ(box.prompt, SaveQuestion);
        EXPECT_EQ(box.title, QStringLiteral("未登録"));
        EXPECT_EQ(box.buttonSet(), vbYesNoCancel);
    }

    Quarvel& Menu() { return **menu; }

    // The program started again on the same drive.
    void Restart()
    {
        menu.reset();
        ResetRuntime();
        CloseHandles();
        ResetModuleVariables();
        menu = std::make_unique<FormRef<Quarvel>>(Start());
    }
};

} // namespace

// The close box asks what Esc asks: Yes registers and leaves, No leaves
// without the edits, Cancel stays with them.
TEST_F(EntryLeaveTest, CloseBoxWithEditsNotRegisteredAsksToRegisterThem)
{
    const struct {
        int answer;
        bool shown;
        long long lines;
    } cases[] = {{vbYes, false, 2}, {vbNo, false, 0}, {vbCancel, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Quarvelsho& f = TypedEstimateAnswering(c.answer);
        CloseBox(f);
        ExpectSaveQuestion();
        EXPECT_EQ(f.Visible(), c.shown);
        EXPECT_EQ(LineRows(1), c.lines);
        EXPECT_EQ(HeaderRows(QStringLiteral("見積書"), 1), c.lines > 0 ? 1 : 0);
        if (c.answer == vbYes) {
            EXPECT_EQ(Header(QStringLiteral("得意先名"), 1), QStringLiteral("田中工務店"));
            EXPECT_EQ(Header(QStringLiteral("合計金額"), 1), QStringLiteral("128100"));
        }
        if (c.shown) {
            EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("田中工務店"));
            EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("122,000"));
            NewScript();
            script->answer(vbNo);
            CloseBox(f);
            ExpectSaveQuestion();
            ASSERT_FALSE(f.Visible());
        }
        // The menu is back; the next showing holds no edits and its close
        // box hides it without a question.
        EXPECT_TRUE(Menu().Visible());
        Quarvelsho& again = OpenFromMenu();
        EXPECT_EQ(Text(Box(again, "txtTokuMei")), QString());
        NewScript();
        CloseBox(again);
        EXPECT_TRUE(script->boxes().isEmpty());
        EXPECT_FALSE(again.Visible());
    }
}

// The estimate left on the entry screen (registered and closed, or its
// edits answered at the close box) never becomes an invoice: the menu's
// 請求書 and F1 start an empty invoice numbered 1, and only what is typed
// there is stored as an invoice.
TEST_F(EntryLeaveTest, AnotherKindFromTheMenuStartsAnEmptyDocumentOfThatKind)
{
    const struct {
        const char* how;
        int answer; // to the close box's question; 0 registers first
        long long estimates;
    } cases[] = {{"registered, then closed", 0, 1}, {"closed, Yes", vbYes, 1}, {"closed, No", vbNo, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        for (const char* table : {"見積明細", "見積書テーブル", "請求明細", "請求書テーブル"})
            DbConnection.Execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
        Quarvelsho& f = TypedEstimate();
        if (c.answer == 0)
            ClickAnswering(Button(f, "cmdSet"), {});
        NewScript();
        script->answer(c.answer ? c.answer : vbOK);
        CloseBox(f);
        ASSERT_FALSE(f.Visible());

        Quarvelsho& g = menuwalk::EntryScreen(Menu(), 1);
        EXPECT_EQ(g.Caption(), QStringLiteral("請求書作成プログラム"));
        EXPECT_EQ(Text(Box(g, "txtQvarNo")), QStringLiteral("1"));
        EXPECT_EQ(Text(Box(g, "txtTokuMei")), QString());
        EXPECT_EQ(Text(Box(g, "txtKenNM")), QString());
        EXPECT_EQ(Text(Cell(g, "txtTekCD", 0)), QString());
        EXPECT_EQ(Text(Cell(g, "txtTekiyo", 1)), QString());
        EXPECT_EQ(Total(g, "lblTotal"), QString());
        EXPECT_FALSE(g.LinesLocked());
        EXPECT_EQ(g.Update_Count, 0);
        // 登録 has nothing of the estimate to store.
        ClickAnswering(Button(g, "cmdSet"), {});
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("明細のないデータは登録できません。"));
        EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 0);

        EnterCode(g, 0, QStringLiteral("12"));
        ClickAnswering(Button(g, "cmdSet"), {});
        EXPECT_EQ(HeaderRows(QStringLiteral("請求書"), 1), 1);
        EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 1);
        EXPECT_EQ(Rows(QStringLiteral("請求明細")), 1);
        EXPECT_NE(Stored(QStringLiteral("SELECT * FROM 請求書テーブル"), QStringLiteral("得意先名")),
                  QStringLiteral("田中工務店"));
        EXPECT_EQ(Stored(QStringLiteral("SELECT * FROM 請求明細"), QStringLiteral("摘要")), QStringLiteral("諸経費"));
        EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), c.estimates);
        EXPECT_EQ(Rows(QStringLiteral("見積明細")), 2 * c.estimates);
        ClickAnswering(Button(g, "cmdEsc"), {vbOK});
        ASSERT_FALSE(g.Visible());
    }
}

// The kind menu asks about edits not registered yet in place of its own
// question; Cancel stays with them, Yes registers them and No gives them up
// before the search screen opens, whose 個別修正 then shows the invoice
// chosen and nothing of the estimate.
TEST_F(EntryLeaveTest, KindMenuWithEditsAsksToRegisterThemFirst)
{
    StoreKind(QStringLiteral("請求書"), 3);
    const struct {
        int answer;
        long long estimates;
    } cases[] = {{vbCancel, 0}, {vbYes, 1}, {vbNo, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Quarvelsho& f = TypedEstimateAnswering(c.answer);
        Choose(f, "Seikyu");
        ExpectSaveQuestion();
        EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), c.estimates);
        EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 1);
        const QPointer<DataSelect> search = Forms::Find<DataSelect>();
        if (c.answer == vbCancel) {
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_TRUE(f.Visible());
            EXPECT_EQ(DocKind, QStringLiteral("見積書"));
            EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("田中工務店"));
            EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("122,000"));
            EXPECT_TRUE(search.isNull() || !search->Visible());
            NewScript();
            script->answer(vbNo);
            Press(f, Qt::Key_Escape);
            ASSERT_FALSE(f.Visible());
            continue;
        }
        EXPECT_FALSE(f.Visible());
        ASSERT_FALSE(search.isNull());
        ASSERT_TRUE(search->Visible());
        EXPECT_EQ(DocKind, QStringLiteral("請求書"));

        NewScript();
        Quarvelsho& g = menuwalk::Correct(*search, 3);
        EXPECT_TRUE(script->boxes().isEmpty());
        EXPECT_EQ(g.Caption(), QStringLiteral("請求書修正プログラム"));
        EXPECT_EQ(Text(Box(g, "txtTokuMei")), QStringLiteral("佐藤工業"));
        EXPECT_EQ(Text(Cell(g, "txtTekiyo", 0)), QStringLiteral("型枠工事"));
        EXPECT_EQ(Text(Cell(g, "txtTekiyo", 1)), QString());
        EXPECT_EQ(Rows(QStringLiteral("請求明細")), 1);
        ClickAnswering(Button(g, "cmdEsc"), {vbOK});
        Press(*search, Qt::Key_Escape);
        ASSERT_TRUE(Menu().Visible());
    }
}

// Ending the program while the entry screen holds edits not registered yet
// asks the one question first, over the screen and its document: Cancel
// keeps the program running with the edits, Yes registers them, as the
// kind they were typed under, and ends. The menu's Esc and close box meet a
// screen hidden with its edits.
TEST_F(EntryLeaveTest, EndingTheProgramAsksAboutEditsNotRegistered)
{
    const struct {
        const char* how;
        std::function<void(Quarvel&)> end;
        bool hidden;
    } cases[] = {
        {"the menu's Esc", [](Quarvel& menu) { Press(menu, Qt::Key_Escape); }, true},
        {"the menu's close box", [](Quarvel& menu) { CloseBox(menu); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        EraseEstimates();
        Quarvelsho& f = TypedEstimate();
        if (c.hidden) {
            f.Hide();
            ProcessPending();
            // The menu's kind is another by now.
            menuwalk::ChooseKind(Menu(), 1);
            ASSERT_TRUE(Menu().Visible());
        }
        for (int answer : {vbCancel, vbYes}) {
            SCOPED_TRACE(answer);
            NewScript();
            script->answer(answer);
            c.end(Menu());
            ExpectSaveQuestion();
            EXPECT_EQ(Ended(), answer == vbYes);
            if (answer == vbCancel) {
                // Kept where they were: a hidden screen is hidden again.
                EXPECT_EQ(f.Visible(), !c.hidden);
                EXPECT_GT(f.Update_Count, 0);
                EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 0);
            }
        }
        // What the ended program left, read by the next start.
        Restart();
        EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 1);
        EXPECT_EQ(LineRows(1), 2);
        EXPECT_EQ(Header(QStringLiteral("得意先名"), 1), QStringLiteral("田中工務店"));
        EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 0);
    }
}

namespace {

// The desktop's session manager as the program meets it when the session
// ends: whether it lets the program ask, and what the program tells it.
class SessionManagerDouble : public QPlatformSessionManager {
public:
    explicit SessionManagerDouble(bool interaction)
        : QPlatformSessionManager(QString(), QString()), interaction_(interaction)
    {
    }
    bool allowsInteraction() override
    {
        ++asked;
        return interaction_;
    }
    void release() override { ++released; }
    void cancel() override { ++cancelled; }
    int asked = 0;
    int released = 0;
    int cancelled = 0;

private:
    bool interaction_;
};

// The session's end as the desktop brings it: the application's own
// commitDataRequest, with the double in place of the platform's manager.
// Qt keeps the type of its session manager's private part to itself, so
// the sanitizer's check of the cast to it is left out here.
// `onReturn` runs as soon as the request returns to the session manager,
// which may end the program at once.
__attribute__((no_sanitize("vptr"))) void EndSession(SessionManagerDouble& manager,
                                                     const std::function<void()>& onReturn = {})
{
    QGuiApplicationPrivate* app = QGuiApplicationPrivate::instance();
    ASSERT_NE(app->session_manager, nullptr);
    auto* d = static_cast<QSessionManagerPrivate*>(QObjectPrivate::get(app->session_manager));
    QPlatformSessionManager* platform = std::exchange(d->platformSessionManager, &manager);
    app->commitData();
    if (onReturn)
        onReturn();
    d->platformSessionManager = platform;
    ProcessPending();
}

} // namespace

// The desktop session's end asks the one question while the session waits:
// はい registers and いいえ gives the edits up, and the session goes on;
// only キャンセル cancels it, and the edits stay. An end where nobody may be
// asked registers edits that would register, shown or hidden, and writes
// nothing of edits the registration would refuse; it asks nothing and
// cancels nothing.
TEST_F(EntryLeaveTest, TheSessionsEndAsksWhileItWaitsAndGoesOnUnlessCancelled)
{
    const struct {
        const char* how;
        bool interaction;
        int answer;
        bool lines;
        bool hidden;
        int cancelled;
        long long stored;
    } cases[] = {
        {"キャンセル", true, vbCancel, true, false, 1, 0},
        {"はい", true, vbYes, true, false, 0, 1},
        {"いいえ", true, vbNo, true, false, 0, 0},
        {"forced, shown", false, 0, true, false, 0, 1},
        {"forced, hidden", false, 0, true, true, 0, 1},
        {"forced, no line to register", false, 0, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        EraseEstimates();
        Quarvelsho* f = nullptr;
        if (c.lines) {
            f = &TypedEstimate();
        } else {
            f = &OpenFromMenu();
            Focus(Box(*f, "txtTokuMei"));
            Type(Box(*f, "txtTokuMei"), QStringLiteral("田中工務店"));
            ASSERT_GT(f->Update_Count, 0);
        }
        if (c.hidden) {
            f->Hide();
            ProcessPending();
        }
        NewScript();
        if (c.interaction)
            script->answer(c.answer);
        SessionManagerDouble manager(c.interaction);
        // What is kept is written before the session may end the program.
        long long storedOnReturn = -1;
        EndSession(manager, [&] { storedOnReturn = Rows(QStringLiteral("見積書テーブル")); });

        EXPECT_EQ(storedOnReturn, c.stored);
        EXPECT_EQ(manager.asked, 1);
        EXPECT_EQ(manager.cancelled, c.cancelled);
        EXPECT_EQ(manager.released, c.interaction && c.cancelled == 0 ? 1 : 0);
        if (c.interaction)
            ExpectSaveQuestion();
        else
            EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
        EXPECT_FALSE(Ended());
        EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), c.stored);
        EXPECT_EQ(LineRows(1), c.stored * 2);
        if (c.stored > 0)
            EXPECT_EQ(Header(QStringLiteral("得意先名"), 1), QStringLiteral("田中工務店"));
        const bool kept = c.cancelled > 0 || (!c.interaction && c.stored == 0);
        EXPECT_EQ(Quarvelsho::EditsUnregistered(), kept);
        if (kept) {
            EXPECT_EQ(Text(Box(*f, "txtTokuMei")), QStringLiteral("田中工務店"));
            NewScript();
            script->answer(vbNo);
            Press(*f, Qt::Key_Escape);
        }
        ASSERT_FALSE(f->Visible());
        ASSERT_TRUE(Menu().Visible());
    }

    // The question on the screen: the session's end waits until the box is
    // answered, here with いいえ.
    {
        EraseEstimates();
        TypedEstimate();
        script.reset();
        QString shown;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            answerer.stop();
            shown = box->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text().startsWith(QStringLiteral("いいえ")))
                    button->click();
        });
        answerer.start(10);
        SessionManagerDouble manager(true);
        EndSession(manager);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("更新されたデータは、未登録です。"))) << shown.toStdString();
        EXPECT_EQ(manager.cancelled, 0);
        EXPECT_EQ(manager.released, 1);
        EXPECT_FALSE(Quarvelsho::EditsUnregistered());
        EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 0);
    }

    // With nothing unregistered the session's end goes on without a word.
    NewScript();
    SessionManagerDouble manager(true);
    EndSession(manager);
    EXPECT_EQ(manager.asked + manager.cancelled, 0);
    EXPECT_TRUE(script->boxes().isEmpty());
}

// Every way of storing the document on screen makes 登録's checks: a
// document without a line with an item code, or with a month that is none,
// is stored by no way, and the estimate that passes is stored by each.
TEST_F(EntryLeaveTest, EveryWayOfStoringMakesTheChecksOfRegister)
{
    const struct {
        const char* how;
        std::function<void(Quarvelsho&)> store;
    } ways[] = {
        {"登録", [&](Quarvelsho& f) { Click(Button(f, "cmdSet")); }},
        {"印刷",
         [&](Quarvelsho& f) {
             script->answer(vbYes);   // the print's question
             script->answer(vbOK);    // its end
             script->answer(vbNo);    // no next document
             Click(Button(f, "cmdPrint"));
         }},
        {"終了, はい",
         [&](Quarvelsho& f) {
             script->answer(vbYes);
             Press(f, Qt::Key_Escape);
         }},
        {"the session's end, はい",
         [&](Quarvelsho&) {
             script->answer(vbYes);
             SessionManagerDouble manager(true);
             EndSession(manager);
         }},
        {"the session's end, forced",
         [&](Quarvelsho&) {
             SessionManagerDouble manager(false);
             EndSession(manager);
         }},
    };
    const struct {
        const char* what;
        std::function<Quarvelsho&()> type;
        bool stored;
    } documents[] = {
        {"two coded lines", [&]() -> Quarvelsho& { return TypedEstimate(); }, true},
        {"no coded line",
         [&]() -> Quarvelsho& {
             Quarvelsho& f = OpenFromMenu();
             Focus(Box(f, "txtTokuMei"));
             Type(Box(f, "txtTokuMei"), QStringLiteral("田中工務店"));
             Focus(Cell(f, "txtTekiyo", 0));
             Type(Cell(f, "txtTekiyo", 0), QStringLiteral("説明だけ"));
             return f;
         },
         false},
        {"month 13",
         [&]() -> Quarvelsho& {
             Quarvelsho& f = TypedEstimate();
             QLineEdit* month = Cell(f, "txtDateM", 0);
             Form::SetFocus(month);
             ProcessPending();
             Retype(month, QStringLiteral("13"));
             return f;
         },
         false},
    };
    for (const auto& d : documents) {
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(d.what) + ", " + w.how);
            EraseEstimates();
            Quarvelsho& f = d.type();
            ASSERT_GT(f.Update_Count, 0);
            NewScript();
            w.store(f);
            EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), d.stored ? 1 : 0);
            EXPECT_EQ(LineRows(1), d.stored ? 2 : 0);
            EXPECT_EQ(Quarvelsho::EditsUnregistered(), !d.stored);
            EXPECT_FALSE(Ended());
            // Back to the menu, the edits refused given up.
            if (f.Visible()) {
                NewScript();
                script->answer(f.Update_Count > 0 ? vbNo : vbOK);
                Press(f, Qt::Key_Escape);
            }
            ASSERT_FALSE(f.Visible());
            ASSERT_TRUE(Menu().Visible());
        }
    }
}

// A master on the screen at the session's end with a typed slot: asked
// with the masters' question as Esc asks, キャンセル keeping the slot and
// cancelling the end; forced, the slot is registered where 登録 takes it
// and left unwritten, without a word, where 登録 would refuse it.
TEST_F(EntryLeaveTest, TheSessionsEndAsksAboutAMastersTypedSlot)
{
    const struct {
        const char* how;
        bool interaction;
        int answer;
        bool itemWithHugePrice;
        int cancelled;
        bool stored;
    } cases[] = {
        {"キャンセル", true, vbCancel, false, 1, false},
        {"はい", true, vbYes, false, 0, true},
        {"いいえ", true, vbNo, false, 0, false},
        {"forced", false, 0, false, 0, true},
        {"forced, a price 登録 refuses", false, 0, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const QString table = c.itemWithHugePrice ? QStringLiteral("摘要テーブル") : QStringLiteral("備考テーブル");
        const QString field = c.itemWithHugePrice ? QStringLiteral("摘要") : QStringLiteral("備考内容");
        const QString code = c.itemWithHugePrice ? QStringLiteral("コード") : QStringLiteral("Ｎｏ");
        DaoDb.Execute(QStringLiteral("UPDATE %1 SET %2 = ' ' WHERE %3 < 998").arg(table, field, code));
        Press(**menu, c.itemWithHugePrice ? Qt::Key_F4 : Qt::Key_F6);
        Form* master = c.itemWithHugePrice ? static_cast<Form*>(Forms::Find<SETTEK>().data())
                                           : static_cast<Form*>(Forms::Find<SETBIK>().data());
        ASSERT_TRUE(master && master->Visible());
        auto* text = Control<QLineEdit>(*master, "txtKykNa");
        Focus(text);
        Type(text, QStringLiteral("打ち"));
        if (c.itemWithHugePrice)
            Text(Control<QLineEdit>(*master, "txtTel1"), QStringLiteral("99999999999999999999"));
        NewScript();
        if (c.interaction)
            script->answer(c.answer);
        SessionManagerDouble manager(c.interaction);
        EndSession(manager);

        EXPECT_EQ(manager.cancelled, c.cancelled);
        EXPECT_EQ(manager.released, c.interaction && c.cancelled == 0 ? 1 : 0);
        if (c.interaction) {
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_EQ(script->boxes()[0].prompt, SaveQuestion);
            EXPECT_EQ(script->boxes()[0].title, QStringLiteral("未登録"));
        } else {
            EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(u'|').toStdString();
        }
        vb::DAO::Recordset rs = DaoDb.OpenRecordset(
            QStringLiteral("SELECT %1 AS t FROM %2 WHERE %3 = 1").arg(field, table, code), vb::dbOpenSnapshot);
        EXPECT_EQ(Trim(NzText(rs(QStringLiteral("t")))), c.stored ? QStringLiteral("打ち") : QString());
        rs.Close();
        EXPECT_FALSE(Ended());
        ASSERT_TRUE(master->Visible());
        // What the session's end did not settle stays typed.
        if (c.cancelled > 0 || (!c.interaction && !c.stored))
            EXPECT_EQ(Text(text), QStringLiteral("打ち"));
        NewScript();
        script->answer(vbNo);
        Press(*master, Qt::Key_Escape);
        ASSERT_FALSE(master->Visible());
    }
}

// The search screen's 個別修正 meets a hidden screen holding edits: Cancel
// keeps them and opens nothing, Yes registers them as their own document,
// then opens the one chosen as it is stored.
TEST_F(EntryLeaveTest, OpeningAnotherDocumentFromTheSearchScreenAsksFirst)
{
    Store(12, 3);
    Quarvelsho& f = TypedEstimate();
    const long number = Text(Box(f, "txtQvarNo")).toLong();
    ASSERT_EQ(number, 13);
    f.Hide();
    ProcessPending();
    DataSelect& search = menuwalk::SearchScreen(Menu());
    auto* box = Control<QLineEdit>(search, "TxtNumber");
    Form::SetFocus(box);
    ProcessPending();
    box->selectAll();
    Type(box, QStringLiteral("12"));
    Press(search, Qt::Key_Return);

    NewScript();
    script->answer(vbCancel);
    Press(search, Qt::Key_F1);
    ExpectSaveQuestion();
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(search.Visible());
    EXPECT_GT(f.Update_Count, 0);
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 1);

    NewScript();
    script->answer(vbYes);
    Press(search, Qt::Key_F1);
    ExpectSaveQuestion();
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("登録確認"));
    EXPECT_EQ(LineRows(number), 2);
    EXPECT_EQ(Header(QStringLiteral("得意先名"), number), QStringLiteral("田中工務店"));
    EXPECT_EQ(LineRows(12), 3);
    EXPECT_EQ(Header(QStringLiteral("得意先名"), 12), QStringLiteral("山田建設"));
    ASSERT_TRUE(f.Visible());
    EXPECT_EQ(f.Caption(), QStringLiteral("見積書修正プログラム"));
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("12"));
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 0)), QStringLiteral("足場 1"));
    EXPECT_EQ(f.Update_Count, 0);
}

// The data menu's リストア asks about edits not registered yet before the
// restore screen opens: Cancel stays with them and opens nothing, Yes
// registers them and No gives them up; the restore screen then opens over a
// new document. The masters and the backup of the same menus keep the edits
// without a question.
TEST_F(EntryLeaveTest, RestoreWithEditsAsksToRegisterThemFirst)
{
    const struct {
        int answer;
        long long lines;
        const char* next;
    } cases[] = {{vbCancel, 0, nullptr}, {vbYes, 2, "2"}, {vbNo, 0, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Quarvelsho& f = TypedEstimateAnswering(c.answer);
        Choose(f, "Restore");
        ExpectSaveQuestion();
        EXPECT_EQ(LineRows(1), c.lines);
        EXPECT_EQ(HeaderRows(QStringLiteral("見積書"), 1), c.lines > 0 ? 1 : 0);
        if (c.lines > 0)
            EXPECT_EQ(Header(QStringLiteral("得意先名"), 1), QStringLiteral("田中工務店"));
        const QPointer<FrmRestore> restore = Forms::Find<FrmRestore>();
        if (c.answer == vbCancel) {
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_TRUE(restore.isNull() || !restore->Visible());
            EXPECT_TRUE(f.Visible());
            EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("田中工務店"));
            EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("122,000"));
            EXPECT_GT(f.Update_Count, 0);
            NewScript();
            script->answer(vbNo);
            Press(f, Qt::Key_Escape);
            ASSERT_FALSE(f.Visible());
            continue;
        }
        ASSERT_FALSE(restore.isNull());
        ASSERT_TRUE(restore->Visible());
        EXPECT_EQ(Text(Box(f, "txtTokuMei")), QString());
        EXPECT_EQ(f.Update_Count, 0);
        QTest::mouseClick(restore->findChild<QPushButton*>(QStringLiteral("btnExit")), Qt::LeftButton);
        ProcessPending();
        ASSERT_TRUE(f.Visible());
        EXPECT_EQ(Text(Box(f, "txtQvarNo")), QString::fromLatin1(c.next));
        EXPECT_EQ(Text(Cell(f, "txtTekCD", 0)), QString());
        EXPECT_EQ(Total(f, "lblTotal"), QString());
        // Nothing is left to ask about.
        ClickAnswering(Button(f, "cmdEsc"), {vbOK});
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].title, QStringLiteral("見積書終了の確認"));
        ASSERT_FALSE(f.Visible());
    }

    // The masters and the backup leave the edits as they were.
    EraseEstimates();
    Quarvelsho& f = TypedEstimate();
    NewScript();
    for (const char* item : {"Tekiyo", "Bikou", "Tani", "Tokui", "BackUp"}) {
        SCOPED_TRACE(item);
        Choose(f, item);
        Form* shown = Forms::Active();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown, &f);
        if (QLatin1String(item) == QLatin1String("BackUp"))
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("btnExit")), Qt::LeftButton);
        else
            Press(*shown, Qt::Key_Escape);
        ProcessPending();
        ASSERT_TRUE(f.Visible());
        EXPECT_FALSE(script->prompts().contains(SaveQuestion));
        EXPECT_EQ(Text(Box(f, "txtTokuMei")), QStringLiteral("田中工務店"));
        EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("122,000"));
        EXPECT_GT(f.Update_Count, 0);
    }
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 0);
}

// 印刷 of a new document stores it: it is registered, and the follow-up is
// the question after a registered document. A correction keeps its stored
// version until the user answers (EntryRegisterPrintTest).
TEST_F(EntryLeaveTest, PrintOfANewDocumentRegistersIt)
{
    Quarvelsho& f = TypedEstimate();
    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbNo});
    EXPECT_TRUE(Printed(QStringLiteral("型枠工事")));
    ASSERT_EQ(script->boxes().size(), 3) << script->prompts().join('|').toStdString();
    EXPECT_EQ(script->boxes()[2].prompt,
              QStringLiteral(
                  "次の見積書の新規処理を行いますか？\r\n\r\n『いいえ』をクリックすると、処理を終了して戻ります。"));
    EXPECT_EQ(script->boxes()[2].title, QStringLiteral("次の処理？"));
    EXPECT_FALSE(script->prompts().contains(SaveQuestion));
    // No left the screen; the printed document stays stored.
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(LineRows(1), 2);
    EXPECT_EQ(Header(QStringLiteral("得意先名"), 1), QStringLiteral("田中工務店"));
    EXPECT_EQ(Rows(QStringLiteral("明細退避")), 0);

    // The next showing starts the next estimate, without edits.
    Quarvelsho& g = OpenFromMenu();
    EXPECT_EQ(Text(Box(g, "txtQvarNo")), QStringLiteral("2"));
    ClickAnswering(Button(g, "cmdEsc"), {vbOK});
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("見積書終了の確認"));
}
