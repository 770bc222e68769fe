// The number offered to a new document of every kind: 1 for an empty kind,
// the highest plus 1 past any gap, and none left once 99999 is stored.
#include "db/DocumentNumbers.h"
#include "tests/docops/DocOpsFixture.h"

namespace {

TEST_F(DocOps, EveryKindOffersItsHighestNumberPlusOne)
{
    // Other kinds hold higher numbers, so that a kind reading another's
    // table would show.
    Store(QStringLiteral("見積書"), 500, 0);
    Store(QStringLiteral("請書"), 41, 0);
    Store(QStringLiteral("請書"), 3, 0);
    Store(QStringLiteral("納品書"), HighestDocumentNumber, 0);
    Store(QStringLiteral("契約書"), HighestDocumentNumber - 1, 0);
    const struct {
        const char* kind;
        long expected; // 0: none left
    } cases[] = {
        {"見積書", 501}, {"請求書", 1}, {"支払書", 1}, {"契約書", HighestDocumentNumber},
        {"請書", 42}, {"納品書", 0},
    };
    for (const auto& c : cases) {
        const NextNumber next = NextDocumentNumber(cn, QString::fromUtf8(c.kind));
        EXPECT_EQ(next.number, c.expected) << c.kind;
        EXPECT_EQ(next.noneLeft(), c.expected == 0) << c.kind;
    }
    EXPECT_TRUE(NoNumberLeftMessage(QStringLiteral("納品書")).contains(QStringLiteral("99999")));
    EXPECT_TRUE(NoNumberLeftMessage(QStringLiteral("納品書")).startsWith(QStringLiteral("納品書Ｎｏ")));
}

TEST_F(DocOps, AStoredNumberIsKnownInItsOwnKindOnly)
{
    Store(QStringLiteral("請求書"), 12, 0);
    EXPECT_TRUE(IsDocumentStored(cn, QStringLiteral("請求書"), 12));
    EXPECT_FALSE(IsDocumentStored(cn, QStringLiteral("見積書"), 12));
    EXPECT_FALSE(IsDocumentStored(cn, QStringLiteral("請求書"), 13));
    EXPECT_FALSE(IsDocumentStored(cn, QStringLiteral("請求書"), 0));
    EXPECT_THROW(IsDocumentStored(cn, QStringLiteral("見積"), 12), RuntimeError);
    EXPECT_THROW(NextDocumentNumber(cn, QStringLiteral("テーブル退避")), RuntimeError);
}

} // namespace
