// Customer and job numbers read against their cache, and the widths of the
// names, for the entry screen's header.
#include "common/PartyNumber.h"

#include <gtest/gtest.h>

TEST(PartyNumber, TypedTextAgainstTheCache)
{
    // Entry 0 is the empty one; a cleared slot may stand between codes.
    const std::vector<long> codes{0, 3, 5, 12};
    struct Case {
        const char* typed;
        long count;
        PartyNumberEntry::Kind kind;
        int index;
        bool moveOn;
    };
    const Case cases[] = {
        {"", 3, PartyNumberEntry::Blank, -1, false},
        {"   ", 3, PartyNumberEntry::Blank, -1, false},
        {"abc", 3, PartyNumberEntry::Invalid, -1, false},
        {"5x", 3, PartyNumberEntry::Invalid, -1, false},
        {"5", 3, PartyNumberEntry::Found, 2, true},
        {"005", 3, PartyNumberEntry::Found, 2, true},
        {" 12 ", 3, PartyNumberEntry::Found, 3, true},
        {"0", 3, PartyNumberEntry::Found, 0, false},
        {"999", 3, PartyNumberEntry::Free, -1, false},
        {"401", 3, PartyNumberEntry::Unknown, -1, false},
        {"5.5", 3, PartyNumberEntry::Unknown, -1, false},
        {"-5", 3, PartyNumberEntry::Unknown, -1, false},
        // Entries beyond the count are not looked at; a cache that never held
        // a row still finds 0.
        {"12", 2, PartyNumberEntry::Unknown, -1, false},
        {"0", 0, PartyNumberEntry::Found, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const PartyNumberEntry entry = ReadPartyNumber(QString::fromUtf8(c.typed), codes, c.count);
        EXPECT_EQ(entry.kind, c.kind);
        EXPECT_EQ(entry.index, c.index);
        EXPECT_EQ(entry.moveOn, c.moveOn);
    }
    // A cache shorter than its count is read to its end only.
    EXPECT_EQ(ReadPartyNumber(QStringLiteral("7"), {0}, 5).kind, PartyNumberEntry::Unknown);
}

TEST(PartyNumber, NameWidthsCountFullWidthAsTwo)
{
    EXPECT_FALSE(NameTooWide(QString(20, QChar(u'山')), CustomerNameWidth));
    EXPECT_TRUE(NameTooWide(QString(21, QChar(u'山')), CustomerNameWidth));
    EXPECT_TRUE(NameTooWide(QString(39, QChar(u'a')) + QChar(u'山'), CustomerNameWidth));
    EXPECT_FALSE(NameTooWide(QString(80, QChar(u'ｱ')), JobNameWidth));
    EXPECT_EQ(NameTooWideMessage(QStringLiteral("件名"), JobNameWidth),
              QStringLiteral("件名が長過ぎます。\r\n\r\n全角で４０文字以内にして下さい。"));
}
