// Locks and levers: a lever's every change leaves at once; a lever at rest and a lock
// change are logged.

#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "console/board.h"
#include "console/controls/cdimmer.h"
#include "mainwindow/controlsets.h"

#include <QCheckBox>

// Only logs the new lock state; the lock takes effect when a shaft wheel next reads it in
// moveLockedLevers.
void MainWindow::lockType_Action(QCheckBox &box)
{
    const int n = controlIndex(box);
    if (!board::isDimmer(n))
        return;
    appendTextToLog(box.isChecked() ? QStringLiteral("Dimmer %1 locked on").arg(n)
                                    : QStringLiteral("Dimmer %1 lock released").arg(n));
}

void MainWindow::lockType_MouseEnter(QCheckBox &) { App::showTooltipBesideMouse(QStringLiteral("Lock to shaft master")); }

void MainWindow::lockType_MouseExit(QCheckBox &) {}

// Every change goes out at once through assertDimmer, which reads the switches again, so a lever
// moved under an off contactor still sends 0.
void MainWindow::sliderType_valueChanged(cDimmer &lever)
{
    const int n = controlIndex(lever);
    if (board::isDimmer(n))
        assertDimmer(n);
}

// tenths is logged as given.
void MainWindow::sliderType_valueHasStoppedChanging(cDimmer &lever, int tenths)
{
    const int n = controlIndex(lever);
    if (board::isDimmer(n))
        appendTextToLog(QStringLiteral("Dimmer %1 set to %2").arg(n).arg(tenths));
}
