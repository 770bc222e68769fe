// The view screen's work through the form itself, as a user does it, beside
// its bare twin:
// - Form: 取消, the stored 200-line estimate opened by its typed number on
//   the real form, then 印刷 answered Yes: the document printed to the
//   built-in "PDF" printer (ten pages).
// - Twin: the same two SELECTs as prepared statements; page 1 shown in plain
//   line edits placed as the form's cells, with the total; the rows read
//   again and laid out as the print engine lays them out (every page's
//   header, the ruled table and its labels, the lines' figures formatted
//   into their fields, the subtotals, the remarks and totals on the last
//   page), drawn with a bare QPdfWriter into a file beside its place, which
//   is then flushed to disk, renamed into place and its folder flushed, as
//   the program puts its PDF files in place. Only the business's own block,
//   the same on every page of every document, is taken as the form drew it.
//   Before the run the twin's pages are checked to hold as many texts and
//   lines as the form's.
#include "bench/ScreenProgram.h"
#include "bench/print/BareLayout.h"
#include "bench/print/BarePdf.h"
#include "common/Module1.h"
#include "common/ProgramIdentity.h"
#include "common/SettingsFiles.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/printer/Printer.h"
#include "search/DataSelect.h"
#include "shell/Quarvel.h"
#include "view/DispPrint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace docbench;

namespace {

constexpr int RowsPerPage = 20;

void Settle()
{
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The program started on the benchmarks' drive with the "PDF" printer
// current and the view screen shown as 個別印刷 shows it; message boxes are
// answered by a script.
struct Program : StartedProgram {
    QPointer<DispPrint> view;

    Program() : StartedProgram(TheDrive().dir.path())
    {
        vb::SetPrinter(vb::Printers()(vb::Printers().Count() - 1));
        if (!vb::Printer().IsPdf())
            Fatal("no PDF printer");
        DocKind = QStringLiteral("見積書");
        DocNo = Number;
        const auto search = vb::Forms::Get<DataSelect>();
        vb::RaiseEvent(&*search, [] { vb::Forms::Get<DispPrint>().Show(vb::vbModal); });
        vb::ProcessPending();
        view = vb::Forms::Find<DispPrint>();
        if (!view || !view->Visible())
            Fatal("the view screen is not shown");
    }

    template <class T>
    T* control(const QString& name) const
    {
        return ControlOf<T>(*view, name);
    }

    void click(const char* name) const
    {
        QTest::mouseClick(control<QPushButton>(QString::fromLatin1(name)), Qt::LeftButton);
        vb::ProcessPending();
    }

    // 取消, the number typed and Enter, then 印刷 answered Yes and OK.
    void openAndPrint()
    {
        click("cmdCancel");
        auto* number = control<QLineEdit>("txtQvarNo");
        vb::Form::SetFocus(number);
        vb::ProcessPending();
        number->selectAll();
        for (const QChar ch : QString::number(Number)) {
            QTest::keyClick(number, ch.toLatin1());
            vb::ProcessPending();
        }
        QTest::keyClick(number, Qt::Key_Return);
        vb::ProcessPending();
        script->answer(vb::vbYes);
        click("cmdPrint");
    }
};

Program& TheProgram()
{
    return TheProgramOf<Program>();
}

void OpenAndPrint_Form(benchmark::State& state)
{
    Program& program = TheProgram();
    program.boxes();
    for (auto _ : state)
        program.openAndPrint();
    const vb::PrintJobRecord& job = vb::Printer().LastJob();
    const QString boxes = program.boxes();
    if (!job.completed || job.pages.size() != 10)
        state.SkipWithError("the form printed no ten pages");
    else if (!boxes.contains(QStringLiteral("印刷処理が終了しました。")))
        state.SkipWithError(qPrintable("the form showed: " + boxes));
}
BENCHMARK(OpenAndPrint_Form)->Unit(benchmark::kMillisecond);

// Plain line edits in the places of the form's page-1 cells and header boxes.
class BareScreen : public QWidget {
public:
    BareScreen()
    {
        const DispPrint& form = *TheProgram().view;
        resize(form.size());
        for (int row = 0; row < RowsPerPage; ++row)
            for (const char* array : {"txtMsgNO", "txtTekCD", "txtTekiyo", "txtSuryo", "txtTanka", "txtKingaku"})
                copy(form, QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(row));
        for (const char* name : {"txtQvarNo", "txtTokuNo", "txtTokuMei", "txtKenNO", "txtKenNM", "txtTax"})
            copy(form, QString::fromLatin1(name));
        total = new QLabel(this);
        show();
        Settle();
    }
    QLineEdit* cell(const QString& name) const { return cells.value(name); }
    QLabel* total = nullptr;

private:
    void copy(const QWidget& form, const QString& name)
    {
        const QWidget* original = form.findChild<QWidget*>(name);
        auto* box = new QLineEdit(this);
        box->setFont(original->font());
        box->setGeometry(original->mapTo(&form, QPoint(0, 0)).x(), original->mapTo(&form, QPoint(0, 0)).y(),
                         original->width(), original->height());
        cells.insert(name, box);
    }
    QMap<QString, QLineEdit*> cells;
};

void OpenAndPrint_Bare(benchmark::State& state)
{
    // The block of the business's own texts, as the form printed it last
    // (the form prints once here, untimed, when its side has not run yet).
    if (vb::Printer().LastJob().pages.size() != 10)
        TheProgram().openAndPrint();
    const std::vector<vb::PrintedPage> pages = vb::Printer().LastJob().pages;
    if (pages.size() != 10) {
        state.SkipWithError("the form did not print the estimate's ten pages");
        return;
    }
    const std::vector<vb::PrintedText> company = CompanyBlock(pages.front());
    BareScreen screen;
    Bare db(TheDrive().working);
    BareReader reader(db);
    QMap<QString, QString> header;
    std::vector<BareRow> rows;
    {
        // The twin draws as many texts and lines on each page as the form.
        reader.read(header, rows);
        PageCounts counts;
        BareLayout(counts, header, rows, company);
        const QString differs = counts.differsFrom(pages);
        if (!differs.isEmpty()) {
            state.SkipWithError(qPrintable(differs));
            return;
        }
    }
    const QLocale grouped(QLocale::English);
    QTemporaryDir folder;
    int serial = 0;
    for (auto _ : state) {
        reader.read(header, rows);
        screen.cell("txtTokuMei")->setText(header.value(QStringLiteral("得意先名")));
        screen.cell("txtKenNM")->setText(header.value(QStringLiteral("工事名")));
        double total = 0;
        for (size_t n = 0; n < rows.size(); ++n) {
            const BareRow& row = rows[n];
            const double amount = row[BareAmount].toDouble() / 10000;
            if (row[BareCode].toInt() != 998)
                total += amount;
            if (n >= RowsPerPage)
                continue;
            const QString suffix = QStringLiteral("_%1").arg(n);
            screen.cell("txtMsgNO" + suffix)->setText(row[BareLine]);
            screen.cell("txtTekCD" + suffix)->setText(row[BareCode]);
            screen.cell("txtTekiyo" + suffix)->setText(row[BareText]);
            screen.cell("txtSuryo" + suffix)->setText(grouped.toString(row[BareQuantity].toDouble(), 'f', 3));
            screen.cell("txtTanka" + suffix)->setText(grouped.toString(row[BarePrice].toDouble() / 10000, 'f', 0));
            screen.cell("txtKingaku" + suffix)->setText(grouped.toString(amount, 'f', 0));
        }
        screen.total->setText(grouped.toString(std::round(total * 1.1), 'f', 0));
        Settle();
        // The print reads the lines again, as the engine does, and lays
        // them out.
        reader.read(header, rows);
        const QString file = folder.filePath(QStringLiteral("bare_%1.pdf").arg(++serial));
        {
            BarePdf pdf(file + QStringLiteral(".new"));
            BareLayout(pdf, header, rows, company);
            pdf.End();
        }
        bare::FlushedRename(file + QStringLiteral(".new"), file);
        Settle();
    }
    if (rows.size() != size_t(Lines))
        state.SkipWithError("the bare side read no 200 lines");
}
BENCHMARK(OpenAndPrint_Bare)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter("_Form", "form (ms)");
    return RunScreenBenchmarks(argc, argv, reporter);
}
