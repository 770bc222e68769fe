// Texts, figure fields, fonts and rules on the current printer, and the
// dropping of a failed job.
#include "print/PrintOutput.h"

#include <exception>

#include "db/FailureCause.h"
#include "platform/base/Variant.h"
#include "platform/conv/Conversions.h"
#include "platform/printer/Printer.h"
#include "print/PrintLayout.h"

using namespace vb;

void PrintAt(double x, double y, const QString& text)
{
    PrinterObject& printer = Printer();
    printer.SetCurrentX(x);
    printer.SetCurrentY(y);
    printer.Print(text);
}

// Drops characters from the end until the measured width fits. The width depends on the printer's
// current font, so the font must be set before the call. When x itself lies beyond `right`, the
// text shrinks to nothing.
void PrintCutAt(double x, double y, const QString& text, double right)
{
    PrinterObject& printer = Printer();
    QString shown = text;
    while (!shown.isEmpty() && x + printer.TextWidth(shown) > right) {
        const qsizetype last = shown.size() - 1;
        // A character outside the basic plane takes two QChars; both go together, or half a
        // character would be left to print.
        shown.chop(last > 0 && shown[last].isLowSurrogate() && shown[last - 1].isHighSurrogate() ? 2 : 1);
    }
    PrintAt(x, y, shown);
}

void PrintRightField(double x, double y, const QString& figure, int n)
{
    if (Trim(figure).isEmpty()) return;
    const QString field = RightField(figure, n);
    // The characters beyond n, measured as blanks, give the shift to the left: a figure of 15 in a
    // field of 13 starts two blanks before x and still ends at the field's right edge.
    const double spill = field.size() > n ? Printer().TextWidth(QString(field.size() - n, QLatin1Char(' '))) : 0;
    PrintAt(x - spill, y, field);
}

void PrintFieldWithin(double x, double y, const QString& figure, int n)
{
    if (Trim(figure).isEmpty()) return;
    const QString field = RightField(figure, n);
    if (field.size() <= n) {
        PrintAt(x, y, field);
        return;
    }
    // A figure wider than its column is printed smaller, ending where the
    // column ends, so that it never runs into the column beside it.
    PrinterObject& printer = Printer();
    const double size = printer.FontSize();
    const double room = printer.TextWidth(QString(n, QLatin1Char(' ')));
    // Shrinks the font by the ratio of field to figure: in a fixed-pitch font, 12 characters in a
    // field of 9 at size 12 print at size 9. The width is measured again below, at the new size,
    // to place the right edge.
    printer.SetFontSize(size * room / printer.TextWidth(field));
    PrintAt(x + room - printer.TextWidth(field), y, field);
    // The font size belongs to the shared printer, so it is put back for the texts that follow.
    printer.SetFontSize(size);
}

// Sets all four properties on every call, so bold or underline left on by an earlier text is
// cleared unless asked for again.
void UsePrintFont(const QString& name, double size, bool bold, bool underline)
{
    PrinterObject& printer = Printer();
    printer.SetFontSize(size);
    printer.SetFontName(name);
    printer.SetFontBold(bold);
    printer.SetFontUnderline(underline);
}

void PrintRule(double x1, double y1, double x2, double y2, int width)
{
    PrinterObject& printer = Printer();
    printer.SetDrawWidth(width);
    printer.Line(x1, y1, x2, y2);
}

void PrintRowRules(double top, double bottom, std::initializer_list<double> xs, int outerWidth, int innerWidth)
{
    size_t i = 0;
    for (const double x : xs) {
        // The first and last positions count as outer, so the list must run from left to right; a
        // single position is drawn as an outer rule.
        const bool outer = i == 0 || i + 1 == xs.size();
        PrintRule(x, top, x, bottom, outer ? outerWidth : innerWidth);
        ++i;
    }
}

bool RunPrintJob(const PrintUser& user, const QString& title, const std::function<void()>& work)
{
    QString failure;
    // Kept as a number to compare after a failure: a different serial then means that a job was
    // recorded during this run, so its system error belongs to this print and not to an earlier
    // one.
    const int jobsBefore = Printer().LastJob().serial;
    try {
        work();
        return true;
    } catch (const RuntimeError& e) {
        // A job of this print that could not be written tells why (a full
        // disk) after what it could not write.
        const PrintJobRecord& job = Printer().LastJob();
        failure = FailureMessage(FailureCause(e), job.serial != jobsBefore ? FileErrorCause(job.systemError) : QString());
    } catch (const std::exception& e) {
        failure = UnexpectedFailureCause(QString::fromLocal8Bit(e.what()));
    }
    FailPrintJob(user, title, failure);
    return false;
}

// Drops the job before telling the user, so nothing of it is still open while the message is
// shown.
void FailPrintJob(const PrintUser& user, const QString& title, const QString& cause)
{
    Printer().KillDoc();
    user.Tell(PrintFailedMessage + QStringLiteral("\n\n") + cause, PrintNotice::Failure, title);
}
