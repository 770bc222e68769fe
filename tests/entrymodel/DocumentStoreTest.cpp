// The document store on a real working database: a document saved and read
// back as it was typed, a save that fails leaving the stored version whole,
// and the reading of stored lines.
#include "common/DisplayFormats.h"
#include "common/DocumentDates.h"
#include "common/TaxRule.h"
#include "db/DocumentStore.h"
#include "db/Hannbai.h"
#include "tests/db/DbFixture.h"

#include <functional>

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace vb;

// Works on a copy of the database made for each test. The helpers read single columns by plain
// SQL, so a test can hold the stored value against what OpenDocument makes of it.
class DocumentStore : public DbDrive {
public:
    void SetUp() override
    {
        // The base class sets up first, because copyTemplate is its helper.
        DbDrive::SetUp();
        copyTemplate();
    }
    void TearDown() override
    {
        // The connection may never have been created or may already be closed by the test, so both
        // are asked before closing it.
        if (!cn.isNothing() && cn.State() == ADODB::adStateOpen)
            CloseConnection(cn);
    }
    // Opens the connection on first use and again after a test has closed it, which the failed
    // save test relies on. EXPECT is used because a gtest ASSERT cannot stand in a function that
    // returns a value.
    ADODB::Connection& Connection()
    {
        if (cn.isNothing())
            cn = ADODB::Connection();
        if (cn.State() != ADODB::adStateOpen)
            EXPECT_EQ(OpenConnection(cn, working()), 0);
        return cn;
    }

    // A stored row as "column=value" texts, "<Null>" for Null.
    QString Stored(const QString& sql, const QString& column)
    {
        ADODB::Recordset rs;
        rs.Open(sql, Connection());
        // The end of the recordset is tested before the field is touched, and Null before it is
        // made into text. That keeps a missing row, a Null and an empty text apart in the
        // expectations.
        const QString text = rs.Eof() ? QStringLiteral("<no row>")
                             : rs.Fields(column).Value().isNull() ? QStringLiteral("<Null>")
                                                                 : FieldText(rs.Fields(column));
        rs.Close();
        return text;
    }
    QString Header(const QString& column, const QString& kind = QStringLiteral("見積書"), long number = 12)
    {
        // The kind appears twice, in the table name and in the number column: 見積書 gives 見積書テーブル
        // and 見積書Ｎｏ.
        return Stored(QStringLiteral("SELECT * from %1テーブル where %1Ｎｏ = %2").arg(kind).arg(number), column);
    }
    QString Line(int line, const QString& column, long number = 12)
    {
        return Stored(QStringLiteral("SELECT * from 見積明細 where 見積書Ｎｏ = %1 and 明細行 = %2").arg(number).arg(line), column);
    }
    long LineRows(long number = 12, const QString& kind = QStringLiteral("見積書"))
    {
        ADODB::Recordset rs;
        // The table of the lines drops the last character of the kind, while its number column
        // keeps the full kind: 見積書 gives 見積明細 with 見積書Ｎｏ.
        rs.Open(QStringLiteral("SELECT * from %1明細 where %2Ｎｏ = %3").arg(kind.chopped(1), kind).arg(number), Connection());
        const long rows = rs.RecordCount();
        rs.Close();
        return rows;
    }

    // A complete document that saves without complaint. Tests change just the fields they are
    // about, and several expectations count on its tax rate of 5.
    static DocumentToSave Estimate(long number = 12)
    {
        DocumentToSave d;
        d.kind = QStringLiteral("見積書");
        d.number = number;
        d.issueDate = QStringLiteral("2024/05/06");
        d.validDate = QStringLiteral("2024/06/06");
        d.customerNo = 7;
        d.customerName = QStringLiteral("山田建設");
        d.jobNo = 3;
        d.jobName = QStringLiteral("倉庫改修");
        d.taxClass = TaxExclusive;
        d.taxRate = 5;
        return d;
    }
    // Lines of (code, text, quantity, unit, price, amount); code 0 a blank line.
    static void Fill(LineBuffer& lines, int count, long code = 5)
    {
        for (int line = 1; line <= count; ++line) {
            lines.SetCell(line, ColNumber, line);
            lines.SetCell(line, ColCode, static_cast<int>(code));
            lines.SetCell(line, ColText, QStringLiteral("足場 %1").arg(line));
            lines.SetCell(line, ColQuantity, 2.5);
            lines.SetCell(line, ColUnit, QStringLiteral("式"));
            lines.SetCell(line, ColPrice, 12.5);
            // The amount is set directly and not worked out from quantity and price (2.5 x 12.5 =
            // 31.25), so three lines add up to exactly 93.
            lines.SetCell(line, ColAmount, 31);
            lines.SetCell(line, ColGroup, QStringLiteral("1"));
        }
        // The line count decides how many lines are saved, not the cells that hold values.
        lines.SetLineCount(count);
    }

    ADODB::Connection cn;
};

TEST_F(DocumentStore, ADocumentComesBackAsItWasTyped)
{
    struct Case {
        const char* what;
        // Runs on the prepared document and lines before the save; check then gets the fixture for
        // the raw columns and the document read back.
        std::function<void(DocumentToSave&, LineBuffer&)> edit;
        std::function<void(DocumentStore&, const StoredDocument&)> check;
    };
    const Case cases[] = {
        {"era R 01/05/01",
         [](DocumentToSave& d, LineBuffer&) { d.issueDate = ToWesternDate({"R", "01/05/01"}); },
         [](DocumentStore& t, const StoredDocument& s) {
             // The database holds the western date without an era. The letter is worked out again
             // from the day, so it comes back right as long as the day does.
             EXPECT_EQ(t.Header("日付"), "2019/05/01");
             EXPECT_EQ(s.header.issueDate, "2019/05/01");
             EXPECT_EQ(ToEraDate(s.header.issueDate).letter, "R");
         }},
        {"a 平成 date keeps its era",
         [](DocumentToSave& d, LineBuffer&) { d.validDate = ToWesternDate({"H", "28/05/01"}); },
         [](DocumentStore& t, const StoredDocument& s) {
             EXPECT_EQ(t.Header("有効期限"), "2016/05/01");
             const EraDate era = ToEraDate(s.header.validDate);
             EXPECT_EQ(era.letter, "H");
             EXPECT_EQ(era.text, "28/05/01");
         }},
        {"empty dates",
         [](DocumentToSave& d, LineBuffer&) {
             // A null text and the zero placeholder are two ways to say no date; both must be
             // stored as Null and read as an empty text.
             d.issueDate = QString();
             d.validDate = QStringLiteral("0000/00/00");
         },
         [](DocumentStore& t, const StoredDocument& s) {
             EXPECT_EQ(t.Header("日付"), "<Null>");
             EXPECT_EQ(t.Header("有効期限"), "<Null>");
             EXPECT_EQ(s.header.issueDate, "");
             EXPECT_EQ(s.header.validDate, "");
         }},
        {"numbers typed with zeros and the rate",
         [](DocumentToSave& d, LineBuffer&) {
             // Leading zeros are dropped and an empty number becomes 0. The rate is stored as the
             // number 8 and gets its two decimals back on reading.
             d.customerNo = DocumentNumberOf("007");
             d.jobNo = DocumentNumberOf("");
             d.taxRate = CellValue(QStringLiteral("8.00"));
         },
         [](DocumentStore& t, const StoredDocument& s) {
             EXPECT_EQ(t.Header("得意先Ｎｏ"), "7");
             EXPECT_EQ(t.Header("工事Ｎｏ"), "0");
             EXPECT_EQ(t.Header("消費税率"), "8");
             EXPECT_EQ(s.header.customerNo, 7);
             EXPECT_EQ(s.header.taxRate, "8.00");
         }},
        {"blank names",
         [](DocumentToSave& d, LineBuffer&) {
             // A name of blanks alone is stored like a missing one, as Null, and comes back empty
             // and not as the blanks typed.
             d.customerName = QStringLiteral("   ");
             d.jobName = QString();
         },
         [](DocumentStore& t, const StoredDocument& s) {
             EXPECT_EQ(t.Header("得意先名"), "<Null>");
             EXPECT_EQ(t.Header("工事名"), "<Null>");
             EXPECT_EQ(s.header.customerName, "");
         }},
        {"quotes, percent signs and full-width text",
         [](DocumentToSave& d, LineBuffer& l) {
             // A quote ends an SQL text unless it is doubled. The remark already holds doubled
             // quotes, which must come back as two and not be merged into one.
             d.customerName = QStringLiteral("O'Brien 50%引き ＡＢ");
             d.jobName = QStringLiteral("'%_*' 工事");
             d.remarkNo[2] = 999;
             d.remarkText[2] = QStringLiteral("it's ''100%''");
             l.SetCell(2, ColText, QStringLiteral("鉄筋 'D13' 10%増し"));
             l.SetCell(2, ColUnit, QStringLiteral("m'"));
         },
         [](DocumentStore& t, const StoredDocument& s) {
             EXPECT_EQ(t.Header("得意先名"), QStringLiteral("O'Brien 50%引き ＡＢ"));
             EXPECT_EQ(s.header.jobName, QStringLiteral("'%_*' 工事"));
             EXPECT_EQ(s.header.remarkNo[2], 999);
             EXPECT_EQ(s.header.remarkText[2], QStringLiteral("it's ''100%''"));
             EXPECT_EQ(s.lines[1].text, QStringLiteral("鉄筋 'D13' 10%増し"));
             EXPECT_EQ(s.lines[1].unit, QStringLiteral("m'"));
         }},
        {"a blank line in the middle",
         [](DocumentToSave&, LineBuffer& l) {
             for (int column = 1; column < 8; ++column)
                 l.SetCell(2, column, QString());
         },
         [](DocumentStore& t, const StoredDocument& s) {
             EXPECT_EQ(t.Line(2, "摘要Ｃｄ"), "0");
             EXPECT_EQ(t.Line(2, "摘要"), "<Null>");
             EXPECT_EQ(t.Line(2, "数量"), "0");
             EXPECT_EQ(t.Line(2, "単位"), "<Null>");
             EXPECT_EQ(t.Line(2, "金額"), "0");
             EXPECT_EQ(t.Line(2, "合計フラグ"), "<Null>");
             ASSERT_EQ(s.lines.size(), 3u);
             LineBuffer shown;
             shown.Load(s.lines);
             // The zeros stored for the blank line must not show up on screen, so the cells joined
             // together have to give an empty text.
             const LineCells blank = shown.Shown(2);
             EXPECT_EQ(blank.code + blank.text + blank.quantity + blank.price + blank.amount, "");
         }},
        {"line values",
         [](DocumentToSave&, LineBuffer& l) {
             // Cells may hold text as typed, with leading zeros, thousands separators or a blank
             // in front. The columns must get the plain values, for instance 1,851,750 as 1851750.
             l.SetCell(1, ColCode, QStringLiteral("005"));
             l.SetCell(1, ColQuantity, QStringLiteral("1,234.5"));
             l.SetCell(1, ColPrice, QStringLiteral("1,500"));
             l.SetCell(1, ColAmount, QStringLiteral("1,851,750"));
             l.SetCell(1, ColGroup, QStringLiteral(" 2"));
         },
         [](DocumentStore& t, const StoredDocument& s) {
             EXPECT_EQ(t.Line(1, "摘要Ｃｄ"), "5");
             EXPECT_EQ(t.Line(1, "数量"), "1234.5");
             EXPECT_EQ(t.Line(1, "単価"), "1500");
             EXPECT_EQ(t.Line(1, "金額"), "1851750");
             EXPECT_EQ(t.Line(1, "合計フラグ"), "2");
             EXPECT_EQ(s.lines[0].price, "1500");
         }},
        {"外税 stores the total with tax",
         [](DocumentToSave& d, LineBuffer& l) {
             l.Clear();
             Fill(l, 3);
             l.SetCell(1, ColAmount, 1000);
             l.SetCell(2, ColAmount, 50);
             l.SetCell(3, ColCode, 998);
             // Code 998 is a subtotal and must not be added again. The lines give 1000 + 50 =
             // 1050, the tax of 52.5 rounds up to 53, and the stored total is 1103. With the
             // subtotal counted it would be 2205.
             l.SetCell(3, ColAmount, 1050);
             d.taxClass = TaxExclusive;
             d.taxRate = 5;
         },
         [](DocumentStore& t, const StoredDocument& s) {
             EXPECT_EQ(t.Header("合計金額"), "1103");
             EXPECT_EQ(s.header.total, Currency::FromDouble(1103));
             EXPECT_EQ(s.header.taxClass, TaxExclusive);
         }},
        {"no tax class stores なし",
         [](DocumentToSave& d, LineBuffer&) { d.taxClass = -1; },
         [](DocumentStore& t, const StoredDocument& s) {
             // A class of -1 is not kept: it is stored as 0 and read back as TaxNone. The rate of
             // 5 from Estimate is then left out of the total, which stays 3 x 31 = 93.
             EXPECT_EQ(t.Header("消費税区分"), "0");
             EXPECT_EQ(t.Header("合計金額"), "93");
             EXPECT_EQ(s.header.taxClass, TaxNone);
         }},
    };
    long number = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentToSave document = Estimate(12);
        LineBuffer lines;
        Fill(lines, 3);
        c.edit(document, lines);
        // Each case on a fresh number 12: the one before moves away.
        Connection().Execute("UPDATE 見積書テーブル set 見積書Ｎｏ = " + QString::number(++number) + " where 見積書Ｎｏ = 12");
        // The header row has moved to 101, 102 and so on, but its lines still carry number 12 and
        // would mix with those of the next case.
        Connection().Execute("DELETE from 見積明細 where 見積書Ｎｏ = 12");
        // True means that a new header was inserted. It would be false if a header numbered 12
        // were still there.
        EXPECT_TRUE(SaveDocument(Connection(), document, lines));
        const StoredDocument stored = OpenDocument(Connection(), QStringLiteral("見積書"), 12);
        EXPECT_TRUE(stored.hasHeader);
        c.check(*this, stored);
    }
}

TEST_F(DocumentStore, SavingAgainReplacesTheLinesAndUpdatesTheHeader)
{
    LineBuffer lines;
    Fill(lines, 8);
    EXPECT_TRUE(SaveDocument(Connection(), Estimate(), lines));
    EXPECT_EQ(LineRows(), 8);
    // Set by hand so that the check below can tell an update in place from a row deleted and
    // inserted anew, which would lose the 4.
    Connection().Execute("UPDATE 見積書テーブル set 行Ｎｏ = 4 where 見積書Ｎｏ = 12");

    DocumentToSave changed = Estimate();
    changed.customerName = QStringLiteral("田中工務店");
    // With fewer lines than before, the old rows 6 to 8 must go; otherwise they would reappear
    // when the document is opened.
    lines.SetLineCount(5);
    // False, because the header of number 12 exists already and is updated.
    EXPECT_FALSE(SaveDocument(Connection(), changed, lines));
    EXPECT_EQ(LineRows(), 5);
    EXPECT_EQ(Line(5, "摘要"), QStringLiteral("足場 5"));
    EXPECT_EQ(Line(6, "摘要"), "<no row>");
    EXPECT_EQ(Header("得意先名"), QStringLiteral("田中工務店"));
    EXPECT_EQ(Header("行Ｎｏ"), "4");

    // Every kind, each in its own tables.
    for (const QString& kind : {QStringLiteral("請書"), QStringLiteral("納品書"), QStringLiteral("支払書")}) {
        DocumentToSave other = Estimate(12);
        other.kind = kind;
        // Each kind counts its numbers on its own, so 12 is new in each of these tables although
        // the estimate 12 exists.
        EXPECT_TRUE(SaveDocument(Connection(), other, lines)) << kind.toStdString();
        EXPECT_EQ(LineRows(12, kind), 5) << kind.toStdString();
        EXPECT_EQ(OpenDocument(Connection(), kind, 12).lines.size(), 5u) << kind.toStdString();
    }
    // Saving the other kinds must not have touched the lines of the estimate with the same number.
    EXPECT_EQ(LineRows(), 5);
}

TEST_F(DocumentStore, AFailedSaveLeavesTheStoredVersionWhole)
{
    {
        LineBuffer lines;
        Fill(lines, 4);
        EXPECT_TRUE(SaveDocument(Connection(), Estimate(), lines));
        // Closed so that the file can be changed through SQLite directly; the next call of
        // Connection opens it again.
        CloseConnection(cn);
    }
    // The database refuses one line's text, as a full disk or a damaged file
    // would refuse a write half way.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(working()).constData(), &db), SQLITE_OK);
        // A trigger is kept in the database file, so it also acts on the connection opened later.
        // ABORT undoes just the statement that failed, so the rows written before it go away only
        // if the save rolls its whole transaction back.
        const char* trigger = "CREATE TRIGGER refuse BEFORE INSERT ON \"見積明細\" WHEN NEW.\"摘要\" = 'boom' "
                              "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END";
        ASSERT_EQ(sqlite3_exec(db, trigger, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    LineBuffer lines;
    Fill(lines, 6);
    // The refused line is the fifth of six, so the failure comes in the middle of the lines and
    // not at the first write.
    lines.SetCell(5, ColText, QStringLiteral("boom"));
    DocumentToSave changed = Estimate();
    changed.customerName = QStringLiteral("田中工務店");
    try {
        SaveDocument(Connection(), changed, lines);
        // Reached only when no exception came. Without it the test would pass the catch block by
        // unnoticed.
        ADD_FAILURE() << "the refused save reported success";
    } catch (const RuntimeError& e) {
        // SQLite's own words are kept for the log.
        EXPECT_TRUE(e.details().contains("disk I/O error")) << e.details().toStdString();
    }
    // The old name and all four old lines must be back, which shows that header and lines are
    // saved as one unit.
    EXPECT_EQ(Header("得意先名"), QStringLiteral("山田建設"));
    EXPECT_EQ(LineRows(), 4);
    const StoredDocument stored = OpenDocument(Connection(), QStringLiteral("見積書"), 12);
    ASSERT_EQ(stored.lines.size(), 4u);
    EXPECT_EQ(stored.lines[3].text, QStringLiteral("足場 4"));

    // A date that is no date stops the save before anything is written.
    lines.SetCell(5, ColText, QStringLiteral("足場 5"));
    // The text refused by the trigger has been replaced first, so the date is the one remaining
    // reason to fail: February 2024 has 29 days.
    changed.issueDate = QStringLiteral("2024/02/30");
    EXPECT_THROW(SaveDocument(Connection(), changed, lines), RuntimeError);
    EXPECT_EQ(Header("日付"), "2024/05/06");
    EXPECT_EQ(LineRows(), 4);
}

TEST_F(DocumentStore, OpeningLeavesOutTheBlankLinesAtTheEnd)
{
    // Writes rows directly, without SaveDocument, to get gaps in the numbers and lines without a
    // header. Code and text are filled in by a single arg call, so a percent sign inside the text
    // is not taken for a place to fill.
    const auto insertLine = [this](long number, int line, const char* code, const char* text, double quantity, double amount) {
        Connection().Execute(QStringLiteral("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) "
                                            "values (%1, %2, %3, %4, %5, NULL, 0, %6, NULL)")
                                 .arg(number)
                                 .arg(line)
                                 .arg(QString::fromUtf8(code), SqlText(QString::fromUtf8(text)))
                                 .arg(quantity)
                                 .arg(amount));
    };
    // Lines 1 to 7, 6 and 7 without text, quantity and amount.
    for (int line = 1; line <= 5; ++line)
        insertLine(1, line, "5", "足場", 1, 100);
    // The code 5 does not keep this line: text, quantity and amount decide whether a line is
    // blank.
    insertLine(1, 6, "5", "", 0, 0);
    insertLine(1, 7, "0", "", 0, 0);
    // A lone subtotal line of amount 0 at the end counts as blank; a blank
    // line in the middle stays.
    insertLine(2, 1, "5", "足場", 1, 100);
    insertLine(2, 2, "0", "", 0, 0);
    insertLine(2, 3, "5", "足場", 1, 100);
    insertLine(2, 4, "998", "", 0, 0);
    // Every line blank: line 1 stays.
    insertLine(3, 1, "0", "", 0, 0);
    // A document that has rows opens with at least one line, unlike number 5 below, which has no
    // rows and opens empty.
    insertLine(3, 2, "0", "", 0, 0);
    // Stored numbers with gaps.
    insertLine(4, 1, "5", "a", 1, 1);
    // Reading returns the rows that exist and does not fill the gaps: three lines, the last still
    // numbered 8.
    insertLine(4, 3, "5", "b", 1, 1);
    insertLine(4, 8, "5", "c", 1, 1);

    const auto opened = [this](long number) { return OpenDocument(Connection(), QStringLiteral("見積書"), number); };
    EXPECT_EQ(opened(1).lines.size(), 5u);
    EXPECT_EQ(opened(2).lines.size(), 3u);
    EXPECT_EQ(opened(3).lines.size(), 1u);
    const StoredDocument gaps = opened(4);
    ASSERT_EQ(gaps.lines.size(), 3u);
    EXPECT_EQ(gaps.lines[2].number, "8");
    // No header was stored for number 4, yet its lines are returned, so a caller has to look at
    // hasHeader before using the header fields.
    EXPECT_FALSE(gaps.hasHeader);
    EXPECT_TRUE(opened(5).lines.empty());
}

TEST_F(DocumentStore, TheHeaderComesBackInTheFormsTheScreenShows)
{
    // Inserted by SQL to get Null columns and a remark number whose text is blank. A Null customer
    // number reads as 0, a Null tax class as -1 and a Null rate as an empty text, so a missing
    // rate differs from a rate of 0.
    Connection().Execute("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,消費税区分,消費税率,合計金額,"
                         "備考Ｎｏ１,備考１,備考Ｎｏ５,備考５) values (20, #2016/05/01#, NULL, 'x', 1234, NULL, NULL, 0, 3, '雨天順延', 12, '  ')");
    // A tax class of 7 is none of the known ones and is read like a missing one, as -1, while the
    // rate beside it is still used.
    Connection().Execute("INSERT into 見積書テーブル(見積書Ｎｏ,消費税区分,消費税率) values (21, 7, 10)");
    const StoredDocument doc = OpenDocument(Connection(), QStringLiteral("見積書"), 20);
    ASSERT_TRUE(doc.hasHeader);
    // The reverse of the lines without a header: a header without lines is a valid document.
    EXPECT_TRUE(doc.lines.empty());
    EXPECT_EQ(doc.header.issueDate, "2016/05/01");
    EXPECT_EQ(doc.header.validDate, "");
    EXPECT_EQ(doc.header.customerNo, 0);
    EXPECT_EQ(FormatPartyNumber(doc.header.jobNo), "1234");
    EXPECT_EQ(doc.header.taxClass, -1);
    EXPECT_EQ(doc.header.taxRate, "");
    EXPECT_EQ(doc.header.remarkNo[0], 3);
    EXPECT_EQ(doc.header.remarkText[0], QStringLiteral("雨天順延"));
    EXPECT_EQ(doc.header.remarkNo[4], 0); // remark 5 without text shows no number
    const StoredDocument other = OpenDocument(Connection(), QStringLiteral("見積書"), 21);
    EXPECT_EQ(other.header.taxClass, -1);
    EXPECT_EQ(other.header.taxRate, "10.00");

    // The kind becomes part of the table names, which cannot be quoted like a text value, so a
    // kind that is not known has to end in an exception.
    EXPECT_THROW(OpenDocument(Connection(), QStringLiteral("見積書テーブル; DROP"), 1), RuntimeError);
    EXPECT_EQ(DocumentNumberOf("0012"), 12);
    // A text that is no number gives 0, the same as an empty box, and raises no error.
    EXPECT_EQ(DocumentNumberOf("abc"), 0);
}

} // namespace
