#pragma once
// Windows paths (drive letter, colon, backslashes) and their host counterparts.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

// A host file name may hold characters that a Windows name cannot: `\ : * ? " < > |`. In the
// Windows name of such a file each of them stands as a private-use character, U+F000 plus its
// code (a backslash as U+F05C), so that it is never taken for a separator, a drive, a wildcard
// or a quote; the host path of that name has the character back. Every other byte, non-UTF-8
// bytes and control characters included, is the same in both names.
std::string WinNameOfHost(std::string_view hostName);
std::string HostNameOfWin(std::string_view winName);
// A Windows name or path as the user knows it: the stand-ins shown as the characters they are.
std::string ShownName(std::string_view winText);

// "." and ".." resolved as Windows does, never above the drive's root; empty components
// (double backslashes) dropped; a relative path is taken against the current folder.
// Gives "" for a path without a drive (UNC paths included). The result keeps the caller's
// letter case and has no trailing backslash except at a drive root ("C:\").
std::string NormalizeWinPath(std::string_view winPath);

// The host path of a Windows path, through dosdevices, one component at a time: the exact name
// first, else a case-insensitive match (ASCII letters only; the first match in sorted order).
// Components that do not exist yet are kept as given. nullopt for an unknown drive or UNC path.
std::optional<std::filesystem::path> HostPath(std::string_view winPath);

// The Windows path of a host path: the drive whose target is its longest prefix; z: takes the
// rest. Host paths must be absolute.
std::string WinPathFromHost(const std::filesystem::path& hostPath);

// Drive letters present in the prefix (upper case, sorted).
std::vector<char> Drives();

// The current folder, against which relative paths resolve: a full Windows path, no trailing
// '\' but "C:\". It keeps the drive it was set through while that drive still holds it.
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& path);

} // namespace platform
