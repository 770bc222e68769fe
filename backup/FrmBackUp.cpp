/*
 * Takes a backup from the choice of folder and range to the written file. An activation refreshes
 * the folder lists and, for a single kind, fills the range from the database, while changes in the
 * folder list keep BackupFolder current. btnSet_Click then names the file, asks for confirmation
 * and passes the range to the member MakeBackupFile, which reports progress and failure on the
 * screen. DocKind, which is not a member of the form, decides between one kind and all.
 */
#include "backup/FrmBackUp.h"

#include "backup/BackupScreens.h"
#include "common/CenterForm.h"
#include "common/Module1.h"
#include "db/Backup.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "ui_FrmBackUp.h"

#include <QScopeGuard>

using namespace vb;

// ui refers into controls_, so controls_ has to stay declared before it in the class.
FrmBackUp::FrmBackUp() : controls_(std::make_unique<Ui::FrmBackUp>()), ui(*controls_)
{
    ui.setupUi(this);
    cmbQvarl = Array<QComboBox>(QStringLiteral("cmbQvarl"));
    ForeColor(ui.SSPanel1, TitleGreen);
    for (QWidget* label : {static_cast<QWidget*>(ui.Label4), static_cast<QWidget*>(ui.lblNumber)})
        ForeColor(label, LabelDarkRed);
    ForeColor(ui.lblMemo, MemoRed);
    OnChange(ui.Drive1, &FrmBackUp::Drive1_Change);
    OnChange(ui.Dir1, &FrmBackUp::Dir1_Change);
    OnClick(ui.btnSet, &FrmBackUp::btnSet_Click);
    OnClick(ui.btnExit, &FrmBackUp::btnExit_Click);
}

// Defined here, where Ui::FrmBackUp is a complete type, as the unique_ptr needs to delete it.
FrmBackUp::~FrmBackUp() = default;

void FrmBackUp::Form_Load()
{
    CenterForm(*this);
    BackupFolder = ui.Dir1->Path();
}

void FrmBackUp::Form_Activate()
{
    LastFormName = QStringLiteral("FrmBackUp");
    Caption(ui.SSPanel1, DocKind + "バック・アップ");
    // A drive put in or a folder made since the last showing is listed.
    RefreshFolderLists(ui.Drive1, ui.Dir1);
    // Called directly, so the cleanup does not depend on the refresh raising Dir1's Change.
    RemoveUnfinishedBackups(ui.Dir1->Path());
    const bool all = DocKind == AllKinds;
    for (QWidget* w : {static_cast<QWidget*>(cmbQvarl(0)), static_cast<QWidget*>(cmbQvarl(1)),
                       static_cast<QWidget*>(ui.Label1), static_cast<QWidget*>(ui.Label2)})
        Visible(w, !all);
    if (all) {
        Caption(ui.lblNumber, QStringLiteral("(見積・請求・支払書データのすべて)"));
        Caption(ui.lblMemo, QStringLiteral("バック・アップの送り先を選択して下さい"));
        return;
    }
    Caption(ui.lblNumber, DocKind + "NOの範囲");
    std::vector<BackupEntry> entries;
    try {
        entries = BackupEntries(DbConnection, DocKind);
    } catch (const RuntimeError&) {
        // A list that cannot be read stays empty.
    }
    // A failed read also arrives here with no entries. The screen stays open, but with both lists
    // empty btnSet_Click stops at ChosenRange.
    if (FillRangeLists(cmbQvarl, entries) == 0) {
        Caption(ui.lblMemo, QString());
        MsgBox(QStringLiteral("バック・アップの対象となるデータは登録されていません。"), vbOKOnly | vbCritical,
               QStringLiteral("データ未登録"));
        return;
    }
    Caption(ui.lblMemo, QStringLiteral("バック・アップの送り先を選択して下さい"));
}

void FrmBackUp::Drive1_Change()
{
    OpenChosenDrive(ui.Drive1, ui.Dir1);
}

void FrmBackUp::Dir1_Change()
{
    BackupFolder = ui.Dir1->Path();
    // What a backup into the folder that never ended left there goes.
    RemoveUnfinishedBackups(BackupFolder);
}

void FrmBackUp::btnSet_Click()
{
    const CommandRun run(setRunning_);
    if (!run)
        return;
    // Nothing on the screen takes input until the command ends.
    const QList<QWidget*> inputs = {ui.btnSet, ui.btnExit, ui.Drive1, ui.Dir1, cmbQvarl(0), cmbQvarl(1)};
    for (QWidget* w : inputs)
        w->setEnabled(false);
    // Covers each way out below: no range, cancel, failure and success. Being declared after run,
    // it is destroyed first, so the inputs are enabled again before run ends.
    const auto enableAgain = qScopeGuard([&] {
        for (QWidget* w : inputs)
            w->setEnabled(true);
    });
    Dir1_Change();
    // Named once, before the question: the file the user confirms is the one written, however long
    // the answer takes.
    const QString fileName = BackupFileName(BackupFolder, Now().toDateTime());
    // For all kinds both bounds stay 0 and no range is read from the lists.
    long from = 0;
    long to = 0;
    QString question;
    if (DocKind == AllKinds) {
        question = AllKinds + " のバックアップを実行しますか？";
    } else {
        if (!ChosenRange(cmbQvarl, &from, &to)) {
            ShowNoRangeChosen();
            return;
        }
        question = DocKind + "Ｎｏ： " + QString::number(from) + " ～ " + QString::number(to) + " のバックアップを実行しますか？";
    }
    if (MsgBox(question + "\r\n\r\nファイル名：" + fileName, vbOKCancel | vbInformation, QStringLiteral("実行の確認"))
        != vbOK)
        return;
    if (!MakeBackupFile(from, to, fileName))
        return;
    btnExit_Click();
    MsgBox(QStringLiteral("バック・アップが終了しました"), vbOKOnly | vbInformation, QStringLiteral("終了の確認"));
}

bool FrmBackUp::MakeBackupFile(long from, long to, const QString& fileName)
{
    QString failure;
    // The leading :: picks the global function; without it the member of the same name would hide
    // it.
    const bool made = ::MakeBackupFile(DbConnection, BackupTemplatePath(), DocKind, from, to, fileName, &failure,
                                       [this](const QString& text) {
                                           Caption(ui.lblMemo, text);
                                           // Draws the progress text at once instead of waiting
                                           // for the event loop.
                                           ui.lblMemo->repaint();
                                       });
    // Leaving here skips the DocKind change below, and btnSet_Click then returns without hiding
    // the screen.
    if (!made) {
        MsgBox(FailureMessage(QStringLiteral("バック・アップできませんでした。"), failure), vbOKOnly | vbCritical,
               QStringLiteral("バック・アップ・エラー"));
        return false;
    }
    // All kinds are written kind by kind; the last one stays in DocKind.
    if (DocKind == AllKinds)
        DocKind = schema::DocumentKinds().last();
    return true;
}

void FrmBackUp::btnExit_Click()
{
    Hide();
}
