/*
 * Checks the network settings module: resetToDefaults sets the bind address, the Art-Net port and
 * broadcast address, and the LanBox address and port. Each comes from its built-in value unless a
 * SOLBARRA_ environment variable set before the reset overrides it. A setter overrides the
 * broadcast address until the next reset, and malformed LanBox variables leave the defaults in
 * place.
 */
#include "platform/netconfig.h"

#include <gtest/gtest.h>

namespace netconfig = platform::netconfig;

TEST(NetConfig, DefaultsSettersAndEnvironment)
{
    // Clears all five variables first, so a value already in the test process's environment cannot
    // take the place of a built-in default checked below.
    for (const char *name : {"SOLBARRA_BIND_ADDRESS", "SOLBARRA_ARTNET_PORT", "SOLBARRA_ARTNET_BROADCAST",
                             "SOLBARRA_LANBOX_ADDRESS", "SOLBARRA_LANBOX_PORT"})
        qunsetenv(name);
    netconfig::resetToDefaults();
    EXPECT_EQ(netconfig::bindAddress(), "0.0.0.0");
    EXPECT_EQ(netconfig::artNetPort(), 6454);
    EXPECT_EQ(netconfig::artNetBroadcastAddress(), "2.255.255.255");
    EXPECT_EQ(netconfig::lanBoxDefaultAddress(), "192.168.1.77");
    EXPECT_EQ(netconfig::lanBoxDefaultPort(), 4777);

    netconfig::setArtNetBroadcastAddress("127.255.255.255");
    EXPECT_EQ(netconfig::artNetBroadcastAddress(), "127.255.255.255");

    qputenv("SOLBARRA_BIND_ADDRESS", "127.0.0.1");
    qputenv("SOLBARRA_ARTNET_PORT", "16454");
    qputenv("SOLBARRA_ARTNET_BROADCAST", "127.0.0.2");
    qputenv("SOLBARRA_LANBOX_ADDRESS", "not an address"); // ignored
    qputenv("SOLBARRA_LANBOX_PORT", "99999");             // ignored
    // The variables set above take effect at this reset, not when they are set.
    netconfig::resetToDefaults();
    EXPECT_EQ(netconfig::bindAddress(), "127.0.0.1");
    EXPECT_EQ(netconfig::artNetPort(), 16454);
    EXPECT_EQ(netconfig::artNetBroadcastAddress(), "127.0.0.2");
    EXPECT_EQ(netconfig::lanBoxDefaultAddress(), "192.168.1.77");
    EXPECT_EQ(netconfig::lanBoxDefaultPort(), 4777);

    // Clears the variables and resets again, so later tests in the same process start from the
    // built-in values.
    for (const char *name : {"SOLBARRA_BIND_ADDRESS", "SOLBARRA_ARTNET_PORT", "SOLBARRA_ARTNET_BROADCAST",
                             "SOLBARRA_LANBOX_ADDRESS", "SOLBARRA_LANBOX_PORT"})
        qunsetenv(name);
    netconfig::resetToDefaults();
}
