#pragma once
// The input hints above the boxes of the masters and the initial
// registration: the limit a hint names, for the tests that type up to it.
#include <QRegularExpression>
#include <QString>

// The number of full-width characters a hint names ("全角20文字（例 …)",
// "全角16字"), -1 for a hint that names none.
inline int HintedFullWidth(const QString& hint)
{
    static const QRegularExpression limit(QStringLiteral("全角(\\d+)"));
    const QRegularExpressionMatch m = limit.match(hint);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
