#pragma once
// The customer pick list of the kana search: only the customers whose kana
// begins with the text of the opening screen's kana box.
#include "masters/PickList.h"

#include <memory>

namespace Ui {
class inpTokuiKana;
}

class inpTokuiKana : public PickList {
    Q_OBJECT
public:
    inpTokuiKana();
    ~inpTokuiKana() override;

protected:
    void Form_Load() override;
    void Form_Activate() override;

    void TakeRow() override;
    void SetChoice() override;
    void SetNoChoice() override;
    void RowChanged() override;
    vb::FormHandle MasterForm() const override;
    void ReadListAgain() override;

private:
    // The controls of inpTokuiKana.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::inpTokuiKana> controls_;
    Ui::inpTokuiKana& ui;
};
