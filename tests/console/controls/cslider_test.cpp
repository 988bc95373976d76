#include "console/controls/cslider.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <vector>

TEST(cSlider, OpensOnceAfterItsRangeAndAnnouncesEveryValueChange)
{
    QWidget window;
    auto *slider = new cSlider(&window);
    slider->setRange(10, 100);
    std::vector<int> values;
    int opens = 0;
    slider->Open.bind([&](cSlider &s) {
        ++opens;
        s.setValue(50); // as the sensitivity slider's open handler does
    });
    slider->ValueChanged.bind([&](cSlider &s) { values.push_back(s.Value()); });
    slider->openControl();
    window.show();
    EXPECT_EQ(opens, 1);
    slider->setValue(500); // clamped to the maximum
    slider->setValue(100); // no change: nothing
    EXPECT_EQ(values, (std::vector<int>{50, 100}));
}
