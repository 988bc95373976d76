// Destination selection and the paced ArtDmx output.
#include "output/net/artnetsocket.h"

#include "platform/netconfig.h"

#include <QThread>
#include <algorithm>

namespace {
// Art-Net port-address limits: net 0 to 127, subnet and universe 0 to 15. The setters ignore
// anything outside these limits and raise a debug message.
constexpr int kMaxNet = 127;
constexpr int kMaxSubnetOrUniverse = 15;
} // namespace

bool cQFArtNetSocket_monoport::selectionIsValid() const
{
    return pDMXselectedDestinationIndex >= 0 && pDMXselectedDestinationIndex < DMXdestinationCount();
}

void cQFArtNetSocket_monoport::updateSelectedDMXdestination()
{
    // With no destinations, the selection index is left as it is.
    if (pDMXdestination.isEmpty())
        return;
    auto carriesWanted = [this](const DMXdestinationType &d) {
        return d.net == pSelectedNet && d.subnet == pSelectedSubnet && d.universe == pSelectedUniverse;
    };
    int result = -1;
    // Keep the current destination while it carries the wanted universe, else prefer the
    // node the operator chose last, else the first destination carrying it.
    if (selectionIsValid() && carriesWanted(pDMXdestination[pDMXselectedDestinationIndex]))
        result = pDMXselectedDestinationIndex;
    for (int k = 0; result < 0 && k < DMXdestinationCount(); ++k)
        if (pDMXdestination[k].IPaddress == pSelectedIPaddress && carriesWanted(pDMXdestination[k]))
            result = k;
    for (int k = 0; result < 0 && k < DMXdestinationCount(); ++k)
        if (carriesWanted(pDMXdestination[k]))
            result = k;

    // A found destination raises a selection event only when it differs from the current one.
    // Finding none always sets -1 and raises it, even when the index was -1 already.
    if (result >= 0) {
        if (result != pDMXselectedDestinationIndex) {
            pDMXselectedDestinationIndex = result;
            DMXdestinationSelectionChange.raise(result);
        }
        return;
    }
    pDMXselectedDestinationIndex = -1;
    DMXdestinationSelectionChange.raise(-1);
}

void cQFArtNetSocket_monoport::setDMXdestinationIndex(int index)
{
    if (index < 0 || index >= DMXdestinationCount()) {
        raiseDebug(QStringLiteral("DMXdestinationIndex:set : invalid index value passed."));
        return;
    }
    // Choosing the current row again changes nothing and raises no event.
    if (index == pDMXselectedDestinationIndex)
        return;
    const DMXdestinationType &d = pDMXdestination[index];
    // The chosen destination's universe and address become the wanted ones, so later reselection
    // in updateSelectedDMXdestination prefers this node and this universe.
    pSelectedNet = d.net;
    pSelectedSubnet = d.subnet;
    pSelectedUniverse = d.universe;
    pSelectedIPaddress = d.IPaddress;
    pDMXselectedDestinationIndex = index;
    DMXdestinationSelectionChange.raise(index);
}

void cQFArtNetSocket_monoport::setDMXdestinationNet(int net)
{
    if (net < 0 || net > kMaxNet) {
        raiseDebug(QStringLiteral("DMXdestinationNet:set : invalid value passed."));
        return;
    }
    // Each setter ignores an unchanged value; a new value starts a fresh search for a destination
    // carrying the wanted universe, which may leave none selected.
    if (net == pSelectedNet)
        return;
    pSelectedNet = static_cast<uint8_t>(net);
    updateSelectedDMXdestination();
}

void cQFArtNetSocket_monoport::setDMXdestinationSubnet(int subnet)
{
    if (subnet < 0 || subnet > kMaxSubnetOrUniverse) {
        raiseDebug(QStringLiteral("DMXdestinationSubnet:set : invalid value passed."));
        return;
    }
    if (subnet == pSelectedSubnet)
        return;
    pSelectedSubnet = static_cast<uint8_t>(subnet);
    updateSelectedDMXdestination();
}

void cQFArtNetSocket_monoport::setDMXdestinationUniverse(int universe)
{
    if (universe < 0 || universe > kMaxSubnetOrUniverse) {
        raiseDebug(QStringLiteral("DMXdestinationUniverse:set : invalid value passed."));
        return;
    }
    if (universe == pSelectedUniverse)
        return;
    pSelectedUniverse = static_cast<uint8_t>(universe);
    updateSelectedDMXdestination();
}

QString cQFArtNetSocket_monoport::DMXdestinationIPaddress()
{
    // A negative index means nothing is selected and returns an empty value without a message; an
    // index past the end raises a debug message.
    if (pDMXselectedDestinationIndex < 0)
        return {};
    if (!selectionIsValid()) {
        raiseDebug(QStringLiteral("DMXdestinationIPaddress: invalid pDMXselectedDestinationIndex."));
        return {};
    }
    return pDMXdestination[pDMXselectedDestinationIndex].IPaddress;
}

QString cQFArtNetSocket_monoport::DMXdestinationName()
{
    if (pDMXselectedDestinationIndex < 0)
        return {};
    if (!selectionIsValid()) {
        raiseDebug(QStringLiteral("DMXdestinationName: invalid pDMXselectedDestinationIndex."));
        return {};
    }
    return pDMXdestination[pDMXselectedDestinationIndex].nodeName;
}

int cQFArtNetSocket_monoport::DMXdestinationOutputNumber()
{
    if (pDMXselectedDestinationIndex < 0)
        return -1;
    if (!selectionIsValid()) {
        raiseDebug(QStringLiteral("DMXdestinationOutputNumber: invalid pDMXselectedDestinationIndex."));
        return -1;
    }
    return pDMXdestination[pDMXselectedDestinationIndex].outputNumber;
}

int cQFArtNetSocket_monoport::DMXchannelValue(int channel) const
{
    // Channels count from 1, so channel 1 is the byte at kDmxDataOffset. A channel outside 1..512
    // reads as 0.
    if (channel < 1 || channel > artnet::kDmxChannels)
        return 0;
    return pDMXdataBuffer.uint8Value(artnet::kDmxDataOffset - 1 + channel);
}

QByteArray cQFArtNetSocket_monoport::DMXallChannelValues() const
{
    return pDMXdataBuffer.mid(artnet::kDmxDataOffset, artnet::kDmxChannels);
}

int64_t cQFArtNetSocket_monoport::remainingFrameGapUs() const
{
    // Before the first send no gap applies, so the first frame leaves at once. Example, with the
    // 25 ms gap: 10 ms after a send this returns 15000. A zero or negative result means the gap is
    // over.
    if (!pHasSentDMX)
        return 0;
    // A clock that went backwards counts as no time passed.
    const int64_t elapsed = std::max<int64_t>(pClock() - pTimeOfLastDMXsend, 0);
    return kFrameGapUs - elapsed;
}

void cQFArtNetSocket_monoport::scheduleDeferredSend(int64_t waitUs)
{
    pSendDMXdataIsWaiting = true;
    // Each schedule bumps the generation, so any call still pending from an earlier schedule finds
    // a mismatch and returns.
    const uint64_t generation = ++pDeferredSendGeneration;
    // Timers count whole milliseconds and run up to about one early or late. The call is
    // set for the whole milliseconds of the wait and the rest, when it comes, is slept
    // off here: under continuous change frames then leave every 25 ms, not every 26, and
    // still never less than 25 ms after the one before.
    const int ms = static_cast<int>(waitUs / 1000);
    pDeferredCall(ms, [this, generation] {
        if (generation != pDeferredSendGeneration || !pSendDMXdataIsWaiting)
            return; // flushed or superseded meanwhile
        const int64_t wait = remainingFrameGapUs();
        if (wait > kShortWaitUs) {
            scheduleDeferredSend(wait); // the timer ran early
            return;
        }
        if (wait > 0)
            QThread::usleep(static_cast<unsigned long>(wait));
        sendDMXdata();
    });
}

void cQFArtNetSocket_monoport::setDMXvalues(int startChannel, const QByteArray &values)
{
    if (startChannel < 1 || startChannel > artnet::kDmxChannels) {
        raiseDebug(QStringLiteral("setDMXvalues: start channel %1 outside 1..512.").arg(startChannel));
        return;
    }
    // Values are clipped at the frame's end: start 500 with 24 values writes only 13, channels 500
    // to 512.
    const int n = std::min(static_cast<int>(values.size()), artnet::kDmxChannels + 1 - startChannel);
    // The buffer is always updated, connected or not; only the send is paced.
    pDMXdataBuffer.setBytes(artnet::kDmxDataOffset - 1 + startChannel, values.left(n));
    if (pSendDMXdataIsWaiting)
        return; // the pending send carries these values
    const int64_t wait = remainingFrameGapUs();
    // Inside the gap the frame is deferred; once the gap is over it leaves at once.
    if (wait > 0)
        scheduleDeferredSend(wait);
    else
        sendDMXdata();
}

void cQFArtNetSocket_monoport::flushPendingFrame()
{
    if (!pSendDMXdataIsWaiting)
        return;
    ++pDeferredSendGeneration; // voids the scheduled call
    // The pending frame is sent now rather than by the timer, and the sleep is capped at one full
    // gap.
    const int64_t wait = remainingFrameGapUs();
    if (wait > 0)
        QThread::usleep(static_cast<unsigned long>(std::min(wait, kFrameGapUs)));
    sendDMXdata();
}

void cQFArtNetSocket_monoport::sendDMXdata()
{
    // The waiting flag is cleared first, so even a send refused below lets the next setDMXvalues
    // try again.
    pSendDMXdataIsWaiting = false;
    // Refusals return before the time is taken, so they do not start a new gap.
    if (!IsConnected()) {
        raiseDebug(QStringLiteral("setDMXvalues: cQFArtNetSocket not connected."));
        return;
    }
    if (!selectionIsValid()) {
        raiseDebug(QStringLiteral("setDMXvalues: invalid DMXselectedDestinationIndex or no available DMXdestinations."));
        return;
    }
    // 1..255, never 0: 0 tells a receiver that sequencing is off.
    pLastUsedSequenceNumber = pLastUsedSequenceNumber >= 255 ? 1 : pLastUsedSequenceNumber + 1;
    // Sequence, net, subnet and universe are written into the buffer just before each send, so
    // every frame carries the universe wanted at that moment.
    artnet::writeDmxFrameFields(pDMXdataBuffer, pLastUsedSequenceNumber, pSelectedNet, pSelectedSubnet,
                                pSelectedUniverse);
    Write(pDMXdestination[pDMXselectedDestinationIndex].IPaddress, platform::netconfig::artNetPort(),
          pDMXdataBuffer.data());
    // Counted from every attempt, so a failing send is paced like a working one.
    pTimeOfLastDMXsend = pClock();
    pHasSentDMX = true;
}
