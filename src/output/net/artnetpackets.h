#pragma once
// Art-Net on the wire: the packets the controller builds (ArtPoll, ArtPollReply, ArtDmx),
// the fields it reads from a received ArtPollReply, the header test, the operation
// codes and the IPv4 number form used by the node table. Plain code over bytes: no
// socket, no event loop.
//
// Multi-byte numbers are little-endian except the ArtDmx data length, which is
// big-endian. An IPv4 address as a number has its first octet in the low byte, so
// written little-endian it yields the octets in their dotted order.

#include "platform/bytebuffer.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace artnet {

constexpr int kArtNetPort = 6454; // announced in every ArtPollReply
constexpr uint8_t kProtocolVersion = 14;

// Common header.
constexpr int kIdentifierLength = 7; // "Art-Net", then a zero byte
constexpr int kIdentifierEndOffset = 7;
constexpr int kOpCodeOffset = 8;
constexpr int kVersionHighOffset = 10;
constexpr int kVersionLowOffset = 11;
constexpr int kHeaderLength = 12; // the shortest datagram that can be Art-Net

// ArtPoll.
constexpr int kPollLength = 14;
constexpr int kPollTalkToMeOffset = 12;
constexpr int kPollPriorityOffset = 13;
constexpr uint8_t kPollTalkToMe = 0x48;
constexpr uint8_t kPollPriority = 0x10;

// ArtPollReply, packet offsets.
constexpr int kPollReplyLength = 239;
constexpr int kReplyAddressOffset = 10;
constexpr int kReplyPortOffset = 14;
constexpr int kReplyNetSwitchOffset = 18;
constexpr int kReplySubSwitchOffset = 19;
constexpr int kReplyStatus1Offset = 23;
constexpr int kReplyManufacturerOffset = 24;
constexpr int kReplyShortNameOffset = 26;
constexpr int kShortNameFieldLength = 18;
constexpr int kShortNameMaxLength = 17; // the field always ends with a zero byte
constexpr int kReplyLongNameOffset = 44;
constexpr int kLongNameFieldLength = 64;
constexpr int kLongNameMaxLength = 63;
constexpr int kReplyPortTypesOffset = 174;
constexpr int kReplyOutputSwitchOffset = 190;
constexpr int kReplyStyleOffset = 200;
constexpr int kReplyBindIndexOffset = 211;
constexpr uint8_t kRootBindIndex = 1;
constexpr int kPortsPerReply = 4;
constexpr uint8_t kStatus1 = 0xC0;
constexpr uint8_t kStyleController = 0x01;
constexpr uint8_t kPortTypeOutputBit = 0x80;
// A received reply must reach the last output switch (offset 193), the furthest field
// read. The bind index lies beyond it; a reply that stops short of it speaks for the root
// device.
constexpr int kPollReplyMinLength = kReplyOutputSwitchOffset + kPortsPerReply;
// The node table keeps each reply from its address field on.
constexpr int kStoredReplyOffset = kReplyAddressOffset;

// ArtDmx.
constexpr int kDmxSequenceOffset = 12;
constexpr int kDmxPhysicalOffset = 13;
constexpr int kDmxSubUniOffset = 14;
constexpr int kDmxNetOffset = 15;
constexpr int kDmxLengthOffset = 16; // big-endian
constexpr int kDmxDataOffset = 18;   // channel c (1..512) at kDmxDataOffset - 1 + c
constexpr int kDmxChannels = 512;
constexpr int kDmxLength = kDmxDataOffset + kDmxChannels; // 530

enum class opCode : int {
    OpPoll, OpPollReply, OpDiagData, OpCommand, OpDMX, OpNzs, OpSync, OpAddress, OpInput,
    OpTodRequest, OpTodData, OpTodControl, OpRdm, OpRdmSub, OpVideoSetup, OpVideoPalette,
    OpVideoData, OpMacMaster, OpMacSlave, OpFirmwareMaster, OpFirmwareReply, OpFileTnMaster,
    OpFileFnMaster, OpFileFnReply, OpIpProg, OpIpProgReply, OpMedia, OpMediaPatch,
    OpMediaControl, OpMediaControlReply, OpTimeCode, OpTimeSync, OpTrigger, OpDirectory,
    OpDirectoryReply, UnrecognisedOpCode
};
constexpr int kKnownOpCodeCount = 35; // every member before UnrecognisedOpCode

// The wire code of a known operation; 0 for UnrecognisedOpCode or a value out of range.
uint16_t wireCode(opCode code);
// The operation of a wire code; UnrecognisedOpCode for any code not in the table.
opCode opCodeFromWire(uint16_t wire);
// The member's name; "UnrecognisedOpCode" for it and any value out of range.
QString opCodeName(opCode code);
bool isKnownOpCode(opCode code);

// At least 12 bytes, "Art-Net" in any letter case, then a zero byte.
bool isArtNetHeader(const QByteArray &datagram);
// Bytes 8-9 as a little-endian number; 0 for a datagram shorter than that.
uint16_t wireOpCodeOf(const QByteArray &datagram);

// Dotted text to number; false (and 0) unless the text is four decimal parts of 0..255.
bool addressStringToBinary(const QString &text, uint32_t *number);
QString addressBinaryToString(uint32_t number);
inline uint8_t bottomFourBits(uint8_t value) { return value & 0x0F; }
// 0.0.0.0, the limited broadcast, multicast and reserved addresses name no node port.
bool isUnicastAddress(uint32_t number);

platform::ByteBuffer buildPoll();
// The 12 bytes that open every ArtDmx: identifier, OpDMX, protocol version.
platform::ByteBuffer buildDmxHeader();
// The 239-byte reply: names are cut to 17 and 63 bytes so each field ends with a zero.
platform::ByteBuffer buildPollReply(uint32_t localAddress, const QByteArray &shortName, const QByteArray &longName);
// Writes the per-frame fields of an ArtDmx frame (sequence, port address, length).
void writeDmxFrameFields(platform::ByteBuffer &frame, uint8_t sequence, uint8_t net, uint8_t subnet, uint8_t universe);

// One DMX output port of one node.
struct DMXdestinationType {
    QString IPaddress; // dotted text, at most 15 bytes
    QString nodeName;  // the node's long name, its first 63 bytes
    uint8_t net = 0;
    uint8_t subnet = 0;   // 0..15
    uint8_t universe = 0; // 0..15
    uint8_t outputNumber = 0; // the port's index within its reply, 0..3
    // Nodes with more than four ports answer with one reply per group of four, told
    // apart by this index; a destination is identified by (IPaddress, bindIndex, outputNumber).
    uint8_t bindIndex = 0;

    bool operator==(const DMXdestinationType &) const = default;
};

// Fields of a stored reply (the received reply from its address field on). Reads stay
// inside the stored bytes: a field that is not there reads as 0 or empty.
uint32_t storedReplyAddress(const platform::ByteBuffer &stored);
// The device a reply speaks for: 0 (older nodes, and replies cut short of the field) and 1
// both mean the node's root device, and read as 1.
uint8_t storedReplyBindIndex(const platform::ByteBuffer &stored);
bool storedReplyPortIsOutput(const platform::ByteBuffer &stored, int port);
QByteArray storedReplyShortName(const platform::ByteBuffer &stored);
QByteArray storedReplyLongName(const platform::ByteBuffer &stored);
// The destination record of port 0..3; the caller checks the port.
DMXdestinationType destinationFromStoredReply(const platform::ByteBuffer &stored, int port);

} // namespace artnet
