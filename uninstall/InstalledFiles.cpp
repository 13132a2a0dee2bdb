#include "InstalledFiles.h"

#include "Files.h"
#include "SYS_KORVEL.h"
#include "WinString.h"

#include <algorithm>
#include <vector>

namespace
{

// The names as the installer writes them (and the wizard its settings file), in the order
// they are deleted; "*" stands for the exported pictures of that extension.
constexpr const char* kInstalledFiles[] = {
    "Trovik.exe", "Uninstall.exe", "MobilePhone.txt", "TrovikSND.mp3",
    "*.bmp",      "*.jpg",         "trovik.ini",
};

constexpr std::size_t kStampDigits = 12;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool IsExportName(const std::string& name)
{
    constexpr std::size_t kExtension = 4; // ".bmp", ".jpg"
    if (name.size() < kStampDigits + 1 + kExtension)
        return false;
    if (!std::all_of(name.begin(), name.begin() + kStampDigits, IsDigit))
        return false;
    const std::string extension = platform::UpperCase(name.substr(name.size() - kExtension));
    return extension == ".BMP" || extension == ".JPG";
}

void DeleteInstalledFile(const std::string& folder, const std::string& exactName)
{
    std::vector<platform::TSearchRec> matches;
    platform::TSearchRec rec;
    if (platform::FindFirst(JoinPath(folder, exactName), platform::faAnyFile, rec) == 0) {
        do {
            if ((rec.Attr & platform::faDirectory) == 0)
                matches.push_back(rec); // shares the search, so it can still be deleted
        } while (platform::FindNext(rec) == 0);
    }
    const auto exact = std::find_if(matches.begin(), matches.end(),
                                    [&](const auto& m) { return m.Name == exactName; });
    if (exact != matches.end())
        platform::DeleteFoundFile(*exact);
    else if (matches.size() == 1)
        platform::DeleteFoundFile(matches.front());
    platform::FindClose(rec);
}

void DeleteInstalledFiles(const std::string& folder)
{
    for (const char* name : kInstalledFiles) {
        if (name[0] == '*')
            DeleteMatchingFiles(folder, name, IsExportName);
        else
            DeleteInstalledFile(folder, name);
    }
}
