#pragma once
// The pick lists' common design: a list of a master table over a data
// control, a code box for direct entry, 選択 (F1), 新規登録 (F2) and 取消
// (Esc); the choice goes back in module variables, a code of 0 meaning that
// nothing was chosen. Also the kana-query recordsets the lists keep.
#include "common/ReservedCodes.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Form.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class PickListHost;
namespace vb {
class Grid;
}


// The result of the last kana-prefix query of the customer lists, on LookupDb.
extern vb::DAO::Recordset KanaRecordset;
// The job list the job pick list read on LookupDb at its last showing.
extern vb::DAO::Recordset KojiPickRecordset;

// A quoted Like pattern matching every value that begins with `text`, each of
// its characters (quotes and wildcards included) standing for itself.
QString PrefixPattern(const QString& text);
// Opens LookupDb anew on the working database (DbPath set to it), replacing
// the handle it held without closing that one.
void OpenLookupDb();
// Reads into KanaRecordset, on LookupDb, the customers whose kana begins with
// `kana`, in kana order; every slot in stored order when that query cannot
// run. LookupDb is opened first when a screen's unload has closed it.
void ReadKanaList(const QString& kana);

// What a pick list names and says.
struct PickListTexts {
    QString formName;      // LastFormName at every activation
    QString table;         // the master table, the data control's source until the load
    QString listQuery;     // the list the load opens on DaoDb
    QString status;        // Msg1 at load
    QString codeField;     // the code's column: 会社コード, Ｎｏ, 番号, コード
    QString notFound;      // the code box's message for a code not listed
    bool threeDigitCode;   // the code box's number written "000" (else as it is)
    bool freeEntry;        // 999 in the code box needs no row
};

class PickList : public vb::Form {
    Q_OBJECT
public:
    // Shows the dialog modally for the screen that opens it (nullptr when
    // the dialog needs nothing of its opener); returns once it has closed,
    // its choice in the module variables. The opener is a form.
    void Pick(PickListHost* opener);

    void scmSELECT_Click();
    void SSCmdADD_Click();
    void scmCANCEL_Click();

    vb::DataControl& Data() { return data_; }

protected:
    // The controls of the form's .ui file that the pattern works on.
    struct Controls {
        vb::Grid* list;
        QLineEdit* codeBox;
        QPushButton* select;
        QPushButton* add;
        QPushButton* cancel;
        QLabel* date;
        QLabel* msg1;
        QLabel* msg2;
    };

    explicit PickList(const PickListTexts& texts);
    ~PickList() override;
    // Wires the controls' events and defines the list's columns (fields and
    // their captions); the derived form calls it after setupUi.
    void Attach(const Controls& controls, const QStringList& fields, const QStringList& captions);
    // A list of numbered texts: the number narrow, the last column (the
    // name or text) over the rest of the list's width.
    void NumberAndText();

    // Every list's load: date, status lines, the list's look, key preview,
    // an empty code box, no choice, the dialog centred and the list opened.
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    // The close box leaves the list as 取消 does.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    // ---- What each list does its own way ----------------------------------------
    // The results of a list not chosen from yet (load and activation).
    virtual void ClearChoice() = 0;
    // The current row's code and text into the module variables (Enter or a
    // double click on a row with a code, before 選択 runs).
    virtual void TakeRow() = 0;
    // 選択 with a current row (or free entry): the results set.
    virtual void SetChoice() { TakeRow(); }
    // 取消 (and the close box): the results of no choice set, and the
    // opener's box emptied where the list does so.
    virtual void SetNoChoice() = 0;
    // The list's row change.
    virtual void RowChanged() {}
    // Enter in an empty code box.
    virtual void EmptyCodeEntered();
    // A command key beyond F1, F2 and Esc.
    virtual void CommandKey(int KeyCode) { (void)KeyCode; }
    // 新規登録: the master form shown modally, then the list read again.
    virtual vb::FormHandle MasterForm() const = 0;
    virtual void ReadListAgain() = 0;
    // The activation gives the list its rows at every showing: the load
    // opens none.
    virtual bool ListReadAtActivation() const { return false; }

    // ---- Shared steps ------------------------------------------------------------
    // The screen that opened the dialog, or nullptr.
    PickListHost* Opener() const;
    vb::Grid& List() const { return *c_.list; }
    QLineEdit* CodeBox() const { return c_.codeBox; }
    bool HasCurrentRow() const;
    // A column of the current row as text ("" for Null or no row).
    QString RowText(const QString& field) const;
    // The code of the current row as a whole number (0 without one).
    long RowCode() const;
    // The list takes `recordset`, reads its rows and shows the first.
    void ShowRecordset(const vb::DAO::Recordset& recordset);
    // The list reads the rows of its recordset again.
    void RereadRows();
    // The list takes a new dynaset of `query` on DaoDb when that holds a
    // row, and reads its rows again.
    void ReadListFrom(const QString& query);
    // The list on its first row; nothing when it has none.
    void MoveToFirstRow();
    // The list of the load's query on DaoDb; an error leaves the list as it is.
    void OpenLoadList();
    // A showing's start: the code box emptied, no choice, the focus in the
    // code box.
    void StartOver();
    // Enter and Down in a box that searches: Down in an empty box sends the
    // focus to the list; Enter trims the text in place and gives it (the
    // empty text too). False for any other key and for Down.
    bool SearchBoxEnter(QLineEdit* box, int& KeyCode, QString& text);
    // The code box's trimmed text is the free-entry code.
    bool FreeEntryTyped() const;
    // Enables or disables 新規登録, 選択, 取消 and the code box.
    void EnablePickInput(bool enabled);
    // Shows a form modally, then lets pending events run.
    static void ShowFormModal(const vb::FormHandle& form);

private:
    void List_KeyDown(int& KeyCode, int Shift);
    void List_DblClick();
    void List_RowColChange(const Variant& LastRow, int LastCol);
    void CodeBox_KeyDown(int& KeyCode, int Shift);
    void CodeBox_GotFocus();
    // Enter or a double click on the list.
    void ChooseRow();
    // Looks the code box's number up in the list; True when found.
    bool FindCode(const QString& text);

    PickListTexts texts_;
    Controls c_{};
    vb::DataControl data_;
    PickListHost* opener_ = nullptr;
    QPointer<QObject> openerObject_;
};
