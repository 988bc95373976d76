#pragma once
// Output to a LanBox DMX controller: one 12-byte channel-write datagram per channel
// change, sent to destinationAddress at the socket's own port. The socket only sends.
//
// Socket failures (binding, sending to a bad address) reach the base Error event from
// the event loop; LastErrorCode holds the code at once. While an Error handler runs (a
// message box open) further errors are recorded but not raised again.

#include "platform/bytebuffer.h"
#include "platform/event.h"
#include "platform/udpsocket.h"

#include <QString>
#include <cstdint>
#include <optional>

class cQFLanBoxUDPsocket : public platform::UDPSocket {
public:
    // Channel-write datagram, big-endian.
    static constexpr int kDatagramLength = 12;
    static constexpr int kSequenceOffset = 2;
    static constexpr int kChannelOffset = 8;
    static constexpr int kValueOffset = 10;
    static constexpr int kFirstChannel = 1;
    static constexpr int kLastChannel = 512;

    // Port and destination start at the process's LanBox defaults (platform::netconfig).
    cQFLanBoxUDPsocket();
    ~cQFLanBoxUDPsocket() override;

    // Advances the sequence number (every call, sent or not); for a channel in 1..512
    // sends the write with value clamped to 0..255, while connected.
    void setDMXvalue(int64_t channel, int64_t value);

    QString destinationAddress() const { return pDestinationAddress; }
    // Stored as given; a malformed address is reported by the next write.
    void setDestinationAddress(const QString &address);

    // Binds to Port. A port outside 1..65535 is refused with an error (code
    // platform::socketerror::kInvalidPort) and leaves the socket closed.
    void Connect() override;
    void connect() { Connect(); }
    void disconnect();

    platform::Event<void()> Open;

private:
    void inititialiseMemoryBlock();

    QString pDestinationAddress;
    uint16_t pLastUsedSequenceNumber = 0;
    std::optional<platform::ByteBuffer> mb;
};
