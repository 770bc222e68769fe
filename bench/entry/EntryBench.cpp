// The entry screen's document work on one stored 200-line estimate, each
// beside its bare twin: opening it into the line buffer with every cell's
// shown text and the totals, saving it back, and retyping the quantity of
// line 150 with its group and the totals summed again, and inserting a line
// on line 1 of a used buffer. The twins do the same
// on plain SQLite with prepared statements and on a plain array of numbers.
// A table of the ratios follows the run.
#include "bench/RatioReporter.h"
#include "common/DisplayFormats.h"
#include "common/LineAmount.h"
#include "common/LineBuffer.h"
#include "common/ProgramIdentity.h"
#include "common/TaxRule.h"
#include "db/DocumentStore.h"
#include "db/Hannbai.h"
#include "db/Schema.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace vb;

namespace {

constexpr int Lines = 200;
constexpr int Number = 12;
constexpr int RetypedLine = 150;

[[noreturn]] void Fatal(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// --- plain SQLite ------------------------------------------------------------------

class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK)
            Fatal(QString::fromUtf8(sqlite3_errmsg(db)) + ": " + QString::fromUtf8(sql));
    }
    ~Statement() { sqlite3_finalize(st_); }
    sqlite3_stmt* get() const { return st_; }
    bool step()
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            Fatal(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st_))));
        sqlite3_reset(st_);
        return false;
    }
    void run()
    {
        while (step()) {
        }
    }
    void text(int i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(st_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void null(int i) { sqlite3_bind_null(st_, i); }
    void number(int i, long long n) { sqlite3_bind_int64(st_, i, n); }
    void real(int i, double d) { sqlite3_bind_double(st_, i, d); }
    double money(int i) const { return sqlite3_column_int64(st_, i) / 10000.0; }
    QString column(int i) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return text ? QString::fromUtf8(text) : QString();
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

class Bare {
public:
    explicit Bare(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            Fatal("open " + path);
    }
    ~Bare() { sqlite3_close_v2(db_); }
    sqlite3* db() const { return db_; }
    void exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fatal(QString::fromUtf8(sqlite3_errmsg(db_)));
    }

private:
    sqlite3* db_ = nullptr;
};

// --- the drive ----------------------------------------------------------------------

struct Drive {
    QTemporaryDir dir;
    QString working;

    Drive()
    {
        qputenv("QUARVEL_DRIVE", QFile::encodeName(dir.path()));
        QString error;
        if (!InstallTemplates(&error))
            Fatal("templates: " + error);
        const QString folder = dir.path() + "/QTX/QUARVEL";
        working = folder + "/Delbrane.mdb";
        if (!QFile::copy(folder + "/DelbraneORG.mdb", working))
            Fatal("working file");
        Seed();
    }

    // Estimate 12: ten groups of 19 items and their subtotal line. Currency
// columns hold counts of ten-thousandths, as the database layer keeps them.
    void Seed() const
    {
        Bare db(working);
        db.exec("BEGIN");
        db.exec("INSERT INTO 見積書テーブル (見積書Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, 有効期限, 消費税区分, "
                "消費税率, 合計金額, 備考Ｎｏ１, 備考１) VALUES (12, '2024/05/06', 7, '山田建設', 3, '倉庫改修', "
                "'2024/06/06', 1, 10, 0, 3, '雨天順延')");
        Statement line(db.db(), "INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ) "
                                "VALUES (12, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        double groupSum = 0;
        for (int n = 1; n <= Lines; ++n) {
            const bool subtotal = n % 20 == 0;
            const double quantity = subtotal ? 0 : 2.5;
            const double price = subtotal ? 0 : 1234 + n;
            const double amount = subtotal ? groupSum : std::round(quantity * price);
            groupSum = subtotal ? 0 : groupSum + amount;
            line.number(1, n);
            line.number(2, subtotal ? 998 : 5);
            line.text(3, subtotal ? QStringLiteral("小計") : QStringLiteral("鉄筋工事 D13"));
            line.real(4, quantity);
            if (subtotal)
                line.null(5);
            else
                line.text(5, QStringLiteral("ｔ"));
            line.number(6, std::llround(price * 10000));
            line.number(7, std::llround(amount * 10000));
            line.text(8, QString::number((n - 1) / 20 + 1));
            line.run();
        }
        db.exec("COMMIT");
    }
};

Drive& TheDrive()
{
    static Drive drive;
    return drive;
}

const QLocale Grouped(QLocale::English);

// The layer and the bare twin read the same document: the same lines and the
// same total.
void CheckSameDocument()
{
    ADODB::Connection cn;
    if (OpenConnection(cn, TheDrive().working) != 0)
        Fatal("open");
    LineBuffer lines;
    lines.Load(OpenDocument(cn, QStringLiteral("見積書"), Number).lines);
    CloseConnection(cn);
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
    Statement header(db.db(), "SELECT * FROM 見積書テーブル WHERE 見積書Ｎｏ = ?1");
    Statement details(db.db(), "SELECT 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ FROM 見積明細 "
                               "WHERE 見積書Ｎｏ = ?1 ORDER BY 明細行");
    std::vector<std::array<QString, 8>> rows;
    std::vector<std::array<QString, 8>> shown;
    for (auto _ : state) {
        header.number(1, Number);
        QStringList headerTexts;
        while (header.step())
            for (int i = 0; i < sqlite3_column_count(header.get()); ++i)
                headerTexts << header.column(i);
        rows.clear();
        details.number(1, Number);
        while (details.step()) {
            std::array<QString, 8> row;
            for (int i = 0; i < 8; ++i)
                row[i] = details.column(i);
            rows.push_back(row);
        }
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
    ADODB::Connection cn;
    if (OpenConnection(cn, TheDrive().working) != 0)
        Fatal("open");
    const StoredDocument stored = OpenDocument(cn, QStringLiteral("見積書"), Number);
    LineBuffer lines;
    lines.Load(stored.lines);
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
    std::vector<std::array<QString, 8>> rows;
    {
        Statement details(db.db(), "SELECT 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ FROM 見積明細 "
                                   "WHERE 見積書Ｎｏ = 12 ORDER BY 明細行");
        while (details.step()) {
            std::array<QString, 8> row;
            for (int i = 0; i < 8; ++i)
                row[i] = details.column(i);
            rows.push_back(row);
        }
    }
    Statement exists(db.db(), "SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ = ?1");
    Statement header(db.db(), "UPDATE 見積書テーブル SET 日付 = ?2, 得意先Ｎｏ = ?3, 得意先名 = ?4, 工事Ｎｏ = ?5, "
                              "工事名 = ?6, 有効期限 = ?7, 消費税区分 = ?8, 消費税率 = ?9, 合計金額 = ?10, "
                              "備考Ｎｏ１ = ?11, 備考１ = ?12 WHERE 見積書Ｎｏ = ?1");
    Statement erase(db.db(), "DELETE FROM 見積明細 WHERE 見積書Ｎｏ = ?1");
    Statement insert(db.db(), "INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    for (auto _ : state) {
        db.exec("BEGIN");
        exists.number(1, Number);
        exists.run();
        double total = 0;
        for (const auto& row : rows)
            if (row[1].toInt() != 998)
                total += row[6].toDouble() / 10000;
        header.number(1, Number);
        header.text(2, QStringLiteral("2024/05/06"));
        header.number(3, 7);
        header.text(4, QStringLiteral("山田建設"));
        header.number(5, 3);
        header.text(6, QStringLiteral("倉庫改修"));
        header.text(7, QStringLiteral("2024/06/06"));
        header.number(8, 1);
        header.real(9, 10);
        header.number(10, std::llround((total + std::round(total * 0.1)) * 10000));
        header.number(11, 3);
        header.text(12, QStringLiteral("雨天順延"));
        header.run();
        erase.number(1, Number);
        erase.run();
        int n = 0;
        for (const auto& row : rows) {
            insert.number(1, Number);
            insert.number(2, ++n);
            insert.number(3, row[1].toLongLong());
            insert.text(4, row[2]);
            insert.real(5, row[3].toDouble());
            if (row[4].isEmpty())
                insert.null(6);
            else
                insert.text(6, row[4]);
            insert.number(7, row[5].toLongLong());
            insert.number(8, row[6].toLongLong());
            insert.text(9, row[7]);
            insert.run();
        }
        db.exec("COMMIT");
    }
}
BENCHMARK(SaveDocument_Bare)->Unit(benchmark::kMillisecond);

// --- retyping a quantity ------------------------------------------------------------

void RetypeQuantity_Layer(benchmark::State& state)
{
    ADODB::Connection cn;
    if (OpenConnection(cn, TheDrive().working) != 0)
        Fatal("open");
    const StoredDocument stored = OpenDocument(cn, QStringLiteral("見積書"), Number);
    CloseConnection(cn);
    LineBuffer lines;
    lines.Load(stored.lines);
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
    ADODB::Connection cn;
    if (OpenConnection(cn, TheDrive().working) != 0)
        Fatal("open");
    LineBuffer lines;
    lines.Load(OpenDocument(cn, QStringLiteral("見積書"), Number).lines);
    CloseConnection(cn);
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
        for (int i = 0; i < 20; ++i) {
            const Line& line = lines[size_t(i)];
            benchmark::DoNotOptimize(line.code + line.text + line.unit + line.group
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
    vb::SetProgramIdentity(QuarvelIdentity());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CheckSameDocument();
    RatioReporter reporter("_Layer", "layer (ms)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    CheckSameDocument();
    benchmark::Shutdown();
    return 0;
}
