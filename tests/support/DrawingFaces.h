#pragma once
// The faces the font system draws a text in, for the tests of what the
// screens and the printed pages can show.
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

// The faces `text` is drawn in with `font`, each once in the order of its
// runs; a run that draws the box of a face lacking a character is
// "<box>".
inline QStringList FacesDrawing(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QString face = run.glyphIndexes().contains(0) ? QStringLiteral("<box>") : run.rawFont().familyName();
        if (!faces.contains(face, Qt::CaseInsensitive))
            faces << face;
    }
    return faces;
}
