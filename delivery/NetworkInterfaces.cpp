#include "NetworkInterfaces.h"

#include "HandOffAddress.h"
#include "NetworkLinks.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <map>

namespace
{

constexpr int kLoopbackType = 772; // ARPHRD_LOOPBACK
constexpr int kEthernetType = 1;   // ARPHRD_ETHER, Wi-Fi included

using Kind = NetworkInterface::Kind;

Kind KindOf(const platform::NetworkLink& link)
{
    if (link.HardwareType == kLoopbackType)
        return Kind::Loopback;
    if (link.HardwareType != kEthernetType)
        return Kind::Tunnel; // tun, wg, ppp, ipip, gre, sit …
    if (link.TunOrTap)
        return Kind::Tap;
    if (link.Bridge)
        return Kind::Bridge;
    return link.Physical ? Kind::Ordinary : Kind::Virtual;
}

// A bridge with a real interface among its ports.
bool HasPhysicalPort(const std::map<std::string, platform::NetworkLink>& links,
                     const platform::NetworkLink& bridge)
{
    for (const std::string& port : bridge.Ports)
        if (const auto it = links.find(port); it != links.end() && it->second.Physical)
            return true;
    return false;
}

} // namespace

std::vector<NetworkInterface> ReadNetworkInterfaces()
{
    const auto links = platform::ReadNetworkLinks();
    const auto routed = LocalNetworkAddress(); // the source address towards the outside
    std::map<std::string, NetworkInterface> byName;
    std::vector<std::string> order; // as the system lists them
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name)
            continue;
        const std::string name = a->ifa_name;
        auto [it, added] = byName.try_emplace(name);
        NetworkInterface& i = it->second;
        if (added) {
            order.push_back(name);
            i.Name = name;
            i.Up = a->ifa_flags & IFF_UP;
            i.Broadcast = a->ifa_flags & IFF_BROADCAST;
            i.PointToPoint = a->ifa_flags & IFF_POINTOPOINT;
            i.Carrier = a->ifa_flags & IFF_RUNNING;
            if (const auto link = links.find(name); link != links.end()) {
                i.Type = KindOf(link->second);
                i.PhysicalPort = link->second.Bridge && HasPhysicalPort(links, link->second);
                if (const auto master = links.find(link->second.Master);
                    master != links.end() && master->second.Bridge)
                    i.InVirtualBridge = !HasPhysicalPort(links, master->second);
            }
            if (a->ifa_flags & IFF_LOOPBACK)
                i.Type = Kind::Loopback;
        }
        if (!a->ifa_addr)
            continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (a->ifa_addr->sa_family == AF_INET &&
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text,
                      sizeof text)) {
            i.IPv4.push_back(text);
            if (routed && *routed == text)
                i.DefaultRoute = true;
        } else if (a->ifa_addr->sa_family == AF_INET6 &&
                   inet_ntop(AF_INET6,
                             &reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr, text,
                             sizeof text)) {
            i.IPv6.push_back(text);
        }
    }
    ::freeifaddrs(list);
    std::vector<NetworkInterface> interfaces;
    for (const std::string& name : order)
        interfaces.push_back(std::move(byName[name]));
    return interfaces;
}
