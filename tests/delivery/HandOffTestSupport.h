#pragma once
// What the hand-off tests see with: a plain HTTP client (libcurl), raw connections for the cases
// a well-behaved client never makes, and a QR code reader we did not write (zbarimg).
#include "HandOffClock.h"

#include <QImage>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct HttpReply {
    long Status = 0;                            // 0: no answer (refused, reset, timed out)
    std::map<std::string, std::string> Headers; // names in lower case
    std::string Body;
};

// One request; headers are "Name: value" lines. from: the local address to send from (a
// loopback address other than 127.0.0.1 stands for another machine); empty: any.
HttpReply Fetch(const std::string& url, const std::string& method = "GET",
                const std::vector<std::string>& headers = {}, const std::string& from = {},
                long timeoutSeconds = 10);

// What a phone does with the scanned address: it opens the page, then the picture that the page
// shows, at the address the page gives. The picture's reply; Status 0 when the page had none.
HttpReply FetchLikeAPhone(const std::string& pageUrl);

// A TCP connection to 127.0.0.1:port from the address from, or -1 when refused. A receive
// buffer of receiveBuffer bytes (0: the system's) stands for a phone that takes little at once.
int ConnectLoopback(int port, const char* from = "127.0.0.1", int receiveBuffer = 0);
// Sends text on a connection and reads until the peer closes it (closed is then set) or
// timeoutMs passes.
std::string Exchange(int fd, const std::string& text, int timeoutMs, bool* closed = nullptr);

// A clock for the hand-off's time limits that moves only when the test moves it.
class ManualClock
{
public:
    HandOffClock Clock() const
    {
        return [now = now_] {
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(now->load()));
        };
    }
    void Advance(std::chrono::milliseconds by) { *now_ += by.count(); }

private:
    std::shared_ptr<std::atomic<std::int64_t>> now_ =
        std::make_shared<std::atomic<std::int64_t>>(1000000);
};

// The text of the QR code in a picture, as zbarimg reads it; empty when it finds none.
std::string ScanQrCode(const QImage& picture);
