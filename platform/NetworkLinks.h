#pragma once
// What the system says of its network links (/sys/class/net): the facts the hand-off needs to
// tell the phone's network from tunnels, loopback and the bridges of containers. The addresses
// themselves come from elsewhere.
#include <map>
#include <string>
#include <vector>

namespace platform
{

struct NetworkLink {
    int HardwareType = 0;           // ARPHRD_*: 1 Ethernet and Wi-Fi, 772 loopback, others tunnels
    bool TunOrTap = false;          // made by a program through /dev/net/tun
    bool Bridge = false;            // a software bridge
    std::vector<std::string> Ports; // a bridge's ports
    bool Physical = false;          // a device of the machine (PCI, USB, SDIO …), not software
    bool Carrier = false;
    std::string Master; // the bridge (or bond) it is a port of; empty: none
};

// Every link of the machine's network namespace by name; empty when /sys/class/net cannot be read.
std::map<std::string, NetworkLink> ReadNetworkLinks();

} // namespace platform
