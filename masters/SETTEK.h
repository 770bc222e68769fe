#pragma once
// The item master: the 400 slots of 摘要テーブル, each an item text, its
// default unit and its base price, with the carry-over of the last entry.
#include "platform/db/DataControl.h"
#include "platform/forms/Form.h"

#include <memory>

namespace Ui {
class SETTEK;
}

class SETTEK : public vb::Form {
    Q_OBJECT
public:
    SETTEK();
    ~SETTEK() override;

    void btnRejist_Click();
    void btnReturn_Click();
    void btnSerch_Click();
    void btnDelete_Click();
    void btnAllDelete_Click();
    void btnExit_Click();
    // Shows in the input panel the slot whose code is in the code box.
    void ShowCodeRecord();

    vb::DataControl& datTek() { return datTek_; }
    bool CarryOver() const { return carryOver_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void showEvent(QShowEvent* event) override;

private:
    void dbgTek_RowColChange(const Variant& LastRow, int LastCol);
    void dbgTek_GotFocus();
    void dbgTek_LostFocus();
    void dbgTek_MouseDown(int Button, int Shift, float X, float Y);
    void txtKykCd_KeyDown(int& KeyCode, int Shift);
    void txtKykCd_KeyPress(int& KeyAscii);
    void txtKykNa_KeyDown(int& KeyCode, int Shift);
    void CmbTani_KeyDown(int& KeyCode, int Shift);
    void CmbTani_LostFocus();
    void txtTel1_KeyDown(int& KeyCode, int Shift);
    void Box_GotFocus();

    // Opens the whole table anew as the list's recordset.
    void ReopenList();
    // Reads the list's rows again and repaints it, keeping its row.
    void RefreshList(bool rebind);
    // The common end of 消去 and 一括消去: the list read again, the slot
    // shown again, carry-over off and the input panel emptied.
    void EndErase();
    void SetCarryOver(bool on);
    // Empties the three boxes, the unit combo showing its first entry.
    void EmptyInputPanel();

    // The controls of SETTEK.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::SETTEK> controls_;
    Ui::SETTEK& ui;
    vb::DataControl datTek_;
    bool gridHasFocus_ = false;
    bool carryOver_ = false;
    QString carryText_;
    QString carryPrice_;
    QString carryUnit_;
    // Set while the list's rows are read again: the row change this makes
    // shows nothing.
    int listReading_ = 0;
    // Set while Enter in the code box moves the list.
    bool codeEntering_ = false;
    // Set by a showing until its activation has run.
    bool shownNow_ = false;
};
