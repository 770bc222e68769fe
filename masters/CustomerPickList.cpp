/*
 * Supplies a pick list with the customer table and its texts, and hands the result over in two
 * program-wide variables, cleared or filled together.
 */
#include "masters/CustomerPickList.h"

#include "common/Module1.h"
#include "masters/SETKYK.h"

using namespace vb;

namespace {

// Every slot of 取引先テーブル in stored order.
const QString AllCustomers = QStringLiteral("SELECT * from 取引先テーブル ");

} // namespace

// Only the form name varies between lists; the other settings are fixed here.
CustomerPickList::CustomerPickList(const QString& formName)
    : PickList({formName, QStringLiteral("取引先テーブル"), AllCustomers,
                QStringLiteral("【Ｆ１】選　択　　 ⇒ 得意先ＮＯの選択"), QStringLiteral("会社コード"),
                QStringLiteral("この得意先ＮＯは見つかりませんでした"), true, false})
{
}

void CustomerPickList::ClearChoice()
{
    // Number 0 with an empty name stands for no choice.
    SelTokuiNo = 0;
    SelTokuiName.clear();
}

void CustomerPickList::TakeRow()
{
    SelTokuiNo = RowCode();
    SelTokuiName = RowText(QStringLiteral("会社名"));
}

FormHandle CustomerPickList::MasterForm() const
{
    return Forms::Get<SETKYK>();
}

void CustomerPickList::ReadListAgain()
{
    // Whatever order or kana the list had.
    ReadListFrom(AllCustomers);
}
