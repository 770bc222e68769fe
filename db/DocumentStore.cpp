/*
 * Reads a stored document into a header and a list of text lines, and writes one from a line
 * buffer. Reading drops the blank lines at the end but keeps those in between. Saving first turns
 * every value into statement text, so that a bad date or number raises before a row is touched.
 * Then, in one transaction, it inserts or updates the header row, deletes the old detail rows and
 * inserts the buffer's lines numbered from 1.
 */
#include "db/DocumentStore.h"

#include <algorithm>
#include <cmath>

#include "common/DisplayFormats.h"
#include "common/DocumentDates.h"
#include "common/TaxRule.h"
#include "common/TypedNumber.h"
#include "db/DocumentNumbers.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Transaction.h"

using namespace vb;

namespace {

// The kind decides which table and column names are joined into the statements, so it is checked
// before any of them is built.
void RequireKind(const QString& kind)
{
    if (!schema::DocumentKinds().contains(kind))
        rterr::Raise(rterr::InvalidProcedureCall, QStringLiteral("文書の種類がありません: ") + kind);
}

// A number as the statements write it: plain decimal text, "." as the point,
// no grouping and no exponent.
QString PlainNumber(double value)
{
    // Infinity and NaN have no decimal form that a statement could hold.
    if (!std::isfinite(value))
        rterr::Raise(rterr::Overflow);
    // A double holds whole values of this size exactly and they fit a long long, so the cast loses
    // nothing.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    // 15 significant digits keep the binary tail out of the text: 0.1 is written as 0.1.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // The 'g' form changes to an exponent for very small and very large values: 0.00001 comes
        // as 1e-05, is written again as 0.0000100000 and loses its trailing zeros to become
        // 0.00001.
        text = QString::number(value, 'f', 10);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        // A value that vanishes within ten decimals is cut from 0.0000000000 to "0." by the loop,
        // and the point has to go as well.
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

// Prices and amounts pass through Currency, the type the document's total is written from too.
QString MoneyNumber(double value)
{
    return Currency::FromDouble(value).toString();
}

// The date literal of a date text: NULL for no date; a text that is no date
// raises before anything is written.
QString DateLiteral(const QString& text, const QString& column)
{
    const DateReading date = ReadWesternDate(text);
    if (date.state == DateReading::Invalid)
        rterr::Raise(rterr::TypeMismatch, column + QStringLiteral("の日付が不当です: ") + text);
    return date.state == DateReading::None ? QStringLiteral("NULL") : SqlDate(date.western());
}

// The columns of a detail row, looked up once for the whole recordset.
struct DetailColumns {
    // The fields follow the recordset's current row, so one object serves the whole walk through
    // the rows. It must not be used after the recordset is closed.
    explicit DetailColumns(const ADODB::Recordset& rs)
        : number(rs.Fields(QStringLiteral("明細行"))), code(rs.Fields(QStringLiteral("摘要Ｃｄ"))),
          text(rs.Fields(QStringLiteral("摘要"))), quantity(rs.Fields(QStringLiteral("数量"))),
          unit(rs.Fields(QStringLiteral("単位"))), price(rs.Fields(QStringLiteral("単価"))),
          amount(rs.Fields(QStringLiteral("金額"))), group(rs.Fields(QStringLiteral("合計フラグ")))
    {
    }
    // No text, quantity 0 and amount 0; the code, unit, price and group are
    // not looked at.
    bool blank() const
    {
        return FieldText(text).isEmpty() && CellValue(quantity.Value()) == 0 && CellValue(amount.Value()) == 0;
    }
    long lineNumber() const { return WholeNumber(CellValue(number.Value()), Rounding::DropFraction); }
    DocumentLine line() const
    {
        return {FieldText(number), FieldText(code),  FieldText(text),   FieldText(quantity),
                FieldText(unit),   FieldText(price), FieldText(amount), FieldText(group)};
    }

    ADODB::Field number, code, text, quantity, unit, price, amount, group;
};

DocumentHeader ReadHeader(const ADODB::Recordset& rs)
{
    const auto text = [&rs](const QString& column) { return FieldText(rs.Fields(column)); };
    const auto number = [&](const QString& column) {
        return WholeNumber(CellValue(text(column)), Rounding::DropFraction);
    };

    DocumentHeader header;
    header.issueDate = ShownDate(text(QStringLiteral("日付")), QStringLiteral("yyyy/mm/dd"));
    header.validDate = ShownDate(text(QStringLiteral("有効期限")), QStringLiteral("yyyy/mm/dd"));
    header.customerNo = number(QStringLiteral("得意先Ｎｏ"));
    header.customerName = text(QStringLiteral("得意先名"));
    header.jobNo = number(QStringLiteral("工事Ｎｏ"));
    header.jobName = text(QStringLiteral("工事名"));
    const QString taxClass = text(QStringLiteral("消費税区分"));
    // Only these exact texts are taken. Any other stored value, such as "3", leaves the default
    // class of DocumentHeader.
    if (taxClass == QLatin1String("0") || taxClass == QLatin1String("1") || taxClass == QLatin1String("2"))
        header.taxClass = taxClass.toInt();
    const QString rate = text(QStringLiteral("消費税率"));
    // An empty rate stays empty, which keeps it apart from a stored rate of 0, as that one goes
    // through FormatRate.
    header.taxRate = rate.isEmpty() ? QString() : FormatRate(CellValue(rate));
    header.total = Currency::FromDouble(CellValue(text(QStringLiteral("合計金額"))));
    for (int k = 0; k < 5; ++k) {
        header.remarkNo[k] = number(schema::RemarkNumberColumn(k));
        header.remarkText[k] = text(schema::RemarkTextColumn(k));
    }
    // Only the fifth remark loses its number when its text is blank; the first four keep theirs
    // even without a text.
    if (Trim(header.remarkText[4]).isEmpty())
        header.remarkNo[4] = 0;
    return header;
}

} // namespace

long DocumentNumberOf(const QString& numberText)
{
    // A fraction is dropped and not rounded, so 12.7 means document 12.
    return WholeNumber(TypedNumber(numberText), Rounding::DropFraction);
}

StoredDocument OpenDocument(ADODB::Connection& connection, const QString& kind, long number)
{
    RequireKind(kind);
    const QString n = QString::number(number);
    const QString numberColumn = schema::NumberColumn(kind);

    StoredDocument document;
    ADODB::Recordset header;
    header.Open("SELECT * from " + schema::HeaderTable(kind) + " where " + numberColumn + " = " + n + " ",
                connection, ADODB::adOpenStatic);
    if (!header.Eof()) {
        // Set only when the header row is there. The lines are read either way, so those of a lost
        // header can still be opened.
        document.hasHeader = true;
        document.header = ReadHeader(header);
    }
    header.Close();

    ADODB::Recordset details;
    details.Open("SELECT * from " + schema::DetailTable(kind) + " where " + numberColumn + " = " + n
                     + " order by 明細行 ",
                 connection, ADODB::adOpenStatic);
    // Without rows there is nothing for MoveLast and the field reads below to stand on.
    if (details.RecordCount() == 0) {
        details.Close();
        return document;
    }
    // The blank lines at the end are left out; line 1 stays.
    const DetailColumns columns(details);
    details.MoveLast();
    while (columns.blank() && columns.lineNumber() > 1 && details.AbsolutePosition() > 1)
        details.MovePrevious();
    const long lastKept = columns.lineNumber();
    document.lines.reserve(static_cast<std::size_t>(details.RecordCount()));
    for (details.MoveFirst(); !details.Eof(); details.MoveNext()) {
        // The rows are ordered by 明細行, so the first number above the last kept one ends the
        // reading.
        if (columns.lineNumber() > lastKept)
            break;
        document.lines.push_back(columns.line());
    }
    details.Close();
    return document;
}

bool SaveDocument(ADODB::Connection& connection, const DocumentToSave& document, const LineBuffer& lines)
{
    RequireKind(document.kind);
    const QString n = QString::number(document.number);
    const QString headerTable = schema::HeaderTable(document.kind);
    const QString detailTable = schema::DetailTable(document.kind);
    const QString numberColumn = schema::NumberColumn(document.kind);
    // Lines of the buffer beyond MaxLines are neither written nor counted in the total.
    const int lineCount = std::min(lines.LineCount(), LineBuffer::MaxLines);

    // Every value is made before the first statement runs.
    const QString issueDate = DateLiteral(document.issueDate, QStringLiteral("発行日"));
    const QString validDate = DateLiteral(document.validDate, QStringLiteral("有効期限"));
    // A class outside 0 to 2 is stored as TaxNone, and the total is worked out with that same
    // class, so the two agree.
    const int taxClass = document.taxClass >= 0 && document.taxClass <= 2 ? document.taxClass : TaxNone;
    // The total is made from the lines being saved, with tax and in whole yen; it is not taken
    // from the caller.
    const Currency total = WholeYen(ApplyTax(lines.Total(1, lineCount), taxClass, document.taxRate).withTax);

    const QStringList headerColumns = schema::HeaderColumns();
    // These values stand in the order of the schema's header columns, and INSERT and UPDATE pair
    // them by position. A column added or moved there needs the same change here, the five remark
    // pairs at the end included.
    QStringList headerValues = {issueDate,
                                QString::number(document.customerNo),
                                SqlText(document.customerName),
                                QString::number(document.jobNo),
                                SqlText(document.jobName),
                                validDate,
                                QString::number(taxClass),
                                PlainNumber(document.taxRate),
                                total.toString()};
    for (int k = 0; k < 5; ++k)
        headerValues << QString::number(document.remarkNo[k]) << SqlText(document.remarkText[k]);

    QStringList lineStatements;
    lineStatements.reserve(lineCount);
    const QString lineInsert = "INSERT into " + detailTable + "(" + numberColumn + ","
                               + schema::DetailColumns().join(',') + ") values ( " + n + ", ";
    for (int line = 1; line <= lineCount; ++line) {
        // The order must follow the schema's detail columns, with the line number first. Lines are
        // numbered by their place in the buffer, so what is stored runs from 1 without gaps.
        lineStatements << lineInsert + QString::number(line) + " , " + PlainNumber(lines.Value(line, ColCode)) + ", "
                              + SqlText(lines.Text(line, ColText)) + " , " + PlainNumber(lines.Value(line, ColQuantity))
                              + ", " + SqlText(lines.Text(line, ColUnit)) + " , "
                              + MoneyNumber(lines.Value(line, ColPrice)) + ", "
                              + MoneyNumber(lines.Value(line, ColAmount)) + ", "
                              + SqlText(Trim(lines.Text(line, ColGroup))) + ") ";
    }

    return InTransaction(connection, [&] {
        ADODB::Recordset existing;
        // Looked up inside the transaction because the answer chooses between INSERT and UPDATE.
        existing.Open("SELECT * from " + headerTable + " where " + numberColumn + " = " + n + " ", connection,
                      ADODB::adOpenStatic);
        const bool newHeader = existing.Eof();
        existing.Close();
        // Lines stored under a number without its header are a lost
        // document's: they are never replaced by a new one.
        if (newHeader && HasLinesWithoutHeader(connection, document.kind, document.number))
            rterr::Raise(rterr::InvalidProcedureCall, LinesWithoutHeaderMessage(document.kind, document.number));
        if (newHeader) {
            connection.Execute("INSERT into " + headerTable + "(" + numberColumn + "," + headerColumns.join(',')
                               + ") values ( " + n + ", " + headerValues.join(", ") + " ) ");
        } else {
            QStringList assignments;
            for (int i = 0; i < headerColumns.size(); ++i)
                assignments << headerColumns[i] + "=" + headerValues[i];
            connection.Execute("UPDATE " + headerTable + " set " + assignments.join(", ") + " where " + numberColumn
                               + "=" + n + " ");
        }
        connection.Execute("DELETE from " + detailTable + " where " + numberColumn + " = " + n + " ");
        for (const QString& statement : lineStatements)
            connection.Execute(statement);
        // True after an INSERT and false after an UPDATE of the header; false is no failure here,
        // as errors are raised.
        return newHeader;
    });
}
