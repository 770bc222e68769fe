/*
 * Runs a modal dialog for choosing one row of a master table, and holds the kana-prefix query on
 * the customer table. Attach binds the grid to data_ and wires the events, so it must run before
 * Form_Load, which uses the controls, clears the choice and fills the list. The code box searches
 * the same recordset the grid shows, so a code found there is the row a later selection takes.
 * Choosing and cancelling end in scmSELECT_Click or scmCANCEL_Click, which set the result through
 * the derived form's virtual methods before hiding the dialog.
 */
#include "masters/PickList.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/CenterForm.h"
#include "common/EraDate.h"
#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/PickListHost.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Grid.h"

using namespace vb;

DAO::Recordset KanaRecordset;
DAO::Recordset KojiPickRecordset;

QString PrefixPattern(const QString& text)
{
    // The wildcard stands at the end only: "カ" gives 'カ*', which finds the text at the start of a
    // value and not inside it.
    return QStringLiteral("'") + SqlLikeText(text) + QStringLiteral("*'");
}

void OpenLookupDb()
{
    DbPath = AppDrive + QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb");
    LookupDb = DAO::DBEngine.Workspaces(0).OpenDatabase(DbPath);
}

void ReadKanaList(const QString& kana)
{
    // A handle that was never set is nothing, so that test comes before isOpen().
    if (LookupDb.isNothing() || !LookupDb.isOpen())
        OpenLookupDb();
    // The whole table is opened first as the fallback: when the kana query below throws, its
    // assignment never happens and this recordset stays. An error here is outside the try and
    // reaches the caller.
    KanaRecordset = LookupDb.OpenRecordset(QStringLiteral("SELECT * from 取引先テーブル  "), dbOpenDynaset);
    try {
        KanaRecordset = LookupDb.OpenRecordset(QStringLiteral("SELECT * from 取引先テーブル where フリガナ like ")
                                                   + PrefixPattern(kana) + QStringLiteral(" order by フリガナ "),
                                               dbOpenDynaset);
    } catch (const RuntimeError&) {
        // The list shows every slot.
    }
}

PickList::PickList(const PickListTexts& texts)
    : texts_(texts)
{
    data_.setConnect(QStringLiteral("Access 2000;"));
    data_.setDatabaseName(QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb"));
    data_.setRecordSource(texts_.table);
    // The load opens the list: binding the grid before it reads no rows.
    data_.setOpensOnUse(false);
}

PickList::~PickList()
{
    // data_ is destroyed with this object's members, before the base form's destructor deletes its
    // child widgets, so the grid must let go of it here. The list is null when Attach never ran.
    if (c_.list)
        c_.list->DataSource(nullptr);
}

void PickList::NumberAndText()
{
    c_.list->Columns(0).Width(Width(c_.list) * 0.14);
    c_.list->horizontalHeader()->setStretchLastSection(true);
}

void PickList::Attach(const Controls& controls, const QStringList& fields, const QStringList& captions)
{
    c_ = controls;
    Grid& list = *c_.list;
    list.DataSource(&data_);
    list.SetColumns(fields);
    // Captions pair with the fields by position, so there must not be more captions than fields.
    for (int i = 0; i < captions.size(); ++i)
        list.Columns(i).Caption(captions[i]);
    list.HeadLines(1.2);
    list.ScrollBars(dbgVertical);
    IMEMode(c_.codeBox, vbIMEDisable);

    OnKeyDown(c_.list, &PickList::List_KeyDown);
    OnDblClick(c_.list, &PickList::List_DblClick);
    OnRowColChange(c_.list, &PickList::List_RowColChange);
    OnKeyDown(c_.codeBox, &PickList::CodeBox_KeyDown);
    OnGotFocus(c_.codeBox, &PickList::CodeBox_GotFocus);
    OnClick(c_.select, &PickList::scmSELECT_Click);
    OnClick(c_.add, &PickList::SSCmdADD_Click);
    OnClick(c_.cancel, &PickList::scmCANCEL_Click);
}

void PickList::Pick(PickListHost* opener)
{
    opener_ = opener;
    // The QPointer turns null when the opener is destroyed, and Opener() tests it before handing
    // out the plain pointer. An opener that is not a QObject therefore reads as nullptr.
    openerObject_ = dynamic_cast<QObject*>(opener);
    Show(vbModal);
}

PickListHost* PickList::Opener() const
{
    return openerObject_ ? opener_ : nullptr;
}

void PickList::Form_Load()
{
    Caption(c_.date, FormatDateEra(vb::Date(), QStringLiteral("m月d日")).toText());
    Caption(c_.msg1, texts_.status);
    Caption(c_.msg2, QString());
    c_.list->MarqueeStyle(dbgHighlightRow);
    // With key preview the form gets each key before the focused control, so F1, F2 and Esc work
    // wherever the focus is.
    KeyPreview(true);
    Text(c_.codeBox, QString());
    ClearChoice();
    CenterForm(*this);
    if (!ListReadAtActivation())
        OpenLoadList();
}

void PickList::OpenLoadList()
{
    try {
        data_.setRecordset(DaoDb.OpenRecordset(texts_.listQuery, dbOpenDynaset));
        DoEvents();
    } catch (const RuntimeError&) {
        // The dialog stays usable with an empty list.
    }
}

void PickList::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    // The focused control still receives the key afterwards.
    switch (KeyCode) {
    case vbKeyF1: scmSELECT_Click(); break;
    case vbKeyF2: SSCmdADD_Click(); break;
    case vbKeyEscape: scmCANCEL_Click(); break;
    default: CommandKey(KeyCode); break;
    }
}

void PickList::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Only the close box is turned into a cancellation: the unload is stopped and the form merely
    // hidden. Other unloads go through.
    if (UnloadMode != vbFormControlMenu)
        return;
    Cancel = 1;
    scmCANCEL_Click();
}

void PickList::EmptyCodeEntered()
{
    c_.list->SetFocus();
}

bool PickList::HasCurrentRow() const
{
    return !c_.list->Bookmark().isNull();
}

QString PickList::RowText(const QString& field) const
{
    return FieldText(c_.list->Columns(field).Value());
}

long PickList::RowCode() const
{
    return CLng(Val(RowText(texts_.codeField)));
}

void PickList::ShowRecordset(const DAO::Recordset& recordset)
{
    data_.setRecordset(recordset);
    DoEvents();
    c_.list->Refresh();
    DoEvents();
    MoveToFirstRow();
}

void PickList::RereadRows()
{
    c_.list->ReBind();
    DoEvents();
    c_.list->Refresh();
    DoEvents();
}

void PickList::ReadListFrom(const QString& query)
{
    DAO::Recordset rs = DaoDb.OpenRecordset(query, dbOpenDynaset);
    // An empty result is not taken over: the list keeps its previous recordset, and those are the
    // rows read again below. Unlike in OpenLoadList, an error from the query goes to the caller.
    if (!rs.Eof())
        data_.setRecordset(rs);
    RereadRows();
}

void PickList::MoveToFirstRow()
{
    DAO::Recordset rs = data_.Recordset();
    // Bof and Eof are both true only when the recordset holds no row, and MoveFirst would raise an
    // error there.
    if (!(rs.Bof() && rs.Eof()))
        rs.MoveFirst();
}

void PickList::StartOver()
{
    Text(c_.codeBox, QString());
    ClearChoice();
    SetFocus(c_.codeBox);
}

bool PickList::SearchBoxEnter(QLineEdit* box, int& KeyCode, QString& text)
{
    // Down in a box that holds text fails this test and the next, so the key stays untouched for
    // the box itself.
    if (KeyCode == vbKeyDown && Trim(Text(box)).isEmpty()) {
        KeyCode = 0;
        c_.list->SetFocus();
        return false;
    }
    if (KeyCode != vbKeyReturn)
        return false;
    KeyCode = 0;
    text = Trim(Text(box));
    Text(box, text);
    return true;
}

bool PickList::FreeEntryTyped() const
{
    // The comparison is by text, not by value: "999" with spaces around it counts, "0999" does
    // not.
    return Trim(Text(c_.codeBox)) == QString::number(FreeEntryCode);
}

void PickList::EnablePickInput(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(c_.add), static_cast<QWidget*>(c_.select),
                             static_cast<QWidget*>(c_.cancel), static_cast<QWidget*>(c_.codeBox)})
        control->setEnabled(enabled);
}

void PickList::ShowFormModal(const FormHandle& form)
{
    form.Show(vbModal);
    DoEvents();
}

void PickList::scmSELECT_Click()
{
    // Nothing to choose (an empty list, a kana prefix that found nothing):
    // the dialog ends as 取消 does.
    if (!HasCurrentRow() && !(texts_.freeEntry && FreeEntryTyped())) {
        scmCANCEL_Click();
        return;
    }
    // The results must be set before Hide, which ends the modal Show in Pick and lets the opener
    // read them.
    SetChoice();
    for (int i = 0; i < 2; ++i) {
        c_.list->SetFocus();
        DoEvents();
    }
    Hide();
}

void PickList::SSCmdADD_Click()
{
    ShowFormModal(MasterForm());
    // Our database shows the master's writes at once: the list is read again
    // right away.
    ReadListAgain();
}

void PickList::scmCANCEL_Click()
{
    SetNoChoice();
    Hide();
}

void PickList::ChooseRow()
{
    // Without a current row, scmSELECT_Click decides between free entry and cancelling.
    if (!HasCurrentRow()) {
        scmSELECT_Click();
        return;
    }
    if (RowText(texts_.codeField).isEmpty())
        return;
    // The default SetChoice takes the row once more, but a derived list may override it, so the
    // row is taken here first.
    TakeRow();
    scmSELECT_Click();
}

void PickList::List_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode != vbKeyReturn)
        return;
    // On a row without a code the key is left as it is and the dialog stays open. With no row at
    // all, ChooseRow still runs.
    if (HasCurrentRow() && RowText(texts_.codeField).isEmpty())
        return;
    KeyCode = 0;
    ChooseRow();
}

void PickList::List_DblClick()
{
    ChooseRow();
}

void PickList::List_RowColChange(const Variant& LastRow, int LastCol)
{
    (void)LastRow, (void)LastCol;
    RowChanged();
}

void PickList::CodeBox_GotFocus()
{
    SelectAll(c_.codeBox);
}

bool PickList::FindCode(const QString& text)
{
    try {
        // A number past even a double's range ("1e400") is no code either.
        const double number = Val(text);
        // The number goes into the criteria without quotes, so it is compared as a number: "7" is
        // written 007 or 7, depending on the list.
        const QString value = texts_.threeDigitCode ? Format(number, QStringLiteral("000")) : CStr(number);
        DAO::Recordset rs = data_.Recordset();
        // A match becomes the current row of the recordset the grid is bound to, which is how the
        // code box selects a row.
        rs.FindFirst(texts_.codeField + QStringLiteral(" = ") + value + QStringLiteral(" "));
        return !rs.NoMatch();
    } catch (const RuntimeError&) {
        // A number the database cannot compare is no code of the list.
        return false;
    }
}

void PickList::CodeBox_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    QString text;
    if (!SearchBoxEnter(c_.codeBox, KeyCode, text))
        return;
    if (text.isEmpty()) {
        EmptyCodeEntered();
        return;
    }
    // Text that is no number is ignored without a message, and the focus stays in the box.
    if (!IsNumeric(text))
        return;
    // The list is searched first, so a free-entry code that has a row of its own also makes that
    // row current. The focus only moves to 選択; nothing is chosen until that button runs.
    if (FindCode(text) || (texts_.freeEntry && FreeEntryTyped())) {
        SetFocus(c_.select);
        return;
    }
    MsgBox(texts_.notFound, vbExclamation);
    SetFocus(c_.codeBox);
}
