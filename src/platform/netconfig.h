#pragma once
// The one network configuration of the process: where every Solbarra socket binds and
// where Art-Net polls and LanBox writes go unless told otherwise. The sockets read it
// when they bind or send, so a change takes effect at the next connect or send.
//
// Defaults are the working values. Tests inject loopback through the setters; the
// end-to-end tests and benchmarks, which run the real program, inject it through the
// environment, read at first use and again by resetToDefaults():
//
//   SOLBARRA_BIND_ADDRESS      local IPv4 address the sockets bind to      (default 0.0.0.0, any)
//   SOLBARRA_ARTNET_PORT       Art-Net UDP port, bound and sent to         (default 6454)
//   SOLBARRA_ARTNET_BROADCAST  address of ArtPoll and ArtPollReply         (default 2.255.255.255)
//   SOLBARRA_LANBOX_ADDRESS    LanBox address when the settings hold none  (default 192.168.1.77)
//   SOLBARRA_LANBOX_PORT       LanBox port when the settings hold none     (default 4777)
//
// A variable that is empty or not a valid value (a port outside 1..65535, an address
// that is not dotted IPv4) is ignored and the default kept.

#include <QString>

namespace platform::netconfig {

constexpr int kDefaultArtNetPort = 6454;
constexpr int kDefaultLanBoxPort = 4777;
inline constexpr const char *kDefaultBindAddress = "0.0.0.0";
inline constexpr const char *kDefaultArtNetBroadcast = "2.255.255.255";
inline constexpr const char *kDefaultLanBoxAddress = "192.168.1.77";

QString bindAddress();
void setBindAddress(const QString &address);

int artNetPort();
void setArtNetPort(int port);

// ArtPoll and every ArtPollReply go here.
QString artNetBroadcastAddress();
void setArtNetBroadcastAddress(const QString &address);

QString lanBoxDefaultAddress();
void setLanBoxDefaultAddress(const QString &address);

int lanBoxDefaultPort();
void setLanBoxDefaultPort(int port);

// Back to the defaults, overridden by the environment variables above.
void resetToDefaults();

} // namespace platform::netconfig
