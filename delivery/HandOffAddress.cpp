#include "HandOffAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace
{

// A documentation address (TEST-NET-3): it is only routed, never reached.
constexpr const char* kOutsideAddress = "203.0.113.1";

} // namespace

bool ToSocketAddress(std::string_view address, int port, sockaddr_storage& out, socklen_t& length)
{
    const std::string text(address);
    out = {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof *v4;
        return true;
    }
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof *v6;
        return true;
    }
    return false;
}

AddressKind KindOfAddress(std::string_view address)
{
    sockaddr_storage socketAddress{};
    socklen_t length = 0;
    if (!ToSocketAddress(address, 0, socketAddress, length))
        return AddressKind::NotAnAddress;
    if (socketAddress.ss_family == AF_INET) {
        const uint32_t v4 =
            ntohl(reinterpret_cast<const sockaddr_in*>(&socketAddress)->sin_addr.s_addr);
        if (v4 == INADDR_ANY)
            return AddressKind::Unspecified;
        if (v4 == INADDR_BROADCAST)
            return AddressKind::Broadcast;
        if ((v4 >> 28) == 0xE)
            return AddressKind::Multicast;
        return AddressKind::Unicast;
    }
    const in6_addr& v6 = reinterpret_cast<const sockaddr_in6*>(&socketAddress)->sin6_addr;
    if (IN6_IS_ADDR_UNSPECIFIED(&v6))
        return AddressKind::Unspecified;
    if (IN6_IS_ADDR_MULTICAST(&v6))
        return AddressKind::Multicast;
    return AddressKind::Unicast;
}

bool IsAddressOfThisMachine(std::string_view address)
{
    sockaddr_storage socketAddress{};
    socklen_t length = 0;
    if (!ToSocketAddress(address, 0, socketAddress, length))
        return false;
    const int fd = ::socket(socketAddress.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Port 0 takes no port anyone wants; the socket never listens.
    const bool ours = ::bind(fd, reinterpret_cast<const sockaddr*>(&socketAddress), length) == 0;
    ::close(fd);
    return ours;
}

bool IsHandOffAddressUsable(std::string_view address)
{
    return KindOfAddress(address) == AddressKind::Unicast && IsAddressOfThisMachine(address);
}

bool IsLoopbackAddress(std::string_view address)
{
    sockaddr_storage socketAddress{};
    socklen_t length = 0;
    if (!ToSocketAddress(address, 0, socketAddress, length))
        return false;
    if (socketAddress.ss_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(&socketAddress)->sin_addr.s_addr) >>
                24) == 127;
    return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(&socketAddress)->sin6_addr);
}

HandOffHost ChooseHandOffHost(std::string_view setting,
                              const std::optional<std::string>& localNetworkAddress)
{
    if (!setting.empty())
        return {std::string(setting), !IsLoopbackAddress(setting)};
    if (localNetworkAddress && !localNetworkAddress->empty() &&
        !IsLoopbackAddress(*localNetworkAddress))
        return {*localNetworkAddress, true};
    return {"127.0.0.1", false};
}

std::optional<std::string> LocalNetworkAddress()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    sockaddr_in outside{};
    outside.sin_family = AF_INET;
    outside.sin_port = htons(9);
    inet_pton(AF_INET, kOutsideAddress, &outside.sin_addr);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    std::optional<std::string> result;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&outside), sizeof outside) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
        local.sin_addr.s_addr != htonl(INADDR_ANY)) {
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &local.sin_addr, text, sizeof text)) {
            result = text;
            if (IsLoopbackAddress(*result))
                result.reset();
        }
    }
    ::close(fd);
    return result;
}
