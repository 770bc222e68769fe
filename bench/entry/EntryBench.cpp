// The entry screen's document work on one stored 200-line estimate, each
// beside its bare twin; the same work through the form is in
// EntryFormBench.cpp, and a table of the ratios of both follows the run.
// Before it both sides are checked to read the same document.
// - OpenDocument: the layer reads it (OpenDocument), loads the line buffer,
//   makes every line's shown texts and the totals with tax; the twin reads
//   header and lines with two prepared statements and formats every line's
//   figures and the totals with tax.
// - SaveDocument: the layer stores it (SaveDocument: header updated, lines
//   deleted and inserted in one transaction); the twin does the same with
//   prepared statements.
// - RetypeQuantity: the layer sets line 150's quantity and amount in the
//   buffer, sums its subtotal group and the totals with tax; the twin does
//   the same on a plain array of numbers.
// - InsertLine: the layer's 行追加 on line 1 of a buffer of 199 lines, the
//   first page's shown texts, then 行削除; the twin inserts into and erases
//   from a plain vector and formats the first twenty lines.
#include "bench/RatioReporter.h"
#include "bench/ScreenProgram.h"
#include "common/DisplayFormats.h"
#include "common/LineAmount.h"
#include "common/LineBuffer.h"
#include "common/ProgramIdentity.h"
#include "common/TaxRule.h"
#include "db/DocumentStore.h"
#include "db/Hannbai.h"

#include <array>
#include <cmath>
#include <vector>

#include <QApplication>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace vb;

namespace {

using namespace docbench;

const QLocale Grouped(QLocale::English);

// The layer and the bare twin read the same document: the same lines and the
// same total.
// The stored estimate read through the document store on a connection of
// its own, closed again.
StoredDocument ReadStored()
{
    ADODB::Connection cn;
    if (OpenConnection(cn, TheDrive().working) != 0)
        Fatal("open");
    StoredDocument stored = OpenDocument(cn, QStringLiteral("見積書"), Number);
    CloseConnection(cn);
    return stored;
}

void CheckSameDocument()
{
    LineBuffer lines;
    lines.Load(ReadStored().lines);
    Bare db(TheDrive().working);
    Statement sum(db.db(), "SELECT count(*), sum(CASE WHEN 摘要Ｃｄ = 998 THEN 0 ELSE 金額 END) FROM 見積明細 "
                           "WHERE 見積書Ｎｏ = 12");
    if (!sum.step())
        Fatal("no lines");
    if (lines.LineCount() != sqlite3_column_int(sum.get(), 0)
        || lines.Total().raw != sqlite3_column_int64(sum.get(), 1))
        Fatal("the layer and the bare twin read different documents");
    sum.run();
}

// --- opening ------------------------------------------------------------------------

void OpenDocument_Layer(benchmark::State& state)
{
    ADODB::Connection cn;
    if (OpenConnection(cn, TheDrive().working) != 0)
        Fatal("open");
    LineBuffer lines;
    for (auto _ : state) {
        const StoredDocument stored = OpenDocument(cn, QStringLiteral("見積書"), Number);
        lines.Load(stored.lines);
        for (int line = 1; line <= lines.LineCount(); ++line)
            benchmark::DoNotOptimize(lines.Shown(line));
        benchmark::DoNotOptimize(CaptionsOf(ApplyTax(lines.Total(), stored.header.taxClass, CellValue(stored.header.taxRate))));
        if (lines.LineCount() != Lines)
            state.SkipWithError("the document was not read whole");
    }
    CloseConnection(cn);
}
BENCHMARK(OpenDocument_Layer)->Unit(benchmark::kMillisecond);

void OpenDocument_Bare(benchmark::State& state)
{
    Bare db(TheDrive().working);
    BareReader reader(db);
    QMap<QString, QString> header;
    std::vector<BareRow> rows;
    std::vector<BareRow> shown;
    for (auto _ : state) {
        reader.read(header, rows);
        shown.clear();
        double total = 0;
        for (const auto& row : rows) {
            const double quantity = row[3].toDouble(), price = row[5].toDouble() / 10000, amount = row[6].toDouble() / 10000;
            shown.push_back({row[0], row[1], row[2], quantity == 0 ? QString() : Grouped.toString(quantity, 'f', 3), row[4],
                             price == 0 ? QString() : Grouped.toString(price, 'f', 0), Grouped.toString(std::round(amount), 'f', 0),
                             row[7]});
            if (row[1].toInt() != 998)
                total += amount;
        }
        const double tax = std::round(total * 10 / 100);
        benchmark::DoNotOptimize(Grouped.toString(total, 'f', 0) + Grouped.toString(tax, 'f', 0) + Grouped.toString(total + tax, 'f', 0));
        if (rows.size() != Lines)
            state.SkipWithError("the document was not read whole");
    }
}
BENCHMARK(OpenDocument_Bare)->Unit(benchmark::kMillisecond);

// --- saving -------------------------------------------------------------------------

void SaveDocument_Layer(benchmark::State& state)
{
    const StoredDocument stored = ReadStored();
    LineBuffer lines;
    lines.Load(stored.lines);
    ADODB::Connection cn;
    if (OpenConnection(cn, TheDrive().working) != 0)
        Fatal("open");
    DocumentToSave document;
    document.kind = QStringLiteral("見積書");
    document.number = Number;
    document.issueDate = stored.header.issueDate;
    document.validDate = stored.header.validDate;
    document.customerNo = stored.header.customerNo;
    document.customerName = stored.header.customerName;
    document.jobNo = stored.header.jobNo;
    document.jobName = stored.header.jobName;
    document.taxClass = stored.header.taxClass;
    document.taxRate = CellValue(stored.header.taxRate);
    document.remarkNo = stored.header.remarkNo;
    document.remarkText = stored.header.remarkText;
    for (auto _ : state)
        SaveDocument(cn, document, lines);
    CloseConnection(cn);
}
BENCHMARK(SaveDocument_Layer)->Unit(benchmark::kMillisecond);

void SaveDocument_Bare(benchmark::State& state)
{
    Bare db(TheDrive().working);
    QMap<QString, QString> header;
    std::vector<BareRow> rows;
    BareReader(db).read(header, rows);
    BareWriter writer(db);
    for (auto _ : state)
        writer.write(BareHeader(), rows);
}
BENCHMARK(SaveDocument_Bare)->Unit(benchmark::kMillisecond);

// --- retyping a quantity ------------------------------------------------------------

void RetypeQuantity_Layer(benchmark::State& state)
{
    LineBuffer lines;
    lines.Load(ReadStored().lines);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        const QString quantity = odd ? QStringLiteral("3") : QStringLiteral("2.5");
        const QString amount = FormatAmount(LineAmount(quantity, PriceCellText(lines.Cell(RetypedLine, ColPrice)),
                                                       lines.Text(RetypedLine, ColUnit)));
        lines.SetCell(RetypedLine, ColAmount, CellValue(amount));
        lines.SetCell(RetypedLine, ColQuantity, CellValue(quantity));
        const auto subtotal = lines.SumGroup(lines.Group(RetypedLine));
        benchmark::DoNotOptimize(FormatAmount(lines.Cell(subtotal.value_or(1), ColAmount)));
        benchmark::DoNotOptimize(CaptionsOf(ApplyTax(lines.Total(), TaxExclusive, 10)));
    }
}
BENCHMARK(RetypeQuantity_Layer)->Unit(benchmark::kMicrosecond);

void RetypeQuantity_Bare(benchmark::State& state)
{
    struct Line {
        long code;
        long group;
        double quantity;
        QString unit;
        double price;
        double amount;
    };
    std::vector<Line> lines;
    {
        Bare db(TheDrive().working);
        Statement details(db.db(), "SELECT 摘要Ｃｄ, 合計フラグ, 数量, 単位, 単価, 金額 FROM 見積明細 "
                                   "WHERE 見積書Ｎｏ = 12 ORDER BY 明細行");
        while (details.step())
            lines.push_back({details.column(0).toLong(), details.column(1).toLong(), details.column(2).toDouble(),
                             details.column(3), details.money(4), details.money(5)});
    }
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        Line& typed = lines[RetypedLine - 1];
        typed.quantity = QString(odd ? QStringLiteral("3") : QStringLiteral("2.5")).toDouble();
        double amount = typed.quantity * typed.price;
        if (typed.unit.trimmed() == QStringLiteral("％"))
            amount /= 100;
        const QString amountText = Grouped.toString(std::round(amount), 'f', 0);
        typed.amount = std::round(amount);
        double groupSum = 0;
        for (Line& line : lines) {
            if (line.group == typed.group && line.code != 998) {
                groupSum += line.amount;
            } else if (line.group == typed.group) {
                line.amount = groupSum;
                break;
            }
        }
        double total = 0;
        for (const Line& line : lines)
            if (line.code != 998)
                total += line.amount;
        const double tax = std::round(total * 0.1);
        benchmark::DoNotOptimize(amountText + Grouped.toString(groupSum, 'f', 0));
        benchmark::DoNotOptimize(Grouped.toString(total, 'f', 0) + Grouped.toString(tax, 'f', 0)
                                 + Grouped.toString(total + tax, 'f', 0));
    }
}
BENCHMARK(RetypeQuantity_Bare)->Unit(benchmark::kMicrosecond);

// --- inserting a line ----------------------------------------------------------------

// 行追加 on line 1 of a buffer whose 199 lines are used, the first page shown
// again, then 行削除 of the blank line, which puts the buffer back.
void InsertLine_Layer(benchmark::State& state)
{
    LineBuffer lines;
    lines.Load(ReadStored().lines);
    lines.DeleteLine(Lines);
    for (auto _ : state) {
        if (lines.InsertLine(1) != LineBuffer::Insertion::Inserted)
            Fatal("no line inserted");
        for (int line = 1; line <= 20; ++line)
            benchmark::DoNotOptimize(lines.Shown(line));
        lines.DeleteLine(1);
    }
}
BENCHMARK(InsertLine_Layer)->Unit(benchmark::kMicrosecond);

void InsertLine_Bare(benchmark::State& state)
{
    struct Line {
        QString number, code, text;
        double quantity;
        QString unit;
        double price, amount;
        QString group;
    };
    std::vector<Line> lines;
    {
        Bare db(TheDrive().working);
        Statement details(db.db(), "SELECT 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ FROM 見積明細 "
                                   "WHERE 見積書Ｎｏ = 12 ORDER BY 明細行");
        while (details.step())
            lines.push_back({details.column(0), details.column(1), details.column(2), details.column(3).toDouble(),
                             details.column(4), details.money(5), details.money(6), details.column(7)});
    }
    lines.pop_back();
    for (auto _ : state) {
        lines.insert(lines.begin(), Line{});
        // Each shown line with the number of its new place.
        for (int i = 0; i < 20; ++i) {
            const Line& line = lines[size_t(i)];
            benchmark::DoNotOptimize(QString::number(i + 1) + line.code + line.text + line.unit + line.group
                                     + (line.quantity != 0 ? Grouped.toString(line.quantity, 'f', 3) : QString())
                                     + Grouped.toString(line.price, 'f', 0) + Grouped.toString(line.amount, 'f', 0));
        }
        lines.erase(lines.begin());
    }
}
BENCHMARK(InsertLine_Bare)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter("_Layer", "layer (ms)");
    reporter.AddSide("_Form", "form (ms)");
    return RunScreenBenchmarks(argc, argv, reporter, CheckSameDocument);
}
