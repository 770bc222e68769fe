#pragma once
// The runtime's Printer object and Printers collection.
//
// The process has one current printer, vb::Printer(). The collection
// vb::Printers() holds the system's printers (in the system's order) followed
// by the built-in printer "PDF", which writes each job as a PDF file into
// the program's PDF folder (paths::PdfFolder). At the first use the system's
// default printer is current (the first system printer when none is the default);
// with no system printer "PDF" is current.
//
// Making a printer current (SetPrinter) gives the Printer object that
// printer's default page: its paper size and portrait orientation. Width and
// Height are in twips and follow the orientation (landscape swaps them).
#include <QString>
#include <QStringList>

#include <vector>

namespace vb {

namespace papersize {
constexpr int Letter = 1;
constexpr int Legal = 5;
constexpr int A3 = 8;
constexpr int A4 = 9;
constexpr int A5 = 11;
constexpr int B4 = 12; // JIS B4
constexpr int B5 = 13; // JIS B5
constexpr int User = 256;
} // namespace papersize

namespace orientation {
constexpr int Portrait = 1;
constexpr int Landscape = 2;
} // namespace orientation

// The name of the built-in PDF printer.
inline const QString PdfPrinterName = QStringLiteral("PDF");

// One item of the Printers collection: an installed printer and the page it
// starts with.
class PrinterItem {
public:
    PrinterItem() = default;
    PrinterItem(const QString& deviceName, int paperSize, long width, long height, bool pdf);

    QString DeviceName() const { return deviceName_; }
    // The default page of the printer (portrait).
    int PaperSize() const { return paperSize_; }
    long Width() const { return width_; }
    long Height() const { return height_; }
    bool IsPdf() const { return pdf_; }

private:
    QString deviceName_;
    int paperSize_ = papersize::A4;
    long width_ = 0, height_ = 0;
    bool pdf_ = false;
};

// The Printers collection, in order (index 0 .. Count()-1).
class PrintersCollection {
public:
    int Count() const { return int(items_.size()); }
    // Printers(i); an index outside 0 .. Count()-1 raises error 9.
    const PrinterItem& operator()(int index) const;
    const PrinterItem& Item(int index) const { return (*this)(index); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    friend struct PrinterRegistry;
    std::vector<PrinterItem> items_;
};

// The current printer's state. Drawing (fonts, CurrentX/CurrentY, Print,
// Line, NewPage, EndDoc) belongs here as well.
class PrinterObject {
public:
    QString DeviceName() const { return device_.DeviceName(); }
    bool IsPdf() const { return device_.IsPdf(); }

    // 9 A4, 256 user-defined (after Width or Height was set), see papersize.
    int PaperSize() const { return paperSize_; }
    // Sets a known paper code (papersize); its page size follows. An unknown
    // code raises error 380.
    void SetPaperSize(int code);

    // The page size in twips, as the page lies (landscape: the long side is
    // the width).
    long Width() const;
    long Height() const;
    // Sets the page's width or height (twips, as the page lies); the paper
    // becomes user-defined (256). A value below 1 raises error 380.
    void SetWidth(long twips);
    void SetHeight(long twips);

    // 1 portrait, 2 landscape; another value raises error 380.
    int Orientation() const { return orientation_; }
    void SetOrientation(int value);

private:
    friend struct PrinterRegistry;
    void Select(const PrinterItem& item);

    PrinterItem device_;
    int paperSize_ = papersize::A4;
    long paperWidth_ = 0, paperHeight_ = 0; // portrait
    int orientation_ = orientation::Portrait;
};

// The current printer.
PrinterObject& Printer();
// The installed printers.
const PrintersCollection& Printers();
// Set Printer = Printers(i): makes that printer current, with its default
// page and portrait orientation.
void SetPrinter(const PrinterItem& item);

} // namespace vb

namespace printers {

// The page size of a known paper code in twips (portrait); false for an
// unknown code.
bool PaperTwips(int code, long& width, long& height);

// Replaces the system's printers (CI has none) for the rest of the process or
// until the next call: `names` in order, `defaultName` the system's default
// (empty: the first name). The collection is rebuilt and the current printer
// chosen afresh.
void SetSystemPrintersForTests(const QStringList& names, const QString& defaultName = QString());
// Forgets the test list: the next use reads the system's printers again.
void ResetForTests();

} // namespace printers
