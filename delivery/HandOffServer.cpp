#include "HandOffServer.h"

#include "Errors.h"
#include "HandOffUrl.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace
{

// The request state of a GET of the file, so that its completion counts as a download.
char kFileDownload;

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

MHD_Response* TextResponse(const char* text)
{
    MHD_Response* response = MHD_create_response_from_buffer(
        std::strlen(text), const_cast<char*>(text), MHD_RESPMEM_PERSISTENT);
    if (response) {
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                                "text/plain; charset=utf-8");
        MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
        MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    }
    return response;
}

bool ConstantTimeEqual(const char* a, const std::string& b)
{
    const size_t n = std::strlen(a);
    unsigned char diff = n == b.size() ? 0 : 1;
    for (size_t i = 0; i < b.size(); ++i)
        diff |= static_cast<unsigned char>((i < n ? a[i] : 0) ^ b[i]);
    return diff == 0;
}

} // namespace

struct HandOffCallbacks {
    static MHD_Result Answer(void* cls, MHD_Connection* connection, const char* url,
                             const char* method, const char*, const char*, size_t*,
                             void** requestState)
    {
        auto* server = static_cast<HandOffServer*>(cls);
        server->Touch();
        const bool get = std::strcmp(method, MHD_HTTP_METHOD_GET) == 0;
        const bool head = std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0;
        if (!get && !head)
            return MHD_queue_response(connection, MHD_HTTP_METHOD_NOT_ALLOWED, server->notAllowed_);
        if (!ConstantTimeEqual(url, server->path_))
            return MHD_queue_response(connection, MHD_HTTP_NOT_FOUND, server->notFound_);
        if (get)
            *requestState = &kFileDownload;
        return MHD_queue_response(connection, MHD_HTTP_OK, server->file_);
    }

    static void Completed(void* cls, MHD_Connection*, void** requestState,
                          MHD_RequestTerminationCode termination)
    {
        auto* server = static_cast<HandOffServer*>(cls);
        if (*requestState == &kFileDownload && termination == MHD_REQUEST_TERMINATED_COMPLETED_OK)
            server->completed_.fetch_add(1);
        *requestState = nullptr;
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

HandOffServer::~HandOffServer()
{
    Stop();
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
    return HandOffUrl(host_, port_, token_, fileName_);
}

void HandOffServer::Start(const std::string& host, int port, std::string fileName,
                          std::string bytes, const HandOffLimits& limits)
{
    Stop();
    const std::string where = host + " port " + (port ? std::to_string(port) : "(any)");
    const auto fail = [&](const std::string& cause) {
        Stop();
        throw platform::Error("The hand-off cannot listen on " + where + ": " + cause);
    };
    if (port < 0 || port > 65535)
        fail("no such port");

    sockaddr_in v4{};
    sockaddr_in6 v6{};
    const sockaddr* address = nullptr;
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD;
    if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<uint16_t>(port));
        address = reinterpret_cast<const sockaddr*>(&v4);
    } else if (inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(static_cast<uint16_t>(port));
        address = reinterpret_cast<const sockaddr*>(&v6);
        flags |= MHD_USE_IPv6;
    } else {
        fail("that is not an address of this machine");
    }

    host_ = host;
    token_ = NewHandOffToken();
    fileName_ = std::move(fileName);
    path_ = HandOffPath(token_, fileName_);
    bytes_ = std::move(bytes);
    limits_ = limits;
    completed_.store(0);
    Touch();

    // Served from memory: the bytes live as long as the server.
    file_ = MHD_create_response_from_buffer(bytes_.size(), bytes_.data(), MHD_RESPMEM_PERSISTENT);
    notFound_ = TextResponse("Not found\n");
    notAllowed_ = TextResponse("Only GET and HEAD are answered here\n");
    if (!file_ || !notFound_ || !notAllowed_)
        fail("out of memory");
    MHD_add_response_header(file_, MHD_HTTP_HEADER_CONTENT_TYPE, "image/jpeg");
    MHD_add_response_header(file_, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    MHD_add_response_header(file_, MHD_HTTP_HEADER_CONTENT_DISPOSITION,
                            AttachmentDisposition(fileName_).c_str());
    MHD_add_response_header(file_, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(notAllowed_, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");

    errno = 0;
    daemon_ = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &HandOffCallbacks::Answer, this, MHD_OPTION_SOCK_ADDR, address,
        MHD_OPTION_CONNECTION_LIMIT, limits_.Connections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        limits_.ConnectionsPerIp, MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(limits_.HeaderBytes),
        MHD_OPTION_CONNECTION_TIMEOUT, limits_.IdleSeconds, MHD_OPTION_NOTIFY_COMPLETED,
        &HandOffCallbacks::Completed, this, MHD_OPTION_END);
    if (!daemon_)
        fail(errno ? std::strerror(errno) : "the server did not start");
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : port;
}

void HandOffServer::Stop()
{
    if (daemon_) {
        MHD_stop_daemon(daemon_);
        daemon_ = nullptr;
    }
    for (MHD_Response** response : {&file_, &notFound_, &notAllowed_}) {
        if (*response) {
            MHD_destroy_response(*response);
            *response = nullptr;
        }
    }
}
