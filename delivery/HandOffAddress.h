#pragma once
// Where the hand-off listens: the address a phone on the same network reaches this machine at.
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
