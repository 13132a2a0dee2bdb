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

bool IsLoopbackAddress(std::string_view address)
{
    const std::string text(address);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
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
