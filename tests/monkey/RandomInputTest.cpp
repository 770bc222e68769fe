// Random keys and clicks on every screen, from a seed: no run may end on the
// runtime's error box, leave the program without a window while it runs, or
// leave a command holding its lock.
//
// The suite runs a short fixed run. A longer one:
//   QUARVEL_RANDOM_SEEDS=1,2,3 QUARVEL_RANDOM_EVENTS=5000 \
//     build/tests/monkey/test_monkey --gtest_filter='RandomInput.*'
// A failure names the seed and the last events before it, so that it can be
// run again alone.
#include "tests/shell/ShellFixture.h"
#include "tests/support/StoredDocuments.h"

#include "platform/forms/Grid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTest>

#include <cstdio>
#include <deque>
#include <set>
#include <memory>

using namespace vb;

namespace {

QList<quint32> Seeds()
{
    QList<quint32> seeds;
    for (const QString& s : qEnvironmentVariable("QUARVEL_RANDOM_SEEDS").split(QLatin1Char(','), Qt::SkipEmptyParts))
        seeds << s.trimmed().toUInt();
    if (seeds.isEmpty())
        seeds << 20261213u;
    return seeds;
}

int Events()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUARVEL_RANDOM_EVENTS", &ok);
    return ok && n > 0 ? n : 400;
}

// Keys the user's hands reach: the commands, the moves, digits and a few
// letters and signs.
const Qt::Key Keys[] = {Qt::Key_F1,     Qt::Key_F2,     Qt::Key_F3,   Qt::Key_F4,     Qt::Key_F5,   Qt::Key_F6,
                        Qt::Key_F7,     Qt::Key_F8,     Qt::Key_F9,   Qt::Key_F10,    Qt::Key_F11,  Qt::Key_F12,
                        Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab,  Qt::Key_Up,     Qt::Key_Down, Qt::Key_PageDown,
                        Qt::Key_PageUp, Qt::Key_Home,   Qt::Key_End,  Qt::Key_Delete, Qt::Key_1,    Qt::Key_2,
                        Qt::Key_5,      Qt::Key_0,      Qt::Key_A,    Qt::Key_Minus,  Qt::Key_Space};

class RandomInput : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RegisterCompany();
    }

    void StartProgram()
    {
        menu_ = std::make_unique<FormRef<Quarvel>>(Start());
        // A few documents of two kinds for the search, view and entry screens.
        if (Rows(QStringLiteral("見積書テーブル")) == 0) {
            for (long n : {1, 2, 3, 12}) {
                stored::Doc doc;
                doc.number = n;
                stored::Store(doc);
            }
            stored::Doc invoice;
            invoice.kind = QStringLiteral("請求書");
            invoice.number = 4;
            stored::Store(invoice);
        }
    }

    // The window the user acts on: the active form, else the topmost shown.
    static Form* Target()
    {
        if (QPointer<Form> active = Forms::Active(); active && active->isVisible())
            return active;
        for (Form* f : Forms::Loaded())
            if (f->isVisible())
                return f;
        return nullptr;
    }

    // One random key or click on `f`; returns what it did.
    static QString Act(Form& f, QRandomGenerator& random)
    {
        const int kind = random.bounded(100);
        if (kind < 60) {
            const Qt::Key key = Keys[random.bounded(int(std::size(Keys)))];
            const Qt::KeyboardModifiers mods = random.bounded(20) == 0 ? Qt::ControlModifier : Qt::NoModifier;
            QWidget* target = f.ActiveControl() && f.ActiveControl()->isVisible() ? f.ActiveControl() : &f;
            QTest::keyClick(target, key, mods);
            return QStringLiteral("%1: key %2%3 on %4")
                .arg(f.Name())
                .arg(QKeySequence(key).toString())
                .arg(mods ? QStringLiteral(" +Ctrl") : QString())
                .arg(target->objectName());
        }
        if (kind < 95) {
            QList<QWidget*> controls;
            for (QWidget* w : f.findChildren<QWidget*>())
                if (w->isVisible() && w->isEnabled()
                    && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                        || qobject_cast<Grid*>(w) || qobject_cast<QListWidget*>(w))
                    && !qobject_cast<QComboBox*>(w->parentWidget()))
                    controls << w;
            if (controls.isEmpty())
                return QStringLiteral("%1: nothing to click").arg(f.Name());
            QWidget* w = controls[random.bounded(int(controls.size()))];
            QWidget* at = w;
            QPoint point = w->rect().center();
            if (auto* grid = qobject_cast<Grid*>(w)) {
                at = grid->viewport();
                const int rows = grid->model() ? grid->model()->rowCount() : 0;
                if (rows > 0) {
                    const QRect cell = grid->visualRect(grid->model()->index(random.bounded(rows), 1));
                    if (cell.isValid())
                        point = cell.center();
                }
            }
            QTest::mouseClick(at, Qt::LeftButton, {}, point);
            return QStringLiteral("%1: click %2").arg(f.Name(), w->objectName());
        }
        // The window's close box.
        f.close();
        return QStringLiteral("%1: close box").arg(f.Name());
    }

    // Runs `events` random events from `seed`; an empty text when nothing
    // failed, else what failed and the events before it.
    QString Run(quint32 seed, int events)
    {
        QRandomGenerator random(seed);
        std::deque<QString> recent;
        StartProgram();
        for (int i = 0; i < events; ++i) {
            Form* f = Target();
            if (!f) {
                if (Ended() && !EndedByError()) {
                    // The menu's end: start the program again.
                    ResetRuntime();
                    CloseHandles();
                    ResetModuleVariables();
                    StartProgram();
                    continue;
                }
                return Failure(seed, i, QStringLiteral("no window is shown"), recent);
            }
            visited_.insert(f->Name());
            recent.push_back(Act(*f, random));
            if (recent.size() > 25)
                recent.pop_front();
            ProcessPending();
            for (const auto& b : script->boxes())
                if (b.prompt.contains(QStringLiteral("実行時エラー")))
                    return Failure(seed, i, b.prompt, recent);
            if (script->boxes().size() > 200)
                script = std::make_unique<MsgBoxScript>();
            if (EndedByError())
                return Failure(seed, i, QStringLiteral("ended by an error"), recent);
        }
        return QString();
    }

    // One run from `seed` that must end on no failure; the program is ended
    // after it for the next run.
    void ExpectNoFailure(quint32 seed, int events)
    {
        SCOPED_TRACE(seed);
        const QString failure = Run(seed, events);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        menu_.reset();
        ResetRuntime();
        CloseHandles();
        ResetModuleVariables();
        script = std::make_unique<MsgBoxScript>();
    }

    static QString Failure(quint32 seed, int event, const QString& what, const std::deque<QString>& recent)
    {
        QString text = QStringLiteral("seed %1, event %2: %3\nthe events before:\n").arg(seed).arg(event).arg(what);
        for (const QString& r : recent)
            text += QStringLiteral("  ") + r + QLatin1Char('\n');
        return text;
    }

    std::unique_ptr<FormRef<Quarvel>> menu_;
    // The forms the runs acted on.
    std::set<QString> visited_;
};

} // namespace

TEST_F(RandomInput, NoRunOfKeysAndClicksEndsOnARuntimeError)
{
    const int events = Events();
    for (quint32 seed : Seeds())
        ExpectNoFailure(seed, events);
    // The runs reach beyond the menu: the screens it opens and theirs.
    QStringList names;
    for (const QString& name : visited_)
        names << name;
    EXPECT_GE(visited_.size(), 4u) << names.join(QLatin1Char(' ')).toStdString();
    std::printf("forms acted on: %s\n", qPrintable(names.join(QLatin1Char(' '))));
}

// Runs that once ended on a runtime error, each with its seed and length.
TEST_F(RandomInput, RunsThatOnceEndedOnARuntimeErrorEndOnNone)
{
    const struct {
        quint32 seed;
        int events;
    } runs[] = {
        // The entry screen shown again for correction while the focus left a
        // unit cell whose leaving commits a choice from its list.
        {33, 300},
    };
    for (const auto& run : runs)
        ExpectNoFailure(run.seed, run.events);
}
