#pragma once
// The initial registration: the business's own name and two sites, four bank
// accounts, the printer to print on and the consumption-tax rate, kept in the
// own-company file, the printer setting and the tax-rate file.
#include "platform/forms/Form.h"

#include <map>
#include <memory>

class QLineEdit;
namespace Ui {
class SetInit;
}

class SetInit : public vb::Form {
    Q_OBJECT
public:
    SetInit();
    ~SetInit() override;

    void btnRejist_Click();
    void btnExit_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    // Enter moves to `next`, Up to `previous`; both keys end there.
    static void MoveByKey(int& KeyCode, QWidget* next, QWidget* previous);

    void txtKykNa_KeyDown(int& KeyCode, int Shift);
    void Meisyo1_KeyDown(int& KeyCode, int Shift);
    void txtZipCode_KeyDown(int& KeyCode, int Shift);
    void txtAddress1_KeyDown(int& KeyCode, int Shift);
    void txtAddress2_KeyDown(int& KeyCode, int Shift);
    void txtTel1_KeyDown(int& KeyCode, int Shift);
    void txtTel2_KeyDown(int& KeyCode, int Shift);
    void txtFax1_KeyDown(int& KeyCode, int Shift);
    void Meisyo2_KeyDown(int& KeyCode, int Shift);
    void txtZipCode2_KeyDown(int& KeyCode, int Shift);
    void txtAddress3_KeyDown(int& KeyCode, int Shift);
    void txtTel3_KeyDown(int& KeyCode, int Shift);
    void txtFax2_KeyDown(int& KeyCode, int Shift);
    void Bank_KeyDown(int Index, int& KeyCode, int Shift);
    void Branch_KeyDown(int Index, int& KeyCode, int Shift);
    void Syubetu_KeyDown(int Index, int& KeyCode, int Shift);
    void Koza_KeyDown(int Index, int& KeyCode, int Shift);
    void TxtSyohiZeiritu_KeyDown(int& KeyCode, int Shift);
    void CmbPrinter_KeyPress(int& KeyAscii);

    // Shows the stored value of `key`, read with `buffer` bytes, in the box and
    // keeps the whole value beside it.
    void ShowStored(QLineEdit* box, QString (*read)(const QString&, long), const QString& key, long buffer);
    // The text to register for the box: what it holds, or the whole stored
    // value when it still shows that value cut to its buffer.
    QString ValueToWrite(QLineEdit* box) const;

    // Every text box selects its whole text when it gets the focus; a bank
    // box shows its hint in the hint line while it has the focus.
    void Text_GotFocus();
    void Bank_LostFocus();
    void CmbPrinter_GotFocus();
    // A typed or pasted text that did not fit into its box is told, naming
    // the box and what it takes.
    void TellCutToLimit(QLineEdit* box);

    // The controls of SetInit.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::SetInit> controls_;
    Ui::SetInit& ui;
    vb::ControlArray<QLineEdit> Bank;
    vb::ControlArray<QLineEdit> Branch;
    vb::ControlArray<QLineEdit> Syubetu;
    vb::ControlArray<QLineEdit> Koza;

    struct StoredValue {
        QString shown;
        QString whole;
    };
    std::map<const QLineEdit*, StoredValue> stored_;
    std::map<const QLineEdit*, QString> hints_;
    // Each limited box's name and limit, as the message of a cut text says them.
    std::map<const QLineEdit*, QString> limits_;
};
