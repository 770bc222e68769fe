#pragma once
// What the document print and the list print draw with on the current
// printer: a text at a position, a figure right-aligned in its field, a font,
// the rules of a table row, and the way a job that fails is dropped and told.
#include <QString>

#include <functional>
#include <initializer_list>

#include "print/PrintUser.h"

// How a print ended.
enum class PrintOutcome {
    Printed,    // every page went to the printer
    NoDocument, // nothing to print (a document told so, an empty list silently)
    Failed,     // the job was dropped (no page, no file) and the user told
};

// The message of a print that failed on the way.
inline const QString PrintFailedMessage = QStringLiteral("印刷中にエラーが発生しましたので、印刷を中止しました。");

// The text at (x, y) in the printer's current font.
void PrintAt(double x, double y, const QString& text);

// The text at (x, y), cut between whole characters so that it ends before
// `right` (the next column's rule) and never runs into the next column.
void PrintCutAt(double x, double y, const QString& text, double right);

// A figure right-aligned in a field of n characters from x (RightField); a
// figure wider than the field keeps every character and ends where the field
// ends. An empty or blank figure prints nothing.
void PrintRightField(double x, double y, const QString& figure, int n);
// The same for a column with a neighbour on its left: a figure wider than
// the field is printed in a smaller font within the field.
void PrintFieldWithin(double x, double y, const QString& figure, int n);

// The font of the texts that follow, neither bold nor underlined unless told.
void UsePrintFont(const QString& name, double size, bool bold = false, bool underline = false);

// A straight line in the given DrawWidth.
void PrintRule(double x1, double y1, double x2, double y2, int width);

// The vertical rules of a table row from `top` to `bottom` at the x given,
// left to right: the outer two in `outerWidth`, those between in `innerWidth`.
void PrintRowRules(double top, double bottom, std::initializer_list<double> xs, int outerWidth, int innerWidth);

// Runs the work of one print job. Any failure on the way (a printer that
// refuses, a statement or a value that cannot be read) drops the open job, so
// that no page reaches the printer and the "PDF" printer leaves no file, and
// shows PrintFailedMessage with the cause as a critical message under
// `title` through `user`. False when the job failed.
bool RunPrintJob(const PrintUser& user, const QString& title, const std::function<void()>& work);
// Drops the open job and tells the user, as RunPrintJob does for a failure.
void FailPrintJob(const PrintUser& user, const QString& title, const QString& cause);
