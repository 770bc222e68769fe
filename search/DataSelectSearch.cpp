// The search of the search screen: 検索, 全件, the sort buttons, the search
// itself with its row numbering, the reset of the conditions and the date
// column's display.
#include "search/DataSelect.h"

#include <optional>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "common/DocumentDates.h"
#include "common/Module1.h"
#include "common/TypedNumber.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Grid.h"
#include "search/SearchRules.h"
#include "ui_DataSelect.h"

using namespace vb;

void DataSelect::scmSELECT_Click()
{
    const CommandRun lock(commands_, CommandRun::Nested);
    if (!TakeTypedCustomer())
        return;
    if (!CheckDateRange()) {
        SearchDocuments(ChosenCustomerCode(), ChosenJobCode(), BlankNoDate(SearchDates[0]),
                        BlankNoDate(SearchDates[1]));
        if (ui.tdgQuarvel->isEnabled())
            SetFocus(ui.tdgQuarvel);
        DoEvents();
    }
}

void DataSelect::scmSELECT_GotFocus()
{
    CheckDateRange();
}

void DataSelect::scmALL_Click()
{
    const CommandRun lock(commands_, CommandRun::Nested);
    ResetConditions(false);
    SearchDocuments(0, 0, QString(), QString());
}

void DataSelect::Option1_Click(int Index)
{
    // The click of the button that became selected searches in its order.
    if (Value(Option1(Index)))
        scmSELECT_Click();
}

int DataSelect::SortIndex() const
{
    for (int i = 0; i <= 13; ++i)
        if (Option1.Exists(i) && Value(Option1(i)))
            return i;
    return 0;
}

void DataSelect::SearchDocuments(long customerCode, long jobCode, const QString& dateFrom, const QString& dateTo)
{
    const QString kind = DocKind;
    SearchFilter filter{customerCode, jobCode, dateFrom, dateTo};
    const QString sql = SearchStatement(kind, SortIndex(), filter);
    long count = 0;
    {
        const CommandRun busy(commands_, CommandRun::Nested);
        // The grid is painted once, with the new result: not empty in
        // between, while the events run as the result is read.
        std::optional<GridPaintHeld> held(std::in_place, ui.tdgQuarvel);
        // The screen holds one result at a time: the grid lets the previous
        // one go before the new one is read.
        Data5.setRecordset(DAO::Recordset());
        try {
            DAO::Recordset rs = DaoDb.OpenRecordset(sql, dbOpenDynaset);
            DoEvents();
            count = rs.RecordCount();
            if (count > 0) {
                // Each row gets its position in this result; a row that
                // already holds it is left as it is (and only its 行Ｎｏ is
                // read: the grid reads the rest of the rows it shows).
                InTransaction(DaoDb, [&] {
                    DAO::Field field = rs.Fields(QStringLiteral("行Ｎｏ"));
                    const int column = field.OrdinalPosition();
                    const auto misnumbered = [](long row, const Variant& stored) {
                        return stored.isNull() || stored.toText() != QString::number(row + 1);
                    };
                    for (long row = rs.FirstRowWhere(0, column, misnumbered); row >= 0;
                         row = rs.FirstRowWhere(row + 1, column, misnumbered)) {
                        rs.setAbsolutePosition(row);
                        rs.Edit();
                        field.setValue(Variant(row + 1));
                        rs.Update();
                    }
                });
                rs.MoveFirst();
            }
            Data5.setRecordset(rs);
            SearchSql = sql;
        } catch (const RuntimeError& e) {
            held.reset();
            MsgBox(FailureMessage(QStringLiteral("データの検索ができませんでした。"), e),
                   vbOKOnly + vbCritical, QStringLiteral("検索エラー"));
            return;
        }
    }
    DoEvents();
    ResultCount = count;
    // The list stands on its first row, which is the chosen document from
    // now on: a copy takes that one, not the one chosen before the search.
    Text(ui.TxtNumber, count > 0 ? GridColumnText(1) : QString());
    DocNo = count > 0 ? WholeNumber(GridColumnText(1), Rounding::HalfToEven) : 0;

    const SearchFilter ran = EffectiveFilter(filter);
    LastSearch.kind = kind;
    LastSearch.sql = sql;
    LastSearch.customerCode = ran.customerCode;
    LastSearch.customerName = CustomerNameOf(ran.customerCode);
    LastSearch.jobCode = ran.jobCode;
    LastSearch.periodStart = ran.dateFrom;
    LastSearch.periodEnd = ran.dateTo;
}

void DataSelect::ResetConditions(bool keepLists)
{
    if (ResultCount > 0) {
        DAO::Recordset rs = Data5.Recordset();
        if (!rs.isNothing() && rs.RecordCount() > 0 && !rs.Bof())
            rs.MoveFirst();
    }
    for (int row = 0; row <= 2; ++row) {
        Text(txtYear(row), QString());
        Text(txtMonth(row), QString());
        Text(txtDay(row), QString());
    }
    if (!keepLists) {
        ReloadCustomerList();
        FillJobList(0);
    }
    SearchDates[0] = QStringLiteral("0000/00/00");
    SearchDates[1] = QStringLiteral("0000/00/00");
}

void DataSelect::tdgQuarvel_FormatText(int ColIndex, Variant& Value)
{
    if (ColIndex == 2) {
        const QString date = Value.toText();
        if (date.isEmpty())
            return;
        Value = Variant(ShownDate(date, UseWesternYear ? QStringLiteral("yy年mm月dd日") : QStringLiteral("ee年mm月dd日")));
    } else if (ColIndex == 6) {
        if (!Value.isNull())
            Value = Variant(Format(Value, QStringLiteral("Currency")));
    }
}
