/*
 * Measures text in code page 932 bytes, and splits texts and formats quantities to fit fixed
 * columns.
 */
#include "common/TextWidth.h"

#include <cmath>

#include "platform/base/Cp932.h"
#include "platform/conv/Conversions.h"

using namespace vb;

int TextByteWidth(const QString& text)
{
    return cp932::ByteLength(text);
}

bool UnitFits(const QString& unit)
{
    return TextByteWidth(Trim(unit)) <= UnitBytes;
}

bool SplitTextByWidth(const QString& text, int width, QString& line1, QString& line2)
{
    line1.clear();
    line2.clear();
    if (TextByteWidth(Trim(text)) <= width) {
        line1 = text;
        return true;
    }
    int sum = 0;
    qsizetype cut = text.size();
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is measured and moved as one unit, so the cut never falls inside a
        // character.
        qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        sum += TextByteWidth(text.mid(i, len));
        if (sum > width) {
            cut = i;
            break;
        }
        i += len;
    }
    line1 = text.left(cut);
    line2 = text.mid(cut);
    int rest = TextByteWidth(Trim(line2));
    if (rest <= width) line2 += Space(width - rest);
    return true;
}

QString FormatQuantity(const QString& quantityText, const QString& unit)
{
    static const QStringList tonUnits = {
        QString::fromUtf8("ｔ"), QString::fromUtf8("Ｔ"), "t", "T",
        QString::fromUtf8("屯"), QString::fromUtf8("トン"), QString::fromUtf8("ﾄﾝ"), QString::fromUtf8("㌧")};
    bool ton = tonUnits.contains(Trim(unit));
    double value = Val(quantityText);
    // Any whole number, also one past the 32-bit range the cell takes.
    bool whole = value == std::floor(value);
    if (ton) return Format(value, "###,##0.000");
    // The four blanks stand for the point and three decimals of the widest pattern, so "3" lines
    // up with "1.125".
    if (whole) return Format(value, "###,##0    ");
    QString q = Trim(quantityText);
    // InStr counts from 1, so "1.25" gives 4 - 2 = 2 decimals.
    int decimals = Len(q) - InStr(q, ".");
    if (decimals <= 1) return Format(value, "###,##0.#  ");
    if (decimals == 2) return Format(value, "###,##0.## ");
    return Format(value, "###,##0.###");
}
