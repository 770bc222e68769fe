#pragma once
// The program as the benchmarks of a screen drive it: started on a drive
// folder (the benchmark's, or a fresh one) with its menu shown, the printers
// "Office Laser" and the built-in "PDF", and message boxes answered by a
// script; one program for every benchmark of a run, ended after them; and
// the run itself, each benchmark reported beside its bare twin.
#include "bench/DocumentDrive.h"
#include "bench/RatioReporter.h"
#include "common/ProgramIdentity.h"
#include "common/SettingsFiles.h"
#include "db/Hannbai.h"
#include "platform/base/ProgramIdentity.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/printer/Printer.h"
#include "shell/Quarvel.h"

#include <functional>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace docbench {

struct StartedProgram {
    std::unique_ptr<QTemporaryDir> ownDrive;   // when no drive was given
    QString drive;                             // the program's drive folder
    std::unique_ptr<MsgBoxScript> script;
    std::unique_ptr<vb::FormRef<Quarvel>> menu;

    // Started on the drive folder `drive`, whose working file (if any) is in
    // place; without one, on a fresh drive of its own.
    explicit StartedProgram(const QString& driveFolder = QString())
    {
        if (driveFolder.isEmpty()) {
            ownDrive = std::make_unique<QTemporaryDir>();
            drive = ownDrive->path();
        } else {
            drive = driveFolder;
        }
        qputenv(vb::Identity().driveVariable.toLocal8Bit().constData(), QFile::encodeName(drive));
        QDir(drive).mkpath("QTX/DATA");
        QDir(drive).mkpath("config");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(drive + "/config"));
        script = std::make_unique<MsgBoxScript>();
        printers::SetSystemPrintersForTests({QStringLiteral("Office Laser")}, QStringLiteral("Office Laser"));
        WriteOwnCompany(QStringLiteral("会社名"), QStringLiteral("山田建設"));
        menu = std::make_unique<vb::FormRef<Quarvel>>(vb::Forms::Get<Quarvel>());
        vb::ProcessPending();
        if (!(*menu)->Visible() || !DaoDb.isOpen())
            Fatal("the menu did not start");
    }
    virtual ~StartedProgram() = default;

    // The program's working file.
    QString working() const { return drive + "/QTX/QUARVEL/Delbrane.mdb"; }

    // A key on the control that has the form's focus (the form itself when
    // none has it), then what it set off.
    static void press(vb::Form& form, Qt::Key key)
    {
        QTest::keyClick(form.ActiveControl() ? form.ActiveControl() : &form, key);
        vb::ProcessPending();
    }

    // The message boxes shown since the last call, as one text.
    QString boxes()
    {
        const QString prompts = script->prompts().join(" | ");
        script = std::make_unique<MsgBoxScript>();
        return prompts;
    }
};

// The control of a form by its name; the run stops when there is none.
template <class T>
T* ControlOf(const QWidget& form, const QString& name)
{
    T* c = form.findChild<T*>(name);
    if (!c)
        Fatal("no control " + name);
    return c;
}

inline std::unique_ptr<StartedProgram>& ProgramHolder()
{
    static std::unique_ptr<StartedProgram> program;
    return program;
}

// The one program of the run, started by the first benchmark that asks.
template <class P>
P& TheProgramOf()
{
    if (!ProgramHolder())
        ProgramHolder() = std::make_unique<P>();
    return static_cast<P&>(*ProgramHolder());
}

inline void EndFormBenchmarks()
{
    if (!ProgramHolder())
        return;
    ProgramHolder()->menu.reset();
    vb::ResetRuntime();
    ProgramHolder().reset();
}

// Runs the benchmarks the command line names under the offscreen platform
// (unless another is set), reported through `reporter`; `check` runs before
// and after them.
inline int RunScreenBenchmarks(int argc, char** argv, RatioReporter& reporter, const std::function<void()>& check = {})
{
    vb::SetProgramIdentity(QuarvelIdentity());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The era dates of "now" as the program's users see them.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Asia/Tokyo");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (check)
        check();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (check)
        check();
    benchmark::Shutdown();
    EndFormBenchmarks();
    return 0;
}

} // namespace docbench
