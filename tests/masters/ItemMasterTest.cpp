// The item master: its unit list filled at every showing, the three fields
// and their keys, the prices it reads, the carry-over of the last entry and
// the reserved rows 998 and 999.
#include "entry/Quarvelsho.h"
#include "masters/SETTEK.h"
#include "masters/UnitList.h"
#include "tests/masters/MasterFixture.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <tuple>

#include <sqlite3.h>

using namespace vb;

namespace {

// One item slot as three texts, used both for what the table stores and for what the boxes show.
// The two differ in the unit: a stored "ｔ" is shown padded as "   ｔ", so a stored Item and a shown
// one are equal only where the padding agrees.
struct Item {
    QString text;
    QString unit;
    QString price;
    bool operator==(const Item&) const = default;
};

// GoogleTest prints an Item through this operator when a comparison fails, as in 鉄筋|ｔ|1000,
// instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const Item& item)
{
    return os << item.text.toStdString() << '|' << item.unit.toStdString() << '|' << item.price.toStdString();
}

class ItemMasterTest : public MasterTest {
protected:
    ItemMasterTest() : MasterTest("摘要テーブル", "摘要") {}

    // The qualified call is needed because this Open hides the base class's template of the same
    // name.
    SETTEK& Open() { return MasterTest::Open<SETTEK>(Qt::Key_F4); }

    // Changes a row that is already in the table and adds none. Text and unit are quoted by
    // SqlText, but the price goes into the statement as it stands, so it must be valid SQL: "1.5"
    // sets a number and "NULL" clears the column.
    static void SetItem(long code, const QString& text, const QString& unit, const QString& price)
    {
        DaoDb.Execute(QStringLiteral("UPDATE 摘要テーブル SET 摘要 = %1, 初期単位 = %2, 基本単価 = %3 WHERE コード = %4")
                          .arg(SqlText(text), SqlText(unit), price)
                          .arg(code));
    }

    // The stored slot, "<Null>" for a Null value.
    static Item Stored(long code)
    {
        DAO::Recordset rs = DaoDb.OpenRecordset(
            QStringLiteral("SELECT * FROM 摘要テーブル WHERE コード = %1").arg(code), dbOpenSnapshot);
        // Keeps Null apart from an empty text, which toText alone need not show. The tests depend
        // on the difference: row 999 has an empty 摘要 but a Null 初期単位.
        auto text = [&](const char* field) {
            const Variant v = rs(QString::fromUtf8(field));
            return v.isNull() ? QStringLiteral("<Null>") : v.toText();
        };
        const Item item{text("摘要"), text("初期単位"), text("基本単価")};
        rs.Close();
        return item;
    }

    // Every item slot.
    static std::map<long, Item> Items()
    {
        // Keyed by code and including the reserved rows 998 and 999, so comparing two of these
        // maps also shows a write that strayed outside slots 1 to 400.
        std::map<long, Item> items;
        DAO::Recordset rs = DaoDb.OpenRecordset(QStringLiteral("SELECT コード FROM 摘要テーブル"), dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const long code = rs(QStringLiteral("コード")).toInteger();
            // Stored opens a second recordset while the one walking the codes is still open; both
            // are read-only snapshots.
            items[code] = Stored(code);
        }
        rs.Close();
        return items;
    }

    static QComboBox* Unit(const Form& f) { return Control<QComboBox>(f, "CmbTani"); }
    static QLineEdit* Price(const Form& f) { return Control<QLineEdit>(f, "txtTel1"); }
    // Reads the boxes as displayed, without trimming, so an expected unit has to be written with
    // its padding.
    static Item Shown(const Form& f) { return {Text(TextBox(f)), Text(Unit(f)), Text(Price(f))}; }
    static bool HintShown(const Form& f) { return Visible(Control<QWidget>(f, "Frame1")); }

    // Fills the three boxes from the code box on as a user does and presses
    // Enter on 登録.
    static void Register(SETTEK& f, const QString& code, const QString& text, const QString& unit, const QString& price)
    {
        // Entering the code loads the slot, or the carried entry, into the boxes and moves the
        // focus to the item text. That is why each box is cleared before typing: otherwise the new
        // text would mix with what was loaded.
        EnterCode(f, code);
        TextBox(f)->clear();
        Type(TextBox(f), text);
        Press(f, Qt::Key_Return);
        Unit(f)->clearEditText();
        Type(Unit(f), unit);
        Press(f, Qt::Key_Return);
        Price(f)->clear();
        Type(Price(f), price);
        Press(f, Qt::Key_Return);
        // Three Enters lead from the item text through unit and price to 登録. The check matters
        // because the next Enter goes to whatever has the focus, and only on the button does it
        // register.
        EXPECT_EQ(f.ActiveControl(), Control<QPushButton>(f, "btnRejist"));
        Press(f, Qt::Key_Return);
    }
};

// Slots 1 and 2 are filled first so that the first free slot is 3, and the unit table gets names
// of different lengths as well as two blank ones.
TEST_F(ItemMasterTest, F4OpensItOnTheFirstFreeSlotWithTheUnitListOfTheUnitTable)
{
    SetItem(1, QStringLiteral("鉄筋"), QStringLiteral("ｔ"), QStringLiteral("1000"));
    SetItem(2, QStringLiteral("加工"), QStringLiteral("Ｋｇ"), QStringLiteral("1.5"));
    DaoDb.Execute(QStringLiteral("UPDATE 単位テーブル SET 単位 = 'ｍ' WHERE Ｎｏ = 1"));
    DaoDb.Execute(QStringLiteral("UPDATE 単位テーブル SET 単位 = ' ' WHERE Ｎｏ = 2"));
    DaoDb.Execute(QStringLiteral("UPDATE 単位テーブル SET 単位 = '' WHERE Ｎｏ = 3"));
    DaoDb.Execute(QStringLiteral("UPDATE 単位テーブル SET 単位 = '立方米' WHERE Ｎｏ = 4"));
    DaoDb.Execute(QStringLiteral("UPDATE 単位テーブル SET 単位 = '一式以上' WHERE Ｎｏ = 5"));

    SETTEK& f = Open();
    // F4 no longer shows the entry screen to fill the list.
    EXPECT_TRUE(Forms::Find<Quarvelsho>().isNull());
    EXPECT_EQ(f.Caption(), QStringLiteral("摘要登録"));
    EXPECT_EQ(LastFormName, QStringLiteral("SETTEK"));
    Grid* list = Control<Grid>(f, "dbgTek");
    // Slots 1 to 400 and the reserved rows 998 and 999 make 402 rows.
    EXPECT_EQ(list->RowCount(), 402);
    EXPECT_EQ(list->Columns(0).Caption(), QStringLiteral("NO"));
    EXPECT_EQ(list->Columns(1).Caption(), QStringLiteral("摘　　　要"));
    EXPECT_EQ(Control<QPushButton>(f, "btnReturn")->text(), QStringLiteral("キャンセル（F10）"));
    EXPECT_FALSE(HintShown(f));
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("3"));

    QStringList entries;
    for (int i = 0; i < ListCount(Unit(f)); ++i)
        entries << List(Unit(f), i);
    // A blank entry of four full-width spaces leads the list. Units are padded on the left with
    // half-width spaces to four characters: "ｍ" gets three, "立方米" one, "一式以上" none. The five rows
    // written above give four entries, as the ' ' and '' rows yield only one blank between them.
    EXPECT_EQ(entries, QStringList({QStringLiteral("　　　　"), QStringLiteral("   ｍ"), QStringLiteral("    "),
                                    QStringLiteral(" 立方米"), QStringLiteral("一式以上")}));

    // A slot's stored unit shows right-aligned, its price as a plain number.
    EnterCode(f, QStringLiteral("2"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("002"));
    EXPECT_EQ(Shown(f), (Item{QStringLiteral("加工"), QStringLiteral("  Ｋｇ"), QStringLiteral("1.5")}));

    // Shown again, it reads the unit table again.
    Press(f, Qt::Key_Escape);
    EXPECT_FALSE(f.Visible());
    DaoDb.Execute(QStringLiteral("UPDATE 単位テーブル SET 単位 = 'Ｌ' WHERE Ｎｏ = 6"));
    SETTEK& again = Open();
    // Five entries before plus the new "Ｌ" make six; a list that was appended to rather than
    // rebuilt would hold more.
    EXPECT_EQ(ListCount(Unit(again)), 6);
    EXPECT_EQ(List(Unit(again), 5), QStringLiteral("   Ｌ"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

// All cases go into the same slot 5, so each one also has to replace what the case before it
// stored.
TEST_F(ItemMasterTest, RegisterStoresTheTrimmedFieldsAndThePriceTyped)
{
    SETTEK& f = Open();
    struct Case {
        const char* text;
        const char* unit;
        const char* price;
        Item stored;
    };
    // An empty price and one that is no number are both stored as 0, not Null, and an empty unit
    // as an empty text. The last case carries quotes and wildcard characters, which must come back
    // unchanged from the SQL that writes them.
    const Case cases[] = {
        {" 鉄筋 ", "ｍ", "2500", {QStringLiteral("鉄筋"), QStringLiteral("ｍ"), QStringLiteral("2500")}},
        // The commas that group thousands are no end of the number.
        {"加工", "Ｋｇ", "1,200", {QStringLiteral("加工"), QStringLiteral("Ｋｇ"), QStringLiteral("1200")}},
        {"組立", "一式分", "", {QStringLiteral("組立"), QStringLiteral("一式分"), QStringLiteral("0")}},
        {"O'Neil \"A\" *[#]?", "", "abc", {QStringLiteral("O'Neil \"A\" *[#]?"), QString(), QStringLiteral("0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto before = Items();
        Register(f, QStringLiteral("5"), QString::fromUtf8(c.text), QString::fromUtf8(c.unit), QString::fromUtf8(c.price));
        EXPECT_EQ(Stored(5), c.stored);
        auto after = Items();
        // Putting the old slot 5 back into the new map leaves only the other slots to differ, so
        // the comparison proves that none of them was touched.
        after[5] = before.at(5);
        EXPECT_EQ(after, before);
        // The slot shows again as stored; the focus is back in the code box.
        EXPECT_EQ(Text(TextBox(f)), c.stored.text);
        EXPECT_EQ(Text(Unit(f)), RightAlignUnit(c.stored.unit));
        EXPECT_EQ(Text(Price(f)), c.stored.price);
        EXPECT_EQ(f.ActiveControl(), CodeBox(f));
    }
    EXPECT_TRUE(script->boxes().isEmpty());

    // A default unit longer than a unit may be is refused with its message,
    // its first three characters kept.
    Register(f, QStringLiteral("6"), QStringLiteral("組立"), QStringLiteral("一式以上"), QString());
    // The message does not stop the registration: "一式以上" is cut to "一式以" and the slot is stored
    // with it. The full list of prompts can be compared because no box had appeared before.
    EXPECT_EQ(script->prompts(), QStringList{QStringLiteral("単位は全角３文字（半角６文字）以内で入力して下さい。")});
    EXPECT_EQ(Stored(6).unit, QStringLiteral("一式以"));
}

// A slot shows what its row holds: a price the row lacks is an empty box,
// not the price of the slot the list passed before, and 登録 stores no
// price but what the boxes show.
TEST_F(ItemMasterTest, ASlotWithoutAPriceShowsAnEmptyBoxAndRegistersNoneOfAnother)
{
    // Slot 6 holds a unit (the empty one) and no price, as rows an earlier
    // version wrote do.
    DaoDb.Execute(QStringLiteral("UPDATE 摘要テーブル SET 初期単位 = '' WHERE コード = 6"));
    SETTEK& f = Open();
    const char* prices[] = {"100", "200", "300", "400", "950"};
    for (int code = 1; code <= 5; ++code)
        Register(f, QString::number(code), QStringLiteral("品目%1").arg(code), QStringLiteral("ｍ"),
                 QString::fromUtf8(prices[code - 1]));
    // Leaving the form ends the carry-over. Without this, slot 6 would be shown with the entry
    // registered last in slot 5, and the empty price box could not be tested.
    Press(f, Qt::Key_Escape);

    SETTEK& again = Open();
    EXPECT_EQ(CodeLabel(again), QStringLiteral("006"));
    EXPECT_EQ(Trim(Text(TextBox(again))), QString());
    EXPECT_EQ(Trim(Text(Unit(again))), QString());
    // Slot 5, just before this one, has the price 950; that is the value that would appear here if
    // a missing price left the box unchanged.
    EXPECT_EQ(Text(Price(again)), QString());
    // The item text is reached by a click, not by Enter in the code box, so the slot shown on
    // opening is registered just as the opening left it.
    QTest::mouseClick(TextBox(again), Qt::LeftButton);
    ProcessPending();
    Type(TextBox(again), QStringLiteral("足場解体"));
    Press(again, Qt::Key_F9);
    // Registering the empty price box turns the missing price into 0, which is why slot 6 shows
    // "0" in the moves below.
    EXPECT_EQ(Stored(6), (Item{QStringLiteral("足場解体"), QString(), QStringLiteral("0")}));

    // The list's own moves show each slot's price, or none.
    SetItem(7, QStringLiteral("運搬"), QStringLiteral("式"), QStringLiteral("NULL"));
    // Up and Down change the row only while the list has the focus; in the boxes they move between
    // fields.
    Form::SetFocus(Control<Grid>(again, "dbgTek"));
    ProcessPending();
    // Starting from slot 6, the keys go to 5, 6, 7 and back to 6. Slot 7 has a Null price and must
    // show an empty box after the 0 of slot 6, and slot 6 must show its 0 again after that empty
    // box.
    for (const auto& [key, code, price] : {std::tuple{Qt::Key_Up, "5", "950"}, std::tuple{Qt::Key_Down, "6", "0"},
                                           std::tuple{Qt::Key_Down, "7", ""}, std::tuple{Qt::Key_Up, "6", "0"}}) {
        SCOPED_TRACE(code);
        Press(again, key);
        EXPECT_EQ(Trim(Text(CodeBox(again))), QString::fromUtf8(code).rightJustified(3, QLatin1Char('0')));
        EXPECT_EQ(Text(Price(again)), QString::fromUtf8(price));
    }
    EXPECT_TRUE(script->boxes().isEmpty());
}

// Enter goes forward and Up goes back through item text, unit and price. Nothing is registered in
// this test, so the slot must still be all Null at the end.
TEST_F(ItemMasterTest, FieldKeysMoveBetweenTheBoxesAndTheUnitIsRightAlignedOnLeaving)
{
    SETTEK& f = Open();
    EnterCode(f, QStringLiteral("5"));
    EXPECT_EQ(f.ActiveControl(), TextBox(f));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Unit(f));
    Unit(f)->clearEditText();
    Type(Unit(f), QStringLiteral("ｍ"));
    Press(f, Qt::Key_Up);
    EXPECT_EQ(f.ActiveControl(), TextBox(f));
    // Leaving the unit box pads the typed "ｍ" to four characters, even when it is left backwards
    // with Up.
    EXPECT_EQ(Text(Unit(f)), QStringLiteral("   ｍ"));
    Press(f, Qt::Key_Return);
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Price(f));
    Press(f, Qt::Key_Up);
    EXPECT_EQ(f.ActiveControl(), Unit(f));
    // Up in the item text is キャンセル: the slot as stored, focus in the code box.
    Press(f, Qt::Key_Up);
    Press(f, Qt::Key_Up);
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));
    // The "ｍ" typed earlier is gone from the box, since cancelling reloads the slot and slot 5
    // holds nothing.
    EXPECT_EQ(Shown(f), (Item{QString(), QString(), QString()}));
    EXPECT_EQ(Stored(5), (Item{QStringLiteral("<Null>"), QStringLiteral("<Null>"), QStringLiteral("<Null>")}));
}

TEST_F(ItemMasterTest, CarryOverShowsTheLastEntryOnFreeSlotsUntilRegistered)
{
    SetItem(7, QStringLiteral("加工"), QStringLiteral("Ｋｇ"), QStringLiteral("300"));
    // A single space as text and unit with price 0 is what 消去 leaves behind. Slot 8 is set up this
    // way to show that a blanked slot counts as free, just like the all-Null slot 6.
    SetItem(8, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("0"));
    SETTEK& f = Open();
    Register(f, QStringLiteral("5"), QStringLiteral("鉄筋"), QStringLiteral("ｔ"), QStringLiteral("1000"));
    EXPECT_TRUE(f.CarryOver());
    EXPECT_TRUE(HintShown(f));
    const Item carried{QStringLiteral("鉄筋"), QStringLiteral("   ｔ"), QStringLiteral("1000")};

    for (const char* code : {"6", "8"}) {
        SCOPED_TRACE(code);
        EnterCode(f, QString::fromUtf8(code));
        EXPECT_EQ(Shown(f), carried);
    }
    EnterCode(f, QStringLiteral("7"));
    // A slot in use shows its own values, never the carried ones.
    EXPECT_EQ(Shown(f), (Item{QStringLiteral("加工"), QStringLiteral("  Ｋｇ"), QStringLiteral("300")}));
    // Slot 7's unit is now the carried one; the carried text and price are
    // those of the boxes at the last Enter in the code box.
    EnterCode(f, QStringLiteral("6"));
    EXPECT_EQ(Shown(f), (Item{QStringLiteral("加工"), QStringLiteral("  Ｋｇ"), QStringLiteral("300")}));
    // Carrying over only fills the boxes; the row stays Null until 登録 is pressed, and the unit is
    // then stored without its padding.
    EXPECT_EQ(Stored(6), (Item{QStringLiteral("<Null>"), QStringLiteral("<Null>"), QStringLiteral("<Null>")}));
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Stored(6), (Item{QStringLiteral("加工"), QStringLiteral("Ｋｇ"), QStringLiteral("300")}));

    // Leaving ends the mode; the next showing starts without it.
    Press(f, Qt::Key_Escape);
    SETTEK& again = Open();
    EXPECT_FALSE(again.CarryOver());
    EXPECT_FALSE(HintShown(again));
    EnterCode(again, QStringLiteral("9"));
    EXPECT_EQ(Text(TextBox(again)), QString());
}

// Slot 12 is loaded and given an unregistered text first, so that a 登録 that still remembered it
// after a reserved code was entered would be caught writing there.
TEST_F(ItemMasterTest, ReservedRowsShowNothingAndLeaveNoSlotToRegister)
{
    SETTEK& f = Open();
    EnterCode(f, QStringLiteral("12"));
    TextBox(f)->clear();
    Type(TextBox(f), QStringLiteral("足場"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("012"));
    for (const char* code : {"998", "999"}) {
        SCOPED_TRACE(code);
        EnterCode(f, QString::fromUtf8(code));
        // The list does move to the reserved row, although the label and the boxes show no slot.
        EXPECT_EQ(Control<Grid>(f, "dbgTek")->Columns(0).Text().trimmed(), QString::fromUtf8(code));
        EXPECT_EQ(CodeLabel(f), QString());
        EXPECT_EQ(Shown(f), (Item{QString(), QStringLiteral("　　　　"), QString()}));
        // 登録 now has no slot: it writes nothing, neither 12 nor the row.
        Type(TextBox(f), QStringLiteral("上書き"));
        Press(f, Qt::Key_F9);
    }
    EXPECT_EQ(Stored(12), (Item{QStringLiteral("<Null>"), QStringLiteral("<Null>"), QStringLiteral("<Null>")}));
    EXPECT_EQ(Stored(998), (Item{QStringLiteral("小計"), QStringLiteral("<Null>"), QStringLiteral("0")}));
    EXPECT_EQ(Stored(999), (Item{QString(), QStringLiteral("<Null>"), QStringLiteral("0")}));
    const QString range = QStringLiteral("摘要コード１～４００を入力して下さい。");
    // Two messages for each of the two reserved codes make four.
    EXPECT_EQ(script->prompts(), QStringList({range, range, range, range}));

    // A click on row 998 gives the message once and leaves the input panel.
    EnterCode(f, QStringLiteral("12"));
    Type(TextBox(f), QStringLiteral("足場"));
    Grid* list = Control<Grid>(f, "dbgTek");
    // The row has to be scrolled into view first, because visualRect gives a position inside the
    // viewport only for visible cells. Model rows count from 0, so slots 1 to 400 are rows 0 to
    // 399 and 998 is row 400.
    list->scrollToBottom();
    ProcessPending();
    const QRect cell = list->visualRect(list->model()->index(400, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    ProcessPending();
    EXPECT_EQ(list->Columns(0).Text().trimmed(), QStringLiteral("998"));
    EXPECT_EQ(script->prompts().size(), 5);
    // Unlike typing 998 into the code box, which empties the panel, the click keeps slot 12 and
    // its unregistered text.
    EXPECT_EQ(CodeLabel(f), QStringLiteral("012"));
    EXPECT_EQ(Text(TextBox(f)), QStringLiteral("足場"));
}

TEST_F(ItemMasterTest, DeleteAndBulkDeleteBlankSlotsBelow998AndEndCarryOver)
{
    SetItem(12, QStringLiteral("加工・組立一式"), QStringLiteral("式"), QStringLiteral("50000"));
    SetItem(13, QStringLiteral("鉄筋"), QStringLiteral("ｔ"), QStringLiteral("1000"));
    SETTEK& f = Open();
    // A deleted slot holds single spaces and a 0, not Null, while the boxes show it as emptied
    // below: no text, the blank unit entry and no price.
    const Item blank{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("0")};
    const Item emptied{QString(), QStringLiteral("　　　　"), QString()};

    // Registering switches the carry-over on, so that the checks after 消去 can see it end.
    Register(f, QStringLiteral("5"), QStringLiteral("足場"), QStringLiteral("ｍ"), QStringLiteral("10"));
    EnterCode(f, QStringLiteral("12"));
    Text(CodeBox(f), QStringLiteral("12"));
    // The answer is queued before the key because the question is asked and answered while Press
    // is still running.
    script->answer(vbNo);
    Press(f, Qt::Key_F3);
    EXPECT_EQ(Stored(12), (Item{QStringLiteral("加工・組立一式"), QStringLiteral("式"), QStringLiteral("50000")}));
    // Answering No keeps the row but still empties the boxes, ends the carry-over and returns the
    // focus to the code box.
    EXPECT_EQ(Shown(f), emptied);
    EXPECT_FALSE(HintShown(f));
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));

    Text(CodeBox(f), QStringLiteral("12"));
    script->answer(vbYes);
    Press(f, Qt::Key_F3);
    EXPECT_EQ(Stored(12), blank);
    EXPECT_EQ(Stored(13).text, QStringLiteral("鉄筋"));

    // The deletion ended the carry-over, so it is switched on again here; otherwise the check
    // after F5 would pass without F5 doing anything.
    Register(f, QStringLiteral("6"), QStringLiteral("足場"), QStringLiteral("ｍ"), QStringLiteral("10"));
    script->answer(vbNo);
    Press(f, Qt::Key_F5);
    EXPECT_EQ(Stored(13).text, QStringLiteral("鉄筋"));
    EXPECT_FALSE(f.CarryOver());
    EXPECT_EQ(Shown(f), emptied);

    script->answer(vbYes);
    Press(f, Qt::Key_F5);
    for (long code = 1; code <= 400; ++code)
        ASSERT_EQ(Stored(code), blank) << code;
    // The Null units show that the bulk deletion passed these rows by, since it would have made
    // them a space.
    EXPECT_EQ(Stored(998), (Item{QStringLiteral("小計"), QStringLiteral("<Null>"), QStringLiteral("0")}));
    EXPECT_EQ(Stored(999), (Item{QString(), QStringLiteral("<Null>"), QStringLiteral("0")}));
    EXPECT_EQ(script->prompts(), QStringList({QStringLiteral("摘要No12 加工・組立一式を削除してもよろしいですか？"),
                                              QStringLiteral("摘要No12 加工・組立一式を削除してもよろしいですか？"),
                                              QStringLiteral("摘要を一括削除してもよろしいですか？"),
                                              QStringLiteral("摘要を一括削除してもよろしいですか？")}));
}

// The refusal comes at slot 300, so slots before it may already have been blanked when it happens.
// ABORT undoes only the statement that hit it; whatever earlier statements changed must be rolled
// back by the program for the maps to match.
TEST_F(ItemMasterTest, AWriteThatFailsPartWayLeavesEverySlotAsItWas)
{
    SetItem(5, QStringLiteral("鉄筋"), QStringLiteral("ｔ"), QStringLiteral("1000"));
    SETTEK& f = Open();
    const auto before = Items();
    // Slot 300 refuses every change from now on.
    sqlite3* db = nullptr;
    // The .mdb file is opened here as an SQLite database over a connection of its own. The trigger
    // becomes part of the file's schema, so it also binds the program's connection, and this one
    // is closed before the program writes.
    const QString file = QDir(drive->root()).filePath(QStringLiteral("QTX/QUARVEL/Delbrane.mdb"));
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse300 BEFORE UPDATE ON \"摘要テーブル\" WHEN OLD.\"コード\" = 300 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    script->answer(vbYes);
    Press(f, Qt::Key_F5);
    EXPECT_EQ(Items(), before);
    EXPECT_TRUE(f.Visible());
}

TEST_F(ItemMasterTest, AWriteTheDatabaseRefusesIsToldWhetherStartedByKeyOrClick)
{
    SetItem(5, QStringLiteral("鉄筋"), QStringLiteral("ｔ"), QStringLiteral("1000"));
    SETTEK& f = Open();
    const auto before = Items();
    // The file refuses every change of slot 5.
    sqlite3* db = nullptr;
    const QString file = QDir(drive->root()).filePath(QStringLiteral("QTX/QUARVEL/Delbrane.mdb"));
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse5 BEFORE UPDATE ON \"摘要テーブル\" WHEN OLD.\"コード\" = 5 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // A way to start a write, with the number of questions it asks first: 登録 asks none, 消去 and
    // 一括消去 one each. The functions hold the form by reference and run only inside this test.
    struct Command {
        const char* what;
        std::function<void()> start;
        int yes;  // questions answered Yes before the write
    };
    const Command commands[] = {
        {"F9", [&] { Press(f, Qt::Key_F9); }, 0},
        {"登録 clicked", [&] { QTest::mouseClick(Control<QPushButton>(f, "btnRejist"), Qt::LeftButton); ProcessPending(); }, 0},
        {"F3", [&] { Press(f, Qt::Key_F3); }, 1},
        {"F5", [&] { Press(f, Qt::Key_F5); }, 1},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        EnterCode(f, QStringLiteral("5"));
        Type(TextBox(f), QStringLiteral("異形"));
        for (int i = 0; i < c.yes; ++i)
            script->answer(vbYes);
        const int shown = int(script->boxes().size());
        c.start();
        // Each command adds its questions and then exactly one error box: one box for F9, two for
        // F3. The assertion stops the test here because the lines below read the last box.
        ASSERT_EQ(int(script->boxes().size()), shown + c.yes + 1);
        const auto& box = script->boxes().back();
        EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("マスタデータを書き込めませんでした。\r\n\r\n"))) << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("制約に違反したため、テーブルを変更できませんでした。"))) << box.prompt.toStdString();
        EXPECT_EQ(box.buttons, vbCritical);
        EXPECT_EQ(box.title, DbErrorTitle);
        EXPECT_EQ(Items(), before);
        EXPECT_TRUE(f.Visible());
    }
}

// From slot 5 the first match, slot 3, lies behind the current row, so the search has to run past
// the end and start again at the top. The apostrophe in the second search must be matched as a
// plain character.
TEST_F(ItemMasterTest, SearchFindsTheItemTextLiterallyAndWraps)
{
    SetItem(3, QStringLiteral("鉄筋 D13"), QStringLiteral("ｔ"), QStringLiteral("1"));
    SetItem(9, QStringLiteral("O'Neil 100%"), QStringLiteral("ｔ"), QStringLiteral("1"));
    SETTEK& f = Open();
    EnterCode(f, QStringLiteral("5"));
    Search(f, QStringLiteral("鉄筋"));
    EXPECT_EQ(Control<Grid>(f, "dbgTek")->Columns(0).Text().trimmed(), QStringLiteral("3"));
    Search(f, QStringLiteral("O'Neil"));
    EXPECT_EQ(Control<Grid>(f, "dbgTek")->Columns(0).Text().trimmed(), QStringLiteral("9"));
    Search(f, QStringLiteral("無い"));
    // A search without a match leaves the list on the row it was on.
    EXPECT_EQ(Control<Grid>(f, "dbgTek")->Columns(0).Text().trimmed(), QStringLiteral("9"));
}

} // namespace

TEST_F(ItemMasterTest, APriceBeyondTheMoneyRangeIsRefusedAndFourteenDigitsAreStoredExactly)
{
    SETTEK& f = Open();
    Register(f, QStringLiteral("5"), QStringLiteral("鉄筋"), QStringLiteral("ｍ"), QStringLiteral("99999999999999"));
    EXPECT_EQ(Stored(5).price, QStringLiteral("99999999999999"));
    EXPECT_TRUE(script->boxes().isEmpty());

    // 1e300 still fits a double, while -1e400 does not and is negative as well. The hexadecimal
    // price is wider than 32 bits yet far below the fourteen digits stored above, so size alone
    // does not decide what is refused.
    for (const char* price : {"1e15", "1e300", "&HFFFFFFFFF", "-1e400"}) {
        SCOPED_TRACE(price);
        const auto shown = script->boxes().size();
        const auto before = Items();
        Register(f, QStringLiteral("6"), QStringLiteral("加工"), QStringLiteral("ｍ"), QString::fromUtf8(price));
        // One new box per price: the refusal is told once, and neither the write nor the return to
        // the price box adds another.
        ASSERT_EQ(script->boxes().size(), shown + 1);
        EXPECT_TRUE(script->boxes().last().prompt.startsWith(QStringLiteral("基本単価が大きすぎます。")));
        EXPECT_EQ(script->boxes().last().buttons, vbExclamation + vbOKOnly);
        EXPECT_EQ(Items(), before);
        // The price stays to be corrected.
        EXPECT_EQ(Text(Price(f)), QString::fromUtf8(price));
        EXPECT_EQ(f.ActiveControl(), Price(f));
        EXPECT_FALSE(vb::Ended());
    }
}
