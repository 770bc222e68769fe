#pragma once
// The remark master: the 400 slots of 備考テーブル, each one remark text of
// at most 40 bytes.
#include "masters/SlotTextMaster.h"

#include <memory>

namespace Ui {
class SETBIK;
}

class SETBIK : public SlotTextMaster {
    Q_OBJECT
public:
    SETBIK();
    ~SETBIK() override;

private:
    // The controls of SETBIK.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::SETBIK> controls_;
    Ui::SETBIK& ui;
};
