#include "platform/udpsocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

using platform::UDPSocket;
namespace socketerror = platform::socketerror;

namespace {

bool spinUntil(const std::function<bool()> &done, int limitMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void settle(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Errors {
    QList<int> codes;
    explicit Errors(UDPSocket &s)
    {
        s.Error.bind([this](int code, const QString &) { codes << code; });
    }
};

} // namespace

TEST(UDPSocket, BindsReportsPortAndCloses)
{
    UDPSocket s;
    s.setBindAddress("127.0.0.1");
    s.setPort(0);
    EXPECT_FALSE(s.IsConnected());
    s.Connect();
    ASSERT_TRUE(s.IsConnected());
    EXPECT_GT(s.Port(), 0);
    EXPECT_EQ(s.LastErrorCode(), 0);
    EXPECT_EQ(s.LocalAddress(), "127.0.0.1");
    s.Close();
    EXPECT_FALSE(s.IsConnected());
}

TEST(UDPSocket, LocalAddressOfAnUnboundSocketIsARealInterface)
{
    UDPSocket s;
    s.setBindAddress("0.0.0.0");
    EXPECT_NE(s.LocalAddress(), "0.0.0.0");
    EXPECT_EQ(s.LocalAddress("127.255.255.255"), "127.0.0.1"); // the route to loopback leaves by lo
    // A route lookup (an unsent, connected probe socket): nothing leaves the machine.
    EXPECT_NE(s.LocalAddress("2.255.255.255"), "0.0.0.0");
}

TEST(UDPSocket, SendsAndReadsWithSender)
{
    UDPSocket a, b;
    a.setBindAddress("127.0.0.1");
    b.setBindAddress("127.0.0.1");
    a.Connect();
    b.Connect();
    int events = 0;
    b.DataAvailable.bind([&] { ++events; });
    ASSERT_TRUE(a.Write("127.0.0.1", b.Port(), "one"));
    ASSERT_TRUE(a.Write("127.0.0.1", b.Port(), "two"));
    ASSERT_TRUE(spinUntil([&] { return events > 0; }));
    const platform::Datagram d = b.Read();
    EXPECT_EQ(d.data, "one");
    EXPECT_EQ(d.address, QHostAddress("127.0.0.1"));
    EXPECT_EQ(d.port, a.Port());
    ASSERT_TRUE(spinUntil([&] { return b.PacketsAvailable(); }));
    EXPECT_EQ(b.Read().data, "two");
}

TEST(UDPSocket, DataLeftQueuedIsOfferedAgain)
{
    UDPSocket a, b;
    a.setBindAddress("127.0.0.1");
    b.setBindAddress("127.0.0.1");
    a.Connect();
    b.Connect();
    QList<QByteArray> got;
    // A handler that takes one datagram per event.
    b.DataAvailable.bind([&] { got << b.Read().data; });
    for (const char *text : {"1", "2", "3"})
        a.Write("127.0.0.1", b.Port(), text);
    ASSERT_TRUE(spinUntil([&] { return got.size() == 3; }));
    settle();
    EXPECT_EQ(got, (QList<QByteArray>{"1", "2", "3"}));
}

// Bursts as nodes send them (two answers to one poll, one answer per bind index) read by
// a handler that takes one datagram and leaves: every datagram must still be delivered,
// in order, burst after burst, under the event dispatcher the program really runs on.
TEST(UDPSocket, BurstsReadOneAtATimeAreAllDelivered)
{
    UDPSocket b;
    b.setBindAddress("127.0.0.1");
    b.Connect();
    ASSERT_TRUE(b.IsConnected());
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress("127.0.0.2"), 0));
    QList<QByteArray> got;
    b.DataAvailable.bind([&] { got << b.Read().data; });

    QList<QByteArray> sent;
    for (int round = 0; round < 24; ++round) {
        const int burst = 1 + round % 8;
        for (int i = 0; i < burst; ++i) {
            sent << QByteArray::number(round * 10 + i);
            peer.writeDatagram(sent.last(), QHostAddress("127.0.0.1"), static_cast<quint16>(b.Port()));
        }
        ASSERT_TRUE(spinUntil([&] { return got.size() == sent.size(); }, 3000))
            << "round " << round << ": " << got.size() << " of " << sent.size() << " delivered";
        settle(20); // a pause between bursts, as between polls
    }
    EXPECT_EQ(got, sent);
}

// A flood is handed over in batches: what the event loop queued meanwhile runs between
// them, and the reader still gets every datagram without waiting for a new arrival.
TEST(UDPSocket, AFloodIsDeliveredInBatchesThatLetTheEventLoopRun)
{
    UDPSocket b;
    b.setBindAddress("127.0.0.1");
    b.Connect();
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress("127.0.0.2"), 0));
    const int total = 3 * UDPSocket::kBatchSize - 10;
    int delivered = 0;
    int deliveredWhenQueuedCallRan = -1;
    b.DataAvailable.bind([&] {
        if (delivered == 0)
            QTimer::singleShot(0, [&] { deliveredWhenQueuedCallRan = delivered; });
        while (b.PacketsAvailable())
            delivered += !b.Read().address.isNull();
    });
    for (int i = 0; i < total; ++i)
        peer.writeDatagram(QByteArray(16, 'x'), QHostAddress("127.0.0.1"), static_cast<quint16>(b.Port()));
    ASSERT_TRUE(spinUntil([&] { return delivered == total; }));
    EXPECT_EQ(deliveredWhenQueuedCallRan, UDPSocket::kBatchSize);
    settle();
    EXPECT_EQ(delivered, total);
    EXPECT_FALSE(b.PacketsAvailable());
}

TEST(UDPSocket, BroadcastAndOwnDatagrams)
{
    UDPSocket s;
    s.setBindAddress("0.0.0.0");
    s.Connect();
    ASSERT_TRUE(s.IsConnected());
    // On Linux a broadcast to our own port comes back; by design it is not read.
    ASSERT_TRUE(s.Write("127.255.255.255", s.Port(), "echo"));
    settle();
    EXPECT_TRUE(s.Read().address.isNull());

    UDPSocket echo;
    echo.setBindAddress("0.0.0.0");
    echo.setSendToSelf(true);
    echo.Connect();
    ASSERT_TRUE(echo.Write("127.255.255.255", echo.Port(), "echo"));
    ASSERT_TRUE(spinUntil([&] { return echo.PacketsAvailable(); }));
    EXPECT_EQ(echo.Read().data, "echo");
}

TEST(UDPSocket, ErrorsAreQueuedAndNeverZero)
{
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress("127.0.0.1"), 0));

    UDPSocket s;
    Errors errors(s);
    s.setBindAddress("127.0.0.1");
    s.setPort(holder.localPort());
    s.Connect();
    EXPECT_FALSE(s.IsConnected());
    EXPECT_EQ(s.LastErrorCode(), socketerror::kAddressInUse);
    EXPECT_TRUE(errors.codes.isEmpty()); // not from inside Connect
    ASSERT_TRUE(spinUntil([&] { return !errors.codes.isEmpty(); }));
    EXPECT_EQ(errors.codes, QList<int>{socketerror::kAddressInUse});

    // A later success clears the code.
    s.setPort(0);
    s.Connect();
    EXPECT_EQ(s.LastErrorCode(), 0);

    for (const char *bad : {"not.an.address", "127.0.0", "127.1", "127.0.0.1.1", "127.0.0.256", " "}) {
        s.Write(bad, 4000, "x");
        EXPECT_EQ(s.LastErrorCode(), socketerror::kInvalidAddress) << bad;
    }
    s.Write("127.0.0.1", 70000, "x");
    EXPECT_EQ(s.LastErrorCode(), socketerror::kInvalidPort);
    s.Write("127.0.0.1", s.Port(), "x");
    EXPECT_EQ(s.LastErrorCode(), 0);
    s.setPort(-1);
    s.Connect();
    EXPECT_EQ(s.LastErrorCode(), socketerror::kInvalidPort);
    settle();
    for (int code : errors.codes)
        EXPECT_NE(code, 0);

    // Qt's ConnectionRefusedError is 0; ours is not.
    EXPECT_NE(socketerror::fromQt(QAbstractSocket::ConnectionRefusedError), 0);
    EXPECT_EQ(socketerror::fromQt(QAbstractSocket::UnknownSocketError), socketerror::kUnknownSocketError);
}

// Qt's socket keeps the first error it met for as long as it lives: a failed bind must
// not speak for a later send.
TEST(UDPSocket, ASendErrorAfterAFailedBindIsTheSendsOwn)
{
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress("127.0.0.1"), 0));

    UDPSocket s;
    QList<int> codes;
    QList<QString> messages;
    s.Error.bind([&](int code, const QString &message) {
        codes << code;
        messages << message;
    });
    s.setBindAddress("127.0.0.1");
    s.setPort(holder.localPort());
    s.Connect();
    ASSERT_EQ(s.LastErrorCode(), socketerror::kAddressInUse);
    ASSERT_TRUE(spinUntil([&] { return !codes.isEmpty(); }));

    holder.close();
    s.Connect();
    ASSERT_TRUE(s.IsConnected());
    ASSERT_EQ(s.LastErrorCode(), 0);

    // Larger than any IPv4 UDP payload: the system refuses it, and nothing leaves.
    const QByteArray tooLarge(65508, 'x');
    EXPECT_FALSE(s.Write("127.0.0.1", s.Port(), tooLarge));
    const int tooLargeCode = socketerror::fromQt(QAbstractSocket::DatagramTooLargeError);
    EXPECT_EQ(s.LastErrorCode(), tooLargeCode);
    ASSERT_TRUE(spinUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes.last(), tooLargeCode);
    EXPECT_NE(messages.last().toStdString(), messages.first().toStdString());

    // The same after a send error: a new bind starts with a clean socket.
    s.Close();
    s.Connect();
    ASSERT_TRUE(s.IsConnected());
    EXPECT_FALSE(s.Write("127.0.0.1", s.Port(), tooLarge));
    EXPECT_EQ(s.LastErrorCode(), tooLargeCode);
}

TEST(UDPSocket, NoErrorDeliveredWhileAnErrorHandlerRuns)
{
    UDPSocket s;
    s.setBindAddress("127.0.0.1");
    s.Connect();
    int delivered = 0;
    s.Error.bind([&](int, const QString &) {
        ++delivered;
        // Stands for a modal message box: further errors arrive while it is open.
        s.Write("bad", 1, "x");
        settle(30);
    });
    s.Write("bad", 1, "x");
    settle(100);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(s.LastErrorCode(), socketerror::kInvalidAddress);
}

TEST(UDPSocket, NotConnectedSendsNothingSilently)
{
    UDPSocket s;
    Errors errors(s);
    EXPECT_FALSE(s.Write("127.0.0.1", 9, "x"));
    EXPECT_FALSE(s.PacketsAvailable());
    EXPECT_TRUE(s.Read().address.isNull());
    settle();
    EXPECT_TRUE(errors.codes.isEmpty());
    EXPECT_EQ(s.LastErrorCode(), 0);
}
