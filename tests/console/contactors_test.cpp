// Contactor switches as selectors, their log lines and tooltips; locks and lever events.

#include "boardfixture.h"
#include "controls/controls_test_support.h"

#include <QApplication>
#include <QCursor>
#include <QToolTip>

// Adds nothing to BoardFixture; each test gets a fresh board with the user-action log switched on.
class Contactors : public BoardFixture {};

// 'on' sends full level 255 whatever the lever says, 'dim' sends the lever's 90, and 'off' sends
// 0. Each position keeps just one switch pressed, and every click logs a line, even on an already
// pressed switch.
TEST_F(Contactors, DimmerSwitchKeepsExactlyOnePositionAndLogsEveryClick)
{
    lever(7).setValue(90);
    // Throws away lines logged while the board opened and the lever was set.
    takeLog();
    clickOn(7);
    EXPECT_TRUE(window->onSwitch[7]->Value());
    EXPECT_FALSE(window->dimSwitch[7]->Value());
    EXPECT_EQ(lampLevel(7), 255);
    clickDim(7);
    EXPECT_FALSE(window->onSwitch[7]->Value());
    EXPECT_TRUE(window->dimSwitch[7]->Value());
    EXPECT_EQ(lampLevel(7), 90);
    clickOff(7);
    EXPECT_FALSE(window->dimSwitch[7]->Value());
    EXPECT_TRUE(window->offSwitch[7]->Value());
    EXPECT_EQ(lampLevel(7), 0);
    // The operator's press on the pressed switch releases it; the handler presses it again.
    controls_test::press(*window->offSwitch[7], QPointF(12, 12));
    controls_test::release(*window->offSwitch[7], QPointF(12, 12));
    EXPECT_TRUE(window->offSwitch[7]->Value());
    EXPECT_EQ(takeLog(), (QStringList{"Dimmer 7 switched to 'on'", "Dimmer 7 switched to 'dim'",
                                      "Dimmer 7 switched to 'off'", "Dimmer 7 switched to 'off'"}));
}

// Switches 25, 29 and 31 belong to the red shaft, the Aux 1 shaft and the master, and each logs
// wording different from a dimmer's.
TEST_F(Contactors, ShaftAndMasterSwitchesLogTheirOwnLines)
{
    takeLog();
    clickOff(25);
    clickOn(25);
    clickOff(29);
    clickOff(31);
    clickOn(31);
    EXPECT_TRUE(window->onSwitch[31]->Value());
    EXPECT_FALSE(window->offSwitch[31]->Value());
    EXPECT_TRUE(window->offSwitch[29]->Value());
    EXPECT_EQ(takeLog(), (QStringList{"Red shaft contactor switch 'off'", "Red shaft contactor switch 'on'",
                                      "Aux 1 shaft contactor switch 'off'", "Master contactor switch 'off'",
                                      "Master contactor switch 'on'"}));
}

// Tooltips appear only while showTT is set. The off switch of shaft 25 shows nothing, while a
// dimmer switch, the master rectangle and a lock show their texts.
TEST_F(Contactors, TooltipsOnlyForDimmerSwitchesAndPatchesWhileOn)
{
    // A handler that shows nothing leaves the sentinel in place.
    const QString sentinel = QStringLiteral("sentinel");
    app->showTT = true;
    QToolTip::showText(QPoint(0, 0), sentinel);
    window->offSwitchType_MouseEnter(*window->offSwitch[25]);
    EXPECT_EQ(QToolTip::text(), sentinel);
    window->dimSwitchType_MouseEnter(*window->dimSwitch[3]);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Dimmer"));
    // Beside the pointer: its top-left corner 10 pixels right of and below it.
    QCursor::setPos(400, 300);
    window->Rectangle7_MouseEnter();
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Master BO Switch"));
    QWidget *tip = nullptr;
    // Finds the tooltip's own visible top-level widget to read its position.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            tip = w;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->x(), 410);
    EXPECT_EQ(tip->y(), 310);
    window->lockType_MouseEnter(lockOf(2));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Lock to shaft master"));
    // With tooltips off, even a dimmer switch must leave the sentinel in place.
    app->showTT = false;
    QToolTip::showText(QPoint(0, 0), sentinel);
    window->onSwitchType_MouseEnter(*window->onSwitch[3]);
    EXPECT_EQ(QToolTip::text(), sentinel);
    // Hides the tip so it cannot catch clicks in later tests.
    QToolTip::hideText();
}

class Levers : public BoardFixture {};

// Locking and releasing each log a line but change neither the lever value of 33 nor the lamp
// level.
TEST_F(Levers, LockChangesAreLoggedAndMoveNothing)
{
    lever(5).setValue(33);
    takeLog();
    lockOf(5).setChecked(true);
    lockOf(5).setChecked(false);
    EXPECT_EQ(takeLog(), (QStringList{"Dimmer 5 locked on", "Dimmer 5 lock released"}));
    EXPECT_EQ(lever(5).value(), 33);
    EXPECT_EQ(lampLevel(5), 33);
}

TEST_F(Levers, EveryValueChangeSendsAndOnlyTheRestReportLogs)
{
    takeLog();
    clickOn(13);
    takeLog();
    // A value of 300 is clamped, so the first lamp gets 255.
    for (int v : {10, 60, 300}) {
        lever(12).setValue(v);
        EXPECT_EQ(lampLevel(12), std::min(v, 255));
        // A lever under a full contactor still sends, and sends full.
        lever(13).setValue(v);
        EXPECT_EQ(lampLevel(13), 255);
    }
    EXPECT_TRUE(takeLog().isEmpty());
    // Raising the stop event by hand with 8 tenths is what logs, in contrast to the value changes
    // above, which logged nothing.
    lever(12).valueHasStoppedChanging.raise(lever(12), 8);
    EXPECT_EQ(takeLog(), QStringList{"Dimmer 12 set to 8"});
}
