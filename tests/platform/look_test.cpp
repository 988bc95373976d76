// The look: a menu bar that holds the keyboard shows which title is current.

#include "platform/look.h"
#include "testenv.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

class MenuBarLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::applyLook();
        bar = window.menuBar();
        bar->setNativeMenuBar(false);
        for (const char *title : {"File", "Edit", "View"})
            bar->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
        window.setCentralWidget(new QWidget(&window));
        window.resize(400, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(testsupport::waitUntil([this] { return QApplication::activeWindow() == &window; }));
    }

    // Highlight-coloured pixels of a menu bar title drawn by the application's style as
    // the menu bar draws it, current (selected) or not.
    int highlighted(bool current)
    {
        QStyleOptionMenuItem option;
        option.initFrom(bar);
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.text = QStringLiteral("File");
        option.rect = QRect(0, 0, 40, 22);
        option.state = QStyle::State_Enabled | (current ? QStyle::State_Selected : QStyle::State_None);
        QImage image(option.rect.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QApplication::style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, bar);
        painter.end();
        const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == highlight;
        return count;
    }

    QMainWindow window;
    QMenuBar *bar = nullptr;
};

// The menu bar takes the focus when it takes the keyboard: after Alt, and after Escape
// has closed a menu. Without the focus, under the pointer, a title is not marked. The
// end-to-end run checks both ways in by their pixels on a real X server.
TEST_F(MenuBarLook, CurrentTitleIsMarkedWhileTheMenuBarHasTheFocus)
{
    EXPECT_EQ(highlighted(true), 0);
    bar->setFocus(Qt::MenuBarFocusReason);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_GT(highlighted(true), 0);
    EXPECT_EQ(highlighted(false), 0);
}

} // namespace
