// Destination selection and the paced ArtDmx output, on loopback with an injected clock.
#include "artnettestbase.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>

#include <arpa/inet.h>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace fixtures;
using loopback::settle;
using loopback::spinUntil;

namespace {
constexpr uint16_t kOpDmx = 0x5000;
constexpr int64_t kMs = 1000;

// A node's socket that reads, with each datagram, the time the kernel took it in. On
// loopback that happens inside the sender's send call, so the stamps are the times the
// frames left, however late this test's event loop comes round to reading them. (The
// stamps are wall-clock time; only their differences are used.)
class StampingNode {
public:
    struct Frame {
        QByteArray data;
        int64_t leftNs = -1; // -1: the kernel gave no stamp
    };

    StampingNode(const QString &address, int port)
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int on = 1;
        const int buffer = 1 << 22; // room for a whole burst of frames between two reads
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        ok_ = fd_ >= 0 && ::inet_pton(AF_INET, address.toLatin1().constData(), &a.sin_addr) == 1
              && ::setsockopt(fd_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) == 0
              && ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer) == 0
              && ::bind(fd_, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
    }
    ~StampingNode()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StampingNode(const StampingNode &) = delete;
    StampingNode &operator=(const StampingNode &) = delete;
    bool ok() const { return ok_; }

    // Takes in whatever has arrived.
    void read()
    {
        for (;;) {
            char data[2048];
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
            iovec part{data, sizeof data};
            msghdr message{};
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t n = ::recvmsg(fd_, &message, 0);
            if (n < 0)
                return;
            Frame f{QByteArray(data, static_cast<int>(n))};
            for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                    timespec t;
                    std::memcpy(&t, CMSG_DATA(c), sizeof t);
                    f.leftNs = int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
                }
            frames.append(f);
        }
    }

    QList<Frame> frames;

private:
    int fd_ = -1;
    bool ok_ = false;
};
} // namespace

class ArtNetOutput : public ArtNetTestBase {
protected:
    void SetUp() override
    {
        ArtNetTestBase::SetUp();
        socket->setDeferredCall([this](int ms, std::function<void()> fn) { deferred.append({ms, std::move(fn)}); });
    }
    // The peer is a node with one output on net/sub-net/universe 0, selected by default.
    void connectWithPeerNode()
    {
        socket->connect();
        receive(node({127, 0, 0, 2}, {0x80, 0, 0, 0}, {0, 0, 0, 0}));
        ASSERT_EQ(socket->DMXdestinationIndex(), 0);
    }
    QList<QByteArray> frames() const { return peer->withOpCode(kOpDmx); }
    bool waitForFrames(int n) { return spinUntil([&] { return frames().size() >= n; }); }
    // Runs the one scheduled deferred send.
    void runDeferred()
    {
        ASSERT_EQ(deferred.size(), 1);
        auto fn = deferred.takeFirst().fn;
        fn();
    }

    struct Deferred {
        int ms;
        std::function<void()> fn;
    };
    QList<Deferred> deferred;
};

TEST_F(ArtNetOutput, FirstFrameLeavesAtOnceAndCarriesTheWholeFrame)
{
    socket->connect();
    receive(node({127, 0, 0, 2}, {0x80, 0, 0, 0}, {0x05, 0, 0, 0}, 3, 0x02));
    socket->setDMXdestinationIndex(0);
    socket->setDMXvalues(1, bytes({0xFF, 0x80}));
    socket->setDMXvalues(512, bytes({0x01}));
    EXPECT_TRUE(deferred.size() == 1); // the second change waits for the 25 ms
    ASSERT_TRUE(waitForFrames(1));
    const QByteArray expected = kId                   // identifier
                                + bytes({0x00, 0x50}) // OpDMX
                                + bytes({0x00, 14})   // protocol version
                                + bytes({1})          // sequence: the first frame carries 1
                                + bytes({0})          // physical port
                                + bytes({0x25})       // sub-net 2, universe 5
                                + bytes({3})          // net
                                + bytes({0x02, 0x00}) // 512 channels, big-endian
                                + bytes({0xFF, 0x80}) // channels 1 and 2
                                + zeros(510);         // channels 3 to 512
    EXPECT_EQ(frames().first(), expected);
    EXPECT_EQ(peer->received.last().senderAddress(), QHostAddress(loopback::kOurAddress));
    EXPECT_EQ(socket->DMXchannelValue(512), 1);
}

// The deferred call is set for the whole milliseconds of the wait; what remains when it
// runs (under a millisecond here) is slept off before the frame leaves.
TEST_F(ArtNetOutput, DeferredSendWaitsOutTheRestOfTheGap)
{
    connectWithPeerNode();
    socket->setDMXvalues(1, "a"); // sends; the gap is counted from now
    const int64_t sentAt = now;
    struct Case {
        int64_t elapsedUs;
        int expectedDelayMs; // -1: sent at once
    };
    const Case cases[] = {{10 * kMs, 15}, {10'400, 14}, {24'900, 0}, {0, 25}, {25 * kMs, -1}, {-5 * kMs, 25}};
    int expectedFrames = 1;
    int64_t last = sentAt;
    for (const Case &c : cases) {
        now = last + c.elapsedUs;
        deferred.clear();
        socket->setDMXvalues(2, "b");
        if (c.expectedDelayMs < 0) {
            EXPECT_TRUE(deferred.isEmpty()) << c.elapsedUs;
            ++expectedFrames;
            last = now;
        } else {
            ASSERT_EQ(deferred.size(), 1) << c.elapsedUs;
            EXPECT_EQ(deferred.first().ms, c.expectedDelayMs) << c.elapsedUs;
            // Let it run when due.
            now = std::max(now, last) + c.expectedDelayMs * kMs;
            runDeferred();
            ++expectedFrames;
            last = now;
        }
        ASSERT_TRUE(waitForFrames(expectedFrames)) << c.elapsedUs;
    }
}

TEST_F(ArtNetOutput, ChangesWithinTheGapShareOneFrame)
{
    connectWithPeerNode();
    socket->setDMXvalues(1, bytes({1}));
    now += 1 * kMs;
    socket->setDMXvalues(2, bytes({2}));
    now += 2 * kMs;
    socket->setDMXvalues(3, bytes({3}));
    now += 2 * kMs;
    socket->setDMXvalues(2, bytes({4}));
    ASSERT_EQ(deferred.size(), 1); // only the first change within the gap schedules

    now += 25 * kMs;
    runDeferred();
    ASSERT_TRUE(waitForFrames(2));
    settle(30);
    ASSERT_EQ(frames().size(), 2);
    EXPECT_EQ(frames().last().mid(18, 3), bytes({1, 4, 3})); // the last value written wins
}

TEST_F(ArtNetOutput, TimerRunningEarlyWaitsAgain)
{
    connectWithPeerNode();
    socket->setDMXvalues(1, "x");
    now += 5 * kMs;
    socket->setDMXvalues(1, "y");
    now += 15 * kMs; // the deferred call runs 5 ms too early
    runDeferred();
    ASSERT_EQ(deferred.size(), 1);
    EXPECT_EQ(deferred.first().ms, 5);
    now += 5 * kMs;
    runDeferred();
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_EQ(frames().last()[18], 'y');
}

TEST_F(ArtNetOutput, PendingFrameCanBeFlushed)
{
    connectWithPeerNode();
    socket->setClock(nullptr); // the real clock: the flush waits out the real gap
    socket->setDMXvalues(1, "x");
    socket->setDMXvalues(1, bytes({0}));
    ASSERT_TRUE(socket->isFramePending());
    socket->flushPendingFrame();
    EXPECT_FALSE(socket->isFramePending());
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_EQ(frames().last()[18], '\0');
    // The scheduled call, now void, sends nothing more.
    runDeferred();
    settle(30);
    EXPECT_EQ(frames().size(), 2);
    socket->flushPendingFrame(); // nothing pending: nothing sent
    settle(30);
    EXPECT_EQ(frames().size(), 2);
}

TEST_F(ArtNetOutput, SequenceRunsFrom1To255ThenStartsAt1)
{
    connectWithPeerNode();
    for (int i = 0; i < 256; ++i) {
        now += 25 * kMs;
        socket->setDMXvalues(1, bytes({static_cast<uint8_t>(i)}));
        ASSERT_TRUE(deferred.isEmpty());
        ASSERT_TRUE(waitForFrames(i + 1)); // read as we go: a burst would overrun the receive buffer
    }
    const auto all = frames();
    EXPECT_EQ(uint8_t(all[0][12]), 1);
    EXPECT_EQ(uint8_t(all[254][12]), 255);
    EXPECT_EQ(uint8_t(all[255][12]), 1);
}

TEST_F(ArtNetOutput, ChannelRangeIsKeptInsideTheFrame)
{
    const QByteArray twenty(20, '\x07');
    socket->setDMXvalues(500, twenty);
    EXPECT_EQ(socket->DMXchannelValue(499), 0);
    EXPECT_EQ(socket->DMXchannelValue(500), 7);
    EXPECT_EQ(socket->DMXchannelValue(512), 7);
    EXPECT_EQ(socket->DMXallChannelValues().size(), 512);

    QByteArray all(512, '\0');
    for (int i = 0; i < 512; ++i)
        all[i] = static_cast<char>(i);
    socket->setDMXvalues(1, all);
    EXPECT_EQ(socket->DMXallChannelValues(), all);
    socket->setDMXvalues(1, all + "overflow");
    EXPECT_EQ(socket->DMXallChannelValues(), all);

    for (int start : {0, -1, 513, 100000}) {
        socket->setDMXvalues(start, twenty);
        EXPECT_EQ(socket->DMXallChannelValues(), all) << start;
    }
    EXPECT_EQ(socket->DMXchannelValue(0), 0);
    EXPECT_EQ(socket->DMXchannelValue(513), 0);
}

TEST_F(ArtNetOutput, NothingLeavesWithoutConnectionOrDestination)
{
    socket->debugMode = true;
    socket->setDMXvalues(1, "x"); // not connected
    socket->connect();
    socket->setDMXvalues(1, "y"); // no destination
    settle(30);
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_TRUE(errors.contains("0|setDMXvalues: cQFArtNetSocket not connected."));
    EXPECT_TRUE(errors.contains("0|setDMXvalues: invalid DMXselectedDestinationIndex or no available DMXdestinations."));

    receive(node({127, 0, 0, 2}, {0x80, 0, 0, 0}, {0, 0, 0, 0}));
    socket->setDMXvalues(1, "z");
    ASSERT_TRUE(waitForFrames(1));

    // A deferred send that finds the socket closed sends nothing; after reconnecting
    // the next change leaves at once.
    now += 1 * kMs;
    socket->setDMXvalues(1, "w");
    socket->disconnect();
    now += 30 * kMs;
    runDeferred();
    socket->connect();
    receive(node({127, 0, 0, 2}, {0x80, 0, 0, 0}, {0, 0, 0, 0}));
    socket->setDMXvalues(2, "v");
    EXPECT_TRUE(deferred.isEmpty());
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_EQ(frames().last().mid(18, 2), "wv");
}

TEST_F(ArtNetOutput, RealTimerPacingLastFrameHoldsLastValues)
{
    socket.reset();
    socket = std::make_unique<cQFArtNetSocket_monoport>(); // real clock and timers
    socket->connect();
    receive(node({127, 0, 0, 2}, {0x80, 0, 0, 0}, {0, 0, 0, 0}));
    for (int i = 1; i <= 200; ++i) {
        socket->setDMXvalues(1, bytes({static_cast<uint8_t>(i)}));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(spinUntil([&] { return !socket->isFramePending(); }));
    ASSERT_TRUE(spinUntil([&] { return !frames().isEmpty() && uint8_t(frames().last()[18]) == 200; }));
    EXPECT_LE(frames().size(), 200);
}

// A fast run of changes on the real clock and timers: the frames never leave closer than
// 25 ms, and the last change gets out. Nothing is asserted about how late anything is.
TEST_F(ArtNetOutput, RealTimerBurstKeepsTheGapAndDeliversTheLastLevel)
{
    StampingNode chosen(loopback::kSecondPeerAddress, peer->port());
    ASSERT_TRUE(chosen.ok());
    socket.reset();
    socket = std::make_unique<cQFArtNetSocket_monoport>(); // real clock and timers
    socket->connect();
    const auto chosenNode = node({127, 0, 0, 3}, {0x80, 0, 0, 0}, {0, 0, 0, 0});
    receive(chosenNode);
    ASSERT_EQ(socket->DMXdestinationIPaddress(), loopback::kSecondPeerAddress);
    settle(); // the kernel turns its stamps on shortly after they are asked for

    constexpr int kMinChanges = 200;
    constexpr int kBurstMs = 2000;
    // The node answers the polls as a real one would: on a loaded machine the burst can
    // outlast the three seconds after which a silent node is dropped.
    constexpr int kReplyEveryMs = 500;
    QElapsedTimer burst, sinceReply;
    burst.start();
    sinceReply.start();
    int changes = 0;
    uint8_t level = 0;
    while (changes < kMinChanges || burst.elapsed() < kBurstMs) {
        if (sinceReply.elapsed() >= kReplyEveryMs) {
            receive(chosenNode);
            sinceReply.restart();
        }
        level = static_cast<uint8_t>(changes % 255 + 1);
        socket->setDMXvalues(1, bytes({level}));
        ++changes;
        settle(5);
        chosen.read();
    }
    ASSERT_TRUE(spinUntil([&] {
        chosen.read();
        return !chosen.frames.isEmpty() && uint8_t(chosen.frames.last().data.at(18)) == level;
    })) << changes << " changes, " << chosen.frames.size() << " frames";

    ASSERT_GE(chosen.frames.size(), 2);
    for (int i = 0; i < chosen.frames.size(); ++i) {
        const StampingNode::Frame &f = chosen.frames[i];
        ASSERT_EQ((uint8_t(f.data.at(8)) | uint8_t(f.data.at(9)) << 8), kOpDmx) << "frame " << i;
        ASSERT_GE(f.leftNs, 0) << "frame " << i << " carries no stamp";
        if (i > 0) {
            EXPECT_GE(f.leftNs - chosen.frames[i - 1].leftNs, 25'000'000) << "frames " << i - 1 << " and " << i;
        }
    }
}

// --- selection -------------------------------------------------------------------------

TEST_F(ArtNetOutput, ReselectionPrefersCurrentThenChosenNodeThenFirst)
{
    receive(node({127, 0, 0, 2}, {0x80, 0, 0, 0}, {1, 0, 0, 0})); // A: index 0, universe 1
    receive(node({127, 0, 0, 3}, {0x80, 0, 0, 0}, {1, 0, 0, 0})); // B: index 1, universe 1
    events.clear();
    socket->setDMXdestinationUniverse(1);
    EXPECT_EQ(socket->DMXdestinationIndex(), 0); // nothing chosen yet: the first
    EXPECT_EQ(events, QStringList{"sel:0"});

    socket->setDMXdestinationIndex(1); // the operator chooses B
    EXPECT_EQ(socket->DMXdestinationIPaddress(), "127.0.0.3");
    socket->setDMXdestinationUniverse(2); // carried by none
    EXPECT_EQ(socket->DMXdestinationIndex(), -1);
    socket->setDMXdestinationUniverse(1);
    EXPECT_EQ(socket->DMXdestinationIndex(), 1); // B again, though A comes first
    events.clear();
    socket->setDMXdestinationNet(0); // equal: nothing
    socket->setDMXdestinationIndex(1);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ArtNetOutput, CurrentDestinationIsKeptWhileItCarriesTheUniverse)
{
    receive(node({127, 0, 0, 2}, {0x80, 0x80, 0x80, 0}, {1, 1, 1, 0}));
    socket->setDMXdestinationIndex(2);
    events.clear();
    receive(node({127, 0, 0, 3}, {0x80, 0, 0, 0}, {1, 0, 0, 0}));
    EXPECT_EQ(socket->DMXdestinationIndex(), 2);
    EXPECT_EQ(events, (QStringList{"nodes", "list:2"}));
}

TEST_F(ArtNetOutput, NoMatchSelectsNothingEveryTime)
{
    receive(node({127, 0, 0, 2}, {0x80, 0, 0, 0}, {1, 0, 0, 0}));
    events.clear();
    socket->setDMXdestinationSubnet(4);
    socket->setDMXdestinationSubnet(5);
    EXPECT_EQ(events, (QStringList{"sel:-1", "sel:-1"}));
    EXPECT_EQ(socket->DMXdestinationIPaddress(), "");
    EXPECT_EQ(socket->DMXdestinationName(), "");
    EXPECT_EQ(socket->DMXdestinationOutputNumber(), -1);
}

TEST_F(ArtNetOutput, OutOfRangeValuesAreRefused)
{
    receive(node({127, 0, 0, 2}, {0x80, 0, 0, 0}, {0, 0, 0, 0}));
    events.clear();
    socket->setDMXdestinationNet(128);
    socket->setDMXdestinationSubnet(16);
    socket->setDMXdestinationUniverse(16);
    socket->setDMXdestinationUniverse(-1);
    socket->setDMXdestinationIndex(1);
    socket->setDMXdestinationIndex(-1);
    EXPECT_EQ(socket->DMXdestinationNet(), 0);
    EXPECT_EQ(socket->DMXdestinationSubnet(), 0);
    EXPECT_EQ(socket->DMXdestinationUniverse(), 0);
    EXPECT_EQ(socket->DMXdestinationIndex(), 0);
    EXPECT_TRUE(events.isEmpty());
    settle(20);
    EXPECT_TRUE(errors.isEmpty()); // diagnostics are for debug mode
    socket->debugMode = true;
    socket->setDMXdestinationNet(200);
    settle(20);
    EXPECT_EQ(errors, QStringList{"0|DMXdestinationNet:set : invalid value passed."});
}

TEST_F(ArtNetOutput, SelectingARowTakesOverItsPortAddress)
{
    receive(node({127, 0, 0, 2}, {0x80, 0x80, 0, 0}, {3, 9, 0, 0}, 5, 0x17));
    socket->setDMXdestinationIndex(1);
    EXPECT_EQ(socket->DMXdestinationNet(), 5);
    EXPECT_EQ(socket->DMXdestinationSubnet(), 7);
    EXPECT_EQ(socket->DMXdestinationUniverse(), 9);
    EXPECT_EQ(socket->DMXdestinationOutputNumber(), 1);
    EXPECT_EQ(socket->DMXdestinationName(), "Loopback node");
}

// When a node times out, the selection follows its destination or re-selects at once.
TEST_F(ArtNetOutput, TimedOutNodeBeforeTheSelectionShiftsIt)
{
    auto peerB = std::make_unique<loopback::Peer>(loopback::kSecondPeerAddress, peer->port());
    ASSERT_TRUE(peerB->ok());
    socket->connect();
    receive(node({127, 0, 0, 2}, {0x80, 0x80, 0, 0}, {1, 2, 0, 0})); // A: 0 (u1), 1 (u2)
    now += 2'000'000;
    receive(node({127, 0, 0, 3}, {0x80, 0, 0, 0}, {1, 0, 0, 0})); // B: 2 (u1)
    socket->setDMXdestinationIndex(2);
    events.clear();

    now += 1'500'000; // A silent for 3.5 s, B for 1.5 s
    socket->pollReplyTimeOutTimerAction();
    EXPECT_EQ(socket->DMXdestinationCount(), 1);
    EXPECT_EQ(socket->DMXdestinationIndex(), 0);
    EXPECT_EQ(socket->DMXdestinationIPaddress(), "127.0.0.3");
    EXPECT_EQ(events, (QStringList{"nodes", "list:0", "sel:0"}));

    // Output to B goes on.
    socket->setDMXvalues(1, "b");
    ASSERT_TRUE(spinUntil([&] { return !peerB->withOpCode(kOpDmx).isEmpty(); }));
}

TEST_F(ArtNetOutput, TimedOutSelectedNodeIsReplacedOrCleared)
{
    socket->connect();
    receive(node({127, 0, 0, 2}, {0x80, 0x80, 0, 0}, {1, 2, 0, 0})); // A: 0 (u1), 1 (u2)
    now += 2'000'000;
    receive(node({127, 0, 0, 3}, {0x80, 0, 0, 0}, {1, 0, 0, 0})); // B: 2 (u1)

    socket->setDMXdestinationIndex(0); // A, universe 1
    events.clear();
    now += 1'500'000;
    socket->pollReplyTimeOutTimerAction(); // A goes: B carries universe 1 too
    EXPECT_EQ(socket->DMXdestinationIndex(), 0);
    EXPECT_EQ(socket->DMXdestinationIPaddress(), "127.0.0.3");
    EXPECT_EQ(events, (QStringList{"nodes", "list:-1", "sel:0"}));

    events.clear();
    now += 3'000'000;
    socket->pollReplyTimeOutTimerAction(); // B goes: nothing left
    EXPECT_EQ(socket->DMXdestinationIndex(), -1);
    EXPECT_EQ(events, (QStringList{"nodes", "list:-1"}));
}

TEST_F(ArtNetOutput, TimedOutSelectedNodeWithoutReplacement)
{
    receive(node({127, 0, 0, 2}, {0x80, 0x80, 0, 0}, {1, 2, 0, 0})); // A: 0 (u1), 1 (u2)
    now += 2'000'000;
    receive(node({127, 0, 0, 3}, {0x80, 0, 0, 0}, {1, 0, 0, 0})); // B: 2 (u1)
    socket->setDMXdestinationIndex(1); // A, universe 2: nobody else carries it
    events.clear();
    now += 1'500'000;
    socket->pollReplyTimeOutTimerAction();
    EXPECT_EQ(socket->DMXdestinationIndex(), -1);
    EXPECT_EQ(events, (QStringList{"nodes", "list:-1", "sel:-1"}));
}
