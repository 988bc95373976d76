#include "console/controls/cclickablebevelbutton.h"
#include "controls_test_support.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

using namespace controls_test;

namespace {

struct Switch {
    Switch()
    {
        button.resize(25, 25);
        button.clicked.bind([this](cClickableBevelButton &sender) {
            EXPECT_EQ(&sender, &button);
            valuesSeen.push_back(sender.Value());
        });
    }
    int clicks() const { return static_cast<int>(valuesSeen.size()); }

    cClickableBevelButton button;
    std::vector<bool> valuesSeen; // Value as the listener saw it
};

void operatorPress(cClickableBevelButton &b)
{
    press(b, QPointF(12, 12));
    release(b, QPointF(12, 12));
}

} // namespace

TEST(cClickableBevelButton, OperatorPressTogglesThenRaisesClicked)
{
    Switch s;
    operatorPress(s.button);
    EXPECT_EQ(s.valuesSeen, std::vector<bool>{true});
    operatorPress(s.button);
    EXPECT_EQ(s.valuesSeen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(s.button.Value());
}

TEST(cClickableBevelButton, ClickRaisesClickedWithoutTouchingValue)
{
    for (bool pressed : {false, true}) {
        Switch s;
        s.button.setValue(pressed);
        s.button.click();
        EXPECT_EQ(s.clicks(), 1);
        EXPECT_EQ(s.button.Value(), pressed);
    }
    // With a listener that presses the switch, as the board's handlers do, it ends pressed.
    Switch s;
    s.button.clicked.bind([](cClickableBevelButton &b) { b.setValue(true); });
    s.button.click();
    EXPECT_TRUE(s.button.Value());
}

TEST(cClickableBevelButton, SettingValueFromCodeRaisesNothing)
{
    Switch s;
    s.button.setValue(true);
    s.button.setValue(false);
    EXPECT_EQ(s.clicks(), 0);
}

TEST(cClickableBevelButton, OnlyALeftPressLetUpOverTheButtonCounts)
{
    Switch s;
    mouse(s.button, QEvent::MouseButtonPress, QPointF(12, 12), Qt::RightButton);
    mouse(s.button, QEvent::MouseButtonRelease, QPointF(12, 12), Qt::RightButton);
    EXPECT_EQ(s.clicks(), 0);

    press(s.button, QPointF(12, 12));
    EXPECT_TRUE(s.button.isDown());
    drag(s.button, QPointF(40, 12)); // slid off: the button comes up
    EXPECT_FALSE(s.button.isDown());
    release(s.button, QPointF(40, 12));
    EXPECT_EQ(s.clicks(), 0);
    EXPECT_FALSE(s.button.Value());

    press(s.button, QPointF(12, 12));
    drag(s.button, QPointF(40, 12));
    drag(s.button, QPointF(20, 20)); // and back on: held down again
    release(s.button, QPointF(20, 20));
    EXPECT_EQ(s.valuesSeen, std::vector<bool>{true});
}

// No public base of the switch has a click() of its own, which through a base pointer
// would flip the switch instead of only raising clicked.
static_assert(!std::is_base_of_v<QAbstractButton, cClickableBevelButton>);


TEST(cClickableBevelButton, NeverTakesFocus)
{
    cClickableBevelButton b;
    EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
}
