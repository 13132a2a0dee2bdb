#include "DesktopFiles.h"

#include "Errors.h"
#include "HostFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform
{

void WriteDesktopFile(const fs::path& file, std::string_view content, int mode)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    try {
        WriteHostFileWithMode(file, content, mode);
    } catch (const Error& e) {
        throw Error(file.string() + ": " + e.what());
    }
}

bool RemoveDesktopFile(const fs::path& file)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (ec || fs::is_directory(status) || !fs::exists(status))
        return false;
    return fs::remove(file, ec); // a link goes as a link
}

void RemoveEmptyDesktopFolder(const fs::path& folder)
{
    std::error_code ec;
    if (!fs::is_symlink(folder, ec) && fs::is_directory(folder, ec) && fs::is_empty(folder, ec))
        fs::remove(folder, ec);
}

void SweepDesktopFileLeftovers(const fs::path& file)
{
    std::error_code ec;
    const std::string name = file.filename().string();
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path candidate = it->path();
        if (!IsLeftoverOf(candidate.filename().string(), name))
            continue;
        struct stat found {
        };
        if (::lstat(candidate.c_str(), &found) == 0 && S_ISREG(found.st_mode) &&
            found.st_uid == ::geteuid())
            ::unlink(candidate.c_str());
    }
}

} // namespace platform
