// The search screen on a list far longer than the rows a recordset holds
// read at a time: every row shown and numbered in its order, and never more
// than one result held, and that one a few rows at a time.
#include "platform/db/Dao.h"
#include "platform/db/Transaction.h"
#include "tests/search/SearchFixture.h"

using namespace vb;

namespace {

constexpr long Documents = 2005;

// 行Ｎｏ of every stored estimate, by number: as `order` numbers them.
QStringList RowNumbersIn(const std::function<long(long)>& place)
{
    QStringList out;
    for (long n = 1; n <= Documents; ++n)
        out << QStringLiteral("%1=%2").arg(n).arg(place(n));
    return out;
}

} // namespace

TEST_F(SearchTest, ALongListIsShownAndNumberedHoldingOneResultAFewRowsAtATime)
{
    InTransaction(DbConnection, [&] {
        for (long n = 6; n <= Documents; ++n)
            DbConnection.Execute(QStringLiteral("INSERT INTO 見積書テーブル (見積書Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, "
                                                "工事名, 合計金額) VALUES (%1, #2023/02/01#, 1, '山田建設', 1, '駅前改修', %2)")
                                     .arg(n)
                                     .arg(n * 100));
    });
    const long heldBefore = DAO::RowsHeld();
    DAO::ResetPeakRowsHeld();
    DataSelect& f = Open();
    // The load's list, the customer list, the first activation's two
    // searches: no result is ever held whole.
    EXPECT_LT(DAO::PeakRowsHeld() - heldBefore, Documents);
    EXPECT_EQ(f.ResultCount, Documents);
    EXPECT_EQ(StoredRowNumbers(QStringLiteral("見積書")), RowNumbersIn([](long n) { return n; }));

    // Descending: the result on screen is let go before the new one is
    // read, so a search never holds more rows than the screen held before.
    const long heldOnScreen = DAO::RowsHeld();
    DAO::ResetPeakRowsHeld();
    Click(Control<QRadioButton>(f, "Option1_1"));
    EXPECT_LE(DAO::PeakRowsHeld(), heldOnScreen);
    // Every row shown in that order, every 行Ｎｏ written anew.
    const QStringList shown = Numbers(f);
    ASSERT_EQ(shown.size(), Documents);
    EXPECT_EQ(shown.first(), QString::number(Documents));
    EXPECT_EQ(shown[1000], QString::number(Documents - 1000));
    EXPECT_EQ(shown.last(), QStringLiteral("1"));
    EXPECT_EQ(Column(f, 0).last(), QString::number(Documents));
    EXPECT_EQ(StoredRowNumbers(QStringLiteral("見積書")), RowNumbersIn([](long n) { return Documents + 1 - n; }));
    EXPECT_LT(DAO::RowsHeld() - heldBefore, Documents);

    // ▽ stands on the last row, far beyond the rows read first; the number
    // box follows the grid's row.
    Click(Control<QPushButton>(f, "Command1_0"));
    EXPECT_EQ(ResultGrid(f)->Columns(1).Text(), QStringLiteral("1"));
    Click(Control<QPushButton>(f, "Command1_1"));
    EXPECT_EQ(ResultGrid(f)->Columns(1).Text(), QString::number(Documents));
    EXPECT_TRUE(script->boxes().isEmpty());
}
