// The start-up's database work on a working file of 10,000 documents of 20
// lines each, and saving and reading back one 200-line document.
#include "common/ProgramIdentity.h"
#include "db/FixData.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "db/Upgrade.h"
#include "platform/db/Dao.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vb;

namespace {

constexpr int Documents = 10000;
constexpr int LinesPerDocument = 20;

struct Drive {
    QTemporaryDir dir;
    QString folder, working, seeded, legacy;

    Drive()
    {
        qputenv("QUARVEL_DRIVE", QFile::encodeName(dir.path()));
        folder = dir.path() + "/QTX/QUARVEL";
        QString error;
        if (!InstallTemplates(&error))
            qFatal("templates: %s", qPrintable(error));
        working = folder + "/Delbrane.mdb";
        seeded = folder + "/seeded.mdb";
        QFile::copy(folder + "/DelbraneORG.mdb", seeded);
        DAO::Database db = DAO::OpenDatabase(seeded);
        db.BeginTrans();
        for (int r = 1; r <= 400; ++r)
            db.Execute(QString("UPDATE 備考テーブル set 備考内容='備考%1' where Ｎｏ=%1").arg(r));
        const QStringList kinds = {"見積書", "請求書", "支払書"};
        for (int n = 1; n <= Documents; ++n) {
            const QString kind = kinds[n % 3];
            const QString detail = kind.left(kind.size() - 1) + "明細";
            db.Execute(QString("INSERT into %1テーブル(%1Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,"
                               "合計金額,備考Ｎｏ５,備考５) values(%2, #2020/%3/01#, 1, '得意先', 2, '工事', #2020/%3/28#, 1, 10, "
                               "20000, 999, '備考%4')")
                           .arg(kind).arg(n).arg(n % 12 + 1).arg(n % 400 + 1));
            for (int line = 1; line <= LinesPerDocument; ++line)
                db.Execute(QString("INSERT into %1(%2Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values(%3, %4, 10, "
                                   "'材料費', 2, '式', 500, 1000, '')")
                               .arg(detail, kind).arg(n).arg(line));
        }
        db.CommitTrans();
        db.Close();
        // The same documents as an older release kept them: prices as Double
        // and short job names, which the first start converts.
        legacy = folder + "/legacy.mdb";
        QFile::copy(seeded, legacy);
        DAO::Database old = DAO::OpenDatabase(legacy);
        for (const QString& detail : {"見積明細", "請求明細", "支払明細"})
            old.Execute("ALTER TABLE " + detail + " ALTER COLUMN 単価 DOUBLE");
        for (const QString& header : {"見積書テーブル", "請求書テーブル", "支払書テーブル"})
            old.Execute("ALTER TABLE " + header + " ALTER COLUMN 工事名 Text(40)");
        old.Close();
    }
};

Drive& TheDrive()
{
    static Drive drive;
    return drive;
}

void StartupDatabaseSteps(benchmark::State& state)
{
    Drive& d = TheDrive();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(d.working);
        QFile::copy(d.seeded, d.working);
        state.ResumeTiming();
        benchmark::DoNotOptimize(CompactDbFile(d.working));
        AlterLegacyColumns();
        MigrateLinkedTables();
        SyncSchemaFromTemplate();
        ADODB::Connection cn;
        if (OpenConnection(cn, d.working) == 0) {
            FixDocumentData(cn);
            CloseConnection(cn);
        }
    }
}
BENCHMARK(StartupDatabaseSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

// The steps one by one, on a fresh copy each time.
void StartupStep(benchmark::State& state, int step)
{
    Drive& d = TheDrive();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(d.working);
        QFile::copy(step == 3 ? d.legacy : d.seeded, d.working);
        state.ResumeTiming();
        switch (step) {
        case 0:
            benchmark::DoNotOptimize(CompactDbFile(d.working));
            break;
        case 1:
        case 3:
            if (!AlterLegacyColumns())
                state.SkipWithError("the column step failed");
            MigrateLinkedTables();
            SyncSchemaFromTemplate();
            break;
        default: {
            ADODB::Connection cn;
            OpenConnection(cn, d.working);
            FixDocumentData(cn);
            CloseConnection(cn);
        }
        }
    }
}
BENCHMARK_CAPTURE(StartupStep, Compaction, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(StartupStep, UpgradeSteps, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(StartupStep, FixUps, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(StartupStep, UpgradeStepsOnAnOlderFile, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

void OpenWorkingDatabase(benchmark::State& state)
{
    Drive& d = TheDrive();
    if (!QFile::exists(d.working))
        QFile::copy(d.seeded, d.working);
    for (auto _ : state) {
        ADODB::Connection cn;
        OpenConnection(cn, d.working);
        DAO::Database lookup = DAO::OpenDatabase(d.working);
        lookup.Close();
        CloseConnection(cn);
    }
}
BENCHMARK(OpenWorkingDatabase)->Unit(benchmark::kMillisecond);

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
    Drive& d = TheDrive();
    if (!QFile::exists(d.working))
        QFile::copy(d.seeded, d.working);
    ADODB::Connection cn;
    OpenConnection(cn, d.working);
    for (auto _ : state)
        SaveDocument(cn);
    CloseConnection(cn);
}
BENCHMARK(SaveDocument200Lines)->Unit(benchmark::kMillisecond);

void ReadDocument200Lines(benchmark::State& state)
{
    Drive& d = TheDrive();
    if (!QFile::exists(d.working))
        QFile::copy(d.seeded, d.working);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
