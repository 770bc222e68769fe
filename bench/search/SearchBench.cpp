// The search screen on 100,000 estimates, beside its bare twin.
//
// F2 on the menu until the search screen takes keys (its load, its first
// activation with the searches it runs, the grid painted), the screen
// loaded anew each time; beside it the twin reads the same SELECT row by
// row through the SQLite C API into a model of every row, writes each row's
// 行Ｎｏ where it differs from its place and shows the rows in a plain table
// view. "F2" finds the rows numbered as the last F2 left them; "F2_Renumber"
// finds every 行Ｎｏ empty, so that both sides write all of them. Both
// report the memory their work took at its highest (peak_MB).
//
// Then a search with
// no filter, with a customer, with an issue-date range and with both, in the
// number order, the customer-name order and the date order (descending),
// each to the first rows shown and five pages down the grid. The twin runs
// the same SELECT with the same collation through plain SQLite, reads every
// row as the recordset does, writes each row's 行Ｎｏ the same way and shows
// the rows in a plain table view. A table of form time, bare time and their
// ratio follows. A last pair changes the order of a date-range result back
// and forth, so that each search writes every row's 行Ｎｏ anew.
#include "bench/BareSearchScreen.h"
#include "bench/PeakMemory.h"
#include "bench/ScreenProgram.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "search/DataSelect.h"
#include "search/SearchRules.h"

#include <QLineEdit>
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
const SearchFilter Range{0, 0, QStringLiteral("2018/01/01"), QStringLiteral("2018/12/31")};
const SearchFilter Both{7, 0, QStringLiteral("2018/01/01"), QStringLiteral("2018/12/31")};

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
long ShowAndPage(DataSelect& f)
{
    vb::Grid* grid = f.findChild<vb::Grid*>(QStringLiteral("tdgQuarvel"));
    grid->repaint();
    vb::Form::SetFocus(grid);
    vb::ProcessPending();
    for (int page = 0; page < Pages; ++page) {
        QTest::keyClick(grid, Qt::Key_PageDown);
        vb::ProcessPending();
    }
    return f.ResultCount;
}

// F2 on the menu, timed until the search screen takes keys.
void F2Form(benchmark::State& state, bool emptyRowNumbers)
{
    Program& program = TheProgram();
    benchmem::PeakMemory memory;
    long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        program.closeSearch(emptyRowNumbers);
        memory.start();
        state.ResumeTiming();
        program.press(**program.menu, Qt::Key_F2);
        state.PauseTiming();
        memory.stop();
        DataSelect* f = Program::form();
        rows = f && f->ActiveControl() == f->findChild<vb::Grid*>(QStringLiteral("tdgQuarvel")) ? f->ResultCount : 0;
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["peak_MB"] = memory.stop();
    if (rows != Documents)
        state.SkipWithError("the search screen does not list every document");
}

// The range of the date rows as typed in era years (平成30年 is 2018): start
// year, month, day, end year, month, day; empty boxes for none.
const QStringList RangeBoxes{QStringLiteral("30"), QStringLiteral("01"), QStringLiteral("01"),
                             QStringLiteral("30"), QStringLiteral("12"), QStringLiteral("31")};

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

QString BareSql(const Search& s)
{
    QStringList where;
    if (s.filter.customerCode)
        where << QStringLiteral("\"得意先Ｎｏ\" = ?1");
    if (!s.filter.dateFrom.isEmpty())
        where << QStringLiteral("\"日付\" >= ?2 AND \"日付\" <= ?3");
    QString sql = QStringLiteral("SELECT * FROM \"見積書テーブル\"");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    switch (s.order) {
    case 6: return sql + QStringLiteral(" ORDER BY \"得意先名\" COLLATE JAPANESE, \"見積書Ｎｏ\"");
    case 3: return sql + QStringLiteral(" ORDER BY \"日付\" DESC, \"見積書Ｎｏ\"");
    case 1: return sql + QStringLiteral(" ORDER BY \"見積書Ｎｏ\" DESC");
    default: return sql + QStringLiteral(" ORDER BY \"見積書Ｎｏ\"");
    }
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

// The twin of F2: the same SELECT read and numbered, the rows shown.
void F2Bare(benchmark::State& state, bool emptyRowNumbers)
{
    Program& program = TheProgram();
    BareScreen screen = ScreenBesideGrid();
    sqlite3_stmt* select = Prepare(screen, {"", NoFilter, 0});
    benchmem::PeakMemory memory;
    long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        program.closeSearch(emptyRowNumbers);
        screen.model.clear();
        memory.start();
        state.ResumeTiming();
        rows = screen.round(select);
        state.PauseTiming();
        memory.stop();
        state.ResumeTiming();
    }
    sqlite3_finalize(select);
    state.counters["rows"] = double(rows);
    state.counters["peak_MB"] = memory.stop();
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
    RatioReporter reporter("_Form", "form (ms)");
    return docbench::RunScreenBenchmarks(argc, argv, reporter, [] { TheProgram(); });
}
