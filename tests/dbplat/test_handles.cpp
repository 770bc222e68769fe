// What the DAO and ADO handles share: fields found by name as the layer
// matches names, the errors of closed objects and of SQLite's failures, and
// objects freed with their last reference.
#include "Fixture.h"

#include <sqlite3.h>

#include "platform/db/Handle.h"

using namespace vb;
using dbtest::Connect;
using dbtest::ErrorOf;

class HandlesTest : public dbtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        DAO::Database db = DAO::OpenDatabase(file);
        db.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名,合計金額,備考１) values (12, '山田工務店', 1500, 'x')"));
        db.Close();
    }
};

// One row, columns whose names differ in case and width only, read by
// every spelling a screen may use, through both object models.
TEST_F(HandlesTest, FieldsAreFoundByAnySpellingOfTheirName)
{
    const QString select = QStringLiteral(
        "SELECT 見積書Ｎｏ, 得意先名, 合計金額 AS Total, 備考１ AS ＡＢｃ, 得意先名 AS TOTAL FROM 見積書テーブル");
    DAO::Database db = DAO::OpenDatabase(file);
    DAO::Recordset dao = db.OpenRecordset(select, dbOpenSnapshot);
    ADODB::Connection cn;
    cn.Open(Connect(file));
    ADODB::Recordset ado;
    ado.Open(select, cn);

    const struct {
        const char* asked;
        int position;           // -1: none
    } cases[] = {
        {"見積書Ｎｏ", 0},       // as stored
        {"見積書ＮＯ", 0},       // full-width letters in the other case
        {"見積書ｎｏ", 0},
        {"見積書No", -1},        // half-width is another name
        {"total", 2},
        {"TOTAL", 2},            // spelt as the later of two names alike: the first
        {"ａｂｃ", 3},
        {"ＡＢＣ", 3},
        {"abc", -1},
        {"ａｂ", -1},
        {"", -1},
    };
    for (int pass = 0; pass < 2; ++pass) {   // the second pass finds what the first remembered
        for (const auto& c : cases) {
            const QString asked = QString::fromUtf8(c.asked);
            if (c.position < 0) {
                EXPECT_EQ(ErrorOf([&] { dao.Fields(asked); }), jeterr::ItemNotFound) << c.asked;
                EXPECT_EQ(ErrorOf([&] { ado.Fields(asked); }), jeterr::ItemNotFound) << c.asked;
                continue;
            }
            EXPECT_EQ(dao.Fields(asked).OrdinalPosition(), c.position) << c.asked;
            EXPECT_EQ(dao(asked), dao.Fields(c.position).Value()) << c.asked;
            EXPECT_EQ(ado(asked), ado.Fields(c.position).Value()) << c.asked;
            EXPECT_EQ(ado.Fields()(asked).Name(), ado.Fields(c.position).Name()) << c.asked;
        }
    }
    // A text that found one field and is then changed finds the other.
    QString name = QStringLiteral("total");
    EXPECT_EQ(dao(name).toInteger(), 1500);
    EXPECT_EQ(ado(name).toInteger(), 1500);
    name.replace(0, 5, QStringLiteral("ＡＢＣ"));
    EXPECT_EQ(dao(name).toText(), QStringLiteral("x"));
    EXPECT_EQ(ado(name).toText(), QStringLiteral("x"));
    // By position, out of range.
    EXPECT_EQ(ErrorOf([&] { dao.Fields(5); }), jeterr::ItemNotFound);
    EXPECT_EQ(ErrorOf([&] { ado.Fields(-1); }), jeterr::ItemNotFound);
    EXPECT_EQ(ErrorOf([&] { dao.Fields()(5); }), jeterr::ItemNotFound);
    cn.Close();
    db.Close();
}

TEST_F(HandlesTest, AFieldOutlivesItsRecordsetHandleButNotItsClosing)
{
    DAO::Database db = DAO::OpenDatabase(file);
    DAO::Field name = db.OpenRecordset(QStringLiteral("SELECT * from 見積書テーブル")).Fields(QStringLiteral("得意先名"));
    EXPECT_EQ(name.Value().toText(), QStringLiteral("山田工務店"));
    EXPECT_EQ(name.Type(), dbText);

    DAO::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * from 見積書テーブル"));
    DAO::Field total = rs.Fields(QStringLiteral("合計金額"));
    ADODB::Connection cn;
    cn.Open(Connect(file));
    ADODB::Recordset ado;
    ado.Open(QStringLiteral("SELECT * from 見積書テーブル"), cn);
    ADODB::Field adoTotal = ado.Fields(QStringLiteral("合計金額"));
    rs.Close();
    ado.Close();
    // DAO calls a closed object invalid, ADO says it is closed.
    EXPECT_EQ(ErrorOf([&] { total.Value(); }), jeterr::ObjectClosed);
    EXPECT_EQ(ErrorOf([&] { total.Type(); }), jeterr::ObjectClosed);
    EXPECT_EQ(ErrorOf([&] { rs(QStringLiteral("合計金額")); }), jeterr::ObjectClosed);
    EXPECT_EQ(ErrorOf([&] { adoTotal.Value(); }), jeterr::NotOpen);
    EXPECT_EQ(ErrorOf([&] { ado.Fields(QStringLiteral("合計金額")); }), jeterr::NotOpen);
    db.Close();
    EXPECT_EQ(ErrorOf([&] { db.Execute(QStringLiteral("DELETE FROM 見積書テーブル")); }), jeterr::ObjectClosed);
    EXPECT_EQ(ErrorOf([&] { db.BeginTrans(); }), jeterr::ObjectClosed);
    cn.Close();
    EXPECT_EQ(ErrorOf([&] { cn.Execute(QStringLiteral("DELETE FROM 見積書テーブル")); }), jeterr::NotOpen);
    EXPECT_EQ(ErrorOf([&] { cn.BeginTrans(); }), jeterr::NotOpen);
}

// Tables, their fields and indexes, new and read from the file, and the
// recordsets and handles around them: none is left once the last
// reference goes.
TEST_F(HandlesTest, SchemaObjectsAndHandlesAreFreedWithTheirLastReference)
{
    const long before = dbcore::LiveObjects();
    {
        DAO::Database db = DAO::OpenDatabase(file);
        DAO::TableDef t = db.CreateTableDef(QStringLiteral("単位テーブル"));
        DAO::Field no = t.CreateField(QStringLiteral("Ｎｏ"), dbLong);
        t.Fields().Append(no);
        t.Fields().Append(t.CreateField(QStringLiteral("単位名"), dbText, 20));
        DAO::Index key = t.CreateIndex(QStringLiteral("primarykey"));
        key.setPrimary(true);
        key.Fields().Append(key.CreateField(QStringLiteral("Ｎｏ")));
        t.Indexes().Append(key);
        db.TableDefs().Append(t);
        // The new field and index now read their table from the file.
        EXPECT_EQ(no.OrdinalPosition(), 0);
        EXPECT_EQ(t.Indexes()(QStringLiteral("PRIMARYKEY")).Fields().Count(), 1);
        // A field and an index added to an existing table, and the
        // collections read from the file.
        DAO::TableDef existing = db.TableDefs(QStringLiteral("見積明細"));
        DAO::Field extra = existing.CreateField(QStringLiteral("備考"), dbText, 40);
        existing.Fields().Append(extra);
        DAO::Index byLine = existing.CreateIndex(QStringLiteral("明細行"));
        byLine.Fields().Append(byLine.CreateField(QStringLiteral("明細行")));
        existing.Indexes().Append(byLine);
        EXPECT_EQ(extra.Size(), 40);
        for (const DAO::TableDef& each : db.TableDefs().items())
            for (const DAO::Field& f : each.Fields().items())
                EXPECT_FALSE(f.Name().isEmpty());
        // Recordsets, their fields and listeners, and an ADO reader.
        DAO::Recordset rs = db.OpenRecordset(QStringLiteral("単位テーブル"));
        rs.AddNew();
        rs.Fields(QStringLiteral("Ｎｏ")) = Variant(1);
        rs.Update();
        const DAO::Field kept = rs.Fields(QStringLiteral("単位名"));
        rs.addListener([] {});
        ADODB::Connection cn;
        cn.Open(Connect(file));
        ADODB::Recordset ado = cn.ExecuteQuery(QStringLiteral("SELECT * FROM 単位テーブル"));
        const ADODB::Field adoField = ado.Fields(0);
        EXPECT_EQ(adoField.Value().toInteger(), 1);
        EXPECT_GT(dbcore::LiveObjects(), before);
        db.Close();
    }
    EXPECT_EQ(dbcore::LiveObjects(), before);
}

// SQLite's failures, as the engine meets them, and the Jet error each is.
TEST(JetErrorsTest, SqliteFailuresBecomeJetErrors)
{
    const struct {
        int rc;
        int number;
    } cases[] = {
        {SQLITE_CONSTRAINT_PRIMARYKEY, jeterr::DuplicateKey},
        {SQLITE_CONSTRAINT_UNIQUE, jeterr::DuplicateKey},
        {SQLITE_CONSTRAINT_NOTNULL, jeterr::NullInKey},
        {SQLITE_CONSTRAINT_CHECK, jeterr::DuplicateKey},
        {SQLITE_NOTADB, jeterr::UnrecognisedFormat},
        {SQLITE_CORRUPT, jeterr::DamagedFile},
        {SQLITE_READONLY, jeterr::NotUpdatable},
        {SQLITE_READONLY_DBMOVED, jeterr::FileReplaced},
        {SQLITE_BUSY, jeterr::FileInUse},
        {SQLITE_LOCKED, jeterr::FileInUse},
        {SQLITE_CANTOPEN, jeterr::FileNotFound},
        {SQLITE_FULL, jeterr::DiskFull},
        {SQLITE_IOERR_FSYNC, jeterr::DiskError},
        {SQLITE_ERROR, jeterr::SyntaxError},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dbcore::SqliteError(nullptr, c.rc, QStringLiteral("SELECT 1")).number(), c.number) << c.rc;
    // A statement naming what is not there, as SQLite words it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    for (const auto& [sql, number] : {std::pair{"SELECT * FROM ない表", jeterr::NoSuchTable},
                                      std::pair{"SELECT ない列", jeterr::TooFewParameters},
                                      std::pair{"SELEC 1", jeterr::SyntaxError}}) {
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        EXPECT_EQ(dbcore::SqliteError(db, rc, QString::fromUtf8(sql)).number(), number) << sql;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}
