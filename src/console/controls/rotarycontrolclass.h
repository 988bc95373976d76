#pragma once
// The board's wheel: a knob on a circle about the centre with a spoke to it. Angles are
// degrees, 0 at three o'clock, counter-clockwise positive, and every conversion between
// degrees and radians uses 3.14, so the knob sits where the board has always drawn it.

#include "platform/canvas.h"
#include "platform/event.h"
#include "platform/timer.h"

#include <QColor>

class RotaryControlClass : public platform::Canvas {
    Q_OBJECT
public:
    explicit RotaryControlClass(QWidget *parent = nullptr);

    // Turns the wheel by whole degrees (positive counter-clockwise) and starts the stop
    // timer anew, so valueHasStoppedChanging follows 600 ms after the last call.
    virtual void moveBy(int degrees);

    // The wheel's angle. Never brought back into 0..360 by moves; a drag sets 0..360.
    double position = 0;
    // Fill colour of the knob. Opening sets the dark tinge; an open handler may replace it.
    QColor knobColor = QColor(0, 0, 0);
    // position when rotate was last raised.
    double oldPosition = 0;
    // Turns since the last stop report, clockwise positive.
    double noofTurns = 0;

    platform::Event<void(RotaryControlClass &)> open;
    platform::Event<void(RotaryControlClass &, platform::Graphics &)> paint;
    // The change since the previous rotate, in −180..180 degrees, counter-clockwise positive.
    platform::Event<void(RotaryControlClass &, double)> rotate;
    platform::Event<void(RotaryControlClass &, int, int)> mouseDown;
    // Read noofTurns while this runs; the wheel resets it right after.
    platform::Event<void(RotaryControlClass &)> valueHasStoppedChanging;

protected:
    void Event_Paint(platform::Graphics &g) override;
    void Event_Open() override;
    void Event_MouseDrag(int x, int y) override;
    bool Event_MouseDown(int x, int y) override;
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    void Event_MouseUp(int x, int y) override;

    virtual void draw(platform::Graphics &g);
    virtual void doMove();

    int knobX = 0;
    int knobY = 0; // upward positive
    int radius = 0;
    int oldX = 0; // the knob on the screen, where the next draw erases it
    int oldY = 0;
    double smallestMove = 0;

private:
    static constexpr int kStopTimerPeriodMs = 600;

    void TimerActionValueHasStoppedChanging(platform::Timer &timer);

    platform::Timer *pValueNoLongerChangingTimer = nullptr;
};
