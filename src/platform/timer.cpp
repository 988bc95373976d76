#include "platform/timer.h"

#include "platform/clock.h"

#include <algorithm>

namespace platform {

Timer::Timer(QObject *parent) : QObject(parent)
{
    // Coarse timers may fire a few percent early; the board's stop timers and the
    // Art-Net pacing rely on minimum gaps.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setPeriod(int ms)
{
    periodMs_ = ms < 0 ? 0 : ms;
    if (timer_.isActive()) {
        timer_.stop();
        start();
    }
}

void Timer::setMode(Mode mode)
{
    const bool sameRunningMode = mode == mode_ && timer_.isActive();
    mode_ = mode;
    if (mode_ == Mode::Off) {
        timer_.stop();
        return;
    }
    if (sameRunningMode) {
        deadlineUs_ = microseconds() + int64_t(periodMs_) * 1000;
        return;
    }
    timer_.stop();
    start();
}

void Timer::reset()
{
    if (mode_ == Mode::Off)
        return;
    if (timer_.isActive()) {
        deadlineUs_ = microseconds() + int64_t(periodMs_) * 1000;
        return;
    }
    start();
}

void Timer::start()
{
    deadlineUs_ = microseconds() + int64_t(periodMs_) * 1000;
    timer_.setSingleShot(true);
    timer_.start(periodMs_);
}

void Timer::fire()
{
    const int64_t remainingUs = deadlineUs_ - microseconds();
    if (remainingUs > 0) {
        // The deadline moved while the countdown ran: wait out the rest, rounded up.
        timer_.start(static_cast<int>(std::min<int64_t>((remainingUs + 999) / 1000, periodMs_)));
        return;
    }
    if (mode_ == Mode::Multiple) {
        start();
    } else if (mode_ == Mode::Single) {
        mode_ = Mode::Off;
        timer_.stop();
    }
    action.raise();
}

void callLater(QObject *context, int ms, std::function<void()> fn)
{
    QTimer::singleShot(ms < 0 ? 0 : ms, Qt::PreciseTimer, context, std::move(fn));
}

} // namespace platform
