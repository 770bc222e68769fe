// The grid as the master forms and pick lists use it: bound to a Data
// control over a 500-row remarks table, following the recordset both ways,
// its bookmarks, marked rows and columns, the order of a click's events, and
// the unbound grid over an array object; the array object's bounds.
#include "platform/base/XArray.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "tests/support/TempDrive.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vb;

namespace {

// One log shared by the form's handlers and the test bodies. It lives outside the form, so SetUp
// can clear it before a form exists.
QStringList& GridLog()
{
    static QStringList log;
    return log;
}

// The handlers only write to GridLog, so the order of its lines is the order of the events. txtCd
// is there to take the focus away from the grid.
class GridForm : public Form {
public:
    GridForm()
    {
        setObjectName(QStringLiteral("GridForm"));
        resize(500, 400);
        txtCd = new QLineEdit(this);
        txtCd->setObjectName(QStringLiteral("txtCd"));
        dbgBik = new Grid(this);
        dbgBik->setObjectName(QStringLiteral("dbgBik"));
        dbgBik->setGeometry(0, 30, 480, 360);
        OnRowColChange(dbgBik, &GridForm::dbgBik_RowColChange);
        OnMouseDown(dbgBik, &GridForm::dbgBik_MouseDown);
        OnMouseUp(dbgBik, &GridForm::dbgBik_MouseUp);
        OnClick(dbgBik, &GridForm::dbgBik_Click);
        OnDblClick(dbgBik, &GridForm::dbgBik_DblClick);
        OnGotFocus(dbgBik, &GridForm::dbgBik_GotFocus);
        OnLostFocus(dbgBik, &GridForm::dbgBik_LostFocus);
        OnKeyDown(dbgBik, &GridForm::dbgBik_KeyDown);
    }
    // Writes the bookmark of the row left, the column left, then column 0 of the row now current:
    // "RowColChange:7:0>3" left bookmark 7 in column 0 for the row showing 3. Reading Columns(0)
    // inside the handler also proves that the grid already stands on the new row when the event
    // comes.
    void dbgBik_RowColChange(const Variant& LastRow, int LastCol)
    {
        GridLog() << QStringLiteral("RowColChange:%1:%2>%3").arg(LastRow.isNull() ? QStringLiteral("Null") : LastRow.toString())
                         .arg(LastCol).arg(dbgBik->Columns(0).Text());
    }
    void dbgBik_MouseDown(int, int, float, float) { GridLog() << QStringLiteral("MouseDown"); }
    void dbgBik_MouseUp(int, int, float, float) { GridLog() << QStringLiteral("MouseUp"); }
    void dbgBik_Click() { GridLog() << QStringLiteral("Click"); }
    void dbgBik_DblClick() { GridLog() << QStringLiteral("DblClick"); }
    void dbgBik_GotFocus() { GridLog() << QStringLiteral("GotFocus"); }
    void dbgBik_LostFocus() { GridLog() << QStringLiteral("LostFocus"); }
    void dbgBik_KeyDown(int& KeyCode, int) { GridLog() << QStringLiteral("KeyDown:%1").arg(KeyCode); }

    QLineEdit* txtCd;
    Grid* dbgBik;
    DataControl datBik;
};

// Ｎｏ counts from 1 and grid rows from 0, so with the whole table in order row r holds Ｎｏ r + 1;
// row 249 is Ｎｏ 250. The expected numbers in the tests rest on this.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRuntime();
        GridLog().clear();
        drive.mkdir(QStringLiteral("QTX/QUARVEL"));
        DAO::Database db = DAO::DBEngine.CreateDatabase(drive.path(QStringLiteral("QTX/QUARVEL/Delbrane.mdb")),
                                                         DAO::dbLangJapanese);
        db.Execute(QStringLiteral("CREATE TABLE 備考テーブル (Ｎｏ LONG, 備考内容 TEXT(40))"));
        // One transaction around the 500 inserts, so they are committed together and not one by
        // one.
        db.BeginTrans();
        for (int n = 1; n <= 500; ++n) {
            // Every tenth slot is Null, the rest hold a text.
            const QString text = n % 10 == 0 ? QStringLiteral("Null") : QStringLiteral("'備考%1'").arg(n);
            // The quotes belong to the text and not to the statement, so Null goes in bare as the
            // SQL value: n = 10 gives values(10, Null), n = 11 gives values(11, '備考11').
            db.Execute(QStringLiteral("INSERT into 備考テーブル(Ｎｏ, 備考内容) values(%1, %2)").arg(n).arg(text));
        }
        db.CommitTrans();
        // Closed before the Data control opens the same database for itself.
        db.Close();
        form = Forms::Get<GridForm>();
        form->datBik.setConnect(QStringLiteral("Access 2000;"));
        form->datBik.setDatabaseName(QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb"));
        // The order by fixes which record stands in which grid row.
        form->datBik.setRecordSource(QStringLiteral("SELECT * from 備考テーブル order by Ｎｏ"));
        form->dbgBik->DataSource(&form->datBik);
        form->Show();
        ProcessPending();
        // Drops the events of opening and showing, so a test's log begins with its own moves.
        GridLog().clear();
    }
    void TearDown() override { ResetRuntime(); }

    // Asks the control each time, because some tests give it another recordset; a handle kept from
    // before would still be the old one.
    DAO::Recordset rs() { return form->datBik.Recordset(); }
    // The current row's text changed through the control's recordset.
    void editCurrentText(const QString& text)
    {
        // Edit, the new value and Update go through one handle. Field 1 is 備考内容, the second column
        // of the table.
        DAO::Recordset r = rs();
        r.Edit();
        r.Fields(1).setValue(Variant(text));
        r.Update();
    }
    // The row of the view, not of the recordset. Tests compare it with the recordset's Ｎｏ to see
    // that the two agree.
    long gridRow() { return form->dbgBik->currentIndex().row(); }
    // Scrolls first, since visualRect is in viewport coordinates and the centre of a row out of
    // view could not be clicked.
    QPoint cellCentre(long row)
    {
        Grid* g = form->dbgBik;
        g->scrollTo(g->model()->index(int(row), 1));
        return g->visualRect(g->model()->index(int(row), 1)).center();
    }

    TempDrive drive;
    FormRef<GridForm> form;
};

TEST_F(GridTest, OpensOnTheFirstRowAndReadsOnlyTheRowsInView)
{
    Grid* g = form->dbgBik;
    EXPECT_EQ(g->RowCount(), 500);
    EXPECT_EQ(g->ColumnCount(), 2);
    EXPECT_EQ(gridRow(), 0);
    EXPECT_EQ(g->Columns(0).Value().toInteger(), 1);
    // A column is found by number or by name; until a caption is set, the field's name serves as
    // the caption.
    EXPECT_EQ(g->Columns(QStringLiteral("備考内容")).Text(), QStringLiteral("備考1"));
    EXPECT_EQ(g->Columns(1).Caption(), QStringLiteral("備考内容"));
    // No widget per row: the view's children stay few whatever the rows.
    EXPECT_LT(g->findChildren<QWidget*>().size(), 30);
}

TEST_F(GridTest, TheGridFollowsTheRecordsetAndTellsEveryMove)
{
    Grid* g = form->dbgBik;
    // Read before any move, as the first log line must name this row as the one left.
    const Variant first = g->Bookmark();
    rs().FindFirst(QStringLiteral("Ｎｏ = 250"));
    EXPECT_EQ(gridRow(), 249);
    EXPECT_EQ(g->Columns(0).Text(), QStringLiteral("250"));
    rs().MoveNext();
    EXPECT_EQ(gridRow(), 250);
    // A FindNext that finds the row already current makes no row change.
    rs().FindFirst(QStringLiteral("Ｎｏ = 251"));
    // BookmarkAt counts from 0, so 249 is the record with Ｎｏ 250.
    const QString b250 = rs().BookmarkAt(249);
    g->Bookmark(Variant(b250));
    EXPECT_EQ(rs()(QStringLiteral("Ｎｏ")).toInteger(), 250);
    // Four calls but three lines: the FindFirst for 251 found the current row and added none. Each
    // line names the row left, so the second has the bookmark of 250 and the third that of 251.
    EXPECT_EQ(GridLog(), (QStringList{QStringLiteral("RowColChange:%1:0>250").arg(first.toString()),
                                      QStringLiteral("RowColChange:%1:0>251").arg(rs().BookmarkAt(249)),
                                      QStringLiteral("RowColChange:%1:0>250").arg(rs().BookmarkAt(250))}));
    // A bookmark that names no row is refused and moves nothing.
    try {
        g->Bookmark(Variant(QStringLiteral("999999")));
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        // 380 is Visual Basic's invalid property value.
        EXPECT_EQ(e.number(), 380);
    }
    EXPECT_EQ(gridRow(), 249);
}

TEST_F(GridTest, TypedCharactersDoNotMoveTheList)
{
    Grid* g = form->dbgBik;
    const int before = gridRow();
    // A Qt item view by default searches its rows for typed text, and 9 would match Ｎｏ 9 in row 8.
    // The grid must stay where it is, and the recordset with it.
    for (Qt::Key key : {Qt::Key_9, Qt::Key_2, Qt::Key_A})
        QTest::keyClick(g, key);
    vb::ProcessPending();
    EXPECT_EQ(gridRow(), before);
    EXPECT_EQ(rs()(QStringLiteral("Ｎｏ")).toInteger(), before + 1);
}

TEST_F(GridTest, AClickMovesTheRecordsetAfterItsMouseEvents)
{
    Grid* g = form->dbgBik;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(3));
    ProcessPending();
    EXPECT_EQ(rs()(QStringLiteral("Ｎｏ")).toInteger(), 4);
    EXPECT_EQ(gridRow(), 3);
    // Keeps the mouse, row change and click lines. GotFocus is checked apart, so its place in the
    // order is left open; the ^ would also keep DblClick out.
    const QStringList log = GridLog().filter(QRegularExpression(QStringLiteral("^(Mouse|Row|Click)")));
    // The row changes after MouseUp and before Click, so a MouseDown or MouseUp handler still sees
    // the old row and a Click handler the new one.
    EXPECT_EQ(log, (QStringList{QStringLiteral("MouseDown"), QStringLiteral("MouseUp"),
                                QStringLiteral("RowColChange:%1:0>4").arg(rs().BookmarkAt(0)), QStringLiteral("Click")}));
    EXPECT_TRUE(GridLog().contains(QStringLiteral("GotFocus")));

    // Keys reach KeyDown and move the row as the user pages.
    GridLog().clear();
    QTest::keyClick(g, Qt::Key_Down);
    ProcessPending();
    EXPECT_EQ(rs()(QStringLiteral("Ｎｏ")).toInteger(), 5);
    // KeyDown comes before the row change it causes. 40 is Visual Basic's code for the down arrow,
    // not the value of Qt::Key_Down.
    EXPECT_EQ(GridLog().first(), QStringLiteral("KeyDown:40"));
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    ProcessPending();
    EXPECT_EQ(rs()(QStringLiteral("Ｎｏ")).toInteger(), 500);

    // A double click: the click of its first press, then DblClick.
    GridLog().clear();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(490));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(490));
    ProcessPending();
    // count compares whole entries, so DblClick is not taken for a Click. The two calls together
    // give one Click: the double click adds only its DblClick.
    EXPECT_EQ(GridLog().count(QStringLiteral("Click")), 1);
    EXPECT_EQ(GridLog().count(QStringLiteral("DblClick")), 1);
    EXPECT_EQ(rs()(QStringLiteral("Ｎｏ")).toInteger(), 491);

    form->txtCd->setFocus();
    ProcessPending();
    EXPECT_TRUE(GridLog().contains(QStringLiteral("LostFocus")));
}

TEST_F(GridTest, GetBookmarkIsNullBeyondTheEndsAndSettingItGoesPastThatEnd)
{
    Grid* g = form->dbgBik;
    // GetBookmark takes an offset from the current row: from row 0, -1 is before the first record
    // and gives Null, while 20 is row 20.
    EXPECT_TRUE(g->GetBookmark(-1).isNull());
    EXPECT_EQ(g->GetBookmark(20).toString(), rs().BookmarkAt(20));
    // PgUp at the top: before the first record, which MoveFirst mends.
    g->Bookmark(g->GetBookmark(-20));
    EXPECT_TRUE(rs().Bof());
    EXPECT_EQ(gridRow(), 0);
    rs().MoveLast();
    EXPECT_EQ(gridRow(), 499);
    EXPECT_EQ(g->GetBookmark(-499).toString(), rs().BookmarkAt(0));
    EXPECT_TRUE(g->GetBookmark(1).isNull());
    // From row 499, 20 rows on is past the end, so the recordset goes to Eof as it went to Bof
    // above. The grid itself stays on the last row, and MoveLast brings the recordset back to it.
    g->Bookmark(g->GetBookmark(20));
    EXPECT_TRUE(rs().Eof());
    EXPECT_EQ(gridRow(), 499);
    rs().MoveLast();
    EXPECT_EQ(g->Columns(0).Text(), QStringLiteral("500"));
}

TEST_F(GridTest, SelBookmarksMarkRowsOldestFirst)
{
    Grid* g = form->dbgBik;
    SelectedRows sel = g->SelBookmarks();
    EXPECT_EQ(sel.Count(), 0);
    // Marks row 0, then row 5, then row 0 again, which adds nothing; hence a count of 2.
    sel.Add(g->Bookmark());
    sel.Add(g->GetBookmark(5));
    sel.Add(g->Bookmark());   // already marked
    EXPECT_EQ(sel.Count(), 2);
    EXPECT_TRUE(g->IsSelected(Variant(rs().BookmarkAt(5))));
    // Index 0 is the oldest mark, here row 0. Row 5 then moves up to index 0, which is why the
    // next Remove also takes 0.
    sel.Remove(0);
    EXPECT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Item(0).toString(), rs().BookmarkAt(5));
    EXPECT_FALSE(g->IsSelected(Variant(rs().BookmarkAt(0))));
    sel.Remove(0);
    // With no marks left, even index 0 is out of range. Error 9 is Visual Basic's subscript out of
    // range.
    for (int bad : {0, -1}) {
        try {
            sel.Remove(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
}

// What the list's viewport paints after a change.
class PaintedRegion : public QObject {
public:
    // Adds up every paint until a step resets it, as one change may come as several paint events.
    QRegion region;
    // Returns false so that the viewport still gets its events and paints as usual.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// A mark or a move changes the look of its rows alone, and only those are
// painted again; anything that may change what a row holds (an edit through
// the recordset, a write through another handle, a requery) paints them all.
TEST_F(GridTest, AMarkOrAMoveRepaintsItsRowsAndAnEditEveryRow)
{
    Grid* g = form->dbgBik;
    // Lets paints still waiting from the opening finish, or they would count for the first step.
    ProcessPending();
    PaintedRegion painted;
    g->viewport()->installEventFilter(&painted);
    // The row's whole width in viewport coordinates, the same ones the paint regions use.
    const auto rowRect = [g](int row) {
        return QRect(0, g->rowViewportPosition(row), g->viewport()->width(), g->rowHeight(row));
    };
    // Row 12 is also Ｎｏ 13, the record writeRow13 changes, so its text can be checked at the end.
    constexpr int Elsewhere = 12;   // a row in view that no step touches
    // Writes through the database and not the recordset. The grid is expected to take notice at
    // the next move, as the step that uses it shows.
    const auto writeRow13 = [this](const char* text) {
        form->datBik.Database().Execute(QStringLiteral("UPDATE 備考テーブル SET 備考内容 = '%1' WHERE Ｎｏ = 13").arg(QString::fromUtf8(text)));
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        // Rows outside this list are not checked, apart from Elsewhere, which stands for all the
        // others.
        std::vector<int> rows;  // the rows that must be painted again; empty for none
        bool all;               // every row painted again
    };
    // The order matters, as each step starts where the last one ended. The current row goes 0, 1,
    // 2, is edited there, then goes to 3, 4 and, with the requery, back to 0. A move paints both
    // the row left and the row entered. The offsets 3 and 6 are row numbers only because row 0 is
    // still current when they are used.
    const Step steps[] = {
        {"add row 3", [g] { g->SelBookmarks().Add(g->GetBookmark(3)); }, {3}, false},
        {"add row 3 again", [g] { g->SelBookmarks().Add(g->GetBookmark(3)); }, {}, false},
        {"add row 6", [g] { g->SelBookmarks().Add(g->GetBookmark(6)); }, {6}, false},
        {"remove the oldest", [g] { g->SelBookmarks().Remove(0); }, {3}, false},
        {"the marks looked at",
         [g] {
             // Removing the oldest took row 3 and left row 6. Asking about marks must paint
             // nothing.
             EXPECT_TRUE(g->IsSelected(g->GetBookmark(6)));
             EXPECT_FALSE(g->IsSelected(g->GetBookmark(3)));
         },
         {},
         false},
        {"the recordset moves", [this] { rs().MoveNext(); }, {0, 1}, false},
        {"the user moves", [g] { QTest::keyClick(g, Qt::Key_Down); }, {1, 2}, false},
        {"the current row edited", [this] { editCurrentText(QStringLiteral("書き換え")); },
         {2},
         true},
        {"another handle writes, then a move", [this, writeRow13] { writeRow13("別の手"); rs().MoveNext(); }, {2, 3}, true},
        {"a move after nothing was written", [this] { rs().MoveNext(); }, {3, 4}, false},
        {"a requery", [this] { rs().Requery(); }, {0}, true},
    };
    for (const Step& step : steps) {
        // Cleared before the change; ProcessPending then delivers the paints the change asked for.
        painted.region = QRegion();
        step.change();
        ProcessPending();
        // Here no paint at all is allowed, not even of the row named in the step.
        if (step.rows.empty()) {
            EXPECT_TRUE(painted.region.isEmpty()) << step.what;
            continue;
        }
        // QRegion::contains with a rectangle is true when the two overlap, so this asks that the
        // row was painted at least in part.
        for (int row : step.rows)
            EXPECT_TRUE(painted.region.contains(rowRect(row))) << step.what << " row " << row;
        // Checks both ways: row 12 must be painted when everything is, and must not be when only
        // the listed rows are.
        EXPECT_EQ(painted.region.intersects(rowRect(Elsewhere)), step.all) << step.what;
    }
    // Row 2 was current when edited, and row 12 was written by the other handle; both texts must
    // still be there after the requery.
    EXPECT_EQ(g->model()->data(g->model()->index(2, 1)).toString(), QStringLiteral("書き換え"));
    EXPECT_EQ(g->model()->data(g->model()->index(Elsewhere, 1)).toString(), QStringLiteral("別の手"));
    g->viewport()->removeEventFilter(&painted);
}

// The texts FormatText gave for painted rows are painted again without
// running it again, until the rows change: an edit, a write through another
// handle, another recordset, Refresh or another procedure show the new text.
TEST_F(GridTest, PaintedTextsAreKeptUntilTheRowsChange)
{
    Grid* g = form->dbgBik;
    // The procedure holds calls and mark by reference: raising one shows that it ran, and changing
    // the other alters its result without the grid being told.
    int calls = 0;
    QString mark = QStringLiteral("«");
    // Column 1 is formatted for painting alone (the form's row change reads
    // column 0 as text).
    g->FormatText([&calls, &mark](int ColIndex, Variant& Value) {
        if (ColIndex != 1)
            return;
        // Counted before the Null test, so a Null cell counts as a run too, though its value is
        // left alone.
        ++calls;
        if (!Value.isNull())
            Value = Variant(mark + Value.toText());
    });
    const auto shown = [g](int row) { return g->model()->data(g->model()->index(row, 1)).toString(); };
    g->viewport()->repaint();
    EXPECT_EQ(shown(0), QStringLiteral("«備考1"));
    // Taken after shown(0), so it does not matter whether that read ran the procedure. From here
    // on neither a repaint nor a move may raise the count.
    const int firstPaint = calls;
    EXPECT_GT(firstPaint, 0);
    g->viewport()->repaint();
    // Also makes row 1 current, the row the first step below edits.
    rs().MoveNext();   // a move changes no text
    g->viewport()->repaint();
    EXPECT_EQ(calls, firstPaint);

    struct Step {
        const char* what;
        std::function<void()> change;
        int row;
        const char* text;
    };
    // The steps run in order on one grid. Ｎｏ 3 is row 2. Changing mark is not enough by itself, so
    // that step calls Refresh. The procedure put in next captures nothing and is still there for
    // the last step.
    const Step steps[] = {
        {"the current row edited", [this] { editCurrentText(QStringLiteral("書き換え")); },
         1, "«書き換え"},
        {"another handle writes",
         [this] { form->datBik.Database().Execute(QStringLiteral("UPDATE 備考テーブル SET 備考内容 = '別の手' WHERE Ｎｏ = 3")); },
         2, "«別の手"},
        {"Refresh after the procedure changed", [&mark, g] { mark = QStringLiteral("»"); g->Refresh(); }, 0, "»備考1"},
        {"another procedure", [g] { g->FormatText([](int, Variant& Value) { Value = Variant(Value.toText() + "!"); }); }, 0, "備考1!"},
        {"another recordset",
         [this] {
             form->datBik.setRecordset(form->datBik.Database().OpenRecordset(
                 QStringLiteral("SELECT * from 備考テーブル order by Ｎｏ DESC"), dbOpenDynaset));
         },
         0, "!"},   // slot 500 is Null
    };
    for (const Step& step : steps) {
        step.change();
        ProcessPending();
        g->viewport()->repaint();
        EXPECT_EQ(shown(step.row), QString::fromUtf8(step.text)) << step.what;
    }
    // In descending order row 0 is Ｎｏ 500, whose Null becomes only "!", and row 1 is Ｎｏ 499.
    EXPECT_EQ(shown(1), QStringLiteral("備考499!"));
}

TEST_F(GridTest, ColumnsGiveValueAndTextWithNullAsEmpty)
{
    Grid* g = form->dbgBik;
    // Ｎｏ 10 is the first record with a Null text: Value keeps the Null, Text and the painted cell
    // give an empty string. Row 10 after it shows that only that cell is empty.
    rs().FindFirst(QStringLiteral("Ｎｏ = 10"));
    EXPECT_TRUE(g->Columns(1).Value().isNull());
    EXPECT_EQ(g->Columns(1).Text(), QString());
    EXPECT_EQ(g->model()->index(9, 1).data().toString(), QString());
    EXPECT_EQ(g->model()->index(10, 1).data().toString(), QStringLiteral("備考11"));
    g->Columns(0).Caption(QStringLiteral("コード"));
    g->Columns(0).Alignment(dbgRight);
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("コード"));
    // The column is now found under its new caption.
    EXPECT_EQ(g->Columns(QStringLiteral("コード")).ColIndex(), 0);
    EXPECT_TRUE(g->model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    // With two columns, 2 is one past the last; an unknown name fails with the same error.
    for (auto get : {std::function<void()>([g] { g->Columns(2); }), std::function<void()>([g] { g->Columns(QStringLiteral("無い")); })}) {
        try {
            get();
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
}

TEST_F(GridTest, ReBindShowsTheRecordsetThatReplacedTheControlsOne)
{
    Grid* g = form->dbgBik;
    // A second database handle, so the edit to Ｎｏ 3 does not pass through the grid's own
    // recordset.
    DAO::Database db = DAO::OpenDatabase(QStringLiteral("\\QTX\\QUARVEL\\Delbrane.mdb"));
    DAO::Recordset edit = db.OpenRecordset(QStringLiteral("SELECT [Ｎｏ], [備考内容] FROM 備考テーブル WHERE Ｎｏ = 3"));
    edit.Edit();
    edit.Fields(QStringLiteral("備考内容")).setValue(Variant(QStringLiteral("改")));
    edit.Update();
    edit.Close();
    // Marks stay while the grid shows the same recordset, and go with it:
    // the rows of another one are not the rows that were marked.
    g->SelBookmarks().Add(g->GetBookmark(1));
    g->ReBind();
    EXPECT_EQ(g->SelBookmarks().Count(), 1);
    // Leaves Ｎｏ 101 to 500, so 400 rows, and Ｎｏ 103 is now row 2.
    form->datBik.setRecordset(db.OpenRecordset(QStringLiteral("SELECT * FROM 備考テーブル WHERE Ｎｏ > 100")));
    form->datBik.Refresh();
    g->ReBind();
    g->Refresh();
    EXPECT_EQ(g->SelBookmarks().Count(), 0);
    // Row 1 was marked in the old recordset; no background means that its position did not carry
    // the mark over.
    EXPECT_FALSE(g->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(g->RowCount(), 400);
    EXPECT_EQ(g->Columns(0).Text(), QStringLiteral("101"));
    rs().FindFirst(QStringLiteral("Ｎｏ = 103"));
    EXPECT_EQ(gridRow(), 2);
    // Back on the whole table, the edit shows.
    form->datBik.setRecordset(db.OpenRecordset(QStringLiteral("SELECT * FROM 備考テーブル")));
    g->ReBind();
    EXPECT_EQ(g->RowCount(), 500);
    EXPECT_EQ(g->model()->index(2, 1).data().toString(), QStringLiteral("改"));
    db.Close();
}

TEST_F(GridTest, UnboundOverAnArrayObject)
{
    XArray refs;
    // Row bounds 0 to 499, column bounds 0 to 1, both ends included: 500 rows of two columns.
    refs.ReDim(0, 499, 0, 1);
    for (int r = 0; r <= 499; ++r) {
        refs.Value(r, 0, Variant(r + 1));
        // Even rows get a text and odd rows an empty one, so row 0 holds 工事1.
        refs.Value(r, 1, Variant(r % 2 ? QString() : QStringLiteral("工事%1").arg(r + 1)));
    }
    Grid* g = form->dbgBik;
    g->Array(refs);
    EXPECT_EQ(g->RowCount(), 500);
    EXPECT_EQ(g->Columns(1).Text(), QStringLiteral("工事1"));
    // Over an array the bookmark is the array's own row index. Row 7 holds 8 in column 0, one row
    // on is bookmark 8, and 7 + 493 = 500 is past the upper bound 499.
    g->Bookmark(Variant(7));
    EXPECT_EQ(g->Columns(0).Value().toInteger(), 8);
    EXPECT_EQ(g->GetBookmark(1).toInteger(), 8);
    EXPECT_TRUE(g->GetBookmark(493).isNull());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(2));
    ProcessPending();
    EXPECT_EQ(g->Bookmark().toInteger(), 2);
    EXPECT_TRUE(GridLog().contains(QStringLiteral("RowColChange:7:0>3")));
    // What the code writes shows after Refresh; a smaller array too.
    refs.Value(2, 1, Variant(QStringLiteral("改")));
    // The lower bound is now 1, so view row 0 is array row 1. No second call to Array is made: the
    // grid shows the same array object, and Refresh is enough.
    refs.ReDim(1, 3, 0, 1);
    refs.Value(1, 1, Variant(QStringLiteral("一")));
    g->Refresh();
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->model()->index(0, 1).data().toString(), QStringLiteral("一"));
    // The grid stays on view row 2, which with a lower bound of 1 is array row 3.
    EXPECT_EQ(g->GetBookmark(0).toInteger(), 3);
}

// Rows moved down and up over themselves: each cell goes with its row, the
// rows left behind are Empty.
TEST(XArrayTest, RowsMoveWholeAndLeaveEmptyRows)
{
    XArray a;
    a.ReDim(1, 5, 0, 1);
    // Row 2 holds 20 and 21, so every cell tells where it came from. The refill is needed because
    // each move leaves its rows changed.
    const auto fill = [&] {
        for (int row = 1; row <= 5; ++row)
            for (int column = 0; column <= 1; ++column)
                a.Value(row, column, Variant(row * 10 + column));
    };
    // An Empty cell gives no text, so an Empty row reads as a lone comma.
    const auto rows = [&] {
        QStringList texts;
        for (int row = 1; row <= 5; ++row)
            texts << a.Value(row, 0).toText() + QLatin1Char(',') + a.Value(row, 1).toText();
        return texts.join('|');
    };
    fill();
    // The arguments are first row, target row and count. Rows 2 to 4 go to 3 to 5 and overlap
    // their target: the old row 5 is lost and only row 2 is left Empty. Copying from the top down
    // would overwrite row 3 before it was read.
    a.MoveRows(2, 3, 3);
    EXPECT_EQ(rows(), QStringLiteral("10,11|,|20,21|30,31|40,41"));
    fill();
    // The overlap's other direction: rows 3 and 4 go up to 1 and 2, and row 5 stays as it was.
    a.MoveRows(3, 1, 2);
    EXPECT_EQ(rows(), QStringLiteral("30,31|40,41|,|,|50,51"));
    fill();
    // Source and target do not meet here, so both source rows end up Empty and row 3 is untouched.
    a.MoveRows(1, 4, 2);
    EXPECT_EQ(rows(), QStringLiteral(",|,|30,31|10,11|20,21"));
    // A move onto itself must not empty the rows, and a count of 0 does nothing.
    a.MoveRows(2, 2, 3);
    a.MoveRows(5, 1, 0);
    EXPECT_EQ(rows(), QStringLiteral(",|,|30,31|10,11|20,21"));
}

TEST(XArrayTest, BoundsCountsAndErrors)
{
    XArray a;
    // Before any ReDim the count is 0, not an error.
    EXPECT_EQ(a.Count(1), 0);
    a.ReDim(1, 200, 0, 7);
    EXPECT_EQ(a.Count(1), 200);
    // Dimension 1 is the rows and 2 the columns; 0 to 7 makes 8.
    EXPECT_EQ(a.Count(2), 8);
    EXPECT_EQ(a.LowerBound(1), 1);
    EXPECT_EQ(a.UpperBound(1), 200);
    EXPECT_EQ(a.UpperBound(2), 7);
    EXPECT_TRUE(a.Value(200, 7).isEmpty());
    // A copy shares its cells and bounds with the original: a write through shared is seen in a,
    // and the ReDim of a below is seen in shared.
    XArray shared = a;
    shared.Value(5, 2, Variant(QStringLiteral("x")));
    EXPECT_EQ(a.Value(5, 2).toString(), QStringLiteral("x"));
    // An upper bound one below the lower makes an array with no rows. ReDim(5, 3, ...) in the list
    // below goes further under and is refused.
    a.ReDim(0, -1, 0, 1);
    EXPECT_EQ(shared.Count(1), 0);

    // The first case needs a as the ReDim above left it, without rows. The others go one past a
    // bound, name a dimension other than 1 or 2, or move rows outside the array: rows 2 and 3
    // moved to 3 would need a row 4, and row 0 lies below the lower bound 1.
    const std::vector<std::function<void()>> bad = {
        [&] { a.Value(0, 0); },
        [&] { XArray b; b.ReDim(1, 3, 0, 1); b.Value(0, 0); },
        [&] { XArray b; b.ReDim(1, 3, 0, 1); b.Value(4, 1); },
        [&] { XArray b; b.ReDim(1, 3, 0, 1); b.Value(1, 2, Variant(1)); },
        [&] { a.Count(3); },
        [&] { a.LowerBound(0); },
        [&] { a.ReDim(5, 3, 0, 1); },
        [&] { XArray b; b.ReDim(1, 3, 0, 1); b.MoveRows(2, 3, 2); },
        [&] { XArray b; b.ReDim(1, 3, 0, 1); b.MoveRows(0, 1, 1); },
    };
    // The cases have no names, so a failure is told by its index, counted from 0.
    for (std::size_t i = 0; i < bad.size(); ++i) {
        try {
            bad[i]();
            ADD_FAILURE() << "no error in case " << i;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 9) << i;
            EXPECT_EQ(e.description(), QStringLiteral("インデックスが有効範囲にありません。"));
        }
    }
}

} // namespace
