#include "console/controls/cclickablebevelbutton.h"
#include "controls_test_support.h"

#include <QEnterEvent>
#include <QImage>
#include <gtest/gtest.h>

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
    s.button.setChecked(true);
    EXPECT_EQ(s.clicks(), 0);
}


TEST(cClickableBevelButton, NeverTakesFocus)
{
    cClickableBevelButton b;
    EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
}
