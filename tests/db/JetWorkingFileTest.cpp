// The Windows program's working file (a Jet file) converted by the start-up's
// compaction, its original kept beside it; a damaged one left as it was.
#include "db/JetWorkingFile.h"
#include "db/Upgrade.h"
#include "tests/db/DbFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "platform/base/Log.h"
#include "platform/conv/Conversions.h"

using namespace vb;

namespace {

const char* const kFixture = QUARVEL_FIXTURES "/jet/DateTestDatabase.mdb";

QByteArray FixtureBytes()
{
    QFile f(QString::fromLatin1(kFixture));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class JetWorkingFile : public DbDrive {
protected:
    void SetUp() override
    {
        DbDrive::SetUp();
        SetClock([] { return QDateTime(QDate(2026, 12, 12), QTime(14, 15, 30)); });
    }
    void TearDown() override { SetClock({}); }

    // The program's files beside the database (its log aside: a failure
    // writes the database's own words there).
    QStringList files() const
    {
        QStringList names = QDir(drive.path("QTX/QUARVEL")).entryList(QDir::Files, QDir::Name);
        names.removeAll(QFileInfo(vb::LogFilePath()).fileName());
        return names;
    }
};

} // namespace

TEST_F(JetWorkingFile, IsConvertedKeptAndThenUpgradedAsAnyOlderFile)
{
    const QByteArray jetBytes = FixtureBytes();
    ASSERT_FALSE(jetBytes.isEmpty());
    drive.writeFile("QTX/QUARVEL/Delbrane.mdb", jetBytes);

    JetConversion jet;
    EXPECT_EQ(CompactDbFile("\\QTX\\Quarvel\\Delbrane.MDB", &jet), CompactOk);
    EXPECT_EQ(jet.failure, QString());
    EXPECT_EQ(jet.keptAs, file("Delbrane_jet_20261212-141530.mdb"));
    EXPECT_EQ(drive.readFile("QTX/QUARVEL/Delbrane_jet_20261212-141530.mdb"), jetBytes);
    EXPECT_TRUE(drive.readFile("QTX/QUARVEL/Delbrane.mdb").startsWith("SQLite format 3"));
    EXPECT_EQ(files(), (QStringList{"Delbrane.mdb", "DelbraneORG.mdb", "DelbraneORGB.mdb",
                                    "Delbrane_jet_20261212-141530.mdb"}));

    // The start-up's upgrade then adds the program's tables (the file has
    // none of the columns that the widening works on).
    AlterLegacyColumns();
    EXPECT_TRUE(MigrateLinkedTables());
    EXPECT_TRUE(SyncSchemaFromTemplate());
    DAO::Database templ = DAO::OpenDatabase(this->templ());
    DAO::Database work = DAO::OpenDatabase(working());
    for (const DAO::TableDef& t : templ.TableDefs().items()) {
        if (t.Attributes() != 0)
            continue;
        const DAO::TableDef w = work.TableDefs(t.Name());
        EXPECT_EQ(w.Fields().Count(), t.Fields().Count()) << t.Name().toStdString();
    }
    EXPECT_EQ(work.TableDefs(QStringLiteral("取引先テーブル")).Indexes().Count(), 1);
    templ.Close();
    work.Close();

    // The Jet file's own table came across whole, with its types and sizes.
    EXPECT_EQ(count(working(), "SELECT * from DateTest"), 6);
    EXPECT_EQ(column(working(), "DateTest", "IDCol"), std::make_pair(dbLong, 4L));
    EXPECT_EQ(column(working(), "DateTest", "DateCol"), std::make_pair(dbDate, 8L));
    EXPECT_EQ(column(working(), "DateTest", "LongTextCol"), std::make_pair(dbMemo, 0L));
    EXPECT_EQ(column(working(), "DateTest", "ShortTextCol"), std::make_pair(dbText, 255L));
    EXPECT_EQ(value(working(), "SELECT DateCol from DateTest where IDCol = 2").toDate(), QDate(9999, 1, 1));
    EXPECT_EQ(value(working(), "SELECT LongTextCol from DateTest where IDCol = 6").toText(), "New line\r\nin field");
    EXPECT_EQ(value(working(), "SELECT ShortTextCol from DateTest where IDCol = 4").toText(), "Pre-1000 years");

    // A later start compacts the converted file as any other.
    EXPECT_EQ(CompactDbFile(working()), CompactOk);
    EXPECT_EQ(count(working(), "SELECT * from DateTest"), 6);
}

TEST_F(JetWorkingFile, AKeptOriginalIsNeverOverwritten)
{
    const QByteArray jetBytes = FixtureBytes();
    // An earlier file of the same name and second, and a second Jet file put
    // in place and converted in that second.
    drive.writeFile("QTX/QUARVEL/Delbrane_jet_20261212-141530.mdb", "earlier");
    for (const char* expected : {"Delbrane_jet_20261212-141530_2.mdb", "Delbrane_jet_20261212-141530_3.mdb"}) {
        QFile::remove(working());
        drive.writeFile("QTX/QUARVEL/Delbrane.mdb", jetBytes);
        JetConversion jet;
        ASSERT_EQ(CompactDbFile(working(), &jet), CompactOk) << jet.failure.toStdString();
        EXPECT_EQ(jet.keptAs, file(QString::fromLatin1(expected)));
        EXPECT_EQ(drive.readFile("QTX/QUARVEL/" + QString::fromLatin1(expected)), jetBytes);
    }
    EXPECT_EQ(drive.readFile("QTX/QUARVEL/Delbrane_jet_20261212-141530.mdb"), QByteArray("earlier"));
}

TEST_F(JetWorkingFile, ADamagedJetFileIsLeftAsItWasWithItsReason)
{
    const QByteArray whole = FixtureBytes();
    QByteArray rowsLost = whole;
    for (int i = 19 * 4096 + 16; i < 20 * 4096; i += 5)
        rowsLost[i] = 0x5A;
    for (const QByteArray& bytes : {whole.left(whole.size() / 2), rowsLost}) {
        drive.writeFile("QTX/QUARVEL/Delbrane.mdb", bytes);
        const QStringList before = files();
        JetConversion jet;
        EXPECT_EQ(CompactDbFile(working(), &jet), CompactError);
        EXPECT_TRUE(jet.failure.startsWith("Windows 版のデータベース（Jet 形式）を変換できません。")) << jet.failure.toStdString();
        EXPECT_EQ(jet.keptAs, QString());
        EXPECT_EQ(drive.readFile("QTX/QUARVEL/Delbrane.mdb"), bytes);
        EXPECT_EQ(files(), before);
    }
}
