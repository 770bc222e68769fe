// The sibling program's customers and job names from the customer and job
// masters, driven with clicks: the reference panel and grid, a picked row
// registered with F9 into the slot shown, and the bulk imports.
#include "masters/SETKYK.h"
#include "masters/SETKoji.h"
#include "tests/masters/MasterFixture.h"
#include "tests/masters/SiblingFixture.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>

using namespace vb;

namespace {

// Clicks through the customer and job masters as a user would, with a sibling file prepared in
// each fixture's SetUp. Two paths are followed. In the first, a row picked in the reference grid
// only fills the form's boxes, and F9 then writes them into the slot shown. In the second, the
// bulk button writes straight into the free slots. The tests check the form's boxes and labels as
// well as the stored rows, because a pick must change the form without touching the table or the
// slot number.
const QString ConnectionMessage = QStringLiteral("VIRELO.MDBへの接続処理に失敗しましたので、取り込めません。");

// Every slot's name by its code, "<Null>" for Null.
std::map<long, QString> Names(const char* table, const char* code, const char* name)
{
    std::map<long, QString> names;
    DAO::Recordset rs = DaoDb.OpenRecordset(
        QStringLiteral("SELECT %1, %2 FROM %3").arg(QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(table)),
        dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const Variant v = rs(QString::fromUtf8(name));
        names[rs(QString::fromUtf8(code)).toInteger()] = v.isNull() ? QStringLiteral("<Null>") : v.toText();
    }
    rs.Close();
    return names;
}

// A click on row `row` (0-based) of a grid, column `column`.
void ClickRow(Grid* grid, int row, int column = 1)
{
    // The row is brought into view first: a row far down, such as 449, has no place to click until
    // the grid is scrolled. The rectangle is taken after that, and in the viewport's coordinates,
    // so the click is sent to the viewport.
    grid->scrollTo(grid->model()->index(row, column));
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ProcessPending();
}

// Customer master with three sibling rows: one complete, one with a blank name, and one whose code
// 450 is no customer slot. The reference grid lists all three, while the bulk import can take only
// the first.
class CustomerPanelTest : public MasterTest {
protected:
    CustomerPanelTest() : MasterTest("取引先テーブル", "会社名") {}
    QString file;
    void SetUp() override
    {
        MasterTest::SetUp();
        file = sibling::Create(*drive);
        // The kana has 24 characters, four more than a slot keeps, so registering drops オオサカ.
        sibling::AddCustomer(file, {QStringLiteral("3"), QStringLiteral("梅田鉄筋"),
                                    QStringLiteral("ウメダテッキンコウギョウカブシキガイシャオオサカ"),
                                    QStringLiteral("530-0001"), QStringLiteral("大阪市北区"), std::nullopt,
                                    QStringLiteral("06-1111-2222")});
        sibling::AddCustomer(file, {QStringLiteral("5"), QStringLiteral("  ")});
        sibling::AddCustomer(file, {QStringLiteral("450"), QStringLiteral("堺製作所")});
    }
    SETKYK& Open() { return MasterTest::Open<SETKYK>(Qt::Key_F3); }
    static QWidget* Panel(const SETKYK& f) { return Control<QGroupBox>(f, "Frame1"); }
    // The eight columns that have a counterpart in the sibling table, in a fixed order: index 1 is
    // the name. 備考 is left out.
    static QStringList Customer(long code)
    {
        DAO::Recordset rs = DaoDb.OpenRecordset(
            QStringLiteral("SELECT * FROM 取引先テーブル WHERE 会社コード = %1").arg(code), dbOpenSnapshot);
        QStringList texts;
        for (const char* c : {"フリガナ", "会社名", "郵便番号", "住所1", "住所2", "TEL1", "TEL2", "FAX"})
            texts << NzText(rs(QString::fromUtf8(c)));
        rs.Close();
        return texts;
    }
};

// Job master with sibling jobs for a long name, a blank short name, a missing long name, and a
// number (777) past the last slot.
class JobPanelTest : public MasterTest {
protected:
    JobPanelTest() : MasterTest("工事テーブル", "工事名") {}
    QString file;
    void SetUp() override
    {
        MasterTest::SetUp();
        file = sibling::Create(*drive);
        sibling::AddJob(file, 3, QStringLiteral("梅田ビル"), QStringLiteral("梅田ビル新築工事"));
        sibling::AddJob(file, 5, QStringLiteral("   "), QStringLiteral("本町倉庫"));
        sibling::AddJob(file, 450, QStringLiteral("堺工場"), std::nullopt);
        sibling::AddJob(file, 777, QStringLiteral("枠の外"), std::nullopt);
    }
    SETKoji& Open() { return MasterTest::Open<SETKoji>(Qt::Key_F8); }
    // Gives the Variant itself and not a text, so a test can tell a Null slot from a blank one.
    // The value is fetched before the recordset is closed.
    static Variant Job(long code)
    {
        DAO::Recordset rs =
            DaoDb.OpenRecordset(QStringLiteral("SELECT 工事名 FROM 工事テーブル WHERE 番号 = %1").arg(code), dbOpenSnapshot);
        const Variant v = rs(QStringLiteral("工事名"));
        rs.Close();
        return v;
    }
};

} // namespace

TEST_F(CustomerPanelTest, APickedRowFillsTheBoxesAndF9RegistersItIntoTheSlotShown)
{
    SETKYK& f = Open();
    EXPECT_FALSE(Panel(f)->isVisible());
    EnterCode(f, QStringLiteral("1"));
    EXPECT_EQ(CodeLabel(f), QStringLiteral("001"));
    Click(Control<QPushButton>(f, "CmdRefVirelo"));
    ASSERT_TRUE(Panel(f)->isVisible());
    Grid* ref = Control<Grid>(f, "TDBGrid1");
    // The blank name and the code 450 are listed too; the grid does not filter as the bulk import
    // does.
    EXPECT_EQ(ref->RowCount(), 3);
    EXPECT_EQ(ref->ColumnCount(), 9);
    EXPECT_EQ(ref->Columns(8).Caption(), QStringLiteral("FAX"));

    // Row 0 is the sibling's customer 3. The pick fills the boxes and closes the panel.
    ClickRow(ref, 0);
    EXPECT_FALSE(Panel(f)->isVisible());
    EXPECT_EQ(Text(Control<QLineEdit>(f, "txtKykNa")), QStringLiteral("梅田鉄筋"));
    EXPECT_EQ(Text(Control<QLineEdit>(f, "txtTel1")), QStringLiteral("06-1111-2222"));
    EXPECT_EQ(Text(Control<QLineEdit>(f, "txtAddress2")), QString());
    // The sibling's code is not taken: the slot shown stays.
    EXPECT_EQ(CodeLabel(f), QStringLiteral("001"));
    Press(f, Qt::Key_F9);
    // Slot 1 now holds the sibling's customer 3, with the kana cut to 20 characters. The box for
    // 住所2 was empty, and an empty box is stored as one blank.
    EXPECT_EQ(Customer(1), (QStringList{QStringLiteral("ウメダテッキンコウギョウカブシキガイシャオオサカ").left(20), QStringLiteral("梅田鉄筋"),
                                        QStringLiteral("530-0001"), QStringLiteral("大阪市北区"), QStringLiteral(" "),
                                        QStringLiteral("06-1111-2222"), QStringLiteral(" "), QStringLiteral(" ")}));
    EXPECT_TRUE(script->boxes().isEmpty());

    // Shown again, the grid reads the rows of now, and a row change made
    // by reading them copies nothing.
    sibling::AddCustomer(file, {QStringLiteral("7"), QStringLiteral("鈴木商店")});
    // A marker text: if showing the panel again counted as picking a row, it would be overwritten.
    Text(Control<QLineEdit>(f, "txtKykNa"), QStringLiteral("入力中"));
    Click(Control<QPushButton>(f, "CmdRefVirelo"));
    EXPECT_TRUE(Panel(f)->isVisible());
    EXPECT_EQ(ref->RowCount(), 4);
    EXPECT_EQ(Text(Control<QLineEdit>(f, "txtKykNa")), QStringLiteral("入力中"));
    // Closes the panel without a pick.
    Click(Control<QPushButton>(f, "Command1"));
    EXPECT_FALSE(Panel(f)->isVisible());
}

TEST_F(CustomerPanelTest, TheBulkImportFillsFreeSlotsOnlyAndWithoutTheFileChangesNothing)
{
    // Gives slot 3 a name, so the sibling's customer 3 must not replace it.
    DaoDb.Execute(QStringLiteral("UPDATE 取引先テーブル SET 会社名 = '山田建設' WHERE 会社コード = 3"));
    drive->mkdir(QStringLiteral("QTX/DATA"));
    sibling::AddCustomer(file, {QStringLiteral("4"), QStringLiteral("北浜商事")});
    SETKYK& f = Open();
    Click(Control<QPushButton>(f, "CmdRefVirelo"));
    const auto before = Names("取引先テーブル", "会社コード", "会社名");
    Click(Control<QPushButton>(f, "Command2"));
    EXPECT_TRUE(script->boxes().isEmpty());
    auto expected = before;
    // Only slot 4 changes: 3 is occupied, 5 has a blank name, and 450 is no slot.
    expected[4] = QStringLiteral("北浜商事");
    EXPECT_EQ(Names("取引先テーブル", "会社コード", "会社名"), expected);
    EXPECT_EQ(Customer(3)[1], QStringLiteral("山田建設"));

    // The file gone: the two messages, nothing written.
    sibling::AddCustomer(file, {QStringLiteral("6"), QStringLiteral("堂島工業")});
    QFile::remove(file);
    Click(Control<QPushButton>(f, "Command2"));
    // The open error comes first, then the connection message at index 1.
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].prompt, ConnectionMessage);
    EXPECT_EQ(Names("取引先テーブル", "会社コード", "会社名"), expected);
    // Nor does the panel show.
    Click(Control<QPushButton>(f, "Command1"));
    Click(Control<QPushButton>(f, "CmdRefVirelo"));
    // Two more messages on top of the two from the bulk import.
    EXPECT_EQ(script->boxes().size(), 4);
    EXPECT_FALSE(Panel(f)->isVisible());
}

TEST_F(JobPanelTest, TheReferenceGridListsFiveHundredNumbersAndAPickedNameIsRegisteredIntoTheSlotShown)
{
    SETKoji& f = Open();
    Grid* ref = Control<Grid>(f, "TDBGrid1");
    EXPECT_FALSE(ref->isVisible());
    EnterCode(f, QStringLiteral("7"));
    const QString shown = CodeLabel(f);
    ASSERT_EQ(shown, QStringLiteral("007"));
    Text(TextBox(f), QStringLiteral("入力中"));
    Click(Control<QPushButton>(f, "CmdRefVirelo"));
    ASSERT_TRUE(ref->isVisible());
    // One row for each number from 1 to 500, whether the sibling has that job or not, so a row's
    // index is its number minus 1. Job 777 gets no row.
    ASSERT_EQ(ref->RowCount(), 500);
    EXPECT_EQ(ref->Columns(0).Caption(), QStringLiteral("番号"));
    EXPECT_EQ(ref->Columns(1).Caption(), QStringLiteral("　　　　　　　　　　工　事　名"));
    auto* model = ref->model();
    const struct {
        int row;
        const char* number;
        const char* name;
    } rows[] = {{0, "1", ""}, {2, "3", "梅田ビル新築工事"}, {4, "5", "本町倉庫"}, {11, "12", ""},
                {449, "450", "堺工場"}, {499, "500", ""}};
    for (const auto& r : rows) {
        EXPECT_EQ(model->index(r.row, 0).data().toString(), QString::fromUtf8(r.number));
        EXPECT_EQ(model->index(r.row, 1).data().toString(), QString::fromUtf8(r.name)) << r.row;
    }
    // Filling the grid copied nothing.
    EXPECT_EQ(Text(TextBox(f)), QStringLiteral("入力中"));

    // Row 449 is job 450. Its name goes into the box while the slot shown stays 007.
    ClickRow(ref, 449);
    EXPECT_EQ(Text(TextBox(f)), QStringLiteral("堺工場"));
    EXPECT_EQ(CodeLabel(f), shown);
    Press(f, Qt::Key_F9);
    EXPECT_EQ(Job(shown.toLong()).toText(), QStringLiteral("堺工場"));
    // The pick is registered under the slot shown, so the local slot with the sibling's own number
    // stays Null.
    EXPECT_EQ(Job(450), Variant::Null());
}

TEST_F(JobPanelTest, TheBulkImportPrefersTheLongNameAndLeavesThePanelOnTheLastSlotTaken)
{
    // Slot 450 is occupied, which leaves 9 as the last slot the import can take.
    DaoDb.Execute(QStringLiteral("UPDATE 工事テーブル SET 工事名 = '既存' WHERE 番号 = 450"));
    sibling::AddJob(file, 9, QStringLiteral("北浜"), std::nullopt);
    SETKoji& f = Open();
    const QString codeBox = Text(CodeBox(f));
    Click(Control<QPushButton>(f, "Command2"));
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_EQ(Job(3).toText(), QStringLiteral("梅田ビル新築工事"));
    EXPECT_EQ(Job(9).toText(), QStringLiteral("北浜"));
    EXPECT_EQ(Job(450).toText(), QStringLiteral("既存"));
    EXPECT_TRUE(Trim(Job(5).toText()).isEmpty());
    // The label follows the last slot taken, here without the leading zeros it has after a typed
    // code. The name box is empty and the code box keeps its earlier text.
    EXPECT_EQ(CodeLabel(f), QStringLiteral("9"));
    EXPECT_EQ(Text(TextBox(f)), QString());
    EXPECT_EQ(Text(CodeBox(f)), codeBox);
    EXPECT_EQ(Control<Grid>(f, "dbgKyk")->Columns(0).Text(), QStringLiteral("9"));

    // Again: nothing more to take.
    const auto after = Names("工事テーブル", "番号", "工事名");
    Click(Control<QPushButton>(f, "Command2"));
    EXPECT_EQ(Names("工事テーブル", "番号", "工事名"), after);
}
