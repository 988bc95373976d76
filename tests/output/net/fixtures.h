#pragma once
// Hand-written Art-Net packets, one line per field, for byte-exact checks and for the
// peer that plays a node.

#include "testenv.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <initializer_list>

namespace fixtures {

inline QByteArray bytes(std::initializer_list<uint8_t> list)
{
    QByteArray b;
    for (uint8_t v : list)
        b.append(static_cast<char>(v));
    return b;
}
inline QByteArray zeros(int n) { return QByteArray(n, '\0'); }
// text, cut or zero-padded to a fixed field length
inline QByteArray field(const QByteArray &text, int length)
{
    QByteArray f = text.left(length);
    f.append(zeros(length - f.size()));
    return f;
}

inline const QByteArray kId = bytes({'A', 'r', 't', '-', 'N', 'e', 't', 0x00});

inline const QByteArray kPoll = kId            // identifier
                                + bytes({0x00, 0x20}) // OpPoll, little-endian
                                + bytes({0x00, 14})   // protocol version, high then low byte
                                + bytes({0x48})       // TalkToMe
                                + bytes({0x10});      // diagnostics priority

struct NodeReply {
    std::array<uint8_t, 4> ip{127, 0, 0, 2};
    uint8_t net = 0;
    uint8_t subSwitch = 0;
    QByteArray shortName = "peer";
    QByteArray longName = "Loopback node";
    QByteArray nodeReport;
    std::array<uint8_t, 4> portTypes{0x80, 0, 0, 0};
    std::array<uint8_t, 4> outputSwitch{0, 0, 0, 0};
    uint8_t bindIndex = 0;
    std::array<uint8_t, 2> version{0, 14};
};

// An ArtPollReply as a node sends it (239 bytes).
inline QByteArray pollReply(const NodeReply &n)
{
    return kId                                                         // identifier
           + bytes({0x00, 0x21})                                       // OpPollReply
           + bytes({n.ip[0], n.ip[1], n.ip[2], n.ip[3]})               // node address, first octet first
           + bytes({0x36, 0x19})                                       // port 6454, little-endian
           + bytes({n.version[0], n.version[1]})                       // firmware version
           + bytes({n.net, n.subSwitch})                               // net switch, sub-net switch
           + zeros(3)                                                  // OEM code, UBEA version
           + bytes({0xD0})                                             // Status1
           + bytes({'z', 'z'})                                         // manufacturer
           + field(n.shortName, 18)                                    // short name
           + field(n.longName, 64)                                     // long name
           + field(n.nodeReport, 64)                                   // node report
           + bytes({0, 4})                                             // port count
           + bytes({n.portTypes[0], n.portTypes[1], n.portTypes[2], n.portTypes[3]})          // port types
           + zeros(4)                                                  // input status
           + zeros(4)                                                  // output status
           + zeros(4)                                                  // input switches
           + bytes({n.outputSwitch[0], n.outputSwitch[1], n.outputSwitch[2], n.outputSwitch[3]}) // output switches
           + zeros(6)                                                  // priority, macro, remote, spare
           + bytes({0x00})                                             // style: a node
           + zeros(6)                                                  // MAC address
           + bytes({n.ip[0], n.ip[1], n.ip[2], n.ip[3]})               // bind address
           + bytes({n.bindIndex})                                      // bind index
           + zeros(27);                                                // status 2 and filler
}

} // namespace fixtures
