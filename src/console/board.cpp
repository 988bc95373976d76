#include "console/board.h"

#include <cmath>

namespace board {

QString formatTurns(double turns)
{
    if (!std::isfinite(turns))
        turns = 0;
    QString digits = QString::number(std::fabs(turns), 'f', 2);
    // The picture's minus sign goes before every negative count, also one that rounds to
    // nothing: a small turn back is written "-.00".
    const bool negative = turns < 0;
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return negative ? QLatin1Char('-') + digits : digits;
}

int truncToInt(double value, int limit)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t > limit)
        return limit;
    if (t < -limit)
        return -limit;
    return static_cast<int>(t);
}

} // namespace board
