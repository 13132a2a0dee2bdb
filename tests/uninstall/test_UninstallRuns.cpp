// The uninstaller's two runs, with the real UnInstall program started as a process in the
// test's prefix, on the test's own X server: a run that stays is known by the window it shows.
#include "UninstallRuns.h"

#include "IniFile.h"
#include "Prefix.h"
#include "PrefixFixture.h"
#include "ProcessLookup.h"
#include "UninstallerFiles.h"
#include "WaitUntil.h"
#include "XDriver.h"

#include <QCoreApplication>
#include <QProcess>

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

// What a run of the program came to: it ended with a code, or it showed its window (and was
// then stopped).
struct RunEnd {
    std::optional<int> ExitCode;
    bool ShowedWindow = false;
};

// Whether process `pid` shows a window before it ends; it is stopped either way.
bool ShowsWindowThenStop(pid_t pid)
{
    std::string window;
    const bool shown =
        fixture::WaitUntil([&] {
            window = fixture::XDoTool({"search", "--onlyvisible", "--pid", QString::number(pid)});
            return !window.empty() || ::kill(pid, 0) != 0;
        }) &&
        !window.empty();
    ::kill(pid, SIGKILL);
    return shown;
}

// Runs the program at a Windows path until it ends or shows its window.
RunEnd RunProgram(const std::string& winPath)
{
    QProcess process;
    process.setProgram(QString::fromStdString(Host(winPath).string()));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted())
        throw std::runtime_error("cannot start " + winPath);
    std::string window;
    bool ended = false;
    fixture::WaitUntil([&] {
        if ((ended = process.waitForFinished(20)))
            return true;
        window = fixture::XDoTool(
            {"search", "--onlyvisible", "--pid", QString::number(process.processId())});
        return !window.empty();
    });
    if (!window.empty()) {
        process.kill();
        process.waitForFinished();
        return {std::nullopt, true};
    }
    if (!ended)
        throw std::runtime_error(winPath + " neither ended nor showed a window");
    return {process.exitCode(), false};
}

// The copy started in C:\TEMP by a first run: true when it came up and showed its window; it
// is stopped then.
bool TempCopyShowsItsWindow()
{
    // Processes show their executable with every link resolved.
    std::error_code ec;
    const fs::path host = fs::weakly_canonical(Host(kTempCopy), ec);
    pid_t pid = 0;
    if (!fixture::WaitUntil([&] { return (pid = fixture::ProcessOf(host)) != 0; }))
        return false;
    const bool shown = ShowsWindowThenStop(pid);
    fixture::WaitUntil([&] { return fixture::ProcessOf(host) != pid; });
    return shown;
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

    EXPECT_EQ(RunProgram(install + "Uninstall.exe").ExitCode, 0);

    EXPECT_TRUE(platform::DirectoryExists("C:\\TEMP"));
    EXPECT_EQ(HandedOver(), install);
    EXPECT_EQ(ReadWinFile(kTempCopy), ReadWinFile(install + "Uninstall.exe"));
    const auto mode = fs::status(Host(kTempCopy)).permissions();
    EXPECT_NE(mode & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(TempCopyShowsItsWindow()) << "the copy in C:\\TEMP runs and shows its window";
}

TEST(UninstallRuns, AFolderBelowTempIsAFirstRun)
{
    PlaceUninstaller("C:\\TEMP\\Sub\\Uninstall.exe");
    EXPECT_EQ(RunProgram("C:\\TEMP\\Sub\\Uninstall.exe").ExitCode, 0);
    EXPECT_EQ(HandedOver(), "C:\\TEMP\\Sub\\");
    EXPECT_TRUE(TempCopyShowsItsWindow());
}

TEST(UninstallRuns, SecondRunInAnyLetterCaseShowsItsWindow)
{
    fs::rename(Host("C:\\TEMP"), Host("C:\\") / "temp");
    PlaceUninstaller("C:\\temp\\uninstall.exe");
    MakeWinFolders("C:\\Apps\\Trovik");
    platform::TIniFile(kHandOff).WriteString("uninstall", "path", "C:\\Apps\\Trovik\\");

    EXPECT_TRUE(RunProgram("C:\\temp\\uninstall.exe").ShowedWindow) << "waits with its window";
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
        EXPECT_EQ(RunProgram(kTempCopy).ExitCode, 0) << c.handedOver.value_or("<no file>");
    }
}

TEST(UninstallRuns, AnInstallationInTempItselfIsASecondRunAtOnce)
{
    PlaceUninstaller("C:\\TEMP\\Uninstall.exe");
    fs::remove(Host(kHandOff));
    EXPECT_EQ(RunProgram("C:\\TEMP\\Uninstall.exe").ExitCode, 0);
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

    EXPECT_EQ(RunProgram(install + "Uninstall.exe").ExitCode, 0);
    EXPECT_TRUE(fs::exists(target / "UNINSTALL.EXE"));
    EXPECT_TRUE(TempCopyShowsItsWindow()) << "one copy, showing its window";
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
    const auto result = RunProgram(install + "Uninstall.exe").ExitCode;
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
    EXPECT_EQ(RunProgram(install + "Uninstall.exe").ExitCode, 0);
    TempCopyShowsItsWindow();
    const std::string home = "C:\\users\\" + platform::UserName() + "\\";
    EXPECT_EQ(fixture::ShellFolder("Programs"), home + "Start Menu\\Programs");
    EXPECT_EQ(fixture::ShellFolder("Desktop"), home + "Desktop");
    EXPECT_EQ(fixture::ShellFolder("My Pictures"), home + "Pictures");
}
