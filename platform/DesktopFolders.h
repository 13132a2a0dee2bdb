#pragma once
// Where the freedesktop twins of the programs' shortcuts live on this system, and the desktop's
// own helper tools. Host paths never leave the layer except through these few calls.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform
{

// $XDG_DATA_HOME, else $HOME/.local/share: the folder that holds applications/ and icons/.
std::filesystem::path DataHome();

// The user's desktop folder as `xdg-user-dir DESKTOP` names it; nullopt when that folder does
// not exist (a desktop-less session) or cannot be found.
std::optional<std::filesystem::path> DesktopFolder();

// The prefix folder when it is not the default one (DataHome()/korvel), for programs started
// from outside the layer, which must be told where it is; nullopt for the default prefix.
std::optional<std::filesystem::path> NonDefaultPrefix();

// Where a Windows path lies on this system, for the lines of a desktop entry (Exec=, Path=)
// that the desktop reads outside the layer; nullopt when its drive is unknown.
std::optional<std::filesystem::path> DesktopEntryPath(const std::string& winPath);

// Runs a desktop helper tool (update-desktop-database, gio) with `arguments`, when it is
// installed, and waits for it a few seconds at most. Its output and its failure are dropped:
// true only when it ran and succeeded.
bool RunDesktopTool(const std::string& program, const std::vector<std::string>& arguments);

} // namespace platform
