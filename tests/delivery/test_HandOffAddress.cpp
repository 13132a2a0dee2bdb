// Where the hand-off listens: the setting, else the local network's address, else loopback,
// which the page then says no phone reaches; and the only addresses it may listen on, a
// unicast address of this machine.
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

TEST(HandOffAddress, OnlyAUnicastAddressOfThisMachineIsUsable)
{
    const struct {
        const char* address;
        AddressKind kind;
        bool usable;
    } cases[] = {
        {"0.0.0.0", AddressKind::Unspecified, false},
        {"::", AddressKind::Unspecified, false},
        {"255.255.255.255", AddressKind::Broadcast, false},
        {"224.0.0.1", AddressKind::Multicast, false},
        {"239.255.255.250", AddressKind::Multicast, false},
        {"ff02::1", AddressKind::Multicast, false},
        {"192.0.2.123", AddressKind::Unicast, false}, // another machine's
        {"2001:db8::7", AddressKind::Unicast, false},
        {"127.0.0.1", AddressKind::Unicast, true},
        {"127.0.0.9", AddressKind::Unicast, true}, // all of 127.0.0.0/8 is this machine's
        {"phone.example", AddressKind::NotAnAddress, false},
        {"", AddressKind::NotAnAddress, false},
        {"192.168.1.20 ", AddressKind::NotAnAddress, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KindOfAddress(c.address), c.kind) << c.address;
        if (c.kind == AddressKind::Unicast) {
            EXPECT_EQ(IsAddressOfThisMachine(c.address), c.usable) << c.address;
        }
        EXPECT_EQ(IsHandOffAddressUsable(c.address), c.usable) << c.address;
    }
    // The machine's own address on its network, where it has one.
    if (const auto own = LocalNetworkAddress()) {
        EXPECT_TRUE(IsHandOffAddressUsable(*own)) << *own;
    }
}
