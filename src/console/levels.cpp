// A dimmer's controls reduced to one DMX level, sent on the active output and shown on
// its stage lamp. Nothing is cached: every call reads the switches and the lever again.

#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "console/board.h"
#include "console/controls/cclickablebevelbutton.h"
#include "console/controls/cdimmer.h"
#include "output/net/artnetsocket.h"
#include "output/net/lanboxsocket.h"

#include <QByteArray>
#include <algorithm>

namespace {

constexpr int64_t kFullLevel = 255;
constexpr int64_t kLastDMXchannel = 512;

bool pressed(const cClickableBevelButton *button) { return button && button->Value(); }

} // namespace

int64_t MainWindow::valueToAssert(int64_t dimmer)
{
    if (!board::isDimmer(dimmer))
        return 0;
    // The arrays, not the registry: this runs for every lever on every wheel step.
    if (pressed(offSwitch[board::kMasterContactor]))
        return 0;
    const int shaftContactor = board::kFirstShaftContactor + board::shaftOfDimmer(dimmer);
    if (pressed(offSwitch[static_cast<size_t>(shaftContactor)]))
        return 0;
    const size_t slot = static_cast<size_t>(dimmer);
    if (pressed(offSwitch[slot]))
        return 0;
    if (pressed(onSwitch[slot]))
        return kFullLevel;
    const cDimmer *lever = slider[slot];
    return lever ? std::clamp<int64_t>(lever->value(), 0, kFullLevel) : 0;
}

void MainWindow::assertDimmer(int64_t dimmer)
{
    if (!board::isDimmer(dimmer))
        return;
    const int64_t level = valueToAssert(dimmer);
    switch (outputStatus) {
    case lanBoxOutput:
        // The LanBox channel is the dimmer itself; the Art-Net start address plays no part.
        if (LanBoxSocket && LanBoxSocket->IsConnected())
            LanBoxSocket->setDMXvalue(dimmer, level);
        break;
    case artNetOutput:
        // Written into the socket's frame whether or not it is connected; the socket
        // decides when the frame leaves. A channel beyond 512 is refused there.
        if (ArtNetSocket) {
            const int64_t start = std::clamp<int64_t>(App::instance().ArtNetStartAddressZeroBased, -1,
                                                      kLastDMXchannel);
            const int64_t channel = std::clamp<int64_t>(start + dimmer, 0, kLastDMXchannel + 1);
            ArtNetSocket->setDMXvalues(static_cast<int>(channel), QByteArray(1, static_cast<char>(level)));
        }
        break;
    default:
        break;
    }
    App::instance().setLamp(dimmer, level);
}
