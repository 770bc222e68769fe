/*
 * Shows the rows of a recordset or an array as a table and keeps the table's current row and the
 * recordset's position in step. ReBind takes over rows and columns and resets the model, which
 * reads cells when they are painted or asked for. A move by the user passes through currentChanged
 * to the recordset and then showRow; a move of the recordset arrives through recordsetChanged and
 * followRecordset at the same showRow, which raises the row change. The counter moving_ is held
 * during the grid's own moves so that neither side answers the other. Marks are kept as bookmarks
 * and turned into row numbers for painting.
 */
#include "platform/forms/Grid.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QRegion>
#include <QStringList>
#include <QStyledItemDelegate>

#include "platform/forms/Controls.h"
#include "platform/forms/Events.h"

namespace vb {

namespace {

bool SameBookmark(const Variant& a, const Variant& b)
{
    // A Null or empty bookmark matches nothing, not even another Null. The rest compare as text,
    // so two values of different types match when their texts do.
    return !a.isNull() && !a.isEmpty() && !b.isNull() && !b.isEmpty() && a.toString() == b.toString();
}

int MouseButtons(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int ShiftBits(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// A closed or missing recordset shows no rows.
long RowsOf(const DAO::Recordset& rs)
{
    if (rs.isNothing())
        return 0;
    try {
        return rs.RecordCount();
    } catch (const RuntimeError&) {
        return 0;
    }
}

// A row whose look alone changed (a mark, the current row) is painted
// again by itself, so that moving the mark or the current row does not
// paint the whole list again.
void UpdateRow(QTableView* grid, long row)
{
    // Callers pass -1 for an index that is not valid or a bookmark whose row is gone.
    if (row < 0)
        return;
    grid->viewport()->update(0, grid->rowViewportPosition(int(row)), grid->viewport()->width(),
                             grid->rowHeight(int(row)));
}

// What the rows of a recordset hold, as a stamp that a move leaves alone.
std::pair<long long, long long> StampOf(const DAO::Recordset& rs)
{
    // The pair of -1 stands for no recordset at all.
    return rs.isNothing() ? std::pair<long long, long long>{-1, -1} : rs.ContentStamp();
}

// Cells without the focus frame: the marquee, when there is one, is the row.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
        // The highlight comes from the model's colour roles alone, so the style must not add one
        // of its own for a selected cell.
        option->state &= ~QStyle::State_Selected;
    }
};

} // namespace

// The cells of the grid, read from the recordset or the array when painted.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(Grid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(grid_->columns_.size());
    }

    Variant cell(long row, int column) const
    {
        // A place outside the grid is Null and no error: GridColumn::Value relies on this when
        // there is no current row and row_ is -1.
        if (row < 0 || row >= rows || column < 0 || column >= grid_->columns_.size())
            return Variant::Null();
        if (grid_->bound()) {
            // ReBind leaves -1 here when the recordset has no field of the column's name; such a
            // column stays blank.
            const int field = grid_->columns_[column].field;
            return field < 0 ? Variant::Null() : grid_->shown_.CellValue(row, field);
        }
        const XArray& a = grid_->array_;
        if (column >= a.Count(2))
            return Variant::Null();
        // The grid counts from 0 and the array from its own lower bounds: with bounds of 1, grid
        // row 0 and column 2 read element (1, 3).
        return a.Value(a.LowerBound(1) + int(row), a.LowerBound(2) + column);
    }

    // The cell as the column shows it, through the form's FormatText.
    Variant shown(long row, int column) const
    {
        Variant value = cell(row, column);
        // The function changes this copy of the value, never the recordset or the array, and is
        // told the column but not the row.
        if (grid_->formatText_ && row >= 0 && row < rows)
            grid_->formatText_(column, value);
        return value;
    }

    // The cell's text as painted. A bound grid keeps the texts of the rows
    // it painted while its rows hold what they held (their stamp), so that
    // painting them again neither reads nor formats them again; anything
    // that changes the rows, the columns or the format forgets them.
    QString text(long row, int column) const
    {
        // StampOf knows recordsets only, so nothing would tell that kept texts of an array are out
        // of date; they are formatted at each request.
        if (!grid_->bound())
            return shown(row, column).toText();
        const auto stamp = StampOf(grid_->shown_);
        // The map is emptied whole when it has outgrown its limit: with 2001 rows kept, the next
        // request clears them all and starts again with the row asked for.
        if (stamp != textsStamp_ || texts_.size() > MaxKeptRows) {
            texts_.clear();
            textsStamp_ = stamp;
        }
        auto kept = texts_.constFind(row);
        if (kept == texts_.cend()) {
            QStringList texts;
            // The first cell asked for fills the texts of its whole row, so the format function
            // runs for every column, also those scrolled out of view.
            for (int c = 0; c < grid_->columns_.size(); ++c)
                texts << shown(row, c).toText();
            kept = texts_.insert(row, texts);
        }
        return kept->value(column);
    }
    void forgetTexts() { texts_.clear(); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return text(index.row(), index.column());
        case Qt::FontRole: {
            const double size = grid_->columns_[index.column()].fontSize;
            // A size of 0 or less means the grid's own font.
            if (size <= 0)
                return {};
            QFont font = grid_->font();
            font.setPointSizeF(size);
            return font;
        }
        case Qt::TextAlignmentRole: {
            int alignment = grid_->columns_[index.column()].alignment;
            if (alignment == dbgGeneral) {
                // The type is that of the raw cell, before FormatText: a number formatted into
                // text still goes to the right. Types other than the three numeric ones go to the
                // left.
                const Variant::Type t = cell(index.row(), index.column()).type();
                alignment = t == Variant::Type::Integer || t == Variant::Type::Double || t == Variant::Type::Currency
                    ? dbgRight : dbgLeft;
            }
            const Qt::Alignment h = alignment == dbgRight ? Qt::AlignRight : alignment == dbgCenter ? Qt::AlignHCenter : Qt::AlignLeft;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
            if (marked(index.row()))
                return grid_->palette().brush(role == Qt::BackgroundRole ? QPalette::Highlight : QPalette::HighlightedText);
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < grid_->columns_.size())
            return grid_->columns_[section].caption;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // A row shows highlighted when the code marked it, and as the current
    // row when the marquee is the row.
    bool marked(int row) const
    {
        // The view's index is asked, not row_, because showRow moves the index first and the
        // repaint belongs to the new row. Without a current row the index gives -1, which no
        // painted row equals.
        if (grid_->marqueeStyle_ == dbgHighlightRow && row == grid_->currentIndex().row())
            return true;
        if (grid_->selected_.isEmpty())
            return false;
        // The row numbers of all marks are worked out once and kept until the marks change or the
        // model is reset, as this runs for the colours of each painted cell. A mark whose row is
        // gone adds only -1, which is never painted.
        if (!grid_->selectedRows_) {
            QSet<long> rowsMarked;
            for (const Variant& b : grid_->selected_)
                rowsMarked.insert(grid_->RowOfBookmark(b));
            grid_->selectedRows_ = rowsMarked;
        }
        return grid_->selectedRows_->contains(row);
    }

    void reset(long count)
    {
        // Both caches go by row number, so they must be dropped before the view can ask for the
        // new rows. ReBind holds moving_ around this call, so a current index that changes with
        // the reset is not taken for a move by the user.
        grid_->selectedRows_.reset();
        forgetTexts();
        beginResetModel();
        rows = count;
        endResetModel();
    }

    long rows = 0;

private:
    static constexpr int MaxKeptRows = 2000;
    Grid* grid_;
    // Mutable because the texts are filled from data(), which Qt declares const.
    mutable QHash<long, QStringList> texts_;
    mutable std::pair<long long, long long> textsStamp_{-1, -1};
};

// ---------------------------------------------------------------------------

Grid::Grid(QWidget* parent) : QTableView(parent), model_(new GridModel(this))
{
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own selection stays off: the marks are bookmarks set by code and painted through the
    // model's colours.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Tab leaves the grid for the next control instead of going from cell to cell.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Rows of one height: the view then asks only for the rows it shows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    HeadLines(headLines_);
}

Grid::~Grid() = default;

// ---- Data -------------------------------------------------------------------

void Grid::DataSource(DataControl* data)
{
    // This pointer is the token of the listener. The old data control still holds its callback,
    // but the callback has only a weak pointer, which no longer locks once the token is dropped
    // here or with the grid, so it does nothing.
    listening_.reset();
    data_ = data;
    shown_.setNothing();
    hasArray_ = false;
    if (data_) {
        listening_ = std::make_shared<Grid*>(this);
        data_->addListener([alive = std::weak_ptr<Grid*>(listening_)] {
            if (auto grid = alive.lock())
                (*grid)->recordsetChanged();
        });
    }
    ReBind();
}

void Grid::Array(const XArray& array)
{
    listening_.reset();
    data_ = nullptr;
    shown_.setNothing();
    array_ = array;
    hasArray_ = true;
    ReBind();
}

// Takes the rows and columns from the source again, resets the model and then finds a current row.
// It sets row_, col_ and rowBookmark_ directly instead of through showRow, so no row change is
// raised.
void Grid::ReBind()
{
    long count = 0;
    QList<Column> columns;
    if (bound()) {
        // The marks are bookmarks of the rows they mark: another recordset
        // (a new search, the control refreshed) has rows of its own, so the
        // marks of the one it replaced go with it.
        const DAO::Recordset replaced = shown_;
        shown_ = data_->Recordset();
        if (!(shown_ == replaced))
            selected_.clear();
        count = RowsOf(shown_);
        QStringList names;
        if (!shown_.isNothing() && count >= 0) {
            // Reading the fields can fail, as on a closed recordset; the grid then has no names to
            // match and its columns stay blank instead of the error ending the caller.
            try {
                for (const DAO::Field& f : shown_.Fields().items())
                    names << f.Name();
            } catch (const RuntimeError&) {
                names.clear();
            }
        }
        // Columns set by SetColumns stay as they are. Otherwise there is one column for each
        // field, and a field that had a column before hands its caption and alignment on by name.
        if (ownColumns_) {
            columns = columns_;
        } else {
            for (const QString& name : names) {
                Column c;
                c.dataField = c.caption = name;
                for (const Column& old : columns_)
                    if (old.dataField == name) {
                        c.caption = old.caption;
                        c.alignment = old.alignment;
                    }
                columns << c;
            }
        }
        for (Column& c : columns) {
            // The number is looked up anew each time because another recordset may hold its fields
            // in another order. Case does not count, and of two fields with the same name the last
            // one is taken.
            c.field = -1;
            for (int i = 0; i < names.size(); ++i)
                if (names[i].compare(c.dataField, Qt::CaseInsensitive) == 0)
                    c.field = i;
        }
    } else if (hasArray_) {
        count = array_.Count(1);
        // Array columns have no names and keep their settings by position: growing from 2 to 3
        // columns keeps the first two and adds a default one.
        for (int i = 0; i < array_.Count(2); ++i)
            columns << (i < columns_.size() ? columns_[i] : Column());
    }
    const bool sameColumns = columns.size() == columns_.size();
    columns_ = columns;
    ++moving_;
    model_->reset(count);
    --moving_;
    if (!sameColumns)
        HeadLines(headLines_);
    // The rows read anew show the current record (or the row kept) without a
    // row change: the code moves the grid when it wants one.
    long row = row_ < 0 ? 0 : std::min(row_, count - 1);
    // A recordset that stands on a record decides the row. Otherwise the old row is kept, cut to
    // the new count: row 7 with 5 rows left becomes 4.
    if (bound()) {
        try {
            const long position = shown_.isNothing() ? -1 : shown_.AbsolutePosition();
            if (position >= 0)
                row = position;
        } catch (const RuntimeError&) {
        }
    }
    row_ = count > 0 ? row : -1;
    // The column is clamped too, since the new source may have fewer; with no columns it is 0.
    col_ = columns_.isEmpty() ? 0 : std::clamp(col_, 0, int(columns_.size()) - 1);
    rowBookmark_ = row_ >= 0 ? bookmarkOfRow(row_) : Variant::Null();
    if (row_ >= 0) {
        // With moving_ held, currentChanged only repaints: it neither sets the recordset's
        // position nor raises an event.
        ++moving_;
        setCurrentIndex(model_->index(int(row_), col_));
        scrollTo(currentIndex());
        --moving_;
    }
    repaintRows();
}

void Grid::repaintRows()
{
    model_->forgetTexts();
    // Remembers which content the rows now show; recordsetChanged compares with it to tell a plain
    // move from changed data.
    shownStamp_ = bound() ? StampOf(shown_) : std::pair<long long, long long>{-1, -1};
    viewport()->update();
}

void Grid::Refresh()
{
    const long count = bound() ? RowsOf(data_->Recordset()) : hasArray_ ? array_.Count(1) : 0;
    const int columns = bound() ? columns_.size() : hasArray_ ? array_.Count(2) : 0;
    // Another recordset or another number of rows or columns needs the model reset; otherwise new
    // texts are enough. For a bound grid the column count is compared with itself, so only an
    // array can differ there.
    if ((bound() && !(data_->Recordset() == shown_)) || count != model_->rows || columns != columns_.size())
        ReBind();
    else
        repaintRows();
    // Paints at once, without waiting for the event loop, so the rows show even while the calling
    // code runs on.
    repaint();
}

void Grid::FormatText(std::function<void(int ColIndex, Variant& Value)> format)
{
    formatText_ = std::move(format);
    // The stamp tells of changed rows but not of another format function, so the kept texts must
    // be dropped by hand.
    model_->forgetTexts();
    viewport()->update();
}

// Every move, find, edit or requery of the control's recordset, and its
// replacement. A move changes the look of the rows it leaves and reaches
// alone; anything else paints every row again.
void Grid::recordsetChanged()
{
    // The notice comes from a move the grid itself is making, and that move finishes its own work.
    if (moving_)
        return;
    const DAO::Recordset rs = data_->Recordset();
    if (!(rs == shown_) || RowsOf(rs) != model_->rows) {
        ReBind();
        return;
    }
    if (StampOf(rs) != shownStamp_) {
        repaintRows();
        // Rows read again (a requery) carry bookmarks of their own: the row
        // the grid stands on is known by its new one.
        if (row_ >= 0)
            rowBookmark_ = bookmarkOfRow(row_);
    }
    // After a plain move this is all that runs, and only the rows left and reached are painted
    // again.
    followRecordset();
}

void Grid::followRecordset()
{
    long position = -1;
    try {
        // A recordset that cannot tell its position leaves the grid on the row it has.
        position = shown_.isNothing() ? -1 : shown_.AbsolutePosition();
    } catch (const RuntimeError&) {
        return;
    }
    // Past either end the grid keeps its row.
    if (position >= 0 && position < model_->rows)
        showRow(position, col_);
}

// Moves of the user, the recordset and the code meet here. When it comes from currentChanged the
// index is already in place, and only the row change is left to do.
void Grid::showRow(long row, int column)
{
    ++moving_;
    setCurrentIndex(model_->index(int(row), column));
    scrollTo(currentIndex());
    // Released before the event, so that a move of the recordset made by the event's handler is
    // followed like any other.
    --moving_;
    if (row != row_ || column != col_) {
        const Variant lastRow = rowBookmark_;
        const int lastCol = col_;
        // The new place is stored before the event is raised: the handler reads the new row from
        // the grid and gets the old bookmark and column as arguments. A change of column alone
        // raises it too.
        row_ = row;
        col_ = column;
        rowBookmark_ = bookmarkOfRow(row);
        RaiseRowColChange(this, lastRow, lastCol);
    }
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Both rows are painted before the check of moving_, because the row highlight also moves when
    // code or the recordset moved the index.
    UpdateRow(this, previous.isValid() ? previous.row() : -1);
    UpdateRow(this, current.isValid() ? current.row() : -1);
    if (moving_ || !current.isValid())
        return;
    // The user moved: the recordset follows, then the code hears of it.
    if (bound()) {
        // Setting the position notifies the grid's own listener; without the counter,
        // recordsetChanged would call showRow in the middle of this move.
        ++moving_;
        try {
            shown_.setAbsolutePosition(current.row());
        } catch (const RuntimeError&) {
        }
        --moving_;
    }
    // Comes after the position is set, so the handler of the row change finds the recordset
    // already on the new record.
    showRow(current.row(), current.column());
}

// ---- Rows ---------------------------------------------------------------------

long Grid::RowCount() const { return model_->rows; }

Variant Grid::bookmarkOfRow(long row) const
{
    if (row < 0 || row >= model_->rows)
        return Variant::Null();
    if (bound())
        return Variant(shown_.BookmarkAt(row));
    // The bookmark of an array row is its index in the array: with a lower bound of 1, grid row 0
    // has bookmark 1. RowOfBookmark turns it back.
    return Variant(int(array_.LowerBound(1) + row));
}

long Grid::RowOfBookmark(const Variant& bookmark) const
{
    if (bookmark.isNull() || bookmark.isEmpty())
        return -1;
    if (bound())
        return shown_.isNothing() ? -1 : shown_.RowOfBookmark(bookmark.toString());
    if (!hasArray_)
        return -1;
    bool ok = false;
    // Text that is no number leaves ok false and gives -1, as does an index outside the array:
    // with a lower bound of 1 and 5 rows, 3 gives row 2 and 6 gives -1.
    const long long number = bookmark.toString().toLongLong(&ok);
    const long long row = number - array_.LowerBound(1);
    return ok && row >= 0 && row < model_->rows ? long(row) : -1;
}

Variant Grid::Bookmark() const { return rowBookmark_; }

void Grid::Bookmark(const Variant& bookmark)
{
    if (bookmark.isNull() || bookmark.isEmpty()) {
        // The bookmark of a row beyond an end: past that end.
        if (bound() && model_->rows > 0) {
            // GetBookmark noted in overshoot_ on which side its target lay. Going to the last
            // record and one further leaves the recordset past its end; the other branch does the
            // same before the first record.
            if (overshoot_ > 0) {
                shown_.MoveLast();
                shown_.MoveNext();
            } else {
                shown_.MoveFirst();
                shown_.MovePrevious();
            }
        }
        return;
    }
    const long row = RowOfBookmark(bookmark);
    if (row < 0)
        rterr::Raise(rterr::InvalidPropertyValue);
    if (bound())
        shown_.setBookmark(bookmark.toString());   // the grid follows
    else
        showRow(row, col_);
}

Variant Grid::GetBookmark(long rows)
{
    if (row_ < 0)
        return Variant::Null();
    // Added in the wider type, as long may have 32 bits and a large offset would overflow it.
    const long long target = static_cast<long long>(row_) + rows;
    // From row 8 of 10, an offset of 3 gives 11: the answer is Null and the side is kept for a
    // later Bookmark call with that Null.
    if (target < 0 || target >= model_->rows) {
        overshoot_ = rows >= 0 ? 1 : -1;
        return Variant::Null();
    }
    return bookmarkOfRow(long(target));
}

int Grid::Col() const { return col_; }

void Grid::Col(int column)
{
    if (column < 0 || column >= columns_.size())
        rterr::Raise(rterr::InvalidPropertyValue);
    // With no current row there is no cell to move to, so the column is only noted and no event is
    // raised.
    if (row_ >= 0)
        showRow(row_, column);
    else
        col_ = column;
}

bool Grid::IsSelected(const Variant& bookmark) const
{
    for (const Variant& b : selected_)
        if (SameBookmark(b, bookmark))
            return true;
    return false;
}

int SelectedRows::Count() const { return int(grid_->selected_.size()); }

void SelectedRows::Add(const Variant& bookmark)
{
    const long row = grid_->RowOfBookmark(bookmark);
    if (row < 0)
        rterr::Raise(rterr::InvalidPropertyValue);
    // Marking a row twice changes nothing, so Count stays right; an unknown bookmark has already
    // raised its error above.
    if (grid_->IsSelected(bookmark))
        return;
    grid_->selected_.append(bookmark);
    grid_->selectedRows_.reset();
    UpdateRow(grid_, row);
}

void SelectedRows::Remove(int position)
{
    if (position < 0 || position >= grid_->selected_.size())
        rterr::Raise(9);
    const Variant bookmark = grid_->selected_.takeAt(position);
    grid_->selectedRows_.reset();
    // The mark's row may be gone by now; the lookup then gives -1 and nothing is painted.
    UpdateRow(grid_, grid_->RowOfBookmark(bookmark));
}

Variant SelectedRows::Item(int position) const
{
    if (position < 0 || position >= grid_->selected_.size())
        rterr::Raise(9);
    return grid_->selected_[position];
}

// ---- Columns --------------------------------------------------------------------

int Grid::ColumnCount() const { return int(columns_.size()); }

GridColumn Grid::Columns(int index)
{
    if (index < 0 || index >= columns_.size())
        rterr::Raise(9);
    // The result finds its column by index at each call, so after the columns change it speaks of
    // whatever column then stands there.
    return GridColumn(this, index);
}

GridColumn Grid::Columns(const QString& name)
{
    // Field names are searched through all columns before any caption, so a caption equal to
    // another column's field name does not hide that column.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].dataField.compare(name, Qt::CaseInsensitive) == 0)
            return GridColumn(this, i);
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].caption.compare(name, Qt::CaseInsensitive) == 0)
            return GridColumn(this, i);
    rterr::Raise(9);
}

void Grid::SetColumns(const QStringList& dataFields)
{
    QList<Column> columns;
    for (const QString& name : dataFields) {
        Column c;
        c.dataField = c.caption = name;
        columns << c;
    }
    columns_ = columns;
    ownColumns_ = true;
    ReBind();
}

// The raw value of the current row; Text gives the same cell as FormatText shows it.
Variant GridColumn::Value() const { return grid_->model_->cell(grid_->row_, index_); }

Variant GridColumn::ValueAt(long row) const { return grid_->model_->cell(row, index_); }

long GridColumn::FirstRowFrom(long row, const std::function<bool(const Variant&)>& test, DAO::RowTest passes) const
{
    const long rows = grid_->model_->rows;
    // A column with a field leaves the search to the recordset, which gets both tests. Array cells
    // and columns without a field are read one by one below and use only the first test.
    if (grid_->bound() && grid_->columns_[index_].field >= 0 && !grid_->shown_.isNothing()) {
        const long found = grid_->shown_.FirstRowWhere(std::max(row, 0L), grid_->columns_[index_].field, test, passes);
        // A row beyond those the grid shows counts as not found.
        return found < rows ? found : -1;
    }
    for (long r = std::max(row, 0L); r < rows; ++r)
        if (test(ValueAt(r)))
            return r;
    return -1;
}

QString GridColumn::Text() const { return grid_->model_->shown(grid_->row_, index_).toText(); }

QString GridColumn::Caption() const { return grid_->columns_[index_].caption; }

void GridColumn::Caption(const QString& caption)
{
    grid_->columns_[index_].caption = caption;
    emit grid_->model_->headerDataChanged(Qt::Horizontal, index_, index_);
}

int GridColumn::Alignment() const { return grid_->columns_[index_].alignment; }

void GridColumn::Alignment(int alignment)
{
    // This check relies on dbgLeft being the lowest and dbgGeneral the highest of the alignment
    // constants.
    if (alignment < dbgLeft || alignment > dbgGeneral)
        rterr::Raise(rterr::InvalidPropertyValue);
    grid_->columns_[index_].alignment = alignment;
    // The kept texts hold no alignment, so painting again is enough.
    grid_->viewport()->update();
}

QString GridColumn::DataField() const { return grid_->columns_[index_].dataField; }

void GridColumn::DataField(const QString& field)
{
    grid_->columns_[index_].dataField = field;
    grid_->ReBind();
}

double GridColumn::FontSize() const { return grid_->columns_[index_].fontSize; }

void GridColumn::FontSize(double points)
{
    grid_->columns_[index_].fontSize = points;
    emit grid_->model_->dataChanged(grid_->model_->index(0, index_),
                                    grid_->model_->index(std::max(0, int(grid_->model_->rows) - 1), index_));
}

double GridColumn::Width() const { return ToTwips(grid_->columnWidth(index_)); }

// The view keeps whole pixels, so a width read back may differ a little from the one set.
void GridColumn::Width(double twips) { grid_->setColumnWidth(index_, ToPixels(twips)); }

// ---- Look -------------------------------------------------------------------------

void Grid::MarqueeStyle(int style)
{
    marqueeStyle_ = style;
    viewport()->update();
}

void Grid::ScrollBars(int bars)
{
    scrollBars_ = bars;
    auto policy = [bars](int bit) {
        // Automatic is tested first because it is a mode of its own; the other values are read as
        // bits, one for each bar.
        if (bars == dbgAutomatic)
            return Qt::ScrollBarAsNeeded;
        return bars & bit ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    };
    setHorizontalScrollBarPolicy(policy(dbgHorizontal));
    setVerticalScrollBarPolicy(policy(dbgVertical));
}

void Grid::HeadLines(double lines)
{
    headLines_ = lines;
    horizontalHeader()->setVisible(lines > 0);
    // Fractions of a line are allowed: 1.5 lines of a 16 pixel font give 24 + 6 = 30 pixels. With
    // 0 lines the heading is hidden and its height left alone.
    if (lines > 0)
        horizontalHeader()->setFixedHeight(qRound(fontMetrics().height() * lines) + 6);
}

bool Grid::Visible() const { return vb::Visible(this); }

void Grid::Visible(bool visible) { vb::Visible(this, visible); }

void Grid::SetFocus() { SetControlFocus(this); }

// Overridden to do nothing, so that typed letters do not move the current row as Qt's own search
// would.
void Grid::keyboardSearch(const QString& search) { (void)search; }

// The view's own handling of the focus asks for the whole widget to be
// painted again, its scroll bars and headings with it; the grid lets it ask
// for the rows alone and paints again what it draws itself: the frame and
// the corner between the scroll bars.
void Grid::focusInEvent(QFocusEvent* event) { focusChanged(event, true); }

void Grid::focusOutEvent(QFocusEvent* event) { focusChanged(event, false); }

void Grid::focusChanged(QFocusEvent* event, bool in)
{
    // The attribute is set directly because setUpdatesEnabled would reach the child widgets too
    // and ask for a full repaint when switched back on. The old value is restored so that a grid
    // whose updates were already off stays so.
    const bool disabled = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled, true);
    if (in)
        QTableView::focusInEvent(event);
    else
        QTableView::focusOutEvent(event);
    setAttribute(Qt::WA_UpdatesDisabled, disabled);
    repaintFrame();
}

void Grid::repaintFrame()
{
    // Starts from the whole widget and takes away each visible child. A child that is a window of
    // its own is left out, since its geometry is in screen coordinates.
    QRegion own(rect());
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisible() && !w->isWindow())
            own -= w->geometry();
    update(own);
}

// ---- Mouse ---------------------------------------------------------------------------
// A click raises MouseDown on the press and MouseUp on the release, and only
// then moves the current row, so that both run before the row change.

void Grid::raiseMouse(QMouseEvent* event, int which)
{
    // The view hands on mouse events in the viewport's coordinates; the code gets them from the
    // grid's own corner, frame and headings included, in twips.
    const QPoint p = viewport()->mapTo(this, event->position().toPoint());
    RaiseMouseEvent(this, which == 0 ? ControlEvent::MouseDown : ControlEvent::MouseUp,
                    MouseButtons(event->button()), ShiftBits(event->modifiers()), float(ToTwips(p.x())),
                    float(ToTwips(p.y())));
}

void Grid::mousePressEvent(QMouseEvent* event)
{
    afterDoubleClick_ = false;
    QPointer<Grid> self(this);
    raiseMouse(event, 0);
    // The MouseDown handler may destroy the grid, after which no member may be touched.
    if (!self)
        return;
    // Only noted here, and the base class is not called, so the current row stays until the
    // release. The cell is looked up after MouseDown, in the rows as its handler left them.
    if (event->button() == Qt::LeftButton)
        pressed_ = indexAt(event->position().toPoint());
    event->accept();
}

void Grid::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<Grid> self(this);
    raiseMouse(event, 1);
    if (!self)
        return;
    const bool left = event->button() == Qt::LeftButton;
    const QPersistentModelIndex target = pressed_;
    pressed_ = QModelIndex();
    // The row is the one pressed, even if the button is released over another. This runs
    // currentChanged and with it the row change event, whose handler may also destroy the grid.
    if (left && target.isValid() && isEnabled())
        setCurrentIndex(target);
    if (!self)
        return;
    // Click comes after the row change, so its handler reads the new row. It is left out when the
    // button is released outside the rows.
    if (left && !afterDoubleClick_ && viewport()->rect().contains(event->position().toPoint()))
        RaiseControlEvent(this, ControlEvent::Click);
    if (self)
        afterDoubleClick_ = false;
    event->accept();
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends press, release, double click, release. The flag keeps that last release from
    // raising a second Click; it raises MouseUp but moves no row, as pressed_ was cleared by the
    // first release.
    afterDoubleClick_ = true;
    if (event->button() == Qt::LeftButton)
        RaiseControlEvent(this, ControlEvent::DblClick);
    event->accept();
}

void Grid::mouseMoveEvent(QMouseEvent* event)
{
    // No dragging out a selection: rows are marked by the code.
    event->accept();
}

} // namespace vb
