#include "Prefix.h"

#include "Files.h"
#include "HostFile.h"

#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform
{

namespace
{

std::mutex prefixMutex;
std::optional<fs::path> cachedPrefix;

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path PrefixFromEnvironment()
{
    if (auto prefix = Env("KORVEL_PREFIX"); !prefix.empty())
        return fs::path(prefix);
    auto dataHome = Env("XDG_DATA_HOME");
    if (dataHome.empty()) {
        auto home = Env("HOME");
        if (home.empty()) {
            if (const passwd* pw = getpwuid(geteuid()))
                home = pw->pw_dir;
        }
        dataHome = home + "/.local/share";
    }
    return fs::path(dataHome) / "korvel";
}

// True when the folder holds nothing but the lock file.
bool IsBlankPrefix(const fs::path& prefix)
{
    std::error_code ec;
    for (fs::directory_iterator it(prefix, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() != kPrefixLockName)
            return false;
    return true;
}

// The user's own pictures folder, when there is one.
std::optional<fs::path> UserPicturesFolder()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (location.isEmpty())
        return std::nullopt;
    const fs::path folder(location.toStdString());
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return std::nullopt;
    return folder;
}

std::string RegQuote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// The shell-folder values the programs look up for the desktop, the start menu and pictures.
std::string SeedRegistryText(const std::string& user)
{
    const std::string home = "C:\\users\\" + user + "\\";
    return std::string(kRegistryHeader) +
           "\r\n\r\n"
           "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell "
           "Folders]\r\n"
           "\"Desktop\"=" +
           RegQuote(home + "Desktop") +
           "\r\n"
           "\"My Pictures\"=" +
           RegQuote(home + "Pictures") +
           "\r\n"
           "\"Programs\"=" +
           RegQuote(home + "Start Menu\\Programs") + "\r\n\r\n";
}

// Lays out a fresh prefix: the two standard drives, drive C's folders and the registry.
void InitialisePrefix(const fs::path& prefix)
{
    std::error_code ec;
    const fs::path dosdevices = prefix / "dosdevices";
    const fs::path driveC = prefix / "drive_c";
    const fs::path userFolder = driveC / "users" / UserName();

    fs::create_directories(dosdevices, ec);
    fs::create_directories(driveC / "TEMP", ec);
    fs::create_directories(driveC / "Program Files", ec);
    fs::create_directories(userFolder / "Desktop", ec);
    fs::create_directories(userFolder / "Start Menu" / "Programs", ec);
    fs::create_directory_symlink("../drive_c", dosdevices / "c:", ec);
    fs::create_directory_symlink("/", dosdevices / "z:", ec);
    if (auto pictures = UserPicturesFolder())
        fs::create_directory_symlink(*pictures, userFolder / "Pictures", ec);
    else
        fs::create_directories(userFolder / "Pictures", ec);

    try {
        WriteHostFileAtomically(prefix / kRegistryFileName, SeedRegistryText(UserName()));
    } catch (const std::exception&) {
        // A prefix that cannot be written shows up as failing registry writes later.
    }
}

// A prefix laid out by hand with drive_c but no drive links gets the two standard drives, so
// that drive C is found; drive links the user made are never touched.
void RestoreStandardDrives(const fs::path& prefix)
{
    std::error_code ec;
    fs::create_directories(prefix / "dosdevices", ec);
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:", ec);
    fs::create_directory_symlink("/", prefix / "dosdevices" / "z:", ec);
}

} // namespace

fs::path PrefixFolder()
{
    std::lock_guard guard(prefixMutex);
    if (cachedPrefix)
        return *cachedPrefix;

    fs::path prefix = PrefixFromEnvironment();
    std::error_code ec;
    prefix = fs::absolute(prefix, ec).lexically_normal();
    if (prefix.has_filename() == false)
        prefix = prefix.parent_path();
    fs::create_directories(prefix, ec);
    {
        // Two programs starting at once must not both lay out the prefix.
        HostFileLock lock(prefix / kPrefixLockName, true);
        if (IsBlankPrefix(prefix))
            InitialisePrefix(prefix);
        else if (fs::is_directory(prefix / "drive_c", ec) &&
                 !fs::exists(fs::symlink_status(prefix / "dosdevices", ec)))
            RestoreStandardDrives(prefix);
    }
    cachedPrefix = prefix;
    return prefix;
}

std::string UserName()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    if (auto user = Env("USER"); !user.empty())
        return user;
    return "user";
}

void ResetPrefixForTests()
{
    std::lock_guard guard(prefixMutex);
    cachedPrefix.reset();
}

} // namespace platform
