#include "Catalogue.h"

#include <charconv>
#include <limits>
#include <optional>

#include "CatalogueCipher.h"
#include "Errors.h"
#include "PlainFile.h"
#include "UMobilePhoneList.h"
#include "WinString.h"

std::vector<std::string> ReadTextLines(const std::string& fileName)
{
    // Opened without blocking: a pipe or a folder under the catalogue's name is a file that
    // cannot be found, never a wait.
    std::optional<platform::PlainFile> file;
    try {
        file.emplace(fileName);
    } catch (const platform::Error&) {
        throw platform::Error("Cannot open file \"" + fileName + "\". The file cannot be found.");
    }
    std::string bytes;
    try {
        bytes = file->ReadAll();
    } catch (const platform::Error&) {
        throw platform::Error("Cannot read file \"" + fileName + "\".");
    }
    return SplitTextLines(bytes);
}

bool IsFormatLine(std::string_view trimmedLine)
{
    return platform::LowerCase(trimmedLine).find("format") != std::string::npos;
}

ScreenSize ParseFormatLine(std::string_view trimmedLine)
{
    std::string_view rest = trimmedLine;
    if (const auto eq = rest.find('='); eq != std::string_view::npos)
        rest = rest.substr(eq + 1);
    std::string_view widthText;
    std::string_view heightText = rest;
    if (const auto star = rest.find('*'); star != std::string_view::npos) {
        widthText = rest.substr(0, star);
        heightText = rest.substr(star + 1);
    }
    return {DecimalOrZero(widthText), DecimalOrZero(heightText)};
}

int DecimalOrZero(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    text = text.substr(pos);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text = text.substr(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return 0;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

std::vector<std::string> CollectBrands(const std::vector<std::string>& lines)
{
    std::vector<std::string> brands;
    bool collecting = false;
    for (const auto& line : lines) {
        const std::string upper = platform::UpperCase(line);
        if (upper == "[END BRAND]")
            break;
        if (upper == "[START BRAND]")
            collecting = true;
        else if (collecting)
            brands.push_back(line);
    }
    return brands;
}

bool NameHasBrand(const std::string& name, const std::string& brand)
{
    if (brand.empty())
        return false;
    return platform::UpperCase(name).find(platform::UpperCase(brand)) != std::string::npos;
}

void DescrambleLines(std::vector<std::string>& lines)
{
    if (lines.empty())
        return;
    lines.erase(lines.begin());
    for (auto& line : lines)
        line = DescrambleLine(line);
}

void BuildPhoneList(const std::vector<std::string>& lines, TMobilePhoneList& phones)
{
    ScreenSize size;
    for (const auto& line : lines) {
        const std::string trimmed = platform::Trim(line);
        if (IsFormatLine(trimmed))
            size = ParseFormatLine(trimmed);
        else if (!trimmed.empty())
            phones.Add(trimmed, size.Width, size.Height);
    }
}
