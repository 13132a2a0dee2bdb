// The uninstaller's two runs, with the real UnInstall program started as a process in the
// test's prefix.
#include "UninstallRuns.h"

#include "IniFile.h"
#include "Prefix.h"
#include "PrefixFixture.h"
#include "ProcessLookup.h"
#include "UninstallerFiles.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;
using fixture::kHandOff;
using fixture::kTempCopy;
using fixture::PlaceUninstaller;

namespace
{

// Runs the program at a Windows path to its end; nullopt when it is still running after
// `patience` (it shows its window), in which case it has been stopped.
std::optional<int> RunProgram(const std::string& winPath, int patience = 60000)
{
    QProcess process;
    process.setProgram(QString::fromStdString(Host(winPath).string()));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted())
        throw std::runtime_error("cannot start " + winPath);
    if (process.waitForFinished(patience))
        return process.exitCode();
    process.kill();
    process.waitForFinished();
    return std::nullopt;
}

// The copy started in C:\TEMP by a first run: waits for it to come up, then stops it.
// True when it was running and still running a while later, that is, showing its window.
bool StopTempCopy()
{
    // Processes show their executable with every link resolved.
    std::error_code ec;
    const fs::path host = fs::weakly_canonical(Host(kTempCopy), ec);
    pid_t pid = 0;
    for (int i = 0; i < 300 && pid == 0; ++i) {
        QThread::msleep(100);
        pid = fixture::ProcessOf(host);
    }
    if (pid == 0)
        return false;
    QThread::msleep(3000);
    const bool stillRunning = fixture::ProcessOf(host) == pid;
    ::kill(pid, SIGKILL);
    for (int i = 0; i < 100 && fixture::ProcessOf(host) == pid; ++i)
        QThread::msleep(50);
    return stillRunning;
}

std::string HandedOver()
{
    return platform::TIniFile(kHandOff).ReadString("uninstall", "path", "<none>");
}

} // namespace

TEST(UninstallRuns, WhichRunAndWhichPathsMayBeRemoved)
{
    for (const char* folder : {"C:\\TEMP\\", "c:\\temp\\", "C:\\Temp\\"})
        EXPECT_TRUE(IsSecondRun(folder)) << folder;
    for (const char* folder : {"C:\\TEMP\\Sub\\", "D:\\TEMP\\", "C:\\TEMP", "C:\\Program Files\\"})
        EXPECT_FALSE(IsSecondRun(folder)) << folder;

    const struct {
        const char* path;
        bool removable;
    } cases[] = {
        {"C:\\Program Files\\Korvel Software\\Trovik\\", true},
        {"d:\\Apps\\", true},
        {"C:\\", false},
        {"C:\\\\", false},
        {"C:\\..\\", false},
        {"C:\\.\\", false},
        {"", false},
        {"Apps\\Trovik\\", false},
        {"\\Apps\\Trovik\\", false},
        {"\\\\server\\share\\Trovik\\", false},
        {"1:\\Apps\\", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRemovableInstallPath(c.path), c.removable) << c.path;
}

TEST(UninstallRuns, FirstRunHandsOverToACopyInTemp)
{
    const std::string install = "C:\\Apps\\MixedCase Trovik\\";
    PlaceUninstaller(install + "Uninstall.exe");
    fs::remove_all(Host("C:\\TEMP"));

    EXPECT_EQ(RunProgram(install + "Uninstall.exe"), 0);

    EXPECT_TRUE(platform::DirectoryExists("C:\\TEMP"));
    EXPECT_EQ(HandedOver(), install);
    EXPECT_EQ(ReadWinFile(kTempCopy), ReadWinFile(install + "Uninstall.exe"));
    const auto mode = fs::status(Host(kTempCopy)).permissions();
    EXPECT_NE(mode & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(StopTempCopy()) << "the copy in C:\\TEMP runs and shows its window";
}

TEST(UninstallRuns, AFolderBelowTempIsAFirstRun)
{
    PlaceUninstaller("C:\\TEMP\\Sub\\Uninstall.exe");
    EXPECT_EQ(RunProgram("C:\\TEMP\\Sub\\Uninstall.exe"), 0);
    EXPECT_EQ(HandedOver(), "C:\\TEMP\\Sub\\");
    EXPECT_TRUE(StopTempCopy());
}

TEST(UninstallRuns, SecondRunInAnyLetterCaseShowsItsWindow)
{
    fs::rename(Host("C:\\TEMP"), Host("C:\\") / "temp");
    PlaceUninstaller("C:\\temp\\uninstall.exe");
    MakeWinFolders("C:\\Apps\\Trovik");
    platform::TIniFile(kHandOff).WriteString("uninstall", "path", "C:\\Apps\\Trovik\\");

    EXPECT_EQ(RunProgram("C:\\temp\\uninstall.exe", 3000), std::nullopt) << "waits with its window";
    EXPECT_EQ(HandedOver(), "C:\\Apps\\Trovik\\"); // not overwritten: no first run
}

TEST(UninstallRuns, SecondRunEndsAtOnceWithoutAUsablePath)
{
    PlaceUninstaller(kTempCopy);
    const struct {
        std::optional<std::string> handedOver; // nullopt: no hand-off file
    } cases[] = {{std::nullopt}, {"C:\\"}, {"C:\\..\\"}, {"Apps\\Trovik\\"}, {""}};
    for (const auto& c : cases) {
        fs::remove(Host(kHandOff));
        if (c.handedOver)
            platform::TIniFile(kHandOff).WriteString("uninstall", "path", *c.handedOver);
        EXPECT_EQ(RunProgram(kTempCopy), 0) << c.handedOver.value_or("<no file>");
    }
}

TEST(UninstallRuns, AnInstallationInTempItselfIsASecondRunAtOnce)
{
    PlaceUninstaller("C:\\TEMP\\Uninstall.exe");
    fs::remove(Host(kHandOff));
    EXPECT_EQ(RunProgram("C:\\TEMP\\Uninstall.exe"), 0);
    EXPECT_FALSE(platform::FileExists(kHandOff));
}

TEST(UninstallRuns, TempAsALinkIsFoundByItsFolderAndOneCopyRuns)
{
    // C:\TEMP is a link to a folder outside drive C, where the copy finds itself as Z:\...
    const fs::path target = platform::PrefixFolder().parent_path() /
                            (platform::PrefixFolder().filename().string() + "-temp");
    fs::create_directories(target);
    fs::remove_all(Host("C:\\TEMP"));
    fs::create_directory_symlink(target, platform::PrefixFolder() / "drive_c" / "TEMP");
    const std::string install = "C:\\Apps\\Trovik\\";
    PlaceUninstaller(install + "Uninstall.exe");

    EXPECT_EQ(RunProgram(install + "Uninstall.exe"), 0);
    EXPECT_TRUE(fs::exists(target / "UNINSTALL.EXE"));
    EXPECT_TRUE(StopTempCopy()) << "one copy, showing its window";
    EXPECT_EQ(HandedOver(), install) << "no copy of the copy rewrote the hand-off";
}

TEST(UninstallRuns, AStartedCopyNeverStartsAnother)
{
    const std::string install = "C:\\Apps\\Trovik\\";
    PlaceUninstaller(install + "Uninstall.exe");
    fs::remove(Host(kHandOff));
    fs::remove(Host(kTempCopy));
    // A copy that does not find itself in C:\TEMP, however that came about, ends.
    ::setenv("TROVIK_UNINSTALL_COPY", "1", 1);
    const auto result = RunProgram(install + "Uninstall.exe");
    ::unsetenv("TROVIK_UNINSTALL_COPY");
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(platform::FileExists(kHandOff));
    EXPECT_FALSE(platform::FileExists(kTempCopy));
}

TEST(UninstallRuns, EveryStartSeedsMissingShellFolders)
{
    // A prefix made by hand, without the shell folders in its registry.
    fixture::RewriteRegistry([](platform::RegistryStore& store) {
        store.DeleteKey(platform::RootKey::CurrentUser, fixture::kShellFolders);
    });
    ASSERT_EQ(fixture::ShellFolder("Programs"), "");
    const std::string install = "C:\\Apps\\Trovik\\";
    PlaceUninstaller(install + "Uninstall.exe");
    EXPECT_EQ(RunProgram(install + "Uninstall.exe"), 0);
    StopTempCopy();
    const std::string home = "C:\\users\\" + platform::UserName() + "\\";
    EXPECT_EQ(fixture::ShellFolder("Programs"), home + "Start Menu\\Programs");
    EXPECT_EQ(fixture::ShellFolder("Desktop"), home + "Desktop");
    EXPECT_EQ(fixture::ShellFolder("My Pictures"), home + "Pictures");
}
