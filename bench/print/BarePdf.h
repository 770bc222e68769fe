#pragma once
// The bare twin of the Printer object in the print benchmarks: texts and
// lines in twips drawn straight on a QPdfWriter at 600 dpi, the fonts looked
// up by their family.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <vector>

#include "platform/printer/Printer.h"

class BarePdf {
public:
    explicit BarePdf(const QString& file, QPageLayout::Orientation orientation = QPageLayout::Portrait)
        : writer_(file)
    {
        writer_.setResolution(600);
        writer_.setPageSize(QPageSize(QPageSize::A4));
        writer_.setPageOrientation(orientation);
        writer_.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Point);
        painter_.begin(&writer_);
    }

    void NewPage() { writer_.newPage(); }
    void Text(double x, double y, const QString& text, const QString& fontName, double size, bool bold,
              bool underline)
    {
        QFont font(printers::FontFamily(fontName));
        font.setPointSizeF(size);
        font.setBold(bold);
        font.setUnderline(underline);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        const double ascent = QFontMetricsF(font, &writer_).ascent();
        painter_.drawText(QPointF(x * Scale, y * Scale + ascent), text);
    }
    // The width of a text in twips, as it would be drawn.
    double TextWidth(const QString& text, const QString& fontName, double size)
    {
        QFont font(printers::FontFamily(fontName));
        font.setPointSizeF(size);
        return QFontMetricsF(font, &writer_).horizontalAdvance(text) / Scale;
    }
    void Line(double x1, double y1, double x2, double y2, int width)
    {
        QPen pen(Qt::black);
        pen.setWidthF(width);
        painter_.setPen(pen);
        painter_.drawLine(QPointF(x1 * Scale, y1 * Scale), QPointF(x2 * Scale, y2 * Scale));
    }
    void End() { painter_.end(); }

    // The pages a Printer object recorded, their texts and lines in the order
    // they were drawn.
    void Draw(const std::vector<vb::PrintedPage>& pages)
    {
        bool first = true;
        for (const vb::PrintedPage& page : pages) {
            if (!first) NewPage();
            first = false;
            size_t t = 0, l = 0;
            while (t < page.texts.size() || l < page.lines.size()) {
                if (l >= page.lines.size() || (t < page.texts.size() && page.texts[t].order < page.lines[l].order)) {
                    const vb::PrintedText& d = page.texts[t++];
                    Text(d.x, d.y, d.text, d.fontName, d.fontSize, d.bold, d.underline);
                } else {
                    const vb::PrintedLine& d = page.lines[l++];
                    Line(d.x1, d.y1, d.x2, d.y2, d.width);
                }
            }
        }
    }

private:
    static constexpr double Scale = 600.0 / 1440.0;
    QPdfWriter writer_;
    QPainter painter_;
};
