// The customer master on the master pattern: its list, code box and the
// input panel of a slot's eight texts, with 登録, 消去, 一括消去 and 検索.
#include "masters/SETKYK.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/MasterPattern.h"
#include "masters/SiblingImport.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Grid.h"
#include "ui_SETKYK.h"

using namespace vb;

namespace {

// The key column of 取引先テーブル. SlotFields leaves it out, so no write in this form changes a slot's
// number.
const QString CodeField = QStringLiteral("会社コード");
const QString NameField = QStringLiteral("会社名");
// The slot's columns in the order of its boxes.
const std::array<QString, 8> SlotFields{
    QStringLiteral("フリガナ"), NameField,          QStringLiteral("郵便番号"), QStringLiteral("住所1"),
    QStringLiteral("住所2"),    QStringLiteral("TEL1"), QStringLiteral("TEL2"),     QStringLiteral("FAX")};
// What an erased column holds: one space, not an empty string or a Null. The slot's row itself
// stays in the table.
const QString Blank = QStringLiteral(" ");
const QString RangeMessage = QStringLiteral("取引先コード１～４００を入力して下さい。");

QString SlotQuery()
{
    return QStringLiteral("SELECT [会社コード], [フリガナ], [会社名], [郵便番号], [住所1], [住所2], [TEL1], [TEL2], [FAX] ")
           + QStringLiteral("FROM 取引先テーブル ");
}

// The query for one slot. The code comes in as a number, so it needs no quoting: 12 gives "WHERE
// 会社コード = 12".
QString SlotQuery(long code)
{
    return SlotQuery() + QStringLiteral("WHERE 会社コード = ") + QString::number(code);
}

// Sets the eight columns of the slot `query` opens to `values`, all or
// nothing. False, and nothing written, when it opens no row.
bool WriteRows(const QString& query, const std::array<QString, 8>& values)
{
    // Column and value are paired by position, so `values`, SlotFields and Boxes() must keep the
    // same order; a change to one alone would store texts in the wrong columns.
    std::vector<FieldValue> columns;
    for (size_t i = 0; i < SlotFields.size(); ++i)
        columns.push_back({SlotFields[i], values[i]});
    return WriteSlot(DaoDb, query, columns);
}

} // namespace

SETKYK::SETKYK()
    : MasterListForm({QStringLiteral("SETKYK"), QStringLiteral("取引先テーブル"), CodeField, NameField, dbgVertical}),
      controls_(std::make_unique<Ui::SETKYK>()), ui(*controls_)
{
    // The controls exist only after this call, so it comes before AttachList and every handler
    // hooked below.
    ui.setupUi(this);
    AttachList({ui.dbgKyk, ui.txtKykCd, ui.lblKakCd, ui.btnRejist, ui.btnReturn, ui.btnSerch, ui.btnDelete,
                ui.btnAllDelete, ui.btnExit},
               QStringLiteral("NO"), QStringLiteral("登録取引先名"));

    // Each box takes no more than 登録 keeps: the kana and the name as many
    // characters as are kept of them, half-width ones too.
    struct Box {
        QLineEdit* box;
        int bytes;
        int characters;
        int ime;
    };
    for (const Box& b : {Box{ui.txtKana, 40, KanaAndNameCharacters, vbIMEKatakana},
                         Box{ui.txtKykNa, 40, KanaAndNameCharacters, vbIMEHiragana},
                         Box{ui.txtZipCode, 9, 0, vbIMEDisable}, Box{ui.txtAddress1, 32, 0, vbIMEHiragana},
                         Box{ui.txtAddress2, 32, 0, vbIMEHiragana}, Box{ui.txtTel1, 14, 0, vbIMEDisable},
                         Box{ui.txtTel2, 14, 0, vbIMEDisable}, Box{ui.txtFax, 14, 0, vbIMEDisable}}) {
        MaxLength(b.box, b.bytes, b.characters);
        IMEMode(b.box, b.ime);
        OnKeyDown(b.box, &SETKYK::Field_KeyDown);
        OnGotFocus(b.box, &SETKYK::Box_GotFocus);
    }
    ui.txtKykCd->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    OnKeyDown(ui.txtKykCd, &SETKYK::txtKykCd_KeyDown);

    // Only the source is named here. Its rows are read, and the grid bound to it, when
    // CmdRefVirelo_Click first succeeds.
    Data1.setConnect(QStringLiteral("Access 2000;"));
    Data1.setDatabaseName(QStringLiteral("\\QTX\\DATA\\virelo.mdb"));
    Data1.setRecordSource(QStringLiteral("T_取引先"));
    Data1.setReadOnly(true);
    OnRowColChange(ui.TDBGrid1, &SETKYK::TDBGrid1_RowColChange);
    OnMouseDown(ui.TDBGrid1, &SETKYK::TDBGrid1_MouseDown);
    OnClick(ui.CmdRefVirelo, &SETKYK::CmdRefVirelo_Click);
    OnClick(ui.Command1, &SETKYK::Command1_Click);
    OnClick(ui.Command2, &SETKYK::Command2_Click);
}

SETKYK::~SETKYK()
{
    // Data1 is a member and is destroyed before the base class deletes the child widgets, so the
    // grid must let go of it first.
    ui.TDBGrid1->DataSource(nullptr);
}

// Index i here is column i of SlotFields, and the same order is the path Enter and Up take through
// the boxes.
std::array<QLineEdit*, 8> SETKYK::Boxes() const
{
    return {ui.txtKana, ui.txtKykNa, ui.txtZipCode, ui.txtAddress1, ui.txtAddress2, ui.txtTel1, ui.txtTel2, ui.txtFax};
}

QStringList SETKYK::PanelTexts() const
{
    QStringList texts;
    for (QLineEdit* box : Boxes())
        texts << Text(box);
    return texts;
}

void SETKYK::Form_Load()
{
    ui.dbgKyk->Columns(0).Alignment(dbgCenter);
    MasterListForm::Form_Load();
    Visible(ui.Frame1, false);
}

void SETKYK::Form_Activate()
{
    // A reference panel left open at an earlier showing is hidden before the list is activated.
    Visible(ui.Frame1, false);
    MasterListForm::Form_Activate();
}

void SETKYK::ShowCodeRecord()
{
    const long code = SlotCode(Text(ui.txtKykCd));
    if (!IsEditedSlot(code)) {
        MsgBox(RangeMessage, vbOKOnly);
    } else {
        // When the code has no row, the boxes and the code label keep what they showed before.
        DAO::Recordset rs = DaoDb.OpenRecordset(SlotQuery(code) + QStringLiteral(" "), dbOpenDynaset);
        if (!rs.Eof()) {
            // The label names the slot now in the boxes, and 登録 takes its target from it, so it
            // changes together with them.
            Caption(ui.lblKakCd, ThreeDigitCode(Text(ui.txtKykCd)));
            const auto boxes = Boxes();
            for (size_t i = 0; i < boxes.size(); ++i)
                Text(boxes[i], NzText(rs(SlotFields[i])));
            SelectAll(ui.txtKana);
            // Called after the boxes are filled, so that the stored texts just shown count as
            // untouched.
            PanelShown();
        }
        rs.Close();
    }
    // The list is sent to the code in every case, after the range message too.
    FindSlot(Data().Recordset(), CodeField, code);
}

void SETKYK::ShowTypedSlot()
{
    UnmarkRows(*ui.dbgKyk, false);
    const long code = SlotCode(Text(ui.txtKykCd));
    // A number without a row in the list shows nothing and leaves the boxes alone.
    if (FindSlot(Data().Recordset(), CodeField, code))
        ShowCodeRecord();
}

void SETKYK::NoSlotMessage()
{
    MsgBox(RangeMessage, vbOKOnly);
}

void SETKYK::txtKykCd_KeyDown(int& KeyCode, int Shift)
{
    CodeBoxKeyDown(KeyCode, Shift, ui.txtKana);
}

void SETKYK::Field_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    const auto boxes = Boxes();
    // One handler serves all eight boxes, so the box with the focus tells where the key was
    // pressed.
    const auto at = std::find(boxes.begin(), boxes.end(), ActiveControl());
    if (at == boxes.end())
        return;
    // Left goes back only from the postal code; in the other boxes it keeps its normal use of
    // moving the caret.
    const bool back = KeyCode == vbKeyUp || (KeyCode == vbKeyLeft && *at == ui.txtZipCode);
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        // From txtKana (index 0) Enter goes to txtKykNa (1); from txtFax (7) there is no next box,
        // so it goes to 登録.
        if (at + 1 != boxes.end())
            SetFocus(*(at + 1));
        else if (Visible(ui.pnlKykInput))
            SetFocus(ui.btnRejist);
    } else if (back) {
        KeyCode = 0;
        // Up in the first box has no box to go to and leaves the panel as btnReturn does.
        if (at == boxes.begin())
            btnReturn_Click();
        else
            SetFocus(*(at - 1));
    }
}

void SETKYK::btnRejist_Click()
{
    if (!CodeBoxNamesShownSlot())
        return;
    // The code is the shown slot's, from the label; the test above has already turned away a code
    // box that names another slot.
    const long code = SlotCode(Caption(ui.lblKakCd));
    MasterSaveCode = code;
    std::array<QString, 8> typed;
    const auto boxes = Boxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        typed[i] = Text(boxes[i]);
    const std::array<QString, 8> values = StoredCustomerTexts(typed);
    // No slot shown yet (or its row gone): nothing to write.
    if (!IsEditedSlot(code) || !WriteRows(SlotQuery(code), values)) {
        NoSlotMessage();
        return;
    }
    ReopenList();
    RefreshList(true);
    btnReturn_Click();
}

// Also the common end of 登録, both deletions and the import, which all leave the eight boxes empty.
void SETKYK::btnReturn_Click()
{
    for (QLineEdit* box : Boxes())
        Text(box, QString());
    ShowLabelSlotAgain();
}

void SETKYK::btnDelete_Click()
{
    DeleteCodeBoxSlot(
        IsEditedSlot, QStringLiteral("取引先No"), [] { MsgBox(RangeMessage, vbOKOnly); },
        [](long code) {
            // Erasing overwrites the eight columns with Blank and keeps the row, so the number can
            // be registered again.
            std::array<QString, 8> blanks;
            blanks.fill(Blank);
            WriteRows(SlotQuery(code), blanks);
        });
    RefreshList(false);
    btnReturn_Click();
}

void SETKYK::btnAllDelete_Click()
{
    // The second button, No, is the default, so a stray Enter deletes nothing.
    if (MsgBox(QStringLiteral("取引先を一括削除してもよろしいですか？"), vbYesNo + vbQuestion + vbDefaultButton2,
               EmptyTitle()) == vbYes) {
        std::vector<SlotValue> blanks;
        for (const QString& field : SlotFields)
            blanks.push_back(Blanked(field));
        WriteAllSlots(DaoDb, QStringLiteral("取引先テーブル"), blanks);
        ReadWrittenList();
    } else {
        RefreshList(false);
    }
    btnReturn_Click();
}

void SETKYK::CmdRefVirelo_Click()
{
    // The grid reads the sibling's rows of now at every showing; without
    // the file the panel stays hidden.
    {
        // Reading and binding can move the grid's current row. While the count is above 0,
        // TDBGrid1_RowColChange ignores that; otherwise it could copy a row over the boxes or hide
        // the panel.
        ++refReading_;
        const bool read = ShowSiblingTable(Data1, Data1.RecordSource());
        // Binding and column setup are done once; later showings only read the rows again.
        if (read && ui.TDBGrid1->DataSource() != &Data1) {
            Grid& ref = *ui.TDBGrid1;
            ref.DataSource(&Data1);
            const QStringList columns{CodeField, NameField, QStringLiteral("フリガナ"), QStringLiteral("郵便番号"),
                                      QStringLiteral("住所1"), QStringLiteral("住所2"), QStringLiteral("TEL1"),
                                      QStringLiteral("TEL2"), QStringLiteral("FAX")};
            ref.SetColumns(columns);
            for (int i = 0; i < columns.size(); ++i)
                ref.Columns(i).Caption(columns[i]);
        }
        --refReading_;
        // Left only after the count is lowered again, so a failed read does not leave the row
        // handler switched off.
        if (!read)
            return;
    }
    Visible(ui.Frame1, true);
    DoEvents();
    // Events handled by DoEvents may include a row change that hides the panel through
    // Command1_Click, so it is shown once more.
    Visible(ui.Frame1, true);
    DoEvents();
}

void SETKYK::Command1_Click()
{
    Visible(ui.Frame1, false);
}

void SETKYK::TDBGrid1_MouseDown(int Button, int Shift, float X, float Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    // Not reset when the panel closes: after one click, row changes at later showings copy too.
    RefClicked = true;
}

void SETKYK::TDBGrid1_RowColChange(const Variant& LastRow, int LastCol)
{
    (void)LastRow, (void)LastCol;
    if (refReading_ > 0)
        return;
    if (RefClicked) {
        // The slot shown stays: F9 registers the copied texts into it.
        const DAO::Recordset rs = Data1.Recordset();
        // The sibling's columns are read by the names in SlotFields. Its 会社コード is not copied, and
        // nothing is stored until 登録.
        const auto boxes = Boxes();
        for (size_t i = 0; i < boxes.size(); ++i)
            Text(boxes[i], NzText(rs(SlotFields[i])));
        ui.TDBGrid1->MarqueeStyle(dbgHighlightRow);
    }
    // Reached without a click too: a move by keyboard before the first click closes the panel and
    // copies nothing.
    Command1_Click();
}

void SETKYK::Command2_Click()
{
    std::vector<SiblingCustomer> customers;
    if (!ReadSiblingCustomers(customers))
        return;
    const SiblingImportResult result = ImportSiblingCustomers(DaoDb, customers);
    // With no customer taken over, the label, the list and the boxes stay as they are.
    if (result.taken == 0)
        return;
    // The form ends as 登録 of the last slot taken over ends.
    Caption(ui.lblKakCd, QString::number(result.lastCode));
    MasterSaveCode = result.lastCode;
    ReopenList();
    RefreshList(true);
    btnReturn_Click();
}
