// The database layer's own costs: a statement translated and run, a static
// recordset of 10,000 rows read at open, finds over a 500-row dynaset and
// edits of every row of it.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

void BM_ExecuteInsert(benchmark::State& state)
{
    DAO::Database db = DAO::OpenDatabase(file().path);
    db.BeginTrans();
    int n = 0;
    for (auto _ : state)
        db.Execute(QString("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要,数量,単価,金額,日付) values(99999, %1, 'x', '1', '10', '10', #2021/02/03#)").arg(++n));
    db.Rollback();
    db.Close();
}
BENCHMARK(BM_ExecuteInsert);

void BM_StaticRecordsetOf10000Rows(benchmark::State& state)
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
BENCHMARK(BM_StaticRecordsetOf10000Rows)->Unit(benchmark::kMillisecond);

void BM_FindLikeOver500Rows(benchmark::State& state)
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
BENCHMARK(BM_FindLikeOver500Rows);

// The master forms' bulk clear: every row of a 500-row dynaset edited and
// updated in turn, each checked to be still the row the dynaset read.
void BM_EditEveryRowOf500(benchmark::State& state)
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
BENCHMARK(BM_EditEveryRowOf500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterTwinBenchmarks();
    RegisterSortBenchmarks();
    TwinReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
