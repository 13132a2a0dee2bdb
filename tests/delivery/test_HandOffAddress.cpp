// Where the hand-off listens: the setting, else the local network's address, else loopback,
// which the page then says no phone reaches.
#include <gtest/gtest.h>

#include "HandOffAddress.h"

TEST(HandOffAddress, SettingThenLocalNetworkThenLoopback)
{
    const struct {
        const char* setting;
        std::optional<std::string> network;
        const char* address;
        bool reachable;
    } cases[] = {
        {"192.168.1.20", std::string("10.0.0.5"), "192.168.1.20", true},
        {"127.0.0.1", std::string("10.0.0.5"), "127.0.0.1", false},
        {"::1", std::nullopt, "::1", false},
        {"", std::string("10.0.0.5"), "10.0.0.5", true},
        {"", std::string("fd00::5"), "fd00::5", true},
        {"", std::nullopt, "127.0.0.1", false},
        {"", std::string(""), "127.0.0.1", false},
        {"", std::string("127.0.1.1"), "127.0.0.1", false},
    };
    for (const auto& c : cases) {
        const HandOffHost host = ChooseHandOffHost(c.setting, c.network);
        EXPECT_EQ(host.Address, c.address) << c.setting << " / " << c.network.value_or("none");
        EXPECT_EQ(host.PhoneCanReach, c.reachable) << c.setting;
    }
}

TEST(HandOffAddress, LoopbackIsAllOf127And1OfIpv6)
{
    for (const char* yes : {"127.0.0.1", "127.255.0.9", "::1"})
        EXPECT_TRUE(IsLoopbackAddress(yes)) << yes;
    for (const char* no : {"128.0.0.1", "10.0.0.1", "::2", "fe80::1", "localhost", ""})
        EXPECT_FALSE(IsLoopbackAddress(no)) << no;
}

TEST(HandOffAddress, LocalNetworkAddressIsNeverLoopback)
{
    // On a machine without a route there is none; otherwise it is an address of this machine.
    const auto address = LocalNetworkAddress();
    if (address) {
        EXPECT_FALSE(address->empty());
        EXPECT_FALSE(IsLoopbackAddress(*address)) << *address;
    }
}
