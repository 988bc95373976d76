#pragma once
// The Art-Net controller: one UDP socket on the Art-Net port that both sends and
// receives. It polls for nodes every 2 s, answers polls, keeps the table of nodes that
// replied and of their DMX output ports (the destinations), and sends its one 512-channel
// frame to the selected destination, at most one ArtDmx every 25 ms.
//
// Addresses and the port come from platform::netconfig when connecting and sending.
// Everything runs on the main thread. Error and diagnostic messages (QFerror) reach their
// handler from the event loop, after the call that raised them has returned.
//
// Source files: artnetsocket.cpp (connection, receive loop, errors), artnetnodes.cpp
// (discovery and node table), artnetoutput.cpp (selection and paced output).

#include "output/net/artnetpackets.h"
#include "platform/bytebuffer.h"
#include "platform/event.h"
#include "platform/timer.h"
#include "platform/udpsocket.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class cQFArtNetSocket_monoport : public platform::UDPSocket {
public:
    using opCode = artnet::opCode;
    using DMXdestinationType = artnet::DMXdestinationType;
    // Monotonic microseconds.
    using Clock = std::function<int64_t()>;
    // Runs a function once after a delay in milliseconds, from the event loop.
    using DeferredCall = std::function<void(int ms, std::function<void()> fn)>;

    static constexpr int kPollIntervalMs = 2000;
    static constexpr int64_t kNodeTimeoutUs = 3'000'000;   // silent longer than this: dropped
    static constexpr int64_t kErrorRepeatWindowUs = 2'000'000; // same socket error again within: not reported
    static constexpr int64_t kFrameGapUs = 25'000;         // at most one ArtDmx per 25 ms
    static constexpr int64_t kShortWaitUs = 1'500;         // a deferred send this close to its time sleeps it off

    cQFArtNetSocket_monoport();
    ~cQFArtNetSocket_monoport() override;

    // Seams: the clock for pacing, node ageing and error repeats (default
    // platform::microseconds), and the deferred call of the paced send (default
    // platform::callLater on this socket).
    void setClock(Clock clock);
    void setDeferredCall(DeferredCall call);

    // Binds to the Art-Net port, starts polling and sends the first ArtPoll.
    void connect();
    // Stops polling, closes the socket and forgets every node and destination. The
    // selection, the wanted port address and the frame are kept for the next connect.
    void disconnect();

    // One received datagram, as the receive loop hands it over; also the fuzzing entry.
    // Answers false when the receive loop is to stop for this event.
    bool handlePacket(const QByteArray &datagram, const QHostAddress &from);
    // The poll timer's action: drops silent nodes, then polls. Public so tests can tick.
    void pollReplyTimeOutTimerAction();
    // The poll timer itself (repeating every kPollIntervalMs while connected, off
    // otherwise): a seam through which tests read how it runs and tick it themselves.
    platform::Timer &pollTimer() { return pPollReplyTimeOutTimer; }

    bool debugMode = false;
    bool strictlyEnforceArtNetVersion = true;

    // Operation codes.
    QString getOpCodeString(opCode code);

    // Node table and destinations.
    int nodeCount() const { return static_cast<int>(pNode.size()); }
    QString nodeIPaddress(int index);
    QString nodeShortName(int index);
    QString nodeLongName(int index);
    int DMXdestinationCount() const { return static_cast<int>(pDMXdestination.size()); }
    DMXdestinationType DMXdestination(int index);

    // Selection: -1 when none. Setting an index selects that destination and takes over
    // its net, sub-net and universe as the wanted ones.
    int DMXdestinationIndex() const { return pDMXselectedDestinationIndex; }
    void setDMXdestinationIndex(int index);
    // The wanted port address: net 0..127, sub-net and universe 0..15. Setting a value in
    // range re-selects; a value out of range is ignored.
    uint8_t DMXdestinationNet() const { return pSelectedNet; }
    void setDMXdestinationNet(int net);
    uint8_t DMXdestinationSubnet() const { return pSelectedSubnet; }
    void setDMXdestinationSubnet(int subnet);
    uint8_t DMXdestinationUniverse() const { return pSelectedUniverse; }
    void setDMXdestinationUniverse(int universe);
    QString DMXdestinationIPaddress();
    QString DMXdestinationName();
    int DMXdestinationOutputNumber();

    // The frame: channel 1..512 (0 outside), and all 512 channel bytes.
    int DMXchannelValue(int channel) const;
    QByteArray DMXallChannelValues() const;
    // Copies values into the frame from startChannel (1..512) on, never past channel 512,
    // then sends the frame now, or once at the end of the 25 ms since the last one. A
    // start channel outside 1..512 changes nothing.
    void setDMXvalues(int startChannel, const QByteArray &values);
    // Sends a pending deferred frame now (waiting out the rest of the 25 ms first), for
    // the blackout at quit when the event loop will not run again.
    void flushPendingFrame();
    bool isFramePending() const { return pSendDMXdataIsWaiting; }

    platform::Event<void()> open;
    platform::Event<void()> closing;
    platform::Event<void(opCode code, const QByteArray &packetFromOffset12)> unhandledArtNetPacketReceived;
    platform::Event<void(const QByteArray &packetFromOffset12)> unhandledDMXpacketReceived;
    platform::Event<QString()> returnShortName;
    platform::Event<QString()> returnLongName;
    platform::Event<void()> nodesChange;
    platform::Event<void(int index)> DMXdestinationsListChange;
    platform::Event<bool(opCode code, const QByteArray &datagram)> debugArtNetPacketReceived;
    platform::Event<void(int index)> DMXdestinationDataChange;
    platform::Event<void(int index)> DMXdestinationSelectionChange;
    platform::Event<void(const QString &message, int errorNumber)> QFerror;

protected:
    void Event_DataAvailable() override;
    void Event_Error(int code, const QString &message) override;

private:
    // artnetsocket.cpp
    void raiseError(const QString &message, int errorNumber = 0);
    void raiseDebug(const QString &message);
    bool hasLength(const QByteArray &packet, int needed, const char *what, const QHostAddress &from);
    opCode getOpCode(const QByteArray &twoBytes);
    uint32_t IPaddressStringToBinary(const QString &text);
    static QString IPaddressBinaryToString(uint32_t value) { return artnet::addressBinaryToString(value); }
    static uint8_t bottomFourBits(uint8_t value) { return artnet::bottomFourBits(value); }
    QString broadcastAddress() const;

    // artnetnodes.cpp
    void sendPoll();
    void sendPollReply();
    void processPollReplyPacket(const QByteArray &reply);
    DMXdestinationType getDMXdestinationTypeFromNode(const platform::ByteBuffer &reply, int port);
    static uint64_t nodeKey(const platform::ByteBuffer &reply);
    bool announcesUsableAddress(const platform::ByteBuffer &reply) const;
    void removeNodeAt(int index, bool reselect);

    // artnetoutput.cpp
    void updateSelectedDMXdestination();
    void sendDMXdata();
    int64_t remainingFrameGapUs() const;
    void scheduleDeferredSend(int64_t waitUs);
    bool selectionIsValid() const;

    platform::ByteBuffer pArtNetHeaderDMX;
    platform::ByteBuffer pArtNetHeaderPoll;
    platform::Timer pPollReplyTimeOutTimer;
    QList<platform::ByteBuffer> pNode;
    // Node (address and bind index) to the clock at its last reply.
    QHash<uint64_t, int64_t> pNodeTimeLastReplied;
    uint8_t pLastUsedSequenceNumber = 0;
    int64_t pTimeOfLastDMXsend = 0;
    bool pHasSentDMX = false; // until the first frame, nothing holds the next one back
    int pDMXselectedDestinationIndex = -1;
    QList<DMXdestinationType> pDMXdestination;
    uint8_t pSelectedNet = 0;
    uint8_t pSelectedSubnet = 0;
    uint8_t pSelectedUniverse = 0;
    QString pSelectedIPaddress;
    bool pSendDMXdataIsWaiting = false;
    uint64_t pDeferredSendGeneration = 0; // a deferred send of an older generation is void
    platform::ByteBuffer pDMXdataBuffer;
    int pArtNetSocketLastErrorNumber = 0;
    int64_t pArtNetSocketLastErrorTime = 0;
    bool pHasSeenSocketError = false;
    QList<uint32_t> pBroadcastAddresses; // of the local interfaces, read at connect
    Clock pClock;
    DeferredCall pDeferredCall;
};
