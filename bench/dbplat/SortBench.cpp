// 100,000 document headers sorted by customer name, as the search screen
// orders them: through the layer's ADO recordset beside bare SQLite stepping
// one prepared statement with the same Japanese collation registered.
#include "platform/db/Ado.h"
#include "platform/db/Collation.h"
#include "platform/db/Dao.h"

#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

using namespace vb;

namespace {

constexpr int Headers = 100000;
const char* const LayerSelect = "SELECT 見積書Ｎｏ, 日付, 得意先名, 合計金額 FROM 見積書テーブル ORDER BY 得意先名, 見積書Ｎｏ";
const char* const BareSelect = "SELECT \"見積書Ｎｏ\", \"日付\", \"得意先名\", \"合計金額\" FROM \"見積書テーブル\" "
                               "ORDER BY \"得意先名\" COLLATE JAPANESE, \"見積書Ｎｏ\"";

// Customer names as the books hold them: kanji with and without a company
// prefix, half- and full-width kana, Latin in both widths and cases.
QStringList customerNames()
{
    const QStringList bases = {
        "青木建設", "鈴木工務店", "佐藤組", "田中設備", "高橋電気", "渡辺塗装", "伊藤住建", "山本興業",
        "中村建材", "小林土木", "加藤リフォーム", "吉田ハウス", "山田工業", "佐々木商店", "松本建築", "井上防水",
        "ｱｵｷ", "ｽｽﾞｷｺｳﾑﾃﾝ", "ｻﾄｳｸﾞﾐ", "アオキ商事", "スズキ設計", "あおば不動産", "みどり住宅", "ABC Homes",
        "ａｂｃ住宅", "ＡＢＣ開発", "K-Style", "ｋｓ工房", "Ｔ＆Ｍ", "sunrise", "東京ガス工事", "大阪リビング"};
    const QStringList prefixes = {"", "株式会社", "有限会社", "（株）", "㈲"};
    QStringList names;
    for (const QString& base : bases)
        for (const QString& prefix : prefixes)
            for (int branch = 0; branch < 20; ++branch)
                names << prefix + base + (branch ? QStringLiteral(" 第%1支店").arg(branch) : QString());
    return names;
}

struct HeaderFile {
    QTemporaryDir dir;
    QString path;

    HeaderFile()
    {
        path = dir.path() + "/sort.mdb";
        DAO::Database db = DAO::CreateDatabase(path);
        db.Execute("CREATE TABLE 見積書テーブル (見積書Ｎｏ LONG, 日付 DATETIME, 得意先名 TEXT(80), 合計金額 DOUBLE, "
                   "CONSTRAINT 見積書Ｎｏ PRIMARY KEY (見積書Ｎｏ))");
        db.Close();
        // The rows are written bare: only the reading is measured.
        const QStringList names = customerNames();
        sqlite3* raw = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO \"見積書テーブル\" VALUES (?1, ?2, ?3, ?4)", -1, &st, nullptr);
        for (int n = 1; n <= Headers; ++n) {
            const QByteArray name = names[(n * 7919) % names.size()].toUtf8();
            const QByteArray date = QStringLiteral("20%1/%2/%3").arg(10 + n % 15).arg(1 + n % 12, 2, 10, QLatin1Char('0'))
                                        .arg(1 + n % 28, 2, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_int(st, 1, n);
            sqlite3_bind_text(st, 2, date.constData(), date.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, name.constData(), name.size(), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 4, 1000.0 * (n % 977));
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(raw);
    }
};

HeaderFile& headerFile()
{
    static HeaderFile f;
    return f;
}

// The bare twin: one prepared statement, every row's columns read into the
// values a program keeps (numbers as numbers, texts as QString).
struct BareSort {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;

    BareSort()
    {
        sqlite3_open_v2(headerFile().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        dbcore::RegisterCollations(db);
        sqlite3_prepare_v2(db, BareSelect, -1, &st, nullptr);
    }
    ~BareSort()
    {
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
    }
    long long run()
    {
        long long sum = 0;
        sqlite3_reset(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_int64(st, 0) + static_cast<long long>(sqlite3_column_double(st, 3));
            for (int i : {1, 2})
                sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                         sqlite3_column_bytes(st, i)).size();
        }
        return sum;
    }
};

long long layerSort(ADODB::Connection& cn)
{
    ADODB::Recordset rs;
    rs.Open(LayerSelect, cn, 3, -1, -1);
    const long long rows = rs.RecordCount();
    rs.Close();
    return rows;
}

// Seconds of the fastest of a few bare sorts, measured once a run.
double bareSeconds()
{
    static const double seconds = [] {
        BareSort bare;
        double best = 1e9;
        for (int i = 0; i < 4; ++i) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(bare.run());
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    }();
    return seconds;
}

void BM_SortHeadersByCustomerName_Bare(benchmark::State& state)
{
    BareSort bare;
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.run());
}
BENCHMARK(BM_SortHeadersByCustomerName_Bare)->Unit(benchmark::kMillisecond);

// The layer's sort, with its time as a multiple of the bare one (x_bare).
void BM_SortHeadersByCustomerName_Layer(benchmark::State& state)
{
    const double bare = bareSeconds();
    ADODB::Connection cn;
    cn.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + headerFile().path + ";Persist Security Info=False");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(layerSort(cn));
    const double layer = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
        / static_cast<double>(state.iterations());
    state.counters["x_bare"] = layer / bare;
    cn.Close();
}
BENCHMARK(BM_SortHeadersByCustomerName_Layer)->Unit(benchmark::kMillisecond);

} // namespace
