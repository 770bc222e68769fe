// The working file looked at before the start-up opens it to write: an
// empty file, a damaged one with the journal of an interrupted write beside
// it, and a database of another program are kept aside exactly as found (or
// left as they are); a file with a journal that plays back into a sound one,
// and a working file of an older release, start as they always did.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <functional>

#include <sqlite3.h>

#include "PlainSqlite.h"
#include "ShellFixture.h"
#include "db/DocumentNumbers.h"
#include "db/SqliteFile.h"
#include "entry/Quarvelsho.h"
#include "platform/db/Dao.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Typing.h"

using namespace vb;

namespace {

// `file` and the journal an interrupted write leaves beside it: a write of
// many rows whose pages no longer fit the cache, so that SQLite wrote some
// of them into the file with the old ones in the journal, copied as the
// power cut found them.
void InterruptedWrite(const QString& from, const QString& file)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(from).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  db, "PRAGMA cache_size = 2; BEGIN; UPDATE 取引先テーブル SET 会社名 = printf('%0200d', 会社コード);",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(QFileInfo(from + "-journal").size() > 0);
    QFile::remove(file);
    QFile::remove(file + "-journal");
    ASSERT_TRUE(QFile::copy(from, file));
    ASSERT_TRUE(QFile::copy(from + "-journal", file + "-journal"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile::remove(from);
}

} // namespace

TEST_F(ShellTest, AnUnusableWorkingFileIsKeptAsideExactlyAsFoundOrLeftAsItIs)
{
    struct Case {
        const char* what;
        // Puts the file (and what lies beside it) in place.
        std::function<void(const TempDrive&, const QByteArray& used)> make;
        const char* cause;
        const char* offer;
        const char* kept; // what the message after the keep-aside calls it
        const char* name; // the name it is kept under
    };
    const Case cases[] = {
        {"an empty file",
         [](const TempDrive& d, const QByteArray&) { d.writeFile("QTX/QUARVEL/Delbrane.mdb", QByteArray()); },
         "ファイルが空です（0 バイト）。", "壊れたファイルを別の名前で残して",
         "壊れたデータベースを次の名前で残しました。", "Delbrane_damaged_20240506-102030.mdb"},
        {"a file cut short with the journal of an interrupted write",
         [](const TempDrive& d, const QByteArray& used) {
             const QString file = d.path("QTX/QUARVEL/Delbrane.mdb");
             InterruptedWrite(d.writeFile("scratch.mdb", used), file);
             QFile cut(file);
             ASSERT_TRUE(cut.resize(cut.size() / 2));
         },
         "ファイルが壊れています。", "壊れたファイルを別の名前で残して", "壊れたデータベースを次の名前で残しました。",
         "Delbrane_damaged_20240506-102030.mdb"},
        {"a database of another program",
         [](const TempDrive& d, const QByteArray&) {
             const QString file = d.path("QTX/QUARVEL/Delbrane.mdb");
             QFile::remove(file);
             RunSql(
                 file,
                 "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes (text) VALUES ('買い物');");
         },
         "このプログラムのデータベースではありません", "このファイルを別の名前で残して",
         "このプログラムのものでないファイルを次の名前で残しました。", "Delbrane_foreign_20240506-102030.mdb"},
    };
    const QByteArray used = UsedWorkingFile();
    const QString folder = drive->path("QTX/QUARVEL");
    const QStringList others = {"Delbrane.mdb", "DelbraneORG.mdb", "DelbraneORGB.mdb"};
    for (const Case& c : cases) {
        for (const int answer : {vbNo, vbYes}) {
            SCOPED_TRACE(std::string(c.what) + (answer == vbYes ? " はい" : " いいえ"));
            for (const QString& name : QDir(folder).entryList({"Delbrane_damaged_*", "Delbrane_foreign_*"}, QDir::Files))
                QFile::remove(folder + "/" + name);
            c.make(*drive, used);
            const QByteArray file = drive->readFile("QTX/QUARVEL/Delbrane.mdb");
            const bool journal = QFileInfo::exists(folder + "/Delbrane.mdb-journal");
            const QByteArray journalBytes =
                journal ? drive->readFile("QTX/QUARVEL/Delbrane.mdb-journal") : QByteArray();
            MsgBoxScript boxes;
            boxes.answer(answer);
            const auto menu = Start();

            ASSERT_GE(boxes.boxes().size(), 1) << boxes.prompts().join(" | ").toStdString();
            const MsgBoxScript::Box& asked = boxes.boxes().first();
            EXPECT_EQ(asked.title, QStringLiteral("データベース・エラー"));
            EXPECT_EQ(asked.icon(), vbCritical);
            EXPECT_EQ(asked.buttonSet(), vbYesNo);
            EXPECT_TRUE(
                asked.prompt.startsWith(QStringLiteral("データベースを準備できません：") + QString::fromUtf8(c.cause)))
                << asked.prompt.toStdString();
            EXPECT_TRUE(asked.prompt.contains(QString::fromUtf8(c.offer))) << asked.prompt.toStdString();
            EXPECT_TRUE(asked.prompt.contains(QStringLiteral("変更しません。"))) << asked.prompt.toStdString();
            EXPECT_TRUE(asked.prompt.contains(folder + "/Delbrane.mdb")) << asked.prompt.toStdString();
            if (answer == vbNo) {
                // Ended with the file and its journal where and as they were.
                EXPECT_EQ(boxes.boxes().size(), 1);
                EXPECT_TRUE(menu->StartupFailed());
                EXPECT_TRUE(Ended());
                EXPECT_EQ(drive->readFile("QTX/QUARVEL/Delbrane.mdb"), file);
                EXPECT_EQ(QFileInfo::exists(folder + "/Delbrane.mdb-journal"), journal);
                if (journal)
                    EXPECT_EQ(drive->readFile("QTX/QUARVEL/Delbrane.mdb-journal"), journalBytes);
                const QStringList expected =
                    journal ? QStringList{"Delbrane.mdb", "Delbrane.mdb-journal", "DelbraneORG.mdb", "DelbraneORGB.mdb"}
                            : others;
                EXPECT_EQ(QDir(folder).entryList({"Delbrane*"}, QDir::Files), expected);
            } else {
                // Kept aside, journal and all, byte for byte; the program
                // goes on with a new working database.
                const QString kept = folder + "/" + QString::fromLatin1(c.name);
                ASSERT_EQ(boxes.boxes().size(), 2) << boxes.prompts().join(" | ").toStdString();
                EXPECT_TRUE(boxes.boxes()[1].prompt.startsWith(QString::fromUtf8(c.kept) + "\r\n" + kept))
                    << boxes.boxes()[1].prompt.toStdString();
                EXPECT_EQ(drive->readFile("QTX/QUARVEL/" + QString::fromLatin1(c.name)), file);
                EXPECT_EQ(QFileInfo::exists(kept + "-journal"), journal);
                if (journal)
                    EXPECT_EQ(drive->readFile("QTX/QUARVEL/" + QString::fromLatin1(c.name) + "-journal"),
                              journalBytes);
                EXPECT_FALSE(QFileInfo::exists(folder + "/Delbrane.mdb-journal"));
                EXPECT_FALSE(menu->StartupFailed());
                EXPECT_TRUE(menu.Visible());
                // What can still be read of the file cut short is carried
                // over; nothing of an empty file or another program's.
                EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), journal ? 30 : 0);
                EXPECT_EQ(Rows(QStringLiteral("取引先テーブル")), 400);
                EXPECT_EQ(Rows(QStringLiteral("備考テーブル")), 400);
                Press(*menu, Qt::Key_Escape);
            }
            ResetRuntime();
            CloseHandles();
        }
    }
}

TEST_F(ShellTest, WithoutRoomToJudgeACopyTheQuestionDoesNotPromiseAFileAsFound)
{
    const QByteArray used = UsedWorkingFile();
    const QString file = drive->path("QTX/QUARVEL/Delbrane.mdb");
    InterruptedWrite(drive->writeFile("scratch.mdb", used), file);
    QFile cut(file);
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    // No temporary folder to copy the file and its journal into: a file
    // stands in its place.
    const QString notAFolder = drive->writeFile("not a folder", "bytes");
    MsgBoxScript boxes;
    boxes.answer(vbYes);
    const auto menu = [&] {
        TemporaryFolderAs folder(notAFolder);
        return Start();
    }();

    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.prompts().join(" | ").toStdString();
    const QString asked = boxes.boxes().first().prompt;
    EXPECT_TRUE(asked.startsWith(QStringLiteral("データベースを準備できません：ファイルが壊れています。")))
        << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("壊れたファイルは変更しません"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("中断された書き込みをその記録（ジャーナル）から戻した後のもの")))
        << asked.toStdString();
    // Kept aside as the played-back file is; the program goes on.
    EXPECT_TRUE(QFileInfo::exists(drive->path("QTX/QUARVEL/Delbrane_damaged_20240506-102030.mdb")));
    EXPECT_FALSE(menu->StartupFailed());
    EXPECT_EQ(Rows(QStringLiteral("取引先テーブル")), 400);
}

TEST_F(ShellTest, TheJournalOfAnInterruptedWriteIsPlayedBackIntoASoundFileWithoutAQuestion)
{
    const QByteArray used = UsedWorkingFile();
    // The file in the program's folder, and one in a shared folder that the
    // working file links to (SQLite keeps its journal there).
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "in the program's folder");
        const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
        const QString file = linked ? drive->mkdir("shared") + "/Delbrane.mdb" : working;
        InterruptedWrite(drive->writeFile("scratch.mdb", used), file);
        if (linked) {
            QFile::remove(working);
            ASSERT_TRUE(QFile::link(file, working));
        }
        MsgBoxScript boxes;
        const auto menu = Start();
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.prompts().join(" | ").toStdString();
        EXPECT_FALSE(menu->StartupFailed());
        // The write that was cut off is undone; every document is there.
        EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 30);
        EXPECT_EQ(Rows(QStringLiteral("取引先テーブル WHERE 会社名 IS NULL")), 400);
        EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
        Press(*menu, Qt::Key_Escape);
        ResetRuntime();
        CloseHandles();
    }
}

TEST_F(ShellTest, AWorkingFileOfAnOlderReleaseIsUpgradedWithoutAQuestion)
{
    UsedWorkingFile();
    // The oldest shape: the estimates alone, their customer and job tables
    // links to the other program's file; nothing stamped.
    drive->mkdir("QTX/DATA");
    const QString sibling = drive->path("QTX/DATA/GENBA.mdb");
    ASSERT_TRUE(QFile::copy(drive->path("QTX/QUARVEL/DelbraneORGB.mdb"), sibling));
    {
        DAO::Database db = DAO::OpenDatabase(drive->path("QTX/QUARVEL/Delbrane.mdb"));
        QStringList drops;
        for (const DAO::TableDef& t : db.TableDefs().items())
            if (t.Attributes() == 0 && t.Name() != QStringLiteral("見積書テーブル") &&
                t.Name() != QStringLiteral("見積明細"))
                drops << t.Name();
        for (const QString& name : drops)
            db.Execute(QStringLiteral("Drop Table ") + name);
        for (const QString& name : {QStringLiteral("取引先テーブル"), QStringLiteral("工事テーブル")})
            db.TableDefs().Append(db.CreateTableDef(name, 0, name, ";DATABASE=" + sibling));
        db.Close();
    }
    ASSERT_TRUE(SqliteFile(drive->path("QTX/QUARVEL/Delbrane.mdb"), true).setStamp(0));
    ASSERT_EQ(CheckWorkingFile(drive->path("QTX/QUARVEL/Delbrane.mdb")).state, WorkingFileState::Usable);

    const auto menu = Start();
    EXPECT_TRUE(script->boxes().isEmpty()) << script->prompts().join(" | ").toStdString();
    EXPECT_FALSE(menu->StartupFailed());
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 30);
    EXPECT_EQ(Rows(QStringLiteral("取引先テーブル")), 400);
    EXPECT_EQ(Rows(QStringLiteral("納品明細")), 0);
    EXPECT_EQ(SchemaStampOf(drive->path("QTX/QUARVEL/Delbrane.mdb")), CurrentSchemaStamp);
}

namespace {

// The first page of the given type ("leaf", "internal") of a table or index;
// the last one with `last`.
int PageOf(const QString& file, const char* name, const char* type, bool last = false)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    int page = 0;
    const QByteArray sql = QByteArray("SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = ?2 ORDER BY pageno ")
                           + (last ? "DESC " : "") + "LIMIT 1";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, type, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            page = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return page;
}

// `bytes` with 200 bytes of page `page` (4096 bytes a page) overwritten.
QByteArray Overwritten(QByteArray bytes, int page)
{
    const qsizetype at = qsizetype(page - 1) * 4096;
    bytes.replace(at, 200, QByteArray(200, '\xff'));
    return bytes;
}

} // namespace

TEST_F(ShellTest, AWorkingFileDamagedBehindASoundHeaderGetsTheQuestionBeforeAnythingWritesIt)
{
    const QByteArray used = UsedWorkingFile();
    const QString scratch = drive->writeFile("scratch.mdb", used);
    struct Case {
        const char* what;
        QByteArray damaged;
    };
    const Case cases[] = {
        {"a leaf of a master table", Overwritten(used, PageOf(scratch, "摘要テーブル", "leaf"))},
        {"a leaf of a document table", Overwritten(used, PageOf(scratch, "見積書テーブル", "leaf"))},
        {"a page of an index", Overwritten(used, PageOf(scratch, "取引先テーブル.会社コード", "leaf"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.damaged, used);
        drive->writeFile("QTX/QUARVEL/Delbrane.mdb", c.damaged);
        MsgBoxScript boxes;
        boxes.answer(vbNo);
        const auto menu = Start();

        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.prompts().join(" | ").toStdString();
        const MsgBoxScript::Box& asked = boxes.boxes().first();
        EXPECT_EQ(asked.buttonSet(), vbYesNo);
        EXPECT_TRUE(asked.prompt.startsWith(QStringLiteral("データベースを準備できません：")))
            << asked.prompt.toStdString();
        EXPECT_TRUE(asked.prompt.contains(QStringLiteral("壊れたファイルを別の名前で残して")))
            << asked.prompt.toStdString();
        EXPECT_TRUE(menu->StartupFailed());
        EXPECT_TRUE(Ended());
        // Nothing wrote the file.
        EXPECT_EQ(drive->readFile("QTX/QUARVEL/Delbrane.mdb"), c.damaged);
        ResetRuntime();
        CloseHandles();
    }
}

TEST_F(ShellTest, ADamagedFileWithAWalJournalIsKeptAsideWithAllThatBelongsToIt)
{
    const QByteArray used = UsedWorkingFile();
    const QString folder = drive->path("QTX/QUARVEL");
    const QString file = folder + "/Delbrane.mdb";
    // A write in WAL mode that a power cut left in the journal, its index
    // beside it; the file itself then cut short.
    const QString from = drive->writeFile("scratch.mdb", used);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(from).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; UPDATE 取引先テーブル SET 会社名 = 'x';", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile::remove(file + suffix);
        ASSERT_TRUE(QFile::copy(from + suffix, file + suffix)) << suffix;
    }
    sqlite3_close(db);
    QFile cut(file);
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    const QByteArray wal = drive->readFile("QTX/QUARVEL/Delbrane.mdb-wal");

    MsgBoxScript boxes;
    boxes.answer(vbYes);
    const auto menu = Start();
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.prompts().join(" | ").toStdString();
    EXPECT_FALSE(menu->StartupFailed());
    const QString kept = "QTX/QUARVEL/Delbrane_damaged_20240506-102030.mdb";
    EXPECT_EQ(drive->readFile(kept + "-wal"), wal);
    EXPECT_TRUE(QFileInfo::exists(drive->path(kept + "-shm")));
    // Nothing of the old file's journal lies beside the new working file.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFileInfo::exists(file + suffix)) << suffix;
    EXPECT_EQ(Rows(QStringLiteral("取引先テーブル")), 400);
}

TEST_F(ShellTest, TheKeepAsideCarriesEveryRowSQLiteCanStillReadIntoTheNewWorkingFile)
{
    // Items priced, 300 estimates with dates and totals spread over many
    // pages.
    const QString whole = drive->writeFile("whole.mdb", UsedWorkingFile());
    RunSql(whole, "UPDATE 摘要テーブル SET 摘要 = printf('品目%03d', コード), 基本単価 = コード * 10000 + 5000 "
                  "WHERE コード <= 400;"
                  "DELETE FROM 見積書テーブル;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                  "INSERT INTO 見積書テーブル (見積書Ｎｏ, 日付, 得意先名, 合計金額) "
                  "SELECT i, '2024/05/06', printf('得意先%03d', i), i * 1000000 FROM n;"
                  "VACUUM;");
    const QByteArray used = drive->readFile("whole.mdb");
    const long long items = 402, estimates = 300;
    struct Case {
        const char* what;
        QByteArray damaged;
        bool itemsWhole, estimatesWhole;
        const char* told;
    };
    QByteArray schemaPage = used;
    schemaPage.replace(100, 200, QByteArray(200, '\xff'));
    const Case cases[] = {
        {"a leaf of a master table", Overwritten(used, PageOf(whole, "摘要テーブル", "leaf")), false, true,
         "読み取れた行を新しいデータベースに移しました"},
        {"a leaf of a document table", Overwritten(used, PageOf(whole, "見積書テーブル", "leaf")), true, false,
         "読み取れた行を新しいデータベースに移しました"},
        {"a page of an index", Overwritten(used, PageOf(whole, "摘要テーブル.コード", "leaf")), true, true,
         "読み取れた行を新しいデータベースに移しました"},
        {"the schema page", schemaPage, true, true, "読み取れた行を新しいデータベースに移しました"},
        {"a file cut in half", used.left(used.size() / 2), false, false, "読み取れた行を新しいデータベースに移しました"},
    };
    const QString folder = drive->path("QTX/QUARVEL");
    const QString working = folder + "/Delbrane.mdb";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(folder).entryList({"Delbrane_damaged_*"}, QDir::Files))
            QFile::remove(folder + "/" + name);
        drive->writeFile("QTX/QUARVEL/Delbrane.mdb", c.damaged);
        MsgBoxScript boxes;
        boxes.answer(vbYes);
        const auto menu = Start();

        ASSERT_EQ(boxes.boxes().size(), 2) << boxes.prompts().join(" | ").toStdString();
        EXPECT_TRUE(boxes.boxes()[0].prompt.contains(QStringLiteral("読み取れる行を新しいデータベースに移して")));
        const QString told = boxes.boxes()[1].prompt;
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
        EXPECT_TRUE(told.contains(folder + "/Delbrane_damaged_20240506-102030.mdb")) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("「リストア」（F11）"))) << told.toStdString();
        // The damaged file is kept byte for byte.
        EXPECT_EQ(drive->readFile("QTX/QUARVEL/Delbrane_damaged_20240506-102030.mdb"), c.damaged);
        EXPECT_FALSE(menu->StartupFailed());

        // Every slot of every master is there, carried or new.
        EXPECT_EQ(Rows(QStringLiteral("摘要テーブル")), items);
        EXPECT_EQ(Rows(QStringLiteral("取引先テーブル")), 400);
        EXPECT_EQ(Rows(QStringLiteral("工事テーブル")), 500);
        const long long pricedItems =
            Value(working, "SELECT count(*) FROM 摘要テーブル WHERE 摘要 LIKE '品目%'").toLongLong();
        const long long carriedEstimates = Rows(QStringLiteral("見積書テーブル"));
        if (c.itemsWhole)
            EXPECT_EQ(pricedItems, 400);
        if (c.estimatesWhole)
            EXPECT_EQ(carriedEstimates, estimates);
        // What the message counts is what the new file holds.
        const auto counted = [&](const QString& table, long long carried) {
            const QRegularExpression line(table + QStringLiteral("：移した行 (\\d+)、別に残した行 (\\d+)"));
            const QRegularExpressionMatch m = line.match(told);
            if (!m.hasMatch()) {
                EXPECT_LE(carried, 0) << told.toStdString();
                return;
            }
            if (carried >= 0)
                EXPECT_EQ(m.captured(1).toLongLong(), carried);
        };
        counted(QStringLiteral("見積書テーブル"), carriedEstimates);
        counted(QStringLiteral("摘要テーブル"), c.itemsWhole ? items : -1);
        if (QString::fromUtf8(c.what) == QStringLiteral("a leaf of a master table")) {
            EXPECT_GT(pricedItems, 0);
            EXPECT_LT(pricedItems, 400);
        }
        if (QString::fromUtf8(c.what) == QStringLiteral("a leaf of a document table")) {
            EXPECT_GT(carriedEstimates, 0);
            EXPECT_LT(carriedEstimates, estimates);
        }
        // Values as the program stores them: prices in ten-thousandths,
        // dates as text.
        if (pricedItems > 0)
            EXPECT_EQ(Value(working, "SELECT typeof(基本単価) || ' ' || (基本単価 - コード * 10000) FROM 摘要テーブル "
                                     "WHERE 摘要 LIKE '品目%' LIMIT 1"),
                      QStringLiteral("integer 5000"));
        if (carriedEstimates > 0)
            EXPECT_EQ(Value(working, "SELECT typeof(日付) || ' ' || 日付 FROM 見積書テーブル LIMIT 1"),
                      QStringLiteral("text 2024/05/06"));
        EXPECT_EQ(Value(working, "PRAGMA integrity_check"), QStringLiteral("ok"));
        Press(*menu, Qt::Key_Escape);
        ResetRuntime();
        CloseHandles();
    }
}

// Estimates whose header page the keep-aside could not read keep their lines
// and their numbers: the entry screen proposes a number past them and
// refuses theirs.
TEST_F(ShellTest, EstimatesWhoseHeadersTheKeepAsideLostKeepTheirNumbers)
{
    const QString whole = drive->writeFile("whole.mdb", UsedWorkingFile());
    RunSql(whole, "DELETE FROM 見積明細; DELETE FROM 見積書テーブル;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                  "INSERT INTO 見積書テーブル (見積書Ｎｏ, 日付, 得意先名, 合計金額) "
                  "SELECT i, '2024/05/06', printf('得意先%03d', i), 10000000 FROM n;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                  "INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 摘要Ｃｄ, 摘要) SELECT i, 1, 5, '足場' FROM n;"
                  "VACUUM;");
    // The last leaf of the headers holds the highest numbers.
    drive->writeFile("QTX/QUARVEL/Delbrane.mdb",
                     Overwritten(drive->readFile("whole.mdb"), PageOf(whole, "見積書テーブル", "leaf", true)));
    MsgBoxScript boxes;
    boxes.answer(vbYes);
    const auto menu = Start();
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.prompts().join(" | ").toStdString();
    ASSERT_FALSE(menu->StartupFailed());
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    ASSERT_LT(Value(working, "SELECT max(見積書Ｎｏ) FROM 見積書テーブル").toLong(), 300);
    ASSERT_EQ(Value(working, "SELECT max(見積書Ｎｏ) FROM 見積明細"), QStringLiteral("300"));

    Click(Control<QRadioButton>(*menu, "Option1_0"));
    Press(*menu, Qt::Key_F1);
    const QPointer<Quarvelsho> entry = Forms::Find<Quarvelsho>();
    ASSERT_TRUE(entry && entry->Visible());
    QLineEdit* number = Control<QLineEdit>(*entry, "txtQvarNo");
    EXPECT_EQ(Text(number), QStringLiteral("301"));
    number->clear();
    Type(number, QStringLiteral("300"));
    QTest::keyClick(number, Qt::Key_Return);
    ProcessPending();
    ASSERT_EQ(boxes.boxes().size(), 3) << boxes.prompts().join(" | ").toStdString();
    EXPECT_TRUE(boxes.boxes()[2].prompt.startsWith(LinesWithoutHeaderMessage(QStringLiteral("見積書"), 300)));
    EXPECT_EQ(Text(number), QStringLiteral("301"));
    EXPECT_EQ(entry->Lines().LineCount(), 0);
    EXPECT_EQ(Value(working, "SELECT count(*) FROM 見積明細 WHERE 見積書Ｎｏ = 300"), QStringLiteral("1"));
}
