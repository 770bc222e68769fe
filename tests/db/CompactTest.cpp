// Compaction of the working database and the start after a cut-off one.
#include "db/Upgrade.h"
#include "tests/db/DbFixture.h"
#include "tests/support/LockHolder.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

using namespace vb;

namespace {

class Compaction : public DbDrive {
protected:
    void SetUp() override
    {
        DbDrive::SetUp();
        copyTemplate();
        DAO::Database db = DAO::OpenDatabase(working());
        db.BeginTrans();
        for (int n = 1; n <= 50; ++n) {
            db.Execute(QString("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名,合計金額) values(%1, #2020/04/01#, 'A''s', 1234.5)").arg(n));
            for (int line = 1; line <= 5; ++line)
                db.Execute(QString("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要,単価,金額) values(%1, %2, '品', 10.25, 20.5)").arg(n).arg(line));
        }
        db.CommitTrans();
        exec(working(), "DELETE from 見積明細 where 見積書Ｎｏ > 40");
        db.Close();
    }
    void expectDataIntact()
    {
        EXPECT_EQ(count(working(), "SELECT * from 見積書テーブル"), 50);
        EXPECT_EQ(count(working(), "SELECT * from 見積明細"), 200);
        EXPECT_EQ(value(working(), "SELECT sum(金額) from 見積明細").toDouble(), 4100.0);
        EXPECT_EQ(value(working(), "SELECT 得意先名 from 見積書テーブル where 見積書Ｎｏ=50").toText(), "A's");
    }
    bool leftover() const
    {
        return QFileInfo::exists(file("tmpKESTRUNEL.MDB")) || QFileInfo::exists(file("savKESTRUNEL.MDB"));
    }
};

TEST_F(Compaction, CompactsInPlaceAndKeepsEveryRow)
{
    EXPECT_EQ(CompactDbFile("\\QTX\\Quarvel\\Delbrane.MDB"), CompactOk);
    expectDataIntact();
    EXPECT_FALSE(leftover());
    // The file keeps its own name, whatever spelling the path had.
    EXPECT_EQ(QDir(drive.path("QTX/QUARVEL")).entryList(QDir::Files, QDir::Name),
              QStringList({"Delbrane.mdb", "DelbraneORG.mdb", "DelbraneORGB.mdb"}));
    // Leftovers of an earlier run are cleared first.
    drive.writeFile("QTX/QUARVEL/tmpKESTRUNEL.MDB", "old");
    EXPECT_EQ(CompactDbFile(working()), CompactOk);
    expectDataIntact();
    EXPECT_FALSE(leftover());
}

TEST_F(Compaction, AFileAnotherCopyHoldsIsNeitherCompactedNorKeptAside)
{
    const pid_t holder = lockholder::HoldingChild(working());
    ASSERT_GT(holder, 0);
    const QByteArray before = drive.readFile("QTX/QUARVEL/Delbrane.mdb");
    EXPECT_EQ(CompactDbFile(working()), CompactError);
    EXPECT_EQ(KeepDamagedFileAside(working()), QString());
    EXPECT_EQ(errno, EBUSY);
    EXPECT_EQ(drive.readFile("QTX/QUARVEL/Delbrane.mdb"), before);
    EXPECT_FALSE(leftover());
    EXPECT_EQ(QDir(drive.path("QTX/QUARVEL")).entryList({"Delbrane*"}, QDir::Files),
              QStringList({"Delbrane.mdb", "DelbraneORG.mdb", "DelbraneORGB.mdb"}));
    lockholder::Kill(holder);
    EXPECT_EQ(CompactDbFile(working()), CompactOk);
    expectDataIntact();
}

TEST_F(Compaction, ResultCodesOfPathsThatCannotBeCompacted)
{
    drive.writeFile("QTX/QUARVEL/notes.txt", "x");
    drive.writeFile("ab1", "x");
    struct Case { QString path; int expected; };
    const Case cases[] = {
        {"\\QTX\\QUARVEL\\Missing.mdb", CompactFileMissing},
        {"\\QTX\\QUARVEL\\notes.txt", CompactNotMdb},
        {"\\ab1", CompactPathTooShort},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompactDbFile(c.path), c.expected) << c.path.toStdString();
    EXPECT_EQ(drive.readFile("QTX/QUARVEL/notes.txt"), QByteArray("x"));
}

TEST_F(Compaction, AFileThatIsNoDatabaseIsLeftAsItWas)
{
    drive.writeFile("QTX/QUARVEL/Broken.mdb", "not a database");
    EXPECT_EQ(CompactDbFile("\\QTX\\QUARVEL\\Broken.mdb"), CompactError);
    EXPECT_EQ(drive.readFile("QTX/QUARVEL/Broken.mdb"), QByteArray("not a database"));
    EXPECT_FALSE(leftover());
}

TEST_F(Compaction, AFileInUseIsLeftAsItWas)
{
    DAO::Database db = DAO::OpenDatabase(working());
    db.BeginTrans();
    db.Execute("INSERT into 見積書テーブル(見積書Ｎｏ) values(99)");
    EXPECT_EQ(CompactDbFile(working()), CompactError);
    db.CommitTrans();
    EXPECT_EQ(count(working(), "SELECT * from 見積書テーブル where 見積書Ｎｏ=99"), 1);
    // The handle still writes into the working file.
    db.Execute("INSERT into 見積書テーブル(見積書Ｎｏ) values(100)");
    db.Close();
    EXPECT_EQ(count(working(), "SELECT * from 見積書テーブル"), 52);
}

// Compacted where it lies, the file keeps every name it has (a hard link
// from another folder stays one, so a second copy of the program started
// on that name still meets the first one's lock), its mode and its group.
TEST_F(Compaction, TheFileIsCompactedWhereItLiesKeepingItsLinksModeAndGroup)
{
    // Free pages for the compaction to give back.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(working()).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE scratch(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 100) INSERT INTO scratch SELECT zeroblob(4000) FROM n; DROP TABLE scratch",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const QByteArray name = QFile::encodeName(working());
    const QString second = drive.mkdir("second") + "/Delbrane.mdb";
    ASSERT_EQ(::link(name.constData(), QFile::encodeName(second).constData()), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(name.constData(), 12345, 12345), 0);
    // A folder of the old save name, which can be neither deleted nor
    // replaced, is no hindrance.
    drive.mkdir("QTX/QUARVEL/savKESTRUNEL.MDB/x");
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);

    EXPECT_EQ(CompactDbFile(working()), CompactOk);
    expectDataIntact();
    struct stat after {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_LT(after.st_size, before.st_size - 100 * 4000);
    EXPECT_EQ(count(second, "SELECT * from 見積明細"), 200);
    EXPECT_TRUE(QFileInfo(file("savKESTRUNEL.MDB")).isDir());
    EXPECT_FALSE(QFileInfo::exists(file("tmpKESTRUNEL.MDB")));
}

TEST_F(Compaction, AnOpenHandleKeepsTheFileInPlace)
{
    DAO::Database db = DAO::OpenDatabase(working());
    EXPECT_EQ(CompactDbFile(working()), CompactError);
    // What the handle writes afterwards lands in the working file.
    db.Execute("INSERT into 見積書テーブル(見積書Ｎｏ) values(101)");
    db.Close();
    EXPECT_EQ(count(working(), "SELECT * from 見積書テーブル where 見積書Ｎｏ=101"), 1);
    EXPECT_FALSE(leftover());
}

TEST_F(Compaction, AStartAfterACutOffCompactionPutsTheFileBack)
{
    // Cut off between the two renames: the file lies under the save name
    // only, beside the compacted copy.
    ASSERT_TRUE(QFile::copy(working(), file("tmpKESTRUNEL.MDB")));
    ASSERT_TRUE(QFile::rename(working(), file("savKESTRUNEL.MDB")));
    QString error;
    ASSERT_TRUE(PrepareWorkingFile(&error)) << error.toStdString();
    expectDataIntact();
    EXPECT_EQ(CompactDbFile(working()), CompactOk);
    expectDataIntact();
    EXPECT_FALSE(leftover());
}

TEST_F(Compaction, AMissingWorkingFileIsCopiedFromTheTemplate)
{
    ASSERT_TRUE(QFile::remove(working()));
    QString error;
    ASSERT_TRUE(PrepareWorkingFile(&error)) << error.toStdString();
    EXPECT_EQ(count(working(), "SELECT * from 見積書テーブル"), 0);
    EXPECT_EQ(count(working(), "SELECT * from 取引先テーブル"), 400);
    // An existing file is kept as it is.
    exec(working(), "INSERT into 見積書テーブル(見積書Ｎｏ) values(1)");
    ASSERT_TRUE(PrepareWorkingFile(&error));
    EXPECT_EQ(count(working(), "SELECT * from 見積書テーブル"), 1);
    // Without a template there is nothing to copy.
    ASSERT_TRUE(QFile::remove(working()));
    ASSERT_TRUE(QFile::remove(templ()));
    EXPECT_FALSE(PrepareWorkingFile(&error));
    EXPECT_TRUE(error.contains("DelbraneORG.mdb")) << error.toStdString();
}

} // namespace
