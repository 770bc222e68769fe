// The fix-ups of stored header rows, with "today" fixed.
#include "db/FixData.h"
#include "db/Hannbai.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Dao.h"
#include "tests/db/DbFixture.h"

#include <QFile>

using namespace vb;

namespace {

// Puts header rows into a fresh working database, runs FixDocumentData on it over an ADO
// connection and reads the rows back through DAO. Rows go in by way of header(), and run() opens
// and closes its own connection around one repair. The date repair depends on the current year, so
// the fixture holds the clock at June 2020. The widest test repairs one copy of a file with
// FixRowByRow and the other with run(), and wants both to end with the same rows.
class FixData : public DbDrive {
protected:
    void SetUp() override
    {
        // The base has to go first: it puts the template on the drive that copyTemplate() copies
        // from.
        DbDrive::SetUp();
        copyTemplate();
        vb::SetClock([] { return QDateTime(QDate(2020, 6, 15), QTime(10, 0)); });
    }
    void TearDown() override { vb::SetClock({}); }

    // The values are pasted into the statement as they come, so the caller writes SQL literals:
    // #2020/04/01# for a date, a quoted text with inner quotes doubled, or NULL.
    void header(const QString& kind, int no, const QString& date, const QString& valid,
                const QString& remark = "NULL", const QString& remarkNo = "NULL")
    {
        exec(working(), "INSERT into " + kind + "テーブル(" + kind + "Ｎｏ,日付,有効期限,備考Ｎｏ５,備考５) values("
                            + QString::number(no) + ", " + date + ", " + valid + ", " + remarkNo + ", " + remark + ")");
    }
    QString dateOf(const QString& kind, int no, const QString& column = "日付")
    {
        const Variant v = value(working(), "SELECT " + column + " from " + kind + "テーブル where " + kind + "Ｎｏ=" + QString::number(no));
        return v.isNull() ? "Null" : v.toDate().toString("yyyy/MM/dd");
    }
    Variant remarkNo(const QString& kind, int no)
    {
        return value(working(), "SELECT 備考Ｎｏ５ from " + kind + "テーブル where " + kind + "Ｎｏ=" + QString::number(no));
    }
    void run()
    {
        ADODB::Connection cn;
        ASSERT_EQ(OpenConnection(cn, working()), 0);
        EXPECT_TRUE(FixDocumentData(cn));
        CloseConnection(cn);
    }
};

TEST_F(FixData, DatesOutsideThePlausibleRangeAreMoved)
{
    // A run takes off at most three steps of 12 years, so a second run can move a date again. Row
    // 4 goes from 1990 to 2090 and by 2078 and 2066 to 2054; the second run goes on by 2042 and
    // 2030 to 2018.
    struct Case { const char* kind; int no; const char* date; const char* valid; const char* once; const char* validOnce; const char* twice; };
    // Years up to 1990 gain 100, and those two or more ahead of 2020 lose 12 at a time: 2021/12/31
    // stays, 2022/01/01 becomes 2010. The validity date moves with the issue date and is not
    // judged itself, so row 6, without an issue date, keeps 2099. Rows 7 and 8 are of kinds the
    // repair leaves alone.
    const Case cases[] = {
        {"見積書", 1, "#1920/04/01#", "#1920/05/01#", "2020/04/01", "2020/05/01", "2020/04/01"},
        {"請求書", 2, "#2034/05/01#", "#2034/06/01#", "2010/05/01", "2010/06/01", "2010/05/01"},
        {"請求書", 3, "#2021/12/31#", "#2022/01/31#", "2021/12/31", "2022/01/31", "2021/12/31"},
        {"支払書", 4, "#1990/06/01#", "#1990/07/01#", "2054/06/01", "2054/07/01", "2018/06/01"},
        {"支払書", 5, "#2022/01/01#", "NULL", "2010/01/01", "Null", "2010/01/01"},
        {"見積書", 6, "NULL", "#2099/01/01#", "Null", "2099/01/01", "Null"},
        {"契約書", 7, "#1920/04/01#", "#2099/01/01#", "1920/04/01", "2099/01/01", "1920/04/01"},
        {"納品書", 8, "#2034/05/01#", "NULL", "2034/05/01", "Null", "2034/05/01"},
    };
    for (const Case& c : cases)
        header(QString::fromUtf8(c.kind), c.no, c.date, c.valid);
    run();
    for (const Case& c : cases) {
        EXPECT_EQ(dateOf(QString::fromUtf8(c.kind), c.no), c.once) << c.no;
        EXPECT_EQ(dateOf(QString::fromUtf8(c.kind), c.no, "有効期限"), c.validOnce) << c.no;
    }
    run();
    for (const Case& c : cases)
        EXPECT_EQ(dateOf(QString::fromUtf8(c.kind), c.no), c.twice) << c.no;
}

TEST_F(FixData, RemarkFiveIsRelinkedByItsText)
{
    exec(working(), "UPDATE 備考テーブル set 備考内容='雨天順延' where Ｎｏ=12");
    exec(working(), "UPDATE 備考テーブル set 備考内容='山田''s 指定' where Ｎｏ=20");
    exec(working(), "UPDATE 備考テーブル set 備考内容='重複' where Ｎｏ=30");
    exec(working(), "UPDATE 備考テーブル set 備考内容='重複' where Ｎｏ=31");
    struct Case { const char* kind; int no; const char* remark; const char* before; const char* after; };
    // A text that is found decides the number, so even 999 turns into 12 in row 1, and 重複, held by
    // slots 30 and 31, gives the first. Without a match or a text, 999 is kept and another number
    // becomes Null. Row 8 is a 契約書, which is not re-linked.
    const Case cases[] = {
        {"見積書", 1, "'雨天順延'", "999", "12"},
        {"見積書", 2, "'どれでもない'", "5", "Null"},
        {"見積書", 3, "'どれでもない'", "999", "999"},
        {"請求書", 4, "'山田''s 指定'", "NULL", "20"},
        {"支払書", 5, "'重複'", "1", "30"},
        {"支払書", 6, "NULL", "7", "Null"},
        {"支払書", 7, "NULL", "999", "999"},
        {"契約書", 8, "'雨天順延'", "5", "5"},
    };
    for (const Case& c : cases)
        header(QString::fromUtf8(c.kind), c.no, "#2020/04/01#", "NULL", QString::fromUtf8(c.remark), c.before);
    run();
    for (const Case& c : cases) {
        const Variant v = remarkNo(QString::fromUtf8(c.kind), c.no);
        EXPECT_EQ(v.isNull() ? QString("Null") : v.toString(), c.after) << c.no;
    }
}

TEST_F(FixData, AMissingTableRaisesAndLeavesEveryRowAsItWas)
{
    // With the tables complete this row would move to 2020/04/01, so finding 1920 afterwards shows
    // that the run broken off by the missing table kept no change to it.
    header("見積書", 1, "#1920/04/01#", "NULL");
    exec(working(), "Drop Table 支払書テーブル");
    ADODB::Connection cn;
    ASSERT_EQ(OpenConnection(cn, working()), 0);
    EXPECT_THROW(FixDocumentData(cn), RuntimeError);
    CloseConnection(cn);
    EXPECT_EQ(dateOf("見積書", 1), "1920/04/01");
}

// The repairs as the statements and the row-by-row re-linking of remark 5
// that the set-based statements replace, run through the layer.
void FixRowByRow(ADODB::Connection& cn)
{
    const QStringList kinds = {"見積書", "請求書", "支払書"};
    // The year of the issue date decides for both dates; a Null issue date fails the condition and
    // leaves the row out.
    for (const QString& kind : kinds)
        cn.Execute("UPDATE " + kind + "テーブル set 日付 = DateAdd(\"yyyy\",+100,日付), 有効期限 = DateAdd(\"yyyy\",+100,有効期限) where year(日付)<=1990  ");
    // Each kind stands in the list three times, hence the limit of 36 years a run. The steps
    // cannot be merged into one: 2112/02/29 becomes 2100/02/28, as 2100 is no leap year, and ends
    // at 2076/02/28, where 36 years at once would give 2076/02/29.
    for (const QString& kind : {"見積書", "請求書", "支払書", "見積書", "見積書", "請求書", "請求書", "支払書", "支払書"})
        cn.Execute("UPDATE " + kind + "テーブル set 日付 = DateAdd(\"yyyy\",-12,日付), 有効期限 = DateAdd(\"yyyy\",-12,有効期限) where DateDiff(\"yyyy\",now(), 日付 )>1  ");
    // The old numbers have to go before the loop below sets new ones, which this statement would
    // otherwise wipe out.
    for (const QString& kind : kinds)
        cn.Execute("UPDATE " + kind + "テーブル set 備考Ｎｏ５ = Null where  not 備考Ｎｏ５ =999  ");
    for (const QString& kind : kinds) {
        ADODB::Recordset rs;
        // A static recordset is a snapshot, so the updates inside the loop do not disturb the rows
        // being walked.
        rs.Open("SELECT * from " + kind + "テーブル where not 備考５ is Null ", cn, ADODB::adOpenStatic, ADODB::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            QString text = rs.Fields("備考５").Value().toText();
            text.replace("'", "''");
            ADODB::Recordset remark;
            remark.Open("SELECT * from 備考テーブル where 備考内容='" + text + "' ", cn, ADODB::adOpenStatic, ADODB::adLockReadOnly);
            const Variant number = rs.Fields(kind + "Ｎｏ").Value();
            // The update reaches the rows that share the header number, not just the current one.
            // A later row with a match therefore overrides an earlier one, while a row without a
            // match changes nothing.
            if (remark.RecordCount() > 0 && !remark.Fields("Ｎｏ").Value().isNull() && !number.isNull())
                cn.Execute("UPDATE " + kind + "テーブル set 備考Ｎｏ５ =" + NzText(remark.Fields("Ｎｏ").Value()) + " where "
                           + kind + "Ｎｏ=" + NzText(number) + " ");
            remark.Close();
        }
        rs.Close();
    }
}

// Every row of the three header tables as text, sorted.
QStringList HeaderRows(const QString& path)
{
    QStringList rows;
    DAO::Database db = DAO::OpenDatabase(path);
    for (const QString& kind : {"見積書", "請求書", "支払書"}) {
        DAO::Recordset rs = db.OpenRecordset("SELECT * from " + kind + "テーブル", dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            // The kind leads the line so that like rows of two tables stay distinct.
            QStringList fields{kind};
            for (int i = 0; i < rs.Fields().Count(); ++i) {
                const Variant v = rs.Fields(i).Value();
                fields << (v.isNull() ? "Null" : v.toText());
            }
            rows << fields.join('|');
        }
        rs.Close();
    }
    db.Close();
    // The SELECT names no order, so the lists are comparable only once sorted.
    rows.sort();
    return rows;
}

TEST_F(FixData, TheStatementsOverWholeTablesGiveWhatTheRowByRowRepairGave)
{
    struct Remark { int no; const char* text; };
    // Several slots differ just by case, width or a trailing space. Apart from the counts near the
    // end, the test names no winner among them but wants both repairs to choose alike.
    const Remark remarks[] = {
        {12, "雨天順延"}, {13, "abc"}, {14, "ABC"}, {15, "ａｂｃ"}, {16, "山田's"},
        {20, "重複"}, {21, "重複"}, {22, ""}, {23, "末尾 "}, {24, "ｱｵｷ"}, {25, "アオキ"},
    };
    // Slot 22 must hold an empty text and not Null, so a NULL from SqlText is turned into ''. This
    // works because none of the texts contains that word itself.
    for (const Remark& r : remarks)
        exec(working(), "UPDATE 備考テーブル set 備考内容=" + SqlText(QString::fromUtf8(r.text)).replace("NULL", "''")
                            + " where Ｎｏ=" + QString::number(r.no));
    // Number, issue and validity dates, remark text and number. Headers of
    // one kind may share a number: the rows of a number take the number of
    // the last of them whose text is found.
    struct Header { const char* kind; const char* no; const char* date; const char* valid; const char* remark; const char* remarkNo; };
    // In number 7 the second row finds 山田's in slot 16 and the third has no text, so the three
    // rows end at 16, even the one that held 999.
    const Header headers[] = {
        {"見積書", "1", "#1920/04/01#", "#1920/05/01#", "'雨天順延'", "5"},
        {"見積書", "2", "#1990/12/31 23:59:59#", "NULL", "'ABC'", "999"},
        {"見積書", "3", "#1991/01/01#", "#1991/02/01#", "'ＡＢＣ'", "NULL"},
        {"見積書", "4", "NULL", "#2099/01/01#", "'どれでもない'", "999"},
        {"見積書", "5", "#2021/12/31#", "#2022/12/31#", "'重複'", "1"},
        {"見積書", "6", "#2022/01/01#", "#2022/01/31#", "''", "2"},
        {"見積書", "7", "#2112/02/29#", "#2112/02/29#", "'末尾'", "3"},
        {"見積書", "7", "#2070/06/30 08:00:00#", "NULL", "'山田''s'", "4"},
        {"見積書", "7", "#2020/01/01#", "NULL", "NULL", "999"},
        {"請求書", "8", "#2034/05/01#", "#2034/06/01#", "'abc'", "NULL"},
        {"請求書", "8", "#2020/01/01#", "NULL", "'ｱｵｷ'", "NULL"},
        {"請求書", "8", "#2020/01/01#", "NULL", "'どれでもない'", "NULL"},
        {"請求書", "9", "#1896/02/29#", "NULL", "'アオキ'", "NULL"},
        {"請求書", "NULL", "#2020/01/01#", "NULL", "'雨天順延'", "999"},
        {"支払書", "10", "#1990/06/01#", "#1990/07/01#", "'末尾 '", "NULL"},
        {"支払書", "11", "#2020/01/01#", "NULL", "'重複'", "NULL"},
        {"支払書", "11", "#2020/01/01#", "NULL", "'雨天順延'", "NULL"},
        {"支払書", "11", "#2020/01/01#", "NULL", "'abc'", "999"},
    };
    for (const Header& h : headers) {
        const QString kind = QString::fromUtf8(h.kind);
        exec(working(), "INSERT into " + kind + "テーブル(" + kind + "Ｎｏ,日付,有効期限,備考５,備考Ｎｏ５) values(" + h.no + ", "
                            + h.date + ", " + h.valid + ", " + QString::fromUtf8(h.remark) + ", " + h.remarkNo + ")");
    }
    // The copy is taken before either repair, so both start from the same rows.
    const QString reference = file("reference.mdb");
    ASSERT_TRUE(QFile::copy(working(), reference));
    {
        ADODB::Connection cn;
        ASSERT_EQ(OpenConnection(cn, reference), 0);
        FixRowByRow(cn);
        CloseConnection(cn);
    }
    run();
    const QStringList expected = HeaderRows(reference);
    EXPECT_EQ(HeaderRows(working()), expected);
    // The fixture does reach the cases: rows moved both ways, and numbers
    // taken from other rows of the same number.
    EXPECT_EQ(dateOf("請求書", 9), "1996/02/29");
    EXPECT_EQ(value(working(), "SELECT count(*) from 見積書テーブル where 見積書Ｎｏ=7 and 備考Ｎｏ５=16").toDouble(), 3.0);
    EXPECT_EQ(value(working(), "SELECT count(*) from 請求書テーブル where 請求書Ｎｏ=8 and 備考Ｎｏ５=24").toDouble(), 3.0);
    // A second run on both changes each the same way.
    {
        ADODB::Connection cn;
        ASSERT_EQ(OpenConnection(cn, reference), 0);
        FixRowByRow(cn);
        CloseConnection(cn);
    }
    run();
    EXPECT_EQ(HeaderRows(working()), HeaderRows(reference));
}

} // namespace
