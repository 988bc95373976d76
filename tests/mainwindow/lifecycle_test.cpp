// The main window's life cycle: the question about an unsaved log on every way of
// closing, the blackout of the active output (real sockets on loopback), the secondary
// windows closing first, and the settings written at close.

#include "appfixture.h"

#include "../output/net/fixtures.h"
#include "../output/net/loopback.h"
#include "app/closedialog.h"
#include "app/logwindow.h"
#include "help/aboutwindow.h"
#include "help/helpwindow.h"
#include "output/net/artnetsocket.h"
#include "output/net/lanboxsocket.h"
#include "platform/filedialog.h"
#include "platform/menu.h"
#include "platform/netconfig.h"

#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QWindow>

// Qt's exported key-event entry point, declared here so a Ctrl+key press and release go through
// the window's normal shortcut handling.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString &text, bool autorepeat, ushort count);

namespace {

// The exact text looked for among the questions the dialog stub records, so counting its copies
// counts how often closing asked.
const QString kQuestion = QStringLiteral("Save contents of log window before closing?");
// The settings the main window writes when it closes; none of them may exist before that close.
const QStringList kClosingKeys = {"window.main.left", "window.main.top",  "artnet.net",
                                  "artnet.subnet",    "artnet.universe", "artnet.startaddress"};

class Lifecycle : public testsupport::AppFixture {
protected:
    // Shortcuts and menu enabling follow the active window, so each test waits until the main
    // window is active.
    void SetUp() override
    {
        AppFixture::SetUp();
        window->activateWindow();
        testsupport::waitUntil([this] { return QApplication::activeWindow() == window; });
    }
    // The save responder, network settings, log window and help windows are reset before the base
    // teardown so none of them carry into the next test.
    void TearDown() override
    {
        platform::setSaveFileResponder(nullptr);
        platform::netconfig::resetToDefaults();
        LogWindow::destroyInstance();
        closeHelpWindows();
        AppFixture::TearDown();
    }

    // The log only records while its checkbox is on; the assertion makes sure the line left the
    // log marked unsaved.
    void logLine(const QString &text)
    {
        window->CheckBoxLog->setChecked(true);
        window->appendTextToLog(text);
        ASSERT_TRUE(window->pLogIsDirty);
    }
    // Whatever question is asked, the stubbed dialog answers with the given button.
    void answerCloseDialog(const QString &button)
    {
        dialogs->answer = [button](const QString &, const QStringList &) { return button; };
    }
    int questionsAsked() const { return static_cast<int>(dialogs->messages.count(kQuestion)); }
    bool anyClosingKeyWritten() const
    {
        for (const QString &key : kClosingKeys)
            if (app->preferences->hasKey(key))
                return true;
        return false;
    }
    // A closed main window is one that is no longer visible.
    bool closed() const { return !window->isVisible(); }
};

TEST_F(Lifecycle, CleanLogClosesWithoutAQuestionAndWritesTheSettings)
{
    window->moveTo(130, 52);
    window->ArtNetSocket->setDMXdestinationNet(3);
    window->ArtNetSocket->setDMXdestinationSubnet(4);
    window->ArtNetSocket->setDMXdestinationUniverse(5);
    // The zero-based start address 100 is stored as 100, unchanged.
    app->ArtNetStartAddressZeroBased = 100;
    ASSERT_FALSE(anyClosingKeyWritten());

    ASSERT_TRUE(platform::chooseMenuItem(QStringLiteral("FileQuit")));
    EXPECT_TRUE(closed());
    EXPECT_EQ(questionsAsked(), 0);
    const struct {
        const char *key;
        int64_t value;
    } expected[] = {{"window.main.left", 130}, {"window.main.top", 52},       {"artnet.net", 3},
                    {"artnet.subnet", 4},      {"artnet.universe", 5},        {"artnet.startaddress", 100}};
    for (const auto &e : expected)
        EXPECT_EQ(prefs().integerValue(QLatin1String(e.key)), e.value) << e.key;
}

struct CloseAnswer {
    const char *button;
    const char *savedTo; // nullptr: the save dialog is cancelled
    bool closes;
};

class DirtyLog : public Lifecycle, public ::testing::WithParamInterface<CloseAnswer> {};

TEST_P(DirtyLog, AsksAndActsOnTheAnswer)
{
    // One answer to the unsaved-log question, traced to whether the window closes, whether the
    // settings are written and what is saved.
    const CloseAnswer c = GetParam();
    QTemporaryDir dir;
    logLine(QStringLiteral("Blue lever 0.7"));
    answerCloseDialog(QLatin1String(c.button));
    // An empty path makes the stubbed save dialog behave as cancelled.
    const QString path = c.savedTo ? dir.filePath(QLatin1String(c.savedTo)) : QString();
    platform::setSaveFileResponder([path](const QString &, const QString &) { return path; });

    platform::chooseMenuItem(QStringLiteral("FileQuit"));
    EXPECT_EQ(questionsAsked(), 1);
    EXPECT_EQ(closed(), c.closes);
    EXPECT_EQ(anyClosingKeyWritten(), c.closes);
    // The dirty flag stays set after every answer, even after a save.
    EXPECT_TRUE(window->pLogIsDirty);
    if (c.savedTo) {
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll().contains("Blue lever 0.7"));
    }
    // After a refusal, quitting again must ask again and honour a new answer.
    if (!c.closes) {
        // The next quit asks again.
        answerCloseDialog(QStringLiteral("Don't Save"));
        platform::chooseMenuItem(QStringLiteral("FileQuit"));
        EXPECT_EQ(questionsAsked(), 2);
        EXPECT_TRUE(closed());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DirtyLog,
                         ::testing::Values(CloseAnswer{"Cancel", nullptr, false},
                                           CloseAnswer{"Don't Save", nullptr, true},
                                           CloseAnswer{"Save", "saved.txt", true},
                                           // The log reached no file: the window stays
                                           // open rather than lose it.
                                           CloseAnswer{"Save", nullptr, false}));

// Ctrl+Q, the window manager's close and the Windows menu's Close each ask once; with Cancel
// answered every time, the window stays open and nothing is written.
TEST_F(Lifecycle, EveryWayOfClosingAsksTheSameQuestion)
{
    logLine(QStringLiteral("Master contactor off"));
    answerCloseDialog(QStringLiteral("Cancel"));

    // The Quit shortcut.
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, QString(), false, 1);
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier, QString(), false, 1);
    EXPECT_EQ(questionsAsked(), 1);
    // The window manager's close.
    window->close();
    EXPECT_EQ(questionsAsked(), 2);
    // The Windows menu's Close command, reached by code.
    window->_WindowsClose_Action();
    EXPECT_EQ(questionsAsked(), 3);
    EXPECT_FALSE(closed());
    EXPECT_FALSE(anyClosingKeyWritten());
}

// Closing the main window also closes the log and About windows. Each records its place first: the
// log window its top-left and the About window at least its width.
TEST_F(Lifecycle, SecondaryWindowsCloseFirstAndStoreTheirPlaces)
{
    LogWindow::instance().moveTo(300, 200);
    window->BevelButtonOpenAboutInNewWindow->click();
    ASSERT_TRUE(app->windowIsOpenLog);
    ASSERT_TRUE(app->windowIsOpenAbout);
    // QPointer turns null when its widget is deleted, so it shows when the deferred deletion has
    // happened.
    const QPointer<QWidget> logWindow = &LogWindow::instance();
    const QPointer<QWidget> aboutWindow = &AboutWindow::instance();

    platform::chooseMenuItem(QStringLiteral("FileQuit"));
    ASSERT_TRUE(closed());
    EXPECT_FALSE(app->windowIsOpenLog);
    EXPECT_FALSE(app->windowIsOpenAbout);
    EXPECT_EQ(prefs().integerValue(QStringLiteral("window.log.left")), 300);
    EXPECT_EQ(prefs().integerValue(QStringLiteral("window.log.top")), 200);
    EXPECT_TRUE(prefs().hasKey(QStringLiteral("window.about.width")));
    // Both are released as every closed window is: by deferred deletion, which the end of
    // the run carries out once the event loop has stopped.
    EXPECT_FALSE(logWindow.isNull());
    // Runs the pending deleteLater requests now, as a running event loop would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(logWindow.isNull());
    EXPECT_TRUE(aboutWindow.isNull());
}

// ---- Blackout --------------------------------------------------------------------------

// A LanBox on 127.0.0.2 with a receive buffer deep enough for the whole blackout,
// which arrives in one burst before the test reads any of it.
class LanBoxPeer {
public:
    // Finds a port that is free on our address by binding a probe to port 0, then binds the peer
    // address on that same port. It tries up to 50 times, because the port may already be taken on
    // the peer address. ok() stays false if every try fails.
    LanBoxPeer()
    {
        for (int attempt = 0; attempt < 50 && !ok_; ++attempt) {
            QUdpSocket probe;
            if (!probe.bind(QHostAddress(loopback::kOurAddress), 0, QAbstractSocket::DontShareAddress))
                continue;
            const quint16 port = probe.localPort();
            probe.close();
            ok_ = socket_.bind(QHostAddress(loopback::kPeerAddress), port, QAbstractSocket::DontShareAddress);
        }
        // 1 << 22 asks for a 4 MiB buffer, so the 512-datagram burst is held until the test reads
        // it.
        socket_.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 22);
        // Each readyRead drains every waiting datagram into received, in the order of arrival.
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            while (socket_.hasPendingDatagrams())
                received.append(socket_.receiveDatagram().data());
        });
    }
    bool ok() const { return ok_; }
    int port() const { return socket_.localPort(); }
    bool waitForCount(int count)
    {
        return loopback::spinUntil([&] { return received.size() >= count; });
    }
    QList<QByteArray> received;

private:
    QUdpSocket socket_;
    bool ok_ = false;
};

class Blackout : public Lifecycle {
protected:
    // Our socket binds 127.0.0.1 on the LanBox's port, as a LanBox answers on its own.
    std::unique_ptr<LanBoxPeer> connectLanBox()
    {
        auto lanbox = std::make_unique<LanBoxPeer>();
        if (!lanbox->ok())
            return nullptr;
        cQFLanBoxUDPsocket *socket = window->LanBoxSocket;
        socket->setBindAddress(loopback::kOurAddress);
        socket->setPort(lanbox->port());
        socket->setDestinationAddress(loopback::kPeerAddress);
        socket->Connect();
        return socket->IsConnected() ? std::move(lanbox) : nullptr;
    }
    // Big-endian 16-bit fields: bytes 8 and 9 give the channel, so 0x01 0x00 means 256, and bytes
    // 2 and 3 give the sequence number.
    static int channelOf(const QByteArray &d) { return (uint8_t(d[8]) << 8) | uint8_t(d[9]); }
    static int sequenceOf(const QByteArray &d) { return (uint8_t(d[2]) << 8) | uint8_t(d[3]); }
};

// Closing with the LanBox active sends one zero-valued datagram per channel, for channels 1 to 512
// in order, and then disconnects.
TEST_F(Blackout, LanBoxChannelsGoToZeroInOrderThenItDisconnects)
{
    auto lanbox = connectLanBox();
    ASSERT_NE(lanbox, nullptr);
    window->outputStatus = MainWindow::lanBoxOutput;

    platform::chooseMenuItem(QStringLiteral("FileQuit"));
    ASSERT_TRUE(closed());
    EXPECT_FALSE(window->LanBoxSocket->IsConnected());
    ASSERT_TRUE(lanbox->waitForCount(512));
    // After settling, exactly 512 datagrams must have arrived, so none were repeated.
    loopback::settle();
    ASSERT_EQ(lanbox->received.size(), 512);
    for (int i = 0; i < 512; ++i) {
        const QByteArray d = lanbox->received.at(i);
        ASSERT_EQ(d.size(), cQFLanBoxUDPsocket::kDatagramLength);
        EXPECT_EQ(channelOf(d), i + 1);
        EXPECT_EQ(uint8_t(d[cQFLanBoxUDPsocket::kValueOffset]), 0) << "channel " << i + 1;
    }
}

TEST_F(Blackout, LanBoxBlackoutStopsAtTheFirstErrorAndStillDisconnects)
{
    auto lanbox = connectLanBox();
    ASSERT_NE(lanbox, nullptr);
    window->outputStatus = MainWindow::lanBoxOutput;
    window->LanBoxSocket->setDMXvalue(5, 9);
    ASSERT_TRUE(lanbox->waitForCount(1));
    // The first write carries sequence number 'before'.
    const int before = sequenceOf(lanbox->received.first());

    // Every write now fails at once.
    window->LanBoxSocket->setDestinationAddress(QStringLiteral("not an address"));
    platform::chooseMenuItem(QStringLiteral("FileQuit"));
    ASSERT_TRUE(closed());
    EXPECT_FALSE(window->LanBoxSocket->IsConnected());

    // The sequence number counts every write tried: the blackout tried exactly one.
    window->LanBoxSocket->setDestinationAddress(loopback::kPeerAddress);
    window->LanBoxSocket->Connect();
    window->LanBoxSocket->setDMXvalue(6, 9);
    ASSERT_TRUE(lanbox->waitForCount(2));
    // The failed blackout write took before + 1, so this write must carry before + 2; any other
    // write the blackout tried would push it higher.
    EXPECT_EQ(sequenceOf(lanbox->received.last()), before + 2);
}

// With no output active nothing is sent and the socket stays connected, yet the closing settings
// are still written.
TEST_F(Blackout, LanBoxThatIsNotTheActiveOutputGetsNothing)
{
    auto lanbox = connectLanBox();
    ASSERT_NE(lanbox, nullptr);
    window->outputStatus = MainWindow::noOutput;
    platform::chooseMenuItem(QStringLiteral("FileQuit"));
    ASSERT_TRUE(closed());
    loopback::settle();
    EXPECT_TRUE(lanbox->received.isEmpty());
    EXPECT_TRUE(window->LanBoxSocket->IsConnected());
    EXPECT_TRUE(prefs().hasKey(QStringLiteral("window.main.left")));
}

// The socket is set up but never connected, so an active LanBox output must still send nothing at
// close.
TEST_F(Blackout, ActiveLanBoxThatIsNotConnectedGetsNothing)
{
    LanBoxPeer lanbox;
    ASSERT_TRUE(lanbox.ok());
    window->LanBoxSocket->setBindAddress(loopback::kOurAddress);
    window->LanBoxSocket->setPort(lanbox.port());
    window->LanBoxSocket->setDestinationAddress(loopback::kPeerAddress);
    window->outputStatus = MainWindow::lanBoxOutput;
    platform::chooseMenuItem(QStringLiteral("FileQuit"));
    ASSERT_TRUE(closed());
    loopback::settle();
    EXPECT_TRUE(lanbox.received.isEmpty());
}

TEST_F(Blackout, ArtNetSendsAWholeZeroFrameBeforeTheCloseReturns)
{
    auto node = loopback::peerOnFreePort();
    ASSERT_NE(node, nullptr);
    platform::netconfig::setBindAddress(loopback::kOurAddress);
    platform::netconfig::setArtNetPort(node->port());
    platform::netconfig::setArtNetBroadcastAddress(loopback::kBroadcastAddress);
    cQFArtNetSocket_monoport *socket = window->ArtNetSocket;
    socket->connect();
    ASSERT_TRUE(socket->IsConnected());
    // A poll reply from the node gives the socket its single destination to choose.
    node->send(fixtures::pollReply({}));
    ASSERT_TRUE(loopback::spinUntil([socket] { return socket->DMXdestinationCount() == 1; }));
    socket->setDMXdestinationIndex(0);
    window->outputStatus = MainWindow::artNetOutput;
    app->ArtNetStartAddressZeroBased = 100;

    // The clock stands still, so every frame after the first is held back by the pacing,
    // and the deferred send never runs here: only the close itself can get the blackout
    // frame out before the application ends.
    socket->setClock([] { return int64_t(1'000'000'000); });
    int deferred = 0;
    socket->setDeferredCall([&deferred](int, std::function<void()>) { ++deferred; });
    // The first call sends a frame; the second is held by the pacing, which leaves a frame
    // pending.
    socket->setDMXvalues(101, QByteArray(24, char(200)));
    socket->setDMXvalues(101, QByteArray(24, char(200)));
    ASSERT_TRUE(socket->isFramePending());

    platform::chooseMenuItem(QStringLiteral("FileQuit"));
    ASSERT_TRUE(closed());
    EXPECT_FALSE(socket->isFramePending());

    // Art-Net's ArtDmx opcode; each such frame is an 18-byte header followed by the 512 channel
    // values.
    constexpr uint16_t kOpDmx = 0x5000;
    ASSERT_TRUE(loopback::spinUntil([&] {
        const QList<QByteArray> frames = node->withOpCode(kOpDmx);
        return !frames.isEmpty() && frames.last().mid(18) == QByteArray(512, '\0');
    }));
    const QList<QByteArray> frames = node->withOpCode(kOpDmx);
    const QByteArray last = frames.last();
    ASSERT_EQ(last.size(), 18 + 512);
    EXPECT_EQ(last.mid(18), QByteArray(512, '\0'));
    // The start address is still written at close.
    EXPECT_EQ(prefs().integerValue(QStringLiteral("artnet.startaddress")), 100);
}

} // namespace
