#pragma once
// What the master forms share: reading a slot code, finding a slot or a text
// in the list, the paging keys of the list, the first free slot on
// activation, the code box's key filter and the all-or-nothing slot writes.
#include "common/Module1.h"
#include "platform/base/Variant.h"
#include "platform/db/Dao.h"
#include "platform/db/Transaction.h"

#include <vector>

#include <QString>

class QLineEdit;
namespace vb {
class DataControl;
class Grid;
}

// The codes of the slots that the customer, item and text masters edit
// (the job master edits 1 to 500).
constexpr long FirstSlot = 1;
constexpr long LastSlot = 400;
inline bool IsEditedSlot(long code) { return code >= FirstSlot && code <= LastSlot; }

// The code of a text as the masters read it: its decimal value, 0 when it
// holds none; a value beyond the 32-bit range gives -1, which no slot has.
long SlotCode(const QString& text);
// The last three characters of "000" followed by the text: 7 as "007".
QString ThreeDigitCode(const QString& text);
// A slot is free when its text, Null taken as empty, trims to nothing.
bool IsFreeSlot(const Variant& text);

// Makes the row whose `codeField` equals `code` current: FindNext, then
// FindFirst when there is none after the current row. True when found.
bool FindSlot(vb::DAO::Recordset recordset, const QString& codeField, long code);
// A quoted Like pattern matching every value that contains `text`, each of
// its characters (quotes and wildcards included) standing for itself.
QString ContainsPattern(const QString& text);
// "[field] LIKE pattern" searched after the current row of the control's
// recordset, wrapping to the first match from the top; True when a row
// matched and was made current.
bool FindLike(vb::DataControl& data, const QString& field, const QString& pattern);

// Marks the list's current row, when it stands on one.
void MarkCurrentRow(vb::Grid& grid);
// Removes the marks of the list, oldest first; with `letEventsRun` pending
// events run after each removal.
void UnmarkRows(vb::Grid& grid, bool letEventsRun);
// The list's paging keys while it has the focus: PgDn, PgUp, Down and Up
// move 20 or one row, mark the new row and put its code, in three digits,
// into the code box; Left and Right do nothing. True (KeyCode 0) when the
// key was one of them.
bool PageList(vb::Grid& grid, vb::DataControl& data, int& KeyCode, QLineEdit* codeBox, const QString& codeField);
// Moves the list down from its current row while the row's slot in column
// `textColumn` is taken; it stops on the last row when every slot is. `db`
// is the handle the list's rows were read through.
void MoveToFirstFreeSlot(vb::Grid& grid, vb::DataControl& data, int textColumn, vb::DAO::Database& db);

// The code box takes digits and control characters only: Ctrl+V and
// Shift+Insert are dropped, other characters without a beep.
void FilterCodeKeyDown(int& KeyCode, int Shift);
void FilterCodeKeyPress(int& KeyAscii);

// A write of a master form that the database refused; the transaction it ran
// in has left the data as it was.
class MasterWriteError : public RuntimeError {
public:
    explicit MasterWriteError(const RuntimeError& cause) : RuntimeError(cause) {}
};

// Runs `work` all or nothing on `db`, as InTransaction; an error raised by the
// database comes out as a MasterWriteError. The screens' copies of the master
// tables count as old from here on.
template <class Work>
auto WriteInTransaction(vb::DAO::Database& db, Work&& work)
{
    ++MasterWrites;
    try {
        return vb::InTransaction(db, std::forward<Work>(work));
    } catch (const MasterWriteError&) {
        throw;
    } catch (const RuntimeError& e) {
        throw MasterWriteError(e);
    }
}

// Tells the user that a write was refused and nothing was written: the
// critical icon under the database error title, with the cause.
void ShowWriteFailure(const MasterWriteError& error);

// A column of a slot and the value a write gives it.
struct FieldValue {
    QString field;
    Variant value;
};
// Sets the columns of the row that `slotQuery` (a SELECT of one slot) opens
// to their values, all or nothing. False, and nothing written, when it opens
// no row.
bool WriteSlot(vb::DAO::Database& db, const QString& slotQuery, const std::vector<FieldValue>& values);
bool WriteSlot(vb::DAO::Database& db, const QString& slotQuery, const QString& field, const Variant& value);
// One column's new value in a bulk write: the column and its SQL literal.
struct SlotValue {
    QString field;
    QString literal;  // "' '", "0"
};
// The column blanked with one half-width space, as 消去 leaves a text.
SlotValue Blanked(const QString& field);
// The column set to 0.
SlotValue Zeroed(const QString& field);
// Sets the columns of every row of `table` that `condition` selects (every
// row when it is empty) to their values, by one statement, all or nothing:
// what the slots' rows edited one by one would leave.
void WriteAllSlots(vb::DAO::Database& db, const QString& table, const std::vector<SlotValue>& values,
                   const QString& condition = {});
