#pragma once
// Host-side file helpers inside the layer: whole-file reads, atomic rewrites and the prefix's
// file lock. Nothing above the layer uses host paths.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform
{

inline constexpr const char* kRegistryFileName = "registry.reg";
inline constexpr const char* kPrefixLockName = "registry.lock";
inline constexpr std::string_view kRegistryHeader = "Windows Registry Editor Version 5.00";

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadHostFile(const std::filesystem::path& file);

// Replaces the file's content at once: a temporary file beside it, then a rename. An existing
// file keeps its mode; a link is followed so that the link stays. Raises platform::Error with
// the system's reason.
void WriteHostFileAtomically(const std::filesystem::path& file, std::string_view content,
                             int newFileMode = 0666);

// An flock on a lock file, held for the object's life (shared or exclusive). A lock file that
// cannot be opened leaves the object unlocked; Locked() tells.
class HostFileLock
{
public:
    HostFileLock(const std::filesystem::path& lockFile, bool exclusive);
    ~HostFileLock();
    HostFileLock(const HostFileLock&) = delete;
    HostFileLock& operator=(const HostFileLock&) = delete;
    bool Locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace platform
