#pragma once
// The master form of a table of numbered slots that each hold one text (the
// remarks, the units, the jobs): the list over the whole table, the code box,
// the input panel and the six buttons with their function keys.
#include "masters/MasterList.h"
#include "masters/MasterPattern.h"

class QLineEdit;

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
    int scrollBars;          // the list's scroll bars (dbgAutomatic, dbgVertical)
    bool setsDbPath;         // the load step sets DbPath
    bool cancelEmptiesText;  // キャンセル empties the text box first
    // Where a master differs further (the job master); the others keep these.
    QString codeField = QStringLiteral("Ｎｏ");  // the slot number's column
    QString listQuery;                          // the list's source; empty: the whole table
    bool rangeTest = true;                      // codes outside 1 to 400 are refused
    bool upCancels = true;                      // Up in the text box runs キャンセル
    long lastSlot = LastSlot;                   // the highest slot code
    vb::DAO::Database* db = nullptr;            // the form's handle; null: DaoDb
};

class SlotTextMaster : public MasterListForm {
    Q_OBJECT
public:
    void btnRejist_Click() override;
    void btnReturn_Click() override;
    void btnDelete_Click() override;
    void btnAllDelete_Click() override;
    void ShowCodeRecord() override;

protected:
    explicit SlotTextMaster(const SlotTextMasterTexts& texts);
    ~SlotTextMaster() override;
    // Wires the controls' events, `text` the slot's text box; the derived
    // form calls it after setupUi.
    void Attach(const MasterListControls& controls, QLineEdit* text, const QString& listCaption,
                const QString& textCaption);

    void Form_Load() override;

    vb::DAO::Database& Db() const override;
    QString ListQuery() const override;
    QStringList PanelTexts() const override;
    // 登録 with no slot shown: the range message.
    void NoSlotMessage() override;
    void ShowTypedSlot() override;
    bool EditsSlot(long code) const override;
    bool RegisterWouldTake() override { return TextFits(); }
    // 登録 asks it before writing; false writes nothing.
    virtual bool AcceptText() { return true; }
    // AcceptText's test without a word: true when it would take the text.
    virtual bool TextFits() const { return true; }
    // 登録's write of the trimmed text into the slot, all or nothing; false
    // when the slot has no row.
    virtual bool WriteText(long code, const QString& text);
    // 消去 and 一括消去: the slot, or every slot, blanked all or nothing.
    virtual void ClearSlot(long code);
    virtual void ClearAllSlots();
    // 一括消去's last step before the list is read again, after Yes or No.
    virtual void AllDeleteDone() {}

private:
    void txtKykCd_KeyDown(int& KeyCode, int Shift);
    void txtKykNa_KeyDown(int& KeyCode, int Shift);

    // A code outside 1 to 400 where the master tests the range.
    bool OutOfRange(long code) const;
    // "SELECT [Ｎｏ], [...] FROM table " and, with a code, "WHERE Ｎｏ = code".
    QString SlotQuery() const;
    QString SlotQuery(long code) const;

    SlotTextMasterTexts texts_;
    MasterListControls c_{};
    QLineEdit* txtKykNa_ = nullptr;
};
