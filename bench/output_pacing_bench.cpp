// Art-Net output pacing on loopback: the board changes a level 1000 times a second for
// 5 s; a peer socket playing the node records every ArtDmx. Prints frames per second,
// the gaps between frames, the longest wait from a change to the frame that carries it,
// and the CPU time of one setDMXvalues call. Figures only.
//
// Traffic: our socket on 127.0.0.1, the node on 127.0.0.2, both on a free port.
#include "output/net/artnetsocket.h"
#include "platform/clock.h"
#include "loopbacknode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kChangesPerSecond = 1000;
constexpr int kSeconds = 5;
constexpr auto kNode = bench::kNodeAddress;

struct Frame {
    int64_t atUs;
    uint32_t change; // the last change the frame carries
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    QUdpSocket node, polls;
    if (!bench::bindNode(node, polls)) {
        std::printf("Art-Net output pacing: no free loopback port\n");
        return 0;
    }
    node.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(4 << 20));

    cQFArtNetSocket_monoport socket;
    socket.connect();
    socket.handlePacket(bench::nodeReply(), QHostAddress(kNode));
    if (!socket.IsConnected() || socket.DMXdestinationIndex() != 0) {
        std::printf("Art-Net output pacing: socket not ready\n");
        return 0;
    }

    bench::answerPolls(polls, node, bench::nodeReply());
    std::vector<int64_t> changeAt{0}; // change n (from 1) made at changeAt[n]
    std::vector<Frame> frames;
    QObject::connect(&node, &QUdpSocket::readyRead, [&] {
        while (node.hasPendingDatagrams()) {
            const QNetworkDatagram dg = node.receiveDatagram();
            const QByteArray d = dg.data();
            if (d.size() != 530 || uint8_t(d[8]) != 0x00 || uint8_t(d[9]) != 0x50)
                continue;
            const auto *c = reinterpret_cast<const uint8_t *>(d.constData() + 18);
            frames.push_back({platform::microseconds(), uint32_t(c[0]) << 24 | c[1] << 16 | c[2] << 8 | c[3]});
        }
    });

    // The changes: channels 1-4 carry the change's number.
    QTimer driver;
    driver.setTimerType(Qt::PreciseTimer);
    const int64_t start = platform::microseconds();
    const int64_t end = start + int64_t(kSeconds) * 1'000'000;
    int64_t next = start;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        const int64_t now = platform::microseconds();
        while (next <= now && next < end) { // catch up on late ticks, one change per millisecond
            const uint32_t n = uint32_t(changeAt.size());
            changeAt.push_back(platform::microseconds());
            const char v[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
            socket.setDMXvalues(1, QByteArray(v, 4));
            next += 1'000'000 / kChangesPerSecond;
        }
    });
    driver.start(1);
    QElapsedTimer wall;
    wall.start();
    while (platform::microseconds() < end + 100'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    driver.stop();
    const double seconds = (end - start) / 1e6;

    std::vector<int64_t> gaps;
    for (size_t i = 1; i < frames.size(); ++i)
        gaps.push_back(frames[i].atUs - frames[i - 1].atUs);
    std::sort(gaps.begin(), gaps.end());
    int64_t longestWait = 0;
    uint32_t carried = 0;
    for (const Frame &f : frames) {
        if (f.change > carried && f.change < changeAt.size())
            longestWait = std::max(longestWait, f.atUs - changeAt[carried + 1]);
        carried = std::max(carried, f.change);
    }
    const bool lastCarried = carried == changeAt.size() - 1;

    // CPU time of one call: while a frame is pending (the usual case under load) and when
    // the call itself sends a frame.
    constexpr int kPendingCalls = 200'000;
    socket.setDMXvalues(1, QByteArray(1, '\x01'));
    socket.setDMXvalues(1, QByteArray(1, '\x02')); // now pending: the event loop does not run below
    double t0 = bench::cpuSeconds();
    for (int i = 0; i < kPendingCalls; ++i)
        socket.setDMXvalues(1 + i % 24, QByteArray(1, char(i)));
    const double pendingNs = (bench::cpuSeconds() - t0) / kPendingCalls * 1e9;

    constexpr int kSendingCalls = 5'000;
    int64_t fake = platform::microseconds() + 25'000;
    socket.setClock([&] { return fake; });
    socket.flushPendingFrame();
    t0 = bench::cpuSeconds();
    for (int i = 0; i < kSendingCalls; ++i) {
        fake += 25'000;
        socket.setDMXvalues(1 + i % 24, QByteArray(1, char(i)));
    }
    const double sendingUs = (bench::cpuSeconds() - t0) / kSendingCalls * 1e6;

    std::printf("Art-Net output pacing (loopback, %d changes/s for %d s)\n", kChangesPerSecond, kSeconds);
    std::printf("   changes made: %zu; frames: %zu, %.1f per second\n", changeAt.size() - 1, frames.size(),
                frames.size() / seconds);
    if (!gaps.empty())
        std::printf("   gap between frames: min %.2f ms, median %.2f ms, max %.2f ms\n", gaps.front() / 1000.0,
                    gaps[gaps.size() / 2] / 1000.0, gaps.back() / 1000.0);
    std::printf("   longest wait from a change to its frame: %.2f ms; last change sent: %s\n", longestWait / 1000.0,
                lastCarried ? "yes" : "no");
    std::printf("   CPU per setDMXvalues: %.0f ns while a frame is pending, %.1f us when it sends one\n", pendingNs,
                sendingUs);
    return 0;
}
