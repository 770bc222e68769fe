#pragma once
// The unit master: the 400 slots of 単位テーブル, each one unit of at most
// three full-width characters.
#include "masters/SlotTextMaster.h"

#include <memory>

namespace Ui {
class SETTAN;
}

class SETTAN : public SlotTextMaster {
    Q_OBJECT
public:
    SETTAN();
    ~SETTAN() override;

protected:
    bool AcceptText() override;
    bool TextFits() const override;

private:
    // The controls of SETTAN.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::SETTAN> controls_;
    Ui::SETTAN& ui;
};
