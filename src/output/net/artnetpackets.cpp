/*
 * Builds and reads Art-Net datagrams as byte buffers. A table maps each opCode member, by
 * position, to its 16-bit wire code and its name; the lookups either index that table or scan it.
 * Address helpers turn dotted IPv4 text into a number with the first octet in the low byte, and
 * back again. The build functions fill new ByteBuffers with the identifier, the operation code and
 * fixed fields. The stored-reply readers take a reply kept from its address field on, and shift
 * each packet offset back through stored().
 */
#include "output/net/artnetpackets.h"

#include <QStringList>
#include <array>

namespace artnet {

namespace {

// One row of the operation table: the enum member, its wire code and its printable name.
struct OpCodeEntry {
    opCode code;
    uint16_t wire;
    const char *name;
};

// In member order, so entry i describes member i.
constexpr std::array<OpCodeEntry, kKnownOpCodeCount> kOpCodes{{
    {opCode::OpPoll, 0x2000, "OpPoll"},
    {opCode::OpPollReply, 0x2100, "OpPollReply"},
    {opCode::OpDiagData, 0x2300, "OpDiagData"},
    {opCode::OpCommand, 0x2400, "OpCommand"},
    {opCode::OpDMX, 0x5000, "OpDMX"},
    {opCode::OpNzs, 0x5100, "OpNzs"},
    {opCode::OpSync, 0x5200, "OpSync"},
    {opCode::OpAddress, 0x6000, "OpAddress"},
    {opCode::OpInput, 0x7000, "OpInput"},
    {opCode::OpTodRequest, 0x8000, "OpTodRequest"},
    {opCode::OpTodData, 0x8100, "OpTodData"},
    {opCode::OpTodControl, 0x8200, "OpTodControl"},
    {opCode::OpRdm, 0x8300, "OpRdm"},
    {opCode::OpRdmSub, 0x8400, "OpRdmSub"},
    {opCode::OpVideoSetup, 0xA010, "OpVideoSetup"},
    {opCode::OpVideoPalette, 0xA020, "OpVideoPalette"},
    {opCode::OpVideoData, 0xA040, "OpVideoData"},
    {opCode::OpMacMaster, 0xF000, "OpMacMaster"},
    {opCode::OpMacSlave, 0xF100, "OpMacSlave"},
    {opCode::OpFirmwareMaster, 0xF200, "OpFirmwareMaster"},
    {opCode::OpFirmwareReply, 0xF300, "OpFirmwareReply"},
    {opCode::OpFileTnMaster, 0xF400, "OpFileTnMaster"},
    {opCode::OpFileFnMaster, 0xF500, "OpFileFnMaster"},
    {opCode::OpFileFnReply, 0xF600, "OpFileFnReply"},
    {opCode::OpIpProg, 0xF800, "OpIpProg"},
    {opCode::OpIpProgReply, 0xF900, "OpIpProgReply"},
    {opCode::OpMedia, 0x9000, "OpMedia"},
    {opCode::OpMediaPatch, 0x9100, "OpMediaPatch"},
    {opCode::OpMediaControl, 0x9200, "OpMediaControl"},
    {opCode::OpMediaControlReply, 0x9300, "OpMediaControlReply"},
    {opCode::OpTimeCode, 0x9700, "OpTimeCode"},
    {opCode::OpTimeSync, 0x9800, "OpTimeSync"},
    {opCode::OpTrigger, 0x9900, "OpTrigger"},
    {opCode::OpDirectory, 0x9A00, "OpDirectory"},
    {opCode::OpDirectoryReply, 0x9B00, "OpDirectoryReply"},
}};

// Every use passes kIdentifierLength (7), so only the seven letters are compared or written;
// isArtNetHeader tests the zero byte at offset 7 separately.
constexpr char kIdentifier[] = "Art-Net";

// Octet k of an address number (k = 0 is the first dotted part).
uint8_t octet(uint32_t number, int k) { return static_cast<uint8_t>(number >> (8 * k)); }

} // namespace

// Works because UnrecognisedOpCode follows the 35 known members; an int cast into the enum outside
// 0..34 also fails.
bool isKnownOpCode(opCode code)
{
    const int v = static_cast<int>(code);
    return v >= 0 && v < kKnownOpCodeCount;
}

// Direct indexing is valid only while entry i describes member i; e.g. OpDMX is member 4, so it
// yields 0x5000.
uint16_t wireCode(opCode code)
{
    return isKnownOpCode(code) ? kOpCodes[static_cast<size_t>(code)].wire : 0;
}

// The table is not sorted by wire code (0x9000 follows 0xF900), so it is scanned linearly; all 35
// wire codes differ, so the first match is the only one.
opCode opCodeFromWire(uint16_t wire)
{
    for (const OpCodeEntry &e : kOpCodes)
        if (e.wire == wire)
            return e.code;
    return opCode::UnrecognisedOpCode;
}

QString opCodeName(opCode code)
{
    return isKnownOpCode(code) ? QString::fromLatin1(kOpCodes[static_cast<size_t>(code)].name)
                               : QStringLiteral("UnrecognisedOpCode");
}

// The size test comes first so that offsets up to 11, including the zero byte at 7, exist;
// qstrnicmp ignores ASCII case, so "ART-NET" is also accepted.
bool isArtNetHeader(const QByteArray &datagram)
{
    if (datagram.size() < kHeaderLength)
        return false;
    if (qstrnicmp(datagram.constData(), kIdentifier, kIdentifierLength) != 0)
        return false;
    return datagram[kIdentifierEndOffset] == '\0';
}

uint16_t wireOpCodeOf(const QByteArray &datagram)
{
    return platform::ByteBuffer::fromBytes(datagram).uint16Value(kOpCodeOffset);
}

bool addressStringToBinary(const QString &text, uint32_t *number)
{
    *number = 0;
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        const uint part = parts[k].toUInt(&ok, 10);
        // The isEmpty test rejects a missing part such as the middle of "1..2.3".
        if (!ok || part > 255 || parts[k].isEmpty())
            return false;
        v |= static_cast<uint32_t>(part) << (8 * k);
    }
    *number = v;
    return true;
}

QString addressBinaryToString(uint32_t number)
{
    return QStringLiteral("%1.%2.%3.%4").arg(octet(number, 0)).arg(octet(number, 1)).arg(octet(number, 2)).arg(octet(number, 3));
}

// Only zero and the first octet are tested; a first octet of 224 or more also covers
// 255.255.255.255.
bool isUnicastAddress(uint32_t number)
{
    const uint8_t first = octet(number, 0);
    return number != 0 && first < 224; // 224..239 multicast, 240..255 reserved and broadcast
}

// The version goes out as high byte 0 and low byte 14, followed by the TalkToMe and Priority bytes
// at 12 and 13.
platform::ByteBuffer buildPoll()
{
    platform::ByteBuffer b(kPollLength);
    b.setStringValue(0, kIdentifier, kIdentifierLength);
    b.setUInt16Value(kOpCodeOffset, wireCode(opCode::OpPoll));
    b.setUInt8Value(kVersionHighOffset, 0);
    b.setUInt8Value(kVersionLowOffset, kProtocolVersion);
    b.setUInt8Value(kPollTalkToMeOffset, kPollTalkToMe);
    b.setUInt8Value(kPollPriorityOffset, kPollPriority);
    return b;
}

// Holds only bytes 0..11; the socket copies them to the front of the 530-byte frame, and
// writeDmxFrameFields fills bytes 12..17.
platform::ByteBuffer buildDmxHeader()
{
    platform::ByteBuffer b(kHeaderLength);
    b.setStringValue(0, kIdentifier, kIdentifierLength);
    b.setUInt16Value(kOpCodeOffset, wireCode(opCode::OpDMX));
    b.setUInt8Value(kVersionHighOffset, 0);
    b.setUInt8Value(kVersionLowOffset, kProtocolVersion);
    return b;
}

// The two manufacturer bytes at 24 and 25 are the letters 'Q' and 'F'; localAddress must use the
// number form of addressStringToBinary so its octets land in dotted order.
platform::ByteBuffer buildPollReply(uint32_t localAddress, const QByteArray &shortName, const QByteArray &longName)
{
    platform::ByteBuffer b(kPollReplyLength);
    b.setStringValue(0, kIdentifier, kIdentifierLength);
    b.setUInt16Value(kOpCodeOffset, wireCode(opCode::OpPollReply));
    b.setUInt32Value(kReplyAddressOffset, localAddress);
    b.setUInt16Value(kReplyPortOffset, kArtNetPort);
    b.setUInt8Value(kReplyStatus1Offset, kStatus1);
    b.setUInt8Value(kReplyManufacturerOffset, 'Q');
    b.setUInt8Value(kReplyManufacturerOffset + 1, 'F');
    b.setStringValue(kReplyShortNameOffset, shortName, kShortNameMaxLength);
    b.setStringValue(kReplyLongNameOffset, longName, kLongNameMaxLength);
    b.setUInt8Value(kReplyStyleOffset, kStyleController);
    return b;
}

// Sub-net and universe share byte 14 as two nibbles, e.g. sub-net 2 and universe 5 give 0x25. Net
// is cut to 7 bits, and 512 is written big-endian as 0x02, 0x00. The physical byte at 13 is not
// touched.
void writeDmxFrameFields(platform::ByteBuffer &frame, uint8_t sequence, uint8_t net, uint8_t subnet, uint8_t universe)
{
    frame.setUInt8Value(kDmxSequenceOffset, sequence);
    frame.setUInt8Value(kDmxSubUniOffset, static_cast<uint8_t>(bottomFourBits(subnet) * 16 + bottomFourBits(universe)));
    frame.setUInt8Value(kDmxNetOffset, net & 0x7F);
    frame.setUInt8Value(kDmxLengthOffset, kDmxChannels >> 8);
    frame.setUInt8Value(kDmxLengthOffset + 1, kDmxChannels & 0xFF);
}

namespace {
// A stored reply begins at packet byte 10, so e.g. the short name at packet offset 26 sits at
// stored offset 16.
constexpr int stored(int packetOffset) { return packetOffset - kStoredReplyOffset; }
} // namespace

// Byte order is set on the local b, not on the const reply, before the four bytes at stored offset
// 0 are read.
uint32_t storedReplyAddress(const platform::ByteBuffer &reply)
{
    platform::ByteBuffer b = reply;
    b.setLittleEndian(true);
    return b.uint32Value(stored(kReplyAddressOffset));
}

// Stored offset 201; mapping 0 to 1 gives old nodes and root-device replies the same index.
uint8_t storedReplyBindIndex(const platform::ByteBuffer &reply)
{
    const uint8_t index = reply.uint8Value(stored(kReplyBindIndexOffset));
    return index == 0 ? kRootBindIndex : index;
}

// The port type byte of port p is at stored offset 164 + p, and bit 7 marks an output; a port
// outside 0..3 answers false without reading.
bool storedReplyPortIsOutput(const platform::ByteBuffer &reply, int port)
{
    return port >= 0 && port < kPortsPerReply
           && (reply.uint8Value(stored(kReplyPortTypesOffset) + port) & kPortTypeOutputBit);
}

QByteArray storedReplyShortName(const platform::ByteBuffer &reply)
{
    return reply.cStringValue(stored(kReplyShortNameOffset), kShortNameFieldLength);
}

QByteArray storedReplyLongName(const platform::ByteBuffer &reply)
{
    return reply.cStringValue(stored(kReplyLongNameOffset), kLongNameFieldLength);
}

// Port is not checked here, and net is taken unmasked. The universe is the low nibble of the
// output switch at stored offset 180 + port. The name is read with 63 as its limit, not the
// 64-byte field length.
DMXdestinationType destinationFromStoredReply(const platform::ByteBuffer &reply, int port)
{
    DMXdestinationType d;
    d.net = reply.uint8Value(stored(kReplyNetSwitchOffset));
    d.subnet = bottomFourBits(reply.uint8Value(stored(kReplySubSwitchOffset)));
    d.universe = bottomFourBits(reply.uint8Value(stored(kReplyOutputSwitchOffset) + port));
    d.outputNumber = static_cast<uint8_t>(port);
    d.nodeName = QString::fromUtf8(reply.cStringValue(stored(kReplyLongNameOffset), kLongNameMaxLength));
    d.IPaddress = addressBinaryToString(storedReplyAddress(reply));
    d.bindIndex = storedReplyBindIndex(reply);
    return d;
}

} // namespace artnet
