#include "HandOffCandidates.h"

#include <arpa/inet.h>

#include <algorithm>

namespace
{

using Kind = NetworkInterface::Kind;

bool Kept(const NetworkInterface& i)
{
    if (!i.Up || !i.Broadcast || i.PointToPoint || i.InVirtualBridge)
        return false;
    switch (i.Type) {
    case Kind::Ordinary:
    case Kind::Virtual: // with an address of its own it is a network (a container's own eth0)
        return true;
    case Kind::Tap:
        return i.Carrier;
    case Kind::Bridge:
        return i.PhysicalPort;
    case Kind::Loopback:
    case Kind::Tunnel:
        return false;
    }
    return false;
}

// A global unicast IPv6 address (2000::/3): link-local and unique local ones are left out.
bool IsGlobalIPv6(const std::string& address)
{
    in6_addr a{};
    return inet_pton(AF_INET6, address.c_str(), &a) == 1 && (a.s6_addr[0] & 0xE0) == 0x20;
}

} // namespace

bool IsPrivateIPv4(const std::string& address)
{
    in_addr a{};
    if (inet_pton(AF_INET, address.c_str(), &a) != 1)
        return false;
    const uint32_t v = ntohl(a.s_addr);
    return (v >> 24) == 10 || (v >> 20) == ((172u << 4) | 1) || (v >> 16) == ((192u << 8) | 168);
}

std::vector<std::string> HandOffCandidates(const std::vector<NetworkInterface>& interfaces)
{
    std::vector<std::string> v4, v6;
    std::vector<std::string> routed; // the default route's, when its interface is kept
    for (const NetworkInterface& i : interfaces) {
        if (!Kept(i))
            continue;
        for (const std::string& a : i.IPv4) {
            in_addr parsed{};
            if (inet_pton(AF_INET, a.c_str(), &parsed) != 1 || (ntohl(parsed.s_addr) >> 24) == 127)
                continue;
            (i.DefaultRoute ? routed : v4).push_back(a);
        }
        for (const std::string& a : i.IPv6)
            if (IsGlobalIPv6(a))
                v6.push_back(a);
    }
    // Without a kept default route, the first private-range address leads.
    const auto privateOne = std::find_if(v4.begin(), v4.end(), IsPrivateIPv4);
    if (routed.empty() && privateOne != v4.end())
        std::rotate(v4.begin(), privateOne, privateOne + 1);
    std::vector<std::string> all = routed;
    all.insert(all.end(), v4.begin(), v4.end());
    all.insert(all.end(), v6.begin(), v6.end());
    return all;
}
