// What the forms runtime adds to every key and every event procedure, each
// beside its bare twin; a table of the ratios (with GridPaging's) follows
// the run.
// - Layer: a key typed into a text box of a form with key preview (the
//   form's KeyDown, then the box's), a click raised as a command of its own,
//   and the pending events a command lets run (DoEvents inside a command).
// - Bare: a plain widget whose event filter sees the key before the line
//   edit and calls a handler, then the edit's own handler; a plain button's
//   clicked signal calling a handler; QCoreApplication::processEvents.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"
#include "common/ProgramIdentity.h"
#include "platform/forms/Form.h"

namespace {

class BenchForm : public vb::Form {
public:
    BenchForm()
    {
        box = new QLineEdit(this);
        button = new QPushButton(this);
        button->move(0, 40);
        OnKeyDown(box, &BenchForm::box_KeyDown);
        OnClick(button, &BenchForm::button_Click);
        KeyPreview(true);
    }
    void box_KeyDown(int& KeyCode, int) { keys += KeyCode != 0; }
    void button_Click() { ++clicks; }
    QLineEdit* box;
    QPushButton* button;
    long keys = 0, clicks = 0;
};

void KeyThroughPreview_Layer(benchmark::State& state)
{
    const auto f = vb::Forms::Get<BenchForm>();
    f.Show();
    for (auto _ : state) {
        QTest::keyClick(f->box, Qt::Key_A);
        if (f->box->text().size() > 1000)
            f->box->clear();
    }
    benchmark::DoNotOptimize(f->keys);
}
BENCHMARK(KeyThroughPreview_Layer);

void ClickAsCommand_Layer(benchmark::State& state)
{
    const auto f = vb::Forms::Get<BenchForm>();
    // The button is found once, as the twin holds its own: only the click is
    // measured, not the look-up of the form by name.
    QPushButton* const button = f->button;
    for (auto _ : state)
        button->click();
    benchmark::DoNotOptimize(f->clicks);
}
BENCHMARK(ClickAsCommand_Layer);

// The pending events a long command lets run between its statements (the
// bulk erase and the start-up do so after every step).
void DoEventsInACommand_Layer(benchmark::State& state)
{
    const auto f = vb::Forms::Get<BenchForm>();
    f.Show();
    vb::RaiseEvent(&*f, [&state] {
        for (auto _ : state)
            vb::DoEvents();
    });
}
BENCHMARK(DoEventsInACommand_Layer);

// The twins' window: the key seen by the window first, then by the edit.
class BareWindow : public QWidget {
public:
    BareWindow()
    {
        box = new QLineEdit(this);
        button = new QPushButton(this);
        button->move(0, 40);
        box->installEventFilter(this);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            previewed += key != 0;
            keys += key != 0;
        }
        return false;
    }
    QLineEdit* box;
    QPushButton* button;
    long previewed = 0, keys = 0, clicks = 0;
};

void KeyThroughPreview_Bare(benchmark::State& state)
{
    BareWindow w;
    w.show();
    for (auto _ : state) {
        QTest::keyClick(w.box, Qt::Key_A);
        if (w.box->text().size() > 1000)
            w.box->clear();
    }
    benchmark::DoNotOptimize(w.keys);
}
BENCHMARK(KeyThroughPreview_Bare);

void ClickAsCommand_Bare(benchmark::State& state)
{
    BareWindow w;
    for (auto _ : state)
        w.button->click();
    benchmark::DoNotOptimize(w.clicks);
}
BENCHMARK(ClickAsCommand_Bare);

void DoEventsInACommand_Bare(benchmark::State& state)
{
    BareWindow w;
    w.show();
    for (auto _ : state)
        QCoreApplication::processEvents();
}
BENCHMARK(DoEventsInACommand_Bare);

} // namespace

int main(int argc, char** argv)
{
    vb::SetProgramIdentity(QuarvelIdentity());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("_Layer", "layer (ms)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    vb::ResetRuntime();
    benchmark::Shutdown();
    return 0;
}
