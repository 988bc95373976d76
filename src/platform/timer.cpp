#include "platform/timer.h"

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
    if (timer_.isActive())
        timer_.start(periodMs_);
}

void Timer::setMode(Mode mode)
{
    mode_ = mode;
    timer_.stop();
    if (mode_ == Mode::Off)
        return;
    timer_.setSingleShot(mode_ == Mode::Single);
    timer_.start(periodMs_);
}

void Timer::reset()
{
    if (mode_ == Mode::Off)
        return;
    timer_.setSingleShot(mode_ == Mode::Single);
    timer_.start(periodMs_);
}

void Timer::fire()
{
    if (mode_ == Mode::Single) {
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
