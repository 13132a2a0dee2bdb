#pragma once
// The prefix: the one host folder that holds all Windows-side state (drives, registry).
#include <filesystem>
#include <string>

namespace platform
{

// $KORVEL_PREFIX, else ${XDG_DATA_HOME:-$HOME/.local/share}/korvel. Made and seeded on first
// use: dosdevices/c: -> ../drive_c, dosdevices/z: -> /, the standard folders on drive C and
// the shell-folder values in the registry. A missing or empty prefix folder is initialised.
std::filesystem::path PrefixFolder();

// The account name used for drive_c/users/<name>.
std::string UserName();

// Forgets the cached prefix so that the next call reads the environment again (tests).
void ResetPrefixForTests();

} // namespace platform
