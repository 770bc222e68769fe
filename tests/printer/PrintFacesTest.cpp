// The faces the print fonts draw in: the IPA fonts, then for what they lack
// a face of the same kind, then DejaVu; a character none draws is named.
#include "platform/printer/Printer.h"
#include "tests/support/DrawingFaces.h"

#include <gtest/gtest.h>

TEST(PrintFaces, MinchoAndGothicTextsDrawWhatTheIpaFontsLackInAFaceOfTheirKind)
{
    // ㎥ and ∑ are missing from the IPA fonts; ♔ from the CJK faces too.
    struct Case {
        const char* name;
        QString text;
        QStringList faces;
    } cases[] = {
        {"ＭＳ 明朝", QStringLiteral("㎥"), {QStringLiteral("Noto Serif CJK JP")}},
        {"ＭＳ Ｐ明朝", QStringLiteral("∑"), {QStringLiteral("Noto Serif CJK JP")}},
        {"ＭＳ ゴシック", QStringLiteral("㎥"), {QStringLiteral("Noto Sans CJK JP")}},
        {"ＭＳ Ｐゴシック", QStringLiteral("㋿"), {QStringLiteral("Noto Sans CJK JP")}},
        {"ＭＳ 明朝", QStringLiteral("♔"), {QStringLiteral("DejaVu Sans")}},
        {"ＭＳ 明朝", QStringLiteral("㎡"), {QStringLiteral("IPAMincho")}},
        {"ＭＳ ゴシック", QStringLiteral("≒"), {QStringLiteral("IPAGothic")}},
    };
    for (const Case& c : cases) {
        QFont font;
        font.setFamilies(printers::FontFamilies(QString::fromUtf8(c.name)));
        EXPECT_EQ(FacesDrawing(c.text, font).join(',').toStdString(), c.faces.join(',').toStdString())
            << c.name << " " << c.text.toStdString();
    }
    EXPECT_EQ(printers::UndrawableCharacter(QStringLiteral("㎥∑♔\t")).toStdString(), "");
    // The first one that is not, whole (DejaVu has a few emoji, not these).
    EXPECT_EQ(printers::UndrawableCharacter(QStringLiteral("㎥😀👍💩")).toStdString(), "👍");
    EXPECT_EQ(printers::UndrawableCharacter(QStringLiteral("a\uE000")).toStdString(), "\uE000");   // private use
}
