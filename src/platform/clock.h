#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

// Monotonic microseconds since an arbitrary origin fixed at the first call.
int64_t microseconds();

// Wall-clock seconds since 1970.
int64_t secondsSince1970();

// The wall clock as the user reads it: the current local date and time, and that moment
// in the user's long date and long time formats (the time with its own zone's name).
QDateTime currentDateTime();
QString longDate(const QDateTime &when);
QString longTime(const QDateTime &when);

// Test seam: while a fixed clock is set, currentDateTime() answers its moment and the
// long formats are those of its locale. std::nullopt returns to the system clock and
// the user's locale.
struct FixedWallClock {
    QDateTime now;
    QLocale locale;
};
void setWallClockForTesting(std::optional<FixedWallClock> clock);

} // namespace platform
