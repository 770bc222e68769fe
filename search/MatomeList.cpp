#include "search/MatomeList.h"

#include "platform/conv/Conversions.h"
#include "platform/forms/Controls.h"

#include <QListWidget>

using namespace vb;

namespace matome {

namespace {

long NumberOf(const QString& item) { return static_cast<long>(Val(item.section('\t', 0, 0))); }

} // namespace

QString CurrencyText(const Currency& amount) { return Format(Variant(amount), QStringLiteral("Currency")); }

QString ItemText(const QString& numberText, const Currency& amount, const QString& jobName)
{
    return numberText + '\t' + (QString(20, ' ') + CurrencyText(amount)).right(14) + '\t' + jobName;
}

bool AddItem(QListWidget* list, const QString& numberText, const Currency& amount, const QString& jobName)
{
    const long number = NumberOf(numberText);
    for (int i = 0; i < ListCount(list); ++i)
        if (NumberOf(List(list, i)) == number)
            return false;
    vb::AddItem(list, ItemText(numberText, amount, jobName));
    // The amount as its count of 1/10000 of a yen.
    ItemData(list, NewIndex(list), static_cast<long>(amount.raw));
    return true;
}

Currency ItemAmount(const QListWidget* list, int index) { return Currency::FromRaw(ItemData(list, index)); }

Currency ListTotal(const QListWidget* list)
{
    Currency total;
    for (int i = 0; i < ListCount(list); ++i)
        total.raw += ItemAmount(list, i).raw;
    return total;
}

std::vector<long> ItemNumbers(const QListWidget* list)
{
    std::vector<long> numbers;
    for (int i = 0; i < ListCount(list); ++i)
        numbers.push_back(NumberOf(List(list, i)));
    return numbers;
}

QString MergeQuestion(const QString& kind, long first, int count)
{
    return kind + QStringLiteral("データで 「") + QString::number(first) + QStringLiteral("」を先頭にして")
           + QString::number(count - 1) + QStringLiteral("件をコピーします。よろしいですか？");
}

QString MergeDoneMessage(const QString& kind, long number, const Currency& total)
{
    const QString breaks = QStringLiteral("\r\n\r\n");
    return QStringLiteral("まとめデータは、") + kind + QStringLiteral("番号(") + QString::number(number)
           + QStringLiteral(")で、") + breaks + QStringLiteral("合計金額は ") + CurrencyText(total)
           + QStringLiteral(" で登録しました。") + breaks
           + QStringLiteral("ただし、合計金額は消費税の関係により完全に一致しない場合がありますので、") + breaks
           + QStringLiteral("必ず 『個別修正(F1)』 によって確認・登録処理を行って下さい。 ");
}

QString CopyQuestion(const QString& fromKind, const QString& toKind, long number, const QString& shownDate)
{
    return fromKind + QStringLiteral("データを 「") + toKind + QStringLiteral("ＮＯ」： ") + QString::number(number)
           + QStringLiteral("，「発行日」： ") + shownDate + QStringLiteral(" で") + toKind
           + QStringLiteral("にコピーしますか？");
}

} // namespace matome
