// The entry screen's header fields: the document number box that opens a
// stored document or starts a new one, the kana switch, the tax class and
// rate, and the customer and job boxes with their pick lists.
#include "entry/Quarvelsho.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/DisplayFormats.h"
#include "common/DocumentGrid.h"
#include "common/DocumentTexts.h"
#include "common/GridRows.h"
#include "common/Module1.h"
#include "common/PartyNumber.h"
#include "common/SettingsFiles.h"
#include "common/TaxRateBox.h"
#include "common/TypedNumber.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "masters/inpKoji.h"
#include "masters/inpTokui.h"
#include "masters/inpTokuiKana.h"
#include "platform/conv/Conversions.h"
#include "ui_Quarvelsho.h"

using namespace vb;
using namespace gridrows;

namespace {

// Document numbers run from 1 to 99999.
constexpr double DocumentNumberLimit = 100000;

const QString NumberBoxHint = QStringLiteral(
    "入力し、Enterを押すとコードチェックをします。空白でEnterを押すとリストから選択できます。｢999｣は自由入力可。");

} // namespace

// ---- Wiring ----------------------------------------------------------------------

void Quarvelsho::WireHeader()
{
    for (QLineEdit* box : {ui.txtTokuNo, ui.txtKenNO})
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    IMEMode(ui.txtKana, vbIMEKatakanaHalf);

    OnChange(ui.txtQvarNo, &Quarvelsho::txtQvarNo_Change);
    OnGotFocus(ui.txtQvarNo, &Quarvelsho::txtQvarNo_GotFocus);
    OnKeyPress(ui.txtQvarNo, &Quarvelsho::txtQvarNo_KeyPress);
    OnLostFocus(ui.txtQvarNo, &Quarvelsho::txtQvarNo_LostFocus);
    OnClick(ui.chkKana, &Quarvelsho::chkKana_Click);
    OnGotFocus(ui.chkKana, &Quarvelsho::chkKana_GotFocus);
    OnKeyPress(ui.chkKana, &Quarvelsho::chkKana_KeyPress);
    OnClick(ui.cmbTax, &Quarvelsho::cmbTax_Click);
    OnGotFocus(ui.cmbTax, &Quarvelsho::cmbTax_GotFocus);
    OnKeyPress(ui.cmbTax, &Quarvelsho::cmbTax_KeyPress);
    OnGotFocus(ui.txtTax, &Quarvelsho::txtTax_GotFocus);
    OnKeyPress(ui.txtTax, &Quarvelsho::txtTax_KeyPress);
    OnKeyUp(ui.txtTax, &Quarvelsho::txtTax_KeyUp);
    OnLostFocus(ui.txtTax, &Quarvelsho::txtTax_LostFocus);

    OnGotFocus(ui.txtTokuNo, &Quarvelsho::txtTokuNo_GotFocus);
    OnKeyPress(ui.txtTokuNo, &Quarvelsho::txtTokuNo_KeyPress);
    OnGotFocus(ui.txtTokuMei, &Quarvelsho::txtTokuMei_GotFocus);
    OnKeyDown(ui.txtTokuMei, &Quarvelsho::NameBox_KeyDown);
    OnKeyPress(ui.txtTokuMei, &Quarvelsho::txtTokuMei_KeyPress);
    OnGotFocus(ui.txtKana, &Quarvelsho::txtKana_GotFocus);
    OnKeyPress(ui.txtKana, &Quarvelsho::txtKana_KeyPress);
    OnGotFocus(ui.txtKenNO, &Quarvelsho::txtKenNO_GotFocus);
    OnKeyPress(ui.txtKenNO, &Quarvelsho::txtKenNO_KeyPress);
    OnGotFocus(ui.txtKenNM, &Quarvelsho::txtKenNM_GotFocus);
    OnKeyDown(ui.txtKenNM, &Quarvelsho::NameBox_KeyDown);
    OnKeyPress(ui.txtKenNM, &Quarvelsho::txtKenNM_KeyPress);

    // A number typed over the stored one changes the document as the names do.
    for (QLineEdit* box : {ui.txtTokuNo, ui.txtKenNO})
        connect(box, &QLineEdit::textEdited, this, [this] { ++Update_Count; });
}

bool Quarvelsho::FocusIfShown(QWidget* control)
{
    if (!Visible() || !control->isVisibleTo(this) || !control->isEnabled())
        return false;
    SetFocus(control);
    return true;
}

// ---- The document number box -------------------------------------------------------

void Quarvelsho::txtQvarNo_Change()
{
    PrintDone = false;
}

void Quarvelsho::txtQvarNo_GotFocus()
{
    Caption(ui.lblMemo, DocumentNumberHint(DocKind));
    SelectAll(ui.txtQvarNo);
    DoEvents();
    Value(optREKI(UseWesternYear ? 1 : 0), true);
    EraSaveEnabled = true;
}

bool Quarvelsho::RefuseNumberOutOfRange(double number)
{
    const QString label = Caption(ui.lblQvarlNO);
    if (number >= DocumentNumberLimit) {
        MsgBox(label + QStringLiteral("は、100,000より小さくなければなりません。"), vbCritical, QStringLiteral("ＮＯエラー"));
        return true;
    }
    if (number <= 0) {
        MsgBox(label + QStringLiteral("は、1以上でなければなりません。"), vbCritical, QStringLiteral("ＮＯエラー"));
        return true;
    }
    return false;
}

bool Quarvelsho::LoadTypedNumber()
{
    UnlockLines();
    if (!LoadByNumber())
        return false;
    ui.cmdSet->setEnabled(true);
    NumberLineRows(LineGrid(), 1);
    NumberRemarkRows(LineGrid());
    PageRow = 1;
    // The document opened holds no edits yet; those of the one it replaced
    // went with it.
    Update_Count = 0;
    return true;
}

void Quarvelsho::txtQvarNo_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) {
        if (KeyAscii != vbKeyBack && (KeyAscii < '0' || KeyAscii > '9'))
            KeyAscii = 0;
        return;
    }
    KeyAscii = 0;
    if (RefuseNumberOutOfRange(TypedNumber(Text(ui.txtQvarNo)))) {
        txtQvarNo_GotFocus();
        return;
    }
    if (!ui.txtQvarNo->isEnabled())
        return;
    if (!LoadTypedNumber())
        return;
    if (DetailCount == 0) {
        ui.cmdPrint->setEnabled(false);
        FocusIfShown(ui.txtTokuNo);
    }
}

void Quarvelsho::txtQvarNo_LostFocus()
{
    // A box disabled by now has had its number loaded by Enter (the load
    // disables it); loading it again would clear what the load showed.
    if (!ui.txtQvarNo->isEnabled())
        return;
    const double number = TypedNumber(Text(ui.txtQvarNo));
    if (number >= DocumentNumberLimit || number < 0) {
        RefuseNumberOutOfRange(number);
        FocusIfShown(ui.txtQvarNo);
        return;
    }
    if (number > 0) {
        // The number proposed for the new document is prepared already.
        if (number != NextDocNo)
            LoadTypedNumber();
        return;
    }
    if (!Visible(ui.txtQvarNo))
        return;
    MsgBox(NumberRefused(DocKind), vbCritical, NumberRefusedTitle(DocKind));
    Text(ui.txtQvarNo, QString::number(NextDocNo));
    FocusIfShown(ui.txtQvarNo);
}

// ---- The kana switch ----------------------------------------------------------------

void Quarvelsho::ShowKanaBox(bool kana)
{
    Visible(ui.lblKana, kana);
    Visible(ui.txtKana, kana);
    Visible(ui.txtTokuNo, !kana);
    Visible(ui.txtTokuMei, !kana);
}

void Quarvelsho::chkKana_Click()
{
    if (keepPartyBoxes_)
        return;
    for (QLineEdit* box : {ui.txtTokuNo, ui.txtTokuMei, ui.txtKana})
        Text(box, QString());
    const bool kana = Value(ui.chkKana) == vbChecked;
    ShowKanaBox(kana);
    FocusIfShown(kana ? ui.txtKana : ui.txtTokuNo);
}

void Quarvelsho::chkKana_GotFocus()
{
    Caption(ui.lblMemo, QStringLiteral("カナ入力によって、該当する得意先名を選択可能にします。"));
}

void Quarvelsho::chkKana_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    // In kana mode the number box is hidden: the kana box takes the entry.
    FocusIfShown(Visible(ui.txtTokuNo) ? ui.txtTokuNo : ui.txtKana);
}

void Quarvelsho::LeaveKanaMode(bool keepBoxes)
{
    ShowKanaBox(false);
    keepPartyBoxes_ = keepBoxes;
    Value(ui.chkKana, vbUnchecked);
    keepPartyBoxes_ = false;
    if (keepBoxes)
        Text(ui.txtKana, QString());
}

// ---- Tax class and rate -----------------------------------------------------------

void Quarvelsho::cmbTax_Click()
{
    ShowTotals(ListIndex(ui.cmbTax));
}

void Quarvelsho::cmbTax_GotFocus()
{
    Caption(ui.lblMemo, QStringLiteral("税区分を変更できます。"));
}

void Quarvelsho::cmbTax_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        FocusIfShown(txtTekCD(0));
        return;
    }
    // The class changes only by a choice from the list.
    KeyAscii = 0;
    Beep();
}

void Quarvelsho::txtTax_GotFocus()
{
    rateOnFocus_ = Text(ui.txtTax);
    Caption(ui.lblMemo, QStringLiteral("税率を変更できます。"));
}

bool Quarvelsho::RateRefused()
{
    if (TakeTypedTaxRate(ui.txtTax, rateOnFocus_))
        return false;
    ShowTotals(ListIndex(ui.cmbTax));
    return true;
}

void Quarvelsho::txtTax_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    if (RateRefused())
        return;
    // The rate is taken as on leaving the box, also where the lines are
    // locked and the focus stays.
    txtTax_LostFocus();
    FocusIfShown(txtTekCD(0));
}

void Quarvelsho::txtTax_KeyUp(int& KeyCode, int Shift)
{
    (void)KeyCode;
    (void)Shift;
    ShowTotals(ListIndex(ui.cmbTax));
}

void Quarvelsho::txtTax_LostFocus()
{
    if (RateRefused())
        return;
    const QString rate = LeftTaxRate(Text(ui.txtTax));
    if (rate.isEmpty())
        return;
    Text(ui.txtTax, rate);
    // A rate refused later in the box puts this one back.
    rateOnFocus_ = rate;
    // The rounded rate is the one stored and printed: the totals follow it.
    ShowTotals(ListIndex(ui.cmbTax));
    // The rate of the installation: new documents start with it.
    if (KeepTypedTaxRate(rate))
        DoEvents();
}

// ---- Customer --------------------------------------------------------------------

Quarvelsho::PartyTexts Quarvelsho::PartyShown() const
{
    return {Text(ui.txtTokuNo), Text(ui.txtTokuMei), Text(ui.txtKenNO), Text(ui.txtKenNM)};
}

void Quarvelsho::CountPartyChange(const PartyTexts& before)
{
    if (PartyShown() != before)
        ++Update_Count;
}

void Quarvelsho::ReloadPartyCache(bool customers)
{
    try {
        if (customers)
            caches_.GetTokui(DbPath);
        else
            caches_.GetKoji(DbPath);
    } catch (const RuntimeError& e) {
        MsgBox(FailureMessage(QStringLiteral("マスタデータを読み込めませんでした。"), e), vbCritical, DbErrorTitle);
    }
}

void Quarvelsho::txtTokuNo_GotFocus()
{
    SelectAll(ui.txtTokuNo);
    Caption(ui.lblMemo, NumberBoxHint);
}

void Quarvelsho::txtTokuNo_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    const PartyTexts before = PartyShown();
    EnterCustomerNumber();
    CountPartyChange(before);
}

void Quarvelsho::EnterCustomerNumber()
{
    ui.txtQvarNo->setEnabled(false);
    // A customer entered anew has no job yet.
    Text(ui.txtKenNO, QString());
    Text(ui.txtKenNM, QString());

    const PartyNumberEntry entry =
        ReadPartyNumber(Text(ui.txtTokuNo), caches_.TokuiCodeList, caches_.TokuiListCount);
    switch (entry.kind) {
    case PartyNumberEntry::Found:
        if (entry.value > 0)
            Text(ui.txtTokuNo, FormatPartyNumber(entry.value));
        Text(ui.txtTokuMei, caches_.TokuiNameList[std::size_t(entry.index)]);
        if (entry.moveOn)
            MoveToJob();
        return;
    case PartyNumberEntry::Free:
        FocusIfShown(ui.txtTokuMei);
        return;
    case PartyNumberEntry::Unknown:
        MsgBox(QStringLiteral("入力した得意先は登録されていません"), vbCritical, QStringLiteral("得意先未登録"));
        Text(ui.txtTokuMei, QString());
        Text(ui.txtTokuNo, QString());
        FocusIfShown(ui.txtTokuNo);
        return;
    case PartyNumberEntry::Blank:
        Forms::Get<inpTokui>()->Pick(this);
        DoEvents();
        Text(ui.txtTokuNo, SelTokuiNo < 1 ? QStringLiteral(" ") : FormatPartyNumber(SelTokuiNo));
        Text(ui.txtTokuMei, SelTokuiName);
        // A customer registered through the list is known to the next number.
        ReloadPartyCache(true);
        if (SelTokuiNo < 1)
            FocusIfShown(ui.txtTokuNo);
        else
            MoveToJob();
        return;
    case PartyNumberEntry::Invalid:
        MsgBox(QStringLiteral("得意先NOの入力値が不正です"), vbCritical, QStringLiteral("得意先エラー"));
        FocusIfShown(ui.txtTokuNo);
        return;
    }
}

void Quarvelsho::txtTokuMei_GotFocus()
{
    Caption(ui.lblMemo, QStringLiteral(" 得意先名を入力してください。"));
}

void Quarvelsho::NameBox_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    // Delete has no character; it edits the name all the same.
    if (KeyCode == vbKeyDelete)
        ++Update_Count;
}

bool Quarvelsho::NameKey(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) {
        ++Update_Count;
        return false;
    }
    KeyAscii = 0;
    return true;
}

bool Quarvelsho::RefuseWideName(QLineEdit* box, const QString& what, int width, const QString& title)
{
    if (!NameTooWide(Text(box), width))
        return false;
    MsgBox(NameTooWideMessage(what, width), vbCritical, title);
    FocusIfShown(box);
    return true;
}

void Quarvelsho::txtTokuMei_KeyPress(int& KeyAscii)
{
    if (!NameKey(KeyAscii))
        return;
    if (RefuseWideName(ui.txtTokuMei, QStringLiteral("得意先名"), CustomerNameWidth, QStringLiteral("得意先名エラー"))) {
        txtTokuMei_GotFocus();
        return;
    }
    if (TypedNumber(Text(ui.txtTokuNo)) != FreePartyNumber) {
        MoveToJob();
        return;
    }
    // A free customer is followed by a free job.
    const PartyTexts before = PartyShown();
    Text(ui.txtKenNO, QString::number(FreePartyNumber));
    CountPartyChange(before);
    FocusIfShown(ui.txtKenNM);
}

// ---- Kana search --------------------------------------------------------------------

void Quarvelsho::txtKana_GotFocus()
{
    SelectAll(ui.txtKana);
    Caption(ui.lblMemo,
            QStringLiteral("カナを入力しEnterを押すと、検索された得意先リストから選択できます。半角と全角は区別されます。"));
}

void Quarvelsho::txtKana_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    ui.txtQvarNo->setEnabled(false);
    if (!Trim(Text(ui.txtTokuNo)).isEmpty()) {
        // The hidden number box holds a customer: it is shown again with it,
        // and the focus goes there.
        MsgBox(QStringLiteral("得意先NOの入力値が不正です"), vbCritical, QStringLiteral("得意先エラー"));
        LeaveKanaMode(true);
        FocusIfShown(ui.txtTokuNo);
        return;
    }
    const PartyTexts before = PartyShown();
    if (Trim(Text(ui.txtKana)).isEmpty())
        Forms::Get<inpTokui>()->Pick(this);
    else
        Forms::Get<inpTokuiKana>()->Pick(this);
    DoEvents();
    LeaveKanaMode(false);
    if (SelTokuiNo > 0)
        Text(ui.txtTokuNo, FormatPartyNumber(SelTokuiNo));
    Text(ui.txtTokuMei, SelTokuiName);
    // A customer registered through the list is known to the next number.
    ReloadPartyCache(true);
    CountPartyChange(before);
    if (SelTokuiNo > 0)
        MoveToJob();
    else
        FocusIfShown(ui.txtTokuNo);
}

// ---- Job -----------------------------------------------------------------------------

void Quarvelsho::txtKenNO_GotFocus()
{
    SelectAll(ui.txtKenNO);
    Caption(ui.lblMemo, NumberBoxHint);
}

void Quarvelsho::txtKenNO_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    const PartyTexts before = PartyShown();
    EnterJobNumber();
    CountPartyChange(before);
}

void Quarvelsho::EnterJobNumber()
{
    ui.txtQvarNo->setEnabled(false);
    const PartyNumberEntry entry = ReadPartyNumber(Text(ui.txtKenNO), caches_.KojiCodeList, caches_.KojiListCount);
    switch (entry.kind) {
    case PartyNumberEntry::Free:
        FocusIfShown(ui.txtKenNM);
        DoEvents();
        return;
    case PartyNumberEntry::Unknown:
        MsgBox(QStringLiteral("入力した工事は登録されていません"), vbCritical, QStringLiteral("工事画面"));
        Text(ui.txtKenNM, QString());
        Text(ui.txtKenNO, QString());
        FocusIfShown(ui.txtKenNO);
        return;
    case PartyNumberEntry::Found:
        if (entry.value > 0)
            Text(ui.txtKenNO, FormatPartyNumber(entry.value));
        Text(ui.txtKenNM, caches_.KojiNameList[std::size_t(entry.index)]);
        if (entry.moveOn)
            MoveToIssueDate();
        else
            FocusIfShown(ui.txtKenNO);
        return;
    case PartyNumberEntry::Blank: {
        Forms::Get<inpKoji>()->Pick(this);
        DoEvents();
        if (SelKojiNo > 0)
            Text(ui.txtKenNO, FormatPartyNumber(SelKojiNo));
        Text(ui.txtKenNM, SelKojiName);
        ReloadPartyCache(false);
        DoEvents();
        // A picked job moves on as its typed number does.
        if (SelKojiNo < 1)
            FocusIfShown(ui.txtKenNO);
        else
            MoveToIssueDate();
        return;
    }
    case PartyNumberEntry::Invalid:
        MsgBox(QStringLiteral("工事NOの入力値が不正です"), vbCritical, QStringLiteral("工事画面"));
        FocusIfShown(ui.txtKenNO);
        return;
    }
}

void Quarvelsho::txtKenNM_GotFocus()
{
    Caption(ui.lblMemo, JobNameHint);
}

void Quarvelsho::txtKenNM_KeyPress(int& KeyAscii)
{
    if (!NameKey(KeyAscii))
        return;
    if (RefuseWideName(ui.txtKenNM, QStringLiteral("件名"), JobNameWidth, QStringLiteral("件名エラー"))) {
        txtKenNM_GotFocus();
        return;
    }
    MoveToIssueDate();
}

void Quarvelsho::MoveToJob()
{
    FocusIfShown(ui.txtKenNO);
}

void Quarvelsho::MoveToIssueDate()
{
    // The year box of the frame shown, where the date is typed; the era
    // combos beside it keep their choice, 令和 when they have none.
    FocusIfShown(Visible(frmDate(1)) ? txtDateY(1) : txtDateY(0));
    for (QComboBox* era : {ui.CmbGenS, ui.CmbGenE})
        if (ListIndex(era) < 0)
            ListIndex(era, 1);
}
