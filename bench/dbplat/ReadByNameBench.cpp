// Reading a 200-line document field by field by name, as the entry and print
// screens do, beside its bare twin.
// - Layer: the document's SELECT opened through DAO (snapshot or dynaset)
//   or ADO (static), every field of every row read by its name.
// - Bare: the same SELECT stepped as one prepared statement, every column
//   read by its index into the values a program keeps.
// Each layer side reports ratio_to_bare: its mean CPU time per read over the
// mean CPU time of the bare read (measured once a run over 0.3 s).
#include "platform/db/Ado.h"
#include "platform/db/Dao.h"

#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sqlite3.h>

using namespace vb;

namespace {

constexpr int DocumentNumber = 12;
constexpr int Lines = 200;
const char* const DocumentSelect = "SELECT * FROM 見積明細 WHERE 見積書Ｎｏ=12 ORDER BY 明細行";

// The detail table as the working file holds it, with a hundred documents of
// twenty lines around the one of 200.
struct DetailFile {
    QTemporaryDir dir;
    QString path;
    QStringList names;

    DetailFile()
    {
        path = dir.path() + "/read.mdb";
        DAO::Database db = DAO::CreateDatabase(path);
        db.Execute("CREATE TABLE 見積明細 (見積書Ｎｏ LONG, 明細行 LONG, 摘要Ｃｄ LONG, 摘要 TEXT(255), 数量 DOUBLE, "
                   "単位 TEXT(20), 単価 CURRENCY, 金額 CURRENCY, 合計フラグ TEXT(3), "
                   "CONSTRAINT primarykey PRIMARY KEY (見積書Ｎｏ, 明細行))");
        db.BeginTrans();
        for (int n = 1; n <= 100; ++n) {
            const int lines = n == DocumentNumber ? Lines : 20;
            for (int line = 1; line <= lines; ++line)
                db.Execute(QString("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) "
                                   "values(%1, %2, %3, '型枠工事 %2', 2.5, 'ｍ２', 1234.5, 3086.25, '')")
                               .arg(n).arg(line).arg(line % 400 + 1));
        }
        db.CommitTrans();
        DAO::Recordset rs = db.OpenRecordset(DocumentSelect);
        for (const DAO::Field& f : rs.Fields().items())
            names << f.Name();
        rs.Close();
        db.Close();
    }
};

DetailFile& detailFile()
{
    static DetailFile f;
    return f;
}

// The bare twin: one prepared statement, columns read by index into the
// values a program keeps (numbers as numbers, texts as QString).
struct BareReader {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;

    BareReader()
    {
        sqlite3_open_v2(detailFile().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db, "SELECT * FROM 見積明細 WHERE 見積書Ｎｏ=?1 ORDER BY 明細行", -1, &st, nullptr);
    }
    ~BareReader()
    {
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
    }
    long long readDocument()
    {
        long long sum = 0;
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, DocumentNumber);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: sum += sqlite3_column_int64(st, i); break;
                case SQLITE_FLOAT: sum += static_cast<long long>(sqlite3_column_double(st, i)); break;
                case SQLITE_NULL: break;
                default:
                    sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                             sqlite3_column_bytes(st, i)).size();
                }
            }
        }
        return sum;
    }
};

// The CPU time of this thread: other work on the machine does not count.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Seconds one bare read takes, measured once a run.
double bareSeconds()
{
    static const double seconds = [] {
        BareReader bare;
        for (int i = 0; i < 20; ++i)
            benchmark::DoNotOptimize(bare.readDocument());
        const double start = cpuSeconds();
        int runs = 0;
        while (cpuSeconds() - start < 0.3) {
            benchmark::DoNotOptimize(bare.readDocument());
            ++runs;
        }
        return (cpuSeconds() - start) / runs;
    }();
    return seconds;
}

// Runs the layer's read and reports its time as a multiple of the bare one.
template <class Read>
void againstBare(benchmark::State& state, Read&& read)
{
    const double bare = bareSeconds();
    const double start = cpuSeconds();
    for (auto _ : state)
        benchmark::DoNotOptimize(read());
    const double each = (cpuSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["ratio_to_bare"] = each / bare;
}

void ReadByName_Bare(benchmark::State& state)
{
    BareReader bare;
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.readDocument());
}
BENCHMARK(ReadByName_Bare)->Unit(benchmark::kMicrosecond);

// Every field of every row by name, as a screen reads a document.
template <class Recordset>
long long readByName(Recordset& rs, const QStringList& names)
{
    long long filled = 0;
    for (; !rs.Eof(); rs.MoveNext())
        for (const QString& name : names)
            filled += rs.Fields(name).Value().isNull() ? 0 : 1;
    rs.Close();
    return filled;
}

void daoRead(benchmark::State& state, int type)
{
    const QStringList names = detailFile().names;
    DAO::Database db = DAO::OpenDatabase(detailFile().path);
    againstBare(state, [&] {
        DAO::Recordset rs = db.OpenRecordset(DocumentSelect, type);
        return readByName(rs, names);
    });
    db.Close();
}

void ReadByName_Dao(benchmark::State& state) { daoRead(state, dbOpenSnapshot); }
BENCHMARK(ReadByName_Dao)->Unit(benchmark::kMicrosecond);

// The same through a dynaset, which looks whether its rows changed.
void ReadByName_DaoDynaset(benchmark::State& state) { daoRead(state, dbOpenDynaset); }
BENCHMARK(ReadByName_DaoDynaset)->Unit(benchmark::kMicrosecond);

void ReadByName_Ado(benchmark::State& state)
{
    const QStringList names = detailFile().names;
    ADODB::Connection cn;
    cn.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + detailFile().path);
    againstBare(state, [&] {
        ADODB::Recordset rs;
        rs.Open(DocumentSelect, cn, ADODB::adOpenStatic, ADODB::adLockReadOnly);
        return readByName(rs, names);
    });
    cn.Close();
}
BENCHMARK(ReadByName_Ado)->Unit(benchmark::kMicrosecond);

} // namespace
