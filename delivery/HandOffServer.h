#pragma once
// The hand-off's HTTP server (libmicrohttpd): one exported JPEG, held in memory, served to the
// local network under a secret address until the hand-off window closes.
#include "HandOffClock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HandOffDeadlines;
class HandOffDeliveries;

struct MHD_Daemon;
struct MHD_Response;

// Sized so that peers holding connections from many other addresses still leave room for the
// phone: ten addresses at their limit take less than all the places, and a held connection
// lasts at most the header time before its place is free again.
struct HandOffLimits {
    unsigned Connections = 64;       // at once, from everyone
    unsigned ConnectionsPerIp = 6;   // at once, from one address (a browser opens a few)
    unsigned HeaderBytes = 16384;    // request line and headers of one request
    unsigned HeaderMs = 5000;        // from the connection, or the last answer, to the headers' end
    unsigned IdleSeconds = 30;       // a connection that says nothing this long is closed
    unsigned ServeIdleSeconds = 600; // the whole hand-off ends after this long without a request
    HandOffClock Clock;              // of the header and serve times; none: the steady clock
};

// Serves GET and HEAD of two addresses under one token, and nothing else: the phone's page at
// http://<host>:<port>/<token>/ and the wallpaper itself at .../<token>/<file name>, inline.
// Other paths get 404, other methods 405. The token is 128 bits from the system's secure
// random source. Requests are answered on the server's own thread; the counters below may be
// read from any thread. Nothing is written to any output, the token least of all.
class HandOffServer
{
public:
    HandOffServer();
    ~HandOffServer(); // stops
    HandOffServer(const HandOffServer&) = delete;
    HandOffServer& operator=(const HandOffServer&) = delete;

    // Listens on host (a unicast IPv4 or IPv6 address of this machine, that one only) and port
    // (0: a free one that the system chooses). Raises platform::Error, naming the address and
    // the cause, when it cannot.
    void Start(const std::string& host, int port, std::string fileName, std::string bytes,
               const HandOffLimits& limits = {});
    // Listens on another address of this machine too, at the same port when it is free there,
    // else at one the system chooses; the same page and file under the same token. False, and
    // nothing changes, when it cannot. Only once started.
    bool AlsoListenOn(const std::string& host);
    // Closes the ports and ends every connection; waits for the server's threads.
    void Stop();

    bool Running() const { return daemon_ != nullptr; }
    int Port() const { return port_; }
    // The phone's page: what the QR code says.
    std::string Url() const;
    // The phone's page at every address listened on, Url() first.
    std::vector<std::string> Urls() const;
    // The wallpaper's own address, which the page shows and links to.
    std::string PictureUrl() const;

    // Downloads of the whole wallpaper (GET, every byte acknowledged by the phone), from the page
    // or its own address. A download the phone stops taking never counts.
    int CompletedDownloads() const;
    // Downloads the server has written whole into the system's send queue, taken or not.
    int WrittenDownloads() const;
    // True once ServeIdleSeconds passed since the start or the last request with the token.
    bool IdleTooLong() const;
    // Connections shut for not finishing their headers within HeaderMs.
    int CutConnections() const;
    // Connections the server has taken and not yet closed, on every address it listens on.
    int OpenConnections() const;

private:
    friend struct HandOffCallbacks; // the server's answers, on its own thread
    void Touch();
    std::int64_t NowMs() const;
    MHD_Daemon* StartDaemon(int listening); // serves on that listening socket

    struct Listener {
        std::string Host;
        int Port = 0;
        MHD_Daemon* Daemon = nullptr;
    };

    MHD_Daemon* daemon_ = nullptr; // on host_
    std::vector<Listener> others_; // the other addresses
    MHD_Response* file_ = nullptr;
    MHD_Response* pages_[3] = {}; // one for each kind of phone
    MHD_Response* notFound_ = nullptr;
    MHD_Response* notAllowed_ = nullptr;
    MHD_Response* tooLarge_ = nullptr;
    std::unique_ptr<HandOffDeadlines> deadlines_;
    std::unique_ptr<HandOffDeliveries> deliveries_;
    std::string host_;
    int port_ = 0;
    std::string token_;
    std::string fileName_;
    std::string path_;     // "/" token "/" file name, as a decoded request path
    std::string pagePath_; // "/" token "/"
    std::string pageHtml_[3];
    std::string bytes_;
    HandOffLimits limits_;
    std::atomic<int> completed_{0};            // once stopped
    std::atomic<int> written_{0};              // once stopped
    std::atomic<std::int64_t> lastRequest_{0}; // steady clock, in milliseconds
};

// 128 bits from getrandom(), as 32 lowercase hex digits. Raises platform::Error when the
// system has no secure random source.
std::string NewHandOffToken();
