/*
 * Builds the table definitions as plain values and writes new database files from them. Small
 * column helpers are composed into header, detail and master tables, and two function-local
 * statics keep the finished sets for the rest of the run. CreateSchemaFile turns one set into DAO
 * table definitions in a work file, closes it, then reopens it through SqliteFile for the slot
 * rows and, in the working set, the stamp, before the file takes its final name. InstallTemplates
 * runs this for whichever template is missing from the program's folder.
 */
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "common/Module1.h"
#include "db/FailureCause.h"
#include "db/SqliteFile.h"
#include "platform/base/Paths.h"
#include "platform/base/SaveFile.h"
#include "platform/db/Dao.h"
#include "platform/db/Transaction.h"

namespace schema {

namespace {

Column Long(const QString& name) { return {name, TypeLong, 0}; }
Column Dbl(const QString& name) { return {name, TypeDouble, 0}; }
Column Cur(const QString& name) { return {name, TypeCurrency, 0}; }
Column Dat(const QString& name) { return {name, TypeDate, 0}; }
// Jet text columns hold at most 255 characters, which is the default here.
Column Txt(const QString& name, int size = 255) { return {name, TypeText, size}; }

// The index takes the column's own name and is both primary and unique, so a second row with the
// same number is refused.
Index PrimaryOn(const QString& column)
{
    return {column, {column}, true, true};
}

// Gives 21 columns: ten fixed ones, five pairs of remark number and text, and the row count. With
// keyed false the number is indexed but not unique, so the table itself does not stop a number
// from occurring twice.
Table HeaderTableDef(const QString& table, const QString& numberColumn, bool keyed)
{
    Table t;
    t.name = table;
    t.columns = {Long(numberColumn), Dat("日付"), Long("得意先Ｎｏ"), Txt("得意先名"),
                 Long("工事Ｎｏ"), Txt("工事名", 80), Dat("有効期限"), Long("消費税区分"),
                 Dbl("消費税率"), Cur("合計金額")};
    for (int k = 0; k < 5; ++k)
        t.columns << Long(RemarkNumberColumn(k)) << Txt(RemarkTextColumn(k));
    // This column has to stay last: HeaderColumns leaves it out by dropping the final name, not by
    // looking for it.
    t.columns << Long("行Ｎｏ");
    if (keyed)
        t.indexes << PrimaryOn(numberColumn);
    else
        t.indexes << Index{numberColumn, {numberColumn}, false, false};
    return t;
}

// The index spans document number and line, so lines of one document may share the number; when
// keyed, only the pair must be unique. A positional copy between a work copy and a stored table
// would swap the two currency columns, so columns have to be matched by name.
Table DetailTableDef(const QString& table, const QString& numberColumn, bool keyed, bool workCopy = false)
{
    Table t;
    t.name = table;
    t.columns = {Long(numberColumn), Long("明細行"), Long("摘要Ｃｄ"), Txt("摘要"), Dbl("数量"),
                 Txt("単位", 20)};
    // The work copy holds 金額 before 単価.
    if (workCopy)
        t.columns << Cur("金額") << Cur("単価");
    else
        t.columns << Cur("単価") << Cur("金額");
    t.columns << Txt("合計フラグ", 3);
    if (keyed)
        t.indexes << Index{"primarykey", {numberColumn, "明細行"}, true, true};
    else
        t.indexes << Index{numberColumn, {numberColumn, "明細行"}, false, false};
    return t;
}

// The first column of each table is its key, and FillSlots repeats these table and key names as
// literals. Renaming one here without changing it there makes the slot insert fail and with it the
// creation of every new file.
QList<Table> MasterTables()
{
    Table job;
    job.name = "工事テーブル";
    job.columns = {Long("番号"), Txt("工事名", 80), Txt("データパス"), Long("取引先コード")};
    for (const char* sd : {"SD10", "SD13", "SD16", "SD19", "SD22", "SD25", "SD29", "SD32", "SD35", "SD38", "SD41", "SD51"})
        job.columns << Dbl(QString::fromUtf8(sd));
    job.columns << Dbl("支給形態") << Txt("予備") << Long("職長番号") << Long("現場番号");
    job.indexes << PrimaryOn("番号");
    job.hasSlots = true;

    Table customer;
    customer.name = "取引先テーブル";
    customer.columns = {Long("会社コード"), Txt("フリガナ"), Txt("会社名"), Txt("郵便番号", 20),
                        Txt("住所1"), Txt("住所2"), Txt("TEL1", 40), Txt("TEL2", 40), Txt("FAX", 40),
                        Txt("備考")};
    customer.indexes << PrimaryOn("会社コード");
    customer.hasSlots = true;

    Table unit;
    unit.name = "単位テーブル";
    unit.columns = {Long("Ｎｏ"), Txt("単位", 20)};
    unit.indexes << PrimaryOn("Ｎｏ");
    unit.hasSlots = true;

    Table item;
    item.name = "摘要テーブル";
    item.columns = {Long("コード"), Txt("摘要"), Txt("初期単位", 20), Cur("基本単価")};
    item.indexes << PrimaryOn("コード");
    item.hasSlots = true;

    Table remark;
    remark.name = "備考テーブル";
    remark.columns = {Long("Ｎｏ"), Txt("備考内容")};
    remark.indexes << PrimaryOn("Ｎｏ");
    remark.hasSlots = true;

    return {job, customer, unit, item, remark};
}

QList<Table> DocumentTables()
{
    QList<Table> tables;
    // All header tables come before all detail tables, and this order carries through to the
    // working and backup sets.
    for (const QString& kind : DocumentKinds()) {
        // The system keys these three kinds itself; the older three keep the
        // plain indexes they always had.
        const bool keyed = kind == "契約書" || kind == "請書" || kind == "納品書";
        tables << HeaderTableDef(HeaderTable(kind), NumberColumn(kind), keyed);
    }
    for (const QString& kind : DocumentKinds()) {
        // Has to agree with the test in the loop above, or a kind's header and its lines would be
        // keyed differently.
        const bool keyed = kind == "契約書" || kind == "請書" || kind == "納品書";
        tables << DetailTableDef(DetailTable(kind), NumberColumn(kind), keyed);
    }
    return tables;
}

} // namespace

// Table and column names are derived from these strings, so changing a spelling here renames the
// tables and number columns of that kind.
const QStringList& DocumentKinds()
{
    static const QStringList kinds = {"見積書", "請求書", "支払書", "契約書", "請書", "納品書"};
    return kinds;
}

QString HeaderTable(const QString& kind) { return kind + "テーブル"; }
// Cuts the last character of the kind before adding the suffix: 請求書 becomes 請求明細 and 請書 becomes
// 請明細. A kind that did not end in 書 would lose a meaningful character.
QString DetailTable(const QString& kind) { return kind.left(kind.size() - 1) + "明細"; }
QString NumberColumn(const QString& kind) { return kind + "Ｎｏ"; }

QString RemarkNumberColumn(int k)
{
    // The full-width digits follow one another in Unicode, so k = 0 gives １ and k = 4 gives ５.
    return QStringLiteral("備考Ｎｏ") + QChar(u'１' + k);
}

QString RemarkTextColumn(int k)
{
    return QStringLiteral("備考") + QChar(u'１' + k);
}

namespace {

// Starts at 1 to skip the number column. For a header of 21 columns, dropLast 1 yields the 19
// names at positions 1 to 19, and dropLast 0 yields 20.
QStringList NamesAfterNumber(const Table& table, int dropLast)
{
    QStringList names;
    for (int i = 1; i < table.columns.size() - dropLast; ++i)
        names << table.columns[i].name;
    return names;
}

} // namespace

QStringList HeaderColumns(bool withRowCount)
{
    return NamesAfterNumber(HeaderTableDef(QString(), QString(), false), withRowCount ? 0 : 1);
}

QStringList DetailColumns(bool workCopy)
{
    return NamesAfterNumber(DetailTableDef(QString(), QString(), false, workCopy), 0);
}

const QList<Table>& WorkingTables()
{
    static const QList<Table> tables = [] {
        QList<Table> t = DocumentTables() + MasterTables();
        // Both work tables use the number column of 見積書, whatever kind a row comes from, and lose
        // their indexes, so they accept repeated numbers and lines.
        Table header = HeaderTableDef("テーブル退避", "見積書Ｎｏ", false);
        header.indexes.clear();
        Table detail = DetailTableDef("明細退避", "見積書Ｎｏ", false, true);
        detail.indexes.clear();
        t << header << detail;
        return t;
    }();
    return tables;
}

const QList<Table>& BackupTables()
{
    static const QList<Table> tables = DocumentTables() + MasterTables();
    return tables;
}

// The pointer leads into the static list of WorkingTables, so it stays valid while the program
// runs and must not be deleted.
const Table* FindTable(const QString& name)
{
    for (const Table& t : WorkingTables())
        if (t.name == name)
            return &t;
    return nullptr;
}

} // namespace schema

// ---------------------------------------------------------------------------
// Writing a database file from the schema


namespace DAO = vb::DAO;

namespace {

// Fields and indexes are collected on the definition first; the table enters the database with the
// final Append to TableDefs.
void AppendTable(DAO::Database& db, const schema::Table& t)
{
    DAO::TableDef td = db.CreateTableDef(t.name);
    for (const schema::Column& c : t.columns)
        td.Fields().Append(td.CreateField(c.name, c.type, c.size));
    for (const schema::Index& i : t.indexes) {
        DAO::Index ix = td.CreateIndex(i.name);
        ix.setPrimary(i.primary);
        ix.setUnique(i.unique);
        for (const QString& f : i.fields)
            ix.Fields().Append(ix.CreateField(f));
        td.Indexes().Append(ix);
    }
    db.TableDefs().Append(td);
}

// One master table's slot rows 1..last, holding nothing but their key.
bool InsertSlots(SqliteFile& file, const QString& table, const QString& key, int last)
{
    // SQLite cannot bind identifiers as parameters, so the names go into the text in double quotes
    // and only the number is bound.
    const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (?1)").arg(table, key).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(file.handle(), sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    bool ok = true;
    // Stops at the first refused row; the rows already inserted are left for the caller's
    // transaction to undo.
    for (int n = 1; n <= last && ok; ++n) {
        sqlite3_bind_int(stmt, 1, n);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        // A statement that has been stepped must be reset before the next number can be bound to
        // it.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    return ok;
}

// The empty slot rows of the master tables and the two reserved items
// (998 "小計" and 999 with an empty text, both priced 0), stored as the
// database layer stores them: whole numbers for the keys and a Currency as
// its count of ten-thousandths.
bool FillSlots(SqliteFile& file)
{
    // The chain ends at the first failure. The two reserved codes lie above ItemSlots (400), so
    // they cannot collide with a numbered slot.
    return InsertSlots(file, "取引先テーブル", "会社コード", schema::CustomerSlots)
           && InsertSlots(file, "工事テーブル", "番号", schema::JobSlots)
           && InsertSlots(file, "摘要テーブル", "コード", schema::ItemSlots)
           && InsertSlots(file, "単位テーブル", "Ｎｏ", schema::UnitSlots)
           && InsertSlots(file, "備考テーブル", "Ｎｏ", schema::RemarkSlots)
           && file.exec("INSERT INTO \"摘要テーブル\" (\"コード\", \"摘要\", \"基本単価\") VALUES (998, '小計', 0), (999, '', 0)");
}

} // namespace

QString ProgramFile(const QString& name, bool* exists)
{
    return paths::Resolve(AppDrive + "\\QTX\\QUARVEL\\" + name, exists);
}

QString TemplatePath() { return ProgramFile("DelbraneORG.mdb"); }
QString BackupTemplatePath() { return ProgramFile("DelbraneORGB.mdb"); }
QString WorkingDbPath() { return ProgramFile("Delbrane.mdb"); }

bool CreateSchemaFile(const QString& path, bool backupTemplate, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = "ファイルが既に存在します: " + path;
        return false;
    }
    // Written under a work name and renamed at the end, so that a failure
    // leaves no half-made file.
    const QString work = fileops::NewWorkFile(path);
    if (work.isEmpty()) {
        if (error)
            *error = "ファイルを作成できません: " + path;
        return false;
    }
    // DAO's CreateDatabase refuses a file that already exists, so the reserved work name is freed
    // first.
    QFile::remove(work);
    try {
        DAO::Database db = DAO::CreateDatabase(work, DAO::dbLangJapanese, Variant(DAO::dbFlushedByCaller));
        vb::InTransaction(db, [&] {
            for (const schema::Table& t : backupTemplate ? schema::BackupTables() : schema::WorkingTables())
                AppendTable(db, t);
        });
        // Ends the DAO connection before SqliteFile opens the same file below.
        db.Close();
    } catch (const RuntimeError& e) {
        if (error)
            *error = FailureCause(e);
        // The database object lived inside the try block and is already destroyed here, before the
        // removal.
        QFile::remove(work);
        return false;
    }
    {
        // The template of the working database has this release's shape;
        // the backup template is not stamped, so that a backup file put in
        // the working database's place is still given the work tables.
        // The new file is flushed whole before it takes the template's
        // name, so its own commit need not wait for the disk.
        SqliteFile file(work, true);
        const bool written = file.ok() && file.exec("PRAGMA synchronous = OFF") && file.exec("BEGIN") && FillSlots(file)
                             && (backupTemplate || file.setStamp())
                             && file.exec("COMMIT");
        if (!written) {
            // Read before the ROLLBACK, because each exec overwrites the stored code and text of
            // the failure.
            if (error)
                *error = "ファイルを作成できません: " + path + " (" + FailureCause(file.failure()) + ")";
            // Its result is ignored: when the file did not open or BEGIN was never reached, there
            // is nothing to roll back.
            file.exec("ROLLBACK");
            QFile::remove(work);
            return false;
        }
    }
    // The block above has ended, so the SQLite connection is closed before the file is moved.
    if (!fileops::PutInPlace(work, path, fileops::Existing::Keep)) {
        if (error)
            *error = "ファイルを作成できません: " + path;
        QFile::remove(work);
        return false;
    }
    return true;
}

bool InstallTemplates(QString* error)
{
    const QString folder = paths::Resolve(AppDrive + "\\QTX\\QUARVEL");
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        if (error)
            *error = "フォルダを作成できません: " + folder;
        return false;
    }
    // Every start comes here: a template that is there costs one look.
    bool there = false;
    const QString work = ProgramFile("DelbraneORG.mdb", &there);
    if (!there && !CreateSchemaFile(work, false, error))
        return false;
    // The flag is set anew by each ProgramFile call, so it must be tested before the next one. A
    // failure with the first template returns earlier, and the backup template is then not
    // attempted.
    const QString backup = ProgramFile("DelbraneORGB.mdb", &there);
    if (!there && !CreateSchemaFile(backup, true, error))
        return false;
    return true;
}
