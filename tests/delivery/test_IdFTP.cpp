// The FTP client's texts: the names it will store under, and the protocol lines it may show.
#include <gtest/gtest.h>

#include "IdFTP.h"

TEST(IsSafeRemoteName, TakesOnlyOneFileName)
{
    EXPECT_TRUE(IsSafeRemoteName("050312143005my holiday #1.jpg"));
    EXPECT_TRUE(IsSafeRemoteName("caf\xC3\xA9.jpg"));
    for (const char* bad : {"", ".", "..", "a\r\nDELE x.jpg", "a\nb.jpg", "a\rb.jpg", "a\tb.jpg",
                            "dir/a.jpg", "dir\\a.jpg", "a\x7f.jpg"})
        EXPECT_FALSE(IsSafeRemoteName(bad)) << bad;
}

TEST(MaskProtocolLine, HidesOnlyThePassword)
{
    EXPECT_EQ(MaskProtocolLine("PASS s3cret"), "PASS ****");
    EXPECT_EQ(MaskProtocolLine("pass s3cret"), "PASS ****");
    EXPECT_EQ(MaskProtocolLine("USER demo"), "USER demo");
    EXPECT_EQ(MaskProtocolLine("226 Transfer complete."), "226 Transfer complete.");
}
