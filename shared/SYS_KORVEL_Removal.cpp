// The uninstaller's removal routines: shortcuts, the program group and its folder.
#include "SYS_KORVEL.h"

#include "Dialogs.h"
#include "Files.h"
#include "Registry.h"
#include "WinString.h"

namespace
{

const char kMachineKey[] = "SOFTWARE\\Korvel Software\\";
// The installer puts the uninstaller's shortcut into the main program's group, beside its own.
const char kUninstallShortcut[] = "UNINSTALL.LNK";

} // namespace

void DeleteShortcut(const std::string& target, TShortcutLocation location)
{
    const std::string fileName = platform::ExtractFileName(target);
    const std::string name = platform::ChangeFileExt(fileName, ".lnk");

    std::string folder;
    std::string group;
    if (location == slDesktop) {
        folder = ShellFolderOnDriveC("Desktop");
    } else {
        const std::string base = platform::ChangeFileExt(fileName, "");
        const std::string recorded = ReadShortcutFolder(base);
        const std::string programs = ShellFolderOnDriveC("Programs");
        if (programs.empty())
            return; // no programs folder: no group of ours anywhere
        // A recorded group has the default's form: a backslash at both ends.
        group = programs + (recorded.empty() ? "\\Korvel software\\" : recorded);
        folder = group + base;
    }
    if (platform::Trim(folder).empty())
        return;

    folder += '\\';
    if (location == slDesktop) {
        platform::DeleteFile(folder + name);
        return;
    }
    // A group folder that is a link (to the user's documents, say) is not ours to empty:
    // nothing is deleted through it, and the link goes only when what it names is empty.
    const std::string groupFolder = platform::ExcludeTrailingBackslash(group);
    const std::string programFolder = platform::ExcludeTrailingBackslash(folder);
    if (!platform::IsLink(groupFolder) && !platform::IsLink(programFolder))
        DeleteGroupShortcuts(folder, name);
    platform::RemoveDir(programFolder); // only when nothing else is left in them
    platform::RemoveDir(groupFolder);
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

void DeleteMatchingFiles(const std::string& folder, const std::string& pattern,
                         const std::function<bool(const std::string& name)>& wanted)
{
    platform::TSearchRec rec;
    if (platform::FindFirst(JoinPath(folder, pattern), platform::faAnyFile, rec) == 0) {
        do {
            if ((rec.Attr & platform::faDirectory) == 0 && (!wanted || wanted(rec.Name)))
                platform::DeleteFoundFile(rec);
        } while (platform::FindNext(rec) == 0);
    }
    platform::FindClose(rec);
}

void DeleteGroupShortcuts(const std::string& folder, const std::string& name)
{
    const std::string wanted = platform::UpperCase(name);
    DeleteMatchingFiles(folder, "*.lnk", [&](const std::string& found) {
        const std::string upper = platform::UpperCase(found);
        return upper == wanted || upper == kUninstallShortcut;
    });
}
