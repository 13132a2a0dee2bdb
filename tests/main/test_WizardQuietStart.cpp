// The program itself on an X server of the test's own, installed with its tune: with the sound
// off it opens no audio device and loads nothing of the media player, all through its rest after
// the window shows; with the sound on the same look finds the player loaded, once the window is
// up. Either way the push page's web engine is not loaded at the first step.
//
// That holds for the carried modules (TROVIK_CARRIED_MODULES, the default). A build that links
// them the ordinary way loads both libraries at start by design: there the test checks that they
// are linked, and that the sound off still opens no audio device.
#include <gtest/gtest.h>

#include "WaitUntil.h"

#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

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

// What of the sound system the process holds: its mapped libraries and media plugins (where
// the player is carried, so that only playing loads them), and the files that it has open on
// sound devices. Empty when it holds none.
std::string SoundHeld(qint64 pid)
{
    const fs::path proc = "/proc/" + std::to_string(pid);
    std::string held;
    if (TROVIK_CARRIED_MODULES)
        held = Mapped(
            pid, {"libQt6Multimedia", "libgstreamer-1.0", "/plugins/multimedia/", "libasound"});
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
        EXPECT_TRUE(
            fixture::WaitUntil([pid] { return WindowShown(pid); }, std::chrono::seconds(60)));
        if (c.playerLoaded && !TROVIK_CARRIED_MODULES) {
            // Linked, the player is there from the start; playing opens no device under Xvfb.
        } else if (c.playerLoaded) {
            EXPECT_TRUE(fixture::WaitUntil([pid] { return !SoundHeld(pid).empty(); },
                                           std::chrono::seconds(30)));
        } else {
            // Looked at all through the time the tune would take to start.
            EXPECT_FALSE(fixture::WaitUntil([pid] { return !SoundHeld(pid).empty(); },
                                            std::chrono::seconds(3)))
                << SoundHeld(pid);
        }
        if (TROVIK_CARRIED_MODULES)
            EXPECT_EQ(Mapped(pid, {"libQt6WebEngine", "trovik-push-page-browser"}), "");
        else
            for (const char* linked : {"libQt6WebEngineWidgets", "libQt6Multimedia"})
                EXPECT_NE(Mapped(pid, {linked}), "") << linked << " is linked";
        wizard.kill();
        wizard.waitForFinished();
    }
}
