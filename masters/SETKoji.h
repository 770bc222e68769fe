#pragma once
// The job master: the 500 slots of 工事テーブル, each one job name of at most
// 80 width units, on the form's own handle KojiDb.
#include "masters/SlotTextMaster.h"
#include "platform/base/XArray.h"

#include <memory>

namespace Ui {
class SETKoji;
}

// The length (in UTF-16 units, never inside a character) of the leading
// characters of `name` that fit in 80 width units (a character double-byte
// in code page 932 counts 2, any other 1), or -1 when the whole name fits.
// A name of at most 40 characters is not counted.
int JobNameFit(const QString& name);

class SETKoji : public SlotTextMaster {
    Q_OBJECT
public:
    SETKoji();
    ~SETKoji() override;

    // The sibling program's job names: the reference grid filled and shown,
    // and the bulk import.
    void CmdRefVirelo_Click();
    void Command2_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void ShowNewRow() override;
    void NoSlotMessage() override;
    bool AcceptText() override;
    bool TextFits() const override;
    bool WriteText(long code, const QString& text) override;
    void ClearSlot(long code) override;
    void ClearAllSlots() override;
    void AllDeleteDone() override;
    // Every row change of the list but those of a showing's walk to its free
    // slot ends with the focus in the name box.
    void RowChangeDone() override;

private:
    void txtKykNa_KeyPress(int& KeyAscii);
    // A row the user picks in the reference grid: its name into the name box.
    void TDBGrid1_RowColChange(const Variant& LastRow, int LastCol);
    void TDBGrid1_MouseDown(int Button, int Shift, float X, float Y);
    // Cuts a name wider than 80 units to the part that fits, with the
    // message, and leaves the caret at its end. False when it cut.
    bool NameFits();

    // The controls of SETKoji.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::SETKoji> controls_;
    Ui::SETKoji& ui;
    // The reference grid's rows 0 to 499: number and sibling job name.
    vb::XArray KojiRefArray;
    // Set by the user's first click on the reference grid: from then on its
    // row changes copy the name.
    bool RefClicked = false;
    // Set while the reference grid is filled: its row changes copy nothing.
    int refFilling_ = 0;
    // Set while the bulk import runs: the list's row changes show nothing.
    bool ImportRunning = false;
};
