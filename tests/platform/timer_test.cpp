// The platform timer's modes and restarts, timed on the platform clock. Lower bounds are
// exact (the timer never fires before its deadline); upper bounds leave a slack and
// are checked by running the event loop past them, so neither can flake.

#include "platform/clock.h"
#include "platform/timer.h"
#include "testenv.h"

#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using platform::Timer;
using testsupport::runEventLoopPast;

namespace {

constexpr int kPeriodMs = 60;
constexpr int64_t kPeriodUs = kPeriodMs * 1000;
// How late after its deadline a timer may fire and still pass.
constexpr int64_t kSlackUs = 30'000;

// A timer with the platform clock and the mode recorded at each action.
struct TimedTimer {
    TimedTimer()
    {
        timer.setPeriod(kPeriodMs);
        timer.action.bind([this] {
            firedAt.push_back(platform::microseconds());
            modeWhenFired.push_back(timer.mode());
            if (then)
                then();
        });
    }
    // Starts in the mode and answers the clock just before, an earliest start.
    int64_t start(Timer::Mode mode)
    {
        const int64_t now = platform::microseconds();
        timer.setMode(mode);
        return now;
    }

    Timer timer;
    std::function<void()> then; // runs in the action after the recording
    std::vector<int64_t> firedAt;
    std::vector<Timer::Mode> modeWhenFired;
};

} // namespace

TEST(Timer, OffNeverFires)
{
    TimedTimer t;
    EXPECT_EQ(t.timer.mode(), Timer::Mode::Off);
    EXPECT_EQ(t.timer.period(), kPeriodMs);
    t.timer.reset(); // restarting a timer that is off starts nothing
    EXPECT_FALSE(t.timer.isRunning());
    t.start(Timer::Mode::Single);
    EXPECT_TRUE(t.timer.isRunning());
    t.timer.setMode(Timer::Mode::Off);
    EXPECT_FALSE(t.timer.isRunning());
    runEventLoopPast(platform::microseconds() + kPeriodUs + kSlackUs);
    EXPECT_TRUE(t.firedAt.empty());
}

TEST(Timer, SingleFiresOnceAfterThePeriodAndIsOffWhenItsHandlerRuns)
{
    TimedTimer t;
    const int64_t started = t.start(Timer::Mode::Single);
    runEventLoopPast(started + kPeriodUs + kSlackUs);
    ASSERT_EQ(t.firedAt.size(), 1u);
    EXPECT_GE(t.firedAt[0] - started, kPeriodUs);
    EXPECT_EQ(t.modeWhenFired[0], Timer::Mode::Off);
    EXPECT_FALSE(t.timer.isRunning());
    runEventLoopPast(platform::microseconds() + 2 * kPeriodUs);
    EXPECT_EQ(t.firedAt.size(), 1u);
}

TEST(Timer, MultipleFiresEveryPeriodUntilSwitchedOff)
{
    TimedTimer t;
    constexpr size_t kFires = 3;
    t.then = [&t] {
        if (t.firedAt.size() == kFires)
            t.timer.setMode(Timer::Mode::Off);
    };
    const int64_t started = t.start(Timer::Mode::Multiple);
    // Each period counts from the previous action, so each action is due at most a period
    // after the one before it, and never sooner than a whole number of periods after the start.
    int64_t previous = started;
    for (size_t i = 0; i < kFires; ++i) {
        runEventLoopPast(previous + kPeriodUs + kSlackUs);
        ASSERT_GT(t.firedAt.size(), i);
        EXPECT_EQ(t.modeWhenFired[i], Timer::Mode::Multiple) << i;
        EXPECT_GE(t.firedAt[i] - started, static_cast<int64_t>(i + 1) * kPeriodUs) << i;
        previous = t.firedAt[i];
    }
    EXPECT_EQ(t.firedAt.size(), kFires);
    EXPECT_FALSE(t.timer.isRunning());
}

TEST(Timer, RestartWhileRunningOnlyMovesTheDeadline)
{
    const struct {
        const char *what;
        Timer::Mode mode;
        std::function<void(Timer &)> restart;
    } cases[] = {
        {"Single, set again", Timer::Mode::Single, [](Timer &t) { t.setMode(Timer::Mode::Single); }},
        {"Single, reset", Timer::Mode::Single, [](Timer &t) { t.reset(); }},
        {"Multiple, reset", Timer::Mode::Multiple, [](Timer &t) { t.reset(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TimedTimer t;
        t.then = [&t] { t.timer.setMode(Timer::Mode::Off); };
        t.start(c.mode);
        // Without the event loop the first countdown cannot fire meanwhile, however long
        // the sleep turns out.
        QThread::usleep(kPeriodUs / 2);
        const int64_t restarted = platform::microseconds();
        c.restart(t.timer);
        EXPECT_EQ(t.timer.mode(), c.mode);
        runEventLoopPast(restarted + kPeriodUs + kSlackUs);
        ASSERT_EQ(t.firedAt.size(), 1u) << "the first deadline fired as well, or none did";
        EXPECT_GE(t.firedAt[0] - restarted, kPeriodUs);
    }
}
