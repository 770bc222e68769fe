#pragma once
// What the document screens' line grids share: their rows, the colours of
// the row-number cells and the line break of their messages.
#include <QString>

#include "common/LinePages.h"

namespace gridrows {

using linepages::FirstRemarkRow;
constexpr int LineRows = linepages::RowsPerPage;
constexpr int RemarkRows = linepages::LastRemarkRow - linepages::FirstRemarkRow + 1;
// Back colours of the row-number cells: the current row and every other.
constexpr long CurrentRowColor = 0xFFFF80;
constexpr long RowColor = 0xC0FFFF;
inline const QString CrLf = QStringLiteral("\r\n");

} // namespace gridrows
