#include "platform/clock.h"

#include <QElapsedTimer>

namespace platform {

namespace {
std::optional<FixedWallClock> &fixedWallClock()
{
    static std::optional<FixedWallClock> clock;
    return clock;
}

QLocale userLocale() { return fixedWallClock() ? fixedWallClock()->locale : QLocale::system(); }
} // namespace

int64_t microseconds()
{
    static QElapsedTimer origin = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return origin.nsecsElapsed() / 1000;
}

int64_t secondsSince1970()
{
    return QDateTime::currentSecsSinceEpoch();
}

QDateTime currentDateTime() { return fixedWallClock() ? fixedWallClock()->now : QDateTime::currentDateTime(); }

QString longDate(const QDateTime &when)
{
    const QLocale locale = userLocale();
    return locale.toString(when, locale.dateFormat(QLocale::LongFormat));
}

QString longTime(const QDateTime &when)
{
    // Formatting the whole moment, not its QTime alone: a time without a date takes the
    // zone name of the system's zone, whatever zone the moment was read in.
    const QLocale locale = userLocale();
    return locale.toString(when, locale.timeFormat(QLocale::LongFormat));
}

void setWallClockForTesting(std::optional<FixedWallClock> clock) { fixedWallClock() = std::move(clock); }

} // namespace platform
