// Contactor switches: the on, dim and off buttons of a dimmer and the on and off buttons
// of each shaft and of the master act as one selector. Also the blackout patches' tooltips.

#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "console/board.h"
#include "console/controls/cclickablebevelbutton.h"
#include "mainwindow/controlsets.h"

namespace {

// Dim exists only for dimmers; selectContactorPosition ignores a dim press on a shaft or master
// contactor.
enum class Position { On, Dim, Off };

// Word written in quotes into the log line; the empty string is returned only for a value outside
// the three.
const char *positionName(Position p)
{
    switch (p) {
    case Position::On:
        return "on";
    case Position::Dim:
        return "dim";
    case Position::Off:
        return "off";
    }
    return "";
}

// Tolerates a missing switch. setValue raises no clicked, so releasing a switch never runs another
// switch's handler.
void release(cClickableBevelButton *button)
{
    if (button)
        button->setValue(false);
}

} // namespace

// Releases the switch's other positions, keeps the clicked one pressed (also when the
// press has just released it), sends every governed dimmer again, then logs one line.
static void selectContactorPosition(MainWindow &w, cClickableBevelButton &button, Position position)
{
    // The button's member index in its set: a dimmer number, a shaft contactor number, or the
    // master.
    const int n = controlIndex(button);
    // Other indexes are ignored, and so is a dim press on a contactor that has no dim switch.
    if (!board::isContactor(n) || (position == Position::Dim && !board::isDimmer(n)))
        return;
    const size_t slot = static_cast<size_t>(n);
    // Releases every position except the chosen one, whichever of the three it is.
    if (position != Position::On)
        release(w.onSwitch[slot]);
    if (position != Position::Dim)
        release(w.dimSwitch[slot]);
    if (position != Position::Off)
        release(w.offSwitch[slot]);
    // A press on a switch already down lets the toggle flip it to released; this presses it again,
    // so one position always stays down.
    if (!button.Value())
        button.setValue(true);

    // For example 'dim', which the log lines embed.
    const QString state = QStringLiteral("'%1'").arg(QLatin1String(positionName(position)));
    // A dimmer's switch re-sends only that dimmer.
    if (board::isDimmer(n)) {
        w.assertDimmer(n);
        w.appendTextToLog(QStringLiteral("Dimmer %1 switched to %2").arg(n).arg(state));
    } else if (n <= board::kLastShaftContactor) {
        // Contactor 25 maps to kShafts[0] and 30 to kShafts[5].
        const board::ShaftDesign &shaft = board::kShafts[static_cast<size_t>(n - board::kFirstShaftContactor)];
        // Re-sends the shaft's kDimmersPerBank dimmers, from firstDimmer upward.
        for (int d = shaft.firstDimmer; d < shaft.firstDimmer + board::kDimmersPerBank; ++d)
            w.assertDimmer(d);
        w.appendTextToLog(QStringLiteral("%1 shaft contactor switch %2").arg(QLatin1String(shaft.logName), state));
    } else {
        // The master governs every dimmer, so all of them are sent again.
        for (int d = board::kFirstDimmer; d <= board::kLastDimmer; ++d)
            w.assertDimmer(d);
        w.appendTextToLog(QStringLiteral("Master contactor switch %1").arg(state));
    }
}

// The three click handlers differ only in the position they pass on.
void MainWindow::onSwitchType_clicked(cClickableBevelButton &button)
{
    selectContactorPosition(*this, button, Position::On);
}

void MainWindow::dimSwitchType_clicked(cClickableBevelButton &button)
{
    selectContactorPosition(*this, button, Position::Dim);
}

void MainWindow::offSwitchType_clicked(cClickableBevelButton &button)
{
    selectContactorPosition(*this, button, Position::Off);
}

// Only the dimmers' switches explain themselves; the contactors 25 to 31 show nothing.
void MainWindow::onSwitchType_MouseEnter(cClickableBevelButton &button)
{
    if (board::isDimmer(controlIndex(button)))
        App::showTooltipBesideMouse(QStringLiteral("Full on"));
}

void MainWindow::dimSwitchType_MouseEnter(cClickableBevelButton &button)
{
    if (board::isDimmer(controlIndex(button)))
        App::showTooltipBesideMouse(QStringLiteral("Dimmer"));
}

void MainWindow::offSwitchType_MouseEnter(cClickableBevelButton &button)
{
    if (board::isDimmer(controlIndex(button)))
        App::showTooltipBesideMouse(QStringLiteral("Off"));
}

// Leaving a switch needs no action; these exist so the events have handlers.
void MainWindow::onSwitchType_MouseExit(cClickableBevelButton &) {}
void MainWindow::dimSwitchType_MouseExit(cClickableBevelButton &) {}
void MainWindow::offSwitchType_MouseExit(cClickableBevelButton &) {}

void MainWindow::Rectangle1_MouseEnter() { App::showTooltipBesideMouse(QStringLiteral("Red Shaft BO Switch")); }
void MainWindow::Rectangle2_MouseEnter() { App::showTooltipBesideMouse(QStringLiteral("Green Shaft BO Switch")); }
void MainWindow::Rectangle3_MouseEnter() { App::showTooltipBesideMouse(QStringLiteral("Blue Shaft BO Switch")); }
void MainWindow::Rectangle4_MouseEnter() { App::showTooltipBesideMouse(QStringLiteral("White Shaft BO Switch")); }
void MainWindow::Rectangle5_MouseEnter() { App::showTooltipBesideMouse(QStringLiteral("Aux1 Shaft BO Switch")); }
void MainWindow::Rectangle6_MouseEnter() { App::showTooltipBesideMouse(QStringLiteral("Aux2 Shaft BO Switch")); }
void MainWindow::Rectangle7_MouseEnter() { App::showTooltipBesideMouse(QStringLiteral("Master BO Switch")); }
// Leaving a patch needs no action either.
void MainWindow::Rectangle1_MouseExit() {}
void MainWindow::Rectangle2_MouseExit() {}
void MainWindow::Rectangle3_MouseExit() {}
void MainWindow::Rectangle4_MouseExit() {}
void MainWindow::Rectangle5_MouseExit() {}
void MainWindow::Rectangle6_MouseExit() {}
void MainWindow::Rectangle7_MouseExit() {}
