// The list of 10,000 stored invoices (400 pages) printed to PDF beside its
// bare twin.
// - Printer: the list print (DocumentListPrint) reads the rows through DAO,
//   lays them out and draws them through the Printer object to its PDF.
// - Bare: the same rows read with one prepared statement, laid out as the
//   list lays them out (BareList below: paging, two-row job names, the
//   figures and dates formatted, texts cut before their column's rule, the
//   rules and the grand total) and drawn on a QPdfWriter. The twin's pages
//   are checked to hold as many texts and lines as the list's.
#include "bench/print/ListBench.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "bench/BareSqlite.h"
#include "bench/print/BareLayout.h"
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

// One row of the list as the twin reads it.
struct BareListRow {
    long long number;
    QString date, customerNo, customer, jobNo, job;
    long long amount; // ten-thousandths
};

// The width of a text in code-page-932 bytes: one for ASCII and half-width
// kana, two for any other character.
int ByteWidth(const QString& text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() < 0x80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 1 : 2;
    return width;
}

// The list of every invoice laid out as the list print lays it out, in its
// all-documents mode: 25 rows a page (a job name over 40 bytes takes a second
// row), each page with its title, page line, title box, ruled heading row
// and labels; each row its number in a field of four, its date as
// "yy年mm月dd日", its customer and job as "005 名前" cut before the column's
// rule, its amount grouped in a field of twelve, its rules; at the end the
// grand total.
template <class Sink>
void BareList(Sink& out, const std::vector<BareListRow>& rows)
{
    const QString mincho = QStringLiteral("ＭＳ 明朝"), gothic = QStringLiteral("ＭＳ ゴシック");
    const QLocale grouped(QLocale::English);
    constexpr double Left = 1000, Top = 1200, Row = 330, Offset = 82, Pad = 33, Gap = 350;
    const double x[] = {Left, Left + 800, Left + 2400, Left + 7500, Left + 12600, Left + 14300};
    constexpr double Width = 14300;
    constexpr int PerPage = 25;
    const QString title = QStringLiteral("請求書一覧表(全ページ)");
    const auto field = [](const QString& figure, int n) {
        return figure.size() >= n ? figure : QString(n - figure.size(), u' ') + figure;
    };
    const auto codeAndName = [](const QString& code, const QString& name) {
        return QStringLiteral("%1 ").arg(code.toInt(), 3, 10, QLatin1Char('0')) + name;
    };
    const auto cut = [&](const QString& text, double from, double right) {
        QString shown = text;
        while (!shown.isEmpty() && from + out.TextWidth(shown, mincho, 11) > right)
            shown.chop(1);
        return shown;
    };
    const long pageCount = (long(rows.size()) + PerPage - 1) / PerPage;
    long sheets = 1, filled = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        filled += ByteWidth(rows[i].job.trimmed()) > 40 ? 2 : 1;
        if (filled >= PerPage && long(i + 1) / PerPage + 1 <= pageCount) {
            ++sheets;
            filled = 0;
        }
    }
    double offset = 0;
    const auto rules = [&] {
        for (size_t c = 0; c < std::size(x); ++c)
            out.Line(x[c], Top + offset, x[c], Top + offset + Row, c == 0 || c + 1 == std::size(x) ? 2 : 1);
    };
    long sheet = 1;
    const auto pageHeader = [&] {
        out.Text(Width * 0.4, 900, title, mincho, 14, true, false);
        if (sheets > 1) {
            const QString page = QStringLiteral("ﾍﾟｰｼﾞ　%1 of %2 ").arg(sheet, 2).arg(sheets, 2);
            out.Text(Left + Width - out.TextWidth(page, mincho, 11), Top - Gap - Row, page, mincho, 11, false, true);
        }
        out.Line(Left, Top - Gap, Left + Width, Top - Gap, 2);
        out.Line(Left, Top, Left, Top - Gap, 2);
        out.Line(Left + Width, Top, Left + Width, Top - Gap, 2);
        offset = 0;
        rules();
        out.Line(Left, Top, Left + Width, Top, 1);
        out.Line(Left, Top + Row, Left + Width, Top + Row, 1);
        const double y = Top + Offset;
        out.Text(Left + 2 * Pad, y, QStringLiteral("　ＮＯ"), gothic, 11, false, false);
        out.Text(x[1] + Pad, y, QStringLiteral("　年月日"), gothic, 11, false, false);
        out.Text(x[2] + Pad, y, QStringLiteral(" 　　　取引先"), gothic, 11, false, false);
        out.Text(x[3] + Pad, y, QStringLiteral("　　　工事名"), gothic, 11, false, false);
        out.Text(x[4] + Pad, y, QStringLiteral("　　金額(税込)"), gothic, 11, false, false);
    };
    pageHeader();
    long long total = 0;
    long lineIndex = 0, pageLines = 0;
    for (const BareListRow& row : rows) {
        ++lineIndex;
        const QString job = codeAndName(row.jobNo, row.job);
        QString first = job, second;
        const bool twoRows = ByteWidth(row.job.trimmed()) > 40;
        if (twoRows) {
            const QString name = row.job.trimmed();
            int width = 0, at = 0;
            while (at < name.size() && (width += ByteWidth(name.mid(at, 1))) <= 40)
                ++at;
            first = job.left(4) + name.left(at);
            second = QString(4, u' ') + name.mid(at);
        }
        offset += Row;
        const double y = Top + offset + Offset;
        out.Text(x[0] + 100 + Pad, y, field(QString::number(row.number), 4), mincho, 11, false, false);
        const QDate date = QDate::fromString(row.date, QStringLiteral("yyyy/MM/dd"));
        if (date.isValid())
            out.Text(x[1] + 100 + Pad, y, date.toString(QStringLiteral("yy年MM月dd日")), mincho, 11, false, false);
        out.Text(x[2] + 50 + Pad, y, cut(codeAndName(row.customerNo, row.customer), x[2] + 50 + Pad, x[3] - Pad), mincho,
                 11, false, false);
        out.Text(x[3] + 100 + Pad, y, cut(first, x[3] + 100 + Pad, x[4] - Pad), mincho, 11, false, false);
        if (row.amount != 0)
            out.Text(x[4] + 100 + Pad, y, field(grouped.toString(double(row.amount) / 10000, 'f', 0), 12), mincho, 11,
                     false, false);
        ++pageLines;
        rules();
        if (twoRows) {
            offset += Row;
            out.Text(x[3] + 100 + Pad, Top + offset + Offset, cut(second, x[3] + 100 + Pad, x[4] - Pad), mincho, 11,
                     false, false);
            ++pageLines;
            rules();
        }
        out.Line(Left, Top + offset + Row, Left + Width, Top + offset + Row, 1);
        total += row.amount;
        if (pageLines >= PerPage && lineIndex / PerPage + 1 <= pageCount) {
            pageLines = 0;
            out.Line(Left, Top + offset + Row, Left + Width, Top + offset + Row, 2);
            out.NewPage();
            ++sheet;
            pageHeader();
        }
    }
    out.Line(Left, Top + offset + Row, Left + Width, Top + offset + Row, 2);
    offset += Row;
    out.Text(x[4] + 100 + Pad, Top + offset + Offset, field(grouped.toString(double(total) / 10000, 'f', 0), 12),
             mincho, 11, false, false);
    rules();
    out.Line(Left, Top + offset + Row, Left + Width, Top + offset + Row, 2);
}

// The rows read with one prepared statement, laid out as the list print lays
// them out and drawn on a QPdfWriter at the same resolution.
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
    const auto read = [&] {
        std::vector<BareListRow> rows;
        bare::Db db(working, SQLITE_OPEN_READONLY);
        bare::Statement select(db.db(), "SELECT 請求書Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, 合計金額 "
                                        "FROM 請求書テーブル ORDER BY 請求書Ｎｏ");
        while (select.step())
            rows.push_back({sqlite3_column_int64(select.get(), 0), select.column(1), select.column(2), select.column(3),
                            select.column(4), select.column(5), sqlite3_column_int64(select.get(), 6)});
        return rows;
    };
    {
        // The twin draws as many texts and lines on each page as the list.
        docbench::PageCounts counts;
        BareList(counts, read());
        const QString differs = counts.differsFrom(pages);
        if (!differs.isEmpty()) {
            state.SkipWithError(qPrintable(differs));
            return;
        }
    }
    const QString file = paths::PdfFolder() + QStringLiteral("/bare-list.pdf");
    for (auto _ : state) {
        const std::vector<BareListRow> rows = read();
        if (rows.size() != size_t(Documents))
            state.SkipWithError("rows missing");
        BarePdf pdf(file, QPageLayout::Landscape);
        BareList(pdf, rows);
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
