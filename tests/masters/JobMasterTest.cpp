// The job master driven from the main menu's F8 on the program's own working
// database: its 80-unit name width, the name written twice on its own handle,
// 消去 and 一括消去 blanking four columns, and no range on its 500 slots.
#include "masters/SETKoji.h"
#include "tests/masters/MasterFixture.h"

#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include "platform/db/Engine.h"

using namespace vb;

namespace {

const QString TooWide = QStringLiteral("工事名は全角４０字以内でなければなりません。");

class JobMasterTest : public MasterTest {
protected:
    JobMasterTest() : MasterTest("工事テーブル", "工事名") {}

    SETKoji& Open() { return MasterTest::Open<SETKoji>(Qt::Key_F8); }
    static Grid* List(const SETKoji& f) { return Control<Grid>(f, "dbgKyk"); }

    static void SetJob(long code, const QString& sql)
    {
        DaoDb.Execute(QStringLiteral("UPDATE 工事テーブル SET %1 WHERE 番号 = %2").arg(sql).arg(code));
    }

    // A slot's name, data path, customer, supply form and one other column,
    // "<Null>" for Null.
    static QStringList Job(long code)
    {
        DAO::Recordset rs = DaoDb.OpenRecordset(
            QStringLiteral("SELECT * FROM 工事テーブル WHERE 番号 = %1").arg(code), dbOpenSnapshot);
        QStringList row;
        for (const char* field : {"工事名", "データパス", "取引先コード", "支給形態", "SD10"}) {
            const Variant v = rs(QString::fromUtf8(field));
            row << (v.isNull() ? QStringLiteral("<Null>") : v.toText());
        }
        rs.Close();
        return row;
    }

    // Every slot's name, "<Null>" for Null.
    static std::map<long, QString> Names()
    {
        std::map<long, QString> names;
        DAO::Recordset rs = DaoDb.OpenRecordset(QStringLiteral("SELECT 番号, 工事名 FROM 工事テーブル"), dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const Variant v = rs(QStringLiteral("工事名"));
            names[rs(QStringLiteral("番号")).toInteger()] = v.isNull() ? QStringLiteral("<Null>") : v.toText();
        }
        rs.Close();
        return names;
    }
};

TEST_F(JobMasterTest, OpensFromF8OnTheFirstFreeSlotWithItsCaptions)
{
    for (long code = 1; code <= 3; ++code)
        SetJob(code, QStringLiteral("工事名 = '現場%1'").arg(code));
    SETKoji& f = Open();
    EXPECT_EQ(f.Caption(), QStringLiteral("件名登録"));
    EXPECT_EQ(Control<QLabel>(f, "SSPanel1")->text(), QStringLiteral("件 名 登 録"));
    EXPECT_EQ(Control<QLabel>(f, "Label27")->text(), QStringLiteral("全角40文字まで"));
    EXPECT_EQ(Control<QPushButton>(f, "btnRejist")->text(), QStringLiteral("登        録 （F9）"));
    EXPECT_EQ(LastFormName, QStringLiteral("SETKoji"));
    EXPECT_EQ(List(f)->RowCount(), 500);
    EXPECT_EQ(List(f)->Columns(0).Caption(), QStringLiteral("番号"));
    EXPECT_EQ(List(f)->Columns(1).Caption(), QStringLiteral("　　　　　　　　　件　名"));
    EXPECT_EQ(List(f)->Columns(0).Alignment(), dbgCenter);
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("4"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("004"));
    EXPECT_FALSE(KojiDb.isNothing());
    EXPECT_TRUE(script->boxes().isEmpty());
}

// Opened on a free slot further down, the form has the focus in NO= as the
// other masters do: a number typed and Enter show its slot, and the Enter
// after it reaches 登録 without registering the number as a name.
TEST_F(JobMasterTest, OpensWithTheFocusInNoEvenAfterPassingTakenSlots)
{
    for (long code = 1; code <= 4; ++code)
        SetJob(code, QStringLiteral("工事名 = '現場%1'").arg(code));
    const auto before = Names();
    SETKoji& f = Open();
    EXPECT_EQ(CodeLabel(f), QStringLiteral("005"));
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));
    Type(f.ActiveControl(), QStringLiteral("5"));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), TextBox(f));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), Control<QPushButton>(f, "btnRejist"));
    EXPECT_EQ(Names(), before);
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(JobMasterTest, EveryRowChangeOfTheListEndsWithTheFocusInTheNameBox)
{
    for (long code = 1; code <= 3; ++code)
        SetJob(code, QStringLiteral("工事名 = '現場%1'").arg(code));
    SETKoji& f = Open();
    Grid* list = List(f);
    // The activation's walk to the free slot 4 leaves the focus in NO=.
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("004"));

    // A click on a row: its slot shown, the focus in the name box.
    list->scrollToTop();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    ProcessPending();
    EXPECT_EQ(CodeLabel(f), QStringLiteral("002"));
    EXPECT_EQ(Text(TextBox(f)), QStringLiteral("現場2"));
    EXPECT_EQ(f.ActiveControl(), TextBox(f));
    EXPECT_FALSE(f.GridHasFocus());

    // PgDn in the list moves it once; the focus has left the list then, so a
    // second PgDn pages nothing.
    list->SetFocus();
    ProcessPending();
    ASSERT_TRUE(f.GridHasFocus());
    Press(f, Qt::Key_PageDown);
    EXPECT_EQ(CodeLabel(f), QStringLiteral("022"));
    EXPECT_EQ(f.ActiveControl(), TextBox(f));
    Press(f, Qt::Key_PageDown);
    EXPECT_EQ(CodeLabel(f), QStringLiteral("022"));

    // キャンセル puts the focus in the code box, and its row change moves it on.
    Press(f, Qt::Key_F10);
    EXPECT_EQ(f.ActiveControl(), TextBox(f));
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(JobMasterTest, AfterRegisterTheNextNumberTypedGoesIntoTheCodeBoxNotOverTheName)
{
    SETKoji& f = Open();
    const QStringList slot3 = Job(3);
    EnterCode(f, QStringLiteral("1"));
    Type(TextBox(f), QStringLiteral("足場工事"));
    Press(f, Qt::Key_F9);
    ASSERT_EQ(Job(1).first(), QStringLiteral("足場工事"));
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));

    // The user goes on to the next slot: the typed number replaces the
    // selected code, and the name of slot 1 stays; 登録 before Enter shows
    // slot 3 writes neither slot.
    Type(f.ActiveControl(), QStringLiteral("3"));
    EXPECT_EQ(Text(CodeBox(f)), QStringLiteral("3"));
    EXPECT_TRUE(script->boxes().isEmpty());
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Job(1).first(), QStringLiteral("足場工事"));
    EXPECT_EQ(Job(3), slot3);
    EXPECT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(f.ActiveControl(), CodeBox(f));
    Press(f, Qt::Key_Return);
    EXPECT_EQ(CodeLabel(f), QStringLiteral("003"));
    EXPECT_EQ(f.ActiveControl(), TextBox(f));
}

TEST_F(JobMasterTest, RegisterWithNoSlotShownGivesItsOwnMessage)
{
    SETKoji& f = Open();
    Control<QLabel>(f, "lblKakCd")->clear();
    Type(TextBox(f), QStringLiteral("abc"));
    const auto before = Names();
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Names(), before);
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("件名Ｎｏが選択されていません。"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("件名Ｎｏなし"));
    EXPECT_EQ(script->boxes()[0].buttons, vbCritical);
}

TEST_F(JobMasterTest, NamesUpToEightyUnitsAreStoredWholeAndTrimmed)
{
    struct Case {
        const char* what;
        QString typed;
        QString stored;
    };
    const QString fw40 = QString(40, QChar(0x5C71));                          // 山 x 40
    const QString hw80 = QString(80, QLatin1Char('a'));
    const QString mixed = QString(30, QChar(0x5DE5)) + QString(15, QChar(0xFF71)); // 工 x 30, ｱ x 15
    const Case cases[] = {
        {"40 full-width", fw40, fw40},
        {"80 half-width", hw80, hw80},
        {"30 full-width and 15 half-width", mixed, mixed},
        {"spaces around", QStringLiteral("  ") + mixed + QStringLiteral("  "), mixed},
        {"spaces inside a long name", QString(38, QChar(0x5C71)) + QStringLiteral(" a b"),
         QString(38, QChar(0x5C71)) + QStringLiteral(" a b")},
        {"a 41st full-width character", fw40 + QChar(0x5C71), fw40},
        {"an 81st half-width character", hw80 + QLatin1Char('b'), hw80},
        {"quotes", QStringLiteral("\"足場\" 山田's 'A' 工事"), QStringLiteral("\"足場\" 山田's 'A' 工事")},
    };
    SETKoji& f = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnterCode(f, QStringLiteral("7"));
        TextBox(f)->clear();
        Type(TextBox(f), c.typed);
        Press(f, Qt::Key_Return);
        EXPECT_EQ(f.ActiveControl(), Control<QPushButton>(f, "btnRejist"));
        Press(f, Qt::Key_Return);
        EXPECT_EQ(Job(7).first(), c.stored);
        EXPECT_EQ(Text(TextBox(f)), c.stored);
        EXPECT_EQ(List(f)->Columns(1).Text(), c.stored);
    }
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(JobMasterTest, ANameWiderThanEightyUnitsIsCutWithTheMessageAndNotStored)
{
    SetJob(9, QStringLiteral("工事名 = '旧名'"));
    SETKoji& f = Open();
    const QString fw40 = QString(40, QChar(0x5C71));
    EnterCode(f, QStringLiteral("9"));

    // Put in whole, as the reference list does: 登録 cuts it and stores nothing.
    Text(TextBox(f), fw40 + QStringLiteral("川"));
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Job(9).first(), QStringLiteral("旧名"));
    EXPECT_EQ(Text(TextBox(f)), fw40);
    EXPECT_EQ(SelStart(TextBox(f)), 40);
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Job(9).first(), fw40);

    // A key typed into a box holding too wide a name is swallowed.
    EnterCode(f, QStringLiteral("9"));
    Text(TextBox(f), QStringLiteral("  ") + QString(79, QLatin1Char('a')) + QStringLiteral("川"));
    Type(TextBox(f), QStringLiteral("x"));
    EXPECT_EQ(Text(TextBox(f)), QString(79, QLatin1Char('a')));
    EXPECT_EQ(Job(9).first(), fw40);
    EXPECT_EQ(script->prompts(), QStringList({TooWide, TooWide}));
    EXPECT_EQ(script->boxes()[0].buttons, vbOKOnly);
}

TEST_F(JobMasterTest, ANameThatTheSecondWriteRefusesIsNotStoredByTheFirst)
{
    SetJob(4, QStringLiteral("工事名 = '旧名'"));
    // The statement that writes the name a second time fails.
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(dbcore::ResolvePath(DbPath).toUtf8().constData(), &file), SQLITE_OK);
    const int made = sqlite3_exec(file,
                                  "CREATE TRIGGER refuse_second BEFORE UPDATE OF 工事名 ON 工事テーブル "
                                  "WHEN old.工事名 = '新名' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                  nullptr, nullptr, nullptr);
    sqlite3_close(file);
    ASSERT_EQ(made, SQLITE_OK);
    SETKoji& f = Open();
    EnterCode(f, QStringLiteral("4"));
    TextBox(f)->clear();
    Type(TextBox(f), QStringLiteral("新名"));
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Job(4).first(), QStringLiteral("旧名"));
    EXPECT_TRUE(f.Visible());
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_TRUE(script->boxes()[0].prompt.startsWith(QStringLiteral("マスタデータを書き込めませんでした。")));
    EXPECT_EQ(script->boxes()[0].title, DbErrorTitle);
}

TEST_F(JobMasterTest, EverySlotUpTo500IsShownAndRegisteredIntoTheSlotOfTheLabel)
{
    SETKoji& f = Open();
    const auto before = Names();
    EnterCode(f, QStringLiteral("450"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("450"));
    Type(TextBox(f), QStringLiteral("駅前ビル"));
    // Up stays in the name box; a code put in NO= since, without Enter, is
    // no slot shown: 登録 writes nothing until NO= names slot 450 again.
    Press(f, Qt::Key_Up);
    EXPECT_EQ(f.ActiveControl(), TextBox(f));
    Text(CodeBox(f), QStringLiteral("12"));
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Names(), before);
    ASSERT_EQ(script->boxes().size(), 1);
    script.reset();
    script = std::make_unique<MsgBoxScript>();
    Text(CodeBox(f), QStringLiteral("450"));
    Press(f, Qt::Key_F9);
    auto expected = before;
    expected[450] = QStringLiteral("駅前ビル");
    EXPECT_EQ(Names(), expected);

    // No slot 600: nothing shown, no message; 消去 of it writes nothing.
    EnterCode(f, QStringLiteral("450"));
    EXPECT_EQ(Text(TextBox(f)), QStringLiteral("駅前ビル"));
    EnterCode(f, QStringLiteral("600"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("450"));
    Text(CodeBox(f), QStringLiteral("600"));
    Press(f, Qt::Key_F3);
    EXPECT_EQ(Names(), expected);
    EXPECT_TRUE(script->boxes().isEmpty());
}

TEST_F(JobMasterTest, DeleteBlanksFourColumnsOfTheSlotAfterYes)
{
    SetJob(5, QStringLiteral("工事名 = '山田', データパス = 'GENBA005.MDB', 取引先コード = 12, 支給形態 = 3, SD10 = 1.5"));
    SetJob(6, QStringLiteral("工事名 = NULL, 取引先コード = 4"));
    SETKoji& f = Open();
    const QStringList slot5 = Job(5);

    Text(CodeBox(f), QStringLiteral("5"));
    script->answer(vbNo);
    Press(f, Qt::Key_F3);
    EXPECT_EQ(Job(5), slot5);

    Text(CodeBox(f), QStringLiteral("5"));
    script->answer(vbYes);
    Press(f, Qt::Key_F3);
    EXPECT_EQ(Job(5), QStringList({" ", " ", "0", "0", "1.5"}));

    Text(CodeBox(f), QStringLiteral("6"));
    script->answer(vbYes);
    Press(f, Qt::Key_F3);
    EXPECT_EQ(Job(6).mid(0, 4), QStringList({" ", " ", "0", "0"}));

    EXPECT_EQ(script->prompts(), QStringList({QStringLiteral("件名No5 山田を削除してもよろしいですか？"),
                                              QStringLiteral("件名No5 山田を削除してもよろしいですか？"),
                                              QStringLiteral("件名No6 を削除してもよろしいですか？")}));
    EXPECT_EQ(script->boxes()[0].buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(script->boxes()[0].title, QString());
}

TEST_F(JobMasterTest, BulkDeleteBlanksEverySlotAfterYesAndRightAlignsTheNumbers)
{
    SetJob(1, QStringLiteral("工事名 = '山田', データパス = 'GENBA001.MDB', 取引先コード = 12, 支給形態 = 3, SD10 = 2"));
    SetJob(500, QStringLiteral("工事名 = '川', 取引先コード = 9"));
    SETKoji& f = Open();
    const QStringList slot1 = Job(1);
    script->answer(vbNo);
    Press(f, Qt::Key_F5);
    EXPECT_EQ(Job(1), slot1);
    EXPECT_EQ(List(f)->Columns(0).Alignment(), dbgRight);

    script->answer(vbYes);
    Press(f, Qt::Key_F5);
    EXPECT_EQ(Job(1), QStringList({" ", " ", "0", "0", "2"}));
    EXPECT_EQ(Job(500).mid(0, 4), QStringList({" ", " ", "0", "0"}));
    for (const auto& [code, name] : Names())
        EXPECT_EQ(name, QStringLiteral(" ")) << code;
    EXPECT_EQ(script->prompts(), QStringList({QStringLiteral("件名を一括削除してもよろしいですか？"),
                                              QStringLiteral("件名を一括削除してもよろしいですか？")}));
}

TEST_F(JobMasterTest, SearchFindsAQuoteAsItself)
{
    SetJob(3, QStringLiteral("工事名 = '山田邸'"));
    SetJob(8, QStringLiteral("工事名 = '山田''s 邸'"));
    SETKoji& f = Open();
    Search(f, QStringLiteral("田'"));
    EXPECT_EQ(List(f)->Columns(0).Text(), QStringLiteral("8"));
    Search(f, QStringLiteral("*"));
    EXPECT_EQ(List(f)->Columns(0).Text(), QStringLiteral("8"));
}

} // namespace

TEST_F(JobMasterTest, AnEmojiOrRareKanjiIsOneCharacterOfOneUnitAndNeverCutInTwo)
{
    SETKoji& f = Open();
    // 39 full-width, "a" and an emoji: 80 units by the width rule.
    const QString fits = QString(39, QChar(0x5C71)) + QStringLiteral("a😀");
    EnterCode(f, QStringLiteral("9"));
    Text(TextBox(f), fits);
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Job(9).first(), fits);
    EXPECT_TRUE(script->boxes().isEmpty());

    // One unit more: cut after the rare kanji, never inside it.
    const QString kept = QString(39, QChar(0x5C71)) + QStringLiteral("a𠮷");
    EnterCode(f, QStringLiteral("10"));
    Text(TextBox(f), kept + QStringLiteral("b"));
    Press(f, Qt::Key_F9);
    EXPECT_EQ(script->prompts(), QStringList({TooWide}));
    EXPECT_EQ(Text(TextBox(f)), kept);
    EXPECT_EQ(SelStart(TextBox(f)), kept.size());
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Job(10).first(), kept);
}
