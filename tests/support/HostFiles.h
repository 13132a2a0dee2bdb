#pragma once
// Whole files for the tests, by Windows path in the test's prefix or by host path.
#include <filesystem>
#include <optional>
#include <string>

// The host path of a Windows path; throws when the path has none.
std::filesystem::path Host(const std::string& winPath);

// The bytes of a host file, or nothing when it cannot be read.
std::optional<std::string> ReadHostText(const std::filesystem::path& file);
// The bytes of a host file; empty when it cannot be read.
std::string ReadHostBytes(const std::filesystem::path& file);
void WriteHostFile(const std::filesystem::path& file, const std::string& bytes);

std::string ReadWinFile(const std::string& winPath);
void WriteWinFile(const std::string& winPath, const std::string& bytes);
bool WinFileExists(const std::string& winPath);
// Makes the folder and the folders above it.
void MakeWinFolders(const std::string& winPath);
// A new, empty folder in the prefix's C:\TEMP, as a Windows path with a trailing backslash.
std::string NewWinFolder(const std::string& stem);
