// The contextual menu's nine group commands.

#include "boardfixture.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>

// Each test starts from the board the fixture builds; run sends one group command by its tag, the
// way the contextual menu does.
class GroupCommands : public BoardFixture {
protected:
    void run(const QString &tag)
    {
        // A bare action carrying only the tag: the handler picks the command from the action's
        // data, since its text is empty.
        QAction item;
        item.setData(tag);
        // true means handled, and the unknown-tag test expects it even for tags that name no
        // command.
        EXPECT_TRUE(window->Event_ContextualMenuAction(item));
    }
    // The shaft and master contactors, which no command touches.
    void expectContactorsOn()
    {
        // Switches 25 to 31 lie above the 24 dimmers the commands act on; each must stay on with
        // its off switch clear.
        for (int i = 25; i <= 31; ++i) {
            EXPECT_TRUE(window->onSwitch[i]->Value()) << i;
            EXPECT_FALSE(window->offSwitch[i]->Value()) << i;
        }
    }
};

TEST_F(GroupCommands, MenuOffersNineCommandsWithTheirTags)
{
    QMenu menu;
    EXPECT_TRUE(window->Event_ConstructContextualMenu(menu, 10, 10));
    QStringList captions, tags;
    for (QAction *a : menu.actions()) {
        captions << a->text();
        tags << a->data().toString();
    }
    EXPECT_EQ(captions, (QStringList{"Set All Dimmer Levers to Off", "Lock All Dimmers", "Unlock All Dimmers",
                                     "Set All Dimmer Contactors to Full", "Set All Dimmer Contactors to Dim",
                                     "Set All Dimmer Contactors to Off", "Set All Clutches to Up",
                                     "Set All Clutches to Free", "Set All Clutches to Down"}));
    // The tags come in the same order as the captions above.
    EXPECT_EQ(tags, (QStringList{"dim.lever.all", "lock.all", "unlock.all", "full.all", "dim.all", "off.all",
                                 "up.all", "free.all", "down.all"}));
}

TEST_F(GroupCommands, LeversToOffSendOnlyLeversThatMoveAndKeepContactors)
{
    lever(2).setValue(37);
    lever(3).setValue(90);
    clickOn(3);
    // Drains what the setup sent and logged, so only the command's own output is checked below.
    takeSends();
    takeLog();
    run(QStringLiteral("dim.lever.all"));
    const auto sends = takeSends();
    // Levers 1 and 4 were already off, so only dimmers 2 and 3 send.
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0].dimmer, 2);
    EXPECT_EQ(sends[0].level, 0);
    EXPECT_EQ(sends[1].dimmer, 3);
    EXPECT_EQ(sends[1].level, 255); // its contactor is still on
    // Moving levers to off writes no log line.
    EXPECT_TRUE(takeLog().isEmpty());
}

TEST_F(GroupCommands, ContactorCommandsClickEveryDimmerEvenUnderAnOffMaster)
{
    clickOff(31);
    takeSends();
    takeLog();
    run(QStringLiteral("full.all"));
    const auto sends = takeSends();
    // One send per dimmer, 1 to 24 in order and each at level 0, even with switch 31 off.
    ASSERT_EQ(sends.size(), 24u);
    for (int d = 1; d <= 24; ++d) {
        EXPECT_EQ(sends[size_t(d - 1)].dimmer, d);
        EXPECT_EQ(sends[size_t(d - 1)].level, 0);
        EXPECT_TRUE(window->onSwitch[d]->Value());
        EXPECT_FALSE(window->dimSwitch[d]->Value());
    }
    QStringList lines = takeLog();
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines.first(), QStringLiteral("Dimmer 1 switched to 'on'"));
    EXPECT_EQ(lines.last(), QStringLiteral("Dimmer 24 switched to 'on'"));
    clickOn(31);
    takeSends();
    takeLog();

    // The second dim.all still sends and logs all 24, though every dimmer is already dim.
    for (int pass = 0; pass < 2; ++pass) {
        run(QStringLiteral("dim.all"));
        EXPECT_EQ(takeSends().size(), 24u);
        EXPECT_EQ(takeLog().size(), 24);
    }
    run(QStringLiteral("off.all"));
    EXPECT_TRUE(window->offSwitch[24]->Value());
    EXPECT_EQ(takeLog().last(), QStringLiteral("Dimmer 24 switched to 'off'"));
    expectContactorsOn();
}

TEST_F(GroupCommands, LocksDecideWhatAShaftWheelMoves)
{
    for (int d = 1; d <= 4; ++d)
        lever(d).setValue(100);
    run(QStringLiteral("lock.all"));
    // With every lock on, a −14 rotate of the red wheel raises levers 1 to 4 from 100 to 110.
    window->redWheel->rotate.raise(*window->redWheel, -14);
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(lever(d).value(), 110);
    takeLog();
    run(QStringLiteral("unlock.all"));
    EXPECT_EQ(takeLog().size(), 24); // each lock writes its own line as it changes
    window->redWheel->rotate.raise(*window->redWheel, -14);
    // Once unlocked, the same turn leaves lever 1 where it was.
    EXPECT_EQ(lever(1).value(), 110);
}

TEST_F(GroupCommands, ClutchCommandsSelectEveryShaftInTheirOrder)
{
    takeLog();
    run(QStringLiteral("down.all"));
    for (QRadioButton *b : {window->redDownButton, window->greenDownButton, window->blueDownButton,
                            window->whiteDownButton, window->Aux1DownButton, window->aux2DownButton})
        EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(window->redUpButton->isChecked());
    EXPECT_FALSE(window->redFreeButton->isChecked());
    // The log lists the shafts in name order, not in the order of the buttons.
    EXPECT_EQ(takeLog(), (QStringList{"Aux 1 shaft: gearing set to 'down'", "Aux 2 shaft: gearing set to 'down'",
                                      "Blue shaft: gearing set to 'down'", "Green shaft: gearing set to 'down'",
                                      "Red shaft: gearing set to 'down'", "White shaft: gearing set to 'down'"}));
    // With every clutch down, a master rotate of +4 leaves each shaft wheel at −4.
    window->Corvanewheel->rotate.raise(*window->Corvanewheel, 4);
    for (RotaryControlClass *w : {window->redWheel, window->greenWheel, window->blueWheel, window->whiteWheel,
                                  window->Aux1Wheel, window->Aux2Wheel})
        EXPECT_EQ(w->position, -4);
    run(QStringLiteral("up.all"));
    EXPECT_TRUE(window->GreenUpButton->isChecked());
    run(QStringLiteral("free.all"));
    EXPECT_TRUE(window->aux1FreeButton->isChecked());
    // free.all checks the free button and clears the up button that up.all set a step before.
    EXPECT_FALSE(window->Aux1UpButton->isChecked());
    expectContactorsOn();
}

TEST_F(GroupCommands, UnknownTagChangesNothingAndCountsAsHandled)
{
    lever(4).setValue(9);
    takeSends();
    takeLog();
    run(QStringLiteral("nothing.all"));
    // An empty tag is handled the same way and changes nothing.
    run(QString());
    EXPECT_TRUE(takeSends().empty());
    EXPECT_TRUE(takeLog().isEmpty());
    EXPECT_EQ(lever(4).value(), 9);
}
