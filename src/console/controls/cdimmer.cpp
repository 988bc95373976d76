#include "console/controls/cdimmer.h"

#include <cmath>

namespace {
constexpr int kTrackMargin = 13; // track height = lever height − 13
constexpr int kTrackX = 11;
constexpr int kTrackWidth = 3;
constexpr int kTickLeft = 3;
constexpr int kTickRight = 21;
constexpr int kHandleCentreX = 12;
constexpr int kHandleWidth = 19;
constexpr int kHandleHeight = 7;
const QColor kFrameColor(127, 127, 127);
const QColor kHandleGrey(136, 136, 136);

int clampLevel(long long v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v));
}

// Truncates a level sum toward zero; the sum is bounded by the pixel and notch limits of
// the canvas, so it always fits.
long long truncLevel(double v)
{
    return static_cast<long long>(v);
}
} // namespace

cDimmer::cDimmer(QWidget *parent) : platform::Canvas(parent)
{
    pHandle.fillColor = kHandleGrey;
    pValueNoLongerChangingTimer = new platform::Timer(this);
}

void cDimmer::Event_Open()
{
    pHandle.borderColor = QColor(0, 0, 0);
    pHandle.borderWidth = 1;
    pHandle.borderOpacity = 100;
    pHandle.fillColor = kHandleGrey;
    pHandle.width = kHandleWidth;
    pHandle.height = kHandleHeight;
    pTrackTop = 5;
    // A lever no higher than the margin would have no track; one pixel keeps the drag and
    // scroll arithmetic defined.
    pTrackHeight = height() - kTrackMargin;
    if (pTrackHeight < 1)
        pTrackHeight = 1;
    pHandlePosition = handlePositionFor(pValue);
    pValueNoLongerChangingTimer->setPeriod(kStopTimerPeriodMs);
    pValueNoLongerChangingTimer->action.bind([this] { TimerActionValueHasStoppedChanging(*pValueNoLongerChangingTimer); });
}

int cDimmer::handlePositionFor(int level) const
{
    return static_cast<int>(pTrackHeight - static_cast<double>(pTrackHeight * level) / 255 + 6);
}

void cDimmer::moveHandle()
{
    const int position = handlePositionFor(pValue);
    if (position != pHandlePosition) {
        pHandlePosition = position;
        invalidate();
    }
}

void cDimmer::setValue(int v)
{
    // Compared before clamping: writing past an end re-sends the end level.
    if (v == pValue)
        return;
    pValue = clampLevel(v);
    moveHandle();
    valueChanged.raise(*this);
}

void cDimmer::shaftMasterColor(const QColor &c)
{
    pHandle.fillColor = c;
}

void cDimmer::Event_Paint(platform::Graphics &g)
{
    g.setForeColor(kFrameColor);
    g.drawRect(0, 0, width(), height());
    g.fillRect(kTrackX, pTrackTop, kTrackWidth, pTrackHeight);
    for (int i = 0; i <= 5; ++i) {
        const int y = static_cast<int>(5 + static_cast<double>(i * pTrackHeight) / 5);
        g.drawLine(kTickLeft, y, kTickRight, y);
    }
    g.drawShape(pHandle, kHandleCentreX, pHandlePosition);
}

bool cDimmer::Event_MouseDown(int, int y)
{
    // The level never jumps to the pointer: a press anywhere starts a relative drag.
    pOldY = y;
    return true;
}

void cDimmer::Event_MouseDrag(int, int y)
{
    // The sum is truncated, not the travel: slow travel gathers in pOldY until it makes a
    // new level, and the level reached depends on how the travel is split into events.
    const long long travel = static_cast<long long>(pOldY) - y;
    const long long candidate = truncLevel(pValue + static_cast<double>(travel * 255) / pTrackHeight);
    if (candidate == pValue)
        return;
    pValue = clampLevel(candidate);
    valueChanged.raise(*this);
    moveHandle();
    pOldY = y;
}

bool cDimmer::Event_MouseWheel(int, int, int, int deltaY)
{
    pValue = clampLevel(truncLevel(pValue + static_cast<double>(static_cast<long long>(deltaY) * 255) / pTrackHeight));
    valueChanged.raise(*this);
    moveHandle();
    pValueNoLongerChangingTimer->setMode(platform::Timer::Mode::Single);
    return false;
}

void cDimmer::Event_MouseUp(int, int)
{
    invalidate();
    report();
}

void cDimmer::TimerActionValueHasStoppedChanging(platform::Timer &timer)
{
    timer.setMode(platform::Timer::Mode::Off);
    report();
}

void cDimmer::report()
{
    const int tenths = static_cast<int>(std::lround(pValue / 25.5));
    if (tenths == pPreviousValueOutOfTen)
        return;
    valueHasStoppedChanging.raise(*this, tenths);
    pPreviousValueOutOfTen = tenths;
}
