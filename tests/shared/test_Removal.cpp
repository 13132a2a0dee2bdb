// The uninstaller's removal routines: the recorded program group, its shortcuts and its folders.
#include "SYS_KORVEL.h"

#include "Dialogs.h"
#include "PrefixFixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{

// Ends with a backslash because the tests append bare program names to it. No test here puts
// programs in this folder: the shortcuts and their removal are worked out from the path's text.
const std::string kInstall = "C:\\Apps\\Trovik\\";
const std::string kMachineKey = "SOFTWARE\\Korvel Software\\";

// Looked up in the current user's registry on each call, not kept in a static, because every test
// starts in a new prefix with its own registry.
std::string Programs()
{
    return fixture::ShellFolder("Programs");
}

class Removal : public ::testing::Test
{
protected:
    // The beep count lives in the process, not in the prefix, so a fresh prefix does not clear it.
    // The tests compare it with exact totals and need it to start from zero.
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

    // Once the value is there it comes back as stored, with both of its backslashes, and the count
    // stays at 2.
    fixture::SetValue(platform::RootKey::LocalMachine, kMachineKey + "Trovik", "Shortcut",
                      "\\Custom Group\\");
    EXPECT_EQ(ReadShortcutFolder("Trovik"), "\\Custom Group\\");
    // The product's key is found whatever the case of its name, as in a Windows registry.
    EXPECT_EQ(ReadShortcutFolder("trovik"), "\\Custom Group\\");
    EXPECT_EQ(platform::DialogSeam::Beeps(), 2);
}

TEST_F(Removal, DeleteShortcutTakesTheGroupWithItAndKeepsOtherProducts)
{
    CreateShortcut(kInstall + "Trovik.exe", slProgramGroup, "Trovik");
    CreateShortcut(kInstall + "Uninstall.exe", slProgramGroup, "Trovik");
    CreateShortcut(kInstall + "Trovik.exe", slDesktop, "");
    // A second product's folder beside the group keeps the shared parent from becoming empty.
    MakeWinFolders(Programs() + "\\Korvel software\\Other Product");

    DeleteShortcut(kInstall + "Trovik.exe", slDesktop);
    EXPECT_FALSE(platform::FileExists(fixture::ShellFolder("Desktop") + "\\Trovik.lnk"));

    DeleteShortcut(kInstall + "Trovik.exe", slProgramGroup); // takes Uninstall.lnk along
    EXPECT_FALSE(platform::DirectoryExists(Programs() + "\\Korvel software\\Trovik"));
    EXPECT_TRUE(platform::DirectoryExists(Programs() + "\\Korvel software\\Other Product"));

    // The group is already gone by now, so this covers removing a shortcut a second time; the
    // parent folder must survive that too.
    DeleteShortcut(kInstall + "Uninstall.exe", slProgramGroup);
    EXPECT_TRUE(platform::DirectoryExists(Programs() + "\\Korvel software"));
    // No group folder is recorded in this test, so each of the two program group removals beeps
    // once through the lookup. The desktop removal adds nothing.
    EXPECT_EQ(platform::DialogSeam::Beeps(), 2);
}

TEST_F(Removal, TheUsersFilesInTheGroupStayAndKeepIt)
{
    CreateShortcut(kInstall + "Trovik.exe", slProgramGroup, "Trovik");
    CreateShortcut(kInstall + "Uninstall.exe", slProgramGroup, "Trovik");
    const std::string group = Programs() + "\\Korvel software\\Trovik";
    // Neither name is one of the product's shortcuts. Either file is enough to keep the group
    // folder from being removed as empty.
    WriteWinFile(group + "\\my notes.txt", "mine");
    WriteWinFile(group + "\\Website.url", "mine too");

    DeleteShortcut(kInstall + "Trovik.exe", slProgramGroup);
    DeleteShortcut(kInstall + "Uninstall.exe", slProgramGroup);

    EXPECT_FALSE(platform::FileExists(group + "\\Trovik.lnk"));
    EXPECT_FALSE(platform::FileExists(group + "\\Uninstall.lnk"));
    EXPECT_EQ(ReadWinFile(group + "\\my notes.txt"), "mine");
    EXPECT_EQ(ReadWinFile(group + "\\Website.url"), "mine too");
}

TEST_F(Removal, ALinkedGroupFolderIsNeverEmptiedThroughTheLink)
{
    // The user's documents, with shortcuts of the same names among them.
    const char* const documents[] = {"tax-2025.pdf", "cv.odt", "Trovik.lnk", "Uninstall.lnk"};
    MakeWinFolders("C:\\Documents");
    for (const char* name : documents)
        WriteWinFile(std::string("C:\\Documents\\") + name, name);
    MakeWinFolders("C:\\Empty");

    // The link stands first at the group folder itself and then at its parent, where the group is
    // reached through the link.
    for (const char* linked : {"\\Korvel software\\Trovik", "\\Korvel software"}) {
        SCOPED_TRACE(linked);
        // Clears what the previous round left. remove_all deletes a symbolic link without
        // following it, so the documents outlive this step.
        fs::remove_all(Host(Programs() + "\\Korvel software"));
        MakeWinFolders(Programs() + "\\Korvel software");
        const std::string link = Programs() + linked;
        // In the first round nothing is here and the call does nothing. In the second it removes
        // the empty folder just made, since a link cannot be created over an existing name.
        fs::remove(Host(link));
        fs::create_directory_symlink(Host("C:\\Documents"), Host(link));
        if (std::string(linked) == "\\Korvel software")
            MakeWinFolders("C:\\Documents\\Trovik"); // the group inside the linked folder
        if (std::string(linked) == "\\Korvel software")
            WriteWinFile("C:\\Documents\\Trovik\\Trovik.lnk", "the user's");

        DeleteShortcut(kInstall + "Trovik.exe", slProgramGroup);
        DeleteShortcut(kInstall + "Uninstall.exe", slProgramGroup);

        // Each document holds its own name as its content, so a lost, emptied or swapped file
        // shows up.
        for (const char* name : documents)
            EXPECT_EQ(ReadWinFile(std::string("C:\\Documents\\") + name), name);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Host(link)))) << "names a full folder";
    }
    EXPECT_EQ(ReadWinFile("C:\\Documents\\Trovik\\Trovik.lnk"), "the user's");

    // A link to an empty folder goes, as a link; the folder it names stays.
    fs::remove_all(Host(Programs() + "\\Korvel software"));
    MakeWinFolders(Programs() + "\\Korvel software");
    fs::create_directory_symlink(Host("C:\\Empty"), Host(Programs() + "\\Korvel software\\Trovik"));
    DeleteShortcut(kInstall + "Trovik.exe", slProgramGroup);
    // With the link gone the parent is empty and goes as well. symlink_status looks at the name
    // itself, so even a dangling link would count as still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Host(Programs() + "\\Korvel software"))));
    EXPECT_TRUE(platform::DirectoryExists("C:\\Empty"));
}

TEST_F(Removal, DeleteShortcutUsesARecordedGroupFolder)
{
    fixture::SetValue(platform::RootKey::LocalMachine, kMachineKey + "Trovik", "Shortcut",
                      "\\Custom Group\\");
    // The group's path is the Programs folder, the recorded value and the product's name: "\Custom
    // Group\" gives Programs\Custom Group\Trovik.
    const std::string group = Programs() + "\\Custom Group\\Trovik";
    MakeWinFolders(group);
    WriteWinFile(group + "\\Trovik.lnk", "link");
    MakeWinFolders(Programs() + "\\Korvel software\\Trovik");
    WriteWinFile(Programs() + "\\Korvel software\\Trovik\\Trovik.lnk", "link");

    DeleteShortcut(kInstall + "Trovik.exe", slProgramGroup);
    EXPECT_FALSE(platform::DirectoryExists(Programs() + "\\Custom Group"));
    // A recorded folder replaces the default group, it does not add to it, so a shortcut in the
    // default place is left alone.
    EXPECT_TRUE(platform::FileExists(Programs() + "\\Korvel software\\Trovik\\Trovik.lnk"));
    EXPECT_EQ(platform::DialogSeam::Beeps(), 0);
}

TEST_F(Removal, DeleteShortcutWithoutADesktopFolderDoesNothing)
{
    // Blanks count as no folder. Joined to an empty folder, the shortcut's path would be just
    // "\Trovik.lnk", which on drive C is the file planted below.
    fixture::SetValue(platform::RootKey::CurrentUser, fixture::kShellFolders, "Desktop", " \t");
    WriteWinFile("C:\\Trovik.lnk", "not ours to delete");
    DeleteShortcut(kInstall + "Trovik.exe", slDesktop);
    EXPECT_TRUE(platform::FileExists("C:\\Trovik.lnk"));
}

TEST_F(Removal, DeleteGroupShortcutsTakesLinksAsLinksAndNeverEntersSubfolders)
{
    MakeWinFolders("C:\\Mine");
    WriteWinFile("C:\\Mine\\portrait.bmp", "precious");

    const std::string folder = "C:\\Group\\Trovik\\";
    MakeWinFolders(folder + "Uninstall.lnk"); // a folder of that name is not a shortcut
    WriteWinFile(folder + "Uninstall.lnk\\inner.txt", "stays");
    // The name differs in case from the one asked for and must still match. Only the link may go,
    // not the picture it points to.
    fs::create_symlink(Host("C:\\Mine\\portrait.bmp"), Host(folder + "TROVIK.LNK"));
    WriteWinFile(folder + "Other.lnk", "another product's shortcut");

    DeleteGroupShortcuts(folder, "Trovik.lnk");

    EXPECT_FALSE(fs::exists(fs::symlink_status(Host(folder + "TROVIK.LNK"))));
    EXPECT_EQ(ReadWinFile("C:\\Mine\\portrait.bmp"), "precious");
    EXPECT_EQ(ReadWinFile(folder + "Uninstall.lnk\\inner.txt"), "stays");
    EXPECT_EQ(ReadWinFile(folder + "Other.lnk"), "another product's shortcut");
    // A group folder that does not exist is no error.
    EXPECT_NO_THROW(DeleteGroupShortcuts("C:\\Not There\\", "Trovik.lnk"));
}

TEST_F(Removal, TheProgramGroupIsSearchedEntryByEntryNeverThroughAWindowsPath)
{
    MakeWinFolders("C:\\Mine");
    WriteWinFile("C:\\Mine\\Trovik.lnk", "precious");
    const std::string group = Programs() + "\\Korvel software\\Trovik";
    MakeWinFolders(group);
    WriteWinFile(group + "\\Trovik.lnk", "link");
    // A name that, read as a Windows path, would be the user's file; and a read-only shortcut.
    const std::string planted = "..\\..\\..\\..\\..\\..\\..\\..\\Mine\\Trovik.lnk";
    // On the host a backslash is an ordinary character, so this is one oddly named file inside the
    // group. It is written through the host path because a Windows path would resolve the ".."
    // parts and reach C:\Mine.
    std::ofstream(Host(group) / planted) << "planted";
    WriteWinFile(group + "\\Uninstall.lnk", "read-only");
    // On Linux a file's own mode does not prevent its deletion, the folder's does. The shortcut
    // therefore stays only if the removal itself respects the read-only state.
    fs::permissions(Host(group + "\\Uninstall.lnk"), fs::perms(0444));

    DeleteShortcut(kInstall + "Trovik.exe", slProgramGroup);

    EXPECT_EQ(ReadWinFile("C:\\Mine\\Trovik.lnk"), "precious");
    EXPECT_FALSE(platform::FileExists(group + "\\Trovik.lnk"));
    EXPECT_TRUE(fs::exists(Host(group) / planted)); // not a shortcut of ours
    EXPECT_EQ(ReadWinFile(group + "\\Uninstall.lnk"), "read-only");
    // The planted file and the read-only shortcut are still inside, so the group is not empty and
    // is kept.
    EXPECT_TRUE(platform::DirectoryExists(group));
}
