#include "DesktopFolders.h"

#include "Prefix.h"
#include "WinPath.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace fs = std::filesystem;

namespace platform
{

namespace
{

constexpr int kToolTimeoutMs = 10000;

fs::path Normal(const fs::path& path)
{
    std::error_code ec;
    fs::path result = fs::weakly_canonical(path, ec);
    if (ec)
        result = path;
    result = result.lexically_normal();
    if (result.has_relative_path() && !result.has_filename())
        result = result.parent_path(); // no trailing separator
    return result;
}

// The first line that a helper tool prints, or "" when it cannot run or fails.
std::string FirstLineOf(const QString& program, const QStringList& arguments)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return {};
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(found, arguments);
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QByteArray out = process.readAllStandardOutput();
    return out.left(out.indexOf('\n')).toStdString();
}

} // namespace

fs::path DataHome()
{
    // Relative values are invalid by the base directory rules and are ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return fs::path(data);
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "") / ".local" / "share";
}

std::optional<fs::path> DesktopFolder()
{
    std::string named = FirstLineOf(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
    if (named.empty())
        named = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    if (named.empty() || named.front() != '/')
        return std::nullopt;
    std::error_code ec;
    if (!fs::is_directory(named, ec))
        return std::nullopt;
    return fs::path(named);
}

std::optional<fs::path> NonDefaultPrefix()
{
    const fs::path prefix = Normal(PrefixFolder());
    if (prefix == Normal(DataHome() / "korvel"))
        return std::nullopt;
    return prefix;
}

std::optional<fs::path> DesktopEntryPath(const std::string& winPath)
{
    return HostPath(winPath);
}

bool RunDesktopTool(const std::string& program, const std::vector<std::string>& arguments)
{
    const QString found = QStandardPaths::findExecutable(QString::fromStdString(program));
    if (found.isEmpty())
        return false;
    QStringList args;
    for (const std::string& argument : arguments)
        args << QString::fromStdString(argument);
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(found, args);
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace platform
