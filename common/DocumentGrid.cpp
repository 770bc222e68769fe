#include "common/DocumentGrid.h"

#include <QLineEdit>

#include "common/DisplayFormats.h"
#include "common/GridRows.h"
#include "common/LinePages.h"
#include "common/Module1.h"
#include "platform/forms/Controls.h"

using namespace vb;
using namespace gridrows;

void ShowLineRow(const DocumentGrid& grid, int row, const LineCells& cells)
{
    Text(grid.rowNumber(row), cells.number);
    Text(grid.code(row), cells.code);
    Text(grid.text(row), cells.text);
    Text(grid.quantity(row), cells.quantity);
    Text(grid.price(row), cells.price);
    Text(grid.amount(row), cells.amount);
    Text(grid.group(row), cells.group);
}

void ClearLineRow(const DocumentGrid& grid, int row)
{
    BackColor(grid.rowNumber(row), RowColor);
    for (const auto* cells :
         {&grid.rowNumber, &grid.code, &grid.text, &grid.quantity, &grid.price, &grid.amount, &grid.group})
        Text((*cells)(row), QString());
}

void NumberLineRows(const DocumentGrid& grid, int page)
{
    for (int j = 0; j < LineRows; ++j)
        Text(grid.rowNumber(j), QString::number(linepages::LineOf(page, j)));
}

void NumberRemarkRows(const DocumentGrid& grid)
{
    for (int k = 0; k < RemarkRows; ++k)
        Text(grid.rowNumber(FirstRemarkRow + k), QString::number(k + 1));
}

void CountLoadedLines(const DocumentGrid& grid)
{
    if (DetailCount != 0)
        LineCount = DetailCount;
    else
        NumberLineRows(grid, 1);
}

void TakeRemarks(const std::array<long, 5>& numbers, const std::array<QString, 5>& texts)
{
    for (int k = 0; k < RemarkRows; ++k) {
        BikouNo[k] = numbers[k];
        BikouText[k] = texts[k];
    }
}

void ShowRemarkRows(const DocumentGrid& grid)
{
    for (int k = 0; k < RemarkRows; ++k) {
        Text(grid.rowNumber(FirstRemarkRow + k), QString::number(k + 1));
        Text(grid.code(FirstRemarkRow + k), FormatCode(BikouNo[k]));
        Text(grid.text(FirstRemarkRow + k), BikouText[k]);
    }
}

void ClearRemarkRows(const DocumentGrid& grid)
{
    for (int k = 0; k < RemarkRows; ++k) {
        BikouNo[k] = 0;
        BikouText[k].clear();
    }
    for (int k = 0; k < RemarkRows; ++k) {
        Text(grid.code(FirstRemarkRow + k), QString());
        Text(grid.text(FirstRemarkRow + k), QString());
    }
}
