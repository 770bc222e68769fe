#pragma once
// What a damaged working file still holds, carried over into its successor:
// every row that SQLite itself can still read of the program's tables.
#include <QList>
#include <QString>

struct RecoveredTable {
    QString name;
    long long carried = 0;    // rows written into the new working file
    long long unreadable = 0; // rows an index of the damaged file names that could not be read
    // Part of the table could not be read and no index told how many rows
    // lay there.
    bool uncounted = false;
};

struct Recovery {
    // The tables of the program that held rows or lost some, in the
    // schema's order.
    QList<RecoveredTable> tables;
    // The damaged file's list of tables could not be read: nothing of it
    // could be carried over.
    bool noTables = false;
    // Why the rows read could not be written (the new file then holds none).
    QString failure;
};

// Reads, on a private copy of the damaged file `damaged` (a native path)
// and its journal, every row of the program's tables that SQLite can still
// read: each table whole where it can, else row by row past the pages it
// cannot read, guided by the table's indexes, which also count the rows
// that could not be read. The rows go, with their row numbers and values as
// stored, into a copy of the new working file `working` (made from the
// template), in one transaction; the master tables get back the empty slot
// rows that no carried row fills. The copy then takes the place of
// `working` (fileops::PutInPlace). `damaged` is never written.
Recovery CarryOverReadableRows(const QString& damaged, const QString& working);

// For the message after a keep-aside: per table, the rows carried over and
// those that could not be read.
QString RecoveryReport(const Recovery& recovery);
