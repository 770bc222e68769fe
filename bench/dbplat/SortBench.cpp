// 100,000 document headers sorted by customer name, as the search screen
// orders them, beside the bare twin; both measured as the mean of their
// iterations.
// - Layer: the layer's static ADO recordset of the ordered SELECT, every row
//   read and held until it closes.
// - Bare: the same SELECT stepped as one prepared statement with the same
//   Japanese collation registered, every row's values kept in a vector.
#include "platform/db/Ado.h"
#include "platform/db/Collation.h"
#include "platform/db/Dao.h"
#include "TwinBench.h"

#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>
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
// values a program keeps (numbers as numbers, texts as QString) and kept,
// all rows at once, as the layer's recordset keeps them until it closes.
struct BareRow {
    long long number;
    QString date;
    QString name;
    double total;
};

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
        std::vector<BareRow> rows;
        sqlite3_reset(st);
        const auto text = [this](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
        };
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(st, 0), text(1), text(2), sqlite3_column_double(st, 3)});
        return static_cast<long long>(rows.size());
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

// Both sides measured the same way: the mean of their iterations, the
// ratio in the table after the run.
void SortHeadersByCustomerName_Bare(benchmark::State& state)
{
    BareSort bare;
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.run());
}

void SortHeadersByCustomerName_Layer(benchmark::State& state)
{
    ADODB::Connection cn;
    cn.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + headerFile().path + ";Persist Security Info=False");
    for (auto _ : state)
        benchmark::DoNotOptimize(layerSort(cn));
    cn.Close();
}

} // namespace

void RegisterSortBenchmarks()
{
    benchmark::RegisterBenchmark("SortHeadersByCustomerName/layer", SortHeadersByCustomerName_Layer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SortHeadersByCustomerName/bare", SortHeadersByCustomerName_Bare)->Unit(benchmark::kMillisecond);
}
