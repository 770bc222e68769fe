/*
 * Keeps a document's lines twice: as cells in an array object and as numbers parsed from four of
 * their columns, so sums need not parse text again. SetCell writes both sides together; Clear and
 * MoveLines touch the cells directly and bring the numbers into step themselves. Group numbers tie
 * runs of lines to a subtotal line, and the group methods rely on these numbers not falling from
 * top to bottom. Inserting or deleting moves lines first, then blanks the freed one and adjusts
 * the count; a deletion in a group also sums that group again.
 */
#include "common/LineBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/DisplayFormats.h"
#include "common/TaxRule.h"
#include "common/TypedNumber.h"

LineBuffer::LineBuffer()
{
    Clear();
}

void LineBuffer::Clear()
{
    // One element more than there are lines, so that a line number is the index; element 0 belongs
    // to no line.
    numbers_.assign(MaxLines + 1, Numbers());
    cells_.ReDim(1, MaxLines, 0, Columns - 1);
    // Written straight to the array because the fresh Numbers above already hold the zeros that
    // empty cells stand for.
    const Variant empty{QString()};
    for (int line = 1; line <= MaxLines; ++line)
        for (int column = 0; column < Columns; ++column)
            cells_.Value(line, column, empty);
    lineCount_ = 0;
}

QString LineBuffer::Text(int line, int column) const
{
    return Cell(line, column).toText();
}

void LineBuffer::SetCell(int line, int column, const Variant& value)
{
    cells_.Value(line, column, value);
    switch (column) {
    case ColNumber: numbers_[line].number = CellValue(value); break;
    case ColCode: numbers_[line].code = CellValue(value); break;
    case ColAmount: {
        Numbers& numbers = numbers_[line];
        numbers.amount = CellValue(value);
        // A value of whole ten-thousandths well inside the range is its
        // Currency as it stands; anything else is rounded as CCur rounds.
        const double scaled = numbers.amount * 10000;
        // Set again at each write, so a fitting amount clears the mark an earlier oversized one
        // left.
        numbers.moneyFits = true;
        if (value.type() == Variant::Type::Currency) {
            numbers.money = value.toCurrency();
        } else if (std::fabs(scaled) < 1e15 && scaled == std::floor(scaled)) {
            // The raw value counts ten-thousandths: 1234.5 is scaled to 12345000 and stored
            // exactly.
            numbers.money = Currency::FromRaw(static_cast<std::int64_t>(scaled));
        } else {
            try {
                numbers.money = Currency::FromDouble(numbers.amount);
            } catch (const RuntimeError&) {
                // An amount beyond Currency is still stored in the cell; the error is put off
                // until Amount reads the line, so every sum over it fails rather than using a
                // stale value.
                numbers.moneyFits = false;
            }
        }
        break;
    }
    case ColGroup: numbers_[line].group = CellValue(value); break;
    default: break;
    }
}

double LineBuffer::Value(int line, int column) const
{
    if (line < 1 || line > MaxLines)
        rterr::Raise(9);
    switch (column) {
    case ColNumber: return numbers_.at(line).number;
    case ColCode: return numbers_.at(line).code;
    case ColAmount: return numbers_.at(line).amount;
    case ColGroup: return numbers_.at(line).group;
    default: return CellValue(Cell(line, column));
    }
}

long LineBuffer::Code(int line) const
{
    return WholeNumber(Value(line, ColCode), Rounding::DropFraction);
}

long LineBuffer::Group(int line) const
{
    return WholeNumber(Value(line, ColGroup), Rounding::DropFraction);
}

Currency LineBuffer::Amount(int line) const
{
    const Numbers& numbers = numbers_.at(line);
    if (!numbers.moneyFits)
        rterr::Raise(rterr::Overflow);
    return numbers.money;
}

void LineBuffer::UseLine(int line)
{
    if (line > lineCount_)
        lineCount_ = line;
}

void LineBuffer::Load(const std::vector<DocumentLine>& lines)
{
    Clear();
    int line = 0;
    for (const DocumentLine& row : lines) {
        // Rows past 200 are dropped. The loop then ends with line at 201, which is why the count
        // is capped below.
        if (++line > MaxLines)
            break;
        SetCell(line, ColNumber, FormatCode(row.number));
        SetCell(line, ColCode, FormatCode(row.code));
        SetCell(line, ColText, row.text);
        SetCell(line, ColQuantity, row.quantity);
        SetCell(line, ColUnit, row.unit);
        SetCell(line, ColPrice, row.price);
        SetCell(line, ColAmount, row.amount);
        SetCell(line, ColGroup, row.group);
    }
    lineCount_ = line > MaxLines ? MaxLines : line;
}

LineCells LineBuffer::Shown(int line) const
{
    return {Text(line, ColNumber),
            FormatCode(Cell(line, ColCode)),
            Text(line, ColText),
            QuantityCellText(Cell(line, ColQuantity)),
            Text(line, ColUnit),
            PriceCellText(Cell(line, ColPrice)),
            FormatAmount(Cell(line, ColAmount)),
            Text(line, ColGroup)};
}

long LineBuffer::AssignGroup(int line, bool subtotal)
{
    // Group 1 is the default that stands when no line above has a group; the search starts above
    // this line, so it never finds this value.
    SetCell(line, ColGroup, QStringLiteral("1"));
    int found = 0;
    if (lineCount_ == 0) {
        lineCount_ = line;
    } else {
        for (int above = line - 1; above >= 1; --above) {
            if (Group(above) > 0) {
                found = above;
                // After a subtotal line of group 1, the new line first gets "1" here and then "2"
                // below. A line that becomes a subtotal itself keeps "1".
                SetCell(line, ColGroup, Text(above, ColGroup));
                break;
            }
        }
    }
    // The first line after a subtotal line opens the next group.
    if (!subtotal && found != 0 && Code(found) == SubtotalItemCode)
        SetCell(line, ColGroup, QString::number(Group(found) + 1));
    return Group(line);
}

bool LineBuffer::SubtotalRefused(int line, long group) const
{
    if (line <= 1)
        return true;
    // From the line outwards, over the lines without a group and the uncoded
    // lines of the same group, to the first line that decides.
    const auto subtotalNear = [&](int from, int to, int step) {
        // The step's sign picks the end test, so one loop serves both directions; an empty range,
        // as on the last used line going down, refuses nothing.
        for (int other = from; step < 0 ? other >= to : other <= to; other += step) {
            const long otherGroup = Group(other);
            if (otherGroup <= 0)
                continue;
            const long code = Code(other);
            // Another group or an ordinary coded line in between settles it: a subtotal is allowed
            // as far as this direction goes.
            if (otherGroup != group || (code > 0 && code != SubtotalItemCode))
                return false;
            if (code == SubtotalItemCode)
                return true;
        }
        return false;
    };
    return subtotalNear(line - 1, 1, -1) || subtotalNear(line + 1, lineCount_, 1);
}

void LineBuffer::ClearRefusedSubtotal(int line)
{
    SetCell(line, ColCode, 0);
    SetCell(line, ColText, QString());
    SetCell(line, ColAmount, 0);
    SetCell(line, ColGroup, QString());
}

// Needs the line's group to be set already, as AssignGroup does. Lines without a group are passed
// over, and the first line of another group ends the sum. With 100 and 200 above in group 1, the
// line gets 300, and a following line of group 1 becomes group 2.
Currency LineBuffer::EnterSubtotal(int line)
{
    const long group = Group(line);
    Currency sum;
    for (int above = line - 1; above >= 1; --above) {
        const long aboveGroup = Group(above);
        if (aboveGroup == group)
            sum = AddMoney(sum, Amount(above));
        else if (aboveGroup > 0)
            break;
    }
    // Stored only after the loop, so whatever amount the line held before is not part of its own
    // subtotal.
    SetCell(line, ColAmount, sum);
    // The lines after it move one group on: a group the new line splits goes
    // on, with its old subtotal line, under the next number.
    for (int below = line + 1; below <= lineCount_; ++below)
        if (Group(below) > 0)
            SetCell(below, ColGroup, QString::number(Group(below) + 1));
    SetCell(line, ColQuantity, 0);
    SetCell(line, ColUnit, QString());
    SetCell(line, ColPrice, 0);
    return sum;
}

// Adds up amounts until the group's subtotal line turns up and overwrites that line's amount.
// Without such a line the sum is discarded and no cell changes.
std::optional<int> LineBuffer::SumGroupUpTo(long group, int last)
{
    if (group <= 0)
        return std::nullopt;
    Currency sum;
    for (int line = 1; line <= last; ++line) {
        const long lineGroup = Group(line);
        if (lineGroup == group) {
            if (Code(line) == SubtotalItemCode) {
                SetCell(line, ColAmount, sum);
                return line;
            }
            sum = AddMoney(sum, Amount(line));
        } else if (lineGroup > group) {
            // Groups rise down the document, so a higher number means that the group has ended
            // without a subtotal line.
            break;
        }
    }
    return std::nullopt;
}

std::optional<int> LineBuffer::SumGroup(long group)
{
    return SumGroupUpTo(group, MaxLines);
}

std::optional<int> LineBuffer::RegroupAfterDelete(bool deletedSubtotal, long group, int fromLine)
{
    // The numbers must drop before the sum is taken: with groups 1, 1, 2, 2 and the subtotal on
    // the second line deleted, the rest become 1, 1, 1 and are summed as one group.
    if (deletedSubtotal)
        for (int line = fromLine; line <= lineCount_; ++line)
            if (Group(line) != 0)
                SetCell(line, ColGroup, QString::number(Group(line) - 1));
    return SumGroupUpTo(group, lineCount_);
}

Currency LineBuffer::Total(int first, int last) const
{
    Currency total;
    // Subtotal lines repeat amounts already counted in their group, so adding them would count
    // those twice.
    for (int line = first; line <= last && line <= MaxLines; ++line)
        if (Code(line) != SubtotalItemCode)
            total = AddMoney(total, Amount(line));
    return total;
}

Currency LineBuffer::TotalWith(int line, Currency amount) const
{
    const long group = Group(line);
    Currency groupSum;
    Currency total;
    for (int other = 1; other <= MaxLines; ++other) {
        if (Code(other) == SubtotalItemCode)
            continue;
        const Currency value = other == line ? amount : Amount(other);
        total = AddMoney(total, value);
        // The group's sum is not returned; forming it lets AddMoney raise when a subtotal would
        // not fit, even where negative amounts in other groups keep the total in range.
        if (group > 0 && Group(other) == group)
            groupSum = AddMoney(groupSum, value);
    }
    return total;
}

// ---- Inserting, deleting and clearing lines ------------------------------------------

int LineBuffer::LastCodedLine() const
{
    for (int line = MaxLines; line >= 1; --line)
        if (HasCode(line))
            return line;
    return 0;
}

int LineBuffer::FirstCodedLine() const
{
    for (int line = 1; line <= MaxLines; ++line)
        if (HasCode(line))
            return line;
    return 0;
}

void LineBuffer::MoveLines(int first, int to, int count, int alsoNumbered)
{
    // The cells go with the values already read from them; the lines they
    // left are written next (or blanked).
    cells_.MoveRows(first, to, count);
    const auto from = numbers_.begin() + first;
    // Source and target overlap, so the copy runs from the end that is overwritten first: forwards
    // when moving up, backwards when moving down.
    if (to < first)
        std::move(from, from + count, numbers_.begin() + to);
    else
        std::move_backward(from, from + count, numbers_.begin() + to + count);
    // A numbered line is numbered as its new place.
    for (int k = 0; k < count; ++k) {
        const int line = to + k;
        // The number is tested after the move, at the new place, whereas alsoNumbered names a line
        // by its old place.
        const bool numbered = numbers_[size_t(line)].number > 0 || first + k == alsoNumbered;
        cells_.Value(line, ColNumber, numbered ? Variant(double(line)) : Variant(QString()));
        numbers_[size_t(line)].number = numbered ? double(line) : 0;
    }
}

void LineBuffer::BlankLine(int line)
{
    const Variant empty{QString()};
    for (int column = 0; column < Columns; ++column)
        SetCell(line, column, empty);
}

LineBuffer::Insertion LineBuffer::InsertLine(int line)
{
    if (HasCode(MaxLines))
        return Insertion::Full;
    const int last = LastCodedLine();
    if (line < 1 || last < line)
        return Insertion::NothingToMove;
    // The last coded line is passed so that it ends up numbered even if its number cell was empty.
    MoveLines(line, line + 1, MaxLines - line, last);
    BlankLine(line);
    lineCount_ = std::max(lineCount_ + 1, last + 1);
    return Insertion::Inserted;
}

bool LineBuffer::DeleteLine(int line)
{
    if (line < 1 || line > MaxLines)
        return false;
    // Group and code are read first because the move overwrites this line with the one below.
    const long group = Group(line);
    const bool subtotal = Code(line) == SubtotalItemCode;
    MoveLines(line + 1, line, MaxLines - line, 0);
    BlankLine(MaxLines);
    // Has to follow the move and the blanking, since LastCodedLine looks at the lines where they
    // now stand, and has to precede the regrouping, which runs up to the count.
    lineCount_ = std::max({lineCount_ - 1, LastCodedLine(), 0});
    if (group <= 0)
        return false;
    RegroupAfterDelete(subtotal, group, line);
    return true;
}

void LineBuffer::ClearLine(int line)
{
    SetCell(line, ColCode, 0);
    SetCell(line, ColText, QString());
    SetCell(line, ColQuantity, 0);
    SetCell(line, ColUnit, QString());
    SetCell(line, ColPrice, 0);
    SetCell(line, ColAmount, 0);
    SetCell(line, ColGroup, QString());
}

void LineBuffer::RenumberGroups()
{
    long counter = 0;
    long previous = 0;
    for (int line = 1; line <= MaxLines; ++line) {
        if (!HasCode(line))
            continue;
        const double group = Value(line, ColGroup);
        // Old groups 3, 3, 5 become 1, 1, 2. Comparison is with the old number of the previous
        // coded line, kept in `previous`, not with the one just written.
        if (group != previous)
            ++counter;
        previous = WholeNumber(group, Rounding::DropFraction);
        SetCell(line, ColGroup, QString::number(counter));
    }
}

void LineBuffer::ClearLinesBefore(int line)
{
    for (int cleared = 1; cleared <= std::min(line, int(MaxLines)); ++cleared)
        ClearLine(cleared);
    RenumberGroups();
    const int first = FirstCodedLine();
    // Clearing may have removed part of the first remaining group, so its subtotal still holds the
    // old sum; `false` leaves the group numbers alone.
    if (first > 0 && Group(first) > 0)
        RegroupAfterDelete(false, Group(first), first);
}

void LineBuffer::ClearLinesAfter(int line)
{
    for (int cleared = std::max(line, 1); cleared <= std::min(lineCount_, int(MaxLines)); ++cleared)
        ClearLine(cleared);
    RenumberGroups();
}
