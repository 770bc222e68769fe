#pragma once
// The document operations' drive, with the stored rows of one document read
// back column by column for the copy and the merge.
#include <QStringList>

#include "platform/db/Transaction.h"

#include "tests/docops/DocOpsFixture.h"

class CopyMerge : public DocOps {
public:
    // The rows of document `number` in `table`, each "<class>:<text>|…".
    QStringList RowsOf(const QString& table, long number) const
    {
        QStringList rows;
        const QString prefix = "1:" + QString::number(number) + "|";
        for (const QString& row : Rows(table))
            if (row.startsWith(prefix))
                rows << row;
        return rows;
    }
    QStringList HeaderOf(const QString& kind, long number) const
    {
        return RowsOf(schema::HeaderTable(kind), number);
    }
    QStringList LinesOf(const QString& kind, long number) const
    {
        return RowsOf(schema::DetailTable(kind), number);
    }
    // Rows with their first column (the number) replaced, and their second
    // (a line number) raised by `shift`.
    static QStringList Renumbered(const QStringList& rows, long number, long shift = 0)
    {
        QStringList out;
        for (const QString& row : rows) {
            QStringList values = row.split('|');
            values[0] = "1:" + QString::number(number);
            if (shift != 0)
                values[1] = "1:" + QString::number(values[1].mid(2).toLong() + shift);
            out << values.join('|');
        }
        return out;
    }
    // The value of column `column` of a header row, "<class>:<text>".
    static QString Column(const QString& row, int column) { return row.section('|', column, column); }

    // Lines with the given numbers, codes and amounts, and a header whose
    // total is `total`.
    struct Line {
        long number;
        long code;
        const char* text;
        const char* amount;
        const char* group;
    };
    void StoreLines(const QString& kind, long number, const QString& total, const std::vector<Line>& lines,
                    const QString& job = QStringLiteral("倉庫改修"))
    {
        vb::InTransaction(cn, [&] { StoreLinesNow(kind, number, total, lines, job); });
    }
    void StoreLinesNow(const QString& kind, long number, const QString& total, const std::vector<Line>& lines,
                       const QString& job)
    {
        const QString n = QString::number(number);
        const QString numberColumn = schema::NumberColumn(kind);
        cn.Execute("INSERT into " + schema::HeaderTable(kind) + "(" + numberColumn
                   + ",日付,得意先Ｎｏ,得意先名,工事Ｎｏ,工事名,有効期限,消費税区分,消費税率,合計金額) values ( " + n
                   + ", #2024/05/06#, " + n + ", '得意先" + n + "', 3, " + SqlText(job) + ", #2024/06/06#, 1, 10, "
                   + total + " ) ");
        for (const Line& l : lines)
            cn.Execute("INSERT into " + schema::DetailTable(kind) + "(" + numberColumn
                       + ",明細行,摘要Ｃｄ,摘要,数量,単位,単価,金額,合計フラグ) values ( " + n + ", "
                       + QString::number(l.number) + ", " + QString::number(l.code) + ", "
                       + SqlText(QString::fromUtf8(l.text)) + ", 1, '式', " + l.amount + ", " + l.amount + ", "
                       + SqlText(QString::fromUtf8(l.group)) + " ) ");
    }
    // `count` plain lines numbered 1, 2, …
    void StoreCount(const QString& kind, long number, int count, const QString& total = QStringLiteral("1000"))
    {
        std::vector<Line> lines;
        for (int line = 1; line <= count; ++line)
            lines.push_back({line, 5, "足場", "100", "1"});
        StoreLines(kind, number, total, lines);
    }
};
