// What the forms runtime adds to every key and every event procedure: a key
// typed into a text box of a form with key preview, a click raised as a
// command of its own, and the pending events a command lets run.
#include "common/ProgramIdentity.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>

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

void BM_KeyThroughPreview(benchmark::State& state)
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
BENCHMARK(BM_KeyThroughPreview);

void BM_ClickAsCommand(benchmark::State& state)
{
    const auto f = vb::Forms::Get<BenchForm>();
    for (auto _ : state)
        f->button->click();
    benchmark::DoNotOptimize(f->clicks);
}
BENCHMARK(BM_ClickAsCommand);

// The pending events a long command lets run between its statements (the
// bulk erase and the start-up do so after every step).
void BM_DoEventsInACommand(benchmark::State& state)
{
    const auto f = vb::Forms::Get<BenchForm>();
    f.Show();
    vb::RaiseEvent(&*f, [&state] {
        for (auto _ : state)
            vb::DoEvents();
    });
}
BENCHMARK(BM_DoEventsInACommand);

} // namespace

int main(int argc, char** argv)
{
    vb::SetProgramIdentity(QuarvelIdentity());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    vb::ResetRuntime();
    benchmark::Shutdown();
    return 0;
}
