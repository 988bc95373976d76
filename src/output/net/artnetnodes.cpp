// Node discovery: polls, poll replies, the node table and its destinations.
#include "output/net/artnetsocket.h"

#include "platform/netconfig.h"

// Broadcasts the stored poll header to the Art-Net port; a closed socket raises a debug message
// instead. pollReplyTimeOutTimerAction calls this after each timeout pass.
void cQFArtNetSocket_monoport::sendPoll()
{
    if (!IsConnected()) {
        raiseDebug(QStringLiteral("SendPoll: cQFArtNetSocket couldn't connect."));
        return;
    }
    Write(broadcastAddress(), platform::netconfig::artNetPort(), pArtNetHeaderPoll.data());
}

// Answers with this host's own poll reply, whose names come from whoever handles returnShortName
// and returnLongName. A closed socket returns without a message.
void cQFArtNetSocket_monoport::sendPollReply()
{
    if (!IsConnected())
        return;
    // The address of the interface the broadcast leaves by, not the socket's bound 0.0.0.0.
    const uint32_t local = IPaddressStringToBinary(LocalAddress(broadcastAddress()));
    const QByteArray shortName = returnShortName.raise().toUtf8();
    const QByteArray longName = returnLongName.raise().toUtf8();
    const platform::ByteBuffer reply = artnet::buildPollReply(local, shortName, longName);
    Write(broadcastAddress(), platform::netconfig::artNetPort(), reply.data());
}

// Packs the announced address above the bind index, so one address with several bind indexes gives
// several keys: address A with bind index 3 gives A * 256 + 3.
uint64_t cQFArtNetSocket_monoport::nodeKey(const platform::ByteBuffer &reply)
{
    return (static_cast<uint64_t>(artnet::storedReplyAddress(reply)) << 8) | artnet::storedReplyBindIndex(reply);
}

bool cQFArtNetSocket_monoport::announcesUsableAddress(const platform::ByteBuffer &reply) const
{
    // A node announcing a broadcast address (the one we poll, or a local network's) would
    // have every frame sent to every node.
    const uint32_t address = artnet::storedReplyAddress(reply);
    uint32_t polled = 0;
    // polled stays 0 when broadcastAddress() does not parse; the last test is then false and
    // excludes nothing.
    return artnet::isUnicastAddress(address) && !pBroadcastAddresses.contains(address)
           && !(artnet::addressStringToBinary(broadcastAddress(), &polled) && polled == address);
}

cQFArtNetSocket_monoport::DMXdestinationType
cQFArtNetSocket_monoport::getDMXdestinationTypeFromNode(const platform::ByteBuffer &reply, int port)
{
    // An out-of-range port yields a default destination after a debug message.
    if (port < 0 || port >= artnet::kPortsPerReply) {
        raiseDebug(QStringLiteral("getDMXdestinationTypeFromNode: invalid port number."));
        return {};
    }
    return artnet::destinationFromStoredReply(reply, port);
}

void cQFArtNetSocket_monoport::processPollReplyPacket(const QByteArray &replyBytes)
{
    const platform::ByteBuffer reply = platform::ByteBuffer::fromBytes(replyBytes);
    const uint64_t key = nodeKey(reply);
    // The reply time is stored before the lookup, so a new node starts with a fresh time for the
    // timeout pass.
    pNodeTimeLastReplied.insert(key, pClock());

    int known = -1;
    for (int i = 0; i < nodeCount(); ++i)
        if (nodeKey(pNode[i]) == key) {
            known = i;
            break;
        }

    if (known < 0) {
        // Every new node is kept in pNode, even one whose address earns it no destinations; each
        // output port of a usable node adds one destination, in port order.
        pNode.append(reply);
        // A node announcing no unicast address cannot be sent to.
        if (announcesUsableAddress(reply))
            for (int p = 0; p < artnet::kPortsPerReply; ++p)
                if (artnet::storedReplyPortIsOutput(reply, p))
                    pDMXdestination.append(getDMXdestinationTypeFromNode(reply, p));
        nodesChange.raise();
        // The list is announced with the old selection before reselection, so any selection event
        // from updateSelectedDMXdestination arrives after the rebuilt list.
        DMXdestinationsListChange.raise(pDMXselectedDestinationIndex);
        updateSelectedDMXdestination();
        return;
    }

    // A known node's ports are only updated: nothing is added or removed until it times
    // out and comes back.
    for (int p = 0; p < artnet::kPortsPerReply; ++p) {
        const DMXdestinationType fresh = getDMXdestinationTypeFromNode(reply, p);
        for (int j = 0; j < DMXdestinationCount(); ++j) {
            DMXdestinationType &d = pDMXdestination[j];
            // A destination is matched by address, bind index and port; a port that is not an
            // output has no destination and so matches nothing.
            if (d.IPaddress != fresh.IPaddress || d.bindIndex != fresh.bindIndex || d.outputNumber != p)
                continue;
            bool changed = false;
            for (auto field : {&DMXdestinationType::net, &DMXdestinationType::subnet, &DMXdestinationType::universe})
                if (d.*field != fresh.*field) {
                    d.*field = fresh.*field;
                    changed = true;
                }
            // Reselection runs before the data event, because a changed universe can make another
            // destination the selected one.
            if (changed) {
                updateSelectedDMXdestination();
                DMXdestinationDataChange.raise(j);
            }
        }
    }
    // The stored reply is replaced, and nodesChange raised, only when its bytes differ.
    if (pNode[known] != reply) {
        pNode[known] = reply;
        nodesChange.raise();
    }
}

void cQFArtNetSocket_monoport::removeNodeAt(int index, bool reselect)
{
    const platform::ByteBuffer reply = pNode[index];
    const QString address = IPaddressBinaryToString(artnet::storedReplyAddress(reply));
    const uint8_t bindIndex = artnet::storedReplyBindIndex(reply);

    // Keep the selection on the same destination while the ones before it go.
    const int before = pDMXselectedDestinationIndex;
    int selected = before;
    bool selectedRemoved = false;
    // Walking down keeps the indexes not yet visited valid while rows go. Example: selection 5
    // with destinations 1 and 3 removed ends at 3.
    for (int j = DMXdestinationCount() - 1; j >= 0; --j) {
        const DMXdestinationType &d = pDMXdestination[j];
        if (d.IPaddress != address || d.bindIndex != bindIndex)
            continue;
        if (j == selected)
            selectedRemoved = true;
        else if (j < selected)
            --selected;
        pDMXdestination.removeAt(j);
    }
    pNode.removeAt(index);

    if (!reselect) {
        // Disconnecting: the list empties and the selection waits for the next connection.
        nodesChange.raise();
        DMXdestinationsListChange.raise(-1);
        return;
    }
    if (selectedRemoved)
        selected = -1;
    pDMXselectedDestinationIndex = selected;
    nodesChange.raise();
    DMXdestinationsListChange.raise(pDMXselectedDestinationIndex);
    if (selectedRemoved)
        updateSelectedDMXdestination(); // another destination carrying the wanted universe, or none
    else if (selected != before)
        DMXdestinationSelectionChange.raise(selected);
}

void cQFArtNetSocket_monoport::pollReplyTimeOutTimerAction()
{
    const int64_t now = pClock();
    // Walks down because removeNodeAt removes from pNode; a node with no stored time defaults to
    // now and cannot time out on this pass.
    for (int i = nodeCount() - 1; i >= 0; --i) {
        const int64_t last = pNodeTimeLastReplied.value(nodeKey(pNode[i]), now);
        if (now - last > kNodeTimeoutUs)
            removeNodeAt(i, true);
    }
    sendPoll();
}

QString cQFArtNetSocket_monoport::nodeIPaddress(int index)
{
    // Each node accessor raises an error and returns the text Error for an index outside the node
    // table.
    if (index < 0 || index >= nodeCount()) {
        raiseError(QStringLiteral("nodeIPaddress: invalid node index passed."));
        return QStringLiteral("Error");
    }
    return IPaddressBinaryToString(artnet::storedReplyAddress(pNode[index]));
}

QString cQFArtNetSocket_monoport::nodeShortName(int index)
{
    if (index < 0 || index >= nodeCount()) {
        raiseError(QStringLiteral("nodeShortName: invalid node index passed."));
        return QStringLiteral("Error");
    }
    return QString::fromUtf8(artnet::storedReplyShortName(pNode[index]));
}

QString cQFArtNetSocket_monoport::nodeLongName(int index)
{
    if (index < 0 || index >= nodeCount()) {
        raiseError(QStringLiteral("nodeLongName: invalid node index passed."));
        return QStringLiteral("Error");
    }
    return QString::fromUtf8(artnet::storedReplyLongName(pNode[index]));
}

cQFArtNetSocket_monoport::DMXdestinationType cQFArtNetSocket_monoport::DMXdestination(int index)
{
    // A bad index returns a default destination whose nodeName is Error, after a debug message.
    if (index < 0 || index >= DMXdestinationCount()) {
        raiseDebug(QStringLiteral("DMXdestination: invalid index passed."));
        DMXdestinationType error;
        error.nodeName = QStringLiteral("Error");
        return error;
    }
    return pDMXdestination[index];
}
