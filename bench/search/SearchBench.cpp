// The search screen on 100,000 estimates, beside its bare twin: a search with
// no filter, with a customer, with an issue-date range and with both, in the
// number order, the customer-name order and the date order (descending),
// each to the first rows shown and five pages down the grid. The twin runs
// the same SELECT with the same collation through plain SQLite, reads every
// row as the recordset does, writes each row's 行Ｎｏ the same way and shows
// the rows in a plain table view. A table of form time, bare time and their
// ratio follows. A last pair changes the order of a date-range result back
// and forth, so that each search writes every row's 行Ｎｏ anew.
#include "bench/BareSqlite.h"
#include "bench/RatioReporter.h"
#include "common/ProgramIdentity.h"
#include "common/SettingsFiles.h"
#include "db/Hannbai.h"
#include "platform/base/ProgramIdentity.h"
#include "platform/db/Collation.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "platform/forms/MsgBox.h"
#include "platform/printer/Printer.h"
#include "search/DataSelect.h"
#include "search/SearchRules.h"
#include "shell/Quarvel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr long Documents = 100000;
constexpr int Pages = 5;

[[noreturn]] void Fatal(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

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
struct Program {
    QTemporaryDir dir;
    std::unique_ptr<MsgBoxScript> script;
    std::unique_ptr<vb::FormRef<Quarvel>> menu;
    QString working;

    Program()
    {
        QDir(dir.path()).mkpath("drive/QTX/DATA");
        QDir(dir.path()).mkpath("config");
        qputenv(vb::Identity().driveVariable.toLocal8Bit().constData(), QFile::encodeName(dir.path() + "/drive"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
        script = std::make_unique<MsgBoxScript>();
        printers::SetSystemPrintersForTests({QStringLiteral("Office Laser")}, QStringLiteral("Office Laser"));
        WriteOwnCompany(QStringLiteral("会社名"), QStringLiteral("山田建設"));
        menu = std::make_unique<vb::FormRef<Quarvel>>(vb::Forms::Get<Quarvel>());
        vb::ProcessPending();
        if (!(*menu)->Visible() || !DaoDb.isOpen())
            Fatal("the menu did not start");
        working = dir.path() + "/drive/QTX/QUARVEL/Delbrane.mdb";
        fill();
        QTest::keyClick((*menu)->ActiveControl() ? (*menu)->ActiveControl() : &**menu, Qt::Key_F2);
        vb::ProcessPending();
        if (!form())
            Fatal("the search screen is not shown");
    }

    // 100,000 estimates over 400 customers and 500 jobs, ten years of dates
    // (every customer has documents in every year); names in kanji, kana and
    // Latin letters.
    void fill() const
    {
        bare::Db db(working);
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

    static DataSelect* form()
    {
        const QPointer<DataSelect> f = vb::Forms::Find<DataSelect>();
        return f && f->Visible() ? f.data() : nullptr;
    }
};

Program& TheProgram()
{
    static Program program;
    return program;
}

// What the runtime's event processing does, for the bare side.
void Settle()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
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
    DataSelect& f = *Program::form();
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
    DataSelect& f = *Program::form();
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

// Every column of every row of a result, as the recordset reads it.
class BareResult : public QAbstractTableModel {
public:
    void read(sqlite3_stmt* st)
    {
        beginResetModel();
        rows_.clear();
        const int columns = sqlite3_column_count(st);
        if (shown_.empty()) {
            for (const char* name : {"行Ｎｏ", "見積書Ｎｏ", "日付", "得意先Ｎｏ", "得意先名", "工事Ｎｏ", "合計金額", "工事名"})
                for (int c = 0; c < columns; ++c)
                    if (QString::fromUtf8(sqlite3_column_name(st, c)) == QString::fromUtf8(name))
                        shown_.push_back(c);
            if (shown_.size() != 8)
                Fatal("the header table lacks a column");
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<QVariant> row(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: row[size_t(c)] = qlonglong(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: row[size_t(c)] = sqlite3_column_double(st, c); break;
                case SQLITE_NULL: break;
                default:
                    row[size_t(c)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                }
            }
            rows_.push_back(std::move(row));
        }
        sqlite3_reset(st);
        endResetModel();
    }
    const std::vector<QVariant>& row(size_t r) const { return rows_[r]; }
    // The row's 行Ｎｏ and its document number.
    const QVariant& rowNumber(size_t r) const { return rows_[r][size_t(shown_[0])]; }
    qlonglong documentNumber(size_t r) const { return rows_[r][size_t(shown_[1])].toLongLong(); }
    int rowCount(const QModelIndex& = {}) const override { return int(rows_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 8; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const auto& row = rows_[size_t(index.row())];
        const int c = shown_[size_t(index.column())];
        return c < int(row.size()) ? row[size_t(c)] : QVariant();
    }

private:
    std::vector<std::vector<QVariant>> rows_;
    std::vector<int> shown_;   // the columns the view shows, in its order
};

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

// The bare screen: the result model in a plain table view beside the
// search screen's grid, and the same numbering of the rows.
struct BareScreen {
    bare::Db db;
    bare::Statement number;
    BareResult model;
    QTableView view;

    BareScreen()
        : db(TheProgram().working),
          number(db.db(), "UPDATE \"見積書テーブル\" SET \"行Ｎｏ\" = ?1 WHERE \"見積書Ｎｏ\" = ?2")
    {
        vb::dbcore::RegisterCollations(db.db());
        view.resize(Program::form()->findChild<vb::Grid*>(QStringLiteral("tdgQuarvel"))->size());
        view.setModel(&model);
        view.show();
    }

    // The search's statement with its values bound.
    sqlite3_stmt* prepare(const Search& s)
    {
        sqlite3_stmt* select = db.prepare(BareSql(s));
        if (s.filter.customerCode)
            sqlite3_bind_int64(select, 1, s.filter.customerCode);
        if (!s.filter.dateFrom.isEmpty()) {
            const QByteArray from = s.filter.dateFrom.toUtf8(), to = s.filter.dateTo.toUtf8();
            sqlite3_bind_text(select, 2, from.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(select, 3, to.constData(), -1, SQLITE_TRANSIENT);
        }
        return select;
    }

    // One search: every row read, each row's 行Ｎｏ written where it
    // differs, the first rows shown and five pages down; the rows found.
    long round(sqlite3_stmt* select)
    {
        model.read(select);
        db.exec(QStringLiteral("BEGIN"));
        for (int r = 0; r < model.rowCount(); ++r) {
            const QVariant& stored = model.rowNumber(size_t(r));
            if (stored.isNull() || stored.toLongLong() != r + 1) {
                number.number(1, r + 1);
                number.number(2, model.documentNumber(size_t(r)));
                number.run();
            }
        }
        db.exec(QStringLiteral("COMMIT"));
        view.setCurrentIndex(model.index(0, 1));
        view.repaint();
        view.setFocus();
        Settle();
        for (int page = 0; page < Pages; ++page) {
            QTest::keyClick(&view, Qt::Key_PageDown);
            Settle();
        }
        return model.rowCount();
    }
};

void SearchBare(benchmark::State& state, const Search& s)
{
    BareScreen screen;
    sqlite3_stmt* select = screen.prepare(s);
    long rows = 0;
    for (auto _ : state)
        rows = screen.round(select);
    sqlite3_finalize(select);
    state.counters["rows"] = double(rows);
    if (rows == 0)
        state.SkipWithError("the bare search found nothing");
}

void RenumberBare(benchmark::State& state)
{
    BareScreen screen;
    sqlite3_stmt* selects[] = {screen.prepare({"", Range, 0}), screen.prepare({"", Range, 1})};
    long rows = 0;
    for (auto _ : state)
        for (sqlite3_stmt* select : selects)
            rows = screen.round(select);
    for (sqlite3_stmt* select : selects)
        sqlite3_finalize(select);
    state.counters["rows"] = double(rows);
    if (rows == 0)
        state.SkipWithError("the bare search found nothing");
}

} // namespace

int main(int argc, char** argv)
{
    vb::SetProgramIdentity(QuarvelIdentity());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Asia/Tokyo");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const Search& s : Searches) {
        const std::string name = s.name;
        benchmark::RegisterBenchmark((name + "_Form").c_str(), SearchForm, s)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_Bare").c_str(), SearchBare, s)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Range_Reorder_Form", RenumberForm)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Range_Reorder_Bare", RenumberBare)->Unit(benchmark::kMillisecond);
    TheProgram();
    RatioReporter reporter("_Form", "form (ms)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    TheProgram().menu.reset();
    vb::ResetRuntime();
    return 0;
}
