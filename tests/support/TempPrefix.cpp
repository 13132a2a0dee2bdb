#include "TempPrefix.h"

#include "HostFiles.h"
#include "Prefix.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Beside the prefix the test runner made, so that the runner's clean-up takes what a test
// leaves; the temporary folder when there is none.
fs::path ParentFolder()
{
    const std::string prefix = Env("KORVEL_PREFIX");
    if (!prefix.empty() && fs::path(prefix).has_parent_path())
        return fs::path(prefix).parent_path();
    return fs::temp_directory_path();
}

} // namespace

TempPrefix::TempPrefix(bool withUserPictures)
{
    std::string pattern = (ParentFolder() / "test-prefix.XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder like " + pattern);
    root_ = pattern;
    oldCwd_ = fs::current_path();
    oldHome_ = Env("HOME");
    oldPrefix_ = Env("KORVEL_PREFIX");
    fs::create_directories(Home());
    if (withUserPictures)
        fs::create_directories(Home() / "Pictures");
    ::setenv("HOME", Home().c_str(), 1);
    ::setenv("KORVEL_PREFIX", Prefix().c_str(), 1);
    platform::ResetPrefixForTests();
}

TempPrefix::~TempPrefix()
{
    std::error_code ec;
    fs::current_path(oldCwd_, ec);
    ::setenv("HOME", oldHome_.c_str(), 1);
    ::setenv("KORVEL_PREFIX", oldPrefix_.c_str(), 1);
    platform::ResetPrefixForTests();
    fs::remove_all(root_, ec);
}

fs::path TempPrefix::DriveC() const
{
    return platform::PrefixFolder() / "drive_c";
}

fs::path TempPrefix::Write(const std::string& relative, const std::string& content) const
{
    const auto file = DriveC() / relative;
    fs::create_directories(file.parent_path());
    WriteHostFile(file, content);
    return file;
}
