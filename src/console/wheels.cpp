// Shaft wheels, the master wheel and the clutches between them. A shaft wheel moves the
// locked levers of its bank; the master wheel turns the shaft wheels whose clutch is
// engaged, up the same way, down the other way.

#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "console/board.h"
#include "console/controls/cdimmer.h"
#include "console/controls/rotarycontrolclass.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

// One lever level per 1.4 degrees of a shaft wheel.
constexpr double kDegreesPerLevel = 1.4;

// The order must match board::kShafts, because design uses the enumerator as the index into it.
enum Shaft { Red, Green, Blue, White, Aux1, Aux2 };

const board::ShaftDesign &design(Shaft s) { return board::kShafts[static_cast<size_t>(s)]; }

// A logName of X gives "X shaft: ", which starts every gearing and turns line for that shaft.
QString shaftPrefix(Shaft s) { return QLatin1String(design(s).logName) + QStringLiteral(" shaft: "); }

void logGearing(MainWindow &w, Shaft s, const char *position)
{
    w.appendTextToLog(shaftPrefix(s) + QStringLiteral("gearing set to '%1'").arg(QLatin1String(position)));
}

// Reads noofTurns while valueHasStoppedChanging runs, before the wheel resets it, so each line
// reports the turns since the previous report.
void logTurns(MainWindow &w, const QString &prefix, const RotaryControlClass &wheel)
{
    w.appendTextToLog(prefix + QStringLiteral("rotated ") + board::formatTurns(wheel.noofTurns) +
                      QStringLiteral(" turns"));
}

void logShaftTurns(MainWindow &w, Shaft s, const RotaryControlClass &wheel) { logTurns(w, shaftPrefix(s), wheel); }

// The tooltip is the shaft's tooltipName, " Shaft " and what, as in "<tooltipName> Shaft clutch".
void shaftTooltip(Shaft s, const char *what)
{
    App::showTooltipBesideMouse(QLatin1String(design(s).tooltipName) + QStringLiteral(" Shaft ") + QLatin1String(what));
}

// A missing button counts as not selected.
bool selected(const QRadioButton *b) { return b && b->isChecked(); }

} // namespace

// first and last are inclusive dimmer numbers. Indices that are not dimmers are skipped, and so
// are dimmers with no lock, an unchecked lock or no lever.
void MainWindow::moveLockedLevers(int first, int last, double angle)
{
    for (int d = first; d <= last; ++d) {
        if (!board::isDimmer(d))
            continue;
        const size_t slot = static_cast<size_t>(d);
        if (!lock[slot] || !lock[slot]->isChecked() || !slider[slot])
            continue;
        // Truncated, not rounded: a lever moves further down than up for the same turn.
        // Each lever's level has left before the next lever is read.
        cDimmer *lever = slider[slot];
        // A positive (counter-clockwise) angle lowers the lever. From 100, a step of 8 degrees
        // gives 100 - 5.71 = 94.29, which becomes 94, while a step of -8 gives 105.71, which
        // becomes 105.
        lever->setValue(board::truncToInt(lever->value() - angle / kDegreesPerLevel));
    }
}

// ---- Shaft wheels --------------------------------------------------------------------

void MainWindow::redWheel_open(RotaryControlClass &w) { w.knobColor = design(Red).colour; }
// These open handlers give each shaft wheel's knob its shaft's colour from the design table. This
// replaces the dark colour the wheel sets when it opens.
void MainWindow::greenWheel_open(RotaryControlClass &w) { w.knobColor = design(Green).colour; }
void MainWindow::blueWheel_open(RotaryControlClass &w) { w.knobColor = design(Blue).colour; }
void MainWindow::whiteWheel_open(RotaryControlClass &w) { w.knobColor = design(White).colour; }
void MainWindow::Aux1Wheel_open(RotaryControlClass &w) { w.knobColor = design(Aux1).colour; }
void MainWindow::Aux2Wheel_open(RotaryControlClass &w) { w.knobColor = design(Aux2).colour; }

// Each shaft wheel drives a bank of four dimmers: red 1–4, green 5–8, and so on up to aux 2 at
// 21–24. angle is the change since that wheel's previous rotate.
void MainWindow::redWheel_rotate(RotaryControlClass &, double angle) { moveLockedLevers(1, 4, angle); }
void MainWindow::greenWheel_rotate(RotaryControlClass &, double angle) { moveLockedLevers(5, 8, angle); }
void MainWindow::blueWheel_rotate(RotaryControlClass &, double angle) { moveLockedLevers(9, 12, angle); }
void MainWindow::whiteWheel_rotate(RotaryControlClass &, double angle) { moveLockedLevers(13, 16, angle); }
void MainWindow::Aux1Wheel_rotate(RotaryControlClass &, double angle) { moveLockedLevers(17, 20, angle); }
void MainWindow::Aux2Wheel_rotate(RotaryControlClass &, double angle) { moveLockedLevers(21, 24, angle); }

// Raised once a wheel has stopped moving; the turns since the previous report go to the log.
void MainWindow::redWheel_valueHasStoppedChanging(RotaryControlClass &w) { logShaftTurns(*this, Red, w); }
void MainWindow::greenWheel_valueHasStoppedChanging(RotaryControlClass &w) { logShaftTurns(*this, Green, w); }
void MainWindow::blueWheel_valueHasStoppedChanging(RotaryControlClass &w) { logShaftTurns(*this, Blue, w); }
void MainWindow::whiteWheel_valueHasStoppedChanging(RotaryControlClass &w) { logShaftTurns(*this, White, w); }
void MainWindow::Aux1Wheel_valueHasStoppedChanging(RotaryControlClass &w) { logShaftTurns(*this, Aux1, w); }
void MainWindow::Aux2Wheel_valueHasStoppedChanging(RotaryControlClass &w) { logShaftTurns(*this, Aux2, w); }

// Hovering a shaft wheel shows "<tooltipName> Shaft Master".
void MainWindow::redWheel_MouseEnter() { shaftTooltip(Red, "Master"); }
void MainWindow::greenWheel_MouseEnter() { shaftTooltip(Green, "Master"); }
void MainWindow::blueWheel_MouseEnter() { shaftTooltip(Blue, "Master"); }
void MainWindow::whiteWheel_MouseEnter() { shaftTooltip(White, "Master"); }
void MainWindow::Aux1Wheel_MouseEnter() { shaftTooltip(Aux1, "Master"); }
void MainWindow::Aux2Wheel_MouseEnter() { shaftTooltip(Aux2, "Master"); }
// Leaving a wheel runs no code here.
void MainWindow::redWheel_MouseExit() {}
void MainWindow::greenWheel_MouseExit() {}
void MainWindow::blueWheel_MouseExit() {}
void MainWindow::whiteWheel_MouseExit() {}
void MainWindow::Aux1Wheel_MouseExit() {}
void MainWindow::Aux2Wheel_MouseExit() {}
// A press on these wheels runs no handler code.
void MainWindow::greenWheel_mouseDown(RotaryControlClass &, int, int) {}
void MainWindow::blueWheel_mouseDown(RotaryControlClass &, int, int) {}
void MainWindow::whiteWheel_mouseDown(RotaryControlClass &, int, int) {}
void MainWindow::Aux1Wheel_mouseDown(RotaryControlClass &, int, int) {}
void MainWindow::Aux2Wheel_mouseDown(RotaryControlClass &, int, int) {}

// ---- Master wheel --------------------------------------------------------------------

void MainWindow::Corvanewheel_rotate(RotaryControlClass &, double angle)
{
    // The clutches are read afresh at every step, shaft by shaft; each coupled wheel's
    // levers have all left before the next shaft is looked at.
    struct Coupling {
        // The clutch's up and down positions. When neither is selected, the shaft is free and its
        // wheel is not turned.
        QRadioButton *up;
        QRadioButton *down;
        // The shaft wheel that this clutch couples to the master wheel.
        RotaryControlClass *wheel;
    };
    // The order red to aux 2 is the order in which coupled shafts are turned and their levers
    // sent.
    const Coupling shafts[] = {
        {redUpButton, redDownButton, redWheel},       {GreenUpButton, greenDownButton, greenWheel},
        {blueUpButton, blueDownButton, blueWheel},    {whiteUpButton, whiteDownButton, whiteWheel},
        {Aux1UpButton, Aux1DownButton, Aux1Wheel},    {Aux2UpButton, aux2DownButton, Aux2Wheel},
    };
    for (const Coupling &c : shafts) {
        // A shaft whose wheel is missing is passed over.
        if (!c.wheel)
            continue;
        // The step is truncated before the move, so a master step of 2.7 turns an up-coupled wheel
        // by 2, and a step of 0.6 turns none. Each moveBy also restarts that wheel's stop timer.
        if (selected(c.up))
            c.wheel->moveBy(board::truncToInt(angle));
        else if (selected(c.down))
            c.wheel->moveBy(board::truncToInt(-angle));
    }
}

// Master wheel turns are logged with the prefix "Corvane: ".
void MainWindow::Corvanewheel_valueHasStoppedChanging(RotaryControlClass &w)
{
    logTurns(*this, QStringLiteral("Corvane: "), w);
}

void MainWindow::Corvanewheel_MouseEnter() { App::showTooltipBesideMouse(QStringLiteral("Corvane")); }
// Neither leaving nor pressing the master wheel runs code.
void MainWindow::Corvanewheel_MouseExit() {}
void MainWindow::Corvanewheel_mouseDown(RotaryControlClass &, int, int) {}

// ---- Clutches ------------------------------------------------------------------------

void MainWindow::GroupBoxRed_MouseEnter() { shaftTooltip(Red, "clutch"); }
// Hovering a clutch group shows "<tooltipName> Shaft clutch".
void MainWindow::GroupBoxGreen_MouseEnter() { shaftTooltip(Green, "clutch"); }
void MainWindow::GroupBoxBlue_MouseEnter() { shaftTooltip(Blue, "clutch"); }
void MainWindow::GroupBoxWhite_MouseEnter() { shaftTooltip(White, "clutch"); }
void MainWindow::GroupBoxAux1_MouseEnter() { shaftTooltip(Aux1, "clutch"); }
void MainWindow::GroupBoxAux2_MouseEnter() { shaftTooltip(Aux2, "clutch"); }
// Leaving a clutch group does nothing.
void MainWindow::GroupBoxRed_MouseExit() {}
void MainWindow::GroupBoxGreen_MouseExit() {}
void MainWindow::GroupBoxBlue_MouseExit() {}
void MainWindow::GroupBoxWhite_MouseExit() {}
void MainWindow::GroupBoxAux1_MouseExit() {}
void MainWindow::GroupBoxAux2_MouseExit() {}

// Each clutch position logs itself, for example "<logName> shaft: gearing set to 'down'". The
// master wheel reads the buttons directly, so these handlers only log.
void MainWindow::redUpButton_Action() { logGearing(*this, Red, "up"); }
void MainWindow::redFreeButton_Action() { logGearing(*this, Red, "free"); }
void MainWindow::redDownButton_Action() { logGearing(*this, Red, "down"); }
void MainWindow::GreenUpButton_Action() { logGearing(*this, Green, "up"); }
void MainWindow::greenFreeButton_Action() { logGearing(*this, Green, "free"); }
void MainWindow::greenDownButton_Action() { logGearing(*this, Green, "down"); }
void MainWindow::blueUpButton_Action() { logGearing(*this, Blue, "up"); }
void MainWindow::blueFreeButton_Action() { logGearing(*this, Blue, "free"); }
void MainWindow::blueDownButton_Action() { logGearing(*this, Blue, "down"); }
void MainWindow::whiteUpButton_Action() { logGearing(*this, White, "up"); }
void MainWindow::whiteFreeButton_Action() { logGearing(*this, White, "free"); }
void MainWindow::whiteDownButton_Action() { logGearing(*this, White, "down"); }
void MainWindow::Aux1UpButton_Action() { logGearing(*this, Aux1, "up"); }
void MainWindow::aux1FreeButton_Action() { logGearing(*this, Aux1, "free"); }
void MainWindow::Aux1DownButton_Action() { logGearing(*this, Aux1, "down"); }
void MainWindow::Aux2UpButton_Action() { logGearing(*this, Aux2, "up"); }
void MainWindow::aux2FreeButton_Action() { logGearing(*this, Aux2, "free"); }
void MainWindow::aux2DownButton_Action() { logGearing(*this, Aux2, "down"); }
