// A Jet 4 file of the sibling program, read through libmdb.
#include "Fixture.h"

#include <QFile>

using namespace vb;
using dbtest::Connect;
using dbtest::ErrorOf;

namespace {
const char* const kFixture = QUARVEL_FIXTURES "/jet/DateTestDatabase.mdb";
}

class JetTest : public ::testing::Test {
protected:
    TempDrive drive;
    QString virelo;
    void SetUp() override
    {
        drive.mkdir(QStringLiteral("QTX/DATA"));
        virelo = drive.path(QStringLiteral("QTX/DATA/virelo.mdb"));
        ASSERT_TRUE(QFile::copy(QString::fromLatin1(kFixture), virelo));
    }
};

TEST_F(JetTest, AdoReadsRowsAndDatesOutsideTheUsualRange)
{
    ADODB::Connection cn;
    cn.Open(Connect(QStringLiteral("\\QTX\\DATA\\VIRELO.MDB")));
    ADODB::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM DateTest ORDER BY IDCol"), cn, 3, -1, -1);
    ASSERT_EQ(rs.RecordCount(), 6);
    ASSERT_EQ(rs.Fields().Count(), 6);
    EXPECT_EQ(rs.Fields(QStringLiteral("idcol")).Type(), dbLong);
    EXPECT_EQ(rs.Fields(QStringLiteral("LongTextCol")).Type(), dbMemo);
    EXPECT_EQ(rs.Fields(QStringLiteral("DateCol")).Type(), dbDate);
    const struct {
        QDate dateTime, date, time;
        const char* longText;
    } expected[] = {
        {QDate(2021, 12, 2), QDate(2021, 12, 2), QDate(2021, 12, 2), "Hello"},
        {QDate(9999, 1, 1), QDate(9999, 1, 1), QDate(9999, 1, 1), "Year 9999"},
        {QDate(1898, 1, 1), QDate(1899, 1, 1), QDate(1900, 1, 1), "Pre-1900 years"},
        {QDate(632, 1, 1), QDate(633, 1, 1), QDate(634, 1, 1), "Pre-1000 years"},
    };
    for (const auto& e : expected) {
        ASSERT_FALSE(rs.Eof());
        EXPECT_TRUE(rs(QStringLiteral("DateTimeCol")).isDate());
        EXPECT_EQ(rs(QStringLiteral("DateTimeCol")).toDate(), e.dateTime);
        EXPECT_EQ(rs(QStringLiteral("DateCol")).toDate(), e.date);
        EXPECT_EQ(rs(QStringLiteral("TimeCol")).toDate(), e.time);
        EXPECT_EQ(rs(QStringLiteral("LongTextCol")).toText(), QString::fromUtf8(e.longText));
        rs.MoveNext();
    }
    rs.MoveLast();
    EXPECT_EQ(rs(QStringLiteral("LongTextCol")).toText(), QStringLiteral("New line\r\nin field"));
    rs.Close();

    // A column list, a simple condition and an order.
    rs.Open(QStringLiteral("SELECT IDCol, ShortTextCol FROM DateTest WHERE DateCol < #1900/01/01# ORDER BY IDCol DESC"), cn);
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs(QStringLiteral("IDCol")).toInteger(), 4);
    EXPECT_EQ(rs.Fields().Count(), 2);
    // The file is read only.
    EXPECT_EQ(ErrorOf([&] { cn.Execute(QStringLiteral("DELETE FROM DateTest")); }), jeterr::NotUpdatable);
    cn.Close();
    EXPECT_EQ(QFile(virelo).size(), QFile(QString::fromLatin1(kFixture)).size());
}

TEST_F(JetTest, DaoListsTablesAndOpensSnapshotsAndDynasets)
{
    DAO::Database db = DAO::DBEngine.Workspaces(0).OpenDatabase(QStringLiteral("\\QTX\\DATA\\virelo.mdb"));
    QStringList names;
    for (const DAO::TableDef& t : db.TableDefs().items())
        names << t.Name();
    EXPECT_EQ(names, QStringList{QStringLiteral("DateTest")});
    EXPECT_EQ(db.TableDefs(QStringLiteral("datetest")).Fields()(QStringLiteral("ShortTextCol")).Type(), dbText);
    for (int type : {dbOpenSnapshot, dbOpenDynaset}) {
        DAO::Recordset rs = db.OpenRecordset(QStringLiteral("DateTest"), type);
        EXPECT_EQ(rs.RecordCount(), 6);
        rs.FindFirst(QStringLiteral("ShortTextCol Like 'Year*'"));
        ASSERT_FALSE(rs.NoMatch());
        EXPECT_EQ(rs(QStringLiteral("IDCol")).toInteger(), 2);
        EXPECT_EQ(ErrorOf([&] { rs.Edit(); }), jeterr::NotUpdatable);
    }
}

TEST_F(JetTest, DamagedJetFileRaisesAClearError)
{
    QFile f(QString::fromLatin1(kFixture));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    // The header page alone, then the header followed by noise.
    const QString truncated = drive.writeFile(QStringLiteral("QTX/DATA/cut.mdb"), whole.left(4096));
    QByteArray noisy = whole.left(4096);
    for (int i = 0; i < 8 * 4096; ++i)
        noisy.append(static_cast<char>((i * 7919) & 0xff));
    const QString garbled = drive.writeFile(QStringLiteral("QTX/DATA/noise.mdb"), noisy);
    for (const QString& path : {truncated, garbled}) {
        ADODB::Connection cn;
        const int err = ErrorOf([&] {
            cn.Open(Connect(path));
            ADODB::Recordset rs;
            rs.Open(QStringLiteral("SELECT * FROM DateTest"), cn);
        });
        EXPECT_TRUE(err == jeterr::UnrecognisedFormat || err == jeterr::DamagedFile || err == jeterr::NoSuchTable)
            << path.toStdString() << " " << err;
    }
}

TEST_F(JetTest, ATableOfAJetFileLinkedIntoAnSqliteFile)
{
    const QString local = drive.path(QStringLiteral("QTX/DATA/local.mdb"));
    DAO::Database db = DAO::CreateDatabase(local);
    DAO::TableDef link = db.CreateTableDef(QStringLiteral("日付テスト"));
    link.setConnect(QStringLiteral(";DATABASE=\\QTX\\DATA\\virelo.mdb"));
    link.setSourceTableName(QStringLiteral("DateTest"));
    db.TableDefs().Append(link);
    EXPECT_EQ(db.TableDefs(QStringLiteral("日付テスト")).Attributes(), dbAttachedTable);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM 日付テスト WHERE IDCol = 2"), dbOpenSnapshot);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs(QStringLiteral("DateCol")).toDate(), QDate(9999, 1, 1));
    rs.Close();
    db.Close();
    db = DAO::OpenDatabase(local);
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("日付テスト")).RecordCount(), 6);
    db.Execute(QStringLiteral("DROP TABLE 日付テスト"));
    EXPECT_EQ(db.TableDefs().Count(), 0);
}
