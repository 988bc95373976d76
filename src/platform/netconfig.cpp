/*
 * Holds the process's one network configuration in a Config built lazily on first use. The first
 * getter or setter call reads each environment variable and falls back to the header's defaults.
 * Setters then overwrite single fields in place, without checks. resetToDefaults rebuilds the
 * whole Config from the environment, so a variable changed after first use takes effect there.
 */
#include "platform/netconfig.h"

#include "platform/udpsocket.h"

namespace platform::netconfig {

namespace {

struct Config {
    QString bindAddress;
    int artNetPort;
    QString artNetBroadcast;
    QString lanBoxAddress;
    int lanBoxPort;
};

// The trimmed text is used only when strictIPv4 gives a non-null result for it; unset, empty or
// malformed text gives the fallback.
QString addressFromEnv(const char *name, const char *fallback)
{
    const QString text = qEnvironmentVariable(name).trimmed();
    if (!strictIPv4(text).isNull())
        return text;
    return QString::fromLatin1(fallback);
}

// The trimmed text must parse as a whole integer in 1..65535, so "6454" is kept while "0", "70000"
// or "64x" give the fallback.
int portFromEnv(const char *name, int fallback)
{
    bool ok = false;
    const int port = qEnvironmentVariable(name).trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : fallback;
}

Config fromEnvironment()
{
    return Config{addressFromEnv("SOLBARRA_BIND_ADDRESS", kDefaultBindAddress),
                  portFromEnv("SOLBARRA_ARTNET_PORT", kDefaultArtNetPort),
                  addressFromEnv("SOLBARRA_ARTNET_BROADCAST", kDefaultArtNetBroadcast),
                  addressFromEnv("SOLBARRA_LANBOX_ADDRESS", kDefaultLanBoxAddress),
                  portFromEnv("SOLBARRA_LANBOX_PORT", kDefaultLanBoxPort)};
}

Config &config()
{
    // Function-local static: the environment is first read at the first call, not at program
    // start.
    static Config c = fromEnvironment();
    return c;
}

} // namespace

QString bindAddress() { return config().bindAddress; }
void setBindAddress(const QString &address) { config().bindAddress = address; }
int artNetPort() { return config().artNetPort; }
void setArtNetPort(int port) { config().artNetPort = port; }
QString artNetBroadcastAddress() { return config().artNetBroadcast; }
void setArtNetBroadcastAddress(const QString &address) { config().artNetBroadcast = address; }
QString lanBoxDefaultAddress() { return config().lanBoxAddress; }
void setLanBoxDefaultAddress(const QString &address) { config().lanBoxAddress = address; }
int lanBoxDefaultPort() { return config().lanBoxPort; }
void setLanBoxDefaultPort(int port) { config().lanBoxPort = port; }
void resetToDefaults() { config() = fromEnvironment(); }

} // namespace platform::netconfig
