#pragma once
// The restore screen: a backup file chosen in the drive, folder and file
// lists, the number range from that file, and 全面置き換え or 上書き更新,
// which restore the documents, then the master tables, then run the data
// fix-ups.
#include "db/Backup.h"
#include "platform/forms/CommandGuard.h"
#include "platform/forms/Form.h"

#include <memory>

class QComboBox;
namespace Ui {
class FrmRestore;
}

class FrmRestore : public vb::Form {
    Q_OBJECT
public:
    FrmRestore();
    ~FrmRestore() override;

    void btnAllBack_Click();
    void btnPartBack_Click();
    void btnExit_Click();
    void File1_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Drive1_Change();
    void Dir1_Change();
    // The two restore buttons: the same work in their own mode.
    void RunRestore(RestoreMode mode);
    // What the question tells besides the documents chosen: the file and
    // when it was made, the master tables it puts back, and how many stored
    // documents go with nothing of the backup in their place.
    QString WhatTheRestoreReplaces(RestoreMode mode, long from, long to);
    // Lists the folder's backup files, never the program's own databases.
    void ListBackupFiles();
    // The file list read again, the chosen file kept when it is still there.
    void RefreshFileList();
    void EnableRestoreButtons(bool enabled);

    std::unique_ptr<Ui::FrmRestore> controls_;
    Ui::FrmRestore& ui;
    vb::ControlArray<QComboBox> cmbQvarl;

    QString RestoreFolder;
    QString RestoreFileName;
    QString RestoreFilePath;
    long RangeCount = 0;
    bool Activating = false;
    vb::CommandLatch restoreRunning_;
};
