// The layer beside bare SQLite doing the same work with prepared statements
// on a file of the same schema; both sides' times are means of their
// iterations. Before the run both saves are checked to leave the same rows.
// - Save200Lines: the layer runs the screen's statement texts (the header's
//   and the lines' DELETE, the header and 200 line INSERTs, composed untimed)
//   through Execute in one transaction; the twin binds the same values to
//   prepared statements in one transaction.
// - LikeSearch100000 and LikeInside100000: the layer opens a DAO snapshot
//   of the headers whose customer name matches a Like pattern (a prefix, or
//   a part anywhere with Latin letters of either case), every row read; the
//   twin steps the same SELECT with SQLite's LIKE and keeps every row's
//   values.
#include "TwinBench.h"

#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "platform/db/Ado.h"
#include "platform/db/Dao.h"

using namespace vb;

namespace {

constexpr int Lines = 200;
constexpr int Headers = 100000;

QString Connect(const QString& path)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Persist Security Info=False";
}

// The header and line tables as the working file keeps them.
void MakeTables(const QString& path)
{
    DAO::Database db = DAO::CreateDatabase(path);
    QString header = "CREATE TABLE 見積書テーブル (見積書Ｎｏ LONG, 日付 DATETIME, 得意先Ｎｏ LONG, 得意先名 TEXT(255), "
                     "工事Ｎｏ LONG, 工事名 TEXT(80), 有効期限 DATETIME, 消費税区分 LONG, 消費税率 DOUBLE, 合計金額 CURRENCY";
    for (const char* d : {"１", "２", "３", "４", "５"})
        header += QString(", 備考Ｎｏ%1 LONG, 備考%1 TEXT(255)").arg(QString::fromUtf8(d));
    db.Execute(header + ", 行Ｎｏ LONG, CONSTRAINT 見積書Ｎｏ PRIMARY KEY (見積書Ｎｏ))");
    db.Execute("CREATE TABLE 見積明細 (見積書Ｎｏ LONG, 明細行 LONG, 摘要Ｃｄ LONG, 摘要 TEXT(255), 数量 DOUBLE, 単位 TEXT(20), "
               "単価 CURRENCY, 金額 CURRENCY, 合計フラグ TEXT(3), CONSTRAINT primarykey PRIMARY KEY (見積書Ｎｏ, 明細行))");
    db.Close();
}

sqlite3* OpenBare(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    return st;
}

void Text(sqlite3_stmt* st, int i, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_bind_text(st, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

void Step(sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        qFatal("step: %s", sqlite3_errmsg(sqlite3_db_handle(st)));
    sqlite3_reset(st);
}

// Every row of a table as SQLite's quote() writes it, to compare end states.
QByteArray Dump(const QString& path, const char* table)
{
    sqlite3* db = OpenBare(path);
    sqlite3_stmt* cols = Prepare(db, QByteArray("SELECT * FROM \"") + table + "\" LIMIT 0");
    QByteArray select = "SELECT ";
    for (int i = 0; i < sqlite3_column_count(cols); ++i)
        select += QByteArray(i ? " || '|' || " : "") + "quote(\"" + sqlite3_column_name(cols, i) + "\")";
    sqlite3_finalize(cols);
    sqlite3_stmt* st = Prepare(db, select + " FROM \"" + table + "\" ORDER BY 1");
    QByteArray out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + QByteArray("\n");
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// --- Saving a document -------------------------------------------------------------

struct SaveFiles {
    QTemporaryDir dir;
    QString layer = dir.path() + "/layer.mdb";
    QString bare = dir.path() + "/bare.mdb";
    SaveFiles()
    {
        MakeTables(layer);
        QFile::copy(layer, bare);
    }
};

SaveFiles& Save()
{
    static SaveFiles f;
    return f;
}

// The texts of the entry screen's save, built with the values: the old
// lines and header deleted, the header and its lines inserted.
QStringList SaveStatements(int round)
{
    QStringList sql;
    sql << "DELETE from 見積明細 where 見積書Ｎｏ = 12 " << "DELETE from 見積書テーブル where 見積書Ｎｏ = 12 ";
    sql << QString("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,"
                   "合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５) values ( 12,  "
                   "#2019/05/%1# , 7,  '山田建設' , 3, '外壁塗装' ,  NULL , 1, 5, %2,  3 ,  'O''Brien様' , 0 ,  NULL , 0 ,  "
                   "NULL , 0 ,  NULL , 999 ,  '50%引き'  ) ")
               .arg(round % 28 + 1, 2, 10, QLatin1Char('0'))
               .arg(15750 + round);
    for (int line = 1; line <= Lines; ++line)
        sql << QString("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( 12, %1 , %2,  "
                       "'足場%1' , %3, '式' , %4, %5,  '1') ")
                   .arg(line)
                   .arg(line % 400)
                   .arg(line % 7 + 0.5)
                   .arg(1500 + round)
                   .arg((line % 7 + 0.5) * (1500 + round));
    return sql;
}

// The save through the layer, in one transaction.
void SaveThroughLayer(ADODB::Connection& cn, const QStringList& statements)
{
    cn.BeginTrans();
    for (const QString& sql : statements)
        cn.Execute(sql);
    cn.CommitTrans();
}

struct BareSave {
    sqlite3* db;
    sqlite3_stmt *begin, *commit, *deleteLines, *deleteHeader, *header, *line;
    explicit BareSave(const QString& path) : db(OpenBare(path))
    {
        begin = Prepare(db, "BEGIN");
        commit = Prepare(db, "COMMIT");
        deleteLines = Prepare(db, "DELETE FROM 見積明細 WHERE 見積書Ｎｏ = ?1");
        deleteHeader = Prepare(db, "DELETE FROM 見積書テーブル WHERE 見積書Ｎｏ = ?1");
        header = Prepare(db, "INSERT INTO 見積書テーブル (見積書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,"
                             "消費税率,合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５) "
                             "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19,?20)");
        line = Prepare(db, "INSERT INTO 見積明細 (見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) "
                           "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9)");
    }
    ~BareSave()
    {
        for (sqlite3_stmt* st : {begin, commit, deleteLines, deleteHeader, header, line})
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    void save(int round)
    {
        Step(begin);
        sqlite3_bind_int64(deleteLines, 1, 12);
        Step(deleteLines);
        sqlite3_bind_int64(deleteHeader, 1, 12);
        Step(deleteHeader);
        sqlite3_bind_int64(header, 1, 12);
        Text(header, 2, QString::asprintf("2019/05/%02d", round % 28 + 1));
        sqlite3_bind_int64(header, 3, 7);
        Text(header, 4, "山田建設");
        sqlite3_bind_int64(header, 5, 3);
        Text(header, 6, "外壁塗装");
        sqlite3_bind_null(header, 7);
        sqlite3_bind_int64(header, 8, 1);
        sqlite3_bind_double(header, 9, 5);
        sqlite3_bind_int64(header, 10, (15750LL + round) * 10000);
        sqlite3_bind_int64(header, 11, 3);
        Text(header, 12, "O'Brien様");
        for (int i : {13, 15, 17})
            sqlite3_bind_int64(header, i, 0);
        for (int i : {14, 16, 18})
            sqlite3_bind_null(header, i);
        sqlite3_bind_int64(header, 19, 999);
        Text(header, 20, "50%引き");
        Step(header);
        for (int n = 1; n <= Lines; ++n) {
            const double quantity = n % 7 + 0.5;
            sqlite3_bind_int64(line, 1, 12);
            sqlite3_bind_int64(line, 2, n);
            sqlite3_bind_int64(line, 3, n % 400);
            Text(line, 4, QString("足場%1").arg(n));
            sqlite3_bind_double(line, 5, quantity);
            Text(line, 6, "式");
            sqlite3_bind_int64(line, 7, (1500LL + round) * 10000);
            sqlite3_bind_int64(line, 8, std::llround(quantity * (1500 + round) * 10000));
            Text(line, 9, "1");
            Step(line);
        }
        Step(commit);
    }
};

void Save200Lines_Layer(benchmark::State& state)
{
    ADODB::Connection cn;
    cn.Open(Connect(Save().layer));
    int round = 0;
    for (auto _ : state) {
        // The texts are the screen's work; the layer's begins with Execute.
        state.PauseTiming();
        const QStringList statements = SaveStatements(++round);
        state.ResumeTiming();
        SaveThroughLayer(cn, statements);
    }
    cn.Close();
}

void Save200Lines_Bare(benchmark::State& state)
{
    BareSave bare(Save().bare);
    int round = 0;
    for (auto _ : state)
        bare.save(++round);
}

// Both ways leave the same rows.
bool SameSavedRows()
{
    {
        ADODB::Connection cn;
        cn.Open(Connect(Save().layer));
        SaveThroughLayer(cn, SaveStatements(1));
        cn.Close();
        BareSave(Save().bare).save(1);
    }
    return Dump(Save().layer, "見積明細") == Dump(Save().bare, "見積明細")
        && Dump(Save().layer, "見積書テーブル") == Dump(Save().bare, "見積書テーブル");
}

// --- The kana search ---------------------------------------------------------------

struct SearchFile {
    QTemporaryDir dir;
    QString path = dir.path() + "/search.mdb";
    SearchFile()
    {
        MakeTables(path);
        // Names beginning with one of 45 half-width kana, some with Latin
        // letters and full-width kana after them.
        const QString kana = QString::fromUtf8("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦ");
        DAO::Database db = DAO::OpenDatabase(path);
        db.BeginTrans();
        for (int n = 1; n <= Headers; ++n)
            db.Execute(QString("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先Ｎｏ,得意先名,合計金額) values(%1, #2020/%2/01#, %3, "
                               "'%4%5ｹﾝｾﾂ%6', %7)")
                           .arg(n).arg(n % 12 + 1).arg(n % 400)
                           .arg(kana[n % kana.size()]).arg(kana[(n / 45) % kana.size()])
                           .arg(n % 3 ? QString("Co") : QString::fromUtf8("株式会社"))
                           .arg(n * 10));
        db.CommitTrans();
        db.Close();
    }
};

SearchFile& Search()
{
    static SearchFile f;
    return f;
}

// The rows whose name matches, read whole, through a DAO snapshot.
void SearchThroughLayer(benchmark::State& state, const char* pattern)
{
    DAO::Database db = DAO::OpenDatabase(Search().path);
    const QString sql = QString("SELECT 見積書Ｎｏ, 日付, 得意先名 FROM 見積書テーブル WHERE 得意先名 Like '%1'").arg(QString::fromUtf8(pattern));
    long found = 0;
    for (auto _ : state) {
        DAO::Recordset rs = db.OpenRecordset(sql, dbOpenSnapshot);
        found = rs.RecordCount();
        rs.Close();
    }
    state.counters["rows"] = static_cast<double>(found);
    db.Close();
}

// The same rows read by SQLite's own LIKE into plain values.
void SearchBare(benchmark::State& state, const char* pattern)
{
    sqlite3* db = OpenBare(Search().path);
    sqlite3_stmt* st = Prepare(db, QByteArray("SELECT 見積書Ｎｏ, 日付, 得意先名 FROM 見積書テーブル WHERE 得意先名 LIKE '") + pattern + "'");
    long found = 0;
    for (auto _ : state) {
        std::vector<std::tuple<long long, QString, QString>> rows;
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.emplace_back(sqlite3_column_int64(st, 0),
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
        sqlite3_reset(st);
        found = static_cast<long>(rows.size());
    }
    state.counters["rows"] = static_cast<double>(found);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void LikeSearch100000_Layer(benchmark::State& state) { SearchThroughLayer(state, "ｱ*"); }
void LikeSearch100000_Bare(benchmark::State& state) { SearchBare(state, "ｱ%"); }
// A part of the name anywhere, with Latin letters of either case.
void LikeInside100000_Layer(benchmark::State& state) { SearchThroughLayer(state, "*ｹﾝｾﾂco"); }
void LikeInside100000_Bare(benchmark::State& state) { SearchBare(state, "%ｹﾝｾﾂco"); }

} // namespace

void RegisterTwinBenchmarks()
{
    if (!SameSavedRows())
        qFatal("the layer and bare SQLite left different rows");
    benchmark::RegisterBenchmark("Save200Lines/layer", Save200Lines_Layer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Save200Lines/bare", Save200Lines_Bare)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LikeSearch100000/layer", LikeSearch100000_Layer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LikeSearch100000/bare", LikeSearch100000_Bare)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LikeInside100000/layer", LikeInside100000_Layer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LikeInside100000/bare", LikeInside100000_Bare)->Unit(benchmark::kMillisecond);
}

// --- The ratio table -----------------------------------------------------------------

void TwinReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        if (!benchreps::Counts(r))
            continue;
        const std::string name = r.run_name.function_name;
        const auto slash = name.rfind('/');
        if (slash == std::string::npos)
            continue;
        const std::string side = name.substr(slash + 1);
        if (side != "layer" && side != "bare")
            continue;
        Times& times = side == "layer" ? pairs_[name.substr(0, slash)].layer : pairs_[name.substr(0, slash)].bare;
        if (benchreps::AlreadyIn(r, times.real))
            continue;
        times.real.add(r.GetAdjustedRealTime());
        times.cpu.add(r.GetAdjustedCPUTime());
        times.unit = r.time_unit;
    }
}

void TwinReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%-22s %14s %14s %8s %14s %14s %8s %8s\n", "layer vs bare", "layer real", "bare real", "ratio",
                "layer cpu", "bare cpu", "ratio", "best");
    for (const auto& [name, p] : pairs_) {
        if (p.layer.real.empty() || p.bare.real.empty() || p.bare.real.best() <= 0 || p.bare.cpu.best() <= 0)
            continue;
        const char* unit = benchmark::GetTimeUnitString(p.layer.unit);
        std::printf("%-22s %11.3f %-2s %11.3f %-2s %7.2fx %11.3f %-2s %11.3f %-2s %7.2fx %7.2fx\n", name.c_str(),
                    p.layer.real.median(), unit, p.bare.real.median(), unit,
                    p.layer.real.median() / p.bare.real.median(), p.layer.cpu.median(), unit, p.bare.cpu.median(), unit,
                    p.layer.cpu.median() / p.bare.cpu.median(), p.layer.real.best() / p.bare.real.best());
    }
    std::fflush(stdout);
}
