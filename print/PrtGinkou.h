#pragma once
// The bank-account block of an invoice: up to four accounts of the business
// from "\QTX\DATA\TAVIK.INI" (section 取引銀行), in a ruled frame headed
// "取引銀行" below the table, accounts 1 and 2 in its first row and 3 and 4
// in its second, odd accounts left and even ones right.
#include <QString>

// Where the account lines of a frame start, as offsets from its left edge.
struct BankColumns {
    double left = 0;  // just right of the title
    double right = 0;
};

// Reads the four accounts and prints every one whose 口座番号 is set. The
// frame (x1, y1)-(x2, ...) with rows of height h, drawn in lines of
// `ruleWidth`, has as many rows as the accounts printed need: one for
// accounts 1 and 2, two when 3 or 4 is set. No account set: nothing is
// printed. Each account keeps to its column, a left one without a right one
// beside it to the frame's right edge. Returns 0.
int PrintBankAccounts(double x1, double y1, double x2, double h, const QString& titleFont, const QString& lineFont,
                      int ruleWidth);

// The frame of `rows` rows and its title; gives the columns of its lines.
BankColumns PrintBankFrame(double x1, double y1, double x2, double h, double rows, const QString& titleFont,
                           int ruleWidth);
// One account at (x, y): bank, branch, type and number trimmed and joined by
// two blanks, in the line font at the size, within `room` twips from x. A
// line wider than its room is printed smaller, down to 6 points; what still
// does not fit is cut from the names and the type, never from the number,
// which is always printed whole (smaller still when it alone is too wide).
void PrintBankLine(double x, double y, const QString& bank, const QString& branch, const QString& type,
                   const QString& number, const QString& lineFont, int size, double room);
