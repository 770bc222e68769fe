// The search screen on 100,000 estimates, beside its bare twin.
//
// F2 on the menu until the search screen takes keys (its load, its first
// activation with the searches it runs, the grid painted), the screen
// loaded anew each time; beside it the twin reads the same SELECT row by
// row through the SQLite C API into a model of every row, writes each row's
// 行Ｎｏ where it differs from its place and shows the rows in a plain table
// view. "F2" finds the rows numbered as the last F2 left them; "F2_Renumber"
// finds every 行Ｎｏ empty, so that both sides write all of them. Both
// report the memory their work took at its highest (peak_MB), measured on
// a round of its own before the timed rounds.
//
// Then a search with
// no filter, with a customer, with an issue-date range and with both, in the
// number order, the customer-name order and the date order (descending),
// each to the first rows shown and five pages down the grid. The twin runs
// the same SELECT with the same collation through plain SQLite, reads every
// column of every row (the screen reads its first rows whole and the others
// by their 行Ｎｏ alone, the rows the grid shows whole as it shows them),
// writes each row's 行Ｎｏ the same way and shows the rows in a plain table
// view. A table of form time, bare time and their
// ratio follows. A last pair changes the order of a date-range result back
// and forth, so that each search writes every row's 行Ｎｏ anew.
//
// Then every change of the list a user makes on the screen, each from the
// same result on screen (set untimed before it) and timed until the screen
// takes keys again, with its peak memory: a customer chosen from the list,
// a customer's code typed and Enter, a job chosen from the list, a date
// range typed and 検索, a range with a customer, 全件 after a range, and a
// click on each of the fourteen sort buttons with every document listed
// (each writes every row's 行Ｎｏ anew). The twin of each runs, untimed,
// the SELECT of the result that was on screen and numbers its rows, then,
// timed, the SELECT with the new WHERE and ORDER BY, numbering its rows the
// same way, and shows them.
#include "bench/BareSearchScreen.h"
#include "bench/PeakMemory.h"
#include "bench/ScreenProgram.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "search/DataSelect.h"
#include "search/SearchRules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr long Documents = 100000;
constexpr int Pages = 5;

using bare::BareScreen;
using docbench::Fatal;

// A search as the benchmarks run it: its filters and its sort button.
struct Search {
    const char* name;
    SearchFilter filter;
    int order;
};

const SearchFilter NoFilter{0, 0, {}, {}};
const SearchFilter Customer{7, 0, {}, {}};
const SearchFilter Range{0, 0, QStringLiteral("2020/01/01"), QStringLiteral("2020/12/31")};
const SearchFilter Both{7, 0, QStringLiteral("2020/01/01"), QStringLiteral("2020/12/31")};

const Search Searches[] = {
    {"All_Number", NoFilter, 0},      {"All_Name", NoFilter, 6},      {"All_DateDesc", NoFilter, 3},
    {"Customer_Number", Customer, 0}, {"Customer_Name", Customer, 6}, {"Customer_DateDesc", Customer, 3},
    {"Range_Number", Range, 0},       {"Range_Name", Range, 6},       {"Range_DateDesc", Range, 3},
    {"Both_Number", Both, 0},         {"Both_Name", Both, 6},         {"Both_DateDesc", Both, 3},
};

// --- The program ---------------------------------------------------------------

// The program started on a fresh drive with 100,000 estimates stored and its
// search screen shown from the menu.
struct Program : docbench::StartedProgram {
    Program()
    {
        fill();
        press(**menu, Qt::Key_F2);
        if (!form())
            Fatal("the search screen is not shown");
    }

    // 100,000 estimates over 400 customers and 500 jobs, ten years of dates
    // (every customer has documents in every year); names in kanji, kana and
    // Latin letters.
    void fill() const
    {
        bare::Db db(working());
        // Every customer and job slot named; job n belongs to customer
        // 1 + (n - 1) % 400, so customer 7 lists jobs 7 and 407.
        db.exec(QStringLiteral("UPDATE \"取引先テーブル\" SET \"会社名\" = '得意先' || \"会社コード\", "
                               "\"フリガナ\" = 'ﾄｸｲｻｷ' || \"会社コード\" WHERE \"会社コード\" < 999"));
        db.exec(QStringLiteral("UPDATE \"工事テーブル\" SET \"工事名\" = '工事' || \"番号\", "
                               "\"取引先コード\" = 1 + (\"番号\" - 1) % 400 WHERE \"番号\" < 999"));
        db.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO \"見積書テーブル\" (\"見積書Ｎｏ\", \"日付\", \"得意先Ｎｏ\", \"得意先名\", \"工事Ｎｏ\", "
            "\"工事名\", \"有効期限\", \"消費税区分\", \"消費税率\", \"合計金額\") "
            "SELECT i, printf('%04d/%02d/%02d', 2015 + i / 400 % 10, 1 + i % 12, 1 + i % 28), 1 + i % 400, "
            "CASE i % 4 WHEN 0 THEN '山田建設' WHEN 1 THEN 'ヤマダ工務店' WHEN 2 THEN 'ｶﾄｳ組' ELSE 'ABC商会' END "
            "|| (1 + i % 400), 1 + i % 500, '駅前ビル新築工事 第' || (1 + i % 500) || '期', "
            "printf('%04d/%02d/%02d', 2015 + i / 400 % 10, 1 + i % 12, 1 + i % 28), 1, 10, (i * 37 % 100000) * 10000 FROM n")
                    .arg(Documents));
    }

    // The search screen closed by its exit and unloaded, so that the next F2
    // loads it again; 行Ｎｏ as the last F2 left it, or empty.
    void closeSearch(bool emptyRowNumbers)
    {
        if (DataSelect* f = form()) {
            press(*f, Qt::Key_Escape);
            vb::Unload(*f);
            vb::ProcessPending();
        }
        if (form() || !(*menu)->Visible())
            Fatal("the search screen did not close");
        bare::Db db(working());
        db.exec(emptyRowNumbers ? QStringLiteral("UPDATE \"見積書テーブル\" SET \"行Ｎｏ\" = NULL")
                                : QStringLiteral("UPDATE \"見積書テーブル\" SET \"行Ｎｏ\" = \"見積書Ｎｏ\""));
    }

    // The search screen, shown by F2 when it is not.
    DataSelect& shown()
    {
        if (!form())
            press(**menu, Qt::Key_F2);
        if (!form())
            Fatal("the search screen is not shown");
        return *form();
    }

    static DataSelect* form()
    {
        const QPointer<DataSelect> f = vb::Forms::Find<DataSelect>();
        return f && f->Visible() ? f.data() : nullptr;
    }
};

Program& TheProgram()
{
    return docbench::TheProgramOf<Program>();
}

// --- The form ----------------------------------------------------------------------

// The first rows of the result shown, then five pages down; the rows found.
long ShowAndPage(DataSelect& f, int pages = Pages)
{
    vb::Grid* grid = f.findChild<vb::Grid*>(QStringLiteral("tdgQuarvel"));
    grid->repaint();
    vb::Form::SetFocus(grid);
    vb::ProcessPending();
    for (int page = 0; page < pages; ++page) {
        QTest::keyClick(grid, Qt::Key_PageDown);
        vb::ProcessPending();
    }
    return f.ResultCount;
}

// F2 on the menu, timed until the search screen takes keys; the peak
// memory that of an F2 before the timed ones.
void F2Form(benchmark::State& state, bool emptyRowNumbers)
{
    Program& program = TheProgram();
    const auto f2 = [&program] { program.press(**program.menu, Qt::Key_F2); };
    long rows = 0;
    const auto listed = [&rows] {
        DataSelect* f = Program::form();
        rows = f && f->ActiveControl() == f->findChild<vb::Grid*>(QStringLiteral("tdgQuarvel")) ? f->ResultCount : 0;
    };
    program.closeSearch(emptyRowNumbers);
    state.counters["peak_MB"] = benchmem::PeakOf(f2);
    listed();
    for (auto _ : state) {
        state.PauseTiming();
        program.closeSearch(emptyRowNumbers);
        state.ResumeTiming();
        f2();
        state.PauseTiming();
        listed();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    if (rows != Documents)
        state.SkipWithError("the search screen does not list every document");
}

// The range of the date rows as typed in years of the era they list first,
// today's (令和2年 is 2020): start year, month, day, end year, month, day;
// empty boxes for none.
const QStringList RangeBoxes{QStringLiteral("02"), QStringLiteral("01"), QStringLiteral("01"),
                             QStringLiteral("02"), QStringLiteral("12"), QStringLiteral("31")};

void SetRangeBoxes(DataSelect& f, const QStringList& texts)
{
    int i = 0;
    for (int row = 0; row < 2; ++row)
        for (const char* part : {"txtYear", "txtMonth", "txtDay"})
            vb::Text(f.findChild<QLineEdit*>(QStringLiteral("%1_%2").arg(QLatin1String(part)).arg(row)),
                     texts.value(i++));
}

void SearchForm(benchmark::State& state, const Search& s)
{
    DataSelect& f = TheProgram().shown();
    QRadioButton* order = f.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(s.order));
    vb::Value(order, true);   // searches once in that order
    vb::ProcessPending();
    // Once untimed: the rows of this search and order get their 行Ｎｏ.
    f.SearchDocuments(s.filter.customerCode, s.filter.jobCode, s.filter.dateFrom, s.filter.dateTo);
    vb::ProcessPending();
    long rows = 0;
    for (auto _ : state) {
        f.SearchDocuments(s.filter.customerCode, s.filter.jobCode, s.filter.dateFrom, s.filter.dateTo);
        rows = ShowAndPage(f);
    }
    state.counters["rows"] = double(rows);
    if (rows == 0)
        state.SkipWithError("the search found nothing");
}

// The user's change of order with a date range on screen: the sort buttons
// number ascending and descending in turn, each a search that gives every
// row of the result a new 行Ｎｏ.
void RenumberForm(benchmark::State& state)
{
    DataSelect& f = TheProgram().shown();
    SetRangeBoxes(f, RangeBoxes);
    QRadioButton* orders[] = {f.findChild<QRadioButton*>(QStringLiteral("Option1_0")),
                              f.findChild<QRadioButton*>(QStringLiteral("Option1_1"))};
    vb::Value(orders[1], true);
    vb::ProcessPending();
    long rows = 0;
    for (auto _ : state) {
        for (QRadioButton* order : orders) {
            vb::Value(order, true);
            rows = ShowAndPage(f);
        }
    }
    SetRangeBoxes(f, {});
    state.counters["rows"] = double(rows);
    if (rows == 0 || f.LastSearchRequest().periodStart.isEmpty())
        state.SkipWithError("the range search found nothing");
}

// --- The bare twin --------------------------------------------------------------------

// The search's SELECT: its filters bound as ?1 to ?4; the order of sort
// button n is its column (none for 0 and 1), descending for an odd n, then
// the number; texts in the Japanese order.
QString BareSql(const Search& s)
{
    QStringList where;
    if (s.filter.customerCode)
        where << QStringLiteral("\"得意先Ｎｏ\" = ?1");
    if (s.filter.jobCode)
        where << QStringLiteral("\"工事Ｎｏ\" = ?4");
    if (!s.filter.dateFrom.isEmpty())
        where << QStringLiteral("\"日付\" >= ?2 AND \"日付\" <= ?3");
    QString sql = QStringLiteral("SELECT * FROM \"見積書テーブル\"");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    static const char* const Columns[] = {nullptr,
                                          "\"日付\"",
                                          "\"得意先Ｎｏ\"",
                                          "\"得意先名\" COLLATE JAPANESE",
                                          "\"工事Ｎｏ\"",
                                          "\"工事名\" COLLATE JAPANESE",
                                          "\"合計金額\""};
    const QString desc = s.order % 2 ? QStringLiteral(" DESC") : QString();
    if (s.order < 2)
        return sql + QStringLiteral(" ORDER BY \"見積書Ｎｏ\"") + desc;
    return sql + QStringLiteral(" ORDER BY ") + QString::fromUtf8(Columns[s.order / 2]) + desc
           + QStringLiteral(", \"見積書Ｎｏ\"");
}

// The bare screen beside the search screen's grid.
BareScreen ScreenBesideGrid()
{
    return BareScreen(TheProgram().working(), TheProgram().shown().findChild<vb::Grid*>(QStringLiteral("tdgQuarvel"))->size());
}

// The search's statement with its values bound.
sqlite3_stmt* Prepare(BareScreen& screen, const Search& s)
{
    sqlite3_stmt* select = screen.db.prepare(BareSql(s));
    if (s.filter.customerCode)
        sqlite3_bind_int64(select, 1, s.filter.customerCode);
    if (s.filter.jobCode)
        sqlite3_bind_int64(select, 4, s.filter.jobCode);
    if (!s.filter.dateFrom.isEmpty()) {
        const QByteArray from = s.filter.dateFrom.toUtf8(), to = s.filter.dateTo.toUtf8();
        sqlite3_bind_text(select, 2, from.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(select, 3, to.constData(), -1, SQLITE_TRANSIENT);
    }
    return select;
}

void SearchBare(benchmark::State& state, const Search& s)
{
    BareScreen screen = ScreenBesideGrid();
    sqlite3_stmt* select = Prepare(screen, s);
    long rows = 0;
    for (auto _ : state)
        rows = screen.round(select, Pages);
    sqlite3_finalize(select);
    state.counters["rows"] = double(rows);
    if (rows == 0)
        state.SkipWithError("the bare search found nothing");
}

// Each iteration, timed: one search of the bare screen with `select`, its
// rows numbered and shown; before it, untimed, `before` and the model
// emptied. The rows found; the peak memory reported, that of a round before
// the timed ones.
long TimedRounds(benchmark::State& state, BareScreen& screen, sqlite3_stmt* select, const std::function<void()>& before)
{
    long rows = 0;
    const auto prepare = [&] {
        before();
        screen.model.clear();
    };
    prepare();
    state.counters["peak_MB"] = benchmem::PeakOf([&] { rows = screen.round(select); });
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        rows = screen.round(select);
    }
    state.counters["rows"] = double(rows);
    return rows;
}

// The twin of F2: the same SELECT read and numbered, the rows shown.
void F2Bare(benchmark::State& state, bool emptyRowNumbers)
{
    BareScreen screen = ScreenBesideGrid();
    sqlite3_stmt* select = Prepare(screen, {"", NoFilter, 0});
    const long rows = TimedRounds(state, screen, select, [&] { TheProgram().closeSearch(emptyRowNumbers); });
    sqlite3_finalize(select);
    if (rows != Documents)
        state.SkipWithError("the bare search does not list every document");
}

void RenumberBare(benchmark::State& state)
{
    BareScreen screen = ScreenBesideGrid();
    sqlite3_stmt* selects[] = {Prepare(screen, {"", Range, 0}), Prepare(screen, {"", Range, 1})};
    long rows = 0;
    for (auto _ : state)
        for (sqlite3_stmt* select : selects)
            rows = screen.round(select, Pages);
    for (sqlite3_stmt* select : selects)
        sqlite3_finalize(select);
    state.counters["rows"] = double(rows);
    if (rows == 0)
        state.SkipWithError("the bare search found nothing");
}

// --- The user's changes of the list -----------------------------------------------

const SearchFilter Job{7, 7, {}, {}};

// A change of the list as the user makes it: the result on screen before
// it (its filter, in the order of sort button `fromOrder`), the action on
// the screen, and the result after it (its filter, in the order of sort
// button `order`).
struct Change {
    const char* name;
    SearchFilter from;
    int fromOrder;
    std::function<void(DataSelect&)> act;
    SearchFilter to;
    int order;
};

void ClickOn(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

QRadioButton* SortButton(DataSelect& f, int n)
{
    return docbench::ControlOf<QRadioButton>(f, QStringLiteral("Option1_%1").arg(n));
}

// The screen showing a filter's result in a sort button's order, as the
// user gets there: 全件 with that button on, then the customer chosen from
// the list, the job chosen, the range typed and 検索.
void ShowResult(DataSelect& f, const SearchFilter& filter, int order)
{
    if (!vb::Value(SortButton(f, order)))
        ClickOn(SortButton(f, order));
    ClickOn(docbench::ControlOf<QPushButton>(f, QStringLiteral("scmALL")));
    vb::ProcessPending();
    if (filter.customerCode) {
        vb::ListIndex(docbench::ControlOf<QComboBox>(f, QStringLiteral("CmbTokui")), int(filter.customerCode));
        vb::ProcessPending();
    }
    if (filter.jobCode) {
        vb::ListIndex(docbench::ControlOf<QComboBox>(f, QStringLiteral("CmbKoji")), 1);
        vb::ProcessPending();
    }
    if (!filter.dateFrom.isEmpty()) {
        SetRangeBoxes(f, RangeBoxes);
        ClickOn(docbench::ControlOf<QPushButton>(f, QStringLiteral("scmSELECT")));
        vb::ProcessPending();
    }
}

void TypeRangeAndSearch(DataSelect& f)
{
    SetRangeBoxes(f, RangeBoxes);
    ClickOn(docbench::ControlOf<QPushButton>(f, QStringLiteral("scmSELECT")));
}

std::vector<Change> Changes()
{
    std::vector<Change> out{
        {"Change_CustomerChosen", NoFilter, 0,
         [](DataSelect& f) { vb::ListIndex(docbench::ControlOf<QComboBox>(f, QStringLiteral("CmbTokui")), 7); }, Customer, 0},
        {"Change_CustomerTyped", NoFilter, 0,
         [](DataSelect& f) {
             QComboBox* customers = docbench::ControlOf<QComboBox>(f, QStringLiteral("CmbTokui"));
             vb::Form::SetFocus(customers);
             vb::ProcessPending();
             QTest::keyClicks(customers, QStringLiteral("7"));
             QTest::keyClick(customers, Qt::Key_Return);
         },
         Customer, 0},
        {"Change_JobChosen", Customer, 0,
         [](DataSelect& f) { vb::ListIndex(docbench::ControlOf<QComboBox>(f, QStringLiteral("CmbKoji")), 1); }, Job, 0},
        {"Change_RangeSearched", NoFilter, 0, TypeRangeAndSearch, Range, 0},
        {"Change_CustomerRangeSearched", Customer, 0, TypeRangeAndSearch, Both, 0},
        {"Change_AllAfterRange", Range, 0,
         [](DataSelect& f) { ClickOn(docbench::ControlOf<QPushButton>(f, QStringLiteral("scmALL"))); }, NoFilter, 0},
    };
    // Each sort button clicked with every document listed in another order.
    static const char* const Sorts[] = {"Sort_Number",     "Sort_NumberDesc",   "Sort_Date",     "Sort_DateDesc",
                                        "Sort_Customer",   "Sort_CustomerDesc", "Sort_Name",     "Sort_NameDesc",
                                        "Sort_Job",        "Sort_JobDesc",      "Sort_JobName",  "Sort_JobNameDesc",
                                        "Sort_Amount",     "Sort_AmountDesc"};
    for (int n = 0; n < 14; ++n)
        out.push_back({Sorts[n], NoFilter, n == 0 ? 1 : 0, [n](DataSelect& f) { ClickOn(SortButton(f, n)); }, NoFilter, n});
    return out;
}

void ChangeForm(benchmark::State& state, const Change& c)
{
    DataSelect& f = TheProgram().shown();
    long rows = 0;
    const auto change = [&] {
        c.act(f);
        vb::ProcessPending();
        rows = ShowAndPage(f, 0);
    };
    const auto checked = [&] {
        const DocumentListRequest& ran = f.LastSearchRequest();
        if (ran.customerCode != c.to.customerCode || ran.jobCode != c.to.jobCode
            || ran.periodStart.isEmpty() != c.to.dateFrom.isEmpty() || !vb::Value(SortButton(f, c.order)))
            rows = 0;
    };
    ShowResult(f, c.from, c.fromOrder);
    state.counters["peak_MB"] = benchmem::PeakOf(change);
    checked();
    for (auto _ : state) {
        state.PauseTiming();
        ShowResult(f, c.from, c.fromOrder);
        state.ResumeTiming();
        change();
        state.PauseTiming();
        checked();
        state.ResumeTiming();
    }
    SetRangeBoxes(f, {});
    state.counters["rows"] = double(rows);
    if (rows == 0)
        state.SkipWithError("the change did not give its result");
}

void ChangeBare(benchmark::State& state, const Change& c)
{
    BareScreen screen = ScreenBesideGrid();
    sqlite3_stmt* from = Prepare(screen, {"", c.from, c.fromOrder});
    sqlite3_stmt* to = Prepare(screen, {"", c.to, c.order});
    const long rows = TimedRounds(state, screen, to, [&] { screen.round(from); });
    sqlite3_finalize(from);
    sqlite3_finalize(to);
    if (rows == 0)
        state.SkipWithError("the bare search found nothing");
}

} // namespace

int main(int argc, char** argv)
{
    for (const bool empty : {false, true}) {
        const std::string name = empty ? "F2_Renumber" : "F2";
        benchmark::RegisterBenchmark((name + "_Form").c_str(), F2Form, empty)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark((name + "_Bare").c_str(), F2Bare, empty)->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    for (const Search& s : Searches) {
        const std::string name = s.name;
        benchmark::RegisterBenchmark((name + "_Form").c_str(), SearchForm, s)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_Bare").c_str(), SearchBare, s)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Range_Reorder_Form", RenumberForm)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Range_Reorder_Bare", RenumberBare)->Unit(benchmark::kMillisecond);
    for (const Change& c : Changes()) {
        const std::string name = c.name;
        // A sort of every document takes a second; the smaller results are
        // timed thrice a run.
        const int iterations = c.to.customerCode || c.to.jobCode || !c.to.dateFrom.isEmpty() ? 3 : 1;
        benchmark::RegisterBenchmark((name + "_Form").c_str(), ChangeForm, c)->Unit(benchmark::kMillisecond)->Iterations(iterations);
        benchmark::RegisterBenchmark((name + "_Bare").c_str(), ChangeBare, c)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    }
    RatioReporter reporter("_Form", "form (ms)");
    return docbench::RunScreenBenchmarks(argc, argv, reporter, [] { TheProgram(); });
}
