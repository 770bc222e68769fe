#pragma once
// The entry screen opened from the main menu on a fresh drive, with stored
// documents put in place through the document store, for the tests of its
// dates, opening and saving.
#include "common/LineBuffer.h"
#include "db/DocumentStore.h"
#include "entry/Quarvelsho.h"
#include "tests/entry/EntryLinesFixture.h"
#include "tests/support/StoredDocuments.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

class EntryDocumentTest : public EntryLinesTest {
protected:
    // The entry screen for a new 見積書, as the menu's F1 shows it.
    Quarvelsho& OpenFromMenu() { return Open(); }

    // Types a number into the number box and presses Enter, as the user
    // opens a document.
    static void OpenNumber(Quarvelsho& f, long number)
    {
        f.cmdCancel_Click();
        vb::ProcessPending();
        QLineEdit* box = Box(f, "txtQvarNo");
        vb::Form::SetFocus(box);
        vb::ProcessPending();
        box->clear();
        Type(box, QString::number(number));
        QTest::keyClick(box, Qt::Key_Return);
        vb::ProcessPending();
    }

    // A stored 見積書 of `count` lines: line i holds code 5, text "足場 i",
    // quantity 2, unit 式, price 1500 and amount 3000.
    static void Store(long number, int count, const QString& issue = QStringLiteral("2024/05/06"),
                      const QString& valid = QStringLiteral("2024/06/06"))
    {
        stored::Doc doc;
        doc.number = number;
        doc.issue = issue;
        doc.valid = valid;
        doc.rate = 5;
        doc.rows = stored::Lines(count);
        for (stored::Row& row : doc.rows)
            row.group.reset();
        doc.remarks = {};
        stored::Store(doc);
    }

    // Estimate `number` as Store makes it, its header row then lost, as the
    // keep-aside of a damaged file leaves a header page it could not read.
    static void StoreLost(long number, int count)
    {
        Store(number, count);
        DbConnection.Execute(QStringLiteral("DELETE FROM 見積書テーブル WHERE 見積書Ｎｏ = %1").arg(number));
    }

    // A column of a stored row, "<Null>" for Null, "<no row>" for none.
    static QString Stored(const QString& sql, const QString& column)
    {
        vb::ADODB::Recordset rs;
        rs.Open(sql, DbConnection, vb::ADODB::adOpenStatic);
        const QString text = rs.Eof() ? QStringLiteral("<no row>")
                             : rs.Fields(column).Value().isNull() ? QStringLiteral("<Null>")
                                                                 : FieldText(rs.Fields(column));
        rs.Close();
        return text;
    }
    static QString Header(const QString& column, long number = 12)
    {
        return Stored(QStringLiteral("SELECT * from 見積書テーブル where 見積書Ｎｏ = %1").arg(number), column);
    }
    static QString Line(int line, const QString& column, long number = 12)
    {
        return Stored(QStringLiteral("SELECT * from 見積明細 where 見積書Ｎｏ = %1 and 明細行 = %2").arg(number).arg(line),
                      column);
    }
    static long long LineRows(long number = 12)
    {
        return Rows(QStringLiteral("見積明細 WHERE 見積書Ｎｏ = %1").arg(number));
    }

    // Runs SQL on the working file through a handle of its own, as another
    // program or a damaged disk would change it under the screen.
    void Sqlite(const char* sql) const { stored::Sqlite(*drive, sql); }

    static QLineEdit* Box(const QWidget& f, const char* name) { return Control<QLineEdit>(f, name); }
    static QComboBox* Combo(const QWidget& f, const char* name) { return Control<QComboBox>(f, name); }
    static QString Caption(const QWidget& f, const char* name) { return vb::Caption(Control<QLabel>(f, name)); }
    // The three boxes of one date, joined with "/".
    static QString Date(const QWidget& f, const char* which, int frame) { return stored::DateShown(f, which, frame); }
};
