// A 200-line estimate (ten pages) printed to PDF by the document print engine
// beside a bare QPdfWriter drawing the very texts and lines the engine drew.
#include "bench/print/EngineBench.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include "bench/print/BarePdf.h"
#include "common/TaxRule.h"
#include "platform/base/Paths.h"
#include "platform/printer/Printer.h"
#include "print/DocumentPrint.h"

namespace {

// The entry screen of a stored estimate: its header values and the lines
// the store reads back.
class EstimateOnScreen : public DocumentPrintSource {
public:
    EstimateOnScreen()
    {
        for (int n = 1; n <= 200; ++n) {
            DocumentLine line;
            line.number = QString::number(n);
            line.code = n % 10 == 0 ? QStringLiteral("998") : QStringLiteral("12");
            line.text = n % 10 == 0 ? QStringLiteral("小計") : QStringLiteral("鉄筋加工組立　Ｄ１０～Ｄ１６　%1").arg(n);
            line.quantity = n % 10 == 0 ? QStringLiteral("0") : QStringLiteral("1234.5");
            line.unit = n % 10 == 0 ? QString() : QStringLiteral("個");
            line.price = n % 10 == 0 ? QStringLiteral("0") : QStringLiteral("12345");
            line.amount = n % 10 == 0 ? QStringLiteral("0") : QStringLiteral("15240902.5");
            line.group = QStringLiteral("1");
            lines_.push_back(line);
        }
    }
    PrintStyle Style() const override { return PrintStyle(); }
    QString Caption() const override { return QStringLiteral("見積書修正プログラム"); }
    QString DocumentNumberText() const override { return QStringLiteral("12"); }
    bool PrintsNumber() const override { return true; }
    QString Addressee() const override { return QStringLiteral("株式会社　大林建設"); }
    bool Sama() const override { return false; }
    QString JobName() const override { return QStringLiteral("大阪市北区梅田三丁目計画　鉄筋工事"); }
    bool EraDatesShown() const override { return false; }
    bool EraYears() const override { return true; }
    QString IssueEraLetter() const override { return QString(); }
    QString ValidEraLetter() const override { return QString(); }
    int TaxClass() const override { return TaxExclusive; }
    QString TaxRateText() const override { return QStringLiteral("10.00"); }
    QStringList Remarks() const override
    {
        return QStringList(5, QStringLiteral("搬入は現場の指示によります。"));
    }
    std::vector<DocumentLine> OpenDocument() override { return lines_; }
    PrintDates ReadDates() override
    {
        return {QStringLiteral("2026/12/12"), QStringLiteral("08/12/12"), QStringLiteral("2027/01/12"),
                QStringLiteral("09/01/12")};
    }

private:
    std::vector<DocumentLine> lines_;
};

void UsePdfPrinter()
{
    printers::SetSystemPrintersForTests({});
    vb::SetPrinter(vb::Printers()(vb::Printers().Count() - 1));
}

void Engine_Printer(benchmark::State& state)
{
    UsePdfPrinter();
    EstimateOnScreen screen;
    for (auto _ : state) {
        DocumentPrint print(screen, PrintUser());
        print.SetPrintLayout();
        if (print.PrintDocument() != PrintOutcome::Printed) state.SkipWithError("the print failed");
        state.PauseTiming();
        QFile::remove(vb::Printer().LastJob().fileName);
        state.ResumeTiming();
    }
}

// The pages the engine drew, drawn again straight on a QPdfWriter at the
// same resolution.
void Engine_Bare(benchmark::State& state)
{
    UsePdfPrinter();
    EstimateOnScreen screen;
    DocumentPrint print(screen, PrintUser());
    print.SetPrintLayout();
    print.PrintDocument();
    QFile::remove(vb::Printer().LastJob().fileName);
    const std::vector<vb::PrintedPage> pages = vb::Printer().LastJob().pages;

    const QString file = paths::PdfFolder() + QStringLiteral("/bare-engine.pdf");
    for (auto _ : state) {
        BarePdf pdf(file);
        pdf.Draw(pages);
        pdf.End();
    }
    QFile::remove(file);
}

} // namespace

void RegisterEngineBenchmarks()
{
    benchmark::RegisterBenchmark("Engine_Printer", Engine_Printer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Engine_Bare", Engine_Bare)->Unit(benchmark::kMillisecond);
}
