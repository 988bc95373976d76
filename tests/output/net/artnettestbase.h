#pragma once
// A connected Art-Net socket on 127.0.0.1 with a node peer on 127.0.0.2 (same port),
// an injected clock, and a record of every event the socket raises.

#include "output/net/artnetsocket.h"
#include "platform/netconfig.h"

#include "fixtures.h"
#include "loopback.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class ArtNetTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        peer = loopback::peerOnFreePort();
        // A failed assert here skips the test body, but TearDown still runs with a null socket,
        // which reset() tolerates.
        ASSERT_TRUE(peer);
        platform::netconfig::setBindAddress(loopback::kOurAddress);
        platform::netconfig::setArtNetPort(peer->port());
        platform::netconfig::setArtNetBroadcastAddress(loopback::kBroadcastAddress);
        socket = std::make_unique<cQFArtNetSocket_monoport>();
        // The lambda reads now on every call, so assigning now in a test moves the socket's time
        // without waiting.
        socket->setClock([this] { return now; });
        socket->nodesChange.bind([this] { events << "nodes"; });
        socket->DMXdestinationsListChange.bind([this](int i) { events << QStringLiteral("list:%1").arg(i); });
        socket->DMXdestinationDataChange.bind([this](int i) { events << QStringLiteral("data:%1").arg(i); });
        socket->DMXdestinationSelectionChange.bind([this](int i) { events << QStringLiteral("sel:%1").arg(i); });
        socket->QFerror.bind([this](const QString &m, int n) { errors << QStringLiteral("%1|%2").arg(n).arg(m); });
    }
    void TearDown() override
    {
        // The socket goes first, while the test's net settings are still in force, then the
        // settings return to defaults for the next test.
        socket.reset();
        platform::netconfig::resetToDefaults();
    }

    // A node reply delivered straight to the receive path.
    void receive(const fixtures::NodeReply &n) { socket->handlePacket(fixtures::pollReply(n), QHostAddress(loopback::kPeerAddress)); }

    // Fields not passed keep the NodeReply defaults, such as short name "peer", version {0, 14}
    // and bind index 0.
    static fixtures::NodeReply node(std::array<uint8_t, 4> ip, std::array<uint8_t, 4> portTypes,
                                    std::array<uint8_t, 4> outputSwitch, uint8_t net = 0, uint8_t sub = 0)
    {
        fixtures::NodeReply n;
        n.ip = ip;
        n.portTypes = portTypes;
        n.outputSwitch = outputSwitch;
        n.net = net;
        n.subSwitch = sub;
        return n;
    }

    int64_t now = 1'000'000'000;
    std::unique_ptr<loopback::Peer> peer;
    std::unique_ptr<cQFArtNetSocket_monoport> socket;
    QStringList events;
    QStringList errors;
};
