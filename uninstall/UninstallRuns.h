#pragma once
// The uninstaller's two runs. A running program cannot delete its own file, so the first run,
// from the install folder, hands the folder over in C:\TEMP\Uninstall.ini and starts a copy of
// itself in C:\TEMP; that second run asks and removes.
#include <string>

// True when `ownFolder` (with its trailing backslash) is the folder C:\TEMP\, however it is
// spelled: any letter case, or another path to the same folder (C:\TEMP may be a link).
bool IsSecondRun(const std::string& ownFolder);

// True for the copy that a first run started. Such a copy never starts another one, even
// when it does not find itself in C:\TEMP, so a first run starts at most one copy.
bool IsStartedCopy();

// First run: makes C:\TEMP, writes the hand-off file, copies `exeName` to
// C:\TEMP\UNINSTALL.EXE and starts the copy. Raises platform::Error when the hand-off file
// cannot be written; a failed copy or start passes quietly.
void HandOverToTempCopy(const std::string& ownFolder, const std::string& exeName);

// Second run: the install folder from the hand-off file, empty without one.
std::string ReadHandedOverPath();

// Only an absolute drive path below a drive's root ("X:\folder\...") may be removed; anything
// else, a drive root, a relative or network path, ends the uninstaller without a window.
bool IsRemovableInstallPath(const std::string& path);
