// A working database of an older release brought up to the current schema.
#include "db/Upgrade.h"
#include "db/SqliteFile.h"
#include "tests/db/DbFixture.h"

#include <QFileInfo>

#include <functional>

using namespace vb;

namespace {

// Files of an older release: nothing stamped.
class Upgrade : public DbDrive {
protected:
    void SetUp() override
    {
        DbDrive::SetUp();
        unstamp(templ());
        copyTemplate();
    }

    QString sibling() const { return drive.path("QTX/DATA/GENBA.mdb"); }

    // The other file, made with the tables of the backup template.
    void makeSibling()
    {
        drive.mkdir("QTX/DATA");
        QString error;
        ASSERT_TRUE(CreateSchemaFile(sibling(), true, &error)) << error.toStdString();
    }

    // The older shape: a short 工事名, a one-character 合計フラグ, prices as
    // Double, the customer and job tables linked to another file (whose job
    // table has a short 工事名 too and lacks a column, as does its customer
    // table), and a detail table missing.
    void makeLegacy()
    {
        makeSibling();
        exec(sibling(), "DELETE from 取引先テーブル");
        exec(sibling(), "DELETE from 工事テーブル");
        exec(sibling(), "ALTER TABLE 工事テーブル ALTER COLUMN 工事名 Text(40)");
        exec(sibling(), "ALTER TABLE 工事テーブル DROP COLUMN 支給形態");
        exec(sibling(), "ALTER TABLE 取引先テーブル DROP COLUMN 備考");
        exec(sibling(), "INSERT into 取引先テーブル(会社コード,フリガナ,会社名,TEL1) values(3, 'オブライエン', 'O''Brien 商会', '03-1111')");
        exec(sibling(), "INSERT into 取引先テーブル(会社コード,会社名) values(17, '山田建設')");
        exec(sibling(), "INSERT into 取引先テーブル(会社コード,会社名) values(450, '枠外')");
        exec(sibling(), "INSERT into 工事テーブル(番号,工事名,データパス,取引先コード,SD10,SD13,予備) values(2, '駅前''ビル', 'X.MDB', 3, 1.5, Null, 'memo')");
        exec(sibling(), "INSERT into 工事テーブル(番号,工事名) values(9, '50%改修')");

        DAO::Database db = DAO::OpenDatabase(working());
        db.Execute("ALTER TABLE 見積書テーブル ALTER COLUMN 工事名 Text(40)");
        db.Execute("ALTER TABLE 見積明細 ALTER COLUMN 合計フラグ Text(1)");
        db.Execute("ALTER TABLE 見積明細 ALTER COLUMN 単価 DOUBLE");
        db.Execute("ALTER TABLE 摘要テーブル ALTER COLUMN 基本単価 DOUBLE");
        db.Execute("ALTER TABLE 支払書テーブル ALTER COLUMN 工事名 Text(120)");
        db.Execute("INSERT into 支払書テーブル(支払書Ｎｏ,工事名) values(1, '" + longName() + "')");
        db.Execute("INSERT into 見積書テーブル(見積書Ｎｏ,工事名) values(1, '短い名前')");
        db.Execute("INSERT into 見積明細(見積書Ｎｏ,明細行,単価,合計フラグ) values(1, 1, 1234.5, '*')");
        db.Execute("INSERT into 見積明細(見積書Ｎｏ,明細行,単価) values(1, 2, 0.3333)");
        db.Execute("INSERT into 見積明細(見積書Ｎｏ,明細行,単価) values(1, 3, 99999999.99)");
        db.Execute("UPDATE 摘要テーブル set 基本単価=1500.25 where コード=10");
        db.Execute("Drop Table 取引先テーブル");
        db.Execute("Drop Table 工事テーブル");
        db.Execute("Drop Table 納品明細");
        for (const char* name : {"取引先テーブル", "工事テーブル"}) {
            DAO::TableDef link = db.CreateTableDef(QString::fromUtf8(name), 0, QString::fromUtf8(name), ";DATABASE=" + sibling());
            db.TableDefs().Append(link);
        }
        db.Close();
        exec(file("DelbraneORGB.mdb"), "ALTER TABLE 請求明細 ALTER COLUMN 単価 DOUBLE");
        exec(file("DelbraneORGB.mdb"), "UPDATE 摘要テーブル set 基本単価=77.125 where コード=1");
        exec(file("DelbraneORGB.mdb"), "ALTER TABLE 摘要テーブル ALTER COLUMN 基本単価 DOUBLE");
        ASSERT_EQ(count(working(), "SELECT * from 取引先テーブル"), 3);
        ASSERT_EQ(column(working(), "見積明細", "単価").first, dbDouble);
    }

    static QString longName() { return QString(100, QChar(0x5DE5)); }

    // Adds to the working database a link `name` to the other file's table `source`.
    void link(const QString& name, const QString& source) const
    {
        DAO::Database db = DAO::OpenDatabase(working());
        db.TableDefs().Append(db.CreateTableDef(name, 0, source, ";DATABASE=" + sibling()));
        db.Close();
    }

    QStringList tableNames(const QString& path)
    {
        QStringList names;
        DAO::Database db = DAO::OpenDatabase(path);
        for (const DAO::TableDef& t : db.TableDefs().items())
            if ((static_cast<unsigned long>(t.Attributes()) & 0x80000002ul) == 0)
                names << t.Name() + (t.Attributes() ? "(link)" : "");
        db.Close();
        names.sort();
        return names;
    }
};

TEST_F(Upgrade, ALegacyFileReachesTheCurrentSchemaWithEveryRowAndPrice)
{
    makeLegacy();
    // In the start-up's order: compaction first, which keeps the links.
    ASSERT_EQ(CompactDbFile(working()), CompactOk);
    ASSERT_EQ(count(working(), "SELECT * from 取引先テーブル"), 3);
    // The linked job table's short 工事名 belongs to the other file: the
    // column step passes it by and converts everything else at this start.
    ASSERT_TRUE(AlterLegacyColumns());
    EXPECT_EQ(column(sibling(), "工事テーブル", "工事名").second, 40);
    ASSERT_TRUE(MigrateLinkedTables());
    ASSERT_TRUE(SyncSchemaFromTemplate());

    EXPECT_EQ(column(working(), "見積書テーブル", "工事名").second, 80);
    EXPECT_EQ(value(working(), "SELECT 工事名 from 見積書テーブル where 見積書Ｎｏ=1").toText(), QString::fromUtf8("短い名前"));
    EXPECT_EQ(column(working(), "支払書テーブル", "工事名").second, 80);
    EXPECT_EQ(value(working(), "SELECT 工事名 from 支払書テーブル where 支払書Ｎｏ=1").toText(), longName());
    EXPECT_EQ(column(working(), "見積明細", "合計フラグ").second, 3);
    EXPECT_EQ(value(working(), "SELECT 合計フラグ from 見積明細 where 明細行=1").toText(), "*");
    // Prices are Currency, exact, in their old position.
    EXPECT_EQ(column(working(), "見積明細", "単価").first, dbCurrency);
    EXPECT_EQ(column(working(), "摘要テーブル", "基本単価").first, dbCurrency);
    struct Price { int line; std::int64_t raw; };
    for (const Price& p : {Price{1, 12345000}, Price{2, 3333}, Price{3, 999999999900}})
        EXPECT_EQ(value(working(), QString("SELECT 単価 from 見積明細 where 明細行=%1").arg(p.line)).toCurrency().raw, p.raw) << p.line;
    EXPECT_EQ(value(working(), "SELECT 基本単価 from 摘要テーブル where コード=10").toCurrency().raw, 15002500);
    // The backup template is converted as well.
    EXPECT_EQ(column(file("DelbraneORGB.mdb"), "請求明細", "単価").first, dbCurrency);
    EXPECT_EQ(value(file("DelbraneORGB.mdb"), "SELECT 基本単価 from 摘要テーブル where コード=1").toCurrency().raw, 771250);
    {
        DAO::Database db = DAO::OpenDatabase(working());
        EXPECT_EQ(db.TableDefs("見積明細").Fields()("単価").OrdinalPosition(), 6);
        EXPECT_EQ(db.TableDefs("摘要テーブル").Fields()("基本単価").OrdinalPosition(), 3);
        db.Close();
    }

    // Local customer and job tables with the linked rows and every slot.
    const QStringList names = tableNames(working());
    EXPECT_TRUE(names.contains(QString::fromUtf8("取引先テーブル")));
    EXPECT_TRUE(names.contains(QString::fromUtf8("工事テーブル")));
    for (const QString& n : names)
        EXPECT_FALSE(n.endsWith("L") || n.endsWith("(link)")) << n.toStdString();
    EXPECT_EQ(count(working(), "SELECT * from 取引先テーブル where 会社コード between 1 and 400"), 400);
    EXPECT_EQ(count(working(), "SELECT * from 取引先テーブル"), 401);
    EXPECT_EQ(value(working(), "SELECT 会社名 from 取引先テーブル where 会社コード=3").toText(), QString::fromUtf8("O'Brien 商会"));
    EXPECT_EQ(value(working(), "SELECT TEL1 from 取引先テーブル where 会社コード=3").toText(), "03-1111");
    // Columns the linked tables lack arrive as Null texts and 0 numbers.
    EXPECT_TRUE(value(working(), "SELECT 備考 from 取引先テーブル where 会社コード=3").isNull());
    EXPECT_EQ(value(working(), "SELECT 支給形態 from 工事テーブル where 番号=2").toDouble(), 0.0);
    EXPECT_EQ(column(working(), "工事テーブル", "工事名").second, 80);
    EXPECT_TRUE(value(working(), "SELECT 会社名 from 取引先テーブル where 会社コード=4").isNull());
    EXPECT_EQ(count(working(), "SELECT * from 工事テーブル where 番号 between 1 and 500"), 500);
    EXPECT_EQ(value(working(), "SELECT 工事名 from 工事テーブル where 番号=2").toText(), QString::fromUtf8("駅前'ビル"));
    EXPECT_EQ(value(working(), "SELECT SD13 from 工事テーブル where 番号=2").toDouble(), 0.0);
    EXPECT_EQ(value(working(), "SELECT SD10 from 工事テーブル where 番号=2").toDouble(), 1.5);
    EXPECT_EQ(count(working(), "SELECT * from 工事テーブル where 取引先コード=3 and データパス='X.MDB'"), 1);
    EXPECT_EQ(value(working(), "SELECT 予備 from 工事テーブル where 番号=2").toText(), "memo");
    EXPECT_EQ(value(working(), "SELECT 工事名 from 工事テーブル where 番号=9").toText(), "50%改修");
    EXPECT_EQ(value(working(), "SELECT データパス from 工事テーブル where 番号=1").toText(), "GENBA001.MDB");
    EXPECT_EQ(value(working(), "SELECT データパス from 工事テーブル where 番号=7").toText(), "GENBA007.MDB");
    EXPECT_TRUE(value(working(), "SELECT 工事名 from 工事テーブル where 番号=7").isNull());
    // The customer key refuses a duplicate.
    EXPECT_THROW(exec(working(), "INSERT into 取引先テーブル(会社コード) values(3)"), RuntimeError);
    // The missing detail table was created with its key.
    EXPECT_EQ(count(working(), "SELECT * from 納品明細"), 0);
    exec(working(), "INSERT into 納品明細(納品書Ｎｏ,明細行) values(1,1)");
    EXPECT_THROW(exec(working(), "INSERT into 納品明細(納品書Ｎｏ,明細行) values(1,1)"), RuntimeError);
    // The other program's file is untouched.
    EXPECT_EQ(count(sibling(), "SELECT * from 取引先テーブル"), 3);

    // A second start finds nothing more to do.
    const QStringList before = tableNames(working());
    ASSERT_TRUE(AlterLegacyColumns());
    ASSERT_TRUE(MigrateLinkedTables());
    ASSERT_TRUE(SyncSchemaFromTemplate());
    EXPECT_EQ(tableNames(working()), before);
    EXPECT_EQ(count(working(), "SELECT * from 工事テーブル"), 500);
}

TEST_F(Upgrade, LinkedRowsTheLocalTablesRefuseAreSkipped)
{
    // The other file's customer table has no key: a row without a code and
    // a second row of one code reach the migration, which skips both.
    makeSibling();
    exec(sibling(), "Drop Table 取引先テーブル");
    exec(sibling(), "CREATE TABLE 取引先テーブル (会社コード LONG, 会社名 TEXT(255))");
    exec(sibling(), "INSERT into 取引先テーブル(会社コード,会社名) values(Null, '番号なし')");
    exec(sibling(), "INSERT into 取引先テーブル(会社コード,会社名) values(5, '一つ目')");
    exec(sibling(), "INSERT into 取引先テーブル(会社コード,会社名) values(5, '二つ目')");
    exec(sibling(), "DELETE from 工事テーブル");
    exec(sibling(), "INSERT into 工事テーブル(番号,工事名,職長番号,現場番号) values(3, '本館', 7, 8)");
    for (const char* name : {"取引先テーブル", "工事テーブル"}) {
        exec(working(), "Drop Table " + QString::fromUtf8(name));
        link(QString::fromUtf8(name), QString::fromUtf8(name));
    }
    ASSERT_TRUE(MigrateLinkedTables());
    EXPECT_EQ(count(working(), "SELECT * from 取引先テーブル"), 400);
    EXPECT_EQ(count(working(), "SELECT * from 取引先テーブル where 会社コード=5"), 1);
    EXPECT_EQ(count(working(), "SELECT * from 取引先テーブル where 会社名 like '*目'"), 1);
    EXPECT_EQ(count(working(), "SELECT * from 取引先テーブル where 会社名='番号なし'"), 0);
    // A copied job starts with foreman and site number 0; a refilled slot
    // holds only its number and data path.
    EXPECT_EQ(count(working(), "SELECT * from 工事テーブル where 番号=3 and 職長番号=0 and 現場番号=0"), 1);
    EXPECT_EQ(count(working(), "SELECT * from 工事テーブル where 番号=4 and 職長番号 is Null and 現場番号 is Null"), 1);
    ASSERT_TRUE(SyncSchemaFromTemplate());
    EXPECT_EQ(count(working(), "SELECT * from 工事テーブル where 職長番号 is Null"), 499);
}

TEST_F(Upgrade, ATemplateWithoutAConvertedTableStopsTheColumnStep)
{
    makeLegacy();
    exec(templ(), "Drop Table 請求書テーブル");
    EXPECT_FALSE(AlterLegacyColumns());
    EXPECT_EQ(column(working(), "見積書テーブル", "工事名").second, 40);
    EXPECT_EQ(column(working(), "見積明細", "単価").first, dbDouble);
    EXPECT_EQ(column(file("DelbraneORGB.mdb"), "請求明細", "単価").first, dbDouble);
}

TEST_F(Upgrade, AFailedPriceConversionLeavesTheColumnAndItsPrices)
{
    makeLegacy();
    // A price that is no number makes the conversion of 見積明細 fail
    // half-way, once 単価保存 has been added.
    exec(working(), "ALTER TABLE 見積明細 ALTER COLUMN 単価 TEXT(20)");
    exec(working(), "INSERT into 見積明細(見積書Ｎｏ,明細行,単価) values(1, 4, '未定')");
    EXPECT_FALSE(AlterLegacyColumns());
    EXPECT_EQ(column(working(), "見積明細", "単価").first, dbText);
    EXPECT_EQ(value(working(), "SELECT 単価 from 見積明細 where 明細行=1").toDouble(), 1234.5);
    EXPECT_EQ(value(working(), "SELECT 単価 from 見積明細 where 明細行=4").toText(), QString::fromUtf8("未定"));
    EXPECT_EQ(value(working(), "SELECT count(*) from 見積明細 where 単価 is Null").toDouble(), 0.0);
    {
        DAO::Database db = DAO::OpenDatabase(working());
        EXPECT_THROW(db.TableDefs("見積明細").Fields()("単価保存"), RuntimeError);
        db.Close();
    }
    // The conversions before it have landed.
    EXPECT_EQ(column(working(), "見積書テーブル", "工事名").second, 80);
}

TEST_F(Upgrade, APriceConversionAnOlderReleaseLeftHalfDoneIsFinished)
{
    // The older release ran the six steps one by one; a start cut off
    // between two of them left 単価保存 behind, in one of three states.
    struct Case { const char* table; const char* state; QStringList statements; };
    const Case cases[] = {
        {"見積明細", "before the old column was dropped",
         {"ALTER TABLE 見積明細 ALTER COLUMN 単価 DOUBLE", "ALTER TABLE 見積明細 ADD COLUMN 単価保存 CURRENCY",
          "INSERT into 見積明細(見積書Ｎｏ,明細行,単価) values(1, 1, 1234.5)",
          "INSERT into 見積明細(見積書Ｎｏ,明細行,単価,単価保存) values(1, 2, 0.3333, 0.3333)"}},
        {"支払明細", "after the old column was dropped",
         {"ALTER TABLE 支払明細 DROP COLUMN 単価", "ALTER TABLE 支払明細 ADD COLUMN 単価保存 CURRENCY",
          "INSERT into 支払明細(支払書Ｎｏ,明細行,単価保存) values(1, 1, 1234.5)",
          "INSERT into 支払明細(支払書Ｎｏ,明細行,単価保存) values(1, 2, 0.3333)"}},
        {"請求明細", "after the new column was added",
         {"ALTER TABLE 請求明細 DROP COLUMN 単価", "ALTER TABLE 請求明細 ADD COLUMN 単価保存 CURRENCY",
          "ALTER TABLE 請求明細 ADD COLUMN 単価 CURRENCY",
          "INSERT into 請求明細(請求書Ｎｏ,明細行,単価保存) values(1, 1, 1234.5)",
          // A line saved since keeps the price it was saved with.
          "INSERT into 請求明細(請求書Ｎｏ,明細行,単価) values(1, 2, 0.3333)"}},
    };
    for (const Case& c : cases)
        for (const QString& sql : c.statements)
            exec(working(), sql);
    ASSERT_TRUE(AlterLegacyColumns());
    DAO::Database db = DAO::OpenDatabase(working());
    for (const Case& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        const DAO::Field price = db.TableDefs(table).Fields()("単価");
        EXPECT_EQ(price.Type(), dbCurrency) << c.state;
        EXPECT_EQ(price.OrdinalPosition(), 6) << c.state;
        EXPECT_THROW(db.TableDefs(table).Fields()("単価保存"), RuntimeError) << c.state;
        DAO::Recordset rs = db.OpenRecordset("SELECT 単価 from " + table + " order by 明細行", dbOpenSnapshot);
        std::vector<std::int64_t> raws;
        for (; !rs.Eof(); rs.MoveNext())
            raws.push_back(rs.Fields(0).Value().toCurrency().raw);
        rs.Close();
        EXPECT_EQ(raws, (std::vector<std::int64_t>{12345000, 3333})) << c.state;
    }
    db.Close();
    // The backup template after them was converted at the same start.
    exec(file("DelbraneORGB.mdb"), "ALTER TABLE 摘要テーブル ADD COLUMN 単価保存 CURRENCY");
    ASSERT_TRUE(AlterLegacyColumns());
    EXPECT_THROW(column(file("DelbraneORGB.mdb"), "摘要テーブル", "単価保存"), RuntimeError);
}

TEST_F(Upgrade, WithoutLinksTheMigrationChangesNothingAndTheSyncAddsWhatIsMissing)
{
    exec(working(), "Drop Table 納品明細");
    exec(working(), "ALTER TABLE 備考テーブル DROP COLUMN 備考内容");
    exec(working(), "ALTER TABLE 単位テーブル ADD COLUMN 自前 TEXT(10)");
    const QStringList before = tableNames(working());
    ASSERT_TRUE(MigrateLinkedTables());
    EXPECT_EQ(tableNames(working()), before);
    ASSERT_TRUE(SyncSchemaFromTemplate());
    EXPECT_EQ(tableNames(working()).size(), before.size() + 1);
    EXPECT_EQ(count(working(), "SELECT * from 納品明細"), 0);
    EXPECT_EQ(count(working(), "SELECT * from 備考テーブル where 備考内容 is Null"), 400);
    EXPECT_EQ(column(working(), "単位テーブル", "自前").second, 10);
}

TEST_F(Upgrade, TablesTheSyncCreatesGetTheirKeys)
{
    struct Keyed { const char* table; const char* index; const char* columns; const char* row; };
    const Keyed keyed[] = {
        {"取引先テーブル", "会社コード", "会社コード", "(会社コード) values(1)"},
        {"契約書テーブル", "契約書Ｎｏ", "契約書Ｎｏ", "(契約書Ｎｏ) values(1)"},
        {"請書テーブル", "請書Ｎｏ", "請書Ｎｏ", "(請書Ｎｏ) values(1)"},
        {"納品書テーブル", "納品書Ｎｏ", "納品書Ｎｏ", "(納品書Ｎｏ) values(1)"},
        {"契約明細", "primarykey", "契約書Ｎｏ;明細行", "(契約書Ｎｏ,明細行) values(1,1)"},
        {"請明細", "primarykey", "請書Ｎｏ;明細行", "(請書Ｎｏ,明細行) values(1,1)"},
        {"納品明細", "primarykey", "納品書Ｎｏ;明細行", "(納品書Ｎｏ,明細行) values(1,1)"},
    };
    for (const Keyed& k : keyed)
        exec(working(), "Drop Table " + QString::fromUtf8(k.table));
    ASSERT_TRUE(SyncSchemaFromTemplate());
    for (const Keyed& k : keyed) {
        const QString table = QString::fromUtf8(k.table);
        {
            DAO::Database db = DAO::OpenDatabase(working());
            const DAO::Index ix = db.TableDefs(table).Indexes()(QString::fromUtf8(k.index));
            EXPECT_TRUE(ix.Primary() && ix.Unique()) << k.table;
            QStringList columns;
            for (const DAO::Field& f : ix.Fields().items())
                columns << f.Name();
            EXPECT_EQ(columns.join(';'), QString::fromUtf8(k.columns)) << k.table;
            db.Close();
        }
        const QString insert = "INSERT into " + table + QString::fromUtf8(k.row);
        exec(working(), insert);
        try {
            exec(working(), insert);
            ADD_FAILURE() << "duplicate accepted in " << k.table;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), jeterr::DuplicateKey) << k.table;
        }
    }
}

TEST_F(Upgrade, LinkedTablesAlreadyEndingInLAreLeftAlone)
{
    makeSibling();
    link("取引先テーブルL", "取引先テーブル");
    const QStringList before = tableNames(working());
    ASSERT_TRUE(MigrateLinkedTables());
    EXPECT_EQ(tableNames(working()), before);
    EXPECT_EQ(count(working(), "SELECT * from 取引先テーブルL"), 400);
}

TEST_F(Upgrade, AFailedMigrationLeavesTheFileAsItWas)
{
    makeLegacy();
    const QStringList before = tableNames(working());
    // The linked file is gone: its rows cannot be read.
    ASSERT_TRUE(QFile::remove(sibling()));
    EXPECT_THROW(MigrateLinkedTables(), RuntimeError);
    EXPECT_EQ(tableNames(working()), before);
}

TEST_F(Upgrade, AFailedSyncLeavesTheFileAsItWas)
{
    // A linked remark table whose other file lacks 備考内容 cannot take the
    // column; the detail table created before it goes again.
    makeSibling();
    exec(sibling(), "ALTER TABLE 備考テーブル DROP COLUMN 備考内容");
    exec(working(), "Drop Table 納品明細");
    exec(working(), "Drop Table 備考テーブル");
    link("備考テーブル", "備考テーブル");
    const QStringList before = tableNames(working());
    EXPECT_THROW(SyncSchemaFromTemplate(), RuntimeError);
    EXPECT_EQ(tableNames(working()), before);
}

TEST_F(Upgrade, MigrationAndSyncRaiseWithoutATemplate)
{
    ASSERT_TRUE(QFile::remove(templ()));
    EXPECT_THROW(MigrateLinkedTables(), RuntimeError);
    EXPECT_THROW(SyncSchemaFromTemplate(), RuntimeError);
    EXPECT_FALSE(AlterLegacyColumns());
}

// --- The stamp of the files' shape ------------------------------------------

TEST(Stamp, TheTemplateOfTheWorkingDatabaseIsStampedAndTheBackupTemplateIsNot)
{
    DbDrive::cachedTemplates();
    TempDrive drive;
    QString error;
    ASSERT_TRUE(InstallTemplates(&error)) << error.toStdString();
    EXPECT_EQ(DbDrive::stamp(drive.path("QTX/QUARVEL/DelbraneORG.mdb")), CurrentSchemaStamp);
    EXPECT_EQ(DbDrive::stamp(drive.path("QTX/QUARVEL/DelbraneORGB.mdb")), 0);
    EXPECT_EQ(DbDrive::stamp(drive.path("QTX/QUARVEL/Nothing.mdb")), 0);
}

TEST_F(Upgrade, AFileWithoutTheStampIsUpgradedAndStamped)
{
    makeLegacy();
    ASSERT_EQ(CompactDbFile(working()), CompactOk);
    QString failure;
    std::vector<QString> seen;
    ASSERT_TRUE(UpgradeDatabaseFiles(&failure, [&] { seen.push_back(QString::number(stamp(working()))); }));
    EXPECT_TRUE(failure.isEmpty());
    // The repaint hook runs after each of the three steps; the stamp comes
    // after the last.
    EXPECT_EQ(seen, (std::vector<QString>{"0", "0", "0"}));
    EXPECT_EQ(stamp(working()), CurrentSchemaStamp);
    EXPECT_EQ(stamp(templ()), CurrentSchemaStamp);
    EXPECT_EQ(stamp(file("DelbraneORGB.mdb")), 0);
    EXPECT_EQ(column(working(), "見積明細", "単価").first, dbCurrency);
    EXPECT_EQ(count(working(), "SELECT * from 納品明細"), 0);
    // A compaction keeps the stamp.
    ASSERT_EQ(CompactDbFile(working()), CompactOk);
    EXPECT_EQ(stamp(working()), CurrentSchemaStamp);
}

TEST_F(Upgrade, AStampedFileIsNotProbed)
{
    // Stamped files whose shape was changed behind the program's back: the
    // steps do not look at them, so nothing of it is converted or added.
    // The unstamped backup template is still converted.
    exec(templ(), "ALTER TABLE 見積書テーブル ALTER COLUMN 工事名 Text(40)");
    exec(working(), "ALTER TABLE 見積明細 ALTER COLUMN 単価 DOUBLE");
    exec(working(), "Drop Table 納品明細");
    exec(file("DelbraneORGB.mdb"), "ALTER TABLE 請求明細 ALTER COLUMN 単価 DOUBLE");
    StampSchema(templ());
    StampSchema(working());
    QString failure;
    ASSERT_TRUE(UpgradeDatabaseFiles(&failure));
    EXPECT_EQ(column(templ(), "見積書テーブル", "工事名").second, 40);
    EXPECT_EQ(column(working(), "見積明細", "単価").first, dbDouble);
    EXPECT_THROW(count(working(), "SELECT * from 納品明細"), RuntimeError);
    EXPECT_EQ(column(file("DelbraneORGB.mdb"), "請求明細", "単価").first, dbCurrency);
    EXPECT_EQ(stamp(file("DelbraneORGB.mdb")), 0);
    // A stamp of another release is probed as no stamp is.
    SqliteFile(working(), true).setStamp(CurrentSchemaStamp + 1);
    ASSERT_TRUE(UpgradeDatabaseFiles(&failure));
    EXPECT_EQ(column(working(), "見積明細", "単価").first, dbCurrency);
    EXPECT_EQ(count(working(), "SELECT * from 納品明細"), 0);
    EXPECT_EQ(stamp(working()), CurrentSchemaStamp);
}

TEST_F(Upgrade, AFailedUpgradeLeavesNoStamp)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
        bool raises;
    };
    const Case cases[] = {
        {"the column step stops at the template",
         [&] {
             makeLegacy();
             exec(templ(), "Drop Table 請求書テーブル");
         },
         false},
        {"the column step stops at the backup template",
         [&] {
             makeLegacy();
             exec(file("DelbraneORGB.mdb"), "Drop Table 請求書テーブル");
         },
         false},
        {"the linked file is gone",
         [&] {
             makeLegacy();
             ASSERT_TRUE(QFile::remove(sibling()));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : {working(), templ(), file("DelbraneORGB.mdb"), sibling()})
            QFile::remove(name);
        for (const char* name : {"DelbraneORG.mdb", "DelbraneORGB.mdb"})
            ASSERT_TRUE(QFile::copy(cachedTemplates() + "/" + name, file(name)));
        unstamp(templ());
        copyTemplate();
        c.spoil();
        QString failure;
        if (c.raises) {
            EXPECT_THROW(UpgradeDatabaseFiles(&failure), RuntimeError);
        } else {
            EXPECT_FALSE(UpgradeDatabaseFiles(&failure));
            EXPECT_FALSE(failure.isEmpty());
        }
        EXPECT_EQ(stamp(working()), 0);
    }
}

} // namespace
