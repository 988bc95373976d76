#include "platform/clock.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace platform {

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

} // namespace platform
