// The hand-off page and its QR code: the code reads back (with zbarimg, a reader we did not
// write) as the address, is sharp and fits the page; the page loads nothing from anywhere.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "HandOffPage.h"
#include "HandOffQrCode.h"
#include "HandOffTestSupport.h"
#include "TestPictures.h"

namespace
{

// The width in pixels of the white border, and of one module (a finder pattern's top edge is
// seven modules of black).
void Measure(const QImage& code, int& quiet, int& module)
{
    quiet = 0;
    while (quiet < code.width() && qGray(code.pixel(quiet, quiet)) > 128)
        ++quiet;
    int run = 0;
    while (quiet + run < code.width() && qGray(code.pixel(quiet + run, quiet + 1)) < 128)
        ++run;
    module = run / 7;
}

} // namespace

TEST(HandOffQrCode, ReadsBackAsTheAddressSharpWithItsQuietZone)
{
    const std::string token = "0123456789abcdef0123456789abcdef";
    const std::string cases[] = {
        "http://192.168.1.20:8765/" + token + "/050312143005beach.jpg",
        "http://192.168.178.123:54321/" + token +
            "/050312143005my%20holiday%20%231%20%26%20Troms%C3%B8.jpg",
        "http://[fd00:1234:5678::abcd]:65535/" + token + "/" + std::string(120, 'x') + ".jpg",
    };
    for (const auto& url : cases) {
        const QImage code = HandOffQrCode(url, kHandOffQrMaxSide);
        ASSERT_FALSE(code.isNull()) << url;
        EXPECT_EQ(ScanQrCode(code), url);
        int quiet = 0, module = 0;
        Measure(code, quiet, module);
        EXPECT_GE(module, kQrMinModulePixels) << url;
        EXPECT_EQ(quiet, kQrQuietModules * module) << url;
        EXPECT_EQ(code.width() % module, 0) << url;
        // Within the page's place, unless even 4 pixels a module would not fit.
        EXPECT_TRUE(code.width() <= kHandOffQrMaxSide || module == kQrMinModulePixels) << url;
    }
}

TEST(HandOffPage, ShowsTheAddressTheCodeAndThePictureAndReachesNothingOutside)
{
    const std::string url = "http://127.0.0.1:8765/0123456789abcdef0123456789abcdef/"
                            "050312143005a%20%3Cb%3E.jpg";
    HandOffPageContent content{url, HandOffQrCode(url, kHandOffQrMaxSide), QuarterPicture(176, 208),
                               true};
    const std::string html = HandOffPageHtml(content);
    EXPECT_NE(html.find(">" + url + "<"), std::string::npos);
    EXPECT_NE(html.find("id=\"qr\""), std::string::npos);
    EXPECT_NE(html.find("id=\"wallpaper\""), std::string::npos);
    EXPECT_NE(html.find("Scan the code with your phone's camera"), std::string::npos);
    EXPECT_EQ(html.find("id=\"note\""), std::string::npos);
    // Every picture is inside the page; nothing names another place to load from.
    const QString page = QString::fromStdString(html);
    EXPECT_EQ(page.count(QRegularExpression(QStringLiteral("src=\"(?!data:)"))), 0);
    EXPECT_EQ(page.count(QRegularExpression(QStringLiteral("(href|url\\()"))), 0);
    EXPECT_EQ(page.count(QStringLiteral("http://")), 1); // the address, shown as text

    // An address no phone reaches is said so; a name cannot add markup.
    content.PhoneCanReach = false;
    content.Url = "http://127.0.0.1:1/t/<script>x</script>";
    const std::string unreachable = HandOffPageHtml(content);
    EXPECT_NE(unreachable.find("id=\"note\""), std::string::npos);
    EXPECT_EQ(unreachable.find("<script>x"), std::string::npos);
}

// The computer's other addresses: behind one closed line, each with its own code and its
// address as text; a name in an address cannot add markup there either.
TEST(HandOffPage, OffersTheOtherAddressesEachWithItsOwnCode)
{
    const std::string url = "http://192.168.1.20:8765/0123456789abcdef0123456789abcdef/";
    const std::string other = "http://10.0.0.7:8765/0123456789abcdef0123456789abcdef/";
    const std::string v6 = "http://[2001:db8::7]:8765/0123456789abcdef0123456789abcdef/";
    HandOffPageContent content{url, HandOffQrCode(url, kHandOffQrMaxSide), QImage(), true};
    EXPECT_EQ(HandOffPageHtml(content).find("id=\"others\""), std::string::npos);
    for (const std::string& address : {other, v6})
        content.Others.push_back({address, HandOffQrCode(address, kHandOffOtherQrMaxSide)});
    content.Others.push_back({"http://10.0.0.8:1/t/<b>x</b>", content.Others[0].QrCode});
    const std::string html = HandOffPageHtml(content);

    const size_t others = html.find("<details id=\"others\"><summary>Other addresses of this "
                                    "computer</summary>");
    ASSERT_NE(others, std::string::npos);
    EXPECT_LT(html.find("id=\"qr\""), others); // the best address stays the one in front
    EXPECT_EQ(html.find("<b>x"), std::string::npos);
    for (const std::string& address : {other, v6}) {
        const size_t caption = html.find("<figcaption>" + address + "</figcaption>", others);
        ASSERT_NE(caption, std::string::npos) << address;
        const std::string start = "src=\"data:image/png;base64,";
        const size_t from = html.rfind(start, caption) + start.size();
        const QImage code = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(
                                                 html.substr(from, caption - from - 2))),
                                             "PNG");
        EXPECT_EQ(ScanQrCode(code), address);
        EXPECT_NE(html.rfind("alt=\"QR code of " + address + "\"", caption), std::string::npos);
    }
}
