// The Timer control of the forms.
#include "platform/forms/Form.h"

#include "platform/forms/Runtime.h"

#include <QPointer>
#include <QTimer>

namespace vb {

Timer::Timer(Form* owner, const QString& name, int interval)
    : QObject(owner), owner_(owner), timer_(new QTimer(this)), interval_(interval)
{
    setObjectName(name);
    connect(timer_, &QTimer::timeout, this, &Timer::Tick);
    update();
}

Timer::~Timer() = default;

int Timer::Interval() const { return interval_; }

void Timer::Interval(int milliseconds)
{
    interval_ = milliseconds;
    update();
}

bool Timer::Enabled() const { return enabled_; }

void Timer::Enabled(bool enabled)
{
    enabled_ = enabled;
    update();
}

void Timer::update()
{
    // Starting a QTimer that already runs begins its wait anew, so setting either property
    // restarts the interval. An interval of 0 or less stops it even while enabled.
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}

void Timer::Tick()
{
    // A tick during the handler's run is dropped, not kept for later.
    if (running_ || !handler_ || !owner_->loaded_ || owner_->unloaded_)
        return;
    QPointer<Timer> self(this);
    RaiseEvent(owner_, [self] {
        if (!self)
            return;
        // The destructor clears the flag also when the handler throws, and its QPointer covers a
        // handler that destroys the timer.
        struct Running {
            QPointer<Timer> t;
            ~Running() { if (t) t->running_ = false; }
        } running{self};
        self->running_ = true;
        auto handler = self->handler_;
        handler();
    });
}

} // namespace vb
