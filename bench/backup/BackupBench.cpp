// Backup and restore of 10,000 estimates of 20 lines, with 500 named jobs
// (every fifth name longer than 19 characters) and 400 named customers, each
// beside its bare twin on plain SQLite. Both sides do the same work and leave
// the same file, which is checked before the run:
// - Backup: the layer makes a backup of every estimate (MakeBackupFile). The
//   twin copies the backup template beside the target, attaches it, and in
//   one transaction copies the estimates' headers and lines and the five
//   master tables with INSERT … SELECT, each value in the form the backup
//   writes it (blank texts to NULL, Null texts to "", the dates without a
//   day to NULL, the foreman and site numbers 0), then flushes the file,
//   renames it into place and flushes the folder.
// - Restore: the layer restores every estimate from that backup, replacing
//   all (RestoreBackupFile). The twin, in one transaction on the attached
//   backup: empties the estimates' tables and copies them back, each value in
//   the form the restore writes it (numbers read by their leading figure, 0
//   for none; blank texts NULL), empties and refills the five master tables
//   the same way, writes the long job names with full-width parentheses cut
//   to the name's 80 columns, adds the customer slots 1–400 and job slots
//   1–500 the backup lacks, and runs the data fix-ups.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/BareFixUps.h"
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
const QDateTime Today(QDate(2026, 12, 12), QTime(12, 0));

QString Quoted(const QString& name) { return '"' + name + '"'; }

// --- The value forms, as the twin writes them in SQL ----------------------------

// How a value goes across: '=' unchanged, 'r' a Null text as "", 't' a blank
// text as NULL, 'd' a blank or dayless date as NULL, 'n' its leading number
// (0 for none), '0' always 0.
QString Value(const QString& column, char form)
{
    const QString c = "s." + Quoted(column);
    switch (form) {
    case 'r':
        return "COALESCE(" + c + ", '')";
    case 't':
        return "CASE WHEN trim(" + c + ", ' ') = '' THEN NULL ELSE " + c + " END";
    case 'd':
        return "CASE WHEN trim(" + c + ", ' ') = '' OR " + c + " IN ('1001/01/01', '0000/00/00') THEN NULL ELSE " + c
               + " END";
    case 'n':
        return "CASE WHEN typeof(" + c + ") = 'text' THEN CAST(" + c + " AS NUMERIC) ELSE COALESCE(" + c + ", 0) END";
    case '0':
        return QStringLiteral("0");
    default:
        return c;
    }
}

// A column with its form in the backup and in the restore.
struct Column {
    QString name;
    char backup;
    char restore;
};
struct Table {
    QString name;
    QList<Column> columns;
};

Table Header()
{
    Table t{"見積書テーブル",
            {{"見積書Ｎｏ", '=', '='},
             {"日付", 'd', 'd'},
             {"得意先Ｎｏ", 't', 'n'},
             {"得意先名", 'r', 't'},
             {"工事Ｎｏ", 't', 'n'},
             {"工事名", 'r', 't'},
             {"有効期限", 'd', 'd'},
             {"消費税区分", 't', 't'},
             {"消費税率", 't', 'n'},
             {"合計金額", 't', 'n'}}};
    for (const char* k : {"１", "２", "３", "４", "５"})
        t.columns << Column{"備考Ｎｏ" + QString::fromUtf8(k), 't', 'n'} << Column{"備考" + QString::fromUtf8(k), 'r', 't'};
    return t;
}

Table Detail()
{
    return {"見積明細",
            {{"見積書Ｎｏ", '=', 'n'},
             {"明細行", '=', 't'},
             {"摘要Ｃｄ", 't', 't'},
             {"摘要", 'r', 't'},
             {"数量", 't', 'n'},
             {"単位", 'r', 't'},
             {"単価", 't', 't'},
             {"金額", 't', 'n'},
             {"合計フラグ", 'r', 't'}}};
}

// The master tables in the order the restore writes them.
QList<Table> Masters()
{
    Table job{"工事テーブル", {{"番号", '=', 'n'}, {"工事名", 'r', 't'}, {"データパス", 'r', 't'}, {"取引先コード", 't', 'n'}}};
    for (const char* sd : {"SD10", "SD13", "SD16", "SD19", "SD22", "SD25", "SD29", "SD32", "SD35", "SD38", "SD41", "SD51",
                           "支給形態"})
        job.columns << Column{QString::fromUtf8(sd), 't', 'n'};
    job.columns << Column{"予備", 't', 't'} << Column{"職長番号", '0', 'n'} << Column{"現場番号", '0', 'n'};
    Table customer{"取引先テーブル", {{"会社コード", '=', 'n'}}};
    for (const char* c : {"フリガナ", "会社名", "郵便番号", "住所1", "住所2", "TEL1", "TEL2", "FAX", "備考"})
        customer.columns << Column{QString::fromUtf8(c), 'r', 't'};
    return {{"単位テーブル", {{"Ｎｏ", '=', '='}, {"単位", 'r', 'r'}}},
            {"摘要テーブル", {{"コード", '=', '='}, {"摘要", 'r', 'r'}, {"初期単位", 'r', 'r'}, {"基本単価", 't', 't'}}},
            {"備考テーブル", {{"Ｎｏ", '=', '='}, {"備考内容", 'r', 'r'}}},
            job,
            customer};
}

// INSERT … SELECT of a table's rows from schema `from` into schema `to`.
QString CopyStatement(const Table& t, const QString& from, const QString& to, bool restoring)
{
    QStringList names, values;
    for (const Column& c : t.columns) {
        names << Quoted(c.name);
        values << Value(c.name, restoring ? c.restore : c.backup);
    }
    return "INSERT INTO " + to + "." + Quoted(t.name) + " (" + names.join(", ") + ") SELECT " + values.join(", ")
           + " FROM " + from + "." + Quoted(t.name) + " AS s";
}

// A long job name as the restore stores it: parentheses full-width, cut after
// the last whole character within 80 columns (two for a wide character).
QString LongJobName(const QString& name)
{
    QString kept;
    int width = 0;
    for (QChar c : name) {
        if (c == u'(')
            c = u'（';
        else if (c == u')')
            c = u'）';
        const char16_t u = c.unicode();
        width += u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F) ? 1 : 2;
        if (width > 80)
            break;
        kept += c;
    }
    return kept;
}

// --- The drive ------------------------------------------------------------------

struct Drive {
    QTemporaryDir dir;
    QString folder, seeded, working, backups;

    Drive()
    {
        qputenv("QUARVEL_DRIVE", QFile::encodeName(dir.path()));
        vb::SetClock([] { return Today; });
        folder = dir.path() + "/QTX/QUARVEL";
        QString error;
        if (!InstallTemplates(&error))
            bare::Fail("templates: " + error);
        seeded = folder + "/seeded.mdb";
        working = folder + "/Delbrane.mdb";
        backups = dir.path() + "/backups";
        QDir().mkpath(backups);
        QFile::copy(folder + "/DelbraneORG.mdb", seeded);
        Seed();
        bare::FreshCopy(seeded, working);
    }

    // Every seventh estimate has a blank customer name, no job number and a
    // blank remark; every fifth job a name of 26 characters with half-width
    // parentheses.
    void Seed() const
    {
        bare::Db db(seeded);
        db.exec("BEGIN");
        bare::Statement header(db.db(), "INSERT INTO 見積書テーブル (見積書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,"
                                        "消費税区分,消費税率,合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,"
                                        "備考Ｎｏ４,備考４,備考Ｎｏ５,備考５) VALUES (?1, '2024/05/06', 1, ?2, ?3, '工事', "
                                        "'2024/06/06', 1, 10.0, 200000000, 1, 'a', 2, ?4, 3, 'c', 4, 'd', 999, 'e')");
        bare::Statement line(db.db(), "INSERT INTO 見積明細 (見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) "
                                      "VALUES (?1, ?2, 10, '材料費', 2.0, '式', 5000000, 10000000, '1')");
        for (int n = 1; n <= Documents; ++n) {
            const bool sparse = n % 7 == 0;
            header.number(1, n);
            header.text(2, sparse ? QStringLiteral(" ") : QStringLiteral("得意先"));
            if (sparse)
                header.null(3);
            else
                header.number(3, 2);
            header.text(4, sparse ? QStringLiteral("  ") : QStringLiteral("b"));
            header.run();
            for (int l = 1; l <= Lines; ++l) {
                line.number(1, n);
                line.number(2, l);
                line.run();
            }
        }
        db.exec("UPDATE 工事テーブル SET 工事名 = CASE WHEN 番号 % 5 = 0 THEN '(仮称)大阪市北区梅田三丁目計画 鉄筋工事 第' || 番号 "
                "|| '期' ELSE '工事' || 番号 END, 取引先コード = 番号 % 400 + 1, 職長番号 = 3");
        db.exec("UPDATE 取引先テーブル SET フリガナ = 'ﾄｸｲｻｷ' || 会社コード, 会社名 = '得意先' || 会社コード, TEL1 = ' '");
        db.exec("COMMIT");
    }
};

Drive& TheDrive()
{
    static Drive drive;
    return drive;
}

// --- The two sides ----------------------------------------------------------------

void LayerBackup(vb::ADODB::Connection& cn, const QString& file)
{
    QFile::remove(file);
    QString failure;
    if (!MakeBackupFile(cn, BackupTemplatePath(), QStringLiteral("見積書"), 999, 999, file, &failure))
        bare::Fail(failure);
}

void BareBackup(const QString& working, const QString& target)
{
    const QString work = target + ".part";
    QFile::remove(work);
    if (!QFile::copy(TheDrive().folder + "/DelbraneORGB.mdb", work))
        bare::Fail("copy the backup template");
    {
        bare::Db db(working);
        db.exec("ATTACH DATABASE '" + work + "' AS b");
        db.exec("BEGIN");
        db.exec(CopyStatement(Header(), "main", "b", false));
        db.exec(CopyStatement(Detail(), "main", "b", false));
        for (const Table& t : Masters()) {
            db.exec("DELETE FROM b." + Quoted(t.name));
            db.exec(CopyStatement(t, "main", "b", false));
        }
        db.exec("COMMIT");
        db.exec("DETACH DATABASE b");
    }
    bare::FlushedRename(work, target);
}

void LayerRestore(vb::ADODB::Connection& cn, const QString& file)
{
    QString failure;
    if (!RestoreBackupFile(cn, file, QStringLiteral("見積書"), 999, 999, RestoreReplaceAll, &failure))
        bare::Fail(failure);
}

void BareRestore(const QString& working, const QString& file)
{
    bare::Db db(working, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI);
    db.exec("ATTACH DATABASE 'file:" + file + "?mode=ro' AS b");
    db.exec("BEGIN");
    for (const Table& t : {Header(), Detail()})
        db.exec("DELETE FROM main." + Quoted(t.name));
    for (const Table& t : {Header(), Detail()})
        db.exec(CopyStatement(t, "b", "main", true));
    for (const Table& t : Masters()) {
        db.exec("DELETE FROM main." + Quoted(t.name));
        db.exec(CopyStatement(t, "b", "main", true));
    }
    {
        bare::Statement names(db.db(), "SELECT " + Value("番号", 'n') + ", s.工事名 FROM b.工事テーブル AS s "
                                                                        "WHERE s.工事名 IS NOT NULL");
        bare::Statement patch(db.db(), "UPDATE main.工事テーブル SET 工事名 = ?1 WHERE 番号 = ?2");
        while (names.step()) {
            const QString name = names.column(1);
            if (name.size() <= 19 || name.trimmed().isEmpty())
                continue;
            patch.text(1, LongJobName(name));
            patch.number(2, sqlite3_column_int64(names.get(), 0));
            patch.run();
        }
    }
    db.exec("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 400) INSERT INTO main.取引先テーブル "
            "(会社コード) SELECT k FROM n WHERE k NOT IN (SELECT 会社コード FROM main.取引先テーブル WHERE 会社コード IS NOT NULL)");
    db.exec("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 500) INSERT INTO main.工事テーブル "
            "(番号, データパス, 職長番号, 現場番号) SELECT k, printf('GENBA%03d.MDB', k), 0, 0 FROM n WHERE k NOT IN "
            "(SELECT 番号 FROM main.工事テーブル WHERE 番号 IS NOT NULL)");
    bare::FixUps(db, Today.date().year());
    db.exec("COMMIT");
    db.exec("DETACH DATABASE b");
}

QString SourceFile() { return TheDrive().backups + "/Delbrane_source.mdb"; }

// Both sides write the same backup and leave the same working file.
void CheckSameEndState()
{
    Drive& d = TheDrive();
    const QString layerFile = d.backups + "/Delbrane_layer.mdb", bareFile = d.backups + "/Delbrane_bare.mdb";
    {
        vb::ADODB::Connection cn;
        OpenConnection(cn, d.working);
        LayerBackup(cn, layerFile);
        CloseConnection(cn);
    }
    BareBackup(d.working, bareFile);
    if (bare::Contents(layerFile) != bare::Contents(bareFile))
        bare::Fail("the bare backup does not write what the layer's writes");
    QFile::copy(layerFile, SourceFile());
    {
        vb::ADODB::Connection cn;
        OpenConnection(cn, d.working);
        LayerRestore(cn, SourceFile());
        CloseConnection(cn);
    }
    const QStringList layer = bare::Contents(d.working);
    bare::FreshCopy(d.seeded, d.working);
    BareRestore(d.working, SourceFile());
    if (bare::Contents(d.working) != layer)
        bare::Fail("the bare restore does not end as the layer's does");
}

// --- Benchmarks -------------------------------------------------------------------

void Backup_Layer(benchmark::State& state)
{
    Drive& d = TheDrive();
    vb::ADODB::Connection cn;
    OpenConnection(cn, d.working);
    for (auto _ : state)
        LayerBackup(cn, d.backups + "/Delbrane_layer.mdb");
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
    vb::ADODB::Connection cn;
    OpenConnection(cn, d.working);
    for (auto _ : state)
        LayerRestore(cn, SourceFile());
    CloseConnection(cn);
}
BENCHMARK(Restore_Layer)->Unit(benchmark::kMillisecond)->Iterations(5);

void Restore_Bare(benchmark::State& state)
{
    Drive& d = TheDrive();
    for (auto _ : state)
        BareRestore(d.working, SourceFile());
}
BENCHMARK(Restore_Bare)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    vb::SetProgramIdentity(QuarvelIdentity());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CheckSameEndState();
    RatioReporter reporter("_Layer", "layer (ms)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
