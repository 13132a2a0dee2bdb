#pragma once
// Driving another program's windows on the test's X server with xdotool, as a user would.
#include <QProcess>
#include <QString>
#include <QStringList>

#include "WaitUntil.h"

#include <sys/types.h>

#include <functional>
#include <string>

namespace fixture
{

// Waits until `done` holds; its last answer.
inline bool WaitFor(const std::function<bool()>& done, int seconds = 60)
{
    return WaitUntil(done, std::chrono::seconds(seconds));
}

inline std::string XDoTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput().trimmed().toStdString();
}

// The first visible window of a process, "" when none shows within a minute.
inline std::string WindowOf(pid_t pid)
{
    std::string window;
    WaitFor([&] {
        window = XDoTool({"search", "--onlyvisible", "--pid", QString::number(pid)});
        return !window.empty();
    });
    return window.substr(0, window.find('\n'));
}

inline void ClickAt(const std::string& window, int x, int y)
{
    XDoTool({"mousemove", "--window", QString::fromStdString(window), QString::number(x),
             QString::number(y), "click", "1"});
}

// Clicks until the click has shown its effect. A click can land while a window is between two
// of its pictures (they hide and show it again) and is then lost; a repeated click is harmless
// where nothing else lies under the point in the states before or after.
inline bool ClickUntil(const std::string& window, int x, int y, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 6; ++attempt) {
        ClickAt(window, x, y);
        if (WaitFor(done, 10))
            return true;
    }
    return false;
}

} // namespace fixture
