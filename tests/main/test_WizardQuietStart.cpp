// The program itself on an X server of the test's own, installed with its tune: with the sound
// off it opens no audio device and loads nothing of the media player, all through its rest after
// the window shows; with the sound on the same look finds the player loaded, once the window is
// up. Either way the push page's web engine is not loaded at the first step.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace
{

std::string ReadWhole(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Which of these parts of file names the process has mapped, a line each. Empty when none.
std::string Mapped(qint64 pid, std::initializer_list<const char*> parts)
{
    std::string held;
    std::istringstream maps(ReadWhole("/proc/" + std::to_string(pid) + "/maps"));
    for (std::string line; std::getline(maps, line);) {
        for (const char* part : parts) {
            if (line.find(part) != std::string::npos && held.find(part) == std::string::npos)
                held += std::string(part) + "\n";
        }
    }
    return held;
}

// What of the sound system the process holds: its mapped libraries and media plugins, and the
// files that it has open on sound devices. Empty when it holds none.
std::string SoundHeld(qint64 pid)
{
    const fs::path proc = "/proc/" + std::to_string(pid);
    std::string held =
        Mapped(pid, {"libQt6Multimedia", "libgstreamer-1.0", "/plugins/multimedia/", "libasound"});
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator(proc / "fd", ec)) {
        const std::string target = fs::read_symlink(fd.path(), ec).string();
        if (target.rfind("/dev/snd/", 0) == 0 || target.rfind("/dev/dsp", 0) == 0)
            held += target + "\n";
    }
    return held;
}

bool WindowShown(qint64 pid)
{
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
    search.waitForFinished();
    return !search.readAllStandardOutput().trimmed().isEmpty();
}

template <typename Condition> bool WaitUpTo(std::chrono::seconds limit, Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

} // namespace

TEST(WizardQuietStart, TheSoundSettingDecidesWhetherTheMediaPlayerIsLoadedAndTheWebEngineWaits)
{
    const fs::path source = std::getenv("TROVIK_SOURCE_DIR");
    const fs::path binary = std::getenv("TROVIK_BINARY_DIR");
    struct Case {
        const char* settings;
        bool playerLoaded;
    };
    for (const Case& c : {Case{"[sound]\r\nvolume=0\r\n", false}, Case{"", true}}) {
        SCOPED_TRACE(c.playerLoaded ? "sound on" : "sound off");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path folder = dir.path().toStdString();
        fs::copy_file(binary / "bin" / "Trovik", folder / "Trovik");
        fs::copy_file(source / "assets" / "MobilePhone.txt", folder / "MobilePhone.txt");
        fs::copy_file(source / "assets" / "TrovikSND.mp3", folder / "TrovikSND.mp3");
        std::ofstream(folder / "trovik.ini") << c.settings;

        QProcess wizard;
        wizard.start(QString::fromStdString((folder / "Trovik").string()), {});
        ASSERT_TRUE(wizard.waitForStarted());
        const qint64 pid = wizard.processId();
        EXPECT_TRUE(WaitUpTo(std::chrono::seconds(60), [pid] { return WindowShown(pid); }));
        if (c.playerLoaded) {
            EXPECT_TRUE(
                WaitUpTo(std::chrono::seconds(30), [pid] { return !SoundHeld(pid).empty(); }));
        } else {
            // Looked at all through the time the tune would take to start.
            EXPECT_FALSE(WaitUpTo(std::chrono::seconds(3), [pid] {
                return !SoundHeld(pid).empty();
            })) << SoundHeld(pid);
        }
        EXPECT_EQ(Mapped(pid, {"libQt6WebEngine", "trovik-push-page-browser"}), "");
        wizard.kill();
        wizard.waitForFinished();
    }
}
