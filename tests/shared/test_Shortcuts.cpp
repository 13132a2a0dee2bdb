// Shortcuts on the desktop and in the program group, and the folder maker.
#include "SYS_KORVEL.h"

#include "PrefixFixture.h"
#include "ShellLink.h"
#include "TreeSnapshot.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

const std::string kInstall = "C:\\Apps\\Trovik\\";

std::string GroupFolder()
{
    return fixture::ShellFolder("Programs") + "\\Korvel software\\Trovik";
}

void CreateInstallerShortcuts(const std::string& installFolder)
{
    CreateShortcut(installFolder + "Trovik.exe", slProgramGroup, "Trovik");
    CreateShortcut(installFolder + "Uninstall.exe", slProgramGroup, "Trovik");
    CreateShortcut(installFolder + "Trovik.exe", slDesktop, "");
}

} // namespace

TEST(CreateShortcut, TheInstallersThreeLinks)
{
    CreateInstallerShortcuts(kInstall);

    const struct {
        std::string link, target;
    } expected[] = {
        {GroupFolder() + "\\Trovik.lnk", kInstall + "Trovik.exe"},
        {GroupFolder() + "\\Uninstall.lnk", kInstall + "Uninstall.exe"},
        {fixture::ShellFolder("Desktop") + "\\Trovik.lnk", kInstall + "Trovik.exe"},
    };
    for (const auto& e : expected) {
        ASSERT_TRUE(platform::FileExists(e.link)) << e.link;
        const platform::ShellLinkData link = platform::ReadShellLink(e.link);
        EXPECT_EQ(link.Target, e.target);
        EXPECT_EQ(link.WorkingDirectory, "C:\\Apps\\Trovik");

        // Any standard reader sees the same.
        EXPECT_EQ(fixture::LnkInfoField(e.link, "Local path"), e.target);
        EXPECT_EQ(fixture::LnkInfoField(e.link, "Working directory"), "C:\\Apps\\Trovik");
    }
    // The uninstaller's link goes into the group of "Trovik", not a folder named after it.
    EXPECT_FALSE(platform::DirectoryExists(fixture::ShellFolder("Programs") +
                                           "\\Korvel software\\Uninstall"));
}

TEST(CreateShortcut, GroupNameLosesItsExtension)
{
    CreateShortcut(kInstall + "Trovik.exe", slProgramGroup, "Trovik.exe");
    EXPECT_TRUE(platform::FileExists(GroupFolder() + "\\Trovik.lnk"));
    EXPECT_FALSE(platform::DirectoryExists(GroupFolder() + ".exe"));
}

TEST(CreateShortcut, ASecondInstallationOverwritesTheLinksInPlace)
{
    CreateInstallerShortcuts("C:\\Old\\");
    CreateInstallerShortcuts("D:\\New Place\\");
    EXPECT_EQ(platform::ReadShellLink(GroupFolder() + "\\Trovik.lnk").Target,
              "D:\\New Place\\Trovik.exe");
    EXPECT_EQ(platform::ReadShellLink(GroupFolder() + "\\Uninstall.lnk").WorkingDirectory,
              "D:\\New Place");
    EXPECT_EQ(platform::ReadShellLink(fixture::ShellFolder("Desktop") + "\\Trovik.lnk").Target,
              "D:\\New Place\\Trovik.exe");

    platform::TSearchRec rec;
    int files = 0;
    for (int r = platform::FindFirst(GroupFolder() + "\\*.*", 0, rec); r == 0;
         r = platform::FindNext(rec))
        ++files;
    platform::FindClose(rec);
    EXPECT_EQ(files, 2);
}

TEST(CreateShortcut, QuietWhenTheFolderIsMissingOrCannotBeMade)
{
    const std::string desktop = fixture::ShellFolder("Desktop");
    fixture::SetValue(platform::RootKey::CurrentUser, fixture::kShellFolders, "Desktop", "");
    WriteWinFile("C:\\blocker", "a file where the programs folder should be");
    fixture::SetValue(platform::RootKey::CurrentUser, fixture::kShellFolders, "Programs",
                      "C:\\blocker");

    EXPECT_NO_THROW(CreateInstallerShortcuts(kInstall));
    EXPECT_FALSE(platform::FileExists(desktop + "\\Trovik.lnk"));
    EXPECT_FALSE(platform::DirectoryExists("C:\\blocker\\Korvel software"));
    EXPECT_EQ(ReadWinFile("C:\\blocker"), "a file where the programs folder should be");
}

TEST(ForceFolders, MakesTheMissingLevelsFromTheRootDown)
{
    ASSERT_TRUE(platform::CreateDir("C:\\A"));
    EXPECT_TRUE(ForceFolders("C:\\A\\B\\C\\"));
    EXPECT_TRUE(platform::DirectoryExists("C:\\A\\B"));
    EXPECT_TRUE(platform::DirectoryExists("C:\\A\\B\\C"));

    EXPECT_TRUE(ForceFolders("C:\\A\\B\\C")); // all there already
    EXPECT_TRUE(ForceFolders("C:\\A\\Last")); // no final backslash: made as well
    EXPECT_TRUE(platform::DirectoryExists("C:\\A\\Last"));
    EXPECT_TRUE(ForceFolders("C:\\"));
    EXPECT_TRUE(ForceFolders("C:\\\\")); // a drive-root install folder
}

TEST(ForceFolders, StopsAtTheFirstLevelThatCannotBeMade)
{
    WriteWinFile("C:\\F", "a file, not a folder");
    EXPECT_FALSE(ForceFolders("C:\\F\\G\\H\\"));
    EXPECT_EQ(ReadWinFile("C:\\F"), "a file, not a folder");
    EXPECT_FALSE(ForceFolders("Q:\\Unknown\\Drive\\"));
}

TEST(CreateShortcut, NothingOutsideDriveCWithoutShellFoldersOrWithForeignOnes)
{
    namespace fs = std::filesystem;
    // The current folder is drive C's root, where "\Korvel software" would land.
    const fs::path cwd = fs::current_path();
    ASSERT_TRUE(platform::SetCurrentDir("C:\\"));
    const struct {
        const char* desktop;  // nullptr: the value is missing
        const char* programs; // nullptr: the value is missing
    } cases[] = {
        {nullptr, nullptr},
        {"", ""},
        {"Z:\\tmp", "Z:\\tmp"},
        {"\\Desktop", "Start Menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.desktop ? c.desktop : "<missing>"));
        fixture::RewriteRegistry([&](platform::RegistryStore& store) {
            store.DeleteKey(platform::RootKey::CurrentUser, fixture::kShellFolders);
            store.CreateKey(platform::RootKey::CurrentUser, fixture::kShellFolders);
            if (c.desktop)
                store.SetValue(platform::RootKey::CurrentUser, fixture::kShellFolders, "Desktop",
                               c.desktop);
            if (c.programs)
                store.SetValue(platform::RootKey::CurrentUser, fixture::kShellFolders, "Programs",
                               c.programs);
        });
        const auto before = fixture::Snapshot(platform::PrefixFolder());
        CreateInstallerShortcuts(kInstall);
        DeleteShortcut(kInstall + "Trovik.exe", slProgramGroup);
        EXPECT_EQ(fixture::Changed(before, fixture::Snapshot(platform::PrefixFolder())),
                  std::set<std::string>{});
        EXPECT_FALSE(fs::exists("/tmp/Korvel software"));
        EXPECT_FALSE(fs::exists("/Korvel software"));
    }
    fs::current_path(cwd);
}
