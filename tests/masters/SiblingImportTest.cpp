// Taking customers and job names over from the sibling program's database:
// which sibling rows fill which free slots, and what a sibling file that
// cannot be read gives.
#include "masters/SiblingImport.h"

#include <sqlite3.h>

#include <QFile>

#include "tests/masters/SiblingFixture.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/FullDisk.h"

using namespace vb;
using sibling::Value;

namespace {

// Drives the import in two steps: sibling rows are read into a vector, and that vector is then
// written into the program's own database DaoDb. SetUp starts the program and makes an empty
// sibling file. A test adds rows to that file, sets up local slots directly through DaoDb, takes a
// map of the whole local table, imports, and compares with the same map changed only in the slots
// that should have been filled. A slot touched by mistake therefore fails the test too. Message
// boxes are checked beside the result, since a refused write or an unreadable file shows itself
// there.
const QString ConnectionMessage = QStringLiteral("VIRELO.MDBへの接続処理に失敗しましたので、取り込めません。");
const QString WidthMessage = QStringLiteral("工事名は全角４０字以内でなければなりません。");

class SiblingImportTest : public ShellTest {
protected:
    QString file;
    void SetUp() override
    {
        // The base comes first because the sibling file is made on its drive.
        ShellTest::SetUp();
        RegisterCompany();
        menu = std::make_unique<FormRef<Quarvel>>(Start());
        file = sibling::Create(*drive);
    }
    void TearDown() override
    {
        // The form reference is let go before the base fixture is torn down, the reverse of the
        // order in SetUp.
        menu.reset();
        ShellTest::TearDown();
    }

    // Every customer slot's nine texts ("<Null>" for Null), 備考 last.
    static std::map<long, QStringList> Customers()
    {
        std::map<long, QStringList> rows;
        DAO::Recordset rs = DaoDb.OpenRecordset(QStringLiteral("SELECT * FROM 取引先テーブル"), dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList texts;
            for (const char* c : {"フリガナ", "会社名", "郵便番号", "住所1", "住所2", "TEL1", "TEL2", "FAX", "備考"}) {
                const Variant v = rs(QString::fromUtf8(c));
                // Null gets a text of its own, so a slot that changes from Null to '' or ' '
                // counts as a difference.
                texts << (v.isNull() ? QStringLiteral("<Null>") : v.toText());
            }
            rows[rs(QStringLiteral("会社コード")).toInteger()] = texts;
        }
        rs.Close();
        return rows;
    }

    static std::map<long, QString> Jobs()
    {
        std::map<long, QString> rows;
        DAO::Recordset rs = DaoDb.OpenRecordset(QStringLiteral("SELECT 番号, 工事名 FROM 工事テーブル"), dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const Variant v = rs(QStringLiteral("工事名"));
            rows[rs(QStringLiteral("番号")).toInteger()] = v.isNull() ? QStringLiteral("<Null>") : v.toText();
        }
        rs.Close();
        return rows;
    }

    // Reads, then writes only when the read succeeded. A failed read gives -1, which keeps it
    // apart from an import that ran and took nothing (0).
    SiblingImportResult ImportCustomers()
    {
        std::vector<SiblingCustomer> customers;
        if (!ReadSiblingCustomers(customers))
            return {-1, -1};
        return ImportSiblingCustomers(DaoDb, customers);
    }

    // The same two steps for job names, with -1 again standing for a failed read.
    SiblingImportResult ImportJobs()
    {
        std::vector<SiblingJob> jobs;
        if (!ReadSiblingJobs(jobs))
            return {-1, -1};
        return ImportSiblingJobs(DaoDb, jobs);
    }

    std::unique_ptr<FormRef<Quarvel>> menu;
};

} // namespace

TEST_F(SiblingImportTest, CustomersFillOnlyFreeSlotsOfTheSameCodeAsRegisteredAndASecondRunTakesNothing)
{
    DaoDb.Execute(QStringLiteral("UPDATE 取引先テーブル SET 会社名 = '山田建設', フリガナ = NULL WHERE 会社コード = 7"));
    // A name of one blank still counts as a free slot. The 備考 set here has no counterpart in the
    // sibling table and must survive the import.
    DaoDb.Execute(QStringLiteral("UPDATE 取引先テーブル SET 会社名 = ' ', 備考 = '大口' WHERE 会社コード = 9"));
    const QString kana30 = QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ");
    // This name has 23 characters. Cut to 20 it ends at 第二営業所 and loses 資材部.
    const QString name25 = QStringLiteral("株式会社梅田鉄筋工業大阪北支店第二営業所資材部");
    // One row for several rules: the name loses its outer blanks, the 30 kana are cut to 20 (アイウエオ
    // to タチツテト), and both Null and '' arrive as one blank.
    sibling::AddCustomer(file, {QStringLiteral("3"), QStringLiteral("  梅田鉄筋  "), kana30, QStringLiteral("530-0001"),
                                QStringLiteral("大阪市北区"), std::nullopt, QStringLiteral("06-1111-2222"),
                                QStringLiteral(""), std::nullopt});
    // A blank name is not taken, even though slot 5 is there and the row has a kana.
    sibling::AddCustomer(file, {QStringLiteral("5"), QStringLiteral("   "), QStringLiteral("ホンマチ")});
    sibling::AddCustomer(file, {QStringLiteral("450"), QStringLiteral("堺製作所")});
    // The local slot 7 has a name: kept, though the sibling fills columns it lacks.
    sibling::AddCustomer(file, {QStringLiteral("7"), QStringLiteral("鈴木商店"), QStringLiteral("スズキ")});
    sibling::AddCustomer(file, {QStringLiteral("9"), name25, QStringLiteral("ウメダ")});
    // Codes that name no slot.
    for (const char* code : {"0", "401", "A1", "2.5", ""})
        sibling::AddCustomer(file, {QString::fromUtf8(code), QStringLiteral("名無し")});
    // A second customer of code 3, after the first, finds the slot taken.
    sibling::AddCustomer(file, {QStringLiteral("3.0"), QStringLiteral("梅田二号")});
    // Taken after the local updates, so the rows for slots 7 and 9 hold what was set above.
    const auto before = Customers();

    const SiblingImportResult result = ImportCustomers();
    // Of the eleven sibling rows two are taken, 3 and 9. The others have a blank name, a code
    // without a slot, or a slot that already has a name.
    EXPECT_EQ(result.taken, 2);
    // The order of the sibling's codes (as texts): "3" before "9".
    EXPECT_EQ(result.lastCode, 9);
    EXPECT_TRUE(script->boxes().isEmpty());
    auto expected = before;
    // Eight texts come from the sibling, while 備考 at index 8 keeps the slot's earlier value.
    expected[3] = QStringList{kana30.left(20), QStringLiteral("梅田鉄筋"), QStringLiteral("530-0001"),
                              QStringLiteral("大阪市北区"), QStringLiteral(" "), QStringLiteral("06-1111-2222"),
                              QStringLiteral(" "), QStringLiteral(" "), expected[3][8]};
    expected[9] = QStringList{QStringLiteral("ウメダ"), name25.left(20), QStringLiteral(" "), QStringLiteral(" "),
                              QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                              QStringLiteral("大口")};
    EXPECT_EQ(Customers(), expected);

    // Slots 3 and 9 have names by now, so the same rows find nothing free, and lastCode is 0 when
    // nothing is taken.
    const SiblingImportResult again = ImportCustomers();
    EXPECT_EQ(again.taken, 0);
    EXPECT_EQ(again.lastCode, 0);
    EXPECT_EQ(Customers(), expected);
}

TEST_F(SiblingImportTest, AnImportRefusedByAFullDiskIsToldAndTakesNothing)
{
    sibling::AddCustomer(file, {QStringLiteral("3"), QStringLiteral("梅田鉄筋")});
    const auto before = Customers();
    SiblingImportResult result;
    {
        // Writes are refused under QTX/QUARVEL, while the sibling file lies in QTX/DATA. Reading
        // therefore succeeds and the failure comes in the writing step, which is why taken is 0
        // and not -1. The block ends the shortage before the table is compared.
        const FullDisk full(drive->path(QStringLiteral("QTX/QUARVEL")));
        result = ImportCustomers();
        // Shows that the import really ran into the full disk; without this, a taken of 0 could
        // have another cause.
        EXPECT_GT(full.refused(), 0);
    }
    EXPECT_EQ(result.taken, 0);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt,
              QStringLiteral("マスタデータを書き込めませんでした。\r\n\r\nディスクの空き容量が足りません。"));
    EXPECT_FALSE(Ended());
    EXPECT_EQ(Customers(), before);
    // With space again the same row goes in, so the refused run left slot 3 free.
    EXPECT_EQ(ImportCustomers().taken, 1);
}

TEST_F(SiblingImportTest, JobsTakeTheLongNameSkipABlankShortNameAndLeaveATooWideNameOut)
{
    DaoDb.Execute(QStringLiteral("UPDATE 工事テーブル SET 工事名 = '既存の工事' WHERE 番号 = 8"));
    // 41 full-width characters are 82 width units, two over the limit of 80.
    const QString wide41 = QString(41, QChar(u'鉄'));
    sibling::AddJob(file, 3, QStringLiteral("梅田ビル"), QStringLiteral("梅田ビル新築工事"));
    // The short name decides whether a job is taken: it is blank here, so the long name does not
    // help.
    sibling::AddJob(file, 5, QStringLiteral("   "), QStringLiteral("本町倉庫"));
    sibling::AddJob(file, 8, QStringLiteral("別の工事"), std::nullopt);
    // The short name would fit, but the long one is chosen and is too wide. The job is left out
    // instead of falling back to the short name.
    sibling::AddJob(file, 12, QStringLiteral("長すぎる工事"), wide41);
    sibling::AddJob(file, 450, QStringLiteral("堺工場"), std::nullopt);
    sibling::AddJob(file, 600, QStringLiteral("枠の外"), std::nullopt);
    sibling::AddJob(file, 0, QStringLiteral("零番"), std::nullopt);
    // A name of 80 width units fits.
    sibling::AddJob(file, 20, QStringLiteral("x") + QString(39, QChar(u'梁')) + QStringLiteral("y"), std::nullopt);
    const auto before = Jobs();

    const SiblingImportResult result = ImportJobs();
    // Slots 3, 20 and 450 are taken. Job numbers reach further than customer codes, so 450 is a
    // slot here.
    EXPECT_EQ(result.taken, 3);
    EXPECT_EQ(result.lastCode, 450);
    // Only the too wide name brings a message; the blank, occupied and out of range jobs are
    // passed over silently.
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, WidthMessage);
    auto expected = before;
    expected[3] = QStringLiteral("梅田ビル新築工事");
    expected[20] = QStringLiteral("x") + QString(39, QChar(u'梁')) + QStringLiteral("y");
    expected[450] = QStringLiteral("堺工場");
    EXPECT_EQ(Jobs(), expected);

    // Slot 12 is still free: the second run tells of its name again and takes nothing.
    const SiblingImportResult again = ImportJobs();
    EXPECT_EQ(again.taken, 0);
    EXPECT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(Jobs(), expected);
}

TEST_F(SiblingImportTest, ASiblingFileThatCannotBeReadGivesTheMessagesAndChangesNothing)
{
    sibling::AddCustomer(file, {QStringLiteral("3"), QStringLiteral("梅田鉄筋")});
    // The bytes of a readable file with one customer, from which each case starts afresh.
    const QByteArray good = drive->readFile(QStringLiteral("QTX/DATA/virelo.mdb"));
    const auto before = Customers();
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // Declared outside the cases so that the lock outlives the function that takes it and still
    // holds during the import.
    sqlite3* locker = nullptr;
    const Case cases[] = {
        {"missing", [&] { QFile::remove(file); }},
        {"no database", [&] { drive->writeFile(QStringLiteral("QTX/DATA/virelo.mdb"), QByteArray(8192, 'x')); }},
        {"a folder", [&] { QFile::remove(file); drive->mkdir(QStringLiteral("QTX/DATA/virelo.mdb")); }},
        {"locked by its program",
         [&] {
             ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &locker), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         }},
        {"without the table",
         [&] {
             DAO::Database db = DAO::OpenDatabase(file);
             db.Execute(QStringLiteral("DROP TABLE T_取引先"));
             db.Close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One case leaves a folder under the file's name, which has to go before the good file can
        // be written there again.
        QDir(drive->path(QStringLiteral("QTX/DATA/virelo.mdb"))).removeRecursively();
        drive->writeFile(QStringLiteral("QTX/DATA/virelo.mdb"), good);
        c.make();
        // A new record for each case, so the count of two below does not add up over the cases.
        MsgBoxScript boxes;
        EXPECT_EQ(ImportCustomers().taken, -1);
        ASSERT_EQ(boxes.boxes().size(), 2);
        EXPECT_TRUE(boxes.boxes()[0].prompt.startsWith(QStringLiteral("データベースのオープンエラー：")));
        EXPECT_EQ(boxes.boxes()[0].title, DbErrorTitle);
        EXPECT_EQ(boxes.boxes()[0].icon(), vbCritical);
        EXPECT_EQ(boxes.boxes()[1].prompt, ConnectionMessage);
        EXPECT_EQ(boxes.boxes()[1].title, QStringLiteral("DB接続エラー処理"));
        EXPECT_EQ(boxes.boxes()[1].icon(), vbCritical);
        EXPECT_EQ(Customers(), before);
        // The lock is given up before the next case, which opens the file to drop its table. The
        // pointer goes back to null so that later rounds do not close the connection twice.
        if (locker) {
            sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(locker);
            locker = nullptr;
        }
    }
}
