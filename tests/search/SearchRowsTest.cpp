// Choosing a document on the search screen: the grid's rows, the number
// jump, 個別修正 with the return standing on the document, and 削除.
#include "entry/Quarvelsho.h"
#include "view/DispPrint.h"
#include "tests/search/SearchFixture.h"
#include "tests/support/FullDisk.h"

#include "platform/db/Transaction.h"

using namespace vb;

// The number box, DocNo and ChosenNumber all have to follow the grid's current row, with no click
// or search needed to carry the number over.
TEST_F(SearchTest, MovingThroughTheGridChoosesTheRowsNumber)
{
    DataSelect& f = Open();
    Grid* grid = ResultGrid(f);
    Form::SetFocus(grid);
    ProcessPending();
    EXPECT_EQ(Label(f, "Msg1"), QStringLiteral("マウス・クリックまたは↑・↓キーにて、見積書ＮＯを選択してください"));
    // The list opens in number order standing on document 1, so two steps down end on the third
    // row, document 3.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    ProcessPending();
    EXPECT_EQ(Box(f, "TxtNumber")->text(), QStringLiteral("3"));
    EXPECT_EQ(DocNo, 3);
    // Enter stays on the row.
    QTest::keyClick(grid, Qt::Key_Return);
    ProcessPending();
    EXPECT_EQ(Box(f, "TxtNumber")->text(), QStringLiteral("3"));
    EXPECT_EQ(f.ChosenNumber(), 3);
}

TEST_F(SearchTest, NumberJumpComparesNumbersAndRefusesOtherTexts)
{
    DataSelect& f = Open();
    // Descending order together with customer 1 leaves only 5 and 2 in the list. Document 4 is
    // then not among the rows shown, so the jump below can reach it only by dropping the customer
    // filter, while the order has to stay.
    Click(Control<QRadioButton>(f, "Option1_1"));
    ListIndex(Combo(f, "CmbTokui"), 1);
    ProcessPending();
    ASSERT_EQ(Numbers(f), (QStringList{"5", "2"}));

    QLineEdit* number = Box(f, "TxtNumber");
    Form::SetFocus(number);
    ProcessPending();
    number->clear();
    // The leading zeros show that the jump compares values, not texts: 0004 finds document 4, and
    // the box is rewritten as plain 4.
    Type(number, QStringLiteral("0004"));
    QTest::keyClick(number, Qt::Key_Return);
    ProcessPending();
    // 全件 in the order chosen, standing on 4, 個別修正 next.
    EXPECT_EQ(Numbers(f), (QStringList{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(ResultGrid(f)->Columns(1).Text(), QStringLiteral("4"));
    EXPECT_EQ(number->text(), QStringLiteral("4"));
    EXPECT_EQ(f.ActiveControl(), Button(f, "scmREPAIR"));
    // Customer code 0 stands for a search without a customer, so the filter set above is gone from
    // the search itself and not just from the rows.
    EXPECT_EQ(f.LastSearchRequest().customerCode, 0);
    EXPECT_TRUE(script->boxes().isEmpty());

    // Letters typed or composed never reach the box; a text put there
    // otherwise (pasted) is refused before any query, as is a missing number.
    Form::SetFocus(number);
    ProcessPending();
    number->clear();
    // Of the three characters only the half-width 1 gets in; the letter and the full-width ２ are
    // both dropped.
    Type(number, QStringLiteral("1a２"));
    EXPECT_EQ(number->text(), QStringLiteral("1"));
    // Taken after the jump that worked. Each refused text must leave this same SQL behind, which
    // shows that it was turned away before a new search was made.
    const QString before = f.SearchSql;
    const struct {
        const char* text;
        const char* message;
    } refused[] = {{"12'; DROP", "指定された選択ＮＯは、登録されていません。"},
                   {"99", "指定された選択ＮＯは、登録されていません。"},
                   {"99999999999999999999", "指定された選択ＮＯは、登録されていません。"},
                   {"-3", "選択ＮＯには、マイナスは指定できません。"},
                   {" ", "選択ＮＯには、空白は指定できません。"}};
    for (const auto& r : refused) {
        // A new script for each text keeps the count at one box per refusal, so index 0 below is
        // the message of this text and not of an earlier one.
        NewScript();
        // setText sends no key events, so the text gets past the filter that stopped the typed
        // letters, and Enter has to judge it whole.
        number->setText(QString::fromUtf8(r.text));
        QTest::keyClick(number, Qt::Key_Return);
        ProcessPending();
        ASSERT_EQ(script->boxes().size(), 1) << r.text;
        EXPECT_EQ(script->boxes()[0].prompt, QString::fromUtf8(r.message)) << r.text;
        EXPECT_EQ(script->boxes()[0].title, QStringLiteral("選択ＮＯエラー"));
        EXPECT_EQ(script->boxes()[0].icon(), vbCritical);
        EXPECT_EQ(f.SearchSql, before) << r.text;
    }
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 5);

    // Tab leaves the box, which drops every other key, and jumps on the way.
    NewScript();
    Form::SetFocus(number);
    ProcessPending();
    number->setText(QStringLiteral("2"));
    QTest::keyClick(number, Qt::Key_Tab);
    ProcessPending();
    EXPECT_FALSE(number->hasFocus());
    EXPECT_EQ(ResultGrid(f)->Columns(1).Text(), QStringLiteral("2"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

// 個別修正 hands the chosen document to the entry screen through shared variables: its number, and its
// customer and job as codes and names. The search screen is hidden meanwhile, and once it is back
// the customer code handed over is empty again.
TEST_F(SearchTest, RepairOpensTheEntryScreenAndComesBackStandingOnIt)
{
    DataSelect& f = Open();
    Grid* grid = ResultGrid(f);
    Form::SetFocus(grid);
    ProcessPending();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    ProcessPending();
    ASSERT_EQ(f.ChosenNumber(), 4);
    Press(f, Qt::Key_F1);
    // A QPointer turns null if the form is destroyed, so the checks below can't read a deleted
    // screen.
    const QPointer<Quarvelsho> entry = Forms::Find<Quarvelsho>();
    ASSERT_FALSE(entry.isNull());
    EXPECT_TRUE(entry->Visible());
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(DocNo, 4);
    // The codes are handed over as three-digit text, so customer 5 arrives as 005 and job 4 as
    // 004.
    EXPECT_EQ(SelDocTokuiNo, QStringLiteral("005"));
    EXPECT_EQ(SelDocTokuiName, QStringLiteral("ｶﾄｳ建設"));
    EXPECT_EQ(SelDocKojiNo, QStringLiteral("004"));
    EXPECT_EQ(SelDocKojiName, QStringLiteral("橋梁補修"));
    EXPECT_TRUE(RepairFlag);
    EXPECT_TRUE(OpenedForRepair);
    EXPECT_EQ(entry->Caption(), QStringLiteral("見積書修正プログラム"));

    // The entry screen hides: the search comes back on document 4.
    entry->Hide();
    ProcessPending();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(ResultGrid(f)->Columns(1).Text(), QStringLiteral("4"));
    EXPECT_EQ(DocNo, 4);
    EXPECT_TRUE(SelDocTokuiNo.isEmpty());

    // An empty number box: the message, nothing opens.
    Box(f, "TxtNumber")->setText(QString());
    NewScript();
    f.scmREPAIR_Click();
    ProcessPending();
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("選択ＮＯには、空白は指定できません。"));
    EXPECT_TRUE(f.Visible());
}

TEST_F(SearchTest, PrintOpensTheViewScreenAndComesBackStandingOnIt)
{
    DataSelect& f = Open();
    Click(Control<QRadioButton>(f, "Option1_1"));
    Grid* grid = ResultGrid(f);
    Form::SetFocus(grid);
    ProcessPending();
    // In descending order the rows start 5, 4, so one step down stands on document 4.
    QTest::keyClick(grid, Qt::Key_Down);
    ProcessPending();
    ASSERT_EQ(f.ChosenNumber(), 4);
    Press(f, Qt::Key_F8);
    const QPointer<DispPrint> view = Forms::Find<DispPrint>();
    ASSERT_FALSE(view.isNull());
    EXPECT_TRUE(view->Visible());
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(DocNo, 4);
    EXPECT_EQ(InputDocNo, 4);
    EXPECT_TRUE(AutoLoad);
    EXPECT_EQ(view->Caption(), QStringLiteral("見積書印刷"));
    EXPECT_EQ(Box(*view, "txtQvarNo")->text().toLong(), 4);

    view->Hide();
    ProcessPending();
    EXPECT_TRUE(f.Visible());
    // Every showing starts again from the number order.
    EXPECT_EQ(Numbers(f), (QStringList{"1", "2", "3", "4", "5"}));
    // Document 4 was on the second row before and is on the fourth now, so the screen has to find
    // it again by its number; keeping the row position would stand on 2.
    EXPECT_EQ(ResultGrid(f)->Columns(1).Text(), QStringLiteral("4"));
    EXPECT_EQ(DocNo, 4);
}

TEST_F(SearchTest, DeleteRemovesExactlyOneDocumentOfTheKind)
{
    DataSelect& f = Open();
    Box(f, "TxtNumber")->setText(QStringLiteral("2"));
    // The answer is set before the click because the question is asked while the handler is still
    // running.
    script->answer(vbCancel);
    f.scmDELETE_Click();
    ProcessPending();
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("見積書No : 2 のデータを削除しますか？"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("データ削除の確認"));
    EXPECT_EQ(script->boxes()[0].icon(), vbInformation);
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 5);
    EXPECT_TRUE(Button(f, "scmDELETE")->isEnabled());

    DeleteNumberTwo(f);
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 4);
    EXPECT_EQ(Rows(QStringLiteral("見積明細 WHERE 見積書Ｎｏ = 2")), 0);
    EXPECT_EQ(Rows(QStringLiteral("見積明細")), 4);
    // The invoices have a document numbered 2 as well. It must outlive the deletion of estimate 2,
    // so the delete has to keep to the tables of its own kind.
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 1);
    EXPECT_EQ(Rows(QStringLiteral("請求明細")), 1);
    EXPECT_EQ(Numbers(f), (QStringList{"1", "3", "4", "5"}));
    EXPECT_FALSE(f.ButtonsLocked());

    // A number without a document: the not-found message, nothing deleted.
    DeleteNumberTwo(f);
    // The question comes before the document is looked for, so box 0 is the question and box 1 the
    // not-found message.
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].prompt, QStringLiteral("このデータNoのデータは見つかりませんので、削除できません。"));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("削除エラー"));
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 4);
    EXPECT_FALSE(f.ButtonsLocked());
    EXPECT_TRUE(Button(f, "scmDELETE")->isEnabled());
}

// The search writes each row's position, and 削除 deletes: on a disk that is
// full when they commit each is told, nothing of it lands, and the screen
// goes on.
TEST_F(SearchTest, ASearchAndADeleteOntoAFullDiskAreToldAndTheScreenGoesOn)
{
    DataSelect& f = Open();
    // With every position emptied first, a single one written by a failed search would show up in
    // the count of NULL rows below.
    DbConnection.Execute(QStringLiteral("UPDATE 見積書テーブル SET 行Ｎｏ = NULL"));
    {
        // The disk counts as full only while this object lives; the search after the block has
        // room again and must succeed.
        const FullDisk full(drive->path(QStringLiteral("QTX/QUARVEL")));
        NewScript();
        Press(f, Qt::Key_F9);
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_EQ(script->boxes()[0].prompt,
                  QStringLiteral("データの検索ができませんでした。\r\n\r\nディスクの空き容量が足りません。"));
        EXPECT_EQ(script->boxes()[0].title, QStringLiteral("検索エラー"));

        // The delete is told, and the list searched again after it, too.
        DeleteNumberTwo(f);
        ASSERT_EQ(script->boxes().size(), 3) << script->prompts().join(u'|').replace("\r\n", "/").toStdString();
        EXPECT_EQ(script->boxes()[1].prompt,
                  QStringLiteral("データを削除できませんでした。\r\n\r\nディスクの空き容量が足りません。"));
        EXPECT_EQ(script->boxes()[1].title, QStringLiteral("削除エラー"));
        EXPECT_EQ(script->boxes()[2].title, QStringLiteral("検索エラー"));
        EXPECT_GT(full.refused(), 0);
    }
    EXPECT_FALSE(Ended());
    // No database file may be left inside a transaction, or the failed commit would hang over the
    // next search.
    EXPECT_EQ(FileInTransaction(), QString());
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル WHERE 行Ｎｏ IS NULL")), 5);
    // The detail line of document 2 is still there, so the failed delete took away neither the
    // document nor a part of it.
    EXPECT_EQ(Rows(QStringLiteral("見積明細 WHERE 見積書Ｎｏ = 2")), 1);
    EXPECT_FALSE(f.ButtonsLocked());
    EXPECT_TRUE(Button(f, "scmDELETE")->isEnabled());

    NewScript();
    Press(f, Qt::Key_F9);
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル WHERE 行Ｎｏ IS NULL")), 0);
}

TEST_F(SearchTest, ASearchPaintsTheGridOnlyWithItsNewResult)
{
    DataSelect& f = Open();
    Grid* grid = ResultGrid(f);
    // The rows the grid held each time its cells were painted.
    struct Paints : QObject {
        Grid* grid = nullptr;
        std::vector<long> rows;
        // Returning false passes each event on, so the grid still paints as usual while it is
        // being watched.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                rows.push_back(grid->RowCount());
            return false;
        }
    } paints;
    paints.grid = grid;
    // A scrolling Qt view gets the paint events of its cells on the viewport, so a filter on the
    // grid itself would miss them.
    grid->viewport()->installEventFilter(&paints);
    // The descending order searches again: never an empty list in between.
    Click(Control<QRadioButton>(f, "Option1_1"));
    ProcessPending();
    grid->viewport()->removeEventFilter(&paints);
    // Without this check the comparison below would also pass when nothing was painted, since two
    // empty lists are equal.
    ASSERT_FALSE(paints.rows.empty());
    // The expected list is as long as the one recorded and holds only fives. Paints seen as 5, 0,
    // 5 would fail, because the 0 means the grid was drawn while its rows were gone.
    EXPECT_EQ(paints.rows, std::vector<long>(paints.rows.size(), 5));
    EXPECT_EQ(Numbers(f), (QStringList{"5", "4", "3", "2", "1"}));
}
