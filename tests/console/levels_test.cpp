// A dimmer's effective level from its contactors and lever, and its way to the active
// output (a loopback peer playing the LanBox or an Art-Net node) and to its stage lamp.

#include "boardfixture.h"

#include "../output/net/fixtures.h"
#include "../output/net/loopback.h"
#include "output/net/artnetpackets.h"
#include "output/net/artnetsocket.h"
#include "output/net/lanboxsocket.h"
#include "platform/netconfig.h"

#include <QNetworkDatagram>

namespace {

enum Pos { On, Dim, Off };

struct LevelCase {
    const char *name;
    bool masterOff;
    bool shaftOff; // the green shaft (dimmer 7's)
    Pos position;
    int lever;
    int64_t expected;
};

const LevelCase kLevelCases[] = {
    {"dim passes the lever", false, false, Dim, 200, 200},
    {"on is full whatever the lever", false, false, On, 12, 255},
    {"off is dark whatever the lever", false, false, Off, 200, 0},
    {"shaft off darkens even full", false, true, On, 200, 0},
    {"master off darkens even full", true, false, On, 200, 0},
    {"master off with the lever", true, false, Dim, 90, 0},
};

// Channel and value of a LanBox channel-write datagram.
std::pair<int, int> lanBoxWrite(const QByteArray &d)
{
    const auto b = [&](int i) { return static_cast<uint8_t>(d.at(i)); };
    return {(b(cQFLanBoxUDPsocket::kChannelOffset) << 8) | b(cQFLanBoxUDPsocket::kChannelOffset + 1),
            b(cQFLanBoxUDPsocket::kValueOffset)};
}

} // namespace

class Levels : public BoardFixture {};

TEST_F(Levels, TableOfContactorPositionsAndLeverValues)
{
    for (const LevelCase &c : kLevelCases) {
        SCOPED_TRACE(c.name);
        lever(7).setValue(c.lever);
        if (c.position == On)
            clickOn(7);
        else if (c.position == Off)
            clickOff(7);
        else
            clickDim(7);
        if (c.shaftOff)
            clickOff(26);
        if (c.masterOff)
            clickOff(31);
        EXPECT_EQ(window->valueToAssert(7), c.expected);
        EXPECT_EQ(lampLevel(7), c.expected);
        EXPECT_EQ(lampColour(7), QColor(int(c.expected), int(c.expected), int(c.expected)));
        // Other banks are untouched by the green shaft.
        lever(1).setValue(40);
        EXPECT_EQ(window->valueToAssert(1), c.masterOff ? 0 : 40);
        // Back to the start state for the next row.
        clickOn(26);
        clickOn(31);
        clickDim(7);
        lever(1).setValue(0);
    }
}

TEST_F(Levels, ContactorsBackOnRestoreEveryDimmersOwnLevel)
{
    lever(3).setValue(77);
    clickOn(5);
    clickOff(31);
    for (int d = 1; d <= 24; ++d)
        EXPECT_EQ(lampLevel(d), 0) << d;
    clickOn(31);
    EXPECT_EQ(lampLevel(3), 77);
    EXPECT_EQ(lampLevel(5), 255);
    EXPECT_EQ(lampLevel(6), 0);
    // The shaft contactor keeps the dimmer's own position for when it comes back.
    clickOff(26);
    EXPECT_EQ(lampLevel(5), 0);
    EXPECT_TRUE(window->onSwitch[5]->Value());
    clickOn(26);
    EXPECT_EQ(lampLevel(5), 255);
}

TEST_F(Levels, NumbersOutsideTheBoardAreNeverReached)
{
    for (int64_t n : {int64_t(0), int64_t(25), int64_t(31), int64_t(60), int64_t(61), int64_t(-1), INT64_MIN,
                      INT64_MAX}) {
        EXPECT_EQ(window->valueToAssert(n), 0) << n;
        window->assertDimmer(n); // nothing to send, no lamp to paint
    }
    window->buildDimmerBank(0, 1, QColor(1, 2, 3), 0, 0);
    window->buildDimmerBank(60, 61, QColor(1, 2, 3), 0, 0);
    window->buildDimmerBank(5, 4, QColor(1, 2, 3), 0, 0);
    EXPECT_EQ(window->sliderType(25), nullptr);
    for (int64_t level : app->level)
        EXPECT_EQ(level, 0);
}

// ---- LanBox on loopback ---------------------------------------------------------------

class LevelsToLanBox : public BoardFixture {
protected:
    void beforeWindowOpens() override
    {
        peer = loopback::peerOnFreePort();
        ASSERT_TRUE(peer);
        platform::netconfig::setBindAddress(loopback::kOurAddress);
        prefs().setStringValue(QStringLiteral("lanbox.always.connect"), QStringLiteral("yes"));
        prefs().setIntegerValue(QStringLiteral("lanbox.port"), peer->port());
        prefs().setStringValue(QStringLiteral("lanbox.ip.address"), loopback::kPeerAddress);
    }
    void TearDown() override
    {
        BoardFixture::TearDown();
        platform::netconfig::resetToDefaults();
    }
    std::unique_ptr<loopback::Peer> peer;
};

TEST_F(LevelsToLanBox, AlwaysConnectBindsButOnlyTheChosenOutputSends)
{
    ASSERT_TRUE(window->LanBoxSocket->IsConnected());
    EXPECT_EQ(window->LanBoxSocket->Port(), peer->port());
    EXPECT_EQ(window->outputStatus, MainWindow::noOutput);

    // Not the active output yet: the lamp follows, nothing leaves.
    lever(7).setValue(120);
    loopback::settle();
    EXPECT_TRUE(peer->received.isEmpty());
    EXPECT_EQ(lampColour(7), QColor(120, 120, 120));

    window->outputStatus = MainWindow::lanBoxOutput;
    app->ArtNetStartAddressZeroBased = 99; // plays no part on the LanBox
    lever(7).setValue(200);
    ASSERT_TRUE(peer->waitForCount(1));
    EXPECT_EQ(lanBoxWrite(peer->received.at(0).data()), std::make_pair(7, 200));
    EXPECT_EQ(lampColour(7), QColor(200, 200, 200));

    // The master contactor sends all 24 dimmers, in order.
    peer->received.clear();
    clickOff(31);
    ASSERT_TRUE(peer->waitForCount(24));
    for (int d = 1; d <= 24; ++d)
        EXPECT_EQ(lanBoxWrite(peer->received.at(d - 1).data()), std::make_pair(d, 0));
    EXPECT_EQ(lampColour(7), QColor(0, 0, 0));
}

// ---- Art-Net on loopback --------------------------------------------------------------

class LevelsToArtNet : public BoardFixture {
protected:
    void beforeWindowOpens() override
    {
        peer = loopback::peerOnFreePort();
        ASSERT_TRUE(peer);
        platform::netconfig::setBindAddress(loopback::kOurAddress);
        platform::netconfig::setArtNetPort(peer->port());
        platform::netconfig::setArtNetBroadcastAddress(loopback::kBroadcastAddress);
    }
    void TearDown() override
    {
        BoardFixture::TearDown();
        platform::netconfig::resetToDefaults();
    }

    // Connects, lets the peer answer the poll as a node, and selects its port.
    void connectToPeer()
    {
        window->ArtNetSocket->connect();
        ASSERT_TRUE(loopback::spinUntil([&] { return !peer->withOpCode(0x2000).isEmpty(); }));
        peer->send(fixtures::pollReply(fixtures::NodeReply{}));
        ASSERT_TRUE(loopback::spinUntil([&] { return window->ArtNetSocket->DMXdestinationCount() > 0; }));
        window->ArtNetSocket->setDMXdestinationIndex(0);
        ASSERT_EQ(window->ArtNetSocket->DMXdestinationIndex(), 0);
    }
    // The newest frame that reached the peer, channel c at index c.
    int lastFrameChannel(int channel) const
    {
        const QList<QByteArray> frames = peer->withOpCode(0x5000);
        if (frames.isEmpty())
            return -1;
        return static_cast<uint8_t>(frames.last().at(artnet::kDmxDataOffset - 1 + channel));
    }
    std::unique_ptr<loopback::Peer> peer;
};

TEST_F(LevelsToArtNet, LeverLandsAtStartAddressPlusDimmer)
{
    connectToPeer();
    window->outputStatus = MainWindow::artNetOutput;
    app->ArtNetStartAddressZeroBased = 99;
    lever(1).setValue(37);
    ASSERT_TRUE(loopback::spinUntil([&] { return lastFrameChannel(100) == 37; }));
    clickOn(24);
    ASSERT_TRUE(loopback::spinUntil([&] { return lastFrameChannel(123) == 255; }));
    EXPECT_EQ(lampColour(24), QColor(255, 255, 255));

    // The last start address puts dimmer 24 on channel 512.
    app->ArtNetStartAddressZeroBased = 488;
    clickOff(24);
    clickOn(24);
    ASSERT_TRUE(loopback::spinUntil([&] { return lastFrameChannel(512) == 255; }));
}
