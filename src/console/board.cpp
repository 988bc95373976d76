#include "console/board.h"

#include <cmath>

namespace board {

QString formatTurns(double turns)
{
    if (!std::isfinite(turns))
        turns = 0;
    QString digits = QString::number(std::fabs(turns), 'f', 2);
    // The sign follows the rounded figure: a count that rounds to nothing has none.
    const bool negative = turns < 0 && digits != QLatin1String("0.00");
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
