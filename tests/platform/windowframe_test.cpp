// A window's place and size are its frame's, also when they are asked for before the
// window is shown and its border is not known yet.
//
// Qt's offscreen platform gives a shown window a border of its own (2 pixels a side),
// known only once the native window exists: the order a window manager keeps. What only
// X11 shows, the window gravity and a manager that frames the window after it is
// mapped, is covered by the window-manager runs of tests/e2e/e2e.sh (openbox, and xfwm4,
// which remembers the size a window first asked for), and the same frames without a
// manager by its window-system run.

#include "platform/input.h"
#include "platform/window.h"

#include <QApplication>
#include <QWindow>
#include <gtest/gtest.h>
#include <functional>

namespace {

constexpr int kInset = 20;

struct PlaceCase {
    const char *what;
    std::function<void(platform::Window &)> place;
    // The frame the window must have once shown.
    std::function<QRect(const platform::Window &)> expected;
};

void PrintTo(const PlaceCase &c, std::ostream *os) { *os << c.what; }

QRect topRightCorner(const platform::Window &w)
{
    const QRect area = platform::availableArea();
    const QSize frame = w.frameGeometry().size();
    return QRect(QPoint(area.left() + area.width() - kInset - frame.width(), area.top() + kInset), frame);
}

const PlaceCase kCases[] = {
    {"bounds", [](platform::Window &w) { w.setBounds(40, 50, 320, 240); },
     [](const platform::Window &) { return QRect(40, 50, 320, 240); }},
    {"boundsBelowTheMinimum", [](platform::Window &w) { w.setBounds(40, 50, 10, 30); },
     [](const platform::Window &) { return QRect(40, 50, 64, 64); }},
    {"placeOnly", [](platform::Window &w) { w.moveTo(-30, 70); },
     [](const platform::Window &w) { return QRect(QPoint(-30, 70), w.frameGeometry().size()); }},
    {"topRightCorner", [](platform::Window &w) { w.moveToTopRightCorner(kInset); }, topRightCorner},
    // A title bar off the screen cannot be dragged back: a frame larger than the
    // available area is brought inside it.
    {"largerThanTheArea", [](platform::Window &w) { w.setBounds(-15, 30, 3000, 3000); },
     [](const platform::Window &) { return platform::availableArea(); }},
    // A place asked for after the size keeps the size asked for.
    {"boundsThenPlace",
     [](platform::Window &w) {
         w.setBounds(40, 50, 320, 240);
         w.moveToTopRightCorner(kInset);
     },
     [](const platform::Window &w) { return QRect(topRightCorner(w).topLeft(), QSize(320, 240)); }},
};

class WindowFrame : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WindowFrame, AskedForBeforeTheWindowIsShownIsTheFrameOnceShown)
{
    platform::Window w(300, 200);
    w.setFixedContentSize(false);
    w.setMinimumBounds(64, 64);
    GetParam().place(w);
    // Made now, the native window would be placed by its inner corner under X11 (static
    // window gravity), and every frame would land one border too low and too far right.
    EXPECT_FALSE(w.testAttribute(Qt::WA_WState_Created));

    w.show();
    QApplication::processEvents();
    const QMargins border = w.windowHandle()->frameMargins();
    EXPECT_EQ(w.frameGeometry(), GetParam().expected(w));
    EXPECT_EQ(w.frameGeometry(), w.geometry().marginsAdded(border));
    // The operator's resizing stops at the same frame as setBounds.
    EXPECT_EQ(w.minimumSize().grownBy(border), QSize(64, 64));
}

INSTANTIATE_TEST_SUITE_P(Places, WindowFrame, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.what); });

// Beside a window the manager has framed, a new window takes that border as its own
// before it is told its own, so its first placing is already the frame asked for. A
// window that is, even for a moment, larger than that frame can keep the size: a manager
// that maximises a window mapped as large as the available area restores it to the
// size it first asked for.
class WindowFrameBesideAFramedWindow : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WindowFrameBesideAFramedWindow, FirstPlacingIsAlreadyTheFrame)
{
    platform::Window framed(300, 200);
    framed.show();
    QApplication::processEvents();
    const QMargins border = framed.windowHandle()->frameMargins();
    ASSERT_FALSE(border.isNull());

    platform::Window w(300, 200);
    w.setFixedContentSize(false);
    w.setMinimumBounds(64, 64);
    GetParam().place(w);
    ASSERT_FALSE(w.testAttribute(Qt::WA_WState_Created));
    // Not created yet: the place is the frame's corner, the size the window's own.
    const QRect firstPlacing(w.pos(), w.size().grownBy(border));

    w.show();
    QApplication::processEvents();
    EXPECT_EQ(firstPlacing, GetParam().expected(w));
    EXPECT_EQ(w.frameGeometry(), GetParam().expected(w));
}

INSTANTIATE_TEST_SUITE_P(Places, WindowFrameBesideAFramedWindow, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.what); });

TEST(WindowFrameShown, TheFrameAReportedPlaceGivesBackIsTheSame)
{
    platform::Window w(300, 200);
    w.setFixedContentSize(false);
    w.setMinimumBounds(64, 64);
    w.show();
    QApplication::processEvents();
    for (const QRect &frame : {QRect(11, 12, 213, 214), QRect(2500, 3000, 640, 480), QRect(0, 0, 64, 64)}) {
        SCOPED_TRACE(frame.x());
        w.setBounds(frame.x(), frame.y(), frame.width(), frame.height());
        QApplication::processEvents();
        ASSERT_EQ(w.frameGeometry(), frame);
        // Reopening from the stored frame, again and again, changes nothing.
        for (int again = 0; again < 3; ++again)
            w.setBounds(w.left(), w.top(), w.boundsSize().width(), w.boundsSize().height());
        QApplication::processEvents();
        EXPECT_EQ(w.frameGeometry(), frame);
    }
}

} // namespace
