// The Art-Net controller against a real node: the Debian `ola` daemon. Run by
// ola_interop.sh inside a network namespace of its own (2.0.0.1/8, joined by a veth pair
// to olad's namespace at 2.0.0.2/8); skipped anywhere else.
#include "output/net/artnetsocket.h"
#include "platform/netconfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <gtest/gtest.h>

namespace {

constexpr auto kOurAddress = "2.0.0.1";
constexpr auto kOlaAddress = "2.0.0.2";
constexpr auto kSecondNodeAddress = "2.0.0.3";
constexpr int kSecondNodeUniverse = 6; // of its two devices, the one with bind index 2

bool spinUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

bool inTestNamespace()
{
    // Only ever run where 2.0.0.1 is ours, i.e. inside the namespace the script made.
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a == QHostAddress(QString::fromLatin1(kOurAddress)))
            return true;
    return false;
}

// olad's view of a universe: the values its HTTP server reports.
QList<int> olaUniverse(int universe)
{
    QNetworkAccessManager http;
    QNetworkReply *reply = http.get(QNetworkRequest(
        QUrl(QStringLiteral("http://%1:9090/get_dmx?u=%2").arg(QString::fromLatin1(kOlaAddress)).arg(universe))));
    spinUntil([&] { return reply->isFinished(); }, 5000);
    QList<int> values;
    for (const QJsonValue &v : QJsonDocument::fromJson(reply->readAll()).object().value("dmx").toArray())
        values << v.toInt();
    reply->deleteLater();
    return values;
}

// The second node's log: one line per event (see tests/support/artnetnode.c).
QStringList secondNodeLog()
{
    QFile f(qEnvironmentVariable("SOLBARRA_SECOND_NODE_LOG"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Channels 1.. of the last frame the second node received for universe, as numbers.
QList<int> secondNodeFrame(int universe)
{
    const QStringList lines = secondNodeLog();
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QStringList f = it->split(QLatin1Char(' '));
        if (f.size() > 3 && f[1] == "dmx" && f[2].toInt() == universe) {
            QList<int> values;
            for (int i = 3; i < f.size(); ++i)
                values << f[i].toInt();
            return values;
        }
    }
    return {};
}

int secondNodeRepliesFrom(const QString &address)
{
    int n = 0;
    for (const QString &line : secondNodeLog())
        n += line.endsWith(QStringLiteral(" reply ") + address);
    return n;
}

bool inInteropRun()
{
    return !qEnvironmentVariableIsEmpty("SOLBARRA_OLA_INTEROP") && inTestNamespace();
}

} // namespace

TEST(OlaInterop, FramesReachOlad)
{
    if (!inInteropRun())
        GTEST_SKIP() << "run by tests/output/interop/ola_interop.sh inside its network namespace";
    const int olaUniverseNumber = qEnvironmentVariableIntValue("SOLBARRA_OLA_UNIVERSE");

    platform::netconfig::resetToDefaults(); // Art-Net port and broadcast as in real use
    cQFArtNetSocket_monoport socket;
    QStringList errors;
    socket.QFerror.bind([&](const QString &m, int n) { errors << QStringLiteral("%1 %2").arg(n).arg(m); });
    socket.returnShortName.bind([] { return QStringLiteral("Solbarra"); });
    socket.setDMXdestinationUniverse(olaUniverseNumber % 16);
    socket.connect();
    ASSERT_TRUE(socket.IsConnected());

    // olad answers our polls; its patched port carries the universe we want.
    ASSERT_TRUE(spinUntil([&] { return socket.DMXdestinationIndex() >= 0; }, 20000))
        << "no destination from olad; nodes: " << socket.nodeCount();
    EXPECT_EQ(socket.DMXdestinationIPaddress(), kOlaAddress);
    std::printf("destination: %s \"%s\" port %d universe %d\n", qPrintable(socket.DMXdestinationIPaddress()),
                qPrintable(socket.DMXdestinationName()), socket.DMXdestinationOutputNumber(), socket.DMXdestinationUniverse());

    socket.setDMXvalues(1, QByteArray("\x0b\x16\x21", 3));
    socket.setDMXvalues(4, QByteArray("\x2c", 1)); // within 25 ms: goes with the deferred frame
    ASSERT_TRUE(spinUntil([&] { return !socket.isFramePending(); }, 2000));
    QList<int> seen;
    spinUntil(
        [&] {
            seen = olaUniverse(olaUniverseNumber);
            return seen.size() >= 4 && seen.mid(0, 4) == QList<int>{11, 22, 33, 44};
        },
        10000);
    ASSERT_GE(seen.size(), 4);
    EXPECT_EQ(seen.mid(0, 4), (QList<int>{11, 22, 33, 44}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    socket.disconnect();
}

// Two nodes answer every poll, one of them with two replies at once: over many polls the
// controller keeps hearing both, its frames keep reaching olad, a port of the second node
// can be chosen, and polls from the node side are still answered.
TEST(OlaInterop, KeepsHearingSeveralNodes)
{
    if (!inInteropRun() || qEnvironmentVariableIsEmpty("SOLBARRA_SECOND_NODE_LOG"))
        GTEST_SKIP() << "run by tests/output/interop/ola_interop.sh inside its network namespace";
    const int olaUniverseNumber = qEnvironmentVariableIntValue("SOLBARRA_OLA_UNIVERSE");

    platform::netconfig::resetToDefaults();
    cQFArtNetSocket_monoport socket;
    QStringList errors;
    socket.QFerror.bind([&](const QString &m, int n) { errors << QStringLiteral("%1 %2").arg(n).arg(m); });
    socket.setDMXdestinationUniverse(olaUniverseNumber % 16);
    socket.connect();
    ASSERT_TRUE(socket.IsConnected());

    auto destinationsOf = [&](const QString &address) {
        QList<int> found;
        for (int i = 0; i < socket.DMXdestinationCount(); ++i)
            if (socket.DMXdestination(i).IPaddress == address)
                found << i;
        return found;
    };
    ASSERT_TRUE(spinUntil([&] { return socket.DMXdestinationIndex() >= 0 && destinationsOf(kSecondNodeAddress).size() == 2; },
                          20000))
        << "nodes: " << socket.nodeCount() << ", destinations: " << socket.DMXdestinationCount();
    ASSERT_EQ(socket.DMXdestinationIPaddress(), kOlaAddress);
    const int olaDestinations = destinationsOf(kOlaAddress).size();

    // Twelve seconds, six poll cycles: every level change reaches olad, and both nodes
    // stay listed with all their ports.
    QElapsedTimer running;
    running.start();
    for (int step = 1; running.elapsed() < 12000; ++step) {
        QByteArray levels;
        for (int k = 1; k <= 3; ++k)
            levels.append(static_cast<char>(k * step));
        socket.setDMXvalues(1, levels);
        QList<int> seen;
        ASSERT_TRUE(spinUntil(
            [&] {
                seen = olaUniverse(olaUniverseNumber);
                return seen.mid(0, 3) == QList<int>{step, 2 * step, 3 * step};
            },
            3000))
            << "step " << step << " at " << running.elapsed() << " ms: olad shows " << seen.mid(0, 3).size() << " values";
        EXPECT_EQ(destinationsOf(kSecondNodeAddress).size(), 2) << "at " << running.elapsed() << " ms";
        EXPECT_EQ(destinationsOf(kOlaAddress).size(), olaDestinations) << "at " << running.elapsed() << " ms";
        spinUntil([] { return false; }, 700);
    }

    // A port of the second node: chosen as an operator chooses a row, then the current
    // levels are sent to it, as the Connect page does.
    int chosen = -1;
    for (int i : destinationsOf(kSecondNodeAddress))
        if (socket.DMXdestination(i).universe == kSecondNodeUniverse)
            chosen = i;
    ASSERT_GE(chosen, 0);
    socket.setDMXdestinationIndex(chosen);
    socket.setDMXvalues(1, socket.DMXallChannelValues().left(3));
    const QList<int> current{socket.DMXchannelValue(1), socket.DMXchannelValue(2), socket.DMXchannelValue(3)};
    EXPECT_TRUE(spinUntil([&] { return secondNodeFrame(kSecondNodeUniverse).mid(0, 3) == current; }, 3000))
        << "the second node's universe " << kSecondNodeUniverse << " did not receive the current levels";

    // The second node polls every second: our answers keep coming.
    const int answered = secondNodeRepliesFrom(kOurAddress);
    EXPECT_GT(answered, 0);
    EXPECT_TRUE(spinUntil([&] { return secondNodeRepliesFrom(kOurAddress) > answered; }, 3000))
        << "no answer to the second node's polls after " << running.elapsed() << " ms";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    socket.disconnect();
}
