// Copying a stored document under a new number of any kind: every line and
// text as stored, the copy date and the validity date derived from it, and
// the refusals that leave the file as it was.
#include "db/DocumentCopy.h"
#include "db/DocumentNumbers.h"
#include "tests/copymerge/CopyMergeFixture.h"

namespace {

TEST_F(CopyMerge, EveryKindCopiesIntoEveryKindByteForByte)
{
    vb::InTransaction(cn, [&] {
        for (const QString& source : schema::DocumentKinds()) {
            StoreAwkward(source, 12);
            // A document of the next number, which the copy leaves alone.
            Store(source, 13, 3);
        }
    });
    for (const QString& source : schema::DocumentKinds()) {
        for (const QString& target : schema::DocumentKinds()) {
            const QString pair = source + "→" + target;
            const QStringList header = HeaderOf(source, 12);
            const QStringList lines = LinesOf(source, 12);
            const long newNo = NextDocumentNumber(cn, target).number;
            QString failure;
            ASSERT_TRUE(CopyDocument(cn, source, 12, target, newNo, QStringLiteral("2035-04-01"), &failure))
                << pair.toStdString() << failure.toStdString();
            const QStringList copy = HeaderOf(target, newNo);
            ASSERT_EQ(copy.size(), 1) << pair.toStdString();
            for (int column = 0; column <= 20; ++column) {
                QString expected = Column(header[0], column);
                if (column == 0)
                    expected = "1:" + QString::number(newNo);
                if (column == 1)
                    expected = QStringLiteral("3:2035/04/01"); // the copy date, its year as written
                if (column == 20)
                    expected = QStringLiteral("5:"); // 行Ｎｏ is the search's, not copied
                EXPECT_EQ(Column(copy[0], column), expected) << pair.toStdString() << " column " << column;
            }
            EXPECT_EQ(LinesOf(target, newNo), Renumbered(lines, newNo)) << pair.toStdString();
            // The source as it was.
            EXPECT_EQ(HeaderOf(source, 12), header);
            EXPECT_EQ(LinesOf(source, 12), lines);
        }
    }
    // 14 in each kind: 12, 13, then six copies into it, each under the next
    // number.
    for (const QString& kind : schema::DocumentKinds())
        EXPECT_EQ(NextDocumentNumber(cn, kind).number, 20) << kind.toStdString();
}

TEST_F(CopyMerge, AnEmptyKindGetsNumberOne)
{
    Store(QStringLiteral("見積書"), 3, 4);
    const long newNo = NextDocumentNumber(cn, QStringLiteral("契約書")).number;
    ASSERT_EQ(newNo, 1);
    ASSERT_TRUE(CopyDocument(cn, QStringLiteral("見積書"), 3, QStringLiteral("契約書"), newNo, "2020/01/23"));
    EXPECT_EQ(LinesOf(QStringLiteral("契約書"), 1), Renumbered(LinesOf(QStringLiteral("見積書"), 3), 1));
}

TEST_F(CopyMerge, TheValidityDateFollowsTheCopyDate)
{
    const struct {
        const char* issue;
        const char* stored;
        const char* expected;
    } cases[] = {
        {"2020-01-23", "2020/03/31", "2020/03/31"}, // within one to three months: kept
        {"2020-01-23", "2020/02/23", "2020/02/23"}, // one month exactly
        {"2020-01-23", "2020/04/23", "2020/04/23"}, // three months exactly
        {"2020-01-23", "2020/02/22", "2020/02/23"}, // a day short: one month later
        {"2020-01-23", "2020/04/24", "2020/02/23"},
        {"2020-01-23", "2020/01/31", "2020/02/23"},
        {"2020-01-23", "2020/05/01", "2020/02/23"},
        {"2020-01-23", "来月末", "2020/02/23"},     // a text that is no date
        {"2020-01-23", "", ""},                     // none stored: none
        {"2020/01/31", "2019/01/01", "2020/02/29"}, // the month's last day, a leap year
        {"2021/01/31", "2019/01/01", "2021/02/28"},
        {"2019/11/30", "2020/02/29", "2020/02/29"}, // three months after the 30th of November
        {"2020/12/15", "2021/03/15", "2021/03/15"}, // across the year
        {"2035/04/01", "2010/01/01", "2035/05/01"},
        {"", "2020/03/31", ""},                     // no copy date: no validity date
        {"0000/00/00", "2020/03/31", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CopiedValidityDate(QString::fromUtf8(c.stored), QString::fromUtf8(c.issue)),
                  QString::fromUtf8(c.expected))
            << c.issue << " " << c.stored;

    // Through a copy: the stored row carries it.
    Store(QStringLiteral("見積書"), 1, 1);
    cn.Execute("UPDATE 見積書テーブル set 有効期限=#2020/03/31# where 見積書Ｎｏ=1");
    ASSERT_TRUE(CopyDocument(cn, QStringLiteral("見積書"), 1, QStringLiteral("請求書"), 1, "2020-01-23"));
    cn.Execute("UPDATE 見積書テーブル set 有効期限=#2021/01/01# where 見積書Ｎｏ=1");
    ASSERT_TRUE(CopyDocument(cn, QStringLiteral("見積書"), 1, QStringLiteral("請求書"), 2, "2020/01/31"));
    ASSERT_TRUE(CopyDocument(cn, QStringLiteral("見積書"), 1, QStringLiteral("請求書"), 3, ""));
    const struct {
        long number;
        const char* issue;
        const char* valid;
    } copies[] = {{1, "3:2020/01/23", "3:2020/03/31"}, {2, "3:2020/01/31", "3:2020/02/29"}, {3, "5:", "5:"}};
    for (const auto& c : copies) {
        const QStringList header = HeaderOf(QStringLiteral("請求書"), c.number);
        ASSERT_EQ(header.size(), 1);
        EXPECT_EQ(Column(header[0], 1), QString::fromUtf8(c.issue)) << c.number;
        EXPECT_EQ(Column(header[0], 6), QString::fromUtf8(c.valid)) << c.number;
    }
}

TEST_F(CopyMerge, ARefusedCopyWritesNothingAndSaysWhy)
{
    Store(QStringLiteral("見積書"), 3, 4);
    Store(QStringLiteral("請求書"), 8, 1);
    Store(QStringLiteral("納品書"), HighestDocumentNumber, 0);
    const struct {
        const char* source;
        long sourceNo;
        const char* target;
        long newNo;
        const char* issue;
        const char* message;
    } cases[] = {
        {"見積書", 4, "請求書", 9, "2020/01/23", "見積書Ｎｏ 4 は登録されていません。"},
        {"見積書", 0, "請求書", 9, "2020/01/23", "見積書Ｎｏ 0 は登録されていません。"},
        {"見積書", 3, "請求書", 8, "2020/01/23", "請求書Ｎｏ 8 は既に登録されています。"},
        {"見積書", 3, "請求書", 0, "2020/01/23", "請求書Ｎｏ 0 は使えません。"},
        {"見積書", 3, "納品書", HighestDocumentNumber + 1, "2020/01/23", "納品書Ｎｏは99999まで使われています。"},
        {"見積書", 3, "請求書", 9, "2020/02/30", "発行日が不当です: 2020/02/30"},
        {"見積書", 3, "請求", 9, "2020/01/23", "文書の種類がありません: 請求"},
    };
    const QMap<QString, QStringList> before = AllKinds();
    for (const auto& c : cases) {
        QString failure;
        EXPECT_FALSE(CopyDocument(cn, QString::fromUtf8(c.source), c.sourceNo, QString::fromUtf8(c.target), c.newNo,
                                  QString::fromUtf8(c.issue), &failure))
            << c.message;
        EXPECT_TRUE(failure.startsWith(QString::fromUtf8(c.message))) << failure.toStdString();
        EXPECT_EQ(AllKinds(), before) << c.message;
    }
}

TEST_F(CopyMerge, ACopyThatFailsHalfWayLeavesTheFileAsItWas)
{
    Store(QStringLiteral("見積書"), 3, 30);
    // The detail table refuses the 20th line, as a full disk would.
    Raw("CREATE TRIGGER refuse AFTER INSERT ON 請求明細 WHEN NEW.明細行 = 20 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const QMap<QString, QStringList> before = AllKinds();
    QString failure;
    EXPECT_FALSE(CopyDocument(cn, QStringLiteral("見積書"), 3, QStringLiteral("請求書"), 1, "2020/01/23", &failure));
    EXPECT_TRUE(failure.contains(QStringLiteral("制約に違反したため、テーブルを変更できませんでした。"))) << failure.toStdString();
    EXPECT_EQ(AllKinds(), before);
    // The connection goes on working.
    Raw("DROP TRIGGER refuse");
    EXPECT_TRUE(CopyDocument(cn, QStringLiteral("見積書"), 3, QStringLiteral("請求書"), 1, "2020/01/23", &failure))
        << failure.toStdString();
    EXPECT_EQ(LinesOf(QStringLiteral("請求書"), 1).size(), 30);
}

} // namespace
