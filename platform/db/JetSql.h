#pragma once
// Jet SQL to SQLite SQL: each statement parsed with Jet's operator order,
// translated to what gives Jet's answer, or refused (3075) when that cannot
// be done; its literals become parameters, so one prepared statement serves
// every statement that differs only in its values.
//
// What the translation does:
// - names ([names] and bare names) are matched with the file's tables and
//   columns without regard to case (full-width letters included) and written
//   with their stored spelling;
// - texts, numbers and #dates# become parameters, bound when the statement
//   runs; a value written into a typed column (INSERT ... VALUES / SELECT,
//   UPDATE ... SET) or compared with a Currency or Date column is stored as
//   that column stores it;
// - operators keep Jet's meaning: & joins texts (Null as empty, numbers as
//   the runtime writes them), + joins two texts, a date plus or minus days is
//   a date, / divides exactly, a comparison used as a value is True (-1) or
//   False (0), Not/And/Or on numbers work bit by bit;
// - Like patterns of the DAO flavour (* ? # [..]) are read as such when the
//   statement runs, whether written or built; Now(), Date() and Time() are
//   taken once a statement;
// - Currency columns read inside expressions are scaled, bare in the select
//   list or ORDER BY they stay raw and are scaled when read;
// - DELETE * FROM becomes DELETE FROM; without dbFailOnError INSERT and UPDATE
//   skip the rows a key refuses (OR IGNORE).
// DDL (CREATE/ALTER/DROP TABLE, CREATE/DROP INDEX), SELECT ... INTO and
// INSERT INTO ... IN '<file>' are carried out by the engine itself.
#include "platform/db/Engine.h"
#include "platform/db/Storage.h"

#include <functional>

namespace vb::dbcore {

struct SqlToken {
    enum Kind { Space, Word, Bracket, String, Number, Date, Punct, Qualified };
    Kind kind;
    QString text;                      // as written
    QString value;                     // name, unquoted text, date text
    QString qualifier;                 // Qualified: the part before the dot
    int literal = -1;                  // String, Number, Date: which literal of the statement
};

std::vector<SqlToken> TokenizeJet(const QString& sql);
// A word of Jet's syntax (SELECT, LIKE, NULL, ...), never a name.
bool IsJetReserved(QStringView word);
// 'text' with inner quotes doubled; "name" likewise.
QString QuoteText(const QString& text);
QString QuoteName(const QString& name);
// A Jet date literal's inside as the stored date text; false when no date.
bool JetDateToStored(const QString& literal, QString* stored);
// A DAO Like pattern in the engine's flavour.
QString DaoPatternToAdo(const QString& pattern);

// A literal of a statement: where its inside lies in the statement's text.
struct SqlLiteral {
    enum Kind : char { Text, Number, Date };
    Kind kind;
    int at;
    int length;
    bool doubled;                      // a text with doubled quotes inside
};

// A statement with its literals taken out: statements that differ only in
// their values (and blanks) have the same key.
struct StatementShape {
    QString key;
    std::vector<SqlLiteral> literals;
};
void ShapeOf(const QString& sql, StatementShape* shape);

// Where a parameter of a translated statement takes its value from.
struct ParamSource {
    enum Kind : char { Literal, Now, Today, TimeOfDay };
    Kind kind = Literal;
    int literal = 0;                   // Literal: which literal of the statement
    int storeAs = 0;                   // the DAO type it is stored as; 0: as it stands
};

// Now(), Date() and Time() of one run of a statement, taken at the first need.
struct StatementClock {
    bool taken = false;
    Variant now;
};

// The value of a parameter, given the statement's text and literals. Raises
// 3075 for a date literal that is no date, 3464 for a value its column
// cannot store.
Stored ParamValue(const ParamSource& param, const QString& sql, const std::vector<SqlLiteral>& literals,
                  StatementClock* clock);
// Binds a parameter to its value; plain texts and numbers go straight from
// the statement's text.
void BindParam(sqlite3_stmt* stmt, int index, const ParamSource& param, const QString& sql,
               const std::vector<SqlLiteral>& literals, StatementClock* clock);

struct SchemaLookup {
    // The stored table name for a name, "" when none.
    std::function<QString(const QString&)> resolveTable;
    // The columns of a stored table name (nullptr when unknown).
    std::function<const TableInfo*(const QString&)> table;
};

struct TranslateOptions {
    LikeFlavour flavour = LikeFlavour::Ado;
    bool failOnError = true;
    bool wantRowid = false;
    const TableInfo* rowTable = nullptr;  // criteria: the names of a row
    bool inlineLiterals = false;          // literals written into the text, no parameters
};

struct Translation {
    QString sql;
    std::vector<ParamSource> params;   // ?1, ?2, ... in order
    QString baseTable;                 // wantRowid: the one local table read
    // With baseTable, when the statement sorts by values alone (every key
    // of its ORDER BY a column): the keys as SQLite expressions, without
    // their direction, and the statement from its FROM on, so that another
    // statement of other columns reads the same rows (the same parameters
    // bound) sorted alike.
    QStringList orderKeys;
    QString fromOn;
    // With baseTable: the statement reads the whole table as it stands (no
    // WHERE, no ORDER BY, no TOP).
    bool wholeTable = false;
};

// The SQLite text of one Jet statement, or of a criteria expression when
// options.rowTable is given. With wantRowid, a simple SELECT of one local
// table gets "__rowid__" as its first result column and names the table in
// baseTable. Raises 3075 for what it cannot translate faithfully.
Translation TranslateJet(const QString& sql, const SchemaLookup& schema, const TranslateOptions& options);

} // namespace vb::dbcore
