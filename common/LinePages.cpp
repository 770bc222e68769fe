/*
 * Turns row and page moves into a Step that the caller carries out; no position is kept here.
 * KeyMove converts its zero-based row to the one-based row that NextRow and PreviousRow take.
 */
#include "common/LinePages.h"

namespace linepages {

namespace {

constexpr int KeyUp = 38;
constexpr int KeyDown = 40;

Step Stay(int page, int focusRow = -1) { return {page, focusRow, false, false}; }

} // namespace

Step NextPage(int page)
{
    if (page >= Pages)
        return Stay(page, 0);
    return {page + 1, 0, true, false};
}

Step PreviousPage(int page)
{
    if (page <= 1)
        return Stay(page, 0);
    return {page - 1, 0, true, false};
}

Step NextRow(int page, int pageRow)
{
    if (pageRow > RowsPerPage - 1)
        return page < Pages ? NextPage(page) : Stay(page, RowsPerPage - 1);
    // A one-based row equals the index of the row after it: from row 5 the focus goes to index 5.
    return Stay(page, pageRow);
}

Step PreviousRow(int page, int pageRow)
{
    if (pageRow < 2) {
        if (page > 1)
            return {page - 1, RowsPerPage - 1, true, false};
        return Stay(page, 0);
    }
    // Two less for the same reason: row 5 has index 4, and the row above it index 3.
    return Stay(page, pageRow - 2);
}

Step KeyMove(int page, int row, int keyCode)
{
    if (keyCode != KeyUp && keyCode != KeyDown)
        return Stay(page);
    if (row >= FirstRemarkRow)
        return {page, -1, false, true};
    if (keyCode == KeyUp) {
        // Handled here because PreviousRow would move the focus to row 0 on page 1, whereas the
        // key leaves it where it is.
        if (row == 0)
            return page > 1 ? Step{page - 1, RowsPerPage - 1, true, false} : Stay(page);
        return PreviousRow(page, row + 1);
    }
    if (row == RowsPerPage - 1)
        return page < Pages ? NextPage(page) : Stay(page);
    return NextRow(page, row + 1);
}

} // namespace linepages
