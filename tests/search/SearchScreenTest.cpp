// The search screen driven as a user drives it: opening for a kind, the
// fourteen orders and their row numbering, the kind buttons, 終了 and the
// close box, the function keys and the button lock.
#include "tests/search/SearchFixture.h"

using namespace vb;

// Drives the DataSelect form through the SearchTest fixture and compares what it shows with the
// stored rows. Open() comes first and leads from the menu to the screen; documents a test needs
// beyond the fixture's own are stored before it. Message boxes are answered by script: an answer
// is queued ahead of the key or click that asks, and the box is recorded for the checks. DocKind
// and the form's SearchSql hold the state that the actions change or must leave alone.
TEST_F(SearchTest, OpensForTheMenusKindListingItsDocumentsNumbered)
{
    DataSelect& f = Open();
    EXPECT_EQ(f.Caption(), QStringLiteral("データ検索"));
    EXPECT_EQ(Label(f, "SSPanel1"), QStringLiteral("見積書データ検索"));
    EXPECT_EQ(Label(f, "lblCapNumber"), QStringLiteral("選択 (見積NO)"));
    EXPECT_EQ(ResultGrid(f)->Columns(1).Caption(), QStringLiteral("見積NO"));
    EXPECT_EQ(Numbers(f), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(f, 0), (QStringList{"1", "2", "3", "4", "5"}));
    // Each entry is document number=行Ｎｏ; the two agree here only because the screen opens in
    // number order.
    EXPECT_EQ(StoredRowNumbers(QStringLiteral("見積書")), (QStringList{"1=1", "2=2", "3=3", "4=4", "5=5"}));
    // The issue date in era years, the amount in the currency format.
    EXPECT_EQ(Column(f, 2)[0], QStringLiteral("06年04月01日"));
    EXPECT_EQ(Column(f, 6)[1], QStringLiteral("¥12,000"));
    EXPECT_EQ(Box(f, "TxtNumber")->text(), QStringLiteral("1"));
    EXPECT_EQ(LastFormName, QStringLiteral("DataSelect"));
    EXPECT_FALSE((*menu)->Visible());
    EXPECT_TRUE(script->boxes().isEmpty());

    // The request must carry the very statement the screen keeps in SearchSql; code 0 and an empty
    // start mean that no filter is set.
    const DocumentListRequest& request = f.LastSearchRequest();
    EXPECT_EQ(request.kind, QStringLiteral("見積書"));
    EXPECT_EQ(request.sql, f.SearchSql);
    EXPECT_EQ(request.customerCode, 0);
    EXPECT_TRUE(request.periodStart.isEmpty());
}

TEST_F(SearchTest, FourteenOrdersSortAndNumberTheRows)
{
    DataSelect& f = Open();
    // Customer names: Latin, then kana (half-width alike), then kanji.
    const QStringList expected[] = {
        {"1", "2", "3", "4", "5"}, {"5", "4", "3", "2", "1"},   // number
        {"3", "1", "2", "4", "5"}, {"5", "2", "4", "1", "3"},   // date, ties by number
        {"2", "5", "1", "4", "3"}, {"3", "4", "1", "2", "5"},   // customer code
        {"3", "1", "4", "2", "5"}, {"2", "5", "4", "1", "3"},   // customer name
        {"2", "3", "5", "1", "4"}, {"1", "4", "5", "3", "2"},   // job code
        {"3", "5", "2", "1", "4"}, {"1", "4", "2", "5", "3"},   // job name
        {"4", "3", "1", "2", "5"}, {"2", "5", "1", "3", "4"},   // amount
    };
    // A descending order is not simply the ascending one reversed, as ties keep rising numbers:
    // customer code gives 2 5 1 4 3 upwards but 3 4 1 2 5 downwards, with 2 and 5 equal.
    for (int i = 0; i < 14; ++i) {
        Click(Control<QRadioButton>(f, QStringLiteral("Option1_%1").arg(i).toLatin1().constData()));
        EXPECT_EQ(Numbers(f), expected[i]) << "order " << i;
        EXPECT_EQ(Column(f, 0), (QStringList{"1", "2", "3", "4", "5"})) << "order " << i;
        // Stored 行Ｎｏ follows the rows shown.
        QStringList stored = StoredRowNumbers(QStringLiteral("見積書"));
        // For i = 3 and row = 0 this looks for 5=1: document 5 stands in the first row. The
        // sequence of the stored entries does not matter.
        for (int row = 0; row < 5; ++row)
            EXPECT_TRUE(stored.contains(expected[i][row] + QLatin1Char('=') + QString::number(row + 1)))
                << "order " << i << " row " << row;
        EXPECT_EQ(Box(f, "TxtNumber")->text(), expected[i][0]);
    }
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(SearchTest, KindButtonsSwitchTheListAndRefuseAnEmptyKind)
{
    DataSelect& f = Open();
    script->answer(vbOK);
    Click(Button(f, "scmSeikyu"));
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("請求書データ検索を表示しますか？"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("確認"));
    EXPECT_EQ(DocKind, QStringLiteral("請求書"));
    EXPECT_EQ(Numbers(f), QStringList{"2"});
    EXPECT_EQ(Label(f, "SSPanel1"), QStringLiteral("請求書データ検索"));
    EXPECT_EQ(ResultGrid(f)->Columns(1).Caption(), QStringLiteral("請求NO"));
    // 行Ｎｏ of the other kind stays.
    EXPECT_EQ(StoredRowNumbers(QStringLiteral("請求書")), QStringList{"2=1"});

    // 請書 has no documents: refused, the screen keeps its kind.
    NewScript();
    script->answer(vbOK);
    Click(Button(f, "scmUke"));
    // The question comes first and the refusal second: an empty kind is refused only after OK.
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].prompt, QStringLiteral("請書のデータは登録されていません。"));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("データなし"));
    EXPECT_EQ(script->boxes()[1].icon(), vbExclamation);
    EXPECT_EQ(DocKind, QStringLiteral("請求書"));

    // Cancel changes nothing; the 見積書 button switches without a check.
    NewScript();
    script->answer(vbCancel);
    Click(Button(f, "scmQuarvel"));
    EXPECT_EQ(DocKind, QStringLiteral("請求書"));
    script->answer(vbOK);
    Click(Button(f, "scmQuarvel"));
    EXPECT_EQ(DocKind, QStringLiteral("見積書"));
    EXPECT_EQ(Numbers(f).size(), 5);
}

TEST_F(SearchTest, ExitAndTheCloseBoxHideTheScreenAndShowTheMenu)
{
    DataSelect& f = Open();
    script->answer(vbCancel);
    Press(f, Qt::Key_Escape);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("見積書データ検索を終了しますか？"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("見積書終了の確認"));
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(Button(f, "scmSELECT")->isEnabled());

    script->answer(vbOK);
    Press(f, Qt::Key_Escape);
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE((*menu)->Visible());

    // Again from the menu; this time the window's close box.
    DataSelect& again = Open();
    // The screen was only hidden, so the next opening returns the same object and f stays valid.
    EXPECT_EQ(&again, &f);
    NewScript();
    script->answer(vbOK);
    // The close box has to take the same way as Esc: one question, then hiding. A destroyed form
    // would leave both references dangling.
    again.close();
    ProcessPending();
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_TRUE(Forms::IsLoaded<DataSelect>());
    EXPECT_FALSE(again.Visible());
    EXPECT_TRUE((*menu)->Visible());
}

TEST_F(SearchTest, FunctionKeysWaitForTheButtonLock)
{
    DataSelect& f = Open();
    // Descending order, so that the F9 search at the end can be told from one in the opening
    // order.
    Click(Control<QRadioButton>(f, "Option1_1"));
    const QString before = f.SearchSql;
    // The lock counts: two locks and one release leave one in force, so F2 and Esc are still
    // ignored; the second release lifts it.
    f.EnableButtons(false);
    f.EnableButtons(false);
    f.EnableButtons(true);
    EXPECT_FALSE(Button(f, "scmALL")->isEnabled());
    Press(f, Qt::Key_F2);
    Press(f, Qt::Key_Escape);
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(f.SearchSql, before);
    f.EnableButtons(true);
    EXPECT_TRUE(Button(f, "scmALL")->isEnabled());
    // F9 searches again in the order chosen.
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Numbers(f), (QStringList{"5", "4", "3", "2", "1"}));
}

TEST_F(SearchTest, ResizeMovesTheRightHandGroup)
{
    DataSelect& f = Open();
    const double narrow = 15360;
    f.Width(12000);
    ProcessPending();
    EXPECT_NEAR(f.Width(), narrow, 30);
    f.Width(17000);
    ProcessPending();
    // The shift is taken from the width the form really has: about 11000 + 1640 = 12640 at 17000.
    EXPECT_NEAR(vb::Left(Button(f, "scmQuarvel")), 11000 + (f.Width() - narrow), 30);
    f.Width(20000);
    ProcessPending();
    // The width asked for is 4640 above narrow, but the shift ends at 3640, which a width of 19000
    // already reaches.
    EXPECT_NEAR(vb::Left(Button(f, "scmQuarvel")), 11000 + 3640, 30);
    // The grid ends where △ and ▽ begin.
    EXPECT_NEAR(vb::Width(ResultGrid(f)), 14845 + 3640, 30);
    EXPECT_NEAR(vb::Left(ResultGrid(f)) + vb::Width(ResultGrid(f)), vb::Left(f.findChild<QWidget*>(QStringLiteral("Command1_0"))), 15);
}

TEST_F(SearchTest, TheAmountColumnShowsAmountsUpToTheMoneyRangesEndsWhole)
{
    StoreDoc(QStringLiteral("見積書"), 6, QStringLiteral("2024/06/21"), 1, 1, 143407000);
    StoreDoc(QStringLiteral("見積書"), 7, QStringLiteral("2024/06/22"), 1, 1, 0);
    StoreDoc(QStringLiteral("見積書"), 8, QStringLiteral("2024/06/23"), 1, 1, 0);
    DbConnection.Execute(QStringLiteral("UPDATE 見積書テーブル SET 合計金額 = 900000000000000 WHERE 見積書Ｎｏ = 7"));
    DbConnection.Execute(QStringLiteral("UPDATE 見積書テーブル SET 合計金額 = -900000000000000 WHERE 見積書Ｎｏ = 8"));
    DataSelect& f = Open();
    const vb::Grid* grid = ResultGrid(f);
    const QStringList amounts = Column(f, 6);
    // Five documents of the fixture and the three above; in number order 6 and 7 stand at indexes
    // 5 and 6, which the reads below need.
    ASSERT_EQ(amounts.size(), 8);
    EXPECT_EQ(amounts[5], QStringLiteral("¥143,407,000"));
    EXPECT_EQ(amounts[6], QStringLiteral("¥900,000,000,000,000"));
    // The negative amount of document 8 is checked for its width only, not for its text.
    for (const QString& amount : amounts)
        EXPECT_LT(grid->fontMetrics().horizontalAdvance(amount), grid->columnWidth(6)) << amount.toStdString();
    // The columns together keep the grid's width.
    int total = 0;
    // Room given to the amount column must come from the others, as the sum may not pass the
    // visible width.
    for (int c = 0; c < 8; ++c)
        total += grid->columnWidth(c);
    EXPECT_LE(total, grid->viewport()->width());
}
