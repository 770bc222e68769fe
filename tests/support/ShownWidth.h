#pragma once
// How much of a text a control shows: the width the text takes in the
// control's font, set against the width the control draws its text in, for
// the tests that check a text is shown whole.
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

// The width a list or a line edit draws a text in: tabs go to the stops a
// list item's text takes (those of a text layout's own).
inline int TextAdvance(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return qCeil(line.naturalTextWidth());
}

// The width of the text area of a line edit: its contents less its frame,
// its text margins and the two pixels it keeps clear on either side.
inline int TextRoom(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    return contents.marginsRemoved(box->textMargins()).width() - 2 * 2;
}

// The width of the text of an item of a list: its viewport less the margins
// of the focus frame on either side.
inline int TextRoom(const QListWidget* list)
{
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return list->viewport()->width() - 2 * margin;
}
