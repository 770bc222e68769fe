// A 200-line estimate (ten pages) printed to PDF beside its bare twin.
// - Printer: the document print engine (DocumentPrint) lays the estimate out
//   and draws it through the Printer object to its PDF.
// - Bare: the same header and lines laid out by the bare layout
//   (bench/print/BareLayout.h: every page's header, the ruled table, the
//   lines' figures in their fields, subtotals, remarks and totals) and drawn
//   straight on a QPdfWriter; only the business's own block is taken as the
//   engine drew it. The twin's pages are checked to hold as many texts and
//   lines as the engine's.
#include "bench/print/EngineBench.h"

#include <cmath>

#include <QFile>
#include <QMap>

#include <benchmark/benchmark.h>

#include "bench/print/BareLayout.h"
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

// The estimate as plain SQLite would read it: the header's columns by name
// and the lines' columns as texts, money in ten-thousandths.
void AsStored(EstimateOnScreen& screen, QMap<QString, QString>& header, std::vector<docbench::BareRow>& rows)
{
    const PrintDates dates = screen.ReadDates();
    header = {{QStringLiteral("見積書Ｎｏ"), screen.DocumentNumberText()},
              {QStringLiteral("日付"), dates.issue},
              {QStringLiteral("有効期限"), dates.valid},
              {QStringLiteral("得意先名"), screen.Addressee()},
              {QStringLiteral("工事名"), screen.JobName()},
              {QStringLiteral("消費税区分"), QString::number(screen.TaxClass())},
              {QStringLiteral("消費税率"), screen.TaxRateText()}};
    const QStringList remarks = screen.Remarks();
    for (int k = 0; k < remarks.size(); ++k)
        header.insert(QStringLiteral("備考%1").arg(QChar(0xFF11 + k)), remarks[k]);
    rows.clear();
    for (const DocumentLine& line : screen.OpenDocument()) {
        const auto tenThousandths = [](const QString& money) {
            return QString::number(std::llround(money.toDouble() * 10000));
        };
        rows.push_back({line.number, line.code, line.text, line.quantity, line.unit, tenThousandths(line.price),
                        tenThousandths(line.amount), line.group});
    }
}

// The same document laid out by the bare layout from its header and lines
// and drawn straight on a QPdfWriter at the same resolution; only the
// business's own block is taken as the engine drew it.
void Engine_Bare(benchmark::State& state)
{
    UsePdfPrinter();
    EstimateOnScreen screen;
    DocumentPrint print(screen, PrintUser());
    print.SetPrintLayout();
    print.PrintDocument();
    QFile::remove(vb::Printer().LastJob().fileName);
    const std::vector<vb::PrintedPage> pages = vb::Printer().LastJob().pages;
    const std::vector<vb::PrintedText> company = docbench::CompanyBlock(pages.front());
    QMap<QString, QString> header;
    std::vector<docbench::BareRow> rows;
    {
        AsStored(screen, header, rows);
        docbench::PageCounts counts;
        docbench::BareLayout(counts, header, rows, company);
        const QString differs = counts.differsFrom(pages);
        if (!differs.isEmpty()) {
            state.SkipWithError(qPrintable(differs));
            return;
        }
    }
    const QString file = paths::PdfFolder() + QStringLiteral("/bare-engine.pdf");
    for (auto _ : state) {
        AsStored(screen, header, rows);
        BarePdf pdf(file);
        docbench::BareLayout(pdf, header, rows, company);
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
