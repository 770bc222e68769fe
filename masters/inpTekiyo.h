#pragma once
// The item pick list: every slot of 摘要テーブル in stored order, free entry
// under 999, and 備考へ to leave the lines for the remarks.
#include "masters/PickList.h"

#include <memory>

namespace Ui {
class inpTekiyo;
}

class inpTekiyo : public PickList {
    Q_OBJECT
public:
    inpTekiyo();
    ~inpTekiyo() override;

    void scmBiko_Click();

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
    // The controls of inpTekiyo.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::inpTekiyo> controls_;
    Ui::inpTekiyo& ui;
    // Set by a load that read the list, until the activation that follows
    // it: that activation has the rows just read and reads them no more.
    bool readAtLoad_ = false;
};
