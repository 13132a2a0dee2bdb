#include "Prefix.h"

#include "Errors.h"
#include "HostFile.h"
#include "RegistryStore.h"

#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace platform
{

namespace
{

std::mutex prefixMutex;
std::optional<fs::path> cachedPrefix;
std::optional<std::string> refusal; // why the prefix is not used, once found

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

const char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The shell folders the programs look up, as Windows paths, with the host folder below
// drive_c that each names.
struct ShellFolder {
    const char* value;
    const char* below; // below C:\users\<name>\, with '\\'
};
constexpr ShellFolder kShellFolders[] = {
    {"Desktop", "Desktop"},
    {"My Pictures", "Pictures"},
    {"Programs", "Start Menu\\Programs"},
};

// Makes a fresh prefix folder: only its user may enter it.
void MakePrefixFolder(const fs::path& prefix)
{
    std::error_code ec;
    fs::create_directories(prefix.parent_path(), ec);
    ::mkdir(prefix.c_str(), 0700);
}

// Another user's prefix, or one that others may change, could hand this user drives, links
// and registry values of someone else's choosing.
void RefuseIfNotOurs(const fs::path& path, const char* what)
{
    struct stat st {
    };
    if (::stat(path.c_str(), &st) != 0)
        return; // made later, by this user
    std::string reason;
    if (st.st_uid != ::geteuid())
        reason = " belongs to another user";
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
        reason = " may be changed by other users";
    if (reason.empty())
        return;
    std::string message = "The ";
    message += what;
    message += " \"" + path.string() + "\"" + reason;
    message += ", so it is not used. Use a prefix of your own (KORVEL_PREFIX), or let only you "
               "write it (chmod 700 for the folder, 600 for registry.reg).";
    throw Error(message);
}

// A link on the way to the prefix that another user owns could be turned, at any moment, to a
// folder of that user's choosing. Links of this user and of root (the system's own, such as
// /var/run) are trusted. Each link is followed as the system follows it, so links in its target
// are checked too.
void RefuseLinksOfOthers(const fs::path& prefix)
{
    // The parts still to walk, the next one at the back.
    std::vector<fs::path> rest;
    const auto pushParts = [&rest](const fs::path& path) {
        const fs::path relative = path.relative_path();
        const std::vector<fs::path> parts(relative.begin(), relative.end());
        rest.insert(rest.end(), parts.rbegin(), parts.rend());
    };
    pushParts(prefix);
    fs::path reached = "/";
    for (int links = 0; !rest.empty();) {
        const fs::path part = rest.back();
        rest.pop_back();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            reached = reached.parent_path();
            continue;
        }
        const fs::path next = reached / part;
        struct stat st {
        };
        if (::lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            reached = next; // a missing part is made later, by this user
            continue;
        }
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            throw Error("The link \"" + next.string() +
                        "\" on the way to the prefix belongs to another user, so the prefix is "
                        "not used. Use a prefix of your own (KORVEL_PREFIX) that no other "
                        "user's link leads to.");
        std::error_code ec;
        const fs::path target = fs::read_symlink(next, ec);
        if (ec || ++links > 40)
            return; // a loop or a broken link: making the prefix fails on its own
        if (target.is_absolute())
            reached = "/";
        pushParts(target);
    }
}

// A folder that already holds things, but nothing of a prefix, is someone else's (KORVEL_PREFIX
// set to /etc, say): a prefix laid out there would mix its files into theirs.
void RefuseForeignFolder(const fs::path& prefix)
{
    bool others = false;
    std::error_code ec;
    for (fs::directory_iterator it(prefix, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (name == "drive_c" || name == "dosdevices" || name == kRegistryFileName)
            return; // a prefix, made by us or by hand
        if (name != kPrefixLockName)
            others = true;
    }
    if (others)
        throw Error("The prefix folder \"" + prefix.string() +
                    "\" already holds other files and no prefix, so it is not used. Set "
                    "KORVEL_PREFIX to a new or empty folder.");
}

// Adds the shell-folder values that the registry lacks, with their folders on drive C, and
// leaves every value that is there alone. Runs on every start, so that a prefix made by hand
// never sends a shortcut or the program group outside drive C.
void SeedShellFolders(const fs::path& prefix)
{
    const fs::path file = prefix / kRegistryFileName;
    const HostFileText current = ReadPlainHostFile(file, FileTrust::Ours);
    if (current.status == HostRead::Folder)
        return; // no registry can be written there; its writes report that
    if (current.status != HostRead::Ok && current.status != HostRead::Missing) {
        std::string message = "The registry file \"" + file.string() + "\" cannot be used: ";
        message += HostReadReason(current);
        throw Error(message);
    }
    RegistryStore store = RegistryStore::Parse(current.text);
    const std::string home = "C:\\users\\" + UserName() + "\\";
    const fs::path userFolder = prefix / "drive_c" / "users" / UserName();
    bool changed = false;
    for (const auto& folder : kShellFolders) {
        if (store.Value(RootKey::CurrentUser, kShellFoldersKey, folder.value))
            continue;
        store.CreateKey(RootKey::CurrentUser, kShellFoldersKey);
        store.SetValue(RootKey::CurrentUser, kShellFoldersKey, folder.value, home + folder.below);
        std::string below = folder.below;
        std::replace(below.begin(), below.end(), '\\', '/');
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(userFolder / below, ec)))
            fs::create_directories(userFolder / below, ec);
        changed = true;
    }
    if (!changed)
        return;
    try {
        WriteHostFileAtomically(file, store.Serialize(), 0600);
    } catch (const Error&) {
        // A prefix that cannot be written shows up as failing registry writes later.
    }
}

// Lays out a fresh prefix: the two standard drives and drive C's folders. The registry's
// shell folders follow in SeedShellFolders.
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

    if (refusal)
        throw Error(*refusal);

    fs::path prefix = PrefixFromEnvironment();
    std::error_code ec;
    prefix = fs::absolute(prefix, ec).lexically_normal();
    if (prefix.has_filename() == false)
        prefix = prefix.parent_path();
    try {
        RefuseLinksOfOthers(prefix);
        MakePrefixFolder(prefix);
        RefuseIfNotOurs(prefix, "prefix folder");
        RefuseForeignFolder(prefix);
        RefuseIfNotOurs(prefix / kRegistryFileName, "registry file");
        // Two programs starting at once must not both lay out the prefix.
        HostFileLock lock(prefix / kPrefixLockName, true);
        if (IsBlankPrefix(prefix))
            InitialisePrefix(prefix);
        else if (fs::is_directory(prefix / "drive_c", ec) &&
                 !fs::exists(fs::symlink_status(prefix / "dosdevices", ec)))
            RestoreStandardDrives(prefix);
        if (fs::is_directory(prefix / "drive_c", ec))
            SeedShellFolders(prefix);
    } catch (const Error& e) {
        refusal = e.what();
        throw;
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
    refusal.reset();
}

} // namespace platform
