#pragma once
// The job pick list: every job slot of 工事テーブル in number order, read
// anew through LookupDb at every showing.
#include "masters/PickList.h"

#include <memory>

namespace Ui {
class inpKoji;
}

class inpKoji : public PickList {
    Q_OBJECT
public:
    inpKoji();
    ~inpKoji() override;

protected:
    void Form_Activate() override;

    void ClearChoice() override;
    void TakeRow() override;
    void SetNoChoice() override;
    void RowChanged() override;
    vb::FormHandle MasterForm() const override;
    void ReadListAgain() override;
    bool ListReadAtActivation() const override;

private:
    // The controls of inpKoji.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::inpKoji> controls_;
    Ui::inpKoji& ui;
};
