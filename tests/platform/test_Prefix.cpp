#include "Prefix.h"
#include "HostFile.h"
#include "TempPrefix.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace platform;

TEST(Prefix, FreshPrefixHasDrivesFoldersAndShellFolders)
{
    TempPrefix temp(/*withUserPictures=*/true);
    const fs::path prefix = PrefixFolder();
    EXPECT_EQ(prefix, temp.Prefix());

    EXPECT_EQ(fs::read_symlink(prefix / "dosdevices/c:"), "../drive_c");
    EXPECT_EQ(fs::read_symlink(prefix / "dosdevices/z:"), "/");
    const fs::path user = prefix / "drive_c/users" / UserName();
    for (const char* folder : {"TEMP", "Program Files"})
        EXPECT_TRUE(fs::is_directory(prefix / "drive_c" / folder)) << folder;
    EXPECT_TRUE(fs::is_directory(user / "Desktop"));
    EXPECT_TRUE(fs::is_directory(user / "Start Menu/Programs"));
    ASSERT_TRUE(fs::is_symlink(user / "Pictures"));
    EXPECT_EQ(fs::read_symlink(user / "Pictures"), temp.Home() / "Pictures");

    const auto reg = ReadHostFile(prefix / "registry.reg");
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->rfind("Windows Registry Editor Version 5.00", 0), 0u);
    const std::string home = "C:\\\\users\\\\" + UserName() + "\\\\";
    EXPECT_NE(reg->find("\"Desktop\"=\"" + home + "Desktop\""), std::string::npos);
    EXPECT_NE(reg->find("\"Programs\"=\"" + home + "Start Menu\\\\Programs\""), std::string::npos);
    EXPECT_NE(reg->find("\"My Pictures\"=\"" + home + "Pictures\""), std::string::npos);
}

TEST(Prefix, PicturesIsAFolderWhenTheUserHasNone)
{
    TempPrefix temp;
    const fs::path pictures = PrefixFolder() / "drive_c/users" / UserName() / "Pictures";
    EXPECT_FALSE(fs::is_symlink(pictures));
    EXPECT_TRUE(fs::is_directory(pictures));
}

TEST(Prefix, EmptyFolderIsLaidOutButAUsedOneIsLeftAlone)
{
    TempPrefix temp;
    fs::create_directories(temp.Prefix());
    EXPECT_TRUE(fs::is_symlink(PrefixFolder() / "dosdevices/c:"));

    fs::remove_all(temp.Prefix());
    fs::create_directories(temp.Prefix());
    std::ofstream(temp.Prefix() / "keep.txt") << "mine";
    ResetPrefixForTests();
    PrefixFolder();
    EXPECT_FALSE(fs::exists(temp.Prefix() / "dosdevices"));
    EXPECT_TRUE(fs::exists(temp.Prefix() / "keep.txt"));
}

TEST(Prefix, HandMadePrefixWithoutDriveLinksGetsTheStandardDrives)
{
    TempPrefix temp;
    fs::create_directories(temp.Prefix() / "drive_c/Pics");
    ResetPrefixForTests();
    EXPECT_EQ(fs::read_symlink(PrefixFolder() / "dosdevices/c:"), "../drive_c");
    EXPECT_EQ(fs::read_symlink(PrefixFolder() / "dosdevices/z:"), "/");
    EXPECT_TRUE(fs::is_directory(PrefixFolder() / "drive_c/Pics"));
}

TEST(Prefix, DefaultsToTheUsersDataFolder)
{
    TempPrefix temp;
    ::unsetenv("KORVEL_PREFIX");
    ::setenv("XDG_DATA_HOME", (temp.Root() / "data").c_str(), 1);
    ResetPrefixForTests();
    EXPECT_EQ(PrefixFolder(), temp.Root() / "data/korvel");

    ::unsetenv("XDG_DATA_HOME");
    ResetPrefixForTests();
    EXPECT_EQ(PrefixFolder(), temp.Home() / ".local/share/korvel");
    EXPECT_TRUE(fs::is_directory(temp.Home() / ".local/share/korvel/drive_c/TEMP"));
}
