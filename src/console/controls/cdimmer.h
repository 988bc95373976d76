#pragma once
// The dimmer lever: a narrow fader with a track, six ticks and a handle, level 0 to 255.
// Dragging anywhere on it or scrolling over it moves it; writing `value` moves it from code.

#include "platform/canvas.h"
#include "platform/event.h"
#include "platform/timer.h"

#include <QColor>

class cDimmer : public platform::Canvas {
    Q_OBJECT
public:
    explicit cDimmer(QWidget *parent = nullptr);

    int value() const { return pValue; }
    // A write of the stored level does nothing. Any other write stores it clamped to
    // 0..255 and raises valueChanged, also when clamping leaves the level as it was.
    // Writes never start the stop timer and never report tenths.
    void setValue(int v);

    // Colour of the handle's fill; shows at the next paint.
    virtual void shaftMasterColor(const QColor &c);
    QColor handleColor() const { return pHandle.fillColor; }

    // y of the handle's centre in the lever's pixels.
    int handlePosition() const { return pHandlePosition; }

    // Raised after every new level is stored (drag step, scroll step, write).
    platform::Event<void(cDimmer &)> valueChanged;
    // Raised when a movement by the operator ends, with the level in tenths (0 to 10),
    // only when that differs from the tenths last reported.
    platform::Event<void(cDimmer &, int)> valueHasStoppedChanging;

protected:
    void Event_Paint(platform::Graphics &g) override;
    void Event_Open() override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;
    void Event_MouseUp(int x, int y) override;

private:
    static constexpr int kStopTimerPeriodMs = 200;

    void TimerActionValueHasStoppedChanging(platform::Timer &timer);
    void report();
    // Recomputes the handle position and repaints when it moved.
    void moveHandle();
    int handlePositionFor(int level) const;

    platform::RectShape pHandle;
    int pValue = 0;
    int pOldY = 0;
    int pTrackTop = 0;
    int pTrackHeight = 0;
    int pHandlePosition = 0;
    platform::Timer *pValueNoLongerChangingTimer = nullptr;
    int pPreviousValueOutOfTen = 0;
};
