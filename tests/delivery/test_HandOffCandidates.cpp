// The choice of the hand-off's addresses from a set of interfaces: the phone's network wins over
// VPN tunnels, container bridges and loopback, whichever of them holds the default route.
#include <gtest/gtest.h>

#include "HandOffCandidates.h"

namespace
{

using Kind = NetworkInterface::Kind;

NetworkInterface Lan(const char* name, const char* address, bool defaultRoute = false)
{
    NetworkInterface i;
    i.Name = name;
    i.Up = i.Carrier = i.Broadcast = true;
    i.DefaultRoute = defaultRoute;
    i.IPv4 = {address};
    return i;
}

NetworkInterface Loopback()
{
    NetworkInterface i = Lan("lo", "127.0.0.1");
    i.Type = Kind::Loopback;
    i.Broadcast = false;
    i.IPv6 = {"::1"};
    return i;
}

// A VPN's tunnel, as tun0 or wg0 are: point-to-point, no broadcast.
NetworkInterface Tunnel(const char* name, const char* address, bool defaultRoute)
{
    NetworkInterface i = Lan(name, address, defaultRoute);
    i.Type = Kind::Tunnel;
    i.Broadcast = false;
    i.PointToPoint = true;
    return i;
}

// A container network's bridge (docker0, virbr0): no real port.
NetworkInterface Bridge(const char* name, const char* address, bool physicalPort)
{
    NetworkInterface i = Lan(name, address);
    i.Type = Kind::Bridge;
    i.PhysicalPort = physicalPort;
    return i;
}

} // namespace

TEST(HandOffCandidates, ThePhonesNetworkFirstAndNothingThatIsNotOne)
{
    NetworkInterface tap = Lan("tap0", "10.9.0.2");
    tap.Type = Kind::Tap;
    tap.Carrier = false;
    NetworkInterface down = Lan("eth1", "192.168.5.9");
    down.Up = false;
    NetworkInterface containerPort = Lan("veth12ab", "169.254.3.3");
    containerPort.Type = Kind::Virtual;
    containerPort.InVirtualBridge = true;
    NetworkInterface ppp = Tunnel("ppp0", "100.64.1.1", false);
    NetworkInterface dual = Lan("eth0", "192.168.1.20", true);
    dual.IPv6 = {"fe80::1", "fd00::20", "2001:db8:1::20"};

    const struct {
        const char* name;
        std::vector<NetworkInterface> interfaces;
        std::vector<std::string> chosen;
    } cases[] = {
        {"LAN only", {Loopback(), Lan("eth0", "192.168.1.20", true)}, {"192.168.1.20"}},
        {"LAN and a container bridge",
         {Loopback(), Bridge("docker0", "172.17.0.1", false), Lan("eth0", "192.168.1.20", true)},
         {"192.168.1.20"}},
        {"LAN and a VPN that takes the default route",
         {Loopback(), Lan("eth0", "192.168.1.20"), Tunnel("tun0", "10.8.0.2", true)},
         {"192.168.1.20"}},
        {"LAN and a WireGuard tunnel",
         {Loopback(), Lan("wlan0", "10.0.0.7"), Tunnel("wg0", "10.66.0.2", true)},
         {"10.0.0.7"}},
        {"LAN without a gateway", {Loopback(), Lan("eth0", "192.168.1.20")}, {"192.168.1.20"}},
        {"Wi-Fi with the default route and Ethernet",
         {Loopback(), Lan("eth0", "192.168.2.5"), Lan("wlan0", "192.168.1.20", true)},
         {"192.168.1.20", "192.168.2.5"}},
        {"Ethernet and Wi-Fi, no gateway: the first private address leads",
         {Loopback(), Lan("eth0", "198.51.100.4"), Lan("wlan0", "192.168.1.20")},
         {"192.168.1.20", "198.51.100.4"}},
        {"a bridge with a real port is the LAN",
         {Bridge("br0", "192.168.1.20", true)},
         {"192.168.1.20"}},
        {"IPv6: the global address after the IPv4 one, never link-local or unique local",
         {Loopback(), dual},
         {"192.168.1.20", "2001:db8:1::20"}},
        {"none: loopback, a VPN, a container bridge, a tap without carrier, a link down",
         {Loopback(), Tunnel("tun0", "10.8.0.2", true), Bridge("docker0", "172.17.0.1", false), tap,
          down, containerPort, ppp},
         {}},
        {"nothing at all", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandOffCandidates(c.interfaces), c.chosen) << c.name;
}

TEST(HandOffCandidates, PrivateRanges)
{
    for (const char* yes : {"10.0.0.1", "10.255.255.255", "172.16.0.1", "172.31.255.1",
                            "192.168.0.1", "192.168.255.254"})
        EXPECT_TRUE(IsPrivateIPv4(yes)) << yes;
    for (const char* no : {"172.15.0.1", "172.32.0.1", "192.169.0.1", "11.0.0.1", "8.8.8.8",
                           "not an address", "fd00::1"})
        EXPECT_FALSE(IsPrivateIPv4(no)) << no;
}
