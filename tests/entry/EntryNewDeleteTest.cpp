// 取消 and a new document's number, No削除 of one document, the bulk erase
// of a kind and 終了, each touching only the rows of its own kind.
#include "tests/entry/EntryCommandsFixture.h"

#include "db/DocumentNumbers.h"

using namespace vb;

// Plays a user at the entry screen: a test stores documents, opens the form from the menu, clicks
// or presses Esc with the answers to the message boxes queued beforehand, then compares the boxes
// shown, the rows left and the screen. The recorded boxes start afresh with NewScript or
// ClickAnswering, so a box count belongs to the latest action and not to the whole test.
// Neighbouring numbers and other kinds are stored beside the target so that a statement reaching
// too far shows up as missing rows. A deletion that succeeds goes straight on to a new document; a
// refused one leaves both the rows and the screen.
TEST_F(EntryCommandsTest, NewDocumentTakesTheNumberAfterTheHighestOfItsKind)
{
    struct Case {
        const char* what;
        std::vector<long> stored;
        std::vector<long> lost; // lines whose header is gone
        QString proposed;
    };
    // The next number is one above the highest found among headers and lines together. With
    // headers 3 and 41 and lines left over for 2970 it is 2971, because 42 and its successors
    // would in time run into those lines; with a header 3000 the lines no longer matter and it is
    // 3001. Gaps are not filled, and after 99999 nothing is proposed.
    const Case cases[] = {
        {"empty kind", {}, {}, QStringLiteral("1")},
        {"gaps below the highest", {3, 41}, {}, QStringLiteral("42")},
        {"lost lines above the highest", {3, 41}, {2970}, QStringLiteral("2971")},
        {"lost lines below the highest", {3, 3000}, {2970}, QStringLiteral("3001")},
        {"lost lines only", {}, {7, 12}, QStringLiteral("13")},
        {"none left", {99999}, {}, QString()},
    };
    // One form serves the whole table of cases, so a case also starts from what the one before
    // left on the screen.
    Quarvelsho& f = OpenFromMenu();
    // An invoice of a higher number counts for its own kind only.
    StoreKind(QStringLiteral("請求書"), 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lines have to go as well as the headers, since lines alone raise the proposal: the
        // 2970 of an earlier case would turn the expected 13 of "lost lines only" into 2971. The
        // invoice 500 is left in place throughout, and still the empty kind must start at 1.
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積明細"));
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積書テーブル"));
        for (long number : c.stored)
            Store(number, 1);
        for (long number : c.lost)
            StoreLost(number, 2);
        // Started after the rows are prepared, so that the box counts below cover this click
        // alone.
        NewScript();
        Click(Button(f, "cmdCancel"));
        EXPECT_EQ(Text(Box(f, "txtQvarNo")), c.proposed);
        if (c.proposed.isEmpty()) {
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_EQ(script->boxes()[0].prompt, NoNumberLeftMessage(QStringLiteral("見積書")));
            EXPECT_EQ(script->boxes()[0].title, QStringLiteral("ＮＯエラー"));
            // Without a number there is no new document, so the defaults checked below do not
            // apply.
            continue;
        }
        EXPECT_TRUE(script->boxes().isEmpty());
        // The proposal is kept in NextDocNo while DocNo stays 0: the number is on offer, but no
        // stored document is open under it.
        EXPECT_EQ(NextDocNo, c.proposed.toLong());
        EXPECT_EQ(DocNo, 0);
        EXPECT_TRUE(Box(f, "txtQvarNo")->isEnabled());
        EXPECT_EQ(f.ActiveControl(), Box(f, "txtQvarNo"));
        EXPECT_EQ(Date(f, "txtDate", 1), QStringLiteral("2024/05/06"));
        // The validity date is one month after the date of issue.
        EXPECT_EQ(Date(f, "txtKigen", 1), QStringLiteral("2024/06/06"));
        EXPECT_EQ(Text(Combo(f, "cmbTax")), QStringLiteral("外税"));
        EXPECT_TRUE(Button(f, "cmdSet")->isEnabled());
        // A proposed document can be registered, but there is nothing to print yet.
        EXPECT_FALSE(Button(f, "cmdPrint")->isEnabled());
    }
}

TEST_F(EntryCommandsTest, ActivationOfAnEmptyNumberProposesTheNextNumberWithItsDefaults)
{
    Store(41, 1);
    // The clock is set before the form opens, because the defaults are filled in on activation.
    // January 31 is chosen for its missing counterpart a month later.
    SetNow(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
    Quarvelsho& f = OpenFromMenu();
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("42"));
    EXPECT_EQ(NextDocNo, 42);
    // One month after 2024/01/31 would be February 31; the date falls back to the last day of the
    // month, the 29th in a leap year.
    EXPECT_EQ(Date(f, "txtKigen", 1), QStringLiteral("2024/02/29"));
    EXPECT_EQ(Text(Combo(f, "cmbTax")), QStringLiteral("外税"));
    EXPECT_EQ(Text(Box(f, "txtMsgNO_0")), QStringLiteral("1"));
    // Rows 0 to 19 are the lines and rows 20 to 24 the remarks, which are numbered from 1 again:
    // row 24 is remark 5.
    EXPECT_EQ(Text(Box(f, "txtMsgNO_24")), QStringLiteral("5"));
}

TEST_F(EntryCommandsTest, DeleteRemovesExactlyThatDocumentOfItsKind)
{
    // Number 12 exists in two kinds and number 13 beside it in the same kind. A delete that looked
    // at the number alone would take the invoice too, and one that looked at the kind alone would
    // take 13.
    Store(12, 3);
    Store(13, 2);
    StoreKind(QStringLiteral("請求書"), 12);
    Quarvelsho& f = OpenFromMenu();
    EXPECT_EQ(vb::Caption(Button(f, "cmdQvarDelete")), QStringLiteral("見積No削除"));
    OpenNumber(f, 12);

    // Cancel keeps it.
    ClickAnswering(Button(f, "cmdQvarDelete"), {vbCancel});
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("この見積書Noのデータを削除しますか？"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("見積書削除の確認"));
    EXPECT_EQ(script->boxes()[0].buttonSet(), vbOKCancel);
    EXPECT_EQ(HeaderRows(QStringLiteral("見積書"), 12), 1);

    ClickAnswering(Button(f, "cmdQvarDelete"), {vbOK});
    // The question is the one box shown; a deletion that succeeds is not announced.
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(HeaderRows(QStringLiteral("見積書"), 12), 0);
    EXPECT_EQ(LineRows(12), 0);
    EXPECT_EQ(HeaderRows(QStringLiteral("見積書"), 13), 1);
    EXPECT_EQ(LineRows(13), 2);
    EXPECT_EQ(HeaderRows(QStringLiteral("請求書"), 12), 1);
    EXPECT_EQ(Rows(QStringLiteral("請求明細")), 1);
    // A new document follows.
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("14"));
    EXPECT_EQ(Text(Box(f, "txtTekiyo_0")), QString());

    // A number with nothing stored cannot be deleted.
    OpenNumber(f, 77);
    ClickAnswering(Button(f, "cmdQvarDelete"), {vbOK});
    // The question comes first here too, and the error follows the OK, which makes two boxes.
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_TRUE(script->boxes()[1].prompt.startsWith(QStringLiteral("この見積書Noのデータは削除できません。")));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("削除エラー"));
    EXPECT_EQ(script->boxes()[1].icon(), vbCritical);
    // The refused number stays on the screen, where a successful deletion would have moved on to a
    // new one.
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("77"));
}

TEST_F(EntryCommandsTest, DeleteTheDatabaseRefusesLeavesTheWholeDocument)
{
    Store(12, 3);
    // The trigger aborts the deletion of any line, while the header table has none and could be
    // emptied. The header surviving below therefore shows that the two deletions stand or fall
    // together.
    Sqlite("CREATE TRIGGER refuse BEFORE DELETE ON \"見積明細\" BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    ClickAnswering(Button(f, "cmdQvarDelete"), {vbOK});
    ASSERT_EQ(script->boxes().size(), 2);
    // SQLite reports a trigger's abort as a constraint violation, and the message gives that in
    // Japanese instead of the trigger's own text.
    EXPECT_TRUE(script->boxes()[1].prompt.contains(QStringLiteral("制約に違反したため、テーブルを変更できませんでした。")));
    EXPECT_EQ(HeaderRows(QStringLiteral("見積書"), 12), 1);
    EXPECT_EQ(LineRows(12), 3);
    EXPECT_EQ(Text(Box(f, "txtTekiyo_2")), QStringLiteral("足場 3"));
}

TEST_F(EntryCommandsTest, DeleteOfAnAcceptanceUsesItsOwnTables)
{
    // The same number in both kinds: a delete sent to the wrong tables would remove the estimate
    // instead.
    Store(3, 1);
    StoreKind(QStringLiteral("請書"), 3);
    Quarvelsho& f = OpenFromMenu();
    // Set before the number is opened, so that the opening and the deletion work on the same kind.
    DocKind = QStringLiteral("請書");
    OpenNumber(f, 3);
    ClickAnswering(Button(f, "cmdQvarDelete"), {vbOK});
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("請書削除の確認"));
    EXPECT_EQ(HeaderRows(QStringLiteral("請書"), 3), 0);
    EXPECT_EQ(Rows(QStringLiteral("請明細")), 0);
    EXPECT_EQ(HeaderRows(QStringLiteral("見積書"), 3), 1);
    // Giving the button the focus brings up its guide text, whose wording must follow the kind as
    // well.
    Form::SetFocus(Button(f, "cmdQvarDelete"));
    ProcessPending();
    EXPECT_EQ(Memo(f), QStringLiteral("この請書NOのデータを削除するには、請No削除ボタンを押してください。"));
}

TEST_F(EntryCommandsTest, BulkEraseEmptiesOnlyItsKind)
{
    Store(12, 3);
    Store(13, 2);
    StoreKind(QStringLiteral("請求書"), 5);
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 13);

    // A refusal of the database leaves every document.
    Sqlite("CREATE TRIGGER refuse BEFORE DELETE ON \"見積明細\" BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    // The answer is queued before the event is raised, as the question appears while the handler
    // runs.
    NewScript();
    script->answer(vbOK);
    RaiseEvent(&f, [&f] { f.AllDelete_Click(); });
    ProcessPending();
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("見積書データを一括消去しますか？"));
    EXPECT_TRUE(script->boxes()[1].prompt.startsWith(QStringLiteral("見積書データは一括消去できません。")));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("削除エラー"));
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 2);
    // Both documents are whole: 3 lines of number 12 and 2 of number 13.
    EXPECT_EQ(Rows(QStringLiteral("見積明細")), 5);
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("13"));

    // With the trigger gone the same call succeeds, which ties the refusal above to the database
    // alone.
    Sqlite("DROP TRIGGER refuse");
    NewScript();
    script->answer(vbOK);
    RaiseEvent(&f, [&f] { f.AllDelete_Click(); });
    ProcessPending();
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 0);
    EXPECT_EQ(Rows(QStringLiteral("見積明細")), 0);
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 1);
    EXPECT_EQ(Rows(QStringLiteral("請求明細")), 1);
    // No estimate is left, so numbering starts again at 1; the invoice 5 has no say in it.
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("1"));
    EXPECT_TRUE(Box(f, "txtQvarNo")->isEnabled());
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtQvarNo"));
    EXPECT_EQ(Text(Box(f, "txtTekiyo_0")), QString());
    EXPECT_EQ(LineCount, 0);
}

TEST_F(EntryCommandsTest, EndAskedAndConfirmedHidesWithAnEmptyNumber)
{
    Quarvelsho& f = OpenFromMenu();
    ClickAnswering(Button(f, "cmdEsc"), {vbCancel});
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("見積書作成プログラムを終了しますか？"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("見積書終了の確認"));
    EXPECT_TRUE(f.Visible());

    // Esc takes the same way out as the button, this time confirmed.
    NewScript();
    script->answer(vbOK);
    Press(f, Qt::Key_Escape);
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_FALSE(f.Visible());
    // The form is hidden, not destroyed, and can still be read. Its number is emptied because an
    // empty number is what makes the next activation propose one.
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QString());
}

// Esc on a document with edits not registered yet asks whether to register
// them: Yes registers and leaves, No leaves without them, Cancel stays with
// them. The next showing starts without edits and asks the end question.
TEST_F(EntryCommandsTest, EndWithEditsNotRegisteredAsksToRegisterThem)
{
    const struct {
        int answer;
        bool shown;       // the screen after the answer
        long long lines;  // the lines stored
    } cases[] = {{vbYes, false, 2}, {vbNo, false, 0}, {vbCancel, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Emptied for each case, so that the rows counted later come from its own answer and not
        // from an earlier Yes.
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積明細"));
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積書テーブル"));
        Quarvelsho& f = OpenFromMenu();
        const long number = Text(Box(f, "txtQvarNo")).toLong();
        EnterCode(f, 0, QStringLiteral("5"));
        Price(f, 0, QStringLiteral("10"), QStringLiteral("1200"));
        EnterCode(f, 1, QStringLiteral("5"));
        Price(f, 1, QStringLiteral("1"), QStringLiteral("110000"));
        // 10 × 1,200 and 1 × 110,000 make 12,000 + 110,000. The total also proves that both lines
        // were taken in before Esc is pressed.
        ASSERT_EQ(Total(f, "lblTotal"), QStringLiteral("122,000"));

        NewScript();
        script->answer(c.answer);
        Press(f, Qt::Key_Escape);
        // At least one box, since Yes brings a second that confirms the registration.
        ASSERT_GE(script->boxes().size(), 1);
        const auto& question = script->boxes()[0];
        EXPECT_EQ(question.prompt, QStringLiteral("更新されたデータは、未登録です。\r\n\r\nデータを保存しますか？"));
        EXPECT_EQ(question.title, QStringLiteral("未登録"));
        EXPECT_EQ(question.buttonSet(), vbYesNoCancel);
        EXPECT_EQ(question.icon(), 0);
        EXPECT_EQ(f.Visible(), c.shown);
        EXPECT_EQ(LineRows(number), c.lines);
        EXPECT_EQ(HeaderRows(QStringLiteral("見積書"), number), c.lines > 0 ? 1 : 0);
        if (c.answer == vbYes) {
            ASSERT_EQ(script->boxes().size(), 2);
            EXPECT_EQ(script->boxes()[1].title, QStringLiteral("登録確認"));
            // The header holds the total with tax: 122,000 plus 5 %, which is 6,100.
            EXPECT_EQ(Header(QStringLiteral("合計金額"), number), QStringLiteral("128100"));
        }
        if (c.shown) {
            EXPECT_EQ(Text(Cell(f, "txtTekiyo", 1)), QStringLiteral("型枠工事"));
            EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("122,000"));
            // Still edited: a second Esc asks again, and No leaves.
            NewScript();
            script->answer(vbNo);
            Press(f, Qt::Key_Escape);
            ASSERT_EQ(script->boxes().size(), 1);
            EXPECT_EQ(script->boxes()[0].title, QStringLiteral("未登録"));
            // The screen must be hidden by now, or the opening below would not be a new showing.
            ASSERT_FALSE(f.Visible());
        }

        // Shown again, the screen holds no edits: Esc asks the end question.
        Quarvelsho& again = OpenFromMenu();
        NewScript();
        script->answer(vbOK);
        Press(again, Qt::Key_Escape);
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("見積書作成プログラムを終了しますか？"));
        EXPECT_FALSE(again.Visible());
    }
}
