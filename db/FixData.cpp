// Repairs of stored header rows, each a statement over the whole table: the
// dates through the layer, the re-linking of remark 5 on its connection.
#include "db/FixData.h"

#include "platform/conv/Conversions.h"
#include "platform/db/Engine.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Transaction.h"

#include <sqlite3.h>

using namespace vb;

namespace {

const char* const FixKinds[] = {"見積書", "請求書", "支払書"};

QString HeaderTable(const char* kind)
{
    return QString::fromUtf8(kind) + "テーブル";
}

// Rows whose issue year is 1990 or earlier get 100 years on both dates.
// Dates are stored as "yyyy/mm/dd" texts, so the year test is a comparison.
QString PastDates(const QString& table)
{
    return "UPDATE " + table
           + " set 日付 = DateAdd(\"yyyy\",+100,日付), 有効期限 = DateAdd(\"yyyy\",+100,有効期限) where 日付 < #1991/01/01# ";
}

// Rows whose issue year lies more than one calendar year after `year` go
// back 12 years.
QString FutureDates(const QString& table, int year)
{
    return "UPDATE " + table
           + " set 日付 = DateAdd(\"yyyy\",-12,日付), 有効期限 = DateAdd(\"yyyy\",-12,有効期限) where 日付 >= #"
           + QString::number(year + 2) + "/01/01# ";
}

[[noreturn]] void Fail(sqlite3* db, int rc, const QString& sql)
{
    throw dbcore::SqliteError(db, rc, sql);
}

QString Quoted(QString name)
{
    name.replace('"', "\"\"");
    return '"' + name + '"';
}

// The stored name of a table, or an error as a statement naming it gives.
QString StoredTable(dbcore::FileConnection& file, const QString& table)
{
    const QString found = file.resolveTable(table);
    if (found.isEmpty())
        throw RuntimeError(jeterr::NoSuchTable, QStringLiteral("テーブル '%1' が見つかりません。").arg(table));
    return Quoted(found);
}

QString StoredColumn(dbcore::FileConnection& file, const QString& table, const QString& column)
{
    const QString found = file.resolveColumn(table, column);
    if (found.isEmpty())
        throw RuntimeError(jeterr::TooFewParameters, QStringLiteral("フィールド '%1' が見つかりません。").arg(column));
    return Quoted(found);
}

// Gives every header its remark 5 number from the text of remark 5: the
// number of the first remark whose text equals it, as a lookup of that text
// finds it. The lookup goes by header row, and each found number is written
// into every row of that header's number; where several rows share a
// number, the last of them (in the table's order) with a found number wins.
// The rows of a number none of whose texts is found keep theirs.
void RelinkRemarks(dbcore::FileConnection& file, const QString& kind)
{
    const QString table = kind + "テーブル";
    const QString header = StoredTable(file, table);
    const QString number = StoredColumn(file, table, kind + "Ｎｏ");
    const QString text = StoredColumn(file, table, "備考５");
    const QString link = StoredColumn(file, table, "備考Ｎｏ５");
    const QString remarks = StoredTable(file, "備考テーブル");
    const QString remarkNo = StoredColumn(file, "備考テーブル", "Ｎｏ");
    const QString remarkText = StoredColumn(file, "備考テーブル", "備考内容");
    // The first remark of each text, as a lookup scanning the table in its
    // order finds it: texts that compare equal form one group. The remark's
    // text is the left operand of the match, so the comparison is the one
    // of a lookup on 備考内容.
    const QString sql =
        "WITH remark AS (SELECT r." + remarkText + " AS t, r." + remarkNo + " AS no, min(r.rowid) FROM " + remarks
        + " AS r GROUP BY r." + remarkText + "), "
        "found AS (SELECT h.rowid AS id, h." + number + " AS n, remark.no AS no FROM " + header + " AS h JOIN remark ON remark.t = h."
        + text + " WHERE h." + number + " IS NOT NULL AND remark.no IS NOT NULL), "
        "winner AS (SELECT n, no FROM (SELECT n, no, row_number() OVER (PARTITION BY n ORDER BY id DESC) AS k "
        "FROM found) WHERE k = 1) "
        "UPDATE " + header + " SET " + link + " = winner.no FROM winner WHERE " + header + "." + number + " = winner.n";
    sqlite3* db = file.handle();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int prepared = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (prepared != SQLITE_OK) {
        sqlite3_finalize(stmt);
        Fail(db, prepared, sql);
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        Fail(db, rc, sql);
}

} // namespace

bool FixDocumentData(ADODB::Connection& cn)
{
    // The clock is read once for every statement.
    const int year = Year(Now());
    InTransaction(cn, [&] {
        for (const char* kind : FixKinds)
            cn.Execute(PastDates(HeaderTable(kind)), nullptr, -1);
        // Three passes per table: a row moves back by 12, 24 or 36 years.
        for (const char* kind : {"見積書", "請求書", "支払書", "見積書", "見積書", "請求書", "請求書", "支払書", "支払書"})
            cn.Execute(FutureDates(HeaderTable(kind), year), nullptr, -1);
        for (const char* kind : FixKinds)
            cn.Execute("UPDATE " + HeaderTable(kind) + " set 備考Ｎｏ５ = Null where  not 備考Ｎｏ５ =999  ", nullptr, -1);
        // The connection's file, inside the transaction just begun.
        const std::shared_ptr<dbcore::FileConnection> file = dbcore::OpenFile(cn.filePath(), false);
        for (const char* kind : FixKinds)
            RelinkRemarks(*file, QString::fromUtf8(kind));
    });
    return true;
}
