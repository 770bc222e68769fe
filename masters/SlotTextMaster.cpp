#include "masters/SlotTextMaster.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/CenterForm.h"
#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/FINDDLG.h"
#include "masters/MasterPattern.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Grid.h"

using namespace vb;

namespace {

constexpr long FirstSlot = 1;
constexpr long LastSlot = 400;

} // namespace

SlotTextMaster::SlotTextMaster(const SlotTextMasterTexts& texts)
    : texts_(texts)
{
    data_.setConnect(QStringLiteral("Access 2000;"));
    data_.setDatabaseName(QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb"));
    data_.setRecordSource(texts_.table);
}

SlotTextMaster::~SlotTextMaster()
{
    if (c_.list)
        c_.list->DataSource(nullptr);
}

void SlotTextMaster::Attach(const Controls& controls, const QString& listCaption, const QString& textCaption)
{
    c_ = controls;
    Grid& list = *c_.list;
    list.DataSource(&data_);
    list.SetColumns({texts_.codeField, texts_.textField});
    list.Columns(0).Caption(listCaption);
    list.Columns(1).Caption(textCaption);
    // The code narrow, the text over the rest of the list.
    list.Columns(0).Width(Width(c_.list) * 0.14);
    list.Columns(1).Width(Width(c_.list) * 0.80);
    list.MarqueeStyle(dbgNoMarquee);
    list.MultiSelect(dbgMultiSelectSimple);
    list.HeadLines(1.5);
    list.ScrollBars(texts_.scrollBars);

    MaxLength(c_.txtKykNa, texts_.textBytes);
    IMEMode(c_.txtKykNa, vbIMEHiragana);
    IMEMode(c_.txtKykCd, vbIMEDisable);

    OnRowColChange(c_.list, &SlotTextMaster::List_RowColChange);
    OnGotFocus(c_.list, &SlotTextMaster::List_GotFocus);
    OnLostFocus(c_.list, &SlotTextMaster::List_LostFocus);
    OnMouseDown(c_.list, &SlotTextMaster::List_MouseDown);
    OnKeyDown(c_.txtKykCd, &SlotTextMaster::txtKykCd_KeyDown);
    OnKeyPress(c_.txtKykCd, &SlotTextMaster::txtKykCd_KeyPress);
    OnGotFocus(c_.txtKykCd, &SlotTextMaster::Text_GotFocus);
    OnKeyDown(c_.txtKykNa, &SlotTextMaster::txtKykNa_KeyDown);
    OnGotFocus(c_.txtKykNa, &SlotTextMaster::Text_GotFocus);
    OnClick(c_.btnRejist, &SlotTextMaster::btnRejist_Click);
    OnClick(c_.btnReturn, &SlotTextMaster::btnReturn_Click);
    OnClick(c_.btnSerch, &SlotTextMaster::btnSerch_Click);
    OnClick(c_.btnDelete, &SlotTextMaster::btnDelete_Click);
    OnClick(c_.btnAllDelete, &SlotTextMaster::btnAllDelete_Click);
    OnClick(c_.btnExit, &SlotTextMaster::btnExit_Click);
}

QString SlotTextMaster::SlotQuery() const
{
    return texts_.slotColumns + QStringLiteral("FROM ") + texts_.table + QStringLiteral(" ");
}

QString SlotTextMaster::SlotQuery(long code) const
{
    return SlotQuery() + QStringLiteral("WHERE ") + texts_.codeField + QStringLiteral(" = ") + QString::number(code);
}

QString SlotTextMaster::ListQuery() const
{
    if (!texts_.listQuery.isEmpty())
        return texts_.listQuery;
    return QStringLiteral("SELECT * FROM ") + texts_.table + QStringLiteral(" ");
}

bool SlotTextMaster::OutOfRange(long code) const
{
    return texts_.rangeTest && (code < FirstSlot || code > LastSlot);
}

DAO::Database& SlotTextMaster::Db() const
{
    return texts_.db ? *texts_.db : DaoDb;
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
    WriteSlot(Db(), SlotQuery(code), texts_.textField, QStringLiteral(" "));
}

void SlotTextMaster::ClearAllSlots()
{
    WriteAllSlots(Db(), SlotQuery(), texts_.textField, QStringLiteral(" "));
}

void SlotTextMaster::ReopenList()
{
    ::ReopenList(data_, Db(), ListQuery(), listReading_);
}

void SlotTextMaster::RefreshList(bool rebind)
{
    ::RefreshList(data_, *c_.list, rebind, listReading_);
}

void SlotTextMaster::Form_Load()
{
    if (texts_.setsDbPath)
        DbPath = AppDrive + QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb");
    data_.setRecordset(Db().OpenRecordset(ListQuery(), dbOpenDynaset));
    DoEvents();
    KeyPreview(true);
    BackColor(0xC0FFC0);
    CenterForm(*this);
}

void SlotTextMaster::showEvent(QShowEvent* event)
{
    shownNow_ = true;
    Form::showEvent(event);
}

void SlotTextMaster::Form_Activate()
{
    LastFormName = texts_.formName;
    if (!shownNow_)
        return;
    shownNow_ = false;
    MoveToFirstFreeSlot(*c_.list, data_, 1);
    Text(c_.txtKykCd, Trim(c_.list->Columns(0).Text()));
}

void SlotTextMaster::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    MasterKeyDown(KeyCode,
                  {[this] { btnSerch_Click(); }, [this] { btnDelete_Click(); }, [this] { btnAllDelete_Click(); },
                   [this] { btnRejist_Click(); }, [this] { btnReturn_Click(); }, [this] { btnExit_Click(); }},
                  gridHasFocus_, *c_.list, data_, c_.txtKykCd, texts_.codeField);
}

void SlotTextMaster::List_RowColChange(const Variant& LastRow, int LastCol)
{
    (void)LastCol;
    if (!MarkNewRow(*c_.list, LastRow, c_.txtKykCd, listReading_))
        return;
    ShowCodeRecord();
}

void SlotTextMaster::List_GotFocus()
{
    gridHasFocus_ = true;
}

void SlotTextMaster::List_LostFocus()
{
    gridHasFocus_ = false;
}

void SlotTextMaster::List_MouseDown(int Button, int Shift, float X, float Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    MasterSaveCode = 0;
}

void SlotTextMaster::ShowCodeRecord()
{
    const long code = SlotCode(Text(c_.txtKykCd));
    if (OutOfRange(code)) {
        MsgBox(texts_.rangeMessage, vbOKOnly);
    } else {
        DAO::Recordset rs = Db().OpenRecordset(SlotQuery(code), dbOpenDynaset);
        if (!rs.Eof()) {
            Caption(c_.lblKakCd, ThreeDigitCode(Text(c_.txtKykCd)));
            const Variant text = rs(texts_.textField);
            if (text.isNull()) {
                Text(c_.txtKykNa, QString());
            } else {
                Text(c_.txtKykNa, text.toText());
                SelectAll(c_.txtKykNa);
            }
        }
        rs.Close();
    }
    FindSlot(data_.Recordset(), texts_.codeField, code);
}

void SlotTextMaster::txtKykCd_KeyDown(int& KeyCode, int Shift)
{
    FilterCodeKeyDown(KeyCode, Shift);
    if (KeyCode != vbKeyReturn)
        return;
    UnmarkRows(*c_.list, true);
    const long code = SlotCode(Text(c_.txtKykCd));
    if (FindSlot(data_.Recordset(), texts_.codeField, code))
        ShowCodeRecord();
    SelectAll(c_.txtKykCd);
    KeyCode = 0;
    MasterSaveCode = 0;
    SetFocus(c_.txtKykNa);
}

void SlotTextMaster::txtKykCd_KeyPress(int& KeyAscii)
{
    FilterCodeKeyPress(KeyAscii);
}

void SlotTextMaster::txtKykNa_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        SetFocus(c_.btnRejist);
    } else if (KeyCode == vbKeyUp) {
        KeyCode = 0;
        if (texts_.upCancels)
            btnReturn_Click();
    }
}

void SlotTextMaster::Text_GotFocus()
{
    if (auto* box = qobject_cast<QLineEdit*>(ActiveControl()))
        SelectAll(box);
}

void SlotTextMaster::btnRejist_Click()
{
    const long code = SlotCode(Caption(c_.lblKakCd));
    MasterSaveCode = code;
    // No slot shown yet (or its row gone): nothing to write.
    if (code < FirstSlot || OutOfRange(code)) {
        NoSlotMessage();
        return;
    }
    if (!AcceptText())
        return;
    if (!WriteText(code, Trim(Text(c_.txtKykNa)))) {
        NoSlotMessage();
        return;
    }
    ReopenList();
    RefreshList(true);
    btnReturn_Click();
}

void SlotTextMaster::btnReturn_Click()
{
    if (texts_.cancelEmptiesText)
        Text(c_.txtKykNa, QString());
    SetFocus(c_.txtKykCd);
    const long code = SlotCode(Caption(c_.lblKakCd));
    UnmarkRows(*c_.list, false);
    FindSlot(data_.Recordset(), texts_.codeField, code);
    List_RowColChange(Variant(), 0);
}

void SlotTextMaster::btnSerch_Click()
{
    MasterSaveCode = 0;
    const QString text = Forms::Get<FINDDLG>()->GetString();
    if (text.isEmpty())
        return;
    DAO::Recordset rs = data_.Recordset();
    const QString kept = rs.Bookmark();
    if (!FindLike(data_, texts_.textField, ContainsPattern(text))) {
        rs.setBookmark(kept);
        Beep();
    } else if (c_.list->SelBookmarks().Count() > 0) {
        c_.list->SelBookmarks().Remove(0);
    }
}

void SlotTextMaster::btnDelete_Click()
{
    const long code = SlotCode(Text(c_.txtKykCd));
    if (OutOfRange(code) || !FindSlot(data_.Recordset(), texts_.codeField, code)) {
        // The code box takes the shown slot's code back, so that the range
        // message is not given a second time for the same code; without a
        // range a code with no slot only beeps.
        MasterSaveCode = 0;
        if (texts_.rangeTest)
            MsgBox(texts_.rangeMessage, vbOKOnly);
        else
            Beep();
    } else {
        MasterSaveCode = code;
        // A Null text asks about an empty one.
        const QString text = NzText(data_.Recordset()(texts_.textField));
        const QString question = texts_.deletePrefix + QString::number(code) + QStringLiteral(" ") + text
                                 + QStringLiteral("を削除してもよろしいですか？");
        if (MsgBox(question, vbYesNo + vbQuestion, EmptyTitle()) == vbYes) {
            ClearSlot(code);
            ReopenList();
        }
    }
    RefreshList(false);
    btnReturn_Click();
}

void SlotTextMaster::btnAllDelete_Click()
{
    if (MsgBox(texts_.bulkQuestion, vbYesNo + vbQuestion, EmptyTitle()) == vbYes) {
        ClearAllSlots();
        ReopenList();
    }
    AllDeleteDone();
    RefreshList(false);
    btnReturn_Click();
}

void SlotTextMaster::btnExit_Click()
{
    MasterSaveCode = 0;
    RefreshList(false);
    Hide();
}
