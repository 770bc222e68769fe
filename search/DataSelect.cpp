// The search screen's frame: loading and activation for the kind, the kind
// buttons, the resize rule, the button lock and the function keys, 終了, and
// the hand-over of the chosen document to the entry screen.
#include "search/DataSelect.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "common/CenterForm.h"
#include "common/EraDate.h"
#include "common/Module1.h"
#include "common/TypedNumber.h"
#include "db/Hannbai.h"
#include "entry/Quarvelsho.h"
#include "entry/ScreenPrintUser.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Grid.h"
#include "print/DocumentListPrint.h"
#include "print/PrintEnd.h"
#include "search/SearchRules.h"
#include "shell/Quarvel.h"
#include "ui_DataSelect.h"
#include "view/DispPrint.h"

using namespace vb;

namespace {

const QString SearchHint = QStringLiteral("条件を入力し、検索(F9)を押してください");

// The kind buttons in the order of their procedures: kind and whether the
// switch first checks that the kind has stored documents.
struct KindButton {
    const char* name;
    const char* kind;
    bool checkEmpty;
};
constexpr std::array<KindButton, 6> KindButtons{{{"scmQuarvel", "見積書", false},
                                                 {"scmKeiyaku", "契約書", true},
                                                 {"scmUke", "請書", true},
                                                 {"scmNohin", "納品書", true},
                                                 {"scmSeikyu", "請求書", true},
                                                 {"scmSiharai", "支払書", true}}};

// The copy target list, in the order of its entries.
const QStringList CopyKinds{QStringLiteral("見積書"), QStringLiteral("契約書"), QStringLiteral("請書"),
                            QStringLiteral("納品書"), QStringLiteral("請求書"), QStringLiteral("支払書")};

// The grid's columns: the fields shown and their captions. Column 1, the
// document number, takes the kind's number column on every activation.
const QStringList GridFields{QStringLiteral("行Ｎｏ"),   QStringLiteral("見積書Ｎｏ"), QStringLiteral("日付"),
                             QStringLiteral("得意先Ｎｏ"), QStringLiteral("得意先名"), QStringLiteral("工事Ｎｏ"),
                             QStringLiteral("合計金額"), QStringLiteral("工事名")};
const QStringList GridCaptions{QStringLiteral("行Ｎｏ"), QStringLiteral("NO"), QStringLiteral("発行日"),
                               QStringLiteral("No"), QStringLiteral("得 意 先"), QStringLiteral("No"),
                               QStringLiteral("金　　額"),
                               QStringLiteral("　　　　　　　　　　　件　　　名")};
// The date takes what its longest text needs in the grid's font
// ("06年04月01日"), from the room the code columns leave (three digits); the
// amount takes what the longest amount needs (AmountColumnWidth), from the
// job name's room.
constexpr std::array<double, 8> GridWidths{900, 1125, 1800, 800, 1950, 800, 1560, 5850};
constexpr int AmountColumn = 6;
constexpr int JobColumn = 7;

// Twips the amount column needs for the longest text of the money range,
// its most negative amount, with the cell's margins.
double AmountColumnWidth(const QWidget& grid)
{
    constexpr std::int64_t yen = 10000;
    const QString longest = Format(Variant(Currency::FromRaw(std::numeric_limits<std::int64_t>::min() / yen * yen)),
                                   QStringLiteral("Currency"));
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 6;
    return ToTwips(grid.fontMetrics().horizontalAdvance(longest) + margins);
}

// Left positions of the right-hand group at the narrowest width; the
// resize rule moves them right by the width gained, up to 3640 twips.
constexpr double NarrowWidth = 15360;
constexpr double WideWidth = 19000;
// The grid ends where the buttons at its right edge (△, ▽) begin.
constexpr double GridWidth = 14845;
// The consolidation frame's left edge, the grid's, so that its list shows
// the longest job name whole; and the room between it and the grid above it.
constexpr double MatomeFrameLeft = 60;
constexpr double MatomeFrameGap = 30;

// Runs a procedure whenever a control is shown or hidden.
class ShowWatch : public QObject {
public:
    ShowWatch(QWidget* control, std::function<void()> changed) : QObject(control), changed_(std::move(changed))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        (void)watched;
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            changed_();
        return false;
    }

private:
    std::function<void()> changed_;
};

} // namespace

DataSelect::DataSelect()
    : controls_(std::make_unique<Ui::DataSelect>()),
      ui(*controls_),
      commands_(this, CommandLatch::Input::TypingKept, [this](bool held) { ShowButtons(!held); })
{
    ui.setupUi(this);
    Option1 = Array<QRadioButton>(QStringLiteral("Option1"));
    Option2 = Array<QRadioButton>(QStringLiteral("Option2"));
    Command1 = Array<QPushButton>(QStringLiteral("Command1"));
    Command2 = Array<QPushButton>(QStringLiteral("Command2"));
    txtYear = Array<QLineEdit>(QStringLiteral("txtYear"));
    txtMonth = Array<QLineEdit>(QStringLiteral("txtMonth"));
    txtDay = Array<QLineEdit>(QStringLiteral("txtDay"));
    for (int row = 0; row < 3; ++row)
        yearBoxPlaces_[size_t(row)] = txtYear(row)->geometry();
    SearchDates.fill(QStringLiteral("0000/00/00"));

    // The grid and its data control.
    Data5.setConnect(QStringLiteral("Access 2000;"));
    Data5.setRecordSource(QStringLiteral("見積書テーブル"));
    Grid* grid = ui.tdgQuarvel;
    grid->MultiSelect(dbgMultiSelectSimple);
    grid->MarqueeStyle(dbgHighlightRow);
    grid->FormatText([this](int ColIndex, Variant& Value) { tdgQuarvel_FormatText(ColIndex, Value); });
    gridHeight_ = Height(grid);
    lastRowButtonAbove_ = Top(grid) + gridHeight_ - Top(Command1(0));
    new ShowWatch(ui.FrmMatome, [this] { PlaceMatomeFrame(); });

    // Commands: their clicks, their hints and their keys.
    OnClick(ui.scmSELECT, &DataSelect::scmSELECT_Click);
    OnClick(ui.scmALL, &DataSelect::scmALL_Click);
    OnClick(ui.scmREPAIR, &DataSelect::scmREPAIR_Click);
    OnClick(ui.scmPRINT, &DataSelect::scmPRINT_Click);
    OnClick(ui.scmLIST, &DataSelect::scmLIST_Click);
    OnClick(ui.scmDELETE, &DataSelect::scmDELETE_Click);
    OnClick(ui.scmCANCEL, &DataSelect::scmCANCEL_Click);
    OnClick(ui.scmCOPY, &DataSelect::scmCOPY_Click);
    OnClick(ui.SSCmdMatome, &DataSelect::SSCmdMatome_Click);
    OnClick(ui.SSCmdMatome2, &DataSelect::SSCmdMatome2_Click);
    OnClick(ui.SSCmdDelete, &DataSelect::SSCmdDelete_Click);
    OnClick(ui.SSCmdCancel, &DataSelect::SSCmdCancel_Click);
    OnClick(ui.scmQuarvel, &DataSelect::scmQuarvel_Click);
    OnClick(ui.scmKeiyaku, &DataSelect::scmKeiyaku_Click);
    OnClick(ui.scmUke, &DataSelect::scmUke_Click);
    OnClick(ui.scmNohin, &DataSelect::scmNohin_Click);
    OnClick(ui.scmSeikyu, &DataSelect::scmSeikyu_Click);
    OnClick(ui.scmSiharai, &DataSelect::scmSiharai_Click);
    for (QWidget* c : std::initializer_list<QWidget*>{
             ui.scmSELECT, ui.scmALL, ui.scmREPAIR, ui.scmPRINT, ui.scmLIST, ui.scmCOPY, ui.scmDELETE, ui.scmCANCEL,
             ui.scmQuarvel, ui.scmKeiyaku, ui.scmUke, ui.scmNohin, ui.scmSeikyu, ui.scmSiharai, ui.CmbKubun})
        OnKeyDown(c, &DataSelect::Command_KeyDown);
    for (QWidget* c : std::initializer_list<QWidget*>{ui.scmREPAIR, ui.scmPRINT, ui.scmDELETE, ui.scmQuarvel,
                                                      ui.scmKeiyaku, ui.scmUke, ui.scmNohin, ui.scmSeikyu,
                                                      ui.scmSiharai})
        OnGotFocus(c, &DataSelect::Hint_GotFocus);
    OnGotFocus(ui.scmSELECT, &DataSelect::scmSELECT_GotFocus);
    OnGotFocus(ui.scmCOPY, &DataSelect::scmCOPY_GotFocus);
    OnGotFocus(ui.CmbKubun, &DataSelect::CmbKubun_GotFocus);
    OnKeyPress(ui.CmbKubun, &DataSelect::CmbKubun_KeyPress);

    // The sort buttons, the grid buttons.
    // The fourteen sort buttons are one group.
    auto* sortGroup = new QButtonGroup(this);
    for (QRadioButton* option : Option1.Items())
        sortGroup->addButton(option);
    OnClick(Option1, &DataSelect::Option1_Click);
    OnClick(Option2, &DataSelect::Option2_Click);
    // The function keys act from the order buttons too: Tab leaves 得意先
    // for the customer order.
    for (const auto* options : {&Option1, &Option2})
        for (QRadioButton* option : options->Items())
            OnKeyDown(option, &DataSelect::Command_KeyDown);
    OnClick(Command1, &DataSelect::Command1_Click);
    OnClick(Command2, &DataSelect::Command2_Click);

    // The customer and job lists.
    for (QComboBox* combo : {ui.CmbTokui, ui.CmbKoji}) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        IMEMode(combo, vbIMEHiragana);
        OnKeyDown(combo, &DataSelect::Command_KeyDown);
    }
    OnGotFocus(ui.CmbTokui, &DataSelect::CmbTokui_GotFocus);
    OnClick(ui.CmbTokui, &DataSelect::CmbTokui_Click);
    OnKeyPress(ui.CmbTokui, &DataSelect::CmbTokui_KeyPress);
    OnLostFocus(ui.CmbTokui, &DataSelect::CmbTokui_LostFocus);
    OnGotFocus(ui.CmbKoji, &DataSelect::CmbKoji_GotFocus);
    OnClick(ui.CmbKoji, &DataSelect::CmbKoji_Click);
    OnKeyPress(ui.CmbKoji, &DataSelect::CmbKoji_KeyPress);

    // The date rows.
    for (const auto* boxes : {&txtYear, &txtMonth, &txtDay}) {
        for (QLineEdit* box : boxes->Items())
            IMEMode(box, vbIMEDisable);
        OnGotFocus(*boxes, &DataSelect::DateBox_GotFocus);
        OnKeyDown(*boxes, &DataSelect::DateBox_KeyDown);
    }
    OnLostFocus(txtYear, &DataSelect::txtYear_LostFocus);
    OnLostFocus(txtMonth, &DataSelect::txtMonth_LostFocus);
    OnLostFocus(txtDay, &DataSelect::txtDay_LostFocus);
    OnKeyPress(txtYear, &DataSelect::txtYear_KeyPress);
    OnKeyPress(txtMonth, &DataSelect::txtMonth_KeyPress);
    OnKeyPress(txtDay, &DataSelect::txtDay_KeyPress);
    OnClick(ui.CmbGenS, &DataSelect::CmbGenS_Click);
    OnGotFocus(ui.CmbGenS, &DataSelect::CmbGenS_GotFocus);
    OnKeyPress(ui.CmbGenS, &DataSelect::CmbGenS_KeyPress);
    OnKeyPress(ui.CmbGenE, &DataSelect::CmbGenE_KeyPress);

    // The grid and the number box.
    OnGotFocus(grid, &DataSelect::tdgQuarvel_GotFocus);
    OnLostFocus(grid, &DataSelect::tdgQuarvel_LostFocus);
    OnKeyDown(grid, &DataSelect::tdgQuarvel_KeyDown);
    OnRowColChange(grid, &DataSelect::tdgQuarvel_RowColChange);
    OnClick(grid, &DataSelect::tdgQuarvel_Click);
    IMEMode(ui.TxtNumber, vbIMEDisable);
    OnGotFocus(ui.TxtNumber, &DataSelect::TxtNumber_GotFocus);
    OnKeyDown(ui.TxtNumber, &DataSelect::TxtNumber_KeyDown);
    OnKeyPress(ui.TxtNumber, &DataSelect::TxtNumber_KeyPress);
    OnLostFocus(ui.TxtNumber, &DataSelect::TxtNumber_LostFocus);

    for (const QString& kind : CopyKinds)
        AddItem(ui.CmbKubun, kind);
}

DataSelect::~DataSelect() = default;

// ---- Load, activation, resize ----------------------------------------------

void DataSelect::Form_Load()
{
    Caption(ui.Date4, FormatDateEra(Variant(Date()), QStringLiteral("m月d日")).toText());
    ShowHint(SearchHint);
    ui.tdgQuarvel->MarqueeStyle(dbgHighlightRow);
    Width(Screen.Width() >= WideWidth ? WideWidth : NarrowWidth);
    // On a screen just 15360 wide the window's frame fits too.
    CenterForm(*this, true);
    MatomePickPending = false;
    MatomeMode = false;
    MatomeTotal = Currency();
    Visible(ui.FrmMatome, false);
    Caption(ui.LblTotalKingaku, QString());
    Data5.setRecordset(DaoDb.OpenRecordset(QStringLiteral("SELECT * from 見積書テーブル order by 見積書ＮＯ "),
                                           dbOpenDynaset));
    Grid* grid = ui.tdgQuarvel;
    grid->DataSource(&Data5);
    grid->SetColumns(GridFields);
    for (int i = 0; i < GridFields.size(); ++i) {
        grid->Columns(i).Caption(GridCaptions[i]);
        grid->Columns(i).Width(GridWidths[size_t(i)]);
    }
    const double amountWidth = std::max(GridWidths[AmountColumn], AmountColumnWidth(*grid));
    grid->Columns(AmountColumn).Width(amountWidth);
    grid->Columns(JobColumn).Width(GridWidths[JobColumn] - (amountWidth - GridWidths[AmountColumn]));
    grid->Columns(4).Alignment(dbgLeft);
    grid->Columns(7).Alignment(dbgLeft);
    DoEvents();
    ResetConditions(false);
}

void DataSelect::Form_Activate()
{
    ActivateForKind();
}

void DataSelect::ActivateForKind()
{
    // The activation's search holds the lock as the commands do, so that no
    // key starts a command while it runs.
    const CommandRun lock(commands_, CommandRun::Nested);
    LastFormName = QStringLiteral("DataSelect");
    SelDocTokuiNo.clear();
    SelDocTokuiName.clear();
    SelDocKojiNo.clear();
    SelDocKojiName.clear();

    MatomeMode = false;
    Visible(ui.FrmMatome, false);
    MatomeTotal = Currency();
    Caption(ui.LblTotalKingaku, QString());

    const bool western = UseWesternYear;
    for (QLabel* label : {ui.Label2, ui.Label13}) {
        Caption(label, western ? QStringLiteral("西暦") : QStringLiteral("令和"));
        // The caption stands where the era lists stand, in their place.
        Visible(label, western);
    }
    ++filling_;
    // A range row whose date stays typed keeps the era chosen for it; an
    // empty one starts at the era of today, as the copy row does.
    const int todaysEra = Date().toDate() >= JapaneseEra().back().firstDay ? 1 : 0;
    std::array<int, 2> rangeEras{todaysEra, todaysEra};
    for (int row = 0; row < 2; ++row) {
        const bool typed = !Text(txtYear(row)).isEmpty() || !Text(txtMonth(row)).isEmpty()
                           || !Text(txtDay(row)).isEmpty();
        if (typed && ListIndex(EraCombo(row)) >= 0)
            rangeEras[size_t(row)] = ListIndex(EraCombo(row));
    }
    PlaceYearBoxes(western);
    for (QComboBox* era : {ui.CmbGenS, ui.CmbGenE, ui.cmbGenC}) {
        Visible(era, !western);
        Clear(era);
        AddItem(era, QStringLiteral("平成"));
        AddItem(era, NewEraName);
    }
    ListIndex(ui.CmbGenS, rangeEras[0]);
    ListIndex(ui.CmbGenE, rangeEras[1]);
    ListIndex(ui.cmbGenC, 1);
    --filling_;

    Caption(ui.lblKigen, QString());
    SetFocus(ui.CmbTokui);
    ShowHint(SearchHint);

    const QString kind = DocKind;
    const QString shortKind = kind.left(kind.size() - 1);
    ui.tdgQuarvel->Columns(1).Caption(shortKind + QStringLiteral("NO"));
    ui.tdgQuarvel->Columns(1).DataField(kind + QStringLiteral("ＮＯ"));
    Caption(ui.lblCapNumber, QStringLiteral("選択 (") + shortKind + QStringLiteral("NO)"));
    Caption(ui.SSPanel1, kind.trimmed() + QStringLiteral("データ検索"));
    Data5.setRecordSource(kind + QStringLiteral("テーブル order by ") + kind + QStringLiteral("ＮＯ "));
    const int copyKind = CopyKinds.indexOf(kind);
    if (copyKind >= 0)
        ListIndex(ui.CmbKubun, copyKind);

    // A customer typed and left unsettled when the screen was left goes
    // back to the one listed; the first customer order and the first sort
    // order, a choice that changes raising its click, which reloads the
    // list (keeping its customer) or searches.
    TakeTypedCustomer(false);
    if (!Value(Option2(0)))
        Value(Option2(0), true);
    if (!Value(Option1(0)))
        Value(Option1(0), true);

    SearchDocuments(ChosenCustomerCode(), ChosenJobCode(), BlankNoDate(SearchDates[0]), BlankNoDate(SearchDates[1]));

    DocNo = InputDocNo;
    if (DocNo != 0)
        PositionOnNumber(DocNo);
    DocNo = WholeNumber(GridColumnText(1), Rounding::HalfToEven);
    if (ui.tdgQuarvel->isEnabled())
        SetFocus(ui.tdgQuarvel);
}

void DataSelect::Form_Resize()
{
    if (isMinimized() || (isMaximized() && Width() < NarrowWidth))
        return;
    if (Width() < NarrowWidth) {
        Width(NarrowWidth);
        return;   // the size change raises the rule again
    }
    const double d = Width() >= WideWidth ? WideWidth - NarrowWidth : Width() - NarrowWidth;
    // The title and hint bars span the form.
    Width(ui.SSPanel1, ScaleWidth());
    Width(ui.SSPanel3, ScaleWidth());
    Left(ui.Date4, 13700 + d);
    Left(ui.scmQuarvel, 11000 + d);
    Left(ui.scmKeiyaku, 12060 + d);
    Left(ui.scmUke, 13105 + d);
    Left(ui.scmSeikyu, 13105 + d);
    Left(ui.scmNohin, 14175 + d);
    Left(ui.scmSiharai, 14175 + d);
    Left(Command1(0), 14905 + d);
    Left(Command1(1), 14905 + d);
    Left(Command2(0), 11250 + d);
    Left(Command2(1), 13095 + d);
    Width(ui.tdgQuarvel, GridWidth + d);
}

// The consolidation frame stands beneath the grid, which gives up the frame's
// height while the frame shows, so that the frame covers neither the list nor
// the command buttons below it; ▽ keeps its place near the grid's bottom.
void DataSelect::PlaceMatomeFrame()
{
    Grid* grid = ui.tdgQuarvel;
    const bool shown = !ui.FrmMatome->isHidden();
    const double height = shown ? gridHeight_ - Height(ui.FrmMatome) - MatomeFrameGap : gridHeight_;
    Height(grid, height);
    Top(Command1(0), Top(grid) + height - lastRowButtonAbove_);
    Move(ui.FrmMatome, MatomeFrameLeft, Top(grid) + height + MatomeFrameGap);
}

// ---- Button lock, function keys, hints -----------------------------------

void DataSelect::EnableButtons(bool enabled)
{
    if (enabled)
        commands_.Give();
    else
        commands_.Take();
}

void DataSelect::ShowButtons(bool on)
{
    const std::initializer_list<QWidget*> buttons{ui.scmQuarvel, ui.scmKeiyaku, ui.scmUke,  ui.scmNohin,
                                                  ui.scmSeikyu,  ui.scmSiharai, ui.scmSELECT, ui.scmALL,
                                                  ui.scmREPAIR,  ui.scmPRINT,   ui.scmLIST,   ui.scmCOPY,
                                                  ui.scmDELETE,  ui.scmCANCEL,  ui.SSCmdMatome};
    // A disabled button would hand its focus on to the next control, which
    // may be one that takes no function key; the keys go to the form
    // itself instead, as they do when no control has the focus.
    if (!on && std::find(buttons.begin(), buttons.end(), QApplication::focusWidget()) != buttons.end())
        setFocus(Qt::OtherFocusReason);
    for (QWidget* b : buttons)
        b->setEnabled(on);
}

void DataSelect::DispatchFunctionKey(int& KeyCode, int Shift)
{
    (void)Shift;
    // A key that arrives while a long command runs is not acted on.
    if (ButtonsLocked())
        return;
    switch (KeyCode) {
    case vbKeyF1:
        scmREPAIR_Click();
        break;
    case vbKeyF2:
        scmALL_Click();
        break;
    case vbKeyF4:
        if (MatomeMode)
            SSCmdMatome2_Click();
        else
            SSCmdMatome_Click();
        break;
    case vbKeyF5:
        SSCmdDelete_Click();
        break;
    case vbKeyF8:
        scmPRINT_Click();
        break;
    case vbKeyF9:
        scmSELECT_Click();
        break;
    case vbKeyF10:
        scmLIST_Click();
        break;
    case vbKeyF11:
        scmCOPY_Click();
        break;
    case vbKeyF12:
        scmDELETE_Click();
        break;
    case vbKeyEscape:
        if (MatomeMode)
            SSCmdCancel_Click();
        else
            scmCANCEL_Click();
        break;
    default:
        break;
    }
}

void DataSelect::Form_KeyDown(int& KeyCode, int Shift)
{
    DispatchFunctionKey(KeyCode, Shift);
}

void DataSelect::Command_KeyDown(int& KeyCode, int Shift)
{
    DispatchFunctionKey(KeyCode, Shift);
}

void DataSelect::ShowHint(const QString& hint)
{
    Caption(ui.Msg1, hint);
    Caption(ui.Msg2, QString());
}

void DataSelect::Hint_GotFocus()
{
    QWidget* control = ActiveControl();
    if (control == ui.scmREPAIR)
        ShowHint(QStringLiteral("選択されたNOのデータで、作成画面をオープンします"));
    else if (control == ui.scmPRINT)
        ShowHint(QStringLiteral("選択されたNOのデータで、印刷画面をオープンします"));
    else if (control == ui.scmDELETE)
        ShowHint(QStringLiteral("選択したデータを削除します"));
    for (const KindButton& b : KindButtons)
        if (control && control->objectName() == QLatin1String(b.name))
            ShowHint(QString::fromUtf8(b.kind) + QStringLiteral("データ検索へ移動します"));
}

// ---- Kind buttons --------------------------------------------------------

void DataSelect::KindButton_Click(int button)
{
    const KindButton& b = KindButtons[size_t(button)];
    const QString kind = QString::fromUtf8(b.kind);
    if (MsgBox(kind + QStringLiteral("データ検索を表示しますか？"), vbOKCancel + vbInformation,
               QStringLiteral("確認")) != vbOK)
        return;
    if (b.checkEmpty && !HasStoredDocuments(DaoDb, kind)) {
        MsgBox(kind + QStringLiteral("のデータは登録されていません。"), vbOKOnly + vbExclamation,
               QStringLiteral("データなし"));
        return;
    }
    DocKind = kind;
    ActivateForKind();
}

void DataSelect::scmQuarvel_Click() { KindButton_Click(0); }
void DataSelect::scmKeiyaku_Click() { KindButton_Click(1); }
void DataSelect::scmUke_Click() { KindButton_Click(2); }
void DataSelect::scmNohin_Click() { KindButton_Click(3); }
void DataSelect::scmSeikyu_Click() { KindButton_Click(4); }
void DataSelect::scmSiharai_Click() { KindButton_Click(5); }

// ---- 終了 and the close box ------------------------------------------------

void DataSelect::scmCANCEL_Click()
{
    const CommandRun lock(commands_, CommandRun::Nested);
    const QString kind = DocKind;
    if (MsgBox(kind + QStringLiteral("データ検索を終了しますか？"), vbOKCancel + vbInformation,
               kind + QStringLiteral("終了の確認")) == vbOK) {
        int cancel = 0;
        Form_Unload(cancel);
        Forms::Get<Quarvel>().Show();
    }
}

void DataSelect::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box does what 終了 does: the form stays loaded and hidden,
    // and the main menu comes back, so a window of the program stays shown.
    if (UnloadMode == vbFormControlMenu) {
        Cancel = 1;
        if (!ButtonsLocked())
            scmCANCEL_Click();
    }
}

void DataSelect::Form_Unload(int& Cancel)
{
    (void)Cancel;
    Data5.setRecordset(DAO::Recordset());
    Hide();
}

// ---- Grid display buttons --------------------------------------------------

void DataSelect::Command1_Click(int Index)
{
    Grid* grid = ui.tdgQuarvel;
    for (int pass = 0; pass < 2; ++pass) {
        grid->MarqueeStyle(dbgNoMarquee);
        DoEvents();
        DAO::Recordset rs = Data5.Recordset();
        if (rs.RecordCount() > 0) {
            if (Index == 0)
                rs.MoveLast();
            else
                rs.MoveFirst();
        }
        grid->ReBind();
        DoEvents();
    }
    grid->MarqueeStyle(dbgHighlightRow);
}

void DataSelect::Command2_Click(int Index)
{
    const double size = Index == 0 ? 11 : 8.5;
    Grid* grid = ui.tdgQuarvel;
    grid->Columns(7).FontSize(size);
    DoEvents();
    grid->Refresh();
    grid->ReBind();
    DAO::Recordset rs = Data5.Recordset();
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    DoEvents();
}

// ---- Opening the chosen document -------------------------------------------

long DataSelect::ChosenNumber() const
{
    return PositiveWholeNumber(Text(ui.TxtNumber));
}

QString DataSelect::GridColumnText(int index) const
{
    const Grid* grid = ui.tdgQuarvel;
    if (grid->Bookmark().isNull())
        return QString();
    return const_cast<Grid*>(grid)->Columns(index).Text();
}

void DataSelect::HandOverChosenRow()
{
    SelDocTokuiNo = Format(WholeNumber(GridColumnText(3), Rounding::HalfToEven), QStringLiteral("000"));
    SelDocTokuiName = GridColumnText(4);
    SelDocKojiNo = Format(WholeNumber(GridColumnText(5), Rounding::HalfToEven), QStringLiteral("000"));
    SelDocKojiName = GridColumnText(7);
    AutoLoad = true;
}

void DataSelect::scmREPAIR_Click()
{
    InputDocNo = ChosenNumber();
    if (InputDocNo <= 0) {
        if (Trim(Text(ui.TxtNumber)).isEmpty())
            MsgBox(QStringLiteral("選択ＮＯには、空白は指定できません。"), vbOKOnly + vbCritical,
                   QStringLiteral("選択ＮＯエラー"));
        return;
    }
    // The entry screen's edits not registered yet are settled before
    // another document takes their place.
    if (!Quarvelsho::SettleEditsOfEntryScreen())
        return;
    DocNo = InputDocNo;
    HandOverChosenRow();
    RepairFlag = true;
    Hide();
    OpenedForRepair = true;
    Forms::Get<Quarvelsho>().Show(vbModal);
    Show();
}

void DataSelect::scmPRINT_Click()
{
    // An empty box opens the view screen without a stored document.
    InputDocNo = ChosenNumber();
    DocNo = InputDocNo;
    HandOverChosenRow();
    Hide();
    Forms::Get<DispPrint>().Show(vbModal);
    Show();
}

// ---- 一覧表印刷 ---------------------------------------------------------------

void DataSelect::scmLIST_Click()
{
    InputDocNo = WholeNumber(Text(ui.TxtNumber), Rounding::HalfToEven);
    DocNo = InputDocNo;
    // The list is of the last search: its rows, and its filters for the
    // mode, the title and the customer line. A printer that fails has told
    // the user already; the buttons come back either way.
    CommandRun lock(commands_, CommandRun::Nested);
    // The list printed is of the customer the box shows: one typed there
    // since the last search is searched first, with that search's range.
    if (!TakeTypedCustomer())
        return;
    if (ChosenCustomerCode() != LastSearch.customerCode)
        SearchDocuments(ChosenCustomerCode(), ChosenJobCode(), LastSearch.periodStart, LastSearch.periodEnd);
    const PrintOutcome outcome =
        DocumentListPrint(DaoDb, LastSearchRequest(), UseWesternYear, ScreenPrintUser()).PrintDocumentList();
    lock.Release();
    // A list printed on "PDF" tells on the status line where the file went.
    if (outcome == PrintOutcome::Printed) {
        const QString pdf = WrittenPdfLine();
        if (!pdf.isEmpty())
            ShowHint(pdf);
    }
}
