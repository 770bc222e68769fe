// Jet SQL as the program writes it, each statement's result checked against
// a small table.
#include "Fixture.h"

#include "platform/conv/Conversions.h"

using namespace vb;
using dbtest::Connect;
using dbtest::ErrorOf;

class SqlTest : public dbtest::DbTest {
protected:
    ADODB::Connection cn;
    void SetUp() override
    {
        DbTest::SetUp();
        cn.Open(Connect(file));
        cn.Execute("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名,合計金額,備考１) values (1, #2020/01/23 10:30:00#, 'abc', 100, 'x')");
        cn.Execute("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名,合計金額,備考１) values (2, #12/31/1999#, 'ABD', 200.5, NULL)");
        cn.Execute("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名,合計金額,備考１) values (3, '1001/01/01', ' c ', NULL, '')");
        cn.Execute("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要,数量,単価,金額) values (1, 1, 'a', 2, '1234.5678', 2469.1356)");
        cn.Execute("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要,数量,単価,金額) values (1, 2, 'b', 1, 0.1, 0.1)");
    }
    void TearDown() override { cn.Close(); }
    QString scalar(const QString& sql)
    {
        ADODB::Recordset rs;
        rs.Open(sql, cn);
        if (rs.Eof())
            return QStringLiteral("<none>");
        const Variant v = rs.Fields(0).Value();
        return v.isNull() ? QStringLiteral("<null>") : v.toText();
    }
    // Every row's fields joined by "|", rows by ";".
    QString rows(const QString& sql)
    {
        ADODB::Recordset rs;
        rs.Open(sql, cn);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.Fields().Count(); ++i) {
                const Variant v = rs.Fields(i).Value();
                row << (v.isNull() ? QString() : v.toText());
            }
            out << row.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }
};

TEST_F(SqlTest, StatementsReadAsJetReadsThem)
{
    const struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SELECT 日付 FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "2020/01/23 10:30:00"},
        {"SELECT 日付 FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "1999/12/31"},
        {"SELECT 日付 FROM 見積書テーブル WHERE 見積書Ｎｏ = 3", "1001/01/01"},
        {"SELECT count(*) FROM 見積書テーブル WHERE 日付 > #1999/12/31#", "1"},
        {"SELECT count(*) FROM 見積書テーブル WHERE 日付 >= #1999-12-31#", "2"},
        {"SELECT Max(見積書ＮＯ) from 見積書テーブル  ", "3"},
        {"SELECT 見積書Ｎｏ FROM 見積書テーブル order by 日付 Desc ,見積書Ｎｏ", "1"},
        {"SELECT [得意先名] & '-' & 見積書Ｎｏ FROM [見積書テーブル] WHERE 見積書Ｎｏ = 2", "ABD-2"},
        {"SELECT 備考１ & '/' & Trim(備考１) & (備考１) FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "/"},
        {"SELECT count(*) FROM 見積書テーブル WHERE 得意先名 = 'ABC'", "1"},
        {"SELECT count(*) FROM 見積書テーブル WHERE not 備考１ is Null", "2"},
        {"SELECT count(*) FROM 見積書テーブル WHERE 備考１ = ''", "1"},
        {"SELECT Trim(得意先名) FROM 見積書テーブル WHERE 見積書Ｎｏ = 3", "c"},
        {"SELECT Left(得意先名, 2) & Mid(得意先名, 3) & Len(得意先名) FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "abc3"},
        {"SELECT Year(日付) & '/' & Month(日付) & '/' & Day(日付) FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "2020/1/23"},
        {"SELECT DateAdd('m', 1, 日付) FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "2000/01/31"},
        {"SELECT Format(合計金額, '#,##0.00') FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "200.50"},
        {"SELECT Val('12abc') + CLng('2.5') FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "14"},
        {"SELECT Nz(合計金額, -1) FROM 見積書テーブル WHERE 見積書Ｎｏ = 3", "-1"},
        {"SELECT IIf(合計金額 > 150, 'big', 'small') FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "big"},
        {"SELECT Sum(単価) FROM 見積明細", "1234.6678"},
        {"SELECT Sum(単価 * 数量) FROM 見積明細", "2469.2356"},
        {"SELECT count(*) FROM 見積明細 WHERE 単価 = 1234.5678", "1"},
        {"SELECT count(*) FROM 見積明細 WHERE 単価 = '0.1' OR '1234.5678' = 単価", "2"},
        {"SELECT 単価 FROM 見積明細 WHERE 明細行 = 2", "0.1"},
        {"SELECT TOP 1 見積書Ｎｏ FROM 見積書テーブル ORDER BY 見積書Ｎｏ DESC", "3"},
        {"SELECT 7 Mod 4 FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "3"},
        {"SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ = '2'", "1"},
        {"SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ IN (SELECT 見積書ＮＯ FROM 見積明細)", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalar(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
}

TEST_F(SqlTest, ValuesWrittenIntoTypedColumns)
{
    // Texts into numbers, numbers into texts, a blank text into a number.
    cn.Execute("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名,合計金額) values ('4', '2021/5/6', 123, '')");
    ADODB::Recordset rs;
    rs.Open("SELECT * FROM 見積書テーブル WHERE 見積書Ｎｏ = 4", cn);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs(QStringLiteral("見積書Ｎｏ")).type(), Variant::Type::Integer);
    EXPECT_EQ(rs(QStringLiteral("日付")).toDate(), QDate(2021, 5, 6));
    EXPECT_EQ(rs(QStringLiteral("得意先名")).toText(), QStringLiteral("123"));
    EXPECT_TRUE(rs(QStringLiteral("合計金額")).isNull());
    // A text that is no number in a number column, a no-date in a date column.
    EXPECT_EQ(ErrorOf([&] { cn.Execute("UPDATE 見積書テーブル set 合計金額 = 'abc' WHERE 見積書Ｎｏ = 4"); }), jeterr::TypeMismatch);
    EXPECT_EQ(ErrorOf([&] { cn.Execute("UPDATE 見積書テーブル set 日付 = 'abc' WHERE 見積書Ｎｏ = 4"); }), jeterr::TypeMismatch);
    EXPECT_EQ(ErrorOf([&] { cn.Execute("UPDATE 見積書テーブル set 日付 = #abc# WHERE 見積書Ｎｏ = 4"); }), jeterr::SyntaxError);
    // INSERT ... SELECT converts by the target's columns.
    cn.Execute("INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 単価) SELECT 見積書Ｎｏ, 9, 合計金額 FROM 見積書テーブル WHERE 見積書Ｎｏ = 2");
    EXPECT_EQ(scalar("SELECT 単価 FROM 見積明細 WHERE 明細行 = 9"), QStringLiteral("200.5"));
    // A date with a time written through a recordset reads back whole.
    DAO::Database db = DAO::OpenDatabase(file);
    auto ed = db.OpenRecordset("SELECT * FROM 見積書テーブル WHERE 見積書Ｎｏ = 4");
    ed.Edit();
    ed.Fields("日付") = Variant::FromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    ed.Update();
    EXPECT_EQ(scalar("SELECT 日付 FROM 見積書テーブル WHERE 見積書Ｎｏ = 4"), QStringLiteral("1899/12/29 6:00:00"));
    EXPECT_DOUBLE_EQ(ed(QStringLiteral("日付")).serial(), -1.25);
}

TEST_F(SqlTest, SelectIntoAndInsertIntoAnotherFile)
{
    DAO::Database db = DAO::OpenDatabase(file);
    db.Execute("SELECT 見積書Ｎｏ, 日付, 合計金額 * 2 AS 倍額 INTO 控え FROM 見積書テーブル WHERE 見積書Ｎｏ <= 2", dbFailOnError);
    DAO::TableDef t = db.TableDefs("控え");
    EXPECT_EQ(t.Fields()("日付").Type(), dbDate);
    EXPECT_EQ(t.Fields()("倍額").Type(), dbDouble);
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(ErrorOf([&] { db.Execute("SELECT * INTO 控え FROM 見積書テーブル"); }), jeterr::TableExists);

    // Another file, by an IN clause: a new table there, then rows added to it.
    const QString other = drive.path("QTX/QUARVEL/Backup.mdb");
    DAO::CreateDatabase(other).Close();
    db.Execute("SELECT * INTO 見積明細 IN '" + other + "' FROM 見積明細 WHERE 明細行 = 1", dbFailOnError);
    db.Execute("INSERT INTO 見積明細 IN '" + other + "' SELECT * FROM 見積明細 WHERE 明細行 = 2", dbFailOnError);
    db.Execute("INSERT INTO 見積明細 IN '" + other + "' (見積書Ｎｏ, 明細行, 単価) VALUES (9, 9, '0.5')", dbFailOnError);
    db.Close();
    DAO::Database b = DAO::OpenDatabase(other);
    auto rs = b.OpenRecordset("SELECT * FROM 見積明細 ORDER BY 明細行");
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs("単価").toCurrency().raw, 12345678);
    EXPECT_EQ(b.TableDefs("見積明細").Fields()("単価").Type(), dbCurrency);
    rs.MoveLast();
    EXPECT_EQ(rs("単価").toCurrency().raw, 5000);
}

// Statements whose plain SQLite reading gives another answer than Jet's:
// operator order, + on texts, dates plus days, Like patterns built when
// the statement runs, truths as values, numbers joined as texts.
TEST_F(SqlTest, OperatorsGiveJetsAnswers)
{
    const struct {
        char via;  // 'A' DbConnection (ADO Like), 'D' a DAO database (DAO Like)
        const char* sql;
        const char* expected;
    } cases[] = {
        // & below + and -: 名 & (Ｎｏ + 1).
        {'A', "SELECT 得意先名 & 見積書Ｎｏ + 1 FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "abc2"},
        {'A', "SELECT 見積書Ｎｏ + 1 & 得意先名 FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "2abc"},
        {'A', "SELECT 得意先名 & 見積書Ｎｏ - 1 & '!' FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "ABD1!"},
        // & takes Null as empty, and gives Null only when every part is Null.
        {'A', "SELECT 備考１ & 備考１ FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "<null>"},
        {'A', "SELECT 備考１ & 得意先名 FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "ABD"},
        // + joins two texts and gives Null with a Null; a text and a number add.
        {'A', "SELECT 得意先名 + 備考１ FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "abcx"},
        {'A', "SELECT 得意先名 + 備考１ FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "<null>"},
        {'A', "SELECT 'a' + 'b' FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "ab"},
        {'A', "SELECT 見積書Ｎｏ + '10' FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "11"},
        {'A', "SELECT 見積書Ｎｏ + Null FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "<null>"},
        // Numbers joined as the runtime writes them.
        {'A', "SELECT 合計金額 & '' FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "100"},
        {'A', "SELECT 合計金額 & '円' FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "200.5円"},
        {'A', "SELECT 単価 & '' FROM 見積明細 WHERE 明細行 = 1", "1234.5678"},
        // A date plus or minus days is a date; two dates give the days between.
        {'A', "SELECT 日付 + 1 FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "2000/01/01"},
        {'A', "SELECT 日付 - 1 FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "2020/01/22 10:30:00"},
        {'A', "SELECT 1 + #2019/12/31# FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "2020/01/01"},
        {'A', "SELECT #2020/03/01# - #2020/02/01# FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "29"},
        {'A', "SELECT count(*) FROM 見積書テーブル WHERE 日付 > #2020/01/31# - 30", "1"},
        {'A', "SELECT count(*) FROM 見積書テーブル WHERE 日付 > Date() - 30", "0"},
        {'A', "SELECT count(*) FROM 見積書テーブル WHERE 日付 < Date() - 30", "3"},
        {'A', "SELECT count(*) FROM 見積書テーブル WHERE 日付 < Now()", "3"},
        // A text compared with a date column is read as a date.
        {'A', "SELECT count(*) FROM 見積書テーブル WHERE 日付 >= '2020/1/23'", "1"},
        {'A', "SELECT count(*) FROM 見積書テーブル WHERE 日付 Between '1999/1/1' And '2020/1/1'", "1"},
        // A Currency column against numbers, exactly.
        {'A', "SELECT count(*) FROM 見積明細 WHERE 単価 > 1000", "1"},
        {'A', "SELECT count(*) FROM 見積明細 WHERE 単価 IN (0.1, 5)", "1"},
        // A comparison as a value is True (-1) or False (0).
        {'A', "SELECT 見積書Ｎｏ = 1 FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "-1"},
        {'A', "SELECT 見積書Ｎｏ = 1 FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "0"},
        {'A', "SELECT (得意先名 Like 'a%') & '' FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "-1"},
        {'A', "SELECT IIf(備考１ Is Null, 'none', 'some') FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "none"},
        // / divides exactly, Mod rounds first, Not works bit by bit on numbers.
        {'A', "SELECT 7 / 2 FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "3.5"},
        {'A', "SELECT 7.5 Mod 2 FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "0"},
        {'A', "SELECT Not 0 FROM 見積書テーブル WHERE 見積書Ｎｏ = 1", "-1"},
        {'A', "SELECT -True - -1 & '/' & 日付 - True FROM 見積書テーブル WHERE 見積書Ｎｏ = 2", "2/2000/01/01"},
        {'A', "SELECT count(*) FROM 見積書テーブル WHERE Not (見積書Ｎｏ = 1 Or 見積書Ｎｏ = 2) And 1 = 1", "1"},
        // Texts compare without regard to case, also outside a column.
        {'A', "SELECT count(*) FROM 見積書テーブル WHERE Trim(得意先名) = 'ABC'", "1"},
        // Like patterns: the DAO flavour also when built, or taken from a column.
        {'D', "SELECT count(*) FROM 見積書テーブル WHERE 得意先名 Like 'a' & '*'", "2"},
        {'A', "SELECT count(*) FROM 見積書テーブル WHERE 得意先名 Like 'a' & '*'", "0"},
        {'A', "SELECT count(*) FROM 見積書テーブル WHERE 得意先名 Like 'a' & '%'", "2"},
        {'D', "SELECT count(*) FROM 見積書テーブル WHERE 'ABCDEF' Like 得意先名 & '*'", "1"},
        {'D', "SELECT count(*) FROM 見積書テーブル WHERE 得意先名 Not Like '*[cd]'", "1"},
        {'D', "SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ Like '#'", "3"},
        {'D', "SELECT count(*) FROM 見積書テーブル WHERE 備考１ Like '*'", "2"},
        // TOP by a unique key, Jet's names for expressions, a final ";".
        {'A', "SELECT TOP 2 見積書Ｎｏ FROM 見積書テーブル ORDER BY 見積書Ｎｏ DESC;", "3"},
        {'A', "SELECT 見積書Ｎｏ FROM 見積書テーブル AS h WHERE h.得意先名 = 'abd'", "2"},
        {'A', "SELECT count(*) FROM 見積書テーブル INNER JOIN 見積明細 ON 見積書テーブル.見積書Ｎｏ = 見積明細.見積書Ｎｏ", "2"},
        {'A', "SELECT count(*) FROM (SELECT 見積書Ｎｏ FROM 見積書テーブル UNION SELECT 見積書Ｎｏ FROM 見積明細)", "3"},
        {'A', "SELECT count(*) FROM 見積書テーブル WHERE Time() >= #00:00:00# And Date() <= Now()", "3"},
    };
    DAO::Database db = DAO::OpenDatabase(file);
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        QString got;
        if (c.via == 'A') {
            got = scalar(sql);
        } else {
            DAO::Recordset rs = db.OpenRecordset(sql, dbOpenSnapshot);
            const Variant v = rs.Fields(0).Value();
            got = v.isNull() ? QStringLiteral("<null>") : v.toText();
        }
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.sql;
    }
    ADODB::Recordset rs;
    rs.Open("SELECT count(*), Max(見積書Ｎｏ) AS 最大, 得意先名, 見積書Ｎｏ + 1 FROM 見積書テーブル GROUP BY 得意先名", cn);
    EXPECT_EQ(rs.Fields(0).Name(), "Expr1000");
    EXPECT_EQ(rs.Fields(1).Name(), "最大");
    EXPECT_EQ(rs.Fields(2).Name(), "得意先名");
    EXPECT_EQ(rs.Fields(3).Name(), "Expr1001");
}

// What cannot be given Jet's answer is refused, never run as something else.
TEST_F(SqlTest, ConstructsWithoutAFaithfulTranslationAreRefused)
{
    const char* const refused[] = {
        "SELECT 7 \\ 2 FROM 見積書テーブル",
        "SELECT 2 ^ 3 FROM 見積書テーブル",
        "SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ = 1 XOR 見積書Ｎｏ = 2",
        "SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ = 1 Eqv 見積書Ｎｏ = 2",
        "SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ = 1 Imp 見積書Ｎｏ = 2",
        "SELECT First(得意先名) FROM 見積書テーブル",
        "SELECT Last(得意先名) FROM 見積書テーブル",
        "SELECT StDev(合計金額) FROM 見積書テーブル",
        "SELECT Round(合計金額) FROM 見積書テーブル",
        "SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ IN (SELECT TOP 1 見積書Ｎｏ FROM 見積明細)",
        "SELECT TOP 1 得意先名 FROM 見積書テーブル ORDER BY 得意先名",
        "SELECT TOP 50 PERCENT 得意先名 FROM 見積書テーブル",
        "SELECT 得意先名 FROM 見積書テーブル ORDER BY 1",
        "SELECT count(*) FROM 見積書テーブル WHERE 得意先名 Like 'a%' ESCAPE '!'",
        "SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ > ALL (SELECT 見積書Ｎｏ FROM 見積明細)",
        "SELECT count(DISTINCT 得意先名) FROM 見積書テーブル",
        "SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ != 1",
        "SELECT 得意先名 || 'x' FROM 見積書テーブル",
        "SELECT coalesce(備考１, 'x') FROM 見積書テーブル",
        "SELECT * FROM 見積書テーブル LIMIT 1",
        "TRANSFORM Sum(合計金額) SELECT 得意先名 FROM 見積書テーブル GROUP BY 得意先名 PIVOT 備考１",
    };
    for (const char* sql : refused)
        EXPECT_EQ(ErrorOf([&] { scalar(QString::fromUtf8(sql)); }), jeterr::SyntaxError) << sql;
    // Refused as commands too, and the data stays as it was.
    EXPECT_EQ(ErrorOf([&] { cn.Execute("UPDATE 見積書テーブル SET 合計金額 = 7 \\ 2 WHERE 見積書Ｎｏ = 1"); }),
              jeterr::SyntaxError);
    EXPECT_EQ(ErrorOf([&] {
                  cn.Execute("UPDATE 見積書テーブル INNER JOIN 見積明細 ON 見積書テーブル.見積書Ｎｏ = 見積明細.見積書Ｎｏ "
                             "SET 備考１ = 'y'");
              }),
              jeterr::SyntaxError);
    EXPECT_EQ(rows("SELECT 合計金額, 備考１ FROM 見積書テーブル WHERE 見積書Ｎｏ = 1"), "100|x");
}

// One prepared statement serves the statements of one shape: each keeps
// its own values, and a change of the tables is seen at once.
TEST_F(SqlTest, StatementsOfOneShapeKeepTheirOwnValues)
{
    for (int n = 10; n < 14; ++n)
        cn.Execute(QStringLiteral("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要,数量,単価,金額) values (%1, %2, '%3''s', %4, '%5', %6)")
                       .arg(n).arg(n - 9).arg(QString(n - 9, QChar(u'ア'))).arg(n * 0.5).arg(n * 1.25).arg(n % 2 ? QStringLiteral("NULL") : QStringLiteral("1.5")));
    EXPECT_EQ(rows("SELECT 明細行, 摘要, 数量, 単価, 金額 FROM 見積明細 WHERE 見積書Ｎｏ >= 10 ORDER BY 明細行"),
              "1|ア's|5|12.5|1.5;2|アア's|5.5|13.75|;3|アアア's|6|15|1.5;4|アアアア's|6.5|16.25|");
    // A date literal that is no date, in a shape that ran with a good one.
    cn.Execute("UPDATE 見積書テーブル set 日付 = #2021/02/03# WHERE 見積書Ｎｏ = 3");
    EXPECT_EQ(ErrorOf([&] { cn.Execute("UPDATE 見積書テーブル set 日付 = #2021/02/30# WHERE 見積書Ｎｏ = 3"); }),
              jeterr::SyntaxError);
    EXPECT_EQ(scalar("SELECT 日付 FROM 見積書テーブル WHERE 見積書Ｎｏ = 3"), "2021/02/03");
    // A value its column cannot store, in a shape that ran with one it could.
    EXPECT_EQ(ErrorOf([&] { cn.Execute("UPDATE 見積書テーブル set 合計金額 = 'x1' WHERE 見積書Ｎｏ = 3"); }), jeterr::TypeMismatch);
    cn.Execute("UPDATE 見積書テーブル set 合計金額 = '12' WHERE 見積書Ｎｏ = 3");
    EXPECT_EQ(scalar("SELECT 合計金額 FROM 見積書テーブル WHERE 見積書Ｎｏ = 3"), "12");

    // The same statements after the table changed its columns.
    const QString insert = "INSERT into 控え(番号, 値) values (1, '0.5')";
    const QString read = "SELECT * FROM 控え WHERE 番号 = 1";
    cn.Execute("CREATE TABLE 控え (番号 LONG, 値 CURRENCY)");
    cn.Execute(insert);
    {
        ADODB::Recordset rs;
        rs.Open(read, cn);
        EXPECT_EQ(rs.Fields().Count(), 2);
        EXPECT_EQ(rs(QStringLiteral("値")).type(), Variant::Type::Currency);
    }
    cn.Execute("DROP TABLE 控え");
    cn.Execute("CREATE TABLE 控え (番号 LONG, 値 TEXT(10), 追加 TEXT(10))");
    cn.Execute(insert);
    ADODB::Recordset rs;
    rs.Open(read, cn);
    EXPECT_EQ(rs.Fields().Count(), 3);
    EXPECT_EQ(rs(QStringLiteral("値")).toText(), "0.5");
}
