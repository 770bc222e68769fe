#include "entry/Quarvelsho.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "backup/FrmBackUp.h"
#include "backup/FrmRestore.h"
#include "common/DocumentTexts.h"
#include "common/EraDate.h"
#include "common/GridRows.h"
#include "common/Module1.h"
#include "common/SettingsFiles.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "entry/PrinterFrame.h"
#include "masters/SETBIK.h"
#include "masters/SETKYK.h"
#include "masters/SETTAN.h"
#include "masters/SETTEK.h"
#include "masters/UnitList.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Transaction.h"
#include "platform/ini/Profile.h"
#include "search/KindMenu.h"
#include "ui_Quarvelsho.h"

using namespace vb;
using namespace gridrows;

namespace {

const QString FormName = QStringLiteral("Quarvelsho");
const QString NewCaption = QStringLiteral("作成プログラム");
const QString CorrectionCaption = QStringLiteral("修正プログラム");

constexpr int LastRemarkRow = 24;

// The smallest size of the form, in twips: as wide as a screen of 1024
// pixels leaves room for, with the window's border.
constexpr double MinWidth = 15240;
constexpr double MinHeight = 10680;

// The first day of 令和: an earlier date is a 平成 date.
const QDate FirstReiwaDay(2019, 5, 1);
constexpr int HeiseiIndex = 0;
constexpr int ReiwaIndex = 1;

QString EraChoiceFile()
{
    return AppDrive + QStringLiteral("\\QTX\\QUARVEL\\REKI_KBN.ini");
}

// The date of a "yyyy/mm/dd" text; an invalid date for no date.
QDate DateOf(const QString& text)
{
    return QDate::fromString(Trim(text), QStringLiteral("yyyy/MM/dd"));
}

// The era index of a date: 平成 before 1 May 2019, else 令和.
int EraIndexOf(const QDate& date)
{
    return date < FirstReiwaDay ? HeiseiIndex : ReiwaIndex;
}

} // namespace

Quarvelsho::Quarvelsho()
    : controls_(std::make_unique<Ui::Quarvelsho>()), ui(*controls_)
{
    ui.setupUi(this);
    txtMsgNO = Array<QLineEdit>(QStringLiteral("txtMsgNO"));
    txtTekCD = Array<QLineEdit>(QStringLiteral("txtTekCD"));
    txtTekiyo = Array<QLineEdit>(QStringLiteral("txtTekiyo"));
    txtSuryo = Array<QLineEdit>(QStringLiteral("txtSuryo"));
    CmbTani = Array<QComboBox>(QStringLiteral("CmbTani"));
    txtTanka = Array<QLineEdit>(QStringLiteral("txtTanka"));
    txtKingaku = Array<QLineEdit>(QStringLiteral("txtKingaku"));
    txtShokei = Array<QLineEdit>(QStringLiteral("txtShokei"));
    frmDate = Array<QGroupBox>(QStringLiteral("frmDate"));
    optREKI = Array<QRadioButton>(QStringLiteral("optREKI"));
    txtDateY = Array<QLineEdit>(QStringLiteral("txtDateY"));
    txtDateM = Array<QLineEdit>(QStringLiteral("txtDateM"));
    txtDateD = Array<QLineEdit>(QStringLiteral("txtDateD"));
    txtKigenY = Array<QLineEdit>(QStringLiteral("txtKigenY"));
    txtKigenM = Array<QLineEdit>(QStringLiteral("txtKigenM"));
    txtKigenD = Array<QLineEdit>(QStringLiteral("txtKigenD"));
    Label27 = Array<QLabel>(QStringLiteral("Label27"));

    for (QLineEdit* box : {ui.txtQvarNo, ui.txtTax})
        IMEMode(box, vbIMEDisable);
    SetPartyInputModes(Party());
    DisableDateBoxInputMethod(DateBoxArrays());
    for (int j = 0; j <= LastRemarkRow; ++j)
        IMEMode(txtTekCD(j), vbIMEDisable);
    for (int j = 0; j < LineRows; ++j)
        for (QLineEdit* box : {txtSuryo(j), txtTanka(j), txtKingaku(j)})
            IMEMode(box, vbIMEDisable);

    OnClick(ui.Quarvel, &Quarvelsho::Quarvel_Click);
    OnClick(ui.Seikyu, &Quarvelsho::Seikyu_Click);
    OnClick(ui.Shiharai, &Quarvelsho::Shiharai_Click);
    OnClick(ui.Tekiyo, &Quarvelsho::Tekiyo_Click);
    OnClick(ui.Bikou, &Quarvelsho::Bikou_Click);
    OnClick(ui.Tani, &Quarvelsho::Tani_Click);
    OnClick(ui.Tokui, &Quarvelsho::Tokui_Click);
    OnClick(ui.AllDelete, &Quarvelsho::AllDelete_Click);
    OnClick(ui.BackUp, &Quarvelsho::BackUp_Click);
    OnClick(ui.Restore, &Quarvelsho::Restore_Click);
    OnGotFocus(txtTekCD, &Quarvelsho::txtTekCD_GotFocusEvent);
    OnClick(optREKI, &Quarvelsho::optREKI_Click);
    OnClick(ui.CmbGenE, &Quarvelsho::CmbGenE_Click);
    WireLines();
    WireDates();
    WireHeader();
    WireCommands();
    PlacePrinterFrame();
}

Quarvelsho::~Quarvelsho() = default;

QWidget* Quarvelsho::PrinterPlace() const
{
    return ui.PrinterPlace;
}

// ---- Load, activation, keys, size and close -----------------------------------

void Quarvelsho::Form_Load()
{
    Top(0.0);
    Left((Screen.Width() - Width()) / 2);
    shownKind_ = DocKind;
    EraSaveEnabled = false;
    Value(optREKI(0), true);
    try {
        caches_.GetKoji(DbPath);
    } catch (const RuntimeError& e) {
        MsgBox(FailureMessage(QStringLiteral("マスタデータを読み込めませんでした。"), e), vbCritical, DbErrorTitle);
    }
    MaxLines = 200;
    ClearScreen();
    DoEvents();
    FocusCodeText.clear();
    KeyPreview(true);
    printerFrame->FillPrinterFrame();
    for (QLabel* label : Label27.Items())
        Visible(label, true);
    PrintDone = false;
    for (QComboBox* combo : {ui.CmbGenS, ui.CmbGenE}) {
        Clear(combo);
        AddItem(combo, QStringLiteral("H"));
        AddItem(combo, QStringLiteral("R"));
        ListIndex(combo, ReiwaIndex);
    }
}

void Quarvelsho::Form_Activate()
{
    if (settling_)
        return;
    // A document is stored only as the kind it was typed under: shown for
    // another kind, the screen starts an empty document of that kind. Edits
    // not registered yet, which every way here has settled before, would
    // keep their own kind.
    if (DocKind != shownKind_) {
        if (Update_Count > 0)
            DocKind = shownKind_;
        else
            StartShownKind();
    }
    ui.cmdPrint->setEnabled(true);
    if (ReturnCode == QLatin1String("RETURN")) {
        // Remark input has ended: the form waits for the print.
        for (int j = FirstRemarkRow + 1; j <= LastRemarkRow; ++j)
            BackColor(txtMsgNO(j), RowColor);
        DoEvents();
        SetFocus(txtTekCD(int(CodeCellIndex)));
        return;
    }
    if (ui.txtQvarNo->isEnabled() && Visible(ui.txtQvarNo))
        SetFocus(ui.txtQvarNo);
    // A pick list (its name begins with "inp") changed no master table of
    // its own; a master form that stored something, wherever it was opened,
    // makes the copies old.
    if (Left(LastFormName, 3) != QLatin1String("inp") || MasterWrites != cachesRead_)
        ReloadCaches();
    LastFormName = FormName;

    mode_ = DocNo == 0 ? Mode::NewDocument : Mode::Correction;
    ShowCaptions();
    if (mode_ == Mode::Correction)
        UnlockLines();

    bool numberEnabled = ui.txtQvarNo->isEnabled();
    if (RepairFlag) {
        ui.txtQvarNo->setEnabled(true);
        DoEvents();
    }
    bool handedOver = false;
    if (mode_ == Mode::Correction) {
        Text(ui.txtQvarNo, QString::number(DocNo));
        if (AutoLoad) {
            AutoLoad = false;
            int enter = vbKeyReturn;
            txtQvarNo_KeyPress(enter);
            handedOver = true;
        }
        DoEvents();
        DoEvents();
        SetEraCombosFromDates();
        numberEnabled = false;
    }
    ui.txtQvarNo->setEnabled(numberEnabled);
    DoEvents();
    if (Text(ui.txtQvarNo).isEmpty()) {
        NewDocumentDefaults();
        DoEvents();
    }
    // The number box's focus work runs on every activation; its hint is
    // shown only where the caret is in the number box. A caret in another
    // box (a remark picked, a master form closed over it) keeps that box's
    // hint; a focus moved below brings its own.
    const QString shownHint = Caption(ui.lblMemo);
    txtQvarNo_GotFocus();
    if (ActiveControl() && ActiveControl() != ui.txtQvarNo)
        Caption(ui.lblMemo, shownHint);

    if (mode_ == Mode::NewDocument) {
        if (ui.txtQvarNo->isEnabled() && Visible(ui.txtQvarNo))
            SetFocus(ui.txtQvarNo);
        return;
    }
    // The customer and job of the hand-over belong to the document it
    // loaded; a later activation keeps what the user made of them.
    if (handedOver) {
        Text(ui.txtTokuNo, SelDocTokuiNo);
        Text(ui.txtTokuMei, SelDocTokuiName);
        Text(ui.txtKenNO, SelDocKojiNo);
        Text(ui.txtKenNM, SelDocKojiName);
    }
    if (Trim(Text(ui.txtTokuNo)).isEmpty()) {
        SetFocus(ui.txtTokuNo);
    } else if (Trim(Text(ui.txtKenNO)).isEmpty()) {
        SetFocus(ui.txtKenNO);
    } else if (!Trim(Text(txtTekCD(0))).isEmpty()) {
        SetFocus(txtTekCD(0));
        txtTekCD_GotFocus(0);
    }
}

void Quarvelsho::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        cmdEsc_Click();
    }
}

void Quarvelsho::Form_Resize()
{
    if (Width() < MinWidth)
        Width(MinWidth);
    if (Height() < MinHeight)
        Height(MinHeight);
}

void Quarvelsho::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closing the window leaves the screen as 終了 does for edits not
    // registered yet: asked about first, and Cancel stays with them. A
    // screen without them hides quietly, keeping its document. The
    // program's connection and handles stay open for the other screens.
    if (UnloadMode == vbFormControlMenu) {
        Cancel = 1;
        const bool edited = Update_Count > 0;
        if (!SettleEdits())
            return;
        if (edited)
            LeaveToMenu();
        else
            Hide();
        OpenedForRepair = false;
    }
}

void Quarvelsho::StartShownKind()
{
    shownKind_ = DocKind;
    // The number a search screen hands over is opened after this.
    const long handedOver = DocNo;
    ClearForNextShowing();
    DocNo = handedOver;
}

void Quarvelsho::ShowCaptions()
{
    Caption(ui.lblQvarlNO, DocumentNumberLabel(DocKind));
    Caption(DocKind + (mode_ == Mode::NewDocument ? NewCaption : CorrectionCaption));
    Caption(ui.cmdQvarDelete, Left(DocKind, int(DocKind.size()) - 1) + QStringLiteral("No削除"));
    Caption(ui.chkNO, DocKind + QStringLiteral("Noの印刷"));
    ui.AllDelete->setText(DocKind + QStringLiteral("データの一括消去"));
}

void Quarvelsho::SetEraCombosFromDates()
{
    if (OpenedForRepair) {
        const QDate issued = DateOf(IssueDate);
        if (issued.isValid())
            ListIndex(ui.CmbGenS, EraIndexOf(issued));
        const QDate valid = DateOf(ValidDate);
        if (valid.isValid())
            ListIndex(ui.CmbGenE, EraIndexOf(valid));
        return;
    }
    const QDate today = Date().toDate();
    ListIndex(ui.CmbGenS, EraIndexOf(today));
    ListIndex(ui.CmbGenE, EraIndexOf(today.addMonths(1)));
}

// ---- Master caches --------------------------------------------------------------

void Quarvelsho::ReloadCaches()
{
    cachesRead_ = MasterWrites;
    try {
        caches_.GetKoji(DbPath);
        caches_.GetTokui(DbPath);
        caches_.GetTekiyo(DbPath);
        caches_.GetBikou(DbPath);
        DbPath = AppDrive + QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb");
        GetTani();
    } catch (const RuntimeError& e) {
        MsgBox(FailureMessage(QStringLiteral("マスタデータを読み込めませんでした。"), e), vbCritical, DbErrorTitle);
    }
}

void Quarvelsho::GetTokui(const QString& DBFileNme)
{
    caches_.GetTokui(DBFileNme);
}

void Quarvelsho::GetTani()
{
    // The first combo reads the unit table; the others take its list.
    QStringList units;
    QComboBox* first = CmbTani(0);
    const QString firstUnit = Text(first);
    FillUnitList(first);
    for (int i = 0; i < ListCount(first); ++i)
        units << List(first, i);
    Text(first, RightAlignUnit(firstUnit));
    for (int j = 1; j < LineRows; ++j) {
        QComboBox* combo = CmbTani(j);
        const QString unit = Text(combo);
        Clear(combo);
        combo->addItems(units);
        Text(combo, RightAlignUnit(unit));
    }
}

// ---- Menus -----------------------------------------------------------------------

void Quarvelsho::ShowKindSwitch(const QString& kind)
{
    // Edits not registered yet are asked about in place of the question, as
    // by 終了; registered or given up, the document leaves the screen.
    if (Update_Count > 0) {
        if (SettleEdits())
            OpenKindSearch(*this, kind, [this] { ClearForNextShowing(); });
        return;
    }
    ShowKindSearch(*this, kind);
}

void Quarvelsho::Quarvel_Click()
{
    ShowKindSwitch(QStringLiteral("見積書"));
}

void Quarvelsho::Seikyu_Click()
{
    ShowKindSwitch(QStringLiteral("請求書"));
}

void Quarvelsho::Shiharai_Click()
{
    ShowKindSwitch(QStringLiteral("支払書"));
}

void Quarvelsho::Tekiyo_Click()
{
    Forms::Get<SETTEK>().Show(vbModal);
}

void Quarvelsho::Bikou_Click()
{
    Forms::Get<SETBIK>().Show(vbModal);
}

void Quarvelsho::Tani_Click()
{
    Forms::Get<SETTAN>().Show(vbModal);
}

void Quarvelsho::Tokui_Click()
{
    Forms::Get<SETKYK>().Show(vbModal);
}

void Quarvelsho::BackUp_Click()
{
    Forms::Get<FrmBackUp>().Show(vbModal);
}

void Quarvelsho::Restore_Click()
{
    // A restore changes the stored documents under the screen: edits not
    // registered yet are settled first, and Cancel stays with them without
    // opening the restore. The screen then holds a new document.
    if (Update_Count > 0) {
        if (!SettleEdits())
            return;
        cmdCancel_Click();
    }
    Forms::Get<FrmRestore>().Show(vbModal);
    cmdCancel_Click();
}
