#pragma once
// The maker's utility unit, linked by all three programs: paths, picture names, the user's
// picture folder, the shell, the house style, shortcuts and the uninstaller's removal routines.
#include <functional>
#include <string>

class QWidget;

// The process's current folder at program start, set once by InitStartFolder() before any
// window exists. Not the executable's folder.
extern std::string StartFolder;
void InitStartFolder();

std::string NameFromPath(const std::string& path);
bool IsPictureFile(const std::string& name);
std::string LastFolderName(const std::string& path);
std::string JoinPath(const std::string& folder, const std::string& name);
void ApplyFormStyle(QWidget* form);
void ShellOpen(const std::string& what);
std::string MyPicturesFolder();

// Shortcuts.
enum TShortcutLocation { slDesktop, slProgramGroup };
std::string ReadShellFolder(const std::string& valueName);
// The shell folder when it is a full path on drive C, else empty: shortcuts and the program
// group are made and removed only there, never at a drive's root through a missing value.
std::string ShellFolderOnDriveC(const std::string& valueName);
void CreateShortcut(const std::string& target, TShortcutLocation location,
                    const std::string& groupName);
bool ForceFolders(const std::string& path);

// The uninstaller's removal routines.
void DeleteShortcut(const std::string& target, TShortcutLocation location);
std::string ReadShortcutFolder(const std::string& name);
// Deletes the installer's shortcuts directly in the group folder `folder`: `name` and the
// uninstaller's "Uninstall.lnk". The group's other files are the user's and stay.
void DeleteGroupShortcuts(const std::string& folder, const std::string& name);
// Deletes every file directly in `folder` that matches `pattern` ("*.bmp") and that `wanted`
// accepts (all of them without it). Each goes as the entry the search found, by its own name,
// so a name holding backslashes never reaches outside the folder; subfolders and read-only
// files stay.
void DeleteMatchingFiles(const std::string& folder, const std::string& pattern,
                         const std::function<bool(const std::string& name)>& wanted = {});
