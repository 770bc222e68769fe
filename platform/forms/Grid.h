#pragma once
// The grid of the master forms and pick lists: a read-only table bound to a
// Data control (its rows those of the control's recordset, its current row
// the recordset's current record, each following the other), or unbound over
// a two-dimensional array object.
//
// Only the rows in view are read: the model asks the recordset (or the
// array) for a cell when the view paints it. Rows are named by bookmarks: in
// bound mode the recordset's bookmark texts, in unbound mode the array's row
// numbers. A bookmark of a row beyond either end is Null; setting Bookmark
// to it moves the recordset past that end (EOF or BOF), which the code then
// checks as it would after MoveNext.
//
// Events go through the event module (Events.h): RowColChange(LastRow,
// LastCol) on every change of the current row or column, whether the user or
// the code (FindFirst, MoveNext, Bookmark) made it; a click raises MouseDown
// and MouseUp before the row change it makes, then Click. KeyDown, GotFocus
// and LostFocus are those every control of a form has.
#include "platform/base/Variant.h"
#include "platform/base/XArray.h"
#include "platform/db/DataControl.h"

#include <QPointer>
#include <QSet>
#include <QTableView>

#include <functional>

#include <memory>
#include <optional>
#include <utility>

namespace vb {

class Grid;
class GridModel;

// Column alignments (Alignment of a column).
enum : int { dbgLeft = 0, dbgRight = 1, dbgCenter = 2, dbgGeneral = 3 };
// MarqueeStyle: how the current row or cell is shown.
enum : int { dbgHighlightRow = 3, dbgNoMarquee = 5 };
// MultiSelect.
enum : int { dbgMultiSelectNone = 0, dbgMultiSelectSimple = 1, dbgMultiSelectExtended = 2 };
// ScrollBars.
enum : int { dbgNone = 0, dbgHorizontal = 1, dbgVertical = 2, dbgBoth = 3, dbgAutomatic = 4 };

// One column of a grid (Columns(i)); a handle that reads the grid each time.
class GridColumn {
public:
    // The cell of the current row: its value (Null in an empty cell or
    // without a current row) and its text (Null shown as "").
    Variant Value() const;
    QString Text() const;
    // The value of the cell in the view row `row` (0-based), without a move;
    // Null beyond the rows.
    Variant ValueAt(long row) const;
    // The first row from `row` on whose value passes `test`, or -1: the
    // values ValueAt gives, read one column at a time where the rows are not
    // read yet (`passes` as for DAO::Recordset::FirstRowWhere).
    long FirstRowFrom(long row, const std::function<bool(const Variant&)>& test,
                      DAO::RowTest passes = DAO::RowTest::Any) const;
    QString Caption() const;
    void Caption(const QString& caption);
    int Alignment() const;
    void Alignment(int alignment);
    // The field of the recordset the column shows (bound mode); setting it
    // reads the rows again.
    QString DataField() const;
    void DataField(const QString& field);
    // The size of the column's font in points; 0 (the start) is the grid's own.
    double FontSize() const;
    void FontSize(double points);
    double Width() const;              // twips
    void Width(double twips);
    int ColIndex() const { return index_; }

private:
    friend class Grid;
    GridColumn(Grid* grid, int index) : grid_(grid), index_(index) {}
    Grid* grid_;
    int index_;
};

// The rows the code has marked (SelBookmarks), oldest first.
class SelectedRows {
public:
    int Count() const;
    void Add(const Variant& bookmark);
    // Removes the entry at `position` (0 the oldest); 9 when there is none.
    void Remove(int position);
    Variant Item(int position) const;
    Variant operator()(int position) const { return Item(position); }

private:
    friend class Grid;
    explicit SelectedRows(Grid* grid) : grid_(grid) {}
    Grid* grid_;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // ---- Data ---------------------------------------------------------------
    // Bound mode: the rows of `data`'s recordset; nullptr detaches.
    void DataSource(DataControl* data);
    DataControl* DataSource() const { return data_; }
    // Unbound mode: the rows of `array` (it is shared, not copied; the
    // grid shows what the code writes into it after Refresh or ReBind).
    void Array(const XArray& array);
    // Reads the rows again from the data control (its recordset of now) or
    // the array, and shows the recordset's current record.
    void ReBind();
    // Repaints with the cells read anew.
    void Refresh();

    // ---- Rows ---------------------------------------------------------------
    // Number of rows; the current row's bookmark (Null without one). Setting
    // it moves the current row (in bound mode the recordset's record).
    long RowCount() const;
    Variant Bookmark() const;
    void Bookmark(const Variant& bookmark);
    // The bookmark of the row `rows` away from the current row; Null beyond
    // either end.
    Variant GetBookmark(long rows);
    // The view row (0-based) of a bookmark, -1 when it names no row.
    long RowOfBookmark(const Variant& bookmark) const;
    // The current column (Col), 0-based.
    int Col() const;
    void Col(int column);
    SelectedRows SelBookmarks() { return SelectedRows(this); }
    bool IsSelected(const Variant& bookmark) const;

    // ---- Columns --------------------------------------------------------------
    // Columns(i) or Columns(name) (DataField or Caption); 9 when none.
    GridColumn Columns(int index);
    GridColumn Columns(const QString& name);
    int ColumnCount() const;
    // Defines the columns: the fields shown, in order (bound mode). Without
    // it every field of the recordset is a column, captioned by its name.
    void SetColumns(const QStringList& dataFields);
    // FormatText: the procedure that may change the value a cell of a column
    // shows (ColIndex, Value), run whenever a cell is read as text and when a
    // row is first painted; without one every cell shows its value. What it
    // gave for a painted row is shown again until the rows change (a move
    // alone changes nothing), or Refresh or ReBind: code that changes what
    // the procedure gives for unchanged rows calls Refresh.
    void FormatText(std::function<void(int ColIndex, Variant& Value)> format);

    // ---- Look -----------------------------------------------------------------
    int MarqueeStyle() const { return marqueeStyle_; }
    void MarqueeStyle(int style);
    int MultiSelect() const { return multiSelect_; }
    void MultiSelect(int mode) { multiSelect_ = mode; }
    int ScrollBars() const { return scrollBars_; }
    void ScrollBars(int bars);
    // Height of the column headers in text lines (0 hides them).
    double HeadLines() const { return headLines_; }
    void HeadLines(double lines);
    bool Enabled() const { return isEnabled(); }
    void Enabled(bool enabled) { setEnabled(enabled); }
    bool Visible() const;
    void Visible(bool visible);
    void SetFocus();

    // Typed characters do not look for a row: the list takes no typing, and a
    // digit meant for the code box must not move the list.
    void keyboardSearch(const QString& search) override;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The focus coming or going paints the rows and the grid's own frame
    // again, not its scroll bars and headings, which look the same either way.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void focusChanged(QFocusEvent* event, bool in);
    void repaintFrame();
    friend class GridColumn;
    friend class SelectedRows;
    friend class GridModel;

    void recordsetChanged();
    // Every row painted again; notes what the recordset held then.
    void repaintRows();
    void followRecordset();
    void showRow(long row, int column);
    Variant bookmarkOfRow(long row) const;
    bool bound() const { return data_ != nullptr; }
    void raiseMouse(QMouseEvent* event, int which);

    struct Column {
        QString dataField;
        QString caption;
        int alignment = dbgGeneral;
        double fontSize = 0;
        int field = -1;              // index in the recordset, -1 when absent
    };

    GridModel* model_;
    DataControl* data_ = nullptr;
    // Alive while the grid listens to data_: the control may end before
    // the grid or after it, so its listener checks this rather than the
    // grid removing it.
    std::shared_ptr<Grid*> listening_;
    DAO::Recordset shown_;           // the recordset whose rows are shown
    // What its rows held when they were last all painted (ContentStamp).
    std::pair<long long, long long> shownStamp_{-1, -1};
    XArray array_;
    bool hasArray_ = false;
    QList<Column> columns_;
    std::function<void(int, Variant&)> formatText_;
    bool ownColumns_ = false;         // set by SetColumns, kept on ReBind
    QList<Variant> selected_;
    // The rows of selected_, found once after the marks or the rows change
    // (painting asks for every cell shown).
    mutable std::optional<QSet<long>> selectedRows_;
    long row_ = -1;                   // the row last reported by RowColChange
    int col_ = 0;
    Variant rowBookmark_;             // its bookmark
    int moving_ = 0;                  // the grid itself is moving the recordset
    int overshoot_ = 1;               // the end the last GetBookmark went past
    int marqueeStyle_ = dbgHighlightRow;
    int multiSelect_ = dbgMultiSelectNone;
    int scrollBars_ = dbgAutomatic;
    double headLines_ = 1;
    QPersistentModelIndex pressed_;
    bool afterDoubleClick_ = false;
};

// While it lives the grid is not painted; when it ends the grid is painted
// once with what it then shows (code that replaces the rows in several steps,
// letting events run in between, shows no step of its own).
class GridPaintHeld {
public:
    explicit GridPaintHeld(Grid* grid) : grid_(grid), held_(grid && grid->updatesEnabled())
    {
        if (held_)
            grid_->setUpdatesEnabled(false);
    }
    ~GridPaintHeld()
    {
        if (held_ && grid_)
            grid_->setUpdatesEnabled(true);
    }
    GridPaintHeld(const GridPaintHeld&) = delete;
    GridPaintHeld& operator=(const GridPaintHeld&) = delete;

private:
    QPointer<Grid> grid_;
    bool held_;
};

} // namespace vb
