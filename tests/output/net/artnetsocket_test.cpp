// Connection, receive loop, node discovery and errors of the Art-Net socket, on loopback.
#include "artnettestbase.h"

#include <atomic>
#include <thread>

using namespace fixtures;
using loopback::settle;
using loopback::spinUntil;
using opCode = cQFArtNetSocket_monoport::opCode;

namespace {
constexpr uint16_t kOpPoll = 0x2000;
constexpr uint16_t kOpPollReply = 0x2100;
constexpr uint16_t kOpDmx = 0x5000;

// A node's reply for one bind index, with one output on the given universe.
NodeReply replyOf(std::array<uint8_t, 4> ip, uint8_t bindIndex, uint8_t universe)
{
    NodeReply n;
    n.ip = ip;
    n.bindIndex = bindIndex;
    n.outputSwitch = {universe, 0, 0, 0};
    return n;
}

QByteArray withVersion(QByteArray packet, uint8_t high, uint8_t low)
{
    packet[10] = static_cast<char>(high);
    packet[11] = static_cast<char>(low);
    return packet;
}
} // namespace

using ArtNetSocket = ArtNetTestBase;

TEST_F(ArtNetSocket, ConnectPollsAndAPollIsAnsweredWithOurAddress)
{
    socket->returnShortName.bind([] { return QStringLiteral("Solbarra"); });
    socket->returnLongName.bind([] { return QStringLiteral("Solbarra console"); });
    socket->connect();
    ASSERT_TRUE(socket->IsConnected());
    EXPECT_EQ(socket->Port(), peer->port());
    ASSERT_TRUE(peer->waitForCount(1));
    EXPECT_EQ(peer->received[0].data(), kPoll);
    EXPECT_EQ(peer->received[0].senderAddress(), QHostAddress(loopback::kOurAddress));

    peer->send(kPoll);
    ASSERT_TRUE(spinUntil([&] { return !peer->withOpCode(kOpPollReply).isEmpty(); }));
    const QByteArray expected = kId                    // identifier
                                + bytes({0x00, 0x21})  // OpPollReply
                                + bytes({127, 0, 0, 1}) // the address we send from, not 0.0.0.0
                                + bytes({0x36, 0x19})  // port 6454
                                + zeros(7)             // firmware, switches, OEM, UBEA
                                + bytes({0xC0})        // Status1
                                + bytes({'Q', 'F'})    // manufacturer
                                + field("Solbarra", 18) // short name
                                + field("Solbarra console", 64) // long name
                                + zeros(92)            // report, ports, switches
                                + bytes({0x01})        // style: a controller
                                + zeros(38);           // MAC, bind, status, filler
    EXPECT_EQ(peer->withOpCode(kOpPollReply).first(), expected);
}

// Polls and poll replies are broadcast, so that every node and controller hears them;
// frames go to the chosen destination's node alone.
TEST_F(ArtNetSocket, PollsAndRepliesAreBroadcastFramesGoToTheChosenNodeAlone)
{
    using loopback::Via;
    loopback::Peer other(loopback::kSecondPeerAddress, peer->port());
    ASSERT_TRUE(other.ok());
    const std::array<loopback::Peer *, 2> nodes{peer.get(), &other};
    socket->connect();
    ASSERT_TRUE(spinUntil([&] { return peer->withOpCode(kOpPoll).size() + other.withOpCode(kOpPoll).size() == 2; }));
    for (loopback::Peer *p : nodes) {
        EXPECT_EQ(p->withOpCode(kOpPoll, Via::Broadcast).size(), 1) << p->address().toStdString();
        EXPECT_TRUE(p->withOpCode(kOpPoll, Via::Direct).isEmpty()) << p->address().toStdString();
    }

    // The first peer polls us: the answer is broadcast, not sent back to it alone.
    peer->send(kPoll);
    ASSERT_TRUE(spinUntil([&] {
        return !peer->withOpCode(kOpPollReply).isEmpty() && !other.withOpCode(kOpPollReply).isEmpty();
    }));
    for (loopback::Peer *p : nodes) {
        EXPECT_EQ(p->withOpCode(kOpPollReply, Via::Broadcast).size(), 1) << p->address().toStdString();
        EXPECT_TRUE(p->withOpCode(kOpPollReply, Via::Direct).isEmpty()) << p->address().toStdString();
    }

    // Both nodes carry universe 0; the second one's port is chosen.
    receive(node({127, 0, 0, 2}, {0x80, 0, 0, 0}, {0, 0, 0, 0}));
    receive(node({127, 0, 0, 3}, {0x80, 0, 0, 0}, {0, 0, 0, 0}));
    socket->setDMXdestinationIndex(1);
    socket->setDMXvalues(1, bytes({42}));
    ASSERT_TRUE(spinUntil([&] { return !other.withOpCode(kOpDmx).isEmpty(); }));
    settle();
    EXPECT_EQ(other.withOpCode(kOpDmx, Via::Direct).size(), 1);
    EXPECT_TRUE(other.withOpCode(kOpDmx, Via::Broadcast).isEmpty());
    EXPECT_TRUE(peer->withOpCode(kOpDmx).isEmpty());
}

// Nodes that answer every poll must never time out between two polls: the poll repeats
// every 2 s, well within the 3 s a node may stay silent.
TEST_F(ArtNetSocket, PollRepeatsEveryTwoSecondsWhileConnected)
{
    platform::Timer &timer = socket->pollTimer();
    EXPECT_EQ(timer.mode(), platform::Timer::Mode::Off);
    peer->answer = [&](const QByteArray &d) {
        if (d.size() >= 10 && (uint8_t(d[8]) | uint8_t(d[9]) << 8) == kOpPoll)
            peer->send(pollReply(node({127, 0, 0, 2}, {0x80, 0, 0, 0}, {0, 0, 0, 0})));
    };
    int repliesHandled = 0;
    socket->debugArtNetPacketReceived.bind([&](opCode code, const QByteArray &) {
        repliesHandled += code == opCode::OpPollReply;
        return false;
    });

    socket->connect(); // polls at once
    ASSERT_TRUE(spinUntil([&] { return repliesHandled == 1; }));
    EXPECT_EQ(timer.mode(), platform::Timer::Mode::Multiple);
    EXPECT_EQ(timer.period(), 2000);
    events.clear();
    for (int tick = 1; tick <= 4; ++tick) {
        now += int64_t(timer.period()) * 1000; // one period on the injected clock
        timer.action.raise();
        ASSERT_TRUE(spinUntil([&] { return repliesHandled == tick + 1; })) << "tick " << tick;
        EXPECT_EQ(peer->withOpCode(kOpPoll).size(), tick + 1);
        EXPECT_EQ(socket->nodeCount(), 1) << "tick " << tick;
    }
    EXPECT_TRUE(events.isEmpty()); // the node was never dropped and listed again

    socket->disconnect();
    EXPECT_EQ(timer.mode(), platform::Timer::Mode::Off);
}

TEST_F(ArtNetSocket, RepliesBuildTheNodeTableAndDestinations)
{
    socket->connect();
    NodeReply n = node({127, 0, 0, 2}, {0xC0, 0x80, 0x00, 0x40}, {0x35, 0x01, 0x02, 0x03}, 3, 0x12);
    n.shortName = "short";
    n.longName = "A long node name";
    peer->send(pollReply(n));
    ASSERT_TRUE(spinUntil([&] { return socket->nodeCount() == 1; }));
    EXPECT_EQ(events, (QStringList{"nodes", "list:-1", "sel:-1"})); // wanted 0/0/0 is carried by none
    EXPECT_EQ(socket->nodeIPaddress(0), "127.0.0.2");
    EXPECT_EQ(socket->nodeShortName(0), "short");
    EXPECT_EQ(socket->nodeLongName(0), "A long node name");
    ASSERT_EQ(socket->DMXdestinationCount(), 2); // port types 0xC0 and 0x80 output; 0x00 and 0x40 do not
    const auto d0 = socket->DMXdestination(0), d1 = socket->DMXdestination(1);
    EXPECT_EQ(d0.IPaddress, "127.0.0.2");
    EXPECT_EQ(d0.nodeName, "A long node name");
    EXPECT_EQ(std::tuple(d0.net, d0.subnet, d0.universe, d0.outputNumber), std::tuple(3, 2, 5, 0));
    EXPECT_EQ(std::tuple(d1.net, d1.subnet, d1.universe, d1.outputNumber), std::tuple(3, 2, 1, 1));

    // A node without output ports is still a node.
    events.clear();
    receive(node({127, 0, 0, 9}, {0x7F, 0, 0, 0}, {0, 0, 0, 0}));
    EXPECT_EQ(socket->nodeCount(), 2);
    EXPECT_EQ(socket->DMXdestinationCount(), 2);
    EXPECT_EQ(events, (QStringList{"nodes", "list:-1", "sel:-1"}));

    const auto bad = socket->DMXdestination(7);
    EXPECT_EQ(bad.nodeName, "Error");
    EXPECT_TRUE(bad.IPaddress.isEmpty());
}

TEST_F(ArtNetSocket, LaterRepliesOfAKnownNode)
{
    NodeReply n = node({127, 0, 0, 2}, {0x80, 0x80, 0, 0}, {1, 2, 0, 0});
    receive(n);
    events.clear();

    receive(n); // byte for byte the stored one
    EXPECT_TRUE(events.isEmpty());

    n.nodeReport = "#0001 [0000] busy";
    receive(n);
    EXPECT_EQ(events, QStringList{"nodes"});

    events.clear();
    n.outputSwitch[1] = 7;
    receive(n);
    EXPECT_EQ(events, (QStringList{"sel:-1", "data:1", "nodes"}));
    EXPECT_EQ(socket->DMXdestination(1).universe, 7);
    EXPECT_EQ(socket->DMXdestination(0).universe, 1);

    events.clear();
    n.portTypes[2] = 0x80; // a port that became an output later gets no destination
    n.longName = "renamed";
    receive(n);
    EXPECT_EQ(socket->DMXdestinationCount(), 2);
    EXPECT_EQ(socket->DMXdestination(0).nodeName, "Loopback node");
    EXPECT_EQ(events, QStringList{"nodes"});
}

TEST_F(ArtNetSocket, SeveralRepliesFromOneAddressKeepAllPorts)
{
    NodeReply first = node({127, 0, 0, 2}, {0x80, 0x80, 0x80, 0x80}, {0, 1, 2, 3});
    first.bindIndex = 1;
    NodeReply second = node({127, 0, 0, 2}, {0x80, 0x80, 0x80, 0x80}, {4, 5, 6, 7});
    second.bindIndex = 2;
    receive(first);
    receive(second);
    receive(first);
    EXPECT_EQ(socket->nodeCount(), 2);
    ASSERT_EQ(socket->DMXdestinationCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(socket->DMXdestination(i).universe, i);

    // The second group's change touches only its own ports.
    events.clear();
    second.outputSwitch[0] = 9;
    receive(second);
    EXPECT_EQ(socket->DMXdestination(0).universe, 0);
    EXPECT_EQ(socket->DMXdestination(4).universe, 9);
    EXPECT_TRUE(events.contains("data:4"));
    EXPECT_FALSE(events.contains("data:0"));
}

TEST_F(ArtNetSocket, BindIndexesZeroAndOneAreTheRootDevice)
{
    // Older nodes send bind index 0; newer ones 1 for the same root device.
    receive(replyOf({127, 0, 0, 2}, 0, 0));
    receive(replyOf({127, 0, 0, 2}, 1, 0));
    receive(replyOf({127, 0, 0, 2}, 0, 0));
    EXPECT_EQ(socket->nodeCount(), 1);
    EXPECT_EQ(socket->DMXdestinationCount(), 1);
    receive(replyOf({127, 0, 0, 2}, 2, 1)); // a second device of the same node
    EXPECT_EQ(socket->nodeCount(), 2);
    EXPECT_EQ(socket->DMXdestinationCount(), 2);
}

TEST_F(ArtNetSocket, RepliesAnnouncingNoUnicastAddressMakeNoDestination)
{
    // Unset, broadcast to all, the broadcast address we poll (loopback's, in these tests),
    // multicast.
    for (const std::array<uint8_t, 4> ip :
         {std::array<uint8_t, 4>{0, 0, 0, 0}, std::array<uint8_t, 4>{255, 255, 255, 255},
          std::array<uint8_t, 4>{127, 255, 255, 255}, std::array<uint8_t, 4>{239, 255, 0, 1}})
        receive(node(ip, {0x80, 0x80, 0, 0}, {0, 0, 0, 0}));
    EXPECT_EQ(socket->nodeCount(), 4);
    EXPECT_EQ(socket->DMXdestinationCount(), 0);
}

TEST_F(ArtNetSocket, SilentNodesAreDroppedAfterThreeSeconds)
{
    socket->connect();
    receive(node({127, 0, 0, 2}, {0x80, 0x80, 0, 0}, {0, 1, 0, 0}));
    now += 1'000'000;
    receive(node({127, 0, 0, 3}, {0, 0, 0, 0}, {0, 0, 0, 0})); // no ports: ages all the same
    ASSERT_EQ(socket->nodeCount(), 2);
    const int pollsBefore = peer->withOpCode(kOpPoll).size();

    events.clear();
    now += 2'000'000; // first node last heard 3.0 s ago: stays
    socket->pollReplyTimeOutTimerAction();
    EXPECT_EQ(socket->nodeCount(), 2);
    EXPECT_TRUE(events.isEmpty());

    now += 100'000; // 3.1 s: dropped with both its destinations
    socket->pollReplyTimeOutTimerAction();
    EXPECT_EQ(socket->nodeCount(), 1);
    EXPECT_EQ(socket->nodeIPaddress(0), "127.0.0.3");
    EXPECT_EQ(socket->DMXdestinationCount(), 0);
    EXPECT_EQ(events, (QStringList{"nodes", "list:-1"}));

    now += 1'000'000;
    socket->pollReplyTimeOutTimerAction();
    EXPECT_EQ(socket->nodeCount(), 0);
    // Every tick polls.
    EXPECT_TRUE(spinUntil([&] { return peer->withOpCode(kOpPoll).size() >= pollsBefore + 3; }));
}

TEST_F(ArtNetSocket, DisconnectForgetsNodesAndKeepsTheSelection)
{
    socket->connect();
    receive(node({127, 0, 0, 2}, {0x80, 0x80, 0, 0}, {0, 1, 0, 0}));
    receive(node({127, 0, 0, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}));
    socket->setDMXdestinationIndex(1);
    events.clear();
    socket->disconnect();
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_EQ(socket->nodeCount(), 0);
    EXPECT_EQ(socket->DMXdestinationCount(), 0);
    EXPECT_EQ(events, (QStringList{"nodes", "list:-1", "nodes", "list:-1"}));
    socket->connect();
    EXPECT_EQ(socket->DMXdestinationIndex(), 1);
    EXPECT_EQ(socket->DMXdestinationUniverse(), 1);
}

TEST_F(ArtNetSocket, VersionTestAppliesToEverythingButPollReplies)
{
    socket->connect();
    auto repliesAfter = [&](const QByteArray &poll) {
        const int before = peer->withOpCode(kOpPollReply).size();
        peer->send(poll);
        settle(100);
        return peer->withOpCode(kOpPollReply).size() - before;
    };
    EXPECT_EQ(repliesAfter(withVersion(kPoll, 0, 0)), 0);
    EXPECT_EQ(repliesAfter(withVersion(kPoll, 0, 13)), 0);
    EXPECT_EQ(repliesAfter(withVersion(kPoll, 1, 0)), 1); // high byte not 0: always passes
    EXPECT_EQ(repliesAfter(withVersion(kPoll, 0, 14)), 1);
    socket->strictlyEnforceArtNetVersion = false;
    EXPECT_EQ(repliesAfter(withVersion(kPoll, 0, 0)), 1);

    socket->strictlyEnforceArtNetVersion = true;
    NodeReply old = node({127, 0, 0, 2}, {0x80, 0, 0, 0}, {0, 0, 0, 0});
    old.version = {0, 0};
    receive(old);
    EXPECT_EQ(socket->nodeCount(), 1);
}

TEST_F(ArtNetSocket, ReceiveLoopHandlesEveryQueuedDatagram)
{
    socket->connect();
    ASSERT_TRUE(peer->waitForCount(1));
    peer->send(QByteArray(11, 'A')); // too short to be Art-Net: skipped
    peer->send(pollReply(node({127, 0, 0, 2}, {0x80, 0, 0, 0}, {0, 0, 0, 0})));
    peer->send(kPoll);
    peer->send(kPoll);
    ASSERT_TRUE(spinUntil([&] { return peer->withOpCode(kOpPollReply).size() == 2; }));
    EXPECT_EQ(socket->nodeCount(), 1);
}

// Nodes answering together: two nodes answering every poll, or one node answering with
// one reply per bind index. Their replies arrive as bursts, poll after poll; every one
// must be handled, so the nodes stay listed and the frames keep flowing.
struct AnsweringNodes {
    const char *name; // the test's name
    QList<QList<NodeReply>> repliesPerPeer; // peer i answers each poll with these replies
};

void PrintTo(const AnsweringNodes &c, std::ostream *os) { *os << c.name; }

class ArtNetNodesAnswering : public ArtNetSocket, public ::testing::WithParamInterface<AnsweringNodes> {};

TEST_P(ArtNetNodesAnswering, EveryReplyIsHandledPollAfterPoll)
{
    const AnsweringNodes &c = GetParam();
    std::vector<std::unique_ptr<loopback::Peer>> nodes;
    int repliesPerPoll = 0;
    for (int i = 0; i < c.repliesPerPeer.size(); ++i) {
        const QString address = i == 0 ? loopback::kPeerAddress : loopback::kSecondPeerAddress;
        auto &p = i == 0 ? peer : nodes.emplace_back(std::make_unique<loopback::Peer>(address, peer->port()));
        ASSERT_TRUE(p->ok());
        loopback::Peer *self = p.get();
        const QList<NodeReply> replies = c.repliesPerPeer[i];
        repliesPerPoll += replies.size();
        p->answer = [self, replies](const QByteArray &d) {
            if (d.size() >= 10 && (uint8_t(d[8]) | uint8_t(d[9]) << 8) == kOpPoll)
                for (const NodeReply &r : replies)
                    self->send(pollReply(r));
        };
    }
    int repliesHandled = 0;
    socket->debugArtNetPacketReceived.bind([&](opCode code, const QByteArray &) {
        repliesHandled += code == opCode::OpPollReply;
        return false;
    });

    socket->connect();
    ASSERT_TRUE(spinUntil([&] { return repliesHandled == repliesPerPoll; }));
    const int destinations = socket->DMXdestinationCount();
    ASSERT_EQ(destinations, repliesPerPoll);
    socket->setDMXdestinationIndex(destinations - 1); // the last node's port
    const QString selected = socket->DMXdestination(destinations - 1).IPaddress;
    loopback::Peer *selectedNode = selected == loopback::kPeerAddress ? peer.get() : nodes.back().get();

    for (int cycle = 1; cycle <= 6; ++cycle) {
        now += 2'000'000; // the poll timer's period, on the injected clock
        socket->pollReplyTimeOutTimerAction();
        ASSERT_TRUE(spinUntil([&] { return repliesHandled >= repliesPerPoll * (cycle + 1); }))
            << c.name << ", poll " << cycle << ": " << repliesHandled << " replies handled";
        EXPECT_EQ(socket->nodeCount(), repliesPerPoll) << "poll " << cycle;
        EXPECT_EQ(socket->DMXdestinationCount(), destinations) << "poll " << cycle;

        const int framesBefore = selectedNode->withOpCode(kOpDmx).size();
        socket->setDMXvalues(1, QByteArray(1, static_cast<char>(cycle)));
        ASSERT_TRUE(spinUntil([&] { return selectedNode->withOpCode(kOpDmx).size() > framesBefore; }))
            << "poll " << cycle;
        EXPECT_EQ(selectedNode->withOpCode(kOpDmx).last().at(18), cycle);
    }

    // Another controller's poll is still answered.
    const int answersBefore = peer->withOpCode(kOpPollReply).size();
    peer->send(kPoll);
    EXPECT_TRUE(spinUntil([&] { return peer->withOpCode(kOpPollReply).size() > answersBefore; }));
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, ArtNetNodesAnswering,
    ::testing::Values(AnsweringNodes{"TwoNodes", {{replyOf({127, 0, 0, 2}, 0, 0)}, {replyOf({127, 0, 0, 3}, 0, 1)}}},
                      AnsweringNodes{"OneNodeTwoBindIndexes",
                                     {{replyOf({127, 0, 0, 2}, 1, 0), replyOf({127, 0, 0, 2}, 2, 1)}}}),
    [](const ::testing::TestParamInfo<AnsweringNodes> &info) { return std::string(info.param.name); });

// Other controllers flooding the port with polls, packets we do not handle and broken
// packets, with a node's replies among them: every datagram is still handled.
TEST_F(ArtNetSocket, AFloodOfMixedPacketsIsHandledToTheLast)
{
    socket->connect();
    std::atomic<int> seen{0};
    int polls = 0, replies = 0;
    socket->debugArtNetPacketReceived.bind([&](opCode code, const QByteArray &) {
        polls += code == opCode::OpPoll;
        replies += code == opCode::OpPollReply;
        ++seen;
        return false;
    });
    const QList<QByteArray> pattern{
        QByteArray(11, 'A'),                                          // not Art-Net
        kId + bytes({0x99, 0x99}) + bytes({0, 14}),                   // an op code we do not know
        kPoll,                                                        // another controller's poll
        withVersion(kPoll, 0, 0),                                     // too old to answer
        pollReply(replyOf({127, 0, 0, 3}, 0, 0)).left(100),           // cut short
        pollReply(replyOf({127, 0, 0, 3}, 0, 0)),                     // a node
    };
    constexpr int kRounds = 300;
    constexpr int kArtNetPerRound = 5;
    const quint16 port = static_cast<quint16>(peer->port());
    // Sends as fast as it can while at most a few hundred datagrams wait: a flood the
    // kernel does not have to drop.
    std::thread flood([&] {
        QUdpSocket out;
        out.bind(QHostAddress(loopback::kSecondPeerAddress), 0);
        for (int round = 0; round < kRounds; ++round) {
            while (round * kArtNetPerRound - seen > 100)
                std::this_thread::yield();
            for (const QByteArray &d : pattern)
                out.writeDatagram(d, QHostAddress(loopback::kOurAddress), port);
        }
    });
    const bool done = spinUntil([&] { return seen == kRounds * kArtNetPerRound; }, 30000);
    flood.join();
    ASSERT_TRUE(done) << seen << " of " << kRounds * kArtNetPerRound << " handled";
    EXPECT_EQ(polls, 2 * kRounds);
    EXPECT_EQ(replies, 2 * kRounds);
    EXPECT_EQ(socket->nodeCount(), 1);
    EXPECT_EQ(socket->DMXdestinationCount(), 1);
    EXPECT_TRUE(spinUntil([&] { return peer->withOpCode(kOpPollReply).size() == kRounds; }));
    settle();
    EXPECT_EQ(peer->withOpCode(kOpPollReply).size(), kRounds); // one answer per poll that passed
    EXPECT_FALSE(socket->PacketsAvailable());
}

TEST_F(ArtNetSocket, DebugHandlerCanStopTheLoop)
{
    socket->connect();
    QList<opCode> seen;
    socket->debugArtNetPacketReceived.bind([&](opCode code, const QByteArray &datagram) {
        seen << code;
        EXPECT_EQ(datagram.size(), kPoll.size());
        return code == opCode::OpPoll;
    });
    peer->send(kPoll);
    ASSERT_TRUE(spinUntil([&] { return !seen.isEmpty(); }));
    settle();
    EXPECT_TRUE(peer->withOpCode(kOpPollReply).isEmpty());
}

TEST_F(ArtNetSocket, OtherPacketsGoToTheirEvents)
{
    QByteArray dmx;
    QList<std::pair<opCode, QByteArray>> other;
    socket->unhandledDMXpacketReceived.bind([&](const QByteArray &b) { dmx = b; });
    socket->unhandledArtNetPacketReceived.bind([&](opCode c, const QByteArray &b) { other.append({c, b}); });
    const QByteArray artDmx = kId + bytes({0x00, 0x50, 0, 14, 1, 0, 0, 0, 0, 2}) + zeros(2);
    EXPECT_TRUE(socket->handlePacket(artDmx, QHostAddress(loopback::kPeerAddress)));
    EXPECT_EQ(dmx, artDmx.mid(12));
    const QByteArray sync = kId + bytes({0x00, 0x52, 0, 14, 0, 0});
    EXPECT_TRUE(socket->handlePacket(sync, QHostAddress(loopback::kPeerAddress)));
    ASSERT_EQ(other.size(), 1);
    EXPECT_EQ(other[0].first, opCode::OpSync);
    EXPECT_EQ(other[0].second, bytes({0, 0}));

    // An unknown code ends the event, with a diagnostic only in debug mode.
    const QByteArray unknown = kId + bytes({0x20, 0x00, 0, 14}); // OpPoll byte-swapped: 0x0020
    EXPECT_FALSE(socket->handlePacket(unknown, QHostAddress(loopback::kPeerAddress)));
    settle(20);
    EXPECT_TRUE(errors.isEmpty());
    socket->debugMode = true;
    socket->handlePacket(unknown, QHostAddress(loopback::kPeerAddress));
    settle(20);
    EXPECT_EQ(errors, (QStringList{"0|Unknown opCode in getOpCode method.", "0|Unrecognised OpCode in DataAvailable event."}));
}

TEST_F(ArtNetSocket, MalformedPacketsAreDroppedSafely)
{
    socket->connect();
    const QByteArray reply = pollReply(node({127, 0, 0, 2}, {0x80, 0x80, 0x80, 0x80}, {1, 2, 3, 4}));
    for (int length = 0; length <= reply.size(); ++length) {
        socket->handlePacket(reply.left(length), QHostAddress(loopback::kPeerAddress));
        EXPECT_EQ(socket->nodeCount(), length >= artnet::kPollReplyMinLength ? 1 : 0) << length;
        socket->disconnect();
        socket->connect();
    }
    for (int length = 0; length <= kPoll.size(); ++length)
        socket->handlePacket(kPoll.left(length), QHostAddress(loopback::kPeerAddress));
    struct Case {
        const char *what;
        QByteArray packet;
    };
    const Case wrong[] = {
        {"identifier", bytes({'A', 'r', 't', '-', 'N', 'e', 'x', 0}) + kPoll.mid(8)},
        {"identifier end", bytes({'A', 'r', 't', '-', 'N', 'e', 't', '!'}) + kPoll.mid(8)},
        {"version", withVersion(kPoll, 0, 9)},
        {"length", kPoll.left(13)},
    };
    for (const Case &c : wrong)
        socket->handlePacket(c.packet, QHostAddress(loopback::kPeerAddress));
    settle(100);
    // Only the one whole ArtPoll was answered.
    EXPECT_EQ(peer->withOpCode(kOpPollReply).size(), 1);

    // In debug mode a short packet says what and from whom.
    socket->debugMode = true;
    socket->handlePacket(reply.left(100), QHostAddress(loopback::kPeerAddress));
    settle(20);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.last().contains("ArtPollReply from 127.0.0.2")) << errors.last().toStdString();
    EXPECT_TRUE(errors.last().startsWith("0|"));
}

TEST_F(ArtNetSocket, InvalidNodeIndexesAreReportedFromTheEventLoop)
{
    EXPECT_EQ(socket->nodeIPaddress(-1), "Error");
    EXPECT_EQ(socket->nodeShortName(0), "Error");
    EXPECT_EQ(socket->nodeLongName(3), "Error");
    EXPECT_TRUE(errors.isEmpty()); // queued, not raised inside the call
    settle(20);
    EXPECT_EQ(errors, (QStringList{"0|nodeIPaddress: invalid node index passed.",
                                   "0|nodeShortName: invalid node index passed.",
                                   "0|nodeLongName: invalid node index passed."}));
    errors.clear();
    EXPECT_EQ(socket->getOpCodeString(opCode::OpTimeSync), "OpTimeSync");
    EXPECT_EQ(socket->getOpCodeString(opCode::UnrecognisedOpCode), "UnrecognisedOpCode");
    settle(20);
    EXPECT_TRUE(errors.isEmpty()); // its diagnostic is for debug mode
}

TEST_F(ArtNetSocket, RepeatedSocketErrorsAreReportedOnce)
{
    QUdpSocket holder; // takes our address and port
    ASSERT_TRUE(holder.bind(QHostAddress(loopback::kOurAddress), peer->port(), QAbstractSocket::DontShareAddress));
    const int inUse = platform::socketerror::kAddressInUse;
    const QString prefix = QStringLiteral("%1|Runtime exception %1: ").arg(inUse);

    auto connectAt = [&](int64_t t) {
        now = 1'000'000'000 + t;
        errors.clear();
        socket->connect();
        EXPECT_TRUE(errors.isEmpty());
        settle(30);
        return errors.size();
    };
    EXPECT_EQ(connectAt(0), 1);
    EXPECT_TRUE(errors.first().startsWith(prefix)) << errors.first().toStdString();
    EXPECT_EQ(connectAt(1'500'000), 0);
    EXPECT_EQ(connectAt(3'000'000), 0); // within 2 s of the repeat before
    EXPECT_EQ(connectAt(5'500'000), 1);

    // A different number at once.
    holder.close();
    platform::netconfig::setArtNetBroadcastAddress("no.such.address");
    EXPECT_EQ(connectAt(5'600'000), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("%1|").arg(platform::socketerror::kInvalidAddress)));
    EXPECT_FALSE(errors.first().startsWith("0|"));
}
