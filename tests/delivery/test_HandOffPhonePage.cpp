// The phone's page: which steps each browser gets, odd file names that must stay text and
// addresses, and a policy that allows the page's own style and picture and nothing else.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <regex>

#include "HandOffPhonePage.h"

namespace
{

// Returns the text between the first from and the next to after it, or an empty string when either
// is missing. "<p>x</p>" with "<p>" and "</p>" gives "x". A comparison with a text that is not
// empty therefore also shows that both marks are in the page.
std::string Between(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t start = text.find(from);
    if (start == std::string::npos)
        return {};
    const size_t end = text.find(to, start + from.size());
    return end == std::string::npos ? std::string()
                                    : text.substr(start + from.size(), end - start - from.size());
}

} // namespace

// Checks two links of the chain for each user agent: PhoneKindOf must name the right kind, and the
// page made for that kind must list the steps of PhoneSteps, complete and in order.
TEST(HandOffPhonePage, TheStepsFollowThePhoneThatAsks)
{
    const struct {
        const char* userAgent;
        PhoneKind kind;
    } cases[] = {
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 18_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, "
         "like Gecko) Version/18.1 Mobile/15E148 Safari/604.1",
         PhoneKind::IPhone},
        {"Mozilla/5.0 (iPad; CPU OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
         "CriOS/126.0.6478.54 Mobile/15E148 Safari/604.1",
         PhoneKind::IPhone},
        {"Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/131.0.6778.81 Mobile Safari/537.36",
         PhoneKind::Android},
        {"Mozilla/5.0 (Linux; Android 14; SAMSUNG SM-S921B) AppleWebKit/537.36 (KHTML, like "
         "Gecko) SamsungBrowser/26.0 Chrome/122.0.0.0 Mobile Safari/537.36",
         PhoneKind::Android},
        // An iPad asking for the desktop site says it is a Mac: the general steps.
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like "
         "Gecko) Version/17.5 Safari/605.1.15",
         PhoneKind::Other},
        {"Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0",
         PhoneKind::Other},
        {"curl/7.88.1", PhoneKind::Other},
        {"", PhoneKind::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhoneKindOf(c.userAgent), c.kind) << c.userAgent;
        const std::string page = PhonePageHtml("050312143005beach.jpg", c.kind);
        // The expected list is built from PhoneSteps itself, so a new wording needs no change
        // here. The steps go in unescaped, so they have to be valid HTML as they stand.
        std::string steps;
        for (const std::string& step : PhoneSteps(c.kind))
            steps += "<li>" + step + "</li>";
        EXPECT_EQ(Between(page, "<ol id=\"steps\">", "</ol>"), steps) << c.userAgent;
    }
    // Each phone its own words: where to save, and where the wallpaper is chosen.
    EXPECT_NE(PhoneSteps(PhoneKind::IPhone)[0].find("Save to Photos"), std::string::npos);
    EXPECT_NE(PhoneSteps(PhoneKind::IPhone)[1].find("Wallpaper"), std::string::npos);
    EXPECT_NE(PhoneSteps(PhoneKind::Android)[0].find("Download image"), std::string::npos);
    for (PhoneKind kind : {PhoneKind::IPhone, PhoneKind::Android, PhoneKind::Other}) {
        EXPECT_GE(PhoneSteps(kind).size(), 2u);
        EXPECT_LE(PhoneSteps(kind).size(), 3u);
        // rfind with position 0 can match only at the very start, so 0 means that the step begins
        // with these words and not merely contains them.
        EXPECT_EQ(PhoneSteps(kind)[0].rfind("Touch and hold the picture", 0), 0u);
    }
}

// One name goes into the page in two encodings: percent-encoded in src and href, HTML-escaped
// where it is shown. A raw # would cut the address at a fragment, and a raw colon would turn
// "javascript:alert(1)//.jpg" into an address with its own scheme instead of a file beside the
// page.
TEST(HandOffPhonePage, OddFileNamesStayTextAndRelativeAddresses)
{
    const struct {
        const char* name;
        const char* address; // in src and href
        const char* text;    // as shown
    } cases[] = {
        {"050312143005beach.jpg", "050312143005beach.jpg", "050312143005beach.jpg"},
        {"050312143005my holiday #1 & 2.jpg", "050312143005my%20holiday%20%231%20%26%202.jpg",
         "050312143005my holiday #1 &amp; 2.jpg"},
        {"050312143005\"><script>alert(1)</script>.jpg",
         "050312143005%22%3E%3Cscript%3Ealert%281%29%3C%2Fscript%3E.jpg",
         "050312143005&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;.jpg"},
        {"javascript:alert(1)//.jpg", "javascript%3Aalert%281%29%2F%2F.jpg",
         "javascript:alert(1)//.jpg"},
        {"050312143005it's.jpg", "050312143005it%27s.jpg", "050312143005it's.jpg"},
        {"050312143005Tromsø.jpg", "050312143005Troms%C3%B8.jpg", "050312143005Tromsø.jpg"},
        {"050312143005a\r\nb.jpg", "050312143005a%0D%0Ab.jpg", "050312143005a\r\nb.jpg"},
        // A name that is not UTF-8 keeps its bytes in the address; the text shows a mark.
        {"050312143005caf\xE9.jpg", "050312143005caf%E9.jpg", "050312143005caf\xEF\xBF\xBD.jpg"},
    };
    for (const auto& c : cases) {
        const std::string page = PhonePageHtml(c.name, PhoneKind::Other);
        // Between stops at the first double quote, so a quote that came through raw from the name
        // would shorten the address and fail the comparison.
        EXPECT_EQ(Between(page, "<img id=\"wallpaper\" src=\"", "\""), c.address) << c.name;
        EXPECT_EQ(Between(page, "<a id=\"save\" href=\"", "\""), c.address) << c.name;
        EXPECT_EQ(Between(page, "<p id=\"name\">", "</p>"), c.text) << c.name;
        EXPECT_NE(page.find(">Save the wallpaper</a>"), std::string::npos);
        EXPECT_EQ(page.find("<script"), std::string::npos) << c.name;
        // The white space before "on" is needed: without it, "content=" in the page's meta tags
        // would match as "ontent=".
        EXPECT_FALSE(std::regex_search(page, std::regex("\\son[a-z]+=", std::regex::icase)))
            << c.name; // no event attribute
    }
}

TEST(HandOffPhonePage, ThePolicyAllowsTheOwnStyleAndPictureAndNothingElse)
{
    // The policy takes no kind, so its single style hash has to fit the page of every kind; the
    // style must not vary with the phone.
    const std::string policy = PhonePagePolicy();
    const std::string page = PhonePageHtml("050312143005beach.jpg", PhoneKind::IPhone);
    // The browser hashes exactly what stands between the style tags, white space included, so the
    // text is taken from the finished page without any trimming.
    const QByteArray style = QByteArray::fromStdString(Between(page, "<style>", "</style>"));
    ASSERT_FALSE(style.isEmpty());
    // The policy wants the raw digest in Base64, not its hexadecimal form.
    const std::string hash =
        QCryptographicHash::hash(style, QCryptographicHash::Sha256).toBase64().toStdString();
    // The whole policy is compared, so a source added to it fails here as much as one left out.
    EXPECT_EQ(policy, "default-src 'none'; img-src 'self'; style-src 'sha256-" + hash +
                          "'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    // A page for a phone screen that keeps its address to itself.
    EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
              std::string::npos);
    // The page's address contains the token, which a browser could otherwise pass on in the
    // Referer header.
    EXPECT_NE(page.find("<meta name=\"referrer\" content=\"no-referrer\">"), std::string::npos);
    // This also excludes an http-equiv tag, so the policy has to travel as a response header.
    EXPECT_EQ(page.find("http"), std::string::npos); // nothing from anywhere
}
