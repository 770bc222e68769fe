// The search screen's copy of a 200-line estimate into the invoices and its
// merge of five 40-line estimates into a new one, each under the next free
// number, beside their bare twins. A table of the ratios follows the run for
// each side.
// - Layer: the program's procedures (NextDocumentNumber, then CopyDocument or
//   MergeDocuments): the sources checked stored, the merged lines counted,
//   the new number checked free, the validity date derived from the stored
//   one, header and lines written by INSERT … SELECT in one transaction.
// - Bare: plain SQLite doing the same checks and the same INSERT … SELECT
//   statements, prepared once, in one transaction.
// - Form: the search screen's own keys (F11; F4, the picks untimed, F4
//   again), which also read the list again, write its 行Ｎｏ and repaint.
//   Each repetition of the copy starts on the invoices of the seeded file
//   (the copies of the repetitions before it removed, untimed), as the
//   twin starts on a fresh copy of that file.
// - Bare screen: the bare statements run from the key on a plain table view,
//   then the list read again with its 行Ｎｏ written where it differs and the
//   view painted, as the search screen shows it after a copy or a merge (the
//   screen searches again after either: its 検索 step). Beside the view,
//   what the screen shows while the command runs: its fifteen command
//   buttons greyed at the start and given back at the end (コピー inside
//   its group box, painted under it), and the status line's texts of the
//   copy ("選択した先へ、コピー実行します", "データのコピー中・・・",
//   "データ・コピーの終了。") or of the merge, then the 検索 step's own
//   ("検索ボタンで入力した発行日付範囲のデータを検索します"), events run after
//   each; the merge also hides its frame beneath the list, which takes the
//   frame's height back as on the form. Plain widgets in one window, in the
//   places, fonts and texts of the form's own.
// Both sides run in one process, on files in the same folder.
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "bench/BareSearchScreen.h"
#include "bench/BareSqlite.h"
#include "bench/ScreenProgram.h"
#include "db/DocumentCopy.h"
#include "db/DocumentDeletion.h"
#include "db/DocumentNumbers.h"
#include "db/Hannbai.h"
#include "db/Schema.h"
#include "platform/conv/Conversions.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "search/DataSelect.h"

using namespace vb;

namespace {

// Estimate 1 has 200 lines; estimates 2 to 6 have 40 each.
constexpr int MergedDocuments = 5;
constexpr int MergedLines = 40;
const QString IssueDate = QStringLiteral("2024/07/01");

struct Drive {
    QTemporaryDir dir;
    QString working, program, seeded;

    Drive()
    {
        qputenv("QUARVEL_DRIVE", QFile::encodeName(dir.path()));
        const QString folder = dir.path() + "/QTX/QUARVEL";
        QString error;
        if (!InstallTemplates(&error))
            bare::Fail("templates: " + error);
        // The procedures work on a file of their own; the program started
        // for the screen's side keeps Delbrane.mdb open.
        working = folder + "/layer.mdb";
        program = folder + "/Delbrane.mdb";
        seeded = folder + "/seeded.mdb";
        QFile::copy(folder + "/DelbraneORG.mdb", seeded);
        bare::Db db(seeded);
        db.exec("BEGIN");
        bare::Statement header(db.db(), "INSERT INTO 見積書テーブル (見積書Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, "
                                        "有効期限, 消費税区分, 消費税率, 合計金額, 備考Ｎｏ１, 備考１) VALUES (?1, '2024/05/06', 7, "
                                        "'山田建設', 3, '倉庫改修', '2024/06/06', 1, 10.0, 33000000, 999, '振込')");
        bare::Statement line(db.db(), "INSERT INTO 見積明細 (見積書Ｎｏ, 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ) "
                                      "VALUES (?1, ?2, 12, '鉄筋工事', 1.5, 'ｔ', 12345000, 18517500, '1')");
        for (int n = 1; n <= 1 + MergedDocuments; ++n) {
            header.number(1, n);
            header.step();
            for (int l = 1; l <= (n == 1 ? 200 : MergedLines); ++l) {
                line.number(1, n);
                line.number(2, l);
                line.step();
            }
        }
        db.exec("COMMIT");
    }

    void freshWorkingFile() const { bare::FreshCopy(seeded, working); }
};

Drive& TheDrive()
{
    static Drive drive;
    return drive;
}

std::vector<long> MergeSources()
{
    std::vector<long> sources;
    for (long n = 2; n <= 1 + MergedDocuments; ++n)
        sources.push_back(n);
    return sources;
}

// --- the program's procedures ------------------------------------------------------

void Copy200Lines_Layer(benchmark::State& state)
{
    TheDrive().freshWorkingFile();
    ADODB::Connection cn;
    OpenConnection(cn, TheDrive().working);
    const QString target = QStringLiteral("請求書");
    for (auto _ : state) {
        const long number = NextDocumentNumber(cn, target).number;
        QString failure;
        if (!CopyDocument(cn, QStringLiteral("見積書"), 1, target, number, IssueDate, &failure))
            state.SkipWithError(failure.toStdString().c_str());
    }
    CloseConnection(cn);
}
BENCHMARK(Copy200Lines_Layer)->Unit(benchmark::kMillisecond);

void Merge5x40Lines_Layer(benchmark::State& state)
{
    TheDrive().freshWorkingFile();
    ADODB::Connection cn;
    OpenConnection(cn, TheDrive().working);
    const QString kind = QStringLiteral("見積書");
    const std::vector<long> sources = MergeSources();
    for (auto _ : state) {
        const long number = NextDocumentNumber(cn, kind).number;
        QString failure;
        if (!MergeDocuments(cn, kind, sources, number, IssueDate, nullptr, &failure))
            state.SkipWithError(failure.toStdString().c_str());
    }
    CloseConnection(cn);
}
BENCHMARK(Merge5x40Lines_Layer)->Unit(benchmark::kMillisecond);

// --- the search screen --------------------------------------------------------------

// The program started on the drive's seeded file, its search screen shown
// from the menu for the estimates; message boxes answered by their default
// button (OK).
QString ProgramDrive()
{
    Drive& drive = TheDrive();
    bare::FreshCopy(drive.seeded, drive.program);
    return drive.dir.path();
}

struct Program : docbench::StartedProgram {
    Program() : StartedProgram(ProgramDrive())
    {
        press(**menu, Qt::Key_F2);
        if (!form())
            bare::Fail("the search screen is not shown");
    }

    static DataSelect* form()
    {
        const QPointer<DataSelect> f = Forms::Find<DataSelect>();
        return f && f->Visible() ? f.data() : nullptr;
    }
    static Grid* grid() { return form()->findChild<Grid*>(QStringLiteral("tdgQuarvel")); }
    // A key on the grid, as the user presses it there (giving it the focus
    // first when another control has it).
    static void Key(Qt::Key key)
    {
        if (QApplication::focusWidget() != grid()) {
            Form::SetFocus(grid());
            ProcessPending();
        }
        QTest::keyClick(grid(), key);
        ProcessPending();
    }
    static long Stored(const QString& kind)
    {
        DAO::Recordset rs = DaoDb.OpenRecordset("SELECT count(*) from " + schema::HeaderTable(kind), dbOpenDynaset);
        return static_cast<long>(Val(FieldText(rs.Fields(0))));
    }
};

Program& TheProgram()
{
    return docbench::TheProgramOf<Program>();
}

void Copy200Lines_Form(benchmark::State& state)
{
    DataSelect& f = *TheProgram().form();
    // Estimate 1 (200 lines), the first row, into the invoices on 令和6/7/1.
    ListIndex(f.findChild<QComboBox*>(QStringLiteral("CmbKubun")), 4);
    for (const char* box : {"txtYear_2", "txtMonth_2", "txtDay_2"})
        Text(f.findChild<QLineEdit*>(QString::fromLatin1(box)), QStringLiteral("7"));
    Program::Key(Qt::Key_Home);
    // The copies of the earlier repetitions removed, untimed: each
    // repetition starts on the invoices of the seeded file, as the twin
    // does on its fresh copy of it, instead of on a file grown by every
    // repetition before it.
    DbConnection.Execute(QStringLiteral("DELETE FROM 請求明細"));
    DbConnection.Execute(QStringLiteral("DELETE FROM 請求書テーブル"));
    const long before = Program::Stored(QStringLiteral("請求書"));
    TheProgram().boxes();
    long copies = 0;
    for (auto _ : state) {
        Program::Key(Qt::Key_F11);
        ++copies;
    }
    if (Program::Stored(QStringLiteral("請求書")) != before + copies)
        state.SkipWithError(("a copy was not written: " + TheProgram().boxes().simplified()).toStdString().c_str());
}
BENCHMARK(Copy200Lines_Form)->Unit(benchmark::kMillisecond);

void Merge5x40Lines_Form(benchmark::State& state)
{
    DataSelect& f = *TheProgram().form();
    const QString kind = QStringLiteral("見積書");
    QListWidget* list = f.findChild<QListWidget*>(QStringLiteral("LstMatome"));
    for (auto _ : state) {
        // F4 puts the grid on 6; the arrows pick 5 to 2, then 6 on the
        // way back (the rows between listed once). The picks are the
        // user's, not the merge: only まとめデータ生成 is timed.
        state.PauseTiming();
        Program::Key(Qt::Key_F4);
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down,
                            Qt::Key_Down, Qt::Key_Down})
            Program::Key(key);
        if (ListCount(list) != MergedDocuments)
            state.SkipWithError("the picks did not list five documents");
        state.ResumeTiming();
        Program::Key(Qt::Key_F4);
        // The merged estimate removed again, so that every round merges
        // beside the same list.
        state.PauseTiming();
        if (Program::Stored(kind) != 2 + MergedDocuments)
            state.SkipWithError("the merge was not written");
        DeleteStoredDocument(DbConnection, kind, 2 + MergedDocuments);
        Program::Key(Qt::Key_F9);
        state.ResumeTiming();
    }
}
BENCHMARK(Merge5x40Lines_Form)->Unit(benchmark::kMillisecond);

// --- the bare twins ------------------------------------------------------------------

const char* const HeaderCopy =
    "INSERT INTO %1テーブル (%1Ｎｏ, 日付, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, 有効期限, 消費税区分, 消費税率, 合計金額, "
    "備考Ｎｏ１, 備考１, 備考Ｎｏ２, 備考２, 備考Ｎｏ３, 備考３, 備考Ｎｏ４, 備考４, 備考Ｎｏ５, 備考５) "
    "SELECT ?1, ?2, 得意先Ｎｏ, 得意先名, 工事Ｎｏ, 工事名, ?3, 消費税区分, 消費税率, 合計金額, "
    "備考Ｎｏ１, 備考１, 備考Ｎｏ２, 備考２, 備考Ｎｏ３, 備考３, 備考Ｎｏ４, 備考４, 備考Ｎｏ５, 備考５ "
    "FROM 見積書テーブル WHERE 見積書Ｎｏ = ?4";
const char* const LinesCopy =
    "INSERT INTO %1明細 (%1書Ｎｏ, 明細行, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ) "
    "SELECT ?1, 明細行 + ?2, 摘要Ｃｄ, 摘要, 数量, 単位, 単価, 金額, 合計フラグ FROM 見積明細 WHERE 見積書Ｎｏ = ?3";

// The highest stored number plus 1.
long long NextNumber(bare::Statement& highest)
{
    long long number = 1;
    if (highest.step())
        number = sqlite3_column_int64(highest.get(), 0) + 1;
    highest.run();
    return number;
}

// The validity date a copy issued on IssueDate gets: the source's stored
// one when it lies one to three months after the issue date, else one
// month after it (or that month's last day); none for none stored.
QString CopiedValidity(bare::Statement& stored, long long source)
{
    stored.number(1, source);
    const QString text = stored.step() ? stored.column(0) : QString();
    stored.run();
    if (text.trimmed().isEmpty())
        return QString();
    const QDate issue = QDate::fromString(IssueDate, QStringLiteral("yyyy/MM/dd"));
    const QDate valid = QDate::fromString(QString(text).replace('-', '/').left(10), QStringLiteral("yyyy/MM/dd"));
    const QDate kept = valid.isValid() && valid >= issue.addMonths(1) && valid <= issue.addMonths(3) ? valid
                                                                                                     : issue.addMonths(1);
    return kept.toString(QStringLiteral("yyyy/MM/dd"));
}

// Whether a header of that number is stored already.
bool Stored(bare::Statement& count, long long number)
{
    count.number(1, number);
    const bool stored = count.step() && sqlite3_column_int64(count.get(), 0) > 0;
    count.run();
    return stored;
}

// Estimate 1 copied into the invoices under their next number, in one
// transaction: the new number checked free, the validity date derived from
// the stored one.
struct BareCopy {
    const bare::Db& db;
    bare::Statement next, taken, validity, header, lines;

    explicit BareCopy(const bare::Db& file)
        : db(file), next(db.db(), "SELECT Max(請求書Ｎｏ) FROM 請求書テーブル"),
          taken(db.db(), "SELECT count(*) FROM 請求書テーブル WHERE 請求書Ｎｏ = ?1"),
          validity(db.db(), "SELECT 有効期限 FROM 見積書テーブル WHERE 見積書Ｎｏ = ?1"),
          header(db.db(), QString::fromUtf8(HeaderCopy).arg(QStringLiteral("請求書"))),
          lines(db.db(), QString::fromUtf8(LinesCopy).arg(QStringLiteral("請求")))
    {
    }
    void run()
    {
        const long long number = NextNumber(next);
        db.exec("BEGIN");
        if (Stored(taken, number))
            bare::Fail("the new number is taken");
        header.number(1, number);
        header.text(2, IssueDate);
        header.text(3, CopiedValidity(validity, 1));
        header.number(4, 1);
        header.run();
        lines.number(1, number);
        lines.number(2, 0);
        lines.number(3, 1);
        lines.run();
        db.exec("COMMIT");
    }
};

// The merge sources' headers and lines copied into a new estimate under the
// next number, its lines after one another and its total the sum of
// theirs, in one transaction; the new number. Each source is checked
// stored and its lines counted, the new number checked free, the validity
// date derived from the first source's.
struct BareMerge {
    const bare::Db& db;
    bare::Statement next, taken, validity, sums, header, lines, total;
    const std::vector<long> sources = MergeSources();

    explicit BareMerge(const bare::Db& file)
        : db(file), next(db.db(), "SELECT Max(見積書Ｎｏ) FROM 見積書テーブル"),
          taken(db.db(), "SELECT count(*) FROM 見積書テーブル WHERE 見積書Ｎｏ = ?1"),
          validity(db.db(), "SELECT 有効期限 FROM 見積書テーブル WHERE 見積書Ｎｏ = ?1"),
          sums(db.db(), "SELECT Sum(合計金額), (SELECT Max(明細行) FROM 見積明細 WHERE 見積書Ｎｏ = ?1), "
                        "(SELECT count(*) FROM 見積明細 WHERE 見積書Ｎｏ = ?1), count(*) "
                        "FROM 見積書テーブル WHERE 見積書Ｎｏ = ?1"),
          header(db.db(), QString::fromUtf8(HeaderCopy).arg(QStringLiteral("見積書"))),
          lines(db.db(), QString::fromUtf8(LinesCopy).arg(QStringLiteral("見積"))),
          total(db.db(), "UPDATE 見積書テーブル SET 合計金額 = ?1 WHERE 見積書Ｎｏ = ?2")
    {
    }
    long long run()
    {
        const long long number = NextNumber(next);
        db.exec("BEGIN");
        long long sum = 0, shift = 0;
        std::vector<long long> last;
        long long count = 0;
        for (long source : sources) {
            sums.number(1, source);
            if (!sums.step() || sqlite3_column_int64(sums.get(), 3) == 0)
                bare::Fail("a merged document is not stored");
            sum += sqlite3_column_int64(sums.get(), 0);
            last.push_back(sqlite3_column_int64(sums.get(), 1));
            count += sqlite3_column_int64(sums.get(), 2);
            sums.run();
        }
        if (count > 200 || Stored(taken, number))
            bare::Fail("the merge is refused");
        header.number(1, number);
        header.text(2, IssueDate);
        header.text(3, CopiedValidity(validity, sources.front()));
        header.number(4, sources.front());
        header.run();
        for (std::size_t i = 0; i < sources.size(); ++i) {
            lines.number(1, number);
            lines.number(2, shift);
            lines.number(3, sources[i]);
            lines.run();
            shift += last[i];
        }
        total.number(1, sum);
        total.number(2, number);
        total.run();
        db.exec("COMMIT");
        return number;
    }
};

void Copy200Lines_Bare(benchmark::State& state)
{
    TheDrive().freshWorkingFile();
    bare::Db db(TheDrive().working);
    BareCopy copy(db);
    for (auto _ : state)
        copy.run();
}
BENCHMARK(Copy200Lines_Bare)->Unit(benchmark::kMillisecond);

void Merge5x40Lines_Bare(benchmark::State& state)
{
    TheDrive().freshWorkingFile();
    bare::Db db(TheDrive().working);
    BareMerge merge(db);
    for (auto _ : state)
        merge.run();
}
BENCHMARK(Merge5x40Lines_Bare)->Unit(benchmark::kMillisecond);

// --- the bare twins of the screen ----------------------------------------------------

// The gap between the list and the merge frame beneath it, in pixels.
constexpr int MergeFrameGap = 2;

// The hint of the search step, which the screen shows as it searches again.
const QString SearchHint = QStringLiteral("検索ボタンで入力した発行日付範囲のデータを検索します");

// The form's command buttons, its status line and its merge frame as plain
// widgets in their places, with their fonts and texts.
class BareCommandFrame : public QWidget {
public:
    BareCommandFrame()
    {
        const DataSelect& form = *Program::form();
        resize(form.size());
        for (const char* name :
             {"scmQuarvel", "scmKeiyaku", "scmUke", "scmNohin", "scmSeikyu", "scmSiharai", "scmSELECT", "scmALL",
              "scmREPAIR", "scmPRINT", "scmLIST", "scmCOPY", "scmDELETE", "scmCANCEL", "SSCmdMatome"}) {
            const auto* original = docbench::ControlOf<QPushButton>(form, QString::fromLatin1(name));
            buttons_.push_back(place(new QPushButton(original->text(), this), form, *original));
        }
        // コピー lies in the copy's group box, which is painted under it
        // when it is greyed and given back.
        const auto* copyBox = docbench::ControlOf<QGroupBox>(form, QStringLiteral("Frame1"));
        auto* box = place(new QGroupBox(copyBox->title(), this), form, *copyBox);
        QPushButton* copy = buttons_[11];
        const QPoint copyAt = copy->pos() - box->pos();
        copy->setParent(box);
        copy->move(copyAt);
        const auto* panel = docbench::ControlOf<QFrame>(form, QStringLiteral("SSPanel3"));
        auto* line = place(new QFrame(this), form, *panel);
        line->setFrameStyle(panel->frameStyle());
        const auto* msg1 = docbench::ControlOf<QLabel>(form, QStringLiteral("Msg1"));
        hint_ = new QLabel(line);
        hint_->setGeometry(msg1->geometry());
        hint_->setFont(msg1->font());
        const auto* frame = docbench::ControlOf<QGroupBox>(form, QStringLiteral("FrmMatome"));
        merge_ = place(new QGroupBox(frame->title(), this), form, *frame);
        merge_->setAutoFillBackground(true);
        merge_->hide();
        show();
        bare::Settle();
    }
    // The buttons greyed (false) or given back.
    void buttons(bool enabled)
    {
        for (QPushButton* b : buttons_)
            b->setEnabled(enabled);
        bare::Settle();
    }
    // A text of the status line, then the events.
    void hint(const QString& text)
    {
        hint_->setText(text);
        bare::Settle();
    }
    void raiseMergeFrame() { merge_->raise(); }
    // The merge frame shown beneath the list, which gives up the frame's
    // height (and the gap above it) while the frame shows, or hidden, the
    // list taking its whole height again.
    void mergeFrame(bool shown, QWidget& list, int listHeight)
    {
        const int height = shown ? listHeight - merge_->height() - MergeFrameGap : listHeight;
        list.resize(list.width(), height);
        merge_->move(merge_->x(), list.y() + height + MergeFrameGap);
        merge_->setVisible(shown);
        bare::Settle();
    }

private:
    template <class W>
    W* place(W* copy, const QWidget& form, const QWidget& original)
    {
        copy->setFont(original.font());
        copy->setGeometry(QRect(original.mapTo(&form, QPoint(0, 0)), original.size()));
        return copy;
    }
    std::vector<QPushButton*> buttons_;
    QLabel* hint_ = nullptr;
    QGroupBox* merge_ = nullptr;
};

// The bare screen on a fresh working file, of the grid's size, listing the
// estimates in number order as the search screen does, beside the form's
// buttons and status line.
struct BareListScreen : bare::BareScreen {
    bare::Statement list;
    BareCommandFrame frame;
    int listHeight = 0;   // the list's whole height, the merge frame hidden

    BareListScreen()
        : BareScreen((TheDrive().freshWorkingFile(), TheDrive().working), Program::grid()->size()),
          list(db.db(), "SELECT * FROM 見積書テーブル ORDER BY 見積書Ｎｏ")
    {
        // The view in the grid's place and font among the buttons, the
        // merge frame stacked above it as on the form.
        const Grid& grid = *Program::grid();
        view.setParent(&frame);
        view.setGeometry(QRect(grid.mapTo(Program::form(), QPoint(0, 0)), grid.size()));
        listHeight = grid.height();
        view.setFont(grid.font());
        view.show();
        frame.raiseMergeFrame();
        round(list.get());
    }
    void mergeFrame(bool shown) { frame.mergeFrame(shown, view, listHeight); }
    ~BareListScreen() override { view.setParent(nullptr); }
};

// F11 on the list: the copy, then the list read again, renumbered and
// painted on its first row.
void Copy200Lines_BareScreen(benchmark::State& state)
{
    BareListScreen screen;
    BareCopy copy(screen.db);
    screen.onKey(Qt::Key_F11, [&] {
        screen.frame.buttons(false);
        screen.frame.hint(QStringLiteral("選択した先へ、コピー実行します"));
        screen.frame.hint(QStringLiteral("データのコピー中・・・"));
        copy.run();
        screen.frame.hint(QStringLiteral("データ・コピーの終了。"));
        screen.frame.hint(SearchHint);
        screen.round(screen.list.get());
        screen.frame.buttons(true);
    });
    for (auto _ : state)
        screen.press(Qt::Key_F11);
}
BENCHMARK(Copy200Lines_BareScreen)->Unit(benchmark::kMillisecond);

// F4 on the list: the merge, then the list read again, renumbered and
// painted on its last row, the new estimate; the new estimate removed
// again untimed, as on the form's side.
void Merge5x40Lines_BareScreen(benchmark::State& state)
{
    BareListScreen screen;
    BareMerge merge(screen.db);
    bare::Statement removeHeader(screen.db.db(), "DELETE FROM 見積書テーブル WHERE 見積書Ｎｏ = ?1");
    bare::Statement removeLines(screen.db.db(), "DELETE FROM 見積明細 WHERE 見積書Ｎｏ = ?1");
    long long merged = 0;
    screen.onKey(Qt::Key_F4, [&] {
        screen.frame.buttons(false);
        screen.frame.hint(QStringLiteral("明細のコピー中・・・"));
        merged = merge.run();
        screen.frame.hint(QStringLiteral("データ・コピーの終了。"));
        screen.frame.hint(SearchHint);
        screen.round(screen.list.get(), 0, true);
        screen.frame.buttons(true);
        screen.mergeFrame(false);
    });
    for (auto _ : state) {
        state.PauseTiming();
        screen.mergeFrame(true);
        state.ResumeTiming();
        screen.press(Qt::Key_F4);
        state.PauseTiming();
        if (screen.model.rowCount() != 2 + MergedDocuments)
            state.SkipWithError("the merge was not listed");
        screen.db.exec("BEGIN");
        removeHeader.number(1, merged);
        removeHeader.run();
        removeLines.number(1, merged);
        removeLines.run();
        screen.db.exec("COMMIT");
        screen.round(screen.list.get());
        state.ResumeTiming();
    }
}
BENCHMARK(Merge5x40Lines_BareScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Both sides flush the file alike (one commit per copy or merge, four
    // flushes each), and on a disk shared with other work a flush waits from
    // under a millisecond to tens of them: the drives lie in memory when the
    // machine has a folder for it (TMPDIR set chooses another), so that the
    // ratios weigh the work of each side rather than the disk's queue.
    if (qEnvironmentVariableIsEmpty("TMPDIR") && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    RatioReporter reporter("_Layer", "layer (ms)");
    reporter.AddSide("_Form", "form (ms)", QStringLiteral("_BareScreen"), "bare screen (ms)");
    return docbench::RunScreenBenchmarks(argc, argv, reporter, [] { TheProgram(); });
}
