#pragma once
// When the phone has the wallpaper. The server is done with a download once its last byte is in
// this machine's send queue; a phone whose Wi-Fi dropped, or whose browser went to the
// background, may never take it from there. A download counts only once the phone has
// acknowledged every byte the server wrote on that connection.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// The bytes written on a TCP connection so far, acknowledged or still in the send queue; false
// when the system cannot say.
bool SentBytes(int fd, std::uint64_t& sent);

class HandOffDeliveries
{
public:
    // patience: how long a connection may take no byte before its download is given up;
    // most: how many unfinished downloads are watched at once (the oldest go first).
    HandOffDeliveries(std::chrono::milliseconds patience, std::size_t most);
    ~HandOffDeliveries(); // lets go of every socket it still holds
    HandOffDeliveries(const HandOffDeliveries&) = delete;
    HandOffDeliveries& operator=(const HandOffDeliveries&) = delete;

    // The server has written the whole file to socket fd. A copy of the socket is kept, so that
    // the watch goes on after the server closes the connection.
    void Written(int fd);
    // Downloads whose every byte the phone has acknowledged. Looks at the watched sockets first.
    int Delivered();
    // Downloads the server has written whole, acknowledged or not.
    int Written() const;

private:
    struct Watched {
        int Fd = -1;
        std::uint64_t Goal = 0;  // the connection's acknowledged bytes once the phone has all
        std::uint64_t Acked = 0; // acknowledged at the last look
        std::chrono::steady_clock::time_point Since; // of the last byte acknowledged
    };
    const std::chrono::milliseconds patience_;
    const std::size_t most_;
    mutable std::mutex mutex_;
    std::vector<Watched> watched_;
    int written_ = 0;
    int delivered_ = 0;
};
