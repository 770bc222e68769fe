#pragma once
// The master form of a table of numbered slots that each hold one text (the
// remarks, the units): the list over the whole table, the code box, the
// input panel and the six buttons with their function keys.
#include "platform/db/DataControl.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace vb {
class Grid;
}

// What one such master names and says.
struct SlotTextMasterTexts {
    QString formName;        // "SETBIK", LastFormName at every activation
    QString table;           // "備考テーブル"
    QString textField;       // "備考内容"
    QString slotColumns;     // "SELECT [Ｎｏ],  [備考内容] "
    QString rangeMessage;    // code outside 1 to 400
    QString deletePrefix;    // "備考No": the 消去 question's start
    QString bulkQuestion;    // the 一括消去 question
    int textBytes;           // the text box's limit
    int scrollBars;          // the list's scroll bars (dbgBoth, dbgVertical)
    bool setsDbPath;         // the load step sets DbPath
    bool cancelEmptiesText;  // キャンセル empties the text box first
    // Where a master differs further (the job master); the others keep these.
    QString codeField = QStringLiteral("Ｎｏ");  // the slot number's column
    QString listQuery;                          // the list's source; empty: the whole table
    bool rangeTest = true;                      // codes outside 1 to 400 are refused
    bool upCancels = true;                      // Up in the text box runs キャンセル
    vb::DAO::Database* db = nullptr;            // the form's handle; null: DaoDb
};

class SlotTextMaster : public vb::Form {
    Q_OBJECT
public:
    // The controls of the form's .ui file that the pattern works on.
    struct Controls {
        vb::Grid* list;
        QLineEdit* txtKykCd;
        QLabel* lblKakCd;
        QLineEdit* txtKykNa;
        QPushButton* btnRejist;
        QPushButton* btnReturn;
        QPushButton* btnSerch;
        QPushButton* btnDelete;
        QPushButton* btnAllDelete;
        QPushButton* btnExit;
    };

    void btnRejist_Click();
    void btnReturn_Click();
    void btnSerch_Click();
    void btnDelete_Click();
    void btnAllDelete_Click();
    void btnExit_Click();
    // Shows in the input panel the slot whose code is in the code box.
    void ShowCodeRecord();

    // The list's data control.
    vb::DataControl& Data() { return data_; }
    bool GridHasFocus() const { return gridHasFocus_; }

protected:
    explicit SlotTextMaster(const SlotTextMasterTexts& texts);
    ~SlotTextMaster() override;
    // Wires the controls' events; the derived form calls it after setupUi.
    void Attach(const Controls& controls, const QString& listCaption, const QString& textCaption);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void showEvent(QShowEvent* event) override;

    // The handle every statement of the form runs on.
    vb::DAO::Database& Db() const;
    // 登録 with no slot shown: the range message.
    virtual void NoSlotMessage();
    // 登録 asks it before writing; false writes nothing.
    virtual bool AcceptText() { return true; }
    // 登録's write of the trimmed text into the slot, all or nothing; false
    // when the slot has no row.
    virtual bool WriteText(long code, const QString& text);
    // 消去 and 一括消去: the slot, or every slot, blanked all or nothing.
    virtual void ClearSlot(long code);
    virtual void ClearAllSlots();
    // 一括消去's last step before the list is read again, after Yes or No.
    virtual void AllDeleteDone() {}

private:
    void List_RowColChange(const Variant& LastRow, int LastCol);
    void List_GotFocus();
    void List_LostFocus();
    void List_MouseDown(int Button, int Shift, float X, float Y);
    void txtKykCd_KeyDown(int& KeyCode, int Shift);
    void txtKykCd_KeyPress(int& KeyAscii);
    void txtKykNa_KeyDown(int& KeyCode, int Shift);
    void Text_GotFocus();

    // "SELECT [Ｎｏ], [...] FROM table " and, with a code, "WHERE Ｎｏ = code".
    // The list's source.
    QString ListQuery() const;
    // A code outside 1 to 400 where the master tests the range.
    bool OutOfRange(long code) const;
    QString SlotQuery() const;
    QString SlotQuery(long code) const;
    // Opens the whole table anew as the list's recordset.
    void ReopenList();
    // Reads the list's rows again (the data control's Refresh, and the
    // grid's ReBind with `rebind`) and repaints it, keeping its row.
    void RefreshList(bool rebind);

    SlotTextMasterTexts texts_;
    Controls c_{};
    vb::DataControl data_;
    bool gridHasFocus_ = false;
    // Set while the list's rows are read again: the row change this makes
    // shows nothing, the command that reads them shows its slot afterwards.
    int listReading_ = 0;
    // Set by a showing until its activation has looked for the free slot;
    // becoming active again after the search-text dialog looks for none.
    bool shownNow_ = false;
};
