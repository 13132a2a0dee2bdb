// The wizard on Wayland, on weston's headless backend: the installed wizard, started from its
// menu entry, announces the entry's name as its app_id, and a message window opens as a child
// of the wizard's window, so that the compositor puts it over the wizard. Screenshots through
// weston-screenshooter, which weston allows when started with --debug.
#include "DesktopEntries.h"
#include "DesktopFolders.h"
#include "PrefixFixture.h"
#include "ProcessLookup.h"
#include "UDialog.h"
#include "UMain.h"
#include "WaitUntil.h"
#include "WizardTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace fs = std::filesystem;

namespace
{

const std::string kInstall = "C:\\Program Files\\Korvel Software\\Trovik\\";

fs::path RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime ? fs::path(runtime) : fs::path("/tmp");
}

// This process's own Wayland messages, which libwayland writes to standard error.
fs::path ClientLog()
{
    return RuntimeFolder() / "wayland-client.log";
}

std::string ReadText(const fs::path& file)
{
    QFile in(QString::fromStdString(file.string()));
    return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string();
}

// A screenshot of the whole output, kept as `name` in TROVIK_SCREENSHOT_DIR when it is set and
// `keep` asks for it.
QImage Screenshot(const std::string& name, bool keep = true)
{
    QDir folder(QString::fromStdString((RuntimeFolder() / ("shot-" + name)).string()));
    folder.removeRecursively();
    folder.mkpath(QStringLiteral("."));
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    shooter.waitForFinished(30000);
    const QStringList shots = folder.entryList({QStringLiteral("*.png")});
    if (shots.isEmpty())
        return {};
    const QImage shot(folder.filePath(shots.first()));
    if (const char* dir = std::getenv("TROVIK_SCREENSHOT_DIR"); dir && keep) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shot.save(QString::fromLocal8Bit(dir) + "/" + QString::fromStdString(name) + ".png");
    }
    return shot;
}

// Whether every pixel of a picture is black, as the output is before the shell draws on it.
bool AllBlack(const QImage& picture)
{
    if (picture.isNull())
        return true;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); y += 8)
        for (int x = 0; x < rgb.width(); x += 8)
            if ((rgb.pixel(x, y) & 0xFFFFFF) != 0)
                return false;
    return true;
}

// weston on its headless backend with the pixman renderer, so that screenshots hold pixels,
// for the whole test program: the Wayland connection of the application object is made once.
class Weston : public ::testing::Environment
{
public:
    static inline bool running = false;

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
            return;
        const std::string socket = "trovik-weston-" + std::to_string(::getpid());
        // weston ends with this process, and never before it: Qt ends a program whose compositor
        // has gone.
        weston_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        weston_.setProcessChannelMode(QProcess::MergedChannels);
        weston_.setStandardOutputFile(
            QString::fromStdString((RuntimeFolder() / "weston.log").string()));
        weston_.start(QStringLiteral("weston"),
                      {"--backend=headless-backend.so", "--use-pixman", "--width=900",
                       "--height=760", "--debug", "--idle-time=0",
                       QString::fromStdString("--socket=" + socket)});
        if (!fixture::WaitUntil([&] { return fs::exists(RuntimeFolder() / socket); }))
            return;
        ::setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
        // The shell's client has drawn the background once the output is no longer black.
        if (!fixture::WaitUntil([] { return !AllBlack(Screenshot("background", false)); }))
            return;
        ::setenv("QT_QPA_PLATFORM", "wayland", 1);
        ::setenv("WAYLAND_DEBUG", "1", 1);
        const int log = ::open(ClientLog().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(log, STDERR_FILENO);
        ::close(log);
        running = true;
    }

private:
    QProcess weston_;
};

bool WaitForText(const fs::path& log, const std::regex& pattern)
{
    return fixture::WaitUntil([&] { return std::regex_search(ReadText(log), pattern); });
}

void CopyFile(const fs::path& from, const fs::path& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

} // namespace

TEST(WaylandWindows, TheInstalledWizardAnnouncesItsMenuEntryAsItsAppId)
{
    if (!Weston::running)
        GTEST_SKIP() << "weston could not start";
    const fs::path data = fs::path(std::getenv("TROVIK_BINARY_DIR")) / "dist" / "Data";
    if (!fs::exists(data / "Trovik.Exe"))
        GTEST_SKIP() << "build the package first: cmake --build <build> --target dist";
    WizardApp();
    MakeWinFolders(kInstall);
    const fs::path wizardExe = Host(kInstall + "Trovik.exe");
    CopyFile(data / "Trovik.Exe", wizardExe);
    CopyFile(data / "MobilePhone.txt", Host(kInstall + "MobilePhone.txt"));
    WriteMenuEntries(kInstall);

    const fs::path log = RuntimeFolder() / "wizard.log";
    QProcess gio;
    gio.setStandardErrorFile(QString::fromStdString(log.string()));
    gio.start(QStringLiteral("gio"),
              {"launch", QString::fromStdString(
                             (platform::DataHome() / "applications" / kMenuEntryName).string())});
    ASSERT_TRUE(gio.waitForFinished(60000));
    EXPECT_TRUE(WaitForText(log, std::regex(R"(xdg_toplevel@\d+\.set_app_id\("korvel-trovik"\))")))
        << ReadText(log).substr(0, 4000);
    EXPECT_FALSE(std::regex_search(ReadText(log), std::regex(R"(set_app_id\("Trovik"\))")));
    // The first step's picture is drawn once its window's surface has a buffer committed.
    EXPECT_TRUE(WaitForText(
        log,
        std::regex(R"(set_app_id\("korvel-trovik"\)[\s\S]*wl_surface@\d+\.attach\(wl_buffer@)")));
    EXPECT_FALSE(Screenshot("wayland-wizard").isNull());
    ::kill(fixture::ProcessOf(wizardExe), SIGKILL);
}

TEST(WaylandWindows, AMessageWindowOpensAsAChildOfTheWizard)
{
    if (!Weston::running)
        GTEST_SKIP() << "weston could not start";
    WizardApp();
    auto* main = new TForm1;
    MakeWizardWindows(main);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    QImage shot;
    QTimer::singleShot(0, Form4, [&] {
        // Qt draws a window when the compositor first shows it.
        fixture::WaitUntil(
            [] { return Form4->windowHandle() != nullptr && Form4->windowHandle()->isExposed(); });
        shot = Screenshot("wayland-message");
        Form4->PaintBox1Click();
    });
    Form4->ShowMessagePicture(1);
    EXPECT_FALSE(shot.isNull());
    DeleteWizardWindows();

    // Two toplevels: the wizard's, then the message window's, which names the wizard's as its
    // parent.
    const std::string messages = ReadText(ClientLog());
    std::smatch parent;
    ASSERT_TRUE(std::regex_search(
        messages, parent, std::regex(R"(xdg_toplevel@(\d+)\.set_parent\(xdg_toplevel@(\d+)\))")))
        << messages.substr(0, 4000);
    EXPECT_NE(parent[1], parent[2]);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Weston);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::_Exit(result); // before the application object could see its compositor go
}
