/*
 * Runs a master form whose numbered slots each hold one text, with the table, columns, messages
 * and small differences taken from the SlotTextMasterTexts given at construction. Attach has to
 * run before any handler, since it sets the controls they use. ShowCodeRecord puts a found slot's
 * code into the code label, and registering writes to the slot the label names, not to the one
 * typed. Writes pass through WriteText, ClearSlot and ClearAllSlots, which a derived form may
 * replace; afterwards the list is read again and the command ends in btnReturn_Click.
 */
#include "masters/SlotTextMaster.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/MasterPattern.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Grid.h"

using namespace vb;

// The base is built from the parameter because texts_, a copy kept for the form's lifetime, does
// not exist yet at that point.
SlotTextMaster::SlotTextMaster(const SlotTextMasterTexts& texts)
    : MasterListForm({texts.formName, texts.table, texts.codeField, texts.textField, texts.scrollBars}),
      texts_(texts)
{
}

SlotTextMaster::~SlotTextMaster() = default;

void SlotTextMaster::Attach(const MasterListControls& controls, QLineEdit* text, const QString& listCaption,
                            const QString& textCaption)
{
    c_ = controls;
    txtKykNa_ = text;
    AttachList(c_, listCaption, textCaption);

    MaxLength(txtKykNa_, texts_.textBytes);
    IMEMode(txtKykNa_, vbIMEHiragana);

    OnKeyDown(c_.codeBox, &SlotTextMaster::txtKykCd_KeyDown);
    OnKeyDown(txtKykNa_, &SlotTextMaster::txtKykNa_KeyDown);
    OnGotFocus(txtKykNa_, &SlotTextMaster::Box_GotFocus);
}

QString SlotTextMaster::SlotQuery() const
{
    // slotColumns has to end in a blank, as FROM follows it directly; the blank added after the
    // table name does the same for WHERE.
    return texts_.slotColumns + QStringLiteral("FROM ") + texts_.table + QStringLiteral(" ");
}

QString SlotTextMaster::SlotQuery(long code) const
{
    return SlotQuery() + QStringLiteral("WHERE ") + texts_.codeField + QStringLiteral(" = ") + QString::number(code);
}

QString SlotTextMaster::ListQuery() const
{
    return texts_.listQuery.isEmpty() ? MasterListForm::ListQuery() : texts_.listQuery;
}

bool SlotTextMaster::OutOfRange(long code) const
{
    // Where the master tests no range, every code passes here, and a code without a slot shows
    // only when its row is not found.
    return texts_.rangeTest && !IsEditedSlot(code);
}

DAO::Database& SlotTextMaster::Db() const
{
    // The form does not own this handle, so the database has to outlive it.
    return texts_.db ? *texts_.db : MasterListForm::Db();
}

QStringList SlotTextMaster::PanelTexts() const
{
    return {Text(txtKykNa_)};
}

void SlotTextMaster::NoSlotMessage()
{
    MsgBox(texts_.rangeMessage, vbOKOnly);
}

bool SlotTextMaster::WriteText(long code, const QString& text)
{
    return WriteSlot(Db(), SlotQuery(code), texts_.textField, text);
}

void SlotTextMaster::ClearSlot(long code)
{
    // The row itself stays and its text becomes one blank, so the slot keeps its number.
    WriteSlot(Db(), SlotQuery(code), texts_.textField, QStringLiteral(" "));
}

void SlotTextMaster::ClearAllSlots()
{
    WriteAllSlots(Db(), texts_.table, {Blanked(texts_.textField)});
}

void SlotTextMaster::Form_Load()
{
    // Set before the base's load step, so that step already runs with this path.
    if (texts_.setsDbPath)
        DbPath = AppDrive + QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb");
    MasterListForm::Form_Load();
}

void SlotTextMaster::ShowCodeRecord()
{
    const long code = SlotCode(Text(c_.codeBox));
    if (OutOfRange(code)) {
        MsgBox(texts_.rangeMessage, vbOKOnly);
    } else {
        DAO::Recordset rs = Db().OpenRecordset(SlotQuery(code), dbOpenDynaset);
        // Without a row, the label and the text box keep what they showed before.
        if (!rs.Eof()) {
            Caption(c_.codeLabel, ThreeDigitCode(Text(c_.codeBox)));
            const Variant text = rs(texts_.textField);
            if (text.isNull()) {
                Text(txtKykNa_, QString());
            } else {
                Text(txtKykNa_, text.toText());
                SelectAll(txtKykNa_);
            }
            PanelShown();
        }
        rs.Close();
    }
    // Done in every case, even after the range message, so the list is also asked for a code that
    // was refused.
    FindSlot(Data().Recordset(), texts_.codeField, code);
}

bool SlotTextMaster::EditsSlot(long code) const
{
    return code >= FirstSlot && code <= texts_.lastSlot;
}

void SlotTextMaster::ShowTypedSlot()
{
    UnmarkRows(*c_.list, true);
    const long code = SlotCode(Text(c_.codeBox));
    // The panel changes only when the list has the typed code; otherwise nothing is shown and no
    // message appears.
    if (FindSlot(Data().Recordset(), texts_.codeField, code))
        ShowCodeRecord();
}

void SlotTextMaster::txtKykCd_KeyDown(int& KeyCode, int Shift)
{
    CodeBoxKeyDown(KeyCode, Shift, txtKykNa_);
}

void SlotTextMaster::txtKykNa_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        SetFocus(c_.btnRejist);
    } else if (KeyCode == vbKeyUp) {
        // Up is swallowed even where it does not cancel, so the text box never handles it.
        KeyCode = 0;
        if (texts_.upCancels)
            btnReturn_Click();
    }
}

void SlotTextMaster::btnRejist_Click()
{
    if (!CodeBoxNamesShownSlot())
        return;
    const long code = SlotCode(Caption(c_.codeLabel));
    // Stored before the checks, so it holds the label's code even when nothing gets written.
    MasterSaveCode = code;
    // No slot shown yet (or its row gone): nothing to write.
    if (code < FirstSlot || OutOfRange(code)) {
        NoSlotMessage();
        return;
    }
    // A refused text leaves the panel and the list as they are, so the entry can be corrected.
    if (!AcceptText())
        return;
    if (!WriteText(code, Trim(Text(txtKykNa_)))) {
        NoSlotMessage();
        return;
    }
    ReopenList();
    RefreshList(true);
    btnReturn_Click();
    // The next number typed goes into NO=, never over the name just stored
    // (the job master's row change has put the focus in the name box).
    if (c_.codeBox->isEnabled() && Visible(c_.codeBox) && ActiveControl() != c_.codeBox) {
        SetFocus(c_.codeBox);
        DoEvents();
    }
}

void SlotTextMaster::btnReturn_Click()
{
    if (texts_.cancelEmptiesText)
        Text(txtKykNa_, QString());
    ShowLabelSlotAgain();
}

void SlotTextMaster::btnDelete_Click()
{
    // The code box takes the shown slot's code back, so that the range
    // message is not given a second time for the same code; without a range
    // a code with no slot only beeps.
    DeleteCodeBoxSlot([this](long code) { return !OutOfRange(code); }, texts_.deletePrefix,
                      [this] {
                          if (texts_.rangeTest)
                              MsgBox(texts_.rangeMessage, vbOKOnly);
                          else
                              Beep();
                      },
                      [this](long code) { ClearSlot(code); });
    // Both steps follow whether or not a slot was erased.
    RefreshList(false);
    btnReturn_Click();
}

void SlotTextMaster::btnAllDelete_Click()
{
    // No is the default button, so pressing Enter at once erases nothing.
    const bool clear = MsgBox(texts_.bulkQuestion, vbYesNo + vbQuestion + vbDefaultButton2, EmptyTitle()) == vbYes;
    if (clear)
        ClearAllSlots();
    AllDeleteDone();
    // After Yes every slot was written, so the list is read anew; after No a refresh is enough.
    if (clear)
        ReadWrittenList();
    else
        RefreshList(false);
    btnReturn_Click();
}
