#pragma once
// The search screen's consolidation list and the texts of its copy and merge
// commands. An entry of the list is a picked document: its number, its total
// as currency text right-aligned in 14 characters and its job name, between
// tabs; the entry keeps its total as a number too, so that the list's total
// is a sum of numbers (a negative total keeps its sign) whatever the text
// shows.
#include "platform/base/Variant.h"

#include <QString>

#include <vector>

class QListWidget;

namespace matome {

// A total as the platform's currency text: "¥1,234", "-¥250", no decimals.
QString CurrencyText(const Currency& amount);
// The text of an entry: "12\t        ¥1,234\t倉庫改修".
QString ItemText(const QString& numberText, const Currency& amount, const QString& jobName);

// Appends the entry of document `numberText` to the list; false, and the list
// unchanged, when the list holds that number already.
bool AddItem(QListWidget* list, const QString& numberText, const Currency& amount, const QString& jobName);
// The status line of a pick of a document the list holds already:
// "見積書ＮＯ「12」は既に一覧にあります。同じデータは１度だけまとめます。".
QString AlreadyListedLine(const QString& kind, const QString& numberText);
// The total kept with entry `index`.
Currency ItemAmount(const QListWidget* list, int index);
// The sum of the totals of all entries, 0 for an empty list.
Currency ListTotal(const QListWidget* list);
// The document numbers of the entries, in the list's order.
std::vector<long> ItemNumbers(const QListWidget* list);

// The question before the merge: "見積書データで 「12」を先頭にして2件をコピーします。よろしいですか？".
QString MergeQuestion(const QString& kind, long first, int count);
// The report after it.
QString MergeDoneMessage(const QString& kind, long number, const Currency& total);
// The question before a copy of `fromKind` into `toKind` as number `number`
// issued on `shownDate` (already formatted for the era setting).
QString CopyQuestion(const QString& fromKind, const QString& toKind, long number, const QString& shownDate);

} // namespace matome
