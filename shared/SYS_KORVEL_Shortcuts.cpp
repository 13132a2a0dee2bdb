// Shortcuts to the installed programs on the desktop and in the program group, and the folder
// maker that the installer uses for the install folder.
#include "SYS_KORVEL.h"

#include "Errors.h"
#include "Files.h"
#include "ShellLink.h"
#include "WinString.h"

namespace
{

std::string FolderOfTarget(const std::string& target)
{
    const std::size_t slash = target.rfind('\\');
    return slash == std::string::npos ? std::string() : target.substr(0, slash);
}

} // namespace

void CreateShortcut(const std::string& target, TShortcutLocation location,
                    const std::string& groupName)
{
    platform::ShellLinkData link;
    link.Target = target;
    link.WorkingDirectory = FolderOfTarget(target);
    const std::string name = platform::ChangeFileExt(platform::ExtractFileName(target), ".lnk");

    std::string folder;
    if (location == slDesktop) {
        folder = ShellFolderOnDriveC("Desktop");
    } else if (const std::string programs = ShellFolderOnDriveC("Programs"); !programs.empty()) {
        const std::string group = platform::ChangeFileExt(groupName, "");
        folder = programs + "\\Korvel software\\" + group;
        if (!platform::DirectoryExists(folder))
            ForceFolders(folder);
    }
    if (folder.empty())
        return;

    // A link that cannot be saved is not worth stopping an installation for.
    try {
        platform::WriteShellLink(folder + "\\" + name, link);
    } catch (const platform::Error&) {
    }
}

std::string ShellFolderOnDriveC(const std::string& valueName)
{
    const std::string folder = ReadShellFolder(valueName);
    const bool onDriveC = folder.size() > 3 && (folder[0] == 'C' || folder[0] == 'c') &&
                          folder[1] == ':' && folder[2] == '\\';
    return onDriveC ? folder : std::string();
}

bool ForceFolders(const std::string& path)
{
    std::string done = path.substr(0, 3); // always taken as the drive root, "C:\"
    std::string rest = path.size() > 3 ? path.substr(3) : std::string();
    bool ok = true;
    while (!rest.empty() && ok) {
        const std::size_t slash = rest.find('\\');
        const std::size_t take = slash == std::string::npos ? rest.size() : slash + 1;
        done += rest.substr(0, take);
        rest.erase(0, take);
        if (!platform::DirectoryExists(done))
            ok = platform::CreateDir(done);
    }
    return ok;
}
