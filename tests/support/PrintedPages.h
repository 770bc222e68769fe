#pragma once
// Reading a print back in the tests: the texts the Printer object recorded on
// a page, and a PDF through the poppler tools, with the check that the IPA
// fonts are embedded in it.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/printer/Printer.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The text printed at (x, y) on a page, "<none>" when nothing is.
inline QString TextAt(const vb::PrintedPage& page, double x, double y)
{
    for (const vb::PrintedText& t : page.texts)
        if (std::abs(t.x - x) < 1e-6 && std::abs(t.y - y) < 1e-6) return t.text;
    return QStringLiteral("<none>");
}
// The first text of a page that reads `text`, null when none does.
inline const vb::PrintedText* Printed(const vb::PrintedPage& page, const QString& text)
{
    for (const vb::PrintedText& t : page.texts)
        if (t.text == text) return &t;
    return nullptr;
}

// What a tool writes to its standard output.
inline QString RunTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << tool.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdffonts lists IPAMincho and IPAGothic as embedded in the file.
inline void ExpectIpaFontsEmbedded(const QString& file)
{
    const QString fonts = RunTool(QStringLiteral("pdffonts"), {file});
    for (const char* family : {"IPAMincho", "IPAGothic"}) {
        const QString line = fonts.split('\n').filter(QString::fromLatin1(family)).value(0);
        ASSERT_FALSE(line.isEmpty()) << family << "\n" << fonts.toStdString();
        EXPECT_TRUE(line.contains(QRegularExpression(R"(\byes\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)")))
            << line.toStdString();
    }
}
