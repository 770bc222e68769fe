// The keep-aside's salvage of a damaged working file, compared row by row
// with the file as it was before the damage: every row carried is a row as
// stored, every row on a sound page is carried, what the message counts and
// names is what happened.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <functional>

#include <sqlite3.h>

#include "PlainSqlite.h"
#include "ShellFixture.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TemporaryFolder.h"

using namespace vb;

namespace {

// SQLite page size the tests assume: page n of a file starts at byte (n - 1) * 4096. The database
// under test must use this size, or the offsets below point into the wrong pages.
constexpr int PageSize = 4096;

// Decodes one SQLite varint at *at and leaves *at on the byte after it, so calls in a row read
// fields in a row. Seven bits come from each byte, highest first, while the top bit says more
// follow; 0x81 0x00 gives (1 << 7) | 0 = 128.
long long Varint(const QByteArray& bytes, qsizetype* at)
{
    long long v = 0;
    for (int i = 0; i < 9; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[(*at)++]);
        // A ninth byte has no continuation bit: all eight of its bits belong to the value, which
        // completes 64 bits.
        if (i == 8)
            return (v << 8) | c;
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80))
            break;
    }
    return v;
}

// Per table leaf page of the file (by page number): its table and the row
// numbers it holds.
QHash<int, QPair<QString, QSet<long long>>> TableLeaves(const QString& file)
{
    // The raw bytes are read because row numbers per page are not offered by dbstat, which only
    // tells which pages are table leaves. The file must be sound, since both the query and the
    // cell offsets are taken as they stand.
    const QByteArray bytes = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QHash<int, QPair<QString, QSet<long long>>> leaves;
    const QStringList pages = Column(file, "SELECT pageno || ' ' || name FROM dbstat WHERE pagetype = 'leaf' AND name IN "
                                           "(SELECT name FROM sqlite_master WHERE type = 'table')");
    for (const QString& p : pages) {
        const int page = p.section(' ', 0, 0).toInt();
        const qsizetype start = qsizetype(page - 1) * PageSize;
        // Page 1 begins with the 100-byte database header, so its b-tree header comes after that;
        // on the other pages it is at the start.
        const qsizetype header = start + (page == 1 ? 100 : 0);
        const int cells = (uchar(bytes[header + 3]) << 8) | uchar(bytes[header + 4]);
        QSet<long long> rowids;
        for (int c = 0; c < cells; ++c) {
            // A leaf's b-tree header is 8 bytes long and is followed by two-byte, big-endian cell
            // offsets. These count from the start of the page, not from the b-tree header, so page
            // 1 needs no extra 100 here.
            qsizetype at = start + ((uchar(bytes[header + 8 + 2 * c]) << 8) | uchar(bytes[header + 9 + 2 * c]));
            // A table leaf cell opens with its payload size and then the rowid, so the first
            // varint is read just to step over it.
            Varint(bytes, &at);
            rowids.insert(Varint(bytes, &at));
        }
        leaves.insert(page, {p.section(' ', 1), rowids});
    }
    return leaves;
}

// Lowest page of the given dbstat type belonging to a table or index, or 0 if there is none; real
// page numbers start at 1.
int FirstPage(const QString& file, const QString& name, const char* type)
{
    const QStringList pages = Column(
        file, QStringLiteral("SELECT pageno FROM dbstat WHERE name = '%1' AND pagetype = '%2' ORDER BY pageno LIMIT 1")
                  .arg(name, QString::fromLatin1(type)));
    return pages.isEmpty() ? 0 : pages.first().toInt();
}

// Takes the root from sqlite_master, so it must be asked of the undamaged file. The root is the
// page the schema points to, whatever its type.
int RootPage(const QString& file, const QString& table)
{
    return Column(file, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(table)).value(0).toInt();
}

// Overwrites part of one page in a copy, leaving the caller's bytes as they were. The replacement
// has the same length, so later pages keep their place: page 3, offset 2000 is byte 2 * 4096 +
// 2000 = 10192.
QByteArray Filled(QByteArray bytes, int page, int offset, int length, char with = '\xff')
{
    bytes.replace(qsizetype(page - 1) * PageSize + offset, length, QByteArray(length, with));
    return bytes;
}

// The message's numbers of one table: carried and kept apart.
bool Counted(const QString& told, const QString& table, long long* carried, long long* apart)
{
    // The wide space before the name and the colon after it tie the match to the whole table name,
    // not to a longer name that contains it.
    const QRegularExpressionMatch m =
        QRegularExpression("　" + table + QStringLiteral("：移した行 (\\d+)、別に残した行 (\\d+)")).match(told);
    // No entry for the table leaves both outputs untouched, so callers must look at the result
    // before using them.
    if (!m.hasMatch())
        return false;
    *carried = m.captured(1).toLongLong();
    *apart = m.captured(2).toLongLong();
    return true;
}

// The numbers the message names for a kind.
QSet<long long> Named(const QString& told, const QString& kind)
{
    QSet<long long> numbers;
    // The colon must follow the kind directly, so an entry for 見積書テーブル is not taken for one of
    // 見積書. Without a match the capture is empty and so is the set; "7、9、31" gives {7, 9, 31}.
    const QRegularExpressionMatch m = QRegularExpression("　" + kind + QStringLiteral("：([0-9、]+)")).match(told);
    for (const QString& n : m.captured(1).split(u'、', Qt::SkipEmptyParts))
        numbers.insert(n.toLongLong());
    return numbers;
}

} // namespace

// Damages one prepared file in nine ways and starts the program on each. The undamaged file stays
// beside it as the reference: it is attached as "o" and compared in both directions, so both
// invented and missing rows show up.
TEST_F(ShellTest, TheSalvageCarriesEveryStoredRowOnASoundPageAndNothingThatWasNotStored)
{
    // 200 estimates of four lines, 20 invoices of two, the items priced.
    const QString whole = drive->writeFile("whole.mdb", UsedWorkingFile());
    // The 品目 names mark the master rows that later queries pick out with LIKE. VACUUM comes last
    // because it rebuilds the file; page numbers are taken only after it.
    RunSql(whole, "UPDATE 摘要テーブル SET 摘要 = printf('品目%03d', コード), 基本単価 = コード * 10000 + 5000 "
                  "WHERE コード <= 400;"
                  "DELETE FROM 見積書テーブル;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                  "INSERT INTO 見積書テーブル (見積書Ｎｏ, 日付, 得意先名, 合計金額) "
                  "SELECT i, '2024/05/06', printf('得意先%03d', i), i * 1000000 FROM n;"
                  "INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ) "
                  "SELECT 見積書Ｎｏ, l, l, printf('品目%03d', l), l, '式', 116560000, 116560000 * l, '1' "
                  "FROM 見積書テーブル, (SELECT 1 AS l UNION SELECT 2 UNION SELECT 3 UNION SELECT 4);"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
                  "INSERT INTO 請求書テーブル (請求書Ｎｏ, 日付, 得意先名, 合計金額) "
                  "SELECT i, '2024/05/07', printf('請求先%03d', i), i * 20000 FROM n;"
                  "INSERT INTO 請求明細 (請求書Ｎｏ, 明細行, 摘要Ｃｄ, 摘要, 数量, 単価, 金額, 合計フラグ) "
                  "SELECT 請求書Ｎｏ, l, 1, '品目001', 1, 10000, 10000, '1' "
                  "FROM 請求書テーブル, (SELECT 1 AS l UNION SELECT 2);"
                  "VACUUM;");
    const QByteArray used = drive->readFile("whole.mdb");
    const QStringList tables = {"見積書テーブル", "見積明細", "請求書テーブル", "請求明細", "摘要テーブル"};
    // Mapped from the undamaged file, as a damaged one could no longer tell which rows a page
    // held.
    const QHash<int, QPair<QString, QSet<long long>>> leaves = TableLeaves(whole);
    const int pages = int(used.size() / PageSize);
    const int detailLeaf = FirstPage(whole, "見積明細", "leaf");

    // Ten pages of the file past the first, chosen once.
    QList<int> random;
    // The fixed seed makes every run pick the same pages for the same file size. The noise bytes
    // below come from the same generator, so an added or removed draw changes them too.
    QRandomGenerator pick(59);
    while (random.size() < 10) {
        // bounded(pages - 1) yields 0 to pages - 2, so the page lies between 2 and the last one.
        // Repeats are dropped, so the loop needs a file of at least 11 pages to end.
        const int page = 2 + int(pick.bounded(pages - 1));
        if (!random.contains(page))
            random << page;
    }
    QByteArray randomBytes = used;
    for (const int page : random) {
        QByteArray noise(PageSize, '\0');
        for (char& c : noise)
            c = char(pick.bounded(256));
        randomBytes.replace(qsizetype(page - 1) * PageSize, PageSize, noise);
    }

    struct Case {
        const char* what;
        QByteArray damaged;
        // An interior or index page may be listed too: it has no entry among the table leaves, so
        // it excuses no lost row and all rows of its table must still be carried.
        QList<int> broken; // the pages whose rows may be lost
        bool hotJournal = false;
    };
    // The damage to page 1 starts at byte 100, which keeps the database header but destroys the
    // schema's root page.
    const QList<Case> cases = {
        {"page 1 past its header", Filled(used, 1, 100, PageSize - 100), {1}},
        {"the root of a table", Filled(used, RootPage(whole, "摘要テーブル"), 0, 200), {RootPage(whole, "摘要テーブル")}},
        {"an interior page", Filled(used, FirstPage(whole, "見積明細", "internal"), 0, 200),
         {FirstPage(whole, "見積明細", "internal")}},
        {"200 bytes inside a leaf", Filled(used, detailLeaf, 2000, 200), {detailLeaf}},
        {"an index page", Filled(used, FirstPage(whole, "見積明細.見積書Ｎｏ", "leaf"), 0, 200),
         {FirstPage(whole, "見積明細.見積書Ｎｏ", "leaf")}},
        {"the file cut in half", used.left(used.size() / 2), [&] {
             QList<int> gone;
             // With an odd count the page the cut goes through is counted as gone: 101 pages leave
             // 50.5, and the list starts at 101 / 2 + 1 = 51.
             for (int p = pages / 2 + 1; p <= pages; ++p)
                 gone << p;
             return gone;
         }()},
        {"a torn last page", Filled(used, pages, PageSize / 2, PageSize / 2, '\0'), {pages}},
        {"ten random pages", randomBytes, random},
        {"a hot journal beside a damaged leaf", Filled(used, detailLeaf, 0, 200), {detailLeaf}, true},
    };

    const QString folder = drive->path("QTX/QUARVEL");
    const QString working = folder + "/Delbrane.mdb";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The salvage file has the same name in every case, so one left by an earlier case would
        // pass for this case's own.
        for (const QString& name : QDir(folder).entryList({"Delbrane_damaged_*", "Delbrane_salvage_*"}, QDir::Files))
            QFile::remove(folder + "/" + name);
        if (c.hotJournal) {
            // A write cut off half-way: the customers renamed in the file,
            // their old names in the journal.
            sqlite3* db = nullptr;
            const QString scratch = drive->writeFile("scratch.mdb", c.damaged);
            ASSERT_EQ(sqlite3_open(QFile::encodeName(scratch).constData(), &db), SQLITE_OK);
            // The tiny cache makes SQLite write changed pages to the file before any commit, so
            // the file holds new names while the journal holds the old pages.
            ASSERT_EQ(sqlite3_exec(db,
                                   "PRAGMA cache_size = 2; BEGIN; UPDATE 取引先テーブル SET 会社名 = "
                                   "printf('half-written %0200d', 会社コード);",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            // QFile::copy does not overwrite, so the previous case's file has to go first.
            QFile::remove(working);
            QFile::remove(working + "-journal");
            // Both copies are taken while the transaction is open. The rollback below would
            // restore the scratch file and remove its journal, leaving nothing half-written to
            // copy.
            ASSERT_TRUE(QFile::copy(scratch, working));
            ASSERT_TRUE(QFile::copy(scratch + "-journal", working + "-journal"));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            QFile::remove(scratch);
        } else {
            drive->writeFile("QTX/QUARVEL/Delbrane.mdb", c.damaged);
        }
        MsgBoxScript boxes;
        boxes.answer(vbYes);
        const auto menu = Start();
        // Two boxes are expected: the one answered with Yes, then the report. The assertion also
        // guards the index 1 below.
        ASSERT_EQ(boxes.boxes().size(), 2) << boxes.prompts().join(" | ").toStdString();
        const QString told = boxes.boxes()[1].prompt;
        EXPECT_TRUE(told.contains(QStringLiteral("読み取れた行を新しいデータベースに移しました"))) << told.toStdString();
        // Each row found goes back to its table.
        EXPECT_FALSE(told.contains(QStringLiteral("どの表のものか分からない行"))) << told.toStdString();
        EXPECT_FALSE(menu->StartupFailed());
        CloseHandles();

        const QString apartFile = folder + "/Delbrane_salvage_20240506-102030.mdb";
        const bool apart = QFileInfo::exists(apartFile);
        // Checked both ways: a salvage file that exists must be named, and none may be named that
        // does not exist.
        EXPECT_EQ(told.contains(apartFile), apart) << told.toStdString();
        for (const QString& table : tables) {
            SCOPED_TRACE(table.toStdString());
            // The master is compared without rowids and only by its 品目 rows; the other tables must
            // keep their rowids as well.
            const bool master = table == QStringLiteral("摘要テーブル");
            // Every row carried is a row as stored (a master's other slots
            // come from the template).
            const QString columns = master ? QStringLiteral("*") : QStringLiteral("rowid, *");
            const QString mine =
                master ? QStringLiteral("SELECT * FROM main.%1 WHERE 摘要 LIKE '品目%'").arg(table) : "SELECT rowid, * FROM main." + table;
            // EXCEPT leaves the new file's rows that have no identical row in the original and
            // treats NULLs as equal. A query that fails returns no row at all, which differs from
            // "0" and so fails the check too.
            EXPECT_EQ(Column(working, QStringLiteral("SELECT count(*) FROM (%1 EXCEPT SELECT %2 FROM o.%3)").arg(mine, columns, table),
                             whole),
                      QStringList{"0"});
            // Every row stored on a page the damage left sound is carried.
            QStringList lost;
            // Collects the rowids of this table that sat on broken leaves. If there are none, the
            // list below becomes NOT IN (), which SQLite accepts as true for every row, so the
            // whole table must be there.
            for (const int page : c.broken)
                if (leaves.value(page).first == table)
                    for (const long long rowid : leaves.value(page).second)
                        lost << QString::number(rowid);
            EXPECT_EQ(Column(working,
                             QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM o.%2 WHERE rowid NOT IN (%3) %4 EXCEPT %5)")
                                 .arg(columns, table, lost.join(','),
                                      master ? QStringLiteral("AND 摘要 LIKE '品目%'") : QString(), mine),
                             whole),
                      QStringList{"0"})
                << told.toStdString();
            // The message counts what the new file holds and what was kept apart.
            long long carried = 0, keptApart = 0;
            const long long holds = Column(working, "SELECT count(*) FROM (" + mine + ")").value(0).toLongLong();
            if (Counted(told, table, &carried, &keptApart)) {
                // For the master, holds counts just the 品目 rows, so the message's count is not
                // held against it.
                if (!master)
                    EXPECT_EQ(carried, holds);
                EXPECT_EQ(keptApart,
                          apart ? Column(apartFile, QStringLiteral("SELECT count(*) FROM 行 WHERE 表 = '%1'").arg(table))
                                      .value(0)
                                      .toLongLong()
                                : 0);
            } else {
                // A table the message leaves out must have no rows in the new file, or rows were
                // carried without being told.
                EXPECT_EQ(holds, 0) << told.toStdString();
            }
        }
        // The message names every document whose header or lines were not
        // all carried, and no other.
        for (const QString& kind : {QStringLiteral("見積書"), QStringLiteral("請求書")}) {
            // From 見積書 come 見積書テーブル, 見積明細 (the last character dropped) and 見積書Ｎｏ.
            const QString header = kind + "テーブル", lines = kind.left(kind.size() - 1) + "明細",
                          number = kind + "Ｎｏ";
            // Numbers whose header is missing from the new file, joined with those that have fewer
            // lines there than before. An estimate with four lines of which three were carried is
            // listed, as 4 > 3.
            const QStringList short_ = Column(
                working,
                QStringLiteral("SELECT o.%1.%2 FROM o.%1 WHERE %2 NOT IN (SELECT %2 FROM main.%1) "
                               "UNION SELECT %2 FROM o.%3 GROUP BY %2 HAVING count(*) > "
                               "(SELECT count(*) FROM main.%3 m WHERE m.%2 = o.%3.%2)")
                    .arg(header, number, lines),
                whole);
            // Of those, the ones the recovery could tell existed: a line or
            // header of the number found, carried or kept apart.
            const QSet<long long> named = Named(told, kind);
            for (const long long n : named)
                EXPECT_TRUE(short_.contains(QString::number(n))) << kind.toStdString() << " " << n;
            // Lines carried without their header prove that the document existed, so its number
            // must be named.
            for (const QString& n : Column(working, QStringLiteral("SELECT DISTINCT %1 FROM main.%2 WHERE %1 NOT IN "
                                                                   "(SELECT %1 FROM main.%3)")
                                                        .arg(number, lines, header)))
                EXPECT_TRUE(named.contains(n.toLongLong())) << kind.toStdString() << " " << n.toStdString();
        }
        // A half-written name in the new file would mean the rows were read without first rolling
        // the journal back.
        if (c.hotJournal)
            EXPECT_EQ(Column(working, "SELECT count(*) FROM 取引先テーブル WHERE 会社名 LIKE 'half-written%'"),
                      QStringList{"0"});
        EXPECT_EQ(Column(working, "PRAGMA integrity_check"), QStringList{"ok"});
        // Every case starts the program again within this one test, so the state is reset before
        // the next pass replaces the working file.
        ResetRuntime();
        CloseHandles();
    }
}

// Covers rows that can be read but do not fit their columns: they must land in the salvage file,
// be counted under their table and have their document named.
TEST_F(ShellTest, ARowWithAValueItsColumnCannotHoldIsKeptApartCountedAndNamedByDocument)
{
    // Estimate 7's second line holds a subtotal group no save writes; the
    // file is sound but for a page of an index.
    const QString whole = drive->writeFile("whole.mdb", UsedWorkingFile());
    RunSql(whole, "INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 摘要, 金額, 合計フラグ) VALUES "
                  "(7, 1, '足場', 1165600000000, '1'), (7, 2, '養生', 116560000255, X'FF'), (8, 1, '撤去', 0, '');"
                  "INSERT INTO 見積明細 (rowid, 見積書Ｎｏ, 明細行) VALUES (0, NULL, NULL);"
                  "INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 単位) VALUES (9, 1, '長すぎる単位の名前で二十文字を超えている単位');"
                  "INSERT INTO 見積書テーブル (見積書Ｎｏ, 日付) VALUES (31, '2024/02/30');");
    QByteArray damaged = drive->readFile("whole.mdb");
    // An index page holds no table rows, so whatever is kept apart here is kept for its values and
    // not because its page was lost.
    damaged = Filled(damaged, FirstPage(whole, "見積明細.見積書Ｎｏ", "leaf"), 0, 200);
    drive->writeFile("QTX/QUARVEL/Delbrane.mdb", damaged);
    MsgBoxScript boxes;
    boxes.answer(vbYes);
    const auto menu = Start();
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.prompts().join(" | ").toStdString();
    const QString told = boxes.boxes()[1].prompt;
    CloseHandles();
    const QString working = drive->path("QTX/QUARVEL/Delbrane.mdb");
    const QString apartFile = drive->path("QTX/QUARVEL/Delbrane_salvage_20240506-102030.mdb");

    // Carried: the lines whose values fit; kept apart: the flag X'FF', the
    // all-empty row 0, the unit past 20 characters, the date that is none.
    EXPECT_EQ(Column(working, "SELECT 見積書Ｎｏ || '/' || 明細行 FROM 見積明細 ORDER BY 1"), (QStringList{"7/1", "8/1"}));
    // Column c0 holds the document number here. ifnull is needed because joining NULL would turn
    // the whole text into NULL; the all-empty row therefore shows as the table name and a space.
    EXPECT_EQ(Column(apartFile, "SELECT 表 || ' ' || ifnull(c0, '') FROM 行 ORDER BY 1"),
              (QStringList{"見積明細 ", "見積明細 7", "見積明細 9", "見積書テーブル 31"}));
    EXPECT_EQ(Column(working, "SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ = 31"), QStringList{"0"});
    long long carried = 0, keptApart = 0;
    ASSERT_TRUE(Counted(told, "見積明細", &carried, &keptApart)) << told.toStdString();
    EXPECT_EQ(carried, 2);
    EXPECT_EQ(keptApart, 3);
    EXPECT_TRUE(told.contains(apartFile)) << told.toStdString();
    // Estimates 7, 9 and 31 lost a part; 8 is whole.
    EXPECT_EQ(Named(told, "見積書"), (QSet<long long>{7, 9, 31}));
    // The kept file keeps the office's permissions.
    EXPECT_EQ(QFileInfo(apartFile).permissions(),
              QFileInfo(drive->path("QTX/QUARVEL/Delbrane_damaged_20240506-102030.mdb")).permissions());
}

// Runs the salvage with its temporary folder on a disk too small for the copy. The report must
// give the lack of room and the folder as the cause, and the program must still start, with an
// empty estimate table.
TEST_F(ShellTest, ATemporaryFolderWithoutRoomForTheCopyEndsTheSalvageWithThatCause)
{
    const QByteArray used = UsedWorkingFile();
    const QString temp = drive->path("temp");
    QDir().mkpath(temp);
    drive->writeFile("QTX/QUARVEL/Delbrane.mdb", used.left(used.size() / 2));
    SmallDisk disk(temp, 8192);
    // Where the small disk cannot be mounted the shortage cannot be produced, so the test is
    // skipped with the reason instead of failing.
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    MsgBoxScript boxes;
    boxes.answer(vbYes);
    // The lambda limits the changed temporary folder to Start(): the override ends on return,
    // while the started menu lives on for the checks.
    const auto menu = [&] {
        TemporaryFolderAs folder(temp);
        return Start();
    }();

    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.prompts().join(" | ").toStdString();
    const QString told = boxes.boxes()[1].prompt;
    EXPECT_TRUE(told.contains(QStringLiteral("読み取れた行を新しいデータベースに移せませんでした"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("空きが足りず"))) << told.toStdString();
    EXPECT_TRUE(told.contains(temp)) << told.toStdString();
    // Half a file could also fail for an unreadable table list; that cause must not be reported in
    // place of the full disk.
    EXPECT_FALSE(told.contains(QStringLiteral("表の一覧が読み取れず"))) << told.toStdString();
    EXPECT_FALSE(menu->StartupFailed());
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 0);
}
