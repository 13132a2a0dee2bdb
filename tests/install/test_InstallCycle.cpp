// The package from install to removal, as a user goes through it on a real X server: the
// installer from build/dist, the installed wizard started from the Done picture, and the
// installed uninstaller with its hand-over to C:\TEMP, in an install folder where a user has
// left photos, a twin of the program's name, a read-only file and a name with backslashes, with
// C:\TEMP a link, a note in the program group and a group folder linked to the user's
// documents. Run under xvfb-run.
#include "DesktopFixture.h"
#include "IniFile.h"
#include "PackageRun.h"
#include "Prefix.h"
#include "PrefixFixture.h"
#include "ProcessLookup.h"
#include "TreeSnapshot.h"
#include "XDriver.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <set>

namespace fs = std::filesystem;
using fixture::ClickUntil;
using fixture::WaitFor;
using fixture::WindowOf;
using fixture::XDoTool;

namespace
{

// A link on the desktop, at the name of the installer's launcher, to a private file of the
// user's: the installer replaces the link, and neither it nor the removal writes into the file.
struct DesktopLinkToAPrivateFile {
    const fs::path home = std::getenv("HOME");
    const fs::path notes = home / "Documents/notes.txt";

    void Plant() const
    {
        fs::create_directories(notes.parent_path());
        fs::create_directories(home / "Desktop");
        std::ofstream(notes) << "my notes";
        fs::permissions(notes, fs::perms(0600));
        fs::create_symlink(notes, home / "Desktop/Trovik.desktop");
    }
    void ExpectUntouched(const char* when) const
    {
        EXPECT_EQ(fixture::ReadHostFile(notes), "my notes") << when;
        EXPECT_EQ(fs::status(notes).permissions() & fs::perms::all, fs::perms(0600)) << when;
    }
};

} // namespace

TEST(InstallCycle, InstallStartAndRemove)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X server: run under xvfb-run";
    if (!fs::exists(fixture::PackageFolder() / "Data" / "Trovik.Exe"))
        GTEST_SKIP() << "build the package first: cmake --build <build> --target dist";

    const DesktopLinkToAPrivateFile desktopLink;
    desktopLink.Plant();

    // Install: GO!, then LET'S START!
    QProcess installer;
    const std::string installWindow = fixture::StartInstaller(installer);
    ASSERT_FALSE(installWindow.empty());
    const std::string verb = ".gif\\Shell\\SendToMobile\\Command";
    ASSERT_TRUE(ClickUntil(installWindow, 260, 248, [&] {
        return fixture::Value(platform::RootKey::ClassesRoot, verb, "") ==
               fixture::kInstallFolder + "Trovik.exe";
    }));
    for (const char* name : {"Trovik.exe", "Uninstall.exe", "MobilePhone.txt", "TrovikSND.mp3"})
        EXPECT_TRUE(platform::FileExists(fixture::kInstallFolder + name)) << name;
    const std::string group = fixture::ShellFolder("Programs") + "\\Korvel software\\Trovik\\";
    EXPECT_TRUE(platform::FileExists(group + "Uninstall.lnk"));
    EXPECT_TRUE(platform::FileExists(fixture::ShellFolder("Desktop") + "\\Trovik.lnk"));

    desktopLink.ExpectUntouched("after installing");

    // LET'S START! on the Done picture.
    EXPECT_TRUE(ClickUntil(installWindow, 208, 200, [&] { return installer.waitForFinished(100); }))
        << "the installer closes after LET'S START!";

    // The installed wizard runs in the install folder and shows its window.
    const fs::path wizardExe = Host(fixture::kInstallFolder + "Trovik.exe");
    pid_t wizard = 0;
    ASSERT_TRUE(WaitFor([&] { return (wizard = fixture::ProcessOf(wizardExe)) != 0; }));
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(wizard) + "/cwd", ec),
              Host(fixture::kInstallFolder.substr(0, fixture::kInstallFolder.size() - 1)));
    EXPECT_FALSE(WindowOf(wizard).empty())
        << "running: " << (fixture::ProcessOf(wizardExe) != 0)
        << ", windows: " << XDoTool({"search", "--onlyvisible", "--name", "."});
    fixture::Stop(wizard);
    WaitFor([&] { return fixture::ProcessOf(wizardExe) == 0; });

    // What a user and other programs may have left around the installation by now.
    const std::string user = platform::UserName();
    const fs::path folder = Host(fixture::kInstallFolder);
    MakeWinFolders("C:\\users\\" + user + "\\Pictures");
    WriteWinFile("C:\\users\\" + user + "\\Pictures\\precious.jpg", "the user's photo");
    // A name in the exports' shape that, read as a Windows path, is that photo.
    const std::string backslashName =
        "050312143005..\\..\\..\\..\\..\\..\\users\\" + user + "\\Pictures\\precious.jpg";
    std::ofstream(folder / backslashName) << "planted";
    std::ofstream(folder / "IMG_0412.JPG") << "a photo of the user's";
    std::ofstream(folder / "TROVIK.EXE") << "the user's own program";
    std::ofstream(folder / "050312143005locked.jpg") << "read-only";
    fs::permissions(folder / "050312143005locked.jpg", fs::perms(0444));
    // C:\TEMP is a link to a folder outside drive C.
    const fs::path tempTarget = platform::PrefixFolder().parent_path() /
                                (platform::PrefixFolder().filename().string() + "-temp");
    fs::create_directories(tempTarget);
    fs::remove_all(Host("C:\\TEMP"));
    fs::create_directory_symlink(tempTarget, platform::PrefixFolder() / "drive_c" / "TEMP");

    // Photos named with long digit runs, as cameras and web apps name them: not exports.
    const char* const numericPhotos[] = {"1686829200000.jpg", "20230615123456.jpg",
                                         "991332256199photo.jpg", "123456789012X.BMP"};
    for (const char* photo : numericPhotos)
        std::ofstream(folder / photo) << "the user's " << photo;
    // A note of the user's in the program group, and the uninstaller's group folder a link to
    // the user's documents, which hold shortcuts of the installer's names too.
    std::ofstream(Host(group + "my notes.txt")) << "mine";
    const fs::path home = std::getenv("HOME");
    const fs::path documents = home / "Documents";
    fs::create_directories(documents);
    for (const char* name : {"tax-2025.pdf", "cv.odt", "letter.txt", "Uninstall.lnk", "Trovik.lnk"})
        std::ofstream(documents / name) << "the user's " << name;
    fs::create_directory_symlink(
        documents, Host(fixture::ShellFolder("Programs") + "\\Korvel software\\Uninstall"));

    const fs::path driveC = platform::PrefixFolder() / "drive_c";
    const auto before = fixture::Snapshot(driveC);
    const auto homeBefore = fixture::Snapshot(home);

    // Remove: the installed uninstaller hands over to its copy in C:\TEMP, which asks.
    QProcess firstRun;
    firstRun.setProcessChannelMode(QProcess::ForwardedChannels);
    firstRun.start(QString::fromStdString(Host(fixture::kInstallFolder + "Uninstall.exe").string()),
                   {});
    ASSERT_TRUE(firstRun.waitForFinished(60000));
    EXPECT_EQ(firstRun.exitCode(), 0);
    const fs::path tempCopy = tempTarget / "UNINSTALL.EXE";
    pid_t secondRun = 0;
    ASSERT_TRUE(WaitFor([&] { return (secondRun = fixture::ProcessOf(tempCopy)) != 0; }));
    const std::string uninstallWindow = WindowOf(secondRun);
    ASSERT_FALSE(uninstallWindow.empty());
    EXPECT_TRUE(ClickUntil(uninstallWindow, 260, 232,
                           [&] { return !platform::FileExists("C:\\TEMP\\Uninstall.ini"); }));

    // File by file: only the installation went; everything planted stays, and with it the
    // install folder and the program group.
    const auto after = fixture::Snapshot(driveC);
    const std::string in = "Program Files/Korvel Software/Trovik/";
    const std::string programs = "users/" + user + "/Start Menu/Programs/Korvel software/Trovik/";
    const std::set<std::string> installed = {
        in + "Trovik.exe",       in + "Uninstall.exe",       in + "MobilePhone.txt",
        in + "TrovikSND.mp3",    in + "trovik.ini",          in + backslashName,
        programs + "Trovik.lnk", programs + "Uninstall.lnk",
    };
    std::set<std::string> unexpected;
    for (const auto& name : fixture::Changed(before, after)) {
        const bool ours = installed.count(name) || name.ends_with("Desktop/Trovik.lnk");
        if (!ours || after.count(name))
            unexpected.insert(name);
    }
    EXPECT_EQ(unexpected, std::set<std::string>{});
    for (const auto& name : installed)
        EXPECT_FALSE(after.count(name)) << name;
    EXPECT_EQ(ReadWinFile("C:\\users\\" + user + "\\Pictures\\precious.jpg"), "the user's photo");
    EXPECT_TRUE(platform::DirectoryExists(fixture::kInstallFolder));
    EXPECT_FALSE(platform::FileExists(fixture::ShellFolder("Desktop") + "\\Trovik.lnk"));
    for (const char* photo : numericPhotos)
        EXPECT_TRUE(fs::exists(folder / photo)) << photo;
    EXPECT_EQ(ReadWinFile(group + "my notes.txt"), "mine");

    // The home folder: the documents behind the linked group folder are untouched, and only
    // the desktop's twins of the shortcuts went.
    const auto homeAfter = fixture::Snapshot(home);
    std::set<std::string> homeUnexpected;
    for (const auto& name : fixture::Changed(homeBefore, homeAfter)) {
        const std::string lower = QString::fromStdString(name).toLower().toStdString();
        const bool ours =
            lower.find("trovik") != std::string::npos || lower.find("korvel") != std::string::npos;
        if (!ours || homeAfter.count(name))
            homeUnexpected.insert(name);
    }
    EXPECT_EQ(homeUnexpected, std::set<std::string>{});
    // The five documents behind the linked group folder and the private notes beside them.
    EXPECT_EQ(fixture::Snapshot(documents).size(), 6u);
    EXPECT_TRUE(fs::exists(tempCopy));
    EXPECT_EQ(fixture::Value(platform::RootKey::ClassesRoot, verb, ""),
              fixture::kInstallFolder + "Trovik.exe");
    desktopLink.ExpectUntouched("after the removal");

    // Exit on the farewell picture.
    EXPECT_TRUE(ClickUntil(uninstallWindow, 160, 276, [&] {
        return fixture::ProcessOf(tempCopy) == 0;
    })) << "Exit ends the uninstaller";
    fixture::Stop(fixture::ProcessOf(tempCopy));
}
