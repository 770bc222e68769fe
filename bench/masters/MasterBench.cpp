// The master forms on full tables of 10,000 entries each, each beside its
// bare twin: opened from the menu until the list takes keys, paged with PgUp
// and PgDn from the first row to the last (the job master's current row
// clicked before each key), 一括消去 answered Yes, and the job master's
// reference grid filled from the sibling's 500 jobs. A table of form time,
// bare time and their ratio follows, and one of the peak memory of opening
// (of an untimed opening before the timed ones).
//
// The twins read the same table through one prepared SQLite query into a
// plain QTableView of the list's size, font and row height (code and text
// of every row, as many rows to a page, in the order the list shows them:
// the job master's by its number, through the number's index, as its list
// is read; the others' in stored order), in the list's place in a window
// of the form's size and colours that holds the form's other controls again
// (frames, labels, text boxes, buttons, option buttons, each a plain widget
// of the same class, place, size, font, colours and text, read from the form
// once), which it paints as the form's is painted; the pick lists' twins
// likewise; on
// opening, and before paging, the twin walks from the first row to the
// first free slot reading each row's text, as the form's list does, and
// selects the slot found; its paging keys move 20 rows as the list's do,
// and for the job master each key is preceded by a click on the current
// row, whose change puts the code into a line edit that takes the focus.
// The item master's twin also fills, at every opening, an editable combo box
// with the unit table's units (a blank entry, then every unit not empty,
// right-aligned in four characters), as the form's unit box is filled at
// every showing.
#include "bench/BareSqlite.h"
#include "bench/PeakMemory.h"
#include "bench/ScreenProgram.h"
#include "common/Module1.h"
#include "db/Hannbai.h"
#include "masters/SETBIK.h"
#include "masters/SETKYK.h"
#include "masters/SETKoji.h"
#include "masters/SETTAN.h"
#include "masters/SETTEK.h"
#include "masters/PickListHost.h"
#include "masters/inpBikou.h"
#include "masters/inpKoji.h"
#include "masters/inpTekiyo.h"
#include "masters/inpTokui.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A master form as the benchmarks drive it: the menu key that shows it, its
// table, the text every slot is given (an SQL expression), the key of
// 一括消去, the columns 一括消去 sets and the rows it leaves alone, and
// whether the list keeps the focus while it is paged (the job master's row
// change puts it into the name box: a user clicks the list's current row
// again before each paging key).
struct Master {
    const char* name;
    const char* list;  // the list grid's name
    Qt::Key menuKey;
    const char* table;
    const char* codeField;
    const char* textField;
    const char* fill;
    Qt::Key bulkClearKey;
    QPointer<vb::Form> (*find)();
    const char* cleared;  // the SET list of 一括消去 as plain SQL
    const char* kept;     // the rows 一括消去 keeps, or ""
    bool keepsFocus = true;
    bool unitBox = false;  // the form fills its unit box at every showing
    bool byCode = false;   // the list shows its rows in code order (else stored order)
};

template <class T>
QPointer<vb::Form> Find()
{
    return QPointer<vb::Form>(vb::Forms::Find<T>().data());
}

const Master Masters[] = {
    {"SETBIK", "dbgBik", Qt::Key_F6, "備考テーブル", "Ｎｏ", "備考内容", "'足場の組立と解体 第' & Ｎｏ & '工区'", Qt::Key_F5, Find<SETBIK>, "\"備考内容\" = ' '", ""},
    {"SETTAN", "dbgTan", Qt::Key_F5, "単位テーブル", "Ｎｏ", "単位", "'ｍ' & (Ｎｏ Mod 10)", Qt::Key_F5, Find<SETTAN>, "\"単位\" = ' '", ""},
    {"SETTEK", "dbgTek", Qt::Key_F4, "摘要テーブル", "コード", "摘要", "'型枠工事 第' & コード & '工区'", Qt::Key_F5, Find<SETTEK>, "\"摘要\" = ' ', \"初期単位\" = ' ', \"基本単価\" = 0", "\"コード\" >= 998", true, true},
    {"SETKYK", "dbgKyk", Qt::Key_F3, "取引先テーブル", "会社コード", "会社名", "'山田建設 第' & 会社コード & '支店'", Qt::Key_F5, Find<SETKYK>, "\"フリガナ\" = ' ', \"会社名\" = ' ', \"郵便番号\" = ' ', \"住所1\" = ' ', \"住所2\" = ' ', \"TEL1\" = ' ', \"TEL2\" = ' ', \"FAX\" = ' '", ""},
    {"SETKoji", "dbgKyk", Qt::Key_F8, "工事テーブル", "番号", "工事名", "'駅前ビル新築工事 第' & 番号 & '期'", Qt::Key_F5, Find<SETKoji>, "\"工事名\" = ' ', \"データパス\" = ' ', \"取引先コード\" = 0, \"支給形態\" = 0", "", false, false, true},
};

using docbench::Fatal;

// The entries of every master table in these benchmarks.
constexpr int Entries = 10000;
// More paging keys than a walk up and down the whole list takes.
constexpr int MaxPresses = 4 * Entries / 20;

QString Quoted(const char* name)
{
    return '"' + QString::fromUtf8(name) + '"';
}

// --- The program ------------------------------------------------------------------

// The program started on a fresh drive with its menu shown, message boxes
// answered by a script; every slot of the master tables has a text.
struct Program : docbench::StartedProgram {
    Program()
    {
        for (const Master& m : Masters) {
            grow(m);
            fill(m);
        }
    }

    // Adds slot rows after the table's last one until it holds `Entries`.
    void grow(const Master& m) const
    {
        const bare::Db db(working());
        const QString table = Quoted(m.table), code = Quoted(m.codeField);
        long long next = db.number("SELECT max(" + code + ") FROM " + table) + 1;
        db.exec("BEGIN");
        for (long long n = db.number("SELECT count(*) FROM " + table); n < Entries; ++n)
            db.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, code).arg(next++));
        db.exec("COMMIT");
    }

    void fill(const Master& m) const
    {
        DaoDb.Execute(QStringLiteral("UPDATE [%1] SET [%2] = %3").arg(QString::fromUtf8(m.table), QString::fromUtf8(m.textField), QString::fromUtf8(m.fill)));
    }

    vb::Form& open(const Master& m) const
    {
        press(**menu, m.menuKey);
        const QPointer<vb::Form> form = m.find();
        if (!form || !form->Visible())
            Fatal(QString::fromUtf8(m.name) + " is not shown");
        return *form;
    }

    void close(vb::Form& form) const
    {
        press(form, Qt::Key_Escape);
        if (form.Visible() || !(*menu)->Visible())
            Fatal("Esc did not go back to the menu");
    }
};

Program& TheProgram()
{
    return docbench::TheProgramOf<Program>();
}

// --- Plain SQLite and widgets ----------------------------------------------------------

// What the runtime's event processing does for a key, for the bare side.
void Settle()
{
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

using BareDb = bare::Db;

// The bare twin's copy of the working file, made once the tables are full.
const QString& BareFile()
{
    static const QString path = [] {
        const QString p = TheProgram().drive + "/bare.mdb";
        BareDb(TheProgram().working()).exec("VACUUM INTO '" + p + "'");
        return p;
    }();
    return path;
}

// Code and text of every row of a master table, read by one prepared query.
class BareModel : public QAbstractTableModel {
public:
    BareModel(const BareDb& db, const Master& m)
        : BareModel(db, "SELECT " + Quoted(m.codeField) + ", " + Quoted(m.textField) + " FROM " + Quoted(m.table)
                            + (m.byCode ? " ORDER BY " + Quoted(m.codeField) : QString()))
    {
    }
    // Code and text of the rows of `select`, in its order.
    BareModel(const BareDb& db, const QString& select)
        : st_(db.prepare(select))
    {
        read();
    }
    ~BareModel() override { sqlite3_finalize(st_); }

    void read()
    {
        beginResetModel();
        rows_.clear();
        while (sqlite3_step(st_) == SQLITE_ROW)
            rows_.push_back({QString::number(sqlite3_column_int(st_, 0)),
                             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, 1)))});
        sqlite3_reset(st_);
        endResetModel();
    }
    int rowCount(const QModelIndex& = {}) const override { return int(rows_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const auto& row = rows_[size_t(index.row())];
        return index.column() == 0 ? row.first : row.second;
    }
    bool freeAt(int row) const { return rows_[size_t(row)].second.trimmed().isEmpty(); }

private:
    sqlite3_stmt* st_;
    std::vector<std::pair<QString, QString>> rows_;
};

// The twin of the item master's unit box: emptied and filled from the unit
// table, a blank entry first, every unit not empty right-aligned in four
// characters; the box shows its earlier text again.
void FillUnitBox(QComboBox& box, const BareDb& db)
{
    const QString shown = box.currentText();
    box.clear();
    sqlite3_stmt* st = db.prepare(QStringLiteral("SELECT \"単位\" FROM \"単位テーブル\" ORDER BY \"Ｎｏ\""));
    QStringList units;
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (units.isEmpty())
            units << QStringLiteral("　　　　");
        const QString unit = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (!unit.isEmpty())
            units << unit.rightJustified(4);
    }
    sqlite3_finalize(st);
    box.addItems(units);
    box.setEditText(shown.rightJustified(4));
}

// A table view whose PgDn and PgUp move 20 rows, as the masters' lists do.
class PagedView : public QTableView {
protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        if (action != MovePageDown && action != MovePageUp)
            return QTableView::moveCursor(action, modifiers);
        const int row = std::clamp(currentIndex().row() + (action == MovePageDown ? 20 : -20), 0,
                                   model()->rowCount() - 1);
        return model()->index(row, currentIndex().column());
    }
};

// A control of a form beside its list as the twin makes it again: a plain
// widget of the same class, place in the window, size, font, colours, frame
// and text (a label's alignment too).
struct ControlCopy {
    QString className;
    QRect geometry;
    QFont font;
    QPalette palette;
    bool fillsBackground = false;
    int frameStyle = -1;
    Qt::Alignment alignment;
    QString text;
};

// The controls a form shows beside its list (and the list's own parts):
// frames, group boxes, labels, text boxes, buttons, option buttons and
// multi-line boxes, each of exactly that class and lying in the form or in
// plain frames (not a part of another control), in the form's order. (The
// item master's unit box, its one combo box, the twin makes and fills
// itself in its place.)
std::vector<ControlCopy> ControlsBeside(const QWidget& form, const QWidget& list)
{
    static const QStringList copied{"QFrame",      "QGroupBox",    "QLabel",   "QLineEdit",
                                    "QPushButton", "QRadioButton", "QPlainTextEdit"};
    static const QStringList containers{"QWidget", "QFrame", "QGroupBox"};
    std::vector<ControlCopy> controls;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const QString name = QString::fromLatin1(w->metaObject()->className());
        if (w == &list || list.isAncestorOf(w) || !w->isVisibleTo(&form) || !copied.contains(name))
            continue;
        bool plain = true;
        for (const QWidget* up = w->parentWidget(); up && up != &form; up = up->parentWidget())
            plain = plain && containers.contains(QString::fromLatin1(up->metaObject()->className()));
        if (!plain)
            continue;
        ControlCopy c{name, QRect(w->mapTo(&form, QPoint(0, 0)), w->size()), w->font(), w->palette(),
                      w->autoFillBackground()};
        if (const auto* frame = qobject_cast<const QFrame*>(w))
            c.frameStyle = frame->frameStyle();
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            c.text = label->text();
            c.alignment = label->alignment();
        }
        else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            c.text = edit->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            c.text = button->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(w))
            c.text = group->title();
        else if (const auto* multi = qobject_cast<const QPlainTextEdit*>(w))
            c.text = multi->toPlainText();
        controls.push_back(c);
    }
    return controls;
}

// The controls made again in `window`, beneath the widgets it holds.
void MakeControls(QWidget& window, const std::vector<ControlCopy>& controls)
{
    const QList<QWidget*> held = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const ControlCopy& c : controls) {
        QWidget* w = nullptr;
        if (c.className == QLatin1String("QLabel")) {
            auto* label = new QLabel(c.text, &window);
            label->setAlignment(c.alignment);
            w = label;
        }
        else if (c.className == QLatin1String("QLineEdit"))
            w = new QLineEdit(c.text, &window);
        else if (c.className == QLatin1String("QPushButton"))
            w = new QPushButton(c.text, &window);
        else if (c.className == QLatin1String("QRadioButton"))
            w = new QRadioButton(c.text, &window);
        else if (c.className == QLatin1String("QGroupBox"))
            w = new QGroupBox(c.text, &window);
        else if (c.className == QLatin1String("QPlainTextEdit"))
            w = new QPlainTextEdit(c.text, &window);
        else {
            w = new QFrame(&window);
        }
        if (auto* frame = qobject_cast<QFrame*>(w); frame && c.frameStyle >= 0)
            frame->setFrameStyle(c.frameStyle);
        w->setGeometry(c.geometry);
        w->setFont(c.font);
        w->setPalette(c.palette);
        w->setAutoFillBackground(c.fillsBackground);
    }
    for (QWidget* w : held)
        w->raise();
}

// The sizes of the form and of its list, and the list's font and row
// height: the bare window takes the form's size, so that it paints as much,
// and its view the list's place, size, font and rows, so that a page holds
// as many rows of the same text; the form's other controls, which the
// window holds again.
struct Sizes {
    QSize form;
    QSize list;
    QFont font;
    int rowHeight = 0;
    QPoint listAt;
    QPalette palette;   // the form's own
    std::vector<ControlCopy> controls;
    QRect unitBox;      // the form's combo box, if it has one
};

const Sizes& SizesOf(const Master& m);

// The sizes of a form shown and of its list, its list's font and rows.
Sizes Measured(const vb::Form& form, const vb::Grid& list)
{
    Sizes sizes{form.size(), list.size(), list.font(), list.verticalHeader()->defaultSectionSize(),
                list.mapTo(&form, QPoint(0, 0)), form.palette(), ControlsBeside(form, list)};
    if (const auto* box = form.findChild<QComboBox*>())
        sizes.unitBox = QRect(box->mapTo(&form, QPoint(0, 0)), box->size());
    return sizes;
}

// A window of the form's size and colours holding the form's other
// controls again.
void LikeTheForm(QWidget& window, const Sizes& sizes)
{
    window.resize(sizes.form);
    window.setPalette(sizes.palette);
    MakeControls(window, sizes.controls);
}

// A plain view set up as the form's list: its place, size and font, no row
// headers, rows of the list's fixed height, whole rows selected, no
// highlighted column header.
void LikeTheList(QTableView& view, const Sizes& sizes)
{
    view.move(sizes.listAt);
    view.resize(sizes.list);
    view.setFont(sizes.font);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(sizes.rowHeight);
    view.horizontalHeader()->setHighlightSections(false);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
}

// The walk of the list to its first free slot, else its last row: the text
// of each row from the first read in turn, then the slot reached made the
// view's current row, selected.
void WalkToFirstFree(QTableView& view, const BareModel& model)
{
    int row = 0;
    while (row + 1 < model.rowCount() && !model.freeAt(row))
        ++row;
    view.selectRow(row);
}

// The form's list (the job master holds a second grid, its reference panel).
vb::Grid* List(vb::Form& form, const Master& m)
{
    return form.findChild<vb::Grid*>(QString::fromUtf8(m.list));
}

const Sizes& SizesOf(const Master& m)
{
    static QMap<QString, Sizes> sizes;
    const QString name = QString::fromUtf8(m.name);
    if (!sizes.contains(name)) {
        Program& p = TheProgram();
        vb::Form& form = p.open(m);
        sizes[name] = Measured(form, *List(form, m));
        p.close(form);
    }
    return sizes[name];
}

QSize ListSize(const Master& m)
{
    return SizesOf(m).list;
}

// --- Opening -----------------------------------------------------------------------------

// Openings of a form by `open` (the form opened, taking keys), each closed
// by `close` and unloaded untimed; the peak memory that of an opening before
// the timed ones, of the form loaded anew: one an earlier benchmark left
// loaded (Esc only hides it) goes first.
template <class Open, class Close>
void FormOpenings(benchmark::State& state, const QPointer<vb::Form>& loaded, Open open, Close close)
{
    const auto shut = [&close](vb::Form& form) {
        close(form);
        vb::Unload(form);
        vb::ProcessPending();
    };
    if (loaded)
        vb::Unload(*loaded);
    vb::ProcessPending();
    vb::Form* first = nullptr;
    state.counters["peak_MB"] = benchmem::PeakOf([&] { first = &open(); });
    shut(*first);
    for (auto _ : state) {
        vb::Form& form = open();
        const bool takesKeys = form.ActiveControl() != nullptr;
        state.PauseTiming();
        shut(form);
        state.ResumeTiming();
        if (!takesKeys) {
            state.SkipWithError("the form does not take keys");
            break;
        }
    }
}

// The menu key pressed until the form's list takes keys, the list walked to
// its first free slot; Esc back to the menu and the form unloaded untimed,
// so that every showing loads the form and reads its list (Esc only hides
// it: a later showing in a day is quicker). The peak memory is that of an
// opening before the timed ones.
void OpenForm(benchmark::State& state, const Master& m)
{
    Program& p = TheProgram();
    FormOpenings(state, m.find(), [&]() -> vb::Form& { return p.open(m); }, [&p](vb::Form& form) { p.close(form); });
}

// The table read into a plain view in the list's place in a window like the
// form's, shown, walked to its first free slot and given the focus.
struct BareOpening {
    BareOpening(const BareDb& db, const Master& m)
        : model(db, m), view(&window), units(&window)
    {
        LikeTheForm(window, SizesOf(m));
        LikeTheList(view, SizesOf(m));
        view.setModel(&model);
        units.setEditable(true);
        units.setGeometry(SizesOf(m).unitBox);
        units.setVisible(m.unitBox);
        if (m.unitBox)
            FillUnitBox(units, db);
        window.show();
        WalkToFirstFree(view, model);
        view.activateWindow();
        view.setFocus();
        Settle();
    }
    BareModel model;
    QWidget window;
    QTableView view;
    QComboBox units;
};

// Bare openings made by `make`, each closed untimed, and `whole` asked
// whether it held every entry; the peak memory that of an opening before the
// timed ones.
template <class Opening, class Make, class Whole>
void BareOpenings(benchmark::State& state, Make make, Whole whole)
{
    std::unique_ptr<Opening> opening;
    const auto shut = [&] {
        const bool held = whole(*opening);
        opening.reset();
        Settle();
        return held;
    };
    state.counters["peak_MB"] = benchmem::PeakOf([&] { opening = make(); });
    shut();
    for (auto _ : state) {
        opening = make();
        state.PauseTiming();
        if (!shut())
            state.SkipWithError("the bare view does not hold every entry");
        state.ResumeTiming();
    }
}

void OpenBare(benchmark::State& state, const Master& m)
{
    ListSize(m);
    const BareDb db(BareFile());
    BareOpenings<BareOpening>(
        state, [&] { return std::make_unique<BareOpening>(db, m); },
        [](const BareOpening& o) { return o.model.rowCount() == Entries; });
}

// --- Paging ------------------------------------------------------------------------------

// A click on the list's current cell, which gives it the focus without a
// row change.
void ClickCurrentCell(QAbstractItemView& list)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.currentIndex()).center());
}

// A click on the list's top row, then PgUp to the first row and PgDn to
// the last; `row` reads where the list stands. The keys pressed are counted
// in `keys`.
template <class Key, class Row>
bool ClickAndPage(QAbstractItemView& list, long rows, Key key, Row row, benchmark::State& state)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(list.viewport()->width() / 2, 4));
    int presses = 0;
    for (; row() > 0 && presses < MaxPresses; ++presses)
        key(Qt::Key_PageUp);
    for (; row() < rows - 1 && presses < MaxPresses; ++presses)
        key(Qt::Key_PageDown);
    state.counters["keys"] = presses;
    return row() == rows - 1 && presses < MaxPresses;
}

void PagingForm(benchmark::State& state, const Master& m)
{
    Program& p = TheProgram();
    ListSize(m);
    for (auto _ : state) {
        vb::Form& form = p.open(m);
        vb::Grid* list = List(form, m);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(list->viewport()->width() / 2, 4));
        vb::ProcessPending();
        if (m.keepsFocus && form.ActiveControl() != list) {
            state.SkipWithError("the click did not give the list the focus");
            break;
        }
        bool listFocused = true;
        const auto page = [&](Qt::Key k) {
            if (!m.keepsFocus) {
                ClickCurrentCell(*list);
                vb::ProcessPending();
                listFocused = listFocused && form.ActiveControl() == list;
            }
            Program::press(form, k);
        };
        const auto row = [list] { return list->DataSource()->Recordset().AbsolutePosition(); };
        const bool reached = ClickAndPage(*list, list->RowCount(), page, row, state);
        p.close(form);
        if (!listFocused) {
            state.SkipWithError("the click on the current row did not give the list the focus");
            break;
        }
        if (!reached) {
            state.SkipWithError("PgDn did not reach the last row");
            break;
        }
    }
}

void PagingBare(benchmark::State& state, const Master& m)
{
    const QSize size = ListSize(m);
    const BareDb db(BareFile());
    for (auto _ : state) {
        BareModel model(db, m);
        // The list and, where the form's row change moves the focus into
        // its name box, a line edit that takes the row's code and the focus.
        QWidget window;
        LikeTheForm(window, SizesOf(m));
        PagedView view;
        view.setParent(&window);
        view.resize(size);
        LikeTheList(view, SizesOf(m));
        view.setModel(&model);
        QLineEdit name(&window);
        name.move(size.width(), 0);
        QComboBox units(&window);
        units.setEditable(true);
        units.setGeometry(SizesOf(m).unitBox);
        units.setVisible(m.unitBox);
        if (m.unitBox)
            FillUnitBox(units, db);
        if (!m.keepsFocus)
            QObject::connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, &name,
                             [&](const QModelIndex& current) {
                                 name.setText(current.siblingAtColumn(0).data().toString());
                                 name.setFocus();
                             });
        window.show();
        WalkToFirstFree(view, model);
        Settle();
        const auto row = [&view] { return view.currentIndex().row(); };
        const bool reached = ClickAndPage(view, model.rowCount(), [&](Qt::Key k) {
            if (!m.keepsFocus) {
                ClickCurrentCell(view);
                Settle();
            }
            QTest::keyClick(&view, k);
            Settle();
        }, row, state);
        window.hide();
        Settle();
        if (!reached) {
            state.SkipWithError("PgDn did not reach the last row");
            break;
        }
    }
}

// --- 一括消去 ------------------------------------------------------------------------

// The rows of the table that 一括消去 blanks.
QString ClearedRows(const Master& m)
{
    return *m.kept ? "NOT (" + QString::fromUtf8(m.kept) + ")" : QStringLiteral("1");
}

// Rows of the table that 一括消去 blanks whose text is not blanked.
long long Unblanked(const QString& file, const Master& m)
{
    const BareDb db(file);
    sqlite3_stmt* st = db.prepare("SELECT count(*) FROM " + Quoted(m.table) + " WHERE " + Quoted(m.textField)
                                  + " IS NOT ' ' AND " + ClearedRows(m));
    sqlite3_step(st);
    const long long n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

void BulkClearForm(benchmark::State& state, const Master& m)
{
    Program& p = TheProgram();
    vb::Form& form = p.open(m);
    for (auto _ : state) {
        state.PauseTiming();
        p.fill(m);
        p.script->answer(vb::vbYes);
        state.ResumeTiming();
        Program::press(form, m.bulkClearKey);
    }
    p.close(form);
    if (p.script->pending() != 0 || Unblanked(p.working(), m) != 0)
        state.SkipWithError("一括消去 did not blank every slot");
    p.fill(m);
}

// Runs the prepared UPDATE once for each row of `rows` in one transaction,
// with the row's code and, where it takes one, its text.
void BareWrite(const BareDb& db, sqlite3_stmt* update, const std::vector<std::pair<long long, QByteArray>>& rows)
{
    db.exec("BEGIN");
    for (const auto& [code, text] : rows) {
        if (sqlite3_bind_parameter_count(update) > 1)
            sqlite3_bind_text(update, 1, text.constData(), int(text.size()), SQLITE_STATIC);
        sqlite3_bind_int64(update, sqlite3_bind_parameter_count(update), code);
        if (sqlite3_step(update) != SQLITE_DONE)
            Fatal(QString::fromUtf8(sqlite3_errmsg(db.db())));
        sqlite3_reset(update);
    }
    db.exec("COMMIT");
}

void BulkClearBare(benchmark::State& state, const Master& m)
{
    const BareDb db(BareFile());
    std::vector<std::pair<long long, QByteArray>> texts;
    sqlite3_stmt* select = db.prepare("SELECT " + Quoted(m.codeField) + ", " + Quoted(m.textField) + " FROM "
                                      + Quoted(m.table) + " WHERE " + ClearedRows(m));
    while (sqlite3_step(select) == SQLITE_ROW) {
        const long long code = sqlite3_column_int64(select, 0);
        texts.emplace_back(code, QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(select, 1))));
    }
    sqlite3_finalize(select);
    sqlite3_stmt* update = db.prepare("UPDATE " + Quoted(m.table) + " SET " + Quoted(m.textField) + " = ?1 WHERE "
                                      + Quoted(m.codeField) + " = ?2");
    sqlite3_stmt* clear = db.prepare("UPDATE " + Quoted(m.table) + " SET " + QString::fromUtf8(m.cleared) + " WHERE "
                                     + Quoted(m.codeField) + " = ?1");
    BareModel model(db, m);
    QTableView view;
    view.resize(ListSize(m));
    LikeTheList(view, SizesOf(m));
    view.setModel(&model);
    view.show();
    Settle();
    for (auto _ : state) {
        state.PauseTiming();
        BareWrite(db, update, texts);
        state.ResumeTiming();
        BareWrite(db, clear, texts);
        model.read();
        Settle();
    }
    if (Unblanked(BareFile(), m) != 0)
        state.SkipWithError("the bare update did not blank every slot");
    BareWrite(db, update, texts);
    sqlite3_finalize(update);
    sqlite3_finalize(clear);
}

// --- The job names of the sibling program ---------------------------------------------

constexpr int SiblingJobs = 500;

// The sibling's database with a job for every slot, every third with a long
// name, made once on the program's drive.
const QString& SiblingFile()
{
    static const QString path = [] {
        const QString p = TheProgram().drive + "/QTX/DATA/virelo.mdb";
        vb::DAO::Database made = vb::DAO::CreateDatabase(p);
        made.Execute("CREATE TABLE 工事テーブル (番号 LONG, 工事名 TEXT(80), 長い工事名 TEXT(255))");
        made.Close();
        const BareDb db(p);
        db.exec("BEGIN");
        for (int n = 1; n <= SiblingJobs; ++n)
            db.exec(QString("INSERT INTO \"工事テーブル\" VALUES (%1, '鉄筋工事 第%1期', %2)")
                        .arg(n)
                        .arg(n % 3 == 0 ? QString("'駅前ビル新築に伴う鉄筋工事 第%1期'").arg(n) : QString("NULL")));
        db.exec("COMMIT");
        return p;
    }();
    return path;
}

// 鉄筋の工事名参照 clicked on the job master: the sibling's jobs read and
// the reference grid filled with its 500 numbered rows and shown.
void ReferenceGridForm(benchmark::State& state)
{
    Program& p = TheProgram();
    SiblingFile();
    const Master& jobs = Masters[4];
    vb::Form& form = p.open(jobs);
    auto* ref = form.findChild<vb::Grid*>(QStringLiteral("TDBGrid1"));
    auto* button = form.findChild<QPushButton*>(QStringLiteral("CmdRefVirelo"));
    const auto boxes = p.script->boxes().size();
    for (auto _ : state) {
        state.PauseTiming();
        ref->Visible(false);
        vb::ProcessPending();
        state.ResumeTiming();
        QTest::mouseClick(button, Qt::LeftButton);
        vb::ProcessPending();
    }
    const bool filled = ref->Visible() && ref->RowCount() == SiblingJobs
                        && ref->Columns(1).Text() == QStringLiteral("鉄筋工事 第1期");
    p.close(form);
    if (!filled || p.script->boxes().size() != boxes)
        state.SkipWithError("the reference grid was not filled");
}

// The 500 numbered rows and their names, read by one prepared query of the
// sibling's file opened for reading.
class BareReferenceModel : public QAbstractTableModel {
public:
    void read(const QString& file)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            Fatal("open " + file);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT \"番号\", \"工事名\", \"長い工事名\" FROM \"工事テーブル\" ORDER BY \"番号\"", -1,
                           &st, nullptr);
        beginResetModel();
        names_.assign(SiblingJobs, QString());
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int number = sqlite3_column_int(st, 0);
            const int name = sqlite3_column_type(st, 2) == SQLITE_NULL ? 1 : 2;
            if (number >= 1 && number <= SiblingJobs)
                names_[size_t(number - 1)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, name)));
        }
        endResetModel();
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
    }
    int rowCount(const QModelIndex& = {}) const override { return int(names_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return index.column() == 0 ? QVariant(index.row() + 1) : QVariant(names_[size_t(index.row())]);
    }

private:
    std::vector<QString> names_;
};

void ReferenceGridBare(benchmark::State& state)
{
    const QString file = SiblingFile();
    QSize size;
    {
        Program& p = TheProgram();
        vb::Form& form = p.open(Masters[4]);
        size = form.findChild<vb::Grid*>(QStringLiteral("TDBGrid1"))->size();
        p.close(form);
    }
    BareReferenceModel model;
    QTableView view;
    view.resize(size);
    view.setModel(&model);
    for (auto _ : state) {
        state.PauseTiming();
        view.hide();
        Settle();
        state.ResumeTiming();
        model.read(file);
        view.show();
        Settle();
    }
    if (model.rowCount() != SiblingJobs)
        state.SkipWithError("the bare view was not filled");
}

// --- The pick lists ---------------------------------------------------------------------

// A pick list as the entry screen opens it, by Enter in one of its boxes,
// over a master table of 10,000 entries; the twin's SELECT reads the code
// and text of the rows the list shows at its first showing, in its order.
struct PickCase {
    const char* name;
    const char* list;  // the list grid's name
    void (*pick)(PickListHost* host);
    QPointer<vb::Form> (*find)();
    const char* select;
    bool copiesCode;   // a row change puts the row's code into the code box
};

// The list shown for the host, or for no opener as the entry screen opens
// the item and remark lists.
template <class T, bool ForHost>
void PickFor(PickListHost* host)
{
    vb::Forms::Get<T>()->Pick(ForHost ? host : nullptr);
}

const PickCase PickLists[] = {
    {"inpTokui", "tdgTokui", PickFor<inpTokui, true>, Find<inpTokui>, "SELECT 会社コード, 会社名 FROM 取引先テーブル", false},
    {"inpKoji", "tdgKoji", PickFor<inpKoji, true>, Find<inpKoji>, "SELECT 番号, 工事名 FROM 工事テーブル ORDER BY 番号", false},
    {"inpTekiyo", "tdgTekiyo", PickFor<inpTekiyo, false>, Find<inpTekiyo>, "SELECT コード, 摘要 FROM 摘要テーブル", false},
    {"inpBikou", "tdgBikou", PickFor<inpBikou, false>, Find<inpBikou>, "SELECT Ｎｏ, 備考内容 FROM 備考テーブル", true},
};

// A form standing for the entry screen: Enter in its box opens the list of
// the case it is given and waits until the list has closed.
class PickHost : public vb::Form, public PickListHost {
public:
    PickHost()
    {
        setObjectName(QStringLiteral("PickHost"));
        resize(320, 80);
        box = new QLineEdit(this);
        OnKeyDown(box, &PickHost::box_KeyDown);
    }
    QString KanaText() const override { return {}; }
    void EmptyTokuNo() override {}

    QLineEdit* box;
    const PickCase* opens = nullptr;
    int returned = 0;

private:
    void box_KeyDown(int& KeyCode, int)
    {
        if (KeyCode != vb::vbKeyReturn || !opens)
            return;
        KeyCode = 0;
        opens->pick(this);
        ++returned;
    }
};

// Enter in the host's box until the list takes keys; the list shown.
vb::Form& OpenPick(const PickCase& c)
{
    auto host = vb::Forms::Get<PickHost>();
    host->opens = &c;
    if (!host->Visible())
        host.Show();
    vb::Form::SetFocus(host->box);
    vb::ProcessPending();
    BikouRowIndex = 20;
    Program::press(*host, Qt::Key_Return);
    const QPointer<vb::Form> list = c.find();
    if (!list || !list->Visible() || list->ActiveControl() == nullptr)
        Fatal(QString::fromUtf8(c.name) + " is not shown taking keys");
    return *list;
}

// Esc (取消) on the list: it hides and the host's Enter ends.
void ClosePick(vb::Form& list)
{
    const int returned = vb::Forms::Get<PickHost>()->returned;
    Program::press(list, Qt::Key_Escape);
    if (list.Visible() || vb::Forms::Get<PickHost>()->returned != returned + 1)
        Fatal("Esc did not close the list");
}

vb::Grid* PickGrid(vb::Form& list, const PickCase& c)
{
    return list.findChild<vb::Grid*>(QString::fromUtf8(c.list));
}

const Sizes& PickSizesOf(const PickCase& c)
{
    static QMap<QString, Sizes> sizes;
    const QString name = QString::fromUtf8(c.name);
    if (!sizes.contains(name)) {
        TheProgram();
        vb::Form& list = OpenPick(c);
        sizes[name] = Measured(list, *PickGrid(list, c));
        ClosePick(list);
    }
    return sizes[name];
}

// The twin of a pick list: a window of the list's size, its view of the
// list's size, font and rows, and a code box, which takes the focus; a row
// change reads the row's code and, where the list does, puts it into the
// code box.
struct BarePick {
    BarePick(const BareDb& db, const PickCase& c)
        : model(db, QString::fromUtf8(c.select)), view(&window), code(&window)
    {
        const Sizes& sizes = PickSizesOf(c);
        LikeTheForm(window, sizes);
        LikeTheList(view, sizes);
        view.setModel(&model);
        code.move(0, sizes.list.height());
        QObject::connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, &code,
                         [this, copies = c.copiesCode](const QModelIndex& current) {
                             const QString number = current.siblingAtColumn(0).data().toString();
                             if (copies)
                                 code.setText(number);
                         });
        window.show();
        view.setCurrentIndex(model.index(0, 0));
        window.activateWindow();
        code.setFocus();
        Settle();
    }
    BareModel model;
    QWidget window;
    QTableView view;
    QLineEdit code;
};

// Enter on the host until the list takes keys; Esc and the list unloaded
// untimed, so that every opening loads the list and reads its rows. The
// peak memory is that of an opening before the timed ones.
void PickOpenForm(benchmark::State& state, const PickCase& c)
{
    PickSizesOf(c);
    FormOpenings(state, c.find(), [&c]() -> vb::Form& { return OpenPick(c); }, ClosePick);
}

void PickOpenBare(benchmark::State& state, const PickCase& c)
{
    const BareDb db(BareFile());
    BareOpenings<BarePick>(
        state, [&] { return std::make_unique<BarePick>(db, c); },
        [](const BarePick& pick) { return pick.model.rowCount() >= Entries; });
}

// The list opened, its top row clicked, PgUp to its first row and PgDn to
// its last, then Esc.
void PickPagingForm(benchmark::State& state, const PickCase& c)
{
    PickSizesOf(c);
    for (auto _ : state) {
        vb::Form& list = OpenPick(c);
        vb::Grid* grid = PickGrid(list, c);
        const auto row = [grid] { return grid->DataSource()->Recordset().AbsolutePosition(); };
        const bool reached = ClickAndPage(*grid, grid->RowCount(), [&](Qt::Key k) { Program::press(list, k); }, row, state);
        const bool focused = list.ActiveControl() == grid;
        ClosePick(list);
        if (!focused || !reached) {
            state.SkipWithError("PgDn did not take the list to its last row");
            break;
        }
    }
}

void PickPagingBare(benchmark::State& state, const PickCase& c)
{
    const BareDb db(BareFile());
    for (auto _ : state) {
        BarePick pick(db, c);
        QTableView& view = pick.view;
        const auto row = [&view] { return view.currentIndex().row(); };
        const bool reached = ClickAndPage(view, pick.model.rowCount(), [&](Qt::Key k) {
            QTest::keyClick(&view, k);
            Settle();
        }, row, state);
        pick.window.hide();
        Settle();
        if (!reached) {
            state.SkipWithError("PgDn did not reach the last row");
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (const Master& m : Masters) {
        const std::string name = m.name;
        benchmark::RegisterBenchmark((name + "_Open_Form").c_str(), OpenForm, m)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_Open_Bare").c_str(), OpenBare, m)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_Paging_Form").c_str(), PagingForm, m)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_Paging_Bare").c_str(), PagingBare, m)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_BulkClear_Form").c_str(), BulkClearForm, m)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_BulkClear_Bare").c_str(), BulkClearBare, m)->Unit(benchmark::kMillisecond);
    }
    for (const PickCase& c : PickLists) {
        const std::string name = c.name;
        benchmark::RegisterBenchmark((name + "_Open_Form").c_str(), PickOpenForm, c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_Open_Bare").c_str(), PickOpenBare, c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_Paging_Form").c_str(), PickPagingForm, c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_Paging_Bare").c_str(), PickPagingBare, c)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("SETKoji_ReferenceGrid_Form", ReferenceGridForm)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SETKoji_ReferenceGrid_Bare", ReferenceGridBare)->Unit(benchmark::kMillisecond);
    RatioReporter reporter("_Form", "form (ms)");
    return docbench::RunScreenBenchmarks(argc, argv, reporter);
}
