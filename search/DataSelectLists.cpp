// The customer and job filter lists of the search screen, their four
// customer orders and the searches a choice in them runs.
#include <QComboBox>
#include <QRadioButton>

#include "common/Module1.h"
#include "common/TypedNumber.h"
#include "db/Hannbai.h"
#include "platform/conv/Conversions.h"
#include "search/DataSelect.h"
#include "search/SearchRules.h"
#include "ui_DataSelect.h"

using namespace vb;

namespace {

// The ORDER BY text of the customer order buttons.
QString CustomerOrder(int index)
{
    // Both kana orders break ties by ascending code, so customers sharing a reading keep the same
    // order among themselves in either direction.
    switch (index) {
    case 1:
        return QStringLiteral("会社コード Desc ");
    case 2:
        return QStringLiteral("フリガナ ,会社コード Asc");
    case 3:
        return QStringLiteral("フリガナ Desc,会社コード Asc");
    default:
        return QStringLiteral("会社コード ");
    }
}

// A master row is listed when its name holds more than blanks.
bool Named(const QString& name)
{
    return !name.isEmpty() && !Trim(name).isEmpty();
}

} // namespace

// Fills the customer box together with customerCodes_, customerNames_ and customerKanas_. An
// entry's position in the box is its index in all three, so each entry must be added to all four.
// The box is not emptied here; a caller that refills it must clear it first.
void DataSelect::GetTokui()
{
    // Stays at order 0, ascending code, when no button is set.
    int order = 0;
    for (int i = 0; i <= 3; ++i)
        if (Value(Option2(i)))
            order = i;
    DAO::Recordset rs =
        DaoDb.OpenRecordset(QStringLiteral("SELECT * from 取引先テーブル order by ") + CustomerOrder(order), dbOpenDynaset);
    DoEvents();
    // While this counter is above zero the click handlers of both lists return at once, so filling
    // them starts no search. It is a counter so that fills may nest, and each increment needs its
    // decrement.
    ++filling_;
    // Entry 0 is blank with code 0, which stands for no particular customer.
    AddItem(ui.CmbTokui, QString());
    customerCodes_.assign(1, 0);
    customerNames_.assign(1, QString());
    customerKanas_.assign(1, QString());
    if (rs.RecordCount() > 0) {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString name = FieldText(rs.Fields(QStringLiteral("会社名")));
            if (!Named(name))
                continue;
            const long code = WholeNumber(FieldText(rs.Fields(QStringLiteral("会社コード"))), Rounding::HalfToEven);
            customerCodes_.push_back(code);
            customerNames_.push_back(name);
            customerKanas_.push_back(FieldText(rs.Fields(QStringLiteral("フリガナ"))));
            AddItem(ui.CmbTokui, ListEntryText(code, name));
        }
        // The closing 999 entry has no name and is added only when the table held rows.
        customerCodes_.push_back(999);
        customerNames_.push_back(QString());
        customerKanas_.push_back(QString());
        AddItem(ui.CmbTokui, QStringLiteral("999:"));
    }
    rs.Close();
    --filling_;
}

void DataSelect::ReloadCustomerList()
{
    // Emptying the list and its text could otherwise be taken for a choice. GetTokui then raises
    // the counter for itself.
    ++filling_;
    Clear(ui.CmbTokui);
    Text(ui.CmbTokui, QString());
    --filling_;
    GetTokui();
}

// Reads the job table into three arrays that share an index, with a blank entry at 0. The job box
// is left alone; FillJobList fills it from these arrays.
void DataSelect::LoadJobs()
{
    DAO::Recordset rs = DaoDb.OpenRecordset(QStringLiteral("SELECT * from 工事テーブル order by 番号 "), dbOpenDynaset);
    DoEvents();
    jobCodes_.assign(1, 0);
    jobNames_.assign(1, QString());
    jobCustomers_.assign(1, 0);
    if (rs.RecordCount() > 0) {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString name = FieldText(rs.Fields(QStringLiteral("工事名")));
            if (!Named(name))
                continue;
            jobCodes_.push_back(WholeNumber(FieldText(rs.Fields(QStringLiteral("番号"))), Rounding::HalfToEven));
            jobNames_.push_back(name);
            jobCustomers_.push_back(
                WholeNumber(FieldText(rs.Fields(QStringLiteral("取引先コード"))), Rounding::HalfToEven));
        }
        jobCodes_.push_back(999);
        jobNames_.push_back(QString());
        jobCustomers_.push_back(0);
    }
    rs.Close();
}

// Shows the jobs of one customer, or all for code 0. Only code 0 reads the table again; another
// code filters the jobs already loaded, so a call with 0 must have come first.
void DataSelect::FillJobList(long customerCode)
{
    // Remembered so that TakeTypedCustomer can tell whether the list shown still fits the
    // customer.
    jobsCustomer_ = customerCode;
    if (customerCode == 0)
        LoadJobs();
    ++filling_;
    Clear(ui.CmbKoji);
    AddItem(ui.CmbKoji, QString());
    // Starts at 1 because the blank entry was just added. With a customer given, skipped jobs make
    // positions in the box differ from those in the arrays.
    for (size_t i = 1; i < jobCodes_.size(); ++i)
        if (customerCode == 0 || jobCustomers_[i] == customerCode)
            AddItem(ui.CmbKoji, jobCodes_[i] == 999 && customerCode == 0 ? QStringLiteral("999:")
                                                                         : ListEntryText(jobCodes_[i], jobNames_[i]));
    --filling_;
}

long DataSelect::ChosenCustomerCode() const
{
    // With no entry chosen, or an index beyond the codes loaded, the result is 0, the same as for
    // the blank entry.
    const int index = ListIndex(ui.CmbTokui);
    return index >= 0 && size_t(index) < customerCodes_.size() ? customerCodes_[size_t(index)] : 0;
}

// Selects the customer without starting a search. A code not in the list selects the blank entry
// 0; if a code occurs twice, the later entry is taken.
void DataSelect::ShowCustomer(long code)
{
    int index = 0;
    for (size_t i = 1; i < customerCodes_.size(); ++i)
        if (customerCodes_[i] == code)
            index = int(i);
    ++filling_;
    ListIndex(ui.CmbTokui, index);
    Text(ui.CmbTokui, List(ui.CmbTokui, index));
    --filling_;
}

// Settles which customer the box means and brings the job list into line. Returns false when the
// text fits none or several; the box then goes back to the customer last searched. With tell off,
// the refusal gives no message.
bool DataSelect::TakeTypedCustomer(bool tell)
{
    const QString typed = Text(ui.CmbTokui);
    const int index = ListIndex(ui.CmbTokui);
    // An entry as it reads names its customer, typed or chosen.
    if (index < 0 || typed != List(ui.CmbTokui, index)) {
        std::vector<ListedCustomer> listed;
        // The blank entry is left out, so typed text is matched against real entries and the
        // closing 999 one.
        for (size_t i = 1; i < customerCodes_.size(); ++i)
            listed.push_back({customerCodes_[i], customerNames_[i], customerKanas_[i]});
        const TypedCustomer named = NamedCustomer(typed, listed);
        // Refused, the box shows again the customer whose documents are
        // listed.
        ShowCustomer(named.found ? named.code : LastSearch.customerCode);
        if (!named.found) {
            if (jobsCustomer_ != ChosenCustomerCode())
                FillJobList(ChosenCustomerCode());
            if (tell)
                MsgBox((named.several ? QStringLiteral("入力された得意先に当てはまる取引先が、複数あります。")
                                      : QStringLiteral("入力された得意先は、登録されていません。"))
                           + QStringLiteral("\r\n一覧から選択して下さい。"),
                       vbOKOnly + vbExclamation, QStringLiteral("得意先エラー"));
            return false;
        }
    }
    // Refilled only when the customer changed, since refilling clears the job already chosen.
    if (jobsCustomer_ != ChosenCustomerCode())
        FillJobList(ChosenCustomerCode());
    return true;
}

long DataSelect::ChosenJobCode() const
{
    // The code is read from the start of the text and not from the position, because a filtered
    // job list does not line up with jobCodes_.
    return WholeNumber(Text(ui.CmbKoji).left(3), Rounding::HalfToEven);
}

QString DataSelect::CustomerNameOf(long code) const
{
    // Code 0, an unknown code and the 999 entry all give an empty name.
    if (code == 0)
        return QString();
    for (size_t i = 1; i < customerCodes_.size(); ++i)
        if (customerCodes_[i] == code)
            return customerNames_[i];
    return QString();
}

void DataSelect::Option2_Click(int Index)
{
    (void)Index;
    // The customer chosen stays chosen in the new order.
    const long chosen = ChosenCustomerCode();
    ++filling_;
    Clear(ui.CmbTokui);
    --filling_;
    GetTokui();
    if (chosen != 0)
        ShowCustomer(chosen);
}

void DataSelect::CmbTokui_GotFocus()
{
    SelectAll(ui.CmbTokui);
    ShowHint(QStringLiteral("得意先を選択して下さい"));
}

void DataSelect::CmbTokui_Click()
{
    if (filling_ > 0)
        return;
    const long code = ChosenCustomerCode();
    // The jobs are listed before the search, and the search takes job 0: a job chosen for the
    // previous customer must not narrow the new one.
    FillJobList(code);
    SearchDocuments(code, 0, QString(), QString());
    ResetConditions(true);
}

void DataSelect::CmbTokui_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    // Noted before TakeTypedCustomer, which may rewrite the text of the box.
    const bool blank = Trim(Text(ui.CmbTokui)).isEmpty();
    if (!TakeTypedCustomer())
        return;
    // A blank box searches only to list every customer again.
    if (!blank || LastSearch.customerCode != 0) {
        SearchDocuments(ChosenCustomerCode(), 0, QString(), QString());
        DoEvents();
        ResetConditions(true);
        DoEvents();
    }
    SetFocus(ui.CmbKoji);
}

void DataSelect::CmbTokui_LostFocus()
{
    // Leaving the box takes the customer typed (and lists its jobs) without
    // a search; a command's own focus move is none of the user's.
    if (isVisible() && !ButtonsLocked())
        TakeTypedCustomer();
}

void DataSelect::CmbKoji_GotFocus()
{
    SelectAll(ui.CmbKoji);
    ShowHint(QStringLiteral("工事名を選択して下さい"));
}

void DataSelect::CmbKoji_Click()
{
    if (filling_ > 0)
        return;
    SearchDocuments(ChosenCustomerCode(), ChosenJobCode(), QString(), QString());
    ResetConditions(true);
}

void DataSelect::CmbKoji_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    // Must come before the search: it may change the customer and refill the job list, and both
    // codes are read from the boxes afterwards.
    if (!TakeTypedCustomer())
        return;
    SearchDocuments(ChosenCustomerCode(), ChosenJobCode(), QString(), QString());
    ResetConditions(true);
    SetFocus(txtYear(0));
}
