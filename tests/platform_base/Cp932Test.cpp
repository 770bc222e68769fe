/*
 * Checks the conversion between QString and CP932 bytes, where a character takes one byte or two.
 * Encoding, byte length and cutting have to agree on that width, or text cut to a field's size
 * would end in half a character. What the code page lacks becomes a single '?', and the length
 * counts it as one byte.
 */
#include "platform/base/Cp932.h"

#include <gtest/gtest.h>

TEST(Cp932, EncodesAndDecodesJapaneseText)
{
    const QString text = QString::fromUtf8("見積書ｱｲｳABC　１");
    const QByteArray bytes = cp932::Encode(text);
    // 見積書 (6) + half-width kana (3) + ABC (3) + full-width blank (2) + １ (2)
    EXPECT_EQ(bytes.size(), 16);
    EXPECT_EQ(bytes.left(2), QByteArray("\x8C\xA9"));
    EXPECT_EQ(cp932::Decode(bytes), text);
    EXPECT_TRUE(cp932::IsValid(bytes));
}

TEST(Cp932, UnmappableCharacterBecomesQuestionMark)
{
    // The emoji is two UTF-16 units but one character, so it gives one '?' and not two.
    const QString text = QString::fromUtf8("a😀b");
    EXPECT_EQ(cp932::Encode(text), QByteArray("a?b"));
    EXPECT_EQ(cp932::ByteLength(text), 3);
}

TEST(Cp932, ByteLengthCountsDoubleByteCharactersAsTwo)
{
    struct Case { const char* text; int bytes; } cases[] = {
        {"", 0}, {"abc", 3}, {"ｶﾅ", 2}, {"カナ", 4}, {"①", 2}, {"～", 2}, {"−", 2},
        // Characters outside the code page are written as '?'.
        {"a한€", 3},
    };
    // Asked twice: the second answer comes from what the first found.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases)
            EXPECT_EQ(cp932::ByteLength(QString::fromUtf8(c.text)), c.bytes) << c.text;
    // A lone surrogate is one replaced character.
    EXPECT_EQ(cp932::ByteLength(QString(QChar(0xD83D)) + "a"), 2);
    EXPECT_EQ(cp932::ByteLength(QString("a") + QChar(0xDE00)), 2);
}

TEST(Cp932, CutsNeverSplitADoubleByteCharacter)
{
    // Five bytes: a is byte 0, あ bytes 1 and 2, い bytes 3 and 4. A cut at 2 falls inside あ and
    // drops it whole; a cut at 4 does the same to い.
    const QByteArray bytes = cp932::Encode(QString::fromUtf8("aあい"));
    EXPECT_EQ(cp932::CutBytes(bytes, 2), QByteArray("a"));
    EXPECT_EQ(cp932::CutBytes(bytes, 3), cp932::Encode(QString::fromUtf8("aあ")));
    EXPECT_EQ(cp932::CutBytes(bytes, 0), QByteArray());
    EXPECT_EQ(cp932::LeftBytes(QString::fromUtf8("aあい"), 4), QString::fromUtf8("aあ"));
}

TEST(Cp932, InvalidBytesAreDetected)
{
    // 0x82 opens a double-byte character and needs a second byte.
    EXPECT_FALSE(cp932::IsValid(QByteArray("\x82", 1)));
    EXPECT_FALSE(cp932::IsValid(QString::fromUtf8("データ").toUtf8()));
}
