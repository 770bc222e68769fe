// The database layer's own costs, each beside its bare twin on the same
// file; the table of ratios (with TwinBench, ReadByNameBench and SortBench)
// follows the run.
// - ExecuteInsert: the layer translates and runs a Jet INSERT text (a date
//   literal, quoted figures) inside a transaction; the twin builds its
//   SQLite INSERT text the same way (QString::arg with the line number on
//   every insert, the values written as the layer stores them: the price in
//   ten-thousandths, the date as its text) and prepares, steps and finalizes
//   it, as a program running a statement text does. Before, the twin bound
//   the number to one statement prepared once, and built no text.
// - StaticRecordsetOf10000Rows: the layer opens a static recordset of 10,000
//   ordered rows, all read and held until it closes; the twin steps the same
//   SELECT and keeps every row's values in a vector (the same rows and
//   columns read; its date stays text where the layer parses it).
// - FindLikeOver500Rows: the layer's FindNext with a Like pattern from the
//   first row of a 500-row dynaset; the twin asks for the first row after
//   the first whose text matches, with one prepared statement (the same
//   rows tested by the same pattern).
// - EditEveryRowOf500: the layer edits and updates every row of a 500-row
//   dynaset, each checked to be still the row it read; the twin runs one
//   prepared UPDATE per row that changes it only while it still holds the
//   text read, and counts that it did (the same statement, values and
//   check per row).
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "TwinBench.h"
#include "platform/db/Ado.h"
#include "platform/db/Dao.h"

using namespace vb;

namespace {

struct File {
    QTemporaryDir dir;
    QString path;
    File()
    {
        path = dir.path() + "/bench.mdb";
        DAO::Database db = DAO::CreateDatabase(path);
        db.Execute("CREATE TABLE 見積明細 (見積書Ｎｏ LONG, 明細行 LONG, 摘要 TEXT(255), 数量 DOUBLE, 単価 CURRENCY, 金額 DOUBLE, 日付 DATETIME)");
        db.Execute("CREATE TABLE 備考テーブル (Ｎｏ LONG, 備考内容 TEXT(255))");
        db.BeginTrans();
        for (int n = 1; n <= 10000; ++n)
            db.Execute(QString("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要,数量,単価,金額,日付) values(%1, %2, '材料費', '2', '1234.5', '2469', #2020/01/%3#)")
                           .arg(n / 20 + 1).arg(n % 20 + 1).arg(n % 28 + 1));
        for (int n = 1; n <= 500; ++n)
            db.Execute(QString("INSERT into 備考テーブル(Ｎｏ,備考内容) values(%1, '備考 %1')").arg(n));
        db.CommitTrans();
        db.Close();
    }
};

File& file()
{
    static File f;
    return f;
}

void ExecuteInsert_Layer(benchmark::State& state)
{
    DAO::Database db = DAO::OpenDatabase(file().path);
    db.BeginTrans();
    int n = 0;
    for (auto _ : state)
        db.Execute(QString("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要,数量,単価,金額,日付) values(99999, %1, 'x', '1', '10', '10', #2021/02/03#)").arg(++n));
    db.Rollback();
    db.Close();
}

void ExecuteInsert_Bare(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file().path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    int n = 0;
    for (auto _ : state) {
        // The text with its values, built as the layer's caller builds its own.
        const QByteArray sql = QString("INSERT INTO \"見積明細\" (\"見積書Ｎｏ\", \"明細行\", \"摘要\", \"数量\", \"単価\", \"金額\", \"日付\") "
                                       "VALUES (99999, %1, 'x', 1.0, 100000, 10.0, '2021/02/03')")
                                   .arg(++n)
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

void StaticRecordsetOf10000Rows_Layer(benchmark::State& state)
{
    ADODB::Connection cn;
    cn.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file().path + ";Persist Security Info=False");
    for (auto _ : state) {
        ADODB::Recordset rs;
        rs.Open("SELECT * from 見積明細 order by 見積書Ｎｏ, 明細行", cn, 3, -1, -1);
        benchmark::DoNotOptimize(rs.RecordCount());
        rs.Close();
    }
    cn.Close();
}

void StaticRecordsetOf10000Rows_Bare(benchmark::State& state)
{
    struct Row {
        long long number, line;
        QString text;
        double quantity;
        long long price;
        double amount;
        QString date;
    };
    sqlite3* db = nullptr;
    sqlite3_open_v2(file().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM \"見積明細\" ORDER BY \"見積書Ｎｏ\", \"明細行\"", -1, &st, nullptr);
    const auto text = [&st](int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    for (auto _ : state) {
        std::vector<Row> rows;
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), text(2), sqlite3_column_double(st, 3),
                            sqlite3_column_int64(st, 4), sqlite3_column_double(st, 5), text(6)});
        sqlite3_reset(st);
        benchmark::DoNotOptimize(rows.size());
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}

void FindLikeOver500Rows_Layer(benchmark::State& state)
{
    DAO::Database db = DAO::OpenDatabase(file().path);
    DAO::Recordset rs = db.OpenRecordset("SELECT * from 備考テーブル", dbOpenDynaset);
    for (auto _ : state) {
        rs.MoveFirst();
        rs.FindNext("[備考内容] LIKE \"*499*\"");
        benchmark::DoNotOptimize(rs.NoMatch());
    }
    rs.Close();
    db.Close();
}

void FindLikeOver500Rows_Bare(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM \"備考テーブル\" WHERE rowid > (SELECT min(rowid) FROM \"備考テーブル\") "
                           "AND \"備考内容\" LIKE '%499%' ORDER BY rowid LIMIT 1",
                       -1, &st, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sqlite3_step(st) != SQLITE_ROW);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}

// The master forms' bulk clear: every row of a 500-row dynaset edited and
// updated in turn, each checked to be still the row the dynaset read.
void EditEveryRowOf500_Layer(benchmark::State& state)
{
    DAO::Database db = DAO::OpenDatabase(file().path);
    DAO::Recordset rs = db.OpenRecordset("SELECT * from 備考テーブル", dbOpenDynaset);
    db.BeginTrans();
    int n = 0;
    for (auto _ : state) {
        const Variant text(QString::number(++n));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            rs.Edit();
            rs.Fields("備考内容").setValue(text);
            rs.Update();
        }
    }
    db.Rollback();
    rs.Close();
    db.Close();
}

void EditEveryRowOf500_Bare(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file().path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, \"備考内容\" FROM \"備考テーブル\"", -1, &read, nullptr);
    std::vector<std::pair<long long, QByteArray>> rows;
    while (sqlite3_step(read) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(read, 0), reinterpret_cast<const char*>(sqlite3_column_text(read, 1))});
    sqlite3_finalize(read);
    sqlite3_stmt* edit = nullptr;
    sqlite3_prepare_v2(db, "UPDATE \"備考テーブル\" SET \"備考内容\" = ?1 WHERE rowid = ?2 AND \"備考内容\" IS ?3", -1, &edit,
                       nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    int n = 0;
    for (auto _ : state) {
        const QByteArray text = QByteArray::number(++n);
        for (auto& [rowid, held] : rows) {
            sqlite3_bind_text(edit, 1, text.constData(), int(text.size()), SQLITE_STATIC);
            sqlite3_bind_int64(edit, 2, rowid);
            sqlite3_bind_text(edit, 3, held.constData(), int(held.size()), SQLITE_STATIC);
            sqlite3_step(edit);
            sqlite3_reset(edit);
            if (sqlite3_changes(db) != 1)
                state.SkipWithError("a row changed under the edit");
            held = text;
        }
    }
    sqlite3_finalize(edit);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    using Run = void (*)(benchmark::State&);
    struct Pair {
        const char* name;
        Run layer, bare;
        benchmark::TimeUnit unit;
    };
    for (const Pair& p : {Pair{"ExecuteInsert", ExecuteInsert_Layer, ExecuteInsert_Bare, benchmark::kMicrosecond},
                          Pair{"StaticRecordsetOf10000Rows", StaticRecordsetOf10000Rows_Layer,
                               StaticRecordsetOf10000Rows_Bare, benchmark::kMillisecond},
                          Pair{"FindLikeOver500Rows", FindLikeOver500Rows_Layer, FindLikeOver500Rows_Bare,
                               benchmark::kMicrosecond},
                          Pair{"EditEveryRowOf500", EditEveryRowOf500_Layer, EditEveryRowOf500_Bare,
                               benchmark::kMillisecond}}) {
        benchmark::RegisterBenchmark((std::string(p.name) + "/layer").c_str(), p.layer)->Unit(p.unit);
        benchmark::RegisterBenchmark((std::string(p.name) + "/bare").c_str(), p.bare)->Unit(p.unit);
    }
    RegisterTwinBenchmarks();
    RegisterSortBenchmarks();
    TwinReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
