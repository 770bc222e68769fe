#include "print/PrtJisya.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "common/SettingsFiles.h"
#include "platform/base/Variant.h"
#include "platform/conv/Conversions.h"
#include "platform/printer/Printer.h"

namespace {

// Four ideographic spaces: the label of the second address line and of the
// lines after it.
const QString BlankLabel = QStringLiteral("　　　　");

// The first of `sizes` at which the text, in the printer's font and weight,
// is at most `width` wide; `fallback` when none is.
int FittingSize(const QString& text, double width, std::initializer_list<int> sizes, int fallback)
{
    vb::PrinterObject& printer = vb::Printer();
    for (int size : sizes) {
        printer.SetFontSize(size);
        if (printer.TextWidth(text) <= width) return size;
    }
    return fallback;
}

// The smallest size of a label or text of the block: what 初期設定 takes
// (a name of 20 full-width characters, a label of 7, an address of 16) fits
// its field at this size or above, each character beside the next.
constexpr int SmallestSize = 7;

// A longer value (the sibling program writes the file too) is printed
// smaller, down to the labels' smallest size, and what still does not fit is
// cut, "…" marking the cut: no character is drawn over the next, and the
// lines keep their places. `size` is the size the text takes so far, in the
// printer's font and weight; the size it is printed at comes back in it.
constexpr int CutSize = 6;
QString Fitted(const QString& text, double width, int& size)
{
    vb::PrinterObject& printer = vb::Printer();
    for (; size > CutSize; --size) {
        printer.SetFontSize(size);
        if (printer.TextWidth(text) <= width) return text;
    }
    size = CutSize;
    printer.SetFontSize(size);
    return CutToWidth(text, width);
}
// The size of the telephone and fax lines.
constexpr int PhoneSize = 10;

// The label column of the address lines: 600 twips, where every label fits
// at the labels' smallest size of 6 points (five full-width characters);
// otherwise as wide as the widest label at that size and a gap, so that no
// label reaches into the address beside it.
constexpr double LabelColumn = 600;
constexpr double LabelGap = 60;
double LabelColumnFor(const QString& labelFont, std::initializer_list<const QString*> labels)
{
    vb::PrinterObject& printer = vb::Printer();
    printer.SetFontName(labelFont);
    printer.SetFontBold(false);
    printer.SetFontSize(6);
    double widest = 0;
    for (const QString* label : labels)
        widest = std::max(widest, printer.TextWidth(*label));
    return widest <= LabelColumn ? LabelColumn : std::ceil(widest) + LabelGap;
}

} // namespace

QString CutToWidth(const QString& text, double width)
{
    vb::PrinterObject& printer = vb::Printer();
    if (printer.TextWidth(text) <= width) return text;
    const QString cutMark = QStringLiteral("…");
    QList<uint> kept = text.toUcs4();
    while (!kept.isEmpty()) {
        kept.removeLast();
        const QString cut = QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size()) + cutMark;
        if (printer.TextWidth(cut) <= width) return cut;
    }
    return QString();
}

double GetCharSpacing(const QString& font, int size, double width, const QString& text)
{
    vb::PrinterObject& printer = vb::Printer();
    printer.SetFontName(font);
    printer.SetFontSize(size);
    const double rest = width - printer.TextWidth(text);
    const qsizetype characters = text.toUcs4().size();
    return characters >= 2 ? rest / double(characters - 1) : rest;
}

void PrintSpread(double x0, double y, double width, const QString& text, const QString& font, int size)
{
    const double spacing = GetCharSpacing(font, size, width, text);
    vb::PrinterObject& printer = vb::Printer();
    const QList<uint> characters = text.toUcs4();
    if (characters.isEmpty()) {
        printer.SetCurrentY(y);
        printer.SetCurrentX(x0);
        printer.Print(QString());
        return;
    }
    double x = x0;
    for (uint c : characters) {
        const char32_t code = c;
        const QString character = QString::fromUcs4(&code, 1);
        printer.SetCurrentY(y);
        printer.SetCurrentX(x);
        printer.Print(character);
        x += printer.TextWidth(character) + spacing;
    }
}

int PrintCompanyNameLine(double x, double y, const QString& name, const QString& label1, const QString& label2,
                         const QString& font, const QString& bold)
{
    const bool noLabel = label1.isEmpty() && label2.isEmpty();
    const double indent = noLabel ? 600 : 0;
    const double width = noLabel ? 3000 : 3600;
    vb::PrinterObject& printer = vb::Printer();
    printer.SetFontName(font);
    printer.SetFontBold(vb::CBool(Variant(bold)));
    int size = FittingSize(name, width, {14, 13, 12, 11, 10, 9, 8, SmallestSize}, SmallestSize);
    const QString shown = Fitted(name, width, size);
    PrintSpread(x + indent, y, width, shown, font, size);
    return size;
}

int PrintZipLine(double x, double y, const QString& code, const QString& label1, const QString& label2,
                 const QString& textFont, const QString& labelFont, int size)
{
    (void)labelFont;
    const QString text = vb::Trim(code).isEmpty() ? code : QStringLiteral("〒") + code;
    const double indent = !label1.isEmpty() && !label2.isEmpty() ? 0 : 600;
    vb::PrinterObject& printer = vb::Printer();
    printer.SetFontName(textFont);
    printer.SetFontBold(false);
    if (size == 0) size = FittingSize(text, 1000, {10, 9, 8}, 8);
    const QString shown = Fitted(text, 1000, size);
    PrintSpread(x + indent, y, 1000, shown, textFont, size);
    return size;
}

int PrintAddressLine(double x, double y, const QString& label, const QString& address, const QString& textFont,
                     const QString& labelFont, int size, double labelColumn)
{
    vb::PrinterObject& printer = vb::Printer();
    printer.SetFontName(textFont);
    printer.SetFontBold(false);
    const double width = 3600 - labelColumn;
    // A size carried over from the line before is kept while the address
    // fits at it.
    const int largest = size == 0 ? 12 : size;
    size = SmallestSize;
    for (int s = largest; s > SmallestSize; --s) {
        printer.SetFontSize(s);
        if (printer.TextWidth(address) <= width) {
            size = s;
            break;
        }
    }
    const QString shown = Fitted(address, width, size);
    PrintSpread(x + labelColumn, y, width, shown, textFont, size);

    printer.SetFontName(labelFont);
    const double labelRoom = labelColumn > LabelColumn ? labelColumn - LabelGap : labelColumn;
    int labelSize = 6;
    for (int s = size; s >= 6; --s) {
        printer.SetFontSize(s);
        if (printer.TextWidth(label) <= labelRoom) {
            labelSize = s;
            break;
        }
    }
    printer.SetFontName(labelFont);
    printer.SetFontSize(labelSize);
    printer.SetFontBold(false);
    printer.SetCurrentX(std::nearbyint(x)); // half to even
    printer.SetCurrentY(y);
    printer.Print(label);
    return size;
}

void PrintPhoneLine(double x, double y, const QString& label, const QString& number, const QString& textFont,
                    const QString& labelFont)
{
    vb::PrinterObject& printer = vb::Printer();
    const auto step = [](auto&& work) {
        try {
            work();
        } catch (const RuntimeError&) {
        }
    };
    step([&] {
        printer.SetFontName(labelFont);
        printer.SetFontSize(PhoneSize);
        printer.SetFontBold(false);
    });
    step([&] {
        printer.SetCurrentX(x + 1050);
        printer.SetCurrentY(y);
        printer.Print(label);
    });
    step([&] {
        constexpr double width = 3600 - 1050 - 500;
        printer.SetFontName(textFont);
        int size = PhoneSize;
        const QString shown = Fitted(number, width, size);
        PrintSpread(x + 1500, y, width, shown, textFont, size);
    });
}

void PrintMailLine(double x, double y, const QString& text, const QString& font)
{
    vb::PrinterObject& printer = vb::Printer();
    printer.SetFontBold(false);
    printer.SetFontName(font);
    int size = 10;
    const QString shown = Fitted(text, 3600, size);
    PrintSpread(x, y, 3600, shown, font, size);
}

int PrintJisya(double x, double y, const QString& nameFont, const QString& textFont, const QString& labelFont,
               const QString& nameBold, int ruleWidth, double leading)
{
    const QString name = ReadOwnCompany(QStringLiteral("会社名"), 80);
    const QString label1 = ReadOwnCompany(QStringLiteral("名称1"), 20);
    const QString label2 = ReadOwnCompany(QStringLiteral("名称2"), 20);
    const QString address1 = ReadOwnCompany(QStringLiteral("住所1"), 80);
    const QString address2 = ReadOwnCompany(QStringLiteral("住所2"), 80);
    const QString address3 = ReadOwnCompany(QStringLiteral("住所3"), 80);
    const QString tel1 = ReadOwnCompany(QStringLiteral("TEL1"), 30);
    const QString tel2 = ReadOwnCompany(QStringLiteral("TEL2"), 30);
    const QString tel3 = ReadOwnCompany(QStringLiteral("TEL3"), 30);
    const QString fax1 = ReadOwnCompany(QStringLiteral("FAX1"), 30);
    const QString fax2 = ReadOwnCompany(QStringLiteral("FAX2"), 30);
    const QString zip1 = ReadOwnCompany(QStringLiteral("郵便番号1"), 30);
    const QString zip2 = ReadOwnCompany(QStringLiteral("郵便番号2"), 30);
    const QString mail = ReadOwnCompany(QStringLiteral("MAIL1"), 80);

    // A block of more than nine lines starts higher, 9 points a line.
    int lines = 1;
    for (const QString* value : {&address1, &address2, &address3, &tel1, &tel2, &tel3, &fax1, &fax2, &zip1, &zip2, &mail})
        if (!value->isEmpty()) ++lines;
    if (lines > 9) y -= (lines - 9) * 180;

    QString leftLabel = label1;
    const double column = LabelColumnFor(labelFont, {&label1, &label2});
    int size = PrintCompanyNameLine(x, y, name, label1, label2, nameFont, nameBold);
    // A line follows the one before by that one's height: the size carried
    // on, or the telephone lines' own where an address or postal code came
    // out smaller, so that no line reaches into the next.
    int phoneAbove = 0;
    const auto lineHeight = [&] { return std::max(size, phoneAbove) * 20; };
    const auto nextLine = [&] {
        y += lineHeight() + leading;
        phoneAbove = 0;
    };
    const auto printPhone = [&](const QString& label, const QString& number) {
        nextLine();
        PrintPhoneLine(x, y, label, number, textFont, labelFont);
        phoneAbove = PhoneSize;
    };

    if (!zip1.isEmpty()) {
        nextLine();
        size = PrintZipLine(x, y, zip1, leftLabel, label2, textFont, labelFont, 0);
    }
    if (!address1.isEmpty()) {
        nextLine();
        size = PrintAddressLine(x, y, leftLabel, address1, textFont, labelFont, 0, column);
    }
    if (!address2.isEmpty()) {
        nextLine();
        leftLabel = BlankLabel;
        size = PrintAddressLine(x, y, BlankLabel, address2, textFont, labelFont, size, column);
    }
    for (const auto& [label, number] : {std::pair{QStringLiteral("TEL"), tel1}, std::pair{QStringLiteral("TEL"), tel2},
                                        std::pair{QStringLiteral("FAX"), fax1}})
        if (!number.isEmpty())
            printPhone(label, number);
    if (!zip2.isEmpty()) {
        nextLine();
        size = PrintZipLine(x, y, zip2, leftLabel, label2, textFont, labelFont, 0);
    }
    if (!label2.isEmpty() || !address3.isEmpty()) {
        nextLine();
        size = PrintAddressLine(x, y, label2, address3, textFont, labelFont, 0, column);
    }
    for (const auto& [label, number] : {std::pair{QStringLiteral("TEL"), tel3}, std::pair{QStringLiteral("FAX"), fax2}})
        if (!number.isEmpty())
            printPhone(label, number);
    if (ruleWidth != 0) {
        vb::PrinterObject& printer = vb::Printer();
        printer.SetDrawWidth(ruleWidth);
        printer.Line(leftLabel.isEmpty() ? x + 600 : x, y, x + 3600, y);
    }
    if (!mail.isEmpty()) {
        y += lineHeight();
        PrintMailLine(x, y, QStringLiteral("E-mail:") + mail, textFont);
    }
    return 0;
}
