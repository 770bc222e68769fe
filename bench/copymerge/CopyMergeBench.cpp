// The search screen's copy of a 200-line estimate into the invoices and its
// merge of five 40-line estimates into a new one, each under the next free
// number, through the program's procedures beside their bare twins: plain
// SQLite running the same INSERT … SELECT statements, prepared once, in one
// transaction. A table of the ratios follows the run.
#include "bench/BareSqlite.h"
#include "bench/RatioReporter.h"
#include "common/ProgramIdentity.h"
#include "db/DocumentCopy.h"
#include "db/DocumentNumbers.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "platform/conv/Conversions.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vb;

namespace {

// Estimate 1 has 200 lines; estimates 2 to 6 have 40 each.
constexpr int MergedDocuments = 5;
constexpr int MergedLines = 40;
const QString IssueDate = QStringLiteral("2024/07/01");

struct Drive {
    QTemporaryDir dir;
    QString working, seeded;

    Drive()
    {
        qputenv("QUARVEL_DRIVE", QFile::encodeName(dir.path()));
        const QString folder = dir.path() + "/QTX/QUARVEL";
        QString error;
        if (!InstallTemplates(&error))
            bare::Fail("templates: " + error);
        working = folder + "/Delbrane.mdb";
        seeded = folder + "/seeded.mdb";
        QFile::copy(folder + "/DelbraneORG.mdb", seeded);
        bare::Db db(seeded);
        db.exec("BEGIN");
        bare::Statement header(db.db(), "INSERT INTO 見積書テーブル (見積書Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, "
                                        "有効期限, 消費税区分, 消費税率, 合計金額, 備考Ｎｏ１, 備考１) VALUES (?1, '2024/05/06', 7, "
                                        "'山田建設', 3, '倉庫改修', '2024/06/06', 1, 10.0, 33000000, 999, '振込')");
        bare::Statement line(db.db(), "INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ) "
                                      "VALUES (?1, ?2, 12, '鉄筋工事', 1.5, 'ｔ', 12345000, 18517500, '1')");
        for (int n = 1; n <= 1 + MergedDocuments; ++n) {
            header.number(1, n);
            header.step();
            for (int l = 1; l <= (n == 1 ? 200 : MergedLines); ++l) {
                line.number(1, n);
                line.number(2, l);
                line.step();
            }
        }
        db.exec("COMMIT");
    }

    void freshWorkingFile() const { bare::FreshCopy(seeded, working); }
};

Drive& TheDrive()
{
    static Drive drive;
    return drive;
}

std::vector<long> MergeSources()
{
    std::vector<long> sources;
    for (long n = 2; n <= 1 + MergedDocuments; ++n)
        sources.push_back(n);
    return sources;
}

// --- the program's procedures ------------------------------------------------------

void Copy200Lines_Layer(benchmark::State& state)
{
    TheDrive().freshWorkingFile();
    ADODB::Connection cn;
    OpenConnection(cn, TheDrive().working);
    const QString target = QStringLiteral("請求書");
    for (auto _ : state) {
        const long number = NextDocumentNumber(cn, target).number;
        QString failure;
        if (!CopyDocument(cn, QStringLiteral("見積書"), 1, target, number, IssueDate, &failure))
            state.SkipWithError(failure.toStdString().c_str());
    }
    CloseConnection(cn);
}
BENCHMARK(Copy200Lines_Layer)->Unit(benchmark::kMillisecond);

void Merge5x40Lines_Layer(benchmark::State& state)
{
    TheDrive().freshWorkingFile();
    ADODB::Connection cn;
    OpenConnection(cn, TheDrive().working);
    const QString kind = QStringLiteral("見積書");
    const std::vector<long> sources = MergeSources();
    for (auto _ : state) {
        const long number = NextDocumentNumber(cn, kind).number;
        QString failure;
        if (!MergeDocuments(cn, kind, sources, number, IssueDate, nullptr, &failure))
            state.SkipWithError(failure.toStdString().c_str());
    }
    CloseConnection(cn);
}
BENCHMARK(Merge5x40Lines_Layer)->Unit(benchmark::kMillisecond);

// --- the bare twins ------------------------------------------------------------------

const char* const HeaderCopy =
    "INSERT INTO %1テーブル (%1Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, 有効期限, 消費税区分, 消費税率, 合計金額, "
    "備考Ｎｏ１, 備考１, 備考Ｎｏ２, 備考２, 備考Ｎｏ３, 備考３, 備考Ｎｏ４, 備考４, 備考Ｎｏ５, 備考５) "
    "SELECT ?1, ?2, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, ?3, 消費税区分, 消費税率, 合計金額, "
    "備考Ｎｏ１, 備考１, 備考Ｎｏ２, 備考２, 備考Ｎｏ３, 備考３, 備考Ｎｏ４, 備考４, 備考Ｎｏ５, 備考５ "
    "FROM 見積書テーブル WHERE 見積書Ｎｏ = ?4";
const char* const LinesCopy =
    "INSERT INTO %1明細 (%1書Ｎｏ, 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ) "
    "SELECT ?1, 明細行 + ?2, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ FROM 見積明細 WHERE 見積書Ｎｏ = ?3";

// The highest stored number plus 1.
long long NextNumber(bare::Statement& highest)
{
    long long number = 1;
    if (highest.step())
        number = sqlite3_column_int64(highest.get(), 0) + 1;
    highest.run();
    return number;
}

void Copy200Lines_Bare(benchmark::State& state)
{
    TheDrive().freshWorkingFile();
    bare::Db db(TheDrive().working);
    bare::Statement next(db.db(), "SELECT Max(請求書Ｎｏ) FROM 請求書テーブル");
    bare::Statement header(db.db(), QString::fromUtf8(HeaderCopy).arg(QStringLiteral("請求書")));
    bare::Statement lines(db.db(), QString::fromUtf8(LinesCopy).arg(QStringLiteral("請求")));
    for (auto _ : state) {
        const long long number = NextNumber(next);
        db.exec("BEGIN");
        header.number(1, number);
        header.text(2, IssueDate);
        header.text(3, QStringLiteral("2024/08/01"));
        header.number(4, 1);
        header.run();
        lines.number(1, number);
        lines.number(2, 0);
        lines.number(3, 1);
        lines.run();
        db.exec("COMMIT");
    }
}
BENCHMARK(Copy200Lines_Bare)->Unit(benchmark::kMillisecond);

void Merge5x40Lines_Bare(benchmark::State& state)
{
    TheDrive().freshWorkingFile();
    bare::Db db(TheDrive().working);
    bare::Statement next(db.db(), "SELECT Max(見積書Ｎｏ) FROM 見積書テーブル");
    bare::Statement sums(db.db(), "SELECT Sum(合計金額), (SELECT Max(明細行) FROM 見積明細 WHERE 見積書Ｎｏ = ?1) "
                                  "FROM 見積書テーブル WHERE 見積書Ｎｏ = ?1");
    bare::Statement header(db.db(), QString::fromUtf8(HeaderCopy).arg(QStringLiteral("見積書")));
    bare::Statement lines(db.db(), QString::fromUtf8(LinesCopy).arg(QStringLiteral("見積")));
    bare::Statement total(db.db(), "UPDATE 見積書テーブル SET 合計金額 = ?1 WHERE 見積書Ｎｏ = ?2");
    const std::vector<long> sources = MergeSources();
    for (auto _ : state) {
        const long long number = NextNumber(next);
        db.exec("BEGIN");
        long long sum = 0, shift = 0;
        std::vector<long long> last;
        for (long source : sources) {
            sums.number(1, source);
            if (sums.step()) {
                sum += sqlite3_column_int64(sums.get(), 0);
                last.push_back(sqlite3_column_int64(sums.get(), 1));
            }
            sums.run();
        }
        header.number(1, number);
        header.text(2, IssueDate);
        header.text(3, QStringLiteral("2024/08/01"));
        header.number(4, sources.front());
        header.run();
        for (std::size_t i = 0; i < sources.size(); ++i) {
            lines.number(1, number);
            lines.number(2, shift);
            lines.number(3, sources[i]);
            lines.run();
            shift += last[i];
        }
        total.number(1, sum);
        total.number(2, number);
        total.run();
        db.exec("COMMIT");
    }
}
BENCHMARK(Merge5x40Lines_Bare)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    vb::SetProgramIdentity(QuarvelIdentity());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("_Layer", "layer (ms)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
