#pragma once
// The remark pick list: every slot of 備考テーブル in stored order; the choice
// goes straight into the open document's remark row BikouRowIndex, free entry
// under 999, and F12 ends the remark entry.
#include "masters/PickList.h"

#include <memory>

namespace Ui {
class inpBikou;
}

class inpBikou : public PickList {
    Q_OBJECT
public:
    inpBikou();
    ~inpBikou() override;

    void scmReturn_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

    void ClearChoice() override;
    void TakeRow() override;
    void SetChoice() override;
    void SetNoChoice() override;
    void RowChanged() override;
    void CommandKey(int KeyCode) override;
    vb::FormHandle MasterForm() const override;
    void ReadListAgain() override;

private:
    // The remark row's number and text in BikouNo and BikouText.
    void WriteRemark(long number, const QString& text, bool withText);

    // The controls of inpBikou.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::inpBikou> controls_;
    Ui::inpBikou& ui;
    // True from the end of an activation to the first row change: that row
    // change leaves the code box as it is.
    bool SkipRowCopy = false;
};
