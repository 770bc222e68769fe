#pragma once
// The print layout block: the values that place everything on a printed
// document page (title, header lines, the ruled table, fonts and fields),
// the title of each kind, and the right-aligned fields of the figures.
#include <QString>

#include <array>

#include "print/DocumentPrintSource.h"

struct PrintLayout {
    QString PrintTitle;
    long TitleFontSize = 20;
    long TitleX = 3650, TitleY = 900;
    long LargeFontSize = 16;
    long HeaderRightX = 6800, HeaderRightY = 1400;
    long HeaderLineStep = 220;
    long RuleWidth = 2;
    long ThinRuleWidth = 1;
    long LeftMargin = 800;
    long TableLeft = 800;
    long TableTop = 5000;
    long LayoutUnit = 11;
    long RowHeight = 330;
    long RowTextOffsetY = 82;
    long CellPadX = 33;
    long ColWidthItem = 4550;
    long ColWidthQty = 1600;
    long ColWidthUnit = 800;
    long ColWidthPrice = 1250;
    long ColWidthAmount = 1700;
    long TableWidth = 9900;
    long AmountFieldWidth = 13;
    long QuantityFieldWidth = 12;
    long PriceFieldWidth = 9;
    std::array<QString, 2> PrintFontNames{QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック")};
    long LinesPerPage = 20;

    // y of the text of table row r (0 the heading row, 1 to 29 below it).
    double RowTextY(int row) const { return double(TableTop + RowTextOffsetY + row * RowHeight); }
    // Left edges of the quantity, unit, price and amount fields of a line.
    double QuantityX() const { return double(TableLeft + 100 + ColWidthItem + CellPadX); }
    double UnitX() const { return double(TableLeft + ColWidthItem + ColWidthQty + CellPadX); }
    double PriceX() const { return double(TableLeft + 100 + ColWidthItem + ColWidthQty + ColWidthUnit + CellPadX); }
    double AmountX() const
    {
        return double(TableLeft + 100 + ColWidthItem + ColWidthQty + ColWidthUnit + ColWidthPrice + CellPadX);
    }
    double ItemX() const { return double(TableLeft + 100 + CellPadX); }
};

// The document kind a printing screen's caption begins with ("見積書",
// "請求書", "支払書", "契約書", "請書", "納品書"); "" for any other caption.
QString KindOfCaption(const QString& caption);

// The row metrics that follow from LayoutUnit: RowHeight (30 units),
// HeaderLineStep (20), RowTextOffsetY (a quarter of a row) and CellPadX (a
// tenth), and TableLeft at LeftMargin.
void SetRowMetrics(PrintLayout& layout);

// The layout of a document page: the values above and the title of the kind
// the caption begins with (支払書 with a blank at each end in a style of
// padded titles, any other caption nine ideographic spaces).
PrintLayout DocumentLayout(const QString& caption, const PrintStyle& style);

// The text right-aligned in a field of n characters: n half-width blanks
// followed by the text, of which the last n are taken. A text longer than the
// field stays whole (see PrintRightField).
QString RightField(const QString& text, int n);
