/*
 * Keeps a grid of Variants in one flat vector, row after row, behind a shared pointer. Copies of
 * an XArray share that storage, so ReDim and Clear change it in place instead of pointing d_ at a
 * new one. Cell access goes through at(), which turns a row and column into a vector index and
 * raises error 9 outside the bounds; MoveRows checks whole row ranges itself.
 */
#include "platform/base/XArray.h"

#include <algorithm>
#include <utility>

namespace vb {

struct XArray::Cells {
    int lower[2] = {0, 0};
    int count[2] = {0, 0};
    std::vector<Variant> values;
};

namespace {
[[noreturn]] void OutOfRange() { rterr::Raise(9); }

int Dim(int dimension)
{
    if (dimension != 1 && dimension != 2)
        OutOfRange();
    return dimension - 1;
}
} // namespace

XArray::XArray() : d_(std::make_shared<Cells>()) {}

void XArray::ReDim(int r0, int r1, int c0, int c1)
{
    // In 64 bits, so that bounds far apart cannot wrap around.
    const long long rows = static_cast<long long>(r1) - r0 + 1;
    const long long columns = static_cast<long long>(c1) - c0 + 1;
    if (rows < 0 || columns < 0 || rows * columns > 50'000'000)
        OutOfRange();
    d_->lower[0] = r0;
    d_->lower[1] = c0;
    d_->count[0] = static_cast<int>(rows);
    d_->count[1] = static_cast<int>(columns);
    // No old value survives a ReDim, even where the new bounds overlap the old.
    d_->values.assign(static_cast<std::size_t>(rows * columns), Variant());
}

void XArray::Clear()
{
    *d_ = Cells();
}

std::size_t XArray::at(int row, int column) const
{
    const long long r = static_cast<long long>(row) - d_->lower[0];
    const long long c = static_cast<long long>(column) - d_->lower[1];
    if (r < 0 || r >= d_->count[0] || c < 0 || c >= d_->count[1])
        OutOfRange();
    // With rows 1 to 3 and columns 0 to 4, cell (2, 3) is 1 * 5 + 3 = 8.
    return static_cast<std::size_t>(r * d_->count[1] + c);
}

Variant XArray::Value(int row, int column) const { return d_->values[at(row, column)]; }

void XArray::Value(int row, int column, const Variant& value) { d_->values[at(row, column)] = value; }

void XArray::Move(int fromRow, int fromColumn, int toRow, int toColumn)
{
    const std::size_t from = at(fromRow, fromColumn);
    const std::size_t to = at(toRow, toColumn);
    // Without this return the cell would be emptied by the last step.
    if (from == to)
        return;
    d_->values[to] = std::move(d_->values[from]);
    d_->values[from] = Variant();
}

void XArray::MoveRows(int fromRow, int toRow, int count)
{
    if (count <= 0)
        return;
    const long long lower = d_->lower[0];
    const long long end = lower + d_->count[0];
    const auto inside = [&](long long first) { return first >= lower && first + count <= end; };
    // Both ranges are checked before a cell is touched, so an error leaves the array unchanged.
    if (d_->count[1] == 0 || !inside(fromRow) || !inside(toRow))
        OutOfRange();
    if (fromRow == toRow)
        return;
    const auto width = static_cast<std::ptrdiff_t>(d_->count[1]);
    const auto cells = width * count;
    auto& values = d_->values;
    const auto first = values.begin() + (fromRow - lower) * width;
    const auto last = first + cells;
    const auto target = values.begin() + (toRow - lower) * width;
    // The ranges may overlap, so the copy runs in the direction that reads a cell before it is
    // overwritten. Moving rows 1 and 2 on to row 2 fills rows 2 and 3 from the back and empties
    // only row 1.
    if (target < first) {
        std::move(first, last, target);
        std::fill(std::max(target + cells, first), last, Variant());
    } else {
        std::move_backward(first, last, target + cells);
        std::fill(first, std::min(last, target), Variant());
    }
}

int XArray::Count(int dimension) const { return d_->count[Dim(dimension)]; }

int XArray::LowerBound(int dimension) const { return d_->lower[Dim(dimension)]; }

int XArray::UpperBound(int dimension) const
{
    const int d = Dim(dimension);
    // Without rows this is one below the lower bound, so a loop from lower to upper bound does not
    // run.
    return d_->lower[d] + d_->count[d] - 1;
}

} // namespace vb
