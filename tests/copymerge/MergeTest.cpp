// Merging documents of a kind into a new one: the first one's header and
// lines, the others' lines appended after the highest line so far with their
// subtotal groups and gaps, the sum of the totals; the refusals (no source,
// a source gone, past 200 lines) and a failure half-way leave the file as it
// was.
#include "db/DocumentCopy.h"
#include "db/DocumentNumbers.h"
#include "tests/copymerge/CopyMergeFixture.h"

namespace {

const QString Estimate = QStringLiteral("見積書");

TEST_F(CopyMerge, ThreeDocumentsMergeInTheirOrder)
{
    // 12: a subtotal group, lines 1 to 5; 15: lines 1, 3 and 4 with a
    // subtotal of its own; 20: one line and a negative total; 30, which has
    // the highest number, is not merged.
    StoreLines(Estimate, 12, "1100",
               {{1, 5, "足場", "500", "1"}, {2, 6, "養生", "500", "1"}, {3, 998, "小計", "1000", "1"},
                {4, 999, "", "0", ""}, {5, 7, "運搬", "100", "2"}},
               QStringLiteral("倉庫'改修'"));
    StoreLines(Estimate, 15, "3300.5", {{1, 5, "足場", "1000", "1"}, {3, 6, "養生", "2000", "1"}, {4, 998, "小計", "3000", "1"}});
    StoreLines(Estimate, 20, "-250", {{1, 8, "値引", "-250", "3"}});
    Store(Estimate, 30, 2);
    const QStringList first = HeaderOf(Estimate, 12);
    const QStringList lines12 = LinesOf(Estimate, 12), lines15 = LinesOf(Estimate, 15), lines20 = LinesOf(Estimate, 20);

    const long newNo = NextDocumentNumber(cn, Estimate).number;
    ASSERT_EQ(newNo, 31);
    MergedDocument merged;
    QString failure;
    ASSERT_TRUE(MergeDocuments(cn, Estimate, {12, 15, 20}, newNo, "2024/07/01", &merged, &failure))
        << failure.toStdString();
    EXPECT_EQ(merged.number, 31);
    EXPECT_EQ(merged.total.toString(), QStringLiteral("4150.5"));
    EXPECT_EQ(merged.lines, 9);
    EXPECT_EQ(merged.lastLine, 10);

    const QStringList header = HeaderOf(Estimate, 31);
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(Column(header[0], 1), QStringLiteral("3:2024/07/01"));
    EXPECT_EQ(Column(header[0], 3), QStringLiteral("3:得意先12"));
    EXPECT_EQ(Column(header[0], 5), QStringLiteral("3:倉庫'改修'"));
    EXPECT_EQ(Column(header[0], 6), QStringLiteral("3:2024/08/01")); // re-derived from the merge's date
    EXPECT_EQ(Column(header[0], 9), QStringLiteral("1:41505000")); // 4150.5 in 1/10000
    // Lines of 15 after line 5 of 12 (6, 8, 9), then 20's after line 9 (10).
    EXPECT_EQ(LinesOf(Estimate, 31), Renumbered(lines12, 31) + Renumbered(lines15, 31, 5) + Renumbered(lines20, 31, 9));
    // The sources and the other document as they were.
    EXPECT_EQ(HeaderOf(Estimate, 12), first);
    EXPECT_EQ(LinesOf(Estimate, 15), lines15);
    EXPECT_EQ(LinesOf(Estimate, 30).size(), 2);
}

TEST_F(CopyMerge, ADocumentWithoutLinesAddsNoLine)
{
    StoreLines(Estimate, 1, "100", {{1, 5, "足場", "100", "1"}, {2, 5, "足場", "100", "1"}});
    StoreLines(Estimate, 2, "200", {});
    StoreLines(Estimate, 3, "300", {{2, 5, "養生", "300", "1"}});
    MergedDocument merged;
    ASSERT_TRUE(MergeDocuments(cn, Estimate, {2, 1, 3}, 4, "2024/07/01", &merged));
    // 2 gives the header and no line; 1's lines follow from 0, 3's line 2 after 2.
    EXPECT_EQ(Column(HeaderOf(Estimate, 4)[0], 3), QStringLiteral("3:得意先2"));
    EXPECT_EQ(LinesOf(Estimate, 4), Renumbered(LinesOf(Estimate, 1), 4) + Renumbered(LinesOf(Estimate, 3), 4, 2));
    EXPECT_EQ(merged.total.toString(), QStringLiteral("600"));
}

TEST_F(CopyMerge, AMergeIsRefusedBeforeAnythingIsWritten)
{
    StoreCount(Estimate, 1, 100);
    StoreCount(Estimate, 2, 100);
    StoreCount(Estimate, 3, 1);
    // 4 has three lines, its last numbered 150; 5 has line 60 only.
    StoreLines(Estimate, 4, "10", {{1, 5, "a", "1", "1"}, {2, 5, "b", "1", "1"}, {150, 5, "c", "1", "1"}});
    StoreLines(Estimate, 5, "10", {{60, 5, "d", "1", "1"}});
    const struct {
        std::vector<long> sources;
        long newNo;
        const char* message;
    } cases[] = {
        {{}, 9, "まとめる元のデータが選択されていません。"},
        {{1, 7}, 9, "見積書Ｎｏ 7 は登録されていません。"},
        {{1, 2, 3}, 9, "まとめると明細が201行（最後の行番号 201）になり、200行を超えます。"},
        {{4, 5}, 9, "まとめると明細が4行（最後の行番号 210）になり、200行を超えます。"},
        {{1, 3}, 2, "見積書Ｎｏ 2 は既に登録されています。"},
        {{1, 3}, HighestDocumentNumber + 1, "見積書Ｎｏは99999まで使われています。"},
    };
    const QMap<QString, QStringList> before = AllKinds();
    for (const auto& c : cases) {
        QString failure;
        EXPECT_FALSE(MergeDocuments(cn, Estimate, c.sources, c.newNo, "2024/07/01", nullptr, &failure)) << c.message;
        EXPECT_TRUE(failure.startsWith(QString::fromUtf8(c.message))) << failure.toStdString();
        EXPECT_EQ(AllKinds(), before) << c.message;
    }
    // Exactly 200 lines and line 200 pass.
    MergedDocument merged;
    ASSERT_TRUE(MergeDocuments(cn, Estimate, {1, 2}, 9, "2024/07/01", &merged));
    EXPECT_EQ(LinesOf(Estimate, 9).size(), 200);
    EXPECT_EQ(merged.lastLine, 200);
}

TEST_F(CopyMerge, AMergeThatFailsHalfWayLeavesTheFileAsItWas)
{
    StoreCount(Estimate, 1, 5);
    StoreCount(Estimate, 2, 5);
    StoreCount(Estimate, 3, 5);
    // The last write of the merge, its total, is refused.
    Raw("CREATE TRIGGER refuse AFTER UPDATE ON 見積書テーブル BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const QMap<QString, QStringList> before = AllKinds();
    QString failure;
    EXPECT_FALSE(MergeDocuments(cn, Estimate, {1, 2, 3}, 4, "2024/07/01", nullptr, &failure));
    EXPECT_TRUE(failure.contains(QStringLiteral("制約に違反したため、テーブルを変更できませんでした。"))) << failure.toStdString();
    EXPECT_EQ(AllKinds(), before);
}

} // namespace
