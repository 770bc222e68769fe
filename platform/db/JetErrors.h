#pragma once
// The Jet errors the database layer raises: SQLite's failures turned into
// Jet's numbers in one map, and the errors the DAO and ADO objects share,
// each in the words of its object model.
//
// Internal to the database layer.
#include <QString>

#include "platform/base/Variant.h"

struct sqlite3;

namespace vb::dbcore {

// The Jet error of an SQLite failure: a key or a Null refused, a damaged or
// foreign file, a locked or read-only one, a full disk, an unknown table or
// column, and a syntax error for the rest. `what` names the statement or
// file. An error an SQL function raised inside the statement comes first.
RuntimeError SqliteError(sqlite3* db, int rc, const QString& what);

// Which object model a handle belongs to: the two name the same errors in
// their own numbers and words.
enum class Api { Dao, Ado };

// A closed object (DAO 3420 "object invalid", ADO 3704 "not allowed when closed").
[[noreturn]] void FailClosed(Api api);
// No current row (3021).
[[noreturn]] void FailNoCurrentRecord(Api api);
// No item of that name or position in a collection (3265).
[[noreturn]] void FailItemNotFound(Api api, const QString& what);
// The handle, file or recordset cannot be written (3027).
[[noreturn]] void FailReadOnly();
// The object does not do that (3251).
[[noreturn]] void FailNotSupported();

} // namespace vb::dbcore
