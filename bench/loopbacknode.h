#pragma once
// What the benchmarks share: process CPU time, and a node on loopback that our Art-Net
// socket polls and sends to. Our socket binds 127.0.0.1, the node 127.0.0.2, both on
// one free port; polls go to the loopback broadcast address, where the node listens
// too. Nothing leaves the loopback range.

#include "platform/netconfig.h"

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <ctime>

namespace bench {

inline constexpr auto kOurAddress = "127.0.0.1";
inline constexpr auto kNodeAddress = "127.0.0.2";
inline constexpr auto kBroadcastAddress = "127.255.255.255";

inline double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// An ArtPollReply of a node at 127.0.0.2 whose port 0 outputs DMX on universe 0.
inline QByteArray nodeReply()
{
    QByteArray b("Art-Net", 8);
    b += QByteArray("\x00\x21", 2);
    b += QByteArray("\x7f\x00\x00\x02", 4);
    b += QByteArray(239 - b.size(), '\0');
    b[174] = char(0x80);
    return b;
}

// Binds node to the node address, and polls to the broadcast address, on a port that is
// free on both addresses, and points the network configuration at them. Answers the
// port, 0 when none could be had.
inline int bindNode(QUdpSocket &node, QUdpSocket &polls)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        QUdpSocket probe;
        probe.bind(QHostAddress(kOurAddress), 0, QAbstractSocket::DontShareAddress);
        const int port = probe.localPort();
        probe.close();
        if (node.bind(QHostAddress(kNodeAddress), port, QAbstractSocket::DontShareAddress)
            && polls.bind(QHostAddress(kBroadcastAddress), port,
                          QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
            platform::netconfig::setBindAddress(kOurAddress);
            platform::netconfig::setArtNetPort(port);
            platform::netconfig::setArtNetBroadcastAddress(kBroadcastAddress);
            return port;
        }
        node.close();
    }
    return 0;
}

// Answers every ArtPoll that reaches polls with reply, sent from node as a node does.
inline void answerPolls(QUdpSocket &polls, QUdpSocket &node, const QByteArray &reply)
{
    QObject::connect(&polls, &QUdpSocket::readyRead, [&polls, &node, reply] {
        while (polls.hasPendingDatagrams()) {
            const QNetworkDatagram d = polls.receiveDatagram();
            const QByteArray b = d.data();
            if (b.size() >= 10 && uint8_t(b[8]) == 0x00 && uint8_t(b[9]) == 0x20)
                node.writeDatagram(reply, d.senderAddress(), node.localPort());
        }
    });
}

} // namespace bench
