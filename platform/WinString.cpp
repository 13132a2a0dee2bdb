/*
 * Byte-wise helpers for text and backslash paths. Case changes and comparisons touch ASCII letters
 * only, so UTF-8 text passes through whole and no locale plays a part. The path functions look
 * only at the text, never at the disk. Results are new strings, except for SplitProfileLines,
 * which returns views into its argument.
 */
#include "WinString.h"

#include <cstdint>
#include <limits>

namespace platform
{

namespace
{

char UpperChar(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
char LowerChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Spaces and control characters; bytes of multi-byte characters (0x80 and up) are text.
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// Position of the last path delimiter ('\' or ':'), or npos.
std::string_view::size_type LastDelimiter(std::string_view path)
{
    return path.find_last_of("\\:");
}

// Gives -1 for anything that is not a hexadecimal digit, which StrToIntDef takes as the sign to
// return its default.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = UpperChar(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string UpperCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = UpperChar(c);
    return out;
}

std::string LowerCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = LowerChar(c);
    return out;
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperChar(a[i]) != UpperChar(b[i]))
            return false;
    return true;
}

std::string Trim(std::string_view s)
{
    std::size_t begin = 0, end = s.size();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return std::string(s.substr(begin, end - begin));
}

// A path ending in a delimiter gives "", and one without any comes back whole.
std::string ExtractFileName(std::string_view path)
{
    const auto pos = LastDelimiter(path);
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string ExtractFilePath(std::string_view path)
{
    const auto pos = LastDelimiter(path);
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

// Searching for delimiters along with the dot keeps a dot in a folder name from counting:
// "C:\a.b\c" gives "".
std::string ExtractFileExt(std::string_view path)
{
    const auto pos = path.find_last_of(".\\:");
    if (pos == std::string_view::npos || path[pos] != '.')
        return {};
    return std::string(path.substr(pos));
}

// `ext` brings its own dot: "C:\a.txt" with ".lnk" gives "C:\a.lnk", and an empty `ext` just drops
// the old one.
std::string ChangeFileExt(std::string_view path, std::string_view ext)
{
    const auto pos = path.find_last_of(".\\:");
    const auto stem =
        (pos == std::string_view::npos || path[pos] != '.') ? path : path.substr(0, pos);
    return std::string(stem) + std::string(ext);
}

// An empty path becomes "\".
std::string IncludeTrailingBackslash(std::string_view path)
{
    std::string out(path);
    if (out.empty() || out.back() != '\\')
        out += '\\';
    return out;
}

// Removes one backslash at most, even at a drive root: "C:\" becomes "C:".
std::string ExcludeTrailingBackslash(std::string_view path)
{
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    return std::string(path);
}

int StrToIntDef(std::string_view s, int def)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    // The sign comes before the hex prefix, so "-$10" gives -16.
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';

    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A lone sign or prefix has no digits and gives the default.
    if (i >= s.size())
        return def;

    // Decimal text must fit a signed 32-bit value; hexadecimal text may use all 32 bits, as
    // "$FFFFFFFF" gives -1.
    const std::uint64_t limit =
        hex ? 0xFFFFFFFFull : std::uint64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    std::uint64_t value = 0;
    for (; i < s.size(); ++i) {
        const int digit = hex ? HexDigit(s[i]) : ((s[i] >= '0' && s[i] <= '9') ? s[i] - '0' : -1);
        if (digit < 0)
            return def;
        value = value * (hex ? 16 : 10) + std::uint64_t(digit);
        // Checked after each digit, so the value stays within 32 bits before the next
        // multiplication and the 64-bit sum cannot overflow, however long the text.
        if (value > limit)
            return def;
    }
    // Negating in unsigned arithmetic lets "-2147483648" through: 2147483648 becomes the bits
    // 0x80000000, the lowest int.
    const auto bits = static_cast<std::uint32_t>(negative ? (0 - value) : value);
    return static_cast<int>(bits);
}

// The views point into `text`, which must outlive them. "a\r\n\nb" gives "a", "" and "b"; empty
// text gives no lines.
std::vector<std::string_view> SplitProfileLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        auto line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

} // namespace platform
