/*
 * Pins down the string helpers for text, paths and numbers, using tables of inputs and results.
 * Text is treated as UTF-8 bytes of which only ASCII letters change case, and the path helpers
 * split strings without needing a file on disk.
 */
#include "WinString.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(WinString, CaseChangesOnlyAsciiLetters)
{
    EXPECT_EQ(UpperCase("abc.Jpg \xc3\xa9"), "ABC.JPG \xc3\xa9");
    EXPECT_EQ(LowerCase("ABC.jPG \xc3\x89"), "abc.jpg \xc3\x89");
    EXPECT_TRUE(SameText("C:\\Pics\\A.BMP", "c:\\pics\\a.bmp"));
    EXPECT_FALSE(SameText("a", "ab"));
    // These are é and É, whose second bytes differ; without ASCII letters in them they count as
    // different texts.
    EXPECT_FALSE(SameText("\xc3\xa9", "\xc3\x89"));
}

TEST(WinString, TrimRemovesBlanksAndControlsButNotText)
{
    EXPECT_EQ(Trim(" \t\r\n x y \x01"), "x y");
    // Where char is signed, the byte 0xA9 is negative, so a plain comparison with the blank would
    // trim half of the letter.
    EXPECT_EQ(Trim("\xc3\xa9 "), "\xc3\xa9");
    EXPECT_EQ(Trim("   "), "");
}

struct PathCase {
    const char* path;
    const char* name;
    const char* folder;
    const char* ext;
    const char* changed; // ChangeFileExt(path, ".lnk")
};

TEST(WinString, PathPieces)
{
    // Folder and name joined give the path again. Only a dot in the name starts an extension, so
    // the one in "a.b" does not count, and of several dots the last decides.
    const PathCase cases[] = {
        {"C:\\Program Files\\Trovik.exe", "Trovik.exe", "C:\\Program Files\\", ".exe",
         "C:\\Program Files\\Trovik.lnk"},
        {"C:\\a.b\\noext", "noext", "C:\\a.b\\", "", "C:\\a.b\\noext.lnk"},
        {"C:file.txt", "file.txt", "C:", ".txt", "C:file.lnk"},
        {"C:\\dir\\", "", "C:\\dir\\", "", "C:\\dir\\.lnk"},
        {"archive.tar.gz", "archive.tar.gz", "", ".gz", "archive.tar.lnk"},
        {"", "", "", "", ".lnk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFilePath(c.path), c.folder);
        EXPECT_EQ(ExtractFileExt(c.path), c.ext);
        EXPECT_EQ(ChangeFileExt(c.path, ".lnk"), c.changed);
    }
}

TEST(WinString, TrailingBackslash)
{
    EXPECT_EQ(IncludeTrailingBackslash("C:\\x"), "C:\\x\\");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\x\\"), "C:\\x\\");
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\x\\"), "C:\\x");
    // One backslash is removed, not the whole run.
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\x\\\\"), "C:\\x\\");
    EXPECT_EQ(ExcludeTrailingBackslash(""), "");
}

TEST(WinString, StrToIntDef)
{
    // Hexadecimal may fill all 32 bits, so $FFFFFFFF is -1, while decimal 2147483648 is already
    // out of range. Blanks are accepted in front but not behind. The lowest int is written as a
    // subtraction because 2147483648 does not fit an int before the minus applies.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"5", 5},
        {" 7", 7},
        {"-12", -12},
        {"+3", 3},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$10", 16},
        {"-0x10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -99},
        {"0x100000000", -99},
        {"abc", -99},
        {"", -99},
        {"7 ", -99},
        {"1.5", -99},
        {"0x", -99},
        {"-", -99},
        {"99999999999999999999", -99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No valid row yields -99, so this result can only mean that the default was taken.
        EXPECT_EQ(StrToIntDef(c.text, -99), c.expected);
    }
}
