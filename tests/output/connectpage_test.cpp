// The Connect page on loopback: a peer plays an Art-Net node on 127.0.0.2 and another a
// LanBox on 127.0.0.3; our sockets bind 127.0.0.1 on free ports. Dialogs are answered by
// the recorder.

#include "appfixture.h"
#include "net/fixtures.h"
#include "net/loopback.h"

#include "output/net/artnetsocket.h"
#include "output/net/lanboxsocket.h"
#include "platform/netconfig.h"
#include "platform/shapes.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QWheelEvent>

namespace nc = platform::netconfig;

namespace {

// Art-Net OpCodes of ArtDmx and ArtPoll, used to filter the datagrams the node peer received. In
// an ArtDmx packet the channel data starts at byte 18 and the SubUni byte is byte 14.
constexpr uint16_t kOpDmx = 0x5000;
constexpr uint16_t kOpPoll = 0x2000;
constexpr int kDmxDataOffset = 18;
constexpr int kDmxSubUniOffset = 14;

// Button captions that answerAll hands back to the dialog recorder. kConnect is also the connect
// button's caption after a disconnect.
const QString kConnect = QStringLiteral("Connect");
const QString kCancel = QStringLiteral("Cancel");

// Types one printable character into a control as a key press.
void type(QWidget *control, const char *character)
{
    // Only the first character is used. An upper-case letter goes with Shift and a key code equal
    // to its upper-case value, as Qt reports letters, while the event text keeps the character
    // that was typed.
    const QString text = QString::fromLatin1(character);
    const bool upper = text.at(0).isUpper();
    QKeyEvent press(QEvent::KeyPress, text.at(0).toUpper().unicode(), upper ? Qt::ShiftModifier : Qt::NoModifier,
                    text);
    QApplication::sendEvent(control, &press);
}

// One byte of an ArtDmx packet's channel data, channel 1..512.
int channel(const QByteArray &artDmx, int ch) { return uint8_t(artDmx.at(kDmxDataOffset + ch - 1)); }

class ConnectPage : public testsupport::AppFixture {
protected:
    // Settings a test wants the window to read when it opens.
    virtual void writeSettings() {}

    // Both peers run, and the network configuration points at them, before the window opens, so
    // the window's sockets and fields start from these values. writeSettings comes last, so a
    // subclass can overwrite the defaults set here and use the peers' ports.
    void beforeWindowOpens() override
    {
        node = loopback::peerOnFreePort(loopback::kPeerAddress);
        lanBox = loopback::peerOnFreePort(loopback::kSecondPeerAddress);
        // In this void override a failing ASSERT ends only the method, before any configuration is
        // written.
        ASSERT_TRUE(node && lanBox);
        nc::setBindAddress(loopback::kOurAddress);
        nc::setArtNetPort(node->port());
        nc::setArtNetBroadcastAddress(loopback::kBroadcastAddress);
        nc::setLanBoxDefaultAddress(loopback::kSecondPeerAddress);
        nc::setLanBoxDefaultPort(lanBox->port());
        writeSettings();
    }

    // The base tear-down runs first, closing the window and its sockets; the network configuration
    // is reset afterwards so the next test starts from the defaults.
    void TearDown() override
    {
        testsupport::AppFixture::TearDown();
        nc::resetToDefaults();
    }

    void answerAll(const QString &button)
    {
        // The button is captured by value, so the answer outlives the argument. Every dialog,
        // whatever its message or buttons, gets this same answer.
        dialogs->answer = [button](const QString &, const QStringList &) { return button; };
    }

    void pressArtNet() { window->BevelButtonConnectArtNet->click(); }
    void pressLanBox() { window->BevelButtonConnectLanBox->click(); }

    // References to sockets owned by the main window; they are only valid while the window exists.
    cQFArtNetSocket_monoport &artNet() { return *window->ArtNetSocket; }
    cQFLanBoxUDPsocket &lanBoxSocket() { return *window->LanBoxSocket; }

    // Waits for an ArtDmx at the node whose latest frame satisfies check.
    bool latestFrame(const std::function<bool(const QByteArray &)> &check)
    {
        // Only the newest ArtDmx is tested, so frames sent before a level or destination change
        // cannot satisfy the check.
        return loopback::spinUntil([&] {
            const QList<QByteArray> frames = node->withOpCode(kOpDmx);
            return !frames.isEmpty() && check(frames.last());
        });
    }

    void nodeAnnounces(const fixtures::NodeReply &reply) { node->send(fixtures::pollReply(reply)); }

    int messagesStartingWith(const QString &prefix) const
    {
        int n = 0;
        for (const QString &m : dialogs->messages)
            n += m.startsWith(prefix) ? 1 : 0;
        return n;
    }

    // The caption is checked only not to read "Disconnect", since it reads "connect" at start and
    // "Connect" after a disconnect.
    void expectArtNetOff()
    {
        EXPECT_FALSE(window->BevelButtonConnectArtNet->isChecked());
        EXPECT_NE(window->BevelButtonConnectArtNet->text(), QStringLiteral("Disconnect"));
        EXPECT_TRUE(window->RectangleArtNetConnectHighlight->isHidden());
        EXPECT_FALSE(artNet().IsConnected());
    }
    void expectLanBoxOff()
    {
        EXPECT_FALSE(window->BevelButtonConnectLanBox->isChecked());
        EXPECT_NE(window->BevelButtonConnectLanBox->text(), QStringLiteral("Disconnect"));
        EXPECT_TRUE(window->RectangleLanBoxConnectHighlight->isHidden());
        EXPECT_FALSE(lanBoxSocket().IsConnected());
    }

    // The two loopback peers that play the node and the LanBox, created in beforeWindowOpens.
    std::unique_ptr<loopback::Peer> node;
    std::unique_ptr<loopback::Peer> lanBox;
};

TEST_F(ConnectPage, ArtNetFindsNodeSendsWholeFrameToChosenDestinationAndFollowsStartAddress)
{
    // With start address 0, level index n goes to channel n: here channel 1 gets 10 and channel 24
    // gets 255.
    app->level[1] = 10;
    app->level[24] = 255;
    EXPECT_EQ(window->BevelButtonConnectArtNet->text(), QStringLiteral("connect"));

    pressArtNet();
    // Connecting first shows the network-settings warning, which the recorder answers before the
    // connection goes ahead.
    EXPECT_TRUE(dialogs->messages.contains(QStringLiteral("Check your network settings")));
    EXPECT_EQ(window->outputStatus, MainWindow::artNetOutput);
    EXPECT_EQ(window->BevelButtonConnectArtNet->text(), QStringLiteral("Disconnect"));
    EXPECT_TRUE(window->BevelButtonConnectArtNet->isChecked());
    EXPECT_FALSE(window->RectangleArtNetConnectHighlight->isHidden());
    ASSERT_TRUE(artNet().IsConnected());
    // Once connected the socket polls, so an ArtPoll reaches the node.
    EXPECT_TRUE(loopback::spinUntil([&] { return !node->withOpCode(kOpPoll).isEmpty(); }));

    // A node with two output ports: universe 0 (the wanted one) and universe 1.
    fixtures::NodeReply reply;
    reply.longName = "Stage rack";
    reply.portTypes = {0x80, 0x80, 0, 0};
    reply.outputSwitch = {0, 1, 0, 0};
    nodeAnnounces(reply);
    QTreeWidget *list = window->DMXdestinationsLB;
    // One row per announced output port, so two rows for the two ports.
    ASSERT_TRUE(loopback::spinUntil([&] { return list->topLevelItemCount() == 2; }));
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(list->topLevelItem(r)->text(0), loopback::kPeerAddress);
        EXPECT_EQ(list->topLevelItem(r)->text(1), QStringLiteral("Stage rack"));
        // Column 2 (O/P) holds the port's index and column 5 the universe; with outputSwitch {0,
        // 1} both equal the row number.
        EXPECT_EQ(list->topLevelItem(r)->text(2), QString::number(r));
        EXPECT_EQ(list->topLevelItem(r)->text(5), QString::number(r));
    }

    // The socket picks the destination carrying universe 0; the list follows and the
    // whole frame goes there.
    EXPECT_TRUE(loopback::spinUntil([&] { return list->currentItem() == list->topLevelItem(0); }));
    EXPECT_TRUE(latestFrame([](const QByteArray &f) {
        return f.at(kDmxSubUniOffset) == 0 && channel(f, 1) == 10 && channel(f, 24) == 255;
    }));

    // Choosing the other row sends the frame to universe 1.
    list->setCurrentItem(list->topLevelItem(1));
    // Choosing a row in the list updates the socket's destination right away, without waiting for
    // events.
    EXPECT_EQ(artNet().DMXdestinationIndex(), 1);
    EXPECT_EQ(artNet().DMXdestinationUniverse(), 1);
    EXPECT_TRUE(latestFrame([](const QByteArray &f) { return f.at(kDmxSubUniOffset) == 1 && channel(f, 1) == 10; }));

    // A level recorded by the board reaches the frame when it is rebuilt.
    app->setLamp(5, 128);
    // setLamp only records the level; the frame takes it when it is rebuilt from the buffer here.
    window->updateArtNetDMXvaluesFromBuffer();
    EXPECT_TRUE(latestFrame([](const QByteArray &f) { return channel(f, 5) == 128 && channel(f, 1) == 10; }));

    // Start address 100: the levels move to channels 101 to 124 and channel 1 empties.
    window->PopupMenuArtNetStartAddress->setCurrentIndex(100);
    EXPECT_EQ(app->ArtNetStartAddressZeroBased, 100);
    EXPECT_TRUE(latestFrame([](const QByteArray &f) {
        return channel(f, 101) == 10 && channel(f, 105) == 128 && channel(f, 124) == 255 && channel(f, 1) == 0
               && channel(f, 5) == 0;
    }));

    // Pressing again disconnects; the caption now reads "Connect".
    pressArtNet();
    EXPECT_EQ(window->outputStatus, MainWindow::noOutput);
    EXPECT_EQ(window->BevelButtonConnectArtNet->text(), kConnect);
    expectArtNetOff();
    // Disconnecting also empties the destinations list.
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST_F(ConnectPage, SwitchingToLanBoxStopsArtNet)
{
    pressArtNet();
    ASSERT_EQ(window->outputStatus, MainWindow::artNetOutput);
    nodeAnnounces(fixtures::NodeReply{});
    // Any frame at all shows that Art-Net was sending before the switch.
    ASSERT_TRUE(latestFrame([](const QByteArray &) { return true; }));

    pressLanBox();
    EXPECT_EQ(window->outputStatus, MainWindow::lanBoxOutput);
    EXPECT_EQ(window->BevelButtonConnectArtNet->text(), kConnect);
    expectArtNetOff();
    EXPECT_EQ(window->DMXdestinationsLB->topLevelItemCount(), 0);
    EXPECT_EQ(window->BevelButtonConnectLanBox->text(), QStringLiteral("Disconnect"));
    EXPECT_TRUE(window->BevelButtonConnectLanBox->isChecked());
    EXPECT_FALSE(window->RectangleLanBoxConnectHighlight->isHidden());

    // The LanBox socket binds the default port and writes to the default address.
    ASSERT_TRUE(lanBoxSocket().IsConnected());
    EXPECT_EQ(lanBoxSocket().Port(), lanBox->port());
    EXPECT_EQ(lanBoxSocket().destinationAddress(), loopback::kSecondPeerAddress);
    // One write sends one datagram of the class's fixed length, with the channel and the value at
    // the class's offsets.
    lanBoxSocket().setDMXvalue(3, 77);
    ASSERT_TRUE(lanBox->waitForCount(1));
    const QByteArray write = lanBox->received.first().data();
    ASSERT_EQ(write.size(), cQFLanBoxUDPsocket::kDatagramLength);
    EXPECT_EQ(uint8_t(write.at(cQFLanBoxUDPsocket::kChannelOffset + 1)), 3);
    EXPECT_EQ(uint8_t(write.at(cQFLanBoxUDPsocket::kValueOffset)), 77);

    // Art-Net sends nothing more.
    const qsizetype frames = node->withOpCode(kOpDmx).size();
    window->updateArtNetDMXvaluesFromBuffer();
    loopback::settle(100);
    EXPECT_EQ(node->withOpCode(kOpDmx).size(), frames);
}

TEST_F(ConnectPage, CancelledWarningLeavesNoOutputActive)
{
    enum Start { none, artNet, lanBox };
    struct Case {
        Start start;
        bool pressArtNet;
    };
    // Starting from no output, either button can be pressed; the other cases press the button of
    // the output that is not active. A cancelled warning must leave both outputs off, even the one
    // that was active before.
    const Case cases[] = {{none, true}, {none, false}, {artNet, false}, {lanBox, true}};
    for (const Case &c : cases) {
        // The trace reads start * 10 + button, for example 21 for starting with LanBox and
        // pressing Art-Net.
        SCOPED_TRACE(int(c.start) * 10 + int(c.pressArtNet));
        answerAll(kConnect);
        if (c.start == artNet)
            pressArtNet();
        if (c.start == lanBox)
            pressLanBox();
        // Comparing as int relies on the values of Start matching MainWindow's output states:
        // none, Art-Net, LanBox.
        ASSERT_EQ(int(window->outputStatus), int(c.start));

        answerAll(kCancel);
        // The cases share one window. Every case ends with no output, so a case starting from none
        // really starts from none.
        c.pressArtNet ? pressArtNet() : pressLanBox();
        EXPECT_EQ(window->outputStatus, MainWindow::noOutput);
        expectArtNetOff();
        expectLanBoxOff();
    }
}

TEST_F(ConnectPage, ArtNetPortInUseLeavesNothingConnectedAndReportsOnce)
{
    QUdpSocket squatter;
    ASSERT_TRUE(squatter.bind(QHostAddress(loopback::kOurAddress), static_cast<quint16>(node->port()),
                              QAbstractSocket::DontShareAddress));

    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        pressArtNet();
        loopback::settle(100); // the socket's own queued report must not add a second message
        EXPECT_EQ(window->outputStatus, MainWindow::noOutput);
        expectArtNetOff();
        EXPECT_EQ(messagesStartingWith(QStringLiteral("UDP Socket error: ")), attempt);
        // Each attempt adds two messages, the warning and the error: after attempt 2 there are
        // four messages, two of them errors.
        EXPECT_EQ(dialogs->messages.size(), 2 * attempt); // the warning and the error
    }
    // The port freed, the next attempt connects.
    squatter.close();
    pressArtNet();
    EXPECT_EQ(window->outputStatus, MainWindow::artNetOutput);
    EXPECT_TRUE(artNet().IsConnected());
}

TEST_F(ConnectPage, LanBoxPortInUseShowsOneBoxAndLeavesNothingConnected)
{
    QUdpSocket squatter;
    ASSERT_TRUE(squatter.bind(QHostAddress(loopback::kOurAddress), static_cast<quint16>(lanBox->port()),
                              QAbstractSocket::DontShareAddress));
    pressLanBox();
    loopback::settle(100); // the socket's own queued report must not add a second box
    EXPECT_EQ(window->outputStatus, MainWindow::noOutput);
    expectLanBoxOff();
    ASSERT_EQ(dialogs->messages.size(), 2) << dialogs->messages.join(QStringLiteral(" | ")).toStdString();
    // The second message is the error, showing the socket's last error code.
    EXPECT_EQ(dialogs->messages[1], QStringLiteral("UDP Socket error: %1").arg(lanBoxSocket().LastErrorCode()));

    // The port freed, the next attempt connects, and a later failure has its box again.
    squatter.close();
    pressLanBox();
    EXPECT_EQ(window->outputStatus, MainWindow::lanBoxOutput);
    dialogs->messages.clear();
    // A malformed address fails on the next write. The error is reported from the event loop,
    // hence the wait.
    lanBoxSocket().setDestinationAddress(QStringLiteral("not an address"));
    lanBoxSocket().setDMXvalue(1, 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !dialogs->messages.isEmpty(); }));
    EXPECT_TRUE(dialogs->messages.first().startsWith(QStringLiteral("Connection error: ")));
}

TEST_F(ConnectPage, LanBoxPortOutsideUdpRangeIsRefused)
{
    for (const char *text : {"", "0", "65536", "99999"}) {
        SCOPED_TRACE(text);
        dialogs->messages.clear();
        window->LanBoxPortEF->setText(QString::fromLatin1(text));
        // The field stores its text as an integer even when it is out of range: "" is stored as 0
        // and "99999" as 99999. The range is checked only when connecting.
        EXPECT_EQ(prefs().integerValue(QStringLiteral("lanbox.port")), QString::fromLatin1(text).toLongLong());
        pressLanBox();
        EXPECT_EQ(window->outputStatus, MainWindow::noOutput);
        expectLanBoxOff();
        EXPECT_EQ(messagesStartingWith(QStringLiteral("The LanBox port must be a number from 1 to 65535")), 1);
    }
    // A valid port in the same field then connects.
    window->LanBoxPortEF->setText(QString::number(lanBox->port()));
    pressLanBox();
    EXPECT_EQ(window->outputStatus, MainWindow::lanBoxOutput);
}

TEST_F(ConnectPage, PortFieldTakesDigitsOnlyAndFieldsStoreTheirText)
{
    QLineEdit *port = window->LanBoxPortEF;
    port->clear();
    for (const char *key : {"4", "x", "-", "2"})
        type(port, key);
    // "x" and "-" are dropped, so the digits 4 and 2 give "42", stored as the integer 42.
    EXPECT_EQ(port->text(), QStringLiteral("42"));
    EXPECT_EQ(prefs().integerValue(QStringLiteral("lanbox.port")), 42);
    EXPECT_FALSE(window->LanBoxPortEF_KeyDown(QStringLiteral("7"))); // digits go to the field

    // Only lower-case letters are console keys: "q" turns a wheel, "Q" is typed.
    QLineEdit *address = window->LanBoxIPaddressEF;
    address->clear();
    for (const char *key : {"1", "q", "Q", ".", "9"})
        type(address, key);
    // The lower-case "q" is taken as a console key and never reaches the field, while "Q" is
    // typed.
    EXPECT_EQ(address->text(), QStringLiteral("1Q.9"));

    window->LanBoxIPaddressEF->setText(QStringLiteral("127.0.0.9"));
    EXPECT_EQ(prefs().stringValue(QStringLiteral("lanbox.ip.address")), QStringLiteral("127.0.0.9"));
    EXPECT_FALSE(window->LanBoxIPaddressEF_KeyDown(QStringLiteral(":")));
}

TEST_F(ConnectPage, FieldsShowDefaultsWhenSettingsAreMissing)
{
    // With no stored settings, the fields show the defaults set in beforeWindowOpens.
    EXPECT_EQ(window->LanBoxPortEF->text(), QString::number(nc::lanBoxDefaultPort()));
    EXPECT_EQ(window->LanBoxIPaddressEF->text(), nc::lanBoxDefaultAddress());
}

class ConnectPageWithLanBoxSettings : public ConnectPage {
protected:
    void writeSettings() override
    {
        lanBoxPort = lanBox->port();
        prefs().setIntegerValue(QStringLiteral("lanbox.port"), lanBoxPort);
        prefs().setStringValue(QStringLiteral("lanbox.ip.address"), loopback::kSecondPeerAddress);
        // Different defaults, so that the test sees the settings win.
        nc::setLanBoxDefaultPort(1);
        nc::setLanBoxDefaultAddress(QStringLiteral("127.0.0.99"));
    }
    int lanBoxPort = 0;
};

TEST_F(ConnectPageWithLanBoxSettings, FieldsAndConnectionUseTheSettings)
{
    EXPECT_EQ(window->LanBoxPortEF->text(), QString::number(lanBoxPort));
    EXPECT_EQ(window->LanBoxIPaddressEF->text(), loopback::kSecondPeerAddress);
    pressLanBox();
    EXPECT_EQ(window->outputStatus, MainWindow::lanBoxOutput);
    EXPECT_EQ(lanBoxSocket().Port(), lanBoxPort);
    EXPECT_EQ(lanBoxSocket().destinationAddress(), loopback::kSecondPeerAddress);
}

// ---- Start address ---------------------------------------------------------------------

struct StoredStart {
    const char *stored; // nullptr: no setting
    // The zero-based row the popup must select.
    int expected;
};

class StartAddressSetting : public ConnectPage, public ::testing::WithParamInterface<StoredStart> {
protected:
    void writeSettings() override
    {
        if (GetParam().stored)
            prefs().setStringValue(QStringLiteral("artnet.startaddress"), QString::fromLatin1(GetParam().stored));
        // Opening the popup must not count as a choice: a spurious change would write
        // this level into the frame.
        app->level[1] = 77;
    }
};

TEST_P(StartAddressSetting, PopupSelectsStoredRowOrFallsBackToFirst)
{
    QComboBox *popup = window->PopupMenuArtNetStartAddress;
    // 489 rows labelled "1" to "489". The last start, 489, with 24 dimmer levels reaches exactly
    // channel 489 + 24 - 1 = 512.
    ASSERT_EQ(popup->count(), 489);
    EXPECT_EQ(popup->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(popup->itemText(488), QStringLiteral("489"));
    EXPECT_EQ(popup->currentIndex(), GetParam().expected);
    EXPECT_EQ(app->ArtNetStartAddressZeroBased, GetParam().expected);
    // All 512 channels are still zero, so opening the window with level 1 at 77 did not count as a
    // choice of start address.
    EXPECT_EQ(artNet().DMXallChannelValues(), QByteArray(512, '\0'));
}

// "488" is the last valid row. "489", "-1" and "100000" lie outside rows 0 to 488 and fall back to
// row 0, as does a missing setting.
INSTANTIATE_TEST_SUITE_P(Stored, StartAddressSetting,
                         ::testing::Values(StoredStart{nullptr, 0}, StoredStart{"100", 100}, StoredStart{"488", 488},
                                           StoredStart{"489", 0}, StoredStart{"-1", 0}, StoredStart{"100000", 0}));

class ConnectPageWithHandEditedPort : public ConnectPage {
protected:
    // The port is stored as text that no valid UDP port matches, as a hand-edited settings file
    // could hold.
    void writeSettings() override { prefs().setStringValue(QStringLiteral("lanbox.port"), QStringLiteral("123456")); }
};

TEST_F(ConnectPageWithHandEditedPort, FieldShowsTheStoredPortAsItIsAndConnectRefusesIt)
{
    EXPECT_EQ(window->LanBoxPortEF->text(), QStringLiteral("123456"));
    EXPECT_EQ(prefs().stringValue(QStringLiteral("lanbox.port")), QStringLiteral("123456"));
    pressLanBox();
    EXPECT_EQ(window->outputStatus, MainWindow::noOutput);
    expectLanBoxOff();
    // The refusal message includes the rejected value.
    EXPECT_EQ(messagesStartingWith(QStringLiteral("The LanBox port must be a number from 1 to 65535; 123456 ")), 1);

    // Typed, the field still takes five digits at most.
    window->LanBoxPortEF->clear();
    // Six digits are typed, but the field keeps five.
    for (const char *key : {"1", "2", "3", "4", "5", "6"})
        type(window->LanBoxPortEF, key);
    EXPECT_EQ(window->LanBoxPortEF->text(), QStringLiteral("12345"));
}

TEST_F(ConnectPage, StartAddressShiftsTheDimmerChannels)
{
    app->level[1] = 11;
    app->level[24] = 240;
    for (int start : {0, 100, 488}) {
        SCOPED_TRACE(start);
        // QComboBox reports only real changes, so a different row is chosen first; for start 0
        // that row is 1.
        window->PopupMenuArtNetStartAddress->setCurrentIndex(start == 0 ? 1 : 0);
        window->PopupMenuArtNetStartAddress->setCurrentIndex(start);
        EXPECT_EQ(app->ArtNetStartAddressZeroBased, start);
        const QByteArray frame = artNet().DMXallChannelValues();
        for (int ch = 1; ch <= 512; ++ch) {
            // Level 1 goes to channel start + 1 and level 24 to start + 24: with start 488,
            // channel 489 holds 11 and channel 512 holds 240.
            const int expected = ch == start + 1 ? 11 : ch == start + 24 ? 240 : 0;
            // ASSERT stops at the first wrong channel instead of reporting up to 512 failures.
            ASSERT_EQ(uint8_t(frame.at(ch - 1)), expected) << "channel " << ch;
        }
    }
}

// A scroll over the popup, with the focus elsewhere, must not move the patch on the wire;
// keys move it while the popup has the focus.
TEST_F(ConnectPage, StartAddressMovesByKeysNeverByTheMouseWheel)
{
    QComboBox *popup = window->PopupMenuArtNetStartAddress;
    // The focus is put elsewhere, so only a wheel event over the popup could change it.
    window->LanBoxPortEF->setFocus();
    const QPointF over(popup->width() / 2.0, popup->height() / 2.0);
    struct Scroll {
        QPoint pixels, angle; // a mouse wheel notch; a touchpad's small steps
    };
    // A notch down and a notch up of 120 eighths of a degree each, then touchpad steps; each
    // scroll is sent three times.
    for (const Scroll &s : {Scroll{{}, {0, -120}}, Scroll{{}, {0, 120}}, Scroll{{0, -3}, {0, -24}}}) {
        for (int notch = 0; notch < 3; ++notch) {
            QWheelEvent wheel(over, popup->mapToGlobal(over), s.pixels, s.angle, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(popup, &wheel);
        }
        EXPECT_EQ(popup->currentIndex(), 0) << s.angle.y();
        EXPECT_EQ(app->ArtNetStartAddressZeroBased, 0) << s.angle.y();
    }

    popup->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // With the focus on the popup, Down moves from row 0 to row 1 and updates the application's
    // start address.
    QApplication::sendEvent(popup, &down);
    EXPECT_EQ(popup->currentIndex(), 1);
    EXPECT_EQ(app->ArtNetStartAddressZeroBased, 1);
}

// ---- Destinations list -----------------------------------------------------------------

TEST_F(ConnectPage, ListMirrorsTheSocketsDestinations)
{
    pressArtNet();
    fixtures::NodeReply reply;
    reply.portTypes = {0x80, 0x80, 0x80, 0};
    // The ports carry universes 3, 4 and 5; none carries universe 0, so the socket chooses no
    // destination.
    reply.outputSwitch = {3, 4, 5, 0};
    nodeAnnounces(reply);
    QTreeWidget *list = window->DMXdestinationsLB;
    ASSERT_TRUE(loopback::spinUntil([&] { return list->topLevelItemCount() == 3; }));
    EXPECT_TRUE(list->selectedItems().isEmpty()); // no destination carries universe 0

    // A data change rewrites only the net, sub-net and universe cells of its row.
    QTreeWidgetItem *row2 = list->topLevelItem(2);
    // Every cell is overwritten with "x", so the check can see which cells the handler rewrites:
    // net 0, sub-net 0 and universe 5.
    for (int c = 0; c < 6; ++c)
        row2->setText(c, QStringLiteral("x"));
    window->ArtNetSocket_DMXdestinationDataChange(artNet(), 2);
    EXPECT_EQ(row2->text(0), QStringLiteral("x"));
    EXPECT_EQ(row2->text(1), QStringLiteral("x"));
    EXPECT_EQ(row2->text(2), QStringLiteral("x"));
    EXPECT_EQ(row2->text(3), QStringLiteral("0"));
    EXPECT_EQ(row2->text(4), QStringLiteral("0"));
    EXPECT_EQ(row2->text(5), QStringLiteral("5"));
    // Indexes 3 and -1 lie outside rows 0 to 2 and must leave the list alone.
    window->ArtNetSocket_DMXdestinationDataChange(artNet(), 3); // beyond the rows: nothing
    window->ArtNetSocket_DMXdestinationDataChange(artNet(), -1);

    // The socket's selection moves the list's; -1 clears it.
    window->ArtNetSocket_DMXdestinationSelectionChange(artNet(), 1);
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem *>{list->topLevelItem(1)});
    window->ArtNetSocket_DMXdestinationSelectionChange(artNet(), -1);
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // A rebuild with -1 (or an index past the rows) selects nothing.
    list->setCurrentItem(list->topLevelItem(0));
    for (int index : {-1, 3}) {
        window->ArtNetSocket_DMXdestinationsListChange(artNet(), index);
        EXPECT_EQ(list->topLevelItemCount(), 3);
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_EQ(list->topLevelItem(2)->text(0), loopback::kPeerAddress);
    }
}

// ---- Socket errors ---------------------------------------------------------------------

TEST_F(ConnectPage, SocketErrorsGiveABoxOrOneDisconnectContinueDialog)
{
    pressArtNet();
    ASSERT_EQ(window->outputStatus, MainWindow::artNetOutput);
    dialogs->messages.clear();

    // Number 0: a message box.
    artNet().QFerror.raise(QStringLiteral("diagnostic"), 0);
    EXPECT_EQ(dialogs->messages, QStringList{QStringLiteral("ArtNetSocket error: diagnostic")});

    // "Continue" changes nothing. While the dialog is up, another socket error is dropped
    // and a diagnostic still gets its box.
    QStringList buttons;
    bool flagWhileOpen = false;
    // While the dialog for "first" is open, the answer raises two more errors: number 8 must be
    // dropped and number 0 must still get its box. It also records the window's open-dialog flag
    // at that moment.
    dialogs->answer = [&](const QString &message, const QStringList &b) {
        if (message == QStringLiteral("first")) {
            buttons = b;
            flagWhileOpen = window->pSocketErrorMessageWindowIsOpen;
            artNet().QFerror.raise(QStringLiteral("second"), 8);
            artNet().QFerror.raise(QStringLiteral("meanwhile"), 0);
        }
        return QStringLiteral("Continue");
    };
    dialogs->messages.clear();
    artNet().QFerror.raise(QStringLiteral("first"), 7);
    // A non-zero error asks with two buttons, Disconnect and Continue.
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Disconnect"), QStringLiteral("Continue")}));
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_FALSE(window->pSocketErrorMessageWindowIsOpen);
    // The dialog shows the raw text "first"; "second" never appears, because it was dropped while
    // the dialog was open.
    EXPECT_EQ(dialogs->messages, (QStringList{QStringLiteral("first"), QStringLiteral("ArtNetSocket error: meanwhile")}));
    EXPECT_EQ(window->outputStatus, MainWindow::artNetOutput);
    EXPECT_TRUE(artNet().IsConnected());

    // "Disconnect" switches the Art-Net output off.
    answerAll(QStringLiteral("Disconnect"));
    artNet().QFerror.raise(QStringLiteral("again"), 7);
    EXPECT_EQ(window->outputStatus, MainWindow::noOutput);
    EXPECT_EQ(window->BevelButtonConnectArtNet->text(), kConnect);
    expectArtNetOff();

    // A late report about the closed socket asks nothing.
    dialogs->messages.clear();
    // With the socket closed, a further non-zero error shows nothing.
    artNet().QFerror.raise(QStringLiteral("late"), 7);
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(ConnectPage, SocketErrorDisconnectWhileLanBoxActiveLeavesLanBoxAlone)
{
    pressLanBox();
    ASSERT_EQ(window->outputStatus, MainWindow::lanBoxOutput);
    // The Art-Net socket is connected directly, bypassing the button, while LanBox is the active
    // output.
    artNet().connect();
    ASSERT_TRUE(artNet().IsConnected());
    answerAll(QStringLiteral("Disconnect"));
    artNet().QFerror.raise(QStringLiteral("trouble"), 5);
    EXPECT_FALSE(artNet().IsConnected());
    // Disconnect closes only the Art-Net socket; the LanBox output, its button and its highlight
    // stay as they were.
    EXPECT_EQ(window->outputStatus, MainWindow::lanBoxOutput);
    EXPECT_TRUE(window->BevelButtonConnectLanBox->isChecked());
    EXPECT_FALSE(window->RectangleLanBoxConnectHighlight->isHidden());
    EXPECT_TRUE(window->RectangleArtNetConnectHighlight->isHidden());
}

TEST_F(ConnectPage, LanBoxSocketErrorShowsItsCode)
{
    pressLanBox();
    dialogs->messages.clear();
    // A malformed address is reported by the next write, from the event loop.
    lanBoxSocket().setDestinationAddress(QStringLiteral("not an address"));
    lanBoxSocket().setDMXvalue(1, 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !dialogs->messages.isEmpty(); }));
    // The message includes the socket's last error code.
    EXPECT_EQ(dialogs->messages.first(), QStringLiteral("Connection error: %1, in 'mainWindow.theSocket.error'")
                                             .arg(lanBoxSocket().LastErrorCode()));
    EXPECT_EQ(window->outputStatus, MainWindow::lanBoxOutput);
}

} // namespace
