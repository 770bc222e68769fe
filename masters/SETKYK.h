#pragma once
// The customer master: the 400 slots of 取引先テーブル, each a customer's or
// supplier's kana, name, postal code, two address lines, telephones and fax.
#include "masters/MasterList.h"
#include "platform/db/DataControl.h"

#include <array>
#include <memory>

class QLineEdit;
namespace Ui {
class SETKYK;
}

class SETKYK : public MasterListForm {
    Q_OBJECT
public:
    SETKYK();
    ~SETKYK() override;

    void btnRejist_Click() override;
    void btnReturn_Click() override;
    void btnDelete_Click() override;
    void btnAllDelete_Click() override;
    void ShowCodeRecord() override;

    // The reference panel over the sibling program's customers: shown with
    // its grid read anew, hidden again, and the bulk import.
    void CmdRefVirelo_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    QStringList PanelTexts() const override;
    void ShowTypedSlot() override;
    void NoSlotMessage() override;

private:
    // A row picked in the reference grid fills the boxes; any change of its
    // row or column hides the panel.
    void TDBGrid1_RowColChange(const Variant& LastRow, int LastCol);
    void TDBGrid1_MouseDown(int Button, int Shift, float X, float Y);
    void txtKykCd_KeyDown(int& KeyCode, int Shift);
    // Enter and Up (Left too in the postal-code box) in the slot's boxes.
    void Field_KeyDown(int& KeyCode, int Shift);

    // The eight boxes of a slot in the order of its columns.
    std::array<QLineEdit*, 8> Boxes() const;

    // The controls of SETKYK.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::SETKYK> controls_;
    Ui::SETKYK& ui;
    // The reference grid's rows: the sibling's T_取引先, only read.
    vb::DataControl Data1;
    // Set by the first click on the reference grid: from then on its row
    // changes copy the row into the boxes.
    bool RefClicked = false;
    // Set while the reference grid takes its rows: that row change copies
    // nothing.
    int refReading_ = 0;
};
