// A Jet 4 file of the sibling program, read through libmdb.
#include "Fixture.h"

#include <QFile>

#include "platform/base/SaveFile.h"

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

// --- Compaction of a Jet file: a file of this program -------------------------------

TEST_F(JetTest, CompactionWritesAJetFileAsAFileOfThisProgramWithEveryColumnAndRow)
{
    const QString target = drive.path(QStringLiteral("QTX/DATA/converted.mdb"));
    QStringList flushed;
    fileops::SetFlushWatcherForTests([&](const QString& path) { flushed << path; });
    JRO::CreateJetEngine().CompactDatabase(QStringLiteral(";Data Source=") + virelo, QStringLiteral(";Data Source=") + target);
    fileops::SetFlushWatcherForTests({});
    EXPECT_TRUE(drive.readFile(QStringLiteral("QTX/DATA/converted.mdb")).startsWith("SQLite format 3"));
    // The new file and its folder reach the disk before anyone renames it.
    EXPECT_EQ(flushed, (QStringList{target, drive.path(QStringLiteral("QTX/DATA"))}));
    // The Jet file is only read.
    QFile original(QString::fromLatin1(kFixture));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(drive.readFile(QStringLiteral("QTX/DATA/virelo.mdb")), original.readAll());

    DAO::Database db = DAO::OpenDatabase(target);
    QStringList names;
    for (const DAO::TableDef& t : db.TableDefs().items())
        if (t.Attributes() == 0)
            names << t.Name();
    EXPECT_EQ(names, QStringList{QStringLiteral("DateTest")});
    const struct {
        const char* name;
        int type;
        long size;
    } columns[] = {
        {"IDCol", dbLong, 4},      {"DateTimeCol", dbDate, 8}, {"DateCol", dbDate, 8},
        {"TimeCol", dbDate, 8},    {"LongTextCol", dbMemo, 0}, {"ShortTextCol", dbText, 255},
    };
    const DAO::Fields fields = db.TableDefs(QStringLiteral("DateTest")).Fields();
    ASSERT_EQ(fields.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        const DAO::Field f = fields(QString::fromLatin1(columns[i].name));
        EXPECT_EQ(f.Type(), columns[i].type) << columns[i].name;
        EXPECT_EQ(f.Size(), columns[i].size) << columns[i].name;
        EXPECT_EQ(f.OrdinalPosition(), i) << columns[i].name;
    }

    // Every row and value as the Jet file holds it.
    DAO::Database jet = DAO::OpenDatabase(virelo);
    DAO::Recordset from = jet.OpenRecordset(QStringLiteral("SELECT * FROM DateTest ORDER BY IDCol"), dbOpenSnapshot);
    DAO::Recordset to = db.OpenRecordset(QStringLiteral("SELECT * FROM DateTest ORDER BY IDCol"), dbOpenSnapshot);
    ASSERT_EQ(to.RecordCount(), 6);
    ASSERT_EQ(to.RecordCount(), from.RecordCount());
    for (; !from.Eof(); from.MoveNext(), to.MoveNext())
        for (const auto& c : columns) {
            const QString name = QString::fromLatin1(c.name);
            EXPECT_EQ(to(name), from(name)) << c.name << " " << from(QStringLiteral("IDCol")).toText().toStdString();
        }
    EXPECT_EQ(to.RecordCount(), 6);
    jet.Close();

    // The new file is the program's own: it takes writes.
    db.Execute(QStringLiteral("UPDATE DateTest SET ShortTextCol = '変換済み' WHERE IDCol = 2"), dbFailOnError);
    DAO::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ShortTextCol FROM DateTest WHERE IDCol = 2"), dbOpenSnapshot);
    EXPECT_EQ(rs(QStringLiteral("ShortTextCol")).toText(), QStringLiteral("変換済み"));
    db.Close();
}

TEST_F(JetTest, TheConvertedCopyIsNoMoreOpenToOthersThanTheJetFile)
{
    // The office's prices stay its own while they are written anew, not
    // only once the copy has taken the original's place.
    for (const QFile::Permissions mode : {QFile::ReadOwner | QFile::WriteOwner,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup}) {
        ASSERT_TRUE(QFile::setPermissions(virelo, mode));
        const QString target = drive.path(QStringLiteral("QTX/DATA/converted.mdb"));
        QFile::remove(target);
        JRO::CreateJetEngine().CompactDatabase(QStringLiteral(";Data Source=") + virelo,
                                               QStringLiteral(";Data Source=") + target);
        EXPECT_EQ(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), mode);
    }
}

TEST_F(JetTest, ADamagedJetFileIsNotCompactedAndLeavesNoNewFile)
{
    QFile f(QString::fromLatin1(kFixture));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    // Pages overwritten in part: one of the catalog's rows (6), one of the
    // table's rows (19); libmdb passes over such rows without a word.
    auto overwritten = [&](int page) {
        QByteArray b = whole;
        for (int i = page * 4096 + 16; i < (page + 1) * 4096; i += 5)
            b[i] = static_cast<char>(0x5A);
        return b;
    };
    const QByteArray damaged[] = {whole.left(4096), whole.left(whole.size() / 2), overwritten(6), overwritten(19)};
    for (const QByteArray& bytes : damaged) {
        const QString source = drive.writeFile(QStringLiteral("QTX/DATA/damaged.mdb"), bytes);
        const QString target = drive.path(QStringLiteral("QTX/DATA/converted.mdb"));
        const int err = ErrorOf([&] {
            JRO::CreateJetEngine().CompactDatabase(QStringLiteral(";Data Source=") + source,
                                                   QStringLiteral(";Data Source=") + target);
        });
        EXPECT_TRUE(err == jeterr::UnrecognisedFormat || err == jeterr::DamagedFile) << bytes.size() << " " << err;
        QFile::remove(target);
        EXPECT_EQ(drive.readFile(QStringLiteral("QTX/DATA/damaged.mdb")), bytes);
        EXPECT_EQ(QDir(drive.path(QStringLiteral("QTX/DATA"))).entryList(QDir::Files, QDir::Name),
                  (QStringList{QStringLiteral("damaged.mdb"), QStringLiteral("virelo.mdb")}));
    }
}
