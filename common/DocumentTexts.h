#pragma once
// The texts the entry and view screens both show: the number box's label,
// messages and hints, the hints of the page buttons, the calendar options and
// the job name, and the message of a line without its item code. `stem` is
// the kind as the screen names it in front of its number ("見積書").
#include <QString>

// The label of the number box: " 見積書Ｎｏ".
inline QString DocumentNumberLabel(const QString& kind)
{
    return QStringLiteral(" ") + kind + QStringLiteral("Ｎｏ");
}
inline QString DocumentNumberHint(const QString& stem)
{
    return stem + QStringLiteral("Noを変更できます。");
}
inline QString NewNumberHint(const QString& stem)
{
    return stem + QStringLiteral("Ｎｏを入力してください。");
}
inline QString CancelButtonHint(const QString& stem)
{
    return stem + QStringLiteral("NOを選択しなおすには、取消ボタンを押してください。");
}
// A number box left without a number: the message and its title.
inline QString NumberRefused(const QString& stem)
{
    return stem + QStringLiteral("NOが正しくありません。");
}
inline QString NumberRefusedTitle(const QString& stem)
{
    return stem + QStringLiteral("NOエラー");
}

inline const QString NextPageHint = QStringLiteral("次の２０件を表示するには、次頁ボタンを押してください。");
inline const QString PreviousPageHint = QStringLiteral("前の２０件を表示するには、前頁ボタンを押してください。");
// The calendar option `Index` has the focus: 0 和暦, 1 西暦.
inline QString CalendarHint(int Index)
{
    return Index == 0 ? QStringLiteral("和暦が選択されています。") : QStringLiteral("西暦が選択されています。");
}
inline const QString JobNameHint = QStringLiteral("件名を入力してください。");

// A quantity, price, amount or text on a line without an item code.
inline const QString CodeRequired = QStringLiteral("摘要ｺｰﾄﾞは必ず入力して下さい。");
inline const QString CodeRequiredTitle = QStringLiteral("入力チェック");
