#include "console/controls/rotarycontrolclass.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14; // the board's angles have always been converted with 3.14
constexpr int kRimMargin = 10; // knob radius = half the width − 10
constexpr int kHalfTurn = 180;
constexpr int kTurn = 360;

int truncToInt(double v)
{
    return static_cast<int>(v);
}
} // namespace

RotaryControlClass::RotaryControlClass(QWidget *parent) : platform::Canvas(parent)
{
    pValueNoLongerChangingTimer = new platform::Timer(this);
}

void RotaryControlClass::Event_Open()
{
    radius = truncToInt(width() / 2.0 - kRimMargin);
    if (radius < 0)
        radius = 0;
    // The angle two pixels subtend at the rim. A wheel smaller than two pixels is taken
    // as two pixels wide, so the step stays finite.
    double m = std::fmax(width() / 2.0, height() / 2.0);
    if (m < 1)
        m = 1;
    smallestMove = ((2 * std::atan(1 / m)) * 180) / kPi;
    knobColor = platform::darkTingeColor();
    oldX = truncToInt(radius * std::cos(kPi * position / 180));
    oldY = truncToInt(radius * std::sin(kPi * position / 180));
    pValueNoLongerChangingTimer->setPeriod(kStopTimerPeriodMs);
    pValueNoLongerChangingTimer->action.bind([this] { TimerActionValueHasStoppedChanging(*pValueNoLongerChangingTimer); });
    open.raise(*this);
}

void RotaryControlClass::Event_Paint(platform::Graphics &g)
{
    g.setAntialias(true);
    g.setForeColor(platform::darkTingeColor());
    g.setPenWidth(1);
    g.setPenHeight(1);
    g.drawOval(0, 0, width(), height());
    draw(g);
    paint.raise(*this, g);
}

void RotaryControlClass::draw(platform::Graphics &g)
{
    const double cx = width() / 2.0;
    const double cy = height() / 2.0;
    knobX = truncToInt(radius * std::cos(kPi * position / 180));
    knobY = truncToInt(radius * std::sin(kPi * position / 180));

    // Erase the knob and spoke drawn last.
    g.setForeColor(platform::windowBackgroundColor());
    g.setPenWidth(2);
    g.setPenHeight(2);
    g.fillOval(cx + oldX - 8, cy - oldY - 8, 16, 16);
    g.drawLine(cx - 1, cy - 1, cx + oldX - 1, cy - oldY - 1);

    g.setForeColor(platform::darkTingeColor());
    g.fillOval(cx - 2, cy - 2, 5, 5);
    g.drawLine(cx - 1, cy - 1, cx + knobX - 1, cy - knobY - 1);
    g.setPenWidth(1);
    g.setPenHeight(1);
    g.drawOval(cx + knobX - 6, cy - knobY - 6, 12, 12);
    g.setForeColor(knobColor);
    g.fillOval(cx + knobX - 5, cy - knobY - 5, 10, 10);
}

bool RotaryControlClass::Event_MouseDown(int x, int y)
{
    noofTurns = 0;
    mouseDown.raise(*this, x, y);
    return true;
}

void RotaryControlClass::Event_MouseDrag(int x, int y)
{
    const double cx = width() / 2.0;
    const double cy = height() / 2.0;
    const int dx = truncToInt(x - cx);
    const int dy = truncToInt(cy - y);
    if (x == cx) {
        if (y == cy)
            return; // on the centre the pointer has no angle
        position = y > cy ? 270 : 90;
    } else if (y == cy) {
        position = x > cx ? 0 : 180;
    } else if (dx == 0) {
        // Only on an odd-sized wheel: within half a pixel of the vertical axis the
        // truncated offset is 0, so the pointer counts as on the axis.
        if (dy == 0)
            return;
        position = dy > 0 ? 90 : 270;
    } else {
        position = std::atan(static_cast<double>(dy) / dx) * 180 / kPi;
        if (dx < 0)
            position += 180;
        else if (dy < 0)
            position += 360;
    }
    doMove();
}

bool RotaryControlClass::Event_MouseWheel(int, int, int, int deltaY)
{
    // A notch that raises a lever turns the wheel clockwise, a negative angle.
    if (deltaY != 0)
        moveBy(-deltaY);
    return false;
}

void RotaryControlClass::Event_MouseUp(int, int)
{
    valueHasStoppedChanging.raise(*this);
    noofTurns = 0;
}

void RotaryControlClass::moveBy(int degrees)
{
    position = degrees + position;
    doMove();
    pValueNoLongerChangingTimer->setMode(platform::Timer::Mode::Single);
}

void RotaryControlClass::doMove()
{
    double d = position - oldPosition;
    // Whole turns are dropped first when the change is large, so bringing it into range
    // takes no more than one step either way; fmod is exact.
    if (std::fabs(d) > 2 * kTurn)
        d = std::fmod(d, kTurn);
    while (d > kHalfTurn)
        d -= kTurn;
    while (d < -kHalfTurn)
        d += kTurn;
    if (std::fabs(d) < smallestMove)
        return; // gathered in position − oldPosition until it amounts to a step
    // This order keeps the erasing right whether the repaint runs now or later: at the
    // next draw, oldX and oldY hold the knob that is on the screen.
    invalidate();
    rotate.raise(*this, d);
    oldX = knobX;
    oldY = knobY;
    oldPosition = position;
    noofTurns = noofTurns - d / kTurn;
}

void RotaryControlClass::TimerActionValueHasStoppedChanging(platform::Timer &timer)
{
    timer.setMode(platform::Timer::Mode::Off);
    valueHasStoppedChanging.raise(*this);
    noofTurns = 0;
}
