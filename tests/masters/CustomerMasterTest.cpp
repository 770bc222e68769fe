// The customer master driven from the main menu's F3 on the program's own
// working database: its eight boxes and their order, 登録's cut of kana and
// name and its blanks for empty columns, 消去 and 一括消去 keeping 備考,
// the range messages, and 検索 by name.
#include "masters/SETKYK.h"
#include "tests/masters/MasterFixture.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QImage>
#include <sqlite3.h>

#include <QPushButton>

#include "platform/db/Engine.h"
#include "platform/db/Transaction.h"
#include "tests/support/FullDisk.h"

using namespace vb;

namespace {

// Shown in full when a comparison fails.
void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << texts.join(u'|').toStdString();
}

// The order here is the index order of each list that Rows() returns: 0 is the kana, 1 the name, 2
// to 7 the address and telephone columns, and the last is 備考. The tests rely on it when they read
// [7][1], take mid(0, 8) as the erasable columns or back() as the remark, so a new column must
// keep 備考 last.
const QStringList Columns{QStringLiteral("フリガナ"), QStringLiteral("会社名"), QStringLiteral("郵便番号"),
                          QStringLiteral("住所1"),    QStringLiteral("住所2"),  QStringLiteral("TEL1"),
                          QStringLiteral("TEL2"),     QStringLiteral("FAX"),    QStringLiteral("備考")};
// Expected in two cases: 登録 with no slot shown, and 消去 with a code just outside the range.
const QString RangeMessage = QStringLiteral("取引先コード１～４００を入力して下さい。");

// The tests share one pattern: set up rows by SQL, open the form, take Rows(), drive the form by
// keys, and compare the whole table again. Comparing every row, not just the one addressed, also
// catches a write that strays into another slot.
class CustomerMasterTest : public MasterTest {
protected:
    CustomerMasterTest() : MasterTest("取引先テーブル", "会社名") {}

    // F3 here is the menu's key. Once the form is up, the same key pressed in it means 消去.
    SETKYK& Open() { return MasterTest::Open<SETKYK>(Qt::Key_F3); }
    static Grid* List(const SETKYK& f) { return Control<Grid>(f, "dbgKyk"); }
    static QLineEdit* Box(const SETKYK& f, const char* name) { return Control<QLineEdit>(f, name); }

    // Changes a row that must already exist, since an UPDATE on an unknown code does nothing and
    // reports nothing. SqlText does the quoting, so names with quotes can be stored as they are.
    static void SetName(long code, const QString& name)
    {
        DaoDb.Execute(QStringLiteral("UPDATE 取引先テーブル SET 会社名 = %1 WHERE 会社コード = %2").arg(SqlText(name)).arg(code));
    }

    // Every row's nine texts by its code, "<Null>" for Null.
    static std::map<long, QStringList> Rows()
    {
        // Keyed by code, so that two readings compare equal whatever order the rows come back in.
        std::map<long, QStringList> rows;
        DAO::Recordset rs = DaoDb.OpenRecordset(QStringLiteral("SELECT * FROM 取引先テーブル"), dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList texts;
            for (const QString& column : Columns) {
                const Variant v = rs(column);
                // Null gets a visible text of its own because the tests must tell it from a stored
                // blank: an untouched column may be Null, whereas an erased one holds " ".
                texts << (v.isNull() ? QStringLiteral("<Null>") : v.toText());
            }
            rows[rs(QStringLiteral("会社コード")).toInteger()] = texts;
        }
        rs.Close();
        return rows;
    }
};

TEST_F(CustomerMasterTest, OpensOnTheFirstFreeSlotAndEnterWalksTheBoxes)
{
    SetName(1, QStringLiteral("山田建設"));
    SetName(2, QStringLiteral("  "));
    SetName(3, QStringLiteral("鈴木工務店"));
    SETKYK& f = Open();
    EXPECT_EQ(f.Caption(), QStringLiteral("取引先登録"));
    EXPECT_EQ(LastFormName, QStringLiteral("SETKYK"));
    EXPECT_EQ(List(f)->RowCount(), 400);
    EXPECT_EQ(List(f)->Columns(0).Caption(), QStringLiteral("NO"));
    EXPECT_EQ(List(f)->Columns(1).Caption(), QStringLiteral("登録取引先名"));
    EXPECT_EQ(List(f)->Columns(0).Alignment(), dbgCenter);
    EXPECT_EQ(Control<QPushButton>(f, "btnRejist")->text(), QStringLiteral("登          録 （F9）"));
    // A name of blanks is a free slot.
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("2"));
    // The code box holds the plain number and the label the same code padded to three digits, here
    // "2" and "002".
    EXPECT_EQ(CodeLabel(f), QStringLiteral("002"));

    // Written while the form is already open, so the texts expected below can only come from a
    // read made after opening. 会社名 is not set, which leaves it Null for the check on the name box.
    DaoDb.Execute(QStringLiteral("UPDATE 取引先テーブル SET フリガナ = 'スズキ', 郵便番号 = '100-0001', FAX = ' ' "
                                 "WHERE 会社コード = 7"));
    EnterCode(f, QStringLiteral("7"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("007"));
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtKana"));
    EXPECT_EQ(Text(Box(f, "txtKana")), QStringLiteral("スズキ"));
    EXPECT_EQ(Box(f, "txtKana")->selectedText(), QStringLiteral("スズキ"));
    EXPECT_EQ(Text(Box(f, "txtZipCode")), QStringLiteral("100-0001"));
    EXPECT_EQ(Text(Box(f, "txtFax")), QStringLiteral(" "));   // stored blank, untrimmed
    EXPECT_EQ(Text(Box(f, "txtKykNa")), QString());            // Null

    const char* order[] = {"txtKana", "txtKykNa", "txtZipCode", "txtAddress1", "txtAddress2", "txtTel1", "txtTel2", "txtFax"};
    // Starts at 1 because entering the code has already put the focus in txtKana. Seven Enters
    // reach txtFax, and the eighth, after the loop, reaches the 登録 button.
    for (size_t i = 1; i < std::size(order); ++i) {
        Press(f, Qt::Key_Return);
        EXPECT_EQ(f.ActiveControl(), Box(f, order[i])) << order[i];
    }
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Control<QPushButton>(f, "btnRejist"));
    Form::SetFocus(Box(f, "txtFax"));
    ProcessPending();
    // Five presses, for i from 7 down to 3, lead from txtFax (index 7) to txtZipCode (index 2).
    for (size_t i = std::size(order) - 1; i > 2; --i)
        Press(f, Qt::Key_Up);
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtZipCode"));
    Press(f, Qt::Key_Left);
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtKykNa"));

    // Up in the kana box drops what was typed and shows the stored slot.
    Press(f, Qt::Key_Up);
    Type(Box(f, "txtKana"), QStringLiteral("ヤマダ"));
    Press(f, Qt::Key_Up);
    EXPECT_EQ(Text(Box(f, "txtKana")), QStringLiteral("スズキ"));
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));

    // A code without a row says nothing and keeps the slot shown.
    EnterCode(f, QStringLiteral("1234"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("007"));
    EXPECT_EQ(f.ActiveControl(), Box(f, "txtKana"));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(CustomerMasterTest, RegisterTrimsAndStoresEmptyColumnsAsOneBlank)
{
    SETKYK& f = Open();
    // Taken before any typing. Only entry 7 is replaced later, so the comparison also proves that
    // the other rows were left alone.
    auto expected = Rows();
    EnterCode(f, QStringLiteral("7"));
    struct Entry {
        const char* box;
        QString typed;
    };
    // The kana has 22 characters and loses its last two. The name is longer than 20 as well,
    // starts with a blank and holds both kinds of quote, to test the cut, the trim and the SQL
    // quoting together. txtAddress2 and txtFax are empty and txtTel2 is all blanks; the three must
    // end up stored alike.
    const Entry entries[] = {
        {"txtKana", QStringLiteral("ヤマダケンセツカブシキガイシャトウキョウシテ")},
        {"txtKykNa", QStringLiteral(" Yamada \"Ken's\" Kogyo Co")},
        {"txtZipCode", QStringLiteral(" 100-0001 ")},
        {"txtAddress1", QStringLiteral("東京都千代田区")},
        {"txtAddress2", QString()},
        {"txtTel1", QStringLiteral("03-1234-5678")},
        {"txtTel2", QStringLiteral("   ")},
        {"txtFax", QString()},
    };
    for (const Entry& e : entries) {
        Box(f, e.box)->clear();
        Type(Box(f, e.box), e.typed);
    }
    // The kana and name boxes take the 20 characters that are kept, a
    // leading blank among them.
    EXPECT_EQ(Text(Box(f, "txtKana")), QStringLiteral("ヤマダケンセツカブシキガイシャトウキョウ"));
    EXPECT_EQ(Text(Box(f, "txtKykNa")), QStringLiteral(" Yamada \"Ken's\" Kogy"));
    Press(f, Qt::Key_F9);
    // The cut comes before the trim: the name box keeps 20 characters including the leading blank,
    // and 19 remain once that is trimmed. Trimming first would have let the "o" of Kogyo in. The
    // last element is read from the old entry before the assignment replaces it, which carries the
    // remark over.
    expected[7] = QStringList{QStringLiteral("ヤマダケンセツカブシキガイシャトウキョウ"),
                              QStringLiteral("Yamada \"Ken's\" Kogy"),
                              QStringLiteral("100-0001"),
                              QStringLiteral("東京都千代田区"),
                              QStringLiteral(" "),
                              QStringLiteral("03-1234-5678"),
                              QStringLiteral(" "),
                              QStringLiteral(" "),
                              expected[7].back()};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(CodeLabel(f), QStringLiteral("007"));
    // The list must show the stored, trimmed name without the form being reopened.
    EXPECT_EQ(List(f)->Columns(1).Text(), expected[7][1]);
    EXPECT_TRUE(script->boxes().isEmpty());

    // A code put in NO= since, without Enter, is no slot shown: 登録 writes
    // neither slot.
    EnterCode(f, QStringLiteral("7"));
    Box(f, "txtKykNa")->clear();
    Type(Box(f, "txtKykNa"), QStringLiteral("B"));
    Text(CodeBox(f), QStringLiteral("9"));
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Rows(), expected);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_TRUE(script->boxes()[0].prompt.startsWith(QStringLiteral("NO欄の番号の内容が")));

    // A name of blanks is stored as one blank, and the slot is free again.
    EnterCode(f, QStringLiteral("7"));
    Box(f, "txtKykNa")->clear();
    Type(Box(f, "txtKykNa"), QStringLiteral("   "));
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Rows()[7][1], QStringLiteral(" "));
    Press(f, Qt::Key_Escape);
    SETKYK& again = Open();
    EXPECT_EQ(CodeLabel(again), QStringLiteral("007"));
}

TEST_F(CustomerMasterTest, OnlyTheBoxWithTheFocusShowsACaret)
{
    // A box that draws a caret looks otherwise once Qt takes the caret away,
    // as it does when a box loses the focus (its selection kept).
    auto showsCaret = [](QLineEdit* box) {
        // The event is sent straight to the box, so the form's real focus stays where it is. The
        // reason matters: with ActiveWindowFocusReason a QLineEdit keeps its selection, while a
        // reason such as Tab would clear it and change the picture even where no caret was drawn.
        const QImage drawn = box->grab().toImage();
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(box, &out);
        return box->grab().toImage() != drawn;
    };
    SETKYK& f = Open();
    EnterCode(f, QStringLiteral("7"));
    Type(Box(f, "txtKana"), QStringLiteral("ヤマダ"));
    Press(f, Qt::Key_Return);
    Type(Box(f, "txtKykNa"), QStringLiteral("山田建設"));
    // 登録 shows the slot again with its フリガナ selected and the focus in NO=.
    Press(f, Qt::Key_F9);
    ASSERT_EQ(f.ActiveControl(), CodeBox(f));
    EXPECT_EQ(Box(f, "txtKana")->selectedText(), QStringLiteral("ヤマダ"));
    // The code box is left out because it has the focus and may show a caret. Hidden boxes are
    // skipped, as findChildren returns them too.
    for (QLineEdit* box : f.findChildren<QLineEdit*>())
        if (box != CodeBox(f) && box->isVisible())
            EXPECT_FALSE(showsCaret(box)) << box->objectName().toStdString();
    // The selection waits for the focus.
    Form::SetFocus(Box(f, "txtKana"));
    ProcessPending();
    EXPECT_EQ(Box(f, "txtKana")->selectedText(), QStringLiteral("ヤマダ"));
}

TEST_F(CustomerMasterTest, RegisterWithNoSlotShownWritesNothing)
{
    SETKYK& f = Open();
    // 登録 goes by the slot in this label, so clearing it brings about the state in which no slot is
    // shown.
    Control<QLabel>(f, "lblKakCd")->clear();
    Type(Box(f, "txtKykNa"), QStringLiteral("abc"));
    const auto before = Rows();
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Rows(), before);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, RangeMessage);
    EXPECT_EQ(script->boxes()[0].title, AppTitle());
    EXPECT_EQ(script->boxes()[0].buttons, vbOKOnly);
}

TEST_F(CustomerMasterTest, DeleteBlanksTheEightColumnsAndKeepsTheRemark)
{
    DaoDb.Execute(QStringLiteral("UPDATE 取引先テーブル SET 会社名 = '山田', フリガナ = 'ヤマダ', TEL1 = '03', 備考 = '締め20日' "
                                 "WHERE 会社コード = 5"));
    DaoDb.Execute(QStringLiteral("UPDATE 取引先テーブル SET 会社名 = ' ' WHERE 会社コード = 8"));
    SETKYK& f = Open();
    auto expected = Rows();
    ASSERT_EQ(expected[6][1], QStringLiteral("<Null>"));

    // Set without Enter on purpose: 消去 acts on the number in NO= itself, unlike 登録, which refuses
    // when that number is not the slot shown.
    Text(CodeBox(f), QStringLiteral("5"));
    // Answers are queued before the key press, because the question is asked and answered while
    // the key is being handled.
    script->answer(vbNo);
    Press(f, Qt::Key_F3);
    EXPECT_EQ(Rows(), expected);

    const QStringList blanked{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                              QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")};
    // The three starting states of a name: filled in 5, Null in 6 and already blank in 8. All end
    // as eight blanks plus the old remark.
    for (const long code : {5, 6, 8}) {
        Text(CodeBox(f), QString::number(code));
        script->answer(vbYes);
        Press(f, Qt::Key_F3);
        expected[code] = blanked + QStringList{expected[code].back()};
        EXPECT_EQ(Rows(), expected) << code;
    }
    EXPECT_EQ(expected[5].back(), QStringLiteral("締め20日"));

    // Box 0 is the refused question for slot 5, box 1 the accepted one, and boxes 2 and 3 belong
    // to slots 6 and 8.
    ASSERT_EQ(script->boxes().size(), 4);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("取引先No5 山田を削除してもよろしいですか？"));
    EXPECT_EQ(script->boxes()[0].buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(script->boxes()[0].title, QString());
    // A Null name asks about an empty one; a cleared one shows its blank.
    EXPECT_EQ(script->boxes()[2].prompt, QStringLiteral("取引先No6 を削除してもよろしいですか？"));
    EXPECT_EQ(script->boxes()[3].prompt, QStringLiteral("取引先No8  を削除してもよろしいですか？"));

    // The nearest codes outside 1 to 400. No answer is queued, as only a message with OK is
    // expected and no question.
    for (const QString code : {QStringLiteral("0"), QStringLiteral("401")}) {
        const int shown = int(script->boxes().size());
        Text(CodeBox(f), code);
        Press(f, Qt::Key_F3);
        ASSERT_EQ(script->boxes().size(), shown + 1);
        EXPECT_EQ(script->boxes().back().prompt, RangeMessage);
        EXPECT_EQ(script->boxes().back().buttons, vbOKOnly);
        EXPECT_EQ(Rows(), expected);
    }
}

TEST_F(CustomerMasterTest, BulkDeleteBlanksEveryRowAndKeepsRemarksAndRows)
{
    // Row 400 is the last one, so its remark and name show that the erase runs to the end of the
    // table.
    DaoDb.Execute(QStringLiteral("UPDATE 取引先テーブル SET 会社名 = 'a', 備考 = '注' WHERE 会社コード IN (3, 400)"));
    SETKYK& f = Open();
    const auto before = Rows();
    script->answer(vbNo);
    Press(f, Qt::Key_F5);
    EXPECT_EQ(Rows(), before);
    script->answer(vbYes);
    Press(f, Qt::Key_F5);
    const auto after = Rows();
    // All 400 rows must survive, since the erase blanks columns and does not delete records. The
    // loop below visits only rows that exist and would not notice a lost one.
    ASSERT_EQ(after.size(), 400u);
    for (const auto& [code, texts] : after) {
        EXPECT_EQ(texts.mid(0, 8).join(u'|'), QStringLiteral(" | | | | | | | ")) << code;
        EXPECT_EQ(texts.back(), before.at(code).back()) << code;
    }
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].prompt, QStringLiteral("取引先を一括削除してもよろしいですか？"));
    EXPECT_EQ(script->boxes()[1].title, QString());
}

TEST_F(CustomerMasterTest, AWriteThatFailsPartWayLeavesEveryRowAsItWas)
{
    SetName(3, QStringLiteral("a"));
    SETKYK& f = Open();
    // The file refuses to change row 300, the bulk erase's row in the middle.
    sqlite3* raw = dbcore::OpenFile(DaoDb.Name(), false)->handle();
    // ABORT undoes only the statement that failed and leaves earlier statements of a transaction
    // in place. An erase made of several statements thus passes only if it rolls back the rest
    // itself.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON 取引先テーブル WHEN OLD.会社コード = 300 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const auto before = Rows();
    script->answer(vbYes);
    Press(f, Qt::Key_F5);
    EXPECT_EQ(Rows(), before);
}

TEST_F(CustomerMasterTest, AWriteRefusedByAFullDiskAtItsCommitIsToldAndTheScreenGoesOn)
{
    SetName(3, QStringLiteral("a"));
    SETKYK& f = Open();
    const auto before = Rows();
    {
        // Covers the database's whole directory, where SQLite also puts its journal. The block
        // ends the shortage before the later steps, which need to write again.
        const FullDisk full(QFileInfo(DaoDb.Name()).absolutePath());
        script->answer(vbYes);
        Press(f, Qt::Key_F5);
        // Proves that the disk really turned a write away, so that the message below is not owed
        // to some other failure.
        EXPECT_GT(full.refused(), 0);
    }
    ASSERT_FALSE(script->boxes().empty());
    EXPECT_EQ(script->boxes().back().prompt,
              QStringLiteral("マスタデータを書き込めませんでした。\r\n\r\nディスクの空き容量が足りません。"));
    EXPECT_EQ(script->boxes().back().title, QStringLiteral("データベース・エラー"));
    EXPECT_FALSE(vb::Ended());
    EXPECT_EQ(vb::FileInTransaction(), QString());
    EXPECT_EQ(Rows(), before);
    EXPECT_TRUE(f.Visible());
    // The same erase is tried again with room on the disk. It succeeds only if the failed commit
    // left the form and the database usable.
    script->answer(vbYes);
    Press(f, Qt::Key_F5);
    EXPECT_NE(Rows(), before);
}

TEST_F(CustomerMasterTest, SearchFindsNamesWithQuotesAndWildcardsAndWraps)
{
    for (long code = 1; code <= 4; ++code)
        SetName(code, QStringLiteral("x"));
    SetName(3, QStringLiteral("山田\"建設'"));
    SetName(9, QStringLiteral("a*b"));
    SetName(10, QStringLiteral("a1b 山田\"建設'"));
    SETKYK& f = Open();
    // Slots 3 and 10 both contain this text. The first search gives 10, so it began beyond slot 3;
    // the second goes on from 10, passes the end of the list and comes round to 3.
    Search(f, QStringLiteral("田\"建設'"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("010"));
    Search(f, QStringLiteral("田\"建設'"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("003"));
    Search(f, QStringLiteral("a*b"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("009"));
    // A search without a hit leaves the slot shown and the list's row where they were.
    Search(f, QStringLiteral("どこにもない"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("009"));
    EXPECT_EQ(List(f)->Columns(1).Text(), QStringLiteral("a*b"));
}

} // namespace

TEST_F(CustomerMasterTest, KanaAndNameAreCutBetweenCharactersNeverInsideAnEmojiOrRareKanji)
{
    SETKYK& f = Open();
    EnterCode(f, QStringLiteral("7"));
    // Put in whole, as the sibling program's reference list does.
    const QString kana = QString(19, QChar(0x30A2)) + QStringLiteral("😀イ");
    const QString name = QString(19, QChar(0x5C71)) + QStringLiteral("𠮷田");
    Text(Box(f, "txtKana"), kana);
    Text(Box(f, "txtKykNa"), name);
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Rows()[7][0], QString(19, QChar(0x30A2)) + QStringLiteral("😀"));
    EXPECT_EQ(Rows()[7][1], QString(19, QChar(0x5C71)) + QStringLiteral("𠮷"));
    EXPECT_TRUE(script->boxes().isEmpty());
}
