#pragma once
// The entry screen's commands driven as a user does: its buttons clicked,
// its questions answered, the recorded print of the current printer read
// back, and documents of other kinds stored beside the estimates.
#include "print/DocumentPrint.h"
#include "search/DataSelect.h"
#include "tests/entry/EntryDocumentFixture.h"

#include <QPushButton>

class EntryCommandsTest : public EntryDocumentTest {
protected:
    static QPushButton* Button(const QWidget& f, const char* name) { return Control<QPushButton>(f, name); }

    // A click on a command with a fresh record of message boxes, its
    // questions answered in turn.
    void ClickAnswering(QPushButton* command, std::initializer_list<int> answers)
    {
        NewScript();
        for (int answer : answers)
            script->answer(answer);
        Click(command);
    }

    // Every text of the last print job, page by page in one list.
    static QStringList PrintedTexts()
    {
        QStringList texts;
        for (const vb::PrintedPage& page : vb::Printer().LastJob().pages)
            for (const vb::PrintedText& text : page.texts)
                texts << text.text;
        return texts;
    }
    static bool Printed(const QString& text)
    {
        for (const QString& printed : PrintedTexts())
            if (printed.contains(text))
                return true;
        return false;
    }
    static int PrintJobs() { return vb::Printer().LastJob().serial; }

    // The search screen's 個別修正: the stored estimate `number` opened for
    // correction.
    static Quarvelsho& OpenForCorrection(long number)
    {
        DocNo = number;
        SelDocTokuiNo = QStringLiteral("007");
        SelDocTokuiName = QStringLiteral("山田建設");
        SelDocKojiNo = QStringLiteral("003");
        SelDocKojiName = QStringLiteral("倉庫改修");
        AutoLoad = true;
        RepairFlag = true;
        OpenedForRepair = true;
        DocKind = QStringLiteral("見積書");
        const auto search = vb::Forms::Get<DataSelect>();
        vb::RaiseEvent(&*search, [] { vb::Forms::Get<Quarvelsho>().Show(vb::vbModal); });
        vb::ProcessPending();
        return *vb::Forms::Find<Quarvelsho>();
    }

    // A document of another kind with one line, stored under its own tables.
    static void StoreKind(const QString& kind, long number)
    {
        DocumentToSave d;
        d.kind = kind;
        d.number = number;
        d.issueDate = QStringLiteral("2024/05/06");
        d.customerName = QStringLiteral("佐藤工業");
        d.taxClass = 1;
        d.taxRate = 10;
        LineBuffer lines;
        lines.SetCell(1, ColNumber, 1);
        lines.SetCell(1, ColCode, 5);
        lines.SetCell(1, ColText, QStringLiteral("型枠工事"));
        lines.SetCell(1, ColAmount, 1000);
        lines.SetLineCount(1);
        SaveDocument(DbConnection, d, lines);
    }
    static long long HeaderRows(const QString& kind, long number)
    {
        return Rows(kind + QStringLiteral("テーブル WHERE ") + kind + QStringLiteral("Ｎｏ = ") + QString::number(number));
    }
};
