// The list of 10,000 stored invoices (400 pages) printed to PDF by the list
// print, beside a bare twin that reads the same rows with a prepared
// statement and draws the very texts and lines the list drew on a QPdfWriter.
#include "bench/print/ListBench.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/BareSqlite.h"
#include "bench/print/BarePdf.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "platform/base/Paths.h"
#include "platform/printer/Printer.h"
#include "print/DocumentListPrint.h"
#include "print/PrinterSetting.h"

namespace {

constexpr int Documents = 10000;

// The working database of the program's drive with 10,000 invoices of a few
// customers and jobs; made once.
QString WorkingFile()
{
    static const QString working = [] {
        QString error;
        if (!InstallTemplates(&error)) bare::Fail("templates: " + error);
        const QString folder = paths::AppPath();
        const QString file = folder + "/Delbrane.mdb";
        QFile::remove(file);
        if (!QFile::copy(folder + "/DelbraneORG.mdb", file)) bare::Fail("working file");
        bare::Db db(file);
        db.exec("BEGIN");
        bare::Statement insert(db.db(), "INSERT INTO 請求書テーブル (請求書Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, "
                                        "消費税区分, 消費税率, 合計金額) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1, 10, ?7)");
        for (int n = 1; n <= Documents; ++n) {
            insert.number(1, n);
            insert.text(2, QStringLiteral("2026/%1/%2").arg(n % 12 + 1, 2, 10, QChar('0')).arg(n % 28 + 1, 2, 10, QChar('0')));
            insert.number(3, n % 40 + 1);
            insert.text(4, QStringLiteral("株式会社　山田建設工業%1").arg(n % 40 + 1));
            insert.number(5, n % 90 + 1);
            // Every tenth job name takes a second row.
            insert.text(6, n % 10 == 0 ? QStringLiteral("大阪市北区梅田三丁目計画　鉄筋工事ならびに型枠工事一式")
                                       : QStringLiteral("倉庫改修工事　第%1期").arg(n % 9 + 1));
            insert.number(7, (long long)(11000 + n) * 10000); // Currency: ten-thousandths
            insert.run();
        }
        db.exec("COMMIT");
        return file;
    }();
    return working;
}

DocumentListRequest AllInvoices()
{
    DocumentListRequest request;
    request.kind = QStringLiteral("請求書");
    request.sql = QStringLiteral("SELECT * FROM 請求書テーブル order by 請求書Ｎｏ ");
    return request;
}

void UsePdfPrinter()
{
    printers::SetSystemPrintersForTests({});
    SavePrinterSetting(vb::PdfPrinterName);
}

void List_Printer(benchmark::State& state)
{
    const QString file = WorkingFile();
    UsePdfPrinter();
    vb::DAO::Database db = vb::DAO::OpenDatabase(file);
    for (auto _ : state) {
        DocumentListPrint list(db, AllInvoices(), true, PrintUser());
        if (list.PrintDocumentList() != PrintOutcome::Printed) state.SkipWithError("the list failed");
        state.PauseTiming();
        QFile::remove(vb::Printer().LastJob().fileName);
        state.ResumeTiming();
    }
    db.Close();
}

// The rows read with one prepared statement, and the pages the list drew
// drawn again straight on a QPdfWriter at the same resolution.
void List_Bare(benchmark::State& state)
{
    const QString working = WorkingFile();
    UsePdfPrinter();
    std::vector<vb::PrintedPage> pages;
    {
        vb::DAO::Database db = vb::DAO::OpenDatabase(working);
        DocumentListPrint list(db, AllInvoices(), true, PrintUser());
        list.PrintDocumentList();
        db.Close();
        QFile::remove(vb::Printer().LastJob().fileName);
        pages = vb::Printer().LastJob().pages;
    }
    const QString file = paths::PdfFolder() + QStringLiteral("/bare-list.pdf");
    for (auto _ : state) {
        bare::Db db(working, SQLITE_OPEN_READONLY);
        bare::Statement rows(db.db(), "SELECT 請求書Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, 合計金額, 消費税区分, "
                                      "消費税率 FROM 請求書テーブル ORDER BY 請求書Ｎｏ");
        QStringList texts;
        while (rows.step())
            for (int c = 0; c < 9; ++c) texts << rows.column(c);
        if (texts.size() != 9 * Documents) state.SkipWithError("rows missing");
        BarePdf pdf(file, QPageLayout::Landscape);
        pdf.Draw(pages);
        pdf.End();
    }
    QFile::remove(file);
}

} // namespace

void RegisterListBenchmarks()
{
    benchmark::RegisterBenchmark("List_Printer", List_Printer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("List_Bare", List_Bare)->Unit(benchmark::kMillisecond);
}
