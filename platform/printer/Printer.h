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
//
// Drawing: positions are twips from the top-left corner of the printable
// area; CurrentY is the top of a text's cell. The first output (Print, Line,
// NewPage) starts a job on the printer current at that moment; NewPage
// separates the pages and EndDoc completes the job, KillDoc drops it. A
// system printer gets the job through Qt Print Support (CUPS); "PDF" writes
// it as a file named after the job's title and the time, under a temporary
// name until EndDoc (a job that fails or is dropped leaves no file). Every
// page also records what was drawn on it (LastJob), so that a print can be
// checked without reading its output. Printers given by
// printers::SetSystemPrintersForTests only record.
//
// Fonts are named as the forms name them ("ＭＳ 明朝") and drawn in the
// IPA fonts, a character they lack in the faces that follow them
// (printers::FontFamilies); the PDF embeds each face it uses.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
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
    // `recordOnly`: a stand-in printer of the tests, whose jobs go nowhere.
    PrinterItem(const QString& deviceName, int paperSize, long width, long height, bool pdf,
                bool recordOnly = false);

    QString DeviceName() const { return deviceName_; }
    // The default page of the printer (portrait).
    int PaperSize() const { return paperSize_; }
    long Width() const { return width_; }
    long Height() const { return height_; }
    bool IsPdf() const { return pdf_; }
    bool IsRecordOnly() const { return recordOnly_; }

private:
    QString deviceName_;
    int paperSize_ = papersize::A4;
    long width_ = 0, height_ = 0;
    bool pdf_ = false;
    bool recordOnly_ = false;
};

// What a page received, in twips of the printable area.
struct PrintedText {
    double x = 0, y = 0; // CurrentX and CurrentY (the cell's top) at the Print
    QString text;
    QString fontName;    // as set ("ＭＳ 明朝")
    double fontSize = 0;
    bool bold = false, underline = false;
    int order = 0;       // place among all texts and lines of the page
};
struct PrintedLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 1;       // DrawWidth
    int order = 0;
};
struct PrintedPage {
    std::vector<PrintedText> texts;
    std::vector<PrintedLine> lines;
};

// One job as the Printer object ran it.
struct PrintJobRecord {
    int serial = 0;           // 1 for the first job of the process, and so on
    QString deviceName;
    QString title;
    std::vector<PrintedPage> pages; // a NewPage starts the next entry
    bool open = false;        // started, not yet ended
    bool completed = false;   // EndDoc delivered it
    QString fileName;         // the PDF written (the "PDF" printer), native path
    int systemError = 0;      // errno of a PDF that could not be written, 0 otherwise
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

class PrintDevice;

// The current printer's state and drawing.
class PrinterObject {
public:
    PrinterObject();
    ~PrinterObject();
    PrinterObject(const PrinterObject&) = delete;
    PrinterObject& operator=(const PrinterObject&) = delete;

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

    // ---- Fonts: what the next Print uses -------------------------------
    QString FontName() const { return fontName_; }
    void SetFontName(const QString& name) { fontName_ = name; }
    double FontSize() const { return fontSize_; }
    // Points; a size of 0 or less raises error 380.
    void SetFontSize(double points);
    bool FontBold() const { return fontBold_; }
    void SetFontBold(bool bold) { fontBold_ = bold; }
    bool FontUnderline() const { return fontUnderline_; }
    void SetFontUnderline(bool underline) { fontUnderline_ = underline; }

    // ---- Position and drawing ----------------------------------------
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void SetCurrentX(double twips) { currentX_ = twips; }
    void SetCurrentY(double twips) { currentY_ = twips; }
    // The width of lines in pixels of a 600-dpi device; below 1 raises 380.
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int pixels);
    // The text's advance and cell height in the current font, twips.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // Prints the text with its cell's top-left at (CurrentX, CurrentY), then
    // goes to the next line: CurrentX 0, CurrentY one text height down.
    void Print(const QString& text);
    // A straight line in the current DrawWidth; the current position becomes
    // its end.
    void Line(double x1, double y1, double x2, double y2);
    // Ends the page; what follows goes on a new one. CurrentX and CurrentY
    // become 0.
    void NewPage();
    // Completes the job: the system printer gets it, or the PDF file is put
    // in place. Nothing when no job is open. A failure raises error 482 (the
    // job is dropped and leaves no file).
    void EndDoc();
    // Drops the open job: nothing reaches the printer, no file is left.
    void KillDoc();
    // The page being drawn (1 for the first), 0 when no job is open.
    int Page() const;

    // The name of the next job: the print queue shows it, and the "PDF"
    // printer names its file after it ("見積書_00012" gives
    // "見積書_00012_20261212-141530.pdf"). It holds for one job.
    QString JobTitle() const { return jobTitle_; }
    void SetJobTitle(const QString& title) { jobTitle_ = title; }

    // The open job, or the last one, as drawn.
    const PrintJobRecord& LastJob() const { return record_; }

private:
    friend struct PrinterRegistry;
    void Select(const PrinterItem& item);
    // Starts the job at the first output; error 482 when the printer cannot.
    void StartJob();
    PrintedPage& CurrentPage() { return record_.pages.back(); }

    PrinterItem device_;
    int paperSize_ = papersize::A4;
    long paperWidth_ = 0, paperHeight_ = 0; // portrait
    int orientation_ = orientation::Portrait;

    QString fontName_;
    double fontSize_ = 10;
    bool fontBold_ = false, fontUnderline_ = false;
    double currentX_ = 0, currentY_ = 0;
    int drawWidth_ = 1;
    QString jobTitle_;
    int order_ = 0;

    PrintJobRecord record_;
    std::unique_ptr<PrintDevice> job_;
    int jobsStarted_ = 0;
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

// The font family a print font name is drawn in: "ＭＳ 明朝" IPAMincho,
// "ＭＳ ゴシック" IPAGothic, "ＭＳ Ｐ明朝" IPAPMincho, "ＭＳ Ｐゴシック"
// IPAPGothic; any other name as it is.
QString FontFamily(const QString& fontName);
// The faces a print font name is drawn in, in the order each character is
// looked for: its IPA font, then a face of the same kind that has what the
// IPA fonts lack (㎥, ∑, ㋿: Noto Serif CJK after a mincho face, Noto Sans
// CJK after a gothic one), then DejaVu for the remaining symbols. Any other
// name is its own only face. The screens use the same faces for the same
// names.
QStringList FontFamilies(const QString& fontName);
// The first character of `text` (a whole character, a surrogate pair
// included) that the faces of the mincho and of the gothic names cannot
// both draw; empty when every character is drawn in both. Control
// characters are not drawn and pass.
QString UndrawableCharacter(const QString& text);

// The file name of a PDF job: the title (its characters that cannot stand in
// a file name replaced by "_"; "印刷" when empty), "_" and the time as
// yyyymmdd-hhnnss, then ".pdf".
QString PdfFileName(const QString& title, const QDateTime& time);

} // namespace printers
