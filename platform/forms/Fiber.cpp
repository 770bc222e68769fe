#include "platform/forms/Fiber.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <sys/mman.h>
#if !defined(__x86_64__)
#include <ucontext.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

// Under AddressSanitizer every switch between the thread's own stack and a
// command's stack is announced, so that it keeps its records of the stacks
// (and of their fake frames) right across the switch.
#if defined(__SANITIZE_ADDRESS__)
#define FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FIBER_ASAN 1
#endif
#endif
#ifdef FIBER_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace vb::fiber {

namespace {

constexpr size_t kStackSize = 4u << 20;   // reserved, committed as used
constexpr size_t kGuard = 64u << 10;

// Where a stack left off. A switch between two stacks asks nothing of the
// kernel: on x86-64 it keeps the registers a call must keep (and the
// floating-point control words) on the stack it leaves; elsewhere the C
// library's contexts do the same, at the price of a system call per switch.
#if defined(__x86_64__)
struct Context {
    void* sp = nullptr;
};

extern "C" void vb_fiber_switch(void** save, void* resume);
asm(R"(
    .text
    .p2align 4
    .globl vb_fiber_switch
    .hidden vb_fiber_switch
    .type vb_fiber_switch, @function
vb_fiber_switch:
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $16, %rsp
    stmxcsr 8(%rsp)
    fnstcw 12(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr 8(%rsp)
    fldcw 12(%rsp)
    addq $16, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .size vb_fiber_switch, .-vb_fiber_switch
)");

void SwitchContext(Context& from, Context& to) { vb_fiber_switch(&from.sp, to.sp); }

// The lowest address of the stack a context left off on.
[[maybe_unused]] void* LeftAt(const Context& c) { return c.sp; }

// A context that starts `entry` at the top of the stack [base, base + size).
void MakeContext(Context& c, void* base, size_t size, void (*entry)())
{
    auto* top = reinterpret_cast<std::uintptr_t*>((reinterpret_cast<std::uintptr_t>(base) + size) & ~std::uintptr_t(15));
    // From the top down: no return address past the entry (an unwinder stops
    // there), the entry as the return address of the switch (16-aligned, so
    // that the entry starts as if called), six registers, the control words.
    *--top = 0;
    *--top = reinterpret_cast<std::uintptr_t>(entry);
    for (int i = 0; i < 6; ++i)
        *--top = 0;
    top -= 2;
    unsigned mxcsr = 0;
    unsigned short fpucw = 0;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    asm volatile("fnstcw %0" : "=m"(fpucw));
    std::memcpy(reinterpret_cast<char*>(top) + 8, &mxcsr, sizeof mxcsr);
    std::memcpy(reinterpret_cast<char*>(top) + 12, &fpucw, sizeof fpucw);
    c.sp = top;
}
#else
struct Context {
    ucontext_t uc;
};

void SwitchContext(Context& from, Context& to) { swapcontext(&from.uc, &to.uc); }

// Not known here: the whole stack.
[[maybe_unused]] void* LeftAt(const Context&) { return nullptr; }

void MakeContext(Context& c, void* base, size_t size, void (*entry)())
{
    getcontext(&c.uc);
    c.uc.uc_stack.ss_sp = base;
    c.uc.uc_stack.ss_size = size;
    c.uc.uc_link = nullptr;
    makecontext(&c.uc, entry, 0);
}
#endif

} // namespace

struct Waiter {
    Context context;
    void* stack = nullptr;
    // The part of the mapping the command runs on, above its guard.
    void* stackBase = nullptr;
    size_t stackSize = 0;
    Job job;
    bool done = false;
    bool waiting = false;
    bool ready = false;
    bool cancelled = false;
    // The thread's event loop level when the command last went on: a level
    // above it means the command started an event loop of its own.
    int loopLevel = 0;
    // AddressSanitizer's fake frames of the command's stack while it waits.
    void* fakeStack = nullptr;
};

namespace {

Context g_main;
Waiter* g_current = nullptr;
// Both lists live as long as the process: a command still waiting when the
// program ends keeps what its stack refers to until the very end.
std::vector<Waiter*>& g_pool = *new std::vector<Waiter*>;
// The commands that have started and not finished, oldest first. Only the
// newest can go on: a command that waits and is woken goes on once every
// command started after it has finished, as nested procedures return.
std::vector<Waiter*>& g_alive = *new std::vector<Waiter*>;
bool g_drainPosted = false;
// The running command asked for the event loop to be woken when it leaves.
bool g_wakeLoop = false;
// The thread's own stack, as the last switch away from it left it.
const void* g_mainBottom = nullptr;
size_t g_mainSize = 0;

// A broken rule of the runtime: no caller could go on safely from here.
[[noreturn]] void Broken(const char* rule)
{
    std::fprintf(stderr, "forms runtime: %s\n", rule);
    std::fflush(stderr);
    std::abort();
}

// Announces a switch from the running stack to another (bottom, size);
// `save` keeps the running stack's fake frames until it goes on again, and is
// nullptr when it never does.
void StartSwitch([[maybe_unused]] void** save, [[maybe_unused]] const void* bottom, [[maybe_unused]] size_t size)
{
#ifdef FIBER_ASAN
    __sanitizer_start_switch_fiber(save, bottom, size);
#endif
}

// Completes a switch on the stack switched to; tells the stack left behind.
void FinishSwitch([[maybe_unused]] void* save, [[maybe_unused]] const void** oldBottom,
                  [[maybe_unused]] size_t* oldSize)
{
#ifdef FIBER_ASAN
    __sanitizer_finish_switch_fiber(save, oldBottom, oldSize);
#endif
}

// Under LeakSanitizer the stack of a running or waiting command is searched
// for pointers as the thread's own stack is; a finished command's is not.
void WatchStack([[maybe_unused]] Waiter* w, [[maybe_unused]] bool running)
{
#ifdef FIBER_ASAN
    if (running)
        __lsan_register_root_region(w->stackBase, w->stackSize);
    else
        __lsan_unregister_root_region(w->stackBase, w->stackSize);
#endif
}

// A finished command's stack goes back to the pool with the frames it never
// left (its entry's, above where it left off) still marked by
// AddressSanitizer; the next command on it would trip over those marks, at
// once in optimised code, which packs the frames.
void ForgetFrames([[maybe_unused]] Waiter* w)
{
#ifdef FIBER_ASAN
    char* const base = static_cast<char*>(w->stackBase);
    char* const top = base + w->stackSize;
    char* low = static_cast<char*>(LeftAt(w->context));
    if (low < base || low >= top)
        low = base;
    ASAN_UNPOISON_MEMORY_REGION(low, size_t(top - low));
#endif
}

// The application whose events are guarded below, and its thread, on which
// every command runs: asking for the current thread instead would look up the
// thread's own data at every switch.
QPointer<QCoreApplication> g_guarded;
QThread* g_thread = nullptr;

int LoopLevel() { return (g_guarded ? g_thread : QThread::currentThread())->loopLevel(); }

void WakeEventLoop()
{
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

// Sees every event of the program: one that arrives while a command runs, in
// an event loop deeper than the one the command went on from, is handled by
// an event loop the command started itself (QDialog::exec, a modal file or
// print dialog). Input would then enter the running command, and the
// commands started meanwhile could not wait: the screens show such a dialog
// with ShowDialog instead.
class NestedLoopGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent*) override
    {
        if (g_current && LoopLevel() > g_current->loopLevel)
            Broken("an event loop was started inside a command (QDialog::exec, a modal file or print "
                   "dialog); show a dialog from a command with vb::ShowDialog");
        return false;
    }
};

void GuardNestedLoops()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_guarded == app)
        return;
    g_guarded = app;
    g_thread = app->thread();
    app->installEventFilter(new NestedLoopGuard(app));
}

void Entry()
{
    FinishSwitch(nullptr, &g_mainBottom, &g_mainSize);
    Waiter* self = g_current;
    try {
        self->job();
    } catch (const EndCommand&) {
    } catch (...) {
        // The runtime's procedure wrapper reports errors; anything reaching
        // this point has nowhere to go.
        std::fputs("forms runtime: unhandled exception in a command\n", stderr);
    }
    self->job.reset();
    self->done = true;
    // This run of the stack never goes on: its fake frames go.
    StartSwitch(nullptr, g_mainBottom, g_mainSize);
    // A call, not a jump: the processor pairs each switch's return with the
    // call that made it, and a jump here would leave it one return off for
    // every return of the thread's own stack after the command (a sixth of
    // a click).
    SwitchContext(self->context, g_main);
    Broken("a finished command went on");
}

Waiter* Acquire()
{
    Waiter* w;
    if (!g_pool.empty()) {
        w = g_pool.back();
        g_pool.pop_back();
    } else {
        w = new Waiter;
        void* mem = mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mem == MAP_FAILED)
            std::abort();
        mprotect(mem, kGuard, PROT_NONE);   // the stack grows down onto the guard
        w->stack = mem;
        w->stackBase = static_cast<char*>(mem) + kGuard;
        w->stackSize = kStackSize - kGuard;
    }
    w->done = w->waiting = w->ready = w->cancelled = false;
    w->fakeStack = nullptr;
    MakeContext(w->context, w->stackBase, w->stackSize, &Entry);
    WatchStack(w, true);
    return w;
}

// Lets `w`, the newest command (Run has just made it so, RunReady takes the
// newest), go on from the thread's own stack until it waits or finishes.
void SwitchTo(Waiter* w)
{
    g_current = w;
    w->loopLevel = LoopLevel();
    void* mainFakeStack = nullptr;
    StartSwitch(&mainFakeStack, w->stackBase, w->stackSize);
    SwitchContext(g_main, w->context);
    FinishSwitch(mainFakeStack, nullptr, nullptr);
    g_current = nullptr;
    if (g_wakeLoop) {
        g_wakeLoop = false;
        WakeEventLoop();
    }
    if (w->done) {
        if (g_alive.back() != w)
            Broken("a command finished while a command started after it had not finished");
        g_alive.pop_back();
        WatchStack(w, false);
        ForgetFrames(w);
        g_pool.push_back(w);
    }
}

void PostDrain()
{
    if (g_drainPosted || !QCoreApplication::instance())
        return;
    g_drainPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
        g_drainPosted = false;
        RunReady();
    }, Qt::QueuedConnection);
}

} // namespace

bool InCommand() { return g_current != nullptr; }

Waiter* Current() { return g_current; }

int Alive() { return int(g_alive.size()); }

void WakeLoopWhenLeft()
{
    if (g_current)
        g_wakeLoop = true;
    else
        WakeEventLoop();
}

void Run(Job job)
{
    if (g_current) {
        job();
        return;
    }
    GuardNestedLoops();
    Waiter* w = Acquire();
    w->job = std::move(job);
    g_alive.push_back(w);
    SwitchTo(w);
    RunReady();
}

bool Wait()
{
    Waiter* self = g_current;
    if (!self)
        return false;
    if (g_alive.back() != self)
        Broken("a command waits while a command started after it has not finished");
    self->waiting = true;
    StartSwitch(&self->fakeStack, g_mainBottom, g_mainSize);
    SwitchContext(self->context, g_main);
    // Resumed by RunReady.
    FinishSwitch(self->fakeStack, &g_mainBottom, &g_mainSize);
    return !self->cancelled;
}

void Wake(Waiter* w)
{
    if (!w || !w->waiting || w->ready)
        return;
    w->ready = true;
    if (!g_current)
        PostDrain();
}

void CancelAll()
{
    for (Waiter* w : g_alive) {
        if (w->waiting) {
            w->cancelled = true;
            Wake(w);
        }
    }
}

void RunReady()
{
    if (g_current)
        return;
    while (!g_alive.empty()) {
        Waiter* w = g_alive.back();
        if (!w->waiting || !w->ready)
            return;
        w->waiting = false;
        w->ready = false;
        SwitchTo(w);
    }
}

} // namespace vb::fiber
