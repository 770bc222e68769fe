// A sibling program's database read through the layer: a Jet 4 file (its
// tables, columns and rows, Japanese texts, a file changed while open) and an
// SQLite file of the same name, which reading leaves as it was.
#include "Fixture.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QFile>

#include "platform/db/DataControl.h"

using namespace vb;
using dbtest::ErrorOf;

namespace {

const char* const kFixture = QUARVEL_FIXTURES "/jet/DateTestDatabase.mdb";
const QString SiblingPath = QStringLiteral("\\QTX\\DATA\\virelo.mdb");

QByteArray FixtureBytes()
{
    QFile f(QString::fromLatin1(kFixture));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture with the texts "Hello" of its first row (compressed Jet 4
// texts: FF FE and one byte a character) written as two kanji each: a zero
// byte switches the compression off, and two bytes a character follow.
QByteArray WithJapaneseTexts()
{
    QByteArray bytes = FixtureBytes();
    const QByteArray hello = QByteArray::fromHex("fffe48656c6c6f");
    for (const char16_t* kanji : {u"鉄筋", u"取引"}) {
        const qsizetype at = bytes.indexOf(hello);
        if (at < 0)
            return {};
        QByteArray text = QByteArray::fromHex("fffe00");
        text.append(reinterpret_cast<const char*>(kanji), 4);  // UTF-16LE on this platform
        bytes.replace(at, hello.size(), text);
    }
    return bytes;
}

QString ReadAdo(const QString& sql, const QString& field)
{
    ADODB::Connection cn;
    cn.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Mode=Read;Data Source=") + SiblingPath);
    ADODB::Recordset rs;
    rs.Open(sql, cn, 3, -1, -1);
    const QString text = rs.Eof() ? QString() : rs(field).toText();
    rs.Close();
    cn.Close();
    return text;
}

} // namespace

class SiblingFileTest : public ::testing::Test {
protected:
    TempDrive drive;
    QString virelo;
    void SetUp() override
    {
        drive.mkdir(QStringLiteral("QTX/DATA"));
        virelo = drive.path(QStringLiteral("QTX/DATA/virelo.mdb"));
    }
    void PutJet(const QByteArray& bytes, int secondsAgo)
    {
        ASSERT_FALSE(bytes.isEmpty());
        drive.writeFile(QStringLiteral("QTX/DATA/virelo.mdb"), bytes);
        QFile f(virelo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    }
};

TEST_F(SiblingFileTest, AJetFileThroughADataControlWithEveryRowAndItsJapaneseTexts)
{
    PutJet(WithJapaneseTexts(), 60);
    DataControl data;
    data.setConnect(QStringLiteral("Access 2000;"));
    data.setDatabaseName(SiblingPath);
    data.setRecordSource(QStringLiteral("DateTest"));
    data.setReadOnly(true);
    QStringList tables;
    for (const DAO::TableDef& t : data.Database().TableDefs().items())
        tables << t.Name();
    EXPECT_EQ(tables, QStringList{QStringLiteral("DateTest")});
    DAO::Recordset rs = data.Recordset();
    ASSERT_EQ(rs.RecordCount(), 6);
    const struct {
        const char* name;
        int type;
    } columns[] = {{"IDCol", dbLong},  {"DateTimeCol", dbDate}, {"DateCol", dbDate},
                   {"TimeCol", dbDate}, {"LongTextCol", dbMemo}, {"ShortTextCol", dbText}};
    ASSERT_EQ(rs.Fields().Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rs.Fields(i).Name(), QString::fromLatin1(columns[i].name));
        EXPECT_EQ(rs.Fields(i).Type(), columns[i].type) << columns[i].name;
    }
    // Every row in the file's order; the memo and text of row 1 in kanji.
    const struct {
        int id;
        QDate date;
        const char* longText;
        const char* shortText;
    } rows[] = {
        {1, QDate(2021, 12, 2), "鉄筋", "取引"},
        {2, QDate(9999, 1, 1), "Year 9999", "Year 1999"},
        {3, QDate(1899, 1, 1), "Pre-1900 years", "Pre-1900 years"},
        {4, QDate(633, 1, 1), "Pre-1000 years", "Pre-1000 years"},
        {5, QDate(2021, 12, 2), "Escaped new line \\r\\n in field", "Escaped new line \\r\\n in field"},
        {6, QDate(2021, 12, 2), "New line\r\nin field", "No new line"},
    };
    for (const auto& r : rows) {
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs(QStringLiteral("IDCol")).toInteger(), r.id);
        EXPECT_EQ(rs(QStringLiteral("DateCol")).toDate(), r.date) << r.id;
        EXPECT_EQ(rs(QStringLiteral("LongTextCol")).toText(), QString::fromUtf8(r.longText)) << r.id;
        EXPECT_EQ(rs(QStringLiteral("ShortTextCol")).toText(), QString::fromUtf8(r.shortText)) << r.id;
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
    // The kanji are texts like any other: found by a condition.
    rs.FindFirst(QStringLiteral("ShortTextCol = '取引'"));
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(ErrorOf([&] { data.Database().Execute(QStringLiteral("DELETE FROM DateTest")); }), jeterr::NotUpdatable);
}

TEST_F(SiblingFileTest, AJetFileChangedWhileAHandleHoldsItIsReadAnewByTheNextHandle)
{
    PutJet(FixtureBytes(), 120);
    DAO::Database held = DAO::OpenDatabase(SiblingPath, false, true);
    const QString sql = QStringLiteral("SELECT ShortTextCol FROM DateTest WHERE IDCol = 1");
    EXPECT_EQ(ReadAdo(sql, QStringLiteral("ShortTextCol")), QStringLiteral("Hello"));

    // The sibling program writes its file while the first handle is open.
    PutJet(WithJapaneseTexts(), 0);
    EXPECT_EQ(ReadAdo(sql, QStringLiteral("ShortTextCol")), QStringLiteral("取引"));
    // The handle opened before keeps the rows it read.
    DAO::Recordset before = held.OpenRecordset(sql, dbOpenSnapshot);
    EXPECT_EQ(before(QStringLiteral("ShortTextCol")).toText(), QStringLiteral("Hello"));
    before.Close();
    held.Close();
    // A missing file is an error, not the last copy read.
    QFile::remove(virelo);
    EXPECT_EQ(ErrorOf([&] { ReadAdo(sql, QStringLiteral("ShortTextCol")); }), jeterr::FileNotFound);
}

TEST_F(SiblingFileTest, AnSqliteFileOfThatNameIsReadAndLeftAsItWas)
{
    {
        DAO::Database db = DAO::CreateDatabase(virelo);
        db.Execute(QStringLiteral("CREATE TABLE 工事テーブル (番号 LONG, 工事名 TEXT(80), CONSTRAINT pk PRIMARY KEY (番号))"));
        db.Execute(QStringLiteral("CREATE INDEX 名前 ON 工事テーブル (工事名)"));
        db.Execute(QStringLiteral("INSERT INTO 工事テーブル VALUES (3, '梅田ビル')"));
        db.Close();
    }
    // A file of another program: the layer's own upkeep of text indexes
    // would stamp it on the first writable opening.
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(virelo.toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_exec(raw, "PRAGMA application_id = 0", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    const QByteArray before = drive.readFile(QStringLiteral("QTX/DATA/virelo.mdb"));

    EXPECT_EQ(ReadAdo(QStringLiteral("SELECT * from 工事テーブル order by 番号 "), QStringLiteral("工事名")),
              QStringLiteral("梅田ビル"));
    DataControl data;
    data.setDatabaseName(SiblingPath);
    data.setRecordSource(QStringLiteral("工事テーブル"));
    data.setReadOnly(true);
    EXPECT_EQ(data.Recordset().RecordCount(), 1);
    EXPECT_EQ(ErrorOf([&] { data.Database().Execute(QStringLiteral("DELETE FROM 工事テーブル")); }),
              jeterr::NotUpdatable);
    EXPECT_EQ(drive.readFile(QStringLiteral("QTX/DATA/virelo.mdb")), before);

    // A handle that writes, opened while the reader is open, gets a
    // connection of its own.
    DAO::Database writer = DAO::OpenDatabase(SiblingPath);
    writer.Execute(QStringLiteral("UPDATE 工事テーブル SET 工事名 = '堺工場' WHERE 番号 = 3"), dbFailOnError);
    writer.Close();
    data.Refresh();
    EXPECT_EQ(data.Recordset()(QStringLiteral("工事名")).toText(), QStringLiteral("堺工場"));
}
