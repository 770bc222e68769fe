#pragma once
// What a damaged working file still holds, carried over into its successor:
// every row that SQLite's recovery can still find of the program's tables,
// where every value of it fits its column.
#include <QList>
#include <QMap>
#include <QString>

struct RecoveredTable {
    QString name;
    long long carried = 0;    // rows written into the new working file
    long long keptApart = 0;  // rows found but not carried (a value that does not fit, a key taken twice)
};

struct Recovery {
    // The tables of the program that rows were found of, in the schema's
    // order.
    QList<RecoveredTable> tables;
    // Rows found on pages that belong to no table the recovery could still
    // tell, and that could not be told by their values either.
    long long untold = 0;
    // The file that holds the rows not carried ("" when every row found was
    // carried).
    QString apartFile;
    // Per document kind (見積書, …), the numbers whose header or lines could
    // not all be carried: a header kept apart, lines kept apart, lines
    // without their header.
    QMap<QString, QList<long long>> incomplete;
    // Why nothing was carried (the new file then holds none of the rows):
    // a copy that could not be made, the recovery or the writing failed.
    QString failure;
};

// The recovery program beside the program's own (the environment variable
// QUARVEL_SALVAGE names another).
QString SalvageProgram();

// Reads, on a private copy of the damaged file `damaged` (a native path)
// and its journal, made in the temporary folder, every row that SQLite's
// recover extension finds (SalvageProgram, a process of its own). Rows found
// outside their table's tree go back to it where the program's schema tells
// it (their columns, their values, a document number whose header was
// carried). A row is carried, with its row number and values as stored,
// into a copy of the new working file `working` only where every value fits
// its column; the others, and those a unique key refuses, go into a file of
// their own beside `damaged` ("Delbrane_salvage_<stamp>.mdb" beside
// "Delbrane_damaged_<stamp>.mdb"), table "行" (表, 行番号, 理由, c0, c1, …).
// The master tables get back the empty slot rows that no carried row fills.
// The copy then takes the place of `working` (fileops::PutInPlace).
// `damaged` is never written.
Recovery CarryOverReadableRows(const QString& damaged, const QString& working);

// For the message after a keep-aside: per table, the rows carried over and
// those kept apart; the file that holds them; per kind, the numbers of the
// documents that could not all be carried.
QString RecoveryReport(const Recovery& recovery);
