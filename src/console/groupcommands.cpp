// The main window's contextual menu: nine commands on all dimmers or all clutches at
// once. They change the board's controls as the operator would; output, lamps and log
// lines follow from those controls' own handlers.

#include "mainwindow/mainwindow.h"

#include "console/board.h"
#include "console/controls/cclickablebevelbutton.h"
#include "console/controls/cdimmer.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>

namespace {

// The caption is the menu text. The tag is stored as the action's data and is what
// Event_ContextualMenuAction matches, so a caption may change freely but a tag must stay equal to
// its string in that chain.
struct Command {
    const char *caption;
    const char *tag;
};

// Array order is menu order. A tag with no branch below would still appear in the menu but would
// do nothing when chosen.
constexpr Command kCommands[] = {
    {"Set All Dimmer Levers to Off", "dim.lever.all"},
    {"Lock All Dimmers", "lock.all"},
    {"Unlock All Dimmers", "unlock.all"},
    {"Set All Dimmer Contactors to Full", "full.all"},
    {"Set All Dimmer Contactors to Dim", "dim.all"},
    {"Set All Dimmer Contactors to Off", "off.all"},
    {"Set All Clutches to Up", "up.all"},
    {"Set All Clutches to Free", "free.all"},
    {"Set All Clutches to Down", "down.all"},
};

// A null button is passed over, so a clutch position absent from the window simply drops out of
// the group command.
void select(QRadioButton *button)
{
    if (button)
        button->setChecked(true);
}

} // namespace

bool MainWindow::Event_ConstructContextualMenu(QMenu &base, int, int)
{
    // The click position is ignored: every menu holds the same nine items.
    for (const Command &c : kCommands) {
        QAction *item = base.addAction(QString::fromLatin1(c.caption));
        item->setData(QString::fromLatin1(c.tag));
    }
    return true;
}

bool MainWindow::Event_ContextualMenuAction(QAction &item)
{
    const QString tag = item.data().toString();
    auto eachDimmer = [](auto &&fn) {
        for (int i = board::kFirstDimmer; i <= board::kLastDimmer; ++i)
            fn(i);
    };
    auto setLock = [&](bool locked) {
        eachDimmer([&](int i) {
            if (QCheckBox *box = lockType(i))
                box->setChecked(locked);
        });
    };
    // Takes one of the three const per-dimmer switch accessors, so one loop serves the Full, Dim
    // and Off rows; a dimmer without that switch is skipped.
    auto clickEach = [&](cClickableBevelButton *(MainWindow::*set)(int) const) {
        eachDimmer([&](int i) {
            if (cClickableBevelButton *b = (this->*set)(i))
                b->click();
        });
    };

    // Only the levers move. A dimmer held at full or off by its contactor keeps that level, since
    // valueToAssert checks the switches before the lever.
    if (tag == QLatin1String("dim.lever.all")) {
        eachDimmer([&](int i) {
            if (cDimmer *lever = sliderType(i))
                lever->setValue(0);
        });
    } else if (tag == QLatin1String("lock.all")) {
        setLock(true);
    } else if (tag == QLatin1String("unlock.all")) {
        setLock(false);
    } else if (tag == QLatin1String("full.all")) {
        clickEach(&MainWindow::onSwitchType);
    } else if (tag == QLatin1String("dim.all")) {
        clickEach(&MainWindow::dimSwitchType);
    } else if (tag == QLatin1String("off.all")) {
        clickEach(&MainWindow::offSwitchType);
    } else if (tag == QLatin1String("up.all")) {
        // Visited aux 1, aux 2, blue, green, red, white.
        for (QRadioButton *b : {Aux1UpButton, Aux2UpButton, blueUpButton, GreenUpButton, redUpButton, whiteUpButton})
            select(b);
    } else if (tag == QLatin1String("free.all")) {
        for (QRadioButton *b :
             {aux1FreeButton, aux2FreeButton, blueFreeButton, greenFreeButton, redFreeButton, whiteFreeButton})
            select(b);
    } else if (tag == QLatin1String("down.all")) {
        for (QRadioButton *b :
             {Aux1DownButton, aux2DownButton, blueDownButton, greenDownButton, redDownButton, whiteDownButton})
            select(b);
    }
    // True for every tag, matched or not.
    return true;
}

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    if (!Event_ConstructContextualMenu(menu, event->x(), event->y()))
        return;
    event->accept();
    // exec blocks until the menu closes and returns null when it is dismissed, in which case no
    // command runs.
    if (QAction *chosen = menu.exec(event->globalPos()))
        Event_ContextualMenuAction(*chosen);
}
