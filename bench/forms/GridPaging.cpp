// Opening the grid on a 500-row remarks table and paging from the first row
// to the last with PgDn, beside its bare twin (the ratio in the table after
// KeyDispatch's run, which holds the program's main).
// - Layer: a data control on the table's SELECT bound to the runtime's grid,
//   shown and paged with PgDn keys to the last row.
// - Bare: a plain QTableView over a model that reads every row with one
//   prepared statement, shown and paged with the same keys.
#include <vector>

#include <QAbstractTableModel>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "platform/db/DataControl.h"
#include "platform/forms/Grid.h"

namespace {

constexpr int Rows = 500;

// The remarks table, made once for the run.
const QString& RemarksFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.path() + "/Delbrane.mdb";
        vb::DAO::Database db = vb::DAO::CreateDatabase(p);
        db.Execute("CREATE TABLE 備考テーブル (Ｎｏ LONG, 備考内容 TEXT(40))");
        db.BeginTrans();
        for (int n = 1; n <= Rows; ++n)
            db.Execute(QString("INSERT into 備考テーブル(Ｎｏ, 備考内容) values(%1, '備考の文%1')").arg(n));
        db.CommitTrans();
        db.Close();
        return p;
    }();
    return path;
}

void PageToTheEnd(QTableView& view)
{
    view.show();
    view.setFocus();
    while (view.currentIndex().row() < view.model()->rowCount() - 1)
        QTest::keyClick(&view, Qt::Key_PageDown);
    QCoreApplication::processEvents();
}

void GridPaging_Layer(benchmark::State& state)
{
    const QString file = RemarksFile();
    for (auto _ : state) {
        vb::DataControl data;
        data.setDatabaseName(file);
        data.setRecordSource("SELECT * from 備考テーブル ");
        vb::Grid grid;
        grid.resize(480, 360);
        grid.DataSource(&data);
        PageToTheEnd(grid);
        benchmark::DoNotOptimize(data.Recordset().AbsolutePosition());
    }
}
BENCHMARK(GridPaging_Layer)->Unit(benchmark::kMillisecond);

// The twin's model: every row read by one prepared statement.
class BareModel : public QAbstractTableModel {
public:
    explicit BareModel(const QString& path)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM \"備考テーブル\"", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            rows_.push_back({QString::number(sqlite3_column_int(st, 0)),
                             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))});
        sqlite3_finalize(st);
        sqlite3_close(db);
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

private:
    std::vector<std::pair<QString, QString>> rows_;
};

void GridPaging_Bare(benchmark::State& state)
{
    const QString file = RemarksFile();
    for (auto _ : state) {
        BareModel model(file);
        QTableView view;
        view.resize(480, 360);
        view.setModel(&model);
        view.setCurrentIndex(model.index(0, 0));
        PageToTheEnd(view);
        benchmark::DoNotOptimize(view.currentIndex().row());
    }
}
BENCHMARK(GridPaging_Bare)->Unit(benchmark::kMillisecond);

} // namespace
