#pragma once
// Running the package as a user does: the installer from build/dist, on the test's X server,
// into the program's install folder.
#include "XDriver.h"

#include <QProcess>
#include <QString>

#include <sys/types.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fixture
{

// Where the installer puts the programs.
inline const std::string kInstallFolder = "C:\\Program Files\\Korvel Software\\Trovik\\";

// The package as the dist target lays it out.
inline std::filesystem::path PackageFolder()
{
    return std::filesystem::path(std::getenv("TROVIK_BINARY_DIR")) / "dist";
}

// Starts the packaged installer with the test's own output, so that nothing it starts loses
// its stderr (and dies writing to it) when it ends. Its first window; "" when none shows.
inline std::string StartInstaller(QProcess& installer)
{
    installer.setProcessChannelMode(QProcess::ForwardedChannels);
    installer.start(QString::fromStdString((PackageFolder() / "Install").string()), {});
    if (!installer.waitForStarted())
        return "";
    return WindowOf(static_cast<pid_t>(installer.processId()));
}

// Ends a program the test started; 0 (none found) is passed over.
inline void Stop(pid_t pid)
{
    if (pid > 0)
        ::kill(pid, SIGKILL);
}

} // namespace fixture
