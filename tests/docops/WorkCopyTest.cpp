// The print-time work copy: a document set aside and written back comes back
// byte for byte, whatever the silent save wrote over it meanwhile; a number
// without rows sets nothing aside and writes nothing back; a write-back the
// database refuses leaves the document whole and says why.
#include "db/DocumentWorkCopy.h"
#include "tests/docops/DocOpsFixture.h"

namespace {

class WorkCopy : public DocOps {
public:
    // What the silent save of a print writes over it: other values, fewer lines.
    void Overwrite(const QString& kind, long number)
    {
        const QString n = QString::number(number);
        const QString numberColumn = schema::NumberColumn(kind);
        cn.Execute("UPDATE " + schema::HeaderTable(kind) + " set 得意先名='田中', 有効期限=#2024/06/06#, 備考３='x' where "
                   + numberColumn + "=" + n + " ");
        cn.Execute("DELETE from " + schema::DetailTable(kind) + " where " + numberColumn + " = " + n + " and 明細行 > 3 ");
        cn.Execute("UPDATE " + schema::DetailTable(kind) + " set 摘要='変更' where " + numberColumn + " = " + n + " ");
    }
};

TEST_F(WorkCopy, ADocumentComesBackByteForByte)
{
    for (const char* kind : {"見積書", "請書"}) {
        const QString k = QString::fromUtf8(kind);
        StoreAwkward(k, 12);
        Store(k, 13, 4);
        const QMap<QString, QStringList> before = AllKinds();
        QString failure;
        ASSERT_TRUE(CopyToWorkTables(cn, k, 12, &failure)) << failure.toStdString();
        // The work tables hold it under 見積書Ｎｏ, 金額 before 単価 (money as
        // its count of 1/10000).
        ASSERT_EQ(Rows(QStringLiteral("テーブル退避")).size(), 1);
        ASSERT_EQ(Rows(QStringLiteral("明細退避")).size(), 25);
        EXPECT_TRUE(Rows(QStringLiteral("テーブル退避"))[0].startsWith(QStringLiteral("1:12|3:2019/04/30|1:999|3:O'Brien 100%|5:|")))
            << Rows(QStringLiteral("テーブル退避"))[0].toStdString();
        EXPECT_EQ(Rows(QStringLiteral("明細退避"))[2], QStringLiteral("1:12|1:3|1:5|3:足場'3' 10%|2:0.125|3:ｍ|1:302500|1:12345678|3:1"));

        Overwrite(k, 12);
        ASSERT_NE(AllKinds(), before);
        ASSERT_TRUE(RestoreFromWorkTables(cn, k, 12, &failure)) << failure.toStdString();
        EXPECT_EQ(AllKinds(), before) << kind;
        // The work tables keep the copy until the next one.
        EXPECT_EQ(Rows(QStringLiteral("明細退避")).size(), 25);
    }
}

TEST_F(WorkCopy, ANumberWithoutRowsSetsNothingAsideAndWritesNothingBack)
{
    Store(QStringLiteral("請求書"), 5, 3);
    ASSERT_TRUE(CopyToWorkTables(cn, QStringLiteral("請求書"), 5));
    for (long number : {0L, 6L}) {
        // The silent save of a new document stores its number.
        ASSERT_TRUE(CopyToWorkTables(cn, QStringLiteral("請求書"), number));
        EXPECT_TRUE(Rows(QStringLiteral("テーブル退避")).isEmpty());
        EXPECT_TRUE(Rows(QStringLiteral("明細退避")).isEmpty());
        Store(QStringLiteral("請求書"), 6, 2, QStringLiteral("新規"));
        const QMap<QString, QStringList> saved = AllKinds();
        QString failure;
        EXPECT_TRUE(RestoreFromWorkTables(cn, QStringLiteral("請求書"), number, &failure)) << failure.toStdString();
        EXPECT_EQ(AllKinds(), saved) << number;
        cn.Execute("DELETE from 請求書テーブル where 請求書Ｎｏ = 6 ");
        cn.Execute("DELETE from 請求明細 where 請求書Ｎｏ = 6 ");
    }
}

TEST_F(WorkCopy, ARefusedWriteBackLeavesTheDocumentWholeAndSaysWhy)
{
    StoreAwkward(QStringLiteral("納品書"), 8);
    ASSERT_TRUE(CopyToWorkTables(cn, QStringLiteral("納品書"), 8));
    Overwrite(QStringLiteral("納品書"), 8);
    const QMap<QString, QStringList> edited = AllKinds();
    // The disk fills up half way through putting the lines back.
    Raw("CREATE TRIGGER refuse BEFORE INSERT ON \"納品明細\" WHEN NEW.\"明細行\" = 20 "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    QString failure;
    EXPECT_FALSE(RestoreFromWorkTables(cn, QStringLiteral("納品書"), 8, &failure));
    // The cause in the user's words; SQLite's own goes to the log.
    EXPECT_EQ(failure, QStringLiteral("制約に違反したため、テーブルを変更できませんでした。"));
    EXPECT_EQ(AllKinds(), edited);

    // Work tables of another number are not written over this one.
    Raw("DROP TRIGGER refuse");
    failure.clear();
    EXPECT_FALSE(RestoreFromWorkTables(cn, QStringLiteral("納品書"), 9, &failure));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(AllKinds(), edited);
}

TEST_F(WorkCopy, ARefusedCopyKeepsTheWorkTablesAsTheyWere)
{
    Store(QStringLiteral("見積書"), 1, 3);
    ASSERT_TRUE(CopyToWorkTables(cn, QStringLiteral("見積書"), 1));
    const QStringList header = Rows(QStringLiteral("テーブル退避"));
    const QStringList lines = Rows(QStringLiteral("明細退避"));
    Store(QStringLiteral("見積書"), 2, 3);
    Raw("CREATE TRIGGER refuse BEFORE INSERT ON \"明細退避\" WHEN NEW.\"明細行\" = 3 "
        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    QString failure;
    EXPECT_FALSE(CopyToWorkTables(cn, QStringLiteral("見積書"), 2, &failure));
    EXPECT_TRUE(failure.contains(QStringLiteral("制約に違反したため、テーブルを変更できませんでした。"))) << failure.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("テーブル退避")), header);
    EXPECT_EQ(Rows(QStringLiteral("明細退避")), lines);
}

} // namespace
