// The consolidation list: its entries' texts, a document picked twice kept
// once, the total a sum of the amounts kept with the entries (a negative one
// keeps its sign, a fraction of a yen counts), and the texts of the copy and
// merge questions.
#include "search/MatomeList.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace {

Currency Yen(double value) { return Currency::FromDouble(value); }

TEST(MatomeList, EntriesKeepTheirAmountsAndANumberOnce)
{
    QListWidget list;
    EXPECT_TRUE(matome::AddItem(&list, "12", Yen(980), QStringLiteral("倉庫改修")));
    EXPECT_TRUE(matome::AddItem(&list, "15", Yen(1234567.5), QStringLiteral("外壁'塗装' %1")));
    EXPECT_TRUE(matome::AddItem(&list, "20", Yen(-250), QString()));
    // The grid moved back onto 15.
    EXPECT_FALSE(matome::AddItem(&list, "15", Yen(1234567.5), QStringLiteral("外壁'塗装' %1")));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("12\t          ¥980\t倉庫改修"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("15\t    ¥1,234,568\t外壁'塗装' %1"));
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("20\t         -¥250\t"));
    EXPECT_EQ(matome::ListTotal(&list).toString(), QStringLiteral("1235297.5"));
    EXPECT_EQ(matome::ItemAmount(&list, 2).toString(), QStringLiteral("-250"));
    EXPECT_EQ(matome::ItemNumbers(&list), (std::vector<long>{12, 15, 20}));
    list.clear();
    EXPECT_EQ(matome::ListTotal(&list).toString(), QStringLiteral("0"));
}

TEST(MatomeList, TheQuestionsAndTheReport)
{
    EXPECT_EQ(matome::MergeQuestion(QStringLiteral("見積書"), 12, 3),
              QStringLiteral("見積書データで 「12」を先頭にして2件をコピーします。よろしいですか？"));
    EXPECT_EQ(matome::CopyQuestion(QStringLiteral("見積書"), QStringLiteral("請求書"), 15,
                                   QStringLiteral("令和02年01月23日")),
              QStringLiteral("見積書データを 「請求書ＮＯ」： 15，「発行日」： 令和02年01月23日 で請求書にコピーしますか？"));
    EXPECT_EQ(matome::MergeDoneMessage(QStringLiteral("見積書"), 57, Yen(980)),
              QStringLiteral("まとめデータは、見積書番号(57)で、\r\n\r\n合計金額は ¥980 で登録しました。\r\n\r\n"
                             "ただし、合計金額は消費税の関係により完全に一致しない場合がありますので、\r\n\r\n"
                             "必ず 『個別修正(F1)』 によって確認・登録処理を行って下さい。 "));
}

} // namespace
