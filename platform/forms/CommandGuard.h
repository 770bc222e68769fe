#pragma once
// The one guard of a form against a command entering itself: a latch that a
// command holds from its start to every way out of it. The click or key that
// reaches a guarded procedure again while the command runs (while it lets
// events run, waits in a message box or for a modal form) does nothing.
//
//   class X : public vb::Form {
//       vb::CommandLatch setRunning_;   // one per command
//   };
//   void X::cmdSet_Click()
//   {
//       const vb::CommandRun run(setRunning_);
//       if (!run)
//           return;   // the command is running already
//       ...
//   }
//
// Each command has its own latch, so a command may call another one (a print
// that saves first through the save command's procedure).
//
// A form whose long commands share one lock (the search screen's buttons)
// gives its latch what to do when the lock is taken and given back, and its
// commands hold it as nested runs, so that one command may run another one
// under the same lock:
//
//   vb::CommandLatch lock_{this, vb::CommandLatch::Input::TypingKept,
//                          [this](bool held) { ShowButtons(!held); }};
//   const vb::CommandRun run(lock_, vb::CommandRun::Nested);
//
// With Input::Dropped the keys and clicks made on the form while the lock
// was held are dropped when they reach the program afterwards (the runtime
// holds input back while a command runs), instead of starting a command once
// the lock is given back. With Input::TypingKept only the typing made
// meanwhile comes through: characters, Enter, Tab and the keys that edit a
// line (Backspace, Delete, Left, Right, Home, End) reach, in the order typed,
// the control that has the focus once the command has ended; function keys,
// Esc, the other keys, keys with Ctrl or Alt and clicks are dropped.
#include <functional>
#include <memory>

class QWidget;

namespace vb {

class CommandLatch {
public:
    enum class Input { Kept, Dropped, TypingKept };

    CommandLatch() : state_(std::make_shared<State>()) {}
    // `window`: the form whose input Input::Dropped (or TypingKept) drops;
    // `onHeld(true)` runs when the latch is first taken, `onHeld(false)` when
    // its last run gives it back.
    CommandLatch(QWidget* window, Input input, std::function<void(bool)> onHeld = {});
    ~CommandLatch();
    CommandLatch(const CommandLatch&) = delete;
    CommandLatch& operator=(const CommandLatch&) = delete;

    // True while a run of the command holds it.
    bool Running() const { return state_->runs > 0; }

    // For a procedure that takes the lock and gives it back in two steps
    // (the search screen's EnableButtons): each Take is given back by one Give.
    void Take();
    void Give();

private:
    friend class CommandRun;
    struct State {
        int runs = 0;
        QWidget* window = nullptr;
        Input input = Input::Kept;
        std::function<void(bool)> onHeld;
    };
    static void Take(State& state);
    static void Give(State& state);
    // Shared with the runs that hold it, so that a run outliving its form
    // (a waiting command ended with the program) lets go of no freed latch.
    std::shared_ptr<State> state_;
};

class CommandRun {
public:
    // Once: takes the latch when it is free; a run that finds it held takes
    // nothing. Nested: takes it in any case (a command run by another under
    // the same lock).
    enum Mode { Once, Nested };
    explicit CommandRun(CommandLatch& latch, Mode mode = Once);
    ~CommandRun() { Release(); }
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

    // False when the command was running already: the procedure returns.
    explicit operator bool() const { return taken_; }
    // Gives the latch back before the run's end (a command that goes on
    // unlocked).
    void Release();

private:
    std::shared_ptr<CommandLatch::State> state_;
    bool taken_;
};

} // namespace vb
