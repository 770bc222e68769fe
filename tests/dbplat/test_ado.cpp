// The ADO connection and static recordset over a real file.
#include "Fixture.h"

#include "platform/db/Engine.h"
#include "platform/db/Transaction.h"

#include <sqlite3.h>

#include <functional>

#include "platform/conv/Conversions.h"
#include "tests/support/FullDisk.h"

using namespace vb;
using dbtest::Connect;
using dbtest::ErrorOf;

class AdoTest : public dbtest::DbTest {};

TEST_F(AdoTest, ExecuteAndReadBackWithRecordCountAndNavigation)
{
    ADODB::Connection cn;
    // A program path, spelled in other case, reaches the file.
    cn.Open(Connect(QStringLiteral("\\QTX\\Quarvel\\TEST.MDB")));
    EXPECT_EQ(cn.State(), ADODB::adStateOpen);
    long affected = -1;
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名,合計金額,備考１) values ( 1, #2020/01/23#, '山田''s 工務店', '1500', NULL  ) "),
               &affected);
    EXPECT_EQ(affected, 1);
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名,合計金額,備考１) values ( 2, #2019-12-31#, \"B\", 20.5, '' ) "));
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名,合計金額,備考１) values ( 3, NULL, 'C', NULL, 'x' ) "));

    ADODB::Recordset rs;
    rs.Open(QStringLiteral("SELECT * from 見積書テーブル order by 見積書ＮＯ"), cn, ADODB::adOpenStatic, -1, -1);
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields().Count(), 5);
    EXPECT_EQ(rs.Fields(QStringLiteral("見積書Ｎｏ")).Value().toInteger(), 1);
    const Variant date = rs.Fields(QStringLiteral("日付")).Value();
    ASSERT_TRUE(date.isDate());
    EXPECT_EQ(date.toDate(), QDate(2020, 1, 23));
    EXPECT_EQ(rs(QStringLiteral("得意先名")).toText(), QStringLiteral("山田's 工務店"));
    EXPECT_DOUBLE_EQ(rs(QStringLiteral("合計金額")).toDouble(), 1500);
    EXPECT_TRUE(rs(QStringLiteral("備考１")).isNull());
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(1).Value().toDate(), QDate(2019, 12, 31));
    EXPECT_EQ(rs(QStringLiteral("備考１")).toText(), QString());
    EXPECT_FALSE(rs(QStringLiteral("備考１")).isNull());
    rs.MoveLast();
    EXPECT_TRUE(rs(QStringLiteral("日付")).isNull());
    EXPECT_TRUE(rs(QStringLiteral("合計金額")).isNull());
    rs.MovePrevious();
    EXPECT_EQ(rs(QStringLiteral("見積書ＮＯ")).toInteger(), 2);
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(ErrorOf([&] { rs.Fields(QStringLiteral("日付")).Value(); }), jeterr::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), jeterr::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs.Fields(QStringLiteral("ない列")); }), jeterr::ItemNotFound);
    rs.MoveFirst();
    EXPECT_FALSE(rs.Bof());
    rs.Close();
    EXPECT_EQ(rs.State(), ADODB::adStateClosed);

    ADODB::Recordset empty;
    empty.Open(QStringLiteral("SELECT * from 見積書テーブル where 見積書Ｎｏ = 99 "), cn, 3, -1, -1);
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    cn.Close();
    EXPECT_EQ(cn.State(), ADODB::adStateClosed);
}

// EachRow hands over the rows a static recordset holds, one at a time and
// with the same values (dates, Null and '' apart), and fails as Open does.
TEST_F(AdoTest, EachRowGivesWhatTheStaticRecordsetHolds)
{
    ADODB::Connection cn;
    cn.Open(Connect(QStringLiteral("\\QTX\\Quarvel\\TEST.MDB")));
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名,合計金額,備考１) values (1, #2020/01/23#, '山田', 1500, NULL)"));
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名,合計金額,備考１) values (2, NULL, 'B', 20.5, '')"));
    const QString query = QStringLiteral("SELECT 見積書Ｎｏ, 日付, 得意先名, 合計金額, 備考１ from 見積書テーブル order by 見積書ＮＯ");
    std::vector<std::vector<Variant>> rows;
    cn.EachRow(query, [&](const std::vector<Variant>& row) { rows.push_back(row); });
    ADODB::Recordset rs;
    rs.Open(query, cn, ADODB::adOpenStatic, -1, -1);
    ASSERT_EQ(long(rows.size()), rs.RecordCount());
    for (const std::vector<Variant>& row : rows) {
        ASSERT_EQ(int(row.size()), rs.Fields().Count());
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            const Variant stored = rs.Fields(i).Value();
            EXPECT_EQ(row[size_t(i)].type(), stored.type());
            EXPECT_EQ(row[size_t(i)].toText(), stored.toText());
        }
        rs.MoveNext();
    }
    EXPECT_TRUE(rows[0][1].isDate());
    EXPECT_TRUE(rows[0][4].isNull());
    EXPECT_FALSE(rows[1][4].isNull());
    // A table name alone reads the table; a column not there fails as Open does.
    int count = 0;
    cn.EachRow(QStringLiteral("見積書テーブル"), [&](const std::vector<Variant>&) { ++count; });
    EXPECT_EQ(count, 2);
    const QString bad = QStringLiteral("SELECT ない列 from 見積書テーブル");
    ADODB::Recordset refused;
    EXPECT_EQ(ErrorOf([&] { cn.EachRow(bad, [](const std::vector<Variant>&) {}); }),
              ErrorOf([&] { refused.Open(bad, cn, ADODB::adOpenStatic, -1, -1); }));
    cn.Close();
    EXPECT_NE(ErrorOf([&] { cn.EachRow(query, [](const std::vector<Variant>&) {}); }), 0);
}

TEST_F(AdoTest, OpenFailuresRaiseJetErrors)
{
    ADODB::Connection cn;
    EXPECT_EQ(ErrorOf([&] { cn.Open(Connect(drive.path(QStringLiteral("QTX/none.mdb")))); }), jeterr::FileNotFound);
    EXPECT_EQ(cn.State(), ADODB::adStateClosed);
    EXPECT_EQ(ErrorOf([&] { cn.Close(); }), jeterr::NotOpen);
    // A folder of the file's name is said to be one.
    drive.mkdir(QStringLiteral("QTX/folder.mdb"));
    RuntimeError folder(0, QString());
    try {
        cn.Open(Connect(drive.path(QStringLiteral("QTX/folder.mdb"))));
    } catch (const RuntimeError& e) {
        folder = e;
    }
    EXPECT_EQ(folder.number(), jeterr::NoPermission);
    EXPECT_TRUE(folder.description().contains(QStringLiteral("フォルダ"))) << folder.description().toStdString();
    // A damaged file: not a database at all, and a truncated SQLite file.
    const QString junk = drive.writeFile(QStringLiteral("QTX/junk.mdb"), QByteArray("this is no database, just text\r\n"));
    EXPECT_EQ(ErrorOf([&] { cn.Open(Connect(junk)); }), jeterr::UnrecognisedFormat);
    const QString locked = drive.writeFile(QStringLiteral("QTX/locked.mdb"), drive.readFile(QStringLiteral("QTX/QUARVEL/Test.mdb")));
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (!QFile(locked).open(QIODevice::ReadOnly))   // (root reads it all the same)
        EXPECT_EQ(ErrorOf([&] { cn.Open(Connect(locked)); }), jeterr::NoPermission);
    const QString empty = drive.writeFile(QStringLiteral("QTX/empty.mdb"), QByteArray());
    EXPECT_EQ(ErrorOf([&] { cn.Open(Connect(empty)); }), jeterr::UnrecognisedFormat);
    QByteArray head = drive.readFile(QStringLiteral("QTX/QUARVEL/Test.mdb"));
    head.truncate(100);
    head.append(QByteArray(300, '\xff'));
    const QString broken = drive.writeFile(QStringLiteral("QTX/broken.mdb"), head);
    const int broke = ErrorOf([&] {
        cn.Open(Connect(broken));
        ADODB::Recordset rs;
        rs.Open(QStringLiteral("SELECT * from 見積書テーブル"), cn);
    });
    EXPECT_TRUE(broke == jeterr::DamagedFile || broke == jeterr::UnrecognisedFormat || broke == jeterr::NoSuchTable) << broke;
}

TEST_F(AdoTest, StatementErrorsAndDuplicateKey)
{
    ADODB::Connection cn;
    cn.Open(Connect(file));
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values (7)"));
    EXPECT_EQ(ErrorOf([&] { cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values (7)")); }), jeterr::DuplicateKey);
    EXPECT_EQ(ErrorOf([&] { cn.Execute(QStringLiteral("DELETE FROM ないテーブル")); }), jeterr::NoSuchTable);
    EXPECT_EQ(ErrorOf([&] { cn.Execute(QStringLiteral("UPDATE 見積書テーブル set ない列 = 1")); }), jeterr::TooFewParameters);
    // A bracketed unknown name is no text either.
    EXPECT_EQ(ErrorOf([&] { cn.Execute(QStringLiteral("UPDATE 見積書テーブル set 得意先名 = [ない列]")); }), jeterr::TooFewParameters);
    // A quote left unpaired is a syntax error, not an injection.
    EXPECT_EQ(ErrorOf([&] { cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (8, 'O'Brien')")); }),
              jeterr::SyntaxError);
    ADODB::Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) AS n from 見積書テーブル"), cn);
    EXPECT_EQ(rs(QStringLiteral("n")).toInteger(), 1);
}

TEST_F(AdoTest, TransactionRollbackLeavesTheFileAsItWas)
{
    ADODB::Connection cn;
    cn.Open(Connect(file));
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (1, 'A')"));
    // A second handle on the same file sees the transaction's own writes.
    DAO::Database other = DAO::DBEngine.Workspaces(0).OpenDatabase(file);
    cn.BeginTrans();
    cn.Execute(QStringLiteral("DELETE from 見積書テーブル"));
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (2, 'B')"));
    EXPECT_EQ(other.OpenRecordset(QStringLiteral("SELECT * from 見積書テーブル"), dbOpenSnapshot)(QStringLiteral("得意先名")).toText(), QStringLiteral("B"));
    cn.RollbackTrans();
    auto rs = other.OpenRecordset(QStringLiteral("SELECT * from 見積書テーブル"), dbOpenSnapshot);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs(QStringLiteral("得意先名")).toText(), QStringLiteral("A"));
    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (3, 'C')"));
    cn.CommitTrans();
    EXPECT_EQ(other.OpenRecordset(QStringLiteral("SELECT * from 見積書テーブル")).RecordCount(), 2);
    EXPECT_EQ(ErrorOf([&] { cn.CommitTrans(); }), jeterr::NoTransaction);
    // Closing one handle leaves the other working.
    cn.Close();
    EXPECT_EQ(other.OpenRecordset(QStringLiteral("見積書テーブル")).RecordCount(), 2);
}

TEST_F(AdoTest, JetFunctionsAndDatesInStatements)
{
    vb::SetClock([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 30)); });
    ADODB::Connection cn;
    cn.Open(Connect(file));
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名) values (1, #1985/03/01#, '  a  ')"));
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名) values (2, '2027/02/10', 'b')"));
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名) values (3, #2024/06/15#, 'c')"));
    cn.Execute(QStringLiteral("UPDATE 見積書テーブル set 日付 = DateAdd(\"yyyy\",+100,日付) where year(日付)<=1990  "));
    cn.Execute(QStringLiteral("UPDATE 見積書テーブル set 日付 = DateAdd(\"yyyy\",-12,日付) where DateDiff(\"yyyy\",now(), 日付 )>1  "));
    ADODB::Recordset rs;
    rs.Open(QStringLiteral("SELECT 見積書Ｎｏ, 日付, Trim(得意先名) & '!' AS t, Len(得意先名) AS n, Format(日付, 'yyyy年m月') AS f, "
                           "IIf(IsNull(備考１), 'none', 備考１) AS b, Nz(合計金額, 0) AS z from 見積書テーブル order by 日付 Desc"),
            cn);
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs(QStringLiteral("見積書Ｎｏ")).toInteger(), 1);   // 2085 now
    EXPECT_EQ(rs(QStringLiteral("日付")).toDate(), QDate(2073, 3, 1));
    EXPECT_EQ(rs(QStringLiteral("t")).toText(), QStringLiteral("a!"));
    EXPECT_EQ(rs(QStringLiteral("n")).toInteger(), 5);
    EXPECT_EQ(rs(QStringLiteral("f")).toText(), QStringLiteral("2073年3月"));
    EXPECT_EQ(rs(QStringLiteral("b")).toText(), QStringLiteral("none"));
    EXPECT_EQ(rs(QStringLiteral("z")).toInteger(), 0);
    rs.MoveNext();
    EXPECT_EQ(rs(QStringLiteral("日付")).toDate(), QDate(2024, 6, 15));
    rs.MoveNext();
    EXPECT_EQ(rs(QStringLiteral("日付")).toDate(), QDate(2015, 2, 10));
    rs.Close();
    // Date ranges compare as dates.
    rs.Open(QStringLiteral("SELECT * FROM 見積書テーブル where 日付 >= #2015-01-01# and 日付 <= #2024-06-15# order by 日付"), cn);
    EXPECT_EQ(rs.RecordCount(), 2);
    vb::SetClock({});
}

TEST_F(AdoTest, AHandleReleasedInItsTransactionRollsItBack)
{
    ADODB::Connection a, b;
    a.Open(Connect(file));
    b.Open(Connect(file));
    b.BeginTrans();
    b.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values(1)"));
    b = ADODB::Connection();   // released without Close
    a.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values(2)"));
    {
        DAO::Database d = DAO::OpenDatabase(file);
        d.BeginTrans();
        d.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values(3)"));
    }
    a.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values(4)"));
    a.Close();
    ADODB::Connection c;
    c.Open(Connect(file));
    ADODB::Recordset rs;
    rs.Open(QStringLiteral("SELECT 見積書Ｎｏ FROM 見積書テーブル ORDER BY 見積書Ｎｏ"), c);
    QList<long long> numbers;
    for (; !rs.Eof(); rs.MoveNext())
        numbers << rs.Fields(0).Value().toInteger();
    EXPECT_EQ(numbers, (QList<long long>{2, 4}));
}

TEST_F(AdoTest, TransactionsOfTwoHandlesOnOneFileNest)
{
    ADODB::Connection a, b;
    a.Open(Connect(file));
    b.Open(Connect(file));
    auto count = [&] {
        ADODB::Recordset rs;
        rs.Open(QStringLiteral("SELECT count(*) FROM 見積書テーブル"), a);
        return rs.Fields(0).Value().toInteger();
    };
    a.BeginTrans();
    a.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values(1)"));
    b.BeginTrans();
    b.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values(2)"));
    // The outer handle's rollback takes what was begun inside it along.
    a.RollbackTrans();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(ErrorOf([&] { b.CommitTrans(); }), 0);
    // An inner level committed lands with its outer one only.
    a.BeginTrans();
    b.BeginTrans();
    b.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values(3)"));
    b.CommitTrans();
    EXPECT_EQ(count(), 1);
    a.RollbackTrans();
    EXPECT_EQ(count(), 0);
    a.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ) values(4)"));
    EXPECT_EQ(count(), 1);
}

TEST_F(AdoTest, WorkInTransactionLandsWholeOrNotAtAll)
{
    ADODB::Connection cn;
    cn.Open(Connect(file));
    DAO::Database dao = DAO::OpenDatabase(file);
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (1, 'A')"));
    auto names = [&] {
        QStringList out;
        auto rs = dao.OpenRecordset(QStringLiteral("SELECT 得意先名 FROM 見積書テーブル ORDER BY 見積書Ｎｏ"), dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).Value().toText();
        return out;
    };
    // A save whose second statement is refused: the edit through the other
    // handle and the first statement go too, and the refusal reaches the caller.
    const int err = ErrorOf([&] {
        InTransaction(cn, [&] {
            auto rs = dao.OpenRecordset(QStringLiteral("SELECT * FROM 見積書テーブル WHERE 見積書Ｎｏ = 1"));
            rs.Edit();
            rs.Fields(QStringLiteral("得意先名")) = Variant(QStringLiteral("changed"));
            rs.Update();
            cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (2, 'B')"));
            cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (2, 'C')"));
        });
    });
    EXPECT_EQ(err, jeterr::DuplicateKey);
    EXPECT_EQ(names(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(ErrorOf([&] { cn.CommitTrans(); }), jeterr::NoTransaction);
    // Work that runs through lands whole and gives its result; the same on a
    // DAO handle, and on the workspace, which spans both files.
    EXPECT_EQ(InTransaction(cn, [&] {
                  cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (2, 'B')"));
                  return 2;
              }),
              2);
    InTransaction(dao, [&] { dao.Execute(QStringLiteral("UPDATE 見積書テーブル set 得意先名 = 'b' where 見積書Ｎｏ = 2")); });
    EXPECT_EQ(names(), (QStringList{QStringLiteral("A"), QStringLiteral("b")}));
    const QString other = drive.path(QStringLiteral("QTX/QUARVEL/Backup.mdb"));
    DAO::Database backup = DAO::CreateDatabase(other);
    backup.Execute(QStringLiteral("CREATE TABLE 控え (番号 LONG)"));
    DAO::Workspace ws = DAO::DBEngine.Workspaces(0);
    EXPECT_NE(ErrorOf([&] {
                  InTransaction(ws, [&] {
                      backup.Execute(QStringLiteral("INSERT INTO 控え (番号) VALUES (1)"));
                      dao.Execute(QStringLiteral("DELETE FROM 見積書テーブル"));
                      dao.Execute(QStringLiteral("INSERT INTO 無いテーブル (a) VALUES (1)"));
                  });
              }),
              0);
    EXPECT_EQ(names().size(), 2);
    EXPECT_EQ(backup.OpenRecordset(QStringLiteral("控え")).RecordCount(), 0);
    backup.Close();
    dao.Close();
    cn.Close();
}

TEST_F(AdoTest, FullDiskInsideATransactionLeavesTheFileAsItWasAndLaterWorkLands)
{
    ADODB::Connection cn;
    cn.Open(Connect(file));
    cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (1, 'A')"));
    // The file may grow by no more than a page or two: a long text fills it,
    // and SQLite then ends the whole transaction by itself.
    sqlite3* raw = dbcore::OpenFile(file, false)->handle();
    sqlite3_exec(raw, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
    cn.BeginTrans();
    const int err = ErrorOf([&] {
        cn.Execute(QStringLiteral("UPDATE 見積書テーブル set 得意先名 = 'B' where 見積書Ｎｏ = 1"));
        for (int n = 2; n < 400; ++n)
            cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,備考１) values (%1, '%2')")
                           .arg(n)
                           .arg(QString(200, QChar(u'長'))));
    });
    // The caller's rollback finds nothing left to undo and says nothing, so
    // the full disk is the error the user is shown.
    EXPECT_EQ(ErrorOf([&] { cn.RollbackTrans(); }), 0);
    EXPECT_EQ(err, jeterr::DiskFull);
    sqlite3_exec(raw, "PRAGMA max_page_count = 1073741823", nullptr, nullptr, nullptr);

    auto names = [&] {
        QStringList out;
        ADODB::Recordset rs;
        rs.Open(QStringLiteral("SELECT 得意先名 FROM 見積書テーブル ORDER BY 見積書Ｎｏ"), cn);
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).Value().toText();
        return out;
    };
    EXPECT_EQ(names(), QStringList{QStringLiteral("A")});
    // No level of the lost transaction is left open: the next one commits on its own.
    EXPECT_EQ(ErrorOf([&] { cn.CommitTrans(); }), jeterr::NoTransaction);
    InTransaction(cn, [&] { cn.Execute(QStringLiteral("UPDATE 見積書テーブル set 得意先名 = 'C' where 見積書Ｎｏ = 1")); });
    cn.Close();
    ADODB::Connection again;
    again.Open(Connect(file));
    ADODB::Recordset rs;
    rs.Open(QStringLiteral("SELECT 得意先名 FROM 見積書テーブル"), again);
    EXPECT_EQ(rs.Fields(0).Value().toText(), QStringLiteral("C"));
}

// A full disk refuses the commit itself: every kind of handle's transaction
// is rolled back, none is left open, the file is as it was, and the same
// work lands once there is room again.
TEST_F(AdoTest, ACommitRefusedByAFullDiskRollsBackAndLeavesNoTransactionOpen)
{
    ADODB::Connection cn;
    cn.Open(Connect(file));
    DAO::Database dao = DAO::OpenDatabase(file);
    DAO::Workspace ws = DAO::DBEngine.Workspaces(0);
    const auto insert = [&](int from) {
        for (int n = from; n < from + 50; ++n)
            cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,備考１) values (%1, '%2')")
                           .arg(n)
                           .arg(QString(200, QChar(u'長'))));
    };
    const auto count = [&] {
        ADODB::Recordset rs;
        rs.Open(QStringLiteral("SELECT count(*) FROM 見積書テーブル"), cn);
        return rs.Fields(0).Value().toInteger();
    };
    const std::vector<std::pair<const char*, std::function<void(int)>>> handles = {
        {"ADO connection", [&](int from) { InTransaction(cn, [&] { insert(from); }); }},
        {"DAO database", [&](int from) { InTransaction(dao, [&] { insert(from); }); }},
        {"DAO workspace", [&](int from) { InTransaction(ws, [&] { insert(from); }); }},
        {"nested", [&](int from) { InTransaction(cn, [&] { InTransaction(dao, [&] { insert(from); }); }); }},
    };
    int from = 1;
    for (const auto& [name, work] : handles) {
        SCOPED_TRACE(name);
        const long long before = count();
        {
            const FullDisk full(drive.path(QStringLiteral("QTX/QUARVEL")));
            EXPECT_EQ(ErrorOf([&] { work(from); }), jeterr::DiskFull);
            EXPECT_GT(full.refused(), 0);
            EXPECT_EQ(FileInTransaction(), QString());
            EXPECT_EQ(count(), before);
        }
        EXPECT_EQ(ErrorOf([&] { work(from); }), 0);
        EXPECT_EQ(count(), before + 50);
        from += 50;
    }
    dao.Close();
    cn.Close();
}
