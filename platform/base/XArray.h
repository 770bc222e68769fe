#pragma once
// The two-dimensional array object of the grid library: rows and columns
// with bounds of their own, each cell a Variant. It is the storage of an
// unbound grid and of the entry screen's line buffer.
//
// An XArray is a reference, as the runtime's objects are: a copy refers to
// the same cells, so a grid given the array sees what the code writes into
// it. Dimension 1 is the rows, dimension 2 the columns. A row, column or
// dimension outside the bounds raises error 9.
#include "platform/base/Variant.h"

#include <memory>
#include <vector>

namespace vb {

class XArray {
public:
    XArray();

    // Rows r0..r1 and columns c0..c1, every cell Empty. An upper bound one
    // below its lower bound gives no rows (or columns); lower still raises 9.
    void ReDim(int r0, int r1, int c0, int c1);
    // Back to no rows and no columns.
    void Clear();

    Variant Value(int row, int column) const;
    void Value(int row, int column, const Variant& value);
    // Moves a cell's value into another cell; the cell it left is Empty.
    void Move(int fromRow, int fromColumn, int toRow, int toColumn);
    // Moves `count` whole rows from row `fromRow` on to row `toRow` on, as
    // Move does for each of their cells: the cells they left that no moved
    // row now covers are Empty.
    void MoveRows(int fromRow, int toRow, int count);

    int Count(int dimension) const;
    int LowerBound(int dimension) const;
    int UpperBound(int dimension) const;

    bool operator==(const XArray& o) const { return d_ == o.d_; }

private:
    struct Cells;
    std::size_t at(int row, int column) const;
    std::shared_ptr<Cells> d_;
};

} // namespace vb
