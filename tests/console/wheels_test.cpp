// Shaft wheels moving their locked levers, the master wheel driving them through the
// clutches, and the wheels' and clutches' log lines.

#include "boardfixture.h"

#include "console/board.h"

#include <QAbstractButton>
#include <QRadioButton>

// Drives the board's shaft wheels by raising their rotate and stop events directly, then checks
// how locked levers follow a wheel, how the master wheel passes whole-degree steps to each shaft
// through its up, free or down clutch, and which lines reach the log. takeSends and takeLog are
// called before the step under test so that later expectations see only what that step produced.
// The last test checks board::formatTurns on its own, with no window.
class ShaftWheels : public BoardFixture {
protected:
    // Raising rotate directly skips key and mouse handling; in these cases a positive angle lowers
    // the locked levers.
    void turnRed(double angle) { window->redWheel->rotate.raise(*window->redWheel, angle); }
};

TEST_F(ShaftWheels, LockedLeverMovesByTruncatedChange)
{
    struct Case {
        int from;
        double angle;
        int to;
    };
    // The rows are not symmetric: from 100, turning by 4 lands on 97 but by -4 on 102. Rows near
    // the ends show clamping at 0 and 255.
    for (const Case &c : {Case{100, 4, 97}, Case{100, -4, 102}, Case{100, 5, 96}, Case{100, -5, 103},
                          Case{2, 4, 0}, Case{1, 4, 0}, Case{255, -4, 255}, Case{0, 4, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.angle);
        // Clearing the lock before setting the start value and locking again afterwards lets each
        // row start from its own value, whatever the previous row left.
        lockOf(2).setChecked(false);
        lever(2).setValue(c.from);
        lockOf(2).setChecked(true);
        // Drains the sends from the setup so that only the wheel's send is counted.
        takeSends();
        turnRed(c.angle);
        EXPECT_EQ(lever(2).value(), c.to);
        // Even a lever held at its end sends its level again.
        const auto sends = takeSends();
        ASSERT_EQ(sends.size(), 1u);
        EXPECT_EQ(sends[0].dimmer, 2);
        EXPECT_EQ(sends[0].level, c.to);
    }
}

TEST_F(ShaftWheels, OnlyTheBanksLockedLeversMoveAndKeepTheirDistanceUntilAnEnd)
{
    lever(1).setValue(10);
    lever(3).setValue(200);
    lever(4).setValue(50);  // unlocked
    lever(5).setValue(50);  // locked, other bank
    lockOf(1).setChecked(true);
    lockOf(3).setChecked(true);
    lockOf(5).setChecked(true);
    // Lever 1 clamps at 0 while lever 3 drops from 200 to 180. On the way back lever 1 reaches 20,
    // not 10, so the spacing holds only until a lever hits an end.
    turnRed(28);
    EXPECT_EQ(lever(1).value(), 0);
    EXPECT_EQ(lever(3).value(), 180);
    turnRed(-28);
    EXPECT_EQ(lever(1).value(), 20);
    EXPECT_EQ(lever(3).value(), 200);
    EXPECT_EQ(lever(4).value(), 50);
    EXPECT_EQ(lever(5).value(), 50);
}

class MasterWheel : public BoardFixture {
protected:
    void turnMaster(double angle) { window->Corvanewheel->rotate.raise(*window->Corvanewheel, angle); }
};

TEST_F(MasterWheel, DrivesCoupledWheelsByWholeDegreesReadingClutchesEachStep)
{
    window->redUpButton->setChecked(true);
    window->greenDownButton->setChecked(true);
    // A 2.9-degree turn gives two whole steps: +2 for red (up), -2 for green (down) and none for
    // blue, which is free.
    turnMaster(2.9);
    EXPECT_EQ(window->redWheel->position, 2);
    EXPECT_EQ(window->greenWheel->position, -2);
    EXPECT_EQ(window->blueWheel->position, 0);
    turnMaster(-2.9);
    EXPECT_EQ(window->redWheel->position, 0);
    EXPECT_EQ(window->greenWheel->position, 0);
    // A clutch changed between two steps counts from the next one.
    window->redDownButton->setChecked(true);
    // Red is now down, so the three whole steps of 3.5 move it to -3.
    turnMaster(3.5);
    EXPECT_EQ(window->redWheel->position, -3);
    EXPECT_EQ(window->Corvanewheel->position, 0); // never moves itself
}

TEST_F(MasterWheel, ChainSendsEachLeverBeforeTheNextMoves)
{
    // Levers 1 and 2 follow red and levers 5 and 6 follow green. Each lever starts at 100 plus its
    // number, so an unmoved lever can be recognised later.
    for (int d : {1, 2, 5, 6}) {
        lever(d).setValue(100 + d);
        lockOf(d).setChecked(true);
    }
    window->redUpButton->setChecked(true);
    window->greenDownButton->setChecked(true);
    takeSends();
    // A clockwise master turn: red (up) turns clockwise and raises its levers, green
    // (down) turns the other way and lowers them.
    turnMaster(-10);
    const auto sends = takeSends();
    ASSERT_EQ(sends.size(), 4u);
    // Each send must come in this bank and lever order.
    const int64_t order[] = {1, 2, 5, 6};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(sends[i].dimmer, order[i]);
        // The lever sent has moved; the ones after it have not yet.
        EXPECT_EQ(sends[i].levers[size_t(order[i])], lever(int(order[i])).value());
        for (size_t j = i + 1; j < 4; ++j)
            EXPECT_EQ(sends[i].levers[size_t(order[j])], 100 + order[j]);
    }
    EXPECT_EQ(lever(1).value(), 108); // 101 + 10 / 1.4, truncated
    EXPECT_EQ(lever(5).value(), 97);  // 105 - 10 / 1.4, truncated
}

TEST_F(MasterWheel, KeysTurnMasterThroughUpFreeAndDownClutches)
{
    lever(1).setValue(100);
    lever(5).setValue(100);
    lever(9).setValue(100);
    for (int d : {1, 5, 9})
        lockOf(d).setChecked(true);
    window->redUpButton->setChecked(true);
    window->greenDownButton->setChecked(true); // blue stays free
    ASSERT_TRUE(window->handleKeyDown(QString(QChar(29)))); // right arrow: clockwise, 5 degrees
    EXPECT_EQ(window->Corvanewheel->position, -5);
    EXPECT_EQ(window->redWheel->position, -5);
    EXPECT_EQ(window->greenWheel->position, 5);
    // Five degrees raise lever 1 by 3 and lower lever 5 by 4, the same uneven split as the
    // 5-degree rows of the shaft-wheel table. Lever 9 follows the free blue wheel and stays at
    // 100.
    EXPECT_EQ(lever(1).value(), 103);
    EXPECT_EQ(lever(5).value(), 96);
    EXPECT_EQ(lever(9).value(), 100);
}

TEST_F(MasterWheel, ClutchSelectionLogsOncePerClick)
{
    // Drains earlier log lines so that only the clicks below are compared.
    takeLog();
    static_cast<QAbstractButton *>(window->redUpButton)->click();
    static_cast<QAbstractButton *>(window->redUpButton)->click(); // already selected: no change
    static_cast<QAbstractButton *>(window->Aux2UpButton)->click();
    static_cast<QAbstractButton *>(window->aux2DownButton)->click();
    EXPECT_TRUE(window->redUpButton->isChecked());
    EXPECT_FALSE(window->redFreeButton->isChecked());
    EXPECT_TRUE(window->greenFreeButton->isChecked());
    EXPECT_EQ(takeLog(), (QStringList{"Red shaft: gearing set to 'up'", "Aux 2 shaft: gearing set to 'up'",
                                      "Aux 2 shaft: gearing set to 'down'"}));
}

TEST_F(MasterWheel, StopReportsLogTheTurns)
{
    takeLog();
    // Setting noofTurns directly makes the logged text depend only on the turn formatting.
    window->Corvanewheel->noofTurns = 0;
    window->Corvanewheel->valueHasStoppedChanging.raise(*window->Corvanewheel);
    window->Aux1Wheel->noofTurns = -1.5;
    window->Aux1Wheel->valueHasStoppedChanging.raise(*window->Aux1Wheel);
    window->whiteWheel->noofTurns = 0.25;
    window->whiteWheel->valueHasStoppedChanging.raise(*window->whiteWheel);
    EXPECT_EQ(takeLog(), (QStringList{"Corvane: rotated .00 turns", "Aux 1 shaft: rotated -1.50 turns",
                                      "White shaft: rotated .25 turns"}));

    // A key's move reports when the wheel's stop timer runs out.
    ASSERT_TRUE(window->handleKeyDown(QStringLiteral("a")));
    // The report comes from the wheel's stop timer rather than from the key press, so the test
    // waits for it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->TextAreaLog->toPlainText().contains("Red shaft"); }));
    EXPECT_EQ(takeLog(), QStringList{"Red shaft: rotated -.01 turns"});
}

TEST(TurnCount, FormatsWithPictureMinusHashPointZeroZero)
{
    struct Case {
        double turns;
        const char *text;
    };
    // -0.0 prints without a sign while -0.001 keeps its minus as "-.00". NaN prints as ".00".
    for (const Case &c : {Case{1.5, "1.50"}, Case{2, "2.00"}, Case{-0.25, "-.25"}, Case{0.25, ".25"},
                          Case{0, ".00"}, Case{-0.0, ".00"}, Case{-0.001, "-.00"}, Case{-0.004, "-.00"}, Case{0.999, "1.00"},
                          Case{-0.996, "-1.00"}, Case{-12.3, "-12.30"}, Case{1234.5, "1234.50"},
                          Case{std::nan(""), ".00"}})
        EXPECT_EQ(board::formatTurns(c.turns), QString::fromLatin1(c.text)) << c.turns;
}
