#include "output/net/lanboxsocket.h"

#include "platform/netconfig.h"

#include <algorithm>

namespace {
// Write record: a header (0xCA 0xFE, then the record length) and one channel value.
constexpr uint8_t kMagic0 = 0xC0, kMagic1 = 0xB7;
constexpr uint8_t kRecord0 = 0xCA, kRecord1 = 0xFE;
constexpr int kRecordOffset = 4;
constexpr int kRecordLengthOffset = 6;
constexpr uint16_t kRecordLength = 7; // 6 bytes of record header and one value
} // namespace

cQFLanBoxUDPsocket::cQFLanBoxUDPsocket()
{
    setPort(platform::netconfig::lanBoxDefaultPort());
    pDestinationAddress = platform::netconfig::lanBoxDefaultAddress();
    inititialiseMemoryBlock();
    Open.raise();
}

cQFLanBoxUDPsocket::~cQFLanBoxUDPsocket()
{
    Close();
}

void cQFLanBoxUDPsocket::inititialiseMemoryBlock()
{
    platform::ByteBuffer b(kDatagramLength);
    b.setByteOrder(platform::ByteBuffer::ByteOrder::BigEndian);
    b.setUInt8Value(0, kMagic0);
    b.setUInt8Value(1, kMagic1);
    b.setUInt16Value(kSequenceOffset, 0);
    b.setUInt8Value(kRecordOffset, kRecord0);
    b.setUInt8Value(kRecordOffset + 1, kRecord1);
    b.setUInt16Value(kRecordLengthOffset, kRecordLength);
    b.setUInt8Value(kValueOffset + 1, 0);
    mb = b;
}

void cQFLanBoxUDPsocket::setDestinationAddress(const QString &address)
{
    pDestinationAddress = address;
    if (!mb)
        inititialiseMemoryBlock();
}

void cQFLanBoxUDPsocket::setDMXvalue(int64_t channel, int64_t value)
{
    if (!mb)
        inititialiseMemoryBlock();
    // Counts calls, not datagrams: a refused call leaves a gap the LanBox can see.
    pLastUsedSequenceNumber = static_cast<uint16_t>(pLastUsedSequenceNumber + 1);
    mb->setUInt16Value(kSequenceOffset, pLastUsedSequenceNumber);
    if (channel < kFirstChannel || channel > kLastChannel)
        return;
    mb->setUInt16Value(kChannelOffset, static_cast<uint16_t>(channel));
    mb->setUInt8Value(kValueOffset, static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255)));
    if (IsConnected())
        Write(pDestinationAddress, Port(), mb->data());
}

void cQFLanBoxUDPsocket::Connect()
{
    const int port = Port();
    if (IsConnected())
        Close();
    // Refused rather than wrapped: port 70000 must not quietly become 4464.
    if (port < 1 || port > 65535) {
        reportError(platform::socketerror::kInvalidPort, QStringLiteral("Invalid port number %1").arg(port));
        return;
    }
    UDPSocket::Connect();
}

void cQFLanBoxUDPsocket::disconnect()
{
    Close();
}
