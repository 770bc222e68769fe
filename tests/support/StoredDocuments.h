#pragma once
// Stored documents for the tests of the screens that open them (entry, view,
// search): a document of any kind put in place through the document store,
// SQL run on the working file through a handle of its own, and the texts of a
// screen's date boxes.
#include "common/LineBuffer.h"
#include "db/DocumentStore.h"
#include "db/Hannbai.h"
#include "platform/forms/Controls.h"
#include "tests/support/TempDrive.h"

#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <optional>
#include <vector>

namespace stored {

// One stored line: code, text, quantity, unit, price, amount and the
// subtotal group (none: the column left empty, as the entry screen's first
// save leaves it).
struct Row {
    long code = 5;
    QString text = QStringLiteral("型枠工事");
    double quantity = 2;
    QString unit = QStringLiteral("式");
    double price = 1500;
    double amount = 3000;
    std::optional<int> group = 1;
};

struct Doc {
    QString kind = QStringLiteral("見積書");
    long number = 12;
    QString issue = QStringLiteral("2024/05/06");
    QString valid = QStringLiteral("2024/06/06");
    int taxClass = 1;
    double rate = 10;
    long customerNo = 7;
    QString customer = QStringLiteral("山田建設");
    long jobNo = 3;
    QString job = QStringLiteral("倉庫改修");
    std::vector<Row> rows = {Row{}};
    std::array<QString, 5> remarks{QStringLiteral("支払は月末締め翌月末"), QString(), QStringLiteral("現場渡し")};
};

// `count` lines of amount 3000 each (line i's text "足場 i").
inline std::vector<Row> Lines(int count)
{
    std::vector<Row> rows(count);
    for (int i = 0; i < count; ++i)
        rows[i].text = QStringLiteral("足場 %1").arg(i + 1);
    return rows;
}

// The document stored through the document store on DbConnection, with a
// remark of code 999 for every remark text.
inline void Store(const Doc& doc)
{
    DocumentToSave d;
    d.kind = doc.kind;
    d.number = doc.number;
    d.issueDate = doc.issue;
    d.validDate = doc.valid;
    d.customerNo = doc.customerNo;
    d.customerName = doc.customer;
    d.jobNo = doc.jobNo;
    d.jobName = doc.job;
    d.taxClass = doc.taxClass;
    d.taxRate = doc.rate;
    for (int k = 0; k < 5; ++k) {
        d.remarkText[k] = doc.remarks[k];
        d.remarkNo[k] = doc.remarks[k].isEmpty() ? 0 : 999;
    }
    LineBuffer lines;
    int line = 0;
    for (const Row& row : doc.rows) {
        ++line;
        lines.SetCell(line, ColNumber, line);
        lines.SetCell(line, ColCode, row.code);
        lines.SetCell(line, ColText, row.text);
        lines.SetCell(line, ColQuantity, row.quantity);
        lines.SetCell(line, ColUnit, row.unit);
        lines.SetCell(line, ColPrice, row.price);
        lines.SetCell(line, ColAmount, row.amount);
        if (row.group)
            lines.SetCell(line, ColGroup, *row.group);
    }
    lines.SetLineCount(line);
    SaveDocument(DbConnection, d, lines);
}

// Runs SQL on the drive's working file through a handle of its own, as
// another program or a damaged disk would change it under the screen.
inline void Sqlite(const TempDrive& drive, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(drive.path(QStringLiteral("QTX/QUARVEL/Delbrane.mdb"))).constData(), &db),
              SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The three boxes of one date of a screen ("txtDate" or "txtKigen", frame 0
// the era one, 1 the western one), joined with "/".
inline QString DateShown(const QWidget& form, const char* which, int frame)
{
    const QString prefix = QString::fromLatin1(which);
    QStringList parts;
    for (const char* part : {"Y", "M", "D"})
        parts << vb::Text(form.findChild<QLineEdit*>(prefix + part + "_" + QString::number(frame)));
    return parts.join('/');
}

} // namespace stored
