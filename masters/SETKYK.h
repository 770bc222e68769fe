#pragma once
// The customer master: the 400 slots of 取引先テーブル, each a customer's or
// supplier's kana, name, postal code, two address lines, telephones and fax.
#include <array>
#include <memory>

#include "platform/db/DataControl.h"
#include "platform/forms/Form.h"

class QLineEdit;
namespace Ui {
class SETKYK;
}

class SETKYK : public vb::Form {
    Q_OBJECT
public:
    SETKYK();
    ~SETKYK() override;

    void btnRejist_Click();
    void btnReturn_Click();
    void btnSerch_Click();
    void btnDelete_Click();
    void btnAllDelete_Click();
    void btnExit_Click();
    // Shows in the input panel the slot whose code is in the code box.
    void ShowCodeRecord();

    // The list's data control.
    vb::DataControl& Data() { return data_; }
    bool GridHasFocus() const { return gridHasFocus_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void showEvent(QShowEvent* event) override;

private:
    void dbgKyk_RowColChange(const Variant& LastRow, int LastCol);
    void dbgKyk_GotFocus();
    void dbgKyk_LostFocus();
    void dbgKyk_MouseDown(int Button, int Shift, float X, float Y);
    void txtKykCd_KeyDown(int& KeyCode, int Shift);
    void txtKykCd_KeyPress(int& KeyAscii);
    // Enter and Up (Left too in the postal-code box) in the slot's boxes.
    void Field_KeyDown(int& KeyCode, int Shift);
    void Text_GotFocus();

    // The eight boxes of a slot in the order of its columns.
    std::array<QLineEdit*, 8> Boxes() const;
    void ReopenList();
    void RefreshList(bool rebind);

    std::unique_ptr<Ui::SETKYK> controls_;
    Ui::SETKYK& ui;
    vb::DataControl data_;
    bool gridHasFocus_ = false;
    // Set while the list's rows are read again: the row change this makes
    // shows nothing, the command that reads them shows its slot afterwards.
    int listReading_ = 0;
    // Set by a showing until its activation has looked for the free slot.
    bool shownNow_ = false;
};
