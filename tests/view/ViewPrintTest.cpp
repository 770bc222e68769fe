// Printing from the view screen: the header fields as changed on the
// screen, the era of a loaded date, the one tax rule shared with what the
// entry screen stores, remarks and amounts reaching the print while the
// database stays as it was, and a PDF of each kind.
#include "tests/view/ViewFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

using namespace vb;

TEST_F(ViewTest, EditedHeaderRemarksAndAmountsReachThePrintAndNothingIsStored)
{
    Doc doc;
    doc.rows = Lines(3);
    Store(doc);
    const QByteArray before = DatabaseHash();
    DispPrint& f = Open(QStringLiteral("見積書"), 12);

    // The addressee, the honorific, the job, a remark and an amount.
    QLineEdit* name = Box(f, "txtTokuMei");
    FocusOn(name);
    name->selectAll();
    Type(name, QStringLiteral("佐藤工業"));
    Click(Control<QRadioButton>(f, "OptOnchuSama_1"));
    QLineEdit* remark = Cell(f, "txtTekiyo", 21);
    Click(Button(f, "cmdBikou"));
    FocusOn(remark);
    Type(remark, QStringLiteral("工期厳守"));
    QLineEdit* amount = Cell(f, "txtKingaku", 0);
    FocusOn(amount);
    amount->selectAll();
    Type(amount, QStringLiteral("1000"));
    // 1000 + 3000 + 3000 with 10 % on top.
    EXPECT_EQ(Caption(f, "lblTotal"), "7,700");

    Print(f);
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[0].prompt, "印刷処理を開始して、よろしいですか？");
    EXPECT_EQ(script->boxes()[0].title, "印刷処理の開始確認");
    EXPECT_EQ(script->boxes()[1].prompt, "印刷処理が終了しました。\r\n\r\n『ＯＫ』ボタンをクリックして下さい。");
    EXPECT_EQ(script->boxes()[1].icon(), vbInformation);
    EXPECT_EQ(Caption(f, "lblMemo"), "終了ボタンまたは、ESCキーで印刷処理を終了します。");
    EXPECT_TRUE(Printer().LastJob().completed);
    EXPECT_TRUE(Printed(QStringLiteral("佐藤工業")));
    EXPECT_TRUE(Printed(QStringLiteral("様")));
    EXPECT_FALSE(Printed(QStringLiteral("山田建設")));
    EXPECT_TRUE(Printed(QStringLiteral("工期厳守")));
    EXPECT_TRUE(Printed(QStringLiteral("7,700"), 0));
    // The lines print as stored.
    EXPECT_EQ(PrintedTexts().filter(QStringLiteral("1,000")).size(), 0);
    EXPECT_EQ(DatabaseHash(), before);
}

TEST_F(ViewTest, PrintedTotalsFollowTheOneTaxRuleOfTheStoredDocument)
{
    struct Case {
        int taxClass;
        double rate;
        std::vector<double> amounts;
        QString shown;
    };
    // 外税 rounds the tax half away from zero on whole yen.
    const Case cases[] = {
        {1, 10, {1005}, QStringLiteral("1,106")},
        {1, 8, {999, 1}, QStringLiteral("1,080")},
        {2, 10, {1005}, QStringLiteral("1,005")},
        {0, 10, {1005}, QStringLiteral("1,005")},
    };
    for (const Case& c : cases) {
        Doc doc;
        doc.taxClass = c.taxClass;
        doc.rate = c.rate;
        doc.rows.clear();
        for (double a : c.amounts)
            doc.rows.push_back(Row{5, QStringLiteral("工事"), 1, QStringLiteral("式"), a, a});
        Store(doc);
        DispPrint& f = Open(QStringLiteral("見積書"), 12);
        EXPECT_EQ(Caption(f, "lblTotal"), c.shown) << c.taxClass;
        // The stored total with tax is what the screen shows.
        ADODB::Recordset rs;
        rs.Open(QStringLiteral("SELECT 合計金額 FROM 見積書テーブル WHERE 見積書Ｎｏ = 12"), DbConnection, ADODB::adOpenStatic);
        EXPECT_EQ(FormatAmount(rs.Fields(QStringLiteral("合計金額")).Value()), c.shown);
        rs.Close();
        Print(f);
        EXPECT_TRUE(Printed(c.shown, 0)) << c.taxClass;
        script->answer(vbOK);
        Press(f, Qt::Key_Escape);
        NewScript();
    }
}

TEST_F(ViewTest, AHeiseiDateStaysHeiseiOnScreenAndInPrint)
{
    Doc doc;
    doc.issue = QStringLiteral("2019/04/10");
    doc.valid = QStringLiteral("2019/05/10");
    Store(doc);
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    EXPECT_EQ(Date(f, "txtDate", 0), "31/04/10");
    EXPECT_EQ(Caption(f, "lblNengo_0"), "H");
    EXPECT_EQ(Date(f, "txtKigen", 0), "01/05/10");
    EXPECT_EQ(Caption(f, "lblNengo_1"), "R");
    Print(f);
    EXPECT_TRUE(Printed(QStringLiteral("平成31年4月10日"))) << PrintedTexts().join('|').toStdString();
    EXPECT_TRUE(Printed(QStringLiteral("令和元年5月10日")) || Printed(QStringLiteral("令和1年5月10日")));

    // A 平成 year typed for the issue date keeps the era of the loaded
    // date: 01/02/03 is 平成 1, not 令和 1.
    QLineEdit* year = Cell(f, "txtDateY", 0);
    FocusOn(year);
    year->selectAll();
    Type(year, QStringLiteral("01"));
    Key(year, Qt::Key_Return);
    Type(Cell(f, "txtDateM", 0), QStringLiteral("02"));
    Key(Cell(f, "txtDateM", 0), Qt::Key_Return);
    QLineEdit* day = Cell(f, "txtDateD", 0);
    day->selectAll();
    Type(day, QStringLiteral("03"));
    Key(day, Qt::Key_Return);
    EXPECT_EQ(IssueDate, "1989/02/03");
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtKigenY", 0));

    // Western years: the date as the era boxes give it.
    Click(Control<QRadioButton>(f, "optREKI_1"));
    EXPECT_EQ(Date(f, "txtDate", 1), "1989/02/03");
    NewScript();
    Print(f);
    EXPECT_TRUE(Printed(QStringLiteral("1989年2月3日"))) << PrintedTexts().join('|').toStdString();
}

TEST_F(ViewTest, ARefusedDateIsToldAndTheFocusReturns)
{
    Store(Doc{});
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    Click(Control<QRadioButton>(f, "optREKI_1"));
    QLineEdit* day = Cell(f, "txtDateD", 1);
    FocusOn(Cell(f, "txtDateM", 1));
    Cell(f, "txtDateM", 1)->selectAll();
    Type(Cell(f, "txtDateM", 1), QStringLiteral("02"));
    FocusOn(day);
    day->selectAll();
    Type(day, QStringLiteral("30"));
    Key(day, Qt::Key_Return);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, "発行日の日付が不当です。正しく入力して下さい。");
    EXPECT_EQ(script->boxes()[0].buttonSet(), vbOKOnly);
}

TEST_F(ViewTest, EveryKindPrintsToAPdfFile)
{
    SetPrinter(Printers()(Printers().Count() - 1));
    ASSERT_TRUE(Printer().IsPdf());
    const QString kinds[] = {QStringLiteral("見積書"), QStringLiteral("契約書"), QStringLiteral("請書"),
                             QStringLiteral("納品書"), QStringLiteral("請求書"), QStringLiteral("支払書")};
    for (const QString& kind : kinds) {
        Doc doc;
        doc.kind = kind;
        doc.number = 7;
        doc.rows = Lines(21);
        doc.rows[0].text = QStringLiteral("鉄筋加工組立");
        Store(doc);
        DispPrint& f = Open(kind, 7);
        Print(f);
        ASSERT_TRUE(Printer().LastJob().completed) << kind.toStdString();
        const QString file = Printer().LastJob().fileName;
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(kind + QStringLiteral("_00007_"))) << file.toStdString();
        // The end message names the file: its folder under the drive and its name.
        ASSERT_EQ(script->boxes().size(), 2);
        EXPECT_EQ(script->boxes()[1].prompt, QStringLiteral("印刷処理が終了しました。\r\n\r\nQTX/PDF に %1 を作成しました。"
                                                            "\r\n\r\n『ＯＫ』ボタンをクリックして下さい。")
                                                 .arg(QFileInfo(file).fileName()));
        EXPECT_EQ(QFileInfo(file).absoluteFilePath(),
                  QFileInfo(drive->path(QStringLiteral("QTX/PDF/")) + QFileInfo(file).fileName()).absoluteFilePath());
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QStringLiteral("鉄筋加工組立"))) << kind.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("山田建設"))) << kind.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("69,300"))) << kind.toStdString();
        if (kind == kinds[0]) {
            // The IPA fonts travel inside the file.
            QProcess fonts;
            fonts.start(QStringLiteral("pdffonts"), {file});
            ASSERT_TRUE(fonts.waitForFinished(30000));
            const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
            EXPECT_TRUE(list.contains(QStringLiteral("IPAMincho"))) << list.toStdString();
            EXPECT_FALSE(list.contains(QRegularExpression(QStringLiteral("Identity-H\\s+no")))) << list.toStdString();
        }
        script->answer(vbOK);
        Press(f, Qt::Key_Escape);
        NewScript();
    }
}

TEST_F(ViewTest, WhileAPrintRunsThePageButtonsASecondPrintAndEscAreRefused)
{
    Doc doc;
    doc.rows = Lines(60);
    Store(doc);
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    QPushButton* next = Button(f, "cmdAtoPage");
    QPushButton* print = Button(f, "cmdPrint");

    // The print lets window events run between its pages: the user's clicks
    // and keys arrive then, once the screen tells the user to wait.
    bool arrived = false;
    QString page;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, &f, [&] {
        if (arrived || Caption(f, "lblMemo") != QStringLiteral("印刷処理の終了メッセージが表示されるまで、お待ちください。"))
            return;
        arrived = true;
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(print, Qt::LeftButton);
        QTest::keyClick(f.ActiveControl() ? f.ActiveControl() : &f, Qt::Key_Escape);
        page = Caption(f, "lblPage");
    });
    poll.start();
    Print(f);
    poll.stop();

    ASSERT_TRUE(arrived);
    EXPECT_EQ(page, "  1");
    EXPECT_EQ(f.PageShown(), 1);
    // The start question and the end message only: no second print, no
    // question of Esc.
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].prompt, "印刷処理が終了しました。\r\n\r\n『ＯＫ』ボタンをクリックして下さい。");
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(Printer().LastJob().completed);
    EXPECT_TRUE(Printed(QStringLiteral("足場 60")));
    EXPECT_TRUE(print->isEnabled());
    // Once the print has ended the buttons turn pages again.
    Click(next);
    EXPECT_EQ(f.PageShown(), 2);
}
