#include "InstalledFiles.h"

#include "Files.h"
#include "SYS_KORVEL.h"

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

// The two digits at `at` as a number.
int TwoDigits(const std::string& text, std::size_t at)
{
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

int DaysInMonth(int year, int month)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The stamp's year is 2000 + yy, so every year divisible by four is a leap year.
    return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
}

// True for the wizard's stamp: the local time of the render as yyMMddHHmmss.
bool IsTimeStamp(const std::string& name)
{
    if (!std::all_of(name.begin(), name.begin() + kStampDigits, IsDigit))
        return false;
    const int year = TwoDigits(name, 0);
    const int month = TwoDigits(name, 2);
    const int day = TwoDigits(name, 4);
    const int hour = TwoDigits(name, 6);
    const int minute = TwoDigits(name, 8);
    const int second = TwoDigits(name, 10);
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour <= 23 &&
           minute <= 59 && second <= 59;
}

} // namespace

bool IsExportName(const std::string& name)
{
    constexpr std::size_t kExtension = 4; // ".bmp", ".jpg"
    if (name.size() < kStampDigits + 1 + kExtension || !IsTimeStamp(name))
        return false;
    // Exactly as the wizard writes them: a photo's ".JPG" is the camera's, not ours.
    const std::string extension = name.substr(name.size() - kExtension);
    return extension == ".bmp" || extension == ".jpg";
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
