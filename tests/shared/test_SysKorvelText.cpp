// The utility unit's string routines, case by case.
#include "SYS_KORVEL.h"

#include <gtest/gtest.h>

struct TextCase {
    std::string input;
    std::string expected;
};

TEST(NameFromPath, Cases)
{
    const TextCase cases[] = {
        {"C:\\Pictures\\cat.jpg", "cat.jpg"},
        {"C:\\Pictures\\", ""},
        {"cat.jpg", "cat.jpg"},
        {"", ""},
        {"\"C:\\Pictures\\cat.jpg\"", "cat.jpg"},
        {"C:\\Pictures\\cat.jpg\"\"", "cat.jpg\""}, // only one closing quote goes
        {"\"cat.jpg", "\"cat.jpg"},                 // an opening quote without a backslash stays
        {"\"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameFromPath(c.input), c.expected) << c.input;
}

TEST(IsPictureFile, Cases)
{
    const struct {
        std::string name;
        bool picture;
    } cases[] = {
        {"Beach.Jpeg", true},
        {"anim.gif", true},
        {"SCAN.BMP", true},
        {"photo.jpg.bak", true},
        {"holiday.jpg.txt", true},
        {"Folder.JPG", true},
        {"logo.png", false},
        {"notes.txt", false},
        {".", false},
        {"..", false},
        {"", false},
        {"jpg", false},
        {"x.jp g", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPictureFile(c.name), c.picture) << c.name;
}

TEST(LastFolderName, Cases)
{
    const TextCase cases[] = {
        {"D:\\Albums\\Summer\\", "Summer"},
        {"C:\\Pictures\\Holiday", "Holiday"},
        {"C:\\", ""},
        {"C:", ""},
        {"Holiday", ""},
        {"", ""},
        {"\\", ""},
        {"\\\\server\\share\\", "share"},
        {"C:\\a\\\\", "a\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LastFolderName(c.input), c.expected) << c.input;
}

TEST(JoinPath, Cases)
{
    const struct {
        std::string folder, name, expected;
    } cases[] = {
        {"C:\\", "Album.krv", "C:\\Album.krv"},
        {"C:\\Data", "Album.krv", "C:\\Data\\Album.krv"},
        {"C:\\Data\\", "Album.krv", "C:\\Data\\Album.krv"},
        {"", "Album.krv", "Album.krv"},
        {"C:\\Data\\", "\\Blix.ini", "C:\\Data\\\\Blix.ini"},
        {"C:\\Data", "", "C:\\Data\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}
