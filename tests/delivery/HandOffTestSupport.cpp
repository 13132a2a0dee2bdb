#include "HandOffTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace
{

size_t KeepBody(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

size_t KeepHeader(char* data, size_t size, size_t count, void* user)
{
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        (*static_cast<std::map<std::string, std::string>*>(user))[name] = value;
    }
    return size * count;
}

} // namespace

HttpReply Fetch(const std::string& url, const std::string& method,
                const std::vector<std::string>& headers, const std::string& from,
                long timeoutSeconds)
{
    HttpReply reply;
    CURL* curl = curl_easy_init();
    curl_slist* list = nullptr;
    for (const auto& h : headers)
        list = curl_slist_append(list, h.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    const std::string source = "host!" + from;
    if (!from.empty())
        curl_easy_setopt(curl, CURLOPT_INTERFACE, source.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    if (method == "HEAD")
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (method != "GET")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.Body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, KeepHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.Headers);
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.Status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return reply;
}

HttpReply FetchLikeAPhone(const std::string& pageUrl)
{
    const HttpReply page = Fetch(pageUrl);
    const std::string from = "<img id=\"wallpaper\" src=\"";
    const size_t start = page.Body.find(from);
    if (start == std::string::npos)
        return {};
    const size_t end = page.Body.find('"', start + from.size());
    return Fetch(pageUrl + page.Body.substr(start + from.size(), end - start - from.size()));
}

int ConnectLoopback(int port, const char* from, int receiveBuffer)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Before the connection, so that the window it offers is small from the start.
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0) {
        ::close(fd);
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string Exchange(int fd, const std::string& text, int timeoutMs, bool* closed)
{
    if (!text.empty())
        (void)::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    std::string answer;
    if (closed)
        *closed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            if (closed)
                *closed = true;
            break;
        }
        answer.append(buffer, size_t(n));
    }
    return answer;
}

std::string ScanQrCode(const QImage& picture)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/code.png");
    picture.save(file);
    QProcess zbar;
    zbar.start(QStringLiteral("/usr/bin/zbarimg"),
               {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
    zbar.waitForFinished(30000);
    return zbar.readAllStandardOutput().trimmed().toStdString();
}
