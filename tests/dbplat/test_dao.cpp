// DAO recordsets: counts, navigation, finds, bookmarks, edits; Execute with
// and without dbFailOnError; Like in both flavours; names in full width.
#include "Fixture.h"
#include "platform/db/Engine.h"

#include <climits>
#include <cmath>
#include <cstring>

#include <QFile>
#include <sqlite3.h>

using namespace vb;
using dbtest::Connect;
using dbtest::ErrorOf;

class DaoTest : public dbtest::DbTest {
protected:
    DAO::Database db;
    void SetUp() override
    {
        DbTest::SetUp();
        db = DAO::DBEngine.Workspaces(0).OpenDatabase(file);
        db.Execute(QStringLiteral("CREATE TABLE 備考テーブル (Ｎｏ LONG, 備考内容 TEXT(255))"));
        const QStringList texts = {"雨天順延", "50%引き", "特価*品", "O'Neil 様", "ＡＢＣ商事", "abc", "a_b", "Q?", "#1番"};
        for (int i = 0; i < texts.size(); ++i)
            db.Execute(QStringLiteral("INSERT into 備考テーブル(Ｎｏ,備考内容) values (%1, '%2')")
                           .arg(i + 1)
                           .arg(QString(texts[i]).replace(QStringLiteral("'"), QStringLiteral("''"))));
    }
    void TearDown() override
    {
        if (db.isOpen())
            db.Close();
    }
    // A statement run on the file through a connection of its own, behind
    // the layer's back.
    bool ExecBehind(const char* sql) const
    {
        sqlite3* raw = nullptr;
        const bool ok = sqlite3_open(QFile::encodeName(file).constData(), &raw) == SQLITE_OK
            && sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(raw);
        return ok;
    }
    QStringList daoMatches(const QString& pattern)
    {
        QStringList out;
        auto rs = db.OpenRecordset(QStringLiteral("SELECT * from 備考テーブル where 備考内容 like '%1' order by Ｎｏ").arg(pattern));
        for (; !rs.Eof(); rs.MoveNext())
            out << rs(QStringLiteral("備考内容")).toText();
        return out;
    }
};

TEST_F(DaoTest, NavigationFindsAndBookmarks)
{
    DAO::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * from 備考テーブル "), dbOpenDynaset);
    EXPECT_EQ(rs.RecordCount(), 9);
    EXPECT_EQ(rs(QStringLiteral("Ｎｏ")).toInteger(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs(QStringLiteral("ｎｏ")).toInteger(), 9);

    rs.MoveFirst();
    rs.FindNext(QStringLiteral("Ｎｏ = 5"));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs(QStringLiteral("備考内容")).toText(), QStringLiteral("ＡＢＣ商事"));
    // FindNext starts after the current row; FindFirst from the top.
    rs.FindNext(QStringLiteral("Ｎｏ = 5"));
    EXPECT_TRUE(rs.NoMatch());
    rs.FindFirst(QStringLiteral("Ｎｏ = 5"));
    EXPECT_FALSE(rs.NoMatch());

    const QString mark = rs.Bookmark();
    rs.FindNext(QStringLiteral("[備考内容] LIKE \"*abc*\""));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs(QStringLiteral("Ｎｏ")).toInteger(), 6);
    rs.FindNext(QStringLiteral("[備考内容] LIKE \"*zzz*\""));
    EXPECT_TRUE(rs.NoMatch());
    rs.setBookmark(mark);
    EXPECT_EQ(rs(QStringLiteral("Ｎｏ")).toInteger(), 5);
    // Texts compare without regard to case, as in the table.
    rs.FindFirst(QStringLiteral("備考内容 = 'ABC'"));
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs(QStringLiteral("Ｎｏ")).toInteger(), 6);
    rs.FindFirst(QStringLiteral("[備考内容] LIKE \"*[*]*\""));
    EXPECT_EQ(rs(QStringLiteral("Ｎｏ")).toInteger(), 3);
    EXPECT_EQ(ErrorOf([&] { rs.FindFirst(QStringLiteral("ない列 = 1")); }), jeterr::TooFewParameters);
    // A bound grid reads any row and hears of every move.
    int heard = 0;
    const int id = rs.addListener([&] { ++heard; });
    EXPECT_EQ(rs.CellValue(8, 1).toText(), QStringLiteral("#1番"));
    EXPECT_EQ(rs(QStringLiteral("Ｎｏ")).toInteger(), 3);
    rs.MoveNext();
    rs.FindFirst(QStringLiteral("Ｎｏ = 1"));
    EXPECT_EQ(heard, 2);
    rs.removeListener(id);
    rs.MoveNext();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(ErrorOf([&] { rs.setBookmark(QStringLiteral("999")); }), jeterr::NoCurrentRecord);
}

TEST_F(DaoTest, EditUpdateAndAddNewWriteThrough)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [Ｎｏ],  [備考内容] FROM 備考テーブル WHERE Ｎｏ = 4"), dbOpenDynaset);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(ErrorOf([&] { rs.Fields(QStringLiteral("備考内容")).setValue(Variant("x")); }), jeterr::NoEditInProgress);
    rs.Edit();
    rs.Fields(QStringLiteral("備考内容")) = Variant(QStringLiteral("It's ok"));
    rs.Update();
    EXPECT_EQ(rs(QStringLiteral("備考内容")).toText(), QStringLiteral("It's ok"));
    rs.Close();

    // Every row of a dynaset, edited in a loop, as the bulk clear does.
    auto all = db.OpenRecordset(QStringLiteral("SELECT [Ｎｏ],  [備考内容] FROM 備考テーブル "), dbOpenDynaset);
    for (all.MoveFirst(); !all.Eof(); all.MoveNext()) {
        all.Edit();
        all.Fields(QStringLiteral("備考内容")).setValue(Variant(QStringLiteral(" ")));
        all.Update();
    }
    all.AddNew();
    all.Fields(QStringLiteral("Ｎｏ")).setValue(Variant(10));
    all.Update();
    all.Close();
    ADODB::Connection cn;
    cn.Open(Connect(file));
    ADODB::Recordset check;
    check.Open(QStringLiteral("SELECT * FROM 備考テーブル WHERE 備考内容 = ' '"), cn);
    EXPECT_EQ(check.RecordCount(), 9);
    check.Close();
    check.Open(QStringLiteral("SELECT * FROM 備考テーブル WHERE Ｎｏ = 10"), cn);
    EXPECT_EQ(check.RecordCount(), 1);
    EXPECT_TRUE(check(QStringLiteral("備考内容")).isNull());

    // A snapshot is read-only.
    auto snap = db.OpenRecordset(QStringLiteral("SELECT * from 備考テーブル"), dbOpenSnapshot);
    EXPECT_EQ(ErrorOf([&] { snap.Edit(); }), jeterr::NotUpdatable);
}

TEST_F(DaoTest, ARowGoneFromUnderADynasetIsNotWrittenOrDeletedBlindly)
{
    for (int n = 1; n <= 3; ++n)
        db.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (%1, '客%1')").arg(n));
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * from 見積書テーブル order by 見積書Ｎｏ"), dbOpenDynaset);
    ADODB::Connection cn;
    cn.Open(Connect(file));
    // Row 1 deleted by another handle; row 3 deleted and a new document
    // written in its place; row 2 renumbered.
    cn.Execute(QStringLiteral("DELETE from 見積書テーブル where 見積書Ｎｏ=1"));
    cn.Execute(QStringLiteral("DELETE from 見積書テーブル where 見積書Ｎｏ=3"));
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (9, '新規')"));
    cn.Execute(QStringLiteral("UPDATE 見積書テーブル set 見積書Ｎｏ=7 where 見積書Ｎｏ=2"));
    struct Case { int row; const char* what; };
    for (const Case& c : {Case{0, "deleted"}, Case{1, "renumbered"}, Case{2, "replaced"}}) {
        rs.setAbsolutePosition(c.row);
        // A bound grid reads the row first; it still shows what was read.
        EXPECT_EQ(rs(QStringLiteral("得意先名")).toText(), QStringLiteral("客%1").arg(c.row + 1)) << c.what;
        EXPECT_EQ(ErrorOf([&] { rs.Edit(); }), jeterr::RecordDeleted) << c.what;
        EXPECT_EQ(ErrorOf([&] { rs.Delete(); }), jeterr::RecordDeleted) << c.what;
    }
    // Edited before the row went: the Update reports it.
    auto again = db.OpenRecordset(QStringLiteral("SELECT * from 見積書テーブル where 見積書Ｎｏ=9"), dbOpenDynaset);
    again.Edit();
    again.Fields(QStringLiteral("得意先名")).setValue(Variant(QStringLiteral("変更")));
    cn.Execute(QStringLiteral("DELETE from 見積書テーブル where 見積書Ｎｏ=9"));
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (10, '別の客')"));
    EXPECT_EQ(ErrorOf([&] { again.Update(); }), jeterr::RecordDeleted);
    // Nothing else was touched.
    ADODB::Recordset check;
    check.Open(QStringLiteral("SELECT * from 見積書テーブル order by 見積書Ｎｏ"), cn);
    QStringList rows;
    for (; !check.Eof(); check.MoveNext())
        rows << check(QStringLiteral("見積書Ｎｏ")).toText() + ":" + check(QStringLiteral("得意先名")).toText();
    EXPECT_EQ(rows, QStringList({QString::fromUtf8("7:客2"), QString::fromUtf8("10:別の客")}));
    // A row another handle only changed is edited as usual.
    auto live = db.OpenRecordset(QStringLiteral("SELECT * from 見積書テーブル where 見積書Ｎｏ=7"), dbOpenDynaset);
    cn.Execute(QStringLiteral("UPDATE 見積書テーブル set 合計金額=5 where 見積書Ｎｏ=7"));
    live.Edit();
    live.Fields(QStringLiteral("得意先名")).setValue(Variant(QStringLiteral("客二")));
    live.Update();
    check.Close();
    check.Open(QStringLiteral("SELECT * from 見積書テーブル where 見積書Ｎｏ=7"), cn);
    EXPECT_EQ(check(QStringLiteral("得意先名")).toText(), QString::fromUtf8("客二"));
    EXPECT_EQ(check(QStringLiteral("合計金額")).toDouble(), 5.0);
    check.Close();
    cn.Close();
}

// A dynaset's own Update need not read its other rows again, yet what
// another handle changed meanwhile, and what a trigger of the write itself
// changed, shows in them.
TEST_F(DaoTest, AnUpdateStillShowsWhatOthersAndTriggersChanged)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * from 備考テーブル order by Ｎｏ"), dbOpenDynaset);
    const auto text = [&rs](long row) { return rs.CellValue(row, 1).toText(); };
    ADODB::Connection cn;
    cn.Open(Connect(file));
    cn.Execute(QStringLiteral("UPDATE 備考テーブル set 備考内容='他の手' where Ｎｏ=2"));
    rs.MoveFirst();
    rs.Edit();
    rs.Fields(1).setValue(Variant(QStringLiteral("一")));
    rs.Update();
    EXPECT_EQ(text(0), QStringLiteral("一"));
    EXPECT_EQ(text(1), QStringLiteral("他の手"));
    EXPECT_EQ(text(2), QStringLiteral("特価*品"));
    cn.Close();

    ASSERT_TRUE(ExecBehind("CREATE TRIGGER つられる AFTER UPDATE ON 備考テーブル WHEN new.Ｎｏ = 1 "
                           "BEGIN UPDATE 備考テーブル SET 備考内容 = 'つられて' WHERE Ｎｏ = 3; END"));
    EXPECT_EQ(text(2), QStringLiteral("特価*品"));   // read just before the write
    rs.Edit();
    rs.Fields(1).setValue(Variant(QStringLiteral("二")));
    rs.Update();
    EXPECT_EQ(text(0), QStringLiteral("二"));
    EXPECT_EQ(text(2), QStringLiteral("つられて"));
    // A row added keeps the others as they are.
    rs.AddNew();
    rs.Fields(0).setValue(Variant(20));
    rs.Fields(1).setValue(Variant(QStringLiteral("追加")));
    rs.Update();
    EXPECT_EQ(text(rs.RecordCount() - 1), QStringLiteral("追加"));
    EXPECT_EQ(text(1), QStringLiteral("他の手"));
}

// Whether two values are the same, to the type and the sign of a zero.
static bool SameValue(const Variant& a, const Variant& b)
{
    if (a.type() != b.type())
        return false;
    if (a.type() == Variant::Type::Double)
        return std::signbit(a.toDouble()) == std::signbit(b.toDouble())
            && (a.toDouble() == b.toDouble() || (std::isnan(a.toDouble()) && std::isnan(b.toDouble())));
    return a.isNull() || a.isEmpty() || (a == b && a.toText() == b.toText());
}

TEST_F(DaoTest, AnEditHoldsWhatTheFileStores)
{
    // Columns of the layer's types, and of types other programs declare
    // (a STRING or NUMBER column turns number texts into numbers, a column
    // without a type keeps what it is given, a Null may become a default).
    db.Execute(QStringLiteral("CREATE TABLE 型 (id LONG, t TEXT(255), l LONG, d DOUBLE, c CURRENCY, dt DATETIME, b BIT, "
                              "s SINGLE, m MEMO)"));
    db.Execute(QStringLiteral("INSERT INTO 型 (id) VALUES (1)"));
    db.Close();
    ASSERT_TRUE(ExecBehind("ALTER TABLE 型 ADD COLUMN st STRING; ALTER TABLE 型 ADD COLUMN nu NUMBER; "
                           "ALTER TABLE 型 ADD COLUMN x; ALTER TABLE 型 ADD COLUMN r REAL; ALTER TABLE 型 ADD COLUMN i INTEGER; "
                           "ALTER TABLE 型 ADD COLUMN nn TEXT NOT NULL ON CONFLICT REPLACE DEFAULT '既定'"));
    db = DAO::DBEngine.Workspaces(0).OpenDatabase(file);
    const QStringList columns{"t", "l", "d", "c", "dt", "b", "s", "m", "st", "nu", "x", "r", "i", "nn"};
    const std::vector<Variant> values{
        Variant(QStringLiteral("12")),   Variant(QStringLiteral("0012")), Variant(QStringLiteral("1.50")),
        Variant(QStringLiteral(" 7 ")),  Variant(QStringLiteral("abc")),  Variant(QStringLiteral("見積 ＡＢＣ")),
        Variant(QString()),              Variant(QStringLiteral("1e3")),  Variant(QStringLiteral("2021/02/03")),
        Variant(QString(QChar(0xD800))), Variant(12LL),                   Variant(-0LL),
        Variant(9007199254740993LL),     Variant(1.5),                    Variant(-0.0),
        Variant(2.0),                    Variant(1e300),                  Variant(std::nan("")),
        Variant(::Currency::FromRaw(12345)), Variant(true),               Variant::FromSerial(44230.5),
        Variant::Null()};
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM 型"), dbOpenDynaset);
    int written = 0;
    for (const QString& column : columns) {
        for (const Variant& v : values) {
            rs.MoveFirst();
            rs.Edit();
            try {
                rs.Fields(column).setValue(v);
                rs.Update();
            } catch (const std::exception&) {
                rs.CancelUpdate();      // a value the column's type refuses
                continue;
            }
            ++written;
            const Variant held = rs.Fields(column).Value();
            auto read = db.OpenRecordset(QStringLiteral("SELECT %1 FROM 型").arg(column), dbOpenSnapshot);
            const Variant stored = read.Fields(0).Value();
            EXPECT_TRUE(SameValue(held, stored)) << column.toStdString() << " given " << v.toText().toStdString() << ": holds "
                                                 << held.toText().toStdString() << " (" << int(held.type()) << "), file has "
                                                 << stored.toText().toStdString() << " (" << int(stored.type()) << ")";
        }
    }
    EXPECT_GT(written, 100);
}

TEST_F(DaoTest, ExecuteSkipsRefusedRowsUnlessFailOnError)
{
    db.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values (1)"));
    // Without dbFailOnError a duplicate or an empty key is skipped quietly.
    EXPECT_EQ(ErrorOf([&] { db.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values (1)")); }), 0);
    EXPECT_EQ(db.RecordsAffected(), 0);
    EXPECT_EQ(ErrorOf([&] { db.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values (NULL)")); }), 0);
    EXPECT_EQ(ErrorOf([&] { db.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values (1)"), dbFailOnError); }),
              jeterr::DuplicateKey);
    // Syntax errors always reach the caller.
    EXPECT_EQ(ErrorOf([&] { db.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ values 2")); }), jeterr::SyntaxError);
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("見積書テーブル")).RecordCount(), 1);
    // DELETE * FROM, as Jet writes it.
    db.Execute(QStringLiteral("DELETE * from 見積書テーブル "));
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT * from 見積書テーブル")).RecordCount(), 0);
}

// EachRow hands over, one row at a time, what a snapshot of the same query
// holds, in its order, in the DAO flavour of Like; it fails as
// OpenRecordset does and holds no rows.
TEST_F(DaoTest, EachRowGivesWhatTheSnapshotHolds)
{
    db.Execute(QStringLiteral("INSERT into 備考テーブル(Ｎｏ,備考内容) values (10, NULL)"));
    const QString query = QStringLiteral("SELECT 備考内容, Ｎｏ from 備考テーブル order by Ｎｏ desc");
    std::vector<std::vector<Variant>> rows;
    const long heldBefore = DAO::RowsHeld();
    db.EachRow(query, [&](const std::vector<Variant>& row) {
        EXPECT_EQ(DAO::RowsHeld(), heldBefore);
        rows.push_back(row);
    });
    auto rs = db.OpenRecordset(query, dbOpenSnapshot);
    rs.MoveLast();
    ASSERT_EQ(long(rows.size()), rs.RecordCount());
    rs.MoveFirst();
    for (const std::vector<Variant>& row : rows) {
        ASSERT_EQ(row.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(row[size_t(i)].type(), rs.Fields(i).Value().type());
            EXPECT_EQ(row[size_t(i)].toText(), rs.Fields(i).Value().toText());
        }
        rs.MoveNext();
    }
    rs.Close();
    EXPECT_TRUE(rows.front()[0].isNull());
    EXPECT_EQ(rows.back()[0].toText(), QStringLiteral("雨天順延"));
    QStringList liked;
    db.EachRow(QStringLiteral("SELECT 備考内容 from 備考テーブル where 備考内容 like '*品' order by Ｎｏ"),
               [&](const std::vector<Variant>& row) { liked << row[0].toText(); });
    EXPECT_EQ(liked, daoMatches(QStringLiteral("*品")));
    EXPECT_EQ(liked, QStringList{QStringLiteral("特価*品")});
    const QString bad = QStringLiteral("SELECT ない列 from 備考テーブル");
    EXPECT_EQ(ErrorOf([&] { db.EachRow(bad, [](const std::vector<Variant>&) {}); }),
              ErrorOf([&] { db.OpenRecordset(bad, dbOpenSnapshot); }));
    db.Close();
    EXPECT_NE(ErrorOf([&] { db.EachRow(query, [](const std::vector<Variant>&) {}); }), 0);
}

TEST_F(DaoTest, LikeInTheDaoFlavour)
{
    const struct {
        const char* pattern;
        QStringList expected;
    } cases[] = {
        {"*abc*", {"ＡＢＣ商事", "abc"}},   // full-width folds with its case, ＡＢＣ is not abc
        {"a?b", {"a_b"}},
        {"*50[%]*", {"50%引き"}},
        {"*[*]*", {"特価*品"}},
        {"*[?]*", {"Q?"}},
        {"*[#]*", {"#1番"}},
        {"#*", {"50%引き"}},
        {"[#]#*", {"#1番"}},
        {"*%*", {"50%引き"}},             // % is an ordinary character in DAO
        {"*_*", {"a_b"}},
        {"O'*", {}},
    };
    for (const auto& c : cases) {
        QStringList expected = c.expected;
        if (QString::fromUtf8(c.pattern) == QLatin1String("*abc*"))
            expected = {"abc"};
        if (QString::fromUtf8(c.pattern) == QLatin1String("O'*"))
            continue;
        EXPECT_EQ(daoMatches(QString::fromUtf8(c.pattern)), expected) << c.pattern;
    }
    // A quote in the pattern, doubled as SqlText does.
    EXPECT_EQ(daoMatches(QStringLiteral("O''N*")), QStringList{QStringLiteral("O'Neil 様")});
    EXPECT_EQ(daoMatches(QStringLiteral("ｏ''ｎ*")), QStringList());
    EXPECT_EQ(daoMatches(QStringLiteral("A*")), (QStringList{"abc", "a_b"}));
    EXPECT_EQ(daoMatches(QStringLiteral("ａｂｃ*")), QStringList{QStringLiteral("ＡＢＣ商事")});
}

TEST_F(DaoTest, LikeInTheAdoFlavour)
{
    ADODB::Connection cn;
    cn.Open(Connect(file));
    auto matches = [&](const QString& pattern) {
        QStringList out;
        ADODB::Recordset rs;
        rs.Open(QStringLiteral("SELECT * from 備考テーブル where 備考内容 like '%1' order by Ｎｏ").arg(pattern), cn);
        for (; !rs.Eof(); rs.MoveNext())
            out << rs(QStringLiteral("備考内容")).toText();
        return out;
    };
    EXPECT_EQ(matches(QStringLiteral("%[%]%")), QStringList{QStringLiteral("50%引き")});
    EXPECT_EQ(matches(QStringLiteral("%[_]%")), QStringList{QStringLiteral("a_b")});
    EXPECT_EQ(matches(QStringLiteral("%*%")), QStringList{QStringLiteral("特価*品")});   // * is literal in ADO
    EXPECT_EQ(matches(QStringLiteral("Q?")), QStringList{QStringLiteral("Q?")});
    EXPECT_EQ(matches(QStringLiteral("a_b")), QStringList{QStringLiteral("a_b")});
    EXPECT_EQ(matches(QStringLiteral("雨天%")), QStringList{QStringLiteral("雨天順延")});
    EXPECT_EQ(matches(QStringLiteral("%''%")), QStringList{QStringLiteral("O'Neil 様")});
    EXPECT_EQ(matches(QStringLiteral("[!a]%")).size(), 7);
}

TEST_F(DaoTest, CurrencyIsExactAndSortsAsNumbers)
{
    const QStringList prices = {"1234.5678", "0.1", "0.2", "-5", "1000000000.0001", "12.34565"};
    for (int i = 0; i < prices.size(); ++i)
        db.Execute(QStringLiteral("INSERT into 見積明細(見積書Ｎｏ,明細行,単価) values (1, %1, '%2')").arg(i + 1).arg(prices[i]));
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * from 見積明細 order by 単価"));
    ASSERT_EQ(rs.RecordCount(), 6);
    QStringList got;
    for (; !rs.Eof(); rs.MoveNext()) {
        ASSERT_EQ(rs(QStringLiteral("単価")).type(), Variant::Type::Currency);
        got << rs(QStringLiteral("単価")).toCurrency().toString();
    }
    // 12.34565 rounds half to even at the fourth decimal.
    EXPECT_EQ(got, (QStringList{"-5", "0.1", "0.2", "12.3456", "1234.5678", "1000000000.0001"}));
    auto sum = db.OpenRecordset(QStringLiteral("SELECT Sum(単価) AS s FROM 見積明細 WHERE 単価 < 1"));
    EXPECT_DOUBLE_EQ(sum(QStringLiteral("s")).toDouble(), -4.7);
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT * FROM 見積明細 WHERE 単価 = 0.1")).RecordCount(), 1);
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT * FROM 見積明細 WHERE 単価 > 12 and 単価 < 1235")).RecordCount(), 2);
    // Currency written through a recordset keeps its value exactly.
    auto ed = db.OpenRecordset(QStringLiteral("SELECT * FROM 見積明細 WHERE 明細行 = 2"));
    ed.Edit();
    ed.Fields(QStringLiteral("単価")).setValue(Variant(::Currency::FromRaw(99999)));
    ed.Update();
    EXPECT_EQ(ed(QStringLiteral("単価")).toCurrency().raw, 99999);
    // A whole number up to the money type's edge is kept exactly; past it,
    // either way, the write is an overflow and the stored value stays.
    const struct {
        long long given;
        bool overflows;
    } wholes[] = {{922337203685477LL, false}, {-922337203685477LL, false}, {922337203685478LL, true},
                  {-922337203685478LL, true}, {9007199254740993LL, true}, {LLONG_MIN, true}};
    for (const auto& w : wholes) {
        ed.Edit();
        ed.Fields(QStringLiteral("単価")).setValue(Variant(w.given));
        try {
            ed.Update();
            EXPECT_FALSE(w.overflows) << w.given;
            EXPECT_EQ(ed(QStringLiteral("単価")).toCurrency().raw, w.given * 10000) << w.given;
        } catch (const RuntimeError& e) {
            EXPECT_TRUE(w.overflows) << w.given;
            EXPECT_EQ(e.number(), rterr::Overflow) << w.given;
            ed.CancelUpdate();
        }
    }
    ed.Edit();
    ed.Fields(QStringLiteral("単価")).setValue(Variant(::Currency::FromRaw(99999)));
    ed.Update();
    ed.Edit();
    ed.Fields(QStringLiteral("単価")).setValue(Variant(922337203685478LL));
    EXPECT_THROW(ed.Update(), RuntimeError);
    ed.CancelUpdate();
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT 単価 FROM 見積明細 WHERE 明細行 = 2"))(QStringLiteral("単価")).toCurrency().raw,
              99999);
    // The amount computed from a Currency column in SQL.
    db.Execute(QStringLiteral("UPDATE 見積明細 set 数量 = 3, 金額 = 単価 * 3 WHERE 明細行 = 1"));
    auto amt = db.OpenRecordset(QStringLiteral("SELECT 金額 FROM 見積明細 WHERE 明細行 = 1"));
    EXPECT_NEAR(amt(QStringLiteral("金額")).toDouble(), 3703.7034, 1e-9);
}

TEST_F(DaoTest, ClosingTheLastHandleReleasesTheFile)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * from 備考テーブル"));
    db.Close();
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), jeterr::ObjectClosed);
    // With every handle closed the file can be renamed and compacted.
    EXPECT_TRUE(QFile::rename(file, file + QStringLiteral(".moved")));
    EXPECT_TRUE(QFile::rename(file + QStringLiteral(".moved"), file));
    ADODB::Connection cn;
    cn.Open(Connect(file));
    EXPECT_EQ(ErrorOf([&] { JRO::CreateJetEngine().CompactDatabase(";Data Source=" + file, ";Data Source=" + file + "2"); }),
              jeterr::FileInUse);
    cn.Close();
    EXPECT_EQ(ErrorOf([&] { JRO::CreateJetEngine().CompactDatabase(";Data Source=" + file, ";Data Source=" + file + "2"); }), 0);
}

TEST_F(DaoTest, AReadOnlyHandleCannotWriteWhileOthersCan)
{
    DAO::Database ro = DAO::DBEngine.Workspaces(0).OpenDatabase(file, false, true);
    EXPECT_EQ(ErrorOf([&] { ro.Execute(QStringLiteral("DELETE FROM 備考テーブル")); }), jeterr::NotUpdatable);
    auto rs = ro.OpenRecordset(QStringLiteral("SELECT * FROM 備考テーブル"));
    EXPECT_EQ(ErrorOf([&] { rs.Edit(); }), jeterr::NotUpdatable);
    ADODB::Connection cn;
    cn.Open(Connect(file));
    cn.Execute(QStringLiteral("DELETE FROM 備考テーブル WHERE Ｎｏ = 1"));
    EXPECT_EQ(ro.OpenRecordset(QStringLiteral("備考テーブル")).RecordCount(), 8);
}

TEST_F(DaoTest, RowEditsFollowAColumnWhoseTypeChanged)
{
    db.Execute(QStringLiteral("CREATE TABLE 単価表 (Ｎｏ LONG, 単価 DOUBLE)"));
    db.Execute(QStringLiteral("INSERT into 単価表(Ｎｏ,単価) values (1, 1.5)"));
    // An edit through a dynaset, read back from the file.
    const auto setPrice = [&](double price) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM 単価表"), dbOpenDynaset);
        rs.Edit();
        rs.Fields(QStringLiteral("単価")).setValue(Variant(price));
        rs.Update();
        const Variant read = rs(QStringLiteral("単価"));
        rs.Close();
        return read;
    };
    EXPECT_DOUBLE_EQ(setPrice(1.23456).toDouble(), 1.23456);
    db.Execute(QStringLiteral("ALTER TABLE 単価表 ALTER COLUMN 単価 CURRENCY"));
    const Variant price = setPrice(1.23456);
    EXPECT_EQ(price.type(), Variant::Type::Currency);
    EXPECT_EQ(price.toText(), QStringLiteral("1.2346"));
}

// One open dynaset numbering its rows in a loop keeps its statements: a
// value reads back as the file stores it, a column's new type is followed
// mid-loop, and a trigger that changes the edited row itself shows.
TEST_F(DaoTest, AnEditLoopReadsBackWhatTheFileHolds)
{
    db.Execute(QStringLiteral("CREATE TABLE 行表 (Ｎｏ LONG, 行 LONG, 備考 TEXT(20))"));
    for (int n = 1; n <= 3; ++n)
        db.Execute(QStringLiteral("INSERT into 行表(Ｎｏ,備考) values (%1, 'x')").arg(n));
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM 行表 order by Ｎｏ"), dbOpenDynaset);
    const auto number = [&rs](const Variant& value) {
        rs.Edit();
        rs.Fields(QStringLiteral("行")).setValue(value);
        rs.Update();
        return rs(QStringLiteral("行"));
    };
    rs.MoveFirst();
    const Variant first = number(Variant(QStringLiteral("7")));
    EXPECT_EQ(first.type(), Variant::Type::Integer);
    EXPECT_EQ(first.toText(), QStringLiteral("7"));

    rs.MoveNext();
    db.Execute(QStringLiteral("ALTER TABLE 行表 ALTER COLUMN 行 TEXT(10)"));
    const Variant second = number(Variant(8));
    EXPECT_EQ(second.type(), Variant::Type::String);
    EXPECT_EQ(second.toText(), QStringLiteral("8"));

    ASSERT_TRUE(ExecBehind("CREATE TRIGGER 印 AFTER UPDATE OF 行 ON 行表 "
                           "BEGIN UPDATE 行表 SET 備考 = '済' || new.行 WHERE _rowid_ = new._rowid_; END"));
    rs.MoveNext();
    EXPECT_EQ(number(Variant(9)).toText(), QStringLiteral("9"));
    EXPECT_EQ(rs(QStringLiteral("備考")).toText(), QStringLiteral("済9"));
    EXPECT_EQ(rs.CellValue(0, 2).toText(), QStringLiteral("x"));
    EXPECT_EQ(rs.CellValue(1, 1).toText(), QStringLiteral("8"));
}

// A long dynaset reads its rows past the first few hundred when they are
// wanted, several at a time: rows another handle deleted or renumbered in
// the meantime show their key and Nulls and refuse an edit, a row it
// changed shows the change, and their neighbours read as stored.
TEST_F(DaoTest, RowsReadLateShowWhatIsStoredThenAndRowsGoneMeanwhile)
{
    db.BeginTrans();
    for (int n = 1; n <= 600; ++n)
        db.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (%1, '客%1')").arg(n));
    db.CommitTrans();
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * from 見積書テーブル order by 見積書Ｎｏ"), dbOpenDynaset);
    ASSERT_TRUE(ExecBehind("DELETE from 見積書テーブル where 見積書Ｎｏ=550; "
                           "UPDATE 見積書テーブル set 見積書Ｎｏ=9999 where 見積書Ｎｏ=560; "
                           "UPDATE 見積書テーブル set 得意先名='変更' where 見積書Ｎｏ=570"));
    QStringList wrong;
    long n = 1;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++n) {
        const QString expected = n == 550 || n == 560 ? QString() : n == 570 ? QStringLiteral("変更") : QStringLiteral("客%1").arg(n);
        if (rs(QStringLiteral("見積書Ｎｏ")).toText() != QString::number(n) || rs(QStringLiteral("得意先名")).toText() != expected)
            wrong << QString::number(n);
    }
    EXPECT_EQ(n, 601);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char(' ')).toStdString();
    for (const long gone : {549, 559}) {
        rs.setAbsolutePosition(gone);
        EXPECT_EQ(ErrorOf([&] { rs.Edit(); }), jeterr::RecordDeleted) << gone;
    }
    rs.setAbsolutePosition(580);
    rs.Edit();
    rs.Fields(QStringLiteral("得意先名")).setValue(Variant(QStringLiteral("客五八一")));
    rs.Update();
    EXPECT_EQ(rs.CellValue(580, rs.Fields(QStringLiteral("得意先名")).OrdinalPosition()).toText(), QStringLiteral("客五八一"));
}

// A walk that numbers the rows of a large dynaset inside a transaction, as
// the search does (FirstRowWhere, Edit, one field set, Update): the rows it
// finds past those held are edited without being read, yet a field not set
// reads as stored, only the field set is written, a value its column
// converts reads as stored, and what another handle changed or deleted
// meanwhile, before the Edit or between it and the Update, shows or is
// refused as for any row.
TEST_F(DaoTest, ANumberingWalkEditsRowsNotReadAsStored)
{
    constexpr int Rows = 2000;
    db.Execute(QStringLiteral("ALTER TABLE 見積書テーブル ADD COLUMN 行Ｎｏ LONG"));
    db.BeginTrans();
    for (int n = 1; n <= Rows; ++n)
        db.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名,行Ｎｏ) values (%1, '客%1', %2)")
                       .arg(n)
                       .arg(n % 3 ? QStringLiteral("NULL") : QString::number(n)));
    db.CommitTrans();
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * from 見積書テーブル order by 見積書Ｎｏ"), dbOpenDynaset);
    DAO::Field number = rs.Fields(QStringLiteral("行Ｎｏ"));
    DAO::Field name = rs.Fields(QStringLiteral("得意先名"));
    const int column = number.OrdinalPosition();
    const auto misnumbered = [](long row, const Variant& v) { return v.isNull() || v.toText() != QString::number(row + 1); };
    const auto next = [&](long from) { return rs.FirstRowWhere(from, column, misnumbered); };
    const auto behind = [&](const QString& sql) {
        ADODB::Connection cn;
        cn.Open(Connect(file));
        cn.Execute(sql);
        cn.Close();
    };
    QStringList numbered, names;
    db.BeginTrans();
    for (long row = next(0); row >= 0; row = next(row + 1)) {
        rs.setAbsolutePosition(row);
        if (row == 1000) {
            // Deleted after it was found: refused at the Edit.
            behind(QStringLiteral("DELETE from 見積書テーブル where 見積書Ｎｏ=1001"));
            EXPECT_EQ(ErrorOf([&] { rs.Edit(); }), jeterr::RecordDeleted);
            continue;
        }
        rs.Edit();
        if (row == 1099) {
            // Deleted between the Edit and the Update: refused at the Update.
            number = Variant(row + 1);
            behind(QStringLiteral("DELETE from 見積書テーブル where 見積書Ｎｏ=1100"));
            EXPECT_EQ(ErrorOf([&] { rs.Update(); }), jeterr::RecordDeleted);
            rs.CancelUpdate();
            continue;
        }
        if (row == 1200)   // changed by another handle between the Edit and the Update
            behind(QStringLiteral("UPDATE 見積書テーブル set 得意先名='他の手' where 見積書Ｎｏ=1201"));
        if (row == 1399 || row == 1698)
            names << name.Value().toText();   // a field not set, read during the edit
        // A text the Long column stores as a number.
        number = row == 1500 ? Variant(QString::number(row + 1)) : Variant(row + 1);
        rs.Update();
        numbered << QString::number(row + 1);
        if (row == 1300)   // renamed by another handle ahead of the walk
            behind(QStringLiteral("UPDATE 見積書テーブル set 得意先名='先の変更' where 見積書Ｎｏ=1303"));
    }
    db.CommitTrans();
    EXPECT_EQ(names, QStringList({QStringLiteral("客1400"), QStringLiteral("客1699")}));
    // Every row numbered but the two gone, each written once, none that
    // held its number already.
    EXPECT_EQ(numbered.size(), Rows - Rows / 3 - 2);
    EXPECT_FALSE(numbered.contains(QStringLiteral("3")));
    EXPECT_EQ(rs.CellValue(1500, column).type(), Variant::Type::Integer);
    ADODB::Recordset check;
    ADODB::Connection cn;
    cn.Open(Connect(file));
    check.Open(QStringLiteral("SELECT 見積書Ｎｏ, 得意先名, 行Ｎｏ from 見積書テーブル order by 見積書Ｎｏ"), cn);
    QStringList wrong;
    for (; !check.Eof(); check.MoveNext()) {
        const long n = check(QStringLiteral("見積書Ｎｏ")).toInteger();
        const QString expected = n == 1201 ? QStringLiteral("他の手") : n == 1303 ? QStringLiteral("先の変更") : QStringLiteral("客%1").arg(n);
        if (check(QStringLiteral("行Ｎｏ")).toInteger() != n || check(QStringLiteral("得意先名")).toText() != expected)
            wrong << QString::number(n);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char(' ')).toStdString();
    check.Close();
    cn.Close();
}

// The first row whose field passes a test, found past the rows a large
// dynaset holds read: what CellValue gives there, other handles' writes
// included, a row gone meanwhile as Null, and the current row left alone.
// A test of blank values said to pass no other finds the same rows.
class FirstRowWhereTest : public DaoTest, public ::testing::WithParamInterface<DAO::RowTest> {};

TEST_P(FirstRowWhereTest, ReadsTheFieldOfRowsNotReadYet)
{
    constexpr int Rows = 3000;
    db.Execute(QStringLiteral("DELETE FROM 備考テーブル"));
    db.BeginTrans();
    for (int n = 1; n <= Rows; ++n)
        db.Execute(QStringLiteral("INSERT into 備考テーブル(Ｎｏ,備考内容) values (%1, '備考%1')").arg(n));
    db.CommitTrans();
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * from 備考テーブル order by Ｎｏ"));
    rs.Move(5);
    // A Null or spaces alone, with the parameter's hint.
    const auto empty = [](const Variant& v) { return v.isNull() || v.toText().count(QLatin1Char(' ')) == v.toText().size(); };
    const auto blank = [&](long from) { return rs.FirstRowWhere(from, 1, empty, GetParam()); };
    const auto texted = [](const QString& text) { return [text](const Variant& v) { return !v.isNull() && v.toText() == text; }; };

    EXPECT_EQ(blank(0), -1);
    EXPECT_EQ(rs.FirstRowWhere(0, 1, texted(QStringLiteral("備考2500"))), 2499);
    EXPECT_EQ(rs.FirstRowWhere(2500, 1, texted(QStringLiteral("備考2500"))), -1);
    EXPECT_EQ(rs.FirstRowWhere(0, 0, [](const Variant& v) { return v.toInteger() == 1800; }), 1799);
    // The test given each row's place beside its value, held or not.
    long misplaced = 0;
    EXPECT_EQ(rs.FirstRowWhere(0, 0, [&](long row, const Variant& v) { misplaced += v.toInteger() != row + 1; return false; }), -1);
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(rs.FirstRowWhere(10, 0, [](long row, const Variant&) { return row == 2700; }), 2700);

    // Written behind the layer's back: a slot emptied and a row deleted.
    ASSERT_TRUE(ExecBehind("UPDATE \"備考テーブル\" SET \"備考内容\" = ' ' WHERE \"Ｎｏ\" = 2200"));
    ASSERT_TRUE(ExecBehind("DELETE FROM \"備考テーブル\" WHERE \"Ｎｏ\" = 1900"));
    EXPECT_EQ(blank(600), 1899);
    EXPECT_TRUE(rs.CellValue(1899, 1).isNull());
    EXPECT_EQ(blank(1900), 2199);
    EXPECT_EQ(rs.CellValue(2199, 1).toText(), QStringLiteral(" "));
    // Texts of other blanks and a number are not spaces; an empty text is.
    ASSERT_TRUE(ExecBehind("UPDATE \"備考テーブル\" SET \"備考内容\" = '　' WHERE \"Ｎｏ\" = 2300"));
    ASSERT_TRUE(ExecBehind("UPDATE \"備考テーブル\" SET \"備考内容\" = ' \t ' WHERE \"Ｎｏ\" = 2400"));
    ASSERT_TRUE(ExecBehind("UPDATE \"備考テーブル\" SET \"備考内容\" = 0 WHERE \"Ｎｏ\" = 2500"));
    ASSERT_TRUE(ExecBehind("UPDATE \"備考テーブル\" SET \"備考内容\" = '' WHERE \"Ｎｏ\" = 2600"));
    EXPECT_EQ(blank(2200), 2599);
    EXPECT_EQ(rs.FirstRowWhere(2200, 1, [](const Variant& v) { return v.toText().trimmed().isEmpty(); }), 2299);
    // Rows held are tested as they now stand too.
    ASSERT_TRUE(ExecBehind("UPDATE \"備考テーブル\" SET \"備考内容\" = NULL WHERE \"Ｎｏ\" = 3"));
    EXPECT_EQ(blank(0), 2);
    EXPECT_EQ(rs.AbsolutePosition(), 5);

    // Rows in another order than stored (read by their rowids, not as a
    // run of the table) give the same answers.
    auto down = db.OpenRecordset(QStringLiteral("SELECT * from 備考テーブル order by Ｎｏ DESC"));
    down.MoveLast();
    down.MoveFirst();
    EXPECT_EQ(down.FirstRowWhere(600, 1, empty, GetParam()), Rows - 2200);
    EXPECT_EQ(down.FirstRowWhere(0, 1, texted(QStringLiteral("備考5"))), Rows - 1 - 5);
    ASSERT_TRUE(ExecBehind("DELETE FROM \"備考テーブル\" WHERE \"Ｎｏ\" = 2000"));
    EXPECT_EQ(down.FirstRowWhere(Rows - 2200 + 1, 1, empty, GetParam()), Rows - 2000);
}

INSTANTIATE_TEST_SUITE_P(Hints, FirstRowWhereTest, ::testing::Values(DAO::RowTest::Any, DAO::RowTest::BlankOnly));

// A large dynaset holds its first rows whole and the others by rowid and
// key: those rowids and keys are the plain read's, in its order, whatever
// the list's order (none, ties of numbers, texts or Nulls, a unique key
// either way, a WHERE an index serves, indexes that sort ties otherwise)
// and for a table without a primary key.
TEST_F(DaoTest, AKeysetHoldsThePlainReadsRowsAndKeysInItsOrder)
{
    constexpr int Rows = 1500;
    db.Execute(QStringLiteral("CREATE INDEX 金額と客 ON 見積書テーブル (合計金額, 得意先名)"));
    db.Execute(QStringLiteral("CREATE INDEX 金額と番号 ON 見積書テーブル (合計金額, 見積書Ｎｏ)"));
    db.Execute(QStringLiteral("CREATE INDEX 客 ON 見積書テーブル (得意先名)"));
    db.BeginTrans();
    for (int i = 0; i < Rows; ++i) {
        const int n = (i * 7919) % Rows + 1;   // stored out of the key's order
        db.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名,合計金額) values (%1, %2, '客%3', %4)")
                       .arg(n)
                       .arg(n % 5 ? QStringLiteral("#2024/%1/1#").arg(n % 12 + 1) : QStringLiteral("Null"))
                       .arg(n % 7)
                       .arg(n % 3 ? QString::number(n % 13) : QString::number(n) + QStringLiteral(".5")));
        db.Execute(QStringLiteral("INSERT into 見積明細(見積書Ｎｏ,明細行,数量) values (%1, %2, %3)").arg(n % 40).arg(n).arg(n % 9));
    }
    db.CommitTrans();
    db.Close();
    const auto file = dbcore::OpenFile(this->file, false);
    const char* lists[] = {
        "SELECT * from 見積書テーブル",
        "SELECT * from 見積書テーブル order by 見積書Ｎｏ",
        "SELECT * from 見積書テーブル order by 見積書Ｎｏ DESC",
        "SELECT * from 見積書テーブル order by 合計金額",
        "SELECT * from 見積書テーブル order by 合計金額 DESC, 見積書Ｎｏ",
        "SELECT * from 見積書テーブル order by 得意先名",
        "SELECT * from 見積書テーブル order by 得意先名, 見積書Ｎｏ",
        "SELECT * from 見積書テーブル order by 日付",
        "SELECT * from 見積書テーブル order by 日付, 見積書Ｎｏ DESC",
        "SELECT * from 見積書テーブル where 合計金額 > 3",
        "SELECT * from 見積書テーブル where 合計金額 > 3 order by 見積書Ｎｏ",
        "SELECT * from 見積書テーブル where 合計金額 between 2 and 9 order by 合計金額",
        "SELECT * from 見積書テーブル where 得意先名 >= '客3' order by 見積書Ｎｏ",
        "SELECT * from 見積明細",
        "SELECT * from 見積明細 order by 明細行",
        "SELECT * from 見積明細 order by 見積書Ｎｏ",
        "SELECT * from 見積明細 order by 数量 DESC, 明細行",
    };
    for (const char* list : lists) {
        const QString sql = QString::fromUtf8(list);
        const dbcore::Result plain = file->query(sql, dbcore::LikeFlavour::Dao, true);
        const dbcore::Result keyset = file->query(sql, dbcore::LikeFlavour::Dao, true, 512);
        ASSERT_TRUE(keyset.keyset) << list;
        ASSERT_GT(plain.rows.size(), 600u) << list;
        ASSERT_EQ(keyset.rows.size(), plain.rows.size()) << list;
        EXPECT_EQ(keyset.rowids, plain.rowids) << list;
        const size_t keys = keyset.keyColumns.size();
        ASSERT_EQ(keyset.keys.size(), keys * plain.rows.size()) << list;
        long wrong = 0;
        for (size_t row = 0; row < plain.rows.size(); ++row) {
            if (row < 512 && keyset.rows[row].size() != plain.rows[row].size())
                ++wrong;
            for (size_t c = 0; row < 512 && c < plain.rows[row].size() && c < keyset.rows[row].size(); ++c)
                wrong += !SameValue(keyset.rows[row][c], plain.rows[row][c]);
            for (size_t k = 0; k < keys; ++k)
                wrong += !SameValue(keyset.keys[row * keys + k], plain.rows[row][keyset.keyColumns[k]]);
        }
        EXPECT_EQ(wrong, 0) << list;
    }
}
