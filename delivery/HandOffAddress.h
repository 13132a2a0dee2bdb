#pragma once
// Where the hand-off listens: the address a phone on the same network reaches this machine at.
#include <sys/socket.h>

#include <optional>
#include <string>
#include <string_view>

struct HandOffHost {
    std::string Address;
    bool PhoneCanReach = true; // false for a loopback address: only this machine reaches it
};

// The setting when it is set; otherwise the local network address; with no network at all,
// 127.0.0.1, which no phone reaches.
HandOffHost ChooseHandOffHost(std::string_view setting,
                              const std::optional<std::string>& localNetworkAddress);

// The source address that routing would use towards an outside address, found without
// sending anything (a UDP socket is only connected, never written to); none without a route
// or when that address is a loopback one.
std::optional<std::string> LocalNetworkAddress();

// True for 127.0.0.0/8 and ::1.
bool IsLoopbackAddress(std::string_view address);

// An IPv4 or IPv6 address in its usual text form, with a port, as a socket address; false when
// the text is no such address.
bool ToSocketAddress(std::string_view address, int port, sockaddr_storage& out, socklen_t& length);

// What an address in its usual text form is, as far as listening on it goes.
enum class AddressKind {
    NotAnAddress, // not an IPv4 or IPv6 address at all (a host name, say)
    Unspecified,  // 0.0.0.0 or ::, which would listen on every address at once
    Broadcast,    // 255.255.255.255
    Multicast,    // 224.0.0.0/4 or ff00::/8
    Unicast,      // one machine's address, this one's or another's
};
AddressKind KindOfAddress(std::string_view address);

// True when the system lets a socket take this address, which it does only for an address of
// one of this machine's interfaces (all of 127.0.0.0/8 among them).
bool IsAddressOfThisMachine(std::string_view address);

// The only addresses the hand-off may listen on: a unicast address of this machine. The
// administrator tool asks this of --hand-off-host, the server of whatever it is given.
bool IsHandOffAddressUsable(std::string_view address);
