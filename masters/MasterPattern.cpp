#include "masters/MasterPattern.h"

#include <limits>

#include <QLineEdit>

#include "common/Module1.h"
#include "db/FailureCause.h"
#include "db/Hannbai.h"
#include "platform/conv/Conversions.h"
#include "platform/db/DataControl.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"

using namespace vb;

long SlotCode(const QString& text)
{
    double value = 0;
    try {
        value = Val(text);
    } catch (const RuntimeError& e) {
        // A number past even a double's range ("1e400", 320 nines).
        if (e.number() != rterr::Overflow)
            throw;
        return -1;
    }
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return -1;
    return CLng(value);
}

QString ThreeDigitCode(const QString& text)
{
    return Right(QStringLiteral("000") + text, 3);
}

bool IsFreeSlot(const Variant& text)
{
    return Trim(NzText(text)).isEmpty();
}

bool FindSlot(DAO::Recordset recordset, const QString& codeField, long code)
{
    // Every slot code stands on one row (the code is the table's key): on
    // the code's own row, FindNext would find no other and FindFirst would
    // come back to it, so the list stays where it is without searching.
    if (!recordset.Eof() && !recordset.Bof()) {
        const Variant current = recordset(codeField);
        if (current.type() == Variant::Type::Integer && current.toInteger() == code)
            return true;
    }
    const QString criteria = codeField + QStringLiteral(" = ") + QString::number(code);
    recordset.FindNext(criteria);
    if (recordset.NoMatch())
        recordset.FindFirst(criteria);
    return !recordset.NoMatch();
}

QString ContainsPattern(const QString& text)
{
    // Between single quotes a double quote is an ordinary character;
    // SqlLikeText doubles the single ones and brackets the wildcards.
    return QStringLiteral("'*") + SqlLikeText(text) + QStringLiteral("*'");
}

bool FindLike(DataControl& data, const QString& field, const QString& pattern)
{
    const QString criteria = QStringLiteral("[") + field + QStringLiteral("] LIKE ") + pattern;
    DAO::Recordset rs = data.Recordset();
    rs.FindNext(criteria);
    if (rs.NoMatch())
        rs.FindFirst(criteria);
    return !rs.NoMatch();
}

void MarkCurrentRow(Grid& grid)
{
    // A list read again may stand on no row yet (before its first or after
    // its last): there is nothing to mark then.
    const Variant bookmark = grid.Bookmark();
    if (!bookmark.isNull())
        grid.SelBookmarks().Add(bookmark);
}

void UnmarkRows(Grid& grid, bool letEventsRun)
{
    while (grid.SelBookmarks().Count() > 0) {
        grid.SelBookmarks().Remove(0);
        if (letEventsRun)
            DoEvents();
    }
}

bool PageList(Grid& grid, DataControl& data, int& KeyCode, QLineEdit* codeBox, const QString& codeField)
{
    long rows = 0;
    switch (KeyCode) {
    case vbKeyPageDown: rows = 20; break;
    case vbKeyPageUp: rows = -20; break;
    case vbKeyDown: rows = 1; break;
    case vbKeyUp: rows = -1; break;
    case vbKeyLeft:
    case vbKeyRight:
        KeyCode = 0;
        return true;
    default:
        return false;
    }
    grid.Bookmark(grid.GetBookmark(rows));
    if (grid.SelBookmarks().Count() > 0)
        grid.SelBookmarks().Remove(0);
    DAO::Recordset rs = data.Recordset();
    if (rows > 0 && rs.Eof())
        rs.MoveLast();
    if (rows < 0 && rs.Bof())
        rs.MoveFirst();
    MarkCurrentRow(grid);
    Text(codeBox, ThreeDigitCode(NzText(rs(codeField))));
    KeyCode = 0;
    return true;
}

void MoveToFirstFreeSlot(Grid& grid, DataControl& data, int textColumn, DAO::Database& db)
{
    // The rows below are read where they stand. Each row the list passes
    // shows its slot over the one before, and only the item table's two
    // rows without a slot (998, 999) show none: the list jumps to the last
    // rows of the way and steps through them, one row change each, as far
    // as the slot found.
    constexpr long SteppedRows = 3;
    const long from = grid.RowOfBookmark(grid.Bookmark());
    if (from < 0)
        return;
    const GridColumn text = grid.Columns(textColumn);
    const long last = grid.RowCount() - 1;
    // The rows are read in one reading of the file, not one each; the
    // moves come after it, as a row change may ask the user.
    const long found = InTransaction(db, [&] {
        // A free slot's text is Null or spaces alone: the rows of other
        // texts are passed over unmade.
        const long free = text.FirstRowFrom(from, IsFreeSlot, DAO::RowTest::BlankOnly);
        // Every slot below is taken: stay on the last one.
        return free < 0 || free > last ? last : free;
    });
    DAO::Recordset rs = data.Recordset();
    long row = from;
    if (found - row > SteppedRows) {
        rs.Move(found - SteppedRows - row);
        row = found - SteppedRows;
    }
    for (; row < found; ++row)
        rs.MoveNext();
}

void FilterCodeKeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == vbKeyInsert && (Shift & vbShiftMask))
        KeyCode = 0;
}

void FilterCodeKeyPress(int& KeyAscii)
{
    constexpr int CtrlV = 22;
    if (KeyAscii == CtrlV || (KeyAscii >= ' ' && (KeyAscii < '0' || KeyAscii > '9')))
        KeyAscii = 0;
}

void ShowWriteFailure(const MasterWriteError& error)
{
    MsgBox(FailureMessage(QStringLiteral("マスタデータを書き込めませんでした。"), error), vbCritical, DbErrorTitle);
}

bool WriteSlot(DAO::Database& db, const QString& slotQuery, const std::vector<FieldValue>& values)
{
    return WriteInTransaction(db, [&] {
        DAO::Recordset rs = db.OpenRecordset(slotQuery, dbOpenDynaset);
        if (rs.Eof()) {
            rs.Close();
            return false;
        }
        rs.Edit();
        for (const FieldValue& v : values)
            rs.Fields(v.field).setValue(v.value);
        rs.Update();
        rs.Close();
        return true;
    });
}

bool WriteSlot(DAO::Database& db, const QString& slotQuery, const QString& field, const Variant& value)
{
    return WriteSlot(db, slotQuery, {{field, value}});
}

SlotValue Blanked(const QString& field)
{
    // Not SqlText, which turns a blank text into Null.
    return {field, QStringLiteral("' '")};
}

SlotValue Zeroed(const QString& field)
{
    return {field, QStringLiteral("0")};
}

void WriteAllSlots(DAO::Database& db, const QString& table, const std::vector<SlotValue>& values,
                   const QString& condition)
{
    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
    for (size_t i = 0; i < values.size(); ++i)
        sql += (i > 0 ? QStringLiteral(", ") : QString()) + values[i].field + QStringLiteral(" = ") + values[i].literal;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    WriteInTransaction(db, [&] { db.Execute(sql, dbFailOnError); });
}
