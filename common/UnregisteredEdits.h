#pragma once
// The question every screen asks before edits that are not registered yet are
// left: the entry screen's document and a master's typed slot.
#include <QString>

inline QString UnregisteredEditsQuestion()
{
    return QStringLiteral("更新されたデータは、未登録です。\r\n\r\nデータを保存しますか？");
}
inline QString UnregisteredEditsTitle()
{
    return QStringLiteral("未登録");
}
