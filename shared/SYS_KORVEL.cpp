// The unit's start-up value and its string routines for paths and picture file names.
#include "SYS_KORVEL.h"

#include "Files.h"
#include "WinString.h"

#include <array>

std::string StartFolder;

void InitStartFolder()
{
    StartFolder = platform::GetCurrentDir();
}

std::string NameFromPath(const std::string& path)
{
    const std::size_t slash = path.rfind('\\');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path quoted as on a command line: the opening quote lies before the last backslash,
    // so dropping one closing quote leaves the bare name.
    if (!name.empty() && name.back() == '"')
        name.pop_back();
    return name;
}

bool IsPictureFile(const std::string& name)
{
    static constexpr std::array<const char*, 4> kMarks = {".BMP", ".JPG", ".JPEG", ".GIF"};
    const std::string upper = platform::UpperCase(name);
    for (const char* mark : kMarks)
        if (upper.find(mark) != std::string::npos)
            return true;
    return false;
}

std::string LastFolderName(const std::string& path)
{
    std::string text = path;
    if (!text.empty() && text.back() == '\\')
        text.pop_back();
    std::size_t n = text.size(); // a 1-based position walking backwards
    if (n == 0)
        return {};
    // A path that ended with two backslashes keeps the second one in the name.
    if (text[n - 1] == '\\')
        --n;
    while (n > 0 && text[n - 1] != '\\')
        --n;
    if (n == 0)
        return {};
    return text.substr(n);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    std::string joined = folder;
    if (!joined.empty() && joined.back() != '\\')
        joined += '\\';
    return joined + name;
}
