// The push page's address for an uploaded wallpaper: the file name goes in as one query value.
#include <gtest/gtest.h>

#include "PushPageAddress.h"

TEST(PushPageAddress, EncodesTheNameAsOneQueryValue)
{
    EXPECT_EQ(
        PushPageAddress("push.example:8080", "42", "050312143005holiday.jpg"),
        "http://push.example:8080/buy/?prodID=42&pushproduct=1&picName=050312143005holiday.jpg");
    const struct {
        const char* name;
        const char* encoded;
    } cases[] = {
        {"my holiday.jpg", "my%20holiday.jpg"},
        {"a&b=c.jpg", "a%26b%3Dc.jpg"},
        {"no#1.jpg", "no%231.jpg"},
        {"1+1.jpg", "1%2B1.jpg"},
        {"100%.jpg", "100%25.jpg"},
        {"caf\xC3\xA9~_-.jpg", "caf%C3%A9~_-.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentEncodeQueryValue(c.name), c.encoded) << c.name;
}
