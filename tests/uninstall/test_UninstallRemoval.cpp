// The removal by the real uninstaller, both runs, on a real X server: the installed
// Uninstall.exe hands over to its copy in C:\TEMP, and a click on Yes removes. Each case plants
// what a user or another program may have left in or around the install folder, and checks
// file by file that only the installation went.
#include "IniFile.h"
#include "Prefix.h"
#include "PrefixFixture.h"
#include "ProcessLookup.h"
#include "TreeSnapshot.h"
#include "UninstallerFiles.h"
#include "XDriver.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <set>

namespace fs = std::filesystem;
using fixture::kHandOff;
using fixture::kTempCopy;

namespace
{

// What the installer and a wizard session leave in the install folder (the uninstaller is
// the real one).
const char* const kInstalled[] = {
    "Trovik.exe", "MobilePhone.txt",         "TrovikSND.mp3",
    "trovik.ini", "050312143005holiday.bmp", "050312143005holiday.jpg"};

void Install(const std::string& folder)
{
    MakeWinFolders(folder);
    for (const char* name : kInstalled)
        WriteWinFile(folder + name, name);
    fixture::PlaceUninstaller(folder + "Uninstall.exe");
}

// Starts the installed uninstaller, clicks Yes in the window of its copy in C:\TEMP, waits for
// the removal and closes the farewell with Exit. Without `firstRun` the copy is placed in
// C:\TEMP and started by hand, with a hand-off file that names `folder` as written.
void RemoveWithTheRealUninstaller(const std::string& folder, bool firstRun = true)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    if (firstRun) {
        run.start(QString::fromStdString(Host(folder + "Uninstall.exe").string()), {});
        ASSERT_TRUE(run.waitForFinished(60000));
        ASSERT_EQ(run.exitCode(), 0);
    } else {
        fixture::PlaceUninstaller(kTempCopy);
        platform::TIniFile(kHandOff).WriteString("uninstall", "path", folder);
        run.start(QString::fromStdString(Host(kTempCopy).string()), {});
        ASSERT_TRUE(run.waitForStarted());
    }
    const fs::path copy = fs::canonical(Host(kTempCopy));
    pid_t secondRun = 0;
    ASSERT_TRUE(fixture::WaitFor([&] { return (secondRun = fixture::ProcessOf(copy)) != 0; }));
    const std::string window = fixture::WindowOf(secondRun);
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(
        fixture::ClickUntil(window, 260, 232, [] { return !platform::FileExists(kHandOff); }));
    EXPECT_TRUE(
        fixture::ClickUntil(window, 160, 276, [&] { return fixture::ProcessOf(copy) == 0; }));
    if (const pid_t left = fixture::ProcessOf(copy))
        ::kill(left, SIGKILL);
}

fs::path DriveC()
{
    return platform::PrefixFolder() / "drive_c";
}

// The host names below drive C of what the removal took away.
std::set<std::string> Removed(const fixture::TreeSnapshot& before,
                              const fixture::TreeSnapshot& after)
{
    std::set<std::string> removed;
    for (const auto& name : fixture::Changed(before, after))
        if (!after.count(name))
            removed.insert(name);
    return removed;
}

// Entries of the snapshot's changes that are neither gone from the install folder, the
// shortcuts, nor the uninstaller's own files in C:\TEMP.
std::set<std::string> ChangedOutside(const fixture::TreeSnapshot& before,
                                     const fixture::TreeSnapshot& after,
                                     const std::string& installHost)
{
    std::set<std::string> outside;
    for (const auto& name : fixture::Changed(before, after)) {
        const bool install = name.rfind(installHost, 0) == 0 && !after.count(name);
        const bool temp = name.rfind("TEMP", 0) == 0;
        const bool links = name.find("Desktop/Trovik.lnk") != std::string::npos ||
                           name.find("Korvel software") != std::string::npos;
        if (!install && !temp && !links)
            outside.insert(name);
    }
    return outside;
}

class UninstallRemoval : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server: run under xvfb-run";
    }
};

} // namespace

TEST_F(UninstallRemoval, OnlyTheInstallationGoesWhateverTheFolderHolds)
{
    const std::string install = "C:\\Apps\\Trovik\\";
    Install(install);
    const std::string user = platform::UserName();

    // Names with backslashes, in the exports' shape, that a Windows path would take elsewhere:
    // into the user's pictures, and into a subfolder.
    MakeWinFolders("C:\\users\\" + user + "\\Pictures");
    WriteWinFile("C:\\users\\" + user + "\\Pictures\\precious.jpg", "the user's photo");
    MakeWinFolders(install + "sub");
    WriteWinFile(install + "sub\\inner.jpg", "in a subfolder");
    const fs::path folder = Host(install);
    std::ofstream(folder / ("050312143005..\\..\\..\\users\\" + user + "\\Pictures\\precious.jpg"))
        << "planted";
    std::ofstream(folder / "050312143005\\..\\sub\\inner.jpg") << "planted";
    // The user's own photos, and names in no export's shape.
    for (const char* photo : {"IMG_0412.JPG", "holiday.jpg", "123456789012.jpg", "12345.bmp"})
        WriteWinFile(install + photo, "photo");
    // A user's TROVIK.EXE beside the installed Trovik.exe; two blind twins of the catalogue.
    std::ofstream(folder / "TROVIK.EXE") << "the user's";
    fs::remove(folder / "MobilePhone.txt");
    std::ofstream(folder / "MOBILEPHONE.TXT") << "twin one";
    std::ofstream(folder / "mobilephone.txt") << "twin two";
    // A read-only export.
    WriteWinFile(install + "050312143005locked.jpg", "read-only");
    fs::permissions(folder / "050312143005locked.jpg", fs::perms(0444));

    const auto before = fixture::Snapshot(DriveC());
    RemoveWithTheRealUninstaller(install);
    const auto after = fixture::Snapshot(DriveC());

    const std::string in = "Apps/Trovik/";
    std::set<std::string> expected = {
        in + "Trovik.exe",
        in + "Uninstall.exe",
        in + "TrovikSND.mp3",
        in + "trovik.ini",
        in + "050312143005holiday.bmp",
        in + "050312143005holiday.jpg",
        in + "050312143005..\\..\\..\\users\\" + user + "\\Pictures\\precious.jpg",
        in + "050312143005\\..\\sub\\inner.jpg",
    };
    std::set<std::string> removedHere;
    for (const auto& name : Removed(before, after))
        if (name.rfind(in, 0) == 0)
            removedHere.insert(name);
    EXPECT_EQ(removedHere, expected);
    EXPECT_EQ(ChangedOutside(before, after, in), std::set<std::string>{});
    EXPECT_TRUE(platform::DirectoryExists(install)); // the user's files keep it
    EXPECT_FALSE(platform::FileExists(fixture::ShellFolder("Desktop") + "\\Trovik.lnk"));
}

TEST_F(UninstallRemoval, AnInstallFolderThatIsALinkGoesOnlyWhenTheFolderIsEmpty)
{
    // The install folder is a link to a folder elsewhere that also holds a file of the user's,
    // and the hand-off file names the link (a first run would name the folder itself).
    MakeWinFolders("C:\\Elsewhere");
    WriteWinFile("C:\\Elsewhere\\keep.txt", "the user's");
    MakeWinFolders("C:\\Apps");
    fs::create_directory_symlink(Host("C:\\Elsewhere"), Host("C:\\Apps\\Linked"));
    Install("C:\\Apps\\Linked\\");

    RemoveWithTheRealUninstaller("C:\\Apps\\Linked\\", false);
    EXPECT_TRUE(fs::is_symlink(Host("C:\\Apps") / "Linked"));
    EXPECT_EQ(ReadWinFile("C:\\Elsewhere\\keep.txt"), "the user's");
    EXPECT_FALSE(platform::FileExists("C:\\Elsewhere\\Trovik.exe"));

    // Once nothing of the user's is left, a second removal takes the link away, and only it.
    fs::remove(Host("C:\\Elsewhere\\keep.txt"));
    Install("C:\\Apps\\Linked\\");
    RemoveWithTheRealUninstaller("C:\\Apps\\Linked\\", false);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Host("C:\\Apps") / "Linked")));
    EXPECT_TRUE(fs::is_directory(Host("C:\\Elsewhere")));
}
