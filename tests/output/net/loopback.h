#pragma once
// Loopback fixtures shared by the network tests: a spin of the event loop until a
// condition holds, a free port, and a peer socket that plays an Art-Net node or a LanBox.
//
// Addresses: our sockets bind 127.0.0.1 and the peers 127.0.0.2 / 127.0.0.3 on the SAME
// port, as Art-Net nodes all listen on one port; polls go to the loopback broadcast
// address, which every peer hears as nodes hear the network's broadcast. Nothing leaves
// the loopback range.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <functional>
#include <memory>

namespace loopback {

inline const QString kOurAddress = QStringLiteral("127.0.0.1");
inline const QString kPeerAddress = QStringLiteral("127.0.0.2");
inline const QString kSecondPeerAddress = QStringLiteral("127.0.0.3");
inline const QString kBroadcastAddress = QStringLiteral("127.255.255.255");

// Runs the event loop until done() or a generous safety limit; answers done().
// The limit only keeps a failing test from hanging: nothing is asserted about time.
inline bool spinUntil(const std::function<bool()> &done, int limitMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Lets queued calls and pending datagrams be handled, for checks that nothing happens.
inline void settle(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// How a datagram reached a peer: sent to its own address, or to the loopback broadcast
// address (which every peer hears).
enum class Via { Any, Direct, Broadcast };

// A peer on address:port recording every datagram it receives, sent to its address or
// to the loopback broadcast address. Linux hands a broadcast only to sockets bound to the
// broadcast address (or to any), never to one bound to a unicast address, so the socket
// that read a datagram tells how it was addressed.
class Peer {
public:
    Peer(const QString &address, int port) : address_(address)
    {
        ok_ = socket_.bind(QHostAddress(address), static_cast<quint16>(port), QAbstractSocket::DontShareAddress)
              && broadcast_.bind(QHostAddress(kBroadcastAddress), static_cast<quint16>(port),
                                 QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
        for (QUdpSocket *s : {&socket_, &broadcast_})
            QObject::connect(s, &QUdpSocket::readyRead, [this, s] {
                while (s->hasPendingDatagrams()) {
                    received.append(s->receiveDatagram());
                    (s == &broadcast_ ? viaBroadcast : direct).append(received.last());
                    if (answer)
                        answer(received.last().data());
                }
            });
    }
    bool ok() const { return ok_; }
    int port() const { return socket_.localPort(); }
    QString address() const { return address_; }

    void send(const QByteArray &bytes, const QString &to = kOurAddress)
    {
        socket_.writeDatagram(bytes, QHostAddress(to), socket_.localPort());
    }
    bool waitForCount(int count, int limitMs = 5000)
    {
        return spinUntil([&] { return received.size() >= count; }, limitMs);
    }
    // Datagrams received (by the given way) whose bytes 8-9 carry the given wire op code.
    QList<QByteArray> withOpCode(uint16_t wire, Via via = Via::Any) const
    {
        QList<QByteArray> out;
        for (const QNetworkDatagram &d : via == Via::Any ? received : via == Via::Direct ? direct : viaBroadcast) {
            const QByteArray b = d.data();
            if (b.size() >= 10 && (uint8_t(b[8]) | (uint8_t(b[9]) << 8)) == wire)
                out << b;
        }
        return out;
    }

    QList<QNetworkDatagram> received;     // all, in the order read
    QList<QNetworkDatagram> direct;       // sent to the peer's own address
    QList<QNetworkDatagram> viaBroadcast; // sent to the broadcast address
    // When set, run for every datagram received: a peer that plays a node answers here.
    std::function<void(const QByteArray &)> answer;

private:
    QString address_;
    QUdpSocket socket_;
    QUdpSocket broadcast_;
    bool ok_ = false;
};

// A port free on every loopback address we use, with a peer already bound on it.
inline std::unique_ptr<Peer> peerOnFreePort(const QString &peerAddress = kPeerAddress)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        QUdpSocket probe;
        if (!probe.bind(QHostAddress(kOurAddress), 0, QAbstractSocket::DontShareAddress))
            continue;
        const int port = probe.localPort();
        probe.close();
        auto peer = std::make_unique<Peer>(peerAddress, port);
        if (peer->ok())
            return peer;
    }
    return nullptr;
}

} // namespace loopback
