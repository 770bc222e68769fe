// The entry screen's document work through the form itself, as a user does
// it, each beside its bare twin (the ratios in EntryBench's table).
// - Form: the real entry form on the benchmarks' drive: the stored 200-line
//   estimate opened by its typed number and shown (OpenOnScreen), stored by
//   the save procedure (SaveFromScreen) and by 登録 with its questions
//   answered (Register), a line added with 行追加 (AddLine), the quantity of
//   line 150 retyped with keys after paging there (RetypeOnScreen), and the
//   screen shown again by F1 from the menu with master tables of 10,000
//   entries each (ShowFromMenu).
// - Bare: the same SQLite reads and writes as prepared statements, and the
//   same texts set on plain line edits placed as the form's grid and header
//   boxes, with the totals and the page's rows formatted as the form shows
//   them; the twin of the showing reads the customers (those with a name),
//   jobs, items and remarks it looks codes up in into vectors, fills a combo
//   box of units in each of the 20 unit cells from the unit table, shows its
//   screen emptied and gives the number box the focus.
#include "bench/PeakMemory.h"
#include "bench/ScreenProgram.h"
#include "common/Module1.h"
#include "common/SettingsFiles.h"
#include "entry/Quarvelsho.h"
#include "masters/inpTekiyo.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/printer/Printer.h"
#include "shell/Quarvel.h"

#include <cmath>
#include <memory>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace docbench;

namespace {

constexpr int RowsPerPage = 20;
constexpr int RemarkRows = 5;
// Line 150 stands on page 8, row 9 (rows count from 0).
constexpr int RetypedPage = (RetypedLine - 1) / RowsPerPage + 1;
constexpr int RetypedRow = (RetypedLine - 1) % RowsPerPage;
// The two quantities typed in turn, and the amounts of line 150 (price
// 1,384) they give.
const QString TypedQuantities[] = {QStringLiteral("3"), QStringLiteral("2.5")};
constexpr double RetypedPrice = 1234 + RetypedLine;

const QLocale Grouped(QLocale::English);

QString Yen(double amount)
{
    return Grouped.toString(std::round(amount), 'f', 0);
}

// --- the program ----------------------------------------------------------------------

// The program started on the benchmarks' drive with its menu shown and the
// entry screen of a new estimate opened by F1; message boxes are answered
// by a script and recorded.
struct Program : StartedProgram {
    QPointer<Quarvelsho> entry;

    Program() : StartedProgram(TheDrive().dir.path())
    {
        QTest::mouseClick((*menu)->findChild<QRadioButton*>("Option1_0"), Qt::LeftButton);
        vb::ProcessPending();
        press(**menu, Qt::Key_F1);
        entry = vb::Forms::Find<Quarvelsho>();
        if (!entry || !entry->Visible())
            Fatal("F1 did not show the entry screen");
    }

    // Types the text a key at a time into the control that has the focus.
    static void type(vb::Form& form, const QString& text)
    {
        for (const QChar ch : text) {
            QTest::keyClick(form.ActiveControl(), ch.toLatin1());
            vb::ProcessPending();
        }
    }

    Quarvelsho& form() const { return *entry; }

    template <class T>
    T* control(const QString& name) const
    {
        return ControlOf<T>(*entry, name);
    }

    // 取消, then the number typed into the number box and Enter.
    void openByNumber() const
    {
        QTest::mouseClick(control<QPushButton>("cmdCancel"), Qt::LeftButton);
        vb::ProcessPending();
        typeNumber();
    }
    void typeNumber() const
    {
        auto* number = control<QLineEdit>("txtQvarNo");
        vb::Form::SetFocus(number);
        vb::ProcessPending();
        number->selectAll();
        type(*entry, QString::number(Number));
        press(*entry, Qt::Key_Return);
    }
};

Program& TheProgram()
{
    return TheProgramOf<Program>();
}

// Skips with the message boxes the form showed, when it showed any.
bool NoBoxes(benchmark::State& state)
{
    const QString boxes = TheProgram().boxes();
    if (!boxes.isEmpty())
        state.SkipWithError(qPrintable("the form showed: " + boxes));
    return boxes.isEmpty();
}

// What the runtime's event processing does for a key, for the bare side.
void Settle()
{
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// --- the bare screen -------------------------------------------------------------------

// Plain line edits and labels in the places, sizes and fonts of the entry
// screen's grid cells, header boxes and total labels; a combo's place holds
// a line edit.
class BareScreen : public QWidget {
public:
    BareScreen()
    {
        const Quarvelsho& form = TheProgram().form();
        resize(form.size());
        for (int row = 0; row < RowsPerPage + RemarkRows; ++row) {
            for (const char* array : {"txtMsgNO", "txtTekCD", "txtTekiyo"})
                copy<QLineEdit>(form, Cell(array, row));
            if (row < RowsPerPage)
                for (const char* array : {"txtSuryo", "CmbTani", "txtTanka", "txtKingaku", "txtShokei"})
                    copy<QLineEdit>(form, Cell(array, row));
        }
        for (const char* name : {"txtQvarNo", "txtTokuNo", "txtTokuMei", "txtKenNO", "txtKenNM", "txtTax", "cmbTax"})
            copy<QLineEdit>(form, QString::fromLatin1(name));
        for (const char* part : {"txtDateY", "txtDateM", "txtDateD", "txtKigenY", "txtKigenM", "txtKigenD"})
            for (int frame = 0; frame < 2; ++frame)
                copy<QLineEdit>(form, Cell(part, frame));
        for (const char* name : {"lblTotal", "lblTaxAmo", "lblInTaxAmo", "lblPage", "lblMemo"})
            copy<QLabel>(form, QString::fromLatin1(name));
        show();
        Settle();
    }

    static QString Cell(const char* array, int row) { return QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(row); }
    QLineEdit* cell(const char* array, int row) const { return box(Cell(array, row)); }
    QLineEdit* box(const QString& name) const { return static_cast<QLineEdit*>(widgets_.value(name)); }
    QLabel* label(const char* name) const { return static_cast<QLabel*>(widgets_.value(QString::fromLatin1(name))); }

    // Every box and label emptied and drawn so, as 取消 leaves the form.
    void clear() const
    {
        for (QWidget* widget : widgets_) {
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                edit->clear();
            else if (auto* label = qobject_cast<QLabel*>(widget))
                label->clear();
        }
        Settle();
    }

    // Shows the rows of page `page`: every cell's text formatted as the
    // grid shows it.
    void showPage(const std::vector<BareRow>& rows, int page) const
    {
        for (int row = 0; row < RowsPerPage; ++row) {
            const size_t line = size_t((page - 1) * RowsPerPage + row);
            if (line >= rows.size()) {
                for (const char* array : {"txtTekCD", "txtTekiyo", "txtSuryo", "CmbTani", "txtTanka", "txtKingaku", "txtShokei"})
                    cell(array, row)->setText(QString());
                cell("txtMsgNO", row)->setText(QString::number(line + 1));
                continue;
            }
            const BareRow& r = rows[line];
            const double quantity = r[BareQuantity].toDouble(), price = r[BarePrice].toDouble() / 10000;
            cell("txtMsgNO", row)->setText(r[BareLine]);
            cell("txtTekCD", row)->setText(r[BareCode]);
            cell("txtTekiyo", row)->setText(r[BareText]);
            cell("txtSuryo", row)->setText(quantity == 0 ? QString() : Grouped.toString(quantity, 'f', 3));
            cell("CmbTani", row)->setText(r[BareUnit].rightJustified(4));
            cell("txtTanka", row)->setText(price == 0 ? QString() : Yen(price));
            cell("txtKingaku", row)->setText(Yen(r[BareAmount].toDouble() / 10000));
            cell("txtShokei", row)->setText(r[BareGroup]);
        }
        label("lblPage")->setText(QString::number(page));
    }

    // The total, tax at `rate` % and total with tax under the grid.
    void showTotals(double total, double rate) const
    {
        const double tax = std::round(total * rate / 100);
        label("lblTotal")->setText(Yen(total));
        label("lblTaxAmo")->setText(Yen(tax));
        label("lblInTaxAmo")->setText(Yen(total + tax));
    }

private:
    template <class T>
    void copy(const QWidget& form, const QString& name)
    {
        const auto* original = form.findChild<QWidget*>(name);
        if (!original)
            Fatal("no control " + name);
        auto* widget = new T(this);
        widget->setGeometry(QRect(original->mapTo(&form, QPoint()), original->size()));
        widget->setFont(original->font());
        if (const auto* box = qobject_cast<const QLineEdit*>(original))
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                edit->setAlignment(box->alignment());
        widgets_[name] = widget;
    }

    QMap<QString, QWidget*> widgets_;
};

// The date boxes of the era frame (0) and the western frame (1) from a
// stored "yyyy/mm/dd".
void ShowBareDate(const BareScreen& screen, const char* y, const char* m, const char* d, const QString& date)
{
    const QStringList parts = date.left(10).split('/');
    if (parts.size() != 3)
        return;
    const int year = parts[0].toInt();
    screen.cell(y, 0)->setText(QStringLiteral("%1").arg(year - 2018, 2, 10, QLatin1Char('0')));
    screen.cell(y, 1)->setText(parts[0]);
    for (int frame = 0; frame < 2; ++frame) {
        screen.cell(m, frame)->setText(parts[1]);
        screen.cell(d, frame)->setText(parts[2]);
    }
}

double TotalOf(const std::vector<BareRow>& rows)
{
    double total = 0;
    for (const BareRow& row : rows)
        if (row[BareCode].toInt() != 998)
            total += row[BareAmount].toDouble() / 10000;
    return total;
}

// The bare twin: its own SQLite handle on the working file, the screen of
// plain line edits, and the estimate's rows as it last read them.
struct BareSide {
    // The program is started first: its start compacts the working file
    // into a new one, and a connection opened before that would write to
    // the file it replaced (SQLite's "attempt to write a readonly
    // database") when a twin runs before any form case.
    Program& program = TheProgram();
    Bare db{TheDrive().working};
    BareReader reader{db};
    BareScreen screen;
    QMap<QString, QString> header;
    std::vector<BareRow> rows;

    // Reads the stored estimate and shows it: page 1, header, remarks, totals.
    void open();
};

void BareSide::open()
{
    reader.read(header, rows);
    screen.showPage(rows, 1);
    screen.box("txtQvarNo")->setText(QString::number(Number));
    screen.box("txtTokuNo")->setText(QStringLiteral("%1").arg(header.value("得意先Ｎｏ").toInt(), 3, 10, QLatin1Char('0')));
    screen.box("txtTokuMei")->setText(header.value("得意先名"));
    screen.box("txtKenNO")->setText(QStringLiteral("%1").arg(header.value("工事Ｎｏ").toInt(), 3, 10, QLatin1Char('0')));
    screen.box("txtKenNM")->setText(header.value("工事名"));
    const double rate = header.value("消費税率").toDouble();
    screen.box("txtTax")->setText(QString::number(rate, 'f', 2));
    screen.box("cmbTax")->setText(QStringLiteral("外税"));
    ShowBareDate(screen, "txtDateY", "txtDateM", "txtDateD", header.value("日付"));
    ShowBareDate(screen, "txtKigenY", "txtKigenM", "txtKigenD", header.value("有効期限"));
    for (int k = 0; k < RemarkRows; ++k) {
        const QString digit = QString(QChar(0xFF11 + k));
        const int row = RowsPerPage + k;
        screen.cell("txtMsgNO", row)->setText(QString::number(k + 1));
        screen.cell("txtTekCD", row)->setText(header.value("備考Ｎｏ" + digit));
        screen.cell("txtTekiyo", row)->setText(header.value("備考" + digit));
    }
    screen.showTotals(TotalOf(rows), rate);
    Settle();
}

// --- opening and showing -----------------------------------------------------------------

void OpenOnScreen_Form(benchmark::State& state)
{
    Program& p = TheProgram();
    const QString expected = Yen(StoredTotal());
    for (auto _ : state) {
        state.PauseTiming();
        QTest::mouseClick(p.control<QPushButton>("cmdCancel"), Qt::LeftButton);
        vb::ProcessPending();
        state.ResumeTiming();
        p.typeNumber();
    }
    if (p.form().Lines().LineCount() != Lines || vb::Caption(p.control<QLabel>("lblTotal")) != expected
        || vb::Text(p.control<QLineEdit>("txtTekiyo_19")) != QStringLiteral("小計"))
        state.SkipWithError("the form did not show the stored estimate");
    NoBoxes(state);
}
BENCHMARK(OpenOnScreen_Form)->Unit(benchmark::kMillisecond);

void OpenOnScreen_Bare(benchmark::State& state)
{
    BareSide bare;
    BareScreen& screen = bare.screen;
    // The number typed, then Enter opens it.
    QLineEdit* number = screen.box("txtQvarNo");
    QObject::connect(number, &QLineEdit::returnPressed, number, [&bare] { bare.open(); });
    screen.activateWindow();
    for (auto _ : state) {
        state.PauseTiming();
        screen.clear();
        number->setFocus();
        Settle();
        state.ResumeTiming();
        for (const QChar ch : QString::number(Number)) {
            QTest::keyClick(number, ch.toLatin1());
            Settle();
        }
        QTest::keyClick(number, Qt::Key_Return);
        Settle();
    }
    if (bare.rows.size() != Lines || screen.label("lblTotal")->text() != Yen(StoredTotal()))
        state.SkipWithError("the bare screen did not show the stored estimate");
}
BENCHMARK(OpenOnScreen_Bare)->Unit(benchmark::kMillisecond);

// --- saving ------------------------------------------------------------------------------

void SaveFromScreen_Form(benchmark::State& state)
{
    Program& p = TheProgram();
    p.openByNumber();
    bool saved = true;
    for (auto _ : state) {
        saved = p.form().SaveHeaderAndDetails() && saved;
        vb::ProcessPending();
    }
    if (!saved || StoredTotal() != p.form().Lines().Total().toDouble())
        state.SkipWithError("the form did not store the estimate");
    NoBoxes(state);
}
BENCHMARK(SaveFromScreen_Form)->Unit(benchmark::kMillisecond);

// The bare save: the header's texts read from the plain boxes and the
// header and lines written as prepared statements in one transaction.
void BareSave(const BareSide& bare, BareWriter& writer)
{
    const BareScreen& screen = bare.screen;
    const auto date = [&screen](const char* y, const char* m, const char* d) {
        return screen.cell(y, 1)->text() + '/' + screen.cell(m, 1)->text() + '/' + screen.cell(d, 1)->text();
    };
    BareHeader h;
    h.issueDate = date("txtDateY", "txtDateM", "txtDateD");
    h.validDate = date("txtKigenY", "txtKigenM", "txtKigenD");
    h.customerNo = screen.box("txtTokuNo")->text().toLong();
    h.customerName = screen.box("txtTokuMei")->text();
    h.jobNo = screen.box("txtKenNO")->text().toLong();
    h.jobName = screen.box("txtKenNM")->text();
    h.taxRate = screen.box("txtTax")->text().toDouble();
    h.remarkNo = screen.cell("txtTekCD", RowsPerPage)->text().toLong();
    h.remarkText = screen.cell("txtTekiyo", RowsPerPage)->text();
    writer.write(h, bare.rows);
}

void SaveFromScreen_Bare(benchmark::State& state)
{
    BareSide bare;
    BareWriter writer(bare.db);
    bare.open();
    const double total = StoredTotal();
    for (auto _ : state) {
        BareSave(bare, writer);
        Settle();
    }
    if (StoredTotal() != total)
        state.SkipWithError("the bare save changed the estimate");
}
BENCHMARK(SaveFromScreen_Bare)->Unit(benchmark::kMillisecond);

// 登録 clicked on the opened estimate: the dates checked, the document
// stored, the grid locked and the confirmation answered. Each round opens
// the estimate again (untimed), since 登録 locks what it stored.
void Register_Form(benchmark::State& state)
{
    Program& p = TheProgram();
    QString shown;
    for (auto _ : state) {
        state.PauseTiming();
        p.openByNumber();
        p.script->answer(vb::vbOK);
        state.ResumeTiming();
        QTest::mouseClick(p.control<QPushButton>("cmdSet"), Qt::LeftButton);
        vb::ProcessPending();
        state.PauseTiming();
        shown = p.boxes();
        if (!p.form().LinesLocked() || !shown.startsWith(QStringLiteral("登録は正常に終わりました。")))
            break;
        state.ResumeTiming();
    }
    if (!p.form().LinesLocked() || !shown.startsWith(QStringLiteral("登録は正常に終わりました。"))
        || StoredTotal() != p.form().Lines().Total().toDouble())
        state.SkipWithError(qPrintable("登録 did not store the estimate: " + shown + (p.control<QPushButton>("cmdSet")->isEnabled() ? " enabled" : " disabled") + (p.form().LinesLocked() ? " locked" : "")));
}
BENCHMARK(Register_Form)->Unit(benchmark::kMillisecond);

// The bare twin stores the same texts and then disables the line cells,
// as the form's lock does.
void Register_Bare(benchmark::State& state)
{
    BareSide bare;
    BareWriter writer(bare.db);
    bare.open();
    const double total = StoredTotal();
    QList<QLineEdit*> cells;
    for (int row = 0; row < RowsPerPage + RemarkRows; ++row) {
        for (const char* array : {"txtMsgNO", "txtTekCD", "txtTekiyo"})
            cells.append(bare.screen.cell(array, row));
        if (row < RowsPerPage)
            for (const char* array : {"txtSuryo", "CmbTani", "txtTanka", "txtKingaku", "txtShokei"})
                cells.append(bare.screen.cell(array, row));
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (QLineEdit* cell : cells)
            cell->setEnabled(true);
        Settle();
        state.ResumeTiming();
        BareSave(bare, writer);
        for (QLineEdit* cell : cells)
            cell->setEnabled(false);
        Settle();
    }
    if (StoredTotal() != total)
        state.SkipWithError("the bare save changed the estimate");
}
BENCHMARK(Register_Bare)->Unit(benchmark::kMillisecond);

// --- 行追加 on line 1 of a full buffer ----------------------------------------------------

// 行追加 clicked with line 1 current while 199 of the 200 lines are used (the
// estimate's line 200 is deleted first), up to the item list that the new
// blank line opens, then 行削除 of that line, which puts the buffer back:
// each redraws page 1, its numbers and the totals.
void AddLine_Form(benchmark::State& state)
{
    Program& p = TheProgram();
    p.openByNumber();
    const auto click = [&p](const char* name) {
        QTest::mouseClick(p.control<QPushButton>(name), Qt::LeftButton);
        vb::ProcessPending();
    };
    for (int page = 1; page < Lines / RowsPerPage; ++page)
        click("cmdAtoPage");
    vb::Form::SetFocus(p.control<QLineEdit>(BareScreen::Cell("txtTekCD", RowsPerPage - 1)));
    vb::ProcessPending();
    click("cmdDelete");
    // The emptied line 200 takes the focus, and its empty code cell opens
    // the item list: left with Esc.
    if (const QPointer<inpTekiyo> list = vb::Forms::Find<inpTekiyo>(); list && list->Visible())
        Program::press(*list, Qt::Key_Escape);
    for (int page = 1; page < Lines / RowsPerPage; ++page)
        click("cmdMaePage");
    vb::Form::SetFocus(p.control<QLineEdit>(BareScreen::Cell("txtTekCD", 0)));
    vb::ProcessPending();
    if (p.form().PageShown() != 1 || LineCount != Lines - 1) {
        state.SkipWithError(qPrintable(QStringLiteral("line 200 was not deleted: %1 lines").arg(LineCount)));
        return;
    }
    const QString first = vb::Text(p.control<QLineEdit>("txtTekiyo_0"));
    bool added = true;
    for (auto _ : state) {
        click("cmdAdd");
        // The new blank line's code cell opens the item list, as it does
        // for the user; it is left with Esc untimed.
        state.PauseTiming();
        added = added && LineCount == Lines && vb::Text(p.control<QLineEdit>("txtTekiyo_1")) == first;
        const QPointer<inpTekiyo> list = vb::Forms::Find<inpTekiyo>();
        added = added && list && list->Visible();
        if (list && list->Visible())
            Program::press(*list, Qt::Key_Escape);
        state.ResumeTiming();
        click("cmdDelete");
    }
    if (!added || LineCount != Lines - 1 || vb::Text(p.control<QLineEdit>("txtTekiyo_0")) != first)
        state.SkipWithError("行追加 did not move the lines down by one");
    NoBoxes(state);
}
BENCHMARK(AddLine_Form)->Unit(benchmark::kMillisecond);

// The bare twin inserts a blank row before the first, shows page 1 and the
// totals, and shows the item table (read afresh) in a plain dialog, as the
// form's item list comes up for the new line; the dialog is hidden
// untimed, then the row is taken out and page 1 and the totals shown again.
void AddLine_Bare(benchmark::State& state)
{
    BareSide bare;
    BareScreen& screen = bare.screen;
    bare.open();
    std::vector<BareRow>& rows = bare.rows;
    rows.pop_back();
    const double rate = bare.header.value("消費税率").toDouble();
    const auto show = [&] {
        for (size_t line = 0; line < size_t(RowsPerPage); ++line)
            rows[line][BareLine] = QString::number(line + 1);
        screen.showPage(rows, 1);
        screen.showTotals(TotalOf(rows), rate);
        Settle();
    };
    Statement items(bare.db.db(), "SELECT コード, 摘要 FROM 摘要テーブル ORDER BY コード");
    QDialog list(&screen);
    list.setModal(true);
    list.resize(700, 600);
    auto* table = new QTableWidget(0, 2, &list);
    table->setGeometry(10, 100, 680, 420);
    auto* codeBox = new QLineEdit(&list);
    codeBox->setGeometry(100, 30, 80, 24);
    for (auto _ : state) {
        rows.insert(rows.begin(), BareRow{});
        show();
        int row = 0;
        while (items.step()) {
            table->setRowCount(row + 1);
            table->setItem(row, 0, new QTableWidgetItem(items.column(0)));
            table->setItem(row, 1, new QTableWidgetItem(items.column(1)));
            ++row;
        }
        list.show();
        codeBox->setFocus();
        Settle();
        state.PauseTiming();
        list.hide();
        Settle();
        state.ResumeTiming();
        rows.erase(rows.begin());
        show();
    }
    if (rows.size() != size_t(Lines - 1) || table->rowCount() < 400)
        state.SkipWithError("the bare rows were not put back");
}
BENCHMARK(AddLine_Bare)->Unit(benchmark::kMillisecond);

// --- retyping a quantity -------------------------------------------------------------------

// The total after line 150's quantity was retyped to `quantity`.
double TotalWith(double storedTotal, const QString& quantity)
{
    return storedTotal - std::round(2.5 * RetypedPrice) + std::round(quantity.toDouble() * RetypedPrice);
}

void RetypeOnScreen_Form(benchmark::State& state)
{
    Program& p = TheProgram();
    p.openByNumber();
    for (int page = 1; page < RetypedPage; ++page) {
        QTest::mouseClick(p.control<QPushButton>("cmdAtoPage"), Qt::LeftButton);
        vb::ProcessPending();
    }
    auto* quantity = p.control<QLineEdit>(BareScreen::Cell("txtSuryo", RetypedRow));
    if (p.form().PageShown() != RetypedPage
        || vb::Text(p.control<QLineEdit>(BareScreen::Cell("txtMsgNO", RetypedRow))) != QString::number(RetypedLine)) {
        state.SkipWithError("the pages did not turn to line 150");
        return;
    }
    const double stored = StoredTotal();
    int typed = 0;
    for (auto _ : state) {
        typed = 1 - typed;
        // A click into the cell selects its text; the new quantity replaces it.
        vb::Form::SetFocus(quantity);
        vb::ProcessPending();
        Program::type(p.form(), TypedQuantities[typed]);
        Program::press(p.form(), Qt::Key_Return);
    }
    const QString total = vb::Caption(p.control<QLabel>("lblTotal"));
    if (p.form().Lines().Value(RetypedLine, ColQuantity) != TypedQuantities[typed].toDouble()
        || total != Yen(TotalWith(stored, TypedQuantities[typed])))
        state.SkipWithError(qPrintable("the form's total is " + total));
    NoBoxes(state);
}
BENCHMARK(RetypeOnScreen_Form)->Unit(benchmark::kMillisecond);

void RetypeOnScreen_Bare(benchmark::State& state)
{
    BareSide bare;
    BareScreen& screen = bare.screen;
    bare.open();
    screen.showPage(bare.rows, RetypedPage);
    const double rate = bare.header.value("消費税率").toDouble();
    struct Line {
        long code;
        long group;
        double price;
        double amount;
    };
    std::vector<Line> lines;
    for (const BareRow& row : bare.rows)
        lines.push_back({row[BareCode].toLong(), row[BareGroup].toLong(), row[BarePrice].toDouble() / 10000,
                         row[BareAmount].toDouble() / 10000});

    // Every key: the line's amount, its group's subtotal and the totals.
    QLineEdit* quantity = screen.cell("txtSuryo", RetypedRow);
    QObject::connect(quantity, &QLineEdit::textEdited, quantity, [&](const QString& text) {
        Line& typed = lines[RetypedLine - 1];
        typed.amount = std::round(text.toDouble() * typed.price);
        screen.cell("txtKingaku", RetypedRow)->setText(Yen(typed.amount));
        double groupSum = 0;
        for (size_t n = 0; n < lines.size(); ++n) {
            Line& line = lines[n];
            if (line.group != typed.group)
                continue;
            if (line.code != 998) {
                groupSum += line.amount;
            } else {
                line.amount = groupSum;
                const int row = int(n) % RowsPerPage;
                if (int(n) / RowsPerPage + 1 == RetypedPage)
                    screen.cell("txtKingaku", row)->setText(Yen(groupSum));
                break;
            }
        }
        double total = 0;
        for (const Line& line : lines)
            if (line.code != 998)
                total += line.amount;
        screen.showTotals(total, rate);
    });
    // Enter: the quantity in its shown form, the unit cell next with its
    // text selected and its hint, as the form shows them.
    QObject::connect(quantity, &QLineEdit::returnPressed, quantity, [&] {
        quantity->setText(Grouped.toString(quantity->text().toDouble(), 'f', 3));
        QLineEdit* unit = screen.cell("CmbTani", RetypedRow);
        unit->setFocus();
        unit->selectAll();
        screen.label("lblMemo")->setText(QStringLiteral("単位を入力又は選択して下さい。"));
    });
    screen.activateWindow();
    Settle();
    const double stored = StoredTotal();
    int typed = 0;
    for (auto _ : state) {
        typed = 1 - typed;
        quantity->setFocus();
        quantity->selectAll();
        screen.label("lblMemo")->setText(QStringLiteral("数量を入力して下さい。"));
        Settle();
        for (const QChar ch : TypedQuantities[typed]) {
            QTest::keyClick(quantity, ch.toLatin1());
            Settle();
        }
        QTest::keyClick(quantity, Qt::Key_Return);
        Settle();
    }
    if (screen.label("lblTotal")->text() != Yen(TotalWith(stored, TypedQuantities[typed])))
        state.SkipWithError("the bare screen's total did not follow the keys");
}
BENCHMARK(RetypeOnScreen_Bare)->Unit(benchmark::kMillisecond);

// --- shown again from the menu ----------------------------------------------------

constexpr int MasterEntries = 10000;

// The master tables grown to 10,000 entries each while it lives, every new
// entry with its texts, and shrunk back to the drive's own rows after.
class GrownMasters {
public:
    GrownMasters()
    {
        const Bare db(TheDrive().working);
        db.exec("BEGIN");
        for (const Table& t : Tables) {
            const long long last = db.number(QStringLiteral("SELECT max(%1) FROM %2").arg(t.code, t.table));
            lasts_.push_back(last);
            const long long rows = db.number(QStringLiteral("SELECT count(*) FROM %1").arg(t.table));
            Statement insert(db.db(), QStringLiteral("INSERT INTO %1 %2").arg(t.table, t.values));
            for (long long n = last + 1; n <= last + MasterEntries - rows; ++n) {
                insert.number(1, n);
                insert.run();
            }
        }
        db.exec("COMMIT");
    }
    ~GrownMasters()
    {
        const Bare db(TheDrive().working);
        for (size_t i = 0; i < std::size(Tables); ++i)
            db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 > %3").arg(Tables[i].table, Tables[i].code).arg(lasts_[i]));
    }

private:
    struct Table {
        const char* table;
        const char* code;
        const char* values; // the new row's columns and values from its code ?1
    };
    static constexpr Table Tables[] = {
        {"取引先テーブル", "会社コード", "(会社コード, 会社名) VALUES (?1, '山田建設 第' || ?1 || '支店')"},
        {"工事テーブル", "番号", "(番号, 工事名, 取引先コード) VALUES (?1, '駅前ビル新築工事 第' || ?1 || '期', ?1 % 400)"},
        {"摘要テーブル", "コード", "(コード, 摘要, 初期単位, 基本単価) VALUES (?1, '型枠工事 第' || ?1 || '工区', 'ｍ', ?1 * 100000)"},
        {"単位テーブル", "Ｎｏ", "(Ｎｏ, 単位) VALUES (?1, 'ｍ' || (?1 % 100))"},
        {"備考テーブル", "Ｎｏ", "(Ｎｏ, 備考内容) VALUES (?1, '足場の組立と解体 第' || ?1 || '工区')"},
    };
    std::vector<long long> lasts_;
};

// Esc answered OK back to the menu untimed, then F1 until the entry screen
// of a new estimate takes keys, its master copies read anew. The peak memory
// is that of a showing before the timed ones.
void ShowFromMenu_Form(benchmark::State& state)
{
    Program& p = TheProgram();
    const GrownMasters grown;
    const auto backToMenu = [&p] {
        p.script->answer(vb::vbOK);
        Program::press(*p.entry, Qt::Key_Escape);
        return !p.entry->Visible() && (*p.menu)->Visible();
    };
    const auto f1 = [&p] { Program::press(**p.menu, Qt::Key_F1); };
    if (backToMenu())
        state.counters["peak_MB"] = benchmem::PeakOf(f1);
    for (auto _ : state) {
        state.PauseTiming();
        if (!backToMenu()) {
            state.SkipWithError("Esc did not go back to the menu");
            break;
        }
        state.ResumeTiming();
        f1();
    }
    const MasterCaches& caches = p.form().Caches();
    if (!p.entry->Visible() || p.form().ActiveControl() == nullptr || caches.KojiListCount < MasterEntries
        || caches.TekiyoListCount < MasterEntries || caches.BikouListCount < MasterEntries
        || caches.TokuiListCount < MasterEntries - 400)
        state.SkipWithError("F1 did not show the screen with every master entry");
    p.boxes();
}
BENCHMARK(ShowFromMenu_Form)->Unit(benchmark::kMillisecond);

void ShowFromMenu_Bare(benchmark::State& state)
{
    const GrownMasters grown;
    BareSide bare;
    BareScreen& screen = bare.screen;
    std::vector<QComboBox*> units;
    for (int row = 0; row < RowsPerPage; ++row) {
        QLineEdit* cell = screen.cell("CmbTani", row);
        auto* combo = new QComboBox(&screen);
        combo->setEditable(true);
        combo->setGeometry(cell->geometry());
        cell->hide();
        units.push_back(combo);
    }
    Statement customers(bare.db.db(), "SELECT 会社コード, 会社名 FROM 取引先テーブル ORDER BY 会社コード");
    Statement jobs(bare.db.db(), "SELECT 番号, 工事名, 取引先コード FROM 工事テーブル ORDER BY 番号");
    Statement items(bare.db.db(), "SELECT コード, 摘要, 初期単位, 基本単価 FROM 摘要テーブル ORDER BY コード");
    Statement remarks(bare.db.db(), "SELECT Ｎｏ, 備考内容 FROM 備考テーブル ORDER BY Ｎｏ");
    Statement unitRows(bare.db.db(), "SELECT 単位 FROM 単位テーブル ORDER BY Ｎｏ");
    struct Copies {
        std::vector<long> customerCodes, jobCodes, jobCustomers, itemCodes, remarkCodes;
        std::vector<QString> customerNames, jobNames, itemTexts, itemUnits, remarkTexts;
        std::vector<double> itemPrices;
    };
    long entries = 0;
    // The copies are let go untimed, with the screen hidden.
    std::unique_ptr<Copies> copies;
    const auto hide = [&] {
        copies.reset();
        screen.hide();
        Settle();
    };
    const auto show = [&] {
        copies = std::make_unique<Copies>();
        Copies& c = *copies;
        while (customers.step()) {
            const QString name = customers.column(1);
            if (name.trimmed().isEmpty())
                continue;
            c.customerCodes.push_back(sqlite3_column_int(customers.get(), 0));
            c.customerNames.push_back(name);
        }
        while (jobs.step()) {
            c.jobCodes.push_back(sqlite3_column_int(jobs.get(), 0));
            c.jobNames.push_back(jobs.column(1));
            c.jobCustomers.push_back(sqlite3_column_int(jobs.get(), 2));
        }
        while (items.step()) {
            c.itemCodes.push_back(sqlite3_column_int(items.get(), 0));
            c.itemTexts.push_back(items.column(1));
            c.itemUnits.push_back(items.column(2).rightJustified(4));
            c.itemPrices.push_back(items.money(3));
        }
        while (remarks.step()) {
            c.remarkCodes.push_back(sqlite3_column_int(remarks.get(), 0));
            c.remarkTexts.push_back(remarks.column(1));
        }
        QStringList list{QStringLiteral("　　　　")};
        while (unitRows.step())
            if (const QString unit = unitRows.column(0); !unit.isEmpty())
                list << unit.rightJustified(4);
        for (QComboBox* combo : units) {
            combo->clear();
            combo->addItems(list);
            combo->setEditText(QString());
        }
        screen.clear();
        screen.show();
        screen.activateWindow();
        screen.box("txtQvarNo")->setFocus();
        Settle();
        entries = long(c.jobCodes.size());
    };
    hide();
    state.counters["peak_MB"] = benchmem::PeakOf(show);
    for (auto _ : state) {
        state.PauseTiming();
        hide();
        state.ResumeTiming();
        show();
    }
    if (entries < MasterEntries)
        state.SkipWithError("the bare side did not read every master entry");
}
BENCHMARK(ShowFromMenu_Bare)->Unit(benchmark::kMillisecond);

} // namespace
