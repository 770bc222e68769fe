#pragma once
// Commands of the forms runtime. Each event procedure that the event loop
// starts runs as a command on a stack of its own, so that a command can wait
// (for a modally shown form to hide, for a message box to be answered) while
// the event loop goes on. Waiting commands go on in the order nested
// procedures return in the runtime: a woken command goes on once every
// command started after it has finished.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace vb::fiber {

// What a command runs: a callable held in the job's own room (the closures
// the runtime hands over fit; a larger one is kept on the heap), so that
// handing a procedure over to a command allocates nothing.
class Job {
public:
    static constexpr std::size_t kRoom = 64;

    Job() noexcept = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Job>>>
    Job(F&& f)   // NOLINT: any callable is a job
    {
        using T = std::decay_t<F>;
        if constexpr (sizeof(T) <= kRoom && alignof(T) <= alignof(std::max_align_t)
                      && std::is_nothrow_move_constructible_v<T>) {
            ::new (static_cast<void*>(room_)) T(std::forward<F>(f));
            ops_ = &kHeld<T>;
        } else {
            ::new (static_cast<void*>(room_)) T*(new T(std::forward<F>(f)));
            ops_ = &kOnHeap<T>;
        }
    }
    Job(Job&& other) noexcept { take(other); }
    Job& operator=(Job&& other) noexcept
    {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    void operator()() { ops_->call(room_); }
    // Ends the callable (and what it holds); the job is then empty.
    void reset() noexcept
    {
        if (const Ops* ops = std::exchange(ops_, nullptr))
            ops->end(room_);
    }

private:
    struct Ops {
        void (*call)(void*);
        void (*move)(void* from, void* to) noexcept;
        void (*end)(void*) noexcept;
    };
    template <class T> static constexpr Ops kHeld{
        [](void* p) { (*static_cast<T*>(p))(); },
        [](void* from, void* to) noexcept {
            ::new (to) T(std::move(*static_cast<T*>(from)));
            static_cast<T*>(from)->~T();
        },
        [](void* p) noexcept { static_cast<T*>(p)->~T(); }};
    template <class T> static constexpr Ops kOnHeap{
        [](void* p) { (**static_cast<T**>(p))(); },
        [](void* from, void* to) noexcept { ::new (to) T*(*static_cast<T**>(from)); },
        [](void* p) noexcept { delete *static_cast<T**>(p); }};

    void take(Job& other) noexcept
    {
        if (other.ops_) {
            other.ops_->move(other.room_, room_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }

    alignas(std::max_align_t) unsigned char room_[kRoom];
    const Ops* ops_ = nullptr;
};

// True while a command is running (and the caller is part of it).
bool InCommand();
// Runs `job` as a new command; when called from within a command, runs it
// at once as part of that command. Returns when the command has finished or
// waits. Commands that can go on meanwhile do so before it returns.
void Run(Job job);

// A waiting point of the running command.
struct Waiter;
// The running command's waiter (nullptr outside a command).
Waiter* Current();
// Makes the running command wait until Wake(its waiter); returns false when
// the wait was cancelled (End).
bool Wait();
// Lets a waiting command go on once no newer command is left.
void Wake(Waiter* w);
// Cancels every waiting command: each returns false from Wait.
void CancelAll();
// Lets the waiting commands that can go on do so (outside a command only).
void RunReady();
// Number of commands that have started and not finished.
int Alive();
// Wakes the thread's event loop when the running command next leaves the
// thread's own stack (it finishes or waits), once however often it is asked;
// at once outside a command.
void WakeLoopWhenLeft();

// Thrown through a command to end it (End); caught where the command began.
struct EndCommand {};

} // namespace vb::fiber
