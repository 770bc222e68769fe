#pragma once
// The customer pick list: every customer of 取引先テーブル in one of four
// orders, a code box and a kana search box.
#include "masters/CustomerPickList.h"

#include <memory>

class QRadioButton;
namespace Ui {
class inpTokui;
}

class inpTokui : public CustomerPickList {
    Q_OBJECT
public:
    inpTokui();
    ~inpTokui() override;

    void Option1_Click(int Index);

protected:
    void Form_Activate() override;

    void SetNoChoice() override;
    void RowChanged() override;
    void EmptyCodeEntered() override;

private:
    void txtTokuKana_KeyDown(int& KeyCode, int Shift);
    void txtTokuKana_GotFocus();
    // Lists the customers whose kana begins with the kana box's text.
    void SearchKana(const QString& kana);

    // The controls of inpTokui.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::inpTokui> controls_;
    Ui::inpTokui& ui;
    vb::ControlArray<QRadioButton> Option1;
    // False from load to the end of the first activation, and while the kana
    // search marks its option: a sort option then marks without reading.
    bool SortReady = false;
};
