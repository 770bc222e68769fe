/*
 * Turns the drawing calls made on one shared PrinterObject into pages on a system printer, in a
 * PDF file or in a record alone. PrinterRegistry builds the printer list on demand and holds the
 * current printer. The first output creates the PrintDevice that suits that printer and fixes the
 * page layout; from then on Print and Line add to record_ and, when the device has a painter, also
 * draw there with twips scaled to device units. EndDoc or KillDoc releases the device, and the
 * next output starts another job. The functions in printers supply paper sizes, font faces, a
 * check for drawable characters and PDF names.
 */
#include "platform/printer/Printer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>

#include "platform/base/Paths.h"
#include "platform/base/ProgramIdentity.h"
#include "platform/base/SaveFile.h"
#include "platform/base/Variant.h"
#include "platform/conv/Conversions.h"

namespace vb {

namespace {

constexpr int SubscriptOutOfRange = 9;
constexpr int InvalidPropertyValue = 380;
constexpr int PrinterError = 482;

constexpr double TwipsPerInch = 1440;
constexpr double TwipsPerPoint = 20;
// DrawWidth counts pixels of a device of this resolution, whatever the
// printer's own.
constexpr double DrawWidthDpi = 600;
// The "PDF" printer's page: 600 dpi, and an edge that is not printed on as
// wide as an office laser printer's (1/6 inch), so that a page lies on the
// PDF where it lies on paper.
constexpr int PdfResolution = 600;
constexpr double PdfEdgeTwips = 240;

// Rounds to the nearest twip: 210 mm gives 11906 and 297 mm gives 16838, the A4 size used
// throughout.
long MmToTwips(double mm) { return long(std::lround(mm * 1440.0 / 25.4)); }

// Ties a paper code to its portrait size and to Qt's page id. PaperTwips and JobPageLayout search
// by code, SystemItem by id, so an entry needs all of its fields to agree.
struct PaperEntry {
    int code;
    double widthMm, heightMm;
    QPageSize::PageSizeId id;
};

const PaperEntry Papers[] = {
    {papersize::Letter, 215.9, 279.4, QPageSize::Letter},
    {papersize::Legal, 215.9, 355.6, QPageSize::Legal},
    {papersize::A3, 297, 420, QPageSize::A3},
    {papersize::A4, 210, 297, QPageSize::A4},
    {papersize::A5, 148, 210, QPageSize::A5},
    {papersize::B4, 257, 364, QPageSize::JisB4},
    {papersize::B5, 182, 257, QPageSize::JisB5},
};

// Also the fallback for a system printer whose default page cannot be read. PaperTwips leaves w
// and h at 0 for an unknown code, so A4 has to stay in the table.
PrinterItem A4Item(const QString& name, bool pdf, bool recordOnly = false)
{
    long w = 0, h = 0;
    printers::PaperTwips(papersize::A4, w, h);
    return PrinterItem(name, papersize::A4, w, h, pdf, recordOnly);
}

// The page of a job: the paper (a known code or the user-defined size, in
// twips as the paper stands) and its orientation.
QPageLayout JobPageLayout(int paperSize, long portraitWidth, long portraitHeight, int orientation, double edgeTwips)
{
    QPageSize page;
    for (const PaperEntry& p : Papers)
        if (p.code == paperSize) page = QPageSize(p.id);
    // No table entry matched, as with papersize::User, so the size is built from the twips: 11906
    // wide becomes 595.3 points. ExactMatch keeps Qt from swapping it for a standard size that is
    // merely close. For a known code the width and height passed in are not used.
    if (!page.isValid())
        page = QPageSize(QSizeF(portraitWidth / TwipsPerPoint, portraitHeight / TwipsPerPoint), QPageSize::Point,
                         QString(), QPageSize::ExactMatch);
    // 240 twips become 12 points, which is 100 dots at 600 dpi. System printers come with 0, and
    // SystemDevice takes only the page size and orientation from the layout.
    const double edge = edgeTwips / TwipsPerPoint;
    return QPageLayout(page, orientation == orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(edge, edge, edge, edge), QPageLayout::Point);
}

// The measures of the print fonts, taken once per face at 1000 pixels to the
// em and scaled to the point size asked (an em of S points is 20 S twips).
constexpr int MeasureEm = 1000;

// Used both for measuring and for drawing, so that TextWidth agrees with what Print puts on the
// page. Without kerning and hinting the advances grow in proportion to the size, which lets one
// measurement at 1000 pixels serve every point size.
QFont PrintFont(const QString& name, bool bold, bool underline)
{
    QFont font;
    font.setFamilies(printers::FontFamilies(name));
    font.setBold(bold);
    font.setUnderline(underline);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The key leaves out size and underline because callers scale the result with EmTwips and
// underlining is not measured. Use the returned reference at once: inserting another face can move
// the entries of the hash.
const QFontMetricsF& Measures(const QString& name, bool bold)
{
    static QHash<QString, QFontMetricsF> cache;
    const QString key = name + (bold ? QStringLiteral("\nB") : QStringLiteral("\nR"));
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        QFont font = PrintFont(name, bold, false);
        // A pixel size, unlike a point size, does not depend on the resolution of the screen.
        font.setPixelSize(MeasureEm);
        it = cache.insert(key, QFontMetricsF(font));
    }
    return *it;
}

// Twips for one pixel of the measuring font: at 10 points 10 * 20 / 1000 = 0.2, so an advance of
// 1000 pixels is 200 twips.
double EmTwips(double points) { return points * TwipsPerPoint / MeasureEm; }

} // namespace

// Where an open job goes.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // Opens the job; false (with the reason) when the printer refuses it.
    virtual bool Begin(QString& reason) = 0;
    // The painter of the job; null for a printer that only records.
    virtual QPainter* Painter() = 0;
    // Device units per inch.
    virtual double Resolution() const = 0;
    // False makes PrinterObject::NewPage drop the whole job through Abort.
    virtual bool NewPage() = 0;
    // Completes the job; `fileName` gets the file written, if any.
    virtual bool End(QString& fileName, QString& reason) = 0;
    // Drops the job.
    virtual void Abort() = 0;
};

namespace {

// The stand-in printers of the tests: the pages are recorded, nothing else.
class RecordingDevice : public PrintDevice {
public:
    bool Begin(QString&) override { return true; }
    // With no painter, Print and Line skip the drawing but still record the output and move the
    // current position.
    QPainter* Painter() override { return nullptr; }
    double Resolution() const override { return DrawWidthDpi; }
    bool NewPage() override { return true; }
    bool End(QString&, QString&) override { return true; }
    void Abort() override {}
};

// The built-in "PDF" printer: the job is made in memory and written, whole,
// into the PDF folder when it completes.
class PdfDevice : public PrintDevice {
public:
    PdfDevice(const QPageLayout& layout, const QString& title, const QDateTime& started)
        : layout_(layout), title_(title), started_(started)
    {
    }

    // The folder is checked before anything is drawn, so a folder that cannot be made stops the
    // job at its first output and not at EndDoc.
    bool Begin(QString& reason) override
    {
        const QString folder = paths::PdfFolder();
        if (!fileops::IsDirectory(folder) && !fileops::MkDir(folder)) {
            reason = QStringLiteral("PDF の保存先フォルダ %1 を作成できません。").arg(folder);
            return false;
        }
        // The writer needs an open device, and a buffer in memory keeps an unfinished PDF off the
        // disk.
        buffer_.open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(&buffer_);
        writer_->setResolution(PdfResolution);
        writer_->setPageLayout(layout_);
        writer_->setTitle(title_);
        writer_->setCreator(Identity().title);
        if (!painter_.begin(writer_.get())) {
            reason = QStringLiteral("PDF を作成できません。");
            return false;
        }
        return true;
    }
    QPainter* Painter() override { return &painter_; }
    double Resolution() const override { return PdfResolution; }
    bool NewPage() override { return writer_->newPage(); }

    bool End(QString& fileName, QString& reason) override
    {
        // Ending the painter writes the closing part of the PDF, so the buffer is complete only
        // after this call.
        if (!painter_.end()) {
            reason = QStringLiteral("PDF を作成できません。");
            return false;
        }
        const QByteArray bytes = buffer_.data();
        const QString folder = paths::PdfFolder();
        // Never over an earlier file: a second job of the same name in the
        // same second gets a number.
        const QString name = printers::PdfFileName(title_, started_);
        int cause = 0;
        // The first try uses the plain name; later ones put the number before the extension, so
        // "a_20261212-141530.pdf" is followed by "a_20261212-141530_2.pdf". chopped(4) relies on
        // PdfFileName ending in ".pdf".
        for (int n = 1; n < 1000; ++n) {
            const QString target = folder + QLatin1Char('/') +
                                   (n == 1 ? name : name.chopped(4) + QStringLiteral("_%1.pdf").arg(n));
            if (fileops::Exists(target)) continue;
            // Existing::Keep covers a file that appears between the check above and the commit.
            // The save then fails, the target exists, and the loop goes on to the next number.
            fileops::SaveFile file(target, fileops::Existing::Keep);
            if (file.open() && file.write(bytes) && file.commit()) {
                fileName = target;
                return true;
            }
            // Saved at once, since the calls that follow may change errno. It is put back before
            // returning because EndDoc reads errno for the job record.
            cause = errno;
            if (!fileops::Exists(target)) break; // not a clash of names: the disk refused
        }
        reason = QStringLiteral("PDF ファイルを %1 に保存できません。").arg(folder);
        errno = cause;
        return false;
    }

    // Called after a failed Begin, a failed End or KillDoc, so the painter may be unused, already
    // ended or still active. Only End writes the file, so dropping the buffer is enough to leave
    // none.
    void Abort() override
    {
        if (painter_.isActive()) painter_.end();
        // QBuffer ignores setData while it is open, so closing has to come first.
        buffer_.close();
        buffer_.setData(QByteArray());
    }

private:
    QPageLayout layout_;
    QString title_;
    QDateTime started_;
    // The order of these three members matters. They are destroyed from the last to the first: the
    // painter before the writer it paints on, and the writer before the buffer it writes to.
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
};

// A printer of the system, through Qt Print Support (CUPS).
class SystemDevice : public PrintDevice {
public:
    SystemDevice(const QString& name, const QPageLayout& layout, const QString& title)
        : printer_(QPrinter::HighResolution)
    {
        printer_.setPrinterName(name);
        printer_.setOutputFormat(QPrinter::NativeFormat);
        // Puts the painter's origin at the corner of the printable area, which is where the
        // positions given to Print and Line are counted from.
        printer_.setFullPage(false);
        printer_.setPageSize(layout.pageSize());
        printer_.setPageOrientation(layout.orientation());
        printer_.setDocName(title.isEmpty() ? Identity().title : title);
        printer_.setCreator(Identity().title);
        name_ = name;
    }

    bool Begin(QString& reason) override
    {
        // The name is read back because QPrinter may not have taken the one it was given; without
        // the comparison the job could come out on another printer.
        if (!printer_.isValid() || printer_.printerName() != name_ || !painter_.begin(&printer_)) {
            reason = QStringLiteral("プリンタ %1 に印刷できません。").arg(name_);
            return false;
        }
        return true;
    }
    QPainter* Painter() override { return &painter_; }
    double Resolution() const override { return printer_.resolution(); }
    bool NewPage() override { return printer_.newPage(); }
    bool End(QString&, QString& reason) override
    {
        // Ending the painter hands the job over, so the printer's state is looked at only
        // afterwards. The file name stays empty for a system printer.
        if (!painter_.end() || printer_.printerState() == QPrinter::Error) {
            reason = QStringLiteral("プリンタ %1 に印刷できません。").arg(name_);
            return false;
        }
        return true;
    }
    void Abort() override
    {
        // Aborting comes before ending the painter, because ending it is what completes a job.
        printer_.abort();
        if (painter_.isActive()) painter_.end();
    }

private:
    QString name_;
    // Declared before the painter so that it outlives it: members are destroyed in reverse order.
    QPrinter printer_;
    QPainter painter_;
};

// A system printer with the page its driver starts with.
PrinterItem SystemItem(const QString& name)
{
    // A page whose Qt id is in the table gets that paper code. Another valid page becomes
    // papersize::User with its own size in twips, and a page that is invalid or has no area falls
    // through to A4.
    const QPageSize page = QPrinterInfo::printerInfo(name).defaultPageSize();
    if (page.isValid()) {
        for (const PaperEntry& p : Papers)
            if (p.id == page.id()) return PrinterItem(name, p.code, MmToTwips(p.widthMm), MmToTwips(p.heightMm), false);
        const QSizeF mm = page.size(QPageSize::Millimeter);
        if (mm.width() > 0 && mm.height() > 0)
            return PrinterItem(name, papersize::User, MmToTwips(mm.width()), MmToTwips(mm.height()), false);
    }
    return A4Item(name, false);
}

} // namespace

// The process's printers and its current printer.
struct PrinterRegistry {
    bool built = false;
    // When set, Build takes testNames and testDefault in place of the system's printers.
    bool testList = false;
    QStringList testNames;
    QString testDefault;
    PrintersCollection collection;
    PrinterObject current;

    static PrinterRegistry& Instance()
    {
        static PrinterRegistry registry;
        return registry;
    }

    // Does its work once, until a test function clears built. Printer(), Printers() and Select all
    // call it first, so the list exists before it is used.
    void Build()
    {
        if (built) return;
        built = true;
        QStringList names;
        QString defaultName;
        if (testList) {
            names = testNames;
            defaultName = testDefault;
        } else {
            names = QPrinterInfo::availablePrinterNames();
            defaultName = QPrinterInfo::defaultPrinterName();
        }
        // A rebuild replaces the items, so a reference to an item taken earlier is no longer
        // valid. PrinterObject keeps a copy of its own.
        collection.items_.clear();
        for (const QString& name : names) {
            // Skipped names take no index, so systemCount is taken from the collection and not
            // from the list of names.
            if (name.isEmpty()) continue;
            collection.items_.push_back(testList ? A4Item(name, false, true) : SystemItem(name));
        }
        const int systemCount = collection.Count();
        collection.items_.push_back(A4Item(PdfPrinterName, true));

        // The system's default printer, else the first system printer, else "PDF".
        int chosen = systemCount > 0 ? 0 : systemCount;
        // With two system printers, "PDF" is at index 2. A default name matching neither leaves
        // index 0 chosen, and with no system printer index 0 is "PDF" itself.
        for (int i = 0; i < systemCount; ++i)
            if (!defaultName.isEmpty() && collection.items_[i].DeviceName() == defaultName) {
                chosen = i;
                break;
            }
        current.Select(collection.items_[chosen]);
    }

    void Select(const PrinterItem& item)
    {
        // Building first keeps the choice: if the first build came later, it would select the
        // default printer over it.
        Build();
        current.Select(item);
    }
};

PrinterItem::PrinterItem(const QString& deviceName, int paperSize, long width, long height, bool pdf,
                         bool recordOnly)
    : deviceName_(deviceName), paperSize_(paperSize), width_(width), height_(height), pdf_(pdf),
      recordOnly_(recordOnly)
{
}

const PrinterItem& PrintersCollection::operator()(int index) const
{
    // The code after a failed check relies on Raise not returning, here and in the setters below.
    if (index < 0 || index >= Count()) rterr::Raise(SubscriptOutOfRange);
    return items_[size_t(index)];
}

// Resets only the device, the paper and the orientation. Font, position, line width and title stay
// as they were, and an open job goes on with the device it was started on.
void PrinterObject::Select(const PrinterItem& item)
{
    device_ = item;
    paperSize_ = item.PaperSize();
    paperWidth_ = item.Width();
    paperHeight_ = item.Height();
    orientation_ = orientation::Portrait;
}

void PrinterObject::SetPaperSize(int code)
{
    // The user-defined code changes no measures: after A4 the page stays 11906 by 16838 until
    // SetWidth or SetHeight is called.
    if (code == papersize::User) {
        paperSize_ = code;
        return;
    }
    long w = 0, h = 0;
    // Looked up into local variables, so an unknown code leaves the current paper as it was.
    if (!printers::PaperTwips(code, w, h)) rterr::Raise(InvalidPropertyValue);
    paperSize_ = code;
    paperWidth_ = w;
    paperHeight_ = h;
}

// The stored size is always portrait and is swapped only on the way out. A4 in landscape reports a
// width of 16838, taken from paperHeight_.
long PrinterObject::Width() const
{
    return orientation_ == orientation::Landscape ? paperHeight_ : paperWidth_;
}

long PrinterObject::Height() const
{
    return orientation_ == orientation::Landscape ? paperWidth_ : paperHeight_;
}

// Writes the stored side that Width() reads. In landscape that is paperHeight_, so turning the
// page back to portrait shows the value as the height.
void PrinterObject::SetWidth(long twips)
{
    if (twips < 1) rterr::Raise(InvalidPropertyValue);
    (orientation_ == orientation::Landscape ? paperHeight_ : paperWidth_) = twips;
    paperSize_ = papersize::User;
}

void PrinterObject::SetHeight(long twips)
{
    if (twips < 1) rterr::Raise(InvalidPropertyValue);
    (orientation_ == orientation::Landscape ? paperWidth_ : paperHeight_) = twips;
    paperSize_ = papersize::User;
}

void PrinterObject::SetOrientation(int value)
{
    if (value != orientation::Portrait && value != orientation::Landscape)
        rterr::Raise(InvalidPropertyValue);
    // The stored paper size needs no change, since Width, Height and JobPageLayout each apply the
    // orientation themselves.
    orientation_ = value;
}

PrinterObject::PrinterObject() : fontName_(QStringLiteral("ＭＳ 明朝")) {}

// Defined here because job_ can be deleted only where PrintDevice is a complete type; the header
// merely declares it.
PrinterObject::~PrinterObject() = default;

void PrinterObject::SetFontSize(double points)
{
    // Written as a negation so that NaN is refused too, for which every comparison is false.
    if (!(points > 0) || points > 2160) rterr::Raise(InvalidPropertyValue);
    fontSize_ = points;
}

void PrinterObject::SetDrawWidth(int pixels)
{
    if (pixels < 1 || pixels > 32767) rterr::Raise(InvalidPropertyValue);
    drawWidth_ = pixels;
}

double PrinterObject::TextWidth(const QString& text) const
{
    return Measures(fontName_, fontBold_).horizontalAdvance(text) * EmTwips(fontSize_);
}

// The height depends on the face and the size alone, so an empty text is as high as any other and
// Print of an empty text still moves down one line.
double PrinterObject::TextHeight(const QString& text) const
{
    (void)text;
    const QFontMetricsF& m = Measures(fontName_, fontBold_);
    return (m.ascent() + m.descent()) * EmTwips(fontSize_);
}

int PrinterObject::Page() const
{
    return job_ ? int(record_.pages.size()) : 0;
}

// Does nothing while a job is open, so each output can call it. The paper and orientation are read
// here once; changing them later affects Width and Height but not the layout of the open job.
void PrinterObject::StartJob()
{
    if (job_) return;
    record_ = PrintJobRecord{};
    // Counted before Begin, so a job the printer refuses uses up a number as well.
    record_.serial = ++jobsStarted_;
    record_.deviceName = device_.DeviceName();
    record_.title = jobTitle_;
    const QPageLayout layout =
        JobPageLayout(paperSize_, paperWidth_, paperHeight_, orientation_, device_.IsPdf() ? PdfEdgeTwips : 0);
    std::unique_ptr<PrintDevice> device;
    if (device_.IsRecordOnly())
        device = std::make_unique<RecordingDevice>();
    else if (device_.IsPdf())
        device = std::make_unique<PdfDevice>(layout, jobTitle_, Now().toDateTime());
    else
        device = std::make_unique<SystemDevice>(device_.DeviceName(), layout, jobTitle_);
    QString reason;
    // Cleared so that an error left over from an earlier call is not recorded as the reason for
    // this one.
    errno = 0;
    if (!device->Begin(reason)) {
        // Read before Abort, whose own calls could change errno.
        record_.systemError = errno;
        device->Abort();
        jobTitle_.clear();
        rterr::Raise(PrinterError, reason);
    }
    // Stored only once Begin has succeeded. After a refusal job_ stays null, and the next output
    // tries to start a job again.
    job_ = std::move(device);
    record_.open = true;
    // CurrentPage() takes the last entry, so an open job must have at least one page.
    record_.pages.emplace_back();
    order_ = 0;
}

void PrinterObject::Print(const QString& text)
{
    StartJob();
    if (!text.isEmpty()) {
        PrintedText t{currentX_, currentY_, text, fontName_, fontSize_, fontBold_, fontUnderline_, ++order_};
        if (QPainter* painter = job_->Painter()) {
            // Device units per twip: at 600 dpi a position of 1440 twips becomes 600 units.
            const double scale = job_->Resolution() / TwipsPerInch;
            QFont font = PrintFont(fontName_, fontBold_, fontUnderline_);
            font.setPointSizeF(fontSize_);
            // Font and pen are set for each call, since Line leaves its own pen in the painter and
            // the font properties may have changed since the last Print.
            painter->setFont(font);
            painter->setPen(Qt::black);
            // drawText takes the baseline while CurrentY is the top of the cell, so the ascent is
            // added to the vertical position.
            const double ascent = Measures(fontName_, fontBold_).ascent() * EmTwips(fontSize_);
            painter->drawText(QPointF(currentX_ * scale, (currentY_ + ascent) * scale), text);
        }
        CurrentPage().texts.push_back(std::move(t));
    }
    // Runs for an empty text too, which is how blank lines are made; such a text is not recorded.
    currentY_ += TextHeight(text);
    currentX_ = 0;
}

// The ends are absolute positions and the current position plays no part in where the line starts.
// order_ is shared with Print, so the record keeps the sequence of texts and lines on a page.
void PrinterObject::Line(double x1, double y1, double x2, double y2)
{
    StartJob();
    CurrentPage().lines.push_back(PrintedLine{x1, y1, x2, y2, drawWidth_, ++order_});
    if (QPainter* painter = job_->Painter()) {
        const double scale = job_->Resolution() / TwipsPerInch;
        QPen pen(Qt::black);
        // Keeps the thickness on paper the same at any resolution: a DrawWidth of 6 is 6 units at
        // 600 dpi and 12 at 1200 dpi, both 1/100 inch.
        pen.setWidthF(drawWidth_ * job_->Resolution() / DrawWidthDpi);
        pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        painter->drawLine(QPointF(x1 * scale, y1 * scale), QPointF(x2 * scale, y2 * scale));
    }
    currentX_ = x2;
    currentY_ = y2;
}

void PrinterObject::NewPage()
{
    // As the first output of a job this leaves page 1 blank, and drawing goes on at page 2.
    StartJob();
    if (!job_->NewPage()) {
        // The job is dropped before the error is raised, so a caller that handles it can print
        // again. KillDoc keeps record_, which is why the device name can still be read below.
        KillDoc();
        rterr::Raise(PrinterError, QStringLiteral("プリンタ %1 の改ページに失敗しました。").arg(record_.deviceName));
    }
    record_.pages.emplace_back();
    order_ = 0;
    currentX_ = currentY_ = 0;
}

void PrinterObject::EndDoc()
{
    // Without an open job only the title is dropped; the current position stays.
    if (!job_) {
        jobTitle_.clear();
        return;
    }
    QString fileName, reason;
    errno = 0;
    const bool delivered = job_->End(fileName, reason);
    // What the system said of a file that could not be written.
    record_.systemError = delivered ? 0 : errno;
    // The job is closed, the record filled in and the title cleared before the error is raised, so
    // a failed EndDoc leaves the object ready for another job.
    if (!delivered) job_->Abort();
    job_.reset();
    record_.open = false;
    record_.completed = delivered;
    record_.fileName = fileName;
    jobTitle_.clear();
    currentX_ = currentY_ = 0;
    if (!delivered) rterr::Raise(PrinterError, reason);
}

// Can be called with no job open; it then just clears the title and the position. The pages drawn
// so far stay readable through LastJob().
void PrinterObject::KillDoc()
{
    if (job_) {
        job_->Abort();
        job_.reset();
        record_.open = false;
        record_.completed = false;
    }
    jobTitle_.clear();
    currentX_ = currentY_ = 0;
}

PrinterObject& Printer()
{
    PrinterRegistry& r = PrinterRegistry::Instance();
    r.Build();
    return r.current;
}

const PrintersCollection& Printers()
{
    PrinterRegistry& r = PrinterRegistry::Instance();
    r.Build();
    return r.collection;
}

void SetPrinter(const PrinterItem& item)
{
    PrinterRegistry::Instance().Select(item);
}

} // namespace vb

namespace printers {

// For an unknown code width and height are left untouched, so callers must check the result or set
// them beforehand.
bool PaperTwips(int code, long& width, long& height)
{
    for (const vb::PaperEntry& p : vb::Papers)
        if (p.code == code) {
            width = vb::MmToTwips(p.widthMm);
            height = vb::MmToTwips(p.heightMm);
            return true;
        }
    return false;
}

QString FontFamily(const QString& fontName)
{
    static const QHash<QString, QString> families = {
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
    };
    // Only the exact full-width names are mapped. The same string comes back for any other name,
    // and FontFamilies uses that to recognise it.
    return families.value(fontName, fontName);
}

QStringList FontFamilies(const QString& fontName)
{
    const QString family = FontFamily(fontName);
    if (family == fontName)
        return {fontName};
    const QStringList symbols = {QStringLiteral("DejaVu Sans")};
    // Matches IPAMincho as well as IPAPMincho; the two gothic families take the last return.
    if (family.contains(QLatin1String("Mincho")))
        return QStringList{family, QStringLiteral("Noto Serif CJK JP"), QStringLiteral("DejaVu Serif")} + symbols;
    return QStringList{family, QStringLiteral("Noto Sans CJK JP")} + symbols;
}

namespace {

// The characters one face has, read from the face itself (never from a
// face the font system puts in its place when it is not installed).
class FaceCharacters {
public:
    explicit FaceCharacters(const QString& family)
    {
        QFont font(family);
        // Without this Qt could fill in characters from other fonts, and the answer would no
        // longer be about this face alone.
        font.setStyleStrategy(QFont::NoFontMerging);
        raw_ = QRawFont::fromFont(font);
        // When a family is not installed, Qt returns a substitute under another name. The
        // comparison rejects it, and Has then answers false for every character.
        installed_ = raw_.isValid() && raw_.familyName().compare(family, Qt::CaseInsensitive) == 0;
    }
    bool Has(char32_t c) const { return installed_ && raw_.supportsCharacter(c); }

private:
    QRawFont raw_;
    bool installed_ = false;
};

bool Drawable(char32_t c)
{
    // Read once per process and kept to its end: a face released after the
    // application would outlive the font system.
    struct Faces {
        std::vector<std::vector<FaceCharacters>> kinds;
        // Answers already found, both yes and no, so that each character is looked up in the faces
        // just once.
        QHash<char32_t, bool> known;
    };
    // Allocated and not deleted on purpose: a static object would be destroyed at exit, when the
    // faces can no longer be released.
    static Faces* faces = [] {
        auto* f = new Faces;
        for (const QString& name : {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック")}) {
            std::vector<FaceCharacters> kind;
            for (const QString& family : FontFamilies(name))
                kind.emplace_back(family);
            f->kinds.push_back(std::move(kind));
        }
        return f;
    }();
    const auto it = faces->known.constFind(c);
    if (it != faces->known.constEnd())
        return *it;
    bool drawn = true;
    // Within a kind one face that has the character is enough, but both kinds must have such a
    // face. A character found only among the mincho faces is not drawable.
    for (const std::vector<FaceCharacters>& kind : faces->kinds)
        drawn = drawn && std::any_of(kind.begin(), kind.end(), [c](const FaceCharacters& face) { return face.Has(c); });
    faces->known.insert(c, drawn);
    return drawn;
}

} // namespace

QString UndrawableCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        // Marks where the character begins, so that the result holds one or two units. U+20BB7 is
        // stored as D842 DFB7 and comes back as both. A surrogate without its partner is looked up
        // as it stands.
        const qsizetype start = i;
        char32_t c = text[i++].unicode();
        if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[i++].unicode());
        if (QChar::category(c) == QChar::Other_Control)
            continue;
        if (!Drawable(c))
            return text.mid(start, i - start);
    }
    return QString();
}

QString PdfFileName(const QString& title, const QDateTime& time)
{
    QString name = title.trimmed().isEmpty() ? QStringLiteral("印刷") : title.trimmed();
    // Nothing in a title may name another folder or trouble a file system
    // the file may be copied to.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // Replaces one character by one, so "a/b" gives "a_b" and the length stays the same.
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20) c = QLatin1Char('_');
    // A leading dot would make the file hidden, so ".x" becomes "_x".
    if (name.startsWith(QLatin1Char('.'))) name[0] = QLatin1Char('_');
    return name + time.toString(QStringLiteral("_yyyyMMdd-HHmmss")) + QStringLiteral(".pdf");
}

void SetSystemPrintersForTests(const QStringList& names, const QString& defaultName)
{
    vb::PrinterRegistry& r = vb::PrinterRegistry::Instance();
    // An open job belongs to a printer of the old list, so it is dropped before the list changes.
    r.current.KillDoc();
    r.testList = true;
    r.testNames = names;
    r.testDefault = defaultName;
    // Build returns at once while built is true; clearing it forces the new list and a new current
    // printer.
    r.built = false;
    r.Build();
}

void ResetForTests()
{
    vb::PrinterRegistry& r = vb::PrinterRegistry::Instance();
    r.current.KillDoc();
    r.testList = false;
    r.testNames.clear();
    r.testDefault.clear();
    // Nothing is rebuilt here. The system is asked at the next call that needs the list, and the
    // current printer keeps its old device until then.
    r.built = false;
}

} // namespace printers
