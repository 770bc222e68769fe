#pragma once
// The customer master: the 400 slots of 取引先テーブル, each a customer's or
// supplier's kana, name, postal code, two address lines, telephones and fax.
#include "masters/MasterList.h"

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

protected:
    void Form_Load() override;

private:
    void txtKykCd_KeyDown(int& KeyCode, int Shift);
    // Enter and Up (Left too in the postal-code box) in the slot's boxes.
    void Field_KeyDown(int& KeyCode, int Shift);

    // The eight boxes of a slot in the order of its columns.
    std::array<QLineEdit*, 8> Boxes() const;

    // The controls of SETKYK.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::SETKYK> controls_;
    Ui::SETKYK& ui;
};
