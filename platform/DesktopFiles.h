#pragma once
// Writing and removing the freedesktop twins (menu entries, the desktop launcher, icons and the
// file managers' actions) on the host. Every write replaces what stands at the name, a link
// included, and never writes into the file that a link names.
#include <filesystem>
#include <string_view>

namespace platform
{

// Writes one file with exactly `mode`, making its missing folders. Raises platform::Error with
// the file and the system's reason.
void WriteDesktopFile(const std::filesystem::path& file, std::string_view content, int mode);

// Removes the file or link of that name; a folder, or nothing, is left alone. True when
// something was removed.
bool RemoveDesktopFile(const std::filesystem::path& file);

// Removes a folder only when it is empty.
void RemoveEmptyDesktopFolder(const std::filesystem::path& folder);

// Removes the temporary files that a killed WriteDesktopFile of `file` left beside it: only
// plain files of this user that carry the writer's own temporary name for it.
void SweepDesktopFileLeftovers(const std::filesystem::path& file);

} // namespace platform
