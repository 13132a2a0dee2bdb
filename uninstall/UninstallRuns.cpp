#include "UninstallRuns.h"

#include "Files.h"
#include "IniFile.h"
#include "Shell.h"
#include "WinPath.h"
#include "WinString.h"

#include <cctype>
#include <cstdlib>

namespace
{

const char kTempFolder[] = "C:\\TEMP";
const char kHandOffFile[] = "C:\\TEMP\\Uninstall.ini";
const char kTempCopy[] = "C:\\TEMP\\UNINSTALL.EXE";
const char kCopyMarker[] = "TROVIK_UNINSTALL_COPY";

} // namespace

bool IsSecondRun(const std::string& ownFolder)
{
    // By the folder itself, not by its spelling: C:\TEMP may be a link, and the copy then
    // finds itself under another name.
    return platform::UpperCase(ownFolder) == "C:\\TEMP\\" ||
           (ownFolder.ends_with('\\') && platform::SameFile(ownFolder, "C:\\TEMP\\"));
}

bool IsStartedCopy()
{
    const char* marker = std::getenv(kCopyMarker);
    return marker && *marker;
}

void HandOverToTempCopy(const std::string& ownFolder, const std::string& exeName)
{
    platform::CreateDir(kTempFolder); // usually there already
    platform::TIniFile(kHandOffFile).WriteString("uninstall", "path", ownFolder);
    platform::CopyFile(exeName, kTempCopy, false);

    platform::ShellRequest request;
    request.Verb = "open";
    request.File = kTempCopy;
    request.Show = platform::SW_SHOWNORMAL;
    // The copy carries a mark, so that it never starts a copy of its own.
    ::setenv(kCopyMarker, "1", 1);
    platform::ShellExecute(request);
    ::unsetenv(kCopyMarker);
}

std::string ReadHandedOverPath()
{
    return platform::TIniFile(kHandOffFile).ReadString("uninstall", "path", "");
}

bool IsRemovableInstallPath(const std::string& path)
{
    if (path.size() <= 3)
        return false;
    const bool drivePath =
        std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\';
    if (!drivePath)
        return false;
    // "C:\..\" and the like name the drive's root too.
    return platform::NormalizeWinPath(path).size() > 3;
}
