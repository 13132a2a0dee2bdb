#pragma once
// A home folder and XDG data folder of the test's own, so that desktop entries, icons and the
// desktop folder of one test are never seen by another; the old values come back afterwards.
#include <QProcess>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace fixture
{

class DesktopHome
{
public:
    // `withDesktop`: whether the XDG desktop folder exists.
    explicit DesktopHome(bool withDesktop = true)
    {
        char pattern[] = "/tmp/trovik-desktop.XXXXXX";
        root_ = ::mkdtemp(pattern);
        oldHome_ = Get("HOME");
        oldData_ = Get("XDG_DATA_HOME");
        ::setenv("HOME", Home().c_str(), 1);
        ::setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
        std::filesystem::create_directories(DataHome());
        if (withDesktop)
            std::filesystem::create_directories(Desktop());
    }
    ~DesktopHome()
    {
        Restore("HOME", oldHome_);
        Restore("XDG_DATA_HOME", oldData_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    DesktopHome(const DesktopHome&) = delete;
    DesktopHome& operator=(const DesktopHome&) = delete;

    std::filesystem::path Root() const { return root_; }
    std::filesystem::path Home() const { return root_ / "home"; }
    std::filesystem::path DataHome() const { return Home() / ".local" / "share"; }
    std::filesystem::path Applications() const { return DataHome() / "applications"; }
    std::filesystem::path Desktop() const { return Home() / "Desktop"; }

private:
    static std::optional<std::string> Get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::filesystem::path root_;
    std::optional<std::string> oldHome_, oldData_;
};

inline std::string ReadHostFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One key of the [Desktop Entry] group as written in the file, "<missing>" when absent.
inline std::string EntryValue(const std::filesystem::path& entry, const std::string& key)
{
    std::istringstream text(ReadHostFile(entry));
    for (std::string line; std::getline(text, line);)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return "<missing>";
}

// desktop-file-validate's report on an entry: "" when it finds nothing to say.
inline std::string ValidatorReport(const std::filesystem::path& entry)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("desktop-file-validate"),
                  {QString::fromStdString(entry.string())});
    if (!process.waitForFinished(60000))
        return "desktop-file-validate did not finish";
    const std::string report = process.readAll().toStdString();
    if (process.exitCode() != 0 && report.empty())
        return "desktop-file-validate failed";
    return report;
}

// The validator's report, less what it says of every Dolphin service menu: it knows the keys
// of applications only, while a service menu (Type=Service) must name its MIME types and
// actions. Every other line still counts.
inline std::string ServiceMenuReport(const std::filesystem::path& entry)
{
    std::istringstream report(ValidatorReport(entry));
    std::string kept;
    for (std::string line; std::getline(report, line);) {
        const bool serviceKey =
            (line.find("key \"MimeType\"") != std::string::npos ||
             line.find("key \"Actions\"") != std::string::npos) &&
            line.find("the type is \"Service\" while this key is only valid for type "
                      "\"Application\"") != std::string::npos;
        if (!serviceKey)
            kept += line + "\n";
    }
    return kept;
}

} // namespace fixture
