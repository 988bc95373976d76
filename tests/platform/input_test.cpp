// Keys and tooltips of the platform layer.

#include "platform/input.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QWidget *shownTooltip()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    return nullptr;
}

TEST(Tooltip, TopLeftCornerLandsOnTheGivenPoint)
{
    // The framework's own tooltip call adds the pointer's size; the platform's must not.
    for (const QPoint at : {QPoint(300, 200), QPoint(41, 17)}) {
        platform::showTooltip(QStringLiteral("Red Shaft Master"), at.x(), at.y());
        QWidget *tip = shownTooltip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Red Shaft Master"));
        EXPECT_EQ(tip->frameGeometry().left(), at.x());
        EXPECT_EQ(tip->frameGeometry().top(), at.y());
    }
    QToolTip::hideText();
}

} // namespace
