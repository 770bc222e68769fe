#pragma once
// Commands of the forms runtime. Each event procedure that the event loop
// starts runs as a command on a stack of its own, so that a command can wait
// (for a modally shown form to hide, for a message box to be answered) while
// the event loop goes on. Waiting commands go on in the order nested
// procedures return in the runtime: a woken command goes on once every
// command started after it has finished.
#include <functional>

namespace vb::fiber {

// True while a command is running (and the caller is part of it).
bool InCommand();
// Runs `job` as a new command; when called from within a command, runs it
// at once as part of that command. Returns when the command has finished or
// waits. Commands that can go on meanwhile do so before it returns.
void Run(std::function<void()> job);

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
