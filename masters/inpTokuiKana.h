#pragma once
// The customer pick list of the kana search: only the customers whose kana
// begins with the text of the opening screen's kana box.
#include "masters/CustomerPickList.h"

#include <memory>

namespace Ui {
class inpTokuiKana;
}

class inpTokuiKana : public CustomerPickList {
    Q_OBJECT
public:
    inpTokuiKana();
    ~inpTokuiKana() override;

protected:
    void Form_Activate() override;

    void SetNoChoice() override { ClearChoice(); }
    void RowChanged() override;

private:
    // The controls of inpTokuiKana.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::inpTokuiKana> controls_;
    Ui::inpTokuiKana& ui;
};
