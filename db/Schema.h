#pragma once
// The tables of the working database, the template and the backup template,
// in one place: every table, its columns in order with their types and sizes,
// and the keys and indexes. The template files are written from this, and
// the upgrade compares the working database against the template.
#include <QList>
#include <QString>
#include <QStringList>

namespace schema {

// Column types as the database engine reports them (DAO type numbers).
enum ColumnType : int {
    TypeBoolean = 1,
    TypeInteger = 3,
    TypeLong = 4,
    TypeCurrency = 5,
    TypeDouble = 7,
    TypeDate = 8,
    TypeText = 10,
    TypeMemo = 12,
};

struct Column {
    QString name;
    int type = TypeText;
    int size = 0; // characters for text columns, 0 otherwise
};

struct Index {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

struct Table {
    QString name;
    QList<Column> columns;
    QList<Index> indexes;
    // Rows that exist in advance (the master tables' numbered slots).
    bool hasSlots = false;
};

// The six document kinds, in the menu's order.
const QStringList& DocumentKinds();
// 見積書 → 見積書テーブル, 見積明細, 見積書Ｎｏ.
QString HeaderTable(const QString& kind);
QString DetailTable(const QString& kind);
QString NumberColumn(const QString& kind);

// The columns of a document's header table after its number, in the table's
// order: 日付 … 合計金額 and the five remarks (備考Ｎｏ１, 備考１, … 備考５);
// withRowCount: 行Ｎｏ, the last column, too.
QStringList HeaderColumns(bool withRowCount = false);
// The columns of a document's detail table after its number, in the table's
// order (明細行, 摘要Ｃｄ, … 合計フラグ); workCopy: in the work table's order,
// 金額 before 単価.
QStringList DetailColumns(bool workCopy = false);
// The number and the text column of remark k (0 to 4): 備考Ｎｏ１, 備考１, …
QString RemarkNumberColumn(int k);
QString RemarkTextColumn(int k);

// Every table of the working database and of its template.
const QList<Table>& WorkingTables();
// The tables of the backup template (documents and masters, no work tables).
const QList<Table>& BackupTables();
// A table of the working schema by name (exact spelling), or nullptr.
const Table* FindTable(const QString& name);

// Slot ranges of the master tables.
constexpr int CustomerSlots = 400; // 取引先テーブル 会社コード 1..400
constexpr int JobSlots = 500;      // 工事テーブル 番号 1..500
constexpr int ItemSlots = 400;     // 摘要テーブル コード 1..400 (+ 998, 999)
constexpr int UnitSlots = 400;     // 単位テーブル Ｎｏ 1..400
constexpr int RemarkSlots = 400;   // 備考テーブル Ｎｏ 1..400

} // namespace schema

// Writes a new database file at the native path `path` with the tables
// (working or backup set), their indexes and the empty slot rows of the
// master tables. Fails when the file exists already. On failure *error holds
// the reason and no file is left behind. The working set carries the stamp
// of this release's shape (SqliteFile.h); the backup set none.
bool CreateSchemaFile(const QString& path, bool backupTemplate, QString* error = nullptr);

// Writes the template "DelbraneORG.mdb" and the backup template
// "DelbraneORGB.mdb" in the program's folder when they are missing; an
// existing file is never touched. Returns false with *error set when a
// template could not be written.
bool InstallTemplates(QString* error = nullptr);

// The native path of a file in the program's folder (AppDrive\QTX\QUARVEL);
// *exists, when given, tells whether the file is there.
QString ProgramFile(const QString& name, bool* exists = nullptr);
// Native paths of the three database files in the program's folder.
QString TemplatePath();       // DelbraneORG.mdb
QString BackupTemplatePath(); // DelbraneORGB.mdb
QString WorkingDbPath();      // Delbrane.mdb
