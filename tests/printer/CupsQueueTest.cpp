// A print to a system printer, reached as a user's printer is: a CUPS queue
// of its own (the cups-pdf driver, which writes each job as a PDF file),
// found in the Printers collection, made current and printed on.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/printer/Printer.h"

namespace {

const QString CupsPdfModel = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString CupsPdfConfig = QStringLiteral("/etc/cups/cups-pdf.conf");

struct Run {
    int exitCode = -1;
    QString output;
};

Run RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 30000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run run;
    if (process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

bool SchedulerRuns()
{
    return RunTool("lpstat", {"-r"}).output.contains("scheduler is running");
}

// The folders cups-pdf may write a job of this user into: its configured
// "Out" folder (${HOME} the user's home) and the folder of anonymous jobs.
QStringList CupsPdfFolders()
{
    QString home = QDir::homePath();
    if (const passwd* user = getpwuid(geteuid())) home = QString::fromLocal8Bit(user->pw_dir);
    QString out = QStringLiteral("${HOME}/PDF");
    QFile config(CupsPdfConfig);
    if (config.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(config.readAll()).split('\n')) {
            const QString setting = line.trimmed();
            if (setting.startsWith("Out ")) out = setting.mid(4).trimmed();
        }
    out.replace("${HOME}", home);
    return {out, QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
}

// The CUPS side of the test: the scheduler (started here when none runs)
// and a queue of the test's own, both gone again at the end.
class CupsQueue {
public:
    explicit CupsQueue(const QString& name) : name_(name) {}
    ~CupsQueue()
    {
        if (added_) RunTool("lpadmin", {"-x", name_});
        if (scheduler_.state() != QProcess::NotRunning) {
            scheduler_.terminate();
            if (!scheduler_.waitForFinished(10000)) scheduler_.kill();
            scheduler_.waitForFinished(5000);
        }
    }

    // Empty when the queue is ready; else why CUPS cannot be used here.
    QString Set()
    {
        if (QStandardPaths::findExecutable("lpadmin").isEmpty() ||
            QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin"}).isEmpty())
            return "CUPS is not installed (scripts/setup.sh installs cups and printer-driver-cups-pdf)";
        if (!QFileInfo::exists(CupsPdfModel))
            return "the cups-pdf driver is not installed (scripts/setup.sh installs printer-driver-cups-pdf)";
        if (!SchedulerRuns()) {
            if (geteuid() != 0) return "no CUPS scheduler runs, and only root can start one";
            scheduler_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            scheduler_.start(QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin"}), {"-f"});
            QElapsedTimer waited;
            waited.start();
            while (!SchedulerRuns()) {
                if (scheduler_.state() == QProcess::NotRunning || waited.elapsed() > 20000)
                    return "the CUPS scheduler cannot be started here";
                QThread::msleep(100);
            }
        }
        const Run add = RunTool("lpadmin", {"-p", name_, "-E", "-v", "cups-pdf:/", "-P", CupsPdfModel});
        if (add.exitCode != 0) {
            if (geteuid() != 0) return "a queue cannot be added without root: " + add.output;
            return "lpadmin failed: " + add.output; // a fault of the set-up: reported by the caller
        }
        added_ = true;
        return QString();
    }

private:
    QString name_;
    QProcess scheduler_;
    bool added_ = false;
};

} // namespace

TEST(CupsPrinter, APrintOnASystemQueueReachesTheQueueAsAPdf)
{
    const QString queue = QStringLiteral("QuarvelTest%1").arg(QCoreApplication::applicationPid());
    const QString title = QStringLiteral("QuarvelCupsJob%1").arg(QCoreApplication::applicationPid());
    CupsQueue cups(queue);
    const QString unusable = cups.Set();
    if (unusable.startsWith("lpadmin failed")) FAIL() << unusable.toStdString();
    if (!unusable.isEmpty()) GTEST_SKIP() << unusable.toStdString();

    // The queue is one of the system's printers, before "PDF".
    printers::ResetForTests();
    const vb::PrintersCollection& all = vb::Printers();
    int index = -1;
    for (int i = 0; i < all.Count(); ++i)
        if (all(i).DeviceName() == queue) index = i;
    ASSERT_GE(index, 0) << "the new queue is not among the printers";
    EXPECT_FALSE(all(index).IsPdf());
    EXPECT_TRUE(all(all.Count() - 1).IsPdf());
    vb::SetPrinter(all(index));
    ASSERT_EQ(vb::Printer().DeviceName(), queue);
    EXPECT_EQ(vb::Printer().PaperSize(), vb::papersize::A4);

    const QStringList folders = CupsPdfFolders();
    vb::PrinterObject& p = vb::Printer();
    p.SetJobTitle(title);
    p.SetFontName("ＭＳ 明朝");
    p.SetFontSize(20);
    p.SetCurrentX(3650);
    p.SetCurrentY(900);
    p.Print("御　見　積　書");
    p.SetDrawWidth(2);
    p.Line(800, 5000, 10700, 5000);
    p.NewPage();
    p.SetFontName("ＭＳ ゴシック");
    p.SetFontSize(14);
    p.SetCurrentX(800);
    p.SetCurrentY(3160);
    p.Print("鉄筋コンクリート工事");
    p.EndDoc();
    EXPECT_TRUE(p.LastJob().completed);
    EXPECT_EQ(p.LastJob().pages.size(), 2u);
    EXPECT_TRUE(p.LastJob().fileName.isEmpty()) << "a system printer writes no file of ours";

    // cups-pdf names its file after the job's title.
    QString written;
    QElapsedTimer waited;
    waited.start();
    while (written.isEmpty() && waited.elapsed() < 90000) {
        for (const QString& folder : folders)
            for (const QFileInfo& file : QDir(folder).entryInfoList({title + "*.pdf"}, QDir::Files))
                written = file.absoluteFilePath();
        if (written.isEmpty()) QThread::msleep(200);
    }
    ASSERT_FALSE(written.isEmpty()) << "no PDF of the job in " << folders.join(", ").toStdString() << "\n"
                                    << RunTool("lpstat", {"-W", "all", "-o", queue}).output.toStdString();
    // The file may still be growing when it appears.
    QThread::msleep(500);
    const QString info = RunTool("pdfinfo", {written}).output;
    EXPECT_TRUE(QRegularExpression(R"(Pages:\s+2\b)").match(info).hasMatch()) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    // The driver turns the text into glyph drawings of its own; both pages
    // carry them.
    for (const QString& page : {QString("1"), QString("2")})
        EXPECT_FALSE(RunTool("pdftotext", {"-f", page, "-l", page, written, "-"}).output.trimmed().isEmpty()) << page.toStdString();
    QFile::remove(written);
    printers::ResetForTests();
}
