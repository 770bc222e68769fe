#include "print/PrtGinkou.h"

#include <array>
#include <cmath>

#include "common/SettingsFiles.h"
#include "platform/conv/Conversions.h"
#include "platform/printer/Printer.h"
#include "print/PrtJisya.h"

namespace {

// Bytes with which the account number is read whole.
constexpr long WholeValueBuffer = 32768;

// The smallest size an account line is shrunk to before its names are cut.
constexpr double SmallestSize = 6;
// The space kept between a left account and the right one beside it.
constexpr double ColumnGap = 100;
// The margin inside the frame's right edge, as at its left.
constexpr double FrameMargin = 50;

struct BankAccount {
    QString bank, branch, type, number;
    bool IsSet() const { return !number.isEmpty(); }
};

std::array<BankAccount, 4> ReadBankAccounts()
{
    std::array<BankAccount, 4> accounts;
    for (int n = 1; n <= 4; ++n) {
        BankAccount& a = accounts[size_t(n - 1)];
        a.bank = ReadBank(QStringLiteral("銀行名%1").arg(n), 20);
        a.branch = ReadBank(QStringLiteral("支店名%1").arg(n), 20);
        a.type = ReadBank(QStringLiteral("種別%1").arg(n), 6);
        // The number is read whole: a number cut would send a payment astray.
        a.number = ReadBank(QStringLiteral("口座番号%1").arg(n), WholeValueBuffer);
    }
    return accounts;
}

const QString BankTitle = QStringLiteral("取引銀行");

} // namespace

int PrintBankAccounts(double x1, double y1, double x2, double h, const QString& titleFont, const QString& lineFont,
                      int ruleWidth)
{
    const std::array<BankAccount, 4> accounts = ReadBankAccounts();
    // The frame holds every row that an account is printed in.
    int rows = 0;
    if (accounts[0].IsSet() || accounts[1].IsSet()) rows = 1;
    if (accounts[2].IsSet() || accounts[3].IsSet()) rows = 2;
    if (rows == 0) return 0;
    const BankColumns columns = PrintBankFrame(x1, y1, x2, h, rows, titleFont, ruleWidth);
    for (int n = 1; n <= 4; ++n) {
        const BankAccount& a = accounts[size_t(n - 1)];
        if (!a.IsSet()) continue;
        const bool left = n % 2 == 1;
        const double x = x1 + (left ? columns.left : columns.right);
        const double y = n <= 2 ? y1 + 50 : y1 + h + 50;
        const double end = left && accounts[size_t(n)].IsSet() ? x1 + columns.right - ColumnGap : x2 - FrameMargin;
        PrintBankLine(x, y, a.bank, a.branch, a.type, a.number, lineFont, 9, end - x);
    }
    return 0;
}

BankColumns PrintBankFrame(double x1, double y1, double x2, double h, double rows, const QString& titleFont,
                           int ruleWidth)
{
    vb::PrinterObject& printer = vb::Printer();
    printer.SetDrawWidth(ruleWidth);
    const double bottom = y1 + rows * h + 30;
    printer.Line(x1, y1, x2, y1);
    printer.Line(x1, bottom, x2, bottom);
    printer.Line(x1, y1, x1, bottom);
    printer.Line(x2, y1, x2, bottom);

    printer.SetFontBold(true);
    printer.SetFontSize(10);
    printer.SetFontName(titleFont);
    printer.SetCurrentX(x1 + 50);
    printer.SetCurrentY(y1 + 50);
    printer.Print(BankTitle);
    printer.SetFontBold(false);

    // The left column starts just right of the title; the right one half
    // the right edge's x further on (on a document page, the middle of the
    // space the title leaves).
    BankColumns columns;
    columns.left = printer.TextWidth(BankTitle) + 100;
    columns.right = columns.left / 2 + (x2 - columns.left) / 2;
    return columns;
}

void PrintBankLine(double x, double y, const QString& bank, const QString& branch, const QString& type,
                   const QString& number, const QString& lineFont, int size, double room)
{
    vb::PrinterObject& printer = vb::Printer();
    printer.SetFontName(lineFont);
    const QString gap = QStringLiteral("  ");
    const QString shownNumber = vb::Trim(number);
    QString names = vb::Trim(bank) + gap + vb::Trim(branch) + gap + vb::Trim(type) + gap;
    double points = size;
    for (; points > SmallestSize; --points) {
        printer.SetFontSize(points);
        if (printer.TextWidth(names + shownNumber) <= room) break;
    }
    printer.SetFontSize(points);
    if (printer.TextWidth(names + shownNumber) > room) {
        // Cut from the end of the names (the type first, then the branch),
        // keeping a gap before the number; a number too wide alone is
        // printed alone, as large as it fits.
        const double width = printer.TextWidth(shownNumber);
        names = CutToWidth(vb::Trim(names), room - width - printer.TextWidth(gap));
        if (!names.isEmpty())
            names += gap;
        else if (width > room)
            printer.SetFontSize(std::floor(points * room / width * 10) / 10);
    }
    printer.SetCurrentX(x);
    printer.SetCurrentY(y);
    printer.Print(names + shownNumber);
}
