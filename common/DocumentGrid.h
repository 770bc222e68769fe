#pragma once
// The line and remark grid of a document as the entry and view screens lay it
// out: row-number, code, text, quantity, unit price, amount and group cells
// (txtMsgNO, txtTekCD, txtTekiyo, txtSuryo, txtTanka, txtKingaku, txtShokei),
// elements 0 to 19 the line rows of the page shown and 20 to 24 the remark
// rows (row number, code and text only). The unit cell differs between the
// screens (a combo on one, a label on the other) and stays with each screen.
#include <array>

#include "common/LineBuffer.h"
#include "platform/forms/Form.h"

class QLineEdit;

struct DocumentGrid {
    const vb::ControlArray<QLineEdit>& rowNumber;
    const vb::ControlArray<QLineEdit>& code;
    const vb::ControlArray<QLineEdit>& text;
    const vb::ControlArray<QLineEdit>& quantity;
    const vb::ControlArray<QLineEdit>& price;
    const vb::ControlArray<QLineEdit>& amount;
    const vb::ControlArray<QLineEdit>& group;
};

// A line's cells, as the line buffer shows them, in line row `row` (all but
// the unit).
void ShowLineRow(const DocumentGrid& grid, int row, const LineCells& cells);
// Line row `row` emptied (all but the unit), its row number in the colour of
// a row that is not current.
void ClearLineRow(const DocumentGrid& grid, int row);
// The line rows numbered with the lines of page `page` (1 to 10).
void NumberLineRows(const DocumentGrid& grid, int page);
// The remark rows numbered 1 to 5.
void NumberRemarkRows(const DocumentGrid& grid);
// After a document was read: LineCount is its stored lines, or, when it has
// none, the line rows are numbered from line 1.
void CountLoadedLines(const DocumentGrid& grid);
// A document's five remark numbers and texts into BikouNo and BikouText.
void TakeRemarks(const std::array<long, 5>& numbers, const std::array<QString, 5>& texts);
// The five remarks of BikouNo and BikouText in the remark rows, numbered.
void ShowRemarkRows(const DocumentGrid& grid);
// BikouNo and BikouText emptied, and the remark rows' code and text cells.
void ClearRemarkRows(const DocumentGrid& grid);
