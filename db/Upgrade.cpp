#include "db/Upgrade.h"

#include "db/FailureCause.h"

#include "common/Module1.h"
#include "db/Hannbai.h"
#include "db/JetWorkingFile.h"
#include "db/Schema.h"
#include "db/SqliteFile.h"
#include "platform/base/FileLock.h"
#include "platform/base/Paths.h"
#include "platform/base/SaveFile.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Dao.h"
#include "platform/db/Engine.h"
#include "platform/db/Jro.h"
#include "platform/db/Transaction.h"

#include <cerrno>
#include <cstring>

#include <QFileInfo>
#include <QHash>
#include <QSet>

using namespace vb;

namespace {

// Everything up to and including the last separator of a path ("" without one).
QString FolderOf(const QString& path)
{
    const int slash = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
    return slash >= 0 ? path.left(slash + 1) : QString();
}

bool IsSystemTable(long attributes)
{
    return (static_cast<unsigned long>(attributes) & 0x80000002ul) != 0;
}

bool IsLinkedTable(long attributes)
{
    return !IsSystemTable(attributes) && attributes != 0;
}

bool IsItemNotFound(const RuntimeError& e)
{
    return e.number() == jeterr::ItemNotFound;
}

bool HasField(const DAO::TableDef& table, const QString& name)
{
    try {
        table.Fields()(name);
        return true;
    } catch (const RuntimeError& e) {
        if (IsItemNotFound(e))
            return false;
        throw;
    }
}

bool HasTable(const DAO::Database& db, const QString& name)
{
    try {
        db.TableDefs(name);
        return true;
    } catch (const RuntimeError& e) {
        if (IsItemNotFound(e))
            return false;
        throw;
    }
}

// Closes a database, ignoring a handle already closed.
void Release(DAO::Database& db)
{
    try {
        if (!db.isNothing() && db.isOpen())
            db.Close();
    } catch (const RuntimeError&) {
    }
    db.setNothing();
}

} // namespace

// ---------------------------------------------------------------------------

int CompactDbFile(const QString& path, JetConversion* jet)
{
    int result = CompactError;
    try {
        if (!fileops::Exists(path))
            return CompactFileMissing;
        if (path.size() < 5)
            return CompactPathTooShort;
        if (path.right(4).toUpper() != ".MDB")
            return CompactNotMdb;
        if (!fileops::Exists(path))
            return CompactFileGone;
        // The file as it lies, so that the compacted copy takes its name
        // whatever spelling the caller used.
        const QString file = paths::Resolve(path);
        // A file set read-only is kept as it is: the compacted copy would
        // take its place as a writable file.
        if (fileops::IsReadOnlyFile(file))
            return CompactError;

        // A link is followed: the file it leads to is compacted, and the
        // compacted copy takes its place in its own folder.
        const QString target = fileops::LinkedFile(file);
        const QString copyName = FolderOf(target) + "tmpKESTRUNEL.MDB";
        const QString saveName = FolderOf(file) + "savKESTRUNEL.MDB";
        if (fileops::Exists(copyName))
            fileops::Kill(copyName);
        if (fileops::Exists(saveName))
            fileops::Kill(saveName);
        if (IsJetWorkingFile(target))
            return ConvertJetWorkingFile(target, copyName, jet);

        // Never while another copy of the program has the file open.
        if (fileops::LockedElsewhere(target))
            return CompactError;
        // Where it lies: the file keeps every name it has (a hard link to
        // it stays one), its mode, owner and group. Refused or cut off, the
        // compaction leaves it as it was.
        dbcore::CompactFileInPlace(target);
        result = CompactOk;
    } catch (const RuntimeError&) {
    }
    return result;
}

bool PrepareWorkingFile(QString* error, const QString& like)
{
    const QString dbPath = DbPath.isEmpty() ? ProgramFile("Delbrane.mdb") : DbPath;
    if (fileops::Exists(dbPath))
        return true;
    // A compaction cut off between its two renames leaves the database
    // under the save name only: put it back.
    const QString saveName = FolderOf(dbPath) + "savKESTRUNEL.MDB";
    if (fileops::Exists(saveName) && fileops::Name(saveName, dbPath) && fileops::Exists(dbPath))
        return true;
    const QString templatePath = ProgramFile("DelbraneORG.mdb");
    if (!fileops::FileCopy(templatePath, dbPath)) {
        const int cause = errno;
        if (error)
            *error = FailureMessage("テンプレート " + paths::Resolve(templatePath) + " を " + paths::Resolve(dbPath)
                                        + " にコピーできません。",
                                    FileErrorCause(cause));
        return false;
    }
    // The new working file is no more open to others than the one it follows.
    if (!like.isEmpty())
        fileops::TakeAttributes(fileops::LinkedFile(paths::Resolve(dbPath)), like);
    return true;
}

QString KeepDamagedFileAside(const QString& file, const QString& why)
{
    // A link stays where it is: the file it leads to is kept aside in its
    // own folder, where the new working file then takes its place.
    const QString damaged = fileops::LinkedFile(file);
    // Never from under another copy of the program that has it open.
    if (fileops::LockedElsewhere(damaged)) {
        errno = EBUSY;
        return QString();
    }
    // The journals go with it: left beside the new working file, SQLite
    // would play them back into it; the shared-memory index of a WAL journal
    // belongs to that journal.
    const QStringList journals = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    int cause = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString kept = KeptAsideName(damaged, why, Now().toDateTime());
        QStringList moved;
        bool ok = true;
        for (const QString& journal : journals) {
            if (!QFileInfo::exists(damaged + journal))
                continue;
            ok = fileops::PutInPlace(damaged + journal, kept + journal, fileops::Existing::Keep);
            if (!ok)
                break;
            moved << journal;
        }
        if (ok && fileops::PutInPlace(damaged, kept, fileops::Existing::Keep))
            return kept;
        cause = errno;
        for (const QString& journal : moved)
            fileops::PutInPlace(kept + journal, damaged + journal, fileops::Existing::Keep);
    }
    errno = cause;
    return QString();
}

QString KeepAsideFailureCause(const QString& file, int error)
{
    const QString folder = QFileInfo(fileops::LinkedFile(file)).absolutePath();
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return FileErrorCause(error) + QStringLiteral("（フォルダ %1）").arg(folder);
    case EACCES:
    case EPERM:
    case EROFS:
        return ReadOnlyFolderCause(folder);
    case EBUSY:
        return QStringLiteral("このデータベースを他のプログラムが使っています。");
    default:
        return QStringLiteral("フォルダ %1 で名前を変えられません（%2）。")
            .arg(folder, QString::fromLocal8Bit(std::strerror(error)));
    }
}

// ---------------------------------------------------------------------------

namespace {

// A table of the file whose columns this step may change. A linked table
// (an older file's customer or job table in another program's database) is
// not: its design belongs to that file, and the migration that follows
// replaces it by a local table of the current shape.
bool IsOwnTable(const DAO::Database& db, const QString& table)
{
    return !IsLinkedTable(db.TableDefs(table).Attributes());
}

// Each step runs inside a transaction: no events run in between.
void RunSteps(DAO::Database& db, const QStringList& steps)
{
    for (const QString& sql : steps) {
        db.Execute(sql, dbFailOnError);
    }
}

// A price column whose conversion an older release left half-done (it ran
// the six steps one by one): the column 単価保存 is still there. Where the
// prices stand decides how to finish.
void ResumePriceConversion(DAO::Database& db, const QString& table, const QString& column)
{
    InTransaction(db, [&] {
        const DAO::TableDef td = db.TableDefs(table);
        if (!HasField(td, column)) {
            // Cut off after the old column was dropped: the prices are in
            // 単価保存 alone.
            RunSteps(db, {
                "ALTER TABLE " + table + " ADD COLUMN " + column + " CURRENCY ",
                "UPDATE " + table + " set " + column + "=単価保存 ",
                "ALTER TABLE " + table + " DROP COLUMN 単価保存 ",
            });
        } else if (td.Fields()(column).Type() == dbCurrency) {
            // Cut off after the new column was added: the prices that were
            // not copied back are in 単価保存. A row written since has no
            // 単価保存 and keeps its own price.
            RunSteps(db, {
                "UPDATE " + table + " set " + column + "=単価保存 where " + column + " is Null and not 単価保存 is Null ",
                "ALTER TABLE " + table + " DROP COLUMN 単価保存 ",
            });
        } else {
            // Cut off before the old column was dropped: it still holds every
            // price, and the conversion starts again from the beginning.
            RunSteps(db, {"ALTER TABLE " + table + " DROP COLUMN 単価保存 "});
            return;
        }
        // The place the old column had is lost: the new one takes the place
        // it has in the current schema.
        int position = db.TableDefs(table).Fields().Count() - 1;
        if (const schema::Table* t = schema::FindTable(table)) {
            for (int i = 0; i < t->columns.size(); ++i)
                if (t->columns.at(i).name == column)
                    position = std::min(position, i);
        }
        db.TableDefs(table).Fields()(column).setOrdinalPosition(position);
    });
}

// A table the file lacks has nothing to convert when `missingAllowed`: the
// working database gets it in this release's shape from the template (a file
// the Windows program kept may lack some). The templates must have them all.
void AlterLegacyFile(DAO::Database& db, bool missingAllowed)
{
    const auto IsOwnTable = [&](const DAO::Database& file, const QString& table) {
        return (!missingAllowed || HasTable(file, table)) && ::IsOwnTable(file, table);
    };
    for (const char* table : {"工事テーブル", "見積書テーブル", "支払書テーブル", "請求書テーブル"}) {
        const QString name = QString::fromUtf8(table);
        if (IsOwnTable(db, name) && db.TableDefs(name).Fields()("工事名").Size() != 80)
            InTransaction(db, [&] { db.Execute("ALTER TABLE " + name + " ALTER COLUMN 工事名 Text(80)  "); });
    }
    for (const char* table : {"見積明細", "支払明細", "請求明細"}) {
        const QString name = QString::fromUtf8(table);
        if (IsOwnTable(db, name) && db.TableDefs(name).Fields()("合計フラグ").Size() < 3)
            InTransaction(db, [&] { db.Execute("ALTER TABLE " + name + " ALTER COLUMN 合計フラグ Text(3)  "); });
    }
    const std::pair<const char*, const char*> prices[] = {
        {"見積明細", "単価"}, {"支払明細", "単価"}, {"請求明細", "単価"}, {"摘要テーブル", "基本単価"}};
    for (const auto& [tableName, columnName] : prices) {
        const QString table = QString::fromUtf8(tableName);
        const QString column = QString::fromUtf8(columnName);
        if (!IsOwnTable(db, table))
            continue;
        if (HasField(db.TableDefs(table), "単価保存"))
            ResumePriceConversion(db, table, column);
        DAO::Field field = db.TableDefs(table).Fields()(column);
        const int position = field.OrdinalPosition();
        if (field.Type() == dbCurrency)
            continue;
        InTransaction(db, [&] {
            RunSteps(db, {
                "ALTER TABLE " + table + " ADD COLUMN 単価保存 CURRENCY ",
                "UPDATE " + table + " set 単価保存=" + column + " ",
                "ALTER TABLE " + table + " DROP COLUMN " + column + " ",
                "ALTER TABLE " + table + " ADD COLUMN " + column + " CURRENCY ",
                "UPDATE " + table + " set " + column + "=単価保存 ",
                "ALTER TABLE " + table + " DROP COLUMN 単価保存 ",
            });
            db.TableDefs(table).Fields()(column).setOrdinalPosition(position);
        });
    }
}

} // namespace

bool AlterLegacyColumns(QString* failure)
{
    for (const char* file : {"DelbraneORG.MDB", "Delbrane.MDB", "DelbraneORGB.MDB"}) {
        DAO::Database db;
        const QString path = ProgramFile(QString::fromUtf8(file));
        if (SchemaStampOf(path) == CurrentSchemaStamp)
            continue;
        try {
            db = DAO::DBEngine.Workspaces(0).OpenDatabase(path);
            AlterLegacyFile(db, QString::fromUtf8(file) == "Delbrane.MDB");
            db.Close();
            // The template's upgrade is this step alone; the working
            // database is stamped once every step has run on it, and the
            // backup template never (see CreateSchemaFile).
            if (QString::fromUtf8(file) == "DelbraneORG.MDB")
                StampSchema(path);
        } catch (const RuntimeError& e) {
            Release(db);
            if (failure)
                *failure = paths::Resolve(path) + QStringLiteral("：") + FailureCause(e);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------

namespace {

// Adds to `work` every column of `tmpl` that it lacks, in the template's order.
void AddMissingColumns(const DAO::TableDef& tmpl, DAO::TableDef work)
{
    for (const DAO::Field& f : tmpl.Fields().items()) {
        if (!HasField(work, f.Name()))
            work.Fields().Append(work.CreateField(f.Name(), f.Type(), f.Size()));
    }
}

void AddIndex(DAO::TableDef& t, const QString& name, const QStringList& columns)
{
    DAO::Index ix = t.CreateIndex(name);
    ix.setPrimary(true);
    ix.setUnique(true);
    for (const QString& c : columns)
        ix.Fields().Append(ix.CreateField(c));
    t.Indexes().Append(ix);
}

// Creates in `db` a new table with every column of the template table
// `tmpl`, and the keys the system gives that table: a primary index on the
// first column of the customer table and of the 契約書, 請書 and 納品書
// headers, and "primarykey" on the number and line of their detail tables.
void CreateFromTemplate(DAO::Database& db, const DAO::TableDef& tmpl)
{
    const QString name = tmpl.Name();
    DAO::TableDef created = db.CreateTableDef(name);
    for (const DAO::Field& f : tmpl.Fields().items())
        created.Fields().Append(created.CreateField(f.Name(), f.Type(), f.Size()));
    if (name == "取引先テーブル" || name == "契約書テーブル" || name == "請書テーブル" || name == "納品書テーブル") {
        const QString first = tmpl.Fields()(0).Name();
        AddIndex(created, first, {first});
    } else if (name == "契約明細" || name == "請明細" || name == "納品明細") {
        AddIndex(created, "primarykey", {tmpl.Fields()(0).Name(), tmpl.Fields()(1).Name()});
    }
    db.TableDefs().Append(created);
}

// A field of the linked table's row; a column the linked table lacks reads
// as Null.
Variant LinkedValue(const DAO::Recordset& rs, const QString& name)
{
    try {
        return rs.Fields(name).Value();
    } catch (const RuntimeError& e) {
        if (IsItemNotFound(e))
            return Variant::Null();
        throw;
    }
}

QString NumberText(const Variant& v)
{
    return Variant(Val(NzText(v))).toString();
}

void CopyLinkedJobs(DAO::Database& db)
{
    DAO::Recordset rs = db.OpenRecordset("SELECT * from 工事テーブルL order by 番号 ", dbOpenSnapshot);
    if (rs.RecordCount() > 0) {
        while (!rs.Eof()) {
            QStringList values;
            for (const char* c : {"番号", "工事名", "データパス", "取引先コード"})
                values << SqlText(NzText(LinkedValue(rs, QString::fromUtf8(c))));
            for (const char* c : {"SD10", "SD13", "SD16", "SD19", "SD22", "SD25", "SD29", "SD32", "SD35", "SD38",
                                  "SD41", "SD51", "支給形態"})
                values << NumberText(LinkedValue(rs, QString::fromUtf8(c)));
            values << SqlText(NzText(LinkedValue(rs, "予備"))) << "0" << "0";
            db.Execute("INSERT into 工事テーブル(番号,工事名,データパス,取引先コード,SD10,SD13,SD16,SD19,SD22,SD25,"
                       "SD29,SD32,SD35,SD38,SD41,SD51,支給形態,予備,職長番号,現場番号) values("
                       + values.join(", ") + ") ");
            rs.MoveNext();
        }
    }
    rs.Close();
}

void CopyLinkedCustomers(DAO::Database& db)
{
    DAO::Recordset rs = db.OpenRecordset("SELECT * from 取引先テーブルL order by 会社コード ", dbOpenSnapshot);
    if (rs.RecordCount() > 0) {
        while (!rs.Eof()) {
            QStringList values;
            for (const char* c : {"会社コード", "フリガナ", "会社名", "郵便番号", "住所1", "住所2", "TEL1", "TEL2", "FAX", "備考"})
                values << SqlText(NzText(LinkedValue(rs, QString::fromUtf8(c))));
            db.Execute("INSERT into 取引先テーブル(会社コード,フリガナ,会社名,郵便番号,住所1,住所2,TEL1,TEL2,FAX,備考) values("
                       + values.join(", ") + ") ");
            rs.MoveNext();
        }
    }
    rs.Close();
}

// The keys 1..last present in a table.
QSet<long long> PresentKeys(DAO::Database& db, const QString& table, const QString& key)
{
    QSet<long long> keys;
    DAO::Recordset rs = db.OpenRecordset("SELECT " + key + " from " + table + " ", dbOpenSnapshot);
    while (!rs.Eof()) {
        const Variant v = rs.Fields(0).Value();
        if (!v.isNull())
            keys.insert(static_cast<long long>(v.toDouble()));
        rs.MoveNext();
    }
    rs.Close();
    return keys;
}

void RefillJobSlots(DAO::Database& db)
{
    const QSet<long long> present = PresentKeys(db, "工事テーブル", "番号");
    for (int n = 1; n <= schema::JobSlots; ++n) {
        if (present.contains(n))
            continue;
        db.Execute("INSERT into 工事テーブル(番号,データパス) values(" + QString::number(n) + ", 'GENBA"
                   + QString::number(n).rightJustified(3, '0') + ".MDB' ) ");
    }
}

void RefillCustomerSlots(DAO::Database& db)
{
    const QSet<long long> present = PresentKeys(db, "取引先テーブル", "会社コード");
    for (int n = 1; n <= schema::CustomerSlots; ++n) {
        if (!present.contains(n))
            db.Execute("INSERT into 取引先テーブル(会社コード) values(" + QString::number(n) + ") ");
    }
}

// For each table of the template: adds its missing columns to the table of
// the same name, or creates the table and calls `created` with its name.
// Inside the working database's transaction, as the whole migration: no
// events run until it has ended.
template <class Created>
void AddTemplateTables(DAO::Database& tmpl, DAO::Database& db, Created created)
{
    for (const DAO::TableDef& t : tmpl.TableDefs().items()) {
        if (IsSystemTable(t.Attributes()))
            continue;
        const QString name = t.Name();
        if (HasTable(db, name)) {
            AddMissingColumns(t, db.TableDefs(name));
        } else {
            CreateFromTemplate(db, t);
            created(name);
        }
    }
}

void MigrateTables(DAO::Database& tmpl, DAO::Database& db)
{
    AddTemplateTables(tmpl, db, [&](const QString& name) {
        if (name == "工事テーブル") {
            CopyLinkedJobs(db);
            RefillJobSlots(db);
        } else if (name == "取引先テーブル") {
            CopyLinkedCustomers(db);
            RefillCustomerSlots(db);
        }
    });
    QStringList drops;
    for (const DAO::TableDef& w : db.TableDefs().items())
        if (IsLinkedTable(w.Attributes()) && w.Name().endsWith('L'))
            drops << w.Name();
    for (const QString& name : drops)
        db.Execute("Drop Table " + name);
}

// Opens the template and then the working database, runs `work` on them in
// one transaction of the working database, and closes both (working
// database first). An error rolls the work back and reaches the caller.
template <class Work>
bool OnTemplateAndWorking(Work work)
{
    DAO::Database tmpl = DAO::DBEngine.Workspaces(0).OpenDatabase(ProgramFile("DelbraneORG.MDB"));
    DAO::Database db;
    try {
        db = DAO::DBEngine.Workspaces(0).OpenDatabase(ProgramFile("Delbrane.MDB"));
        InTransaction(db, [&] { work(tmpl, db); });
    } catch (...) {
        Release(db);
        Release(tmpl);
        throw;
    }
    db.Close();
    tmpl.Close();
    return true;
}

} // namespace

bool MigrateLinkedTables()
{
    if (SchemaStampOf(WorkingDbPath()) == CurrentSchemaStamp)
        return true;
    return OnTemplateAndWorking([](DAO::Database& tmpl, DAO::Database& db) {
        bool renamed = false;
        for (DAO::TableDef t : db.TableDefs().items()) {
            if (IsLinkedTable(t.Attributes()) && !t.Name().endsWith('L')) {
                t.setName(t.Name() + "L");
                renamed = true;
            }
        }
        if (renamed)
            MigrateTables(tmpl, db);
    });
}

bool SyncSchemaFromTemplate()
{
    if (SchemaStampOf(WorkingDbPath()) == CurrentSchemaStamp)
        return true;
    return OnTemplateAndWorking([](DAO::Database& tmpl, DAO::Database& db) {
        AddTemplateTables(tmpl, db, [&](const QString& name) {
            // Jobs start with foreman and site number 0.
            if (name == "工事テーブル") {
                db.Execute("UPDATE 工事テーブル set 職長番号=0 where 職長番号 is NULL ");
                db.Execute("UPDATE 工事テーブル set 現場番号=0 where 現場番号 is NULL ");
            }
        });
    });
}

bool UpgradeDatabaseFiles(QString* conversionFailure, const std::function<void()>& afterStep)
{
    const auto step = [&] {
        if (afterStep)
            afterStep();
    };
    const bool converted = AlterLegacyColumns(conversionFailure);
    step();
    MigrateLinkedTables();
    step();
    SyncSchemaFromTemplate();
    step();
    if (converted && SchemaStampOf(WorkingDbPath()) != CurrentSchemaStamp)
        StampSchema(WorkingDbPath());
    return converted;
}
