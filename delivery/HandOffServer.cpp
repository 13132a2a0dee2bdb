#include "HandOffServer.h"

#include "Errors.h"
#include "HandOffAddress.h"
#include "HandOffDeadlines.h"
#include "HandOffDeliveries.h"
#include "HandOffPhonePage.h"
#include "HandOffUrl.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{

// One request, from its request line to its end. The path is decoded here rather than taken
// from the server's own decoding, which ends at a %00: "/<token>/%00" is not the page.
struct Request {
    std::string Path;       // decoded, without the query
    bool Download = false;  // a GET of the file, whose completion counts as a download
    bool Within = false;    // its head was read whole and within the bound
    std::uint64_t Sent = 0; // the connection's bytes sent before it
};

int SocketOf(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    return info ? info->connect_fd : -1;
}

// The server answers a head that fills a connection's memory with 431, unless the head ends
// just where its memory does: then nothing is left to make any answer in, ours or its own,
// and the server closes the connection without a word. This says it instead.
void AnswerTooLarge(int fd)
{
    static const char kAnswer[] = "HTTP/1.1 431 Request Header Fields Too Large\r\n"
                                  "Content-Length: 0\r\nConnection: close\r\n\r\n";
    (void)::send(fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Every answer: never kept, never sniffed, never framed, never followed by a referrer.
MHD_Response* Response(const std::string& bytes, const char* type)
{
    MHD_Response* response = MHD_create_response_from_buffer(
        bytes.size(), const_cast<char*>(bytes.data()), MHD_RESPMEM_PERSISTENT);
    if (response) {
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
        MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
        MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
        MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
        MHD_add_response_header(response, "X-Frame-Options", "DENY");
    }
    return response;
}

const std::string kNotFound = "Not found\n";
const std::string kNotAllowed = "Only GET and HEAD are answered here\n";
const std::string kTooLarge = "The request's headers are too large\n";

// A listening socket on exactly that address, so that a failure names its real cause.
int Listen(const std::string& host, int port, std::string& cause)
{
    sockaddr_storage storage{};
    socklen_t length = 0;
    ToSocketAddress(host, port, storage, length); // the caller knows it is an address
    const auto* address = reinterpret_cast<const sockaddr*>(&storage);
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        cause = std::strerror(errno);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (address->sa_family == AF_INET6)
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    if (::bind(fd, address, length) != 0 || ::listen(fd, 64) != 0) {
        switch (errno) {
        case EADDRNOTAVAIL:
            cause = "that address is not one of this machine's";
            break;
        case EADDRINUSE:
            cause = "another program already uses that port";
            break;
        case EACCES:
            cause = "only the administrator may use that port";
            break;
        default:
            cause = std::strerror(errno);
        }
        ::close(fd);
        return -1;
    }
    return fd;
}

int BoundPort(int fd)
{
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return 0;
    if (bound.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
    return ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port);
}

const char* NotUsableBecause(AddressKind kind)
{
    switch (kind) {
    case AddressKind::NotAnAddress:
        return "that is not an IP address";
    case AddressKind::Unspecified:
        return "that address stands for every address of this machine, not one";
    case AddressKind::Broadcast:
        return "that is a broadcast address";
    case AddressKind::Multicast:
        return "that is a multicast address";
    case AddressKind::Unicast:
        break;
    }
    return nullptr;
}

bool ConstantTimeEqual(const std::string& a, const std::string& b)
{
    const size_t n = a.size();
    unsigned char diff = n == b.size() ? 0 : 1;
    for (size_t i = 0; i < b.size(); ++i)
        diff |= static_cast<unsigned char>((i < n ? a[i] : 0) ^ b[i]);
    return diff == 0;
}

MHD_Result AddHeaderBytes(void* total, MHD_ValueKind, const char* key, const char* value)
{
    *static_cast<size_t*>(total) += std::strlen(key) + (value ? std::strlen(value) : 0) + 4;
    return MHD_YES;
}

// About the bytes of a request's line and headers: "Name: value" and its line end each.
size_t HeadBytes(MHD_Connection* connection, const char* method, const char* url,
                 const char* version)
{
    size_t total = std::strlen(method) + std::strlen(url) + std::strlen(version) + 4;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &AddHeaderBytes, &total);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &AddHeaderBytes, &total);
    return total;
}

// A connection's memory: twice the bound on a request's head, so that a head beyond the bound
// is most often read whole and gets our 431, with room to spare for the answer.
size_t ConnectionMemory(size_t bound)
{
    return 2 * bound;
}

} // namespace

struct HandOffCallbacks {
    static void* Begin(void*, const char* uri, MHD_Connection* connection)
    {
        std::string path(uri, std::strcspn(uri, "?"));
        path.resize(MHD_http_unescape(path.data()));
        auto* request = new Request{std::move(path)};
        SentBytes(SocketOf(connection), request->Sent);
        return request;
    }

    static MHD_Result Answer(void* cls, MHD_Connection* connection, const char* url,
                             const char* method, const char* version, const char*, size_t*,
                             void** requestState)
    {
        auto* server = static_cast<HandOffServer*>(cls);
        server->deadlines_->HeadersDone(connection);
        auto* request = static_cast<Request*>(*requestState);
        // The bound on a request's head is ours: the server's own memory for a connection is
        // larger, so that most heads beyond the bound are read whole and answered 431 here.
        if (HeadBytes(connection, method, url, version) > server->limits_.HeaderBytes)
            return MHD_queue_response(connection, MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE,
                                      server->tooLarge_);
        if (request)
            request->Within = true;
        const bool get = std::strcmp(method, MHD_HTTP_METHOD_GET) == 0;
        const bool head = std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0;
        if (!get && !head)
            return MHD_queue_response(connection, MHD_HTTP_METHOD_NOT_ALLOWED, server->notAllowed_);
        if (!request) // never: every request begins with its line
            return MHD_queue_response(connection, MHD_HTTP_NOT_FOUND, server->notFound_);
        // Only a request that knows the token keeps the hand-off alive.
        if (ConstantTimeEqual(request->Path, server->pagePath_)) {
            server->Touch();
            const char* agent = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                            MHD_HTTP_HEADER_USER_AGENT);
            const auto kind = static_cast<size_t>(PhoneKindOf(agent ? agent : ""));
            return MHD_queue_response(connection, MHD_HTTP_OK, server->pages_[kind]);
        }
        if (ConstantTimeEqual(request->Path, server->path_)) {
            server->Touch();
            request->Download = get;
            return MHD_queue_response(connection, MHD_HTTP_OK, server->file_);
        }
        return MHD_queue_response(connection, MHD_HTTP_NOT_FOUND, server->notFound_);
    }

    static void Completed(void* cls, MHD_Connection* connection, void** requestState,
                          MHD_RequestTerminationCode termination)
    {
        auto* server = static_cast<HandOffServer*>(cls);
        auto* request = static_cast<Request*>(*requestState);
        // Every byte is written, but may still wait in the send queue: the deliveries watch it.
        const int fd = SocketOf(connection);
        if (request && request->Download && termination == MHD_REQUEST_TERMINATED_COMPLETED_OK &&
            fd >= 0)
            server->deliveries_->Written(fd);
        // A head beyond the bound that ended in an error with nothing sent for it: no room was
        // left to answer.
        std::uint64_t sent = 0;
        if (request && !request->Within && termination == MHD_REQUEST_TERMINATED_WITH_ERROR &&
            SentBytes(fd, sent) && sent == request->Sent)
            AnswerTooLarge(fd);
        delete request;
        *requestState = nullptr;
        server->deadlines_->AnswerDone(connection);
    }

    static void Connection(void* cls, MHD_Connection* connection, void**,
                           MHD_ConnectionNotificationCode event)
    {
        auto* server = static_cast<HandOffServer*>(cls);
        if (event == MHD_CONNECTION_NOTIFY_CLOSED) {
            server->deadlines_->Closed(connection);
            return;
        }
        if (const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
            server->deadlines_->Opened(connection, info->connect_fd);
    }
};

std::string NewHandOffToken()
{
    unsigned char random[16];
    size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw platform::Error("The system has no secure random source.");
        got += static_cast<size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : random) {
        token += digits[byte >> 4];
        token += digits[byte & 0xF];
    }
    return token;
}

HandOffServer::HandOffServer() = default;

HandOffServer::~HandOffServer()
{
    Stop();
}

std::int64_t HandOffServer::NowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               HandOffNow(limits_.Clock).time_since_epoch())
        .count();
}

void HandOffServer::Touch()
{
    lastRequest_.store(NowMs());
}

bool HandOffServer::IdleTooLong() const
{
    return NowMs() - lastRequest_.load() >= std::int64_t(limits_.ServeIdleSeconds) * 1000;
}

std::string HandOffServer::Url() const
{
    return HandOffUrl(host_, port_, token_, {});
}

std::string HandOffServer::PictureUrl() const
{
    return HandOffUrl(host_, port_, token_, fileName_);
}

int HandOffServer::CompletedDownloads() const
{
    return deliveries_ ? deliveries_->Delivered() : completed_.load();
}

int HandOffServer::WrittenDownloads() const
{
    return deliveries_ ? deliveries_->Written() : written_.load();
}

int HandOffServer::CutConnections() const
{
    return deadlines_ ? deadlines_->CutConnections() : 0;
}

int HandOffServer::OpenConnections() const
{
    return deadlines_ ? deadlines_->OpenConnections() : 0;
}

void HandOffServer::Start(const std::string& host, int port, std::string fileName,
                          std::string bytes, const HandOffLimits& limits)
{
    Stop();
    const std::string where = host + (port ? " port " + std::to_string(port) : "");
    const auto fail = [&](const std::string& cause) {
        Stop();
        throw platform::Error("The hand-off cannot listen on " + where + ": " + cause + ".");
    };
    if (port < 0 || port > 65535)
        fail("there is no such port");
    if (const char* why = NotUsableBecause(KindOfAddress(host)))
        fail(why);

    host_ = host;
    token_ = NewHandOffToken();
    fileName_ = std::move(fileName);
    path_ = HandOffPath(token_, fileName_);
    pagePath_ = HandOffPath(token_, {});
    bytes_ = std::move(bytes);
    limits_ = limits;
    completed_.store(0);
    written_.store(0);
    Touch();

    // Served from memory: the bytes live as long as the server.
    file_ = Response(bytes_, "image/jpeg");
    notFound_ = Response(kNotFound, "text/plain; charset=utf-8");
    notAllowed_ = Response(kNotAllowed, "text/plain; charset=utf-8");
    tooLarge_ = Response(kTooLarge, "text/plain; charset=utf-8");
    bool made = file_ && notFound_ && notAllowed_ && tooLarge_;
    for (int kind = 0; kind < kPhoneKinds; ++kind) {
        pageHtml_[kind] = PhonePageHtml(fileName_, static_cast<PhoneKind>(kind));
        pages_[kind] = Response(pageHtml_[kind], "text/html; charset=utf-8");
        made = made && pages_[kind];
        if (pages_[kind]) {
            MHD_add_response_header(pages_[kind], "Content-Security-Policy",
                                    PhonePagePolicy().c_str());
            MHD_add_response_header(pages_[kind], "Vary", "User-Agent");
        }
    }
    if (!made)
        fail("out of memory");
    // Inline, so that a long press on the picture or on its address offers to keep it.
    MHD_add_response_header(file_, MHD_HTTP_HEADER_CONTENT_DISPOSITION,
                            InlineDisposition(fileName_).c_str());
    MHD_add_response_header(file_, "Content-Security-Policy", "default-src 'none'");
    MHD_add_response_header(notAllowed_, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");

    std::string cause;
    const int listening = Listen(host, port, cause);
    if (listening < 0)
        fail(cause);
    deadlines_ = std::make_unique<HandOffDeadlines>(std::chrono::milliseconds(limits_.HeaderMs),
                                                    limits_.Clock);
    deliveries_ = std::make_unique<HandOffDeliveries>(std::chrono::seconds(limits_.IdleSeconds),
                                                      std::size_t(limits_.Connections));
    daemon_ = StartDaemon(listening);
    if (!daemon_)
        fail("the server did not start");
    port_ = BoundPort(listening);
}

MHD_Daemon* HandOffServer::StartDaemon(int listening)
{
    return MHD_start_daemon(
        MHD_USE_AUTO_INTERNAL_THREAD, 0, nullptr, nullptr, &HandOffCallbacks::Answer, this,
        MHD_OPTION_LISTEN_SOCKET, listening, MHD_OPTION_CONNECTION_LIMIT, limits_.Connections,
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits_.ConnectionsPerIp,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, ConnectionMemory(limits_.HeaderBytes),
        MHD_OPTION_URI_LOG_CALLBACK, &HandOffCallbacks::Begin, this, MHD_OPTION_CONNECTION_TIMEOUT,
        limits_.IdleSeconds, MHD_OPTION_NOTIFY_COMPLETED, &HandOffCallbacks::Completed, this,
        MHD_OPTION_NOTIFY_CONNECTION, &HandOffCallbacks::Connection, this, MHD_OPTION_END);
}

bool HandOffServer::AlsoListenOn(const std::string& host)
{
    if (!daemon_ || NotUsableBecause(KindOfAddress(host)))
        return false;
    for (const Listener& other : others_)
        if (other.Host == host)
            return true;
    if (host == host_)
        return true;
    std::string cause;
    int listening = Listen(host, port_, cause);
    if (listening < 0)
        listening = Listen(host, 0, cause); // that port is taken there
    if (listening < 0)
        return false;
    MHD_Daemon* daemon = StartDaemon(listening);
    if (!daemon) {
        ::close(listening);
        return false;
    }
    others_.push_back({host, BoundPort(listening), daemon});
    return true;
}

std::vector<std::string> HandOffServer::Urls() const
{
    std::vector<std::string> urls;
    if (daemon_)
        urls.push_back(Url());
    for (const Listener& other : others_)
        urls.push_back(HandOffUrl(other.Host, other.Port, token_, {}));
    return urls;
}

void HandOffServer::Stop()
{
    for (const Listener& other : others_)
        MHD_stop_daemon(other.Daemon);
    others_.clear();
    if (daemon_) {
        MHD_stop_daemon(daemon_);
        daemon_ = nullptr;
    }
    // What the phone had by now stays counted; what it had not yet is not.
    if (deliveries_) {
        completed_.store(deliveries_->Delivered());
        written_.store(deliveries_->Written());
        deliveries_.reset();
    }
    deadlines_.reset();
    for (MHD_Response** response :
         {&file_, &notFound_, &notAllowed_, &tooLarge_, &pages_[0], &pages_[1], &pages_[2]}) {
        if (*response) {
            MHD_destroy_response(*response);
            *response = nullptr;
        }
    }
}
