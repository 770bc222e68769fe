#pragma once
// The view-and-print screen on a fresh drive, opened as the search screen's
// 個別印刷 opens it (DocKind and DocNo, then a modal showing), with stored
// documents put in place through the document store.
#include "common/DisplayFormats.h"
#include "db/DocumentStore.h"
#include "search/DataSelect.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/Typing.h"
#include "view/DispPrint.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <sqlite3.h>

class ViewTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RegisterCompany();
        menu = std::make_unique<vb::FormRef<Quarvel>>(Start());
        ASSERT_TRUE(script->boxes().isEmpty());
    }

    void TearDown() override
    {
        menu.reset();
        ShellTest::TearDown();
    }

    // One stored line: code, text, quantity, unit, price, amount.
    struct Row {
        long code = 5;
        QString text = QStringLiteral("型枠工事");
        double quantity = 2;
        QString unit = QStringLiteral("式");
        double price = 1500;
        double amount = 3000;
    };

    struct Doc {
        QString kind = QStringLiteral("見積書");
        long number = 12;
        QString issue = QStringLiteral("2024/05/06");
        QString valid = QStringLiteral("2024/06/06");
        int taxClass = 1;
        double rate = 10;
        QString customer = QStringLiteral("山田建設");
        QString job = QStringLiteral("倉庫改修");
        std::vector<Row> rows = {Row{}};
        std::array<QString, 5> remarks{QStringLiteral("支払は月末締め翌月末"), QString(), QStringLiteral("現場渡し")};
    };

    static void Store(const Doc& doc)
    {
        DocumentToSave d;
        d.kind = doc.kind;
        d.number = doc.number;
        d.issueDate = doc.issue;
        d.validDate = doc.valid;
        d.customerNo = 7;
        d.customerName = doc.customer;
        d.jobNo = 3;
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
            lines.SetCell(line, ColGroup, 1);
        }
        lines.SetLineCount(line);
        SaveDocument(DbConnection, d, lines);
    }

    // `count` lines of amount 3000 each (line i's text "足場 i").
    static std::vector<Row> Lines(int count)
    {
        std::vector<Row> rows(count);
        for (int i = 0; i < count; ++i)
            rows[i].text = QStringLiteral("足場 %1").arg(i + 1);
        return rows;
    }

    // The screen as 個別印刷 shows it for document `number` of `kind` (0: as
    // opened without a number).
    static DispPrint& Open(const QString& kind, long number)
    {
        DocKind = kind;
        DocNo = number;
        const auto search = vb::Forms::Get<DataSelect>();
        vb::RaiseEvent(&*search, [] { vb::Forms::Get<DispPrint>().Show(vb::vbModal); });
        vb::ProcessPending();
        return *vb::Forms::Find<DispPrint>();
    }

    // 印刷 answered Yes; the end message answered too.
    void Print(DispPrint& f)
    {
        script->answer(vb::vbYes);
        FocusOn(Button(f, "cmdPrint"));
        Click(Button(f, "cmdPrint"));
    }

    // A fresh record of message boxes.
    void NewScript()
    {
        script.reset();
        script = std::make_unique<MsgBoxScript>();
    }

    // The texts of the last print, page by page, joined.
    static QStringList PrintedTexts(int page = -1)
    {
        QStringList texts;
        const auto& pages = vb::Printer().LastJob().pages;
        for (int p = 0; p < int(pages.size()); ++p)
            if (page < 0 || p == page)
                for (const auto& t : pages[p].texts)
                    texts << t.text;
        return texts;
    }
    static bool Printed(const QString& text, int page = -1)
    {
        for (const QString& t : PrintedTexts(page))
            if (t.contains(text))
                return true;
        return false;
    }

    // The working database's bytes, to show that nothing was written.
    QByteArray DatabaseHash() const
    {
        QFile file(drive->path(QStringLiteral("QTX/QUARVEL/Delbrane.mdb")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // Runs SQL on the working file through a handle of its own.
    void Sqlite(const char* sql) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(drive->path(QStringLiteral("QTX/QUARVEL/Delbrane.mdb"))).constData(), &db),
                  SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    static QLineEdit* Box(const QWidget& f, const char* name) { return Control<QLineEdit>(f, name); }
    static QLineEdit* Cell(const QWidget& f, const char* array, int row)
    {
        return f.findChild<QLineEdit*>(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(row));
    }
    static QPushButton* Button(const QWidget& f, const char* name) { return Control<QPushButton>(f, name); }
    static QString Caption(const QWidget& f, const char* name) { return vb::Caption(Control<QLabel>(f, name)); }
    static QString Date(const QWidget& f, const char* which, int frame)
    {
        const QString prefix = QString::fromLatin1(which);
        QStringList parts;
        for (const char* part : {"Y", "M", "D"})
            parts << vb::Text(f.findChild<QLineEdit*>(prefix + part + "_" + QString::number(frame)));
        return parts.join('/');
    }
    // Focus on a cell, then keys typed into it, as the user does.
    static void FocusOn(QWidget* cell)
    {
        vb::Form::SetFocus(cell);
        vb::ProcessPending();
    }
    static void Key(QWidget* cell, Qt::Key key)
    {
        QTest::keyClick(cell, key);
        vb::ProcessPending();
    }
    QString TaxFileText() const
    {
        QFile file(drive->path(QStringLiteral("QTX/QUARVEL/ZEIRITU.ini")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("<none>");
    }

    std::unique_ptr<vb::FormRef<Quarvel>> menu;
};
