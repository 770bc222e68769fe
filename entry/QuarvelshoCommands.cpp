// The entry screen's document commands: 登録, 印刷 with its silent save and
// the stored version set aside around it, 取消 and a new document's
// defaults, No削除, the bulk erase of a kind, and 終了.
#include "entry/Quarvelsho.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/DocumentDates.h"
#include "common/DocumentTexts.h"
#include "common/GridRows.h"
#include "common/Module1.h"
#include "common/SettingsFiles.h"
#include "common/TaxRule.h"
#include "common/UnregisteredEdits.h"
#include "db/DocumentDeletion.h"
#include "db/DocumentNumbers.h"
#include "db/DocumentStore.h"
#include "db/DocumentWorkCopy.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "entry/EntryPrintSource.h"
#include "entry/ScreenPrintUser.h"
#include "platform/conv/Conversions.h"
#include "print/DocumentPrint.h"
#include "print/PrintEnd.h"
#include "ui_Quarvelsho.h"

using namespace vb;
using namespace gridrows;

namespace {

const QString WaitForPrint = QStringLiteral("印刷処理の終了メッセージが表示されるまで、お待ちください。");
const QString WorkCopyTitle = QStringLiteral("明細退避エラー");

// The kind without its last character: 見積 of 見積書, 請 of 請書.
QString KindStem()
{
    return Left(DocKind, int(DocKind.size()) - 1);
}

// The last line from 1 to `upTo` that holds an item code, 0 for none.
int LastCodedLine(const LineBuffer& lines, int upTo)
{
    for (int line = upTo; line >= 1; --line)
        if (lines.HasCode(line))
            return line;
    return 0;
}

} // namespace

void Quarvelsho::WireCommands()
{
    OnClick(ui.cmdSet, &Quarvelsho::cmdSet_Click);
    OnClick(ui.cmdPrint, &Quarvelsho::cmdPrint_Click);
    OnClick(ui.cmdCancel, &Quarvelsho::cmdCancel_Click);
    OnClick(ui.cmdQvarDelete, &Quarvelsho::cmdQvarDelete_Click);
    OnClick(ui.cmdEsc, &Quarvelsho::cmdEsc_Click);
    OnGotFocus(ui.cmdSet, &Quarvelsho::cmdSet_GotFocus);
    OnGotFocus(ui.cmdPrint, &Quarvelsho::cmdPrint_GotFocus);
    OnGotFocus(ui.cmdCancel, &Quarvelsho::cmdCancel_GotFocus);
    OnGotFocus(ui.cmdQvarDelete, &Quarvelsho::cmdQvarDelete_GotFocus);
    OnGotFocus(ui.cmdEsc, &Quarvelsho::cmdEsc_GotFocus);
}

int Quarvelsho::ShownDateFrame() const
{
    return EraDatesShown() ? 0 : 1;
}

// ---- 登録 -------------------------------------------------------------------------

void Quarvelsho::cmdSet_Click()
{
    const CommandRun run(setRunning_);
    if (!run)
        return;
    StoreDocument(StoreWay::Register);
}

bool Quarvelsho::StoreRefused(StoreWay way)
{
    const bool told = way != StoreWay::Unasked;
    // A rate being typed (the box keeps the focus, so no LostFocus came
    // before) is checked first, as on leaving the box.
    if (told ? ActiveControl() == ui.txtTax && RateRefused() : !TaxRateInRange(Text(ui.txtTax)))
        return true;
    EraSaveEnabled = false;
    // The lines typed since the document was opened count as used too.
    LineCount = std::max<long>(LineCount, lineBuffer_.LineCount());
    if (LastCodedLine(lineBuffer_, int(LineCount)) == 0) {
        // A document without lines would print nothing.
        if (way == StoreWay::Register) {
            MsgBox(QStringLiteral("明細のないデータは登録できません。"), vbCritical, QStringLiteral("登録エラー"));
        } else if (way == StoreWay::ForPrint) {
            ScreenPrintUser().Tell(NoDocumentMessage, PrintNotice::Warning, DocKind + QStringLiteral("印刷"));
            // The lines are still to be typed, so a remark input ended for
            // this print no longer sends the code cells on to 印刷.
            ReturnCode.clear();
        }
        return true;
    }
    if (!told)
        return !DatesAccepted();
    // Both dates are checked, each telling its own refusal.
    const int frame = ShownDateFrame();
    const bool issueAccepted = CheckIssueDate(frame, vbKeyReturn);
    const bool validAccepted = CheckKigenDate(frame, vbKeyReturn);
    return !issueAccepted || !validAccepted;
}

bool Quarvelsho::StoreDocument(StoreWay way, const std::function<bool()>& beforeWriting)
{
    if (StoreRefused(way) || (beforeWriting && !beforeWriting()))
        return false;
    for (int k = 0; k < RemarkRows; ++k)
        BikouText[k] = Trim(Text(txtTekiyo(FirstRemarkRow + k)));
    // The lines after the last coded one are not stored.
    const long shownLines = LineCount;
    LineCount = LastCodedLine(lineBuffer_, int(LineCount));
    if (!SaveHeaderAndDetails()) {
        LineCount = shownLines;
        return false;
    }
    // The edits count as registered only now that they are stored; the save
    // for a print leaves them counted, so that the print asks about them.
    if (way != StoreWay::ForPrint)
        Update_Count = 0;
    ui.cmdSet->setEnabled(false);
    ui.cmdPrint->setEnabled(true);
    if (way == StoreWay::Register) {
        LockLines();
        const QString change = QStringLiteral("登録された内容を変更するには、右側の取消ボタンをクリックし") + DocKind
                               + QStringLiteral("NO(") + Text(ui.txtQvarNo) + QStringLiteral(")を入力して下さい。")
                               + CrLf + CrLf;
        const QString done = QStringLiteral("登録は正常に終わりました。") + CrLf + CrLf;
        const QString message = SaveAfterPrint ? done + change
                                               : done + QStringLiteral("印刷処理が可能です。　　（印刷ボタンをクリック）")
                                                     + CrLf + CrLf + CrLf + change;
        MsgBox(message, vbInformation, QStringLiteral("登録確認"));
        SaveAfterPrint = false;
    }
    SetFocus(PrintDone ? ui.cmdCancel : ui.cmdPrint);
    return true;
}

// ---- 印刷 -------------------------------------------------------------------------

void Quarvelsho::cmdPrint_Click()
{
    const CommandRun run(printRunning_);
    if (!run)
        return;
    if (ActiveControl() == ui.txtTax && RateRefused())
        return;
    EraSaveEnabled = false;
    ui.cmdPrint->setEnabled(false);
    const auto stop = [this] {
        ui.cmdPrint->setEnabled(true);
        Caption(ui.lblMemo, QString());
    };
    if (MsgBox(QStringLiteral("印刷処理を開始して、よろしいですか？"), vbYesNo, QStringLiteral("印刷処理の開始確認")) != vbYes) {
        stop();
        ReturnCode.clear();
        return;
    }
    Caption(ui.lblMemo, WaitForPrint);

    // Unsaved edits are stored for the print; the stored version of the
    // number on screen is set aside first and put back afterwards, so that
    // it survives the print. That holds for a document handed over for
    // correction and for one opened by its typed number alike; a number not
    // stored yet has nothing to set aside: the print registers it.
    const bool edited = Update_Count > 0;
    workCopyNumber_ = DocumentNumberOf(Text(ui.txtQvarNo));
    bool setAside = edited;
    if (edited) {
        // The edits are stored as 登録 stores them, after its checks; a
        // refusal has been told and nothing is printed. The stored version
        // is set aside between the checks and the write.
        bool copied = false;
        const bool stored = StoreDocument(StoreWay::ForPrint, [&] {
            try {
                setAside = IsDocumentStored(DbConnection, DocKind, workCopyNumber_);
            } catch (const RuntimeError&) {
                // The work copy below meets the same database and tells.
            }
            QString failure;
            if (!CopyToWorkTables(DbConnection, DocKind, workCopyNumber_, &failure)) {
                MsgBox(FailureMessage(QStringLiteral("明細データの一時退避処理に失敗しましたので、印刷を中止します。"),
                                      failure),
                       vbCritical, WorkCopyTitle);
                return false;
            }
            copied = true;
            DoEvents();
            return true;
        });
        if (copied) {
            ui.cmdSet->setEnabled(true);
            DoEvents();
        }
        if (!stored) {
            // A database that refused the write: the old version would
            // print; it goes back in place, and nothing is printed.
            if (copied)
                PutBackWorkCopy();
            stop();
            return;
        }
        if (!setAside) {
            // A new document is stored now as it is shown: its edits are
            // registered, as by 登録.
            Update_Count = 0;
            ui.cmdSet->setEnabled(false);
            LockLines();
        }
    }

    const bool printed = PrintStoredDocument();
    const bool putBack = !setAside || PutBackWorkCopy();
    if (setAside)
        DoEvents();
    if (!printed) {
        // The print engine has told why nothing was printed.
        stop();
        return;
    }
    MsgBox(PrintEndedMessage(), vbInformation, PrintEndedTitle);
    Caption(ui.lblMemo, QStringLiteral("終了ボタンまたは、ESCキーで印刷処理を終了します。"));
    PrintDone = true;
    ui.cmdPrint->setEnabled(true);
    // The remark input that led here has ended with the print.
    ReturnCode.clear();

    if (Update_Count > 0) {
        // When the stored version could not be put back, the printed edits
        // are what is stored now.
        if (putBack)
            AskToRegisterEdits(vbYesNo);
        else
            AskToRegister(QStringLiteral("印刷した内容が登録されたままです。") + CrLf + CrLf
                              + QStringLiteral("この内容で登録しますか？"),
                          vbYesNo, QStringLiteral("登録確認"));
        return;
    }
    if (MsgBox(QStringLiteral("次の") + DocKind + QStringLiteral("の新規処理を行いますか？") + CrLf + CrLf
                   + QStringLiteral("『いいえ』をクリックすると、処理を終了して戻ります。"),
               vbYesNo, QStringLiteral("次の処理？"))
        == vbYes) {
        cmdCancel_Click();
    } else {
        LeaveToMenu();
    }
}

int Quarvelsho::AskToRegisterEdits(int buttons)
{
    return AskToRegister(UnregisteredEditsQuestion(), buttons, UnregisteredEditsTitle());
}

int Quarvelsho::AskToRegister(const QString& question, int buttons, const QString& title)
{
    const int answer = MsgBox(question, buttons, title);
    if (answer == vbYes) {
        ui.cmdSet->setEnabled(true);
        SetFocus(ui.cmdSet);
        SaveAfterPrint = true;
        cmdSet_Click();
        DoEvents();
    }
    return answer;
}

void Quarvelsho::LeaveToMenu()
{
    ClearForNextShowing();
    Hide();
}

void Quarvelsho::ClearForNextShowing()
{
    // The next showing starts a new document on an empty screen.
    EraSaveEnabled = false;
    cmdCancel_Click();
    Text(ui.txtQvarNo, QString());
}

bool Quarvelsho::PrintStoredDocument()
{
    EntryPrintSource source(*this);
    // The print counts its pages from 0 on every print.
    DocumentPrint print(source, ScreenPrintUser());
    print.SetPrintLayout();
    Caption(ui.lblMemo, WaitForPrint);
    return print.PrintDocument() == PrintOutcome::Printed;
}

bool Quarvelsho::PutBackWorkCopy()
{
    QString failure;
    if (RestoreFromWorkTables(DbConnection, DocKind, workCopyNumber_, &failure))
        return true;
    MsgBox(FailureMessage(QStringLiteral("印刷前の") + DocKind + QStringLiteral("を元に戻せませんでした。"), failure) + CrLf
               + CrLf + QStringLiteral("印刷した内容が") + DocKind + QStringLiteral("Ｎｏ(") + Text(ui.txtQvarNo)
               + QStringLiteral(")に登録されています。"),
           vbCritical, WorkCopyTitle);
    return false;
}

// ---- 取消 and a new document ------------------------------------------------------

void Quarvelsho::cmdCancel_Click()
{
    ClearScreen();
    ProposeNextNumber();
    ShowNewDocumentDates();
    Caption(ui.lblMemo, NewNumberHint(DocKind));
    ui.txtQvarNo->setEnabled(true);
    LineCount = 0;
    // A new document has no lines.
    DetailCount = 0;
    ResetLines();
    ui.txtQvarNo->setEnabled(true);
    if (Visible(ui.txtQvarNo))
        SetFocus(ui.txtQvarNo);
    DocNo = 0;
    // The edits of the document given up went with it.
    Update_Count = 0;
}

void Quarvelsho::NewDocumentDefaults()
{
    ShowNewDocumentDates();
    DoEvents();
    if (!ProposeNextNumber())
        return;
    DoEvents();
    WriteRowNumbers();
    Caption(ui.lblMemo, DocKind + QStringLiteral("Noを入力してください。"));
    ListIndex(ui.cmbTax, TaxExclusive);
    DoEvents();
}

void Quarvelsho::ShowNewDocumentDates()
{
    const NewDocumentDates dates = DatesOfNewDocument(Date().toDate());
    ShowDocumentDates(dates.issue, dates.valid);
}

bool Quarvelsho::ProposeNextNumber()
{
    NextNumber next;
    try {
        next = NextDocumentNumber(DbConnection, DocKind);
    } catch (const RuntimeError& e) {
        Text(ui.txtQvarNo, QString());
        MsgBox(FailureMessage(DocKind + QStringLiteral("Noを読み込めませんでした。"), e), vbCritical, DbErrorTitle);
        return false;
    }
    DoEvents();
    if (next.noneLeft()) {
        Text(ui.txtQvarNo, QString());
        MsgBox(NoNumberLeftMessage(DocKind), vbExclamation, QStringLiteral("ＮＯエラー"));
        return false;
    }
    Text(ui.txtQvarNo, QString::number(next.number));
    NextDocNo = next.number;
    return true;
}

// ---- No削除 and the bulk erase -----------------------------------------------------

void Quarvelsho::cmdQvarDelete_Click()
{
    const CommandRun run(deleteRunning_);
    if (!run)
        return;
    EraSaveEnabled = false;
    if (MsgBox(QStringLiteral("この") + DocKind + QStringLiteral("Noのデータを削除しますか？"), vbOKCancel + vbInformation,
               DocKind + QStringLiteral("削除の確認"))
        == vbOK)
        DeleteDocument();
}

void Quarvelsho::DeleteDocument()
{
    QString failure;
    if (!DeleteStoredDocument(DbConnection, DocKind, DocumentNumberOf(Text(ui.txtQvarNo)), &failure)) {
        MsgBox(FailureMessage(QStringLiteral("この") + DocKind + QStringLiteral("Noのデータは削除できません。"), failure),
               vbCritical, QStringLiteral("削除エラー"));
        return;
    }
    DoEvents();
    cmdCancel_Click();
    DoEvents();
}

void Quarvelsho::AllDelete_Click()
{
    const CommandRun run(eraseRunning_);
    if (!run)
        return;
    if (MsgBox(DocKind + QStringLiteral("データを一括消去しますか？"),
               vbOKCancel + vbInformation + vbDefaultButton2,
               DocKind + QStringLiteral("一括消去の確認"))
        == vbOK)
        DataAllDelete_Qvarl();
}

void Quarvelsho::DataAllDelete_Qvarl()
{
    QString failure;
    if (!EraseAllDocuments(DbConnection, DocKind, &failure)) {
        MsgBox(FailureMessage(DocKind + QStringLiteral("データは一括消去できません。"), failure), vbCritical,
               QStringLiteral("削除エラー"));
        return;
    }
    DoEvents();
    ClearScreen();
    DoEvents();
    ShowNewDocumentDates();
    DoEvents();
    Caption(ui.lblMemo, DocKind + QStringLiteral("Noを入力してください。"));
    ui.txtQvarNo->setEnabled(true);
    LineCount = 0;
    Text(ui.txtQvarNo, QStringLiteral("1"));
    SetFocus(ui.txtQvarNo);
}

// ---- 終了 -------------------------------------------------------------------------

void Quarvelsho::cmdEsc_Click()
{
    if (Update_Count > 0) {
        if (SettleEdits())
            LeaveToMenu();
    } else if (MsgBox(Caption() + QStringLiteral("を終了しますか？"), vbOKCancel + vbInformation,
                      DocKind + QStringLiteral("終了の確認"))
               == vbOK) {
        LeaveToMenu();
    }
    DoEvents();
}

bool Quarvelsho::SettleEdits()
{
    if (Update_Count <= 0)
        return true;
    // Edits not registered yet are registered or given up before the
    // document is left; Cancel stays with them. A rate being typed is
    // checked first, as by 登録.
    if (ActiveControl() == ui.txtTax && RateRefused())
        return false;
    const int answer = AskToRegisterEdits(vbYesNoCancel);
    return answer == vbNo || (answer == vbYes && Update_Count == 0);
}

bool Quarvelsho::EditsUnregistered()
{
    const QPointer<Quarvelsho> entry = Forms::Find<Quarvelsho>();
    return entry && entry->Update_Count > 0;
}

bool Quarvelsho::RegisterEditsUnasked()
{
    if (Update_Count <= 0)
        return true;
    // 登録's checks, made without a word: what they would refuse is not
    // written, and the stored document stays as it was.
    return StoreDocument(StoreWay::Unasked);
}

bool Quarvelsho::SettleEditsOfEntryScreen(const QString& nextKind)
{
    return SettleOverEntryScreen(nextKind, &Quarvelsho::SettleEdits);
}

bool Quarvelsho::RegisterEditsOfEntryScreenUnasked()
{
    return SettleOverEntryScreen(QString(), &Quarvelsho::RegisterEditsUnasked);
}

bool Quarvelsho::SettleOverEntryScreen(const QString& nextKind, bool (Quarvelsho::*settle)())
{
    const QPointer<Quarvelsho> entry = Forms::Find<Quarvelsho>();
    if (!entry || entry->Update_Count <= 0)
        return true;
    const bool hidden = !entry->Visible();
    // Shown again for its own kind, the screen goes on with its edits.
    if (hidden && nextKind == entry->shownKind_)
        return true;
    // The question is asked over the document it is about, under the kind
    // it was typed under, which a registration stores it as. Showing it for
    // the question is no hand-over: the activation leaves it as it is.
    const QString kind = DocKind;
    DocKind = entry->shownKind_;
    if (hidden) {
        entry->settling_ = true;
        entry->Show();
        entry->settling_ = false;
        DoEvents();
    }
    const bool settled = entry && (entry.data()->*settle)();
    if (entry && settled)
        entry->LeaveToMenu();
    else if (entry && hidden)
        entry->Hide();
    DocKind = kind;
    return settled;
}

// ---- Hints ------------------------------------------------------------------------

void Quarvelsho::cmdCancel_GotFocus()
{
    Caption(ui.lblMemo, CancelButtonHint(DocKind));
}

void Quarvelsho::cmdSet_GotFocus()
{
    Caption(ui.lblMemo, QStringLiteral("変更内容を保存するには、登録ボタンを押してください。"));
}

void Quarvelsho::cmdPrint_GotFocus()
{
    Caption(ui.lblMemo, QStringLiteral("印刷ボタンを押すと、表示中の内容を印刷します。"));
}

void Quarvelsho::cmdEsc_GotFocus()
{
    Caption(ui.lblMemo, QStringLiteral("終了ボタンまたは、ESCキーでプログラムを終了します。"));
}

void Quarvelsho::cmdQvarDelete_GotFocus()
{
    Caption(ui.lblMemo, QStringLiteral("この") + DocKind + QStringLiteral("NOのデータを削除するには、") + KindStem()
                            + QStringLiteral("No削除ボタンを押してください。"));
}
