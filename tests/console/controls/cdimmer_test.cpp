#include "console/controls/cdimmer.h"
#include "controls_test_support.h"

#include "platform/clock.h"
#include "testenv.h"

#include <QImage>
#include <QPainter>
#include <QThread>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace controls_test;

namespace {

// A lever of the board's size (25 × 80: a 67-pixel track), opened, with its events counted.
struct Lever {
    explicit Lever(int height = 80)
    {
        lever.resize(25, height);
        lever.openControl();
        lever.valueChanged.bind([this](cDimmer &sender) {
            EXPECT_EQ(&sender, &lever);
            seen.push_back(sender.value()); // what a listener reads during the event
        });
        lever.valueHasStoppedChanging.bind([this](cDimmer &, int tenths) {
            reports.push_back(tenths);
            reportedAt.push_back(platform::microseconds());
        });
    }
    void startAt(int level)
    {
        lever.setValue(level);
        seen.clear();
    }

    cDimmer lever;
    std::vector<int> seen;
    std::vector<int> reports;
    std::vector<int64_t> reportedAt; // platform clock
};

constexpr int64_t kStopTimerUs = 200'000;

} // namespace

TEST(cDimmer, HandleRunsFromBottomToTopOfTheTrack)
{
    Lever l;
    EXPECT_EQ(l.lever.handlePosition(), 73);
    l.lever.setValue(128);
    EXPECT_EQ(l.lever.handlePosition(), 39);
    l.lever.setValue(255);
    EXPECT_EQ(l.lever.handlePosition(), 6);
}

TEST(cDimmer, WritesCompareBeforeClamping)
{
    struct Case {
        int start;
        int write;
        int level;
        size_t raised;
    };
    const Case cases[] = {
        {40, 40, 40, 0},    // the stored level: nothing
        {255, 300, 255, 1}, // past the top: end level again, announced
        {0, -5, 0, 1},      // past the bottom
        {0, 200, 200, 1},
        {100, 1000, 255, 1},
    };
    for (const Case &c : cases) {
        Lever l;
        l.startAt(c.start);
        l.lever.setValue(c.write);
        EXPECT_EQ(l.lever.value(), c.level) << c.start << " <- " << c.write;
        ASSERT_EQ(l.seen.size(), c.raised) << c.start << " <- " << c.write;
        if (c.raised) {
            EXPECT_EQ(l.seen.back(), c.level);
        }
        EXPECT_TRUE(l.reports.empty()); // writes never report tenths
    }
}

TEST(cDimmer, DragsMoveTheLevelBySummedTruncation)
{
    struct Case {
        const char *name;
        int height;
        int start;
        std::vector<int> ys; // pointer y of each drag event after a press at y 40
        int level;
        size_t raised;
    };
    std::vector<int> sweepUp;
    for (int y = 39; y >= 40 - 67; --y)
        sweepUp.push_back(y);
    const Case cases[] = {
        {"press without movement", 80, 10, {}, 10, 0},
        {"one pixel up", 80, 10, {39}, 13, 1},
        {"one pixel down", 80, 10, {41}, 6, 1},
        {"two pixels up at once", 80, 10, {38}, 17, 1},
        {"down from 2 clamps", 80, 2, {41}, 0, 1},
        {"down at 0 stays but announces", 80, 0, {41}, 0, 1},
        {"pOldY follows past the end", 80, 0, {41, 40}, 3, 2},
        {"full sweep in one event", 80, 0, {40 - 67}, 255, 1},
        {"full sweep pixel by pixel", 80, 0, sweepUp, 201, 67},
        {"past the top and back", 80, 0, {-60, -61, -60}, 251, 3},
        {"same pointer twice", 80, 10, {39, 39}, 13, 1},
        // 510-pixel track: one pixel is half a level, so travel gathers until it counts.
        {"slow travel gathers", 523, 10, {39, 38, 37}, 11, 1},
    };
    for (const Case &c : cases) {
        Lever l(c.height);
        l.startAt(c.start);
        press(l.lever, QPointF(12, 40));
        for (int y : c.ys)
            drag(l.lever, QPointF(12, y));
        EXPECT_EQ(l.lever.value(), c.level) << c.name;
        EXPECT_EQ(l.seen.size(), c.raised) << c.name;
        if (!l.seen.empty()) {
            EXPECT_EQ(l.seen.back(), l.lever.value()) << c.name;
        }
        release(l.lever, QPointF(12, c.ys.empty() ? 40 : c.ys.back()));
    }
}

TEST(cDimmer, DragWithoutPressOrWithOtherButtonDoesNothing)
{
    Lever l;
    drag(l.lever, QPointF(12, 10));
    mouse(l.lever, QEvent::MouseButtonPress, QPointF(12, 40), Qt::RightButton);
    drag(l.lever, QPointF(12, 10));
    EXPECT_EQ(l.lever.value(), 0);
    EXPECT_TRUE(l.seen.empty());
}

TEST(cDimmer, ReleaseReportsTenthsOnlyWhenChanged)
{
    struct Step {
        int level;
        std::vector<int> reports; // all reports so far
    };
    const Step steps[] = {
        {12, {}},         // still 0 tenths
        {13, {1}},
        {20, {1}},        // still 1
        {242, {1, 9}},
        {243, {1, 9, 10}},
        {243, {1, 9, 10}}, // a click without movement reports nothing new
        {0, {1, 9, 10, 0}},
    };
    Lever l;
    for (const Step &s : steps) {
        l.lever.setValue(s.level); // a wheel may have moved it: no report yet
        press(l.lever, QPointF(12, 40));
        release(l.lever, QPointF(12, 40));
        EXPECT_EQ(l.reports, s.reports) << "at " << s.level;
    }
}

TEST(cDimmer, ScrollMovesByWholeNotchesAndReportsWhenItStops)
{
    Lever l;
    EXPECT_FALSE(wheel(l.lever, 60)); // half a notch: nothing yet, not consumed
    EXPECT_TRUE(l.seen.empty());
    EXPECT_FALSE(wheel(l.lever, 60)); // the other half: one notch up
    EXPECT_EQ(l.seen, std::vector<int>{3});
    wheel(l.lever, 3 * 120);          // three notches in one event
    EXPECT_EQ(l.lever.value(), 14);   // trunc(3 + 3 × 255 / 67)
    EXPECT_TRUE(l.reports.empty());   // the stop timer has not run out yet
    ASSERT_TRUE(spinUntil([&] { return !l.reports.empty(); }));
    EXPECT_EQ(l.reports, std::vector<int>{1});

    // A horizontal notch still reaches the lever with deltaY 0: the level stays, it is
    // announced, and the stop timer runs again, reporting nothing new.
    l.seen.clear();
    wheel(l.lever, 0, 120);
    EXPECT_EQ(l.seen, std::vector<int>{14});

    // Down past the bottom: clamped, still announced.
    wheel(l.lever, -120 * 10);
    EXPECT_EQ(l.lever.value(), 0);
    ASSERT_TRUE(spinUntil([&] { return l.reports.size() == 2; }));
    EXPECT_EQ(l.reports.back(), 0);
}

TEST(cDimmer, StopTimerReports200msAfterTheLastScroll)
{
    Lever l;
    wheel(l.lever, 120 * 10); // level 38: 1 tenth
    // Without the event loop the first countdown cannot run out meanwhile.
    QThread::usleep(kStopTimerUs / 2);
    const int64_t lastScroll = platform::microseconds();
    wheel(l.lever, 120); // level 41: 2 tenths; the countdown starts again
    testsupport::runEventLoopPast(lastScroll + kStopTimerUs + kStopTimerSlackUs);
    ASSERT_EQ(l.reports, std::vector<int>{2});
    EXPECT_GE(l.reportedAt[0] - lastScroll, kStopTimerUs);
}

TEST(cDimmer, StopTimerDuringADragReportsThenReleaseOnlyOnFurtherChange)
{
    Lever l;
    wheel(l.lever, 120 * 10); // level 38: 1 tenth
    press(l.lever, QPointF(12, 40));
    drag(l.lever, QPointF(12, 39));
    ASSERT_TRUE(spinUntil([&] { return !l.reports.empty(); }));
    EXPECT_EQ(l.reports, std::vector<int>{2}); // 41 when the timer fired
    release(l.lever, QPointF(12, 39));
    EXPECT_EQ(l.reports, std::vector<int>{2});
}

TEST(cDimmer, DegenerateGeometryAndInputStayDefined)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int height : {0, 1, 13, 14}) {
        Lever l(height);
        l.lever.resize(0, height);
        press(l.lever, QPointF(0, 0));
        drag(l.lever, QPointF(0, -1e12));
        EXPECT_EQ(l.lever.value(), 255) << height;
        drag(l.lever, QPointF(nan, nan));
        drag(l.lever, QPointF(0.9, 1e300));
        EXPECT_EQ(l.lever.value(), 0) << height;
        release(l.lever, QPointF(0, 0));
        wheel(l.lever, std::numeric_limits<int>::max());
        wheel(l.lever, std::numeric_limits<int>::max());
        EXPECT_EQ(l.lever.value(), 255) << height;
        QImage image(30, 100, QImage::Format_ARGB32);
        l.lever.render(&image); // paints without a track to speak of
    }
    // Fractional positions truncate toward zero: 0.9 pixel of travel is none.
    Lever l;
    l.startAt(10);
    press(l.lever, QPointF(12, 40.9));
    drag(l.lever, QPointF(12, 40.1));
    EXPECT_TRUE(l.seen.empty());
    drag(l.lever, QPointF(12, 39.9));
    EXPECT_EQ(l.lever.value(), 13);
}

TEST(cDimmer, OpensOnceSoTheBuildersColourStays)
{
    QWidget window;
    window.resize(100, 100);
    auto *lever = new cDimmer(&window);
    lever->setGeometry(4, 4, 25, 80);
    lever->openControl();
    lever->shaftMasterColor(QColor(255, 100, 100));
    window.show();
    lever->openControl();
    EXPECT_EQ(lever->handleColor(), QColor(255, 100, 100));
    EXPECT_EQ(lever->handlePosition(), 73);

    // A lever nobody opened opens when it is shown, with the size it has then.
    auto *late = new cDimmer(&window);
    late->resize(25, 80);
    late->show();
    EXPECT_TRUE(late->isOpen());
    EXPECT_EQ(late->handlePosition(), 73);
}


TEST(cDimmer, RepaintsOnlyWhenTheHandleMoves)
{
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    QWidget window;
    window.resize(60, 100);
    auto *lever = new cDimmer(&window);
    lever->setGeometry(0, 0, 25, 80);
    window.show();
    lever->installEventFilter(&counter);
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    settle();
    counter.paints = 0;
    lever->setValue(4); // handle from 73 to 71
    settle();
    EXPECT_EQ(counter.paints, 1);
    counter.paints = 0;
    lever->setValue(5); // 67 pixels for 256 levels: still 71
    settle();
    EXPECT_EQ(counter.paints, 0);
}

TEST(cDimmer, NeverTakesFocus)
{
    cDimmer lever;
    EXPECT_EQ(lever.focusPolicy(), Qt::NoFocus);
}
