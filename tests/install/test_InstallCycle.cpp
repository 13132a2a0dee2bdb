// The package from install to removal, as a user goes through it on a real X server: the
// installer from build/dist, the installed wizard started from the Done picture, and the
// installed uninstaller with its hand-over to C:\TEMP. Run under xvfb-run.
#include "IniFile.h"
#include "PrefixFixture.h"
#include "ProcessLookup.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace fs = std::filesystem;

namespace
{

const std::string kInstall = "C:\\Program Files\\Korvel Software\\Trovik\\";

fs::path Dist()
{
    return fs::path(std::getenv("TROVIK_BINARY_DIR")) / "dist";
}

bool WaitFor(const std::function<bool()>& done, int seconds = 60)
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (done())
            return true;
        QThread::msleep(100);
    }
    return done();
}

std::string XDoTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput().trimmed().toStdString();
}

// The first visible window of a process, "" when none shows within a minute.
std::string WindowOf(pid_t pid)
{
    std::string window;
    WaitFor([&] {
        window = XDoTool({"search", "--onlyvisible", "--pid", QString::number(pid)});
        return !window.empty();
    });
    return window.substr(0, window.find('\n'));
}

void ClickAt(const std::string& window, int x, int y)
{
    XDoTool({"mousemove", "--window", QString::fromStdString(window), QString::number(x),
             QString::number(y), "click", "1"});
}

// Clicks until the click has shown its effect. A click can land while a window is between two of
// its pictures (they hide and show it again) and is then lost; a repeated click is harmless here,
// as nothing else lies under these points in the states before or after.
bool ClickUntil(const std::string& window, int x, int y, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 6; ++attempt) {
        ClickAt(window, x, y);
        if (WaitFor(done, 10))
            return true;
    }
    return false;
}

void Stop(pid_t pid)
{
    if (pid > 0)
        ::kill(pid, SIGKILL);
}

} // namespace

TEST(InstallCycle, InstallStartAndRemove)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X server: run under xvfb-run";
    if (!fs::exists(Dist() / "Data" / "Trovik.Exe"))
        GTEST_SKIP() << "build the package first: cmake --build <build> --target dist";

    // Install: GO!, then LET'S START!
    // The programs share this test's output, so that nothing they start loses its stderr
    // (and dies writing to it) when they end.
    QProcess installer;
    installer.setProcessChannelMode(QProcess::ForwardedChannels);
    installer.start(QString::fromStdString((Dist() / "Install").string()), {});
    ASSERT_TRUE(installer.waitForStarted());
    const std::string installWindow = WindowOf(static_cast<pid_t>(installer.processId()));
    ASSERT_FALSE(installWindow.empty());
    const std::string verb = ".gif\\Shell\\SendToMobile\\Command";
    ASSERT_TRUE(ClickUntil(installWindow, 260, 248, [&] {
        return fixture::Value(platform::RootKey::ClassesRoot, verb, "") == kInstall + "Trovik.exe";
    }));
    for (const char* name : {"Trovik.exe", "Uninstall.exe", "MobilePhone.txt", "TrovikSND.mp3"})
        EXPECT_TRUE(platform::FileExists(kInstall + name)) << name;
    const std::string group = fixture::ShellFolder("Programs") + "\\Korvel software\\Trovik\\";
    EXPECT_TRUE(platform::FileExists(group + "Uninstall.lnk"));
    EXPECT_TRUE(platform::FileExists(fixture::ShellFolder("Desktop") + "\\Trovik.lnk"));

    // LET'S START! on the Done picture.
    EXPECT_TRUE(ClickUntil(installWindow, 208, 200, [&] { return installer.waitForFinished(100); }))
        << "the installer closes after LET'S START!";

    // The installed wizard runs in the install folder and shows its window.
    const fs::path wizardExe = Host(kInstall + "Trovik.exe");
    pid_t wizard = 0;
    ASSERT_TRUE(WaitFor([&] { return (wizard = fixture::ProcessOf(wizardExe)) != 0; }));
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(wizard) + "/cwd", ec),
              Host(kInstall.substr(0, kInstall.size() - 1)));
    EXPECT_FALSE(WindowOf(wizard).empty())
        << "running: " << (fixture::ProcessOf(wizardExe) != 0)
        << ", windows: " << XDoTool({"search", "--onlyvisible", "--name", "."});
    Stop(wizard);
    WaitFor([&] { return fixture::ProcessOf(wizardExe) == 0; });

    // Remove: the installed uninstaller hands over to its copy in C:\TEMP, which asks.
    QProcess firstRun;
    firstRun.setProcessChannelMode(QProcess::ForwardedChannels);
    firstRun.start(QString::fromStdString(Host(kInstall + "Uninstall.exe").string()), {});
    ASSERT_TRUE(firstRun.waitForFinished(60000));
    EXPECT_EQ(firstRun.exitCode(), 0);
    const fs::path tempCopy = Host("C:\\TEMP\\UNINSTALL.EXE");
    pid_t secondRun = 0;
    ASSERT_TRUE(WaitFor([&] { return (secondRun = fixture::ProcessOf(tempCopy)) != 0; }));
    const std::string uninstallWindow = WindowOf(secondRun);
    ASSERT_FALSE(uninstallWindow.empty());
    EXPECT_TRUE(ClickUntil(uninstallWindow, 260, 232,
                           [&] { return !platform::FileExists("C:\\TEMP\\Uninstall.ini"); }));

    EXPECT_FALSE(platform::DirectoryExists(kInstall));
    EXPECT_FALSE(platform::FileExists(fixture::ShellFolder("Desktop") + "\\Trovik.lnk"));
    EXPECT_FALSE(platform::DirectoryExists(fixture::ShellFolder("Programs") + "\\Korvel software"));
    EXPECT_TRUE(platform::FileExists("C:\\TEMP\\UNINSTALL.EXE"));
    EXPECT_EQ(fixture::Value(platform::RootKey::ClassesRoot, verb, ""), kInstall + "Trovik.exe");

    // Exit on the farewell picture.
    EXPECT_TRUE(ClickUntil(uninstallWindow, 160, 276, [&] {
        return fixture::ProcessOf(tempCopy) == 0;
    })) << "Exit ends the uninstaller";
    Stop(fixture::ProcessOf(tempCopy));
}
