// The Art-Net socket under a flood: another controller sends a mix of polls, packets we
// do not handle, broken packets and node replies as fast as it can for 3 s, while a
// 10 ms timer stands for the window's own events. Prints how many datagrams were
// handled and how late the timer ran. Loopback only: our socket on 127.0.0.1, the flood
// from 127.0.0.3, polls and our answers at the loopback broadcast address.
#include "loopbacknode.h"
#include "output/net/artnetsocket.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kFloodMs = 3000;
constexpr int kTickMs = 10;

QByteArray withOp(uint16_t op, int size)
{
    QByteArray b("Art-Net", 8);
    b += char(op & 0xff);
    b += char(op >> 8);
    b += char(0);
    b += char(14);
    b.resize(std::max(size, 12), '\0');
    return b;
}

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QUdpSocket node, polls;
    const int port = bench::bindNode(node, polls);
    if (!port) {
        std::printf("Art-Net flood: no free loopback port\n");
        return 0;
    }
    cQFArtNetSocket_monoport socket;
    std::atomic<long> handled{0};
    socket.debugArtNetPacketReceived.bind([&](artnet::opCode, const QByteArray &) {
        ++handled;
        return false;
    });
    socket.connect();

    const std::vector<QByteArray> mix{
        QByteArray(11, 'x'),      // not Art-Net
        withOp(0x9999, 40),       // an op code we do not know
        withOp(0x2000, 14),       // a poll: answered
        withOp(0x2100, 100),      // a reply cut short
        bench::nodeReply(),       // a node
        withOp(0x5000, 530),      // another controller's frame
    };
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread flood([&] {
        QUdpSocket out;
        out.bind(QHostAddress("127.0.0.3"), 0);
        size_t i = 0;
        while (!stop) {
            if (out.writeDatagram(mix[i++ % mix.size()], QHostAddress(bench::kOurAddress), quint16(port)) > 0)
                ++sent;
        }
    });

    std::vector<double> lateMs;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    int64_t due = platform::microseconds() + kTickMs * 1000;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const int64_t now = platform::microseconds();
        lateMs.push_back((now - due) / 1000.0);
        due = now + kTickMs * 1000;
    });
    tick.start(kTickMs);
    const double cpuBefore = threadCpuSeconds();
    QTimer::singleShot(kFloodMs, [&] { stop = true; });
    QTimer::singleShot(kFloodMs + 500, &app, &QCoreApplication::quit);
    app.exec();
    flood.join();
    const double cpu = threadCpuSeconds() - cpuBefore;

    std::sort(lateMs.begin(), lateMs.end());
    const auto at = [&](double q) { return lateMs.empty() ? 0.0 : lateMs[size_t(q * (lateMs.size() - 1))]; };
    const long artNetSent = sent * 5 / 6; // all but the non-Art-Net sixth reach the receive loop
    std::printf("Art-Net flood: %ld datagrams in %.1f s from one sender (%.0f per second)\n", long(sent),
                kFloodMs / 1000.0, sent * 1000.0 / kFloodMs);
    std::printf("   Art-Net datagrams handled: %ld of about %ld sent (%.2f); the rest dropped by the kernel\n",
                long(handled), artNetSent, artNetSent ? double(handled) / artNetSent : 0.0);
    std::printf("   left unread at the end: %s\n", socket.PacketsAvailable() ? "some" : "none");
    std::printf("   10 ms timer during the flood: %zu ticks of %d; lateness median %.2f ms, 99th %.2f ms, max %.2f ms\n",
                lateMs.size(), (kFloodMs + 500) / kTickMs, at(0.5), at(0.99), lateMs.empty() ? 0.0 : lateMs.back());
    std::printf("   main thread CPU: %.2f s, %.1f us per datagram handled\n", cpu,
                handled ? cpu * 1e6 / double(handled) : 0.0);
    std::printf("   node listed: %s\n", socket.nodeCount() == 1 ? "yes" : "no");
    return 0;
}
