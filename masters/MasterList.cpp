#include "masters/MasterList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/CenterForm.h"
#include "common/Module1.h"
#include "common/UnregisteredEdits.h"
#include "db/Hannbai.h"
#include "masters/FINDDLG.h"
#include "masters/MasterPattern.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Grid.h"

using namespace vb;

namespace {

// Raises a count (a re-reading, a walk) for the lifetime of one.
struct Reading {
    explicit Reading(int& count) : count_(count) { ++count_; }
    ~Reading() { --count_; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    int& count_;
};

} // namespace

MasterListForm::MasterListForm(const MasterListNames& names)
    : names_(names)
{
    data_.setConnect(QStringLiteral("Access 2000;"));
    data_.setDatabaseName(QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb"));
    data_.setRecordSource(names_.table);
    // The load opens the list: binding the grid before it reads no rows.
    data_.setOpensOnUse(false);
}

MasterListForm::~MasterListForm()
{
    if (c_.list)
        c_.list->DataSource(nullptr);
}

void MasterListForm::AttachList(const MasterListControls& controls, const QString& codeCaption,
                                const QString& textCaption)
{
    c_ = controls;
    Grid* list = c_.list;
    list->DataSource(&data_);
    list->SetColumns({names_.codeField, names_.textField});
    list->Columns(0).Caption(codeCaption);
    list->Columns(1).Caption(textCaption);
    // The code narrow, the text over the rest of the list.
    list->Columns(0).Width(Width(list) * 0.14);
    list->Columns(1).Width(Width(list) * 0.80);
    list->MarqueeStyle(dbgNoMarquee);
    list->MultiSelect(dbgMultiSelectSimple);
    list->HeadLines(1.5);
    list->ScrollBars(names_.scrollBars);
    IMEMode(c_.codeBox, vbIMEDisable);

    // The code box comes first in the tab order: the form opens with the
    // focus in it, where the activation has put the first free slot's code.
    c_.codeBox->setFocus(Qt::OtherFocusReason);

    OnRowColChange(list, &MasterListForm::List_RowColChange);
    OnGotFocus(list, &MasterListForm::List_GotFocus);
    OnLostFocus(list, &MasterListForm::List_LostFocus);
    OnMouseDown(list, &MasterListForm::List_MouseDown);
    OnKeyPress(c_.codeBox, &MasterListForm::txtKykCd_KeyPress);
    OnGotFocus(c_.codeBox, &MasterListForm::Box_GotFocus);
    OnLostFocus(c_.codeBox, &MasterListForm::txtKykCd_LostFocus);
    OnClick(c_.btnRejist, &MasterListForm::Clicked<&MasterListForm::btnRejist_Click>);
    OnClick(c_.btnReturn, &MasterListForm::Clicked<&MasterListForm::btnReturn_Click>);
    OnClick(c_.btnSerch, &MasterListForm::Clicked<&MasterListForm::btnSerch_Click>);
    OnClick(c_.btnDelete, &MasterListForm::Clicked<&MasterListForm::btnDelete_Click>);
    OnClick(c_.btnAllDelete, &MasterListForm::Clicked<&MasterListForm::btnAllDelete_Click>);
    OnClick(c_.btnExit, &MasterListForm::Clicked<&MasterListForm::btnExit_Click>);
}

DAO::Database& MasterListForm::Db() const
{
    return DaoDb;
}

QString MasterListForm::ListQuery() const
{
    return QStringLiteral("SELECT * FROM ") + names_.table + QStringLiteral(" ");
}

void MasterListForm::ReopenList()
{
    const Reading reading(listReading_);
    data_.setRecordset(Db().OpenRecordset(ListQuery(), dbOpenDynaset));
    DoEvents();
}

void MasterListForm::RefreshList(bool rebind)
{
    const Reading reading(listReading_);
    // Reading the rows again goes back to the first; the list stays on its row.
    const long row = data_.Recordset().AbsolutePosition();
    data_.Refresh();
    DAO::Recordset rs = data_.Recordset();
    if (row >= 0 && row < rs.RecordCount())
        rs.setAbsolutePosition(row);
    if (rebind) {
        c_.list->ReBind();
        DoEvents();
    }
    c_.list->Refresh();
    DoEvents();
}

void MasterListForm::ReadWrittenList()
{
    const Reading reading(listReading_);
    // The new recordset is put on the slot of the code label before the
    // list shows it, where キャンセル moves the list next: the list goes
    // there once, without a row change on its way from the first row.
    DAO::Recordset rs = Db().OpenRecordset(ListQuery(), dbOpenDynaset);
    const long code = SlotCode(Caption(c_.codeLabel));
    while (!rs.Eof() && !(rs(names_.codeField).type() == Variant::Type::Integer && rs(names_.codeField).toInteger() == code))
        rs.MoveNext();
    if (rs.Eof() && !rs.Bof())
        rs.MoveFirst();
    data_.setRecordset(rs);
}

void MasterListForm::Form_Load()
{
    data_.setRecordset(Db().OpenRecordset(ListQuery(), dbOpenDynaset));
    DoEvents();
    KeyPreview(true);
    BackColor(0xC0FFC0);
    CenterForm(*this);
}

void MasterListForm::showEvent(QShowEvent* event)
{
    shownNow_ = true;
    Form::showEvent(event);
}

void MasterListForm::Form_Activate()
{
    LastFormName = names_.formName;
    if (!shownNow_)
        return;
    shownNow_ = false;
    ActivateShowing();
}

void MasterListForm::ActivateShowing()
{
    {
        const Reading walk(walking_);
        MoveToFirstFreeSlot(*c_.list, data_, 1, Db());
    }
    // Each row passed on the way was marked by its row change: the slot
    // shown is marked alone.
    UnmarkRows(*c_.list, false);
    MarkCurrentRow(*c_.list);
    Text(c_.codeBox, Trim(c_.list->Columns(0).Text()));
    // The panel shows the slot of that code as it is stored now, as Enter
    // would show it (the walk shows none when the list stays on its row).
    if (EditsSlot(SlotCode(Text(c_.codeBox))))
        ShowCodeRecord();
    // Every showing starts in NO= with its code selected, so that a number
    // typed takes its place.
    SetFocus(c_.codeBox);
    SelectAll(c_.codeBox);
}

void MasterListForm::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    MasterSaveCode = 0;
    // A command started by its key never stops the program: a refused write
    // is told, any other error ends the key quietly.
    try {
        switch (KeyCode) {
        case vbKeyF1: KeyCode = 0; btnSerch_Click(); return;
        case vbKeyF3: KeyCode = 0; btnDelete_Click(); return;
        case vbKeyF5: KeyCode = 0; btnAllDelete_Click(); return;
        case vbKeyF9: KeyCode = 0; btnRejist_Click(); return;
        case vbKeyF10: KeyCode = 0; btnReturn_Click(); return;
        case vbKeyEscape: KeyCode = 0; btnExit_Click(); return;
        default: break;
        }
        if (gridHasFocus_)
            PageList(*c_.list, data_, KeyCode, c_.codeBox, names_.codeField);
    } catch (const MasterWriteError& e) {
        KeyCode = 0;
        ShowWriteFailure(e);
    } catch (const RuntimeError&) {
        KeyCode = 0;
    }
}

template <void (MasterListForm::*Command)()>
void MasterListForm::Clicked()
{
    try {
        (this->*Command)();
    } catch (const MasterWriteError& e) {
        ShowWriteFailure(e);
    }
}

void MasterListForm::List_RowColChange(const Variant& LastRow, int LastCol)
{
    (void)LastCol;
    if (listReading_ > 0)
        return;
    // Only the column changed: no new row to show.
    if (LastRow.isEmpty() || LastRow != c_.list->Bookmark()) {
        MarkCurrentRow(*c_.list);
        if (MasterSaveCode == 0)
            Text(c_.codeBox, c_.list->Columns(0).Text());
        SelectAll(c_.codeBox);
        if (!Walking())
            DoEvents();
        ShowNewRow();
    }
    RowChangeDone();
}

void MasterListForm::List_GotFocus()
{
    gridHasFocus_ = true;
}

void MasterListForm::List_LostFocus()
{
    gridHasFocus_ = false;
}

void MasterListForm::List_MouseDown(int Button, int Shift, float X, float Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    MasterSaveCode = 0;
}

void MasterListForm::txtKykCd_KeyPress(int& KeyAscii)
{
    FilterCodeKeyPress(KeyAscii);
}

bool MasterListForm::EditsSlot(long code) const
{
    return IsEditedSlot(code);
}

void MasterListForm::txtKykCd_LostFocus()
{
    // Only a number the user has typed and not taken yet: one the program
    // put there (the list's row) is the slot shown already.
    if (!c_.codeBox->isModified())
        return;
    c_.codeBox->setModified(false);
    // The slot shown typed again: it is shown already, with what was typed
    // into it.
    if (CodeBoxIsShownSlot())
        return;
    try {
        ShowTypedSlot();
    } catch (const MasterWriteError& e) {
        ShowWriteFailure(e);
    }
    MasterSaveCode = 0;
}

void MasterListForm::CodeBoxKeyDown(int& KeyCode, int Shift, QWidget* next)
{
    FilterCodeKeyDown(KeyCode, Shift);
    if (KeyCode != vbKeyReturn)
        return;
    ShowTypedSlot();
    c_.codeBox->setModified(false);
    SelectAll(c_.codeBox);
    KeyCode = 0;
    MasterSaveCode = 0;
    SetFocus(next);
}

bool MasterListForm::CodeBoxIsShownSlot() const
{
    return SlotCode(Text(c_.codeBox)) == SlotCode(Caption(c_.codeLabel));
}

bool MasterListForm::CodeBoxNamesShownSlot()
{
    if (CodeBoxIsShownSlot())
        return true;
    // With a slot shown and a slot typed: the typed one waits for Enter.
    if (EditsSlot(SlotCode(Text(c_.codeBox))) && SlotCode(Caption(c_.codeLabel)) >= FirstSlot)
        MsgBox(QStringLiteral("NO欄の番号の内容が、まだ表示されていません。\r\n\r\n")
                   + QStringLiteral("Enterキーを押して内容を表示してから、登録して下さい。"),
               vbOKOnly + vbExclamation);
    else
        NoSlotMessage();
    SetFocus(c_.codeBox);
    SelectAll(c_.codeBox);
    return false;
}

void MasterListForm::Box_GotFocus()
{
    if (QWidget* box = ActiveControl())
        SelectAll(box);
}

void MasterListForm::ShowLabelSlotAgain()
{
    SetFocus(c_.codeBox);
    const long code = SlotCode(Caption(c_.codeLabel));
    UnmarkRows(*c_.list, false);
    FindSlot(data_.Recordset(), names_.codeField, code);
    List_RowColChange(Variant(), 0);
}

void MasterListForm::btnSerch_Click()
{
    MasterSaveCode = 0;
    const QString text = Forms::Get<FINDDLG>()->GetString();
    if (text.isEmpty())
        return;
    DAO::Recordset rs = data_.Recordset();
    const QString kept = rs.Bookmark();
    if (!FindLike(data_, names_.textField, ContainsPattern(text))) {
        rs.setBookmark(kept);
        Beep();
    } else if (c_.list->SelBookmarks().Count() > 0) {
        c_.list->SelBookmarks().Remove(0);
    }
}

void MasterListForm::btnExit_Click()
{
    MasterSaveCode = 0;
    const bool settled = SettleTypedSlot();
    MasterSaveCode = 0;
    if (!settled)
        return;
    RefreshList(false);
    Leaving();
    Hide();
}

void MasterListForm::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode != vbFormControlMenu)
        return;
    try {
        if (!SettleTypedSlot())
            Cancel = 1;
    } catch (const MasterWriteError& e) {
        Cancel = 1;
        ShowWriteFailure(e);
    }
    MasterSaveCode = 0;
}

bool MasterListForm::SlotTyped() const
{
    // No slot shown: there is nothing 登録 could write.
    return SlotCode(Caption(c_.codeLabel)) >= FirstSlot && !shownTexts_.isEmpty() && PanelTexts() != shownTexts_;
}

bool MasterListForm::SettleTypedSlot()
{
    if (!SlotTyped())
        return true;
    const int answer = MsgBox(UnregisteredEditsQuestion(), vbYesNoCancel, UnregisteredEditsTitle());
    if (answer == vbNo) {
        btnReturn_Click();
        return true;
    }
    if (answer != vbYes)
        return false;
    btnRejist_Click();
    // A registration refused keeps the typed texts, and the form with them.
    return PanelTexts() == shownTexts_;
}

void MasterListForm::DeleteCodeBoxSlot(const std::function<bool(long)>& edited, const QString& prefix,
                                       const std::function<void()>& refuse, const std::function<void(long)>& clear)
{
    const long code = SlotCode(Text(c_.codeBox));
    if (!edited(code) || !FindSlot(Data().Recordset(), names_.codeField, code)) {
        MasterSaveCode = 0;
        refuse();
        return;
    }
    MasterSaveCode = code;
    // A Null text asks about an empty one.
    const QString text = NzText(Data().Recordset()(names_.textField));
    const QString question =
        prefix + QString::number(code) + QStringLiteral(" ") + text + QStringLiteral("を削除してもよろしいですか？");
    if (MsgBox(question, vbYesNo + vbQuestion, EmptyTitle()) == vbYes) {
        clear(code);
        ReopenList();
    }
}

namespace {

// The master forms on the screen.
QList<QPointer<MasterListForm>> MastersShown()
{
    QList<QPointer<MasterListForm>> shown;
    for (Form* form : Forms::Loaded())
        if (auto* master = qobject_cast<MasterListForm*>(form); master && master->Visible())
            shown << master;
    return shown;
}

} // namespace

bool MasterListForm::TypedSlotShown()
{
    for (const QPointer<MasterListForm>& master : MastersShown())
        if (master->SlotTyped())
            return true;
    return false;
}

bool MasterListForm::SettleTypedSlotsShown()
{
    for (const QPointer<MasterListForm>& master : MastersShown()) {
        if (!master || !master->SlotTyped())
            continue;
        try {
            if (!master->SettleTypedSlot())
                return false;
        } catch (const MasterWriteError& e) {
            ShowWriteFailure(e);
            return false;
        }
        MasterSaveCode = 0;
    }
    return true;
}

void MasterListForm::RegisterTypedSlotsUnasked()
{
    for (const QPointer<MasterListForm>& master : MastersShown()) {
        if (!master || !master->SlotTyped() || !master->CodeBoxIsShownSlot() || !master->RegisterWouldTake())
            continue;
        try {
            master->btnRejist_Click();
        } catch (const MasterWriteError& e) {
            ShowWriteFailure(e);
        }
        MasterSaveCode = 0;
    }
}
