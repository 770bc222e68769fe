// Deleting one document and erasing a kind: exactly that kind's rows of that
// number (or of the kind) go, in one transaction, and a refused statement
// leaves everything as it was and says why.
#include "db/DocumentDeletion.h"
#include "tests/docops/DocOpsFixture.h"

namespace {

class Deletion : public DocOps {
public:
    void SetUp() override
    {
        DocOps::SetUp();
        // Numbers 1 to 3 in every kind, so that the same number of another
        // kind is at hand for every deletion.
        for (const QString& kind : schema::DocumentKinds())
            for (long number = 1; number <= 3; ++number)
                Store(kind, number, int(number) + 1);
    }
};

TEST_F(Deletion, OneDocumentGoesAndNothingElse)
{
    for (const QString& kind : schema::DocumentKinds()) {
        QMap<QString, QStringList> before = AllKinds();
        QString failure;
        ASSERT_TRUE(DeleteStoredDocument(cn, kind, 2, &failure)) << kind.toStdString() << failure.toStdString();
        QMap<QString, QStringList> after = AllKinds();
        // The kind's rows of number 2 are gone, all others are as they were.
        QStringList expected;
        for (const QString& row : before[kind])
            if (!row.startsWith(QStringLiteral("1:2|")))
                expected << row;
        EXPECT_EQ(after[kind], expected) << kind.toStdString();
        before.remove(kind);
        after.remove(kind);
        EXPECT_EQ(after, before) << kind.toStdString();
        // Restore it for the next kind's check of the others.
        Store(kind, 2, 3);
    }
}

TEST_F(Deletion, ANumberWithoutAHeaderIsRefusedAndChangesNothing)
{
    const QMap<QString, QStringList> before = AllKinds();
    // Lines without a header are no document to delete either.
    cn.Execute("INSERT into 請明細(請書Ｎｏ,明細行,摘要Ｃｄ) values ( 9, 1, 5 ) ");
    const QMap<QString, QStringList> withOrphan = AllKinds();
    for (long number : {0L, 4L, 9L}) {
        QString failure;
        EXPECT_FALSE(DeleteStoredDocument(cn, QStringLiteral("請書"), number, &failure)) << number;
        EXPECT_FALSE(failure.isEmpty());
    }
    EXPECT_EQ(AllKinds(), withOrphan);
    QString failure;
    EXPECT_FALSE(DeleteStoredDocument(cn, QStringLiteral("請"), 1, &failure));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_NE(AllKinds(), before);
}

TEST_F(Deletion, ARefusedLineDeletionKeepsTheHeaderToo)
{
    Raw("CREATE TRIGGER refuse BEFORE DELETE ON \"見積明細\" WHEN OLD.\"明細行\" = 2 "
        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    const QMap<QString, QStringList> before = AllKinds();
    QString failure;
    EXPECT_FALSE(DeleteStoredDocument(cn, QStringLiteral("見積書"), 3, &failure));
    EXPECT_TRUE(failure.contains(QStringLiteral("制約に違反したため、テーブルを変更できませんでした。"))) << failure.toStdString();
    EXPECT_EQ(AllKinds(), before);

    // The bulk erase alike: the header rows it deleted first come back.
    failure.clear();
    EXPECT_FALSE(EraseAllDocuments(cn, QStringLiteral("見積書"), &failure));
    EXPECT_TRUE(failure.contains(QStringLiteral("制約に違反したため、テーブルを変更できませんでした。"))) << failure.toStdString();
    EXPECT_EQ(AllKinds(), before);
}

TEST_F(Deletion, TheBulkEraseEmptiesOnlyItsKind)
{
    const QString masters = Rows(QStringLiteral("取引先テーブル")).join('\n');
    for (const QString& kind : schema::DocumentKinds()) {
        QMap<QString, QStringList> before = AllKinds();
        QString failure;
        ASSERT_TRUE(EraseAllDocuments(cn, kind, &failure)) << failure.toStdString();
        QMap<QString, QStringList> after = AllKinds();
        EXPECT_EQ(after[kind], QStringList{"--"}) << kind.toStdString();
        before.remove(kind);
        after.remove(kind);
        EXPECT_EQ(after, before) << kind.toStdString();
        // An empty kind erases as well.
        EXPECT_TRUE(EraseAllDocuments(cn, kind));
    }
    EXPECT_EQ(Rows(QStringLiteral("取引先テーブル")).join('\n'), masters);
}

} // namespace
