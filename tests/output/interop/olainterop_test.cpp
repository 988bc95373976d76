// The Art-Net controller against a real node: the Debian `ola` daemon. Run by
// ola_interop.sh inside a network namespace of its own (2.0.0.1/8, joined by a veth pair
// to olad's namespace at 2.0.0.2/8); skipped anywhere else.
#include "output/net/artnetsocket.h"
#include "platform/netconfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

} // namespace

TEST(OlaInterop, FramesReachOlad)
{
    if (qEnvironmentVariableIsEmpty("SOLBARRA_OLA_INTEROP") || !inTestNamespace())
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
