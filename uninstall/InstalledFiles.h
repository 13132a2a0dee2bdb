#pragma once
// The files of an installation in its install folder, and how the uninstaller finds each of
// them again without touching anything of the user's.
#include <string>

// True for a name of the wizard's exported pictures: a valid time stamp yyMMddHHmmss, then at
// least one character of the picture's name, then ".bmp" or ".jpg" exactly as the wizard
// writes them. Photos named by a camera or a web app with long digit runs are not exports.
bool IsExportName(const std::string& name);

// Deletes the file `exactName` directly in `folder` (with its trailing backslash). Names are
// found regardless of letter case, as on Windows, but among names that differ only in case
// the one written exactly as `exactName` is chosen; when none is and several match, the
// choice would be blind, so nothing is deleted.
void DeleteInstalledFile(const std::string& folder, const std::string& exactName);

// Deletes what the installer and the wizard put into `folder`, in the uninstaller's order: the
// four installed files, the exported pictures and the settings file. Everything else stays,
// and with it the folder.
void DeleteInstalledFiles(const std::string& folder);
