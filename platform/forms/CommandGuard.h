#pragma once
// A command of a form that runs once at a time: the click or key that
// reaches its procedure again while the command runs (while it lets events
// run, waits in a message box or for a modal form) does nothing.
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
#include <memory>

namespace vb {

class CommandLatch {
public:
    CommandLatch() : held_(std::make_shared<bool>(false)) {}
    CommandLatch(const CommandLatch&) = delete;
    CommandLatch& operator=(const CommandLatch&) = delete;

    // True while a run of the command holds it.
    bool Running() const { return *held_; }

private:
    friend class CommandRun;
    // Shared with the run that holds it, so that a run outliving its form
    // (a waiting command ended with the program) lets go of no freed latch.
    std::shared_ptr<bool> held_;
};

class CommandRun {
public:
    // Takes the latch when it is free; a run that finds it held takes nothing.
    explicit CommandRun(CommandLatch& latch) : held_(latch.held_), taken_(!*held_)
    {
        if (taken_)
            *held_ = true;
    }
    ~CommandRun()
    {
        if (taken_)
            *held_ = false;
    }
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

    // False when the command was running already: the procedure returns.
    explicit operator bool() const { return taken_; }

private:
    std::shared_ptr<bool> held_;
    bool taken_;
};

} // namespace vb
