// Jet's Like as the statements run it: the prefix and ASCII forms read
// fast give what the full reading gives.
#include "platform/db/Storage.h"

#include <gtest/gtest.h>

using vb::dbcore::JetLike;

TEST(JetLike, PrefixAsciiAndFullPatterns)
{
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        // Kana prefixes: width and kana type stay apart.
        {"ｱｲｻﾞﾜ", "ｱｲ%", true},      {"ｱ", "ｱ%", true},           {"ｲｱ", "ｱ%", false},
        {"アイ", "ｱ%", false},        {"ｱｲ", "ｱｲ", true},          {"ｱｲｳ", "ｱｲ", false},
        // ASCII letters without regard to case, whole or as a prefix.
        {"ABC", "ab%", true},         {"aBc", "AB%", true},        {"xab", "ab%", false},
        {"ABC", "abc", true},         {"abcd", "abc", false},      {"a", "ab%", false},
        {"Ab山田", "ab%", true},       {"12-3", "12-%", true},
        // Full-width letters without regard to case.
        {"Ａｂｃ", "ａ%", true},        {"ａ", "Ａ", true},           {"ａ", "a", false},
        // Wildcards, sets and ranges anywhere.
        {"加藤*建設", "%[*]%", true},   {"相沢", "%沢", true},        {"相沢", "_沢", true},
        {"相沢", "__沢", false},       {"b1", "[a-c]#", false},     {"b1", "[a-c][0-9]", true},
        {"d1", "[!a-c]%", true},      {"a1", "[!a-c]%", false},    {"", "%", true},
        {"", "_", false},             {"abcabd", "%ab_", true},    {"[x", "[x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JetLike(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " Like " << c.pattern;
}
