// Drawing on the Printer object: the recorded pages of a job, the measures of
// the print fonts, and the files the "PDF" printer writes.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "platform/base/Variant.h"
#include "platform/conv/Conversions.h"
#include "platform/printer/Printer.h"
#include "tests/support/TempDrive.h"

using vb::Printer;

namespace {

// Output of a poppler tool run on a file.
QString Poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000)) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void UsePdfPrinter()
{
    printers::SetSystemPrintersForTests({"Canon LBP"}, "Canon LBP");
    vb::SetPrinter(vb::Printers()(vb::Printers().Count() - 1));
    ASSERT_TRUE(Printer().IsPdf());
}

QStringList PdfFolderEntries(const TempDrive& drive)
{
    return QDir(drive.path("QTX/PDF")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

class FixedClock {
public:
    explicit FixedClock(const QDateTime& now) { vb::SetClock([now] { return now; }); }
    ~FixedClock() { vb::SetClock({}); }
};

} // namespace

TEST(PrinterDrawing, PagesRecordTextsLinesAndBreaksFromTheFirstOutputOn)
{
    printers::SetSystemPrintersForTests({"Canon LBP"});
    vb::PrinterObject& p = Printer();
    const int before = p.LastJob().serial;

    // Setting fonts and positions is no output: no job yet.
    p.SetFontName("ＭＳ ゴシック");
    p.SetFontSize(20);
    p.SetFontBold(true);
    p.SetFontUnderline(true);
    p.SetCurrentX(3650);
    p.SetCurrentY(900);
    EXPECT_EQ(p.Page(), 0);
    EXPECT_EQ(p.LastJob().serial, before);

    p.Print("御　　見　　積　　書");
    EXPECT_EQ(p.LastJob().serial, before + 1);
    EXPECT_TRUE(p.LastJob().open);
    EXPECT_EQ(p.Page(), 1);
    // Print goes to the start of the next line.
    EXPECT_EQ(p.CurrentX(), 0);
    EXPECT_NEAR(p.CurrentY(), 900 + p.TextHeight("御"), 1e-9);

    p.SetDrawWidth(2);
    p.Line(800, 5000, 10700, 5000);
    EXPECT_EQ(p.CurrentX(), 10700);
    EXPECT_EQ(p.CurrentY(), 5000);

    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    EXPECT_EQ(p.CurrentX(), 0);
    EXPECT_EQ(p.CurrentY(), 0);
    p.SetFontBold(false);
    p.SetFontUnderline(false);
    p.SetFontName("ＭＳ 明朝");
    p.SetFontSize(11);
    p.SetCurrentX(833);
    p.SetCurrentY(5412);
    p.Print("鉄筋工事");
    p.Print(""); // nothing drawn, but a line further down
    p.EndDoc();

    const vb::PrintJobRecord& job = p.LastJob();
    EXPECT_FALSE(job.open);
    EXPECT_TRUE(job.completed);
    EXPECT_EQ(job.deviceName, QString("Canon LBP"));
    ASSERT_EQ(job.pages.size(), 2u);
    ASSERT_EQ(job.pages[0].texts.size(), 1u);
    const vb::PrintedText& title = job.pages[0].texts[0];
    EXPECT_EQ(title.text, QString("御　　見　　積　　書"));
    EXPECT_EQ(title.x, 3650);
    EXPECT_EQ(title.y, 900);
    EXPECT_EQ(title.fontName, QString("ＭＳ ゴシック"));
    EXPECT_EQ(title.fontSize, 20);
    EXPECT_TRUE(title.bold);
    EXPECT_TRUE(title.underline);
    ASSERT_EQ(job.pages[0].lines.size(), 1u);
    const vb::PrintedLine& rule = job.pages[0].lines[0];
    EXPECT_EQ(rule.x1, 800);
    EXPECT_EQ(rule.y2, 5000);
    EXPECT_EQ(rule.x2, 10700);
    EXPECT_EQ(rule.width, 2);
    EXPECT_LT(title.order, rule.order);
    ASSERT_EQ(job.pages[1].texts.size(), 1u);
    EXPECT_EQ(job.pages[1].texts[0].text, QString("鉄筋工事"));
    EXPECT_EQ(job.pages[1].texts[0].fontName, QString("ＭＳ 明朝"));
    EXPECT_FALSE(job.pages[1].texts[0].bold);
    EXPECT_TRUE(job.pages[1].lines.empty());

    // EndDoc without output opens and ends nothing; KillDoc drops a job.
    p.EndDoc();
    EXPECT_EQ(p.LastJob().serial, before + 1);
    p.Line(0, 0, 100, 100);
    p.KillDoc();
    EXPECT_EQ(p.LastJob().serial, before + 2);
    EXPECT_FALSE(p.LastJob().open);
    EXPECT_FALSE(p.LastJob().completed);
    EXPECT_EQ(p.Page(), 0);

    // Values the runtime refuses.
    EXPECT_THROW(p.SetDrawWidth(0), RuntimeError);
    EXPECT_THROW(p.SetFontSize(0), RuntimeError);
    EXPECT_EQ(p.DrawWidth(), 2);
    EXPECT_EQ(p.FontSize(), 11);
}

TEST(PrinterDrawing, PrintFontsMeasureAsTheFixedPitchFormsExpect)
{
    printers::SetSystemPrintersForTests({"Canon LBP"});
    vb::PrinterObject& p = Printer();
    p.SetFontBold(false);
    // ＭＳ 明朝 and ＭＳ ゴシック: a half-width character half an em, a
    // double-byte one a whole em (an em of S points is 20 S twips).
    for (const QString& font : {QString("ＭＳ 明朝"), QString("ＭＳ ゴシック")}) {
        p.SetFontName(font);
        for (double size : {9.0, 10.0, 11.0, 14.0}) {
            p.SetFontSize(size);
            EXPECT_NEAR(p.TextWidth("1"), size * 10, 0.5) << font.toStdString() << size;
            EXPECT_NEAR(p.TextWidth("ﾍﾟｰｼﾞ"), 5 * size * 10, 2) << font.toStdString() << size;
            EXPECT_NEAR(p.TextWidth("取引銀行"), 4 * size * 20, 2) << font.toStdString() << size;
            EXPECT_NEAR(p.TextWidth("  1,234,567"), 11 * size * 10, 2) << font.toStdString() << size;
            EXPECT_GT(p.TextHeight("取"), size * 20 * 0.9);
        }
    }
    EXPECT_EQ(p.TextWidth(""), 0);
    // The proportional faces are narrower for narrow characters.
    p.SetFontName("ＭＳ Ｐゴシック");
    p.SetFontSize(10);
    EXPECT_LT(p.TextWidth("i"), 100);

    EXPECT_EQ(printers::FontFamily("ＭＳ 明朝"), QString("IPAMincho"));
    EXPECT_EQ(printers::FontFamily("ＭＳ ゴシック"), QString("IPAGothic"));
    EXPECT_EQ(printers::FontFamily("ＭＳ Ｐ明朝"), QString("IPAPMincho"));
    EXPECT_EQ(printers::FontFamily("ＭＳ Ｐゴシック"), QString("IPAPGothic"));
    EXPECT_EQ(printers::FontFamily("Arial"), QString("Arial"));
}

TEST(PrinterDrawing, PdfFileNamesTellKindNumberAndTime)
{
    const QDateTime time(QDate(2026, 12, 12), QTime(14, 15, 30));
    struct Case {
        QString title;
        QString name;
    } cases[] = {
        {"見積書_00012", "見積書_00012_20261212-141530.pdf"},
        {"請求書一覧", "請求書一覧_20261212-141530.pdf"},
        {"", "印刷_20261212-141530.pdf"},
        {"  ", "印刷_20261212-141530.pdf"},
        {"../etc/passwd", "_._etc_passwd_20261212-141530.pdf"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i_20261212-141530.pdf"},
        {".hidden", "_hidden_20261212-141530.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printers::PdfFileName(c.title, time), c.name) << c.title.toStdString();
}

TEST(PrinterDrawing, PdfPrinterWritesTheJobWithTheIpaFontsEmbedded)
{
    TempDrive drive;
    FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(14, 15, 30)));
    UsePdfPrinter();
    vb::PrinterObject& p = Printer();
    p.SetJobTitle("見積書_00012");
    p.SetFontName("ＭＳ 明朝");
    p.SetFontSize(20);
    p.SetFontBold(false);
    p.SetFontUnderline(false);
    p.SetCurrentX(800);
    p.SetCurrentY(900);
    p.Print("御見積書");
    p.SetDrawWidth(2);
    p.Line(800, 5000, 10700, 5000);
    // Nothing is in place until the job completes.
    EXPECT_TRUE(PdfFolderEntries(drive).isEmpty());
    p.NewPage();
    p.SetFontName("ＭＳ ゴシック");
    p.SetFontSize(11);
    p.SetCurrentX(800);
    p.SetCurrentY(3160);
    p.Print("鉄筋コンクリート工事");
    p.EndDoc();

    const QString file = drive.path("QTX/PDF/見積書_00012_20261212-141530.pdf");
    EXPECT_EQ(p.LastJob().fileName, file);
    EXPECT_TRUE(p.LastJob().completed);
    EXPECT_EQ(PdfFolderEntries(drive), QStringList{"見積書_00012_20261212-141530.pdf"});

    const QString text = Poppler("pdftotext", {"-layout", file, "-"});
    EXPECT_TRUE(text.contains("御見積書")) << text.toStdString();
    EXPECT_TRUE(text.contains("鉄筋コンクリート工事")) << text.toStdString();
    EXPECT_EQ(text.count(QChar('\f')), 2) << "two pages";

    const QString fonts = Poppler("pdffonts", {file});
    for (const QString& family : {QString("IPAMincho"), QString("IPAGothic")}) {
        const QRegularExpression row(family + R"(\S*\s.*\s(yes|no)\s+(yes|no)\s+(yes|no)\s)");
        const QRegularExpressionMatch m = row.match(fonts);
        ASSERT_TRUE(m.hasMatch()) << fonts.toStdString();
        EXPECT_EQ(m.captured(1), QString("yes")) << family.toStdString() << " embedded";
    }

    // The page is A4, and a text at (800, 900) twips of the printable area
    // lies 1/6 inch further in from the paper's corner: its cell's top at
    // (800 + 240) / 20 = 52 points from the left and (900 + 240) / 20 = 57
    // points from the top.
    const QString info = Poppler("pdfinfo", {file});
    EXPECT_TRUE(info.contains("595 x 842 pts (A4)")) << info.toStdString();
    const QString boxes = Poppler("pdftotext", {"-bbox", "-f", "1", "-l", "1", file, "-"});
    const QRegularExpression word(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">御見積書<)re");
    const QRegularExpressionMatch m = word.match(boxes);
    ASSERT_TRUE(m.hasMatch()) << boxes.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), 52, 1);
    EXPECT_NEAR(m.captured(2).toDouble(), 57, 1.5);

    // A second job of the same title in the same second keeps the first file.
    const QByteArray first = drive.readFile("QTX/PDF/見積書_00012_20261212-141530.pdf");
    p.SetJobTitle("見積書_00012");
    p.SetOrientation(vb::orientation::Landscape);
    p.Print("控え");
    p.EndDoc();
    EXPECT_EQ(p.LastJob().fileName, drive.path("QTX/PDF/見積書_00012_20261212-141530_2.pdf"));
    EXPECT_EQ(drive.readFile("QTX/PDF/見積書_00012_20261212-141530.pdf"), first);
    EXPECT_TRUE(Poppler("pdfinfo", {p.LastJob().fileName}).contains("842 x 595 pts (A4)"));
    // The title holds for one job.
    EXPECT_EQ(p.JobTitle(), QString());
}

TEST(PrinterDrawing, AFailedOrDroppedPdfJobLeavesNoFile)
{
    TempDrive drive;
    UsePdfPrinter();
    vb::PrinterObject& p = Printer();

    // Dropped: nothing is written.
    p.SetJobTitle("請求書_00001");
    p.Print("請求書");
    p.KillDoc();
    EXPECT_TRUE(PdfFolderEntries(drive).isEmpty());

    // The folder cannot be made (a file stands in its place): the first
    // output raises "printer error" and no job is open afterwards.
    QDir(drive.path("QTX/PDF")).removeRecursively();
    drive.writeFile("QTX/PDF", "not a folder");
    try {
        p.Print("請求書");
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 482);
        EXPECT_TRUE(e.description().contains("PDF")) << e.description().toStdString();
    }
    EXPECT_FALSE(p.LastJob().open);
    EXPECT_EQ(p.Page(), 0);

    // The folder goes away while the job runs: EndDoc raises, leaves no
    // file, and the next job works again.
    QFile::remove(drive.path("QTX/PDF"));
    drive.mkdir("QTX/PDF");
    p.Print("請求書");
    QDir(drive.path("QTX/PDF")).removeRecursively();
    drive.writeFile("QTX/PDF", "not a folder");
    EXPECT_THROW(p.EndDoc(), RuntimeError);
    EXPECT_FALSE(p.LastJob().open);
    EXPECT_FALSE(p.LastJob().completed);
    EXPECT_TRUE(p.LastJob().fileName.isEmpty());
    QFile::remove(drive.path("QTX/PDF"));
    p.Print("請求書");
    p.EndDoc();
    EXPECT_TRUE(p.LastJob().completed);
    EXPECT_EQ(PdfFolderEntries(drive).size(), 1);
}
