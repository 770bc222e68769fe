#include "masters/SETTEK.h"

#include <optional>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/MasterPattern.h"
#include "masters/UnitList.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Grid.h"
#include "ui_SETTEK.h"

using namespace vb;

namespace {

const QString CodeField = QStringLiteral("コード");
const QString TextField = QStringLiteral("摘要");
const QString UnitField = QStringLiteral("初期単位");
const QString PriceField = QStringLiteral("基本単価");
const QString RangeMessage = QStringLiteral("摘要コード１～４００を入力して下さい。");
const QString PriceRangeMessage = QStringLiteral("基本単価が大きすぎます。\r\n\r\n"
                                                "±922,337,203,685,477 までの金額を入力して下さい。");
const QString SlotColumns = QStringLiteral("SELECT [コード],  [摘要], [初期単位], [基本単価] FROM 摘要テーブル ");

QString SlotQuery(long code)
{
    return SlotColumns + QStringLiteral("WHERE コード = ") + QString::number(code);
}

// The price a price text stands for: the number at its start, the commas
// that group its thousands dropped first ("1,200" is 1200), read into money
// digit by digit; 0 without one. Nothing for a number beyond money's range.
std::optional<Currency> PriceOf(const QString& text)
{
    try {
        return ValCurrency(Trim(text).remove(QLatin1Char(',')));
    } catch (const RuntimeError& e) {
        if (e.number() != rterr::Overflow)
            throw;
        return std::nullopt;
    }
}

// Sets the item text, unit and price of the slot `query` opens, all or
// nothing. False, and nothing written, when it opens no row.
bool WriteItems(DAO::Database& db, const QString& query, const QString& text, const QString& unit, Currency price)
{
    return WriteSlot(db, query, {{TextField, text}, {UnitField, unit}, {PriceField, Variant(price)}});
}

} // namespace

SETTEK::SETTEK()
    : MasterListForm({QStringLiteral("SETTEK"), QStringLiteral("摘要テーブル"), CodeField, TextField, dbgVertical}),
      controls_(std::make_unique<Ui::SETTEK>()), ui(*controls_)
{
    ui.setupUi(this);
    AttachList({ui.dbgTek, ui.txtKykCd, ui.lblKakCd, ui.btnRejist, ui.btnReturn, ui.btnSerch, ui.btnDelete,
                ui.btnAllDelete, ui.btnExit},
               QStringLiteral("NO"), QStringLiteral("摘　　　要"));

    MaxLength(ui.txtKykNa, 40);
    IMEMode(ui.txtKykNa, vbIMEHiragana);
    MaxLength(ui.txtTel1, 14);
    IMEMode(ui.txtTel1, vbIMEDisable);

    OnKeyDown(ui.txtKykCd, &SETTEK::txtKykCd_KeyDown);
    OnKeyDown(ui.txtKykNa, &SETTEK::txtKykNa_KeyDown);
    OnGotFocus(ui.txtKykNa, &SETTEK::Box_GotFocus);
    RefuseLongUnits(ui.CmbTani->lineEdit());
    OnKeyDown(ui.CmbTani, &SETTEK::CmbTani_KeyDown);
    OnGotFocus(ui.CmbTani, &SETTEK::Box_GotFocus);
    OnLostFocus(ui.CmbTani, &SETTEK::CmbTani_LostFocus);
    OnKeyDown(ui.txtTel1, &SETTEK::txtTel1_KeyDown);
    OnGotFocus(ui.txtTel1, &SETTEK::Box_GotFocus);
}

SETTEK::~SETTEK() = default;

void SETTEK::ActivateShowing()
{
    // The unit list is read again at every showing: the unit master may
    // have changed it meanwhile.
    FillUnitList(ui.CmbTani);
    SetCarryOver(false);
    MasterListForm::ActivateShowing();
}

void SETTEK::ShowNewRow()
{
    // The move of Enter in the code box shows its slot afterwards itself
    // (the range message of 998 and 999 comes once).
    if (!codeEntering_)
        ShowCodeRecord();
}

void SETTEK::ShowCodeRecord()
{
    const long code = SlotCode(Text(ui.txtKykCd));
    if (!IsEditedSlot(code)) {
        MsgBox(RangeMessage, vbOKOnly);
    } else {
        DAO::Recordset rs = DaoDb.OpenRecordset(
            QStringLiteral("SELECT * from 摘要テーブル WHERE コード = ") + QString::number(code) + QStringLiteral(" "),
            dbOpenDynaset);
        if (!rs.Eof()) {
            Caption(ui.lblKakCd, ThreeDigitCode(Text(ui.txtKykCd)));
            Text(ui.txtKykNa, NzText(rs(TextField)));
            SelectAll(ui.txtKykNa);
            const bool carried = carryOver_ && Trim(Text(ui.txtKykNa)).isEmpty();
            if (carried)
                Text(ui.txtKykNa, carryText_);
            // Each box shows what the slot's row holds, an empty box for a
            // Null, never what it showed of the slot before: 登録 stores
            // what the boxes show.
            const Variant unit = rs(UnitField);
            const Variant price = rs(PriceField);
            if (unit.isNull()) {
                Text(ui.CmbTani, QString());
            } else if (carried) {
                Text(ui.CmbTani, carryUnit_);
            } else {
                Text(ui.CmbTani, RightAlignUnit(unit.toText()));
                carryUnit_ = Text(ui.CmbTani);
            }
            if (carried)
                Text(ui.txtTel1, carryPrice_);
            else
                Text(ui.txtTel1, price.isNull() ? QString() : price.toText());
            if (carried) {
                if (Text(ui.CmbTani).isEmpty())
                    Text(ui.CmbTani, carryUnit_);
                if (Text(ui.txtTel1).isEmpty())
                    Text(ui.txtTel1, carryPrice_);
            }
            // What the slot shows, a carried entry too, counts as untouched.
            PanelShown();
        }
        rs.Close();
    }
    FindSlot(Data().Recordset(), CodeField, code);
}

void SETTEK::txtKykCd_KeyDown(int& KeyCode, int Shift)
{
    CodeBoxKeyDown(KeyCode, Shift, ui.txtKykNa);
}

void SETTEK::NoSlotMessage()
{
    MsgBox(RangeMessage, vbOKOnly);
}

bool SETTEK::RegisterWouldTake()
{
    return PriceOf(Text(ui.txtTel1)).has_value();
}

void SETTEK::ShowTypedSlot()
{
    // What the boxes show goes with the user to an empty slot, while the
    // last registration's entry is carried over.
    carryText_ = Text(ui.txtKykNa);
    carryPrice_ = Text(ui.txtTel1);
    UnmarkRows(*ui.dbgTek, false);
    const long code = SlotCode(Text(ui.txtKykCd));
    codeEntering_ = true;
    bool found = false;
    try {
        found = FindSlot(Data().Recordset(), CodeField, code);
    } catch (...) {
        codeEntering_ = false;
        throw;
    }
    codeEntering_ = false;
    if (found) {
        EmptyInputPanel();
        // Rows 998 and 999 show nothing: the code label is emptied with the
        // boxes, so that 登録 cannot write over the slot shown before.
        if (!IsEditedSlot(code))
            Caption(ui.lblKakCd, QString());
        ShowCodeRecord();
    }
}

void SETTEK::txtKykNa_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        SetFocus(ui.CmbTani);
    } else if (KeyCode == vbKeyUp) {
        KeyCode = 0;
        btnReturn_Click();
    }
}

void SETTEK::CmbTani_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        SetFocus(ui.txtTel1);
    } else if (KeyCode == vbKeyUp) {
        KeyCode = 0;
        SetFocus(ui.txtKykNa);
    }
}

void SETTEK::CmbTani_LostFocus()
{
    Text(ui.CmbTani, RightAlignUnit(Text(ui.CmbTani)));
}

void SETTEK::txtTel1_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        SetFocus(ui.btnRejist);
    } else if (KeyCode == vbKeyUp) {
        KeyCode = 0;
        SetFocus(ui.CmbTani);
    }
}

QStringList SETTEK::PanelTexts() const
{
    return {Text(ui.txtKykNa), Text(ui.CmbTani), Text(ui.txtTel1)};
}

void SETTEK::SetCarryOver(bool on)
{
    carryOver_ = on;
    Visible(ui.Frame1, on);
}

void SETTEK::EmptyInputPanel()
{
    Text(ui.txtKykNa, QString());
    if (ListCount(ui.CmbTani) > 0)
        ListIndex(ui.CmbTani, 0);
    else
        Text(ui.CmbTani, QString());
    Text(ui.txtTel1, QString());
}

void SETTEK::btnRejist_Click()
{
    if (!CodeBoxNamesShownSlot())
        return;
    const long code = SlotCode(Caption(ui.lblKakCd));
    MasterSaveCode = code;
    const std::optional<Currency> price = PriceOf(Text(ui.txtTel1));
    if (IsEditedSlot(code) && !price) {
        // Nothing is stored; the price stays for the user to correct.
        MsgBox(PriceRangeMessage, vbExclamation + vbOKOnly, QStringLiteral("入力チェック"));
        SelectAll(ui.txtTel1);
        SetFocus(ui.txtTel1);
        return;
    }
    // No slot shown (or its row gone): nothing to write.
    if (!IsEditedSlot(code)
        || !WriteItems(DaoDb, SlotQuery(code), Trim(Text(ui.txtKykNa)), Trim(Text(ui.CmbTani)), *price)) {
        NoSlotMessage();
        return;
    }
    ReopenList();
    RefreshList(true);
    btnReturn_Click();
    SetCarryOver(!Trim(Text(ui.txtKykNa)).isEmpty());
    SetFocus(ui.txtKykCd);
}

void SETTEK::btnReturn_Click()
{
    Text(ui.txtKykNa, QString());
    Text(ui.CmbTani, QString());
    Text(ui.txtTel1, QString());
    ShowLabelSlotAgain();
}

void SETTEK::btnDelete_Click()
{
    DeleteCodeBoxSlot(IsEditedSlot, QStringLiteral("摘要No"), [] { MsgBox(RangeMessage, vbOKOnly); },
                      [](long code) {
                          WriteItems(DaoDb, SlotQuery(code), QStringLiteral(" "), QStringLiteral(" "), Currency{});
                      });
    EndErase();
}

void SETTEK::btnAllDelete_Click()
{
    if (MsgBox(QStringLiteral("摘要を一括削除してもよろしいですか？"), vbYesNo + vbQuestion + vbDefaultButton2,
               EmptyTitle()) == vbYes) {
        // Rows 998 and 999 (the subtotal and free-text lines) are kept.
        WriteAllSlots(DaoDb, QStringLiteral("摘要テーブル"),
                      {Blanked(TextField), Blanked(UnitField), Zeroed(PriceField)},
                      QStringLiteral("コード<998"));
        EndErase(true);
        return;
    }
    EndErase();
}

void SETTEK::EndErase(bool everySlotWritten)
{
    if (everySlotWritten)
        ReadWrittenList();
    else
        RefreshList(false);
    btnReturn_Click();
    SetCarryOver(false);
    EmptyInputPanel();
    PanelShown();
    SetFocus(ui.txtKykCd);
}

void SETTEK::Leaving()
{
    SetCarryOver(false);
}
