// The hand-off's addresses of the phone's page and of the wallpaper, and the file name the
// phone saves: names with spaces, "&", "#", non-ASCII letters, quotes and control characters.
#include <gtest/gtest.h>

#include "HandOffUrl.h"

namespace
{

const char* const kToken = "0123456789abcdef0123456789abcdef";

} // namespace

TEST(HandOffUrl, EncodesEveryByteOfTheNameThatIsNotUnreserved)
{
    const struct {
        const char* host;
        const char* name;
        const char* url;
    } cases[] = {
        {"192.168.1.20", "050312143005beach.jpg",
         "http://192.168.1.20:8765/0123456789abcdef0123456789abcdef/050312143005beach.jpg"},
        {"192.168.1.20", "050312143005my holiday #1 & 2.jpg",
         "http://192.168.1.20:8765/0123456789abcdef0123456789abcdef/"
         "050312143005my%20holiday%20%231%20%26%202.jpg"},
        {"10.0.0.5", "050312143005Tromsø Ærø.jpg",
         "http://10.0.0.5:8765/0123456789abcdef0123456789abcdef/"
         "050312143005Troms%C3%B8%20%C3%86r%C3%B8.jpg"},
        {"10.0.0.5", "050312143005a?b%c+d/e.jpg",
         "http://10.0.0.5:8765/0123456789abcdef0123456789abcdef/"
         "050312143005a%3Fb%25c%2Bd%2Fe.jpg"},
        {"fe80::1", "050312143005x.jpg",
         "http://[fe80::1]:8765/0123456789abcdef0123456789abcdef/050312143005x.jpg"},
        // No name: the phone's page.
        {"192.168.1.20", "", "http://192.168.1.20:8765/0123456789abcdef0123456789abcdef/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandOffUrl(c.host, 8765, kToken, c.name), c.url) << c.name;
    EXPECT_EQ(HandOffPath(kToken, "050312143005my holiday #1.jpg"),
              "/0123456789abcdef0123456789abcdef/050312143005my holiday #1.jpg");
}

TEST(HandOffUrl, InlineNameIsPlainAsciiWithTheRealNameBeside)
{
    const struct {
        const char* name;
        const char* disposition;
    } cases[] = {
        {"050312143005beach.jpg", "inline; filename=\"050312143005beach.jpg\""},
        {"050312143005my holiday #1 & 2.jpg",
         "inline; filename=\"050312143005my holiday #1 & 2.jpg\""},
        {"050312143005Tromsø.jpg", "inline; filename=\"050312143005Troms_.jpg\"; "
                                   "filename*=UTF-8''050312143005Troms%C3%B8.jpg"},
        {"050312143005\xE6\x9D\xB1\xE4\xBA\xAC.jpg",
         "inline; filename=\"050312143005__.jpg\"; "
         "filename*=UTF-8''050312143005%E6%9D%B1%E4%BA%AC.jpg"},
        {"050312143005say \"hi\".jpg", "inline; filename=\"050312143005say _hi_.jpg\"; "
                                       "filename*=UTF-8''050312143005say%20%22hi%22.jpg"},
        {"050312143005a\\b\r\nX: y.jpg", "inline; filename=\"050312143005a_b__X: y.jpg\"; "
                                         "filename*=UTF-8''050312143005a%5Cb%0D%0AX%3A%20y.jpg"},
        // Bytes that are not UTF-8 (Latin-1, a lone continuation byte, a cut character, an
        // overlong "/", a surrogate): the plain name only.
        {"050312143005Troms\xF8.jpg", "inline; filename=\"050312143005Troms_.jpg\""},
        {"050312143005\x80.jpg", "inline; filename=\"050312143005_.jpg\""},
        {"050312143005\xE6\x9D.jpg", "inline; filename=\"050312143005_.jpg\""},
        {"050312143005\xC0\xAF.jpg", "inline; filename=\"050312143005_.jpg\""},
        {"050312143005\xED\xA0\x80.jpg", "inline; filename=\"050312143005_.jpg\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InlineDisposition(c.name), c.disposition) << c.name;
}
