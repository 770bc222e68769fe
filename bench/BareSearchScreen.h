#pragma once
// The bare twin of the search screen's list: the rows of a search read
// through plain SQLite as the recordset reads them, each row's 行Ｎｏ written
// where it differs from its place in the result, and the rows shown in a
// plain table view of the grid's size and painted.
#include "bench/BareSqlite.h"
#include "platform/db/Collation.h"

#include <functional>
#include <vector>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QSize>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QVariant>
#include <sqlite3.h>

namespace bare {

// What the runtime's event processing does, for the bare side.
inline void Settle()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Every column of every row of a result of a kind's header table, as the
// recordset reads it; the view shows the grid's eight columns.
class BareResult : public QAbstractTableModel {
public:
    explicit BareResult(const QString& kind) : kind_(kind) {}

    void read(sqlite3_stmt* st)
    {
        beginResetModel();
        rows_.clear();
        const int columns = sqlite3_column_count(st);
        if (shown_.empty()) {
            const QStringList names{QStringLiteral("行Ｎｏ"), kind_ + QStringLiteral("Ｎｏ"), QStringLiteral("日付"),
                                    QStringLiteral("得意先Ｎｏ"), QStringLiteral("得意先名"), QStringLiteral("工事Ｎｏ"),
                                    QStringLiteral("合計金額"), QStringLiteral("工事名")};
            for (const QString& name : names)
                for (int c = 0; c < columns; ++c)
                    if (QString::fromUtf8(sqlite3_column_name(st, c)) == name)
                        shown_.push_back(c);
            if (shown_.size() != size_t(names.size()))
                Fail("the header table lacks a column");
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
    // No rows held.
    void clear()
    {
        beginResetModel();
        std::vector<std::vector<QVariant>>().swap(rows_);
        endResetModel();
    }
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
    QString kind_;
    std::vector<std::vector<QVariant>> rows_;
    std::vector<int> shown_;   // the columns the view shows, in its order
};

// The bare screen: the result model of a kind in a plain table view of the
// search screen's grid size, and the same numbering of the rows. A key
// given a command (`onKey`) runs it when pressed on the view.
struct BareScreen : QObject {
    Db db;
    Statement number;
    BareResult model;
    QTableView view;
    Qt::Key commandKey = Qt::Key_unknown;
    std::function<void()> command;

    BareScreen(const QString& working, const QSize& gridSize, const QString& kind = QStringLiteral("見積書"))
        : db(working),
          number(db.db(), QStringLiteral("UPDATE \"%1テーブル\" SET \"行Ｎｏ\" = ?1 WHERE \"%1Ｎｏ\" = ?2").arg(kind)),
          model(kind)
    {
        vb::dbcore::RegisterCollations(db.db());
        view.resize(gridSize);
        view.setModel(&model);
        view.installEventFilter(this);
        view.show();
        Settle();
    }

    void onKey(Qt::Key key, std::function<void()> run)
    {
        commandKey = key;
        command = std::move(run);
    }
    // The command's key pressed on the view, then what it set off.
    void press(Qt::Key key)
    {
        view.setFocus();
        QTest::keyClick(&view, key);
        Settle();
    }

    // One search: every row read, each row's 行Ｎｏ written where it
    // differs, the view on the first row (or the last) and painted; then
    // `pages` pages down. The rows found.
    long round(sqlite3_stmt* select, int pages = 0, bool lastRow = false)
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
        view.setCurrentIndex(model.index(lastRow ? model.rowCount() - 1 : 0, 1));
        view.repaint();
        view.setFocus();
        Settle();
        for (int page = 0; page < pages; ++page) {
            QTest::keyClick(&view, Qt::Key_PageDown);
            Settle();
        }
        return model.rowCount();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &view && event->type() == QEvent::KeyPress && command
            && static_cast<QKeyEvent*>(event)->key() == commandKey) {
            command();
            return true;
        }
        return false;
    }
};

} // namespace bare
