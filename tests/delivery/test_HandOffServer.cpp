// The hand-off server against a real HTTP client on 127.0.0.1: the one file and its headers,
// 404 and 405, the bounds on connections, headers and idle time, and a port that closes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>
#include <unistd.h>

#include "Errors.h"
#include "HandOffServer.h"
#include "HandOffTestSupport.h"

namespace
{

const char* const kName = "050312143005my holiday #1 & Tromsø.jpg";

std::string Picture()
{
    std::string bytes = "\xFF\xD8\xFF\xE0";
    for (int i = 0; i < 50000; ++i)
        bytes += char(i * 7);
    return bytes + "\xFF\xD9";
}

class HandOffServerTest : public ::testing::Test
{
protected:
    void Start(const HandOffLimits& limits = {})
    {
        server.Start("127.0.0.1", 0, kName, Picture(), limits);
        url = server.Url();
        base = "http://127.0.0.1:" + std::to_string(server.Port());
        token = url.substr(base.size() + 1, 32);
    }

    // Waits for the server's thread to count a download that the client already has.
    int Downloads()
    {
        for (int i = 0; i < 100 && server.CompletedDownloads() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return server.CompletedDownloads();
    }

    HandOffServer server;
    std::string url, base, token;
};

} // namespace

TEST_F(HandOffServerTest, ServesTheFileWithItsHeadersAndCountsWholeDownloadsOnly)
{
    Start();
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);

    const HttpReply head = Fetch(url, "HEAD");
    EXPECT_EQ(head.Status, 200);
    EXPECT_TRUE(head.Body.empty());
    EXPECT_EQ(server.CompletedDownloads(), 0);

    const HttpReply reply = Fetch(url);
    ASSERT_EQ(reply.Status, 200);
    EXPECT_EQ(reply.Body, Picture());
    EXPECT_EQ(reply.Headers.at("content-type"), "image/jpeg");
    EXPECT_EQ(reply.Headers.at("content-length"), std::to_string(Picture().size()));
    EXPECT_EQ(reply.Headers.at("cache-control"), "no-store");
    EXPECT_EQ(reply.Headers.at("content-disposition"),
              "attachment; filename=\"050312143005my holiday #1 & Troms_.jpg\"; "
              "filename*=UTF-8''050312143005my%20holiday%20%231%20%26%20Troms%C3%B8.jpg");
    EXPECT_EQ(Downloads(), 1);
    EXPECT_EQ(Fetch(url).Body, Picture());
    server.Stop();
    EXPECT_EQ(server.CompletedDownloads(), 2);
}

TEST_F(HandOffServerTest, EveryOtherPathIs404AndEveryOtherMethod405)
{
    Start();
    const std::string other = std::string(32, '0');
    for (const std::string& path : std::vector<std::string>{
             std::string("/"), "/" + token, "/" + token + "/", "/" + token + "/other.jpg",
             "/" + other + "/050312143005my%20holiday%20%231%20%26%20Troms%C3%B8.jpg",
             "/" + token.substr(0, 31) + "/050312143005my%20holiday%20%231%20%26%20Troms%C3%B8.jpg",
             "/" + token + "/../" + token, std::string("/favicon.ico")}) {
        const HttpReply reply = Fetch(base + path);
        EXPECT_EQ(reply.Status, 404) << path;
        EXPECT_EQ(reply.Headers.count("content-disposition"), 0u) << path;
    }
    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
        const HttpReply reply = Fetch(url, method);
        EXPECT_EQ(reply.Status, 405) << method;
        EXPECT_EQ(reply.Headers.count("allow") ? reply.Headers.at("allow") : "", "GET, HEAD")
            << method;
    }
    EXPECT_EQ(Fetch(base + "/", "POST").Status, 405);
    server.Stop();
    EXPECT_EQ(server.CompletedDownloads(), 0);
}

TEST_F(HandOffServerTest, HeadersBeyondTheBoundAreRefusedAndTheServerGoesOn)
{
    Start();
    const struct {
        size_t bytes;
        bool served;
    } cases[] = {{100, true}, {4000, true}, {8000, true}, {20000, false}, {200000, false}};
    for (const auto& c : cases) {
        const HttpReply reply = Fetch(url, "GET", {"X-Filler: " + std::string(c.bytes, 'a')});
        if (c.served) {
            EXPECT_EQ(reply.Status, 200) << c.bytes;
        } else {
            EXPECT_TRUE(reply.Status == 0 || reply.Status == 413 || reply.Status == 431)
                << c.bytes << " gave " << reply.Status;
            EXPECT_TRUE(reply.Body.empty() || reply.Body.size() < 1000) << c.bytes;
        }
        EXPECT_EQ(Fetch(url).Status, 200) << "after " << c.bytes;
    }
    // A request line beyond the bound likewise.
    EXPECT_NE(Fetch(url + "?" + std::string(30000, 'q')).Status, 200);
    EXPECT_EQ(Fetch(url).Status, 200);
}

TEST_F(HandOffServerTest, ConnectionsAreBoundedAndAnIdleOneIsClosed)
{
    HandOffLimits limits;
    limits.Connections = 4;
    limits.ConnectionsPerIp = 4;
    limits.IdleSeconds = 2;
    Start(limits);

    // Four quiet connections take every place: a fifth is not served while they hold them.
    std::vector<int> quiet;
    for (int i = 0; i < 4; ++i)
        quiet.push_back(ConnectLoopback(server.Port()));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int fifth = ConnectLoopback(server.Port());
    const std::string path = url.substr(base.size());
    const std::string answer =
        Exchange(fifth, "HEAD " + path + " HTTP/1.1\r\nHost: x\r\n\r\n", 1000);
    EXPECT_EQ(answer.find("200 OK"), std::string::npos) << answer;
    ::close(fifth);

    // Saying nothing for the idle time closes a connection, which frees its place.
    for (const int fd : quiet) {
        bool gone = false;
        Exchange(fd, {}, 4000, &gone);
        EXPECT_TRUE(gone);
        ::close(fd);
    }
    EXPECT_EQ(Fetch(url).Status, 200);
}

TEST_F(HandOffServerTest, StopClosesThePortAndIdleTimeIsMeasuredFromTheLastRequest)
{
    HandOffLimits limits;
    limits.ServeIdleSeconds = 1;
    Start(limits);
    EXPECT_FALSE(server.IdleTooLong());
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(Fetch(base + "/").Status, 404); // any request counts as activity
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(server.IdleTooLong());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(server.IdleTooLong());

    const int port = server.Port();
    server.Stop();
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(ConnectLoopback(port), -1);
    EXPECT_EQ(Fetch(url).Status, 0);
}

TEST_F(HandOffServerTest, AnAddressOrPortItCannotHaveIsAClearError)
{
    Start();
    const struct {
        const char* host;
        int port;
    } cases[] = {
        {"127.0.0.1", server.Port()}, // taken
        {"192.0.2.123", 0},           // not this machine's
        {"phone.example", 0},         // not an address
        {"127.0.0.1", 70000},
    };
    for (const auto& c : cases) {
        HandOffServer other;
        EXPECT_THROW(other.Start(c.host, c.port, kName, "x"), platform::Error) << c.host;
        EXPECT_FALSE(other.Running());
    }
    EXPECT_EQ(Fetch(url).Status, 200); // the first is untouched
}

TEST(HandOffToken, IsFreshEachTime)
{
    std::set<std::string> tokens;
    for (int i = 0; i < 100; ++i)
        tokens.insert(NewHandOffToken());
    EXPECT_EQ(tokens.size(), 100u);
}
