#pragma once
// The files of the uninstaller's two runs: the hand-off file and the copy in C:\TEMP, and the
// built program put where the installer puts it.
#include "HostFiles.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fixture
{

inline const std::string kHandOff = "C:\\TEMP\\Uninstall.ini";
inline const std::string kTempCopy = "C:\\TEMP\\UNINSTALL.EXE";

inline std::filesystem::path BuiltUninstaller()
{
    return std::filesystem::path(std::getenv("TROVIK_BINARY_DIR")) / "bin" / "UnInstall";
}

// Puts the built uninstaller at a Windows path, as the installer would.
inline void PlaceUninstaller(const std::string& winPath)
{
    MakeWinFolders(winPath.substr(0, winPath.rfind('\\')));
    std::filesystem::copy_file(BuiltUninstaller(), Host(winPath),
                               std::filesystem::copy_options::overwrite_existing);
}

} // namespace fixture
