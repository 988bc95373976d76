/*
 * Drives the rotary wheel control through a test subclass that records every rotate and stop
 * report, and checks its geometry, where painting puts the knob, how drags, scrolls and moveBy
 * calls change position, and when the stop report comes. Moves build up in position until they
 * differ from oldPosition by at least smallestMove. Rotate then reports the change brought into
 * half a turn either way, and noofTurns gathers it negated and in turns. The stop listener reads
 * noofTurns, which then starts again from zero. A release reports at once; other moves report
 * through a 600 ms countdown that each move restarts.
 */
#include "console/controls/rotarycontrolclass.h"
#include "controls_test_support.h"

#include "platform/clock.h"
#include "testenv.h"

#include <QImage>
#include <QPainter>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace controls_test;

namespace {

// Exposes the wheel's protected geometry and steps; behaviour is the real wheel's.
struct Wheel : RotaryControlClass {
    // openControl comes last, once the size and both listeners are set; the geometry test reads
    // radius and smallestMove straight after construction.
    explicit Wheel(int side)
    {
        resize(side, side);
        // Checks that rotate names this wheel, then records the reported change and the position
        // read inside the call.
        rotate.bind([this](RotaryControlClass &sender, double d) {
            EXPECT_EQ(&sender, this);
            turns.push_back(d);
            positionsSeen.push_back(sender.position);
        });
        // Records noofTurns before the wheel clears it, and the clock time, so tests can check
        // both the amount and the delay of each stop report.
        valueHasStoppedChanging.bind([this](RotaryControlClass &sender) {
            stops.push_back(sender.noofTurns);
            stoppedAt.push_back(platform::microseconds());
        });
        openControl();
    }
    using RotaryControlClass::doMove;
    using RotaryControlClass::knobX;
    using RotaryControlClass::knobY;
    using RotaryControlClass::radius;
    using RotaryControlClass::smallestMove;

    // Runs one paint into an image, which places the knob.
    void paintOnce()
    {
        // An offscreen image stands in for the screen, so the knob is placed without showing any
        // window.
        QImage image(width() + 1, height() + 1, QImage::Format_ARGB32);
        QPainter painter(&image);
        platform::Graphics g(painter);
        draw(g);
    }

    // One entry per rotate call, in order; an empty vector means every move so far stayed under
    // smallestMove.
    std::vector<double> turns;
    std::vector<double> positionsSeen;
    std::vector<double> stops; // noofTurns as the stop listener read it
    std::vector<int64_t> stoppedAt; // platform clock
};

// Side lengths of the two wheel sizes; the geometry test expects a radius of 40 from 100 and 21
// from 62.
constexpr int kMaster = 100;
constexpr int kShaft = 62;
// The delay the stop tests expect between the last move and its stop report.
constexpr int64_t kStopTimerUs = 600'000;

} // namespace

TEST(RotaryControlClass, GeometryOfBothWheelSizes)
{
    Wheel master(kMaster);
    EXPECT_EQ(master.radius, 40);
    // Exact doubles, so any change to how smallestMove follows from the size shows up here.
    EXPECT_DOUBLE_EQ(master.smallestMove, 2.2926879714440105);
    Wheel shaft(kShaft);
    EXPECT_EQ(shaft.radius, 21);
    EXPECT_DOUBLE_EQ(shaft.smallestMove, 3.69709480149408);
    // Only the shaft-sized wheel's knob colour is checked.
    EXPECT_EQ(shaft.knobColor, platform::darkTingeColor());
}

TEST(RotaryControlClass, KnobSitsWhere314PutsIt)
{
    struct Case {
        double position;
        int x;
        int y;
    };
    // At 0 degrees the knob lands a full radius, 40, along x, but at the other quarter turns it
    // lands at 39; the expected values pin these exactly.
    const Case cases[] = {{0, 40, 0}, {90, 0, 39}, {180, -39, 0}, {270, 0, -39}};
    for (const Case &c : cases) {
        Wheel w(kMaster);
        // Setting position directly, without a move, leaves rotate silent; only the paint is under
        // test.
        w.position = c.position;
        w.paintOnce();
        EXPECT_EQ(w.knobX, c.x) << c.position;
        EXPECT_EQ(w.knobY, c.y) << c.position;
    }
}

TEST(RotaryControlClass, DragSetsThePointersAngle)
{
    struct Case {
        const char *name;
        int side;
        QPointF to;
        double position;
        bool rotated;
    };
    // Angles count counter-clockwise from the right with y growing upward, so a point above the
    // centre is 90 and one below is 270. A fractional pointer still gives exactly 90, and a drag
    // that leaves position at 0 calls rotate not at all.
    const Case cases[] = {
        {"straight above", kMaster, {50, 10}, 90, true},
        {"straight below", kMaster, {50, 90}, 270, true},
        {"straight right", kMaster, {90, 50}, 0, false}, // no change from 0
        {"straight left", kMaster, {10, 50}, 180, true},
        {"diagonal", kMaster, {90, 10}, 45.022824653356906, true},
        {"fourth quadrant", kMaster, {90, 90}, 360 - 45.022824653356906, true},
        {"on the centre", kMaster, {50, 50}, 0, false},
        {"shaft wheel above", kShaft, {31, 0}, 90, true},
        // Half a pixel off the axis of an odd-sized wheel truncates to no offset at all.
        {"odd wheel near axis", 61, {30, 5}, 90, true},
        {"odd wheel centre pixel", 61, {30, 30}, 0, false},
        {"fractional pointer", kMaster, {50.7, 10.2}, 90, true},
    };
    for (const Case &c : cases) {
        Wheel w(c.side);
        // The press at (2, 2) leaves position at 0, as the straight-right and centre cases show,
        // so only the drag sets the angle.
        press(w, QPointF(2, 2));
        drag(w, c.to);
        EXPECT_DOUBLE_EQ(w.position, c.position) << c.name;
        // A changed angle gives exactly one rotate call for the drag.
        EXPECT_EQ(w.turns.size(), c.rotated ? 1u : 0u) << c.name;
        release(w, c.to);
    }
}

TEST(RotaryControlClass, ChangesAreBroughtIntoHalfATurnEitherWay)
{
    struct Case {
        const char *name;
        double from;      // oldPosition, with position there too
        double to;        // new position before doMove
        double reported;  // rotate's argument
    };
    // Traces: 10 to 350 is +340, and less one turn that gives −20. 1000 to 270 is −730, and plus
    // two turns that gives −10. Exactly ±180 is left as it is.
    const Case cases[] = {
        {"across the back", 10, 350, -20},
        {"half a turn up keeps its sign", 0, 180, 180},
        {"half a turn down keeps its sign", 0, -180, -180},
        {"left 0..360 behind", 1000, 270, -10},
        {"a million turns ahead", 0, 360e6 + 5, 5},
    };
    for (const Case &c : cases) {
        Wheel w(kMaster);
        // Setting both angles to from, then position alone to to, stages a move for doMove
        // directly.
        w.position = w.oldPosition = c.from;
        w.position = c.to;
        w.doMove();
        ASSERT_EQ(w.turns.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(w.turns[0], c.reported) << c.name;
        // noofTurns is the change negated and in turns: −20 degrees adds 20/360.
        EXPECT_DOUBLE_EQ(w.noofTurns, -c.reported / 360) << c.name;
        // oldPosition takes the new angle as given, unwrapped, so the next change is measured from
        // it.
        EXPECT_DOUBLE_EQ(w.oldPosition, c.to) << c.name;
    }
}

TEST(RotaryControlClass, SmallMovesGatherUntilTheSmallestStep)
{
    Wheel shaft(kShaft);
    for (int i = 0; i < 3; ++i)
        shaft.moveBy(1);
    EXPECT_TRUE(shaft.turns.empty());
    // The three one-degree moves total 3, under the shaft's smallestMove of about 3.70, so
    // oldPosition has not moved yet.
    EXPECT_DOUBLE_EQ(shaft.oldPosition, 0);
    shaft.moveBy(1);
    ASSERT_EQ(shaft.turns.size(), 1u);
    // The fourth move brings the difference to 4, and the whole gathered change is reported at
    // once.
    EXPECT_DOUBLE_EQ(shaft.turns[0], 4);
    EXPECT_DOUBLE_EQ(shaft.positionsSeen[0], 4); // position is new while rotate runs
    EXPECT_DOUBLE_EQ(shaft.noofTurns, -4.0 / 360);

    // The master's smallestMove is about 2.29: a move of 2 waits, and a second move of 2 reports
    // 4.
    Wheel master(kMaster);
    master.moveBy(2);
    EXPECT_TRUE(master.turns.empty());
    master.moveBy(2);
    EXPECT_EQ(master.turns, std::vector<double>{4});

    // A hundred moves of 10 carry the angle to 1000; a drag to 270 then reports −10.
    Wheel far(kMaster);
    // Each move of 10 clears the master's step, so every one is reported and position climbs,
    // unwrapped, to 1000.
    for (int i = 0; i < 100; ++i)
        far.moveBy(10);
    EXPECT_EQ(far.turns.size(), 100u);
    EXPECT_DOUBLE_EQ(far.position, 1000);
    // (50, 90) lies straight below the centre, at 270 degrees.
    press(far, QPointF(50, 90));
    drag(far, QPointF(50, 90));
    EXPECT_DOUBLE_EQ(far.turns.back(), -10);
}

TEST(RotaryControlClass, ScrollTurnsByNotchesClockwiseAndIsNotConsumed)
{
    // Each notch turns one degree, and rolling away turns clockwise, so position drops. The false
    // return means the wheel leaves the event unaccepted.
    Wheel master(kMaster);
    EXPECT_FALSE(wheel(master, 0, 120)); // sideways: no move
    EXPECT_DOUBLE_EQ(master.position, 0);
    EXPECT_FALSE(wheel(master, 3 * 120)); // three notches: 3 degrees clockwise
    EXPECT_DOUBLE_EQ(master.position, -3);
    EXPECT_EQ(master.turns, std::vector<double>{-3});
    EXPECT_FALSE(wheel(master, -120));
    // The −120 adds one degree, which is under the master's step and so is never reported; the
    // stop then reads 3/360 from the earlier −3 alone.
    EXPECT_DOUBLE_EQ(master.position, -2);
    ASSERT_TRUE(spinUntil([&] { return !master.stops.empty(); }));
    EXPECT_DOUBLE_EQ(master.stops[0], 3.0 / 360);
    // After the stop report, noofTurns is back at zero.
    EXPECT_DOUBLE_EQ(master.noofTurns, 0);
}

TEST(RotaryControlClass, StopTimerReportsOnce600msAfterTheLastMove)
{
    Wheel shaft(kShaft);
    for (int i = 0; i < 3; ++i)
        shaft.moveBy(1);
    // Without the event loop the first countdown cannot run out meanwhile.
    QThread::usleep(kStopTimerUs / 2);
    const int64_t lastMove = platform::microseconds();
    shaft.moveBy(1); // the countdown starts again
    // Runs the loop until 650 ms past the last move. A single stop shows that the first countdown
    // never fired on its own.
    testsupport::runEventLoopPast(lastMove + kStopTimerUs + kStopTimerSlackUs);
    ASSERT_EQ(shaft.stops.size(), 1u);
    // Had the fourth move not restarted the countdown, this stop would come only about 300 ms
    // after it.
    EXPECT_GE(shaft.stoppedAt[0] - lastMove, kStopTimerUs);
    EXPECT_DOUBLE_EQ(shaft.stops[0], -4.0 / 360);
    EXPECT_DOUBLE_EQ(shaft.noofTurns, 0);

    // moveBy(0) turns nothing but still ends in a report, of no turns.
    const int64_t still = platform::microseconds();
    // moveBy(0) restarts the countdown although nothing turns, and turns gains no entry.
    shaft.moveBy(0);
    testsupport::runEventLoopPast(still + kStopTimerUs + kStopTimerSlackUs);
    ASSERT_EQ(shaft.stops.size(), 2u);
    EXPECT_GE(shaft.stoppedAt[1] - still, kStopTimerUs);
    EXPECT_DOUBLE_EQ(shaft.stops[1], 0);
    EXPECT_EQ(shaft.turns.size(), 1u);
}

TEST(RotaryControlClass, PressAndReleaseReportTheDragsTurns)
{
    Wheel master(kMaster);
    std::vector<std::pair<int, int>> downs;
    master.mouseDown.bind([&](RotaryControlClass &, int x, int y) {
        EXPECT_DOUBLE_EQ(master.noofTurns, 0); // already reset
        downs.emplace_back(x, y);
    });

    // A click without movement: mouseDown, then a report of no turns.
    press(master, QPointF(7.8, 9.2));
    release(master, QPointF(7.8, 9.2));
    // mouseDown gets whole-pixel coordinates: 7.8 and 9.2 come through as 7 and 9.
    EXPECT_EQ(downs, (std::vector<std::pair<int, int>>{{7, 9}}));
    // The release reports at once, without any run of the event loop.
    EXPECT_EQ(master.stops, std::vector<double>{0});
    EXPECT_TRUE(master.turns.empty());

    // Keys moved the wheel and their report is pending when the operator grabs it.
    master.moveBy(10);
    // The press clears the 10 degrees still pending from moveBy, so the release below reports only
    // the drag's 80.
    press(master, QPointF(50, 10));
    EXPECT_DOUBLE_EQ(master.noofTurns, 0);
    drag(master, QPointF(50, 10)); // from 10 to 90 degrees
    release(master, QPointF(50, 10));
    ASSERT_EQ(master.stops.size(), 2u);
    EXPECT_DOUBLE_EQ(master.stops[1], -80.0 / 360);
    // The countdown that moveBy started keeps running after the press, and ends in one more report
    // of nothing.
    ASSERT_TRUE(spinUntil([&] { return master.stops.size() == 3; }));
    EXPECT_DOUBLE_EQ(master.stops[2], 0);
}

TEST(RotaryControlClass, DegenerateGeometryAndInputStayDefined)
{
    // Sizes 0 to 3 and an odd 21, with points at the corner, the centre, NaN and far off the
    // widget; each reported change must stay finite and within half a turn.
    for (int side : {0, 1, 2, 3, 21}) {
        Wheel w(side);
        EXPECT_TRUE(std::isfinite(w.smallestMove)) << side;
        EXPECT_GE(w.radius, 0) << side;
        press(w, QPointF(0, 0));
        drag(w, QPointF(0, 0));
        drag(w, QPointF(side / 2.0, side / 2.0));
        drag(w, QPointF(std::numeric_limits<double>::quiet_NaN(), 1e300));
        drag(w, QPointF(-1e300, -1e12));
        release(w, QPointF(0, 0));
        EXPECT_TRUE(std::isfinite(w.position)) << side;
        for (double d : w.turns)
            EXPECT_TRUE(std::isfinite(d) && std::fabs(d) <= 180) << side;
        w.paintOnce();
    }
    Wheel w(kMaster);
    // Two moves of the int maximum and one of the minimum, then a scroll of the int maximum, must
    // leave position finite.
    w.moveBy(std::numeric_limits<int>::max());
    w.moveBy(std::numeric_limits<int>::max());
    w.moveBy(std::numeric_limits<int>::min());
    EXPECT_TRUE(std::isfinite(w.position));
    wheel(w, std::numeric_limits<int>::max());
    EXPECT_TRUE(std::isfinite(w.position));
}

TEST(RotaryControlClass, OpenRunsOnceAfterDesignSoTheShaftColourStays)
{
    QWidget window;
    // A plain wheel on a parent window, not the test subclass, so only the open listener bound
    // here runs.
    auto *wheel = new RotaryControlClass(&window);
    wheel->setGeometry(150, 120, kShaft, kShaft);
    int opens = 0;
    wheel->open.bind([&](RotaryControlClass &w) {
        ++opens;
        w.knobColor = QColor(255, 100, 100);
    });
    // openControl is called before and after the window shows. open runs only the first time, and
    // the colour it set survives the show.
    wheel->openControl();
    window.show();
    wheel->openControl();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(wheel->knobColor, QColor(255, 100, 100));
}


TEST(RotaryControlClass, NeverTakesFocus)
{
    // A wheel that was never opened already refuses the focus.
    RotaryControlClass wheel;
    EXPECT_EQ(wheel.focusPolicy(), Qt::NoFocus);
}
