// The view screen's line and remark grid: pages and rows through 200 lines,
// unit prices shown one way on every page, amounts that follow only an
// edited cell, the subtotal line's lock, and the remark rows.
#include "tests/view/ViewFixture.h"

#include "shell/Fonts.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QSet>

using namespace vb;

TEST_F(ViewTest, PagesAndRowsMoveThroughTwoHundredLines)
{
    Doc doc;
    doc.rows = Lines(200);
    Store(doc);
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    QPushButton* next = Button(f, "cmdAtoPage");
    QPushButton* previous = Button(f, "cmdMaePage");

    Click(previous);
    EXPECT_EQ(f.PageShown(), 1);
    Click(next);
    EXPECT_EQ(Caption(f, "lblPage"), "  2");
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 0)), "21");
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 19)), "足場 40");
    EXPECT_EQ(PageRow, 1);
    for (int i = 0; i < 10; ++i)
        Click(next);
    EXPECT_EQ(Caption(f, "lblPage"), " 10");
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 19)), "200");
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 19)), "足場 200");

    // Up in row 0 turns back a page, the focus in the last row's code cell;
    // Down in the last row turns on, the focus staying in that cell.
    FocusOn(Cell(f, "txtTekCD", 0));
    Key(Cell(f, "txtTekCD", 0), Qt::Key_Up);
    EXPECT_EQ(f.PageShown(), 9);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 19));
    Key(Cell(f, "txtTekCD", 19), Qt::Key_Down);
    EXPECT_EQ(f.PageShown(), 10);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 19));
    EXPECT_EQ(PageRow, 1);
    Key(Cell(f, "txtTekCD", 19), Qt::Key_Down);
    EXPECT_EQ(f.PageShown(), 10);

    // Down and Up between rows move the current row and its mark.
    FocusOn(Cell(f, "txtTekCD", 4));
    EXPECT_EQ(PageRow, 5);
    Key(Cell(f, "txtTekCD", 4), Qt::Key_Down);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 5));
    EXPECT_EQ(PageRow, 6);
    EXPECT_EQ(BackColor(Cell(f, "txtMsgNO", 5)), 0xFFFF80);
    EXPECT_EQ(BackColor(Cell(f, "txtMsgNO", 4)), 0xC0FFFF);
    Key(Cell(f, "txtTekCD", 5), Qt::Key_Up);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 4));
    EXPECT_EQ(PageRow, 5);

    // Enter in the last row's amount turns the page as Down does.
    Click(previous);
    FocusOn(Cell(f, "txtKingaku", 19));
    Key(Cell(f, "txtKingaku", 19), Qt::Key_Return);
    EXPECT_EQ(f.PageShown(), 10);
    // Nothing of the paging changed an amount.
    EXPECT_EQ(Caption(f, "lblTotal"), "660,000");
}

TEST_F(ViewTest, AFractionalUnitPriceShowsOneWayOnEveryPage)
{
    Doc doc;
    doc.rows = Lines(200);
    for (int line : {2, 22, 42, 200})
        doc.rows[line - 1] = Row{7, QStringLiteral("鉄筋"), 2, QStringLiteral("m"), 12.5, 25};
    Store(doc);
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    const auto prices = [&] { return QStringList{Text(Cell(f, "txtTanka", 0)), Text(Cell(f, "txtTanka", 1))}; };
    const QStringList shown{QStringLiteral("1,500"), QStringLiteral("12.50")};

    // As loaded, and after each way of turning the pages.
    EXPECT_EQ(prices(), shown);
    Click(Button(f, "cmdAtoPage"));
    EXPECT_EQ(prices(), shown);
    FocusOn(Cell(f, "txtTekCD", 19));
    Key(Cell(f, "txtTekCD", 19), Qt::Key_Down);
    EXPECT_EQ(f.PageShown(), 3);
    EXPECT_EQ(prices(), shown);
    for (int i = 0; i < 7; ++i)
        Click(Button(f, "cmdAtoPage"));
    EXPECT_EQ(Text(Cell(f, "txtTanka", 19)), "12.50");
    for (int page = 10; page > 1; --page) {
        FocusOn(Cell(f, "txtTekCD", 0));
        Key(Cell(f, "txtTekCD", 0), Qt::Key_Up);
    }
    EXPECT_EQ(f.PageShown(), 1);
    EXPECT_EQ(prices(), shown);
}

TEST_F(ViewTest, AnAmountFollowsOnlyAnEditedCell)
{
    Doc doc;
    doc.taxClass = 0;
    doc.rows = {Row{5, QStringLiteral("型枠"), 0, QStringLiteral("式"), 0, 500},
                Row{5, QStringLiteral("鉄筋"), 2, QStringLiteral("ｍ"), 150, 300},
                Row{998, QStringLiteral("小計"), 0, QString(), 0, 0},
                Row{12, QStringLiteral("諸経費"), 10, QStringLiteral("％"), 50000, 5000}};
    Store(doc);
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 2)), "800");
    EXPECT_EQ(Caption(f, "lblTotal"), "5,800");

    // Enter from the text into the empty quantity and its release there
    // change nothing: the 500 stays.
    FocusOn(Cell(f, "txtTekiyo", 0));
    Key(Cell(f, "txtTekiyo", 0), Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtSuryo", 0));
    Key(Cell(f, "txtSuryo", 0), Qt::Key_Return);
    Key(Cell(f, "txtSuryo", 0), Qt::Key_Right);
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), "500");
    EXPECT_EQ(Caption(f, "lblTotal"), "5,800");

    // A quantity typed: quantity × price, the subtotal and the total follow.
    QLineEdit* quantity = Cell(f, "txtSuryo", 1);
    FocusOn(quantity);
    quantity->selectAll();
    Type(quantity, QStringLiteral("3"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 1)), "450");
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 2)), "950");
    EXPECT_EQ(Caption(f, "lblTotal"), "5,950");
    FocusOn(Cell(f, "txtTanka", 1));
    EXPECT_EQ(Text(quantity), "3.000");

    // A percentage line keeps its rule: 20 ％ of 50,000.
    QLineEdit* percent = Cell(f, "txtSuryo", 3);
    FocusOn(percent);
    percent->selectAll();
    Type(percent, QStringLiteral("20"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 3)), "10,000");

    // Letters never reach a number cell; an amount typed is taken as is.
    QLineEdit* amount = Cell(f, "txtKingaku", 0);
    FocusOn(amount);
    amount->selectAll();
    Type(amount, QStringLiteral("1a2,0"));
    EXPECT_EQ(Text(amount), "12,0");
    EXPECT_EQ(Caption(f, "lblTotal"), "10,570");
    FocusOn(Cell(f, "txtTekCD", 1));
    EXPECT_EQ(Text(amount), "120");
    EXPECT_TRUE(script->boxes().isEmpty());
}

// The 計 column shows each line's stored subtotal group, and an amount
// changed on the screen is summed into the subtotal of its own group.
TEST_F(ViewTest, TheGroupColumnShowsTheStoredGroups)
{
    Doc doc;
    doc.taxClass = 0;
    const auto line = [](long code, double amount, int group) {
        return Row{code, code == 998 ? QStringLiteral("小計") : QStringLiteral("型枠"), 0, QString(), 0, amount, group};
    };
    doc.rows = {line(5, 100, 1), line(5, 200, 1), line(998, 0, 1), line(5, 1000, 2),
                line(5, 2000, 2), line(5, 3000, 2), line(5, 4000, 2), line(998, 0, 2)};
    Store(doc);
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    QStringList groups;
    for (int row = 0; row < 8; ++row)
        groups << Text(Cell(f, "txtShokei", row));
    EXPECT_EQ(groups, (QStringList{"1", "1", "1", "2", "2", "2", "2", "2"}));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 2)), "300");
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 7)), "10,000");

    QLineEdit* amount = Cell(f, "txtKingaku", 4);
    FocusOn(amount);
    amount->selectAll();
    Type(amount, QStringLiteral("2500"));
    FocusOn(Cell(f, "txtTekCD", 5));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 2)), "300");
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 7)), "10,500");
    EXPECT_EQ(Caption(f, "lblTotal"), "10,800");
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(ViewTest, TheSubtotalLockFollowsTheLineShown)
{
    Doc doc;
    doc.rows = Lines(24);
    doc.rows[1] = Row{998, QStringLiteral("小計"), 0, QString(), 0, 0};
    Store(doc);
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    QLineEdit* quantity = Cell(f, "txtSuryo", 1);
    FocusOn(quantity);
    EXPECT_TRUE(Locked(quantity));
    Type(quantity, QStringLiteral("5"));
    EXPECT_EQ(Text(quantity), "");
    FocusOn(Cell(f, "txtTekiyo", 0));

    // Page 2 shows an ordinary line in that row: it takes typing.
    Click(Button(f, "cmdAtoPage"));
    FocusOn(quantity);
    EXPECT_FALSE(Locked(quantity));
    quantity->selectAll();
    Type(quantity, QStringLiteral("5"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 1)), "7,500");
}

TEST_F(ViewTest, RemarkRowsMoveAndKeepWhatIsTyped)
{
    Store(Doc{});
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    QWidget* frame = f.findChild<QWidget*>(QStringLiteral("Frame1"));
    ASSERT_NE(frame, nullptr);
    Click(Button(f, "cmdBikou"));
    EXPECT_NEAR(Top(frame), 7830, 15);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 20));
    Key(Cell(f, "txtTekCD", 20), Qt::Key_Up);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 20));

    // Down stores the row and moves on; Up stores the row and moves back.
    Cell(f, "txtTekCD", 20)->selectAll();
    Type(Cell(f, "txtTekCD", 20), QStringLiteral("3"));
    Key(Cell(f, "txtTekCD", 20), Qt::Key_Down);
    EXPECT_EQ(BikouNo[0], 3);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 21));
    Type(Cell(f, "txtTekCD", 21), QStringLiteral("x"));
    Key(Cell(f, "txtTekCD", 21), Qt::Key_Up);
    EXPECT_EQ(BikouNo[1], 0);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 20));

    // Each key in a remark text changes the remark at once; Enter moves on,
    // from the last row to 戻る.
    FocusOn(Cell(f, "txtTekiyo", 24));
    Type(Cell(f, "txtTekiyo", 24), QStringLiteral("以上"));
    EXPECT_EQ(BikouText[4], "以上");
    Key(Cell(f, "txtTekiyo", 24), Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Button(f, "cmdBack"));
    Click(Button(f, "cmdBack"));
    // In whole pixels of the screen.
    EXPECT_NEAR(Top(frame), 9270, 15);
    EXPECT_NEAR(Height(frame), 500, 15);

    // 取消 empties the remark rows.
    Click(Button(f, "cmdCancel"));
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 20)), "");
    EXPECT_EQ(BikouText[0], "");
}

TEST_F(ViewTest, TheScreenShowsItsCaptionsAndCellsInTheIpaFonts)
{
    SubstituteJapaneseFonts();
    Doc doc;
    doc.rows = Lines(25);
    Store(doc);
    DispPrint& f = Open(QStringLiteral("見積書"), 12);
    EXPECT_EQ(QFontInfo(Cell(f, "txtTekiyo", 0)->font()).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(QFontInfo(Button(f, "cmdPrint")->font()).family(), QStringLiteral("IPAPGothic"));
    // Every cell of the grid lies inside the form, none over another's place.
    for (int row = 0; row < 20; ++row)
        EXPECT_TRUE(f.rect().contains(Cell(f, "txtKingaku", row)->geometry())) << row;
    const auto save = [](QWidget& form, const QString& name) {
        const QImage image = form.grab().toImage();
        const QString folder = qEnvironmentVariable("QUARVEL_SCREENSHOT");
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        return int(colours.size());
    };
    EXPECT_GT(save(f, QStringLiteral("quarvel-view")), 20);
    // The remark frame opened over the lower line rows.
    Click(Button(f, "cmdBikou"));
    EXPECT_GT(save(f, QStringLiteral("quarvel-view-remarks")), 20);
}
