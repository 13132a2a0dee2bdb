#pragma once
// Which of this machine's addresses a phone on the same network can reach. Decided from a
// description of the interfaces alone, so that every kind of network can be tried without one.
#include <string>
#include <vector>

struct NetworkInterface {
    enum class Kind {
        Ordinary, // Ethernet, Wi-Fi and whatever else carries a real network
        Loopback,
        Tunnel,  // tun, wg, ppp, ipip, gre and the like: a VPN, never the phone's network
        Tap,     // a virtual Ethernet of a VPN or a virtual machine
        Bridge,  // a software bridge
        Virtual, // software Ethernet: a veth, a VLAN, a bond
    };
    std::string Name;
    Kind Type = Kind::Ordinary;
    bool Up = false;
    bool Carrier = false;          // a cable in, a Wi-Fi joined, a VPN's program attached
    bool Broadcast = false;        // the interface can broadcast
    bool PointToPoint = false;     // a link to one peer only
    bool PhysicalPort = false;     // a bridge with a real interface among its ports
    bool InVirtualBridge = false;  // a port of a bridge without a real port (a container's)
    bool DefaultRoute = false;     // traffic to the outside leaves through it
    std::vector<std::string> IPv4; // unicast addresses, in their usual text form
    std::vector<std::string> IPv6; // likewise
};

// The addresses a phone may reach this machine at, best first; empty when there is none. Kept:
// the IPv4 addresses and the global IPv6 ones of interfaces that are up and broadcast-capable,
// and that are neither loopback, point-to-point, a tunnel, a tap without carrier, nor a bridge
// without a real port or a veth in one (the networks of containers and virtual machines).
// First the interface of the default route, when it is kept; else the first private-range
// address; then the other IPv4 addresses, then the IPv6 ones.
std::vector<std::string> HandOffCandidates(const std::vector<NetworkInterface>& interfaces);

// True for 10/8, 172.16/12 and 192.168/16.
bool IsPrivateIPv4(const std::string& address);
