// Japanese text order in ORDER BY, the case-blind comparison of text columns
// (=, <, IN, joins, indexes), and files whose text indexes were built before.
#include "Fixture.h"

#include <algorithm>
#include <cstring>

#include "platform/db/Collation.h"

#include <sqlite3.h>

using namespace vb;
using dbtest::Connect;

namespace {

struct Row {
    int code;
    const char* name;  // nullptr: Null
};

// Groups in the Japanese order; the names of one group are equal in it, so
// their codes decide.
const std::vector<std::vector<Row>> kOrderedGroups = {
    {{5, nullptr}},
    {{9, ""}},
    {{3, "１２３"}, {14, "123"}},
    {{2, "ＡＢＣ"}, {7, "abc"}, {11, "ａｂｃ"}, {16, "ABC"}},
    {{1, "abd"}},
    {{4, "ｱｵｷ"}, {12, "あおき"}, {15, "アオキ"}},
    {{6, "あおぎ"}},           // a voiced mark still counts
    {{18, "かす"}},
    {{8, "ｶﾞｽ"}, {13, "ガス"}},  // a half-width voiced mark is the same mark
    {{17, "亜細亜建設"}},       // kanji in JIS order: 亜 安 青 鈴 (鈴 comes before 青 by code point)
    {{10, "安藤工務店"}},
    {{19, "青木"}},
    {{20, "鈴木"}},
};

QString label(const Row& r) { return (r.name ? QString::fromUtf8(r.name) : QStringLiteral("<null>")) + QLatin1Char('#') + QString::number(r.code); }

// The rows in the order of the groups (or the reverse), and within a group
// by code (or the reverse).
QStringList labels(const std::vector<std::vector<Row>>& groups, bool groupsDescending, bool codesDescending = false)
{
    QStringList out;
    for (size_t g = 0; g < groups.size(); ++g) {
        std::vector<Row> group = groups[groupsDescending ? groups.size() - 1 - g : g];
        if (codesDescending)
            std::reverse(group.begin(), group.end());
        for (const Row& r : group)
            out << label(r);
    }
    return out;
}

// A statement run on a raw connection (the files made here stand for ones
// written before this program compared texts as it does now).
void runRaw(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
    sqlite3_free(err);
}

int scalarRaw(sqlite3* db, const char* sql, QString* text = nullptr)
{
    sqlite3_stmt* st = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        value = sqlite3_column_int(st, 0);
        if (text)
            *text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return value;
}

} // namespace

class TextOrderTest : public dbtest::DbTest {
protected:
    ADODB::Connection cn;
    void SetUp() override
    {
        DbTest::SetUp();
        cn.Open(Connect(file));
        for (const auto& group : kOrderedGroups)
            for (const Row& r : group)
                cn.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,得意先名) values (%1, %2)")
                               .arg(r.code)
                               .arg(r.name ? QStringLiteral("'%1'").arg(QString::fromUtf8(r.name)) : QStringLiteral("NULL")));
    }
    void TearDown() override { cn.Close(); }

    QStringList adoRows(const QString& sql)
    {
        ADODB::Recordset rs;
        rs.Open(sql, cn, 3, -1, -1);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) {
            const Variant name = rs.Fields(QStringLiteral("得意先名")).Value();
            out << (name.isNull() ? QStringLiteral("<null>") : name.toText()) + QLatin1Char('#')
                    + QString::number(rs.Fields(QStringLiteral("見積書Ｎｏ")).Value().toInteger());
        }
        return out;
    }
    QStringList names(const QString& where)
    {
        QStringList out;
        for (const QString& row : adoRows(QStringLiteral("SELECT 見積書Ｎｏ, 得意先名 FROM 見積書テーブル WHERE %1 ORDER BY 見積書Ｎｏ").arg(where)))
            out << row.section(QLatin1Char('#'), 0, 0);
        out.sort();
        return out;
    }
};

TEST_F(TextOrderTest, OrderByTextSortsInJapaneseOrderWithTheNextKeyDecidingTies)
{
    const QStringList ascending = labels(kOrderedGroups, false);
    const QStringList descending = labels(kOrderedGroups, true);
    const QStringList codesDescending = labels(kOrderedGroups, false, true);
    const struct {
        const char* sql;
        const QStringList& expected;
    } cases[] = {
        {"SELECT 見積書Ｎｏ, 得意先名 FROM 見積書テーブル ORDER BY 得意先名, 見積書Ｎｏ", ascending},
        {"SELECT * FROM 見積書テーブル ORDER BY [得意先名] ASC, 見積書Ｎｏ;", ascending},
        {"SELECT * FROM 見積書テーブル order by 見積書テーブル.得意先名 Desc, 見積書Ｎｏ", descending},
        // An expression and an alias sort as texts too; Null & '' is the blank text.
        {"SELECT 見積書Ｎｏ, 得意先名 FROM 見積書テーブル ORDER BY Trim(得意先名) & '', 見積書Ｎｏ", ascending},
        {"SELECT 見積書Ｎｏ, 得意先名, 得意先名 AS 名 FROM 見積書テーブル ORDER BY 名, 見積書Ｎｏ DESC", codesDescending},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adoRows(QString::fromUtf8(c.sql)), c.expected) << c.sql;

    // DAO, and a table name followed by its order as a Data control opens it.
    DAO::Database db = DAO::OpenDatabase(file);
    for (const char* source : {"SELECT * FROM 見積書テーブル ORDER BY 得意先名, 見積書Ｎｏ", "見積書テーブル order by 得意先名, 見積書Ｎｏ"}) {
        DAO::Recordset rs = db.OpenRecordset(QString::fromUtf8(source), dbOpenSnapshot);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) {
            const Variant name = rs(QStringLiteral("得意先名"));
            out << (name.isNull() ? QStringLiteral("<null>") : name.toText()) + QLatin1Char('#')
                    + QString::number(rs(QStringLiteral("見積書Ｎｏ")).toInteger());
        }
        EXPECT_EQ(out, ascending) << source;
    }
    db.Close();
}

TEST_F(TextOrderTest, ComparisonsIgnoreCaseAndKeepWidthAndKanaApart)
{
    const struct {
        const char* where;
        QStringList expected;
    } cases[] = {
        {"得意先名 = 'abc'", {"ABC", "abc"}},
        {"得意先名 = 'ａｂｃ'", {"ＡＢＣ", "ａｂｃ"}},
        {"'ＡＢＣ' = 得意先名", {"ＡＢＣ", "ａｂｃ"}},
        {"得意先名 = 'ｱｵｷ'", {"ｱｵｷ"}},
        {"得意先名 = 'アオキ'", {"アオキ"}},
        {"得意先名 = 'あおき'", {"あおき"}},
        {"得意先名 = 'ガス'", {"ガス"}},
        {"得意先名 = ''", {""}},
        {"得意先名 IN ('ＡＢＣ', 'ｶﾞｽ', '青木')", {"ＡＢＣ", "ａｂｃ", "ｶﾞｽ", "青木"}},
        {"得意先名 <> 'ABC' AND 得意先名 < 'z'", {"", "123", "abd"}},
        {"得意先名 >= 'ａｂｃ' AND 得意先名 <= 'ＡＢＣ'", {"ＡＢＣ", "ａｂｃ"}},
        {"得意先名 Like 'AB%'", {"ABC", "abc", "abd"}},
    };
    // Once by scanning the table, once through an index on the column.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            cn.Execute("CREATE INDEX 得意先名 ON 見積書テーブル (得意先名)");
        for (const auto& c : cases) {
            QStringList expected = c.expected;
            expected.sort();
            EXPECT_EQ(names(QString::fromUtf8(c.where)), expected) << c.where << (pass ? " (index)" : "");
        }
    }
    // A join on text columns, from either side.
    cn.Execute("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要) values (1, 1, 'Ａｂｃ')");
    for (const char* on : {"見積書テーブル.得意先名 = 見積明細.摘要", "見積明細.摘要 = 見積書テーブル.得意先名"}) {
        QStringList joined;
        for (const QString& row : adoRows(QStringLiteral("SELECT 見積書テーブル.見積書Ｎｏ, 得意先名 FROM 見積書テーブル INNER JOIN 見積明細 ON %1 ORDER BY 見積書テーブル.見積書Ｎｏ").arg(QString::fromUtf8(on))))
            joined << row;
        EXPECT_EQ(joined, (QStringList{"ＡＢＣ#2", "ａｂｃ#11"})) << on;
    }
}

TEST_F(TextOrderTest, AUniqueKeyOnTextRefusesTheSameTextInAnotherCase)
{
    cn.Execute("CREATE UNIQUE INDEX 名 ON 見積明細 (摘要)");
    cn.Execute("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要) values (1, 1, 'ａｂｃ')");
    EXPECT_EQ(ErrorOf([&] { cn.Execute("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要) values (1, 2, 'ＡＢＣ')"); }),
              jeterr::DuplicateKey);
    cn.Execute("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要) values (1, 3, 'abc')");
    cn.Execute("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要) values (1, 4, 'ｱ')");
    cn.Execute("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要) values (1, 5, 'ア')");
    ADODB::Recordset rs;
    rs.Open("SELECT count(*) FROM 見積明細", cn);
    EXPECT_EQ(rs.Fields(0).Value().toInteger(), 4);
}

// A file written before the comparison took in full-width letters: its text
// indexes are in the older order, and a lookup through them would miss rows.
class OlderTextIndexTest : public ::testing::Test {
protected:
    TempDrive drive;
    QString file;
    void SetUp() override
    {
        drive.mkdir(QStringLiteral("QTX/QUARVEL"));
        file = drive.path(QStringLiteral("QTX/QUARVEL/Older.mdb"));
    }
    // Written with SQLite's own NOCASE, as such files were.
    void writeOlderFile(const char* index)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        runRaw(db, "CREATE TABLE __jet_links (name TEXT, connect TEXT, source TEXT)");
        runRaw(db, "CREATE TABLE \"取引先\" (\"コード\" LONG, \"名\" TEXT(20) COLLATE NOCASE)");
        runRaw(db, index);
        runRaw(db, "BEGIN");
        int code = 0;
        for (char16_t upper = u'Ａ'; upper <= u'Ｚ'; ++upper)
            for (char16_t letter : {upper, char16_t(upper + (u'ａ' - u'Ａ'))}) {
                const QByteArray name = QString(QChar(letter)).toUtf8();
                runRaw(db, QByteArray("INSERT INTO \"取引先\" VALUES (" + QByteArray::number(++code) + ", '" + name + "')").constData());
            }
        runRaw(db, "COMMIT");
        sqlite3_close_v2(db);
    }
    // What a raw connection with the layer's collations reads of the file.
    int rawScalar(const char* sql)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        dbcore::RegisterCollations(db);
        QString text;
        int value = scalarRaw(db, sql, &text);
        if (QByteArray(sql).contains("integrity_check"))
            value = text == QLatin1String("ok") ? 1 : 0;
        sqlite3_close_v2(db);
        return value;
    }
};

TEST_F(OlderTextIndexTest, IndexesAreRebuiltOnceAndLookupsFindEveryCase)
{
    writeOlderFile("CREATE INDEX \"名\" ON \"取引先\" (\"名\")");
    EXPECT_EQ(rawScalar("PRAGMA integrity_check"), 0);  // the older order, read with today's comparison
    {
        DAO::Database db = DAO::OpenDatabase(file);
        for (const char* letter : {"ｍ", "Ｍ", "ｚ", "Ａ"}) {
            DAO::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT count(*) FROM 取引先 WHERE 名 = '%1'").arg(QString::fromUtf8(letter)), dbOpenSnapshot);
            EXPECT_EQ(rs.Fields(0).Value().toInteger(), 2) << letter;
        }
        db.Close();
    }
    EXPECT_EQ(rawScalar("PRAGMA integrity_check"), 1);
    EXPECT_EQ(rawScalar("PRAGMA application_id"), dbcore::kTextIndexStamp);
}

TEST_F(OlderTextIndexTest, DuplicatesUnderTheWiderComparisonLeaveTheFileAsItWas)
{
    writeOlderFile("CREATE UNIQUE INDEX \"名\" ON \"取引先\" (\"名\")");
    DAO::Database db = DAO::OpenDatabase(file);
    DAO::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT count(*) FROM 取引先"), dbOpenSnapshot);
    EXPECT_EQ(rs.Fields(0).Value().toInteger(), 52);
    rs.Close();
    db.Close();
    EXPECT_EQ(rawScalar("PRAGMA application_id"), 0);  // tried again at the next opening
}

TEST(TextComparison, IgnoresCaseOnlyAndOrdersByCodePoint)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"abc", "ABC", 0},
        {"ａｂｃ", "ＡＢＣ", 0},
        {"Ａｂｃ商事", "ａＢＣ商事", 0},
        {"株式会社Ａ", "株式会社ａ", 0},   // they part inside a letter's bytes
        {"あＡ", "あａｂ", -1},
        {"ÉCOLE", "école", 0},
        {"abc", "ａｂｃ", -1},   // width stays
        {"ｱ", "ア", 1},          // so does kana type
        {"あ", "ア", -1},
        {"ab", "abc", -1},
        {"", "a", -1},
        {"[", "A", -1},          // "[" sits between the upper and lower case letters: case folds down, as in SQLite's NOCASE
        {"Ｚ", "ａ", 1},
        {"a\xff", "a\xfe", 1},   // bytes that are no UTF-8 keep their order
    };
    for (const auto& c : cases) {
        const int r = dbcore::CompareTextIgnoringCase(c.a, int(strlen(c.a)), c.b, int(strlen(c.b)));
        const int back = dbcore::CompareTextIgnoringCase(c.b, int(strlen(c.b)), c.a, int(strlen(c.a)));
        EXPECT_EQ((r > 0) - (r < 0), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ((back > 0) - (back < 0), -c.expected) << c.b << " / " << c.a;
    }
}
