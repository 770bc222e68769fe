/*
 * Counts the runs that hold a latch: the first Take starts dropping input and calls onHeld(true),
 * the last Give ends the dropping and calls onHeld(false), and the takes and gives between only
 * move the count.
 */
#include "platform/forms/CommandGuard.h"

#include "platform/forms/Runtime.h"

namespace vb {

CommandLatch::CommandLatch(QWidget* window, Input input, std::function<void(bool)> onHeld)
    : state_(std::make_shared<State>())
{
    state_->window = window;
    state_->input = input;
    state_->onHeld = std::move(onHeld);
}

CommandLatch::~CommandLatch()
{
    // A run that outlives the form gives the latch back without calling
    // into the form.
    if (state_->runs > 0 && state_->input != Input::Kept)
        Runtime::instance().endDroppingInput(state_->window);
    state_->onHeld = nullptr;
    state_->window = nullptr;
}

void CommandLatch::Take() { Take(*state_); }

void CommandLatch::Give()
{
    // A Give without a matching Take is ignored, so the count cannot fall below zero.
    if (state_->runs > 0)
        Give(*state_);
}

void CommandLatch::Take(State& state)
{
    // Counted before onHeld runs, so the callback already sees Running() as true.
    if (state.runs++ > 0)
        return;
    if (state.input != Input::Kept && state.window)
        Runtime::instance().beginDroppingInput(state.window, state.input == Input::TypingKept);
    if (state.onHeld)
        state.onHeld(true);
}

void CommandLatch::Give(State& state)
{
    if (--state.runs > 0)
        return;
    if (state.input != Input::Kept && state.window)
        Runtime::instance().endDroppingInput(state.window);
    if (state.onHeld)
        state.onHeld(false);
}

CommandRun::CommandRun(CommandLatch& latch, Mode mode)
    : state_(latch.state_), taken_(mode == Nested || state_->runs == 0)
{
    if (taken_)
        CommandLatch::Take(*state_);
}

void CommandRun::Release()
{
    if (!taken_)
        return;
    // Cleared first, so the destructor after an early Release does not give the latch back twice.
    taken_ = false;
    CommandLatch::Give(*state_);
}

} // namespace vb
