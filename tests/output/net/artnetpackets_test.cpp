/*
 * Checks the Art-Net packet helpers byte for byte against expected packets assembled from the
 * fixtures' bytes, zeros and field pieces. It also covers the op code table, header recognition,
 * dotted IPv4 conversion and reading a destination back from a stored poll reply. Some tests chain
 * helpers: an address parsed by addressStringToBinary feeds buildPollReply, and a fixture reply
 * cut at kStoredReplyOffset feeds the stored-reply readers.
 */
#include "output/net/artnetpackets.h"

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace artnet;
using namespace fixtures;

TEST(ArtNetPackets, PollIsTheFourteenFixedBytes)
{
    EXPECT_EQ(buildPoll().data(), kPoll);
}

TEST(ArtNetPackets, DmxHeaderAndFrameFields)
{
    const QByteArray header = kId                   // identifier
                              + bytes({0x00, 0x50}) // OpDMX, little-endian
                              + bytes({0x00, 14});  // protocol version
    EXPECT_EQ(buildDmxHeader().data(), header);

    // The header is written first so that writeDmxFrameFields is checked for filling only the
    // fields after it, leaving all 512 channel bytes zero.
    platform::ByteBuffer frame(kDmxLength);
    frame.setBytes(0, header);
    // Arguments as the expected bytes read them: sequence 7, net 3, sub-net 2, universe 5. Sub-net
    // and universe share one byte, 2 × 16 + 5 = 37 = 0x25.
    writeDmxFrameFields(frame, 7, 3, 2, 5);
    const QByteArray expected = header + bytes({7})  // sequence
                                + bytes({0x00})      // physical port
                                + bytes({0x25})      // sub-net 2 × 16 + universe 5
                                + bytes({0x03})      // net
                                + bytes({0x02, 0x00}) // data length 512, big-endian
                                + zeros(512);         // channels
    EXPECT_EQ(frame.data(), expected);
}

TEST(ArtNetPackets, PollReplyAsSent)
{
    const QByteArray expected = kId                        // identifier
                                + bytes({0x00, 0x21})      // OpPollReply
                                + bytes({10, 1, 2, 3})     // our address, first octet first
                                + bytes({0x36, 0x19})      // port 6454, little-endian
                                + zeros(7)                 // firmware, net, sub-net, OEM, UBEA
                                + bytes({0xC0})            // Status1
                                + bytes({'Q', 'F'})        // manufacturer
                                + field("Short name is 17b", 17) + zeros(1) // short name, always zero-ended
                                + field("Long", 64)        // long name
                                + zeros(92)                // report, ports, switches
                                + bytes({0x01})            // style: a controller
                                + zeros(38);               // MAC, bind address, status, filler
    uint32_t address = 0;
    ASSERT_TRUE(addressStringToBinary("10.1.2.3", &address));
    const QByteArray sent = buildPollReply(address, "Short name is 17b", "Long").data();
    // The size is asserted first so that a length mismatch stops the test before a long
    // byte-by-byte comparison.
    ASSERT_EQ(sent.size(), kPollReplyLength);
    EXPECT_EQ(sent, expected);

    // Over-long names are cut so that each field still ends with a zero byte.
    const QByteArray longNames = buildPollReply(0, QByteArray(20, 's'), QByteArray(80, 'l')).data();
    // The short name starts at 26 (8 identifier + 2 op code + 4 address + 2 port + 7 zeros + 1
    // status + 2 manufacturer) and spans 18 bytes. The long name follows at 44 and spans 64 bytes,
    // so 20 and 80 characters are cut to 17 and 63.
    EXPECT_EQ(longNames.mid(26, 18), QByteArray(17, 's') + zeros(1));
    EXPECT_EQ(longNames.mid(44, 64), QByteArray(63, 'l') + zeros(1));
}

TEST(ArtNetPackets, OpCodeTable)
{
    struct Case {
        uint16_t wire;
        opCode code;
        const char *name;
    };
    const Case cases[] = {
        {0x2000, opCode::OpPoll, "OpPoll"},          {0x2100, opCode::OpPollReply, "OpPollReply"},
        {0x5000, opCode::OpDMX, "OpDMX"},            {0xA010, opCode::OpVideoSetup, "OpVideoSetup"},
        {0xA020, opCode::OpVideoPalette, "OpVideoPalette"}, {0xA040, opCode::OpVideoData, "OpVideoData"},
        {0xF900, opCode::OpIpProgReply, "OpIpProgReply"}, {0x9B00, opCode::OpDirectoryReply, "OpDirectoryReply"},
        {0x0020, opCode::UnrecognisedOpCode, "UnrecognisedOpCode"}, // bytes 0x20 0x00 swapped
        {0xA030, opCode::UnrecognisedOpCode, "UnrecognisedOpCode"}, // between two listed codes
        {0xF700, opCode::UnrecognisedOpCode, "UnrecognisedOpCode"},
    };
    for (const Case &c : cases) {
        // The wire code is streamed in hex so that a failing case names its code.
        EXPECT_EQ(opCodeFromWire(c.wire), c.code) << std::hex << c.wire;
        EXPECT_EQ(opCodeName(c.code), QString::fromLatin1(c.name));
    }
    // Every known member maps to a distinct wire code and back.
    for (int i = 0; i < kKnownOpCodeCount; ++i)
        EXPECT_EQ(opCodeFromWire(wireCode(static_cast<opCode>(i))), static_cast<opCode>(i));
    // Values outside the enum, above or below it, still get the fallback name rather than an
    // out-of-range lookup.
    EXPECT_EQ(opCodeName(static_cast<opCode>(99)), "UnrecognisedOpCode");
    EXPECT_EQ(opCodeName(static_cast<opCode>(-1)), "UnrecognisedOpCode");
}

TEST(ArtNetPackets, HeaderTest)
{
    EXPECT_TRUE(isArtNetHeader(kPoll));
    // Lowercase letters are accepted, so the identifier is compared without regard to case, but
    // the zero at byte 7 is still required.
    EXPECT_TRUE(isArtNetHeader(bytes({'a', 'r', 't', '-', 'n', 'e', 't', 0, 0, 0x20, 0, 14})));
    // Eleven bytes fall short of the twelve that hold identifier, op code and version.
    EXPECT_FALSE(isArtNetHeader(kPoll.left(11)));
    EXPECT_FALSE(isArtNetHeader(bytes({'A', 'r', 't', '-', 'N', 'e', 't', 1, 0, 0x20, 0, 14})));
    EXPECT_FALSE(isArtNetHeader(bytes({'A', 'r', 't', '_', 'N', 'e', 't', 0, 0, 0x20, 0, 14})));
    EXPECT_EQ(wireOpCodeOf(kPoll), 0x2000);
    // The op code sits in bytes 8 and 9, so nine bytes yield 0.
    EXPECT_EQ(wireOpCodeOf(QByteArray(9, 'x')), 0);
}

TEST(ArtNetPackets, AddressConversions)
{
    uint32_t n = 1;
    // n starts non-zero to show it is overwritten. The first octet lands in the low byte and the
    // last in the top byte.
    ASSERT_TRUE(addressStringToBinary("192.168.1.77", &n));
    EXPECT_EQ(n & 0xFF, 192u);
    EXPECT_EQ(n >> 24, 77u);
    EXPECT_EQ(addressBinaryToString(n), "192.168.1.77");
    ASSERT_TRUE(addressStringToBinary("10.0.0.1", &n));
    platform::ByteBuffer b(4);
    // Writing n into a buffer gives the octets back in dotted order.
    b.setUInt32Value(0, n);
    EXPECT_EQ(b.data(), bytes({10, 0, 0, 1}));
    EXPECT_EQ(addressBinaryToString(0), "0.0.0.0");
    ASSERT_TRUE(addressStringToBinary("255.255.255.255", &n));
    // 15 characters is the longest dotted form, with four three-digit octets.
    EXPECT_EQ(addressBinaryToString(n).size(), 15);

    for (const char *bad : {"10.0.0", "1.2.3.4.5", "", "a.b.c.d", "1.2.3.256", "1..2.3", "-1.2.3.4"}) {
        // n is reset to 5 before each string to show that a failed parse also zeroes the output.
        n = 5;
        EXPECT_FALSE(addressStringToBinary(bad, &n)) << bad;
        EXPECT_EQ(n, 0u) << bad;
    }
    // Only the low nibble survives: 0x37 gives 7.
    EXPECT_EQ(bottomFourBits(0x37), 7);
}

TEST(ArtNetPackets, UnicastAddresses)
{
    // The return value is ignored. A failed parse would leave 0, which counts as non-unicast.
    auto num = [](const char *text) {
        uint32_t n = 0;
        addressStringToBinary(text, &n);
        return n;
    };
    EXPECT_TRUE(isUnicastAddress(num("2.0.0.2")));
    EXPECT_TRUE(isUnicastAddress(num("127.0.0.2")));
    EXPECT_FALSE(isUnicastAddress(num("0.0.0.0")));
    EXPECT_FALSE(isUnicastAddress(num("255.255.255.255")));
    EXPECT_FALSE(isUnicastAddress(num("239.255.0.1")));
    EXPECT_FALSE(isUnicastAddress(num("224.0.0.1")));
}

TEST(ArtNetPackets, DestinationFromReply)
{
    NodeReply n;
    n.ip = {2, 0, 0, 7};
    n.net = 3;
    n.subSwitch = 0x12;
    n.outputSwitch = {0x35, 0x0F, 0, 0};
    n.longName = QByteArray(70, 'n'); // no zero inside the field
    n.bindIndex = 2;
    // The stored form of a reply is the packet from kStoredReplyOffset on.
    const auto stored = platform::ByteBuffer::fromBytes(pollReply(n).mid(kStoredReplyOffset));
    const DMXdestinationType d = destinationFromStoredReply(stored, 0);
    EXPECT_EQ(d.IPaddress, "2.0.0.7");
    EXPECT_EQ(d.net, 3);
    // Sub-net and universe take the low nibble of their switch bytes: 0x12 gives 2, 0x35 gives 5,
    // and port 1's 0x0F gives 15.
    EXPECT_EQ(d.subnet, 2);
    EXPECT_EQ(d.universe, 5);
    EXPECT_EQ(d.outputNumber, 0);
    EXPECT_EQ(d.bindIndex, 2);
    // With no zero inside the 64-byte field, the node name stops at 63 characters, while
    // storedReplyLongName returns the whole field.
    EXPECT_EQ(d.nodeName, QString(63, 'n'));
    EXPECT_EQ(storedReplyLongName(stored), QByteArray(64, 'n')); // read within its field
    EXPECT_EQ(destinationFromStoredReply(stored, 1).universe, 15);

    // A reply cut short reads what is there and zero beyond it.
    const auto cut = platform::ByteBuffer::fromBytes(pollReply(n).mid(kStoredReplyOffset, 30));
    // Only 30 bytes remain, so output 3's switch byte reads as 0 and the missing bind index falls
    // back to the root device.
    EXPECT_EQ(destinationFromStoredReply(cut, 3).universe, 0);
    EXPECT_EQ(storedReplyBindIndex(cut), kRootBindIndex); // older nodes: the root device
    EXPECT_EQ(storedReplyShortName(cut), "peer");
}
