// What the DAO and ADO handles share: fields found by name as the layer
// matches names, and the errors of closed objects.
#include "Fixture.h"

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
