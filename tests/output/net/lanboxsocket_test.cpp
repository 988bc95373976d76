#include "output/net/lanboxsocket.h"
#include "platform/netconfig.h"

#include "fixtures.h"
#include "loopback.h"

#include <gtest/gtest.h>

using namespace fixtures;
using loopback::settle;
using loopback::spinUntil;
namespace socketerror = platform::socketerror;

namespace {
// A channel write as the LanBox receives it.
QByteArray channelWrite(uint16_t sequence, uint16_t channel, uint8_t value)
{
    // Builds a 12-byte write; channelWrite(1, 1, 255) gives C0 B7 00 01 CA FE 00 07 00 01 FF 00,
    // as the test below checks directly, and sequence 65535 becomes FF FF.
    return bytes({0xC0, 0xB7})                                               // magic
           + bytes({static_cast<uint8_t>(sequence >> 8), static_cast<uint8_t>(sequence)}) // sequence, big-endian
           + bytes({0xCA, 0xFE})                                             // write record
           + bytes({0x00, 0x07})                                             // record length
           + bytes({static_cast<uint8_t>(channel >> 8), static_cast<uint8_t>(channel)}) // channel, big-endian
           + bytes({value})                                                  // value
           + bytes({0x00});                                                  // end
}
} // namespace

class LanBoxSocket : public ::testing::Test {
protected:
    void SetUp() override
    {
        lanbox = loopback::peerOnFreePort();
        ASSERT_TRUE(lanbox);
        platform::netconfig::setBindAddress(loopback::kOurAddress);
        socket = std::make_unique<cQFLanBoxUDPsocket>();
        socket->Error.bind([this](int code, const QString &) { errors << code; });
    }
    void TearDown() override
    {
        socket.reset();
        platform::netconfig::resetToDefaults();
    }
    void connectToPeer()
    {
        // Our socket binds the same port it sends to, so the peer sees datagrams coming from its
        // own port number.
        socket->setPort(lanbox->port()); // the LanBox listens on the port we bind
        socket->setDestinationAddress(loopback::kPeerAddress);
        socket->Connect();
        ASSERT_TRUE(socket->IsConnected());
    }
    QList<QByteArray> datagrams() const
    {
        QList<QByteArray> out;
        for (const auto &d : lanbox->received)
            out << d.data();
        return out;
    }

    std::unique_ptr<loopback::Peer> lanbox;
    std::unique_ptr<cQFLanBoxUDPsocket> socket;
    QList<int> errors;
};

TEST_F(LanBoxSocket, StartsWithTheDefaults)
{
    platform::netconfig::resetToDefaults();
    cQFLanBoxUDPsocket fresh;
    EXPECT_EQ(fresh.Port(), 4777);
    EXPECT_EQ(fresh.destinationAddress(), "192.168.1.77");
    EXPECT_FALSE(fresh.IsConnected());
    EXPECT_EQ(fresh.LastErrorCode(), 0);
}

TEST_F(LanBoxSocket, ChannelWritesByteForByte)
{
    connectToPeer();
    socket->setDMXvalue(1, 255);
    socket->setDMXvalue(512, 300); // clamped to 255
    socket->setDMXvalue(5, -3);    // clamped to 0
    // Sequences are used 1, 2, 3, then 4 and 5 by the two refused channels, so the write to
    // channel 2 carries 6.
    socket->setDMXvalue(0, 10);    // out of range: nothing sent, sequence advances
    socket->setDMXvalue(513, 10);
    socket->setDMXvalue(2, 9);
    ASSERT_TRUE(lanbox->waitForCount(4));
    // After the four expected datagrams arrive, a short wait lets any extra datagram show up in
    // the comparison.
    settle(30);
    EXPECT_EQ(datagrams(), (QList<QByteArray>{channelWrite(1, 1, 255), channelWrite(2, 512, 255),
                                              channelWrite(3, 5, 0), channelWrite(6, 2, 9)}));
    EXPECT_EQ(datagrams().first(), bytes({0xC0, 0xB7, 0x00, 0x01, 0xCA, 0xFE, 0x00, 0x07, 0x00, 0x01, 0xFF, 0x00}));
    EXPECT_EQ(lanbox->received.first().senderPort(), lanbox->port());
}

TEST_F(LanBoxSocket, SequenceCountsCallsAndWrapsAfter65535)
{
    // These unsent calls use sequences 1 to 65534, so the next write carries 65535 and the one
    // after wraps to 0, not 1.
    for (int i = 0; i < 65534; ++i)
        socket->setDMXvalue(1, 1); // not connected: nothing sent, sequence advances
    connectToPeer();
    socket->setDMXvalue(1, 1);
    socket->setDMXvalue(1, 2);
    socket->disconnect();
    EXPECT_FALSE(socket->IsConnected());
    // Sent while closed: it uses sequence 1 without sending, so the write after reconnecting
    // carries 2.
    socket->setDMXvalue(1, 3);
    socket->Connect();
    socket->setDMXvalue(1, 4);
    ASSERT_TRUE(lanbox->waitForCount(3));
    EXPECT_EQ(datagrams(), (QList<QByteArray>{channelWrite(65535, 1, 1), channelWrite(0, 1, 2), channelWrite(2, 1, 4)}));
}

TEST_F(LanBoxSocket, PortOutsideTheRangeIsRefused)
{
    // Zero, negative and above-65535 ports are all expected to be refused before any bind.
    for (int port : {0, 70000, -1, 65536}) {
        errors.clear();
        socket->setPort(port);
        socket->Connect();
        EXPECT_FALSE(socket->IsConnected()) << port;
        EXPECT_EQ(socket->LastErrorCode(), socketerror::kInvalidPort) << port;
        // The code is readable right away, but the callback has not fired yet.
        EXPECT_TRUE(errors.isEmpty()); // reported from the event loop
        ASSERT_TRUE(spinUntil([&] { return !errors.isEmpty(); }));
        EXPECT_EQ(errors, QList<int>{socketerror::kInvalidPort});
    }
}

TEST_F(LanBoxSocket, PortInUseAndBadAddressAreReported)
{
    QUdpSocket holder;
    // Holding the port without sharing makes the socket's own bind fail with kAddressInUse.
    ASSERT_TRUE(holder.bind(QHostAddress(loopback::kOurAddress), 0, QAbstractSocket::DontShareAddress));
    socket->setPort(holder.localPort());
    socket->Connect();
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_EQ(socket->LastErrorCode(), socketerror::kAddressInUse);
    ASSERT_TRUE(spinUntil([&] { return errors == QList<int>{socketerror::kAddressInUse}; }));

    errors.clear();
    connectToPeer();
    EXPECT_EQ(socket->LastErrorCode(), 0);
    // A malformed destination is stored as given; the failure shows only on the next write.
    socket->setDestinationAddress("127.0.0"); // accepted as given, refused when sending
    EXPECT_EQ(socket->destinationAddress(), "127.0.0");
    socket->setDMXvalue(1, 1);
    EXPECT_EQ(socket->LastErrorCode(), socketerror::kInvalidAddress);
    ASSERT_TRUE(spinUntil([&] { return errors == QList<int>{socketerror::kInvalidAddress}; }));
}

TEST_F(LanBoxSocket, OneErrorHandlerAtATime)
{
    connectToPeer();
    // An empty destination makes every write fail. The handler then writes again and runs the
    // event loop, as a modal box would. most records how many handlers were open at once, and the
    // test expects that never to pass 1.
    socket->setDestinationAddress("");
    int open = 0, most = 0, shown = 0;
    socket->Error.bind([&](int, const QString &) {
        ++shown;
        most = std::max(most, ++open);
        // A message box: its event loop runs while more writes fail.
        socket->setDMXvalue(1, 1);
        settle(30);
        --open;
    });
    socket->setDMXvalue(1, 1);
    socket->setDMXvalue(2, 1);
    settle(150);
    EXPECT_EQ(most, 1);
    EXPECT_GE(shown, 1);
}
