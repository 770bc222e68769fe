// The backup file and the restore below the screens: what the file holds,
// what comes back in each mode, and failures that leave every file as it was.
#include "tests/backup/BackupFixture.h"

#include <QRegularExpression>

namespace {

// The kinds as the schema functions and the backup calls take them. The SQL below spells the
// tables out, so 見積書 goes with 見積書テーブル for the headers and 見積明細 for the lines.
const QString Estimate = QStringLiteral("見積書");
const QString Invoice = QStringLiteral("請求書");
const QString Delivery = QStringLiteral("納品書");

// The header rows' numbers of a kind in a file.
QString Numbers(const QString& file, const QString& kind)
{
    // The inner query sorts before group_concat joins, so the result reads in number order, such
    // as "2,3,4". With no header rows group_concat yields Null, which the tests expect as the text
    // NULL.
    return BackupTest::One(file, "SELECT group_concat(n) FROM (SELECT " + schema::NumberColumn(kind) + " AS n FROM "
                                     + schema::HeaderTable(kind) + " ORDER BY 1)");
}

} // namespace

TEST_F(BackupTest, BackupHoldsTheRangeOfTheKindAndEveryMasterInTheirForms)
{
    // Three lines each, with 1 and 12345 lying outside the range 2 to 4 backed up below. The
    // apostrophe in the name would end an SQL literal early if the backup did not quote it.
    for (long n : {1, 2, 3, 4, 12345})
        Store(working(), Estimate, n, 3, "O'Brien（株）" + QString::number(n));
    Store(working(), Invoice, 2, 1, "請求先");
    // A header with Null columns, and masters with Null, blank and quoted texts.
    Raw(working(), "UPDATE 見積書テーブル SET 得意先名 = NULL, 得意先Ｎｏ = NULL, 日付 = NULL WHERE 見積書Ｎｏ = 3;"
                   "UPDATE 工事テーブル SET 工事名 = 'A''s job', 職長番号 = 5, 現場番号 = 6, 取引先コード = NULL WHERE 番号 = 2;"
                   "UPDATE 取引先テーブル SET 会社名 = ' ', フリガナ = NULL WHERE 会社コード = 1;"
                   "INSERT INTO 単位テーブル(Ｎｏ,単位) VALUES (401, NULL);");
    // Both bounds belong to the range, so 2, 3 and 4 go out.
    const QString file = Backup(Estimate, 2, 4);

    EXPECT_EQ(file, folder + "/Delbrane20340601141530.mdb");
    EXPECT_EQ(FolderFiles(), QStringList{"Delbrane20340601141530.mdb"});
    EXPECT_EQ(Numbers(file, Estimate), "2,3,4");
    // Three documents of three lines each make 9; a line of document 1 or 12345 would raise the
    // count.
    EXPECT_EQ(One(file, "SELECT count(*) FROM 見積明細"), "9");
    // Invoice 2 has a number inside the range but is of another kind, so it stays out.
    EXPECT_EQ(Numbers(file, Invoice), "NULL");
    EXPECT_EQ(One(file, "SELECT 得意先名 FROM 見積書テーブル WHERE 見積書Ｎｏ = 2"), "O'Brien（株）2");
    EXPECT_EQ(One(file, "SELECT 日付 || ' ' || 有効期限 FROM 見積書テーブル WHERE 見積書Ｎｏ = 2"), "2035/04/01 2029/12/31");
    // A Null text arrives empty, a Null number and a Null date as Null.
    EXPECT_EQ(One(file, "SELECT quote(得意先名) || quote(得意先Ｎｏ) || quote(日付) FROM 見積書テーブル WHERE 見積書Ｎｏ = 3"),
              "''NULLNULL");
    EXPECT_EQ(One(file, "SELECT quote(行Ｎｏ) FROM 見積書テーブル WHERE 見積書Ｎｏ = 2"), "NULL");
    // The stored 5 and 6 go out as 0 and 0, while the Null customer code stays Null and is not
    // turned into 0.
    EXPECT_EQ(One(file, "SELECT 工事名 || '|' || 職長番号 || '|' || 現場番号 || '|' || quote(取引先コード) FROM 工事テーブル WHERE 番号 = 2"),
              "A's job|0|0|NULL");
    // A single blank is kept as it is and a Null text becomes empty: ' ' followed by '' reads as '
    // '''.
    EXPECT_EQ(One(file, "SELECT quote(会社名) || quote(フリガナ) FROM 取引先テーブル WHERE 会社コード = 1"), "' '''");
    EXPECT_EQ(One(file, "SELECT quote(単位) FROM 単位テーブル WHERE Ｎｏ = 401"), "''");
    // The masters go out whole, whatever kind and range were asked for.
    EXPECT_EQ(Rows(file, "工事テーブル").size(), Rows(working(), "工事テーブル").size());
    EXPECT_EQ(One(file, "SELECT quote(摘要) || quote(基本単価) FROM 摘要テーブル WHERE コード = 1"), "''NULL");
}

TEST_F(BackupTest, BackupBoundsPickTheDocuments)
{
    for (long n : {1, 2, 999, 1000})
        Store(working(), Estimate, n, 1, "得意先");
    Store(working(), Delivery, 7, 1, "納品先");
    struct Case {
        QString kind;
        long from, to;
        QString estimates, deliveries;
    };
    // The pair 999, 999 means every document, so even 1000 goes out. In 2 to 999 the same number
    // is an ordinary upper bound and 1000 stays behind. A range whose start lies above its end
    // picks nothing, and that still counts as a successful backup.
    const Case cases[] = {
        {Estimate, 999, 999, "1,2,999,1000", "NULL"},
        {Estimate, 3, 2, "NULL", "NULL"},
        {Estimate, 2, 999, "2,999", "NULL"},
        {AllKinds, 0, 0, "1,2,999,1000", "7"},
    };
    int second = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString() + " " + std::to_string(c.from));
        // Each case moves the time on by one second, 10:00:00 to 10:00:03, so that every backup
        // gets a file name of its own in the shared folder.
        const QString file = BackupFileName(folder, QDateTime(QDate(2034, 6, 1), QTime(10, 0, second++)));
        QString failure;
        ASSERT_TRUE(MakeBackupFile(DbConnection, BackupTemplatePath(), c.kind, c.from, c.to, file, &failure));
        EXPECT_EQ(Numbers(file, Estimate), c.estimates);
        EXPECT_EQ(Numbers(file, Delivery), c.deliveries);
        // The 400 customer rows are there even in the case that picks no document.
        EXPECT_EQ(One(file, "SELECT count(*) FROM 取引先テーブル"), "400");
    }
}

TEST_F(BackupTest, AFailedBackupLeavesNoFileAndSaysWhy)
{
    Store(working(), Estimate, 1, 200, "得意先");
    const QByteArray before = Bytes(working());
    QString failure;
    // The destination is no folder.
    const QString notAFolder = drive.writeFile("backups/plain", "x");
    // The destination lies beneath a plain file, so no file can be created there.
    EXPECT_FALSE(MakeBackupFile(DbConnection, BackupTemplatePath(), Estimate, 999, 999,
                                notAFolder + "/Delbrane20340601141530.mdb", &failure));
    EXPECT_FALSE(failure.isEmpty());
    // The template is missing.
    failure.clear();
    EXPECT_FALSE(MakeBackupFile(DbConnection, drive.path("QTX/QUARVEL/none.mdb"), Estimate, 999, 999,
                                BackupFileName(folder, QDateTime::currentDateTime()), &failure));
    EXPECT_TRUE(failure.contains("none.mdb"));
    // The disk refuses a write half-way through (a template that refuses
    // the 150th line stands in for a full disk).
    const QString refusing = drive.path("QTX/QUARVEL/refusing.mdb");
    ASSERT_TRUE(QFile::copy(BackupTemplatePath(), refusing));
    // SQLite reports RAISE(ABORT) in a trigger as a constraint violation, which is why the message
    // expected below speaks of a constraint and not of a full disk.
    Raw(refusing, "CREATE TRIGGER full BEFORE INSERT ON 見積明細 WHEN NEW.明細行 = 150 BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    failure.clear();
    EXPECT_FALSE(MakeBackupFile(DbConnection, refusing, Estimate, 999, 999, folder + "/Delbrane20340601141530.mdb", &failure));
    EXPECT_EQ(failure, QStringLiteral("制約に違反したため、テーブルを変更できませんでした。"));
    // The one entry is the plain file written above. None of the three failed attempts leaves a
    // backup, finished or partial, in the folder.
    EXPECT_EQ(FolderFiles(), QStringList{"plain"});
    EXPECT_EQ(Bytes(working()), before);
}

TEST_F(BackupTest, RestoreReplacesTheKindOrOverwritesWhatTheBackupHolds)
{
    for (long n : {1, 2, 3})
        Store(working(), Estimate, n, 12, "元" + QString::number(n));
    Store(working(), Invoice, 1, 2, "請求");
    // The backup takes every estimate and no invoice; the stored invoice must therefore outlive
    // each restore of the kind.
    const QString file = Backup(Estimate, 999, 999);
    // The backup's copy of 2 has ten lines.
    Raw(file, "DELETE FROM 見積明細 WHERE 見積書Ｎｏ = 2 AND 明細行 > 10;");
    const QStringList stored2 = Rows(file, "見積明細").filter(QRegularExpression("^1:2\\|"));

    struct Case {
        RestoreMode mode;
        long from, to;
        QString numbers;        // the estimates afterwards
        int linesOf2;
    };
    // Replacing clears the whole kind first, even outside the range: with 2 to 2, the stored 1, 3
    // and 4 are gone as well. Overwriting leaves documents outside the range alone, and with 999,
    // 999 it also keeps 4, which the backup does not hold.
    const Case cases[] = {
        {RestoreReplaceAll, 2, 2, "2", 10},
        {RestoreReplaceAll, 999, 999, "1,2,3", 10},
        {RestoreOverwrite, 2, 3, "1,2,3,4", 10},
        {RestoreOverwrite, 999, 999, "1,2,3,4", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.from));
        Raw(working(), "DELETE FROM 見積書テーブル; DELETE FROM 見積明細;");
        for (long n : {1, 2, 3, 4})
            Store(working(), Estimate, n, 12, "今" + QString::number(n));
        Restore(file, Estimate, c.from, c.to, c.mode);
        EXPECT_EQ(Numbers(working(), Estimate), c.numbers);
        // Each restored document comes back whole: its header and only its
        // own lines, none of the stored ones beside them.
        EXPECT_EQ(One(working(), "SELECT 得意先名 FROM 見積書テーブル WHERE 見積書Ｎｏ = 2"), "元2");
        EXPECT_EQ(Rows(working(), "見積明細").filter(QRegularExpression("^1:2\\|")), stored2);
        EXPECT_EQ(Numbers(working(), Invoice), "1");
    }
    // Overwrite of a range: a stored document inside it that the backup
    // lacks is gone, those outside stay.
    Raw(file, "DELETE FROM 見積書テーブル WHERE 見積書Ｎｏ = 3; DELETE FROM 見積明細 WHERE 見積書Ｎｏ = 3;");
    // This starts from the state the last case left, estimates 1 to 4. Document 3 lies in the
    // range but is no longer in the backup, so it goes; 4 lies outside and keeps its stored name.
    Restore(file, Estimate, 2, 3, RestoreOverwrite);
    EXPECT_EQ(Numbers(working(), Estimate), "1,2,4");
    EXPECT_EQ(One(working(), "SELECT 得意先名 FROM 見積書テーブル WHERE 見積書Ｎｏ = 4"), "今4");
}

TEST_F(BackupTest, AllKindsComeBackIntoAFreshWorkingFileFieldByField)
{
    int n = 0;
    for (const QString& kind : schema::DocumentKinds()) {
        Store(working(), kind, 1, 200, kind + "の O'Neil「株」");
        // The count alternates the date from kind to kind, 1999/01/31 for the first and 2030/01/01
        // for the second, so both centuries pass through the backup.
        Store(working(), kind, 99999, 3, "２０３５年", ++n % 2 ? "1999/01/31" : "2030/01/01");
    }
    const QStringList documents = Documents(working());
    const QString file = Backup(AllKinds, 0, 0);
    // The working file is damaged unevenly: two kinds lose their headers but not their lines, one
    // loses its lines but not its headers. Leftovers of either sort must not survive beside the
    // restored rows.
    Raw(working(), "DELETE FROM 見積書テーブル; DELETE FROM 請書テーブル; DELETE FROM 納品明細;");
    // Estimate 5 is not in the backup, so replacing has to remove it for the documents to compare
    // equal.
    Store(working(), Estimate, 5, 1, "消える");
    Restore(file, AllKinds, 0, 0, RestoreReplaceAll);
    EXPECT_EQ(Documents(working()), documents);
}

TEST_F(BackupTest, RestoreGivesTheValuesTheirStoredForms)
{
    Store(working(), Estimate, 1, 1, "ok");
    const QString file = Backup(Estimate, 999, 999);
    // Nulls and blanks are put straight into the backup file, since the restore and not the backup
    // has to bring them into their stored forms.
    Raw(file, "UPDATE 見積書テーブル SET 得意先Ｎｏ = NULL, 合計金額 = NULL, 得意先名 = '  ', 工事名 = '', 消費税率 = NULL, 備考１ = ' ';"
              "UPDATE 見積明細 SET 数量 = NULL, 金額 = NULL, 単位 = ' ', 合計フラグ = '';"
              "UPDATE 取引先テーブル SET 会社名 = ' ', TEL1 = NULL WHERE 会社コード = 3;"
              "UPDATE 工事テーブル SET 取引先コード = NULL, SD10 = NULL, 予備 = ' ', 職長番号 = NULL WHERE 番号 = 4;"
              "UPDATE 単位テーブル SET 単位 = ' ' WHERE Ｎｏ = 1; UPDATE 単位テーブル SET 単位 = NULL WHERE Ｎｏ = 2;"
              "UPDATE 摘要テーブル SET 基本単価 = NULL WHERE コード = 1; UPDATE 摘要テーブル SET 基本単価 = 1500 WHERE コード = 2;");
    Restore(file, Estimate, 999, 999, RestoreReplaceAll);
    // In documents, customers and jobs a Null number comes back as 0 and a blank or empty text as
    // Null. The unit table differs, keeping its blank and turning Null into an empty text, and a
    // Null 基本単価 stays Null. The quoted values stand side by side: 000.0 is 0, 0 and 0.0, the last
    // from a real column.
    const struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SELECT quote(得意先Ｎｏ)||quote(合計金額)||quote(消費税率) FROM 見積書テーブル", "000.0"},
        {"SELECT quote(得意先名)||quote(工事名)||quote(備考１) FROM 見積書テーブル", "NULLNULLNULL"},
        {"SELECT quote(数量)||quote(金額)||quote(単位)||quote(合計フラグ) FROM 見積明細", "0.00NULLNULL"},
        {"SELECT quote(会社名)||quote(TEL1) FROM 取引先テーブル WHERE 会社コード = 3", "NULLNULL"},
        {"SELECT quote(取引先コード)||quote(SD10)||quote(予備)||quote(職長番号) FROM 工事テーブル WHERE 番号 = 4", "00.0NULL0"},
        {"SELECT quote(単位) FROM 単位テーブル WHERE Ｎｏ = 1", "' '"},
        {"SELECT quote(単位) FROM 単位テーブル WHERE Ｎｏ = 2", "''"},
        {"SELECT quote(基本単価) FROM 摘要テーブル WHERE コード = 1", "NULL"},
        {"SELECT 基本単価 + 0 FROM 摘要テーブル WHERE コード = 2", "1500"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(One(working(), QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
}

TEST_F(BackupTest, MastersComeBackWithLongJobNamesAndEverySlot)
{
    const QString file = Backup(Estimate, 999, 999);
    // The lengths stand on both sides of a limit: 3 + 16 = 19 characters keep their half-width
    // brackets, while 3 + 17 = 20 and more get full-width ones.
    const QString nineteen = "(株)" + QString(16, QChar(u'工'));
    const QString twenty = "(株)" + QString(17, QChar(u'工'));
    const QString long45 = QString("(株)") + QString(41, QChar(u'長'));
    const QString halfWidth = QString("(a)") + QString(60, QChar('b'));
    // Rows are missing inside the numbered slots (job 12, customers above 10) and others lie
    // beyond them (customer 401, job 501). The restore has to refill the first and keep the
    // second.
    Raw(file, "DELETE FROM 工事テーブル WHERE 番号 = 12; DELETE FROM 取引先テーブル WHERE 会社コード > 10;"
              "INSERT INTO 取引先テーブル(会社コード, 会社名) VALUES (401, '外');"
              "INSERT INTO 工事テーブル(番号, 工事名, データパス) VALUES (501, 'O''Hara', 'X.MDB');"
              "UPDATE 工事テーブル SET 工事名 = '" + nineteen + "' WHERE 番号 = 1;"
              "UPDATE 工事テーブル SET 工事名 = '" + twenty + "' WHERE 番号 = 2;"
              "UPDATE 工事テーブル SET 工事名 = '" + long45 + "' WHERE 番号 = 3;"
              "UPDATE 工事テーブル SET 工事名 = '" + halfWidth + "' WHERE 番号 = 4;"
              "DELETE FROM 備考テーブル;");
    Restore(file, Estimate, 999, 999, RestoreReplaceAll);
    const auto job = [&](int n) { return One(working(), "SELECT 工事名 FROM 工事テーブル WHERE 番号 = " + QString::number(n)); };
    EXPECT_EQ(job(1), nineteen);
    EXPECT_EQ(job(2), "（株）" + QString(17, QChar(u'工')));
    // Whole within the column's 80 columns, no character cut.
    EXPECT_EQ(job(3), "（株）" + QString(37, QChar(u'長')));
    // Two full-width brackets, one letter and 60 more take 4 + 1 + 60 = 65 columns, so this name
    // is widened but not cut.
    EXPECT_EQ(job(4), "（a）" + QString(60, QChar('b')));
    EXPECT_EQ(job(501), "O'Hara");
    // A job the backup lacks returns as an empty slot: no name, a data path built from its number
    // padded to three digits, and 0 for both numbers.
    EXPECT_EQ(One(working(), "SELECT quote(工事名)||データパス||職長番号||現場番号 FROM 工事テーブル WHERE 番号 = 12"),
              "NULLGENBA012.MDB00");
    EXPECT_EQ(One(working(), "SELECT count(*) FROM 取引先テーブル WHERE 会社コード BETWEEN 1 AND 400"), "400");
    EXPECT_EQ(One(working(), "SELECT 会社名 FROM 取引先テーブル WHERE 会社コード = 401"), "外");
    // The 500 slots, with job 12 filled in again, and the added 501.
    EXPECT_EQ(One(working(), "SELECT count(*) FROM 工事テーブル"), "501");
    // The remarks have no slots to refill, so an empty table stays empty.
    EXPECT_EQ(One(working(), "SELECT count(*) FROM 備考テーブル"), "0");
    // The same file twice gives the same masters.
    const QStringList once = Masters(working());
    Restore(file, Estimate, 999, 999, RestoreReplaceAll);
    EXPECT_EQ(Masters(working()), once);
}

TEST_F(BackupTest, LongJobNamesKeepWholeCharactersWithinTheColumn)
{
    // A full-width character takes two columns of the 80: 45 of them are cut to 40, and after 79
    // letters one more no longer fits and is dropped whole. In the last case 78 + 1 leaves a
    // single column, which the emoji takes with both its UTF-16 halves, and y falls away. The
    // brackets widen here even in a short name, so the length limit is not applied by this
    // function.
    const struct {
        QString name, restored;
    } cases[] = {
        {"a(b)c", "a（b）c"},
        {"（全角）", "（全角）"},
        {QString(45, QChar(u'漢')), QString(40, QChar(u'漢'))},
        {QString(79, QChar('x')) + "漢", QString(79, QChar('x'))},
        {QString(39, QChar(u'漢')) + "x😀y", QString(39, QChar(u'漢')) + "x😀"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RestoredLongJobName(c.name), c.restored) << c.name.toStdString();
}

TEST_F(BackupTest, AFailedRestoreLeavesTheWorkingFileByteForByte)
{
    for (long n : {1, 2})
        Store(working(), Estimate, n, 20, "元");
    const QString file = Backup(Estimate, 999, 999);
    // Stored after the backup, so a restore that went through in part would change or remove it.
    Store(working(), Estimate, 3, 5, "後");
    // The working file refuses a master row half-way, after the documents.
    Raw(working(), "CREATE TRIGGER refuse BEFORE INSERT ON 取引先テーブル WHEN NEW.会社コード = 300 "
                   "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    const QString missingColumn = folder + "/Delbrane20000101000000.mdb";
    ASSERT_TRUE(QFile::copy(file, missingColumn));
    Raw(missingColumn, "ALTER TABLE 請書テーブル DROP COLUMN 備考５;");
    const QString damaged = drive.writeFile("backups/Delbrane20000101000001.mdb", Bytes(file).left(5000));
    const QString notADatabase = drive.writeFile("backups/Delbrane20000101000002.mdb", "no database");
    // Read after the trigger is in place, because creating it changes the working file too.
    const QByteArray before = Bytes(working());

    // The first two cases fail while rows are being written and need everything undone; the others
    // are bad or unsuitable sources. The working file and the backup template are refused as
    // sources with the same message.
    const struct {
        QString file;
        RestoreMode mode;
        QString cause;
    } cases[] = {
        {file, RestoreReplaceAll, "制約に違反したため"},
        {file, RestoreOverwrite, "制約に違反したため"},
        {missingColumn, RestoreReplaceAll, "備考５"},
        {damaged, RestoreReplaceAll, ""},
        {notADatabase, RestoreOverwrite, "バックアップファイルではありません"},
        {working(), RestoreReplaceAll, "作業中のデータベース"},
        {BackupTemplatePath(), RestoreReplaceAll, "作業中のデータベース"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QString failure;
        EXPECT_FALSE(RestoreBackupFile(DbConnection, c.file, AllKinds, 0, 0, c.mode, &failure));
        EXPECT_FALSE(failure.isEmpty());
        EXPECT_TRUE(failure.contains(c.cause)) << failure.toStdString();
        // Neither SQLite's words nor a statement reach the message.
        EXPECT_FALSE(failure.contains("disk is full") || failure.contains("INSERT") || failure.contains("SELECT"))
            << failure.toStdString();
        // Checked after each case, so the next one starts from the same file. Comparing bytes is
        // stricter than comparing rows, as it also shows changes outside the tables' contents.
        EXPECT_EQ(Bytes(working()), before);
    }
    EXPECT_EQ(killharness::IntegrityCheck(working()), "ok");
}

TEST_F(BackupTest, AJetFileOfferedAsABackupIsConvertedReadAndRefusedUntouched)
{
    const QString jet = folder + "/Delbrane20200101000000.mdb";
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARVEL_FIXTURES "/jet/DateTestDatabase.mdb"), jet));
    // QFile::copy takes over the permissions of the source, which may be read-only. With write
    // access granted, unchanged bytes show that the restore left the file alone, not that it was
    // unable to write.
    QFile::setPermissions(jet, QFile::ReadOwner | QFile::WriteOwner);
    Store(working(), Estimate, 1, 2, "元");
    const QByteArray jetBefore = Bytes(jet);
    const QByteArray before = Bytes(working());
    QString failure;
    EXPECT_FALSE(RestoreBackupFile(DbConnection, jet, Estimate, 999, 999, RestoreReplaceAll, &failure));
    EXPECT_TRUE(failure.contains("バックアップファイルではありません")) << failure.toStdString();
    EXPECT_EQ(Bytes(jet), jetBefore);
    EXPECT_EQ(Bytes(working()), before);
    // The conversion leaves no second file beside the one offered.
    EXPECT_EQ(FolderFiles(), QStringList{"Delbrane20200101000000.mdb"});
}
