// The unit's links to the shell: opening things, and the user's shell folders in the registry.
#include "SYS_KORVEL.h"

#include "Errors.h"
#include "Registry.h"
#include "Shell.h"

namespace
{

const char kExplorerKey[] = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";

// The explorer key is opened with full access and made when missing, as the old registry-INI
// object did; a key that cannot be made only means the value reads empty.
std::string ReadExplorerValue(const std::string& subKey, const std::string& valueName)
{
    platform::TRegistry registry(platform::RootKey::CurrentUser);
    try {
        registry.OpenKey(kExplorerKey, true);
    } catch (const platform::Error&) {
    }
    registry.CloseKey();
    return platform::ReadRegistryString(platform::RootKey::CurrentUser,
                                        std::string(kExplorerKey) + "\\" + subKey, valueName, "");
}

} // namespace

void ShellOpen(const std::string& what)
{
    platform::ShellRequest request;
    request.Verb = "open";
    request.File = what;
    request.Show = platform::SW_SHOWNORMAL;
    platform::ShellExecute(request);
}

std::string ReadShellFolder(const std::string& valueName)
{
    return ReadExplorerValue("Shell Folders", valueName);
}

std::string MyPicturesFolder()
{
    return ReadShellFolder("My Pictures");
}
