// The life cycle of forms: loading, showing, activation, hiding, unloading
// and End, and the Forms collection.
#include "platform/forms/Form.h"

#include "platform/base/Variant.h"
#include "platform/forms/Dialog.h"
#include "platform/forms/Fiber.h"
#include "platform/forms/Runtime.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QThread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vb {

void RaiseWindow(QWidget* w)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
    w->activateWindow();
}

// Modal loops of Show(vbModal) outside a command, running now.
static int g_modalLoops = 0;

// ---------------------------------------------------------------------------
// Runtime

Runtime& Runtime::instance()
{
    static Runtime* rt = new Runtime;
    return *rt;
}

Runtime::Runtime()
{
    // The program ends when its last form has ended or by End, never because
    // its last window closed: a message box answered while every form is
    // hidden (the menu waits for a tool form that has just hidden itself) is
    // such a window.
    QApplication::setQuitOnLastWindowClosed(false);
#ifdef __GLIBC__
    // Forms are loaded and unloaded all day, each taking some megabytes at
    // once for its lists and its window. The C library hands blocks that
    // large back to the system as soon as they are freed, so the next form
    // page-faults every one of their pages in again, which on a virtual
    // machine costs more than the form's own work. The heap keeps them for
    // the next form instead: blocks up to 32 MB come from it, and up to
    // 64 MB freed at its top stay in it.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    qApp->installEventFilter(this);
    InstallEventSink(this);
    connect(qApp, &QApplication::focusChanged, this, &Runtime::onFocusChanged);
}

Form* Runtime::formOf(const QWidget* w)
{
    return w ? qobject_cast<Form*>(w->window()) : nullptr;
}

QWidget* Runtime::controlOf(const QWidget* w)
{
    Form* f = formOf(w);
    if (!f || w == f)
        return const_cast<QWidget*>(w);
    // The edit box of a combo or spin box belongs to it.
    for (QWidget* p = w->parentWidget(); p && p != f; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))
            return p;
    return const_cast<QWidget*>(w);
}

void Runtime::toFront(Form* f)
{
    zorder.removeAll(f);
    zorder.prepend(f);
}

void Runtime::forget(Form* f)
{
    loaded.removeAll(f);
    zorder.removeAll(f);
    for (auto it = registry.begin(); it != registry.end();) {
        if (it->second == f)
            it = registry.erase(it);
        else
            ++it;
    }
    if (active == f) {
        active = nullptr;
        postActivateTop();
    }
}

void Runtime::scheduleDelete(Form* f)
{
    doomed.append(f);
    flushDeletes();
}

void Runtime::flushDeletes()
{
    // A form ends for good only when no command can still be inside one of
    // its procedures.
    if (doomed.isEmpty() || fiber::InCommand() || fiber::Alive() > 0)
        return;
    const auto list = doomed;
    doomed.clear();
    for (const QPointer<Form>& f : list)
        if (f)
            f->deleteLater();
}

void Runtime::activate(Form* f)
{
    if (!f || ended || f->unloaded_)
        return;
    toFront(f);
    if (f->loading_) {
        f->activatePending_ = true;
        return;
    }
    if (active == f)
        return;
    Form* old = active;
    active = f;
    if (old && old->loaded_ && !old->unloaded_)
        RaiseEvent(old, [old] { old->Form_Deactivate(); });
    RaiseEvent(f, [f] { f->Form_Activate(); });
}

void Runtime::postActivateTop()
{
    if (activatePosted_)
        return;
    activatePosted_ = true;
    QMetaObject::invokeMethod(this, [this] {
        activatePosted_ = false;
        if (ended || (active && active->isVisible()))
            return;
        for (Form* f : zorder) {
            if (f->isVisible() && !f->unloaded_) {
                f->activateWindow();
                activate(f);
                return;
            }
        }
    }, Qt::QueuedConnection);
}

void Runtime::reportError(int number, const QString& description)
{
    QString text = description;
    if (number != 0)
        text = QStringLiteral("実行時エラー '%1':\n\n%2").arg(number).arg(description);
    if (!ended)
        endedByError = true;
    ReportErrorBox(text);
    End();
}

// ---------------------------------------------------------------------------
// Form

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window)
{
    Runtime::instance();
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form()
{
    Runtime& rt = Runtime::instance();
    rt.forget(this);
    for (void* w : waiters_)
        fiber::Wake(static_cast<fiber::Waiter*>(w));
}

void Form::Show(int modal)
{
    Runtime& rt = Runtime::instance();
    if (rt.ended || unloaded_)
        return;
    if (!loaded_)
        Forms::load(this);
    if (unloaded_ || rt.ended)
        return;   // the load unloaded it
    if (modal == vbModal) {
        if (isVisible())
            throw RuntimeError(400, QStringLiteral("既に表示されているフォームはモーダル表示できません。"));
        CheckMayWait(QStringLiteral("モーダル フォーム"));
        setWindowModality(Qt::ApplicationModal);
        modalShown_ = true;
    } else if (isHidden()) {
        setWindowModality(Qt::NonModal);
    }
    show();
    RaiseWindow(this);
    rt.activate(this);
    if (modal != vbModal)
        return;
    if (fiber::InCommand()) {
        waiters_.append(fiber::Current());
        if (!fiber::Wait())
            throw fiber::EndCommand();
    } else {
        QEventLoop loop;
        loops_.append(&loop);
        ++g_modalLoops;
        loop.exec();
        --g_modalLoops;
        loops_.removeAll(&loop);
    }
}

void Form::Hide()
{
    Runtime& rt = Runtime::instance();
    const bool wasModal = modalShown_;
    modalShown_ = false;
    hide();
    if (wasModal)
        setWindowModality(Qt::NonModal);
    const auto waiters = waiters_;
    waiters_.clear();
    for (void* w : waiters)
        fiber::Wake(static_cast<fiber::Waiter*>(w));
    for (QEventLoop* loop : loops_)
        loop->quit();
    if (rt.active == this) {
        rt.active = nullptr;
        rt.postActivateTop();
    }
}

bool Form::Visible() const { return isVisible(); }

void Form::Visible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

void Form::Refresh() { repaint(); }

void Form::closeEvent(QCloseEvent* e)
{
    e->ignore();
    Runtime& rt = Runtime::instance();
    if (rt.ended || unloaded_ || !loaded_)
        return;
    if (fiber::InCommand()) {
        // The close box was clicked while a command lets events run; like
        // any other input it waits until that command has ended.
        QCoreApplication::postEvent(this, new QCloseEvent);
        return;
    }
    RunUnload(this, vbFormControlMenu);
}

void Form::RunUnload(Form* form, int mode)
{
    QPointer<Form> self(form);
    RaiseEvent(form, [self, mode] {
        if (!self || self->unloaded_)
            return;
        int Cancel = 0;
        self->Form_QueryUnload(Cancel, mode);
        if (Cancel || !self)
            return;
        self->Form_Unload(Cancel);
        if (Cancel || !self)
            return;
        self->unloaded_ = true;
        self->Hide();
        Runtime::instance().forget(self);
        Runtime::instance().scheduleDelete(self);
        // The program ends when its last form has ended.
        if (Runtime::instance().loaded.isEmpty())
            QuitProgram();
    });
}

bool Form::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::WindowActivate: {
        Runtime& rt = Runtime::instance();
        if (loaded_ && !unloaded_ && isVisible() && rt.active != this && !rt.ended) {
            // The user came back to this form from another of the forms.
            QPointer<Form> self(this);
            QMetaObject::invokeMethod(&rt, [self] {
                Runtime& r = Runtime::instance();
                if (self && self->isVisible() && r.active != self && QApplication::activeWindow() == self)
                    r.activate(self);
            }, Qt::QueuedConnection);
        }
        break;
    }
    case QEvent::Resize:
        if (loaded_ && !loading_ && !unloaded_) {
            QPointer<Form> self(this);
            RaiseEvent(this, [self] { if (self) self->Form_Resize(); });
        }
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// ---------------------------------------------------------------------------
// Forms, Unload, End

Form* Forms::find(std::type_index type)
{
    auto& reg = Runtime::instance().registry;
    auto it = reg.find(type);
    return it == reg.end() ? nullptr : it->second;
}

void Forms::add(std::type_index type, Form* form)
{
    Runtime& rt = Runtime::instance();
    if (rt.ended) {
        // The program has ended: the form never loads and goes at once.
        form->unloaded_ = true;
        rt.doomed.append(form);
        return;
    }
    rt.registry[type] = form;
}

void Forms::load(Form* form)
{
    Runtime& rt = Runtime::instance();
    if (form->loaded_ || form->unloaded_)
        return;
    form->loaded_ = true;
    form->loading_ = true;
    if (!rt.loaded.contains(form))
        rt.loaded.append(form);
    // The runtime's combo boxes keep what is typed into them as typed: they
    // do not complete it to the list entry it begins like.
    for (QComboBox* combo : form->findChildren<QComboBox*>())
        if (combo->isEditable()) {
            combo->setCompleter(nullptr);
            KeepEditingOutOfTheList(combo);
        }
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        CheckTypedText(box);
        if (!qobject_cast<QComboBox*>(box->parentWidget()))
            ShowSelection(box, box->hasFocus());
    }
    QPointer<Form> self(form);
    RaiseEvent(form, [self] {
        struct Done {
            QPointer<Form> f;
            ~Done()
            {
                if (!f)
                    return;
                f->loading_ = false;
                if (f->activatePending_) {
                    f->activatePending_ = false;
                    if (f->isVisible())
                        Runtime::instance().activate(f);
                }
            }
        } done{self};
        self->Form_Load();
    });
    if (rt.ended && self)
        self->loading_ = false;
}

QList<Form*> Forms::Loaded() { return Runtime::instance().loaded; }

QPointer<Form> Forms::Active() { return Runtime::instance().active; }

void Unload(Form& form)
{
    Runtime& rt = Runtime::instance();
    if (rt.ended || form.unloaded_)
        return;
    if (!form.loaded_) {
        // Never loaded: it just ends.
        form.unloaded_ = true;
        rt.forget(&form);
        rt.scheduleDelete(&form);
        return;
    }
    Form::RunUnload(&form, vbFormCode);
}

void Unload(const FormHandle& form)
{
    if (form.IsLoaded())
        Unload(*form);
}

void End()
{
    Runtime& rt = Runtime::instance();
    if (!rt.ended) {
        rt.ended = true;
        const auto forms = rt.loaded;
        for (Form* f : forms) {
            f->unloaded_ = true;
            f->modalShown_ = false;
            f->hide();
            f->waiters_.clear();
            for (QEventLoop* loop : f->loops_)
                loop->quit();
            rt.doomed.append(f);
        }
        rt.loaded.clear();
        rt.zorder.clear();
        rt.registry.clear();
        rt.active = nullptr;
        fiber::CancelAll();
        QuitProgram();
    }
    if (fiber::InCommand())
        throw fiber::EndCommand();
    rt.flushDeletes();
}

bool Ended() { return Runtime::instance().ended; }

bool EndedByError() { return Runtime::instance().endedByError; }

void QuitProgram()
{
    // Quits the program's event loop when it runs (not in tests, which run
    // none); started before it, the loop quits as soon as it runs.
    static bool posted = false;
    if (QThread::currentThread()->loopLevel() > g_modalLoops) {
        QCoreApplication::exit(0);
        return;
    }
    if (posted)
        return;
    posted = true;
    QMetaObject::invokeMethod(qApp, [] {
        posted = false;
        if (QThread::currentThread()->loopLevel() > g_modalLoops && (Runtime::instance().ended || Runtime::instance().loaded.isEmpty()))
            QCoreApplication::exit(0);
    }, Qt::QueuedConnection);
}

void ProcessPending()
{
    // Outside a command each round does what DoEvents does but for waking
    // the event loop: the next round looks at the queues anyway, and the
    // loop is woken once at the end for the input held back meanwhile. (A
    // wake per round would be two system calls no event loop of the program
    // makes.)
    const bool inCommand = fiber::InCommand();
    for (int round = 0; round < 20; ++round) {
        if (inCommand) {
            DoEvents();
        } else {
            CheckMayWait(QStringLiteral("DoEvents"));
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        fiber::RunReady();
        Runtime::instance().flushDeletes();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!inCommand)
        fiber::WakeLoopWhenLeft();
}

void ResetRuntime()
{
    Runtime& rt = Runtime::instance();
    if (!rt.ended) {
        End();
    }
    ProcessPending();
    rt.ended = false;
    rt.endedByError = false;
    rt.doomed.clear();
    ProcessPending();
}

} // namespace vb
