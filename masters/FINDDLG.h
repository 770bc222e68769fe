#pragma once
// The search-text dialog of the master forms: asks for the text that 検索
// looks for in the list.
#include "platform/forms/Form.h"

#include <memory>

namespace Ui {
class FINDDLG;
}

class FINDDLG : public vb::Form {
    Q_OBJECT
public:
    FINDDLG();
    ~FINDDLG() override;

    // Shows the dialog modally in the middle of the screen and returns the
    // text typed, or "" when the user cancelled. The dialog is unloaded
    // before it returns, so every call starts with an empty box:
    //   const QString text = vb::Forms::Get<FINDDLG>()->GetString();
    QString GetString();

    void cmdFind_Click();
    void cmdCancel_Click();

protected:
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void txtFindMoji_KeyPress(int& KeyAscii);

    // The controls of FINDDLG.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::FINDDLG> controls_;
    Ui::FINDDLG& ui;
    bool activated_ = false;
};
