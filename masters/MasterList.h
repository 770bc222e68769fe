#pragma once
// The list side that every master form shares: the data control and the grid
// over the master table, the code box, the row change with its mark, the
// re-reading of the list, 検索, 終了, the command keys and the paging keys.
#include <functional>

#include <QStringList>

#include "platform/db/DataControl.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace vb {
class Grid;
}

// What a master names for its list.
struct MasterListNames {
    QString formName;     // "SETBIK": LastFormName at every activation
    QString table;        // "備考テーブル": the data control's record source
    QString codeField;    // "Ｎｏ": the list's column 0, the slot code
    QString textField;    // "備考内容": the list's column 1, which 検索 searches
    int scrollBars;       // the list's scroll bars (dbgAutomatic, dbgVertical)
};

// The controls of a master's .ui file that the list side works on.
struct MasterListControls {
    vb::Grid* list;
    QLineEdit* codeBox;  // txtKykCd
    QLabel* codeLabel;   // lblKakCd: the slot shown
    QPushButton* btnRejist;
    QPushButton* btnReturn;
    QPushButton* btnSerch;
    QPushButton* btnDelete;
    QPushButton* btnAllDelete;
    QPushButton* btnExit;
};

class MasterListForm : public vb::Form {
    Q_OBJECT
public:
    virtual void btnRejist_Click() = 0;
    virtual void btnReturn_Click() = 0;
    void btnSerch_Click();
    virtual void btnDelete_Click() = 0;
    virtual void btnAllDelete_Click() = 0;
    void btnExit_Click();
    // Shows in the input panel the slot whose code is in the code box.
    virtual void ShowCodeRecord() = 0;

    // The desktop session's end over the masters shown: true when one holds
    // typed texts that are not registered.
    static bool TypedSlotShown();
    // Each master shown asks about its typed slot as leaving it does (はい
    // registers, いいえ drops it): false when the user keeps it (キャンセル,
    // or a registration refused).
    static bool SettleTypedSlotsShown();
    // Where nobody may be asked: a typed slot is registered when 登録's
    // checks take it as it stands, and otherwise left unwritten.
    static void RegisterTypedSlotsUnasked();

    // The list's data control.
    vb::DataControl& Data() { return data_; }
    bool GridHasFocus() const { return gridHasFocus_; }

protected:
    explicit MasterListForm(const MasterListNames& names);
    ~MasterListForm() override;
    // Binds the list, its columns headed by the two captions, to the data
    // control and wires the events of the list, the code box (its key filter
    // and selection) and the six buttons; the derived form calls it after
    // setupUi and wires the code box's Enter itself.
    void AttachList(const MasterListControls& controls, const QString& codeCaption, const QString& textCaption);

    // Opens the list, then the form's common setup: the keys reach the form
    // first, the light green background, the form centred.
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void showEvent(QShowEvent* event) override;

    // The handle every statement of the form runs on.
    virtual vb::DAO::Database& Db() const;
    // The list's source: the whole table.
    virtual QString ListQuery() const;
    // The activation of a showing: the list moves down to the first free
    // slot, whose code goes into the code box.
    virtual void ActivateShowing();
    // A real row change of the list, its row marked: shows the slot.
    virtual void ShowNewRow() { ShowCodeRecord(); }
    // The row change's last step, whether the row or only the column changed.
    virtual void RowChangeDone() {}
    // True while a showing's activation walks the list to its slot: the
    // rows passed are not painted one by one, the window is painted once
    // when the walk is over (a message box on the way still shows it).
    bool Walking() const { return walking_ > 0; }
    // 終了's last step before the form hides.
    virtual void Leaving() {}
    // The close box leaves as 終了 does, asking first about a typed slot.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    // The texts of the input panel's boxes, in their order.
    virtual QStringList PanelTexts() const = 0;
    // The slot of the number in the code box taken as Enter there takes it:
    // the list moves to it and the panel shows it. The focus stays.
    virtual void ShowTypedSlot() = 0;
    // True when `code` names a slot the form edits.
    virtual bool EditsSlot(long code) const;
    // 登録 with no slot shown, or with a code no slot has.
    virtual void NoSlotMessage() = 0;
    // 登録's checks, made without a word: true when 登録 would write the
    // panel's texts as they stand.
    virtual bool RegisterWouldTake() { return true; }
    // 登録 writes the slot the code box names and no other: true when the
    // panel shows that slot; otherwise the user is told and the focus goes
    // back to the code box, the typed texts kept.
    bool CodeBoxNamesShownSlot();
    // The code box's keys: Ctrl+V and Shift+Insert dropped; Enter shows the
    // slot of its number and moves the focus to `next`.
    void CodeBoxKeyDown(int& KeyCode, int Shift, QWidget* next);
    // The panel now shows the slot as it stands: leaving asks nothing until
    // the user changes one of its texts.
    void PanelShown() { shownTexts_ = PanelTexts(); }

    // Opens the list anew as the data control's recordset.
    void ReopenList();
    // Reads the list's rows again (the data control's Refresh, and the
    // grid's ReBind with `rebind`) and repaints it, keeping its row.
    void RefreshList(bool rebind);
    // After a write of every slot: the list opened anew on the slot of the
    // code label, its rows read once and repainted once, where pending
    // events next run (the row change of キャンセル, which ends every write).
    void ReadWrittenList();
    // キャンセル's end: the focus in the code box, the marks removed, the list
    // on the slot of the code label, which shows again.
    void ShowLabelSlotAgain();
    // The text box that gets the focus selects its whole text.
    void Box_GotFocus();
    // 削除 of the slot whose code the code box holds. A code that `edited`
    // refuses, or one without a slot, is handed to `refuse`; otherwise the
    // user is asked "<prefix><code> <text>を削除してもよろしいですか？" and on
    // Yes `clear` blanks the slot and the list is opened anew.
    // MasterSaveCode is the code asked about, 0 after a refusal.
    void DeleteCodeBoxSlot(const std::function<bool(long)>& edited, const QString& prefix,
                           const std::function<void()>& refuse, const std::function<void(long)>& clear);

private:
    // A button's click runs its command; a write the database refused is
    // told, and the program goes on.
    template <void (MasterListForm::*Command)()>
    void Clicked();
    void List_RowColChange(const Variant& LastRow, int LastCol);
    void List_GotFocus();
    void List_LostFocus();
    void List_MouseDown(int Button, int Shift, float X, float Y);
    void txtKykCd_KeyPress(int& KeyAscii);
    // Leaving the code box by Tab, Shift+Tab or a click takes the number
    // typed there as Enter does.
    void txtKykCd_LostFocus();
    // True when the code box holds the code of the slot shown.
    bool CodeBoxIsShownSlot() const;
    // True when the panel's texts differ from the slot as it was shown.
    bool SlotTyped() const;
    // Before the form is left: texts typed into the shown slot and not
    // registered are registered (Yes, as 登録), dropped (No) or kept with
    // the form (Cancel). True when the form may go.
    bool SettleTypedSlot();

    MasterListNames names_;
    vb::DataControl data_;
    MasterListControls c_{};
    bool gridHasFocus_ = false;
    // Set while the list's rows are read again: the row change this makes
    // shows nothing, the command that reads them shows its slot afterwards.
    int listReading_ = 0;
    // Set while the activation of a showing walks the list to its slot.
    int walking_ = 0;
    // Set by a showing until its activation has looked for the free slot;
    // becoming active again after the search-text dialog looks for none.
    bool shownNow_ = false;
    // The panel's texts as the slot was shown.
    QStringList shownTexts_;
};
