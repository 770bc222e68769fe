#pragma once
// The search screen: the stored documents of one kind, narrowed by customer,
// job and issue-date range and sorted in fourteen orders, from which a
// document is opened for correction or printing, deleted, copied into any
// kind, or merged with others into a new document.
#include "platform/base/Variant.h"
#include "platform/db/DataControl.h"
#include "platform/forms/CommandGuard.h"
#include "platform/forms/Form.h"
#include "print/DocumentListRequest.h"

#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class DataSelect;
}

class DataSelect : public vb::Form {
    Q_OBJECT
public:
    DataSelect();
    ~DataSelect() override;

    // ---- Commands (buttons and their function keys) ------------------------
    // 検索 (F9): checks the date range and searches with the filters on screen.
    void scmSELECT_Click();
    // 全件 (F2): empties the conditions and lists every document of the kind.
    void scmALL_Click();
    // 個別修正 (F1) and 個別印刷 (F8): the chosen document in the entry or
    // the view screen; the search comes back standing on it.
    void scmREPAIR_Click();
    void scmPRINT_Click();
    // 一覧表印刷 (F10): the documents of the last search as a list on the
    // printer of the settings.
    void scmLIST_Click();
    // 削除 (F12): the chosen document, after a question.
    void scmDELETE_Click();
    // 終了 (Esc): hides the screen and shows the main menu again.
    void scmCANCEL_Click();
    // コピー (F11): the chosen document into the kind of the copy list, under
    // that kind's next number, issued on the copy date.
    void scmCOPY_Click();
    // まとめデータ作成 (F4): opens the consolidation frame; the grid's rows
    // taken from then on are picked into its list.
    void SSCmdMatome_Click();
    // まとめデータ生成 (F4 in the frame): merges the picked documents into a
    // new document of the kind.
    void SSCmdMatome2_Click();
    // まとめ取消 (F5): removes the selected entries from the list.
    void SSCmdDelete_Click();
    // 中止 (Esc in the frame): leaves the consolidation.
    void SSCmdCancel_Click();
    // Runs the command of a function key or Esc; nothing while a command
    // holds the button lock.
    void DispatchFunctionKey(int& KeyCode, int Shift);
    // The button lock of the long commands: False takes it (the buttons are
    // disabled), True gives it back; the buttons come back when every taker
    // has given it back. The commands hold it as a run of `commands_`.
    void EnableButtons(bool enabled);
    bool ButtonsLocked() const { return commands_.Running(); }

    // ---- What other commands read -------------------------------------------
    // The search that produced the rows on screen: its statement and the
    // filters it ran with.
    const DocumentListRequest& LastSearchRequest() const { return LastSearch; }
    // The number of the chosen document as the number box holds it: its
    // whole-number value, 0 when the box holds no positive whole number.
    long ChosenNumber() const;
    // Reads date row `row` (0 range start, 1 range end, 2 copy date): 1 with
    // IssueDate set to the date ("0000/00/00" for an empty row), 0 when the
    // date was refused with its message (the row's year box then has the
    // focus). The date check runs when KeyCode is 13.
    long ReadDateRow(int row, int KeyCode);
    // The range start, the range end and the copy date as "yyyy/mm/dd";
    // "0000/00/00" for none.
    std::array<QString, 3> SearchDates;
    // The grid's current row: the value of column `index` as text, "" with
    // no row.
    QString GridColumnText(int index) const;

    // ---- Procedures of the search --------------------------------------------
    void SearchDocuments(long customerCode, long jobCode, const QString& dateFrom, const QString& dateTo);
    void ResetConditions(bool keepLists);
    // True when the date rows refuse the range (a message was shown).
    bool CheckDateRange();
    // The customer list in the order of the sort buttons.
    void GetTokui();
    // Rows of the last search, the statement it ran.
    long ResultCount = 0;
    QString SearchSql;
    // True while the consolidation frame is open; the next row change or
    // click takes the grid's row even when it stays on it; the list's total.
    bool MatomeMode = false;
    bool MatomePickPending = false;
    Currency MatomeTotal;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void ActivateForKind();
    // The grid's height and the consolidation frame's place, by whether the
    // frame shows.
    void PlaceMatomeFrame();
    void ReloadCustomerList();
    void LoadJobs();
    void FillJobList(long customerCode);
    // The customer of the chosen entry of 得意先, 0 for none.
    long ChosenCustomerCode() const;
    // Takes what is typed into 得意先 as the customer it names, choosing its
    // entry and listing its jobs; a text that names no customer, or several,
    // is refused (with a message when `tell`) and the box shows again the
    // customer of the documents listed. False when refused.
    bool TakeTypedCustomer(bool tell = true);
    // Chooses the entry of customer `code` without the click of a choice
    // (the blank entry when it is not listed).
    void ShowCustomer(long code);
    long ChosenJobCode() const;
    // The name of a customer of this screen's list, "" for none.
    QString CustomerNameOf(long code) const;
    void TakeGridRow();
    void JumpToNumber();
    // The next free number of a kind, 0 when the kind has none left.
    long NextNumberOfKind(const QString& kind);
    // Copies document `sourceNo` of the kind on screen as `newNo` of
    // `targetKind`; false after telling why nothing was copied.
    bool CopyDocument(long sourceNo, const QString& targetKind, long newNo, const QString& issueDate);
    void CopyChosenDocument();
    // The grid's current row into the consolidation list, once.
    void AddMatomeItem();
    Currency MatomeListTotal() const;
    void ShowMatomeTotal();
    // True when the new document was written and reported.
    bool GenerateMatome(const QString& kind, const std::vector<long>& numbers, vb::CommandRun& lock);
    void EndMatome();
    void MoveGridToLastRow();
    bool DeleteChosenDocument();
    // Stands the grid on document `number`; false when the list lacks it.
    bool PositionOnNumber(long number);
    void KindButton_Click(int button);
    int SortIndex() const;
    // The customer and job of the grid's current row for the entry screen.
    void HandOverChosenRow();

    // Event procedures.
    void Command_KeyDown(int& KeyCode, int Shift);
    void Hint_GotFocus();
    void scmQuarvel_Click();
    void scmKeiyaku_Click();
    void scmUke_Click();
    void scmNohin_Click();
    void scmSeikyu_Click();
    void scmSiharai_Click();
    void scmSELECT_GotFocus();
    void scmCOPY_GotFocus();
    void CmbKubun_GotFocus();
    void CmbKubun_KeyPress(int& KeyAscii);
    void Option1_Click(int Index);
    void Option2_Click(int Index);
    void Command1_Click(int Index);
    void Command2_Click(int Index);
    void CmbTokui_GotFocus();
    void CmbTokui_Click();
    void CmbTokui_KeyPress(int& KeyAscii);
    void CmbTokui_LostFocus();
    void CmbKoji_GotFocus();
    void CmbKoji_Click();
    void CmbKoji_KeyPress(int& KeyAscii);
    void CmbGenS_Click();
    void CmbGenS_GotFocus();
    void CmbGenS_KeyPress(int& KeyAscii);
    void CmbGenE_KeyPress(int& KeyAscii);
    void DateBox_GotFocus(int Index);
    void DateBox_KeyDown(int Index, int& KeyCode, int Shift);
    // Leaving a date box writes its number with at least two digits.
    void FillDateBox(QLineEdit* box);
    void txtYear_LostFocus(int Index);
    void txtMonth_LostFocus(int Index);
    void txtDay_LostFocus(int Index);
    void txtYear_KeyPress(int Index, int& KeyAscii);
    void txtMonth_KeyPress(int Index, int& KeyAscii);
    void txtDay_KeyPress(int Index, int& KeyAscii);
    void tdgQuarvel_GotFocus();
    void tdgQuarvel_LostFocus();
    void tdgQuarvel_KeyDown(int& KeyCode, int Shift);
    void tdgQuarvel_RowColChange(const Variant& LastRow, int LastCol);
    void tdgQuarvel_Click();
    void tdgQuarvel_FormatText(int ColIndex, Variant& Value);
    void TxtNumber_GotFocus();
    void TxtNumber_KeyDown(int& KeyCode, int Shift);
    void TxtNumber_KeyPress(int& KeyAscii);
    void TxtNumber_LostFocus();

    void ShowHint(const QString& hint);
    void ShowButtons(bool enabled);
    QComboBox* EraCombo(int row) const;
    // The year boxes as laid out for the era years; in the western mode each
    // widens to the left, into the place of the era list it stands beside,
    // and shows four digits whole.
    void PlaceYearBoxes(bool western);
    std::array<QRect, 3> yearBoxPlaces_;


    std::unique_ptr<Ui::DataSelect> controls_;
    Ui::DataSelect& ui;
    vb::DataControl Data5;
    vb::ControlArray<QRadioButton> Option1;
    vb::ControlArray<QRadioButton> Option2;
    vb::ControlArray<QPushButton> Command1;
    vb::ControlArray<QPushButton> Command2;
    vb::ControlArray<QLineEdit> txtYear;
    vb::ControlArray<QLineEdit> txtMonth;
    vb::ControlArray<QLineEdit> txtDay;

    // The search that ran last, for the list print.
    DocumentListRequest LastSearch;
    // The codes of the customer list's entries as this screen listed them,
    // and its own job lists, apart from the entry screen's loads.
    std::vector<long> customerCodes_;
    std::vector<QString> customerNames_;
    std::vector<QString> customerKanas_;
    std::vector<long> jobCodes_;
    std::vector<long> jobCustomers_;
    std::vector<QString> jobNames_;
    // The customer whose jobs 工事名 lists (0 every customer's).
    long jobsCustomer_ = -1;
    // The lock of the long commands, from the start of each to every way out
    // of it: the command buttons are disabled while it is held. The clicks,
    // function keys and Esc made meanwhile are dropped; what was typed
    // (characters, Enter, the editing keys) reaches the box that has the
    // focus once the command has ended.
    vb::CommandLatch commands_;
    // Set while the code fills a list or selects an option: the click it
    // raises is no choice of the user.
    int filling_ = 0;
    // Set while the number jump runs: leaving the box then is no new jump.
    bool jumping_ = false;
    // The grid's height without the consolidation frame, and how far ▽
    // stands above the grid's bottom (twips).
    double gridHeight_ = 0;
    double lastRowButtonAbove_ = 0;
};
