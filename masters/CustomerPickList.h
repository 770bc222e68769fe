#pragma once
// What the two customer pick lists share: their results SelTokuiNo and
// SelTokuiName, the customer master for 新規登録, and the whole table in
// stored order after it.
#include "masters/PickList.h"

class CustomerPickList : public PickList {
    Q_OBJECT
protected:
    // The texts of a customer list named `formName`.
    explicit CustomerPickList(const QString& formName);

    void ClearChoice() override;
    void TakeRow() override;
    vb::FormHandle MasterForm() const override;
    void ReadListAgain() override;
};

