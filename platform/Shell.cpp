#include "Shell.h"

#include "WinPath.h"
#include "WinString.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace platform
{

namespace
{

std::function<bool(const ShellRequest&)>& TestHandler()
{
    static std::function<bool(const ShellRequest&)> handler;
    return handler;
}

// "http://...", "mailto:..." and the like; a drive letter is no scheme.
bool IsWebAddress(std::string_view text)
{
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return false;
    }
    return true;
}

// Splits a parameter string into arguments as a Windows program's start-up code does: blanks
// separate, double quotes group, and backslashes escape only a following quote.
std::vector<std::string> SplitParameters(std::string_view text)
{
    std::vector<std::string> args;
    std::string current;
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            std::size_t slashes = 0;
            while (i < text.size() && text[i] == '\\') {
                ++slashes;
                ++i;
            }
            if (i < text.size() && text[i] == '"') {
                current.append(slashes / 2, '\\');
                if (slashes % 2) {
                    current += '"';
                } else {
                    quoted = !quoted;
                }
            } else {
                current.append(slashes, '\\');
                --i;
            }
            inArg = true;
        } else if (c == '"') {
            quoted = !quoted;
            inArg = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArg)
                args.push_back(current);
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        args.push_back(current);
    return args;
}

bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                   const fs::path& folder, std::string& why)
{
    QStringList list;
    for (const auto& arg : args)
        list << QString::fromStdString(arg);
    // A started program lives on its own: it must not write into the starter's output, which
    // may be a pipe that closes when the starter ends.
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(list);
    process.setWorkingDirectory(QString::fromStdString(folder.string()));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    why = process.errorString().toStdString();
    return false;
}

bool IsProgram(const fs::path& file)
{
    struct stat st {
    };
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

} // namespace

bool ShellExecute(const ShellRequest& request)
{
    std::string why;
    return ShellExecute(request, why);
}

bool ShellExecute(const ShellRequest& request, std::string& why)
{
    if (auto& handler = TestHandler()) {
        if (handler(request))
            return true;
        why = "the test's shell refused it";
        return false;
    }
    if (!request.Verb.empty() && !SameText(request.Verb, "open")) {
        why = "the verb \"" + request.Verb + "\" is not known";
        return false;
    }

    fs::path folder; // empty: the current folder
    if (!request.Directory.empty()) {
        const auto host = HostPath(request.Directory);
        std::error_code ec;
        if (!host || !fs::is_directory(*host, ec)) {
            why = "its folder \"" + request.Directory + "\" does not exist";
            return false;
        }
        folder = *host;
    }
    if (IsWebAddress(request.File))
        return StartDetached("xdg-open", {request.File}, folder, why);

    const auto file = HostPath(request.File);
    std::error_code ec;
    if (!file || !fs::exists(*file, ec)) {
        why = "the file does not exist";
        return false;
    }
    if (IsProgram(*file))
        return StartDetached(file->string(), SplitParameters(request.Parameters), folder, why);
    return StartDetached("xdg-open", {file->string()}, folder, why);
}

void SetShellHandlerForTests(std::function<bool(const ShellRequest&)> handler)
{
    TestHandler() = std::move(handler);
}

} // namespace platform
