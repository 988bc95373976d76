// The 24 dimmer columns, built bank by bank from the per-dimmer set templates.

#include "mainwindow/mainwindow.h"

#include "console/controls/cclickablebevelbutton.h"
#include "console/controls/cdimmer.h"
#include "mainwindow/controlsets.h"
#include "platform/shapes.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Offsets within a column, from its on switch's top left corner.
constexpr int kColumnPitch = 24; // 25-pixel controls: neighbours share a pixel column
constexpr int kTabTop = 178;
constexpr int kOffSwitchTop = 48;
constexpr int kDimSwitchTop = 24;
constexpr int kLeverTop = 75;
constexpr int kLockTop = 156;
constexpr int kLockInset = 3;
constexpr int kNumberInset = 1;

// The arrays have 61 slots; a number outside them has no column.
constexpr int64_t kLastSlot = 60;

} // namespace

void MainWindow::buildDimmerBank(int64_t first, int64_t last, const QColor &colour, int64_t left, int64_t top)
{
    if (!pControlSets || first < 1 || last > kLastSlot)
        return;
    const int x0 = static_cast<int>(left);
    const int y = static_cast<int>(top);
    for (int64_t i = first; i <= last; ++i) {
        // Dimmer i's controls are member i of their sets, stored in slot i.
        const int slot = static_cast<int>(i);
        const int x = x0 + kColumnPitch * static_cast<int>(i - first);

        platform::Shape *t = pControlSets->tabType.makeMemberInto(tab, slot);
        platform::placeInWindow(t, x, y + kTabTop);
        t->setFillColor(colour);

        QLabel *number = pControlSets->labelType.makeMemberInto(dimmerLabel, slot);
        // Exactly black tabs (the aux banks) carry white numbers.
        if (colour == QColor(0, 0, 0))
            setLabelTextColor(*number, QColor(255, 255, 255));
        platform::placeInWindow(number, x + kNumberInset, y + kTabTop + kNumberInset);
        number->setText(QString::number(i));
        platform::reparentKeepingPlace(number, t);

        cClickableBevelButton *onButton = pControlSets->onSwitchType.makeMemberInto(onSwitch, slot);
        platform::placeInWindow(onButton, x, y);

        cClickableBevelButton *offButton = pControlSets->offSwitchType.makeMemberInto(offSwitch, slot);
        platform::placeInWindow(offButton, x, y + kOffSwitchTop);

        cClickableBevelButton *dimButton = pControlSets->dimSwitchType.makeMemberInto(dimSwitch, slot);
        platform::placeInWindow(dimButton, x, y + kDimSwitchTop);

        cDimmer *lever = pControlSets->sliderType.makeMemberInto(slider, slot);
        platform::placeInWindow(lever, x, y + kLeverTop);
        lever->shaftMasterColor(colour);

        QCheckBox *box = pControlSets->lockType.makeMemberInto(lock, slot);
        platform::placeInWindow(box, x + kLockInset, y + kLockTop);
    }
}
