#pragma once
// The document entry screen: one form for documents of all six kinds, made
// new from the main menu or corrected after the search screen handed one
// over. This file holds its frame: load, activation with the hand-over, the
// captions of the kind and mode, the menus, Esc, resize and close, and the
// master caches it reloads on activation.
#include "common/DocumentDateBoxes.h"
#include "common/DocumentDates.h"
#include "common/DocumentGrid.h"
#include "common/ItemCode.h"
#include "common/LineBuffer.h"
#include "common/PartyBoxes.h"
#include "common/TaxRule.h"
#include "db/DocumentStore.h"
#include "entry/MasterCaches.h"
#include "masters/PickListHost.h"
#include "platform/forms/CommandGuard.h"
#include "platform/forms/Form.h"

#include <functional>
#include <memory>

class EntryPrintSource;
class PrinterFrame;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
namespace Ui {
class Quarvelsho;
}

class Quarvelsho : public vb::Form, public PickListHost {
    Q_OBJECT
public:
    Quarvelsho();
    ~Quarvelsho() override;

    // New: a document not stored yet (the caption ends in "作成プログラム");
    // Correction: a stored document handed over by the search screen
    // ("修正プログラム"). Every activation sets it from DocNo.
    enum class Mode { NewDocument, Correction };
    Mode DocumentMode() const { return mode_; }
    // The page of the line grid shown, 1 to 10.
    int PageShown() const { return page_; }
    // The line row marked as the current one, -1 when none is.
    int CurrentRow() const { return currentRow_; }
    const MasterCaches& Caches() const { return caches_; }
    // The detail lines of the document on screen.
    const LineBuffer& Lines() const { return lineBuffer_; }
    // The grid is locked after a save: its cells and the row and line
    // buttons are disabled; the pages still turn.
    bool LinesLocked() const { return linesLocked_; }
    void LockLines();

    // What the customer and job pick lists ask of the screen.
    QString KanaText() const override;
    void EmptyTokuNo() override;
    void EmptyKenNO() override;
    // The empty place of the printer frame, which the print subsystem fills.
    QWidget* PrinterPlace() const;

    // Unsaved edits of the document on screen.
    long Update_Count = 0;
    // Reloads the customer cache.
    void GetTokui(const QString& DBFileNme);

    // Menus: the kind switch, the masters, the data menu.
    void Quarvel_Click();
    void Seikyu_Click();
    void Shiharai_Click();
    void Tekiyo_Click();
    void Bikou_Click();
    void Tani_Click();
    void Tokui_Click();
    void AllDelete_Click();
    void BackUp_Click();
    void Restore_Click();

    // ---- the document commands ----------------------------------------------
    // 登録: stores the document on screen when it has a coded line and its
    // dates are accepted, then locks the lines.
    void cmdSet_Click();
    // 印刷: prints the stored document through the print engine; unsaved
    // edits are stored for the print first, and a corrected document's
    // stored version is set aside before and put back after.
    void cmdPrint_Click();
    // 取消: a new document under the next free number.
    void cmdCancel_Click();
    // No削除: deletes the stored document of the number box, when confirmed.
    void cmdQvarDelete_Click();
    // 終了 (and Esc): starts a new document and hides the screen, when
    // confirmed; edits not registered yet are settled first (SettleEdits).
    void cmdEsc_Click();
    // Before the document on screen is left (終了, the close box, the kind
    // menu, the restore): edits not registered yet are asked about with
    // 「更新されたデータは、未登録です。…」 and Yes, No and Cancel. Yes registers
    // them, No gives them up, Cancel stays with them; true when the screen
    // may go on without them (registered, or given up), false when it stays
    // (Cancel, or a registration refused, which has said why). Without edits
    // true at once.
    bool SettleEdits();
    // For the screens that end the program or open another document in the
    // entry screen: when the loaded entry screen holds edits not registered
    // yet, SettleEdits asks over it (a hidden screen is shown with its
    // document for the question, under the kind it was typed under). True
    // when nothing unregistered is left (the screen then emptied and
    // hidden); false when the user keeps the edits, which the screen keeps
    // (hidden again when it was). DocKind is left as it was. A hidden screen
    // about to be shown for `nextKind`, its own, is not asked: it shows its
    // edits again.
    static bool SettleEditsOfEntryScreen(const QString& nextKind = QString());
    // True when the loaded entry screen, shown or hidden, holds edits not
    // registered yet.
    static bool EditsUnregistered();
    // For an end of the program where nobody may be asked (the desktop
    // session ending by force): the loaded entry screen's edits not
    // registered yet are registered without a word when the registration
    // takes them as they are (a coded line, both dates and the rate
    // accepted); the screen is then emptied and hidden. Otherwise nothing is
    // written and the stored document stays as it was. True when nothing
    // unregistered is left.
    static bool RegisterEditsOfEntryScreenUnasked();
    // The kind of the document on screen: the kind under which it was
    // started or opened. A showing for another kind starts a new document
    // of that kind.
    const QString& ShownKind() const { return shownKind_; }
    // Erases every document of the kind and starts a new one numbered 1.
    void DataAllDelete_Qvarl();

    // ---- dates, opening and saving ----------------------------------------
    // The four date texts from the date boxes of both frames, whichever is
    // shown, each era text with the letter of its era combo; they are kept in
    // IssueDate, IssueDateEra, ValidDate and ValidDateEra too. The print
    // engine reads the dates of its page header through it.
    DocumentDateTexts ReadDates();
    // The era frame is shown (和暦), not the western one.
    bool EraDatesShown() const;
    // The stored document of DocKind under the number in the number box; the
    // screen is not touched. A database error raises.
    StoredDocument OpenDocument() const;
    // The checks of the issue and validity date typed in frame Index (0 the
    // era frame, 1 the western one); with KeyAscii 13 a refused date is told
    // and the focus goes to the year box of the frame shown.
    bool CheckIssueDate(int Index, int KeyAscii);
    bool CheckKigenDate(int Index, int KeyAscii);
    // Stores the document on screen, its header and lines 1 to LineCount, in
    // one transaction. A date that is no date of its era, or a database that
    // refuses, is told; then nothing is stored, the screen stays as it was
    // and the result is false.
    bool SaveHeaderAndDetails();
    // The printer frame in PrinterPlace.
    PrinterFrame* Printers() const { return printerFrame; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    // ---- frame ----------------------------------------------------------
    // The job, customer, item, remark and unit caches read anew; a database
    // error is shown and the caches stay as they were.
    void ReloadCaches();
    // Fills the 20 unit combos from 単位テーブル, each keeping its unit.
    void GetTani();
    // The caption, number label, delete button and print check box of the
    // kind and mode.
    void ShowCaptions();
    // The era combos from the dates of the document: 平成 before 2019-05-01.
    void SetEraCombosFromDates();
    void ShowKindSwitch(const QString& kind);
    void ShowPage(int page);
    void WriteRowNumbers();

    // ---- the document on screen ---------------------------------------------
    // Clearing the screen for a new document and opening a typed number
    // from the document store.
    void ClearScreen();
    // False when the document could not be read, or the number holds the
    // lines of a lost header (the user was told).
    bool LoadByNumber();
    // Tells that the number typed holds lines without a header and proposes
    // the next free number in its place.
    void RefuseLinesWithoutHeader();
    void ShowDates();
    void UnlockLines();
    void SetLinesEnabled(bool enabled);
    void PaintRowColors(int row);

    // ---- event procedures -------------------------------------------------
    void txtTekCD_GotFocus(int Index);
    void optREKI_Click(int Index);
    void CmbGenE_Click();

    // ---- the line grid --------------------------------------------------------
    // Wires the grid's cells and buttons (from the constructor).
    void WireLines();
    void WireItemCodes();
    void WireCells();
    // The grid's cell arrays but the units.
    DocumentGrid LineGrid() const;
    // Empties the buffer and the 20 line rows; no row stays current.
    void ClearLineBuffer();
    // Shows the lines of the page shown in the 20 line rows.
    void ShowLinePage();
    // Turns to a page: its lines shown, its rows numbered, its first row current.
    void TurnToPage(int page);
    // The buffer line a line row shows: the number in its row-number cell.
    int LineOfRow(int row) const;
    // The row-number cells drawn from the current row.
    void DrawRowMark();
    void ResetLines();
    void ShowRemarkRowsWarning();
    void FocusFirstCodeCell();
    void GridKeyDown(int row, int& KeyCode, int Shift);
    void NextRemarkRow(int row);
    void PrevRemarkRow(int row);
    void cmdAtoGyo_Click();
    void cmdMaeGyo_Click();
    void cmdAtoPage_Click();
    void cmdMaePage_Click();
    void cmdAtoGyo_GotFocus();
    void cmdMaeGyo_GotFocus();
    void cmdAtoPage_GotFocus();
    void cmdMaePage_GotFocus();
    void txtTekCD_KeyDown(int Index, int& KeyCode, int Shift);

    LineBuffer lineBuffer_;
    bool linesLocked_ = false;

    // ---- dates, opening and saving ----------------------------------------
    void WireDates();
    void PlacePrinterFrame();
    // The dates of a document ("yyyy/mm/dd" or "") with their era texts, and
    // the era combos set to the eras they lie in.
    void ShowDocumentDates(const QString& issue, const QString& valid);
    void ShowEraLetters(const QString& issueLetter, const QString& validLetter);
    bool CheckDocumentDate(DocumentDate which, int Index, int KeyAscii);
    // True when both dates of the frame shown would be accepted; nothing is
    // told, stored or moved.
    bool DatesAccepted();
    DocumentDateBoxes DateBoxArrays() const;
    void DateBox_KeyPress(DateBox box, int Index, int& KeyAscii);
    void DateBox_GotFocus(DateBox box, int Index);
    void DateBox_LostFocus(DateBox box, int Index);
    void txtDateY_KeyPress(int Index, int& KeyAscii);
    void txtDateM_KeyPress(int Index, int& KeyAscii);
    void txtDateD_KeyPress(int Index, int& KeyAscii);
    void txtKigenY_KeyPress(int Index, int& KeyAscii);
    void txtKigenM_KeyPress(int Index, int& KeyAscii);
    void txtKigenD_KeyPress(int Index, int& KeyAscii);
    void txtDateY_GotFocus(int Index);
    void txtDateM_GotFocus(int Index);
    void txtDateD_GotFocus(int Index);
    void txtKigenY_GotFocus(int Index);
    void txtKigenM_GotFocus(int Index);
    void txtKigenD_GotFocus(int Index);
    void txtDateY_LostFocus(int Index);
    void txtDateM_LostFocus(int Index);
    void txtDateD_LostFocus(int Index);
    void txtKigenY_LostFocus(int Index);
    void txtKigenM_LostFocus(int Index);
    void txtKigenD_LostFocus(int Index);
    void CmbGenS_GotFocus();
    void CmbGenS_KeyPress(int& KeyAscii);
    void CmbGenE_KeyPress(int& KeyAscii);
    void optREKI_GotFocus(int Index);
    // Shows a stored document: its lines from line 1 on page 1, the header,
    // remarks and totals.
    void FillScreen(const StoredDocument& document);
    PartyBoxes Party() const;
    void Command1_Click();
    void Command2_Click();
    void CmbPrinter_Click();

    PrinterFrame* printerFrame = nullptr;
    // While set, the program itself sets the era combos from dates.
    bool settingEraLetters_ = false;

    // ---- subtotal groups and totals ------------------------------------------
    void AssignSubtotalGroup(int row);
    bool CheckSubtotalPlace(int row, long group);
    void RefuseSubtotalPlace(int row);
    void EnterSubtotalLine(int row);
    void SumSubtotalGroup(long group);
    // The three total labels from the buffer, by the one tax rule.
    void ShowTotals(int taxClass);
    void DrawTotals();
    // The tax class chosen in the tax combo.
    int TaxClassShown() const;
    // The rate in the rate box, read as the save and the print read it.
    double TaxRateShown() const;

    // ---- item codes -----------------------------------------------------------
    // What Enter in the code cell of a line row did with its code: taken
    // (typed, or the free or subtotal line picked), refused with the focus
    // left on the code cell, or an item picked from the list.
    enum class CodeEntry { Taken, Refused, Picked };
    CodeEntry EnterItemCode(int row);
    CodeEntry PickItem(int row, int line);
    ItemCacheLists ItemCache() const;
    void FocusTextCell(int row, bool selectWhole);
    void txtTekCD_KeyPress(int Index, int& KeyAscii);
    void txtTekCD_LostFocus(int Index);
    void txtTekCD_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void txtTekCD_Click(int Index);

    // ---- item texts and remarks ------------------------------------------------
    // Wires the text cells of the 25 rows and 備考入力終了 (from the constructor).
    void WireTexts();
    // The text of row Index's text cell into the line buffer (line rows) or
    // the remark arrays (remark rows); a changed stored text is an edit.
    void StoreRowText(int Index);
    // Enter in a remark row's code cell: the typed remark number, the free
    // remark 999, or the remark pick list for a blank number.
    void EnterRemarkCode(int row, int& KeyAscii);
    // The remark pick list for remark row `row`, and what its answer leaves.
    void PickRemark(int row, int slot);
    // The focus into a cell that a pick list has just filled, the caret
    // after its text and nothing selected, so that the keys typed next add
    // to the text rather than replace it.
    void TakePickedText(QLineEdit* cell);
    // The five remark rows' slots (0 to 4) from their row-number cells.
    int RemarkSlotOf(int row) const;
    void txtTekiyo_Click(int Index);
    void txtTekiyo_GotFocus(int Index);
    void txtTekiyo_KeyDown(int Index, int& KeyCode, int Shift);
    void txtTekiyo_KeyPress(int Index, int& KeyAscii);
    void txtTekiyo_KeyUp(int Index, int& KeyCode, int Shift);
    void txtTekiyo_Change(int Index);
    void txtTekiyo_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void txtTekiyo_LostFocus(int Index);
    void CmdReturn_Click();
    // A code cell's GotFocus event: the row's focus logic, unless a check on
    // leaving another cell took the focus back before the event ran.
    void txtTekCD_GotFocusEvent(int Index);
    // The text cell whose focus the row's focus logic sent on at once: its
    // check on leaving does not run (-1: none).
    int passedTextCell_ = -1;

    // ---- inserting, deleting and clearing lines ---------------------------------
    void WireLineOperations();
    // The start of 行追加, 行削除, 行以前ｸﾘｱ and 行以降ｸﾘｱ: no remark row
    // current and a line row marked current.
    bool LineOperationAllowed();
    enum class LineOperation { Insert, Delete, ClearBefore, ClearAfter };
    // A line operation on the current line, and the page shown again.
    void RunLineOperation(LineOperation operation);
    bool CheckCurrentRow();
    // The page shown again after a line operation, its rows numbered, the
    // totals drawn and the focus on the current row's code cell.
    void ShowLinesChanged(int row, bool blankCode);
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdMaeClear_Click();
    void cmdAtoClear_Click();
    void cmdAdd_GotFocus();
    void cmdDelete_GotFocus();
    void cmdMaeClear_GotFocus();
    void cmdAtoClear_GotFocus();

    // ---- quantity, unit, unit price and amount ---------------------------------
    void PresetUnit(int row);
    // Counts an edit when the cell's text differs from what it held last.
    void NoteCellEdit(const QWidget* cell);
    // The amount of the row's line from its quantity, unit and price (or as
    // typed, without `recompute`), shown and stored; the group and the totals
    // follow. False, and nothing changed, when the line, its group or the
    // total with tax would lie beyond the money type's range.
    bool AmountFollows(int row, bool recompute);
    bool AmountFits(int row, double amount);
    // The row's amount from its cells: quantity × price, or the amount cell.
    double ShownAmount(int row, bool recompute) const;
    // Quantity, price and amount in range, and the group and total with it.
    bool LineFits(int row, bool recompute);
    // After a key in a number cell: the amount follows, or the entry is
    // refused with a message and the cell goes back to `before`.
    void CellFollows(int row, QLineEdit* cell, const QString& before, bool recompute);
    // The cell's text before the edit now noted.
    QString TextBeforeEdit(const QWidget* cell) const;
    // A quantity, unit, price or amount on a line without a code.
    void CheckLineHasCode(int row, bool cellFilled);
    void txtSuryo_Click(int Index);
    void txtTanka_Click(int Index);
    void txtKingaku_Click(int Index);
    void txtSuryo_GotFocus(int Index);
    void CmbTani_GotFocus(int Index);
    void txtTanka_GotFocus(int Index);
    void txtKingaku_GotFocus(int Index);
    void NumberCell_KeyDown(int Index, int& KeyCode, int Shift);
    void CmbTani_KeyDown(int Index, int& KeyCode, int Shift);
    void txtSuryo_KeyPress(int Index, int& KeyAscii);
    void CmbTani_KeyPress(int Index, int& KeyAscii);
    void txtTanka_KeyPress(int Index, int& KeyAscii);
    void txtKingaku_KeyPress(int Index, int& KeyAscii);
    void txtSuryo_KeyUp(int Index, int& KeyCode, int Shift);
    void txtTanka_KeyUp(int Index, int& KeyCode, int Shift);
    void txtKingaku_KeyUp(int Index, int& KeyCode, int Shift);
    void CmbTani_KeyUp(int Index, int& KeyCode, int Shift);
    // The unit cell's text, trimmed, into its line (every edit of it).
    void TakeUnit(int Index);
    void CmbTani_Click(int Index);
    void txtSuryo_LostFocus(int Index);
    void CmbTani_LostFocus(int Index);
    void txtTanka_LostFocus(int Index);
    void txtKingaku_LostFocus(int Index);
    void txtSuryo_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void txtTanka_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void txtKingaku_MouseUp(int Index, int Button, int Shift, float X, float Y);

    TaxedTotal totals_;
    // The text of the amount cell when it got the focus.
    QString SavedAmountText;
    // The cell last edited and its text then, to count edits.
    const QWidget* editedCell_ = nullptr;
    QString editedText_;

    // ---- header fields: number, kana switch, tax, customer and job ----------
    // Customer and job as the four boxes show them.
    struct PartyTexts {
        QString tokuNo, tokuMei, kenNo, kenNm;
        bool operator!=(const PartyTexts& o) const
        {
            return tokuNo != o.tokuNo || tokuMei != o.tokuMei || kenNo != o.kenNo || kenNm != o.kenNm;
        }
    };
    void WireHeader();
    // Moves the focus to a control the user can reach; false when it is
    // hidden or disabled (or the form is not shown), the focus then stays.
    bool FocusIfShown(QWidget* control);
    // A number outside 1 to 99999 is told; true then.
    bool RefuseNumberOutOfRange(double number);
    // Opens the number in the number box: a stored document or a new one of
    // that number, its rows numbered from 1. False when it could not be read
    // or holds the lines of a lost header.
    bool LoadTypedNumber();
    void ShowKanaBox(bool kana);
    // Back to the number and name boxes; `keepBoxes` keeps what they hold.
    void LeaveKanaMode(bool keepBoxes);
    PartyTexts PartyShown() const;
    // A change of customer or job by an entry counts as an edit.
    void CountPartyChange(const PartyTexts& before);
    // The customer (true) or job cache read anew; a failure is told.
    void ReloadPartyCache(bool customers);
    void EnterCustomerNumber();
    void EnterJobNumber();
    // On from the customer to the job number box.
    void MoveToJob();
    // On from the job to the issue date's year box.
    void MoveToIssueDate();
    // The name boxes: every key but Enter edits the name (NameKey false);
    // a name too wide is told on Enter and keeps the focus (true).
    void NameBox_KeyDown(int& KeyCode, int Shift);
    bool NameKey(int& KeyAscii);
    bool RefuseWideName(QLineEdit* box, const QString& what, int width, const QString& title);
    void txtQvarNo_Change();
    void txtQvarNo_GotFocus();
    void txtQvarNo_KeyPress(int& KeyAscii);
    void txtQvarNo_LostFocus();
    void chkKana_Click();
    void chkKana_GotFocus();
    void chkKana_KeyPress(int& KeyAscii);
    void cmbTax_Click();
    void cmbTax_GotFocus();
    void cmbTax_KeyPress(int& KeyAscii);
    void txtTax_GotFocus();
    // No rate within 0 to 100 in the rate box (an empty box too): told, and
    // the box back to the last rate it took.
    bool RateRefused();
    void txtTax_KeyPress(int& KeyAscii);
    void txtTax_KeyUp(int& KeyCode, int Shift);
    void txtTax_LostFocus();
    // The rate the box held when it last got the focus, or took since.
    QString rateOnFocus_;
    void txtTokuNo_GotFocus();
    void txtTokuNo_KeyPress(int& KeyAscii);
    void txtTokuMei_GotFocus();
    void txtTokuMei_KeyPress(int& KeyAscii);
    void txtKana_GotFocus();
    void txtKana_KeyPress(int& KeyAscii);
    void txtKenNO_GotFocus();
    void txtKenNO_KeyPress(int& KeyAscii);
    void txtKenNM_GotFocus();
    void txtKenNM_KeyPress(int& KeyAscii);
    // While set, clearing the kana switch leaves the customer boxes as they are.
    bool keepPartyBoxes_ = false;

    // The controls of Quarvelsho.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::Quarvelsho> controls_;
    Ui::Quarvelsho& ui;
    vb::ControlArray<QLineEdit> txtMsgNO;
    vb::ControlArray<QLineEdit> txtTekCD;
    vb::ControlArray<QLineEdit> txtTekiyo;
    vb::ControlArray<QLineEdit> txtSuryo;
    vb::ControlArray<QComboBox> CmbTani;
    vb::ControlArray<QLineEdit> txtTanka;
    vb::ControlArray<QLineEdit> txtKingaku;
    vb::ControlArray<QLineEdit> txtShokei;
    vb::ControlArray<QGroupBox> frmDate;
    vb::ControlArray<QRadioButton> optREKI;
    vb::ControlArray<QLineEdit> txtDateY;
    vb::ControlArray<QLineEdit> txtDateM;
    vb::ControlArray<QLineEdit> txtDateD;
    vb::ControlArray<QLineEdit> txtKigenY;
    vb::ControlArray<QLineEdit> txtKigenM;
    vb::ControlArray<QLineEdit> txtKigenD;
    vb::ControlArray<QLabel> Label27;

    MasterCaches caches_;
    // The count of master writes when the caches were last read anew.
    long cachesRead_ = -1;
    Mode mode_ = Mode::NewDocument;
    int page_ = 1;
    int currentRow_ = -1;
    // While set, a click on the era options is stored as the era choice.
    bool EraSaveEnabled = false;
    QString FocusCodeText;
    bool RemarkRowActive = false;
    bool SaveAfterPrint = false;
    bool PrintDone = false;

    // ---- the document commands ----------------------------------------------
    friend class EntryPrintSource;
    friend class ScreenPrintSource;
    void WireCommands();
    // Today's dates, the next free number and 外税 for the new document;
    // run by the activation when the number box is empty.
    void NewDocumentDefaults();
    // The dates of a new document made today, shown in the date boxes.
    void ShowNewDocumentDates();
    // The next free number of the kind into the number box and NextDocNo;
    // false, with the user told, when no number is left or the database
    // refused (the number box is then empty).
    bool ProposeNextNumber();
    // The ways a document on screen is stored: 登録, the save of the edits
    // for 印刷, and the save without a word at the desktop session's end.
    enum class StoreWay { Register, ForPrint, Unasked };
    // Stores the document on screen, whichever way: 登録's checks first (the
    // rate being typed, a line with an item code, both dates), each refusal
    // told as `way` tells (not at all when Unasked); then `beforeWriting`,
    // which may stop it, then the header and lines. True when stored.
    bool StoreDocument(StoreWay way, const std::function<bool()>& beforeWriting = {});
    // True when 登録's checks refuse the document on screen, told as `way`
    // tells.
    bool StoreRefused(StoreWay way);
    // Deletes the stored document of the number box and starts a new one.
    void DeleteDocument();
    // The print of the stored document; true when its pages went out.
    bool PrintStoredDocument();
    // Asks whether the edits on screen that are not registered yet are to be
    // registered, with `buttons`; Yes registers them (telling the short
    // message). The answer.
    int AskToRegisterEdits(int buttons);
    // Registers the edits without a message when the registration takes
    // them as they are; true when nothing unregistered is left.
    bool RegisterEditsUnasked();
    // Runs `settle` over the loaded entry screen when it holds edits not
    // registered yet, as SettleEditsOfEntryScreen describes.
    static bool SettleOverEntryScreen(const QString& nextKind, bool (Quarvelsho::*settle)());
    int AskToRegister(const QString& question, int buttons, const QString& title);
    // Clears the screen for a new document and hides the form (終了, and No to
    // the new-document question after a print).
    void LeaveToMenu();
    // A new document under the next free number, and the number box emptied,
    // so that the next showing starts afresh.
    void ClearForNextShowing();
    // An empty document of DocKind in place of one of another kind, when
    // the screen is shown for another kind than its document's.
    void StartShownKind();
    // The kind of the document on screen (ShownKind).
    QString shownKind_;
    // While set, the screen is shown for SettleEditsOfEntryScreen's
    // question and its activation changes nothing.
    bool settling_ = false;
    // The work copy written back after a print; false, with the user told,
    // when the database refused.
    bool PutBackWorkCopy();
    // The number whose stored version 印刷 set aside.
    long workCopyNumber_ = 0;
    // The index of the date frame shown: 0 the era frame, 1 the western one.
    int ShownDateFrame() const;
    void cmdCancel_GotFocus();
    void cmdSet_GotFocus();
    void cmdPrint_GotFocus();
    void cmdEsc_GotFocus();
    void cmdQvarDelete_GotFocus();

    // A second click or key on a command while it runs does nothing.
    vb::CommandLatch setRunning_;
    vb::CommandLatch printRunning_;
    vb::CommandLatch deleteRunning_;
    vb::CommandLatch eraseRunning_;
};
