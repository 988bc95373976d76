// The board as the window opens: control sets and their numbering, the start state, the
// places and colours the layout fixes, and the tab panel at both window widths.

#include "appfixture.h"

#include "console/controls/cclickablebevelbutton.h"
#include "console/controls/cdimmer.h"
#include "console/controls/rotarycontrolclass.h"
#include "mainwindow/controlsets.h"
#include "output/net/lanboxsocket.h"
#include "platform/canvas.h"
#include "platform/input.h"
#include "platform/shapes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using testsupport::AppFixture;

namespace {

QPoint at(const QWidget *w) { return platform::windowPosition(w); }

} // namespace

class BoardLayout : public AppFixture {};

// Each of the eight per-dimmer control sets numbers its built copies 1 to 24 and keeps copy k in
// slot k of its array, so the typed accessor and the array must hand back the same pointer for
// every k. Slot 0 of an array stays null; the accessor with 0 gives the template instead.
TEST_F(BoardLayout, EverySetsKthCopyIsSlotKOfItsArray)
{
    MainWindow &w = *window;
    for (int k = 1; k <= 24; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w.tabType(k), w.tab[k]);
        EXPECT_EQ(w.labelType(k), w.dimmerLabel[k]);
        EXPECT_EQ(w.lockType(k), w.lock[k]);
        EXPECT_EQ(w.dimSwitchType(k), w.dimSwitch[k]);
        EXPECT_EQ(w.sliderType(k), w.slider[k]);
        EXPECT_EQ(w.borderType(k), w.border[k]);
        EXPECT_EQ(w.lampType(k), w.lamp[k]);
        EXPECT_EQ(w.lampLabelType(k), w.lampLabel[k]);
        // The number a control reports for itself must match the slot it sits in, so handlers that
        // look a control up by its own number reach the right dimmer.
        EXPECT_EQ(controlIndex(*w.slider[k]), k);
        ASSERT_NE(w.tab[k], nullptr);
        ASSERT_NE(w.lamp[k], nullptr);
    }
    // Contactor switches go on past the dimmers to 31: copies 25 to 31 are the patch switches,
    // which the start-state test finds switched on.
    for (int k = 1; k <= 31; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(w.onSwitch[k], nullptr);
        EXPECT_EQ(w.onSwitchType(k), w.onSwitch[k]);
        EXPECT_EQ(w.offSwitchType(k), w.offSwitch[k]);
        EXPECT_EQ(controlIndex(*w.onSwitch[k]), k);
    }
    // Nothing beyond what the board builds; the templates only through the registry.
    EXPECT_EQ(w.onSwitchType(32), nullptr);
    // Asking for one past the last copy yields nullptr rather than reading past the set.
    EXPECT_EQ(w.sliderType(25), nullptr);
    EXPECT_EQ(w.dimSwitchType(25), nullptr);
    // The arrays have room up to index 60, and every slot past the last built copy must stay null.
    for (int k = 25; k <= 60; ++k)
        EXPECT_EQ(w.dimSwitch[k], nullptr);
    for (int k = 32; k <= 60; ++k)
        EXPECT_EQ(w.onSwitch[k], nullptr);
    EXPECT_EQ(w.onSwitch[0], nullptr);
    EXPECT_EQ(w.lamp[0], nullptr);

    // Templates: out of reach left of the window, or hidden on the stage.
    cClickableBevelButton *onTemplate = w.onSwitchType(0);
    ASSERT_NE(onTemplate, nullptr);
    EXPECT_FALSE(onTemplate->Value());
    // The on-switch template sits at x = -78, left of the window's edge, so it is never seen or
    // clicked.
    EXPECT_EQ(at(onTemplate), QPoint(-78, 131));
    EXPECT_TRUE(w.dimSwitchType(0)->Value());
    // A right edge below zero (x + width < 0) means the whole template lies left of the window.
    EXPECT_LT(at(w.sliderType(0)).x() + w.sliderType(0)->width(), 0);
    EXPECT_LT(at(w.lockType(0)).x() + w.lockType(0)->width(), 0);
    EXPECT_LT(at(w.tabType(0)).x() + w.tabType(0)->width(), 0);
    EXPECT_TRUE(w.lampType(0)->isHidden());
    EXPECT_TRUE(w.borderType(0)->isHidden());
    EXPECT_TRUE(w.lampLabelType(0)->isHidden());
    // The lamp-label template reads "01", while each built label shows plain QString::number(k),
    // so lamp 1 reads "1".
    EXPECT_EQ(w.lampLabelType(0)->text(), QStringLiteral("01"));
}

// Building a bank whose builder expects copy numbers the sets have already handed out must abort
// with a message naming the set, the copy number given and the one expected, instead of wiring
// wrong numbers.
TEST_F(BoardLayout, ABankBuiltOutOfOrderStopsRatherThanMisnumberItsControls)
{
    // A second red bank would get members 25 to 28 of every set for dimmers 1 to 4.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the death check in a freshly started copy of the test binary
    // rather than a plain fork, which suits a process already running Qt's threads.
    EXPECT_DEATH(window->buildDimmerBank(1, 4, QColor(255, 100, 100), 4, 4),
                 "Control set tabType numbered a copy 25 where its builder expected 1");
}

// At open every lever is at 0, unlocked, with its dim switch on and its contactors off; each lamp
// is visible, black and labelled with its number.
TEST_F(BoardLayout, BoardStartsAtRest)
{
    MainWindow &w = *window;
    for (int k = 1; k <= 24; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w.slider[k]->value(), 0);
        EXPECT_FALSE(w.lock[k]->isChecked());
        EXPECT_TRUE(w.dimSwitch[k]->Value());
        EXPECT_FALSE(w.onSwitch[k]->Value());
        EXPECT_FALSE(w.offSwitch[k]->Value());
        EXPECT_EQ(w.valueToAssert(k), 0);
        EXPECT_FALSE(w.lamp[k]->isHidden());
        EXPECT_EQ(w.lamp[k]->fillColor(), QColor(0, 0, 0));
        EXPECT_EQ(w.lampLabel[k]->text(), QString::number(k));
        EXPECT_EQ(labelTextColor(*w.lampLabel[k]), platform::darkTingeColor());
    }
    // Patch contactors 25 to 31 start on, unlike the per-dimmer ones.
    for (int k = 25; k <= 31; ++k) {
        EXPECT_TRUE(w.onSwitch[k]->Value());
        EXPECT_FALSE(w.offSwitch[k]->Value());
    }
    for (QRadioButton *free : {w.redFreeButton, w.greenFreeButton, w.blueFreeButton, w.whiteFreeButton,
                               w.aux1FreeButton, w.aux2FreeButton})
        EXPECT_TRUE(free->isChecked());
    for (RotaryControlClass *wheel :
         {w.Corvanewheel, w.redWheel, w.greenWheel, w.blueWheel, w.whiteWheel, w.Aux1Wheel, w.Aux2Wheel}) {
        EXPECT_EQ(wheel->position, 0);
        EXPECT_EQ(wheel->noofTurns, 0);
    }
    // Shaft wheels in their colours; the master keeps the wheel's own.
    EXPECT_EQ(w.redWheel->knobColor, QColor(255, 100, 100));
    EXPECT_EQ(w.blueWheel->knobColor, QColor(100, 100, 255));
    EXPECT_EQ(w.Aux2Wheel->knobColor, QColor(0, 0, 0));
    EXPECT_EQ(w.Corvanewheel->knobColor, platform::darkTingeColor());
    EXPECT_EQ(w.outputStatus, MainWindow::noOutput);
    ASSERT_NE(w.LanBoxSocket, nullptr);
    EXPECT_EQ(w.LanBoxSocket->Port(), 0);
    EXPECT_EQ(w.LanBoxSocket->destinationAddress(), QString());
    EXPECT_FALSE(w.LanBoxSocket->IsConnected());
    // The key-code list is compared element by element, so both the order and the count of the
    // fourteen codes are fixed.
    EXPECT_EQ(w.pAsciiKeyCodes,
              (std::vector<int64_t>{28, 29, 97, 100, 101, 102, 103, 104, 113, 114, 115, 116, 119, 121}));
}

TEST_F(BoardLayout, ColumnsContactorsAndLampsStandWhereDesigned)
{
    MainWindow &w = *window;
    struct Place {
        int dimmer;
        QPoint on, dim, off, lever, lock, tab, label;
    };
    // Dimmers 16 and 24 share a column: every control of 24 sits 404 pixels below its counterpart
    // in 16. Within a column the on, dim and off switches are 24 apart, the lever starts 27 below
    // the off switch, the lock is 3 to the right and the number sits 1 right of and 1 below its
    // tab.
    for (const Place &p : {
             Place{1, {4, 4}, {4, 28}, {4, 52}, {4, 79}, {7, 160}, {4, 182}, {5, 183}},
             Place{16, {482, 4}, {482, 28}, {482, 52}, {482, 79}, {485, 160}, {482, 182}, {483, 183}},
             Place{24, {482, 408}, {482, 432}, {482, 456}, {482, 483}, {485, 564}, {482, 586}, {483, 587}},
         }) {
        SCOPED_TRACE(p.dimmer);
        EXPECT_EQ(at(w.onSwitch[p.dimmer]), p.on);
        EXPECT_EQ(at(w.dimSwitch[p.dimmer]), p.dim);
        EXPECT_EQ(at(w.offSwitch[p.dimmer]), p.off);
        EXPECT_EQ(at(w.slider[p.dimmer]), p.lever);
        EXPECT_EQ(at(w.lock[p.dimmer]), p.lock);
        EXPECT_EQ(at(w.tab[p.dimmer]), p.tab);
        EXPECT_EQ(at(w.dimmerLabel[p.dimmer]), p.label);
        // Positions are taken in window coordinates, so the label still reads 1 off its tab
        // although the tab is its parent.
        EXPECT_EQ(w.dimmerLabel[p.dimmer]->parentWidget(), w.tab[p.dimmer]);
    }
    EXPECT_EQ(w.slider[1]->size(), QSize(25, 80));
    EXPECT_EQ(w.lock[1]->size(), QSize(19, 19));
    // Numbers: white only on exactly black tabs.
    EXPECT_EQ(labelTextColor(*w.dimmerLabel[13]), QColor(0, 0, 0));
    EXPECT_EQ(labelTextColor(*w.dimmerLabel[17]), QColor(255, 255, 255));
    EXPECT_EQ(w.tab[5]->fillColor(), QColor(100, 255, 100));
    EXPECT_EQ(w.slider[9]->handleColor(), QColor(100, 100, 255));

    // A patch's off switch sits 24 pixels below its on switch, the same step as in a dimmer
    // column.
    EXPECT_EQ(at(w.onSwitch[25]), QPoint(205, 217));
    EXPECT_EQ(at(w.offSwitch[25]), QPoint(205, 241));
    EXPECT_EQ(at(w.onSwitch[30]), QPoint(281, 339));
    EXPECT_EQ(at(w.offSwitch[31]), QPoint(243, 302));

    // Lamps in six rows of four over the stage background.
    EXPECT_EQ(at(w.border[1]), QPoint(635, 84));
    EXPECT_EQ(at(w.lamp[1]), QPoint(637, 86));
    EXPECT_EQ(at(w.lampLabel[1]), QPoint(635, 126));
    EXPECT_EQ(at(w.border[24]), QPoint(833, 509));
    EXPECT_EQ(at(w.lamp[24]), QPoint(835, 511));
    EXPECT_EQ(w.lamp[24]->parentWidget(), w.border[24]);
    EXPECT_EQ(w.border[24]->parentWidget(), w.RoundRectangleStageBackground);
    EXPECT_EQ(w.lamp[13]->borderColor(), QColor(255, 255, 255));
    EXPECT_EQ(w.lamp[20]->borderColor(), QColor(0, 0, 0));

    EXPECT_EQ(at(w.Corvanewheel), QPoint(205, 454));
    EXPECT_EQ(at(w.Aux1UpButton), QPoint(339, 319));
    EXPECT_EQ(at(w.GreenUpButton), QPoint(124, 318));
    EXPECT_EQ(at(w.aux2DownButton), QPoint(339, 565));
    EXPECT_EQ(w.GroupBoxGreen->font().pixelSize(), 12);
    EXPECT_EQ(w.redUpButton->font().pixelSize(), 10);
    EXPECT_NE(w.GreenUpButton->font().pixelSize(), 10);
    // Rectangle 7 takes the window's own background rather than a bank colour.
    EXPECT_EQ(w.Rectangle[1]->fillColor(), QColor(255, 100, 100));
    EXPECT_EQ(w.Rectangle[7]->fillColor(), platform::windowBackgroundColor());
}

// Offscreen pixels the layout fixes: patches, a bank tab, a lamp on the stage.
TEST_F(BoardLayout, ScreenshotShowsPatchesTabsAndLamps)
{
    MainWindow &w = *window;
    // Shows the panel's second page, where the stage and its lamps are drawn.
    w.windowTabPanel->setCurrentIndex(1);
    // Level 200 on lever 7 is expected to turn lamp 7 the grey (200, 200, 200).
    w.slider[7]->setValue(200);
    const QImage shot = w.content()->grab().toImage();
    // Setting this variable saves the grabbed image to the path it names, for inspecting the board
    // by eye.
    const QByteArray path = qgetenv("SOLBARRA_BOARD_SNAPSHOT");
    if (!path.isEmpty())
        shot.save(QString::fromLocal8Bit(path));
    auto pixel = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
    // Patch edges stand two pixels out from the switches they frame.
    EXPECT_EQ(pixel(204, 216), QColor(255, 100, 100));
    EXPECT_EQ(pixel(204, 327), QColor(100, 255, 100));
    EXPECT_EQ(pixel(280, 388), QColor(0, 0, 0));
    // The red bank's first tab, beside its number.
    EXPECT_EQ(pixel(5, 195), QColor(255, 100, 100));
    // Lamp 7 (row 1, column 2) grey at its level, lamp 1 black, the stage around them.
    EXPECT_EQ(pixel(769 + 20, 171 + 20), QColor(200, 200, 200));
    EXPECT_EQ(pixel(637 + 20, 86 + 20), QColor(0, 0, 0));
    EXPECT_EQ(pixel(600, 70), QColor(0x4E, 0x4E, 0x4E));
}

TEST_F(BoardLayout, TabPanelKeepsItsPlaceAcrossPanelWidths)
{
    MainWindow &w = *window;
    // The panel spans x 532 to 980, inside the 1000-pixel-wide content.
    const QRect design(532, 20, 448, 595);
    EXPECT_EQ(w.windowTabPanel->geometry(), design);
    // A width of 511 is less than the panel's left edge, so only a non-negative size is required
    // there.
    w.setContentSize(511, 635);
    EXPECT_GE(w.windowTabPanel->width(), 0);
    EXPECT_GE(w.windowTabPanel->height(), 0);
    // Widening back must restore the exact designed geometry, and the lamps inside the panel must
    // return to their places.
    w.setContentSize(1000, 635);
    EXPECT_EQ(w.windowTabPanel->geometry(), design);
    EXPECT_EQ(at(w.lamp[1]), QPoint(637, 86));
    // Neither the tab bar nor the board's own buttons take the keyboard focus.
    EXPECT_EQ(w.windowTabPanel->tabBar()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w.redUpButton->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w.lock[3]->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w.WindowDisclosureTriangle->focusPolicy(), Qt::NoFocus);
}
