// The hand-off on real networks, made for the test in network namespaces: a LAN on a veth, with
// a phone at its other end, beside a VPN tunnel that takes the default route (both ways VPNs
// take it) and a container bridge. The QR code, read with zbarimg, carries the LAN's address,
// and the phone on the LAN gets the page and the picture. Needs root for the namespaces.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "HandOffAddress.h"
#include "HandOffStart.h"
#include "HandOffTestSupport.h"
#include "TempPrefix.h"

namespace
{

bool Shell(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The picture of the first QR code after `marker` in the page.
QImage CodeAfter(const std::string& html, const std::string& marker)
{
    const std::string start = "src=\"data:image/png;base64,";
    const size_t at = html.find(marker);
    const size_t from = at == std::string::npos ? at : html.find(start, at);
    if (from == std::string::npos)
        return {};
    const size_t begin = from + start.size();
    const std::string base64 = html.substr(begin, html.find('"', begin) - begin);
    return QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(base64)), "PNG");
}

// What a phone in the namespace `name` gets for the scanned address.
HttpReply FetchFrom(const std::string& name, const std::string& url)
{
    HttpReply reply;
    std::thread phone([&] {
        const int ns = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (ns >= 0 && ::setns(ns, CLONE_NEWNET) == 0)
            reply = FetchLikeAPhone(url);
        if (ns >= 0)
            ::close(ns);
    });
    phone.join();
    return reply;
}

class HandOffNetworks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "network namespaces need root; the hand-off's choice of address on "
                            "real networks is not tried";
        // This process moves to a network of its own, the computer's; the phone gets another.
        // /sys shows the links of the network it was mounted in: a fresh one, in mounts of
        // this process's own, shows the computer's.
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("sysfs", "/sys", "sysfs", 0, nullptr) != 0 || !Shell("ip netns add " + phone_))
            GTEST_SKIP() << "this system does not let the test make network namespaces";
        made_ = true;
        const std::string in = "ip netns exec " + phone_ + " ";
        ASSERT_TRUE(Shell("ip link set lo up"));
        // The LAN: this computer 192.168.77.1, the phone 192.168.77.2.
        ASSERT_TRUE(Shell("ip link add lan0 type veth peer name phone0 netns " + phone_));
        ASSERT_TRUE(Shell("ip addr add 192.168.77.1/24 dev lan0"));
        ASSERT_TRUE(Shell("ip link set lan0 up"));
        ASSERT_TRUE(Shell(in + "ip link set lo up"));
        ASSERT_TRUE(Shell(in + "ip addr add 192.168.77.2/24 dev phone0"));
        ASSERT_TRUE(Shell(in + "ip link set phone0 up"));
        // A container network: a bridge without a real port, and a veth in it.
        ASSERT_TRUE(Shell("ip link add docker0 type bridge"));
        ASSERT_TRUE(Shell("ip addr add 172.17.0.1/16 dev docker0"));
        ASSERT_TRUE(Shell("ip link add veth0c type veth peer name veth1c"));
        ASSERT_TRUE(Shell("ip link set veth0c master docker0"));
        ASSERT_TRUE(
            Shell("ip link set veth0c up && ip link set veth1c up && ip link set docker0 up"));
        // The VPN's tunnel.
        ASSERT_TRUE(Shell("ip tuntap add tun0 mode tun"));
        ASSERT_TRUE(Shell("ip addr add 10.8.0.2/24 dev tun0"));
        ASSERT_TRUE(Shell("ip link set tun0 up"));
    }

    void TearDown() override
    {
        if (made_)
            Shell("ip netns del " + phone_);
    }

    // The hand-off as Send it! starts it: the page's QR code and what the phone gets with it.
    void ExpectTheLanAddress()
    {
        // The route to the outside leaves through the tunnel, which is what misled the choice.
        ASSERT_EQ(LocalNetworkAddress().value_or(""), "10.8.0.2");
        TempPrefix prefix;
        const std::string picture = "\xFF\xD8\xFF\xE0 a wallpaper \xFF\xD9";
        prefix.Write("050312143005beach.jpg", picture);
        HandOffStarted started = StartHandOff("C:\\050312143005beach.jpg", InstallationSettings{});
        const std::string url = started.Server->Url();
        EXPECT_EQ(url.rfind("http://192.168.77.1:", 0), 0u) << url;
        EXPECT_EQ(ScanQrCode(CodeAfter(started.PageHtml, "id=\"qr\"")), url);
        EXPECT_EQ(started.PageHtml.find("no network address a phone can reach"), std::string::npos);
        const HttpReply reply = FetchFrom(phone_, url);
        EXPECT_EQ(reply.Status, 200);
        EXPECT_EQ(reply.Body, picture);
    }

    const std::string phone_ = "trovik-phone-" + std::to_string(::getpid());
    bool made_ = false;
};

} // namespace

TEST_F(HandOffNetworks, AVpnThatTakesTheDefaultRouteLeavesThePhoneOnTheLan)
{
    ASSERT_TRUE(Shell("ip route add default dev tun0"));
    ExpectTheLanAddress();
}

TEST_F(HandOffNetworks, AVpnThatTakesBothHalvesOfTheAddressesLeavesThePhoneOnTheLan)
{
    ASSERT_TRUE(Shell("ip route add default via 192.168.77.2"));
    ASSERT_TRUE(Shell("ip route add 0.0.0.0/1 dev tun0 && ip route add 128.0.0.0/1 dev tun0"));
    ExpectTheLanAddress();
}

// A second network of the computer, with a phone of its own: its address is offered beside
// the first, with its own QR code, and a phone there gets the picture through it.
TEST_F(HandOffNetworks, AnotherNetworkIsOfferedWithItsOwnCode)
{
    const std::string in = "ip netns exec " + phone_ + " ";
    ASSERT_TRUE(Shell("ip link add lan1 type veth peer name phone1 netns " + phone_));
    ASSERT_TRUE(Shell("ip addr add 10.77.1.1/24 dev lan1 && ip link set lan1 up"));
    ASSERT_TRUE(
        Shell(in + "ip addr add 10.77.1.2/24 dev phone1 && " + in + "ip link set phone1 up"));
    ASSERT_TRUE(Shell("ip route add default via 192.168.77.2"));

    TempPrefix prefix;
    const std::string picture = "\xFF\xD8\xFF\xE0 another \xFF\xD9";
    prefix.Write("050312143005x.jpg", picture);
    HandOffStarted started = StartHandOff("C:\\050312143005x.jpg", InstallationSettings{});
    const std::vector<std::string> urls = started.Server->Urls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0].rfind("http://192.168.77.1:", 0), 0u) << urls[0]; // the default route's
    EXPECT_EQ(urls[1].rfind("http://10.77.1.1:", 0), 0u) << urls[1];
    EXPECT_EQ(ScanQrCode(CodeAfter(started.PageHtml, "id=\"qr\"")), urls[0]);
    EXPECT_EQ(ScanQrCode(CodeAfter(started.PageHtml, "<figure>")), urls[1]);
    EXPECT_NE(started.PageHtml.find("<figcaption>" + urls[1] + "</figcaption>"), std::string::npos);
    EXPECT_EQ(FetchFrom(phone_, urls[1]).Body, picture);
    EXPECT_EQ(FetchFrom(phone_, urls[0]).Body, picture);
}

// The setting still decides alone, even for an address the choice would never take.
TEST_F(HandOffNetworks, TheHandOffHostSettingStillDecides)
{
    ASSERT_TRUE(Shell("ip route add default dev tun0"));
    TempPrefix prefix;
    prefix.Write("050312143005x.jpg", "x");
    InstallationSettings settings;
    settings.HandOffHost = "10.8.0.2";
    HandOffStarted started = StartHandOff("C:\\050312143005x.jpg", settings);
    const std::vector<std::string> urls = started.Server->Urls();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].rfind("http://10.8.0.2:", 0), 0u) << urls[0];
    EXPECT_EQ(started.PageHtml.find("id=\"others\""), std::string::npos);
}

// With the LAN gone, only the tunnel and the container bridge are left: no address a phone
// reaches, and the page says so.
TEST_F(HandOffNetworks, WithOnlyAVpnAndAContainerBridgeThePageSaysNoPhoneReachesIt)
{
    ASSERT_TRUE(Shell("ip link set lan0 down"));
    ASSERT_TRUE(Shell("ip route add default dev tun0"));
    TempPrefix prefix;
    prefix.Write("050312143005x.jpg", "x");
    HandOffStarted started = StartHandOff("C:\\050312143005x.jpg", InstallationSettings{});
    EXPECT_EQ(started.Server->Urls().size(), 1u);
    EXPECT_EQ(started.Server->Url().rfind("http://127.0.0.1:", 0), 0u) << started.Server->Url();
    EXPECT_NE(started.PageHtml.find("no network address a phone can reach"), std::string::npos);
}
