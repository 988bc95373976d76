#pragma once
// What the board's handlers share: the numbering of dimmers, shafts and contactors, the
// shaft colours, and the small steps every handler takes (tooltips, turn counts).

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

namespace board {

constexpr int kFirstDimmer = 1;
constexpr int kLastDimmer = 24;
constexpr int kDimmersPerBank = 4;
constexpr int kFirstShaftContactor = 25; // red; 26 green ... 30 aux 2
constexpr int kLastShaftContactor = 30;
constexpr int kMasterContactor = 31;
constexpr int kShaftCount = 6;

constexpr bool isDimmer(int64_t n) { return n >= kFirstDimmer && n <= kLastDimmer; }
constexpr bool isContactor(int64_t n) { return n >= kFirstDimmer && n <= kMasterContactor; }

// The shafts in board order: red, green, blue, white, aux 1, aux 2.
struct ShaftDesign {
    QColor colour;
    const char *logName;     // "Aux 1" in log lines
    const char *tooltipName; // "Aux1" in tooltips
    int firstDimmer;
};

inline const std::array<ShaftDesign, kShaftCount> kShafts{{
    {QColor(255, 100, 100), "Red", "Red", 1},
    {QColor(100, 255, 100), "Green", "Green", 5},
    {QColor(100, 100, 255), "Blue", "Blue", 9},
    {QColor(255, 255, 255), "White", "White", 13},
    {QColor(0, 0, 0), "Aux 1", "Aux1", 17},
    {QColor(0, 0, 0), "Aux 2", "Aux2", 21},
}};

// The shaft (0 to 5) of a dimmer 1 to 24, -1 for any other number.
constexpr int shaftOfDimmer(int64_t dimmer)
{
    return isDimmer(dimmer) ? static_cast<int>((dimmer - kFirstDimmer) / kDimmersPerBank) : -1;
}

// A turn count in the picture "-#.00": two decimals, no digit before the point below one
// turn, a minus sign before every count below zero (so -0.001 gives "-.00").
QString formatTurns(double turns);

// A real number truncated toward zero; NaN gives 0 and the result is held within
// ±limit, so the conversion to int is always defined.
int truncToInt(double value, int limit = 1'000'000);

} // namespace board
