// 登録 and 印刷 on the entry screen: what a registration stores and refuses,
// the print of a new and of a corrected document with unsaved edits, and the
// stored version that survives a print of edits until the user stores them.
#include "tests/entry/EntryCommandsFixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>

#include "masters/inpBikou.h"

using namespace vb;

namespace {

const QString PrintQuestion = QStringLiteral("印刷処理を開始して、よろしいですか？");
const QString PrintEnd = QStringLiteral("印刷処理が終了しました。\r\n\r\n『ＯＫ』ボタンをクリックして下さい。");
const QString SaveQuestion = QStringLiteral("更新されたデータは、未登録です。\r\n\r\nデータを保存しますか？");

// The message box the program waits in, null when none is shown.
QMessageBox* ShownBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

} // namespace

TEST_F(EntryCommandsTest, RegisterWithoutACodedLineIsRefusedAndWritesNothing)
{
    Quarvelsho& f = OpenFromMenu();
    // A line with text but no code is no coded line.
    Focus(Cell(f, "txtTekiyo", 0));
    Type(Cell(f, "txtTekiyo", 0), QStringLiteral("説明だけ"));
    Press(f, Qt::Key_Return);
    NewScript();
    const long edits = f.Update_Count;
    Click(Button(f, "cmdSet"));
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("明細のないデータは登録できません。"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("登録エラー"));
    EXPECT_EQ(script->boxes()[0].icon(), vbCritical);
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 0);
    EXPECT_EQ(Rows(QStringLiteral("見積明細")), 0);
    EXPECT_EQ(f.Update_Count, edits);
    EXPECT_TRUE(Button(f, "cmdSet")->isEnabled());
}

TEST_F(EntryCommandsTest, RegisterStoresTheLinesUpToTheLastCodedOneAndLocksThem)
{
    // Codes on lines 3 and 7; lines 8 and 9 hold text only.
    DocumentToSave d;
    d.kind = QStringLiteral("見積書");
    d.number = 12;
    d.issueDate = QStringLiteral("2024/05/06");
    d.taxClass = 1;
    d.taxRate = 10;
    LineBuffer lines;
    for (int line = 1; line <= 9; ++line)
        lines.SetCell(line, ColNumber, line);
    for (int line : {3, 7}) {
        lines.SetCell(line, ColCode, 5);
        lines.SetCell(line, ColText, QStringLiteral("型枠工事"));
        lines.SetCell(line, ColAmount, 1000);
    }
    lines.SetCell(8, ColText, QStringLiteral("注記"));
    lines.SetCell(9, ColText, QStringLiteral("注記の続き"));
    lines.SetLineCount(9);
    SaveDocument(DbConnection, d, lines);

    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    ASSERT_EQ(LineRows(), 9);
    ClickAnswering(Button(f, "cmdSet"), {});
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt,
              QStringLiteral("登録は正常に終わりました。\r\n\r\n印刷処理が可能です。　　（印刷ボタンをクリック）\r\n\r\n\r\n"
                             "登録された内容を変更するには、右側の取消ボタンをクリックし見積書NO(12)を入力して下さい。\r\n\r\n"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("登録確認"));
    EXPECT_EQ(script->boxes()[0].icon(), vbInformation);
    EXPECT_EQ(LineRows(), 7);
    EXPECT_EQ(Line(7, QStringLiteral("摘要")), QStringLiteral("型枠工事"));
    EXPECT_EQ(Line(8, QStringLiteral("摘要")), QStringLiteral("<no row>"));
    EXPECT_EQ(LineCount, 7);
    EXPECT_EQ(f.Update_Count, 0);
    EXPECT_TRUE(f.LinesLocked());
    EXPECT_FALSE(Button(f, "cmdSet")->isEnabled());
    EXPECT_TRUE(Button(f, "cmdPrint")->isEnabled());
    EXPECT_EQ(f.ActiveControl(), Button(f, "cmdPrint"));
}

TEST_F(EntryCommandsTest, RefusedDateLeavesTheEditsCountedAndTheStoredDocument)
{
    Store(12, 3);
    Quarvelsho& f = OpenForCorrection(12);
    // A month that is no month, typed as the user does.
    QLineEdit* month = Cell(f, "txtDateM", 0);
    Form::SetFocus(month);
    ProcessPending();
    Retype(month, QStringLiteral("13"));
    ASSERT_GT(f.Update_Count, 0);
    const long edits = f.Update_Count;
    ClickAnswering(Button(f, "cmdSet"), {});
    ASSERT_FALSE(script->boxes().isEmpty());
    EXPECT_NE(script->boxes()[0].title, QStringLiteral("登録確認"));
    EXPECT_EQ(Header(QStringLiteral("日付")), QStringLiteral("2024/05/06"));
    EXPECT_EQ(f.Update_Count, edits);
    EXPECT_FALSE(f.LinesLocked());

    // The print that follows stores first, is refused the same way, and
    // prints nothing: the stored version would not show the edits.
    const int jobs = PrintJobs();
    ClickAnswering(Button(f, "cmdPrint"), {vbYes});
    EXPECT_EQ(PrintJobs(), jobs);
    EXPECT_FALSE(script->prompts().contains(PrintEnd));
    EXPECT_EQ(Header(QStringLiteral("日付")), QStringLiteral("2024/05/06"));
    EXPECT_TRUE(Button(f, "cmdPrint")->isEnabled());
}

TEST_F(EntryCommandsTest, MakeRegisterAndPrintAnEstimate)
{
    Quarvelsho& f = OpenFromMenu();
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("1"));
    EnterCode(f, 0, QStringLiteral("5"));
    Price(f, 0, QStringLiteral("3"), QStringLiteral("1500"));
    EnterCode(f, 1, QStringLiteral("7"));
    Price(f, 1, QStringLiteral("10"), QStringLiteral("12.5"));
    ClickAnswering(Button(f, "cmdSet"), {});
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("登録確認"));
    EXPECT_EQ(LineRows(1), 2);
    EXPECT_EQ(Line(1, QStringLiteral("金額"), 1), QStringLiteral("4500"));
    EXPECT_EQ(Line(2, QStringLiteral("摘要"), 1), QStringLiteral("鉄筋'100%"));
    EXPECT_EQ(Header(QStringLiteral("合計金額"), 1), QStringLiteral("4856"));

    // 印刷 without edits prints what is stored and offers the next document.
    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbYes});
    ASSERT_EQ(script->prompts().size(), 3);
    EXPECT_EQ(script->boxes()[0].prompt, PrintQuestion);
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("印刷処理の開始確認"));
    EXPECT_EQ(script->boxes()[0].buttonSet(), vbYesNo);
    EXPECT_EQ(script->boxes()[1].prompt, PrintEnd);
    EXPECT_EQ(script->boxes()[2].prompt,
              QStringLiteral("次の見積書の新規処理を行いますか？\r\n\r\n『いいえ』をクリックすると、処理を終了して戻ります。"));
    EXPECT_TRUE(Printer().LastJob().completed);
    EXPECT_EQ(Printer().LastJob().title, QStringLiteral("見積書_00001"));
    EXPECT_TRUE(Printed(QStringLiteral("型枠工事")));
    EXPECT_TRUE(Printed(QStringLiteral("鉄筋'100%")));
    // Yes started the next estimate.
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("2"));
    EXPECT_FALSE(f.LinesLocked());
    EXPECT_TRUE(Button(f, "cmdSet")->isEnabled());
    EXPECT_FALSE(Button(f, "cmdPrint")->isEnabled());

    // The number changed since the print: 登録 ends on 印刷 again.
    EnterCode(f, 0, QStringLiteral("12"));
    NewScript();
    Click(Button(f, "cmdSet"));
    EXPECT_EQ(f.ActiveControl(), Button(f, "cmdPrint"));
}

TEST_F(EntryCommandsTest, AfterAPrintAnsweredNoTheMenusNextDocumentStartsOnAnEmptyScreen)
{
    Quarvelsho& f = OpenFromMenu();
    Text(Box(f, "txtTokuMei"), QStringLiteral("山田建設"));
    Text(Box(f, "txtKenNM"), QStringLiteral("倉庫改修"));
    EnterCode(f, 0, QStringLiteral("5"));
    Price(f, 0, QStringLiteral("3"), QStringLiteral("1500"));
    ClickAnswering(Button(f, "cmdSet"), {});
    ASSERT_EQ(LineRows(1), 1);
    const QString customer = Header(QStringLiteral("得意先名"), 1);
    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbNo});
    ASSERT_EQ(script->prompts().size(), 3);
    ASSERT_FALSE(f.Visible());

    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        Quarvelsho& g = OpenFromMenu();
        EXPECT_EQ(Text(Box(g, "txtQvarNo")), QStringLiteral("2"));
        EXPECT_TRUE(Box(g, "txtQvarNo")->isEnabled());
        EXPECT_EQ(g.ActiveControl(), Box(g, "txtQvarNo"));
        EXPECT_EQ(Text(Box(g, "txtTokuMei")), QString());
        EXPECT_EQ(Text(Box(g, "txtKenNM")), QString());
        EXPECT_EQ(Text(Cell(g, "txtTekCD", 0)), QString());
        EXPECT_EQ(Text(Cell(g, "txtKingaku", 0)), QString());
        EXPECT_FALSE(g.LinesLocked());
        EXPECT_TRUE(Button(g, "cmdSet")->isEnabled());
        EXPECT_EQ(g.DocumentMode(), Quarvelsho::Mode::NewDocument);
        ClickAnswering(Button(g, "cmdEsc"), {vbOK});
    }
    // The document printed stays as it was stored.
    EXPECT_EQ(LineRows(1), 1);
    EXPECT_EQ(Header(QStringLiteral("得意先名"), 1), customer);
}

TEST_F(EntryCommandsTest, PrintWithoutEditsAnsweredNoEmptiesTheNumberAndHides)
{
    Store(12, 2);
    Quarvelsho& f = OpenForCorrection(12);
    ASSERT_EQ(f.Update_Count, 0);
    // Declining the first question prints nothing.
    const int jobs = PrintJobs();
    ClickAnswering(Button(f, "cmdPrint"), {vbNo});
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(PrintJobs(), jobs);
    EXPECT_TRUE(Button(f, "cmdPrint")->isEnabled());

    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbNo});
    EXPECT_EQ(PrintJobs(), jobs + 1);
    EXPECT_TRUE(Printer().LastJob().completed);
    EXPECT_TRUE(Printed(QStringLiteral("足場 2")));
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QString());
    EXPECT_FALSE(f.Visible());
    // Nothing was set aside or stored.
    EXPECT_EQ(Rows(QStringLiteral("明細退避")), 0);
}

TEST_F(EntryCommandsTest, PrintOfACorrectedDocumentPrintsTheEditsAndKeepsTheStoredVersionUntilYes)
{
    Store(12, 3);
    Quarvelsho& f = OpenForCorrection(12);
    ASSERT_EQ(f.DocumentMode(), Quarvelsho::Mode::Correction);
    // Line 2 becomes 諸経費.
    EnterCode(f, 1, QStringLiteral("12"));
    ASSERT_GT(f.Update_Count, 0);
    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbNo});
    ASSERT_EQ(script->prompts().size(), 3) << script->prompts().join('|').toStdString();
    EXPECT_EQ(script->boxes()[1].prompt, PrintEnd);
    EXPECT_EQ(script->boxes()[2].prompt, SaveQuestion);
    EXPECT_EQ(script->boxes()[2].title, QStringLiteral("未登録"));
    // The print shows the edits; the database holds the old version again.
    EXPECT_TRUE(Printed(QStringLiteral("諸経費")));
    EXPECT_FALSE(Printed(QStringLiteral("足場 2")));
    EXPECT_TRUE(Printed(QStringLiteral("足場 3")));
    EXPECT_EQ(Line(2, QStringLiteral("摘要")), QStringLiteral("足場 2"));
    EXPECT_EQ(LineRows(), 3);
    EXPECT_EQ(Rows(QStringLiteral("明細退避")), 3);
    // The edits stay on screen, still counted.
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 1)), QStringLiteral("諸経費"));
    EXPECT_GT(f.Update_Count, 0);

    // Printed again, Yes stores the edits with the short message.
    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbYes});
    ASSERT_EQ(script->prompts().size(), 4);
    EXPECT_EQ(script->boxes()[3].prompt,
              QStringLiteral("登録は正常に終わりました。\r\n\r\n"
                             "登録された内容を変更するには、右側の取消ボタンをクリックし見積書NO(12)を入力して下さい。\r\n\r\n"));
    EXPECT_EQ(Line(2, QStringLiteral("摘要")), QStringLiteral("諸経費"));
    EXPECT_EQ(f.Update_Count, 0);
    EXPECT_TRUE(f.LinesLocked());
    EXPECT_EQ(f.ActiveControl(), Button(f, "cmdCancel"));
}

TEST_F(EntryCommandsTest, PrintInNewModeStoresTheEditsFirst)
{
    Quarvelsho& f = OpenFromMenu();
    EnterCode(f, 0, QStringLiteral("5"));
    Price(f, 0, QStringLiteral("2"), QStringLiteral("1000"));
    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbYes});
    EXPECT_TRUE(Printed(QStringLiteral("型枠工事")));
    EXPECT_EQ(LineRows(1), 1);
    EXPECT_EQ(Line(1, QStringLiteral("金額"), 1), QStringLiteral("2000"));
    ASSERT_EQ(script->prompts().size(), 3);
    // Stored by the print, the new document is registered: the question
    // after a registered document follows, and Yes starts the next one.
    EXPECT_EQ(script->boxes()[2].title, QStringLiteral("次の処理？"));
    EXPECT_FALSE(script->prompts().contains(SaveQuestion));
    EXPECT_EQ(f.Update_Count, 0);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(Text(Box(f, "txtQvarNo")), QStringLiteral("2"));
    EXPECT_FALSE(f.LinesLocked());
    EXPECT_TRUE(Button(f, "cmdSet")->isEnabled());
    EXPECT_EQ(LineRows(1), 1);
}

TEST_F(EntryCommandsTest, PrintOfEditsWithoutACodedLineStoresNothingAndSaysSo)
{
    Quarvelsho& f = OpenFromMenu();
    // A customer and a date, and a line with text but no code.
    QLineEdit* customer = Box(f, "txtTokuMei");
    Form::SetFocus(customer);
    ProcessPending();
    Type(customer, QStringLiteral("山田建設"));
    QLineEdit* day = Cell(f, "txtDateD", 0);
    Form::SetFocus(day);
    ProcessPending();
    Retype(day, QStringLiteral("07"));
    Focus(Cell(f, "txtTekiyo", 0));
    Type(Cell(f, "txtTekiyo", 0), QStringLiteral("説明だけ"));
    // The remarks ended with 備考入力終了 (F12): on to 印刷.
    Form::SetFocus(Cell(f, "txtTekCD", 20));
    ProcessPending();
    const QPointer<inpBikou> remarks = Forms::Find<inpBikou>();
    ASSERT_TRUE(remarks && remarks->Visible());
    Press(*remarks, Qt::Key_F12);
    ASSERT_EQ(f.ActiveControl(), Button(f, "cmdPrint"));
    const long edits = f.Update_Count;
    ASSERT_GT(edits, 0);
    const int jobs = PrintJobs();
    ClickAnswering(Button(f, "cmdPrint"), {vbYes});
    ASSERT_EQ(script->boxes().size(), 2) << script->prompts().join(u'|').toStdString();
    EXPECT_EQ(script->boxes()[0].prompt, PrintQuestion);
    EXPECT_EQ(script->boxes()[1].prompt, NoDocumentMessage);
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("見積書印刷"));
    EXPECT_EQ(script->boxes()[1].icon(), vbExclamation);
    EXPECT_EQ(Rows(QStringLiteral("見積書テーブル")), 0);
    EXPECT_EQ(Rows(QStringLiteral("見積明細")), 0);
    EXPECT_EQ(PrintJobs(), jobs);
    // The edits stay on screen, counted, for 登録 or more lines.
    EXPECT_EQ(f.Update_Count, edits);
    EXPECT_EQ(Text(customer), QStringLiteral("山田建設"));
    EXPECT_TRUE(Button(f, "cmdSet")->isEnabled());
    EXPECT_TRUE(Button(f, "cmdPrint")->isEnabled());
    EXPECT_FALSE(f.LinesLocked());
    // Line 1's code cell takes the focus and opens its item list.
    Form::SetFocus(Cell(f, "txtTekCD", 0));
    ProcessPending();
    EXPECT_NE(ItemList(), nullptr);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 0));
}

TEST_F(EntryCommandsTest, WorkCopyThatCannotBeTakenStopsThePrintBeforeAnythingIsStored)
{
    Store(12, 3);
    Sqlite("CREATE TRIGGER refuse BEFORE INSERT ON \"明細退避\" BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    Quarvelsho& f = OpenForCorrection(12);
    EnterCode(f, 1, QStringLiteral("12"));
    const int jobs = PrintJobs();
    ClickAnswering(Button(f, "cmdPrint"), {vbYes});
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_TRUE(script->boxes()[1].prompt.startsWith(
        QStringLiteral("明細データの一時退避処理に失敗しましたので、印刷を中止します。")));
    EXPECT_TRUE(script->boxes()[1].prompt.contains(QStringLiteral("制約に違反したため、テーブルを変更できませんでした。")));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("明細退避エラー"));
    EXPECT_EQ(script->boxes()[1].icon(), vbCritical);
    EXPECT_EQ(PrintJobs(), jobs);
    EXPECT_EQ(Line(2, QStringLiteral("摘要")), QStringLiteral("足場 2"));
    EXPECT_TRUE(Button(f, "cmdPrint")->isEnabled());
}

TEST_F(EntryCommandsTest, WriteBackThatFailsIsToldAndTheQuestionSaysTheEditsAreStored)
{
    Store(12, 3);
    Quarvelsho& f = OpenForCorrection(12);
    EnterCode(f, 1, QStringLiteral("12"));
    // The save updates the header in place; only the write-back deletes it.
    Sqlite("CREATE TRIGGER refuse BEFORE DELETE ON \"見積書テーブル\" BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbOK, vbNo});
    const QStringList prompts = script->prompts();
    ASSERT_EQ(prompts.size(), 4) << prompts.join('|').toStdString();
    EXPECT_TRUE(prompts[1].startsWith(QStringLiteral("印刷前の見積書を元に戻せませんでした。")));
    EXPECT_TRUE(prompts[1].contains(QStringLiteral("制約に違反したため、テーブルを変更できませんでした。")));
    EXPECT_TRUE(prompts[1].endsWith(QStringLiteral("印刷した内容が見積書Ｎｏ(12)に登録されています。")));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("明細退避エラー"));
    EXPECT_EQ(script->boxes()[1].icon(), vbCritical);
    EXPECT_EQ(prompts[2], PrintEnd);
    EXPECT_NE(prompts[3], SaveQuestion);
    EXPECT_TRUE(prompts[3].startsWith(QStringLiteral("印刷した内容が登録されたままです。")));
    // What was printed is what is stored, whole.
    EXPECT_EQ(Line(2, QStringLiteral("摘要")), QStringLiteral("諸経費"));
    EXPECT_EQ(LineRows(), 3);
    EXPECT_TRUE(Printed(QStringLiteral("諸経費")));
}

TEST_F(EntryCommandsTest, CommandClickedAgainWhileItWaitsDoesNothing)
{
    Store(12, 2);
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    // Real message boxes: each command waits in its box.
    script.reset();

    struct Case {
        const char* title;        // of the box the command waits in
        std::function<void()> start, again;
        const char* answer;       // the button that ends the wait
    };
    const Case cases[] = {
        // 登録 is disabled by now; its procedure reached by a key does nothing.
        {"登録確認", [&f] { Click(Button(f, "cmdSet")); }, [&f] { f.cmdSet_Click(); }, "OK"},
        {"見積書削除の確認", [&f] { Click(Button(f, "cmdQvarDelete")); },
         [&f] { Button(f, "cmdQvarDelete")->click(); }, "キャンセル"},
        {"印刷処理の開始確認", [&f] { Click(Button(f, "cmdPrint")); }, [&f] { f.cmdPrint_Click(); }, "いいえ"},
        // The menu item's command waits in its question.
        {"見積書一括消去の確認", [&f] { RaiseEvent(&f, [&f] { f.AllDelete_Click(); }); },
         [&f] { f.AllDelete_Click(); }, "キャンセル"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        c.start();
        ProcessPending();
        QMessageBox* box = ShownBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title));
        c.again();
        ProcessPending();
        EXPECT_EQ(ShownBox(), box);
        for (QAbstractButton* button : box->buttons())
            if (button->text().startsWith(QString::fromUtf8(c.answer)))
                button->click();
        ProcessPending();
        EXPECT_EQ(ShownBox(), nullptr);
    }
    // Only 登録 ran; nothing was deleted, printed or erased.
    EXPECT_EQ(HeaderRows(QStringLiteral("見積書"), 12), 1);
    EXPECT_EQ(LineRows(), 2);
    EXPECT_TRUE(f.LinesLocked());
}

TEST_F(EntryCommandsTest, PrintOfADocumentOpenedByItsNumberKeepsTheStoredVersionUntilYes)
{
    Store(12, 3);
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    // Line 2 becomes 諸経費; the item list that the empty row 5 opens is left
    // with 取消, which gives 印刷 back.
    EnterCode(f, 1, QStringLiteral("12"));
    Focus(Cell(f, "txtTekCD", 4));
    ASSERT_TRUE(Button(f, "cmdPrint")->isEnabled());
    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbNo});
    ASSERT_EQ(script->prompts().size(), 3) << script->prompts().join('|').toStdString();
    EXPECT_EQ(script->boxes()[2].prompt, SaveQuestion);
    // The edits were printed, and what the question says holds: they are
    // not stored, the old version is.
    EXPECT_TRUE(Printed(QStringLiteral("諸経費")));
    EXPECT_EQ(Line(2, QStringLiteral("摘要")), QStringLiteral("足場 2"));
    EXPECT_EQ(LineRows(), 3);
    EXPECT_GT(f.Update_Count, 0);
}

TEST_F(EntryCommandsTest, APrintOnPdfNamesTheFileWrittenInItsEndMessage)
{
    Store(12, 2);
    Quarvelsho& f = OpenForCorrection(12);
    // The printer frame: 変更, the printer "PDF" chosen, 確定.
    Click(Button(f, "Command2"));
    QComboBox* printers = Control<QComboBox>(f, "CmbPrinter");
    ListIndex(printers, printers->findText(PdfPrinterName));
    ProcessPending();
    Click(Button(f, "Command1"));
    ASSERT_TRUE(Printer().IsPdf());

    ClickAnswering(Button(f, "cmdPrint"), {vbYes, vbOK, vbNo});
    ASSERT_TRUE(Printer().LastJob().completed);
    const QFileInfo file(Printer().LastJob().fileName);
    EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("見積書_00012_"))) << file.fileName().toStdString();
    EXPECT_EQ(file.absolutePath(), QFileInfo(drive->path(QStringLiteral("QTX/PDF"))).absoluteFilePath());
    ASSERT_EQ(script->boxes().size(), 3);
    EXPECT_EQ(script->boxes()[1].prompt, QStringLiteral("印刷処理が終了しました。\r\n\r\nQTX/PDF に %1 を作成しました。"
                                                        "\r\n\r\n『ＯＫ』ボタンをクリックして下さい。")
                                             .arg(file.fileName()));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("印刷終了"));
    EXPECT_EQ(script->boxes()[1].icon(), vbInformation);
}
