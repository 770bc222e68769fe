// The start-up's database work on a working file of 10,000 documents of 20
// lines each, each beside its bare twin on plain SQLite. A table of the
// ratios follows the run. Before it, both start-ups are checked to leave the
// same file.
// - FixUps: the layer runs FixDocumentData (the dates of 1990 and before
//   moved on 100 years, those past next year back by 12 up to three times,
//   the fifth remark's number cleared and linked again from its text); the
//   twin runs the same updates as plain SQL (bench/BareFixUps.h) in one
//   transaction.
// - Startup: the layer looks at the working file before it writes it
//   (CheckWorkingFile), compacts it (CompactDbFile), checks and upgrades the
//   files (UpgradeDatabaseFiles) and runs the fix-ups; the twin reads the
//   file without a lock (quick_check and the names of its tables), copies it
//   with VACUUM INTO comparing every table's row count, swaps the files by
//   rename, reads the stamps and the columns the upgrade looks at, and runs
//   the fix-ups.
// - TemplateWriting, a first start: the layer writes both templates into an
//   empty program folder (InstallTemplates); the twin writes each from the
//   same table statements and rows, unsynced in one transaction, then
//   flushes it, renames it into place and flushes the folder, as the
//   program puts a template in place.
// - TemplateCheck, every later start: the layer's InstallTemplates finds
//   both templates there; the twin finds the program folder and each
//   template without regard to case (the spelling as given first).
// - Salvage, the keep-aside of a damaged working file (the seeded file with
//   the first interior page of 見積明細 broken): the layer carries what
//   SQLite's recovery finds into a new working file, every value checked
//   (CarryOverReadableRows); the twin is the recovery alone: the copy and
//   the recovery program on it, writing its file of recovered rows.
// SaveDocument200Lines and ReadDocument200Lines measure the layer alone.
#include "bench/BareFixUps.h"
#include "bench/BareSqlite.h"
#include "bench/RatioReporter.h"
#include "common/ProgramIdentity.h"
#include "db/FixData.h"
#include "db/Hannbai.h"
#include "db/Recovery.h"
#include "db/Schema.h"
#include "db/SqliteFile.h"
#include "db/Upgrade.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Dao.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

using namespace vb;

namespace {

constexpr int Documents = 10000;
constexpr int LinesPerDocument = 20;
// The day the benchmarks run on: documents of 1985 and of 2040 are moved.
const QDateTime Today(QDate(2024, 5, 6), QTime(10, 0));
const QStringList Kinds = {"見積書", "請求書", "支払書"};

[[noreturn]] void Fatal(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// --- Plain SQLite -----------------------------------------------------------------

using Bare = bare::Db;
using bare::Statement;

QString Quoted(const QString& name)
{
    return '"' + name + '"';
}

// The local tables of a file with their row counts, as the compaction
// compares them.
QMap<QString, long long> BareCounts(Bare& db)
{
    QMap<QString, long long> counts;
    QStringList tables;
    Statement st(db.db(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                "AND name NOT LIKE '\\_\\_%' ESCAPE '\\'");
    while (st.step())
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    for (const QString& t : tables)
        counts.insert(t, db.number("SELECT count(*) FROM " + Quoted(t)));
    return counts;
}

void BareCompaction(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath() + "/";
    const QString copy = folder + "tmpKESTRUNEL.MDB", save = folder + "savKESTRUNEL.MDB";
    QMap<QString, long long> before;
    {
        Bare db(file);
        before = BareCounts(db);
        db.exec("VACUUM main INTO '" + copy + "'");
    }
    {
        Bare db(copy);
        if (BareCounts(db) != before)
            Fatal("the compacted copy lost rows");
    }
    if (!QFile::rename(file, save) || !QFile::rename(copy, file) || !QFile::remove(save))
        Fatal("compaction renames");
}

// The upgrade's checks: the stamps of the template and the working file,
// and the columns the conversion looks at in the backup template.
void BareUpgradeChecks(const QString& folder)
{
    for (const char* name : {"DelbraneORG.mdb", "Delbrane.mdb"}) {
        Bare db(folder + "/" + QString::fromUtf8(name), SQLITE_OPEN_READONLY);
        if (db.number("PRAGMA user_version") != CurrentSchemaStamp)
            Fatal("not stamped");
    }
    Bare db(folder + "/DelbraneORGB.mdb", SQLITE_OPEN_READONLY);
    for (const char* table : {"工事テーブル", "見積書テーブル", "支払書テーブル", "請求書テーブル", "見積明細", "支払明細",
                              "請求明細", "摘要テーブル"}) {
        Statement st(db.db(), "PRAGMA table_info(" + Quoted(QString::fromUtf8(table)) + ")");
        while (st.step())
            benchmark::DoNotOptimize(sqlite3_column_text(st.get(), 2));
    }
}

// --- The program's drive ---------------------------------------------------------

struct Drive {
    QTemporaryDir dir;
    QString folder, working, seeded;

    Drive()
    {
        qputenv("QUARVEL_DRIVE", QFile::encodeName(dir.path()));
        vb::SetClock([] { return Today; });
        folder = dir.path() + "/QTX/QUARVEL";
        QString error;
        if (!InstallTemplates(&error))
            Fatal("templates: " + error);
        working = folder + "/Delbrane.mdb";
        seeded = folder + "/seeded.mdb";
        QFile::copy(folder + "/DelbraneORG.mdb", seeded);
        Seed();
    }

    // Documents as the entry screen stores them; every 97th dated 1985 and
    // every 89th 2040, every remark text one of the remark master's.
    void Seed() const
    {
        Bare db(seeded);
        db.exec("BEGIN");
        db.exec("UPDATE 備考テーブル SET 備考内容 = '備考' || Ｎｏ");
        for (const QString& kind : Kinds) {
            const QString detail = kind.left(kind.size() - 1) + "明細";
            Statement header(db.db(), "INSERT INTO " + Quoted(kind + "テーブル") + " (" + kind
                                                + "Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, 有効期限, 消費税区分, 消費税率, "
                                                  "合計金額, 備考Ｎｏ５, 備考５) VALUES (?1, ?2, 1, '得意先', 2, '工事', ?3, 1, 10.0, "
                                                  "200000000, 999, ?4)");
            Statement line(db.db(), "INSERT INTO " + Quoted(detail) + " (" + kind
                                              + "Ｎｏ, 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ) VALUES (?1, ?2, 10, "
                                                "'材料費', 2.0, '式', 5000000, 10000000, '')");
            for (int n = 1; n <= Documents; ++n) {
                if (Kinds[n % 3] != kind)
                    continue;
                const int year = n % 97 == 0 ? 1985 : n % 89 == 0 ? 2040 : 2020;
                const QString month = QString::number(n % 12 + 1).rightJustified(2, '0');
                header.number(1, n);
                header.text(2, QString("%1/%2/01").arg(year).arg(month));
                header.text(3, QString("%1/%2/28").arg(year).arg(month));
                header.text(4, QString("備考%1").arg(n % 400 + 1));
                header.step();
                for (int l = 1; l <= LinesPerDocument; ++l) {
                    line.number(1, n);
                    line.number(2, l);
                    line.step();
                }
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

void LayerFixUps(const QString& path)
{
    ADODB::Connection cn;
    if (OpenConnection(cn, path) != 0)
        Fatal("open " + path);
    FixDocumentData(cn);
    CloseConnection(cn);
}

void LayerStartup(const Drive& d)
{
    if (CheckWorkingFile(d.working).state != WorkingFileState::Usable)
        Fatal("check");
    if (CompactDbFile(d.working) != CompactOk)
        Fatal("compaction");
    QString failure;
    if (!UpgradeDatabaseFiles(&failure))
        Fatal("upgrade: " + failure);
    LayerFixUps(d.working);
}

// The working file read as it lies: its pages and its tables' names.
void BareCheck(const QString& file)
{
    Bare db("file:" + file + "?mode=ro&immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    Statement check(db.db(), "PRAGMA quick_check(1)");
    if (!check.step() || QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != "ok")
        Fatal("quick_check");
    check.run();
    Statement names(db.db(), "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')");
    names.run();
}

void BareStartup(const Drive& d)
{
    BareCheck(d.working);
    BareCompaction(d.working);
    BareUpgradeChecks(d.folder);
    Bare db(d.working);
    db.exec("BEGIN");
    bare::FixUps(db, Today.date().year());
    db.exec("COMMIT");
}

// Both sides leave the same file behind.
void CheckSameEndState()
{
    const Drive& d = TheDrive();
    d.freshWorkingFile();
    LayerStartup(d);
    const QStringList layer = bare::Contents(d.working);
    d.freshWorkingFile();
    BareStartup(d);
    if (bare::Contents(d.working) != layer)
        Fatal("the bare start-up does not end as the layer's does");
}

// --- Benchmarks ---------------------------------------------------------------------

// `work` on a fresh copy of the seeded working file, the copying not timed.
template <class Work>
void OnFreshWorkingFile(benchmark::State& state, Work work)
{
    const Drive& d = TheDrive();
    for (auto _ : state) {
        state.PauseTiming();
        d.freshWorkingFile();
        state.ResumeTiming();
        work(d);
    }
}

void FixUps_Layer(benchmark::State& state)
{
    OnFreshWorkingFile(state, [](const Drive& d) { LayerFixUps(d.working); });
}
BENCHMARK(FixUps_Layer)->Unit(benchmark::kMillisecond)->Iterations(5);

void FixUps_Bare(benchmark::State& state)
{
    OnFreshWorkingFile(state, [](const Drive& d) {
        Bare db(d.working);
        db.exec("BEGIN");
        bare::FixUps(db, Today.date().year());
        db.exec("COMMIT");
    });
}
BENCHMARK(FixUps_Bare)->Unit(benchmark::kMillisecond)->Iterations(5);

void Startup_Layer(benchmark::State& state)
{
    OnFreshWorkingFile(state, LayerStartup);
}
BENCHMARK(Startup_Layer)->Unit(benchmark::kMillisecond)->Iterations(5);

void Startup_Bare(benchmark::State& state)
{
    OnFreshWorkingFile(state, BareStartup);
}
BENCHMARK(Startup_Bare)->Unit(benchmark::kMillisecond)->Iterations(5);

// The seeded file with the first interior page of 見積明細 broken, kept
// aside as the start-up keeps a damaged file.
QString DamagedFile()
{
    const Drive& d = TheDrive();
    const QString damaged = d.folder + "/Delbrane_damaged_bench.mdb";
    if (QFile::exists(damaged))
        return damaged;
    int page = 0;
    {
        Bare db(d.seeded, SQLITE_OPEN_READONLY);
        page = int(db.number("SELECT pageno FROM dbstat WHERE name = '見積明細' AND pagetype = 'internal' "
                             "ORDER BY pageno LIMIT 1"));
        const int size = int(db.number("PRAGMA page_size"));
        QFile seeded(d.seeded);
        if (page == 0 || !seeded.open(QIODevice::ReadOnly))
            Fatal("no interior page to break");
        QByteArray bytes = seeded.readAll();
        bytes.replace(qsizetype(page - 1) * size, 200, QByteArray(200, '\xff'));
        QFile out(damaged);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            Fatal("cannot write " + damaged);
    }
    return damaged;
}

void Salvage_Layer(benchmark::State& state)
{
    const Drive& d = TheDrive();
    const QString damaged = DamagedFile();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(d.working);
        QFile::remove(d.folder + "/Delbrane_salvage_bench.mdb");
        QFile::copy(d.folder + "/DelbraneORG.mdb", d.working);
        state.ResumeTiming();
        const Recovery recovery = CarryOverReadableRows(damaged, d.working);
        if (!recovery.failure.isEmpty())
            state.SkipWithError(qPrintable(recovery.failure));
    }
}
BENCHMARK(Salvage_Layer)->Unit(benchmark::kMillisecond)->Iterations(5);

void Salvage_Bare(benchmark::State& state)
{
    const QString damaged = DamagedFile();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        state.ResumeTiming();
        const QString copy = folder.filePath("damaged.db");
        QFile::copy(damaged, copy);
        if (QProcess::execute(SalvageProgram(), {copy, folder.filePath("recovered.db")}) != 0)
            state.SkipWithError("the recovery failed");
    }
}
BENCHMARK(Salvage_Bare)->Unit(benchmark::kMillisecond)->Iterations(5);

// The templates written into an empty program folder.
struct TemplateFolder {
    QTemporaryDir dir;
    QString folder = dir.path() + "/QTX/QUARVEL";
    // The statements that make each template, read from the ones the
    // program wrote: tables and indexes, the layer's own rows, the stamp.
    struct Shape {
        QString name;
        QStringList schema;
        QStringList rows;
        int stamp = 0;
    };
    QList<Shape> shapes;

    TemplateFolder()
    {
        const Drive& d = TheDrive();
        for (const char* name : {"DelbraneORG.mdb", "DelbraneORGB.mdb"}) {
            Shape shape;
            shape.name = QString::fromUtf8(name);
            Bare db(d.folder + "/" + shape.name, SQLITE_OPEN_READONLY);
            Statement st(db.db(), "SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid");
            QStringList own;
            while (st.step()) {
                const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
                shape.schema << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
                if (table.startsWith("__jet"))
                    own << table;
            }
            for (const QString& t : own) {
                Statement rows(db.db(), "SELECT * FROM " + Quoted(t));
                while (rows.step()) {
                    QStringList values;
                    for (int i = 0; i < sqlite3_column_count(rows.get()); ++i) {
                        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), i));
                        values << (v ? "'" + QString::fromUtf8(v).replace("'", "''") + "'" : QString("NULL"));
                    }
                    shape.rows << "INSERT INTO " + Quoted(t) + " VALUES (" + values.join(", ") + ")";
                }
            }
            shape.stamp = int(db.number("PRAGMA user_version"));
            shapes << shape;
        }
    }

    void clear() const
    {
        QDir(dir.path() + "/QTX").removeRecursively();
    }

    void writeBare() const
    {
        QDir().mkpath(folder);
        for (const Shape& shape : shapes) {
            const QString path = folder + "/" + shape.name;
            {
                // Written unsynced: the file is flushed whole before it
                // takes its name.
                Bare db(path + ".new", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                db.exec("PRAGMA synchronous = OFF");
                db.exec("BEGIN");
                for (const QString& sql : shape.schema)
                    db.exec(sql);
                for (const QString& sql : shape.rows)
                    db.exec(sql);
                struct Slots { const char* table; const char* key; int last; };
                for (const Slots& s : {Slots{"取引先テーブル", "会社コード", schema::CustomerSlots},
                                       Slots{"工事テーブル", "番号", schema::JobSlots},
                                       Slots{"摘要テーブル", "コード", schema::ItemSlots},
                                       Slots{"単位テーブル", "Ｎｏ", schema::UnitSlots},
                                       Slots{"備考テーブル", "Ｎｏ", schema::RemarkSlots}}) {
                    Statement insert(db.db(), "INSERT INTO " + Quoted(QString::fromUtf8(s.table)) + " ("
                                                        + Quoted(QString::fromUtf8(s.key)) + ") VALUES (?1)");
                    for (int n = 1; n <= s.last; ++n) {
                        insert.number(1, n);
                        insert.step();
                    }
                }
                db.exec("INSERT INTO 摘要テーブル (コード, 摘要, 基本単価) VALUES (998, '小計', 0), (999, '', 0)");
                if (shape.stamp)
                    db.exec("PRAGMA user_version = " + QString::number(shape.stamp));
                db.exec("COMMIT");
            }
            bare::FlushedRename(path + ".new", path);
        }
    }
};

void TemplateWriting_Layer(benchmark::State& state)
{
    static TemplateFolder t;
    const QByteArray drive = qgetenv("QUARVEL_DRIVE");
    qputenv("QUARVEL_DRIVE", QFile::encodeName(t.dir.path()));
    for (auto _ : state) {
        state.PauseTiming();
        t.clear();
        state.ResumeTiming();
        QString error;
        if (!InstallTemplates(&error))
            Fatal(error);
    }
    qputenv("QUARVEL_DRIVE", drive);
}
BENCHMARK(TemplateWriting_Layer)->Unit(benchmark::kMillisecond);

void TemplateWriting_Bare(benchmark::State& state)
{
    static TemplateFolder t;
    for (auto _ : state) {
        state.PauseTiming();
        t.clear();
        state.ResumeTiming();
        t.writeBare();
    }
}
BENCHMARK(TemplateWriting_Bare)->Unit(benchmark::kMillisecond);

// Every later start: both templates are there and are left as they are.
void TemplateCheck_Layer(benchmark::State& state)
{
    static TemplateFolder t;
    const QByteArray drive = qgetenv("QUARVEL_DRIVE");
    qputenv("QUARVEL_DRIVE", QFile::encodeName(t.dir.path()));
    t.clear();
    QString error;
    if (!InstallTemplates(&error))
        Fatal(error);
    for (auto _ : state)
        if (!InstallTemplates(&error))
            Fatal(error);
    qputenv("QUARVEL_DRIVE", drive);
}
BENCHMARK(TemplateCheck_Layer)->Unit(benchmark::kMicrosecond);

// The entry `name` of `dir` found without regard to case, as the program
// finds its paths: the spelling as given first. "" when there is none.
QString Found(const QString& dir, const QString& name)
{
    const QString spelled = dir + "/" + name;
    if (QFileInfo::exists(spelled))
        return spelled;
    for (const QString& entry : QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir + "/" + entry;
    return QString();
}

void TemplateCheck_Bare(benchmark::State& state)
{
    static TemplateFolder t;
    t.clear();
    t.writeBare();
    for (auto _ : state) {
        const QString folder = Found(t.dir.path(), QStringLiteral("QTX/QUARVEL"));
        if (!QFileInfo(folder).isDir())
            Fatal("no program folder");
        for (const TemplateFolder::Shape& shape : t.shapes)
            if (Found(folder, shape.name).isEmpty())
                t.writeBare();
    }
}
BENCHMARK(TemplateCheck_Bare)->Unit(benchmark::kMicrosecond);

// --- Saving and reading one document (the layer alone) ---------------------------

// The entry screen's save of document 3's lines: its stored lines deleted
// and 200 inserted, in one transaction.
void SaveDocument(ADODB::Connection& cn)
{
    InTransaction(cn, [&] {
        cn.Execute("DELETE from 見積明細 where 見積書Ｎｏ=3 ");
        for (int line = 1; line <= 200; ++line)
            cn.Execute("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values(3, "
                       + QString::number(line) + ", 12, " + SqlText("鉄筋工事") + ", 1.5, " + SqlText("ｔ")
                       + ", 1234.5, 1851.75, NULL)");
    });
}

void SaveDocument200Lines(benchmark::State& state)
{
    const Drive& d = TheDrive();
    d.freshWorkingFile();
    ADODB::Connection cn;
    OpenConnection(cn, d.working);
    for (auto _ : state)
        SaveDocument(cn);
    CloseConnection(cn);
}
BENCHMARK(SaveDocument200Lines)->Unit(benchmark::kMillisecond);

void ReadDocument200Lines(benchmark::State& state)
{
    const Drive& d = TheDrive();
    d.freshWorkingFile();
    ADODB::Connection cn;
    OpenConnection(cn, d.working);
    SaveDocument(cn);
    for (auto _ : state) {
        ADODB::Recordset rs;
        rs.Open("SELECT * from 見積明細 where 見積書Ｎｏ=3 order by 明細行 ", cn);
        long lines = 0;
        while (!rs.Eof()) {
            benchmark::DoNotOptimize(FieldText(rs.Fields("摘要")));
            benchmark::DoNotOptimize(rs.Fields("単価").Value());
            ++lines;
            rs.MoveNext();
        }
        rs.Close();
        if (lines != 200)
            state.SkipWithError("the document was not saved whole");
    }
    CloseConnection(cn);
}
BENCHMARK(ReadDocument200Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    vb::SetProgramIdentity(QuarvelIdentity());
    QCoreApplication app(argc, argv);
    // The recovery program of the build folder.
    if (qEnvironmentVariableIsEmpty("QUARVEL_SALVAGE"))
        qputenv("QUARVEL_SALVAGE", QUARVEL_SALVAGE_BUILT);
    benchmark::Initialize(&argc, argv);
    CheckSameEndState();
    RatioReporter reporter("_Layer", "layer (ms)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
