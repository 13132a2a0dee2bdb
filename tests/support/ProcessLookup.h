#pragma once
// Finding a program that another program started: tests see only its executable's path.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fixture
{

// The process running the executable `exe`, 0 when there is none.
inline pid_t ProcessOf(const std::filesystem::path& exe)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::filesystem::path running =
            std::filesystem::read_symlink(entry.path() / "exe", ec);
        if (!ec && running == exe)
            return static_cast<pid_t>(std::stoi(name));
    }
    return 0;
}

} // namespace fixture
