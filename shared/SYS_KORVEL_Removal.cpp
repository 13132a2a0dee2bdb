// The uninstaller's removal routines: shortcuts, the program group and its folder.
#include "SYS_KORVEL.h"

#include "Dialogs.h"
#include "Files.h"
#include "Registry.h"
#include "WinString.h"

namespace
{

const char kMachineKey[] = "SOFTWARE\\Korvel Software\\";

} // namespace

void DeleteShortcut(const std::string& target, TShortcutLocation location)
{
    const std::string fileName = platform::ExtractFileName(target);
    const std::string name = platform::ChangeFileExt(fileName, ".lnk");

    std::string folder;
    std::string group;
    if (location == slDesktop) {
        folder = ReadShellFolder("Desktop");
    } else {
        const std::string base = platform::ChangeFileExt(fileName, "");
        const std::string recorded = ReadShortcutFolder(base);
        // A recorded group has the default's form: a backslash at both ends.
        group = ReadShellFolder("Programs") + (recorded.empty() ? "\\Korvel software\\" : recorded);
        folder = group + base;
    }
    if (platform::Trim(folder).empty())
        return;

    folder += '\\';
    platform::DeleteFile(folder + name);
    if (location == slProgramGroup)
        DeleteFolderFiles(folder);
    if (!group.empty())
        platform::RemoveDir(group); // only when nothing else is left in it
}

std::string ReadShortcutFolder(const std::string& name)
{
    std::string result;
    platform::TRegistry registry(platform::RootKey::LocalMachine);
    if (registry.OpenKeyReadOnly(kMachineKey)) {
        registry.CloseKey();
        result = platform::ReadRegistryString(platform::RootKey::LocalMachine,
                                              std::string(kMachineKey) + name, "Shortcut", "");
    }
    if (result.empty())
        platform::MessageBeep();
    return result;
}

void DeleteFolderFiles(const std::string& folder)
{
    if (folder.empty())
        return;
    DeleteMatchingFiles(folder, "*.*");
    platform::RemoveDir(platform::IncludeTrailingBackslash(folder));
}

void DeleteMatchingFiles(const std::string& folder, const std::string& pattern)
{
    platform::TSearchRec rec;
    if (platform::FindFirst(JoinPath(folder, pattern), platform::faAnyFile, rec) == 0) {
        do {
            if ((rec.Attr & platform::faDirectory) == 0)
                platform::DeleteFile(JoinPath(folder, rec.Name));
        } while (platform::FindNext(rec) == 0);
    }
    platform::FindClose(rec);
}
