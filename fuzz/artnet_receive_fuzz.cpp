// Feeds any datagram to the Art-Net socket's receive path, as the receive loop hands it
// over: no input may crash it, read past the datagram or leave the tables inconsistent.
// The input is not copied, so AddressSanitizer sees every over-read.
#include "output/net/artnetsocket.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
int64_t fakeNow = 1'000'000'000;
cQFArtNetSocket_monoport *socket = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "artnet_receive_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // Never connected: replies to polls are built but nothing is sent.
    socket = new cQFArtNetSocket_monoport;
    socket->debugMode = true; // walk the diagnostic paths too
    socket->setClock([] { return fakeNow; });
    socket->setDeferredCall([](int, std::function<void()> fn) { fn(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QHostAddress from(QStringLiteral("127.0.0.2"));
    socket->handlePacket(datagram, from);
    socket->handlePacket(datagram, from); // again: the known-node path

    // The tables must stay consistent with what was read.
    const int count = socket->DMXdestinationCount();
    for (int i = 0; i < socket->nodeCount(); ++i) {
        socket->nodeIPaddress(i);
        socket->nodeShortName(i);
        socket->nodeLongName(i);
    }
    for (int i = 0; i < count; ++i) {
        const auto d = socket->DMXdestination(i);
        if (d.subnet > 15 || d.universe > 15 || d.outputNumber > 3 || d.IPaddress.size() > 15)
            std::abort();
    }
    if (count > 0)
        socket->setDMXdestinationIndex(static_cast<int>(size % static_cast<size_t>(count)));
    const int index = socket->DMXdestinationIndex();
    if (index < -1 || index >= count)
        std::abort();
    socket->setDMXvalues(static_cast<int>(size % 600) - 40, datagram.left(600));

    // Age the nodes: each lives a few inputs, so removal and re-selection run too.
    fakeNow += 1'000'000;
    socket->pollReplyTimeOutTimerAction();
    if (socket->DMXdestinationIndex() < -1 || socket->DMXdestinationIndex() >= socket->DMXdestinationCount())
        std::abort();

    QCoreApplication::sendPostedEvents(); // the queued error reports
    return 0;
}
