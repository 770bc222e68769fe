// Backup and restore of 10,000 estimates of 20 lines, each beside its bare
// twin: the same rows copied with ATTACH and INSERT … SELECT in one
// transaction on plain SQLite.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/BareSqlite.h"
#include "bench/RatioReporter.h"
#include "common/ProgramIdentity.h"
#include "db/Backup.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "platform/base/ProgramIdentity.h"
#include "platform/conv/Conversions.h"

namespace {

constexpr int Documents = 10000;
constexpr int Lines = 20;

const QString HeaderColumns = "見積書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,合計金額,"
                              "備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５";
const QString DetailColumns = "見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ";
const QStringList Masters = {"工事テーブル", "取引先テーブル", "単位テーブル", "摘要テーブル", "備考テーブル"};

struct Drive {
    QTemporaryDir dir;
    QString folder, working, backups;

    Drive()
    {
        qputenv("QUARVEL_DRIVE", QFile::encodeName(dir.path()));
        vb::SetClock([] { return QDateTime(QDate(2026, 12, 12), QTime(12, 0)); });
        folder = dir.path() + "/QTX/QUARVEL";
        QString error;
        if (!InstallTemplates(&error))
            bare::Fail("templates: " + error);
        working = folder + "/Delbrane.mdb";
        backups = dir.path() + "/backups";
        QDir().mkpath(backups);
        QFile::copy(folder + "/DelbraneORG.mdb", working);
        bare::Db db(working);
        db.exec("BEGIN");
        bare::Statement header(db.db(), "INSERT INTO 見積書テーブル (" + HeaderColumns
                                            + ") VALUES (?1, '2024/05/06', 1, '得意先', 2, '工事', '2024/06/06', 1, 10.0, "
                                              "200000000, 1, 'a', 2, 'b', 3, 'c', 4, 'd', 999, 'e')");
        bare::Statement line(db.db(), "INSERT INTO 見積明細 (" + DetailColumns
                                          + ") VALUES (?1, ?2, 10, '材料費', 2.0, '式', 5000000, 10000000, '1')");
        for (int n = 1; n <= Documents; ++n) {
            header.number(1, n);
            header.run();
            for (int l = 1; l <= Lines; ++l) {
                line.number(1, n);
                line.number(2, l);
                line.run();
            }
        }
        db.exec("COMMIT");
    }
};

Drive& TheDrive()
{
    static Drive drive;
    return drive;
}

QString Quoted(const QString& name) { return '"' + name + '"'; }

// The bare backup: the template copied, the rows copied across, renamed.
void BareBackup(const QString& working, const QString& target)
{
    const QString work = target + ".part";
    QFile::copy(TheDrive().folder + "/DelbraneORGB.mdb", work);
    {
        bare::Db db(working);
        db.exec("ATTACH DATABASE '" + work + "' AS b");
        db.exec("BEGIN");
        db.exec("INSERT INTO b.見積書テーブル (" + HeaderColumns + ") SELECT " + HeaderColumns + " FROM main.見積書テーブル");
        db.exec("INSERT INTO b.見積明細 (" + DetailColumns + ") SELECT " + DetailColumns + " FROM main.見積明細");
        for (const QString& t : Masters)
            db.exec("DELETE FROM b." + Quoted(t) + "; INSERT INTO b." + Quoted(t) + " SELECT * FROM main." + Quoted(t));
        db.exec("COMMIT");
        db.exec("DETACH DATABASE b");
    }
    QFile::remove(target);
    QFile::rename(work, target);
}

void Backup_Layer(benchmark::State& state)
{
    Drive& d = TheDrive();
    vb::ADODB::Connection cn;
    OpenConnection(cn, d.working);
    for (auto _ : state) {
        const QString file = d.backups + "/Delbrane_layer.mdb";
        QFile::remove(file);
        QString failure;
        if (!MakeBackupFile(cn, BackupTemplatePath(), QStringLiteral("見積書"), 999, 999, file, &failure))
            bare::Fail(failure);
    }
    CloseConnection(cn);
}
BENCHMARK(Backup_Layer)->Unit(benchmark::kMillisecond)->Iterations(5);

void Backup_Bare(benchmark::State& state)
{
    Drive& d = TheDrive();
    for (auto _ : state)
        BareBackup(d.working, d.backups + "/Delbrane_bare.mdb");
}
BENCHMARK(Backup_Bare)->Unit(benchmark::kMillisecond)->Iterations(5);

void Restore_Layer(benchmark::State& state)
{
    Drive& d = TheDrive();
    const QString file = d.backups + "/Delbrane_source.mdb";
    BareBackup(d.working, file);
    vb::ADODB::Connection cn;
    OpenConnection(cn, d.working);
    for (auto _ : state) {
        QString failure;
        if (!RestoreBackupFile(cn, file, QStringLiteral("見積書"), 999, 999, RestoreReplaceAll, &failure))
            bare::Fail(failure);
    }
    CloseConnection(cn);
}
BENCHMARK(Restore_Layer)->Unit(benchmark::kMillisecond)->Iterations(5);

void Restore_Bare(benchmark::State& state)
{
    Drive& d = TheDrive();
    const QString file = d.backups + "/Delbrane_source.mdb";
    BareBackup(d.working, file);
    for (auto _ : state) {
        bare::Db db(d.working);
        db.exec("ATTACH DATABASE '" + file + "' AS b");
        db.exec("BEGIN");
        db.exec("DELETE FROM main.見積書テーブル; DELETE FROM main.見積明細;");
        db.exec("INSERT INTO main.見積書テーブル (" + HeaderColumns + ") SELECT " + HeaderColumns + " FROM b.見積書テーブル");
        db.exec("INSERT INTO main.見積明細 (" + DetailColumns + ") SELECT " + DetailColumns + " FROM b.見積明細");
        for (const QString& t : Masters)
            db.exec("DELETE FROM main." + Quoted(t) + "; INSERT INTO main." + Quoted(t) + " SELECT * FROM b." + Quoted(t));
        db.exec("COMMIT");
        db.exec("DETACH DATABASE b");
    }
}
BENCHMARK(Restore_Bare)->Unit(benchmark::kMillisecond)->Iterations(5);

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
