// The uninstaller's removal routines: the recorded program group, shortcuts and folder files.
#include "SYS_KORVEL.h"

#include "Dialogs.h"
#include "PrefixFixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{

const std::string kInstall = "C:\\Apps\\Trovik\\";
const std::string kMachineKey = "SOFTWARE\\Korvel Software\\";

std::string Programs()
{
    return fixture::ShellFolder("Programs");
}

class Removal : public ::testing::Test
{
protected:
    void SetUp() override { platform::DialogSeam::Reset(); }
};

} // namespace

TEST_F(Removal, ReadShortcutFolderBeepsWhenNothingIsRecorded)
{
    EXPECT_EQ(ReadShortcutFolder("Trovik"), ""); // no machine key at all
    EXPECT_EQ(platform::DialogSeam::Beeps(), 1);

    fixture::SetValue(platform::RootKey::LocalMachine, kMachineKey + "Trovik", "Other", "x");
    EXPECT_EQ(ReadShortcutFolder("Trovik"), ""); // key there, value not
    EXPECT_EQ(platform::DialogSeam::Beeps(), 2);

    fixture::SetValue(platform::RootKey::LocalMachine, kMachineKey + "Trovik", "Shortcut",
                      "\\Custom Group\\");
    EXPECT_EQ(ReadShortcutFolder("Trovik"), "\\Custom Group\\");
    EXPECT_EQ(ReadShortcutFolder("trovik"), "\\Custom Group\\");
    EXPECT_EQ(platform::DialogSeam::Beeps(), 2);
}

TEST_F(Removal, DeleteShortcutTakesTheGroupWithItAndKeepsOtherProducts)
{
    CreateShortcut(kInstall + "Trovik.exe", slProgramGroup, "Trovik");
    CreateShortcut(kInstall + "Uninstall.exe", slProgramGroup, "Trovik");
    CreateShortcut(kInstall + "Trovik.exe", slDesktop, "");
    WriteWinFile(Programs() + "\\Korvel software\\Trovik\\notes.txt", "mine");
    MakeWinFolders(Programs() + "\\Korvel software\\Other Product");

    DeleteShortcut(kInstall + "Trovik.exe", slDesktop);
    EXPECT_FALSE(platform::FileExists(fixture::ShellFolder("Desktop") + "\\Trovik.lnk"));

    DeleteShortcut(kInstall + "Trovik.exe", slProgramGroup);
    EXPECT_FALSE(platform::DirectoryExists(Programs() + "\\Korvel software\\Trovik"));
    EXPECT_TRUE(platform::DirectoryExists(Programs() + "\\Korvel software\\Other Product"));

    DeleteShortcut(kInstall + "Uninstall.exe", slProgramGroup);
    EXPECT_TRUE(platform::DirectoryExists(Programs() + "\\Korvel software"));
    EXPECT_EQ(platform::DialogSeam::Beeps(), 2);
}

TEST_F(Removal, DeleteShortcutUsesARecordedGroupFolder)
{
    fixture::SetValue(platform::RootKey::LocalMachine, kMachineKey + "Trovik", "Shortcut",
                      "\\Custom Group\\");
    const std::string group = Programs() + "\\Custom Group\\Trovik";
    MakeWinFolders(group);
    WriteWinFile(group + "\\Trovik.lnk", "link");
    MakeWinFolders(Programs() + "\\Korvel software\\Trovik");
    WriteWinFile(Programs() + "\\Korvel software\\Trovik\\Trovik.lnk", "link");

    DeleteShortcut(kInstall + "Trovik.exe", slProgramGroup);
    EXPECT_FALSE(platform::DirectoryExists(Programs() + "\\Custom Group"));
    EXPECT_TRUE(platform::FileExists(Programs() + "\\Korvel software\\Trovik\\Trovik.lnk"));
    EXPECT_EQ(platform::DialogSeam::Beeps(), 0);
}

TEST_F(Removal, DeleteShortcutWithoutADesktopFolderDoesNothing)
{
    fixture::SetValue(platform::RootKey::CurrentUser, fixture::kShellFolders, "Desktop", " \t");
    WriteWinFile("C:\\Trovik.lnk", "not ours to delete");
    DeleteShortcut(kInstall + "Trovik.exe", slDesktop);
    EXPECT_TRUE(platform::FileExists("C:\\Trovik.lnk"));
}

TEST_F(Removal, DeleteFolderFilesDeletesFilesAndLinksButNeverWhatTheyPointTo)
{
    // The user's own picture and folder outside the group folder, linked from inside it.
    MakeWinFolders("C:\\Mine\\Album");
    WriteWinFile("C:\\Mine\\Album\\keep.jpg", "precious");
    WriteWinFile("C:\\Mine\\portrait.bmp", "precious too");

    const std::string folder = "C:\\Group\\Trovik";
    MakeWinFolders(folder + "\\Sub");
    WriteWinFile(folder + "\\Trovik.lnk", "link");
    WriteWinFile(folder + "\\.hidden", "h");
    WriteWinFile(folder + "\\Sub\\inner.txt", "stays: subfolders are not entered");
    fs::create_symlink(Host("C:\\Mine\\portrait.bmp"), Host(folder + "\\p.bmp"));
    fs::create_directory_symlink(Host("C:\\Mine\\Album"), Host(folder + "\\Album"));

    DeleteFolderFiles(folder); // no trailing backslash

    EXPECT_FALSE(platform::FileExists(folder + "\\Trovik.lnk"));
    EXPECT_FALSE(platform::FileExists(folder + "\\.hidden"));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(Host(folder + "\\p.bmp"))));
    EXPECT_EQ(ReadWinFile("C:\\Mine\\portrait.bmp"), "precious too");
    EXPECT_EQ(ReadWinFile("C:\\Mine\\Album\\keep.jpg"), "precious");
    EXPECT_EQ(ReadWinFile(folder + "\\Sub\\inner.txt"), "stays: subfolders are not entered");
    EXPECT_TRUE(platform::DirectoryExists(folder)); // not empty

    fs::remove_all(Host(folder + "\\Sub"));
    fs::remove(Host(folder + "\\Album"));
    DeleteFolderFiles(folder + "\\");
    EXPECT_FALSE(platform::DirectoryExists(folder));

    EXPECT_NO_THROW(DeleteFolderFiles(""));
    EXPECT_NO_THROW(DeleteFolderFiles("C:\\Not There"));
}

TEST_F(Removal, TheProgramGroupIsEmptiedEntryByEntryNeverThroughAWindowsPath)
{
    MakeWinFolders("C:\\Mine");
    WriteWinFile("C:\\Mine\\diary.txt", "precious");
    const std::string group = Programs() + "\\Korvel software\\Trovik";
    MakeWinFolders(group);
    WriteWinFile(group + "\\Trovik.lnk", "link");
    // A name that, read as a Windows path, would be the user's diary; and a read-only file.
    const std::string planted = "..\\..\\..\\..\\..\\..\\..\\..\\Mine\\diary.txt";
    std::ofstream(Host(group) / planted) << "planted";
    WriteWinFile(group + "\\locked.txt", "read-only");
    fs::permissions(Host(group + "\\locked.txt"), fs::perms(0444));

    DeleteShortcut(kInstall + "Trovik.exe", slProgramGroup);

    EXPECT_EQ(ReadWinFile("C:\\Mine\\diary.txt"), "precious");
    EXPECT_FALSE(fs::exists(Host(group) / planted));
    EXPECT_EQ(ReadWinFile(group + "\\locked.txt"), "read-only");
    EXPECT_TRUE(platform::DirectoryExists(group)); // kept by the read-only file
}
