#pragma once
// The item master: the 400 slots of 摘要テーブル, each an item text, its
// default unit and its base price, with the carry-over of the last entry.
#include "masters/MasterList.h"

#include <memory>

namespace Ui {
class SETTEK;
}

class SETTEK : public MasterListForm {
    Q_OBJECT
public:
    SETTEK();
    ~SETTEK() override;

    void btnRejist_Click() override;
    void btnReturn_Click() override;
    void btnDelete_Click() override;
    void btnAllDelete_Click() override;
    void ShowCodeRecord() override;

    bool CarryOver() const { return carryOver_; }

protected:
    // The unit list read anew and carry-over off before the free slot is
    // looked for.
    void ActivateShowing() override;
    void ShowNewRow() override;
    void Leaving() override;
    QStringList PanelTexts() const override;
    void ShowTypedSlot() override;
    void NoSlotMessage() override;
    bool RegisterWouldTake() override;

private:
    void txtKykCd_KeyDown(int& KeyCode, int Shift);
    void txtKykNa_KeyDown(int& KeyCode, int Shift);
    void CmbTani_KeyDown(int& KeyCode, int Shift);
    void CmbTani_LostFocus();
    void txtTel1_KeyDown(int& KeyCode, int Shift);

    // The common end of 消去 and 一括消去: the list read again (opened anew
    // after 一括消去 wrote every slot), the slot shown again, carry-over off
    // and the input panel emptied.
    void EndErase(bool everySlotWritten = false);
    void SetCarryOver(bool on);
    // Empties the three boxes, the unit combo showing its first entry.
    void EmptyInputPanel();

    // The controls of SETTEK.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::SETTEK> controls_;
    Ui::SETTEK& ui;
    bool carryOver_ = false;
    QString carryText_;
    QString carryPrice_;
    QString carryUnit_;
    // Set while Enter in the code box moves the list.
    bool codeEntering_ = false;
};
