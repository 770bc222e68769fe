// The print layout block of a document page and the title of each kind.
#include "print/PrintLayout.h"

#include "platform/conv/Conversions.h"

namespace {

const QChar Ideographic(0x3000);

// Characters of a title with `gap` between them ("御", "見", ...).
QString Spaced(const QStringList& characters, const QString& gap)
{
    return characters.join(gap);
}

QString TitleOfKind(const QString& kind, const PrintStyle& style)
{
    const QString two(2, Ideographic);
    // Three full-width blanks and one half-width blank, the gap for the titles of two or three
    // characters; 見積書 gets two full-width blanks and the five characters of 支払明細書 get one.
    const QString wide = QString(3, Ideographic) + QLatin1Char(' ');
    if (kind == QStringLiteral("見積書"))
        return Spaced({"御", "見", "積", "書"}, two);
    if (kind == QStringLiteral("請求書"))
        return Spaced({"請", "求", "書"}, wide);
    if (kind == QStringLiteral("支払書")) {
        const QString title = Spaced({"支", "払", "明", "細", "書"}, QString(Ideographic));
        return style.paddedTitles ? QLatin1Char(' ') + title + QLatin1Char(' ') : title;
    }
    if (kind == QStringLiteral("契約書"))
        return Spaced({"契", "約", "書"}, wide);
    if (kind == QStringLiteral("請書"))
        return Spaced({"請", "書"}, wide);
    if (kind == QStringLiteral("納品書"))
        return Spaced({"納", "品", "書"}, wide);
    return QString(9, Ideographic);
}

} // namespace

// Compares the caption's first characters with the known kinds. 請書 is the one kind of two
// characters, so it needs its own shorter cut: "請書印刷" cut to three gives "請書印", which matches
// nothing. The result selects the title in TitleOfKind, so a kind added here needs a title there
// too.
QString KindOfCaption(const QString& caption)
{
    const QString three = caption.left(3);
    for (const char* kind : {"見積書", "請求書", "支払書", "契約書"})
        if (three == QString::fromUtf8(kind)) return three;
    if (caption.left(2) == QStringLiteral("請書")) return caption.left(2);
    if (three == QStringLiteral("納品書")) return three;
    return QString();
}

PrintLayout DocumentLayout(const QString& caption, const PrintStyle& style)
{
    PrintLayout layout;
    layout.PrintTitle = TitleOfKind(KindOfCaption(caption), style);
    // With the default widths this is 4550 + 1600 + 800 + 1250 + 1700 = 9900.
    layout.TableWidth = layout.ColWidthItem + layout.ColWidthQty + layout.ColWidthUnit + layout.ColWidthPrice +
                        layout.ColWidthAmount;
    SetRowMetrics(layout);
    return layout;
}

void SetRowMetrics(PrintLayout& layout)
{
    layout.RowHeight = 30 * layout.LayoutUnit;
    layout.HeaderLineStep = 20 * layout.LayoutUnit;
    // Derived from RowHeight, which must be set first. The division is done in double so that CLng
    // does the rounding: a unit of 11 gives a row of 330, and 82.5 becomes 82, since a half goes
    // to the even number.
    layout.RowTextOffsetY = vb::CLng(double(layout.RowHeight) / 4);
    layout.CellPadX = vb::CLng(double(layout.RowHeight) / 10);
    layout.TableLeft = layout.LeftMargin;
}

// Pads by character count, so "1,234" in a field of 13 gets eight blanks. The right edges line up
// on paper only in a font whose blanks are as wide as its digits.
QString RightField(const QString& text, int n)
{
    if (text.size() >= n) return text;
    return QString(n - text.size(), QLatin1Char(' ')) + text;
}
