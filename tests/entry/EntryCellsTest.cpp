// The quantity, unit, unit price and amount cells of the entry screen typed
// as a user does: the amount and the totals following each key, the ％ unit,
// the too-small amount, the key filters, and a document of 25 lines paging
// and totalling.
#include "tests/entry/EntryLinesFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

using namespace vb;

namespace {

// Pastes the clipboard into the box through its context menu, as a
// right-click and 貼り付け do.
void PasteByContextMenu(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QContextMenuEvent event(QContextMenuEvent::Mouse, box->rect().center(), box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &event);
    ProcessPending();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        const QString text = action->text().remove(QLatin1Char('&'));
        if (text.startsWith(QLatin1String("Paste")) || text.startsWith(QStringLiteral("貼り付け")))
            paste = action;
    }
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    menu->close();
    ProcessPending();
}

// Pastes the selection into the box with a middle click where the platform
// has a selection; elsewhere puts the text in as that click does, without a
// key.
void PasteByMiddleClick(QLineEdit* box, const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection()) {
        clipboard->setText(text, QClipboard::Selection);
        QTest::mouseClick(box, Qt::MiddleButton, {}, box->rect().center());
    } else {
        box->deselect();
        box->insert(text);
    }
    ProcessPending();
}

} // namespace

TEST_F(EntryLinesTest, AmountAndTotalsFollowQuantityAndPrice)
{
    Quarvelsho& f = Open();
    EnterCode(f, 0, QStringLiteral("5"));
    const long edits = f.Update_Count;
    Focus(Cell(f, "txtSuryo", 0));
    Retype(Cell(f, "txtSuryo", 0), QStringLiteral("3"));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Unit(f, 0));
    Press(f, Qt::Key_Return);
    Retype(Cell(f, "txtTanka", 0), QStringLiteral("1500"));
    // While typing: 3 × 1500.
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QStringLiteral("4,500"));
    EXPECT_EQ(f.Lines().Value(1, ColAmount), 4500);
    EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("4,500"));
    EXPECT_EQ(Total(f, "lblTaxAmo"), QStringLiteral("225"));
    EXPECT_EQ(Total(f, "lblInTaxAmo"), QStringLiteral("4,725"));
    EXPECT_GT(f.Update_Count, edits);
    Press(f, Qt::Key_Return);
    EXPECT_EQ(Text(Cell(f, "txtTanka", 0)), QStringLiteral("1,500"));
    EXPECT_EQ(Text(Cell(f, "txtSuryo", 0)), QStringLiteral("3.000"));
    EXPECT_EQ(f.Lines().Value(1, ColPrice), 1500);
    EXPECT_EQ(f.Lines().Value(1, ColQuantity), 3);

    // 2.5 × 333 = 832.5 shows and stores 833.
    Focus(Cell(f, "txtSuryo", 0));
    Retype(Cell(f, "txtSuryo", 0), QStringLiteral("2.5"));
    Focus(Cell(f, "txtTanka", 0));
    Retype(Cell(f, "txtTanka", 0), QStringLiteral("333"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QStringLiteral("833"));
    EXPECT_EQ(f.Lines().Value(1, ColAmount), 833);
    // The amount typed by hand is taken as it stands.
    Focus(Cell(f, "txtKingaku", 0));
    Retype(Cell(f, "txtKingaku", 0), QStringLiteral("1050"));
    EXPECT_EQ(Total(f, "lblTaxAmo"), QStringLiteral("53"));
    EXPECT_EQ(Total(f, "lblInTaxAmo"), QStringLiteral("1,103"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryLinesTest, PercentUnitTakesAShareOfThePrice)
{
    Quarvelsho& f = Open();
    // Item 12 is ％ at 50,000: 10 ％ of it, whichever cell comes last.
    EnterCode(f, 0, QStringLiteral("12"));
    Focus(Cell(f, "txtSuryo", 0));
    Retype(Cell(f, "txtSuryo", 0), QStringLiteral("10"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QStringLiteral("5,000"));
    Focus(Cell(f, "txtTanka", 0));
    Retype(Cell(f, "txtTanka", 0), QStringLiteral("40000"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QStringLiteral("4,000"));
    EXPECT_EQ(f.Lines().Value(1, ColAmount), 4000);
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryLinesTest, TooSmallAmountIsPointedOutAndDecimalsGoInOneCellOnly)
{
    Quarvelsho& f = Open();
    EnterCode(f, 0, QStringLiteral("20"));
    Focus(Cell(f, "txtSuryo", 0));
    Retype(Cell(f, "txtSuryo", 0), QStringLiteral("1"));
    Focus(Cell(f, "txtTanka", 0));
    Retype(Cell(f, "txtTanka", 0), QStringLiteral("0.3"));
    // Leaving the price shows 0.30, points it out and empties the amount.
    Focus(Cell(f, "txtSuryo", 0));
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("入力された、数量と単価では金額が０．５円より小さくなり、表示が空白になります。\r\n\r\n数量または単価を修正して下さい。"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("過小金額エラー"));
    EXPECT_EQ(script->boxes()[0].icon(), vbCritical);
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 0)), QString());
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtSuryo", 0));
    // A "." in the quantity while the price holds one is dropped, as is a letter.
    Retype(Cell(f, "txtSuryo", 0), QStringLiteral("1.5x-"));
    EXPECT_EQ(Text(Cell(f, "txtSuryo", 0)), QStringLiteral("15-"));

    // A quantity on a line without a code: the message on leaving.
    NewScript();
    Focus(Cell(f, "txtSuryo", 5));
    Retype(Cell(f, "txtSuryo", 5), QStringLiteral("4"));
    Focus(Cell(f, "txtTanka", 5));
    ASSERT_GE(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("摘要ｺｰﾄﾞは必ず入力して下さい。"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("入力チェック"));
}

TEST_F(EntryLinesTest, UnitLeftEmptyOnACodedLineIsStoredAsBlankUnit)
{
    Quarvelsho& f = Open();
    EnterCode(f, 0, QStringLiteral("5"));
    Focus(Unit(f, 0));
    Unit(f, 0)->lineEdit()->clear();
    Type(Unit(f, 0), QStringLiteral("m"));
    EXPECT_EQ(f.Lines().Text(1, ColUnit), QStringLiteral("m"));
    Focus(Cell(f, "txtTanka", 0));
    EXPECT_EQ(Text(Unit(f, 0)), QStringLiteral("   m"));
    Focus(Unit(f, 0));
    Unit(f, 0)->lineEdit()->clear();
    Focus(Cell(f, "txtTanka", 0));
    EXPECT_EQ(Text(Unit(f, 0)), QStringLiteral("  空白"));
    EXPECT_EQ(f.Lines().Text(1, ColUnit), QStringLiteral("空白"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryLinesTest, AUnitPastedWithTheMouseIsTakenIntoTheLine)
{
    Quarvelsho& f = Open();
    EnterCode(f, 0, QStringLiteral("999"));
    EnterCode(f, 1, QStringLiteral("999"));
    ASSERT_EQ(f.Lines().Code(2), 999);
    struct Case {
        const char* how;
        void (*paste)(QLineEdit*, const QString&);
        int row;
    } cases[] = {{"context menu", PasteByContextMenu, 0}, {"middle click", PasteByMiddleClick, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QLineEdit* unit = Unit(f, c.row)->lineEdit();
        Focus(Unit(f, c.row));
        unit->clear();
        c.paste(unit, QStringLiteral("人工"));
        EXPECT_EQ(Text(Unit(f, c.row)), QStringLiteral("人工"));
        EXPECT_EQ(f.Lines().Text(c.row + 1, ColUnit), QStringLiteral("人工"));
        // Leaving the cell keeps it.
        Focus(Cell(f, "txtTanka", c.row));
        EXPECT_EQ(f.Lines().Text(c.row + 1, ColUnit), QStringLiteral("人工"));
    }
    EXPECT_GT(f.Update_Count, 0);
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryLinesTest, AUnitTakesThreeFullWidthCharactersAndALongerOneIsRefusedWithAMessage)
{
    const QString tooLong = QStringLiteral("単位は全角３文字（半角６文字）以内で入力して下さい。");
    Quarvelsho& f = Open();
    EnterCode(f, 0, QStringLiteral("999"));
    QLineEdit* unit = Unit(f, 0)->lineEdit();
    for (const char* fits : {"人工", "ヶ所", "平米分", "ｾｯﾄﾒｰﾀ", "ｍ２"}) {
        SCOPED_TRACE(fits);
        Focus(Unit(f, 0));
        unit->selectAll();
        Type(unit, QString::fromUtf8(fits));
        EXPECT_EQ(f.Lines().Text(1, ColUnit), QString::fromUtf8(fits));
    }
    EXPECT_TRUE(script->boxes().isEmpty());

    // A fourth full-width character typed: told, and the three stay.
    unit->selectAll();
    Type(unit, QStringLiteral("ＡＢＣＤ"));
    ASSERT_EQ(script->prompts(), QStringList{tooLong});
    EXPECT_EQ(script->boxes()[0].icon(), vbExclamation);
    EXPECT_EQ(Text(Unit(f, 0)), QStringLiteral("ＡＢＣ"));
    EXPECT_EQ(f.Lines().Text(1, ColUnit), QStringLiteral("ＡＢＣ"));

    // A long unit pasted: told, and the unit before stays whole.
    NewScript();
    unit->selectAll();
    PasteByContextMenu(unit, QStringLiteral("人工ヶ所"));
    ASSERT_EQ(script->prompts(), QStringList{tooLong});
    EXPECT_EQ(Text(Unit(f, 0)), QStringLiteral("ＡＢＣ"));
    EXPECT_EQ(f.Lines().Text(1, ColUnit), QStringLiteral("ＡＢＣ"));
    Focus(Cell(f, "txtTanka", 0));
    EXPECT_EQ(f.Lines().Text(1, ColUnit), QStringLiteral("ＡＢＣ"));
    EXPECT_EQ(script->prompts().size(), 1);
}

TEST_F(EntryLinesTest, TwentyFiveLinesPageAndTotal)
{
    Quarvelsho& f = Open();
    for (int line = 1; line <= 25; ++line) {
        SCOPED_TRACE(line);
        const int row = (line - 1) % 20;
        EnterCode(f, row, QStringLiteral("5"));
        Focus(Cell(f, "txtSuryo", row));
        Retype(Cell(f, "txtSuryo", row), QString::number(line));
        // Enter through unit, price and amount; the last row turns the page.
        Press(f, Qt::Key_Return);
        Press(f, Qt::Key_Return);
        Press(f, Qt::Key_Return);
        Press(f, Qt::Key_Return);
        if (ItemList())
            CancelItemList();
    }
    ASSERT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(f.PageShown(), 2);
    EXPECT_EQ(f.Lines().LineCount(), 25);
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 0)), QStringLiteral("21"));
    EXPECT_EQ(Text(Cell(f, "txtSuryo", 4)), QStringLiteral("25.000"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 4)), QStringLiteral("30,000"));
    // 1 + 2 + … + 25 = 325 pieces at 1,200.
    EXPECT_EQ(Total(f, "lblTotal"), QStringLiteral("390,000"));
    EXPECT_EQ(Total(f, "lblInTaxAmo"), QStringLiteral("409,500"));

    // Up on the first row goes back to page 1, on its last row.
    Focus(Cell(f, "txtTekCD", 0));
    Press(f, Qt::Key_Up);
    EXPECT_EQ(f.PageShown(), 1);
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 19)), QStringLiteral("20"));
    EXPECT_EQ(Text(Cell(f, "txtTanka", 19)), QStringLiteral("1,200"));
    EXPECT_EQ(Text(Cell(f, "txtKingaku", 19)), QStringLiteral("24,000"));
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 19));
    EXPECT_EQ(f.CurrentRow(), 19);
    // Down on the last row shows page 2 again, its first row current.
    Press(f, Qt::Key_Down);
    EXPECT_EQ(f.PageShown(), 2);
    EXPECT_EQ(Text(Cell(f, "txtTekiyo", 4)), QStringLiteral("型枠工事"));
    EXPECT_EQ(Text(Cell(f, "txtTekCD", 5)), QString());
    EXPECT_EQ(PageRow, 1);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 0));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(EntryLinesTest, DownOnTheLastRowOfPageThreeShowsPageFour)
{
    Quarvelsho& f = Open();
    QPushButton* next = Control<QPushButton>(f, "cmdAtoPage");
    for (int turn = 0; turn < 2; ++turn) {
        Click(next);
        if (ItemList())
            CancelItemList();
    }
    ASSERT_EQ(f.PageShown(), 3);
    Focus(Cell(f, "txtTekCD", 19));
    EXPECT_EQ(PageRow, 20);
    Press(f, Qt::Key_Down);
    if (ItemList())
        CancelItemList();
    EXPECT_EQ(f.PageShown(), 4);
    EXPECT_EQ(Page(f), QStringLiteral("4"));
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 0)), QStringLiteral("61"));
    EXPECT_EQ(Text(Cell(f, "txtMsgNO", 19)), QStringLiteral("80"));
    EXPECT_EQ(PageRow, 1);
    EXPECT_EQ(f.ActiveControl(), Cell(f, "txtTekCD", 0));

    // The row buttons refuse while a remark row is current.
    Focus(Cell(f, "txtTekCD", 21));
    Click(Control<QPushButton>(f, "cmdAtoGyo"));
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("備考処理中"));
    EXPECT_TRUE(script->boxes()[0].prompt.startsWith(QStringLiteral("現在は、備考欄の処理中です。\r\n\r\n")));
    EXPECT_EQ(script->boxes()[0].icon(), vbExclamation);
    EXPECT_EQ(f.PageShown(), 4);
}
