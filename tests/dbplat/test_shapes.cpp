// The statements the screens compose, one of each shape, written as the
// screens write them (blanks, spellings, value forms), run through the handle
// that runs them there, each followed by a check of what it left or read.
#include "platform/db/Ado.h"
#include "platform/db/Dao.h"
#include "platform/db/DataControl.h"
#include "tests/conv/ErrorOf.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

using namespace vb;

namespace {

QString Text(const Variant& v) { return v.isNull() ? QString() : v.toText(); }

const char* const Digits[] = {"１", "２", "３", "４", "５"};

QString HeaderDdl(const QString& table, const QString& number, bool keyed)
{
    QString sql = QStringLiteral("CREATE TABLE %1 (%2 LONG, 日付 DATETIME, 得意先Ｎｏ LONG, 得意先名 TEXT(255), "
                                 "工事Ｎｏ LONG, 工事名 TEXT(80), 有効期限 DATETIME, 消費税区分 LONG, 消費税率 DOUBLE, "
                                 "合計金額 CURRENCY")
                      .arg(table, number);
    for (const char* d : Digits)
        sql += QStringLiteral(", 備考Ｎｏ%1 LONG, 備考%1 TEXT(255)").arg(QString::fromUtf8(d));
    sql += QStringLiteral(", 行Ｎｏ LONG");
    if (keyed)
        sql += QStringLiteral(", CONSTRAINT %1 PRIMARY KEY (%1)").arg(number);
    return sql + QLatin1Char(')');
}

QString DetailDdl(const QString& table, const QString& number, bool keyed, bool amountFirst = false)
{
    QString sql = QStringLiteral("CREATE TABLE %1 (%2 LONG, 明細行 LONG, 摘要Ｃｄ LONG, 摘要 TEXT(255), 数量 DOUBLE, "
                                 "単位 TEXT(20), %3, 合計フラグ TEXT(3)")
                      .arg(table, number,
                           amountFirst ? QStringLiteral("金額 CURRENCY, 単価 CURRENCY")
                                       : QStringLiteral("単価 CURRENCY, 金額 CURRENCY"));
    if (keyed)
        sql += QStringLiteral(", CONSTRAINT primarykey PRIMARY KEY (%1, 明細行)").arg(number);
    return sql + QLatin1Char(')');
}


// The working database's tables as the screens name them: two kinds (one
// with keys, one whose detail table drops two characters), the work
// tables and the five masters.
void MakeSchema(DAO::Database& db)
{
    db.Execute(HeaderDdl("見積書テーブル", "見積書Ｎｏ", false));
    db.Execute(DetailDdl("見積明細", "見積書Ｎｏ", false));
    db.Execute(HeaderDdl("請書テーブル", "請書Ｎｏ", true));
    db.Execute(DetailDdl("請明細", "請書Ｎｏ", true));
    db.Execute(HeaderDdl("テーブル退避", "見積書Ｎｏ", false));
    db.Execute(DetailDdl("明細退避", "見積書Ｎｏ", false, true));
    db.Execute("CREATE TABLE 取引先テーブル (会社コード LONG, フリガナ TEXT(255), 会社名 TEXT(255), 郵便番号 TEXT(20), "
               "住所1 TEXT(255), 住所2 TEXT(255), TEL1 TEXT(40), TEL2 TEXT(40), FAX TEXT(40), 備考 TEXT(255), "
               "CONSTRAINT 会社コード PRIMARY KEY (会社コード))");
    QString job = "CREATE TABLE 工事テーブル (番号 LONG, 工事名 TEXT(80), データパス TEXT(255), 取引先コード LONG";
    for (const char* sd : {"SD10", "SD13", "SD16", "SD19", "SD22", "SD25", "SD29", "SD32", "SD35", "SD38", "SD41", "SD51"})
        job += QStringLiteral(", %1 DOUBLE").arg(QString::fromUtf8(sd));
    db.Execute(job + ", 支給形態 DOUBLE, 予備 TEXT(255), 職長番号 LONG, 現場番号 LONG)");
    db.Execute("CREATE TABLE 摘要テーブル (コード LONG, 摘要 TEXT(255), 初期単位 TEXT(20), 基本単価 CURRENCY)");
    db.Execute("CREATE TABLE 備考テーブル (Ｎｏ LONG, 備考内容 TEXT(255))");
    db.Execute("CREATE TABLE 単位テーブル (Ｎｏ LONG, 単位 TEXT(20))");
}

struct Write {
    char via;             // 'A' DbConnection.Execute, 'D' DaoDb.Execute, 'F' the same with dbFailOnError
    const char* sql;
    const char* check;    // a SELECT and the fields it shows
    const char* fields;
    const char* expected;
    int error = 0;        // the error the statement raises, 0 for none
};

class ShapesTest : public ::testing::Test {
protected:
    TempDrive drive;
    QString file;
    ADODB::Connection cn;              // DbConnection
    DAO::Database db;                  // DaoDb

    void SetUp() override
    {
        drive.mkdir(QStringLiteral("QTX/QUARVEL"));
        file = drive.path(QStringLiteral("QTX/QUARVEL/Delbrane.mdb"));
        DAO::Database made = DAO::DBEngine.CreateDatabase(file, DAO::dbLangJapanese);
        MakeSchema(made);
        made.Close();
        cn.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";Persist Security Info=False");
        db = DAO::DBEngine.Workspaces(0).OpenDatabase(file);
    }
    void TearDown() override
    {
        if (cn.State() == ADODB::adStateOpen)
            cn.Close();
        if (db.isOpen())
            db.Close();
    }

    // Every row of a SELECT through a static ADO recordset, the named
    // fields (or field indexes) joined by "|", rows by ";".
    QString rows(const QString& sql, const QString& fields)
    {
        ADODB::Recordset rs;
        rs.Open(sql, cn, ADODB::adOpenStatic, ADODB::adLockUnspecified, -1);
        return Walk(rs, fields);
    }
    // The same through a DAO dynaset.
    QString daoRows(const QString& sql, const QString& fields)
    {
        DAO::Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);
        return Walk(rs, fields);
    }
    template <class Recordset>
    static QString Walk(Recordset& rs, const QString& fields)
    {
        QStringList out;
        while (!rs.Eof()) {
            QStringList row;
            for (const QString& f : fields.split(QLatin1Char('|'))) {
                bool isIndex = false;
                const int index = f.toInt(&isIndex);
                row << Text(isIndex ? rs.Fields(index).Value() : rs.Fields(f).Value());
            }
            out << row.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        rs.Close();
        return out.join(QLatin1Char(';'));
    }
    template <size_t N>
    void run(const Write (&steps)[N])
    {
        int n = 0;
        for (const Write& s : steps) {
            ++n;
            const QString sql = QString::fromUtf8(s.sql);
            const int error = ErrorOf([&] {
                if (s.via == 'A')
                    cn.Execute(sql, nullptr, -1);
                else
                    db.Execute(sql, s.via == 'F' ? dbFailOnError : 0);
            });
            EXPECT_EQ(error, s.error) << "step " << n << ": " << s.sql;
            EXPECT_EQ(rows(QString::fromUtf8(s.check), QString::fromUtf8(s.fields)), QString::fromUtf8(s.expected))
                << "step " << n << ": " << s.sql;
        }
    }
};


// Saving, copying, setting aside, writing back, deleting, backing up and
// restoring a document, in the order the screens run them.
TEST_F(ShapesTest, WritesOfTheDocumentScreens)
{
    const Write steps[] = {
        // The entry screen saves a new header: dates by SqlDate, names by SqlText.
        {'A', "INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,"
              "合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５) values ( 12,  "
              "#2019/05/01# , 7,  '山田建設' , 3, '外壁塗装' ,  NULL , 1, 5, 15750,  3 ,  'O''Brien様' , 0 ,  NULL , 0 ,  "
              "NULL , 0 ,  NULL , 999 ,  '50%引き*'  ) ",
         "SELECT * from 見積書テーブル where 見積書ＮＯ = 12 ", "日付|得意先Ｎｏ|得意先名|有効期限|消費税率|合計金額|備考１|備考５|行Ｎｏ",
         "2019/05/01|7|山田建設||5|15750|O'Brien様|50%引き*|"},
        // ... and updates it.
        {'A', "UPDATE 見積書テーブル set 日付=#2019/05/02#, 得意先Ｎｏ=7, 得意先名='山田建設', 工事Ｎｏ=3, 工事名='外壁塗装', "
              "有効期限=#2019/06/02#, 消費税区分=1, 消費税率=8, 合計金額=16200.5, 備考Ｎｏ１=3, 備考１='O''Brien様', "
              "備考Ｎｏ２=0, 備考２=NULL, 備考Ｎｏ３=0, 備考３=NULL, 備考Ｎｏ４=0, 備考４=NULL, 備考Ｎｏ５=0, 備考５=NULL "
              "where 見積書Ｎｏ=12 ",
         "SELECT * from 見積書テーブル where 見積書Ｎｏ = 12 ", "日付|有効期限|消費税率|合計金額|備考５",
         "2019/05/02|2019/06/02|8|16200.5|"},
        // Its lines: a coded line, a free line, a blank line.
        {'A', "INSERT into 見積明細(見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( 12, 1 , 5,  '足場' , "
              "10, '式' , 1500, 15000,  '1') ",
         "SELECT * from 見積明細 where 見積書Ｎｏ = 12 order by 明細行 ", "明細行|数量|単価|金額|合計フラグ", "1|10|1500|15000|1"},
        {'A', "INSERT into 見積明細(見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( 12, 2 , 999,  "
              "'手間' , 2.5, '人工' , 1234.5, 3086.25,  '1') ",
         "SELECT Sum(金額) from 見積明細 where 見積書Ｎｏ = 12 ", "0", "18086.25"},
        {'A', "INSERT into 見積明細(見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( 12, 3 , 0,  NULL , "
              "0, NULL , 0, 0,  NULL) ",
         "SELECT * from 見積明細 where 見積書Ｎｏ = 12 and 明細行 <= 2 order by 明細行 ", "明細行|摘要", "1|足場;2|手間"},
        // The print sets the stored document aside: numbers as quoted texts.
        {'A', "DELETE from テーブル退避 ", "SELECT count(*) from テーブル退避 ", "0", "0"},
        {'A', "INSERT into テーブル退避(見積書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,合計金額,"
              "備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５,行Ｎｏ) values(12, "
              "#2019/05/02#, '7', '山田建設', '3', '外壁塗装', #2019/06/02#, '1', '8', '16200.5', '3', 'O''Brien様', '0', "
              "NULL, '0', NULL, '0', NULL, '0', NULL, NULL) ",
         "SELECT 得意先Ｎｏ + 1 AS n, 合計金額 * 2 AS t, 消費税率 / 2 AS r from テーブル退避 ", "n|t|r", "8|32401|4"},
        {'A', "INSERT into 明細退避(見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,金額,単価,合計フラグ) values(12, 2, '999', '手間', "
              "'2.5', '人工', '3086.25', '1234.5', '1') ",
         "SELECT * from 明細退避 ", "摘要Ｃｄ|数量|金額|単価", "999|2.5|3086.25|1234.5"},
        // ... and writes it back after the print.
        {'A', "UPDATE 見積書テーブル set 日付=#2019/05/02#,得意先Ｎｏ=7,得意先名='山田建設',工事Ｎｏ=3,工事名='外壁塗装',"
              "有効期限=NULL,消費税区分='1',消費税率=8,合計金額=16200.5,備考Ｎｏ１=3,備考１='O''Brien様',備考Ｎｏ２=0,"
              "備考２=NULL,備考Ｎｏ３=0,備考３=NULL,備考Ｎｏ４=0,備考４=NULL,備考Ｎｏ５=0,備考５=NULL,行Ｎｏ=NULL where 見積書Ｎｏ=12 ",
         "SELECT * from 見積書テーブル where 見積書Ｎｏ = 12 ", "消費税区分|有効期限|合計金額", "1||16200.5"},
        {'A', "DELETE from 見積明細 where 見積書Ｎｏ = 12 and 明細行 = 2 ", "SELECT count(*) from 見積明細 ", "0", "2"},
        {'A', "INSERT into 見積明細( 見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,金額,単価,合計フラグ) values(12, 2, '999', '手間', "
              "'2.5', '人工', '3086.25', '1234.5', '1') ",
         "SELECT * from 見積明細 where 見積書Ｎｏ = 12 and 明細行 = 2 ", "単価|金額", "1234.5|3086.25"},
        // The search screen copies a document to another kind through DaoDb:
        // names between quotes as they stand, the rest by SqlText.
        {'D', "INSERT into 請書テーブル(請書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,"
              "合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５) values ( 1, "
              "#2020/01/23#, '7', '山田建設', '3', '外壁塗装', #2020/02/23#, '1', '8', '16200.5', '3', 'O''Brien様', NULL, "
              "NULL, NULL, NULL, NULL, NULL, NULL, NULL  ) ",
         "SELECT * from 請書テーブル order by 請書ＮＯ ", "請書Ｎｏ|得意先Ｎｏ|合計金額|備考Ｎｏ２", "1|7|16200.5|"},
        {'D', "INSERT into 請明細(請書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( 1,1,'5','足場','10','式',"
              "'1500','15000','1') ",
         "SELECT * from 請明細 where 請書Ｎｏ = 1 order by 明細行 desc ", "明細行|単価", "1|1500"},
        {'D', "INSERT into 請明細(請書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( 1,2,NULL,'',NULL,'',NULL,"
              "NULL,'') ",
         "SELECT * from 請明細 where 請書Ｎｏ = 1 and 明細行 = 2 ", "摘要Ｃｄ|摘要|数量|単価", "|||"},
        // A line number the key holds already: DaoDb skips it, fail-on-error
        // and DbConnection refuse it.
        {'D', "INSERT into 請明細(請書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( 1,1,'6','別','1','式',"
              "'1','1','1') ",
         "SELECT count(*) from 請明細 ", "0", "2"},
        {'F', "INSERT into 請明細(請書Ｎｏ,明細行,摘要Ｃｄ) values ( 1,1,'6') ", "SELECT count(*) from 請明細 ", "0", "2",
         jeterr::DuplicateKey},
        {'A', "INSERT into 請明細(請書Ｎｏ,明細行,摘要Ｃｄ) values ( 1,1,'6') ", "SELECT count(*) from 請明細 ", "0", "2",
         jeterr::DuplicateKey},
        // The consolidation's total.
        {'D', "UPDATE 請書テーブル set 合計金額 =980 where 請書Ｎｏ = 1 ", "SELECT 合計金額 from 請書テーブル ", "合計金額", "980"},
        // The backup empties a table of its file with DELETE *.
        {'A', "DELETE * from 明細退避 ", "SELECT count(*) from 明細退避 ", "0", "0"},
        // The restore's forms: numbers bare, texts by SqlText, a key as a quoted text.
        {'A', "DELETE from 請明細 where 請書Ｎｏ = 1 and 明細行 = 1 ", "SELECT count(*) from 請明細 ", "0", "1"},
        {'A', "INSERT into 請明細(請書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( 1,'1','5','足場',10,'式',"
              "'1500',15000,'1') ",
         "SELECT * from 請明細 where 請書Ｎｏ >= 1 and 請書Ｎｏ <= 1 order by 明細行 ", "明細行|金額", "1|15000;2|"},
        {'A', "DELETE from 請書テーブル where 請書Ｎｏ >=1 and 請書Ｎｏ<=1 ", "SELECT count(*) from 請書テーブル ", "0", "0"},
        {'A', "DELETE from 見積書テーブル where 見積書Ｎｏ =99 ", "SELECT count(*) from 見積書テーブル ", "0", "1"},
        // Deleting a document from the search screen.
        {'D', "DELETE FROM 見積書テーブル WHERE 見積書Ｎｏ=12 ", "SELECT count(*) from 見積書テーブル ", "0", "0"},
        {'D', "DELETE from 見積明細 where 見積書Ｎｏ = 12 ", "SELECT count(*) from 見積明細 ", "0", "0"},
        // The bulk erase.
        {'A', "DELETE FROM 請書テーブル ", "SELECT count(*) from 請書テーブル ", "0", "0"},
        {'A', "DELETE from 請明細 ", "SELECT count(*) from 請明細 ", "0", "0"},
    };
    run(steps);
}

// The print-time work copy as whole rows: set aside and written back by
// INSERT … SELECT, every value as stored; the deletion of one document.
TEST_F(ShapesTest, TheWorkCopyMovesWholeRows)
{
    const Write steps[] = {
        {'A', "INSERT into 請書テーブル(請書Ｎｏ,日付,得意先名,有効期限,合計金額,備考３) values ( 4, #2019/04/30#, 'O''Brien 100%', "
              "NULL, 98765.4321, ' ' ) ",
         "SELECT count(*) from 請書テーブル ", "0", "1"},
        {'A', "INSERT into 請明細(請書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( 4, 1 , 5, '足場 10%', 0.125, "
              "'式', 1234.5678, 30.25, '1') ",
         "SELECT count(*) from 請明細 ", "0", "1"},
        {'A', "INSERT into テーブル退避(見積書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５,行Ｎｏ) SELECT 請書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５,行Ｎｏ from 請書テーブル where 請書Ｎｏ = 4 ",
         "SELECT * from テーブル退避 where 見積書Ｎｏ <> 4 ", "見積書Ｎｏ", ""},
        {'A', "INSERT into 明細退避(見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,金額,単価,合計フラグ) SELECT 請書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,金額,単価,合計フラグ from 請明細 where 請書Ｎｏ = 4 ",
         "SELECT count(*) from 明細退避 where 見積書Ｎｏ <> 4 ", "0", "0"},
        {'A', "DELETE from 請書テーブル where 請書Ｎｏ = 4 ", "SELECT count(*) from テーブル退避 ", "0", "1"},
        {'A', "DELETE from 請明細 where 請書Ｎｏ = 4 ", "SELECT count(*) from 請明細 ", "0", "0"},
        {'A', "INSERT into 請書テーブル(請書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５,行Ｎｏ) SELECT 見積書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５,行Ｎｏ from テーブル退避 ",
         "SELECT * from 請書テーブル ", "請書Ｎｏ|日付|得意先名|有効期限|合計金額|備考３", "4|2019/04/30|O'Brien 100%||98765.4321| "},
        {'A', "INSERT into 請明細(請書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,金額,単価,合計フラグ) SELECT 見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,金額,単価,合計フラグ from 明細退避 ",
         "SELECT * from 請明細 ", "請書Ｎｏ|摘要|数量|単価|金額", "4|足場 10%|0.125|1234.5678|30.25"},
        {'A', "DELETE FROM 請書テーブル WHERE 請書Ｎｏ=4 ", "SELECT count(*) from 請書テーブル ", "0", "0"},
    };
    run(steps);
}

// The search screen's copy and merge: whole rows under a new number by
// INSERT … SELECT, the dates as literals, the merged lines shifted after the
// highest line so far (from the table they are inserted into), the summed
// total.
TEST_F(ShapesTest, TheCopyAndTheMergeMoveWholeRowsUnderANewNumber)
{
    const Write steps[] = {
        {'A', "INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先名,有効期限,合計金額,備考３) values ( 4, #2019/04/30#, "
              "'O''Brien 100%', #2035/04/20#, 98765.4321, ' ' ) ",
         "SELECT count(*) from 見積書テーブル ", "0", "1"},
        {'A', "INSERT into 見積明細(見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( 4, 3 , 5, '足場 10%', "
              "0.125, '式', 1234.5678, 30.25, '1') ",
         "SELECT count(*), Max(明細行) from 見積明細 where 見積書Ｎｏ = 4 ", "0|1", "1|3"},
        {'A', "INSERT into 請書テーブル(請書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５) SELECT 5, #2035/04/01#, 得意先Ｎｏ,得意先名,工事Ｎｏ,工事名, #2035/05/01#, 消費税区分,消費税率,合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５ from 見積書テーブル where 見積書Ｎｏ = 4 ",
         "SELECT * from 請書テーブル ", "請書Ｎｏ|日付|得意先名|有効期限|合計金額|備考３|行Ｎｏ", "5|2035/04/01|O'Brien 100%|2035/05/01|98765.4321| |"},
        {'A', "INSERT into 請書テーブル(請書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５) SELECT 6, NULL, 得意先Ｎｏ,得意先名,工事Ｎｏ,工事名, NULL, 消費税区分,消費税率,合計金額,備考Ｎｏ１,備考１,備考Ｎｏ２,備考２,備考Ｎｏ３,備考３,備考Ｎｏ４,備考４,備考Ｎｏ５,備考５ from 見積書テーブル where 見積書Ｎｏ = 4 ",
         "SELECT * from 請書テーブル where 請書Ｎｏ = 6 ", "日付|有効期限|合計金額", "||98765.4321"},
        {'A', "INSERT into 請明細(請書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) SELECT 5, 明細行, 摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ from 見積明細 where 見積書Ｎｏ = 4 ",
         "SELECT * from 請明細 ", "請書Ｎｏ|明細行|摘要|数量|単価|金額", "5|3|足場 10%|0.125|1234.5678|30.25"},
        {'A', "INSERT into 見積明細(見積書Ｎｏ,明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) SELECT 4, 明細行 + 3, 摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ from 見積明細 where 見積書Ｎｏ = 4 ",
         "SELECT * from 見積明細 order by 明細行 ", "明細行|摘要|単価", "3|足場 10%|1234.5678;6|足場 10%|1234.5678"},
        {'A', "UPDATE 見積書テーブル set 合計金額 =-4150.5  where 見積書Ｎｏ = 4 ", "SELECT 合計金額 from 見積書テーブル ",
         "合計金額", "-4150.5"},
    };
    run(steps);
}

// The masters as the backup writes them and the restore and the upgrade
// write them back.
TEST_F(ShapesTest, WritesOfTheMasterTables)
{
    const Write steps[] = {
        {'A', "INSERT into 工事テーブル(番号,工事名,データパス,取引先コード,SD10,SD13,SD16,SD19,SD22,SD25,SD29,SD32,SD35,"
              "SD38,SD41,SD51,支給形態,予備,職長番号,現場番号) values ( 7,'外壁','GENBA007.MDB','3','1.5',NULL,NULL,NULL,NULL,"
              "NULL,NULL,NULL,NULL,NULL,NULL,NULL,'2',NULL,0,0 ) ",
         "SELECT * from 工事テーブル order by 番号 ", "番号|工事名|取引先コード|SD10|SD13|支給形態|職長番号", "7|外壁|3|1.5||2|0"},
        {'A', "INSERT into 工事テーブル(番号,データパス,取引先コード,SD10,SD13,SD16,SD19,SD22,SD25,SD29,SD32,SD35,SD38,SD41,"
              "SD51,支給形態,予備,職長番号,現場番号) values ( 8,'GENBA008.MDB',0,0,0,0,0,0,0,0,0,0,0,0,0,0,NULL,0,0 ) ",
         "SELECT * from 工事テーブル WHERE (工事名 IS NOT NULL AND 工事名 > ' ') ", "番号", "7"},
        {'A', "INSERT into 工事テーブル(番号,データパス,職長番号,現場番号) values(9, 'GENBA009.MDB',0,0 ) ",
         "SELECT * from 工事テーブル where 番号 = 9 ", "データパス|職長番号", "GENBA009.MDB|0"},
        {'D', "INSERT into 工事テーブル(番号,データパス) values(10, 'GENBA010.MDB' ) ",
         "SELECT * from 工事テーブル where 職長番号 is NULL ", "番号", "10"},
        {'D', "UPDATE 工事テーブル set 職長番号=0 where 職長番号 is NULL ", "SELECT count(*) from 工事テーブル where 職長番号 = 0 ",
         "0", "4"},
        {'F', "UPDATE 工事テーブル set 工事名 = '足場''s' WHERE 番号 = 8", "SELECT 工事名 from 工事テーブル where 番号 = 8 ",
         "工事名", "足場's"},
        // 一括消去 of the job master blanks every slot by one statement.
        {'F', "UPDATE 工事テーブル SET 工事名 = ' ', データパス = ' ', 取引先コード = 0, 支給形態 = 0",
         "SELECT * from 工事テーブル where 番号 <= 8 order by 番号 ", "番号|工事名|データパス|取引先コード|SD10|支給形態",
         "7| | |0|1.5|0;8| | |0|0|0"},
        {'A', "INSERT into 取引先テーブル(会社コード,フリガナ,会社名,郵便番号,住所1,住所2,TEL1,TEL2,FAX,備考) values ( 5,'ﾔﾏﾀﾞ',"
              "'山田建設','','東京都',' ','03-1','','','' ) ",
         "SELECT * from 取引先テーブル order by 会社コード ", "会社コード|フリガナ|住所2|Tel1|tel2", "5|ﾔﾏﾀﾞ| |03-1|"},
        {'A', "INSERT into 取引先テーブル(会社コード) values(6) ", "SELECT * from 取引先テーブル where 会社コード = 6 ",
         "会社名|フリガナ", "|"},
        {'D', "INSERT into 取引先テーブル(会社コード) values(6) ", "SELECT count(*) from 取引先テーブル ", "0", "2"},
        {'F', "UPDATE 取引先テーブル SET フリガナ = ' ', 会社名 = ' ', 郵便番号 = ' ', 住所1 = ' ', 住所2 = ' ', TEL1 = ' ', "
              "TEL2 = ' ', FAX = ' '",
         "SELECT * from 取引先テーブル order by 会社コード ", "会社コード|フリガナ|会社名|FAX|備考", "5| | | |;6| | | |"},
        {'A', "INSERT into 単位テーブル(Ｎｏ,単位) values ( 3,'ｍ' ) ", "SELECT * from 単位テーブル order by Ｎｏ ", "ｎｏ|単位",
         "3|ｍ"},
        {'A', "INSERT into 摘要テーブル(コード,摘要,初期単位,基本単価) values ( 5,'足場','式','1500.25' ) ",
         "SELECT * from 摘要テーブル order by コード ", "コード|基本単価", "5|1500.25"},
        {'A', "INSERT into 摘要テーブル(コード,摘要,初期単位,基本単価) values ( 998,'小計','',NULL ) ",
         "SELECT * from 摘要テーブル WHERE コード = 998 ", "摘要|初期単位|基本単価", "小計||"},
        {'F', "UPDATE 摘要テーブル SET 摘要 = ' ', 初期単位 = ' ', 基本単価 = 0 WHERE コード<998",
         "SELECT * from 摘要テーブル order by コード ", "コード|摘要|初期単位|基本単価", "5| | |0;998|小計||"},
        {'A', "INSERT into 備考テーブル(Ｎｏ,備考内容) values ( 1,'振込手数料はご負担ください' ) ",
         "SELECT [Ｎｏ],  [備考内容] FROM 備考テーブル WHERE Ｎｏ = 1", "Ｎｏ|備考内容", "1|振込手数料はご負担ください"},
        {'F', "UPDATE 備考テーブル SET 備考内容 = ' '", "SELECT * from 備考テーブル ", "Ｎｏ|備考内容", "1| "},
        {'A', "DELETE from 単位テーブル ", "SELECT count(*) from 単位テーブル ", "0", "0"},
    };
    run(steps);
}

struct Read {
    char via;             // 'B' both DbConnection and DaoDb, 'D' DaoDb only (DAO Like)
    const char* sql;
    const char* fields;
    const char* expected; // every row's fields
};

// Documents and masters to read: two customers share a kana, one slot is
// cleared (one blank), one never used (Null), one kana is full-width.
void Seed(DAO::Database& db)
{
    const char* const docs[] = {
        "(1, #2020/01/05#, 12, 'カ建設', 3, 'A', 100, NULL)",
        "(2, #2020/01/31#, 12, 'ア建設', 3, 'B', 300, 'ABC')",
        "(3, #2020/02/01#, 12, 'サ', 3, 'C', 200, NULL)",
        "(4, #2020/01/15#, 5, 'ア', 3, 'D', 300, '')",
        "(5, #2020/01/31#, 12, 'タ', 4, 'E', 50, '無')",
    };
    for (const char* d : docs)
        db.Execute(QStringLiteral("INSERT into 見積書テーブル(見積書Ｎｏ,日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,合計金額,備考５) values")
                   + QString::fromUtf8(d), dbFailOnError);
    for (int line = 1; line <= 3; ++line)
        db.Execute(QStringLiteral("INSERT into 見積明細(見積書Ｎｏ,明細行,摘要Ｃｄ,単価) values (1, %1, %1, 10)").arg(line),
                   dbFailOnError);
    const char* const customers[] = {
        "(1, 'ｱｲ', '相生')", "(2, 'ｱｲｻﾞﾜ', '相沢')", "(3, ' ', ' ')", "(4, NULL, NULL)",
        "(5, 'ｶﾄｳ', '加藤*建設')", "(6, 'ｱｲ', '阿井')", "(7, 'アイ', '亜衣')",
    };
    for (const char* c : customers)
        db.Execute(QStringLiteral("INSERT into 取引先テーブル(会社コード,フリガナ,会社名) values") + QString::fromUtf8(c),
                   dbFailOnError);
    for (int n = 1; n <= 3; ++n)
        db.Execute(QStringLiteral("INSERT into 工事テーブル(番号,工事名,取引先コード) values (%1, '工事%1', %1)").arg(n),
                   dbFailOnError);
    db.Execute("INSERT into 摘要テーブル(コード,摘要,初期単位,基本単価) values (1, '足場', '式', 1500)", dbFailOnError);
    db.Execute("INSERT into 摘要テーブル(コード,摘要,初期単位,基本単価) values (998, '小計', NULL, 0)", dbFailOnError);
    db.Execute("INSERT into 摘要テーブル(コード,摘要,初期単位,基本単価) values (999, '', NULL, 0)", dbFailOnError);
    db.Execute("INSERT into 備考テーブル(Ｎｏ,備考内容) values (2, 'abc')", dbFailOnError);
    db.Execute("INSERT into 備考テーブル(Ｎｏ,備考内容) values (1, '無')", dbFailOnError);
    db.Execute("INSERT into 単位テーブル(Ｎｏ,単位) values (2, 'ｍ')", dbFailOnError);
    db.Execute("INSERT into 単位テーブル(Ｎｏ,単位) values (1, '式')", dbFailOnError);
}

TEST_F(ShapesTest, ReadsOfTheScreens)
{
    Seed(db);
    const Read reads[] = {
        // The next number of a kind; an empty kind gives Null.
        {'B', "SELECT Max(見積書Ｎｏ) from 見積書テーブル  ", "0", "5"},
        {'B', "SELECT Max(請書ＮＯ) from 請書テーブル  ", "0", ""},
        // A document and its lines.
        {'B', "SELECT * from 見積書テーブル where 見積書ＮＯ = 1 ", "得意先名|日付", "カ建設|2020/01/05"},
        {'B', "SELECT * from 見積明細 where 見積書ＮＯ = 1 order by 明細行 ", "明細行", "1;2;3"},
        {'B', "SELECT * from 見積明細 where 見積書Ｎｏ = 1 and 明細行 <= 2 order by 明細行 ", "明細行|単価", "1|10;2|10"},
        {'B', "SELECT * from 見積明細 where 見積書Ｎｏ = 1 order by 明細行 desc ", "明細行", "3;2;1"},
        // The search: its eight filters with a descending sort and an
        // ascending tie-break, dates written yyyy-mm-dd.
        {'B', "SELECT * FROM 見積書テーブル order by 日付 Desc ,見積書Ｎｏ ", "見積書Ｎｏ", "3;2;5;4;1"},
        {'B', "SELECT * FROM 見積書テーブル where 得意先Ｎｏ = 12 order by 日付 Desc ,見積書Ｎｏ ", "見積書Ｎｏ", "3;2;5;1"},
        {'B', "SELECT * FROM 見積書テーブル where 得意先Ｎｏ = 12 and 工事Ｎｏ = 3 order by 日付 Desc ,見積書Ｎｏ ", "見積書Ｎｏ",
         "3;2;1"},
        {'B', "SELECT * FROM 見積書テーブル where 工事Ｎｏ = 4 order by 見積書Ｎｏ ", "見積書Ｎｏ", "5"},
        {'B', "SELECT * FROM 見積書テーブル where 日付 >= #2020-01-15# and 日付 <= #2020-01-31# order by 日付 Desc ,見積書Ｎｏ ",
         "見積書Ｎｏ", "2;5;4"},
        {'B', "SELECT * FROM 見積書テーブル where 得意先Ｎｏ = 12 and 日付 >= #2020-01-31# and 日付 <= #2020-01-31# order by "
              "見積書Ｎｏ Desc ",
         "見積書Ｎｏ", "5;2"},
        {'B', "SELECT * FROM 見積書テーブル where 工事Ｎｏ = 3 and 日付 >= #2020-01-01# and 日付 <= #2020-01-31# order by "
              "得意先名 ,見積書Ｎｏ ",
         "見積書Ｎｏ", "4;2;1"},
        {'B', "SELECT * FROM 見積書テーブル where 得意先Ｎｏ = 12 and 工事Ｎｏ = 3 and 日付 >= #2020-01-01# and 日付 <= "
              "#2020-12-31# order by 合計金額 Desc ,見積書Ｎｏ ",
         "見積書Ｎｏ", "2;3;1"},
        // The customer lists: code and kana orders, Null and blank names left
        // out; ｱｲ and アイ are the same reading, so their codes decide.
        {'B', "SELECT * FROM 取引先テーブル where Not IsNull(会社名) ORDER BY 会社コード ", "会社コード", "1;2;3;5;6;7"},
        {'B', "SELECT * FROM 取引先テーブル where (Not IsNull(会社名)  and trim(会社名)<>'') ORDER BY 会社コード Desc ",
         "会社コード", "7;6;5;2;1"},
        {'B', "SELECT * FROM 取引先テーブル where (Not IsNull(フリガナ) and trim(フリガナ)<>'') ORDER BY フリガナ ,会社コード Asc",
         "会社コード", "1;6;7;2;5"},
        {'B', "SELECT * from 取引先テーブル order by フリガナ Desc,会社コード Asc", "会社コード", "5;2;1;6;7;3;4"},
        // Kana search: the typed start and any kana after it; half- and
        // full-width kana stay apart.
        {'D', "SELECT * from 取引先テーブル where フリガナ like 'ｱｲｻ*' order by フリガナ ", "会社コード", "2"},
        {'D', "SELECT * from 取引先テーブル where フリガナ like 'ア*' order by フリガナ ", "会社コード", "7"},
        // The masters as the screens read them.
        {'B', "SELECT * from 取引先テーブル order by 会社コード ", "会社コード", "1;2;3;4;5;6;7"},
        {'B', "SELECT * from 工事テーブル order by 番号 ", "番号|工事名|取引先コード", "1|工事1|1;2|工事2|2;3|工事3|3"},
        {'B', "SELECT * from 備考テーブル order by Ｎｏ ", "ｎｏ|備考内容", "1|無;2|abc"},
        {'B', "SELECT * from 単位テーブル order by ＮＯ ", "Ｎｏ|単位", "1|式;2|ｍ"},
        {'B', "SELECT * from 摘要テーブル order by コード ", "コード|初期単位|基本単価", "1|式|1500;998||0;999||0"},
        {'B', "SELECT [会社コード], [フリガナ], [会社名], [郵便番号], [住所1], [住所2], [TEL1], [TEL2], [FAX] FROM 取引先テーブル "
              "WHERE 会社コード = 5 ",
         "会社名|tel1", "加藤*建設|"},
        {'B', "SELECT [コード],  [摘要], [初期単位], [基本単価] FROM 摘要テーブル where コード<998 ", "コード", "1"},
        {'B', "SELECT [Ｎｏ],  [備考内容] FROM 備考テーブル WHERE Ｎｏ = 2", "備考内容", "abc"},
        {'B', "SELECT * FROM 工事テーブル where 番号=2 ", "工事名", "工事2"},
        // The fix-ups: a remark found by its text as Jet compares texts.
        {'B', "SELECT * from 見積書テーブル where not 備考５ is Null  ", "見積書Ｎｏ", "2;4;5"},
        {'B', "SELECT * from 備考テーブル where 備考内容='ABC' ", "Ｎｏ", "2"},
        // The backup's ranges.
        {'B', "SELECT * from 見積書テーブル  order by 見積書Ｎｏ ", "見積書Ｎｏ", "1;2;3;4;5"},
        {'B', "SELECT * from 見積書テーブル where 見積書Ｎｏ >=2 and 見積書Ｎｏ<=3 ", "見積書Ｎｏ", "2;3"},
        {'B', "SELECT * from 見積明細 where 見積書Ｎｏ >= 1 and 見積書Ｎｏ <= 1 ", "明細行", "1;2;3"},
    };
    for (const Read& r : reads) {
        const QString sql = QString::fromUtf8(r.sql), fields = QString::fromUtf8(r.fields);
        if (r.via == 'B')
            EXPECT_EQ(rows(sql, fields), QString::fromUtf8(r.expected)) << "ADO: " << r.sql;
        EXPECT_EQ(daoRows(sql, fields), QString::fromUtf8(r.expected)) << "DAO: " << r.sql;
    }
}

// The search numbers the rows of its result through the dynaset it opened,
// then hands it to the grid's data control, whose record source is a table
// name with an order clause.
TEST_F(ShapesTest, TheSearchNumbersItsResultAndBindsIt)
{
    Seed(db);
    DAO::DBEngine.SetOption(dbMaxLocksPerFile, 40000);
    DAO::Recordset rs = db.OpenRecordset(
        "SELECT * FROM 見積書テーブル where 得意先Ｎｏ = 12 and 日付 >= #2020-01-01# and 日付 <= #2020-12-31# order by 日付 "
        "Desc ,見積書Ｎｏ ",
        dbOpenDynaset);
    ASSERT_GT(rs.RecordCount(), 0);
    rs.MoveLast();
    rs.MoveFirst();
    const long n = rs.RecordCount();
    for (long i = 1; i <= n; ++i) {
        rs.Edit();
        rs.Fields("行Ｎｏ") = Variant(static_cast<int>(i));
        rs.Update();
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
    rs.MoveFirst();
    EXPECT_EQ(rows("SELECT * from 見積書テーブル order by 見積書Ｎｏ ", "見積書Ｎｏ|行Ｎｏ"), "1|4;2|2;3|1;4|;5|3");

    DataControl data5;
    data5.setConnect("Access 2000;");
    data5.setDatabaseName("\\QTX\\QUARVEL\\Delbrane.mdb");
    data5.setRecordSource("見積書テーブル order by 見積書ＮＯ ");
    data5.setRecordset(rs);
    data5.Refresh();
    ASSERT_EQ(data5.Recordset().RecordCount(), 4);
    EXPECT_EQ(Text(data5.Recordset()("見積書ＮＯ")), "3");
    EXPECT_EQ(Text(data5.Recordset().CellValue(3, 0)), "1");

    // Opened from its record source alone it lists the kind in number order.
    DataControl fresh;
    fresh.setDatabaseName("\\QTX\\QUARVEL\\Delbrane.mdb");
    fresh.setRecordSource("見積書テーブル order by 見積書ＮＯ ");
    fresh.Refresh();
    EXPECT_EQ(fresh.Recordset().RecordCount(), 5);
    EXPECT_EQ(Text(fresh.Recordset()("見積書Ｎｏ")), "1");
}

// A master form writes a slot through a dynaset of its own and finds rows
// on its data control's recordset by the criteria the forms compose.
TEST_F(ShapesTest, MasterSlotWritesAndFinds)
{
    Seed(db);
    DAO::Recordset slot = db.OpenRecordset(
        "SELECT [会社コード], [フリガナ], [会社名], [郵便番号], [住所1], [住所2], [TEL1], [TEL2], [FAX] FROM 取引先テーブル "
        "WHERE 会社コード = 4");
    slot.Edit();
    slot.Fields("フリガナ") = Variant(QStringLiteral("ｻﾄｳ"));
    slot.Fields("会社名") = Variant(QStringLiteral("佐藤's"));
    slot.Fields("郵便番号") = Variant(QString());
    // The register step reads each column back before Update and blanks
    // the empty ones.
    EXPECT_EQ(Text(slot.Fields("フリガナ").Value()), "ｻﾄｳ");
    EXPECT_EQ(slot.Fields("郵便番号").Value().toText(), "");
    for (const char* column : {"郵便番号", "住所1", "住所2", "TEL1", "TEL2", "FAX"})
        if (Text(slot.Fields(QString::fromUtf8(column)).Value()).isEmpty())
            slot.Fields(QString::fromUtf8(column)) = Variant(QStringLiteral(" "));
    slot.Update();
    slot.Close();
    EXPECT_EQ(rows("SELECT * from 取引先テーブル where 会社コード = 4 ", "会社名|郵便番号|FAX"), "佐藤's| | ");

    // The bulk clear of the item master keeps the reserved rows.
    DAO::Recordset all = db.OpenRecordset("SELECT [コード],  [摘要], [初期単位], [基本単価] FROM 摘要テーブル where コード<998 ");
    while (!all.Eof()) {
        all.Edit();
        all.Fields("摘要") = Variant(QStringLiteral(" "));
        all.Fields("初期単位") = Variant(QStringLiteral(" "));
        all.Fields("基本単価") = Variant(0);
        all.Update();
        all.MoveNext();
    }
    all.Close();
    EXPECT_EQ(rows("SELECT * from 摘要テーブル order by コード ", "摘要|基本単価"), " |0;小計|0;|0");

    DataControl datKyk;
    datKyk.setDatabaseName("\\QTX\\QUARVEL\\Delbrane.mdb");
    datKyk.setRecordSource("取引先テーブル");
    datKyk.setRecordset(db.OpenRecordset("SELECT * FROM 取引先テーブル "));
    DAO::Recordset rs = datKyk.Recordset();
    const struct {
        bool next;
        const char* criteria;
        int code;          // the current row's code afterwards; 0 for NoMatch
    } finds[] = {
        {false, "会社コード =5", 5},
        {true, "会社コード = 5", 0},
        {false, "会社コード = 005 ", 5},
        {false, "会社コード = 2.6 ", 0},
        {false, "[会社名] LIKE \"*相*\"", 1},
        {true, "[会社名] LIKE \"*相*\"", 2},
        {true, "[会社名] LIKE \"*相*\"", 0},
        {false, "[会社名] LIKE \"*[*]*\"", 5},
        {false, "[会社名] LIKE \"*'s*\"", 4},
        // 検索's own pattern: single quotes, quotes doubled, wildcards bracketed.
        {false, "[会社名] LIKE '*''s*'", 4},
        {false, "[会社名] LIKE '*[*]*'", 5},
        {false, "[会社名] LIKE '*[?]*'", 0},
        {false, "[フリガナ] LIKE \"*ｻﾞ*\"", 2},
        {false, "[会社名] LIKE \"*無い*\"", 0},
    };
    for (const auto& f : finds) {
        const QString before = rs.Bookmark();
        const QString criteria = QString::fromUtf8(f.criteria);
        if (f.next)
            rs.FindNext(criteria);
        else
            rs.FindFirst(criteria);
        EXPECT_EQ(rs.NoMatch(), f.code == 0) << f.criteria;
        if (f.code != 0)
            EXPECT_EQ(rs("会社コード").toInteger(), f.code) << f.criteria;
        else
            EXPECT_EQ(rs.Bookmark(), before) << f.criteria;
    }
    // A failed search puts the kept bookmark back.
    rs.FindFirst("会社コード = 6");
    const QString kept = rs.Bookmark();
    rs.MoveFirst();
    rs.setBookmark(kept);
    EXPECT_EQ(rs("会社名").toText(), "阿井");

    // Paging the list: the bookmark of the row n rows away, without moving,
    // and the row of a marked bookmark.
    rs.MoveFirst();
    const QString third = rs.BookmarkAt(rs.AbsolutePosition() + 2);
    EXPECT_EQ(rs("会社コード").toInteger(), 1);
    rs.setBookmark(third);
    EXPECT_EQ(rs("会社コード").toInteger(), 3);
    EXPECT_EQ(rs.RowOfBookmark(third), 2);
    EXPECT_EQ(rs.RowOfBookmark(QString()), -1);
    EXPECT_EQ(ErrorOf([&] { rs.BookmarkAt(rs.RecordCount()); }), jeterr::NoCurrentRecord);
}

// The pick lists keep the dynaset they opened; what a master form writes
// through its own dynaset on the same handle shows in it when the list
// re-reads its rows, in the same order.
TEST_F(ShapesTest, AListsDynasetShowsWhatAMasterWroteMeanwhile)
{
    Seed(db);
    DataControl list;
    list.setDatabaseName("\\QTX\\QUARVEL\\Delbrane.mdb");
    list.setRecordSource("摘要テーブル");
    list.setRecordset(db.OpenRecordset("SELECT * from 摘要テーブル "));
    DAO::Recordset shown = list.Recordset();
    ASSERT_EQ(Text(shown.CellValue(0, 1)), "足場");

    DAO::Recordset master = db.OpenRecordset("SELECT [コード],  [摘要], [初期単位], [基本単価] FROM 摘要テーブル WHERE コード = 1");
    master.Edit();
    master.Fields("摘要") = Variant(QStringLiteral("足場改"));
    master.Fields("基本単価") = Variant(1.5);
    master.Update();
    master.Close();
    EXPECT_EQ(Text(shown.CellValue(0, 1)), "足場改");
    EXPECT_EQ(Text(shown("基本単価")), "1.5");
    EXPECT_EQ(shown.RecordCount(), 3);

    // Another handle's statement shows as well, and an edit through the list
    // keeps it.
    cn.Execute("UPDATE 摘要テーブル set 初期単位='ｍ' where コード = 1");
    EXPECT_EQ(Text(shown("初期単位")), "ｍ");
    shown.Edit();
    shown.Fields("摘要") = Variant(QStringLiteral("足場"));
    shown.Update();
    EXPECT_EQ(rows("SELECT * from 摘要テーブル where コード = 1", "摘要|初期単位|基本単価"), "足場|ｍ|1.5");

    // A job written through DbConnection is there for DaoDb's edit.
    cn.Execute("INSERT into 工事テーブル(番号,データパス,職長番号,現場番号) values(9, 'GENBA009.MDB',0,0 ) ");
    DAO::Recordset job = db.OpenRecordset("SELECT * FROM 工事テーブル where 番号=9 ", dbOpenDynaset);
    ASSERT_EQ(job.RecordCount(), 1);
    job.Edit();
    job.Fields("工事名") = Variant(QStringLiteral("（仮称）長い長い名前の工事"));
    job.Update();
    job.Close();
    EXPECT_EQ(rows("SELECT * from 工事テーブル where 番号 = 9 ", "工事名"), "（仮称）長い長い名前の工事");
}

} // namespace
