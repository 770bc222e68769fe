#pragma once
// The view-and-print screen on a fresh drive, opened as the search screen's
// 個別印刷 opens it (DocKind and DocNo, then a modal showing), with stored
// documents put in place through the document store.
#include "common/DisplayFormats.h"
#include "search/DataSelect.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/StoredDocuments.h"
#include "tests/support/Typing.h"
#include "view/DispPrint.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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

    using Row = stored::Row;
    using Doc = stored::Doc;
    static void Store(const Doc& doc) { stored::Store(doc); }
    static std::vector<Row> Lines(int count) { return stored::Lines(count); }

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

    void Sqlite(const char* sql) const { stored::Sqlite(*drive, sql); }

    static QLineEdit* Box(const QWidget& f, const char* name) { return Control<QLineEdit>(f, name); }
    static QLineEdit* Cell(const QWidget& f, const char* array, int row)
    {
        return f.findChild<QLineEdit*>(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(row));
    }
    static QPushButton* Button(const QWidget& f, const char* name) { return Control<QPushButton>(f, name); }
    static QString Caption(const QWidget& f, const char* name) { return vb::Caption(Control<QLabel>(f, name)); }
    static QString Date(const QWidget& f, const char* which, int frame) { return stored::DateShown(f, which, frame); }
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
