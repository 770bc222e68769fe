#include "backup/FrmRestore.h"

#include "backup/BackupScreens.h"
#include "common/CenterForm.h"
#include "common/Module1.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "db/RestoreEffects.h"
#include "db/Schema.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "ui_FrmRestore.h"

#include <QDir>
#include <QListWidgetItem>
#include <QSignalBlocker>
#include <QScopeGuard>

using namespace vb;

namespace {

constexpr long Blue = 0xFF0000;

} // namespace

FrmRestore::FrmRestore() : controls_(std::make_unique<Ui::FrmRestore>()), ui(*controls_)
{
    ui.setupUi(this);
    cmbQvarl = Array<QComboBox>(QStringLiteral("cmbQvarl"));
    ForeColor(ui.SSPanel1, TitleGreen);
    ForeColor(ui.Label4, LabelDarkRed);
    ForeColor(ui.lblNumber, LabelDarkRed);
    ForeColor(ui.Label5, Blue);
    ForeColor(ui.Label6, Blue);
    ForeColor(ui.lblMemo, MemoRed);
    ui.File1->Pattern(QStringLiteral("Delbrane*.mdb"));
    OnChange(ui.Drive1, &FrmRestore::Drive1_Change);
    OnChange(ui.Dir1, &FrmRestore::Dir1_Change);
    OnClick(ui.File1, &FrmRestore::File1_Click);
    OnClick(ui.btnAllBack, &FrmRestore::btnAllBack_Click);
    OnClick(ui.btnPartBack, &FrmRestore::btnPartBack_Click);
    OnClick(ui.btnExit, &FrmRestore::btnExit_Click);
}

FrmRestore::~FrmRestore() = default;

void FrmRestore::Form_Load()
{
    CenterForm(*this);
    ListBackupFiles();
    EnableRestoreButtons(false);
}

void FrmRestore::Form_Activate()
{
    Activating = true;
    LastFormName = QStringLiteral("FrmRestore");
    Caption(ui.SSPanel1, DocKind + "リストア");
    Caption(ui.lblNumber, DocKind + "NOの範囲");
    Caption(ui.lblMemo, QStringLiteral("リストア元ファイルを選択して下さい"));
    // The lists are read again: a backup made since the last showing is
    // listed, and a file that has gone is chosen no more.
    RefreshFolderLists(ui.Drive1, ui.Dir1);
    RefreshFileList();
    if (RangeCount >= 1) {
        ListIndex(cmbQvarl(0), 0);
        ListIndex(cmbQvarl(1), static_cast<int>(RangeCount) - 1);
        EnableRestoreButtons(true);
    } else {
        EnableRestoreButtons(false);
    }
    // The file chosen at an earlier showing is read again for this kind.
    if (!ui.File1->FileName().isEmpty())
        File1_Click();
    Activating = false;
    const bool oneKind = DocKind != AllKinds;
    for (QWidget* w : {static_cast<QWidget*>(cmbQvarl(0)), static_cast<QWidget*>(cmbQvarl(1)),
                       static_cast<QWidget*>(ui.lblNumber), static_cast<QWidget*>(ui.Label1),
                       static_cast<QWidget*>(ui.Label2)})
        Visible(w, oneKind);
}

void FrmRestore::Drive1_Change()
{
    OpenChosenDrive(ui.Drive1, ui.Dir1);
}

void FrmRestore::Dir1_Change()
{
    ListBackupFiles();
    Clear(cmbQvarl(0));
    Clear(cmbQvarl(1));
    EnableRestoreButtons(false);
    RangeCount = 0;
}

void FrmRestore::ListBackupFiles()
{
    // What a backup into the folder that never ended left there goes.
    RemoveUnfinishedBackups(ui.Dir1->Path());
    try {
        ui.File1->Path(ui.Dir1->Path());
    } catch (const RuntimeError&) {
        ui.File1->clear();
        return;
    }
    // Restoring from the working file itself, or from a template, would
    // empty the kind and the masters: they are not offered.
    const QDir folder(ui.File1->Path());
    for (int i = ui.File1->count() - 1; i >= 0; --i)
        if (IsProgramDatabase(folder.filePath(ui.File1->item(i)->text())))
            delete ui.File1->takeItem(i);
}

void FrmRestore::RefreshFileList()
{
    const QString chosen = ui.File1->FileName();
    ListBackupFiles();
    if (chosen.isEmpty())
        return;
    const QList<QListWidgetItem*> found = ui.File1->findItems(chosen, Qt::MatchExactly);
    if (found.isEmpty()) {
        // The chosen file has gone: nothing is left to restore from.
        Clear(cmbQvarl(0));
        Clear(cmbQvarl(1));
        RangeCount = 0;
        RestoreFileName.clear();
        RestoreFilePath.clear();
        EnableRestoreButtons(false);
        return;
    }
    // Chosen again quietly; the activation reads it for the kind.
    const QSignalBlocker quiet(ui.File1);
    ui.File1->setCurrentItem(found[0]);
    found[0]->setSelected(true);
}

void FrmRestore::EnableRestoreButtons(bool enabled)
{
    ui.btnAllBack->setEnabled(enabled);
    ui.btnPartBack->setEnabled(enabled);
}

void FrmRestore::File1_Click()
{
    RestoreFolder = ui.File1->Path();
    RestoreFileName = ui.File1->FileName();
    if (RestoreFileName.isEmpty())
        return;
    RestoreFilePath = QDir(RestoreFolder).filePath(RestoreFileName);
    // A restore's source is only read: choosing it writes nothing to it.
    ADODB::Connection cn;
    QString failure;
    if (OpenConnectionToRead(cn, RestoreFilePath, &failure) != 0) {
        MsgBox(failure, vbOKOnly | vbCritical, DbErrorTitle);
        return;
    }
    const auto closeFile = qScopeGuard([&cn] { CloseConnection(cn); });
    if (DocKind != AllKinds) {
        Clear(cmbQvarl(0));
        Clear(cmbQvarl(1));
        RangeCount = 0;
        std::vector<BackupEntry> entries;
        try {
            entries = BackupEntries(cn, DocKind);
        } catch (const RuntimeError&) {
            // A file without the kind's table ends the choice quietly.
            return;
        }
        RangeCount = FillRangeLists(cmbQvarl, entries);
        if (RangeCount == 0 && !Activating)
            MsgBox("このファイルには" + DocKind + "データが存在しません", vbOKOnly | vbCritical,
                   QStringLiteral("選択ファイルの確認"));
    }
    EnableRestoreButtons(true);
}

void FrmRestore::btnAllBack_Click()
{
    RunRestore(RestoreReplaceAll);
}

void FrmRestore::btnPartBack_Click()
{
    RunRestore(RestoreOverwrite);
}

void FrmRestore::RunRestore(RestoreMode mode)
{
    const CommandRun run(restoreRunning_);
    if (!run)
        return;
    // Nothing on the screen takes input until the command ends: a second
    // restore cannot start inside the first.
    const QList<QWidget*> inputs = {ui.btnAllBack, ui.btnPartBack, ui.btnExit, ui.Drive1,
                                    ui.Dir1,       ui.File1,       cmbQvarl(0), cmbQvarl(1)};
    QList<bool> wasEnabled;
    for (QWidget* w : inputs) {
        wasEnabled << w->isEnabled();
        w->setEnabled(false);
    }
    const auto enableAgain = qScopeGuard([&] {
        for (int i = 0; i < inputs.size(); ++i)
            inputs[i]->setEnabled(wasEnabled[i] || i < 3);
    });
    const QString q = mode == RestoreReplaceAll ? QStringLiteral(" の全面リストアを実行しますか？")
                                                : QStringLiteral(" の上書き更新を実行しますか？");
    long from = AllDocumentsBound;
    long to = AllDocumentsBound;
    QString question;
    if (DocKind == AllKinds) {
        question = DocKind + q;
    } else {
        if (!ChosenRange(cmbQvarl, &from, &to)) {
            ShowNoRangeChosen();
            return;
        }
        question = DocKind + "Ｎｏ： " + QString::number(from) + " ～ " + QString::number(to) + q;
    }
    // The restore removes stored documents: Enter on the question keeps them.
    if (MsgBox(WhatTheRestoreReplaces(mode, from, to) + "\r\n\r\n" + question,
               vbOKCancel | vbInformation | vbDefaultButton2,
               QStringLiteral("実行の確認"))
        != vbOK)
        return;
    QString failure;
    const bool restored = RestoreBackupFile(DbConnection, RestoreFilePath, DocKind, from, to, mode, &failure,
                                            [this](const QString& text) {
                                                Caption(ui.lblMemo, text);
                                                ui.lblMemo->repaint();
                                            });
    if (!restored) {
        Caption(ui.lblMemo, QString());
        MsgBox(FailureMessage(QStringLiteral("リストアできませんでした。データは元のままです。"), failure),
               vbOKOnly | vbCritical, QStringLiteral("リストア・エラー"));
        return;
    }
    // All kinds are restored kind by kind; the last one stays in DocKind.
    if (DocKind == AllKinds)
        DocKind = schema::DocumentKinds().last();
    btnExit_Click();
    MsgBox(QStringLiteral("リストアが終了しました"), vbOKOnly | vbInformation, QStringLiteral("終了の確認"));
}

QString FrmRestore::WhatTheRestoreReplaces(RestoreMode mode, long from, long to)
{
    const QDateTime made = BackupTime(RestoreFilePath);
    QString text = "ファイル名：" + RestoreFilePath;
    if (made.isValid())
        text += "\r\nバックアップ日時：" + made.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    text += QStringLiteral("\r\n\r\n得意先・件名・摘要・単位・備考の登録は、このバックアップの内容に置き換わります"
                           "（バックアップ後の登録・変更は消えます）。");
    // The stored documents that go with none of the backup in their place,
    // and those the backup's document of their number replaces, counted by
    // the restore's own conditions before anything is written; a file that
    // cannot be read goes without the counts (its restore then says why it
    // fails).
    std::vector<RestoreEffect> effects;
    if (!RestoreEffects(DbConnection, RestoreFilePath, DocKind, from, to, mode, &effects))
        return text;
    const auto line = [this, &effects](const QString& what, long RestoreEffect::*count, const QString& note) {
        long total = 0;
        QStringList perKind;
        for (const RestoreEffect& e : effects) {
            total += e.*count;
            if (e.*count > 0)
                perKind << e.kind + " " + QString::number(e.*count) + " 件";
        }
        QString counted = "\r\n" + what + (DocKind == AllKinds ? QStringLiteral("文書") : DocKind) + "："
                          + QString::number(total) + " 件";
        if (DocKind == AllKinds && !perKind.isEmpty())
            counted += "（" + perKind.join(QStringLiteral("、")) + "）";
        else if (DocKind != AllKinds && total > 0)
            counted += note;
        return counted;
    };
    // A full replacement of a range that leaves out documents of the backup
    // removes every stored document outside the range, those the backup holds
    // as well; otherwise the removed are those the backup lacks.
    const bool leavesOut = mode == RestoreReplaceAll && DocKind != AllKinds
                           && (ListIndex(cmbQvarl(0)) > 0 || ListIndex(cmbQvarl(1)) < RangeCount - 1);
    return text
           + line(QStringLiteral("削除されて戻らない"), &RestoreEffect::removed,
                  leavesOut ? QStringLiteral("（指定範囲外のすべてと、バックアップ後に作成したものなど）")
                            : QStringLiteral("（バックアップ後に作成したものなど）"))
           + line(QStringLiteral("バックアップの内容に置き換わる"), &RestoreEffect::replaced,
                  QStringLiteral("（バックアップ後の変更は消えます）"));
}

void FrmRestore::btnExit_Click()
{
    Hide();
}
