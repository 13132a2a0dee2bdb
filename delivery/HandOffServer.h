#pragma once
// The hand-off's HTTP server (libmicrohttpd): one exported JPEG, held in memory, served to the
// local network under a secret address until the hand-off window closes.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

struct MHD_Daemon;
struct MHD_Response;

struct HandOffLimits {
    unsigned Connections = 16;       // at once, from everyone
    unsigned ConnectionsPerIp = 8;   // at once, from one address
    unsigned HeaderBytes = 16384;    // request line and headers of one request
    unsigned IdleSeconds = 30;       // a connection that says nothing this long is closed
    unsigned ServeIdleSeconds = 600; // the whole hand-off ends after this long without a request
};

// Serves GET and HEAD of http://<host>:<port>/<token>/<file name> and nothing else: other
// paths get 404, other methods 405. The token is 128 bits from the system's secure random
// source. Requests are answered on the server's own thread; the counters below may be read
// from any thread. Nothing is written to any output, the token least of all.
class HandOffServer
{
public:
    HandOffServer() = default;
    ~HandOffServer(); // stops
    HandOffServer(const HandOffServer&) = delete;
    HandOffServer& operator=(const HandOffServer&) = delete;

    // Listens on host (an IPv4 or IPv6 address of this machine, that one only) and port (0: a
    // free one that the system chooses). Raises platform::Error when it cannot.
    void Start(const std::string& host, int port, std::string fileName, std::string bytes,
               const HandOffLimits& limits = {});
    // Closes the port and ends every connection; waits for the server's thread.
    void Stop();

    bool Running() const { return daemon_ != nullptr; }
    int Port() const { return port_; }
    std::string Url() const;

    // Downloads of the whole file (GET, every byte sent).
    int CompletedDownloads() const { return completed_.load(); }
    // True once ServeIdleSeconds passed since the start or the last request.
    bool IdleTooLong() const;

private:
    friend struct HandOffCallbacks; // the server's answers, on its own thread
    void Touch();

    MHD_Daemon* daemon_ = nullptr;
    MHD_Response* file_ = nullptr;
    MHD_Response* notFound_ = nullptr;
    MHD_Response* notAllowed_ = nullptr;
    std::string host_;
    int port_ = 0;
    std::string token_;
    std::string fileName_;
    std::string path_; // "/" token "/" file name, as a decoded request path
    std::string bytes_;
    HandOffLimits limits_;
    std::atomic<int> completed_{0};
    std::atomic<std::int64_t> lastRequest_{0}; // steady clock, in milliseconds
};

// 128 bits from getrandom(), as 32 lowercase hex digits. Raises platform::Error when the
// system has no secure random source.
std::string NewHandOffToken();
