/*
 * Connection, receive and error handling of the Art-Net controller. The constructor prepares the
 * ArtDmx and ArtPoll headers, puts the ArtDmx header at the front of the frame buffer, binds the
 * poll timer and sets the default deferred call. connect then binds the port, collects the IPv4
 * broadcast addresses of the interfaces, starts the timer and polls. Datagrams go from
 * Event_DataAvailable through handlePacket, which tests the header, length and version, then
 * passes poll replies to the node table and other packets to events. Errors are queued on the
 * event loop, and a socket error that repeats quickly is reported once.
 */
#include "output/net/artnetsocket.h"

#include "platform/clock.h"
#include "platform/netconfig.h"

#include <QMetaObject>
#include <QNetworkInterface>

cQFArtNetSocket_monoport::cQFArtNetSocket_monoport()
    : pArtNetHeaderDMX(artnet::buildDmxHeader()),
      pArtNetHeaderPoll(artnet::buildPoll()),
      pDMXdataBuffer(artnet::kDmxLength),
      pClock(platform::microseconds)
{
    // The timer is created off and starts only in connect, so no poll goes out before the socket
    // is bound.
    pPollReplyTimeOutTimer.setPeriod(kPollIntervalMs);
    pPollReplyTimeOutTimer.setMode(platform::Timer::Mode::Off);
    pPollReplyTimeOutTimer.action.bind([this] { pollReplyTimeOutTimerAction(); });
    // Bytes 0..11 of the frame are written once here; each send later rewrites only the per-frame
    // fields and the channels.
    pDMXdataBuffer.setBytes(0, pArtNetHeaderDMX.data());
    pDeferredCall = [this](int ms, std::function<void()> fn) { platform::callLater(context(), ms, std::move(fn)); };
    open.raise();
}

// closing is raised before the timer stops and the socket closes, so its handlers still see an
// open socket.
cQFArtNetSocket_monoport::~cQFArtNetSocket_monoport()
{
    closing.raise();
    pPollReplyTimeOutTimer.setMode(platform::Timer::Mode::Off);
    Close();
}

// An empty clock brings back the default, so pacing and ageing never call an empty function.
void cQFArtNetSocket_monoport::setClock(Clock clock)
{
    pClock = clock ? std::move(clock) : Clock(platform::microseconds);
}

// An empty call is ignored and the previous deferred call stays in place.
void cQFArtNetSocket_monoport::setDeferredCall(DeferredCall call)
{
    if (call)
        pDeferredCall = std::move(call);
}

void cQFArtNetSocket_monoport::connect()
{
    const int port = platform::netconfig::artNetPort();
    setPort(port);
    Connect();
    // Only reported in debug mode; connect goes on to poll even when the bind failed.
    if (debugMode && (!IsConnected() || Port() != port))
        raiseDebug(QStringLiteral("Constructor: cQFArtNetSocket has bound to the wrong port, or not bound at all."));

    // Cleared first so a reconnect does not append duplicates; entries whose text fails to parse
    // are skipped.
    pBroadcastAddresses.clear();
    for (const QNetworkInterface &itf : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry &e : itf.addressEntries())
            if (!e.broadcast().isNull() && e.broadcast().protocol() == QAbstractSocket::IPv4Protocol) {
                uint32_t n = 0;
                if (artnet::addressStringToBinary(e.broadcast().toString(), &n))
                    pBroadcastAddresses << n;
            }

    pPollReplyTimeOutTimer.setMode(platform::Timer::Mode::Multiple);
    sendPoll();
}

void cQFArtNetSocket_monoport::disconnect()
{
    pPollReplyTimeOutTimer.setMode(platform::Timer::Mode::Off);
    Close();
    // Removing from the end keeps the indices of the nodes still to be removed valid.
    for (int i = nodeCount() - 1; i >= 0; --i)
        removeNodeAt(i, false);
}

QString cQFArtNetSocket_monoport::broadcastAddress() const
{
    return platform::netconfig::artNetBroadcastAddress();
}

void cQFArtNetSocket_monoport::raiseError(const QString &message, int errorNumber)
{
    // Handlers open modal dialogs; they must not run inside a send or the receive loop.
    QMetaObject::invokeMethod(
        context(), [this, message, errorNumber] { QFerror.raise(message, errorNumber); }, Qt::QueuedConnection);
}

void cQFArtNetSocket_monoport::raiseDebug(const QString &message)
{
    if (debugMode)
        raiseError(message, 0);
}

bool cQFArtNetSocket_monoport::hasLength(const QByteArray &packet, int needed, const char *what, const QHostAddress &from)
{
    if (packet.size() >= needed)
        return true;
    raiseDebug(QStringLiteral("%1 from %2 is too short: %3 bytes, at least %4 needed.")
                   .arg(QString::fromLatin1(what), from.toString())
                   .arg(packet.size())
                   .arg(needed));
    return false;
}

cQFArtNetSocket_monoport::opCode cQFArtNetSocket_monoport::getOpCode(const QByteArray &twoBytes)
{
    const uint16_t wire = platform::ByteBuffer::fromBytes(twoBytes).uint16Value(0);
    const opCode code = artnet::opCodeFromWire(wire);
    if (code == opCode::UnrecognisedOpCode)
        raiseDebug(QStringLiteral("Unknown opCode in getOpCode method."));
    return code;
}

QString cQFArtNetSocket_monoport::getOpCodeString(opCode code)
{
    if (!artnet::isKnownOpCode(code))
        raiseDebug(QStringLiteral("Unknown opCode in getOpCodeString method."));
    return artnet::opCodeName(code);
}

// Invalid text yields 0, with the error queued.
uint32_t cQFArtNetSocket_monoport::IPaddressStringToBinary(const QString &text)
{
    uint32_t n = 0;
    if (!artnet::addressStringToBinary(text, &n))
        raiseError(QStringLiteral("Invalid IP Address detected in IPAddressStringToBinary"));
    return n;
}

void cQFArtNetSocket_monoport::Event_DataAvailable()
{
    while (PacketsAvailable()) {
        const platform::Datagram d = Read();
        if (d.address.isNull())
            break; // only our own datagrams were queued
        if (!handlePacket(d.data, d.address))
            return; // the rest stays queued for the next data-available event
    }
}

// Answers true for non-Art-Net datagrams and for packets handed to events. It answers false when a
// debug handler consumes the packet, when the code is unrecognised, after any poll reply and for a
// version that is too old. Those cases stop the receive loop.
bool cQFArtNetSocket_monoport::handlePacket(const QByteArray &datagram, const QHostAddress &from)
{
    if (!artnet::isArtNetHeader(datagram))
        return true;
    const opCode code = getOpCode(datagram.mid(artnet::kOpCodeOffset, 2));
    if (debugArtNetPacketReceived.raise(code, datagram))
        return false;
    if (code == opCode::UnrecognisedOpCode) {
        raiseDebug(QStringLiteral("Unrecognised OpCode in DataAvailable event."));
        return false;
    }
    if (code == opCode::OpPollReply) {
        // Poll replies are never version-tested: older nodes still name their ports.
        if (hasLength(datagram, artnet::kPollReplyMinLength, "ArtPollReply", from))
            processPollReplyPacket(datagram.mid(artnet::kStoredReplyOffset));
        return false;
    }
    // isArtNetHeader already required 12 bytes, so offsets 10 and 11 exist; a non-zero high byte
    // always passes the version test.
    const auto high = static_cast<uint8_t>(datagram[artnet::kVersionHighOffset]);
    const auto low = static_cast<uint8_t>(datagram[artnet::kVersionLowOffset]);
    if (high == 0 && low < artnet::kProtocolVersion && strictlyEnforceArtNetVersion) {
        raiseDebug(QStringLiteral("Packet recieved with ArtNet version number below 14 - ignoring this, as "
                                  "required by the ArtNet specification."));
        return false;
    }
    switch (code) {
    case opCode::OpPoll:
        if (hasLength(datagram, artnet::kPollLength, "ArtPoll", from))
            sendPollReply();
        break;
    case opCode::OpDMX:
        // The DMX payload is passed on from offset 12, unparsed.
        unhandledDMXpacketReceived.raise(datagram.mid(artnet::kHeaderLength));
        break;
    default:
        unhandledArtNetPacketReceived.raise(code, datagram.mid(artnet::kHeaderLength));
        break;
    }
    return true;
}

// E.g. error 5 is reported at 0 s. Its repeats at 1.5 s and 3 s are not reported, because the
// window restarts each time. A repeat at 5.1 s is reported, and so is any different code at once.
void cQFArtNetSocket_monoport::Event_Error(int code, const QString &message)
{
    const int64_t now = pClock();
    const bool repeat = pHasSeenSocketError && code == pArtNetSocketLastErrorNumber
                        && now - pArtNetSocketLastErrorTime < kErrorRepeatWindowUs;
    if (!repeat)
        raiseError(QStringLiteral("Runtime exception %1: %2").arg(code).arg(message), code);
    // The window restarts with every repetition: an error recurring faster than every
    // 2 s is reported once.
    pHasSeenSocketError = true;
    pArtNetSocketLastErrorNumber = code;
    pArtNetSocketLastErrorTime = now;
}
