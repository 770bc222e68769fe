// Selecting a box's text as a user does before typing over it: a click that
// brings the focus into a cell of the entry screen, and Ctrl+A in the number
// boxes and cells of the entry and search screens.
#include "tests/entry/EntryDocumentFixture.h"
#include "tests/support/CtrlA.h"
#include "tests/support/MenuWalk.h"

using namespace vb;

TEST_F(EntryDocumentTest, AClickOrCtrlAInACellSelectsItsTextForTheTypingThatFollows)
{
    // Line 3: 180 at 2,800.
    stored::Doc doc;
    doc.rate = 5;
    doc.rows = stored::Lines(3);
    for (stored::Row& row : doc.rows)
        row.group.reset();
    doc.rows[2].quantity = 180;
    doc.rows[2].price = 2800;
    doc.rows[2].amount = 504000;
    stored::Store(doc);
    Quarvelsho& f = OpenFromMenu();
    OpenNumber(f, 12);
    QLineEdit* quantity = Cell(f, "txtSuryo", 2);
    QLineEdit* price = Cell(f, "txtTanka", 2);
    QLineEdit* amount = Cell(f, "txtKingaku", 2);
    ASSERT_EQ(Text(quantity), QStringLiteral("180.000"));
    ASSERT_NE(f.ActiveControl(), quantity);

    // The quantity clicked, Ctrl+A, 185 typed, Enter.
    QTest::mouseClick(quantity, Qt::LeftButton);
    ProcessPending();
    ASSERT_EQ(f.ActiveControl(), quantity);
    PressCtrlA(quantity);
    EXPECT_EQ(SelText(quantity), QStringLiteral("180.000"));
    Type(quantity, QStringLiteral("185"));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(Text(quantity), QStringLiteral("185.000"));
    EXPECT_EQ(Text(amount), QStringLiteral("518,000"));
    EXPECT_EQ(f.Lines().Value(3, ColQuantity), 185);
    EXPECT_EQ(f.Lines().Value(3, ColAmount), 518000);

    // The unit price clicked and typed over as it stands.
    QTest::mouseClick(price, Qt::LeftButton);
    ProcessPending();
    ASSERT_EQ(f.ActiveControl(), price);
    EXPECT_EQ(SelText(price), QStringLiteral("2,800"));
    Type(price, QStringLiteral("3000"));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(Text(price), QStringLiteral("3,000"));
    EXPECT_EQ(Text(amount), QStringLiteral("555,000"));
    EXPECT_EQ(f.Lines().Value(3, ColAmount), 555000);

    // Enter led into the amount: a click into the cell that has the focus
    // puts the caret under the mouse.
    ASSERT_EQ(f.ActiveControl(), amount);
    PressCtrlA(amount);
    ASSERT_EQ(SelText(amount), QStringLiteral("555,000"));
    QTest::mouseClick(amount, Qt::LeftButton);
    ProcessPending();
    EXPECT_EQ(SelLength(amount), 0);
    EXPECT_TRUE(script->boxes().isEmpty());
}

namespace {

enum class Screen { Entry, Search };

struct CtrlACase {
    const char* name;
    Screen screen;
    const char* box;
    const char* typed;
};

void PrintTo(const CtrlACase& c, std::ostream* os)
{
    *os << c.name;
}

class CtrlATest : public EntryLinesTest, public ::testing::WithParamInterface<CtrlACase> {
protected:
    vb::Form& Show(Screen screen)
    {
        switch (screen) {
        case Screen::Entry:
            return Open();
        case Screen::Search:
            return menuwalk::SearchScreen(**menu);
        }
        throw std::logic_error("no such screen");
    }
};

} // namespace

TEST_P(CtrlATest, SelectsTheWholeTextOfTheBox)
{
    const CtrlACase& c = GetParam();
    vb::Form& f = Show(c.screen);
    QWidget* box = f.findChild<QWidget*>(QString::fromLatin1(c.box));
    ASSERT_NE(box, nullptr);
    auto* combo = qobject_cast<QComboBox*>(box);
    QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(box);
    ASSERT_NE(edit, nullptr);
    Form::SetFocus(box);
    ProcessPending();
    Type(box, QString::fromUtf8(c.typed));
    ASSERT_FALSE(edit->text().isEmpty());
    ASSERT_FALSE(edit->hasSelectedText());

    PressCtrlA(box);
    EXPECT_EQ(f.ActiveControl(), box);
    EXPECT_EQ(edit->selectedText(), edit->text());
}

INSTANTIATE_TEST_SUITE_P(Boxes, CtrlATest,
                         ::testing::Values(CtrlACase{"UnitPriceCell", Screen::Entry, "txtTanka_0", "1500"},
                                           CtrlACase{"AmountCell", Screen::Entry, "txtKingaku_0", "3000"},
                                           CtrlACase{"IssueDay", Screen::Entry, "txtDateD_0", "15"},
                                           CtrlACase{"SearchNumber", Screen::Search, "TxtNumber", "3"}),
                         [](const ::testing::TestParamInfo<CtrlACase>& info) { return std::string(info.param.name); });
