#pragma once
// The prefix: the one host folder that holds all Windows-side state (drives, registry).
#include <filesystem>
#include <string>

namespace platform
{

// $KORVEL_PREFIX, else ${XDG_DATA_HOME:-$HOME/.local/share}/korvel. Made on first use with
// mode 0700: dosdevices/c: -> ../drive_c, dosdevices/z: -> /, the standard folders on drive C.
// A missing or empty prefix folder is laid out; in every prefix with a drive C, the registry's
// missing shell-folder values ("Desktop", "My Pictures", "Programs") are added at the first
// call of each program. The prefix is the user's alone: when it or its registry.reg belongs to
// another user or may be written by others, or registry.reg is no plain file, this raises
// platform::Error saying so, now and at every later call.
std::filesystem::path PrefixFolder();

// The account name used for drive_c/users/<name>.
std::string UserName();

// Forgets the cached prefix so that the next call reads the environment again (tests).
void ResetPrefixForTests();

} // namespace platform
