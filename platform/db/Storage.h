#pragma once
// How values are stored in the SQLite file, and the Jet functions that the
// statements call. Internal to the database layer.
#include "platform/base/Variant.h"

#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace vb::dbcore {

// A value as SQLite holds it.
struct Stored {
    enum Kind { Null, Int, Real, Text } kind = Null;
    long long i = 0;
    double d = 0;
    QString s;
};

// The stored date text of a serial: "yyyy/mm/dd" (" hh:nn:ss" with a time).
QString StoredDate(double serial);
// Reads a stored date text; false when the text is none.
bool ParseStoredDate(const QString& text, double* serial);

// A value written into a column of a DAO type (0: as it is). Raises 3464
// when the value does not fit the type.
Stored ToStorage(const Variant& value, int daoType);
// A stored value read from a column of a DAO type (0: by its storage).
Variant FromStorage(const Stored& stored, int daoType);

Stored ReadColumn(sqlite3_stmt* stmt, int column);
Stored ReadValue(sqlite3_value* value);
void Bind(sqlite3_stmt* stmt, int index, const Stored& value);
void SetResult(sqlite3_context* context, const Stored& value);

// A value of an SQL function's argument: texts in the stored date form are
// dates.
Variant ArgumentValue(sqlite3_value* value);

// The SQL name under which a Jet function ("IsNull", "left", ...) is
// registered ("jet_isnull"), "" when the name is no Jet function.
QString JetFunctionSqlName(const QString& name);

// Registers jet_in, jet_cur_out, jet_conv, like, Jet's operators where
// SQLite's differ (jet_like, jet_cat, jet_plus, jet_minus, jet_dateplus,
// jet_mod) and Jet's functions.
void RegisterFunctions(sqlite3* db);

// The error a function raised inside a statement (taken once).
bool TakeFunctionError(int* number, QString* text);
void ClearFunctionError();

// Jet Like (case-insensitive; % _ [set] [!set] [a-z]).
bool JetLike(const QString& text, const QString& pattern, QChar escape = QChar());

// A Like pattern read once, for many texts: in the DAO flavour (* ? #) when
// dao is true. Matches as the statements' Like does.
struct CompiledLike;
std::shared_ptr<const CompiledLike> CompileLike(const QString& pattern, bool dao);
bool LikeMatches(const CompiledLike& like, const QByteArray& utf8);

} // namespace vb::dbcore
