#pragma once
// What the hand-off tests see with: a plain HTTP client (libcurl), raw connections for the cases
// a well-behaved client never makes, and a QR code reader we did not write (zbarimg).
#include <QImage>

#include <map>
#include <string>
#include <vector>

struct HttpReply {
    long Status = 0;                            // 0: no answer (refused, reset, timed out)
    std::map<std::string, std::string> Headers; // names in lower case
    std::string Body;
};

// One request; headers are "Name: value" lines.
HttpReply Fetch(const std::string& url, const std::string& method = "GET",
                const std::vector<std::string>& headers = {});

// A TCP connection to 127.0.0.1:port, or -1 when refused.
int ConnectLoopback(int port);
// Sends text on a connection and reads until the peer closes it (closed is then set) or
// timeoutMs passes.
std::string Exchange(int fd, const std::string& text, int timeoutMs, bool* closed = nullptr);

// The text of the QR code in a picture, as zbarimg reads it; empty when it finds none.
std::string ScanQrCode(const QImage& picture);
