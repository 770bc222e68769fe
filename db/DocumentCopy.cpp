/*
 * Makes new documents out of stored ones with INSERT ... SELECT, so that rows pass from table to
 * table inside the database and only numbers and date literals enter the statement text. Copying
 * and merging share one path: a trapped write checks the kind and the issue date, then a
 * transaction looks at the sources and the new number, and only after that does CopyRows write. A
 * merge is a copy of its first source, followed by the lines of the others and a new total.
 * CopyRows checks nothing, so its callers must have made their refusals before it runs.
 */
#include "db/DocumentCopy.h"

#include <QDate>

#include "common/EraDate.h"
#include "common/LineBuffer.h"
#include "db/DocumentNumbers.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "db/TrappedWrite.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Transaction.h"

using namespace vb;

namespace {

// The header columns a copy writes after the number, with the issue and
// validity dates in their places.
QString HeaderSelect(const QString& issueLiteral, const QString& validLiteral)
{
    // The literals take the places of the two date columns, so the select list matches the
    // INSERT's column list position by position. Both names must be in the schema's list: indexOf
    // gives -1 for a missing one, which is no place to replace.
    QStringList select = schema::HeaderColumns();
    select.replace(select.indexOf(QStringLiteral("日付")), issueLiteral);
    select.replace(select.indexOf(QStringLiteral("有効期限")), validLiteral);
    return select.join(',');
}

// The target list of the header INSERT. It has to come from the same schema list as HeaderSelect,
// or values would land in the wrong columns.
QString HeaderColumns()
{
    return schema::HeaderColumns().join(',');
}

// The columns of a detail row after its line number.
const QString DetailColumns = schema::DetailColumns().mid(1).join(',');

// The date a date text ("yyyy/mm/dd", "yyyy-mm-dd", a date column's text)
// names; a null date for none.
QDate DateOf(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const Variant date = CDateEra(text.trimmed());
    // A conversion result of any other type becomes a null date, which the callers test with
    // isValid().
    return date.type() == Variant::Type::Date ? date.toDate() : QDate();
}

// An invalid date gives "", as QDate::toString does for one.
QString Western(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

// The first field of the first row of a query, Null when it has none.
Variant FirstValue(ADODB::Connection& connection, const QString& sql)
{
    ADODB::Recordset rs;
    rs.Open(sql, connection, ADODB::adOpenStatic);
    // Eof is tested first because a result without rows has no current record to read a field
    // from.
    const Variant value = rs.Eof() ? Variant::Null() : rs.Fields(0).Value();
    rs.Close();
    return value;
}

// The blanks at both ends let the condition be joined directly to a table name and to further
// text.
QString Where(const QString& kind, long number)
{
    return " where " + schema::NumberColumn(kind) + " = " + QString::number(number) + " ";
}

// The new document's number must be free and within 1 to 99999: neither a
// stored document's nor that of lines whose header was lost.
bool NewNumberRefused(ADODB::Connection& connection, const QString& kind, long newNo, QString* failure)
{
    // The order of the tests picks the message, and the database is asked only for a number in
    // range. 100000 is told that no number is left, 0 that the number cannot be used.
    QString message;
    if (newNo > HighestDocumentNumber)
        message = NoNumberLeftMessage(kind);
    else if (newNo < 1)
        message = kind + QStringLiteral("Ｎｏ ") + QString::number(newNo) + QStringLiteral(" は使えません。");
    else if (IsDocumentStored(connection, kind, newNo))
        message = kind + QStringLiteral("Ｎｏ ") + QString::number(newNo) + QStringLiteral(" は既に登録されています。");
    else if (HasLinesWithoutHeader(connection, kind, newNo))
        message = LinesWithoutHeaderMessage(kind, newNo);
    if (!message.isEmpty() && failure)
        *failure = message;
    return !message.isEmpty();
}

// The issue date as stored ("yyyy/mm/dd", "" for none); false for a text
// that is no date.
bool ReadIssueDate(const QString& issueDate, QString* western, QString* failure)
{
    // Cleared first, so that the return for no date hands back "" and not what the caller's string
    // held before.
    western->clear();
    if (issueDate.trimmed().isEmpty() || issueDate.trimmed() == QStringLiteral("0000/00/00"))
        return true;
    const QDate date = DateOf(issueDate);
    if (!date.isValid()) {
        if (failure)
            *failure = QStringLiteral("発行日が不当です: ") + issueDate;
        return false;
    }
    *western = Western(date);
    return true;
}

// The header and lines of the source written under the new number, the
// validity date derived from the issue date. Nothing is checked here.
void CopyRows(ADODB::Connection& connection, const QString& sourceKind, long sourceNo, const QString& targetKind,
              long newNo, const QString& issueDate)
{
    // Built from the source kind's number column and used for all three reads; the INSERTs name
    // the target kind's column.
    const QString where = Where(sourceKind, sourceNo);
    const QString stored = FieldText(
        FirstValue(connection, "SELECT 有効期限 from " + schema::HeaderTable(sourceKind) + where));
    // Worked out before the INSERT because the result goes into its select list as a literal.
    const QString valid = CopiedValidityDate(stored, issueDate);
    const QString n = QString::number(newNo);
    // The new number is a constant in the select list. Source and target may be different kinds
    // because the same header column list is used for both tables.
    connection.Execute("INSERT into " + schema::HeaderTable(targetKind) + "(" + schema::NumberColumn(targetKind) + ","
                       + HeaderColumns() + ") SELECT " + n + ", " + HeaderSelect(SqlDate(issueDate), SqlDate(valid))
                       + " from " + schema::HeaderTable(sourceKind) + where);
    // 明細行 is selected as it stands, so gaps in the source's line numbers are found again in the
    // copy.
    connection.Execute("INSERT into " + schema::DetailTable(targetKind) + "(" + schema::NumberColumn(targetKind)
                       + ",明細行," + DetailColumns + ") SELECT " + n + ", 明細行, " + DetailColumns + " from "
                       + schema::DetailTable(sourceKind) + where);
}

} // namespace

QString CopiedValidityDate(const QString& storedValidity, const QString& issueDate)
{
    const QDate issue = DateOf(issueDate);
    if (!issue.isValid() || storedValidity.trimmed().isEmpty())
        return QString();
    const QDate stored = DateOf(storedValidity);
    // addMonths falls back to the month's last day: an issue date of 2024/01/31 gives a window
    // from 2024/02/29 to 2024/04/30.
    const QDate oneMonth = issue.addMonths(1);
    // For an issue date of 2024/04/10 a stored 2024/07/10 is kept, while 2024/07/11 becomes
    // 2024/05/10. A text that is no date fails isValid() and gets the one month too.
    if (stored.isValid() && stored >= oneMonth && stored <= issue.addMonths(3))
        return Western(stored);
    return Western(oneMonth);
}

bool CopyDocument(ADODB::Connection& connection, const QString& sourceKind, long sourceNo, const QString& targetKind,
                  long newNo, const QString& issueDate, QString* failure)
{
    return TrappedWrite(failure, [&] {
        RequireDocumentKind(sourceKind);
        RequireDocumentKind(targetKind);
        QString issue;
        if (!ReadIssueDate(issueDate, &issue, failure))
            return false;
        return InTransaction(connection, [&] {
            // The source and the new number are looked up in the same transaction that writes, and
            // both refusals come before the first INSERT.
            if (!IsDocumentStored(connection, sourceKind, sourceNo)) {
                if (failure)
                    *failure = NotStoredMessage(sourceKind, sourceNo);
                return false;
            }
            if (NewNumberRefused(connection, targetKind, newNo, failure))
                return false;
            CopyRows(connection, sourceKind, sourceNo, targetKind, newNo, issue);
            return true;
        });
    });
}

bool MergeDocuments(ADODB::Connection& connection, const QString& kind, const std::vector<long>& sources, long newNo,
                    const QString& issueDate, MergedDocument* merged, QString* failure)
{
    auto refuse = [failure](const QString& message) {
        if (failure)
            *failure = message;
        return false;
    };
    return TrappedWrite(failure, [&] {
        RequireDocumentKind(kind);
        // The front() calls on the sources and their last lines further down need at least one
        // element.
        if (sources.empty())
            return refuse(QStringLiteral("まとめる元のデータが選択されていません。"));
        QString issue;
        if (!ReadIssueDate(issueDate, &issue, failure))
            return false;
        const QString header = schema::HeaderTable(kind);
        const QString details = schema::DetailTable(kind);
        return InTransaction(connection, [&] {
            // Everything is looked at before the first row is written.
            MergedDocument result;
            result.number = newNo;
            // The highest line number of each source, in the order of `sources`, so that one index
            // serves both lists when the lines are appended.
            std::vector<long> lastLines;
            for (long source : sources) {
                // A source is stored when its header row is there; the same
                // read gives its total.
                ADODB::Recordset stored;
                stored.Open("SELECT 合計金額 from " + header + Where(kind, source), connection, ADODB::adOpenStatic);
                if (stored.Eof())
                    return refuse(NotStoredMessage(kind, source));
                const Variant total = stored.Fields(0).Value();
                stored.Close();
                // A total stored as Null adds nothing to the sum.
                if (!total.isNull())
                    result.total.raw += total.toCurrency().raw;
                ADODB::Recordset lines;
                lines.Open("SELECT count(*), Max(明細行) from " + details + Where(kind, source), connection,
                           ADODB::adOpenStatic);
                result.lines += static_cast<long>(Val(FieldText(lines.Fields(0))));
                lastLines.push_back(static_cast<long>(Val(FieldText(lines.Fields(1)))));
                lines.Close();
                result.lastLine += lastLines.back();
            }
            if (result.lines > LineBuffer::MaxLines || result.lastLine > LineBuffer::MaxLines)
                return refuse(QStringLiteral("まとめると明細が%1行（最後の行番号 %2）になり、%3行を超えます。\r\n\r\n"
                                             "まとめるデータを減らして下さい。")
                                  .arg(result.lines)
                                  .arg(result.lastLine)
                                  .arg(LineBuffer::MaxLines));
            if (NewNumberRefused(connection, kind, newNo, failure))
                return false;

            // This brings the first source's total along with its header; it stands only until the
            // UPDATE after the loop.
            CopyRows(connection, kind, sources.front(), kind, newNo, issue);
            const QString n = QString::number(newNo);
            long highest = lastLines.front();
            for (std::size_t i = 1; i < sources.size(); ++i) {
                connection.Execute("INSERT into " + details + "(" + schema::NumberColumn(kind) + ",明細行,"
                                   + DetailColumns + ") SELECT " + n + ", 明細行 + " + QString::number(highest) + ", "
                                   + DetailColumns + " from " + details + Where(kind, sources[i]));
                highest += lastLines[i];
            }
            connection.Execute("UPDATE " + header + " set 合計金額 =" + result.total.toString() + " " + Where(kind, newNo));
            // Handed over only after the last statement, so a refused merge leaves the caller's
            // structure as it was.
            if (merged)
                *merged = result;
            return true;
        });
    });
}
