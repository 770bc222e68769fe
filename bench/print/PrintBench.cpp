// The print benchmarks, each beside its bare twin; a table of the ratios
// follows the run.
// - TenPages: a fixed list of the texts and lines of a ten-page document
//   (no layout on either side) drawn by the Printer object to its PDF,
//   beside the same list drawn straight on a QPdfWriter at the same
//   resolution, the fonts looked up by their family.
// - Engine (EngineBench.cpp) and List (ListBench.cpp): the document print
//   engine and the list print beside twins that lay the same data out
//   themselves; their files tell what each side does.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/RatioReporter.h"
#include "bench/print/BarePdf.h"
#include "bench/print/EngineBench.h"
#include "bench/print/ListBench.h"
#include "common/ProgramIdentity.h"
#include "platform/base/Paths.h"
#include "platform/printer/Printer.h"

namespace {

// One thing drawn: a text at a position in a font, or a line.
struct Drawing {
    bool isText = true;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    QString text;
    QString font;
    double size = 11;
    bool bold = false, underline = false;
    int width = 1;
};

using Page = std::vector<Drawing>;

Drawing Text(double x, double y, const QString& text, const QString& font, double size, bool bold = false,
             bool underline = false)
{
    return Drawing{true, x, y, 0, 0, text, font, size, bold, underline, 1};
}

Drawing Rule(double x1, double y1, double x2, double y2, int width)
{
    return Drawing{false, x1, y1, x2, y2, QString(), QString(), 0, false, false, width};
}

// A document page as the engine lays it out: header, letterhead (its name
// spread character by character), the ruled table with its labels, twenty
// lines, and on the last page remarks and totals.
std::vector<Page> TenPages()
{
    const QString mincho = QStringLiteral("ＭＳ 明朝"), gothic = QStringLiteral("ＭＳ ゴシック");
    std::vector<Page> pages;
    for (int pageNo = 1; pageNo <= 10; ++pageNo) {
        Page page;
        page.push_back(Text(3650, 900, QStringLiteral("御　　見　　積　　書"), mincho, 20, true, true));
        page.push_back(Text(9600, 1180, QStringLiteral("NO. 0012"), mincho, 11, false, true));
        page.push_back(Text(8800, 1620, QStringLiteral("ﾍﾟｰｼﾞ　%1 of 10 ").arg(pageNo, 2), mincho, 11, false, true));
        page.push_back(Text(8800, 1840, QStringLiteral("令和8年12月12日"), mincho, 11, false, true));
        page.push_back(Text(800, 2060, QStringLiteral("株式会社　大林建設　御中"), mincho, 16, false, true));
        page.push_back(Text(800, 2720, QStringLiteral("下記のとおり御見積申し上げます。"), mincho, 11));
        page.push_back(Text(800, 3160, QStringLiteral("大阪市北区梅田三丁目計画　鉄筋工事"), gothic, 14, false, true));
        if (pageNo == 1) page.push_back(Text(800, 4260, QStringLiteral("金額      ¥12,345,678"), mincho, 16, false, true));
        const QString name = QStringLiteral("株式会社　山田鉄筋工業");
        for (int i = 0; i < name.size(); ++i)
            page.push_back(Text(7000 + i * 330, 2620, name.mid(i, 1), gothic, 14, true));
        for (int line = 0; line < 8; ++line)
            page.push_back(Text(7600, 2905 + line * 205, QStringLiteral("大阪府大阪市北区梅田１－２－３"), mincho, 10));
        for (int r = 0; r <= 29; ++r) {
            const double top = 5000 + r * 330;
            page.push_back(Rule(800, top + 330, 10700, top + 330, r == 20 || r >= 26 ? 2 : 1));
            for (double x : {800.0, 5350.0, 6950.0, 7600.0, 9000.0, 10700.0})
                page.push_back(Rule(x, top, x, top + 330, 2));
        }
        page.push_back(Rule(800, 5000, 10700, 5000, 2));
        for (const auto& [x, label] : {std::pair{866.0, QStringLiteral("　　　　 摘　　　　　　　　　要")},
                                       std::pair{5383.0, QStringLiteral("　 数　　量")},
                                       std::pair{6983.0, QStringLiteral("単位")},
                                       std::pair{7733.0, QStringLiteral("単　価")},
                                       std::pair{9133.0, QStringLiteral("金　　額")}})
            page.push_back(Text(x, 5082, label, gothic, 11));
        for (int row = 1; row <= 20; ++row) {
            const double y = 5082 + row * 330;
            page.push_back(Text(933, y, QStringLiteral("鉄筋加工組立　Ｄ１０～Ｄ１６　%1").arg(row), mincho, 11));
            page.push_back(Text(5483, y, QStringLiteral("   1,234.5  "), mincho, 11));
            page.push_back(Text(6983, y, QStringLiteral("　個　"), mincho, 11));
            page.push_back(Text(8233, y, QStringLiteral("   12,345"), mincho, 11));
            page.push_back(Text(9133, y, QStringLiteral("   15,240,247"), mincho, 11));
        }
        page.push_back(Text(933, 5082 + 21 * 330, QStringLiteral("備　　　考"), gothic, 11));
        if (pageNo == 10) {
            for (int k = 0; k < 5; ++k)
                page.push_back(Text(933, 5082 + (22 + k) * 330, QStringLiteral("搬入は現場の指示によります。"), mincho, 11));
            for (int r = 27; r <= 29; ++r)
                page.push_back(Text(9133, 5082 + r * 330, QStringLiteral("  123,456,789"), mincho, 11));
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

const std::vector<Page>& Document()
{
    static const std::vector<Page> pages = TenPages();
    return pages;
}

void TenPages_Printer(benchmark::State& state)
{
    printers::SetSystemPrintersForTests({});
    vb::PrinterObject& printer = vb::Printer();
    for (auto _ : state) {
        printer.SetJobTitle(QStringLiteral("見積書_00012"));
        bool first = true;
        for (const Page& page : Document()) {
            if (!first) printer.NewPage();
            first = false;
            for (const Drawing& d : page) {
                if (d.isText) {
                    printer.SetFontName(d.font);
                    printer.SetFontSize(d.size);
                    printer.SetFontBold(d.bold);
                    printer.SetFontUnderline(d.underline);
                    printer.SetCurrentX(d.x);
                    printer.SetCurrentY(d.y);
                    printer.Print(d.text);
                } else {
                    printer.SetDrawWidth(d.width);
                    printer.Line(d.x, d.y, d.x2, d.y2);
                }
            }
        }
        printer.EndDoc();
        state.PauseTiming();
        QFile::remove(printer.LastJob().fileName);
        state.ResumeTiming();
    }
}

// The same drawings straight on a QPdfWriter at the same resolution, the
// fonts looked up by their family, written to a file beside the other's.
void TenPages_Bare(benchmark::State& state)
{
    const QString file = paths::PdfFolder() + QStringLiteral("/bare.pdf");
    for (auto _ : state) {
        BarePdf pdf(file);
        bool first = true;
        for (const Page& page : Document()) {
            if (!first) pdf.NewPage();
            first = false;
            for (const Drawing& d : page) {
                if (d.isText)
                    pdf.Text(d.x, d.y, d.text, d.font, d.size, d.bold, d.underline);
                else
                    pdf.Line(d.x, d.y, d.x2, d.y2, d.width);
            }
        }
        pdf.End();
    }
    QFile::remove(file);
}

} // namespace

int main(int argc, char** argv)
{
    vb::SetProgramIdentity(QuarvelIdentity());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv(vb::Identity().driveVariable.toLocal8Bit().constData(), QFile::encodeName(dir.path()));
    // The printer choice the list benchmarks store stays in the run's folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    QDir(dir.path()).mkpath(QStringLiteral("QTX/PDF"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("TenPages_Printer", TenPages_Printer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TenPages_Bare", TenPages_Bare)->Unit(benchmark::kMillisecond);
    RegisterEngineBenchmarks();
    RegisterListBenchmarks();
    RatioReporter reporter("_Printer", "printer (ms)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
