#pragma once
// The maker's utility unit, linked by all three programs: paths, picture names, the user's
// picture folder, the shell, the house style, shortcuts and the uninstaller's removal routines.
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

// Export: loads Path with ".bmp", writes Path with ".jpg" (quality 90, baseline, colour).
// Raises platform::Error naming the file when it cannot.
void ConvertBmpToJpeg(const std::string& path);

// Shortcuts.
enum TShortcutLocation { slDesktop, slProgramGroup };
std::string ReadShellFolder(const std::string& valueName);
void CreateShortcut(const std::string& target, TShortcutLocation location,
                    const std::string& groupName);
bool ForceFolders(const std::string& path);

// The uninstaller's removal routines.
void DeleteShortcut(const std::string& target, TShortcutLocation location);
std::string ReadShortcutFolder(const std::string& name);
void DeleteFolderFiles(const std::string& folder);
// Deletes the files in `folder` whose names match `pattern`, each as itself: a link goes as a
// link and never takes its target along, and subfolders are neither entered nor removed.
void DeleteMatchingFiles(const std::string& folder, const std::string& pattern);
