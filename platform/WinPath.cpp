#include "WinPath.h"

#include "Prefix.h"
#include "WinString.h"

#include <algorithm>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform
{

namespace
{

// The drive the program last chose as current, so that a folder reachable through two drives
// keeps the letter it was entered by.
char currentDrive = 0;

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasDrive(std::string_view p)
{
    return p.size() >= 2 && IsDriveLetter(p[0]) && p[1] == ':';
}

// Applies the components of `rest` to `parts`: "." stays, ".." climbs but never above the root,
// empty components (double backslashes) vanish.
void AppendComponents(std::vector<std::string>& parts, std::string_view rest)
{
    std::size_t pos = 0;
    while (pos <= rest.size()) {
        auto next = rest.find('\\', pos);
        if (next == std::string_view::npos)
            next = rest.size();
        const auto part = rest.substr(pos, next - pos);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        pos = next + 1;
    }
}

fs::path DosDevices()
{
    return PrefixFolder() / "dosdevices";
}

// The dosdevices entry of a drive letter ("c:" as Wine writes it, or "C:").
std::optional<fs::path> DriveLink(char letter)
{
    std::error_code ec;
    for (char c : {LowerCase(std::string(1, letter))[0], UpperCase(std::string(1, letter))[0]}) {
        const fs::path link = DosDevices() / (std::string(1, c) + ":");
        if (fs::exists(fs::symlink_status(link, ec)))
            return link;
    }
    return std::nullopt;
}

// The folder a drive stands for, with every link resolved.
std::optional<fs::path> DriveTarget(char letter)
{
    const auto link = DriveLink(letter);
    if (!link)
        return std::nullopt;
    std::error_code ec;
    fs::path target = fs::canonical(*link, ec);
    if (ec)
        return std::nullopt;
    return target;
}

// The entry of `folder` whose name equals `name` apart from the case of ASCII letters; the
// first in byte order when several do.
std::optional<std::string> FindIgnoringCase(const fs::path& folder, const std::string& name)
{
    std::optional<std::string> best;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (SameText(entry, name) && (!best || entry < *best))
            best = entry;
    }
    return best;
}

fs::path WithoutTrailingSeparator(fs::path p)
{
    if (!p.has_filename() && p.has_relative_path())
        p = p.parent_path();
    return p;
}

// Number of components of `base` when it is a leading part of `p`, else -1.
int PrefixLength(const fs::path& base, const fs::path& p)
{
    auto b = base.begin();
    auto q = p.begin();
    int count = 0;
    for (; b != base.end(); ++b, ++q, ++count) {
        if (b->empty())
            continue;
        if (q == p.end() || *b != *q)
            return -1;
    }
    return count;
}

struct DriveMatch {
    char letter = 0;
    int length = -1;
    fs::path rest;
};

// The drive whose folder is the longest leading part of `p`; each drive is tried with its link
// as written and with every link resolved.
DriveMatch BestDrive(const fs::path& p)
{
    DriveMatch best;
    std::error_code ec;
    for (char letter : Drives()) {
        const auto link = DriveLink(letter);
        if (!link)
            continue;
        std::vector<fs::path> targets;
        if (fs::is_symlink(fs::symlink_status(*link, ec))) {
            const fs::path written = fs::read_symlink(*link, ec);
            if (!ec)
                targets.push_back(
                    WithoutTrailingSeparator((link->parent_path() / written).lexically_normal()));
        }
        if (const auto resolved = DriveTarget(letter))
            targets.push_back(*resolved);
        for (const auto& target : targets) {
            const int length = PrefixLength(target, p);
            if (length > best.length) {
                best.letter = letter;
                best.length = length;
                best.rest = p.lexically_relative(target);
            }
        }
    }
    return best;
}

// The characters a host name may hold and a Windows name may not (the slash cannot be in a
// host name), and the first two bytes of their stand-ins' UTF-8 form: U+F000 to U+F07F are
// EF 80 80 to EF 81 BF.
constexpr std::string_view kReservedInWinNames = "\\:*?\"<>|";

} // namespace

std::string WinNameOfHost(std::string_view hostName)
{
    std::string out;
    out.reserve(hostName.size());
    for (const char c : hostName) {
        if (kReservedInWinNames.find(c) == std::string_view::npos) {
            out += c;
            continue;
        }
        const unsigned code = 0xF000u + static_cast<unsigned char>(c);
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

std::string HostNameOfWin(std::string_view winName)
{
    std::string out;
    out.reserve(winName.size());
    for (std::size_t i = 0; i < winName.size(); ++i) {
        const auto b = [&](std::size_t at) { return static_cast<unsigned char>(winName[at]); };
        if (i + 2 < winName.size() && b(i) == 0xEF && (b(i + 1) & 0xFE) == 0x80 &&
            (b(i + 2) & 0xC0) == 0x80) {
            const char c = static_cast<char>(((b(i + 1) & 0x01) << 6) | (b(i + 2) & 0x3F));
            if (kReservedInWinNames.find(c) != std::string_view::npos) {
                out += c;
                i += 2;
                continue;
            }
        }
        out += winName[i];
    }
    return out;
}

std::string ShownName(std::string_view winText)
{
    return HostNameOfWin(winText);
}

std::string NormalizeWinPath(std::string_view winPath)
{
    std::string p(winPath);
    std::replace(p.begin(), p.end(), '/', '\\');
    if (p.empty() || p.rfind("\\\\", 0) == 0)
        return {}; // nothing, or a UNC or device path

    std::string base;
    std::string_view rest;
    if (HasDrive(p)) {
        if (p.size() > 2 && p[2] == '\\') {
            base = p.substr(0, 3);
            rest = std::string_view(p).substr(3);
        } else {
            // "C:name" is relative to the current folder when that is on the same drive.
            const std::string current = GetCurrentDir();
            base = SameText(current.substr(0, 2), p.substr(0, 2)) ? current : p.substr(0, 2) + "\\";
            rest = std::string_view(p).substr(2);
        }
    } else {
        const std::string current = GetCurrentDir();
        if (!HasDrive(current))
            return {};
        base = p[0] == '\\' ? current.substr(0, 3) : current;
        rest = p;
    }

    std::vector<std::string> parts;
    AppendComponents(parts, std::string_view(base).substr(3));
    AppendComponents(parts, rest);
    std::string out = base.substr(0, 2) + "\\";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '\\';
        out += parts[i];
    }
    return out;
}

std::optional<fs::path> HostPath(std::string_view winPath)
{
    const std::string normal = NormalizeWinPath(winPath);
    if (normal.empty())
        return std::nullopt;
    auto host = DriveTarget(normal[0]);
    if (!host)
        return std::nullopt;

    std::vector<std::string> parts;
    AppendComponents(parts, std::string_view(normal).substr(3));
    bool lookUp = true; // stops at the first component that does not exist
    std::error_code ec;
    for (const auto& winPart : parts) {
        const std::string part = HostNameOfWin(winPart);
        if (lookUp && !fs::exists(fs::symlink_status(*host / part, ec))) {
            if (auto match = FindIgnoringCase(*host, part)) {
                *host /= *match;
                continue;
            }
            lookUp = false;
        }
        *host /= part;
    }
    return host;
}

std::string WinPathFromHost(const fs::path& hostPath)
{
    std::error_code ec;
    const fs::path p = WithoutTrailingSeparator(fs::absolute(hostPath, ec).lexically_normal());
    DriveMatch match = BestDrive(p);
    const fs::path resolved = WithoutTrailingSeparator(fs::weakly_canonical(p, ec));
    if (!ec && resolved != p) {
        DriveMatch other = BestDrive(resolved);
        if (other.length > match.length)
            match = other;
    }
    if (match.length < 0)
        return {};

    std::string out = std::string(1, match.letter) + ":\\";
    bool first = true;
    for (const auto& part : match.rest) {
        const std::string name = part.string();
        if (name.empty() || name == ".")
            continue;
        if (!first)
            out += '\\';
        out += WinNameOfHost(name);
        first = false;
    }
    return out;
}

std::vector<char> Drives()
{
    std::vector<char> letters;
    std::error_code ec;
    for (fs::directory_iterator it(DosDevices(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == 2 && name[1] == ':' && IsDriveLetter(name[0]))
            letters.push_back(UpperCase(name.substr(0, 1))[0]);
    }
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    return letters;
}

std::string GetCurrentDir()
{
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (ec)
        return "C:\\";
    if (currentDrive) {
        // Keep the drive the folder was entered by while it still holds the folder.
        if (const auto root = HostPath(std::string(1, currentDrive) + ":\\")) {
            const fs::path base = fs::weakly_canonical(*root, ec);
            const fs::path rel = cwd.lexically_relative(base);
            if (!ec && !rel.empty() && *rel.begin() != "..") {
                std::string out = std::string(1, currentDrive) + ":\\";
                bool first = true;
                for (const auto& part : rel) {
                    if (part == ".")
                        continue;
                    if (!first)
                        out += '\\';
                    out += WinNameOfHost(part.string());
                    first = false;
                }
                return out;
            }
        }
    }
    const std::string win = WinPathFromHost(cwd);
    return win.empty() ? "C:\\" : win;
}

bool SetCurrentDir(const std::string& path)
{
    const std::string normal = NormalizeWinPath(path);
    const auto host = HostPath(normal);
    std::error_code ec;
    if (!host || !fs::is_directory(fs::status(*host, ec)) || ::chdir(host->c_str()) != 0)
        return false;
    currentDrive = UpperCase(normal.substr(0, 1))[0];
    return true;
}

} // namespace platform
