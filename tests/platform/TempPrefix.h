/*
 * Points HOME and KORVEL_PREFIX at a new temporary folder for the lifetime of one object and puts
 * the old values back at its end. Both variables and the current folder belong to the whole
 * process, so objects that overlap must end in reverse order of their creation.
 */
#pragma once
// A fresh prefix (and home folder) of its own for one test, removed afterwards.
#include "Prefix.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

// An unreadable file gives nullopt, an empty one an empty string, so a test can tell the two
// apart.
inline std::optional<std::string> ReadHostText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class TempPrefix
{
public:
    explicit TempPrefix(bool withUserPictures = false)
    {
        // mkdtemp overwrites the six X's in place, so the template must be a writable string.
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "trovik-platform.XXXXXX").string();
        root_ = ::mkdtemp(tmpl.data());
        oldCwd_ = std::filesystem::current_path();
        oldHome_ = Get("HOME");
        oldPrefix_ = Get("KORVEL_PREFIX");
        std::filesystem::create_directories(Home());
        if (withUserPictures)
            std::filesystem::create_directories(Home() / "Pictures");
        ::setenv("HOME", Home().c_str(), 1);
        ::setenv("KORVEL_PREFIX", Prefix().c_str(), 1);
        platform::ResetPrefixForTests();
    }
    ~TempPrefix()
    {
        // The current folder is restored before root_ is deleted, as a test may have moved into
        // it. The error_code overloads report failure without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::current_path(oldCwd_, ec);
        ::setenv("HOME", oldHome_.c_str(), 1);
        ::setenv("KORVEL_PREFIX", oldPrefix_.c_str(), 1);
        platform::ResetPrefixForTests();
        std::filesystem::remove_all(root_, ec);
    }

    std::filesystem::path Root() const { return root_; }
    std::filesystem::path Prefix() const { return root_ / "prefix"; }
    std::filesystem::path Home() const { return root_ / "home"; }
    std::filesystem::path DriveC() const { return platform::PrefixFolder() / "drive_c"; }

    // Writes a file below drive C (relative host path with '/'), making its folders.
    std::filesystem::path Write(const std::string& relative, const std::string& content = "x") const
    {
        // A leading '/' in `relative` would replace DriveC() instead of extending it.
        const auto file = DriveC() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    static std::string Get(const char* name)
    {
        const char* v = std::getenv(name);
        return v ? v : "";
    }
    std::filesystem::path root_, oldCwd_;
    std::string oldHome_, oldPrefix_;
};
