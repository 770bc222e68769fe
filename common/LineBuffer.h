#pragma once
// The detail lines of the document on screen: 200 lines of eight cells on
// the grid library's array object, the subtotal groups that close runs of
// lines, and the document total. The entry screen edits it, the save writes
// it; the grid shows it a page at a time.
#include "common/LinePages.h"
#include "common/ReservedCodes.h"
#include "platform/base/Variant.h"
#include "platform/base/XArray.h"

#include <QString>

#include <optional>
#include <vector>

// The columns of a line, saved to the detail columns named beside them.
enum LineColumn : int {
    ColNumber = 0,   // 明細行
    ColCode = 1,     // 摘要Ｃｄ
    ColText = 2,     // 摘要
    ColQuantity = 3, // 数量
    ColUnit = 4,     // 単位 (without the blanks that align it)
    ColPrice = 5,    // 単価
    ColAmount = 6,   // 金額
    ColGroup = 7,    // 合計フラグ, the subtotal group number
};

// One stored detail row as its columns read ("" for Null), in the order of
// the line's columns.
struct DocumentLine {
    QString number;
    QString code;
    QString text;
    QString quantity;
    QString unit;
    QString price;
    QString amount;
    QString group;
};

// The cells of a line row as the grid shows a line.
struct LineCells {
    QString number;   // column 0 unchanged
    QString code;     // "###", "" for 0
    QString text;
    QString quantity; // "###,##0.000", "" for 0
    QString unit;     // without alignment: the unit combo puts the blanks in front
    QString price;    // "###,###", or "###,##0.00" with a fraction
    QString amount;   // "###,###"
    QString group;    // column 7 unchanged
};

class LineBuffer {
public:
    static constexpr int MaxLines = 200;
    static constexpr int Columns = 8;

    // A cleared buffer: lines 1 to 200 by columns 0 to 7, every cell "".
    LineBuffer();

    // Every cell back to "" and no line used.
    void Clear();
    // The array object itself (rows 1 to 200, columns 0 to 7), to read; every
    // write goes through SetCell.
    const vb::XArray& Cells() const { return cells_; }

    Variant Cell(int line, int column) const { return cells_.Value(line, column); }
    void SetCell(int line, int column, const Variant& value);
    QString Text(int line, int column) const;
    // The cell's value (CellValue: the number its text begins with, commas
    // removed; 0 for an empty cell).
    double Value(int line, int column) const;
    long Code(int line) const;
    long Group(int line) const;
    Currency Amount(int line) const;
    // The line holds an item code (above 0).
    bool HasCode(int line) const { return Code(line) > 0; }

    // The number of the last used line.
    int LineCount() const { return lineCount_; }
    void SetLineCount(int count) { lineCount_ = count; }
    // Raises the count to `line` when the line lies below it.
    void UseLine(int line);

    // Lines 1 to n from the stored rows, numbered by their position; the
    // count becomes n. Line number and code in "###", the rest as read.
    void Load(const std::vector<DocumentLine>& lines);
    // The cells of a line row showing the line.
    LineCells Shown(int line) const;

    // --- subtotal groups ---------------------------------------------------------
    // Gives a line the group of the nearest grouped line above it, or the next
    // group right after a subtotal line (not when the line itself becomes a
    // subtotal: `subtotal`); the first line of a document starts group 1 and
    // the count. Returns the group number.
    long AssignGroup(int line, bool subtotal);
    // True when a subtotal line of group `group` may not stand on the line: on
    // line 1, or next to another subtotal line of its group with only uncoded
    // lines between.
    bool SubtotalRefused(int line, long group) const;
    // Clears a refused subtotal line's code, text, amount and group.
    void ClearRefusedSubtotal(int line);
    // Makes the line the subtotal line of its group: the sum of the group's
    // lines above it goes into its amount, the later lines move one group on,
    // quantity, unit and price are cleared. Returns the sum.
    Currency EnterSubtotal(int line);
    // Re-sums group `group` into its subtotal line; the line, or none when the
    // group has no subtotal line.
    std::optional<int> SumGroup(long group);
    // After a line was deleted (the lines below moved up): when it was a
    // subtotal line, the lines from `fromLine` on move one group back, so the
    // groups around it become one; then group `group` is re-summed. The
    // subtotal line that got the sum, or none.
    std::optional<int> RegroupAfterDelete(bool deletedSubtotal, long group, int fromLine);

    // --- inserting, deleting and clearing lines ---------------------------------------
    // The last and the first line that hold a code; 0 when none does.
    int LastCodedLine() const;
    int FirstCodedLine() const;
    enum class Insertion { Inserted, Full, NothingToMove };
    // A blank line at `line`: the lines from it on move down one (line 200
    // must hold no code: Full), the count grows by one. With no coded line
    // from `line` on nothing moves (NothingToMove).
    Insertion InsertLine(int line);
    // Deletes `line`: the lines below move up one and line 200 becomes blank.
    // The count falls by one but never below the last coded line, so a save
    // keeps every coded line. A deleted subtotal line joins the groups it
    // closed; the group of the deleted line is summed again. True when the
    // line belonged to a group (the totals change).
    bool DeleteLine(int line);
    // Blanks lines 1 to `line` (ClearLinesBefore) or `line` to the count
    // (ClearLinesAfter): code, quantity, price and amount 0; text, unit and
    // group empty; the line numbers and the count stay. The remaining coded
    // lines' groups are numbered again from 1; after clearing before, the
    // first group is summed again.
    void ClearLinesBefore(int line);
    void ClearLinesAfter(int line);

    // --- totals ------------------------------------------------------------------
    // The sum of the amounts of lines `first` to `last` without the subtotal
    // lines; Currency, exact. Raises error 6 beyond its range.
    Currency Total(int first = 1, int last = MaxLines) const;
    // The total that line `line` would give with `amount` as its amount; the
    // line's group is summed with it too. Raises error 6 when the group's sum
    // or the total lies beyond Currency's range.
    Currency TotalWith(int line, Currency amount) const;

private:
    // The sum of group `group` down from line 1 to `last`, and its subtotal line.
    std::optional<int> SumGroupUpTo(long group, int last);
    // Moves lines `first` to `first` + `count` - 1 to line `to` on; a moved
    // line that had a number, and line `alsoNumbered`, are numbered as their
    // new place, the others get an empty number.
    void MoveLines(int first, int to, int count, int alsoNumbered);
    void BlankLine(int line);
    void ClearLine(int line);
    // The coded lines' groups numbered from 1, one number for each run of
    // coded lines whose old group numbers are equal.
    void RenumberGroups();

    vb::XArray cells_;
    // The values of the code, amount and group cells, read once when a cell
    // is written: the sums read them for every line at every key stroke.
    struct Numbers {
        double number = 0;      // the line number cell
        double code = 0;
        double amount = 0;
        double group = 0;
        Currency money;         // the amount as Currency
        bool moneyFits = true;  // false: the amount lies beyond Currency
    };
    std::vector<Numbers> numbers_;
    int lineCount_ = 0;
};
