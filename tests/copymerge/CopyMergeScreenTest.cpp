// コピー and まとめ on the search screen, driven with keys as a user does: an
// estimate copied into an invoice, the refusals of the copy, three invoices
// merged into one and the merge's refusals; the copied and the merged
// document opened on the entry screen and printed.
#include <cmath>
#include <utility>
#include <vector>

#include <QEvent>
#include <QGroupBox>
#include <QListWidget>

#include "entry/EntryPrintSource.h"
#include "entry/Quarvelsho.h"
#include "platform/db/Transaction.h"
#include "print/PrintLayout.h"
#include "tests/search/SearchFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/KillHarness.h"

using namespace vb;

namespace {

const QString Estimate = QStringLiteral("見積書");
const QString Invoice = QStringLiteral("請求書");

class CopyMergeScreen : public SearchTest {
protected:
    QString File() const { return drive->path(QStringLiteral("QTX/QUARVEL/Delbrane.mdb")); }

    // A document with 外税 10% whose lines are `amounts` (each a multiple of
    // ten, so the tax is exact), texts with quotes and a free-text line.
    static void StoreTaxed(const QString& kind, long number, const std::vector<long>& amounts,
                           const QString& job = QStringLiteral("倉庫'改修' %1"))
    {
        DocumentToSave d;
        d.kind = kind;
        d.number = number;
        d.issueDate = QStringLiteral("2024/05/02");
        d.validDate = QStringLiteral("2024/06/20");
        d.customerNo = 3;
        d.customerName = QStringLiteral("アオキ工務店");
        d.jobNo = 4;
        d.jobName = job;
        d.taxClass = 1;
        d.taxRate = 10;
        d.remarkNo[0] = 2;
        d.remarkText[0] = QStringLiteral("支払は'月末'締め");
        LineBuffer lines;
        int line = 0;
        for (long amount : amounts) {
            ++line;
            lines.SetCell(line, ColNumber, line);
            lines.SetCell(line, ColCode, 5);
            lines.SetCell(line, ColText, QStringLiteral("足場 \"%1\" 'No.%2'").arg(number).arg(line));
            lines.SetCell(line, ColQuantity, 1);
            lines.SetCell(line, ColUnit, QStringLiteral("式"));
            lines.SetCell(line, ColPrice, amount);
            lines.SetCell(line, ColAmount, amount);
        }
        ++line;
        lines.SetCell(line, ColNumber, line);
        lines.SetCell(line, ColCode, 999);
        lines.SetCell(line, ColText, QStringLiteral("※ 工期 '6月' まで"));
        lines.SetLineCount(line);
        SaveDocument(DbConnection, d, lines);
    }

    static QString Header(const QString& kind, const QString& column, long number)
    {
        ADODB::Recordset rs = DbConnection.ExecuteQuery("SELECT " + column + " FROM " + kind + "テーブル WHERE " + kind
                                                        + "Ｎｏ = " + QString::number(number));
        const QString text = rs.Eof() ? QStringLiteral("<none>") : FieldText(rs.Fields(0));
        rs.Close();
        return text;
    }

    // Moves the grid (which has the focus) with the arrow keys until it
    // stands on document `number`.
    static void GridTo(DataSelect& f, long number)
    {
        Grid* grid = ResultGrid(f);
        Form::SetFocus(grid);
        ProcessPending();
        for (int i = 0; i < 20 && Box(f, "TxtNumber")->text() != QString::number(number); ++i) {
            const bool below = Box(f, "TxtNumber")->text().toLong() < number;
            QTest::keyClick(grid, below ? Qt::Key_Down : Qt::Key_Up);
            ProcessPending();
        }
        ASSERT_EQ(Box(f, "TxtNumber")->text(), QString::number(number));
    }

    // The copy frame set with keys: the target chosen in the list, the copy
    // date typed and Enter to the copy button.
    static void SetCopy(DataSelect& f, int targetDowns, const QString& y, const QString& m, const QString& d)
    {
        QComboBox* target = Combo(f, "CmbKubun");
        Form::SetFocus(target);
        ProcessPending();
        for (int i = 0; i < targetDowns; ++i)
            QTest::keyClick(target, Qt::Key_Down);
        QTest::keyClick(target, Qt::Key_Return);
        ProcessPending();
        const QStringList parts{y, m, d};
        for (const QString& part : parts) {
            QWidget* box = f.ActiveControl();
            static_cast<QLineEdit*>(box)->clear();
            Type(box, part);
            QTest::keyClick(box, Qt::Key_Return);
            ProcessPending();
        }
    }

    void PressAnswering(DataSelect& f, Qt::Key key, std::initializer_list<int> answers)
    {
        NewScript();
        for (int answer : answers)
            script->answer(answer);
        Press(f, key);
    }

    // まとめ's frame opened with F4, the list's third row picked with a click
    // and the second with Up.
    void PickThirdAndSecondForMerge(DataSelect& f)
    {
        PressAnswering(f, Qt::Key_F4, {});
        Grid* grid = ResultGrid(f);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(2, 1)).center());
        ProcessPending();
        Form::SetFocus(grid);
        ProcessPending();
        QTest::keyClick(grid, Qt::Key_Up);
        ProcessPending();
        ASSERT_EQ(ListCount(Control<QListWidget>(f, "LstMatome")), 2);
    }

    static void ExpectButtonsWork(const DataSelect& f)
    {
        EXPECT_FALSE(f.ButtonsLocked());
        for (const char* name : {"scmCOPY", "scmSELECT", "SSCmdMatome", "scmCANCEL"})
            EXPECT_TRUE(Button(f, name)->isEnabled()) << name;
    }

    // The document on the grid's row opened on the entry screen with F1 and
    // printed there on the recorded printer; back on the search screen
    // afterwards. The screen's total with tax, the printed row 29 and the
    // page-1 amount must all be the stored 合計金額.
    void OpenAndPrint(DataSelect& f, const QString& kind, long number, int lines)
    {
        GridTo(f, number);
        NewScript();
        Press(f, Qt::Key_F1);
        QPointer<Quarvelsho> entry = Forms::Find<Quarvelsho>();
        ASSERT_TRUE(entry && entry->Visible());
        EXPECT_EQ(Text(Box(*entry, "txtQvarNo")), QString::number(number));
        EXPECT_EQ(entry->Lines().LineCount(), lines);
        const Currency stored = CCur(Variant(Header(kind, QStringLiteral("合計金額"), number)));
        const QString total = Format(Variant(stored), QStringLiteral("#,##0"));
        EXPECT_EQ(Label(*entry, "lblInTaxAmo"), total);

        NewScript();
        script->answer(vbYes);
        script->answer(vbOK);
        script->answer(vbNo);
        QTest::mouseClick(Button(*entry, "cmdPrint"), Qt::LeftButton);
        ProcessPending();
        const PrintJobRecord& job = Printer().LastJob();
        ASSERT_TRUE(job.completed);
        const PrintLayout layout = DocumentLayout(kind, EntryPrintSource::ScreenStyle());
        const PrintedPage& last = job.pages.back();
        QString row29;
        for (const PrintedText& t : last.texts)
            if (std::abs(t.x - layout.AmountX()) < 1e-6 && std::abs(t.y - layout.RowTextY(29)) < 1e-6)
                row29 = t.text.trimmed();
        EXPECT_EQ(row29, total);
        QString pageOne;
        for (const PrintedText& t : job.pages.front().texts)
            if (t.text.startsWith(QStringLiteral("金額 ")))
                pageOne = t.text.mid(3).trimmed();
        EXPECT_EQ(pageOne, QString(QChar(0x00A5)) + total);
        // "No" to the next document: back on the search screen.
        EXPECT_FALSE(entry->Visible());
        EXPECT_TRUE(f.Visible());
    }
};

TEST_F(CopyMergeScreen, AnEstimateCopiedIntoAnInvoiceByKeysOpensAndPrints)
{
    StoreTaxed(Estimate, 6, {1000, 2500, 40});
    const killharness::StoredDocument source = killharness::Stored(File(), Estimate, 6);
    DataSelect& f = Open();
    GridTo(f, 6);
    // 請求書 is the fifth entry of the copy list; 令和 6/7/1.
    SetCopy(f, 4, QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("1"));
    EXPECT_EQ(f.ActiveControl(), Button(f, "scmCOPY"));
    EXPECT_EQ(Label(f, "Msg1"), QStringLiteral("選択した先へ、コピー実行します"));
    EXPECT_EQ(f.SearchDates[2], QStringLiteral("2024/07/01"));

    // Cancel at the question writes nothing.
    PressAnswering(f, Qt::Key_F11, {vbCancel});
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 1);
    ExpectButtonsWork(f);

    PressAnswering(f, Qt::Key_F11, {vbOK});
    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
    const auto& question = script->boxes()[0];
    EXPECT_EQ(question.prompt,
              QStringLiteral("見積書データを 「請求書ＮＯ」： 3，「発行日」： 令和06年07月01日 で請求書にコピーしますか？"));
    EXPECT_EQ(question.title, QStringLiteral("コピー・確認"));
    EXPECT_EQ(question.buttonSet(), vbOKCancel);
    EXPECT_EQ(question.icon(), vbInformation);
    ExpectButtonsWork(f);

    // Invoice 3: the copy date, the validity date one month on (the stored
    // one is less than a month after it), every other column and every line
    // as stored.
    const killharness::StoredDocument copy = killharness::Stored(File(), Invoice, 3);
    ASSERT_EQ(copy.header.size(), 1);
    for (int column = 0; column <= 20; ++column) {
        QString expected = source.header[0].section('|', column, column);
        if (column == 0)
            expected = QStringLiteral("1:3");
        if (column == 1)
            expected = QStringLiteral("3:2024/07/01");
        if (column == 6)
            expected = QStringLiteral("3:2024/08/01");
        if (column == 20)
            expected = QStringLiteral("5:");
        EXPECT_EQ(copy.header[0].section('|', column, column), expected) << column;
    }
    ASSERT_EQ(copy.lines.size(), 4);
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(copy.lines[line].section('|', 1), source.lines[line].section('|', 1)) << line;
    EXPECT_EQ(killharness::Stored(File(), Estimate, 6).lines, source.lines);
    // The copy frame keeps its settings for the next copy.
    EXPECT_EQ(Text(Combo(f, "CmbKubun")), Invoice);

    // The invoices listed, the copy opened on the entry screen and printed.
    NewScript();
    script->answer(vbOK);
    Click(Button(f, "scmSeikyu"));
    ASSERT_EQ(Numbers(f), (QStringList{"2", "3"}));
    OpenAndPrint(f, Invoice, 3, 4);
}

TEST_F(CopyMergeScreen, ACopyAfterASearchCopiesTheRowTheListStandsOn)
{
    StoreTaxed(Estimate, 6, {1000, 2500, 40});
    StoreTaxed(Estimate, 7, {300});
    DataSelect& f = Open();
    GridTo(f, 7);
    // F9 searches again: the list stands on its first row, whose number the
    // box shows.
    PressAnswering(f, Qt::Key_F9, {});
    const QStringList numbers = Numbers(f);
    ASSERT_GE(numbers.size(), 2);
    ASSERT_NE(numbers.first(), QStringLiteral("7"));
    EXPECT_EQ(Box(f, "TxtNumber")->text(), numbers.first());
    SetCopy(f, 4, QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("1"));
    PressAnswering(f, Qt::Key_F11, {vbOK});
    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
    // Invoice 3 holds the lines of the first row's estimate, not 7's.
    const killharness::StoredDocument shown = killharness::Stored(File(), Estimate, numbers.first().toLong());
    const killharness::StoredDocument copy = killharness::Stored(File(), Invoice, 3);
    ASSERT_EQ(copy.lines.size(), shown.lines.size());
    for (qsizetype line = 0; line < copy.lines.size(); ++line)
        EXPECT_EQ(copy.lines[line].section('|', 1), shown.lines[line].section('|', 1)) << line;
}

TEST_F(CopyMergeScreen, ARefusedCopyDateStopsTheCopy)
{
    DataSelect& f = Open();
    GridTo(f, 2);
    SetCopy(f, 4, QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("1"));
    ASSERT_EQ(f.SearchDates[2], QStringLiteral("2024/07/01"));
    // 2/30 refused on the way to the button, and again by F11 from the year
    // box: the date accepted before is not used in its place.
    NewScript();
    SetCopy(f, 0, QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("30"));
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(f.ActiveControl(), DateBox(f, "txtYear", 2));
    PressAnswering(f, Qt::Key_F11, {});
    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("日付が不当です。正しく入力して下さい。"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("コピー・発行日"));
    EXPECT_EQ(f.ActiveControl(), DateBox(f, "txtYear", 2));
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 1);
    ExpectButtonsWork(f);

    // A year box left at 0 is emptied: the year is asked for.
    SetCopy(f, 0, QStringLiteral("0"), QStringLiteral(""), QStringLiteral(""));
    PressAnswering(f, Qt::Key_F11, {});
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("年を入れてください"));
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 1);
    ExpectButtonsWork(f);
}

TEST_F(CopyMergeScreen, ACopyWithNoChosenDocumentOrNoNumberLeftSaysSo)
{
    DataSelect& f = Open();
    GridTo(f, 4);
    SetCopy(f, 4, QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("1"));
    // The invoices hold their last number: nothing is asked or written.
    StoreDoc(Invoice, 99999, QStringLiteral("2024/05/11"), 1, 1, 100);
    PressAnswering(f, Qt::Key_F11, {vbOK});
    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
    EXPECT_TRUE(script->boxes()[0].prompt.startsWith(QStringLiteral("請求書Ｎｏは99999まで使われています。")));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("コピー実行入力エラー"));
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 2);
    DbConnection.Execute(QStringLiteral("DELETE FROM 請求書テーブル WHERE 請求書Ｎｏ = 99999"));
    // Estimate 4 deleted behind the screen's back.
    DbConnection.Execute(QStringLiteral("DELETE FROM 見積書テーブル WHERE 見積書Ｎｏ = 4"));
    PressAnswering(f, Qt::Key_F11, {vbOK});
    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("見積書Ｎｏ 4 は登録されていません。"));
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("コピー実行入力エラー"));
    EXPECT_NE(Label(f, "Msg1"), QStringLiteral("データ・コピーの終了。"));

    // A range that lists nothing: no row is chosen, whatever number was
    // chosen before.
    TypeDateRow(f, 0, QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("1"));
    ListIndex(Combo(f, "CmbGenS"), 1);
    PressAnswering(f, Qt::Key_F9, {});
    ASSERT_TRUE(Numbers(f).isEmpty());
    PressAnswering(f, Qt::Key_F11, {vbOK});
    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
    EXPECT_EQ(script->boxes()[0].prompt, QStringLiteral("コピーする見積書が選択されていません。"));
    EXPECT_EQ(script->boxes()[0].icon(), vbCritical);
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 1);
    ExpectButtonsWork(f);
}

TEST_F(CopyMergeScreen, ThreeInvoicesMergedByKeysOpenAndPrint)
{
    StoreTaxed(Invoice, 10, {1000, -3000});
    StoreTaxed(Invoice, 11, {500, 700, 900});
    StoreTaxed(Invoice, 12, {8000});
    StoreTaxed(Invoice, 13, {2000, 30});
    const auto sources = [this] {
        std::vector<killharness::StoredDocument> s;
        for (long n : {13, 11, 10})
            s.push_back(killharness::Stored(File(), Invoice, n));
        return s;
    }();
    DataSelect& f = Open(1);
    ASSERT_EQ(Numbers(f), (QStringList{"2", "10", "11", "12", "13"}));
    QListWidget* list = Control<QListWidget>(f, "LstMatome");

    // F4 opens the frame with the grid on its last row; Esc leaves it and
    // keeps the screen.
    PressAnswering(f, Qt::Key_F4, {});
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("まとめデータ生成"));
    EXPECT_TRUE(f.MatomeMode);
    EXPECT_TRUE(Control<QGroupBox>(f, "FrmMatome")->isVisible());
    EXPECT_EQ(Box(f, "TxtNumber")->text(), QStringLiteral("13"));
    PressAnswering(f, Qt::Key_Escape, {});
    EXPECT_TRUE(script->boxes().isEmpty());
    EXPECT_FALSE(f.MatomeMode);
    EXPECT_FALSE(Control<QGroupBox>(f, "FrmMatome")->isVisible());
    EXPECT_TRUE(f.Visible());

    PressAnswering(f, Qt::Key_F4, {});
    // Generating with no entry or one is refused, the frame stays.
    PressAnswering(f, Qt::Key_F4, {});
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("元のデータ未選択"));
    EXPECT_TRUE(f.MatomeMode);
    ExpectButtonsWork(f);

    // A click on the row the grid stands on picks it; the arrows pick the
    // rows they reach, 12 twice but listed once, which the status line tells.
    Grid* grid = ResultGrid(f);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(4, 1)).center());
    ProcessPending();
    PressAnswering(f, Qt::Key_F4, {});
    ASSERT_EQ(script->boxes().size(), 1);
    EXPECT_EQ(script->boxes()[0].title, QStringLiteral("元のデータ１件のみ"));
    Form::SetFocus(grid);
    ProcessPending();
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(grid, key);
        ProcessPending();
    }
    ASSERT_EQ(ListCount(list), 3);
    EXPECT_EQ(List(list, 0), QStringLiteral("13\t        ¥2,233\t倉庫'改修' %1"));
    EXPECT_EQ(Label(f, "LblTotalKingaku"), QStringLiteral("¥13,343"));
    const QString twice = QStringLiteral("請求書ＮＯ「12」は既に一覧にあります。同じデータは１度だけまとめます。");
    EXPECT_EQ(Label(f, "Msg1"), twice);

    // 12 removed with まとめ取消; Up twice picks 11 (again listed once) and 10.
    Selected(list, 1, true);
    Click(Button(f, "SSCmdDelete"));
    ASSERT_EQ(ListCount(list), 2);
    EXPECT_EQ(Label(f, "LblTotalKingaku"), QStringLiteral("¥4,543"));
    Form::SetFocus(grid);
    ProcessPending();
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up}) {
        QTest::keyClick(grid, key);
        ProcessPending();
    }
    ASSERT_EQ(ListCount(list), 3);
    // The pick of 10 after 11's second one shows the grid's hint again.
    EXPECT_EQ(Label(f, "Msg1"), QStringLiteral("マウス・クリックまたは↑・↓キーにて、請求書ＮＯを選択してください"));
    // 10 has a negative total: it is subtracted.
    EXPECT_EQ(Label(f, "LblTotalKingaku"), QStringLiteral("¥2,343"));
    EXPECT_EQ(f.MatomeTotal.toString(), QStringLiteral("2343"));

    // The list searched again after the merge is painted on the new
    // invoice's row only, never on its first row in between.
    struct PaintedRows : QObject {
        Grid* grid = nullptr;
        std::vector<std::pair<int, int>> rows;   // rows listed, row stood on
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                rows.emplace_back(grid->model()->rowCount(), grid->currentIndex().row());
            return false;
        }
    } painted;
    painted.grid = grid;
    grid->viewport()->installEventFilter(&painted);
    PressAnswering(f, Qt::Key_F4, {vbOK});
    grid->viewport()->removeEventFilter(&painted);
    int paintedAfter = 0;
    for (const auto& [count, row] : painted.rows)
        if (count == 6) {
            ++paintedAfter;
            EXPECT_EQ(row, 5);
        }
    EXPECT_GT(paintedAfter, 0);
    ASSERT_EQ(script->boxes().size(), 2) << script->prompts().join(u'|').toStdString();
    EXPECT_EQ(script->boxes()[0].prompt,
              QStringLiteral("請求書データで 「13」を先頭にして2件をコピーします。よろしいですか？"));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("まとめデータ生成完了"));
    EXPECT_TRUE(script->boxes()[1].prompt.startsWith(
        QStringLiteral("まとめデータは、請求書番号(14)で、\r\n\r\n合計金額は ¥2,343 で登録しました。")));
    EXPECT_FALSE(f.MatomeMode);
    EXPECT_FALSE(Control<QGroupBox>(f, "FrmMatome")->isVisible());
    ExpectButtonsWork(f);

    // The new invoice: 13's header issued today, 13's lines, then 11's and
    // 10's after the highest line so far, and the sum of the totals, which
    // the list shows on its row.
    EXPECT_EQ(Header(Invoice, QStringLiteral("日付"), 14), QStringLiteral("2024/05/06"));
    EXPECT_EQ(Header(Invoice, QStringLiteral("合計金額"), 14), QStringLiteral("2343"));
    const killharness::StoredDocument merged = killharness::Stored(File(), Invoice, 14);
    QStringList expected;
    int offset = 0;
    for (const auto& s : sources) {
        for (const QString& line : s.lines) {
            QStringList values = line.split(u'|');
            values[0] = QStringLiteral("1:14");
            values[1] = QStringLiteral("1:%1").arg(values[1].mid(2).toInt() + offset);
            expected << values.join(u'|');
        }
        offset += int(s.lines.size());
    }
    EXPECT_EQ(merged.lines, expected);
    ASSERT_EQ(Numbers(f).last(), QStringLiteral("14"));
    EXPECT_EQ(Column(f, 6).last(), QStringLiteral("¥2,343"));
    // The list searched again marks only the new invoice, on which it stands.
    ASSERT_EQ(grid->SelBookmarks().Count(), 1);
    EXPECT_EQ(grid->RowOfBookmark(grid->SelBookmarks().Item(0)), grid->RowCount() - 1);
    for (long n : {10, 11, 12, 13})
        EXPECT_EQ(Rows("請求明細 WHERE 請求書Ｎｏ = " + QString::number(n)), n == 11 ? 4 : n == 12 ? 2 : 3);

    OpenAndPrint(f, Invoice, 14, 10);
}

TEST_F(CopyMergeScreen, AMergePastTwoHundredLinesIsRefusedAndTheListKept)
{
    std::vector<long> many(119, 10);
    StoreTaxed(Invoice, 10, many);
    StoreTaxed(Invoice, 11, many);
    DataSelect& f = Open(1);
    PickThirdAndSecondForMerge(f);

    PressAnswering(f, Qt::Key_F4, {vbOK});
    ASSERT_EQ(script->boxes().size(), 2) << script->prompts().join(u'|').toStdString();
    EXPECT_EQ(script->boxes()[1].prompt,
              QStringLiteral("まとめデータを生成できませんでした。\r\n\r\nまとめると明細が240行（最後の行番号 240）になり、"
                             "200行を超えます。\r\n\r\nまとめるデータを減らして下さい。"));
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("まとめデータ生成エラー"));
    EXPECT_EQ(script->boxes()[1].icon(), vbCritical);
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 3);
    EXPECT_EQ(Rows(QStringLiteral("請求明細")), 241);
    EXPECT_TRUE(f.MatomeMode);
    EXPECT_EQ(ListCount(Control<QListWidget>(f, "LstMatome")), 2);
    ExpectButtonsWork(f);
    PressAnswering(f, Qt::Key_Escape, {});
    EXPECT_FALSE(f.MatomeMode);
    EXPECT_TRUE(script->boxes().isEmpty());
}


// Invoice lines whose header was lost keep their number: a copy into the
// invoices and a merge of invoices each take the number past them and leave
// them as they are.
TEST_F(CopyMergeScreen, ACopyAndAMergeAreNumberedPastTheLinesOfALostHeader)
{
    StoreTaxed(Invoice, 10, {1000});
    StoreTaxed(Invoice, 11, {500, 700});
    StoreTaxed(Invoice, 40, {800, 900});
    DbConnection.Execute(QStringLiteral("DELETE FROM 請求書テーブル WHERE 請求書Ｎｏ = 40"));
    const killharness::StoredDocument lost = killharness::Stored(File(), Invoice, 40);
    ASSERT_EQ(lost.lines.size(), 3);

    DataSelect& f = Open();
    GridTo(f, 2);
    SetCopy(f, 4, QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("1"));
    PressAnswering(f, Qt::Key_F11, {vbOK});
    ASSERT_EQ(script->boxes().size(), 1) << script->prompts().join(u'|').toStdString();
    EXPECT_TRUE(script->boxes()[0].prompt.contains(QStringLiteral("「請求書ＮＯ」： 41，")))
        << script->boxes()[0].prompt.toStdString();
    EXPECT_EQ(killharness::Stored(File(), Invoice, 41).header.size(), 1);
    EXPECT_EQ(killharness::Stored(File(), Invoice, 41).lines.size(),
              killharness::Stored(File(), Estimate, 2).lines.size());

    NewScript();
    script->answer(vbOK);
    Click(Button(f, "scmSeikyu"));
    ASSERT_EQ(Numbers(f), (QStringList{"2", "10", "11", "41"}));
    PickThirdAndSecondForMerge(f);
    PressAnswering(f, Qt::Key_F4, {vbOK});
    ASSERT_EQ(script->boxes().size(), 2) << script->prompts().join(u'|').toStdString();
    EXPECT_TRUE(script->boxes()[1].prompt.startsWith(QStringLiteral("まとめデータは、請求書番号(42)で、")))
        << script->boxes()[1].prompt.toStdString();
    // 11's three lines and 10's two.
    EXPECT_EQ(killharness::Stored(File(), Invoice, 42).lines.size(), 5);

    const killharness::StoredDocument after = killharness::Stored(File(), Invoice, 40);
    EXPECT_TRUE(after.header.isEmpty());
    EXPECT_EQ(after.lines, lost.lines);
}

// A copy and a merge whose commit a full disk refuses: each says so with the
// cause, writes nothing, and the screen goes on; with room again the same
// keys do the work.
TEST_F(CopyMergeScreen, ACopyAndAMergeOntoAFullDiskAreToldAndTheScreenGoesOn)
{
    StoreTaxed(Estimate, 6, {1000, 2500});
    StoreTaxed(Invoice, 10, {1000});
    StoreTaxed(Invoice, 11, {500, 700});
    const auto refused = [this](DataSelect& f, Qt::Key key, const QString& message, const QString& title) {
        {
            const FullDisk full(drive->path(QStringLiteral("QTX/QUARVEL")));
            PressAnswering(f, key, {vbOK});
            EXPECT_GT(full.refused(), 0);
        }
        ASSERT_EQ(script->boxes().size(), 2) << script->prompts().join(u'|').toStdString();
        EXPECT_EQ(script->boxes()[1].prompt, message + "\r\n\r\nディスクの空き容量が足りません。");
        EXPECT_EQ(script->boxes()[1].title, title);
        EXPECT_EQ(script->boxes()[1].icon(), vbCritical);
        EXPECT_FALSE(Ended());
        EXPECT_EQ(FileInTransaction(), QString());
        EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 3);
        EXPECT_EQ(Rows(QStringLiteral("請求明細")), 6);
        EXPECT_TRUE(f.Visible());
        ExpectButtonsWork(f);
    };

    DataSelect& f = Open();
    GridTo(f, 6);
    SetCopy(f, 4, QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("1"));
    refused(f, Qt::Key_F11, QStringLiteral("データをコピーできませんでした。"), QStringLiteral("コピー・エラー"));
    PressAnswering(f, Qt::Key_F11, {vbOK});
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 4);
    // The copy took the next invoice number, 12; it goes again.
    DbConnection.Execute(QStringLiteral("DELETE FROM 請求明細 WHERE 請求書Ｎｏ = 12"));
    DbConnection.Execute(QStringLiteral("DELETE FROM 請求書テーブル WHERE 請求書Ｎｏ = 12"));

    NewScript();
    script->answer(vbOK);
    Click(Button(f, "scmSeikyu"));
    ASSERT_EQ(Numbers(f), (QStringList{"2", "10", "11"}));
    PickThirdAndSecondForMerge(f);
    refused(f, Qt::Key_F4, QStringLiteral("まとめデータを生成できませんでした。"), QStringLiteral("まとめデータ生成エラー"));
    EXPECT_TRUE(f.MatomeMode);
    EXPECT_EQ(ListCount(Control<QListWidget>(f, "LstMatome")), 2);
    PressAnswering(f, Qt::Key_F4, {vbOK});
    ASSERT_EQ(script->boxes().size(), 2);
    EXPECT_EQ(script->boxes()[1].title, QStringLiteral("まとめデータ生成完了"));
    EXPECT_EQ(Rows(QStringLiteral("請求書テーブル")), 4);
}

} // namespace

// After a まとめ, the screen changed to estimates and back to invoices and
// the grid moved through with the arrows: the one row highlighted is the
// document the number box names, which 削除 (F12) asks about.
TEST_F(CopyMergeScreen, AfterAMergeAndAChangeOfKindOnlyTheChosenRowIsHighlighted)
{
    StoreTaxed(Invoice, 10, {1000});
    StoreTaxed(Invoice, 11, {500});
    StoreTaxed(Invoice, 12, {8000});
    DataSelect& f = Open(1);
    PickThirdAndSecondForMerge(f);
    PressAnswering(f, Qt::Key_F4, {vbOK});
    ASSERT_EQ(Numbers(f).last(), QStringLiteral("13"));
    Grid* grid = ResultGrid(f);
    const auto highlighted = [&] {
        QStringList numbers;
        const QBrush marked = grid->palette().brush(QPalette::Highlight);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex cell = grid->model()->index(row, 1);
            if (cell.data(Qt::BackgroundRole).value<QBrush>() == marked)
                numbers << cell.data().toString();
        }
        return numbers;
    };
    const auto keys = [&](std::initializer_list<Qt::Key> pressed) {
        Form::SetFocus(grid);
        ProcessPending();
        for (Qt::Key key : pressed) {
            QTest::keyClick(grid, key);
            ProcessPending();
        }
    };
    const struct {
        const char* how;
        std::function<void()> act;
    } steps[] = {
        {"the merge", [] {}},
        {"Up", [&] { keys({Qt::Key_Up}); }},
        {"estimates", [&] { Click(Button(f, "scmQuarvel")); }},
        {"Down, Down, Up", [&] { keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}); }},
        {"invoices again", [&] { Click(Button(f, "scmSeikyu")); }},
        {"Down, Down, Down, Up", [&] { keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.how);
        NewScript();
        script->answer(vbOK);
        s.act();
        const QString chosen = Box(f, "TxtNumber")->text();
        ASSERT_FALSE(chosen.isEmpty());
        EXPECT_EQ(highlighted(), QStringList{chosen});
        PressAnswering(f, Qt::Key_F12, {vbCancel});
        ASSERT_EQ(script->boxes().size(), 1);
        EXPECT_TRUE(script->boxes()[0].prompt.contains(QStringLiteral("No : ") + chosen + QStringLiteral(" のデータ")));
    }
}
