// The templates the program installs, their slots, keys and both spellings
// of the number column; texts with quotes and wildcards stored and found.
#include "db/Hannbai.h"
#include "db/SqliteFile.h"
#include "tests/db/DbFixture.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

using namespace vb;

namespace {

// Checks the template databases that InstallTemplates writes: the prefilled rows, column types and
// positions, keys, and how texts and numbers go in and come out. SetUp adds a working copy beside
// the templates on the test's own drive, so a test may write to either without touching another's
// files. Most reading goes through the DAO and ADO layer, but StoredRows asks SQLite directly,
// because its comparison has to see storage classes and row ids. The install test uses a bare
// drive instead, where no template has been copied in yet.
class SchemaFiles : public DbDrive {
protected:
    void SetUp() override
    {
        DbDrive::SetUp();
        copyTemplate();
    }
};

TEST(Templates, InstallWritesBothTemplatesAndNeverOverwrites)
{
    TempDrive drive;
    const QString templ = drive.path("QTX/QUARVEL/DelbraneORG.mdb");
    const QString backup = drive.path("QTX/QUARVEL/DelbraneORGB.mdb");
    QString error;
    ASSERT_TRUE(InstallTemplates(&error)) << error.toStdString();
    ASSERT_TRUE(QFileInfo::exists(templ));
    ASSERT_TRUE(QFileInfo::exists(backup));
    // The working names start with a dot, so without QDir::Hidden a leftover would go unseen.
    EXPECT_EQ(QDir(drive.path("QTX/QUARVEL")).entryList(QDir::Files | QDir::Hidden).filter("-work.").size(), 0);
    // A changed template survives the next start; a missing one comes back.
    DbDrive::exec(templ, "UPDATE 備考テーブル set 備考内容='手直し' where Ｎｏ=1 ");
    // With one template changed and the other gone, the same call has to leave the first and write
    // the second.
    ASSERT_TRUE(QFile::remove(backup));
    ASSERT_TRUE(InstallTemplates(&error));
    EXPECT_EQ(DbDrive::value(templ, "SELECT 備考内容 from 備考テーブル where Ｎｏ=1").toText(), QString::fromUtf8("手直し"));
    ASSERT_TRUE(QFileInfo::exists(backup));
    // A template spelled otherwise is the same file and stays the only one.
    ASSERT_TRUE(QFile::rename(templ, drive.path("QTX/QUARVEL/DELBRANEORG.MDB")));
    ASSERT_TRUE(InstallTemplates(&error));
    // This check counts on a file system that tells upper from lower case: the install must
    // recognise the renamed file and not write a second one under the usual spelling.
    EXPECT_FALSE(QFileInfo::exists(templ));
    ASSERT_TRUE(QFile::rename(drive.path("QTX/QUARVEL/DELBRANEORG.MDB"), templ));
    // The backup template has no work tables, the template has them.
    EXPECT_EQ(DbDrive::count(templ, "SELECT * from 明細退避"), 0);
    EXPECT_THROW(DbDrive::count(backup, "SELECT * from 明細退避"), RuntimeError);
    // A file that is in the way is not replaced.
    EXPECT_FALSE(CreateSchemaFile(templ, false, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SchemaFiles, MasterSlotsExistWithNullTextsAndTheReservedItems)
{
    struct Slots { const char* table; const char* key; const char* text; int last; };
    const Slots masters[] = {
        {"取引先テーブル", "会社コード", "会社名", 400}, {"工事テーブル", "番号", "工事名", 500},
        {"摘要テーブル", "コード", "摘要", 400},       {"単位テーブル", "Ｎｏ", "単位", 400},
        {"備考テーブル", "Ｎｏ", "備考内容", 400},
    };
    for (const QString& path : {templ(), file("DelbraneORGB.mdb")}) {
        for (const Slots& s : masters) {
            const QString t = QString::fromUtf8(s.table), k = QString::fromUtf8(s.key);
            // As long as the keys are unique, a count equal to last means that no number from 1 to
            // last is left out.
            EXPECT_EQ(count(path, "SELECT * from " + t + " where " + k + " between 1 and " + QString::number(s.last)), s.last) << s.table;
            // The bound of 998 leaves out the two reserved items of 摘要テーブル, whose text is not
            // Null.
            EXPECT_EQ(count(path, "SELECT * from " + t + " where not " + QString::fromUtf8(s.text) + " is Null and " + k + "<998"), 0) << s.table;
        }
        EXPECT_EQ(count(path, "SELECT * from 工事テーブル where not 取引先コード is Null or not SD10 is Null"), 0);
        EXPECT_EQ(value(path, "SELECT 摘要 from 摘要テーブル where コード=998").toText(), QString::fromUtf8("小計"));
        const Variant free = value(path, "SELECT 摘要 from 摘要テーブル where コード=999");
        // The type is checked as well, since a Null could also read as an empty text.
        EXPECT_TRUE(free.isString());
        EXPECT_EQ(free.toText(), "");
        EXPECT_TRUE(value(path, "SELECT 初期単位 from 摘要テーブル where コード=998").isNull());
        EXPECT_EQ(value(path, "SELECT 基本単価 from 摘要テーブル where コード=999").toDouble(), 0.0);
    }
}

// Every stored value of a file, in the order of its rows, with its storage
// class: "table|rowid|type:value|...", and the schema's own text.
QStringList StoredRows(const QString& path)
{
    SqliteFile file(path);
    QStringList rows, tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(file.handle(), "SELECT name, sql FROM sqlite_master ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // SQLite keeps no sql for an index it makes itself; the null pointer then becomes an empty
        // string and the line holds just the name.
        rows << name + "|" + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).startsWith("CREATE TABLE"))
            tables << name;
    }
    sqlite3_finalize(st);
    for (const QString& t : tables) {
        const QByteArray sql = ("SELECT rowid, * FROM \"" + t + "\" ORDER BY rowid").toUtf8();
        sqlite3_prepare_v2(file.handle(), sql.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fields{t};
            // The type number goes before the text so that 1 stored as an integer (1:1) differs
            // from 1 stored as text (3:1). A Null reads "5:" with nothing after it.
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                fields << QString::number(sqlite3_column_type(st, i)) + ":"
                              + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            rows << fields.join('|');
        }
        sqlite3_finalize(st);
    }
    return rows;
}

TEST_F(SchemaFiles, SlotRowsAreStoredAsTheLayerStoresThem)
{
    // The slots written again through the layer, one statement a row.
    const QString reference = file("reference.mdb");
    ASSERT_TRUE(QFile::copy(templ(), reference));
    {
        DAO::Database db = DAO::OpenDatabase(reference);
        // One transaction around some 2100 statements spares a commit for each row.
        db.BeginTrans();
        struct Slots { const char* table; const char* key; int last; };
        for (const Slots& s : {Slots{"取引先テーブル", "会社コード", 400}, Slots{"工事テーブル", "番号", 500},
                               Slots{"摘要テーブル", "コード", 400}, Slots{"単位テーブル", "Ｎｏ", 400},
                               Slots{"備考テーブル", "Ｎｏ", 400}}) {
            const QString table = QString::fromUtf8(s.table);
            // This also removes the reserved items 998 and 999, which is why they are put back
            // after the loop. StoredRows compares row ids too, so the numbers go in in rising
            // order with these two last.
            db.Execute("DELETE from " + table, dbFailOnError);
            for (int n = 1; n <= s.last; ++n)
                db.Execute("INSERT into " + table + "(" + QString::fromUtf8(s.key) + ") values(" + QString::number(n) + ") ",
                           dbFailOnError);
        }
        db.Execute("INSERT into 摘要テーブル(コード,摘要,基本単価) values(998, '小計', 0) ", dbFailOnError);
        db.Execute("INSERT into 摘要テーブル(コード,摘要,基本単価) values(999, '', 0) ", dbFailOnError);
        db.CommitTrans();
        db.Close();
    }
    const QStringList rows = StoredRows(templ());
    // The slots alone make 400 + 500 + 400 + 400 + 400 = 2100, and the reserved items and schema
    // lines come on top. The bound keeps two empty lists from passing as equal.
    EXPECT_GT(rows.size(), 2100);
    EXPECT_EQ(rows, StoredRows(reference));
}

TEST_F(SchemaFiles, ColumnTypesAreWhatTheUpgradeExpects)
{
    struct Col { const char* table; const char* column; int type; long size; };
    const Col cols[] = {
        {"工事テーブル", "工事名", dbText, 80},   {"見積書テーブル", "工事名", dbText, 80},
        {"見積明細", "合計フラグ", dbText, 3},     {"見積明細", "単価", dbCurrency, 8},
        {"摘要テーブル", "基本単価", dbCurrency, 8}, {"納品書テーブル", "日付", dbDate, 8},
    };
    for (const Col& c : cols) {
        const auto [type, size] = column(templ(), QString::fromUtf8(c.table), QString::fromUtf8(c.column));
        EXPECT_EQ(type, c.type) << c.table << c.column;
        // For a text column the size is the greatest length it takes, so it is compared there and
        // not for the other types.
        if (c.type == dbText)
            EXPECT_EQ(size, c.size) << c.table << c.column;
    }
    // The keys are made on the leading columns, and the work copy of the
    // lines holds 金額 before 単価.
    struct Pos { const char* table; const char* column; int position; };
    // Positions count from 0, so a column put in further up shifts those behind it and shows here.
    const Pos positions[] = {
        {"納品書テーブル", "納品書Ｎｏ", 0}, {"納品書テーブル", "日付", 1}, {"納品書テーブル", "合計金額", 9},
        {"納品書テーブル", "備考５", 19},    {"納品書テーブル", "行Ｎｏ", 20}, {"請明細", "請書Ｎｏ", 0},
        {"請明細", "明細行", 1},            {"テーブル退避", "見積書Ｎｏ", 0}, {"明細退避", "金額", 6},
        {"明細退避", "単価", 7},            {"取引先テーブル", "会社コード", 0},
    };
    DAO::Database db = DAO::OpenDatabase(templ());
    for (const Pos& p : positions)
        EXPECT_EQ(db.TableDefs(QString::fromUtf8(p.table)).Fields()(QString::fromUtf8(p.column)).OrdinalPosition(), p.position)
            << p.table << p.column;
    db.Close();
}

TEST_F(SchemaFiles, BothSpellingsOfTheNumberColumnReadOneColumn)
{
    // The number is written under Ｎｏ and read under ＮＯ. SQLite itself ignores case in names just
    // for ASCII letters, which covers Tel1 and TEL1 below but not these full-width ones, so the
    // layer has to bring the two spellings together.
    exec(templ(), "INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values(7, 'A') ");
    EXPECT_EQ(value(templ(), "SELECT 見積書ＮＯ from 見積書テーブル order by 見積書ＮＯ").toDouble(), 7.0);
    EXPECT_EQ(count(templ(), "SELECT * from 見積書テーブル where 見積書ＮＯ=7"), 1);
    exec(templ(), "UPDATE 取引先テーブル set Tel1='03' where 会社コード=1");
    EXPECT_EQ(value(templ(), "SELECT TEL1 from 取引先テーブル where 会社コード=1").toText(), "03");
}

TEST_F(SchemaFiles, PrimaryIndexesRefuseADuplicate)
{
    struct Dup { const char* first; const char* second; };
    // In the last pair the keys differ: 401 lies past the 400 slots and is accepted, while 1 is
    // already taken by a slot that came with the template.
    const Dup dups[] = {
        {"INSERT into 契約明細(契約書Ｎｏ,明細行) values(1,1)", "INSERT into 契約明細(契約書Ｎｏ,明細行) values(1,1)"},
        {"INSERT into 請明細(請書Ｎｏ,明細行) values(1,1)", "INSERT into 請明細(請書Ｎｏ,明細行) values(1,1)"},
        {"INSERT into 納品明細(納品書Ｎｏ,明細行) values(1,1)", "INSERT into 納品明細(納品書Ｎｏ,明細行) values(1,1)"},
        {"INSERT into 契約書テーブル(契約書Ｎｏ) values(5)", "INSERT into 契約書テーブル(契約書Ｎｏ) values(5)"},
        {"INSERT into 納品書テーブル(納品書Ｎｏ) values(5)", "INSERT into 納品書テーブル(納品書Ｎｏ) values(5)"},
        {"INSERT into 取引先テーブル(会社コード) values(401)", "INSERT into 取引先テーブル(会社コード) values(1)"},
    };
    for (const Dup& d : dups) {
        exec(working(), QString::fromUtf8(d.first));
        try {
            // exec passes dbFailOnError unless told otherwise, so this insert must raise; reaching
            // the next line means the key let it through.
            exec(working(), QString::fromUtf8(d.second));
            ADD_FAILURE() << "duplicate accepted: " << d.second;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), jeterr::DuplicateKey) << d.second;
        }
        // Without dbFailOnError the refused row is skipped.
        EXPECT_NO_THROW(exec(working(), QString::fromUtf8(d.second), 0));
    }
    // One row is left from three inserts: the first went in, and the second was refused twice,
    // once with an error and once silently.
    EXPECT_EQ(count(working(), "SELECT * from 契約明細"), 1);
    // An empty key is refused the same way.
    const QString noKey = "INSERT into 取引先テーブル(会社コード,会社名) values(NULL, 'x') ";
    try {
        exec(working(), noKey);
        ADD_FAILURE() << "empty key accepted";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), jeterr::NullInKey);
    }
    EXPECT_NO_THROW(exec(working(), noKey, 0));
    EXPECT_EQ(count(working(), "SELECT * from 取引先テーブル where 会社名='x'"), 0);
    // A second line number of the same document is accepted.
    EXPECT_NO_THROW(exec(working(), "INSERT into 契約明細(契約書Ｎｏ,明細行) values(1,2)"));
}

TEST_F(SchemaFiles, TextsWithQuotesAndWildcardsAreStoredAndFoundExactly)
{
    // The texts hold characters with a meaning in SQL or in a pattern: % and _ for ADO, *, ?, #
    // and [ for DAO, and the quote that ends a literal.
    const QStringList texts = {QString::fromUtf8("山田'商店"), "50%OFF", "a*b", "x_y", "[A]", "'", "#1?"};
    ADODB::Connection cn;
    ASSERT_EQ(OpenConnection(cn, working()), 0);
    // The slot follows the place in the list, so 50%OFF goes to slot 2; the checking loop counts
    // from 1 again to find each text in its own slot.
    int no = 1;
    for (const QString& t : texts)
        cn.Execute("UPDATE 備考テーブル set 備考内容=" + SqlText(t) + " where Ｎｏ=" + QString::number(no++) + " ");
    // Stored as typed, found by equality and by a Like of both flavours.
    DAO::Database db = DAO::OpenDatabase(working());
    no = 1;
    for (const QString& t : texts) {
        ADODB::Recordset rs;
        rs.Open("SELECT * from 備考テーブル where 備考内容=" + SqlText(t), cn);
        // Slots not written here still hold Null and match nothing, so the count of 1 is the row
        // of this text.
        ASSERT_EQ(rs.RecordCount(), 1) << t.toStdString();
        EXPECT_EQ(FieldText(rs.Fields("備考内容")), t);
        EXPECT_EQ(FieldText(rs.Fields("Ｎｏ")), QString::number(no));
        rs.Close();
        ADODB::Recordset like;
        // The closing wildcard is added after SqlLikeText has done its work, so it stays a
        // wildcard while those inside the text count as plain characters.
        like.Open("SELECT * from 備考テーブル where 備考内容 like '" + SqlLikeText(t, LikeKind::Ado) + "%'", cn);
        EXPECT_EQ(like.RecordCount(), 1) << "ADO like " << t.toStdString();
        like.Close();
        // Taken as a pattern, [A] would stand for the single letter A and not find itself, and #1?
        // would ask for a digit in front.
        DAO::Recordset dao = db.OpenRecordset("SELECT * from 備考テーブル where 備考内容 like '"
                                              + SqlLikeText(t, LikeKind::Dao) + "*'", dbOpenSnapshot);
        EXPECT_EQ(dao.RecordCount(), 1) << "DAO like " << t.toStdString();
        dao.FindFirst("備考内容 = " + SqlText(t));
        EXPECT_FALSE(dao.NoMatch()) << t.toStdString();
        dao.Close();
        ++no;
    }
    db.Close();
    EXPECT_EQ(CloseConnection(cn), 0);
}

TEST_F(SchemaFiles, TheWorkTablesTakeQuotedNumbersAsNumbers)
{
    // The print-time copy writes the number-like columns as quoted texts.
    exec(working(), "INSERT into テーブル退避(見積書Ｎｏ,日付,得意先Ｎｏ,得意先名,消費税区分,消費税率,合計金額,行Ｎｏ) "
                    "values(12, #2020/01/02#, '7', 'A', '1', '5.00', '1234.5', NULL) ");
    exec(working(), "INSERT into 明細退避(見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,金額,単価,合計フラグ) "
                    "values(12, 1, '998', '小計', '1.125', '式', '1000', '0.3333', '1') ");
    // raw holds a currency as a whole number of ten-thousandths: 1234.5 is 12345000 and 0.3333 is
    // 3333.
    EXPECT_EQ(value(working(), "SELECT 合計金額 from テーブル退避").toCurrency().raw, 12345000);
    EXPECT_EQ(value(working(), "SELECT 単価 from 明細退避").toCurrency().raw, 3333);
    // The sum of 8 shows that '7' counts as a number and is not joined to the 1 as text.
    EXPECT_EQ(value(working(), "SELECT 得意先Ｎｏ + 1 from テーブル退避").toDouble(), 8.0);
    EXPECT_EQ(count(working(), "SELECT * from テーブル退避 where 消費税区分=1 and 消費税率=5"), 1);
    EXPECT_EQ(count(working(), "SELECT * from 明細退避 where 摘要Ｃｄ=998 and 数量>1.1"), 1);
}

TEST_F(SchemaFiles, FieldTextOfNullIsEmptyAndOfZeroIsZero)
{
    exec(working(), "INSERT into 見積書テーブル(見積書Ｎｏ,合計金額) values(3, 0) ");
    ADODB::Connection cn;
    ASSERT_EQ(OpenConnection(cn, working()), 0);
    ADODB::Recordset rs;
    rs.Open("SELECT * from 見積書テーブル where 見積書Ｎｏ=3", cn);
    ASSERT_EQ(rs.RecordCount(), 1);
    // 行Ｎｏ is left out of the INSERT and so is Null, which must not read as 0, while the amount
    // given as 0 must not read as empty.
    EXPECT_EQ(FieldText(rs.Fields("行Ｎｏ")), "");
    EXPECT_EQ(FieldText(rs.Fields("合計金額")), "0");
    rs.Close();
    CloseConnection(cn);
}

} // namespace
