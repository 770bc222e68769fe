#include "view/DispPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/CenterForm.h"
#include "common/DocumentDates.h"
#include "common/DocumentGrid.h"
#include "common/DocumentTexts.h"
#include "common/GridRows.h"
#include "common/Module1.h"
#include "common/TypedNumber.h"
#include "db/Hannbai.h"
#include "entry/PrinterFrame.h"
#include "entry/ScreenPrintUser.h"
#include "platform/conv/Conversions.h"
#include "print/DocumentPrint.h"
#include "print/PrintEnd.h"
#include "search/KindMenu.h"
#include "ui_DispPrint.h"
#include "view/ViewPrintSource.h"

using namespace vb;
using namespace gridrows;

namespace {

const QString FormName = QStringLiteral("DispPrint");
const QString WaitForPrint = QStringLiteral("印刷処理の終了メッセージが表示されるまで、お待ちください。");

// The remark frame: one remark row at load, five when opened, and the
// collapsed size 戻る leaves (twips).
constexpr double RemarkFrameOpenTop = 7830;
constexpr double RemarkFrameOpenHeight = 2000;
constexpr double RemarkFrameClosedTop = 9270;
constexpr double RemarkFrameClosedHeight = 500;

} // namespace

DispPrint::DispPrint()
    : controls_(std::make_unique<Ui::DispPrint>()), ui(*controls_)
{
    ui.setupUi(this);
    txtMsgNO = Array<QLineEdit>(QStringLiteral("txtMsgNO"));
    txtTekCD = Array<QLineEdit>(QStringLiteral("txtTekCD"));
    txtTekiyo = Array<QLineEdit>(QStringLiteral("txtTekiyo"));
    txtSuryo = Array<QLineEdit>(QStringLiteral("txtSuryo"));
    lblTani = Array<QLabel>(QStringLiteral("lblTani"));
    txtTanka = Array<QLineEdit>(QStringLiteral("txtTanka"));
    txtKingaku = Array<QLineEdit>(QStringLiteral("txtKingaku"));
    txtShokei = Array<QLineEdit>(QStringLiteral("txtShokei"));
    frmDate = Array<QGroupBox>(QStringLiteral("frmDate"));
    optREKI = Array<QRadioButton>(QStringLiteral("optREKI"));
    OptOnchuSama = Array<QRadioButton>(QStringLiteral("OptOnchuSama"));
    lblNengo = Array<QLabel>(QStringLiteral("lblNengo"));
    txtDateY = Array<QLineEdit>(QStringLiteral("txtDateY"));
    txtDateM = Array<QLineEdit>(QStringLiteral("txtDateM"));
    txtDateD = Array<QLineEdit>(QStringLiteral("txtDateD"));
    txtKigenY = Array<QLineEdit>(QStringLiteral("txtKigenY"));
    txtKigenM = Array<QLineEdit>(QStringLiteral("txtKigenM"));
    txtKigenD = Array<QLineEdit>(QStringLiteral("txtKigenD"));

    for (QLineEdit* box : {ui.txtQvarNo, ui.txtTax})
        IMEMode(box, vbIMEDisable);
    SetPartyInputModes(Party());
    DisableDateBoxInputMethod(DateBoxArrays());

    OnClick(ui.Quarvel, &DispPrint::Quarvel_Click);
    OnClick(ui.Keiyaku, &DispPrint::Keiyaku_Click);
    OnClick(ui.Uke, &DispPrint::Uke_Click);
    OnClick(ui.Nohin, &DispPrint::Nohin_Click);
    OnClick(ui.Seikyu, &DispPrint::Seikyu_Click);
    OnClick(ui.Shiharai, &DispPrint::Shiharai_Click);
    OnClick(ui.cmdPrint, &DispPrint::cmdPrint_Click);
    OnClick(ui.cmdCancel, &DispPrint::cmdCancel_Click);
    OnClick(ui.cmdEsc, &DispPrint::cmdEsc_Click);
    OnClick(ui.cmdAtoPage, &DispPrint::cmdAtoPage_Click);
    OnClick(ui.cmdMaePage, &DispPrint::cmdMaePage_Click);
    OnClick(ui.cmdBikou, &DispPrint::cmdBikou_Click);
    OnClick(ui.cmdBack, &DispPrint::cmdBack_Click);
    OnGotFocus(ui.cmdPrint, &DispPrint::cmdPrint_GotFocus);
    OnGotFocus(ui.cmdCancel, &DispPrint::cmdCancel_GotFocus);
    OnGotFocus(ui.cmdAtoPage, &DispPrint::cmdAtoPage_GotFocus);
    OnGotFocus(ui.cmdMaePage, &DispPrint::cmdMaePage_GotFocus);
    OnGotFocus(ui.txtQvarNo, &DispPrint::txtQvarNo_GotFocus);
    OnKeyPress(ui.txtQvarNo, &DispPrint::txtQvarNo_KeyPress);
    OnLostFocus(ui.txtQvarNo, &DispPrint::txtQvarNo_LostFocus);
    WireHeader();
    WireGrid();
    // Every box the user types a printed value into, the number box and the
    // printer list aside.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        if (box != ui.txtQvarNo && !qobject_cast<QComboBox*>(box->parentWidget()))
            connect(box, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    }

    printerFrame = PrinterFrame::PlaceIn(ui.PrinterPlace, QStringLiteral("Label7"));
    OnClick(printerFrame->Command2, &DispPrint::Command2_Click);
    OnClick(printerFrame->CmbPrinter, &DispPrint::CmbPrinter_Click);
    OnClick(printerFrame->Command1, &DispPrint::Command1_Click);
}

DispPrint::~DispPrint() = default;

int DispPrint::PageShown() const
{
    return int(Val(vb::Caption(ui.lblPage)));
}

QString DispPrint::CaptionStem() const
{
    return Left(Caption(), 3);
}

// ---- Load, activation, keys and close ---------------------------------------------

void DispPrint::Form_Load()
{
    MaxLines = 200;
    ClearScreen();
    DoEvents();
    KeyPreview(true);
    printerFrame->FillPrinterFrame();
    CenterForm(*this);
}

void DispPrint::Form_Activate()
{
    LastFormName = FormName;
    if (ui.txtQvarNo->isEnabled() && Visible(ui.txtQvarNo))
        SetFocus(ui.txtQvarNo);
    Caption(ui.lblQvarlNO, DocumentNumberLabel(DocKind));
    Caption(DocKind + QStringLiteral("印刷"));
    if (DocNo != 0) {
        // A number handed over by the search screen: loaded at once.
        ui.txtQvarNo->setEnabled(true);
        Text(ui.txtQvarNo, QString::number(DocNo));
        int enter = vbKeyReturn;
        txtQvarNo_KeyPress(enter);
    }
    if (Text(ui.txtQvarNo).isEmpty()) {
        NewDocumentDefaults();
        DoEvents();
    }
}

void DispPrint::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        cmdEsc_Click();
    }
}

void DispPrint::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closing the window leaves the screen as 終了 does: cleared and
    // hidden, so that its opener goes on; values the user changed for the
    // print are given up only after 終了's question. The program's
    // connection and handles stay open for the other screens.
    if (UnloadMode == vbFormControlMenu) {
        Cancel = 1;
        if (printing_)
            return;
        if (edited_) {
            cmdEsc_Click();
            return;
        }
        cmdCancel_Click();
        Text(ui.txtQvarNo, QString());
        Hide();
    }
}

// ---- 印刷 --------------------------------------------------------------------------

void DispPrint::cmdPrint_Click()
{
    if (printing_)
        return;
    // A command raised while the rate box keeps the focus (no LostFocus
    // before it) checks the typed rate first.
    if (ActiveControl() == ui.txtTax && RateRefused())
        return;
    ui.cmdPrint->setEnabled(false);
    if (MsgBox(QStringLiteral("印刷処理を開始して、よろしいですか？"), vbYesNo, QStringLiteral("印刷処理の開始確認")) != vbYes) {
        ui.cmdPrint->setEnabled(true);
        Caption(ui.lblMemo, QString());
        return;
    }
    Caption(ui.lblMemo, WaitForPrint);
    const bool printed = PrintStoredDocument();
    ui.cmdPrint->setEnabled(true);
    if (!printed) {
        // The print engine has told why nothing was printed.
        Caption(ui.lblMemo, QString());
        return;
    }
    MsgBox(PrintEndedMessage(), vbInformation, PrintEndedTitle);
    Caption(ui.lblMemo, QStringLiteral("終了ボタンまたは、ESCキーで印刷処理を終了します。"));
}

bool DispPrint::PrintStoredDocument()
{
    // No input enters the screen while the print runs (and lets window
    // events run); a page turn or a second print asked for meanwhile does
    // nothing, and the engine reads the stored lines, never the grid.
    printing_ = true;
    ViewPrintSource source(*this);
    // The print counts its pages from 0 on every print.
    DocumentPrint print(source, ScreenPrintUser());
    print.SetPrintLayout();
    Caption(ui.lblMemo, WaitForPrint);
    const PrintOutcome outcome = print.PrintDocument();
    printing_ = false;
    return outcome == PrintOutcome::Printed;
}

// ---- 取消 and 終了 --------------------------------------------------------------------

void DispPrint::cmdCancel_Click()
{
    cmdBack_Click();
    ClearScreen();
    ProposeNextNumber();
    ShowTodaysDates();
    Caption(ui.lblMemo, NewNumberHint(CaptionStem()));
    ui.txtQvarNo->setEnabled(true);
    LineCount = 0;
    DoEvents();
    if (ui.txtQvarNo->isEnabled() && Visible(ui.txtQvarNo) && isEnabled())
        SetFocus(ui.txtQvarNo);
}

void DispPrint::cmdEsc_Click()
{
    if (printing_)
        return;
    if (MsgBox(DocKind + QStringLiteral("印刷を終了しますか？"), vbOKCancel + vbInformation,
               DocKind + QStringLiteral("終了の確認"))
        == vbOK) {
        cmdCancel_Click();
        Text(ui.txtQvarNo, QString());
        Hide();
    }
    DoEvents();
}

// ---- The kind menu -------------------------------------------------------------------

void DispPrint::ShowKindSwitch(const QString& kind)
{
    // The document of the old kind leaves the screen with it, so that a
    // later showing never prints it under the new kind's number.
    ShowKindSearch(*this, kind, [this] {
        cmdBack_Click();
        ClearScreen();
        Text(ui.txtQvarNo, QString());
        ui.txtQvarNo->setEnabled(true);
    });
}

void DispPrint::Quarvel_Click()
{
    ShowKindSwitch(QStringLiteral("見積書"));
}

void DispPrint::Keiyaku_Click()
{
    ShowKindSwitch(QStringLiteral("契約書"));
}

void DispPrint::Uke_Click()
{
    ShowKindSwitch(QStringLiteral("請書"));
}

void DispPrint::Nohin_Click()
{
    ShowKindSwitch(QStringLiteral("納品書"));
}

void DispPrint::Seikyu_Click()
{
    ShowKindSwitch(QStringLiteral("請求書"));
}

void DispPrint::Shiharai_Click()
{
    ShowKindSwitch(QStringLiteral("支払書"));
}

// ---- Pages and rows -------------------------------------------------------------------

void DispPrint::TurnToPage(int page)
{
    Caption(ui.lblPage, Right(Space(3) + QString::number(page), 3));
    ShowLinePage();
    NumberRows();
    PageRow = 1;
}

void DispPrint::NumberRows()
{
    NumberLineRows(LineGrid(), PageShown());
}

void DispPrint::cmdAtoPage_Click()
{
    if (printing_)
        return;
    const int page = PageShown();
    if (page != linepages::Pages)
        TurnToPage(page + 1);
}

void DispPrint::cmdMaePage_Click()
{
    if (printing_)
        return;
    const int page = PageShown();
    if (page > 1)
        TurnToPage(page - 1);
}

void DispPrint::NextLineRow()
{
    // The focus event of the code cell marks its row as the current one.
    if (PageRow < LineRows) {
        const int row = int(PageRow);
        SetFocus(txtTekCD(row));
        PageRow = row + 1;
    } else {
        SetFocus(txtTekCD(LineRows - 1));
    }
}

void DispPrint::PrevLineRow()
{
    if (PageRow > 1) {
        const int row = int(PageRow) - 2;
        SetFocus(txtTekCD(row));
        PageRow = row + 1;
    } else {
        SetFocus(txtTekCD(0));
    }
}

void DispPrint::PrevRemarkRow(int row)
{
    const int slot = RemarkSlotOf(row);
    if (slot <= 0)
        return;
    BikouNo[slot] = WholeNumber(Text(txtTekCD(row)), Rounding::HalfToEven);
    BikouText[slot] = Text(txtTekiyo(row));
    SetFocus(txtTekCD(row - 1));
}

// ---- The remark frame -------------------------------------------------------------------

void DispPrint::cmdBikou_Click()
{
    Top(ui.Frame1, RemarkFrameOpenTop);
    Height(ui.Frame1, RemarkFrameOpenHeight);
    ui.Frame1->raise();
    SetFocus(txtTekCD(FirstRemarkRow));
}

void DispPrint::cmdBack_Click()
{
    Height(ui.Frame1, RemarkFrameClosedHeight);
    Top(ui.Frame1, RemarkFrameClosedTop);
    Caption(ui.lblMemo, QString());
}

// ---- Hints -------------------------------------------------------------------------------

void DispPrint::cmdPrint_GotFocus()
{
    Caption(ui.lblMemo, QStringLiteral("登録ボタンを押した後で、印刷ボタンを押すと変更した内容を印刷します。"));
}

void DispPrint::cmdCancel_GotFocus()
{
    Caption(ui.lblMemo, CancelButtonHint(CaptionStem()));
}

void DispPrint::cmdAtoPage_GotFocus()
{
    Caption(ui.lblMemo, NextPageHint);
}

void DispPrint::cmdMaePage_GotFocus()
{
    Caption(ui.lblMemo, PreviousPageHint);
}

// ---- The printer frame ------------------------------------------------------------------

void DispPrint::Command1_Click()
{
    printerFrame->Command1_Click();
}

void DispPrint::Command2_Click()
{
    printerFrame->Command2_Click();
}

void DispPrint::CmbPrinter_Click()
{
    printerFrame->CmbPrinter_Click();
}
