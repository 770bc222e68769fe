#pragma once
// The backup screen: the destination drive and folder, the number range of
// the kind (or every document of all kinds), and 実行, which writes the
// backup file.
#include "platform/forms/CommandGuard.h"
#include "platform/forms/Form.h"

#include <memory>

class QComboBox;
namespace Ui {
class FrmBackUp;
}

class FrmBackUp : public vb::Form {
    Q_OBJECT
public:
    FrmBackUp();
    ~FrmBackUp() override;

    void btnSet_Click();
    void btnExit_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Drive1_Change();
    void Dir1_Change();
    // Writes the backup into fileName; false after its error message.
    bool MakeBackupFile(long from, long to, const QString& fileName);

    std::unique_ptr<Ui::FrmBackUp> controls_;
    Ui::FrmBackUp& ui;
    vb::ControlArray<QComboBox> cmbQvarl;
    // The destination folder, from the folder list.
    QString BackupFolder;
    vb::CommandLatch setRunning_;
};
