#pragma once
// The pages of a document's lines: ten pages of 20 rows over lines 1 to 200,
// which line a row shows, and where the row and page moves of the line grid
// lead.
namespace linepages {

constexpr int RowsPerPage = 20;
constexpr int Pages = 10;
// The five remark rows follow the line rows (indexes 20 to 24).
constexpr int FirstRemarkRow = 20;
constexpr int LastRemarkRow = 24;

// Row j (0 to 19) of page p (1 to 10) shows line (p − 1) × 20 + j + 1.
constexpr int LineOf(int page, int row) { return (page - 1) * RowsPerPage + row + 1; }
constexpr int PageOf(int line) { return (line - 1) / RowsPerPage + 1; }
constexpr int RowOf(int line) { return (line - 1) % RowsPerPage; }
constexpr bool OnPage(int line, int page) { return line >= LineOf(page, 0) && line <= LineOf(page, RowsPerPage - 1); }

// Where a move leads: the page then shown and the line row whose code cell
// takes the focus (-1: the focus stays). `remark` asks for the remark rows'
// own move instead (the key came from a remark row).
struct Step {
    int page = 1;
    int focusRow = -1;
    bool pageTurned = false;
    bool remark = false;
};

// 次行▼ and ▲前行 with the current row `pageRow` (the row index + 1).
Step NextRow(int page, int pageRow);
Step PreviousRow(int page, int pageRow);
// 次頁▽ and △前頁: the first row of the page turned to; past page 10 or
// before page 1 only the focus moves to the first row.
Step NextPage(int page);
Step PreviousPage(int page);
// Up (38) and Down (40) in a cell of row `row` (0 to 24); any other key
// moves nothing.
Step KeyMove(int page, int row, int keyCode);

} // namespace linepages
